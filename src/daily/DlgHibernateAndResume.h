#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <optional>

#include "base/Moment.h"
#include "daily/Battery.h"
#include "daily/HibernateResumeChoice.h"

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;

namespace quillmere {

class CAppSettings;
class IClock;
class IPowerStatus;

// The modal dialog of hibernate and resume: when the computer is to wake up again, after
// some hours and minutes or at a date and time, with a note on the power supply that
// follows the power status every second. OK keeps the choice in the settings; Cancel
// keeps nothing. The rules are CHibernateResumeChoice's.
class CDlgHibernateAndResume : public QDialog {
    Q_OBJECT
public:
    // Everything outlives the dialog.
    struct Services {
        CAppSettings& settings;
        const IClock& clock;
        IPowerStatus& powerStatus;
    };

    // tickMilliseconds is how often the note reads the power status; tests shorten it.
    explicit CDlgHibernateAndResume(const Services& services, QWidget* parent = nullptr, int tickMilliseconds = 1000);
    ~CDlgHibernateAndResume() override;

    // Runs the dialog over the parent: the wake time when it ended with OK and that time
    // is a valid date and time.
    static std::optional<Moment> Run(const Services& services, QWidget* parent = nullptr);

    // After Accepted: the wake time; none when it is no valid date and time.
    const std::optional<Moment>& WakeTime() const { return wakeTime_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ShowNote();
    void OnOk();
    void ShowMessage(const QString& text);

    CAppSettings& settings_;
    const IClock& clock_;
    CBattery battery_;
    CHibernateResumeChoice choice_;
    std::optional<Moment> wakeTime_;
    QTimer tick_;

    QButtonGroup* options_ = nullptr;
    QLineEdit* hours_ = nullptr;
    QLineEdit* minutes_ = nullptr;
    QDateEdit* date_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QLabel* note_ = nullptr;
};

}  // namespace quillmere
