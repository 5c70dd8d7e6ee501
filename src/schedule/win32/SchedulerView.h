#pragma once

#include <windows.h>

#include <functional>

#include "engine/ActionCode.h"

namespace quillmere {
class CAppSettings;
class CCommandRouter;
class IClock;
class IDateTimeText;
class IFileSystem;
class ISoundPlayer;
}  // namespace quillmere

namespace quillmere::win32 {

// The main window's client on Windows: the list of scheduled actions in a report list
// view, with the schedule's commands. It loads "Actions.txt" when it is created and
// writes it after every change of the rows and when the program ends.
class CSchedulerView {
public:
    using RunActionFunction = std::function<void(ActionCode)>;
    // The references outlive the view.
    struct Services {
        const IClock& clock;
        const IDateTimeText& dateTime;
        CAppSettings& settings;
        ISoundPlayer& sound;
        // The platform's file operations; none means the standard ones.
        const IFileSystem* files = nullptr;
    };

    CSchedulerView(const Services& services, RunActionFunction runAction);
    ~CSchedulerView();
    CSchedulerView(const CSchedulerView&) = delete;
    CSchedulerView& operator=(const CSchedulerView&) = delete;

    // Creates the view's window as a child of the frame, which sizes it to its client area.
    bool Create(HWND parent);
    HWND Handle() const { return window_; }
    // Installs the schedule's commands (New, Edit, Delete, Delete all, the display styles,
    // the Time Remaining column, Refresh) with their update rules.
    void RegisterCommands(CCommandRouter& commands);
    // The daily actions' check, run first on every refresh.
    void SetDailyCheck(std::function<void()> check);
    // The frame's one-second clock runs this.
    void RefreshSchedule();
    // Replaces the file with the rows; false when it could not be written.
    bool SaveSchedule();

private:
    Services services_;
    RunActionFunction runAction_;
    std::function<void()> dailyCheck_;
    HWND window_ = nullptr;
};

}  // namespace quillmere::win32
