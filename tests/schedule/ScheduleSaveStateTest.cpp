#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "schedule/ScheduleSaveState.h"
#include "settings/FileError.h"

using namespace quillmere;

namespace {

const std::string kPath = "/data/Quillmere/Actions.txt";
const std::error_code kFull = std::make_error_code(std::errc::no_space_on_device);
const std::error_code kSaved;

// One save of a run, and what it must tell: a log line, a box, a line on standard
// error (each by its first words), and whether the list then says it is not saved.
struct Step {
    std::error_code why;
    SaveMoment when;
    std::uint64_t revision;
    const char* log;
    const char* box;
    const char* standardError;
    bool unsaved;
};

// A text that starts with the words given, or is empty when none are.
bool Starts(const std::string& text, const char* words) {
    return *words == 0 ? text.empty() : text.rfind(words, 0) == 0;
}

std::vector<CScheduleSaveState::Notice> Saves(CScheduleSaveState& state, const std::vector<Step>& steps) {
    std::vector<CScheduleSaveState::Notice> notices;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        notices.push_back(state.Record(s.why, s.when, s.revision));
        EXPECT_TRUE(Starts(notices.back().logLine, s.log)) << notices.back().logLine;
        EXPECT_TRUE(Starts(notices.back().box, s.box)) << notices.back().box;
        EXPECT_TRUE(Starts(notices.back().standardError, s.standardError)) << notices.back().standardError;
        EXPECT_EQ(state.Unsaved(), s.unsaved);
        EXPECT_EQ(state.UnsavedNotice().empty(), !s.unsaved);
    }
    return notices;
}

constexpr const char* kLogLine = "Actions.txt could not be saved (No space left on device)";
constexpr const char* kRunningBox = "The scheduled actions could not be saved to\n/data/Quillmere/Actions.txt\n";
constexpr const char* kErrorLine =
    "Quillmere: the scheduled actions could not be saved to /data/Quillmere/Actions.txt (No space left on device)";

}  // namespace

// A full disk while the program runs: the first failure of each run is logged and shown,
// the others are in view on the list's notice; every failure at the end that loses a
// change is logged and printed once.
TEST(ScheduleSaveState, EachRunOfFailuresIsToldOnceAndTheEndAlways) {
    CScheduleSaveState state(kPath);
    state.Loaded(1, false);
    Saves(state, {
                     {kFull, SaveMoment::Running, 2, kLogLine, kRunningBox, "", true},
                     {kFull, SaveMoment::Running, 3, "", "", "", true},
                     {kSaved, SaveMoment::Running, 4, "", "", "", false},
                     {kFull, SaveMoment::Running, 5, kLogLine, kRunningBox, "", true},
                     {kFull, SaveMoment::End, 5, kLogLine, "", kErrorLine, true},
                     {kFull, SaveMoment::End, 5, "", "", "", true},
                 });
    EXPECT_NE(state.UnsavedNotice().find("(No space left on device)"), std::string::npos) << state.UnsavedNotice();
}

// The user's Exit: a failed save is told in a box, and the end's own save logs and prints
// it; the texts say whether changes are lost, which rows the file already holds are not.
TEST(ScheduleSaveState, TheUsersExitTellsWhatIsLostAndOnlyThat) {
    CScheduleSaveState lost(kPath);
    lost.Loaded(1, false);
    const auto notices = Saves(lost, {
                                         {kFull, SaveMoment::Running, 2, kLogLine, kRunningBox, "", true},
                                         {kFull, SaveMoment::BeforeExit, 2, "", kRunningBox, "", true},
                                         {kFull, SaveMoment::End, 2, kLogLine, "", kErrorLine, true},
                                     });
    EXPECT_NE(notices[1].box.find("Quillmere ends now, and the changes that could not be saved are lost."),
              std::string::npos)
        << notices[1].box;

    CScheduleSaveState unchanged(kPath);
    unchanged.Loaded(1, false);
    const auto kept = Saves(unchanged, {
                                           {kSaved, SaveMoment::Running, 2, "", "", "", false},
                                           {kFull, SaveMoment::BeforeExit, 2, "", kRunningBox, "", true},
                                           {kFull, SaveMoment::End, 2, kLogLine, "", kErrorLine, true},
                                       });
    const std::string noneLost = "No change is lost: the file already holds every entry in the list.";
    EXPECT_NE(kept[1].box.find(noneLost), std::string::npos) << kept[1].box;
    EXPECT_NE(kept[2].standardError.find("; no change is lost: the file already holds every entry in the list.\n"),
              std::string::npos)
        << kept[2].standardError;
    EXPECT_EQ(notices[1].box.find(noneLost), std::string::npos);
}

// A file that could not be read is never written over: the load has told so, the list
// says its changes are not saved, and the end logs and prints that it was not saved.
TEST(ScheduleSaveState, AFileNotReadFailsEverySaveAfterItsOwnMessage) {
    const std::error_code notRead = FileError::NotRead;
    CScheduleSaveState untouched(kPath);
    untouched.Loaded(7, true);
    Saves(untouched, {{notRead, SaveMoment::End, 7, "Actions.txt could not be saved (", "",
                       "Quillmere: the scheduled actions could not be saved to", true}});

    CScheduleSaveState changed(kPath);
    changed.Loaded(7, true);
    Saves(changed, {
                       {notRead, SaveMoment::Running, 8, "", "", "", true},
                       {notRead, SaveMoment::End, 8, "Actions.txt could not be saved (", "",
                        "Quillmere: the scheduled actions could not be saved to", true},
                   });
    EXPECT_EQ(changed.UnsavedNotice().rfind("Not saved: Actions.txt could not be read when Quillmere started", 0), 0u)
        << changed.UnsavedNotice();
}

// The end saves unless a save for the end has just written the same rows.
TEST(ScheduleSaveState, TheEndSavesAgainOnlyWhatChanged) {
    CScheduleSaveState state(kPath);
    state.Loaded(1, false);
    EXPECT_TRUE(state.NeedsSave(SaveMoment::End, 1));
    state.Record(kSaved, SaveMoment::Running, 2);
    EXPECT_TRUE(state.NeedsSave(SaveMoment::End, 2));
    state.Record(kSaved, SaveMoment::BeforeExit, 2);
    EXPECT_FALSE(state.NeedsSave(SaveMoment::End, 2));
    EXPECT_TRUE(state.NeedsSave(SaveMoment::End, 3));
    EXPECT_TRUE(state.NeedsSave(SaveMoment::Running, 2));
    state.Record(kFull, SaveMoment::End, 3);
    EXPECT_TRUE(state.NeedsSave(SaveMoment::End, 3));
}
