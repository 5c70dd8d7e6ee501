#pragma once

#include <QDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "daily/DailyActionsList.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTreeWidget;

namespace quillmere {

class CAppSettings;
class CDailyActionsFile;
class IClock;
class IDateTimeText;

// The modal dialog in which the user adds, views and deletes the daily actions. Every
// change is saved to the daily actions file at once and the daily action table reloaded
// from it (CDailyActionsList), so the daily check sees it on its next refresh. It has no
// OK or Cancel: Enter adds, Esc and the close box close it. The main window's dialog, it
// comes to the foreground when it opens, also while the main window hides in the tray.
class CDlgDailyActions : public QDialog {
    Q_OBJECT
public:
    // Everything outlives the dialog.
    struct Services {
        CAppSettings& settings;
        CDailyActionsFile& file;
        const IClock& clock;
        const IDateTimeText& dateTime;
        // After every change, once the daily action table holds it (CDailyActionsList).
        std::function<void()> changed = {};
    };

    // How long the pointer rests on a row before the row is selected.
    static constexpr int kHoverSelectMs = 400;

    explicit CDlgDailyActions(const Services& services, QWidget* parent = nullptr);
    ~CDlgDailyActions() override;

    // Shows it above the other windows and gives it the focus (a second request to open it).
    void BringForward();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillActionChoice();
    void FillList();
    void AppendRow(const DailyAction& row);
    void OnAdd();
    void OnDelete();
    // After a save that failed: the file's reason, and the list as the table now holds it.
    void ReportSave(const std::error_code& saved);
    void ShowMessage(const QString& text, QMessageBox::Icon icon);
    bool AskDelete();
    void OnHoverTimeout();
    void OnTick();
    void ArmTick();

    const IClock& clock_;
    const IDateTimeText& dateTime_;
    const CDailyActionsFile& file_;
    CDailyActionsList list_;
    // The drop-down's names, in its order.
    std::vector<std::string> names_;
    QIcon rowIcon_;
    QTimer tick_;
    QTimer hover_;
    QPersistentModelIndex hovered_;

    QComboBox* actionChoice_ = nullptr;
    QTimeEdit* timeOfDay_ = nullptr;
    QLineEdit* comment_ = nullptr;
    QPushButton* add_ = nullptr;
    QTreeWidget* rows_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLineEdit* timeNow_ = nullptr;
};

}  // namespace quillmere
