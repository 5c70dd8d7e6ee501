#include "daily/DlgDailyActions.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

#include "daily/DailyActionsTexts.h"
#include "qt/AccessibleName.h"
#include "qt/DateTimeFormats.h"
#include "qt/DialogFrame.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/PlainSelection.h"
#include "qt/ProgramIcon.h"
#include "qt/WaitCursor.h"
#include "schedule/ScheduleImages.h"
#include "settings/AppTitle.h"
#include "system/IClock.h"
#include "system/IDateTimeText.h"

namespace quillmere {
namespace {

namespace texts = daily::texts;

QString Latin(const char* text) { return QString::fromLatin1(text); }

QTime TimeOf(const Moment& m) {
    const CivilTime t = m.ToCivil();
    return QTime(t.hour, t.minute, t.second);
}

}  // namespace

CDlgDailyActions::CDlgDailyActions(const Services& services, QWidget* parent)
    : QDialog(parent),
      controller_(*this, services),
      // Every row shows the same picture: painted once.
      rowIcon_(CScheduleImages::Icon(0)) {
    setObjectName(QStringLiteral("DlgDailyActions"));
    UseDialogFrame(*this);
    setWindowTitle(Latin(texts::kTitle));
    setWindowIcon(ProgramIcon());
    BuildControls();
    controller_.Open();

    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &CDlgDailyActions::OnTick);
    hover_.setSingleShot(true);
    hover_.setInterval(kHoverSelectMs);
    connect(&hover_, &QTimer::timeout, this, &CDlgDailyActions::OnHoverTimeout);
}

CDlgDailyActions::~CDlgDailyActions() = default;

void CDlgDailyActions::BuildControls() {
    // Made in the order of the tab stops.
    actionChoice_ = new QComboBox(this);
    actionChoice_->setObjectName(QStringLiteral("actionChoice"));
    actionChoice_->setEditable(false);
    actionChoice_->setInsertPolicy(QComboBox::NoInsert);
    auto* actionLabel = new QLabel(Latin(texts::kSelectActionLabel), this);
    actionLabel->setBuddy(actionChoice_);

    timeOfDay_ = new QTimeEdit(this);
    timeOfDay_->setObjectName(QStringLiteral("timeOfDay"));
    timeOfDay_->setDisplayFormat(PickerTimeFormat(QLocale()));
    timeOfDay_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* timeLabel = new QLabel(Latin(texts::kDefineTimeLabel), this);
    timeLabel->setBuddy(timeOfDay_);

    comment_ = new QLineEdit(this);
    comment_->setObjectName(QStringLiteral("comment"));
    auto* commentLabel = new QLabel(Latin(texts::kCommentLabel), this);
    commentLabel->setBuddy(comment_);

    add_ = new QPushButton(Latin(texts::kAddButton), this);
    add_->setObjectName(QStringLiteral("add"));
    add_->setDefault(true);
    connect(add_, &QPushButton::clicked, this, [this] { controller_.OnAdd(); });

    rows_ = new QTreeWidget(this);
    rows_->setObjectName(QStringLiteral("dailyList"));
    rows_->setColumnCount(static_cast<int>(std::size(texts::kColumns)));
    QStringList headings;
    for (const texts::Column& column : texts::kColumns)
        headings << Latin(column.title);
    rows_->setHeaderLabels(headings);
    rows_->setRootIsDecorated(false);
    rows_->setItemsExpandable(false);
    rows_->setUniformRowHeights(true);
    rows_->setAllColumnsShowFocus(true);
    rows_->setSortingEnabled(false);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setIconSize(QSize(CScheduleImages::kSmallSize, CScheduleImages::kSmallSize));
    QHeaderView* header = rows_->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    int width = 0;
    for (int column = 0; column < rows_->columnCount(); ++column) {
        header->resizeSection(column, texts::kColumns[column].width);
        width += texts::kColumns[column].width;
    }
    rows_->setMinimumWidth(width + 2 * rows_->frameWidth() + 24);
    new CPlainSelection(*rows_);
    // Resting the pointer on a row selects it.
    rows_->setMouseTracking(true);
    rows_->viewport()->setMouseTracking(true);
    rows_->viewport()->installEventFilter(this);
    connect(rows_, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        hovered_ = QPersistentModelIndex(index);
        hover_.start();
    });
    connect(rows_, &QAbstractItemView::viewportEntered, this, [this] {
        hovered_ = QPersistentModelIndex();
        hover_.stop();
    });

    delete_ = new QPushButton(Latin(texts::kDeleteButton), this);
    delete_->setObjectName(QStringLiteral("delete"));
    connect(delete_, &QPushButton::clicked, this, [this] { controller_.OnDelete(); });
    auto* note = new QLabel(Latin(texts::kDeleteNote), this);
    note->setBuddy(delete_);

    timeNow_ = new QLineEdit(this);
    timeNow_->setObjectName(QStringLiteral("timeNow"));
    timeNow_->setReadOnly(true);
    auto* timeNowLabel = new QLabel(Latin(texts::kTimeNowLabel), this);
    timeNowLabel->setBuddy(timeNow_);

    auto* createGroup = new QGroupBox(Latin(texts::kCreateGroup), this);
    auto* create = new QGridLayout(createGroup);
    create->addWidget(actionLabel, 0, 0);
    create->addWidget(actionChoice_, 0, 1);
    create->addWidget(timeLabel, 1, 0);
    create->addWidget(timeOfDay_, 1, 1, Qt::AlignLeft);
    create->addWidget(commentLabel, 2, 0);
    create->addWidget(comment_, 2, 1);
    create->addWidget(add_, 2, 2);
    create->setColumnStretch(1, 1);

    auto* viewGroup = new QGroupBox(Latin(texts::kViewGroup), this);
    NameAfter(*rows_, viewGroup->title());
    auto* view = new QVBoxLayout(viewGroup);
    view->addWidget(rows_, 1);
    auto* deleteRow = new QHBoxLayout;
    deleteRow->addWidget(note, 1);
    deleteRow->addWidget(delete_);
    view->addLayout(deleteRow);

    auto* timeNowRow = new QHBoxLayout;
    timeNowRow->addWidget(timeNowLabel);
    timeNowRow->addWidget(timeNow_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createGroup);
    layout->addWidget(viewGroup, 1);
    layout->addLayout(timeNowRow);
}

void CDlgDailyActions::ShowActionNames(const std::vector<std::string>& names) {
    actionChoice_->clear();
    for (const std::string& name : names)
        actionChoice_->addItem(FromLocal(name));
}

void CDlgDailyActions::ShowRows(const std::vector<RowCells>& rows) {
    hovered_ = QPersistentModelIndex();
    rows_->clear();
    for (const RowCells& row : rows) {
        auto* item = new QTreeWidgetItem(rows_);
        for (std::size_t column = 0; column < row.size(); ++column) {
            const QString text = FromLocal(row[column]);
            item->setText(static_cast<int>(column), text);
            // The whole text of a cell too narrow for it.
            item->setToolTip(static_cast<int>(column), text);
        }
        item->setIcon(0, rowIcon_);
    }
}

std::optional<std::size_t> CDlgDailyActions::ChosenAction() const {
    const int chosen = actionChoice_->currentIndex();
    if (chosen < 0)
        return std::nullopt;
    return static_cast<std::size_t>(chosen);
}

void CDlgDailyActions::ClearChosenAction() { actionChoice_->setCurrentIndex(-1); }

Moment CDlgDailyActions::PickedTime() const {
    // The picker has no date: the day of the time-of-day values stands in.
    const QTime time = timeOfDay_->time();
    return Moment::FromCivil(1899, 12, 30, time.hour(), time.minute(), time.second());
}

void CDlgDailyActions::SetPickedTime(const Moment& time) { timeOfDay_->setTime(TimeOf(time)); }

std::string CDlgDailyActions::Comment() const { return ToLocal(comment_->text()); }

void CDlgDailyActions::SetComment(const std::string& text) { comment_->setText(FromLocal(text)); }

std::optional<std::size_t> CDlgDailyActions::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = rows_->selectedItems();
    const int row = selected.isEmpty() ? -1 : rows_->indexOfTopLevelItem(selected.front());
    if (row < 0)
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

void CDlgDailyActions::ShowTimeNow(const std::string& text) { timeNow_->setText(FromLocal(text)); }

void CDlgDailyActions::Focus(Field field) {
    QWidget* target = field == Field::Rows ? static_cast<QWidget*>(rows_) : actionChoice_;
    target->setFocus(Qt::OtherFocusReason);
}

void CDlgDailyActions::Tell(const std::string& text, Notice notice) {
    MessageBoxRequest box;
    box.owner = this;
    box.title = Latin(kAppTitle);
    box.text = FromLocal(text);
    box.icon = notice == Notice::Warning ? QMessageBox::Warning : QMessageBox::Information;
    box.buttons = QMessageBox::Ok;
    CMessageBox::Ask(box);
}

bool CDlgDailyActions::Confirm(const std::string& text) {
    MessageBoxRequest box;
    box.owner = this;
    box.title = Latin(kAppTitle);
    box.text = FromLocal(text);
    box.icon = QMessageBox::Question;
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.defaultButton = QMessageBox::Yes;
    return CMessageBox::Ask(box) == QMessageBox::Yes;
}

void CDlgDailyActions::SetBusy(bool busy) {
    if (busy)
        busy_.emplace();
    else
        busy_.reset();
}

bool CDlgDailyActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Leave && rows_ && watched == rows_->viewport()) {
        hovered_ = QPersistentModelIndex();
        hover_.stop();
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgDailyActions::OnHoverTimeout() {
    const QPersistentModelIndex hovered = hovered_;
    hovered_ = QPersistentModelIndex();
    // Under a message box the selection is what the user is answering about.
    const QWidget* modal = QApplication::activeModalWidget();
    if (!hovered.isValid() || (modal && modal != this))
        return;
    if (QTreeWidgetItem* item = rows_->topLevelItem(hovered.row()))
        rows_->setCurrentItem(item);
}

void CDlgDailyActions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The field stays empty for the first second, then follows the clock.
    if (!tick_.isActive())
        tick_.start(CDailyActionsController::kFirstTickMs);
    BringForward();
}

void CDlgDailyActions::BringForward() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void CDlgDailyActions::OnTick() { tick_.start(controller_.OnTick()); }

void CDlgDailyActions::done(int result) {
    tick_.stop();
    hover_.stop();
    QDialog::done(result);
}

}  // namespace quillmere
