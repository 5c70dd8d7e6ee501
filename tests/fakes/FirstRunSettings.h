#pragma once

// The first-run check that every settings store passes: nothing stored, so each setting
// reads as its default in the table, through the table and through the typed accessors.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

namespace quillmere::test {

inline void ExpectFirstRunDefaults(const CAppSettings& settings) {
    for (const SettingInfo& row : kSettingTable) {
        SCOPED_TRACE(std::string(row.section) + " / " + row.entry);
        if (row.isText)
            EXPECT_EQ(settings.GetString(row.id), row.text);
        else
            EXPECT_EQ(settings.GetInt(row.id), row.number);
    }
    EXPECT_EQ(settings.GetDisplay(), InfoOf(Setting::Display).number);
    EXPECT_EQ(settings.GetDisplayConfirmation(), InfoOf(Setting::DisplayConfirmation).number);
    EXPECT_EQ(settings.GetSelectedAction(), InfoOf(Setting::SelectedAction).number);
    EXPECT_EQ(settings.GetSelectedActionType(), InfoOf(Setting::SelectedActionType).number);
    EXPECT_EQ(settings.GetDisplayTimeRemaining(), InfoOf(Setting::DisplayTimeRemaining).number);
    EXPECT_EQ(settings.GetResumeOption(), InfoOf(Setting::ResumeOption).number);
    EXPECT_EQ(settings.GetResumeHours(), InfoOf(Setting::ResumeHours).number);
    EXPECT_EQ(settings.GetResumeMins(), InfoOf(Setting::ResumeMins).number);
    EXPECT_EQ(settings.GetRememberLocation(), InfoOf(Setting::RememberLocation).number);
    std::array<int, 7> skipDays{};
    for (std::size_t i = 0; i < skipDays.size(); ++i)
        skipDays[i] = InfoOf(SkipDay(i)).number;
    EXPECT_EQ(settings.GetSkipDays(), skipDays);
}

}  // namespace quillmere::test
