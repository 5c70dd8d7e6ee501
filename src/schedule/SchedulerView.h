#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ActionCode.h"
#include "engine/ActionLog.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduleSaveState.h"
#include "schedule/ScheduleViewTexts.h"

class QAbstractItemView;
class QActionGroup;
class QLabel;
class QListView;
class QStackedWidget;
class QTimer;
class QTreeView;

namespace quillmere {

class CAppSettings;
class ICommandHost;
class CScheduleModel;
class CScheduleRefresher;
class IClock;
class IDateTimeText;
class IFileSystem;
class ISoundPlayer;

// The main window's client: the list of scheduled actions in one of three display
// styles over one model, with the schedule's commands. It loads "Actions.txt" when it is
// made and writes it after every change of the rows and when it goes away. A file that
// could not be read, and the first of a run of failed saves, are told in a box; the rows
// stay, and a line above them says they are not saved until a save succeeds. A save that
// fails as the program ends is told in a box at the user's Exit, and in the log and on
// standard error at every end.
class CSchedulerView : public QWidget {
    Q_OBJECT
public:
    using RunActionFunction = std::function<void(ActionCode)>;
    // Runs the add/edit dialog modally for a new entry: the entries to add, in order, on
    // OK (a date range may give none); nothing on Cancel.
    using AddDialogFunction =
        std::function<std::optional<std::vector<ScheduleEntryRequest>>(QWidget* parent, const CStringTable& names)>;
    // Runs it for an existing row: the entry that replaces the row on OK (the row's own
    // when nothing was changed, and the row then stays as it is); nothing on Cancel.
    using EditDialogFunction = std::function<std::optional<ScheduleEntryRequest>(
        QWidget* parent, const CStringTable& names, const ScheduleEditRequest& entry)>;

    struct Dialogs {
        AddDialogFunction add;
        EditDialogFunction edit;
    };

    // The references outlive the view.
    struct Services {
        const IClock& clock;
        const IDateTimeText& dateTime;
        CAppSettings& settings;
        ISoundPlayer& sound;
        // The platform's file operations; none means the standard ones.
        const IFileSystem* files = nullptr;
    };

    // The "Display" setting's values.
    static constexpr int kReportStyle = schedule_view::kReportStyle;
    static constexpr int kSmallIconStyle = schedule_view::kSmallIconStyle;
    static constexpr int kLargeIconStyle = schedule_view::kLargeIconStyle;

    static constexpr int kActionWidth = schedule_view::kWidths[0];
    static constexpr int kExecuteAtWidth = schedule_view::kWidths[1];
    static constexpr int kTimeRemainingWidth = schedule_view::kWidths[2];
    static constexpr int kStateWidth = schedule_view::kWidths[3];

    // How long the pointer rests on a row before the row is selected.
    static constexpr int kHoverSelectMs = 400;

    // Takes the rows (a fresh model when null) and fills them from the schedule file.
    CSchedulerView(std::unique_ptr<CScheduleModel> rows, const Services& services, RunActionFunction runAction,
                   Dialogs dialogs, QWidget* parent = nullptr);
    ~CSchedulerView() override;
    CSchedulerView(const CSchedulerView&) = delete;
    CSchedulerView& operator=(const CSchedulerView&) = delete;

    // Installs the view's command handlers, their update rules and the refresh that the
    // frame's clock runs every second. The view may go before the frame: its commands
    // then do nothing and show disabled.
    void RegisterCommands(ICommandHost& frame);
    // The daily actions' check, run first on every refresh.
    void SetDailyCheck(std::function<void()> check);

    // The commands.
    void NewAction();
    void EditAction();
    void DeleteAction();
    void DeleteAllActions();
    void RefreshSchedule();
    // The times remaining of the rows that have come into view.
    void RefreshTexts();
    // When the next entry falls due; none when none waits.
    std::optional<Moment> NextDue();
    void ChooseDisplayStyle(int style);
    void ToggleTimeRemaining();

    // Replaces the file with the rows; false when it could not be written (the old file
    // then stays, and the rows are saved again at the next change and at the end).
    bool SaveSchedule();
    // The save when the user ends the program, while a box can still be answered: one
    // that fails says so, and whether changes are lost, in a box that the program waits
    // for. The end's own save follows.
    bool SaveBeforeExit();

    int DisplayStyle() const { return style_; }
    bool HasSelection() const;
    int RowCount() const;

    CScheduleModel& Model() { return *model_; }
    CScheduleList& List() { return list_; }
    const CScheduleFile& File() const { return file_; }
    // The item views are made when the view is first shown or one of them is asked for:
    // hidden in the tray the program does without them and the fonts they measure.
    QTreeView* ReportView() const;
    QListView* IconView() const;
    // The view of the current display style.
    QAbstractItemView* CurrentView() const;

protected:
    // The Yes/No question of Delete and Delete all: a box of the view's own, so nothing
    // reaches the action log. True for Yes.
    bool AskYesNo(const QString& question);
    // A file problem, in a box of the view's own that waits for nobody: the clock, the
    // entries and the program's end go on while it is open.
    void ShowWarning(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void setVisible(bool visible) override;

private:
    void BuildViews();
    void SetUpView(QAbstractItemView& view);
    void ApplyDisplayStyle(int style);
    // The view of the current display style as it stands: null before the views are made.
    QAbstractItemView* ViewOfStyle() const;
    // Shows the views in the current style, the selected row in view when asked; they exist.
    void ShowDisplayStyle(bool scrollToSelection);
    void ApplyTimeRemainingWidth();
    // The report's rows inside its viewport.
    IScheduleRows::RowSpan RowsInView() const;
    void ShowRow(int row);
    ScheduleEditRequest EditRequestFor(int row) const;
    void StopHoverSelection();
    void OnHoverTimeout();
    void UpdateFrameCommands();
    void ReportLoad(const ScheduleLoadResult& load);
    bool Save(SaveMoment when);
    void Tell(const CScheduleSaveState::Notice& notice, SaveMoment when);
    // The line above the rows while they are not saved; made with the item views.
    void UpdateUnsavedNotice();
    // Shown once the message loop runs, never from inside a refresh or a command.
    void PostWarning(const QString& text);
    bool Ending() const;

    std::unique_ptr<CScheduleModel> model_;
    const IClock& clock_;
    CAppSettings& settings_;
    CActionLog log_;
    CScheduleList list_;
    CScheduleFile file_;
    CScheduleSaveState saveState_;
    std::unique_ptr<CScheduleRefresher> refresher_;
    Dialogs dialogs_;

    QStackedWidget* stack_ = nullptr;
    QLabel* unsavedNotice_ = nullptr;
    QTreeView* report_ = nullptr;
    QListView* icons_ = nullptr;
    QActionGroup* styleGroup_ = nullptr;
    QTimer* hoverTimer_ = nullptr;
    QPersistentModelIndex hovered_;
    // The frame, while its window is there.
    ICommandHost* Frame() const { return frameWindow_ ? frame_ : nullptr; }
    QPointer<QWidget> frameWindow_;
    ICommandHost* frame_ = nullptr;
    int style_ = kReportStyle;
    bool destroying_ = false;
};

}  // namespace quillmere
