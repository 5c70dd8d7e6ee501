#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quillmere {

class CAppSettings;
class CConfirmationCountdown;

// The countdown shown before an action runs: "Do It Now", "Cancel", a progress bar and
// the seconds to count next time.
class CDlgConfirmation : public QDialog {
    Q_OBJECT
public:
    // tickMilliseconds is one second of the countdown; tests shorten it.
    explicit CDlgConfirmation(CAppSettings& settings, QWidget* parent = nullptr, int tickMilliseconds = 1000);
    ~CDlgConfirmation() override;

    void SetActionName(const std::string& name);

    // The countdown in progress; null before the dialog has been shown.
    const CConfirmationCountdown* Countdown() const { return countdown_.get(); }

    void done(int result) override;

signals:
    // The countdown reached a new state and the controls show it (also its last state,
    // just before the dialog ends with Accepted).
    void countdownAdvanced();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void StartCountdown();
    void OnTick();
    void ArmTimer(qint64 elapsedMs);
    void ShowState();
    void OnSecondsNextTimeEdited(const QString& text);
    void OnDoItNow();
    // A refusal of Do It Now: a box with the application title and the information icon.
    void ShowMessage(const QString& text);

    CAppSettings& settings_;
    const int tickMs_;
    std::string actionName_;
    std::unique_ptr<CConfirmationCountdown> countdown_;
    // Gates saving: the box is filled from the settings before it starts storing.
    bool initialised_ = false;
    QElapsedTimer clock_;
    QTimer timer_;

    QLabel* status_;
    QProgressBar* progress_;
    QLineEdit* secondsNextTime_;
    QPushButton* doItNow_;
    QPushButton* cancel_;
};

}  // namespace quillmere
