#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Moment.h"
#include "engine/ActionCode.h"
#include "engine/ActionLog.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduleSaveState.h"

namespace quillmere {

class CAppSettings;
class CScheduleRefresher;
class IClock;
class IDateTimeText;
class IFileSystem;
class IScheduleRows;
class IScheduleWindow;
class ISoundPlayer;

// What the schedule window does, for both guis: its commands (New, Edit, Delete, Delete
// all, the display styles, the Time Remaining column, Refresh), what each checks, what is
// saved and when, and what is shown after. It writes "Actions.txt" after every change of
// the rows and when the window goes. A file that could not be read, and the first of a run
// of failed saves, are told in a box; the rows stay, and the window's line says they are
// not saved until a save succeeds. A save that fails as the program ends is told in a box
// at the user's Exit, and in the log and on standard error at every end.
class CScheduleController {
public:
    using RunActionFunction = std::function<void(ActionCode)>;

    // The references outlive the controller.
    struct Services {
        const IClock& clock;
        const IDateTimeText& dateTime;
        CAppSettings& settings;
        ISoundPlayer& sound;
        // The platform's file operations; none means the standard ones.
        const IFileSystem* files = nullptr;
    };

    // The rows and the window outlive the controller.
    CScheduleController(IScheduleRows& rows, IScheduleWindow& window, const Services& services,
                        RunActionFunction runAction);
    ~CScheduleController();
    CScheduleController(const CScheduleController&) = delete;
    CScheduleController& operator=(const CScheduleController&) = delete;

    // Fills the rows from the file, once the window can show them; saves before it keep
    // the file as it is.
    void Load();
    // The window is going: the rows are saved for the end while they are still there, and
    // from now on nothing touches them.
    void Close();

    // The commands.
    void NewAction();
    void EditAction();
    void DeleteAction();
    void DeleteAllActions();
    void ChooseDisplayStyle(int style);
    void ToggleTimeRemaining();
    // The clock's refresh: fires what is due, and writes the times remaining.
    void RefreshSchedule();
    // The times remaining of the rows in view as of now, firing nothing.
    void RefreshTexts();
    // When the next entry falls due; none when none waits.
    std::optional<Moment> NextDue();
    // The daily actions' check, run first on every refresh.
    void SetDailyCheck(std::function<void()> check);

    // Replaces the file with the rows; false when it could not be written (the old file
    // then stays, and the rows are saved again at the next change and at the end).
    bool SaveSchedule();
    // The save when the user ends the program, while a box can still be answered.
    bool SaveBeforeExit();
    // The save as the program ends.
    bool SaveAtEnd();

    // What the commands' states show.
    bool HasSelection() const;
    int RowCount() const;
    int DisplayStyle() const { return style_; }
    bool TimeRemainingShown() const;
    // The window's line while the rows are not saved; empty while they are.
    std::string UnsavedNotice() const { return saveState_.UnsavedNotice(); }

    CScheduleList& List() { return list_; }
    const CScheduleFile& File() const { return file_; }

private:
    void ReportLoad(const ScheduleLoadResult& load);
    bool Save(SaveMoment when);
    void Tell(const CScheduleSaveState::Notice& notice, SaveMoment when);
    bool Ending() const;
    // The row made selected, brought into view.
    void ShowSelected(int row);
    // The rows changed by a command: the rows that moved into view get their times
    // remaining, and the file follows.
    void Changed();

    IScheduleRows& rows_;
    IScheduleWindow& window_;
    CAppSettings& settings_;
    CActionLog log_;
    CScheduleList list_;
    CScheduleFile file_;
    CScheduleSaveState saveState_;
    std::unique_ptr<CScheduleRefresher> refresher_;
    int style_ = 0;
    bool loaded_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool lastSaveOk_ = true;
    // Expires with the controller: a modal call may return after it has gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quillmere
