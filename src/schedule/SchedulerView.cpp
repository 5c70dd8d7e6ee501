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
#include "commands/CommandRouter.h"
#include "qt/ICommandHost.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/PlainSelection.h"
#include "schedule/ScheduleImages.h"
#include "schedule/ScheduleModel.h"
#include "schedule/ScheduleViewTexts.h"
#include "schedule/ScheduledAction.h"
#include "settings/AppTitle.h"
#include "system/IClock.h"

namespace quillmere {

CSchedulerView::CSchedulerView(std::unique_ptr<CScheduleModel> rows, const Services& services,
                               RunActionFunction runAction, Dialogs dialogs, QWidget* parent)
    : QWidget(parent),
      model_(rows ? std::move(rows) : std::make_unique<CScheduleModel>()),
      controller_(std::make_unique<CScheduleController>(*model_, static_cast<IScheduleWindow&>(*this), services,
                                                        std::move(runAction))),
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
    controller_->Load();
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

    controller_->Close();
    controller_.reset();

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
    ShowUnsavedNotice(controller_->UnsavedNotice());
    // New views open at the top of the list, whichever row the load left selected.
    ShowStyle(false);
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
    return DisplayStyle() == kReportStyle ? static_cast<QAbstractItemView*>(report_) : icons_;
}

void CSchedulerView::ShowDisplayStyle(int) {
    if (stack_)
        ShowStyle(true);
}

void CSchedulerView::ShowStyle(bool scrollToSelection) {
    const auto* before = qobject_cast<QAbstractItemView*>(stack_->currentWidget());
    const bool hadFocus = before && before->hasFocus();

    const int style = DisplayStyle();
    if (style == kLargeIconStyle) {
        icons_->setViewMode(QListView::IconMode);
        icons_->setIconSize(QSize(CScheduleImages::kLargeSize, CScheduleImages::kLargeSize));
        icons_->setGridSize(QSize(128, 76));
        icons_->setWordWrap(true);
    } else if (style == kSmallIconStyle) {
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
    if (controller_->TimeRemainingShown()) {
        header->showSection(schedule_row::kTimeRemaining);
        header->resizeSection(schedule_row::kTimeRemaining, kTimeRemainingWidth);
    } else {
        header->hideSection(schedule_row::kTimeRemaining);
    }
}

void CSchedulerView::ShowTimeRemaining(bool) { ApplyTimeRemainingWidth(); }

void CSchedulerView::SetDailyCheck(std::function<void()> check) { controller_->SetDailyCheck(std::move(check)); }

void CSchedulerView::RefreshTexts() {
    if (controller_ && !destroying_)
        controller_->RefreshTexts();
}

std::optional<Moment> CSchedulerView::NextDue() {
    return controller_ && !destroying_ ? controller_->NextDue() : std::nullopt;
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

bool CSchedulerView::Ending() const { return destroying_ || (Frame() && Frame()->IsClosing()); }

void CSchedulerView::PostWarning(const std::string& message) {
    QTimer::singleShot(0, this, [this, text = FromLocal(message)] {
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

void CSchedulerView::TellBeforeExit(const std::string& text) {
    // The program ends once this is answered. Hidden in the tray, the box stands on its
    // own, above the other windows.
    MessageBoxRequest box;
    box.owner = isVisible() ? this : nullptr;
    box.stayOnTop = !isVisible();
    box.title = QString::fromLatin1(kAppTitle);
    box.text = FromLocal(text);
    box.icon = QMessageBox::Warning;
    box.buttons = QMessageBox::Ok;
    box.objectName = QStringLiteral("scheduleExitWarning");
    CMessageBox::Ask(box);
}

void CSchedulerView::ShowUnsavedNotice(const std::string& text) {
    if (!unsavedNotice_ || destroying_)
        return;
    unsavedNotice_->setText(FromLocal(text));
    unsavedNotice_->setVisible(!text.empty());
}

void CSchedulerView::ShowRow(int row) {
    // Views made later show the selected row when they come.
    if (row < 0 || row >= model_->Count() || !stack_)
        return;
    ViewOfStyle()->scrollTo(model_->index(row, 0));
}

std::optional<std::vector<ScheduleEntryRequest>> CSchedulerView::RunAddDialog(const CStringTable& names) {
    StopHoverSelection();
    // A copy: the view, and the function with it, may be gone when the dialog returns.
    const AddDialogFunction run = dialogs_.add;
    if (!run)
        return std::nullopt;
    return run(this, names);
}

std::optional<ScheduleEntryRequest> CSchedulerView::RunEditDialog(const CStringTable& names,
                                                                  const ScheduledAction& entry) {
    StopHoverSelection();
    const EditDialogFunction run = dialogs_.edit;
    if (!run)
        return std::nullopt;
    return run(this, names, entry);
}

bool CSchedulerView::AskYesNo(const std::string& question) {
    StopHoverSelection();
    MessageBoxRequest box;
    box.owner = this;
    box.title = QString::fromLatin1(kAppTitle);
    box.text = FromLocal(question);
    box.icon = QMessageBox::Question;
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.defaultButton = QMessageBox::Yes;
    box.objectName = QStringLiteral("scheduleQuestion");
    return CMessageBox::Ask(box) == QMessageBox::Yes;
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
    CCommandRouter& commands = frame.Commands();
    const auto always = [view](CommandState& state) { state.enabled = static_cast<bool>(view); };
    commands.SetCommandHandler(
        cmd::kNewScheduledAction,
        [view] {
            if (view)
                view->NewAction();
        },
        always);
    commands.SetCommandHandler(
        cmd::kEditAction,
        [view] {
            if (view)
                view->EditAction();
        },
        [view](CommandState& state) { state.enabled = view && view->HasSelection(); });
    commands.SetCommandHandler(
        cmd::kDeleteAction,
        [view] {
            if (view)
                view->DeleteAction();
        },
        [view](CommandState& state) { state.enabled = view && view->HasSelection(); });
    commands.SetCommandHandler(
        cmd::kDeleteAll,
        [view] {
            if (view)
                view->DeleteAllActions();
        },
        [view](CommandState& state) { state.enabled = view && view->RowCount() > 0; });
    commands.SetCommandHandler(
        cmd::kRefresh,
        [view] {
            if (view)
                view->RefreshSchedule();
        },
        always);
    commands.SetCommandHandler(
        cmd::kTimeRemaining,
        [view] {
            if (view)
                view->ToggleTimeRemaining();
        },
        [view](CommandState& state) {
            state.enabled = static_cast<bool>(view);
            state.checkable = true;
            state.checked = view && view->controller_->TimeRemainingShown();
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
        commands.SetCommandHandler(
            id,
            [view, style = style] {
                if (view)
                    view->ChooseDisplayStyle(style);
            },
            [view, style = style](CommandState& state) {
                state.enabled = static_cast<bool>(view);
                state.radio = true;
                state.checked = view && view->DisplayStyle() == style;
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
