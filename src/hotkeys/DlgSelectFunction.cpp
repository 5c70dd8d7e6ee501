#include "hotkeys/DlgSelectFunction.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "qt/AccessibleName.h"
#include "qt/DialogFrame.h"
#include "qt/LocalText.h"
#include "qt/MessageBox.h"
#include "qt/OkCancelButtons.h"
#include "qt/ProgramIcon.h"

namespace quillmere {

namespace texts = shortcut::texts;

CDlgSelectFunction::CDlgSelectFunction(QWidget* parent) : QDialog(parent) {
    UseDialogFrame(*this);
    setObjectName(QStringLiteral("DlgSelectFunction"));
    setWindowTitle(FromLocal(texts::Title()));
    setWindowIcon(ProgramIcon());
    BuildControls();
}

CDlgSelectFunction::~CDlgSelectFunction() = default;

std::optional<SelectedFunction> CDlgSelectFunction::Run(QWidget* parent) {
    CDlgSelectFunction dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Selected();
}

void CDlgSelectFunction::BuildControls() {
    auto* label = new QLabel(QString::fromLatin1(texts::kSelectLabel), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("functions"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    label->setBuddy(list_);
    NameAfter(*list_, label->text());
    // The code, a TAB and the name: the TAB shows as a gap before the name.
    for (const std::string& line : ShortcutLines())
        list_->addItem(FromLocal(line));
    list_->setCurrentRow(-1);
    list_->clearSelection();

    confirm_ = new QCheckBox(QString::fromLatin1(texts::kConfirmBox), this);
    confirm_->setObjectName(QStringLiteral("withConfirmation"));
    // Not remembered: every shortcut starts with its confirmation.
    confirm_->setChecked(true);

    const auto [ok, cancel] = MakeOkCancelButtons(this, &CDlgSelectFunction::OnOk);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addWidget(confirm_);
    layout->addLayout(buttons);
}

void CDlgSelectFunction::OnOk() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    if (chosen.isEmpty()) {
        CMessageBox::Inform(this, QString::fromLatin1(texts::kNothingSelected));
        return;
    }
    selected_.line = ToLocal(chosen.front()->text());
    selected_.withConfirmation = confirm_->isChecked();
    accept();
}

void CDlgSelectFunction::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // It may open while the main window hides in the tray.
    raise();
    activateWindow();
}

}  // namespace quillmere
