#pragma once

#include <QDialog>
#include <optional>

#include "engine/ShortcutRules.h"

class QCheckBox;
class QListWidget;

namespace quillmere {

// The modal dialog in which the user picks the action of a new desktop shortcut and
// whether it runs with its confirmation. OK needs a line chosen.
class CDlgSelectFunction : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSelectFunction(QWidget* parent = nullptr);
    ~CDlgSelectFunction() override;

    // Runs the dialog over the parent: the choice when it ended with OK.
    static std::optional<SelectedFunction> Run(QWidget* parent = nullptr);

    // After Accepted: the chosen line and the box.
    const SelectedFunction& Selected() const { return selected_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void OnOk();

    SelectedFunction selected_;
    QListWidget* list_ = nullptr;
    QCheckBox* confirm_ = nullptr;
};

}  // namespace quillmere
