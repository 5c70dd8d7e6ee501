#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BasicsEnv.h"
#include "fakes/TempFolder.h"
#include "platform/linux/LinuxSystemSettings.h"

namespace quillmere::test {
namespace {

using Launch = ISystemSettings::Launch;

constexpr SettingsPage kPages[] = {
    SettingsPage::PowerOptions,      SettingsPage::SystemInformation, SettingsPage::AdminTools,
    SettingsPage::ScreenSaver,       SettingsPage::Personalization,   SettingsPage::DisplaySettings,
    SettingsPage::DesktopBackground,
};

// Every settings program of the three desktops but Plasma's older name.
const char* const kPrograms[] = {
    "gnome-control-center",
    "systemsettings",
    "kinfocenter",
    "gnome-system-monitor",
    "plasma-systemmonitor",
    "xfce4-taskmanager",
    "xfce4-power-manager-settings",
    "xfce4-about",
    "xfce4-screensaver-preferences",
    "xfce4-appearance-settings",
    "xfce4-display-settings",
    "xfdesktop-settings",
};

// The desktop entries that the pages of GNOME Settings and KDE System Settings install.
const char* const kPageEntries[] = {
    "gnome-power-panel.desktop",      "gnome-info-overview-panel.desktop", "gnome-lock-panel.desktop",
    "gnome-background-panel.desktop", "gnome-display-panel.desktop",       "kcm_powerdevilprofilesconfig.desktop",
    "kcm_screenlocker.desktop",       "kcm_lookandfeel.desktop",           "kcm_kscreen.desktop",
};

// Folders of test doubles that stand in for the settings programs: each start appends
// the program's name and arguments to one record, a line a start. The pages' entries are
// in the system's data folder.
class LinuxSystemSettingsTest : public ::testing::Test {
protected:
    LinuxSystemSettingsTest() {
        for (const char* entry : kPageEntries)
            TempFolder::Write(File("system/applications", entry), "[Desktop Entry]\nType=Application\n");
        for (const char* program : kPrograms)
            Double("all", program);
        Double("xfce", "xfce4-display-settings");
        Double("xfce", "xfce4-about");
        // Plasma 5's name as a link, the way Plasma installs it.
        Double("kde5", ".systemsettings5", "systemsettings5");
        std::filesystem::create_symlink(".systemsettings5", Folder("kde5") + "/systemsettings5");
        Double("kde5", "kinfocenter");
    }

    std::string Folder(const std::string& name) const {
        const std::string folder = root_.File(name);
        std::filesystem::create_directories(folder);
        return folder;
    }
    std::string File(const std::string& folder, const std::string& name) const { return Folder(folder) + "/" + name; }
    // An executable file with the text.
    void Script(const std::string& folder, const std::string& name, const std::string& text) const {
        TempFolder::Write(File(folder, name), text);
        ::chmod(File(folder, name).c_str(), 0755);
    }
    void Double(const std::string& folder, const std::string& file, const std::string& name = std::string()) const {
        Script(folder, file,
               "#!/bin/sh\nline='" + (name.empty() ? file : name) +
                   "'\nfor a in \"$@\"; do line=\"$line $a\"; done\nprintf '%s\\n' \"$line\" >> '" + Record() + "'\n");
    }

    std::string Record() const { return root_.File("record"); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(TempFolder::Read(Record()));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The record once it has `count` lines (bounded: the doubles start at once).
    std::vector<std::string> WaitForLines(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Lines().size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Lines();
    }

    TempFolder root_;
    const ScopedEnv dataDirs_{"XDG_DATA_DIRS", QString::fromStdString(Folder("system"))};
    const ScopedEnv dataHome_{"XDG_DATA_HOME", QString::fromStdString(Folder("user"))};
    CLinuxSystemSettings settings_;
};

// Each page opens in the desktop's own program; a page the desktop has no equivalent for
// is disabled and opens nothing.
TEST_F(LinuxSystemSettingsTest, OpensEachPageInTheDesktopsProgram) {
    struct Case {
        const char* desktop;
        const char* folder;
        std::vector<const char*> pages;  // in the order of kPages; null: disabled
        const char* information;
    };
    const Case cases[] = {
        {"GNOME",
         "all",
         {"gnome-control-center power", "gnome-control-center info-overview", "gnome-system-monitor",
          "gnome-control-center lock", "gnome-control-center background", "gnome-control-center display",
          "gnome-control-center background"},
         "gnome-control-center info-overview"},
        {"KDE",
         "all",
         {"systemsettings kcm_powerdevilprofilesconfig", "kinfocenter", "plasma-systemmonitor",
          "systemsettings kcm_screenlocker", "systemsettings kcm_lookandfeel", "systemsettings kcm_kscreen", nullptr},
         "kinfocenter"},
        {"KDE",
         "kde5",
         {"systemsettings5 kcm_powerdevilprofilesconfig", "kinfocenter", nullptr, "systemsettings5 kcm_screenlocker",
          "systemsettings5 kcm_lookandfeel", "systemsettings5 kcm_kscreen", nullptr},
         "kinfocenter"},
        {"XFCE",
         "all",
         {"xfce4-power-manager-settings", "xfce4-about", "xfce4-taskmanager", "xfce4-screensaver-preferences",
          "xfce4-appearance-settings", "xfce4-display-settings", "xfdesktop-settings"},
         "xfce4-about"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + " with " + c.folder);
        std::filesystem::remove(Record());
        const ScopedEnv desktop("XDG_CURRENT_DESKTOP", QString::fromLatin1(c.desktop));
        const ScopedEnv path("PATH", QString::fromStdString(Folder(c.folder)));
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < std::size(kPages); ++i) {
            EXPECT_EQ(settings_.CanOpen(kPages[i]), c.pages[i] != nullptr) << "page " << i;
            settings_.Open(kPages[i]);
            if (c.pages[i]) {
                expected.push_back(c.pages[i]);
                // One at a time, so the record's order is the order of the starts.
                WaitForLines(expected.size());
            }
        }
        EXPECT_EQ(settings_.OpenSystemInformation(), Launch::Started);
        expected.push_back(c.information);
        EXPECT_EQ(WaitForLines(expected.size()), expected);
    }
}

// The first desktop the session names that is installed, else the first installed of
// GNOME, KDE and Xfce.
TEST_F(LinuxSystemSettingsTest, ChoosesTheDesktopFromTheSessionElseWhatIsInstalled) {
    struct Case {
        std::optional<const char*> desktop;
        std::vector<const char*> folders;
        const char* display;
    };
    const Case cases[] = {
        {"ubuntu:GNOME", {"all"}, "gnome-control-center display"},
        {"Unity", {"all"}, "gnome-control-center display"},
        {"XFCE:GNOME", {"all"}, "xfce4-display-settings"},
        {"LXQt:KDE", {"all"}, "systemsettings kcm_kscreen"},
        {"kde", {"all"}, "systemsettings kcm_kscreen"},
        {std::nullopt, {"all"}, "gnome-control-center display"},
        {"LXQt", {"xfce"}, "xfce4-display-settings"},
        {"KDE", {"xfce"}, "xfce4-display-settings"},
        {"GNOME", {"xfce", "kde5"}, "systemsettings5 kcm_kscreen"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop ? *c.desktop : "(unset)");
        const ScopedEnv desktop("XDG_CURRENT_DESKTOP",
                                c.desktop ? std::optional<QString>(QString::fromLatin1(*c.desktop)) : std::nullopt);
        QStringList folders;
        for (const char* folder : c.folders)
            folders << QString::fromStdString(Folder(folder));
        const ScopedEnv path("PATH", folders.join(QLatin1Char(':')));
        EXPECT_TRUE(settings_.CanOpen(SettingsPage::DisplaySettings));
        settings_.Open(SettingsPage::DisplaySettings);
        expected.push_back(c.display);
        WaitForLines(expected.size());
    }
    EXPECT_EQ(Lines(), expected);
}

// A page comes with a package of its own (Plasma's power page with powerdevil): while the
// entry it installs is missing the item is greyed and opens nothing, and System
// Information goes to another desktop's program; the user's own entry counts too.
TEST_F(LinuxSystemSettingsTest, APageThatIsNotInstalledIsGreyedThoughItsProgramIs) {
    struct Case {
        const char* desktop;
        const char* entry;
        SettingsPage page;
    };
    const Case cases[] = {
        {"GNOME", "gnome-power-panel.desktop", SettingsPage::PowerOptions},
        {"KDE", "kcm_powerdevilprofilesconfig.desktop", SettingsPage::PowerOptions},
        {"GNOME", "gnome-display-panel.desktop", SettingsPage::DisplaySettings},
        {"GNOME", "gnome-info-overview-panel.desktop", SettingsPage::SystemInformation},
    };
    const ScopedEnv path("PATH", QString::fromStdString(Folder("all")));
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const ScopedEnv desktop("XDG_CURRENT_DESKTOP", QString::fromLatin1(c.desktop));
        const std::string system = File("system/applications", c.entry);
        std::filesystem::rename(system, system + ".away");
        EXPECT_FALSE(settings_.CanOpen(c.page));
        settings_.Open(c.page);
        EXPECT_TRUE(settings_.CanOpen(SettingsPage::ScreenSaver));
        if (c.page == SettingsPage::SystemInformation) {
            EXPECT_EQ(settings_.OpenSystemInformation(), Launch::Started);
            expected.push_back("kinfocenter");
            EXPECT_EQ(WaitForLines(expected.size()), expected);
        }
        TempFolder::Write(File("user/applications", c.entry), "[Desktop Entry]\nType=Application\n");
        EXPECT_TRUE(settings_.CanOpen(c.page));
        std::filesystem::remove(File("user/applications", c.entry));
        std::filesystem::rename(system + ".away", system);
    }
    EXPECT_EQ(Lines(), expected);
}

// A desktop without its own information program leaves the View menu's System
// Information to another desktop's.
TEST_F(LinuxSystemSettingsTest, SystemInformationFallsBackToAnotherDesktopsProgram) {
    Double("kde-only", "systemsettings");
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
    const ScopedEnv path("PATH", QString::fromStdString(Folder("kde-only") + ":" + Folder("xfce")));
    EXPECT_FALSE(settings_.CanOpen(SettingsPage::SystemInformation));
    EXPECT_TRUE(settings_.CanOpen(SettingsPage::DisplaySettings));
    EXPECT_EQ(settings_.OpenSystemInformation(), Launch::Started);
    EXPECT_EQ(WaitForLines(1), std::vector<std::string>{"xfce4-about"});
}

// Only an executable regular file in an absolute folder of PATH is installed: without
// one every page is disabled and System Information is not found.
TEST_F(LinuxSystemSettingsTest, NothingInstalledDisablesEveryPage) {
    TempFolder::Write(File("unusable", "gnome-control-center"), "#!/bin/sh\n");  // not executable
    ::chmod(File("unusable", "gnome-control-center").c_str(), 0644);
    Folder("unusable/systemsettings");
    std::filesystem::create_symlink("missing", File("unusable", "xfce4-about"));
    // Relative and empty entries would be the working folder's programs.
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Folder("all"))));
    const char* const paths[] = {"", ":", ".", "../all", "unusable"};
    for (const char* value : paths) {
        SCOPED_TRACE(value);
        const QString path =
            std::string(value) == "unusable" ? QString::fromStdString(Folder("unusable")) : QString::fromLatin1(value);
        const ScopedEnv scoped("PATH", path);
        for (const char* name : {"GNOME", "KDE", "XFCE"}) {
            const ScopedEnv desktop("XDG_CURRENT_DESKTOP", QString::fromLatin1(name));
            for (SettingsPage page : kPages) {
                EXPECT_FALSE(settings_.CanOpen(page));
                settings_.Open(page);
            }
            EXPECT_EQ(settings_.OpenSystemInformation(), Launch::NotFound) << name;
        }
    }
    QDir::setCurrent(working);
    EXPECT_FALSE(std::filesystem::exists(Record()));
    // Without PATH, the system's default folders.
    EXPECT_FALSE(CLinuxSystemSettings::FindProgram("sh", nullptr).empty());
}

// A program that is installed but cannot be executed is found and not started.
TEST_F(LinuxSystemSettingsTest, SystemInformationThatCannotStartIsReported) {
    const char* const texts[] = {"#!/nonexistent/interpreter\n",
                                 "\x7f"
                                 "ELF not really\n"};
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", QStringLiteral("XFCE"));
    const ScopedEnv path("PATH", QString::fromStdString(Folder("unstartable")));
    for (const char* text : texts) {
        Script("unstartable", "xfce4-about", text);
        EXPECT_TRUE(settings_.CanOpen(SettingsPage::SystemInformation));
        EXPECT_EQ(settings_.OpenSystemInformation(), Launch::NotStarted);
    }
}

}  // namespace
}  // namespace quillmere::test
