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
#include <algorithm>
#include <optional>

#include "confirm/ConfirmationCountdown.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/UpDown.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

namespace quillmere {

CDlgConfirmation::CDlgConfirmation(CAppSettings& settings, QWidget* parent, int tickMilliseconds)
    : QDialog(parent), settings_(settings), tickMs_(std::max(1, tickMilliseconds)) {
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

    connect(doItNow_, &QPushButton::clicked, this, &CDlgConfirmation::OnDoItNow);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(secondsNextTime_, &QLineEdit::textChanged, this, &CDlgConfirmation::OnSecondsNextTimeEdited);

    // A coarse timer may fire early and drifts; every tick is re-armed from the clock.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CDlgConfirmation::OnTick);
}

CDlgConfirmation::~CDlgConfirmation() = default;

void CDlgConfirmation::SetActionName(const std::string& name) { actionName_ = name; }

void CDlgConfirmation::done(int result) {
    timer_.stop();
    QDialog::done(result);
}

void CDlgConfirmation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window manager's restore is spontaneous and must not restart the count.
    if (event->spontaneous() || timer_.isActive())
        return;
    StartCountdown();
    doItNow_->setFocus(Qt::OtherFocusReason);
    // The program usually sits hidden in the tray when this opens: take the foreground.
    raise();
    activateWindow();
    if (QWindow* window = windowHandle())
        window->requestActivate();
}

void CDlgConfirmation::hideEvent(QHideEvent* event) {
    // Hidden by the program, the dialog is over; minimised, it keeps counting.
    if (!event->spontaneous())
        timer_.stop();
    QDialog::hideEvent(event);
}

void CDlgConfirmation::StartCountdown() {
    const int duration = CConfirmationCountdown::DurationFromSetting(settings_.GetInt(Setting::ConfirmationDuration));
    countdown_ = std::make_unique<CConfirmationCountdown>(actionName_, duration);

    initialised_ = false;
    secondsNextTime_->setText(QString::number(duration));
    initialised_ = true;

    status_->clear();
    progress_->setRange(0, countdown_->BarMaximum());
    progress_->setValue(0);

    clock_.start();
    ArmTimer(0);
}

void CDlgConfirmation::OnTick() {
    if (!countdown_)
        return;
    const qint64 elapsedMs = clock_.elapsed();
    const int progressBefore = countdown_->Progress();
    // After a blocked loop this jumps straight to the state for the time really passed.
    countdown_->AdvanceTo(elapsedMs / tickMs_);
    if (countdown_->Progress() != progressBefore || countdown_->Finished()) {
        ShowState();
        emit countdownAdvanced();
    }
    if (countdown_->Finished()) {
        done(QDialog::Accepted);
        return;
    }
    ArmTimer(elapsedMs);
}

void CDlgConfirmation::ArmTimer(qint64 elapsedMs) {
    timer_.start(static_cast<int>(CConfirmationCountdown::DelayToNextTick(elapsedMs, tickMs_)));
}

void CDlgConfirmation::ShowState() {
    status_->setText(FromLocal(countdown_->StatusText()));
    progress_->setValue(countdown_->Progress());
}

void CDlgConfirmation::OnSecondsNextTimeEdited(const QString& text) {
    // The running countdown keeps its length; the new one applies next time. A box that
    // holds no length yet (emptied while typing) stores nothing.
    if (!initialised_)
        return;
    if (const std::optional<int> seconds = CConfirmationCountdown::SecondsNextTimeFromText(ToLocal(text)))
        settings_.SetInt(Setting::ConfirmationDuration, *seconds);
}

void CDlgConfirmation::OnDoItNow() {
    // The count stops first: a refused box leaves the dialog open, waiting for the user.
    timer_.stop();
    const std::string refusal = CConfirmationCountdown::DoItNowRefusal(ToLocal(secondsNextTime_->text()));
    if (refusal.empty()) {
        accept();
        return;
    }
    ShowMessage(QString::fromLatin1(refusal.c_str()));
    secondsNextTime_->setFocus(Qt::OtherFocusReason);
    secondsNextTime_->selectAll();
}

void CDlgConfirmation::ShowMessage(const QString& text) { CMessageBox::Inform(this, text); }

}  // namespace quillmere
