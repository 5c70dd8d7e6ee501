#pragma once

#include <QDialog>
#include <QTimer>
#include <string>

#include "confirm/ConfirmationController.h"
#include "confirm/IConfirmationWindow.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quillmere {

class CAppSettings;
class CConfirmationCountdown;

// The countdown shown before an action runs: "Do It Now", "Cancel", a progress bar and
// the seconds to count next time. What the countdown and its controls do is core's
// CConfirmationController's.
class CDlgConfirmation : public QDialog, private IConfirmationWindow {
    Q_OBJECT
public:
    // tickMilliseconds is one second of the countdown; tests shorten it.
    explicit CDlgConfirmation(CAppSettings& settings, QWidget* parent = nullptr, int tickMilliseconds = 1000);
    ~CDlgConfirmation() override;

    void SetActionName(const std::string& name);

    // The countdown in progress; null before the dialog has been shown.
    const CConfirmationCountdown* Countdown() const { return controller_.Countdown(); }

    void done(int result) override;
    // Escape and the close box.
    void reject() override;

signals:
    // The countdown reached a new state and the controls show it (also its last state,
    // just before the dialog ends with Accepted).
    void countdownAdvanced();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // IConfirmationWindow
    void ShowStatus(const std::string& text) override;
    void ShowProgress(int value, int maximum) override;
    void ShowSecondsNextTime(int seconds) override;
    std::string SecondsNextTime() const override;
    void ArmTimer(int delayMs) override;
    void StopTimer() override;
    void TakeForeground() override;
    void Inform(const std::string& text) override;
    void SelectSecondsNextTime() override;
    void Close(bool accepted) override;

    CConfirmationController controller_;
    QTimer timer_;

    QLabel* status_;
    QProgressBar* progress_;
    QLineEdit* secondsNextTime_;
    QPushButton* doItNow_;
    QPushButton* cancel_;
};

}  // namespace quillmere
