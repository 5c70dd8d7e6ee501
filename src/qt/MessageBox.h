#pragma once

#include <QMessageBox>
#include <QString>
#include <climits>

class QWidget;

namespace quillmere {

// What one message box shows.
struct MessageBoxRequest {
    // Null for a box of its own; otherwise the box is the owner's child and goes with it.
    QWidget* owner = nullptr;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Above every other window: a box with no owner is then seen while the main window
    // hides in the tray.
    bool stayOnTop = false;
    QString objectName;
};

// Answers boxes in a user's place (tests). Installed, it is asked first for every box.
class IMessageBoxScript {
public:
    // The box is not shown at all.
    static constexpr int kAtOnce = -1;
    // The box is shown and left open for its owner, or the test, to close.
    static constexpr int kNever = INT_MAX;

    struct Answer {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        // kAtOnce, kNever, or how long the box is shown, as a user would, before the
        // button is pressed.
        int afterMs = kAtOnce;
    };

    virtual ~IMessageBoxScript() = default;
    // modal: the box waits for its answer (Ask); otherwise it only tells (Tell), and the
    // button is not used.
    virtual Answer Next(const MessageBoxRequest& request, bool modal) = 0;
};

// The one way the program's windows show a message box.
class CMessageBox {
public:
    // Waits for the answer in a nested loop: the button pressed, or NoButton when the
    // owner went while the box was open.
    static QMessageBox::StandardButton Ask(const MessageBoxRequest& request);
    // Shows the box and returns at once: whatever the caller runs goes on while it is open,
    // and it goes when closed.
    static void Tell(const MessageBoxRequest& request);
    // A dialog's note on what it cannot take: the application title as the caption, the
    // information icon and OK, owned by the dialog; waits for the answer.
    static void Inform(QWidget* owner, const QString& text);

    // Null ends the script: boxes wait for the user again.
    static void SetScript(IMessageBoxScript* script);
};

}  // namespace quillmere
