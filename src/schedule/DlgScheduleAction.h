#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <array>
#include <optional>

#include "base/Moment.h"
#include "schedule/IScheduleActionDialog.h"
#include "schedule/ScheduleActionController.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleDialogServices.h"
#include "schedule/ScheduledAction.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimeEdit;

namespace quillmere {

// The modal dialog that makes a scheduled action or changes one: which action and when
// (After a delay, At a date and time, or every day of a Range at a time of day with
// weekdays skipped), and the sound played when scheduled actions fire. It remembers the
// user's last choices in the settings and hands its result back as plain data; the view
// turns that into rows.
//
// Adding:
//     CDlgScheduleAction dialog(services, parent);
//     if (dialog.exec() == QDialog::Accepted) AddEntries(list, dialog.Entries());
// Editing (the record as read back from its row):
//     dialog.EditEntry(list.ReadRecord(row));
//     if (dialog.exec() == QDialog::Accepted) { remove the row; add dialog.EditedRecord(); }
// MakeScheduleDialogs (ScheduleDialogs.h) wraps both as the view's dialog functions.
class CDlgScheduleAction : public QDialog, private IScheduleActionDialog {
    Q_OBJECT
public:
    // What the dialog works with; everything outlives it.
    using Services = ScheduleDialogServices;

    explicit CDlgScheduleAction(const Services& services, QWidget* parent = nullptr);
    ~CDlgScheduleAction() override;

    // Opens the dialog on an existing entry, before it is shown: its action is selected
    // and its remaining time set out as At (a day or more away) or After; a disabled entry
    // keeps the remembered kind with no delay.
    void EditEntry(const ScheduledAction& entry);
    bool IsEditing() const { return controller_.IsEditing(); }

    // After Accepted. Adding: the code with the After delay or the moments to add.
    const ScheduleEntries& Entries() const { return controller_.Entries(); }
    // Editing: the enabled entry that replaces the edited one, and whether it is due at the
    // edited entry's own time (an After delay left as shown).
    const ScheduledAction& EditedRecord() const { return controller_.EditedRecord(); }
    bool KeepsEntryTime() const { return controller_.KeepsEntryTime(); }
    // Editing: what the view puts in the edited entry's place.
    const ScheduleEntryRequest& Replacement() const { return controller_.Replacement(); }

    void done(int result) override;

protected:
    // A refused choice: a message box with the application title and the information icon.
    void ShowMessage(const QString& text);
    // The file-open dialog for a .wav, opened in the folder; none when cancelled.
    virtual std::optional<QString> ChooseSoundFile(const QString& folder);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillActionList();
    void SelectListLine(int position);
    void SetTimingKind(TimingKind kind);
    // IScheduleActionDialog
    TimingKind CheckedKind() const override;
    std::string DelayText(DelayBox box) const override;
    void ReadChoice(ScheduleChoice& choice) const override;
    void ShowRefusal(const std::string& text) override;
    void FocusDelay(DelayBox box) override;
    void FocusActionList() override;

    QLineEdit* DelayField(DelayBox box) const;
    void ApplyEnablingRules();
    void SetAtMoment(const Moment& at);
    void StepField(QLineEdit* field, int step, int low, int high);
    void OnOk();
    void OnBrowse();
    void OnPlay();
    void OnTick();
    void ArmTick();

    const Services services_;

    CScheduleActionController controller_;
    QTimer tick_;

    QListWidget* actionList_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    QLabel* hoursLabel_ = nullptr;
    QLineEdit* hours_ = nullptr;
    QWidget* hoursSpin_ = nullptr;
    QLabel* minutesLabel_ = nullptr;
    QLineEdit* minutes_ = nullptr;
    QWidget* minutesSpin_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QDateEdit* atDate_ = nullptr;
    QTimeEdit* atTime_ = nullptr;
    QLabel* fromLabel_ = nullptr;
    QDateEdit* rangeFrom_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QDateEdit* rangeTo_ = nullptr;
    QLabel* rangeAtLabel_ = nullptr;
    QTimeEdit* rangeTime_ = nullptr;
    // Sunday first.
    std::array<QCheckBox*, 7> skip_{};
    QLabel* currentTime_ = nullptr;
    QCheckBox* playWav_ = nullptr;
    QLineEdit* wavFile_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quillmere
