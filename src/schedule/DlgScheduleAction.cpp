#include "schedule/DlgScheduleAction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "qt/AccessibleName.h"
#include "qt/DateTimeFormats.h"
#include "qt/DialogFrame.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/ProgramIcon.h"
#include "schedule/SoundFileFolder.h"
#include "settings/AppSettings.h"
#include "settings/AppTitle.h"
#include "settings/SettingsKeys.h"
#include "settings/StringTable.h"
#include "system/IClock.h"
#include "system/IDateTimeText.h"
#include "system/ISoundPlayer.h"

namespace quillmere {
namespace {

constexpr int kMaxHours = CScheduleActionController::kMaxHours;
constexpr int kMaxMinutes = CScheduleActionController::kMaxMinutes;
// Lands each tick just after the wall clock's second has turned.
constexpr int kTickMarginMs = 2;

QDate ToQDate(const Moment& m) {
    const CivilTime t = m.ToCivil();
    return QDate(t.year, t.month, t.day);
}

QTime ToQTime(const Moment& m) {
    const CivilTime t = m.ToCivil();
    return QTime(t.hour, t.minute, t.second);
}

Moment FromQDate(const QDate& date) { return Moment::FromCivil(date.year(), date.month(), date.day()); }

Moment FromQTime(const QTime& time) {
    return Moment::FromCivil(1899, 12, 30, time.hour(), time.minute(), time.second());
}

QDateEdit* MakeDatePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(PickerDateFormat(QLocale()));
    picker->setCalendarPopup(true);
    return picker;
}

QTimeEdit* MakeTimePicker(QWidget* parent, const char* name) {
    auto* picker = new QTimeEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(PickerTimeFormat(QLocale()));
    return picker;
}

// An edit with its up-down arrows beside it; the arrows stay within low..high.
QWidget* MakeSpin(QWidget* parent, const char* name, QToolButton*& up, QToolButton*& down) {
    auto* spin = new QWidget(parent);
    spin->setObjectName(QLatin1String(name));
    up = new QToolButton(spin);
    up->setObjectName(QLatin1String(name) + QLatin1String("Up"));
    up->setArrowType(Qt::UpArrow);
    up->setAutoRepeat(true);
    up->setFocusPolicy(Qt::NoFocus);
    down = new QToolButton(spin);
    down->setObjectName(QLatin1String(name) + QLatin1String("Down"));
    down->setArrowType(Qt::DownArrow);
    down->setAutoRepeat(true);
    down->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {up, down}) {
        button->setFixedSize(16, 11);
        layout->addWidget(button);
    }
    return spin;
}

}  // namespace

CDlgScheduleAction::CDlgScheduleAction(const Services& services, QWidget* parent)
    : QDialog(parent),
      services_(services),
      controller_(static_cast<IScheduleActionDialog&>(*this), services.settings, services.clock) {
    setObjectName(QStringLiteral("DlgScheduleAction"));
    UseDialogFrame(*this);
    setWindowTitle(QStringLiteral("%1 - Add Action").arg(QString::fromLatin1(kAppTitle)));
    setWindowIcon(ProgramIcon());
    BuildControls();

    // The remembered choices.
    wavFile_->setText(FromLocal(services_.settings.GetString(Setting::WavFile)));
    playWav_->setChecked(services_.settings.GetInt(Setting::RunWav) != 0);
    const std::array<int, 7> skipDays = services_.settings.GetSkipDays();
    for (std::size_t i = 0; i < skip_.size(); ++i)
        skip_[i]->setChecked(skipDays[i] != 0);

    const Moment now = services_.clock.Now();
    SetAtMoment(now);
    rangeFrom_->setDate(ToQDate(now));
    rangeTo_->setDate(ToQDate(now));
    rangeTime_->setTime(ToQTime(now));
    hours_->setText(QStringLiteral("0"));
    minutes_->setText(QStringLiteral("0"));

    FillActionList();
    SelectListLine(services_.settings.GetSelectedAction());
    SetTimingKind(TimingKindFromInt(services_.settings.GetSelectedActionType()));
    ApplyEnablingRules();

    // A coarse timer fires early and drifts: every tick is re-armed to the wall clock.
    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &CDlgScheduleAction::OnTick);
}

CDlgScheduleAction::~CDlgScheduleAction() = default;

void CDlgScheduleAction::BuildControls() {
    // Action list.
    actionList_ = new QListWidget(this);
    actionList_->setObjectName(QStringLiteral("actionList"));
    actionList_->setSelectionMode(QAbstractItemView::SingleSelection);
    actionList_->setSortingEnabled(false);
    actionList_->setMinimumWidth(
        actionList_->fontMetrics().horizontalAdvance(QStringLiteral("15)\tLog Off Current User (Brute)")) + 48);
    auto* actionGroup = new QGroupBox(QStringLiteral("&Select Action"), this);
    NameAfter(*actionList_, actionGroup->title());
    auto* actionLayout = new QVBoxLayout(actionGroup);
    actionLayout->addWidget(actionList_);

    // Timing kinds.
    auto* after = new QRadioButton(QStringLiteral("A&fter"), this);
    after->setObjectName(QStringLiteral("after"));
    auto* at = new QRadioButton(QStringLiteral("A&t"), this);
    at->setObjectName(QStringLiteral("at"));
    auto* range = new QRadioButton(QStringLiteral("&Range"), this);
    range->setObjectName(QStringLiteral("range"));
    kinds_ = new QButtonGroup(this);
    kinds_->addButton(after, static_cast<int>(TimingKind::After));
    kinds_->addButton(at, static_cast<int>(TimingKind::At));
    kinds_->addButton(range, static_cast<int>(TimingKind::Range));
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int) { ApplyEnablingRules(); });

    // After.
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    hours_ = new QLineEdit(this);
    hours_->setObjectName(QStringLiteral("hours"));
    hoursSpin_ = MakeSpin(this, "hoursSpin", up, down);
    connect(up, &QToolButton::clicked, this, [this] { StepField(hours_, 1, 0, kMaxHours); });
    connect(down, &QToolButton::clicked, this, [this] { StepField(hours_, -1, 0, kMaxHours); });
    minutes_ = new QLineEdit(this);
    minutes_->setObjectName(QStringLiteral("minutes"));
    minutesSpin_ = MakeSpin(this, "minutesSpin", up, down);
    connect(up, &QToolButton::clicked, this, [this] { StepField(minutes_, 1, 0, kMaxMinutes); });
    connect(down, &QToolButton::clicked, this, [this] { StepField(minutes_, -1, 0, kMaxMinutes); });
    for (QLineEdit* field : {hours_, minutes_}) {
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        field->installEventFilter(this);
    }
    hoursLabel_ = new QLabel(QStringLiteral("&Hours"), this);
    hoursLabel_->setObjectName(QStringLiteral("hoursLabel"));
    hoursLabel_->setBuddy(hours_);
    minutesLabel_ = new QLabel(QStringLiteral("&Minutes"), this);
    minutesLabel_->setObjectName(QStringLiteral("minutesLabel"));
    minutesLabel_->setBuddy(minutes_);

    // At.
    atDate_ = MakeDatePicker(this, "atDate");
    atTime_ = MakeTimePicker(this, "atTime");
    // The date's label stands for the pair; the time has none of its own.
    atTime_->setAccessibleName(QStringLiteral("Time"));
    dateLabel_ = new QLabel(QStringLiteral("&Date"), this);
    dateLabel_->setObjectName(QStringLiteral("dateLabel"));
    dateLabel_->setBuddy(atDate_);

    // Range.
    rangeFrom_ = MakeDatePicker(this, "rangeFrom");
    rangeTo_ = MakeDatePicker(this, "rangeTo");
    rangeTime_ = MakeTimePicker(this, "rangeTime");
    fromLabel_ = new QLabel(QStringLiteral("&From"), this);
    fromLabel_->setObjectName(QStringLiteral("fromLabel"));
    fromLabel_->setBuddy(rangeFrom_);
    toLabel_ = new QLabel(QStringLiteral("&To"), this);
    toLabel_->setObjectName(QStringLiteral("toLabel"));
    toLabel_->setBuddy(rangeTo_);
    rangeAtLabel_ = new QLabel(QStringLiteral("&At"), this);
    rangeAtLabel_->setObjectName(QStringLiteral("rangeAtLabel"));
    rangeAtLabel_->setBuddy(rangeTime_);

    static constexpr const char* kDayTexts[7] = {"&Sunday",   "&Monday", "&Tuesday", "&Wednesday",
                                                 "&Thursday", "&Friday", "&Saturday"};
    static constexpr const char* kDayNames[7] = {"skipSunday",   "skipMonday", "skipTuesday", "skipWednesday",
                                                 "skipThursday", "skipFriday", "skipSaturday"};
    auto* skipGroup = new QGroupBox(QStringLiteral("Skip"), this);
    auto* skipLayout = new QGridLayout(skipGroup);
    for (std::size_t i = 0; i < skip_.size(); ++i) {
        skip_[i] = new QCheckBox(QString::fromLatin1(kDayTexts[i]), skipGroup);
        skip_[i]->setObjectName(QLatin1String(kDayNames[i]));
        skipLayout->addWidget(skip_[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
    }

    auto* whenGroup = new QGroupBox(QStringLiteral("Select When to Do the Action"), this);
    auto* when = new QGridLayout(whenGroup);
    when->addWidget(after, 0, 0);
    auto* afterRow = new QHBoxLayout;
    afterRow->addWidget(hoursLabel_);
    afterRow->addWidget(hours_);
    afterRow->addWidget(hoursSpin_);
    afterRow->addSpacing(12);
    afterRow->addWidget(minutesLabel_);
    afterRow->addWidget(minutes_);
    afterRow->addWidget(minutesSpin_);
    afterRow->addStretch(1);
    when->addLayout(afterRow, 0, 1);
    when->addWidget(at, 1, 0);
    auto* atRow = new QHBoxLayout;
    atRow->addWidget(dateLabel_);
    atRow->addWidget(atDate_);
    atRow->addWidget(atTime_);
    atRow->addStretch(1);
    when->addLayout(atRow, 1, 1);
    when->addWidget(range, 2, 0);
    // The range's days on one line and its time below them: the three on one line made the
    // dialog take most of a 1920-pixel screen at a scale factor of 2.
    auto* rangeRows = new QGridLayout;
    rangeRows->addWidget(fromLabel_, 0, 0);
    rangeRows->addWidget(rangeFrom_, 0, 1);
    rangeRows->addWidget(toLabel_, 0, 2);
    rangeRows->addWidget(rangeTo_, 0, 3);
    rangeRows->addWidget(rangeAtLabel_, 1, 0);
    rangeRows->addWidget(rangeTime_, 1, 1);
    rangeRows->setColumnStretch(4, 1);
    when->addLayout(rangeRows, 2, 1);
    when->addWidget(skipGroup, 3, 0, 1, 2);
    when->setRowStretch(4, 1);

    // Current time and sound.
    currentTime_ = new QLabel(this);
    currentTime_->setObjectName(QStringLiteral("currentTime"));
    playWav_ = new QCheckBox(QStringLiteral("&Play .wav file on Action Execution"), this);
    playWav_->setObjectName(QStringLiteral("playWav"));
    wavFile_ = new QLineEdit(this);
    wavFile_->setObjectName(QStringLiteral("wavFile"));
    wavFile_->setReadOnly(true);
    wavFile_->setAccessibleName(QStringLiteral("Audio File"));
    browse_ = new QPushButton(QStringLiteral("..."), this);
    browse_->setObjectName(QStringLiteral("browse"));
    browse_->setAutoDefault(false);
    play_ = new QPushButton(QStringLiteral("&Play"), this);
    play_->setObjectName(QStringLiteral("play"));
    play_->setAutoDefault(false);
    connect(browse_, &QPushButton::clicked, this, &CDlgScheduleAction::OnBrowse);
    connect(play_, &QPushButton::clicked, this, &CDlgScheduleAction::OnPlay);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &CDlgScheduleAction::OnOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* note = new QLabel(QStringLiteral("&Note : Brute Action may cause loss of any UnSaved Data."), this);
    note->setBuddy(ok_);

    auto* top = new QHBoxLayout;
    top->addWidget(actionGroup, 1);
    top->addWidget(whenGroup, 2);
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(wavFile_, 1);
    soundRow->addWidget(browse_);
    soundRow->addWidget(play_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(currentTime_);
    layout->addWidget(playWav_);
    layout->addLayout(soundRow);
    layout->addLayout(buttons);

    // The list first: it is where a choice starts.
    actionList_->setFocus(Qt::OtherFocusReason);
}

void CDlgScheduleAction::FillActionList() {
    int position = 0;
    services_.names.ForEach([&](const std::string& key, const std::string& name) {
        ++position;
        auto* item = new QListWidgetItem(QStringLiteral("%1)\t%2").arg(position).arg(FromLocal(name)));
        item->setData(Qt::UserRole, std::atoi(key.c_str()));
        actionList_->addItem(item);
    });
}

void CDlgScheduleAction::SelectListLine(int position) {
    // A stored position beyond the list selects nothing.
    if (position < 0 || position >= actionList_->count())
        return;
    QListWidgetItem* item = actionList_->item(position);
    actionList_->setCurrentItem(item);
    item->setSelected(true);
    actionList_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void CDlgScheduleAction::SetTimingKind(TimingKind kind) {
    if (kind == TimingKind::None) {
        // An exclusive group cannot be emptied by unchecking its button.
        kinds_->setExclusive(false);
        for (QAbstractButton* button : kinds_->buttons())
            button->setChecked(false);
        kinds_->setExclusive(true);
        return;
    }
    if (QAbstractButton* button = kinds_->button(static_cast<int>(kind)))
        button->setChecked(true);
}

TimingKind CDlgScheduleAction::CheckedKind() const { return TimingKindFromInt(kinds_->checkedId()); }

void CDlgScheduleAction::ApplyEnablingRules() {
    const TimingKind kind = CheckedKind();
    const bool after = kind == TimingKind::After;
    for (QWidget* w : {static_cast<QWidget*>(hoursLabel_), hoursSpin_, static_cast<QWidget*>(hours_),
                       static_cast<QWidget*>(minutesLabel_), static_cast<QWidget*>(minutes_), minutesSpin_})
        w->setEnabled(after);
    const bool at = kind == TimingKind::At;
    for (QWidget* w :
         {static_cast<QWidget*>(dateLabel_), static_cast<QWidget*>(atDate_), static_cast<QWidget*>(atTime_)})
        w->setEnabled(at);
    const bool range = kind == TimingKind::Range;
    for (QWidget* w :
         {static_cast<QWidget*>(fromLabel_), static_cast<QWidget*>(rangeFrom_), static_cast<QWidget*>(toLabel_),
          static_cast<QWidget*>(rangeTo_), static_cast<QWidget*>(rangeAtLabel_), static_cast<QWidget*>(rangeTime_)})
        w->setEnabled(range);
    for (QCheckBox* box : skip_)
        box->setEnabled(range);
}

void CDlgScheduleAction::SetAtMoment(const Moment& at) {
    atDate_->setDate(ToQDate(at));
    atTime_->setTime(ToQTime(at));
}

void CDlgScheduleAction::EditEntry(const ScheduledAction& entry) {
    setWindowTitle(QStringLiteral("%1 - Edit Action").arg(QString::fromLatin1(kAppTitle)));
    for (int i = 0; i < actionList_->count(); ++i) {
        if (actionList_->item(i)->data(Qt::UserRole).toInt() == entry.code) {
            SelectListLine(i);
            break;
        }
    }

    const EditOpening& opening = controller_.EditEntry(entry);
    if (opening.kind != TimingKind::None)
        SetTimingKind(opening.kind);
    SetAtMoment(opening.atMoment);
    hours_->setText(QString::number(opening.hours));
    minutes_->setText(QString::number(opening.minutes));
    ApplyEnablingRules();
}

void CDlgScheduleAction::StepField(QLineEdit* field, int step, int low, int high) {
    const IntegerField read = ReadIntegerField(ToLocal(field->text()), INT_MIN, INT_MAX);
    const int value = read.value ? *read.value : low;
    const long long next = std::clamp<long long>(static_cast<long long>(value) + step, low, high);
    field->setText(QString::number(next));
}

bool CDlgScheduleAction::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys in an hours or minutes box work its up-down arrows.
    if (event->type() == QEvent::KeyPress && (watched == hours_ || watched == minutes_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int step = key == Qt::Key_Up ? 1 : -1;
            if (watched == hours_)
                StepField(hours_, step, 0, kMaxHours);
            else
                StepField(minutes_, step, 0, kMaxMinutes);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QLineEdit* CDlgScheduleAction::DelayField(DelayBox box) const { return box == DelayBox::Hours ? hours_ : minutes_; }

std::string CDlgScheduleAction::DelayText(DelayBox box) const { return ToLocal(DelayField(box)->text()); }

void CDlgScheduleAction::FocusDelay(DelayBox box) {
    QLineEdit* field = DelayField(box);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void CDlgScheduleAction::FocusActionList() { actionList_->setFocus(Qt::OtherFocusReason); }

void CDlgScheduleAction::ShowRefusal(const std::string& text) { ShowMessage(FromLocal(text)); }

void CDlgScheduleAction::ReadChoice(ScheduleChoice& choice) const {
    // The current line alone is not a choice: the list makes its first line current when
    // it takes the focus.
    const QList<QListWidgetItem*> selected = actionList_->selectedItems();
    if (!selected.isEmpty()) {
        choice.listPosition = actionList_->row(selected.front());
        choice.code = selected.front()->data(Qt::UserRole).toInt();
    }
    choice.atDate = FromQDate(atDate_->date());
    choice.atTime = FromQTime(atTime_->time());
    choice.rangeFrom = FromQDate(rangeFrom_->date());
    choice.rangeTo = FromQDate(rangeTo_->date());
    choice.rangeTime = FromQTime(rangeTime_->time());
    for (std::size_t i = 0; i < skip_.size(); ++i)
        choice.skipDays[i] = skip_[i]->isChecked();
    choice.wavFile = ToLocal(wavFile_->text());
    choice.playWav = playWav_->isChecked();
}

void CDlgScheduleAction::OnOk() {
    if (controller_.Confirm())
        accept();
}

std::optional<QString> CDlgScheduleAction::ChooseSoundFile(const QString& folder) {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Select File"), folder, QStringLiteral("Audio File(*.wav)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void CDlgScheduleAction::OnBrowse() {
    const std::string folder =
        SoundFileFolder(ToLocal(wavFile_->text()), ToLocal(QDir::homePath()),
                        [](const std::string& candidate) { return QFileInfo(FromLocal(candidate)).isDir(); });
    // Nothing is stored before OK.
    if (const std::optional<QString> path = ChooseSoundFile(FromLocal(folder)))
        wavFile_->setText(*path);
}

void CDlgScheduleAction::OnPlay() {
    // The file in the field, chosen a moment ago or not: the user tries what OK would keep.
    const std::string path = ToLocal(wavFile_->text());
    if (!path.empty())
        services_.sound.PlayFileAsync(path);
}

void CDlgScheduleAction::ShowMessage(const QString& text) { CMessageBox::Inform(this, text); }

void CDlgScheduleAction::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The line stays empty for the first second, then follows the clock.
    if (!event->spontaneous() && !tick_.isActive())
        tick_.start(1000);
}

void CDlgScheduleAction::OnTick() {
    currentTime_->setText(
        QStringLiteral("Current Time : %1").arg(FromLocal(services_.dateTime.FormatDateTime(services_.clock.Now()))));
    ArmTick();
}

void CDlgScheduleAction::ArmTick() {
    const std::int64_t toNextSecond = 1000 - services_.clock.NowMilliseconds() % 1000;
    tick_.start(static_cast<int>(toNextSecond + kTickMarginMs));
}

void CDlgScheduleAction::done(int result) {
    tick_.stop();
    QDialog::done(result);
}

}  // namespace quillmere
