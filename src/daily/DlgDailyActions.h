#pragma once

#include <QDialog>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "daily/DailyActionsController.h"
#include "daily/IDailyActionsWindow.h"
#include "qt/WaitCursor.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTreeWidget;

namespace quillmere {

// The modal dialog in which the user adds, views and deletes the daily actions. It draws
// and reads its controls; what Add and Delete do is CDailyActionsController's. The main
// window's dialog, it comes to the foreground when it opens, also while the main window
// hides in the tray.
class CDlgDailyActions : public QDialog, private IDailyActionsWindow {
    Q_OBJECT
public:
    // Everything outlives the dialog.
    using Services = CDailyActionsController::Services;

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
    // IDailyActionsWindow
    void ShowActionNames(const std::vector<std::string>& names) override;
    void ShowRows(const std::vector<RowCells>& rows) override;
    std::optional<std::size_t> ChosenAction() const override;
    void ClearChosenAction() override;
    Moment PickedTime() const override;
    void SetPickedTime(const Moment& time) override;
    std::string Comment() const override;
    void SetComment(const std::string& text) override;
    std::optional<std::size_t> SelectedRow() const override;
    void ShowTimeNow(const std::string& text) override;
    void Focus(Field field) override;
    void Tell(const std::string& text, Notice notice) override;
    bool Confirm(const std::string& text) override;
    void SetBusy(bool busy) override;

    void BuildControls();
    void OnHoverTimeout();
    void OnTick();

    CDailyActionsController controller_;
    std::optional<CWaitCursor> busy_;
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
