#include "daily/DlgHibernateAndResume.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "qt/DateTimeFormats.h"
#include "qt/DialogFrame.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/OkCancelButtons.h"
#include "qt/ProgramIcon.h"
#include "qt/UpDown.h"
#include "system/IClock.h"

namespace quillmere {
namespace {

namespace texts = hibernate::texts;

QString Latin(const char* text) { return QString::fromLatin1(text); }

QDate DateOf(const Moment& m) {
    const CivilTime t = m.ToCivil();
    return QDate(t.year, t.month, t.day);
}

QTime TimeOf(const Moment& m) {
    const CivilTime t = m.ToCivil();
    return QTime(t.hour, t.minute, t.second);
}

}  // namespace

CDlgHibernateAndResume::CDlgHibernateAndResume(const Services& services, QWidget* parent, int tickMilliseconds)
    : QDialog(parent),
      settings_(services.settings),
      clock_(services.clock),
      battery_(services.powerStatus),
      choice_(CHibernateResumeChoice::Load(services.settings)) {
    setObjectName(QStringLiteral("DlgHibernateAndResume"));
    UseDialogFrame(*this);
    setWindowTitle(QString::fromStdString(texts::Title()));
    setWindowIcon(ProgramIcon());
    BuildControls();

    options_->button(choice_.option)->setChecked(true);
    hours_->setText(QString::number(choice_.hours));
    minutes_->setText(QString::number(choice_.minutes));
    const Moment now = clock_.Now();
    date_->setDate(DateOf(now));
    time_->setTime(TimeOf(now));
    // The snapshot was read as the dialog was made.
    ShowNote();

    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(tickMilliseconds);
    connect(&tick_, &QTimer::timeout, this, [this] {
        battery_.Refresh();
        ShowNote();
    });
}

CDlgHibernateAndResume::~CDlgHibernateAndResume() = default;

std::optional<Moment> CDlgHibernateAndResume::Run(const Services& services, QWidget* parent) {
    CDlgHibernateAndResume dialog(services, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.WakeTime();
}

void CDlgHibernateAndResume::BuildControls() {
    // Made in the order of the tab stops.
    auto* after = new QRadioButton(Latin(texts::kAfter), this);
    after->setObjectName(QStringLiteral("after"));
    hours_ = new QLineEdit(this);
    hours_->setObjectName(QStringLiteral("hours"));
    auto* hoursSpin = new CUpDown(*hours_, 0, CHibernateResumeChoice::kMaxSpinHours, "hoursSpin", this);
    auto* hoursLabel = new QLabel(Latin(texts::kHours), this);
    hoursLabel->setBuddy(hours_);
    minutes_ = new QLineEdit(this);
    minutes_->setObjectName(QStringLiteral("minutes"));
    auto* minutesSpin = new CUpDown(*minutes_, 0, CHibernateResumeChoice::kMaxMinutes, "minutesSpin", this);
    auto* minutesLabel = new QLabel(Latin(texts::kMinutes), this);
    minutesLabel->setBuddy(minutes_);
    for (QLineEdit* field : {hours_, minutes_})
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);

    auto* at = new QRadioButton(Latin(texts::kAt), this);
    at->setObjectName(QStringLiteral("at"));
    date_ = new QDateEdit(this);
    date_->setObjectName(QStringLiteral("date"));
    date_->setDisplayFormat(PickerDateFormat(QLocale()));
    date_->setCalendarPopup(true);
    auto* dateLabel = new QLabel(Latin(texts::kDate), this);
    dateLabel->setBuddy(date_);
    time_ = new QTimeEdit(this);
    time_->setObjectName(QStringLiteral("time"));
    time_->setDisplayFormat(PickerTimeFormat(QLocale()));
    // The date's label stands for the pair; the time has none of its own.
    time_->setAccessibleName(QStringLiteral("Time"));

    options_ = new QButtonGroup(this);
    options_->addButton(after, CHibernateResumeChoice::kAfter);
    options_->addButton(at, CHibernateResumeChoice::kAt);

    const auto [ok, cancel] = MakeOkCancelButtons(this, &CDlgHibernateAndResume::OnOk);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("powerNote"));
    note_->setWordWrap(true);

    auto* group = new QGroupBox(Latin(texts::kGroup), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(after, 0, 0);
    auto* afterRow = new QHBoxLayout;
    afterRow->addWidget(hoursLabel);
    afterRow->addWidget(hours_);
    afterRow->addWidget(hoursSpin);
    afterRow->addSpacing(12);
    afterRow->addWidget(minutesLabel);
    afterRow->addWidget(minutes_);
    afterRow->addWidget(minutesSpin);
    afterRow->addStretch(1);
    grid->addLayout(afterRow, 0, 1);
    grid->addWidget(at, 1, 0);
    auto* atRow = new QHBoxLayout;
    atRow->addWidget(dateLabel);
    atRow->addWidget(date_);
    atRow->addWidget(time_);
    atRow->addStretch(1);
    grid->addLayout(atRow, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(note_);
    layout->addLayout(buttons);
}

void CDlgHibernateAndResume::ShowNote() { note_->setText(FromLocal(PowerStatusNote(battery_.AcLineStatus()))); }

void CDlgHibernateAndResume::OnOk() {
    if (const auto refused = choice_.ReadFields(ToLocal(hours_->text()), ToLocal(minutes_->text()))) {
        ShowMessage(Latin(refused->message));
        QLineEdit* field = refused->inHours ? hours_ : minutes_;
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return;
    }
    choice_.option = options_->checkedId() == CHibernateResumeChoice::kAt ? CHibernateResumeChoice::kAt
                                                                          : CHibernateResumeChoice::kAfter;
    const QDate date = date_->date();
    const QTime time = time_->time();
    const CHibernateResumeChoice::Outcome outcome =
        choice_.Accept(clock_.Now(), Moment::FromCivil(date.year(), date.month(), date.day()),
                       Moment::FromCivil(1899, 12, 30, time.hour(), time.minute(), time.second()));
    if (!outcome.accepted) {
        ShowMessage(Latin(texts::kNotInFuture));
        return;
    }
    choice_.Save(settings_);
    wakeTime_ = outcome.wakeTime;
    accept();
}

void CDlgHibernateAndResume::ShowMessage(const QString& text) { CMessageBox::Inform(this, text); }

void CDlgHibernateAndResume::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!tick_.isActive())
        tick_.start();
    // It may open while the main window hides in the tray.
    raise();
    activateWindow();
}

void CDlgHibernateAndResume::done(int result) {
    tick_.stop();
    QDialog::done(result);
}

}  // namespace quillmere
