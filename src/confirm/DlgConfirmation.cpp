#include "confirm/DlgConfirmation.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "confirm/ConfirmationCountdown.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/UpDown.h"

namespace quillmere {

CDlgConfirmation::CDlgConfirmation(CAppSettings& settings, QWidget* parent, int tickMilliseconds)
    : QDialog(parent), controller_(*this, settings, tickMilliseconds) {
    setObjectName(QStringLiteral("DlgConfirmation"));
    setWindowTitle(FromLocal(CConfirmationCountdown::Caption()));
    // Above every window, no task bar entry, a small caption with only the close box.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    doItNow_ = new QPushButton(QStringLiteral("Do It Now"), this);
    doItNow_->setObjectName(QStringLiteral("doItNow"));
    doItNow_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setMinimumWidth(status_->fontMetrics().horizontalAdvance(
        QStringLiteral("Action Shutdown Computer (Brute) will be performed in 3600 Seconds.")));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setTextVisible(false);
    progress_->setRange(0, 1);
    progress_->setValue(0);

    secondsNextTime_ = new QLineEdit(this);
    secondsNextTime_->setObjectName(QStringLiteral("secondsNextTime"));
    // An edit of digits only, with an up-down beside it: it takes no length past the top,
    // and may be emptied, which Do It Now refuses.
    secondsNextTime_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}|[0-2][0-9]{3}|3[0-5][0-9]{2}|3600")), secondsNextTime_));
    secondsNextTime_->setMaxLength(4);
    secondsNextTime_->setMaximumWidth(secondsNextTime_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    auto* secondsSpin = new CUpDown(*secondsNextTime_, 0, CConfirmationCountdown::kMaxDuration, "secondsSpin", this);
    auto* secondsLabel = new QLabel(QStringLiteral("Seconds Next Time"), this);
    secondsLabel->setBuddy(secondsNextTime_);

    // "Do It Now" comes first in the focus chain so it takes the initial focus.
    setTabOrder(doItNow_, cancel_);
    setTabOrder(cancel_, secondsNextTime_);

    auto* seconds = new QHBoxLayout;
    seconds->addWidget(secondsLabel);
    seconds->addWidget(secondsNextTime_);
    seconds->addWidget(secondsSpin);
    seconds->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(doItNow_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addLayout(seconds);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(doItNow_, &QPushButton::clicked, this, [this] { controller_.OnDoItNow(); });
    connect(cancel_, &QPushButton::clicked, this, &CDlgConfirmation::reject);
    connect(secondsNextTime_, &QLineEdit::textChanged, this, [this] { controller_.OnSecondsNextTimeChanged(); });

    // A coarse timer may fire early and drifts; the controller re-arms every tick from the clock.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { controller_.OnTick(); });
}

CDlgConfirmation::~CDlgConfirmation() = default;

void CDlgConfirmation::SetActionName(const std::string& name) { controller_.SetActionName(name); }

void CDlgConfirmation::done(int result) {
    timer_.stop();
    QDialog::done(result);
}

void CDlgConfirmation::reject() { controller_.OnCancel(); }

void CDlgConfirmation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window manager's restore is spontaneous and must not restart the count.
    if (event->spontaneous() || timer_.isActive())
        return;
    controller_.Open();
}

void CDlgConfirmation::hideEvent(QHideEvent* event) {
    // Hidden by the program, the dialog is over; minimised, it keeps counting.
    if (!event->spontaneous())
        timer_.stop();
    QDialog::hideEvent(event);
}

void CDlgConfirmation::ShowStatus(const std::string& text) { status_->setText(FromLocal(text)); }

void CDlgConfirmation::ShowProgress(int value, int maximum) {
    progress_->setRange(0, maximum);
    progress_->setValue(value);
    // Opening shows the empty bar; every later call is a tick's new state.
    const CConfirmationCountdown* countdown = controller_.Countdown();
    if (countdown && (countdown->Progress() > 0 || countdown->Finished()))
        emit countdownAdvanced();
}

void CDlgConfirmation::ShowSecondsNextTime(int seconds) { secondsNextTime_->setText(QString::number(seconds)); }

std::string CDlgConfirmation::SecondsNextTime() const { return ToLocal(secondsNextTime_->text()); }

void CDlgConfirmation::ArmTimer(int delayMs) { timer_.start(delayMs); }

void CDlgConfirmation::StopTimer() { timer_.stop(); }

void CDlgConfirmation::TakeForeground() {
    doItNow_->setFocus(Qt::OtherFocusReason);
    raise();
    activateWindow();
    if (QWindow* window = windowHandle())
        window->requestActivate();
}

void CDlgConfirmation::Inform(const std::string& text) { CMessageBox::Inform(this, FromLocal(text)); }

void CDlgConfirmation::SelectSecondsNextTime() {
    secondsNextTime_->setFocus(Qt::OtherFocusReason);
    secondsNextTime_->selectAll();
}

void CDlgConfirmation::Close(bool accepted) { done(accepted ? QDialog::Accepted : QDialog::Rejected); }

}  // namespace quillmere
