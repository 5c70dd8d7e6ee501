#include "schedule/SchedulerView.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "commands/CommandIds.h"
#include "qt/ICommandHost.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/PlainSelection.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleImages.h"
#include "schedule/ScheduleModel.h"
#include "schedule/ScheduleRefresher.h"
#include "schedule/ScheduleViewTexts.h"
#include "schedule/ScheduledAction.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "system/IClock.h"

namespace quillmere {

CSchedulerView::CSchedulerView(std::unique_ptr<CScheduleModel> rows, const Services& services,
                               RunActionFunction runAction, Dialogs dialogs, QWidget* parent)
    : QWidget(parent),
      model_(rows ? std::move(rows) : std::make_unique<CScheduleModel>()),
      clock_(services.clock),
      settings_(services.settings),
      log_([&settings = services.settings] { return settings.GetLogFilePath(); }, services.clock, services.dateTime),
      list_(*model_, services.clock, services.dateTime),
      file_(services.settings.GetScheduleFilePath(), services.files),
      saveState_(file_.Path()),
      refresher_(std::make_unique<CScheduleRefresher>(*model_, services.clock, services.dateTime, services.settings,
                                                      services.sound, std::move(runAction))),
      dialogs_(std::move(dialogs)) {
    setObjectName(QStringLiteral("SchedulerView"));
    hoverTimer_ = new QTimer(this);
    hoverTimer_->setSingleShot(true);
    hoverTimer_->setInterval(kHoverSelectMs);
    connect(hoverTimer_, &QTimer::timeout, this, &CSchedulerView::OnHoverTimeout);
    // Only the rows in view have their times remaining written: none before the views exist,
    // and rows that scroll or grow into view get theirs at once.
    model_->SetVisibleRowsQuery([this] { return RowsInView(); });
    connect(model_.get(), &QAbstractItemModel::rowsInserted, this, &CSchedulerView::UpdateFrameCommands);
    connect(model_.get(), &QAbstractItemModel::rowsRemoved, this, &CSchedulerView::UpdateFrameCommands);
    connect(model_->Selection(), &QItemSelectionModel::selectionChanged, this, &CSchedulerView::UpdateFrameCommands);
    ApplyDisplayStyle(settings_.GetDisplay());

    const ScheduleLoadResult load = file_.LoadSchedule(list_);
    saveState_.Loaded(model_->Revision(), load.state == ScheduleLoadResult::State::NotRead);
    ReportLoad(load);

    // A fired entry is gone from the file as soon as it is gone from the list.
    refresher_->SetRowRemovedHook([this] { SaveSchedule(); });
}

CSchedulerView::~CSchedulerView() {
    destroying_ = true;
    model_->SetVisibleRowsQuery(nullptr);
    // Nothing that the item views or the model do while they go may reach back into a
    // view that is half destroyed, nor into a frame that may be going too.
    disconnect(model_.get(), nullptr, this, nullptr);
    disconnect(model_->Selection(), nullptr, this, nullptr);
    if (report_) {
        disconnect(report_, nullptr, this, nullptr);
        disconnect(icons_, nullptr, this, nullptr);
    }
    hoverTimer_->stop();

    // The program may end while a fired action waits in its dialog: the walk that fired
    // it must leave the rows alone when it returns. The row is still in the file then,
    // and in the past at the next start, which drops it.
    refresher_->Detach();
    SaveSchedule();
    refresher_.reset();

    // The item views go while the model they show is still there. Their viewports send
    // their last events (a Leave) to the filter while they are half destroyed: it finds no
    // views by then.
    QStackedWidget* stack = stack_;
    stack_ = nullptr;
    report_ = nullptr;
    icons_ = nullptr;
    delete stack;
}

void CSchedulerView::BuildViews() {
    if (stack_ || destroying_)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    unsavedNotice_ = new QLabel(this);
    unsavedNotice_->setObjectName(QStringLiteral("unsavedNotice"));
    unsavedNotice_->setWordWrap(true);
    unsavedNotice_->setMargin(4);
    unsavedNotice_->setAutoFillBackground(true);
    unsavedNotice_->setBackgroundRole(QPalette::ToolTipBase);
    unsavedNotice_->setForegroundRole(QPalette::ToolTipText);
    unsavedNotice_->hide();
    layout->addWidget(unsavedNotice_);
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_);

    report_ = new QTreeView(stack_);
    report_->setObjectName(QStringLiteral("reportView"));
    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    report_->setUniformRowHeights(true);
    report_->setAllColumnsShowFocus(true);
    report_->setSortingEnabled(false);
    report_->setIconSize(QSize(CScheduleImages::kSmallSize, CScheduleImages::kSmallSize));
    QHeaderView* header = report_->header();
    // Before the header has columns: turning the stretch off later sizes the last one, and
    // a stretched header lays its columns out on its own, both measuring its font.
    header->setStretchLastSection(false);
    SetUpView(*report_);

    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < IScheduleRows::kColumns; ++column)
        header->resizeSection(column, schedule_view::kWidths[column]);

    icons_ = new QListView(stack_);
    icons_->setObjectName(QStringLiteral("iconView"));
    icons_->setModelColumn(schedule_row::kAction);
    icons_->setUniformItemSizes(false);
    SetUpView(*icons_);

    stack_->addWidget(report_);
    stack_->addWidget(icons_);

    connect(report_->verticalScrollBar(), &QScrollBar::valueChanged, this, &CSchedulerView::RefreshTexts);

    ApplyTimeRemainingWidth();
    UpdateUnsavedNotice();
    // New views open at the top of the list, whichever row the load left selected.
    ShowDisplayStyle(false);
}

void CSchedulerView::SetUpView(QAbstractItemView& view) {
    view.setModel(model_.get());
    // Both styles show the one selection the model holds.
    QItemSelectionModel* own = view.selectionModel();
    view.setSelectionModel(model_->Selection());
    if (own && own != model_->Selection())
        own->deleteLater();
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setTextElideMode(Qt::ElideRight);

    new CPlainSelection(view);
    view.setAccessibleName(QString::fromLatin1(schedule_view::kListName));

    // Resting the pointer on a row selects it.
    view.setMouseTracking(true);
    view.viewport()->setMouseTracking(true);
    view.viewport()->installEventFilter(this);
    connect(&view, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        hovered_ = QPersistentModelIndex(index);
        hoverTimer_->start();
    });
    connect(&view, &QAbstractItemView::viewportEntered, this, [this] { StopHoverSelection(); });
    connect(&view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { EditAction(); });
}

bool CSchedulerView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && report_ && watched == report_->viewport())
        RefreshTexts();
    if (event->type() == QEvent::Leave && report_ && icons_ &&
        (watched == report_->viewport() || watched == icons_->viewport()))
        StopHoverSelection();
    return QWidget::eventFilter(watched, event);
}

void CSchedulerView::StopHoverSelection() {
    hovered_ = QPersistentModelIndex();
    hoverTimer_->stop();
}

void CSchedulerView::OnHoverTimeout() {
    const QPersistentModelIndex hovered = hovered_;
    hovered_ = QPersistentModelIndex();
    // Under an open dialog or question the selection is what the user is answering about.
    if (!hovered.isValid() || QApplication::activeModalWidget())
        return;
    const int row = hovered.row();
    if (model_->SelectedRow() != row)
        model_->Select(row);
}

QAbstractItemView* CSchedulerView::CurrentView() const {
    const_cast<CSchedulerView*>(this)->BuildViews();
    return ViewOfStyle();
}

QAbstractItemView* CSchedulerView::ViewOfStyle() const {
    return style_ == kReportStyle ? static_cast<QAbstractItemView*>(report_) : icons_;
}

void CSchedulerView::ApplyDisplayStyle(int style) {
    style_ = schedule_view::KnownStyle(style);
    if (stack_)
        ShowDisplayStyle(true);
}

void CSchedulerView::ShowDisplayStyle(bool scrollToSelection) {
    const auto* before = qobject_cast<QAbstractItemView*>(stack_->currentWidget());
    const bool hadFocus = before && before->hasFocus();

    if (style_ == kLargeIconStyle) {
        icons_->setViewMode(QListView::IconMode);
        icons_->setIconSize(QSize(CScheduleImages::kLargeSize, CScheduleImages::kLargeSize));
        icons_->setGridSize(QSize(128, 76));
        icons_->setWordWrap(true);
    } else if (style_ == kSmallIconStyle) {
        // Small icons run left to right in rows, the label beside its picture.
        icons_->setViewMode(QListView::ListMode);
        icons_->setIconSize(QSize(CScheduleImages::kSmallSize, CScheduleImages::kSmallSize));
        icons_->setGridSize(QSize());
        icons_->setFlow(QListView::LeftToRight);
        icons_->setWrapping(true);
        icons_->setWordWrap(false);
        icons_->setSpacing(2);
    }
    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);

    QAbstractItemView* now = ViewOfStyle();
    stack_->setCurrentWidget(now);
    if (hadFocus)
        now->setFocus();
    const int selected = model_->SelectedRow();
    if (scrollToSelection && selected >= 0)
        now->scrollTo(model_->index(selected, 0));
}

QTreeView* CSchedulerView::ReportView() const {
    const_cast<CSchedulerView*>(this)->BuildViews();
    return report_;
}

QListView* CSchedulerView::IconView() const {
    const_cast<CSchedulerView*>(this)->BuildViews();
    return icons_;
}

void CSchedulerView::setVisible(bool visible) {
    // Made before the view shows, so that they show and lay out with it.
    if (visible)
        BuildViews();
    QWidget::setVisible(visible);
}

void CSchedulerView::ApplyTimeRemainingWidth() {
    if (!report_)
        return;
    QHeaderView* header = report_->header();
    // Hidden rather than squeezed to nothing, so the column reads as width 0 and cannot
    // be dragged open by accident; cell 2 is still written by every refresh.
    if (settings_.GetDisplayTimeRemaining() != 0) {
        header->showSection(schedule_row::kTimeRemaining);
        header->resizeSection(schedule_row::kTimeRemaining, kTimeRemainingWidth);
    } else {
        header->hideSection(schedule_row::kTimeRemaining);
    }
}

void CSchedulerView::ChooseDisplayStyle(int style) {
    ApplyDisplayStyle(style);
    settings_.SetDisplay(style_);
}

void CSchedulerView::ToggleTimeRemaining() {
    settings_.SetDisplayTimeRemaining(settings_.GetDisplayTimeRemaining() != 0 ? 0 : 1);
    ApplyTimeRemainingWidth();
}

bool CSchedulerView::HasSelection() const { return model_->SelectedRow() >= 0; }

int CSchedulerView::RowCount() const { return model_->Count(); }

void CSchedulerView::SetDailyCheck(std::function<void()> check) { refresher_->SetDailyCheck(std::move(check)); }

void CSchedulerView::RefreshTexts() {
    if (refresher_ && !destroying_)
        refresher_->RefreshTexts();
}

std::optional<Moment> CSchedulerView::NextDue() {
    return refresher_ && !destroying_ ? refresher_->NextDue() : std::nullopt;
}

IScheduleRows::RowSpan CSchedulerView::RowsInView() const {
    const int count = model_->Count();
    if (!report_ || destroying_ || count == 0)
        return {0, 0};
    const QRect area = report_->viewport()->rect();
    const QModelIndex top = report_->indexAt(area.topLeft());
    const QModelIndex bottom = report_->indexAt(QPoint(area.left(), area.bottom()));
    // A viewport not laid out yet shows the top of the list.
    const int first = top.isValid() ? top.row() : 0;
    const int last = bottom.isValid() ? bottom.row() : count - 1;
    return {first, std::max(first, last) + 1};
}

void CSchedulerView::RefreshSchedule() {
    // A failure inside a fired action goes no further than here: the entry is used up
    // and the clock keeps ticking. The view itself may be gone when the call returns.
    CScheduleRefresher* refresher = refresher_.get();
    try {
        refresher->RefreshSchedule();
    } catch (...) {
    }
}

void CSchedulerView::ReportLoad(const ScheduleLoadResult& load) {
    const std::string line = schedule_view::LoadLogLine(load);
    if (!line.empty())
        log_.WriteLog(line);
    // Nothing can be saved over it, so every later save fails: this is their first notice.
    if (load.state == ScheduleLoadResult::State::NotRead)
        PostWarning(FromLocal(schedule_view::LoadFailureMessage(file_.Path(), load.error)));
}

bool CSchedulerView::Ending() const { return destroying_ || (Frame() && Frame()->IsClosing()); }

void CSchedulerView::PostWarning(const QString& text) {
    QTimer::singleShot(0, this, [this, text] {
        if (!Ending())
            ShowWarning(text);
    });
}

void CSchedulerView::ShowWarning(const QString& text) {
    MessageBoxRequest box;
    box.owner = this;
    box.title = QString::fromLatin1(kAppTitle);
    box.text = text;
    box.icon = QMessageBox::Warning;
    box.buttons = QMessageBox::Ok;
    box.objectName = QStringLiteral("scheduleWarning");
    CMessageBox::Tell(box);
}

bool CSchedulerView::SaveSchedule() { return Save(Ending() ? SaveMoment::End : SaveMoment::Running); }

bool CSchedulerView::SaveBeforeExit() { return Save(SaveMoment::BeforeExit); }

bool CSchedulerView::Save(SaveMoment when) {
    const std::uint64_t revision = model_->Revision();
    if (!saveState_.NeedsSave(when, revision))
        return true;
    std::error_code why;
    const bool saved = file_.SaveSchedule(*model_, &why);
    Tell(saveState_.Record(why, when, revision), when);
    UpdateUnsavedNotice();
    return saved;
}

void CSchedulerView::Tell(const CScheduleSaveState::Notice& notice, SaveMoment when) {
    WriteSaveNotice(notice, log_);
    if (notice.box.empty())
        return;
    if (when != SaveMoment::BeforeExit) {
        // At the end there is nobody left to answer a box; the log keeps the failure.
        if (!Ending())
            PostWarning(FromLocal(notice.box));
        return;
    }
    // The program ends once this is answered. Hidden in the tray, the box stands on its
    // own, above the other windows.
    MessageBoxRequest box;
    box.owner = isVisible() ? this : nullptr;
    box.stayOnTop = !isVisible();
    box.title = QString::fromLatin1(kAppTitle);
    box.text = FromLocal(notice.box);
    box.icon = QMessageBox::Warning;
    box.buttons = QMessageBox::Ok;
    box.objectName = QStringLiteral("scheduleExitWarning");
    CMessageBox::Ask(box);
}

void CSchedulerView::UpdateUnsavedNotice() {
    if (!unsavedNotice_ || destroying_)
        return;
    const std::string text = saveState_.UnsavedNotice();
    unsavedNotice_->setText(FromLocal(text));
    unsavedNotice_->setVisible(!text.empty());
}

void CSchedulerView::ShowRow(int row) {
    // Views made later show the selected row when they come.
    if (row < 0 || row >= model_->Count() || !stack_)
        return;
    ViewOfStyle()->scrollTo(model_->index(row, 0));
}

void CSchedulerView::NewAction() {
    if (!dialogs_.add)
        return;
    StopHoverSelection();
    const QPointer<CSchedulerView> alive(this);
    // A copy: the view, and the function with it, may be gone when the dialog returns.
    const AddDialogFunction run = dialogs_.add;
    const std::optional<std::vector<ScheduleEntryRequest>> entries = run(this, list_.Names());
    if (!alive || !entries)
        return;
    // Rows are appended: the last one made is the list's last.
    if (AddEntries(list_, *entries) > 0)
        ShowRow(model_->Count() - 1);
    SaveSchedule();
}

ScheduleEditRequest CSchedulerView::EditRequestFor(int row) const {
    return schedule_view::EditRequestFor(list_, row, clock_.Now());
}

void CSchedulerView::EditAction() {
    const int row = model_->SelectedRow();
    if (row < 0 || !dialogs_.edit)
        return;
    StopHoverSelection();
    // The clock keeps firing entries while the dialog is open, so the row is followed by
    // identity, not by its index.
    const QPersistentModelIndex edited(model_->index(row, 0));
    const ScheduleEditRequest request = EditRequestFor(row);

    const QPointer<CSchedulerView> alive(this);
    const EditDialogFunction run = dialogs_.edit;
    const std::optional<ScheduleEntryRequest> entry = run(this, list_.Names(), request);
    if (!alive)
        return;
    if (!entry) {
        if (edited.isValid()) {
            model_->Select(edited.row());
            ShowRow(edited.row());
        }
        return;
    }
    // OK with nothing changed: the entry keeps its time and its place.
    if (edited.isValid() && schedule_view::KeepsRow(list_.ReadRecord(edited.row()), *entry)) {
        model_->Select(edited.row());
        ShowRow(edited.row());
        return;
    }
    // The new entry goes in first: should it be refused, the old one stays. If the old
    // one fired while the dialog was open, the user's new entry is still made.
    if (AddEntry(list_, *entry) < 0)
        return;
    if (edited.isValid())
        model_->Remove(edited.row());
    ShowRow(model_->SelectedRow());
    SaveSchedule();
}

bool CSchedulerView::AskYesNo(const QString& question) {
    // Owned by the view: should the view go while the box is open, the box goes with it
    // and the answer is No.
    MessageBoxRequest box;
    box.owner = this;
    box.title = QString::fromLatin1(kAppTitle);
    box.text = question;
    box.icon = QMessageBox::Question;
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.defaultButton = QMessageBox::Yes;
    box.objectName = QStringLiteral("scheduleQuestion");
    return CMessageBox::Ask(box) == QMessageBox::Yes;
}

void CSchedulerView::DeleteAction() {
    StopHoverSelection();
    // The rows the user saw selected when asking; followed by identity, since entries
    // keep firing while the question is open.
    std::vector<QPersistentModelIndex> chosen;
    for (const QModelIndex& index : model_->Selection()->selectedRows())
        chosen.emplace_back(index);

    const QPointer<CSchedulerView> alive(this);
    if (!AskYesNo(QString::fromLatin1(schedule_view::kDeleteQuestion)) || !alive)
        return;
    std::vector<int> rows;
    for (const QPersistentModelIndex& index : chosen) {
        if (index.isValid())
            rows.push_back(index.row());
    }
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Highest first, so no index moves before it is used.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        model_->Remove(*it);
    SaveSchedule();
}

void CSchedulerView::DeleteAllActions() {
    StopHoverSelection();
    const QPointer<CSchedulerView> alive(this);
    if (!AskYesNo(QString::fromLatin1(schedule_view::kDeleteAllQuestion)) || !alive)
        return;
    if (model_->Count() == 0)
        return;
    for (int row = model_->Count() - 1; row >= 0; --row)
        model_->Remove(row);
    SaveSchedule();
}

void CSchedulerView::UpdateFrameCommands() {
    // The toolbar's Edit and Delete follow the selection at once, not at the next tick.
    ICommandHost* frame = Frame();
    if (!frame)
        return;
    for (int id : {cmd::kEditAction, cmd::kDeleteAction, cmd::kDeleteAll})
        frame->UpdateCommand(id);
}

void CSchedulerView::RegisterCommands(ICommandHost& frame) {
    frameWindow_ = frame.CommandWindow();
    frame_ = &frame;
    const QPointer<CSchedulerView> view(this);

    // Every handler and rule checks that the view is still there: the frame may outlive it.
    const auto always = [view](QAction& action) { action.setEnabled(static_cast<bool>(view)); };
    frame.SetCommandHandler(
        cmd::kNewScheduledAction,
        [view] {
            if (view)
                view->NewAction();
        },
        always);
    frame.SetCommandHandler(
        cmd::kEditAction,
        [view] {
            if (view)
                view->EditAction();
        },
        [view](QAction& action) { action.setEnabled(view && view->HasSelection()); });
    frame.SetCommandHandler(
        cmd::kDeleteAction,
        [view] {
            if (view)
                view->DeleteAction();
        },
        [view](QAction& action) { action.setEnabled(view && view->HasSelection()); });
    frame.SetCommandHandler(
        cmd::kDeleteAll,
        [view] {
            if (view)
                view->DeleteAllActions();
        },
        [view](QAction& action) { action.setEnabled(view && view->RowCount() > 0); });
    frame.SetCommandHandler(
        cmd::kRefresh,
        [view] {
            if (view)
                view->RefreshSchedule();
        },
        always);
    frame.SetCommandHandler(
        cmd::kTimeRemaining,
        [view] {
            if (view)
                view->ToggleTimeRemaining();
        },
        [view](QAction& action) {
            action.setEnabled(static_cast<bool>(view));
            action.setCheckable(true);
            if (view)
                action.setChecked(view->settings_.GetDisplayTimeRemaining() != 0);
        });

    // The three styles carry radio marks: one exclusive group.
    delete styleGroup_;
    styleGroup_ = new QActionGroup(this);
    styleGroup_->setExclusive(true);
    const std::pair<int, int> styles[] = {
        {cmd::kReportStyle, kReportStyle}, {cmd::kSmallIcons, kSmallIconStyle}, {cmd::kIcons, kLargeIconStyle}};
    for (const auto& [id, style] : styles) {
        if (QAction* action = frame.CommandAction(id)) {
            action->setCheckable(true);
            styleGroup_->addAction(action);
        }
        frame.SetCommandHandler(
            id,
            [view, style = style] {
                if (view)
                    view->ChooseDisplayStyle(style);
            },
            [view, style = style](QAction& action) {
                action.setEnabled(static_cast<bool>(view));
                action.setCheckable(true);
                action.setChecked(view && view->DisplayStyle() == style);
            });
    }

    frame.SetRefreshHandler([view] {
        if (view)
            view->RefreshSchedule();
    });

    for (int id : {cmd::kNewScheduledAction, cmd::kEditAction, cmd::kDeleteAction, cmd::kDeleteAll, cmd::kRefresh,
                   cmd::kTimeRemaining, cmd::kReportStyle, cmd::kSmallIcons, cmd::kIcons})
        frame.UpdateCommand(id);
}

}  // namespace quillmere
