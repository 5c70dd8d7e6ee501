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

#include "daily/DailyActionsFile.h"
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

// Lands each tick just after the wall clock's second has turned.
constexpr int kTickMarginMs = 2;

QString Latin(const char* text) { return QString::fromLatin1(text); }

QTime TimeOf(const Moment& m) {
    const CivilTime t = m.ToCivil();
    return QTime(t.hour, t.minute, t.second);
}

}  // namespace

CDlgDailyActions::CDlgDailyActions(const Services& services, QWidget* parent)
    : QDialog(parent),
      clock_(services.clock),
      dateTime_(services.dateTime),
      file_(services.file),
      list_(services.settings, services.file, services.dateTime, services.changed),
      // Every row shows the same picture: painted once.
      rowIcon_(CScheduleImages::Icon(0)) {
    setObjectName(QStringLiteral("DlgDailyActions"));
    UseDialogFrame(*this);
    setWindowTitle(Latin(texts::kTitle));
    setWindowIcon(ProgramIcon());
    BuildControls();
    FillActionChoice();
    list_.Fill();
    FillList();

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
    timeOfDay_->setTime(TimeOf(clock_.Now()));
    auto* timeLabel = new QLabel(Latin(texts::kDefineTimeLabel), this);
    timeLabel->setBuddy(timeOfDay_);

    comment_ = new QLineEdit(this);
    comment_->setObjectName(QStringLiteral("comment"));
    auto* commentLabel = new QLabel(Latin(texts::kCommentLabel), this);
    commentLabel->setBuddy(comment_);

    add_ = new QPushButton(Latin(texts::kAddButton), this);
    add_->setObjectName(QStringLiteral("add"));
    add_->setDefault(true);
    connect(add_, &QPushButton::clicked, this, &CDlgDailyActions::OnAdd);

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
    connect(delete_, &QPushButton::clicked, this, &CDlgDailyActions::OnDelete);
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

    actionChoice_->setFocus(Qt::OtherFocusReason);
}

void CDlgDailyActions::FillActionChoice() {
    const CWaitCursor wait;
    names_ = list_.ActionNames();
    for (const std::string& name : names_)
        actionChoice_->addItem(FromLocal(name));
    actionChoice_->setCurrentIndex(-1);
}

void CDlgDailyActions::FillList() {
    const CWaitCursor wait;
    hovered_ = QPersistentModelIndex();
    rows_->clear();
    for (const DailyAction& row : list_.Rows())
        AppendRow(row);
}

void CDlgDailyActions::AppendRow(const DailyAction& row) {
    auto* item = new QTreeWidgetItem(rows_);
    const QString cells[] = {QString::fromStdString(CDailyActionsList::SerialNumber(
                                 static_cast<std::size_t>(rows_->indexOfTopLevelItem(item)))),
                             FromLocal(row.actionName), FromLocal(row.timeText), FromLocal(row.comment)};
    for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
        item->setText(column, cells[column]);
        // The whole text of a cell too narrow for it.
        item->setToolTip(column, cells[column]);
    }
    item->setIcon(0, rowIcon_);
}

void CDlgDailyActions::OnAdd() {
    const int chosen = actionChoice_->currentIndex();
    if (chosen < 0) {
        ShowMessage(Latin(texts::kNoActionChosen), QMessageBox::Information);
        actionChoice_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::string& name = names_.at(static_cast<std::size_t>(chosen));
    // Only the time of day counts; the picker's date is left out.
    const QTime time = timeOfDay_->time();
    const Moment timeOfDay = Moment::FromCivil(1899, 12, 30, time.hour(), time.minute(), time.second());
    std::error_code saved;
    {
        const CWaitCursor wait;
        saved = list_.Add(name, timeOfDay, ToLocal(comment_->text()));
    }
    // The choices stay for another try.
    if (saved) {
        ReportSave(saved);
        return;
    }
    // The list is not filled again: a time already listed shows twice.
    AppendRow(list_.Rows().back());

    actionChoice_->setCurrentIndex(-1);
    comment_->clear();
    timeOfDay_->setTime(TimeOf(clock_.Now()));
    actionChoice_->setFocus(Qt::OtherFocusReason);
}

void CDlgDailyActions::OnDelete() {
    const QList<QTreeWidgetItem*> selected = rows_->selectedItems();
    if (selected.isEmpty()) {
        ShowMessage(Latin(texts::kNoRowSelected), QMessageBox::Information);
        return;
    }
    const int row = rows_->indexOfTopLevelItem(selected.front());
    if (row < 0 || !AskDelete())
        return;
    std::error_code saved;
    {
        const CWaitCursor wait;
        saved = list_.Delete(static_cast<std::size_t>(row));
        // Numbered afresh from the reloaded table.
        FillList();
    }
    if (saved)
        ReportSave(saved);
    rows_->setFocus(Qt::OtherFocusReason);
}

void CDlgDailyActions::ReportSave(const std::error_code& saved) {
    list_.Fill();
    FillList();
    ShowMessage(FromLocal(texts::SaveFailureMessage(file_.Path(), saved)), QMessageBox::Warning);
}

void CDlgDailyActions::ShowMessage(const QString& text, QMessageBox::Icon icon) {
    MessageBoxRequest box;
    box.owner = this;
    box.title = Latin(kAppTitle);
    box.text = text;
    box.icon = icon;
    box.buttons = QMessageBox::Ok;
    CMessageBox::Ask(box);
}

bool CDlgDailyActions::AskDelete() {
    MessageBoxRequest box;
    box.owner = this;
    box.title = Latin(kAppTitle);
    box.text = Latin(texts::kConfirmDelete);
    box.icon = QMessageBox::Question;
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.defaultButton = QMessageBox::Yes;
    return CMessageBox::Ask(box) == QMessageBox::Yes;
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
        tick_.start(1000);
    BringForward();
}

void CDlgDailyActions::BringForward() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void CDlgDailyActions::OnTick() {
    timeNow_->setText(FromLocal(dateTime_.FormatDateTime(clock_.Now())));
    ArmTick();
}

void CDlgDailyActions::ArmTick() {
    const std::int64_t toNextSecond = 1000 - clock_.NowMilliseconds() % 1000;
    tick_.start(static_cast<int>(toNextSecond + kTickMarginMs));
}

void CDlgDailyActions::done(int result) {
    tick_.stop();
    hover_.stop();
    QDialog::done(result);
}

}  // namespace quillmere
