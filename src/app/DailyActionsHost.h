#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "daily/DailyActionsFile.h"
#include "qt/MessageBox.h"

namespace quillmere {

class CAppSettings;
class CDailyCheck;
class CDlgDailyActions;
class CMainFrame;
class CSchedulerView;
class IClock;
class IDateTimeText;
class IFileSystem;
class IPowerStatus;

// The daily actions and hibernate-and-resume in the running program: loads the daily
// actions file, runs the daily check on every refresh of the schedule view, opens the
// daily actions dialog (one at a time) and gives the main window its hibernate-and-resume
// dialog.
class CDailyActionsHost {
public:
    // The references outlive the host.
    struct Services {
        const IClock& clock;
        const IDateTimeText& dateTime;
        CAppSettings& settings;
        // The platform's file operations; none means the standard ones.
        const IFileSystem* files = nullptr;
        // None: the power note says the status is unknown.
        IPowerStatus* powerStatus = nullptr;
    };

    // Loads the daily actions: made before the main window, whose clock then finds them.
    // What the load found is told once the main window is there (Attach).
    explicit CDailyActionsHost(const Services& services);
    ~CDailyActionsHost();
    CDailyActionsHost(const CDailyActionsHost&) = delete;
    CDailyActionsHost& operator=(const CDailyActionsHost&) = delete;

    // The frame's "Daily Actions" command opens the dialog, the view's refreshes run the
    // daily check (busy ones too), and the frame's hibernate-and-resume shows its dialog.
    // The log learns what the load kept or could not read, and the user, in a box over the
    // main window, that a file that could not be read takes no changes. The frame and the
    // view outlive the host's use of them; the host outlives both.
    void Attach(CMainFrame& frame, CSchedulerView& view);

    // Runs the daily actions dialog modally; while one is open, brings it forward instead.
    void OpenDailyActions();
    // The dialog while it is open, else null.
    CDlgDailyActions* OpenDialog() const;

    CDailyActionsFile& File() { return file_; }
    // Null before Attach.
    CDailyCheck* Check() const { return check_.get(); }

private:
    // The application message box of the daily check's failures, owned by the main window.
    void ShowWarning(const std::string& body);
    void ReportLoad();
    MessageBoxRequest WarningBox(const std::string& body) const;

    Services services_;
    CDailyActionsFile file_;
    FileLoadResult load_;
    std::unique_ptr<CDailyCheck> check_;
    QPointer<CMainFrame> frame_;
    QPointer<CDlgDailyActions> dialog_;
};

}  // namespace quillmere
