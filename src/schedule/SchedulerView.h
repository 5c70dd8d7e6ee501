#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ActionCode.h"
#include "schedule/IScheduleWindow.h"
#include "schedule/ScheduleController.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleList.h"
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

// The main window's client: the list of scheduled actions in one of three display
// styles over one model. What its commands do, and when "Actions.txt" is read and
// written, is CScheduleController's; the view draws, asks and tells for it. A file problem
// is told in a box of the view's own, and a line above the rows says while they are not
// saved.
class CSchedulerView : public QWidget, private IScheduleWindow {
    Q_OBJECT
public:
    using RunActionFunction = CScheduleController::RunActionFunction;
    // Runs the add/edit dialog modally for a new entry: the entries to add, in order, on
    // OK (a date range may give none); nothing on Cancel.
    using AddDialogFunction =
        std::function<std::optional<std::vector<ScheduleEntryRequest>>(QWidget* parent, const CStringTable& names)>;
    // Runs it for an existing row, opened on the row's record: the entry that replaces
    // the row on OK (the row's own when nothing was changed, and the row then stays as it
    // is); nothing on Cancel.
    using EditDialogFunction = std::function<std::optional<ScheduleEntryRequest>(
        QWidget* parent, const CStringTable& names, const ScheduledAction& entry)>;

    struct Dialogs {
        AddDialogFunction add;
        EditDialogFunction edit;
    };

    // The references outlive the view.
    using Services = CScheduleController::Services;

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
    void NewAction() { controller_->NewAction(); }
    void EditAction() { controller_->EditAction(); }
    void DeleteAction() { controller_->DeleteAction(); }
    void DeleteAllActions() { controller_->DeleteAllActions(); }
    void RefreshSchedule() { controller_->RefreshSchedule(); }
    // The times remaining of the rows that have come into view.
    void RefreshTexts();
    // When the next entry falls due; none when none waits.
    std::optional<Moment> NextDue();
    void ChooseDisplayStyle(int style) { controller_->ChooseDisplayStyle(style); }
    void ToggleTimeRemaining() { controller_->ToggleTimeRemaining(); }

    // Replaces the file with the rows; false when it could not be written (the old file
    // then stays, and the rows are saved again at the next change and at the end).
    bool SaveSchedule() { return controller_->SaveSchedule(); }
    // The save when the user ends the program, while a box can still be answered: one
    // that fails says so, and whether changes are lost, in a box that the program waits
    // for. The end's own save follows.
    bool SaveBeforeExit() { return controller_->SaveBeforeExit(); }

    int DisplayStyle() const { return controller_->DisplayStyle(); }
    bool HasSelection() const { return controller_->HasSelection(); }
    int RowCount() const { return controller_->RowCount(); }

    CScheduleModel& Model() { return *model_; }
    CScheduleList& List() { return controller_->List(); }
    const CScheduleFile& File() const { return controller_->File(); }
    // The item views are made when the view is first shown or one of them is asked for:
    // hidden in the tray the program does without them and the fonts they measure.
    QTreeView* ReportView() const;
    QListView* IconView() const;
    // The view of the current display style.
    QAbstractItemView* CurrentView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setVisible(bool visible) override;

private:
    // IScheduleWindow
    std::optional<std::vector<ScheduleEntryRequest>> RunAddDialog(const CStringTable& names) override;
    std::optional<ScheduleEntryRequest> RunEditDialog(const CStringTable& names, const ScheduledAction& entry) override;
    // Owned by the view: should the view go while the box is open, the box goes with it
    // and the answer is No.
    bool AskYesNo(const std::string& question) override;
    // In a box of the view's own that waits for nobody: the clock, the entries and the
    // program's end go on while it is open.
    void PostWarning(const std::string& text) override;
    void ShowWarning(const QString& text);
    void TellBeforeExit(const std::string& text) override;
    void ShowUnsavedNotice(const std::string& text) override;
    void ShowRow(int row) override;
    void ShowDisplayStyle(int style) override;
    void ShowTimeRemaining(bool shown) override;
    bool Ending() const override;

    void BuildViews();
    void SetUpView(QAbstractItemView& view);
    // The view of the current display style as it stands: null before the views are made.
    QAbstractItemView* ViewOfStyle() const;
    // Shows the views in the current style, the selected row in view when asked; they exist.
    void ShowStyle(bool scrollToSelection);
    void ApplyTimeRemainingWidth();
    // The report's rows inside its viewport.
    IScheduleRows::RowSpan RowsInView() const;
    void StopHoverSelection();
    void OnHoverTimeout();
    void UpdateFrameCommands();

    std::unique_ptr<CScheduleModel> model_;
    std::unique_ptr<CScheduleController> controller_;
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
    bool destroying_ = false;
};

}  // namespace quillmere
