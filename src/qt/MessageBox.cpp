#include "qt/MessageBox.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

#include "settings/AppTitle.h"

namespace quillmere {
namespace {

IMessageBoxScript* g_script = nullptr;

QMessageBox* MakeBox(const MessageBoxRequest& request) {
    auto* box = new QMessageBox(request.icon, request.title, request.text, request.buttons, request.owner);
    if (!request.objectName.isEmpty())
        box->setObjectName(request.objectName);
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    if (request.stayOnTop)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

// A scripted answer to a box that is shown: pressed once the box has been open that long.
void PressLater(QMessageBox* box, const IMessageBoxScript::Answer& answer) {
    if (answer.afterMs == IMessageBoxScript::kNever)
        return;
    QTimer::singleShot(answer.afterMs, box, [box, button = answer.button] {
        if (QAbstractButton* pressed = box->button(button))
            pressed->click();
        else
            box->reject();
    });
}

}  // namespace

void CMessageBox::Inform(QWidget* owner, const QString& text) {
    MessageBoxRequest box;
    box.owner = owner;
    box.title = QString::fromLatin1(kAppTitle);
    box.text = text;
    box.icon = QMessageBox::Information;
    box.buttons = QMessageBox::Ok;
    Ask(box);
}

QMessageBox::StandardButton CMessageBox::Ask(const MessageBoxRequest& request) {
    IMessageBoxScript::Answer scripted;
    if (g_script) {
        scripted = g_script->Next(request, true);
        if (scripted.afterMs == IMessageBoxScript::kAtOnce)
            return scripted.button;
    }
    // On the heap: should the owner go while the box is open, the box goes with it.
    const QPointer<QMessageBox> box = MakeBox(request);
    if (g_script)
        PressLater(box, scripted);
    const int answer = box->exec();
    if (!box)
        return QMessageBox::NoButton;
    delete box.data();
    return static_cast<QMessageBox::StandardButton>(answer);
}

void CMessageBox::Tell(const MessageBoxRequest& request) {
    IMessageBoxScript::Answer scripted;
    if (g_script) {
        scripted = g_script->Next(request, false);
        if (scripted.afterMs == IMessageBoxScript::kAtOnce)
            return;
    }
    QMessageBox* box = MakeBox(request);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (g_script)
        PressLater(box, scripted);
    box->open();
}

void CMessageBox::SetScript(IMessageBoxScript* script) { g_script = script; }

}  // namespace quillmere
