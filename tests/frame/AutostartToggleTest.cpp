#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "fakes/FakeAutostart.h"
#include "fakes/Fakes.h"
#include "frame/AutostartToggle.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

constexpr const char* kProgram = "/opt/Quill mere/quillmere";

}  // namespace

TEST(AutostartToggle, WritesOrRemovesTheEntryAndMirrorsTheChoiceOnlyWhenItTookEffect) {
    const std::error_code denied = std::make_error_code(std::errc::permission_denied);
    struct Case {
        const char* name;
        bool systemOn;      // the entry before the toggle
        int storedBefore;   // the setting before: it never decides the check mark
        std::error_code failure;
        bool systemAfter;
        int storedAfter;
        const char* warningStart;  // empty: no warning
    };
    const Case cases[] = {
        {"enable", false, 0, {}, true, 1, ""},
        {"disable", true, 1, {}, false, 0, ""},
        {"system off although the setting says on", false, 1, {}, true, 1, ""},
        {"system on although the setting says off", true, 0, {}, false, 0, ""},
        {"enable fails", false, 0, denied, false, 0, "Quillmere could not add itself"},
        {"disable fails", true, 1, denied, true, 1, "Quillmere could not remove itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store;
        CAppSettings settings;
        settings.SetStore(&store);
        settings.SetInt(Setting::StartWithSession, c.storedBefore);
        FakeAutostart system;
        system.enabled = c.systemOn;
        system.path = kProgram;
        CAutostartToggle toggle(system, settings, kProgram);
        EXPECT_EQ(toggle.Checked(), c.systemOn);

        system.failure = c.failure;
        const std::string warning = toggle.Toggle();
        EXPECT_EQ(toggle.Checked(), c.systemAfter);
        EXPECT_EQ(settings.GetInt(Setting::StartWithSession), c.storedAfter);
        EXPECT_EQ(system.path, kProgram);
        if (*c.warningStart) {
            EXPECT_EQ(warning.rfind(c.warningStart, 0), 0u) << warning;
            EXPECT_NE(warning.find(c.failure.message()), std::string::npos) << warning;
        } else {
            EXPECT_EQ(warning, "");
        }
    }
}

TEST(AutostartToggle, AnEntryForAnotherCopyOfTheProgramIsNotChecked) {
    MemorySettingsStore store;
    CAppSettings settings;
    settings.SetStore(&store);
    FakeAutostart system;
    system.enabled = true;
    system.path = "/usr/bin/quillmere";
    CAutostartToggle toggle(system, settings, kProgram);
    EXPECT_FALSE(toggle.Checked());
    // Choosing it writes the entry for this copy.
    EXPECT_EQ(toggle.Toggle(), "");
    EXPECT_TRUE(toggle.Checked());
    EXPECT_EQ(system.path, kProgram);
    EXPECT_EQ(settings.GetInt(Setting::StartWithSession), 1);
}
