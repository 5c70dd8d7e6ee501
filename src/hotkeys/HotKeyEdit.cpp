#include "hotkeys/HotKeyEdit.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QStringList>

#include "qt/VirtualKeys.h"

namespace quillmere {
namespace {

constexpr unsigned kFlagShift = 1;
constexpr unsigned kFlagControl = 2;
constexpr unsigned kFlagAlt = 4;
constexpr unsigned kFlagWin = 8;

unsigned ControlFlagsOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? kFlagShift : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? kFlagControl : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? kFlagAlt : 0) | (modifiers.testFlag(Qt::MetaModifier) ? kFlagWin : 0);
}

bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: return true;
    default: return false;
    }
}

// The keys that, pressed alone, belong to the dialog: focus, the default button, Cancel.
bool BelongsToTheDialog(const QKeyEvent& event) {
    if ((event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return !event.modifiers().testFlag(Qt::ShiftModifier);
    default: return false;
    }
}

QString KeyName(unsigned virtualKey) {
    const std::optional<QtKey> key = QtKeyFromVirtualKey(virtualKey);
    if (!key)
        return QStringLiteral("Key %1").arg(virtualKey);
    const QString name = QKeySequence(key->key).toString(QKeySequence::PortableText);
    return key->keypad ? QStringLiteral("Num ") + name : name;
}

}  // namespace

CHotKeyEdit::CHotKeyEdit(QWidget* parent) : QLineEdit(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    ShowCombination();
}

void CHotKeyEdit::SetCombination(const HotKeyCombination& combination) {
    virtualKey_ = combination.virtualKey;
    controlFlags_ = combination.IsEmpty() ? 0 : hotkey::ModifiersToControlFlags(combination.modifiers);
    ShowCombination();
}

HotKeyCombination CHotKeyEdit::Combination() const {
    HotKeyCombination combination;
    combination.virtualKey = virtualKey_;
    combination.modifiers = hotkey::ControlFlagsToModifiers(controlFlags_);
    return combination;
}

QString CHotKeyEdit::Text(unsigned virtualKey, unsigned controlFlags) {
    QStringList parts;
    if (controlFlags & kFlagControl)
        parts << QStringLiteral("Ctrl");
    if (controlFlags & kFlagShift)
        parts << QStringLiteral("Shift");
    if (controlFlags & kFlagAlt)
        parts << QStringLiteral("Alt");
    if (controlFlags & kFlagWin)
        parts << QStringLiteral("Win");
    // While only modifiers are held: "Ctrl + ".
    parts << (virtualKey != 0 ? KeyName(virtualKey) : QString());
    if (parts.size() == 1 && virtualKey == 0)
        return QStringLiteral("None");
    return parts.join(QStringLiteral(" + "));
}

void CHotKeyEdit::ShowCombination() { setText(Text(virtualKey_, controlFlags_)); }

bool CHotKeyEdit::event(QEvent* event) {
    // Every combination comes here first, before the dialog's mnemonics and shortcuts.
    if (event->type() == QEvent::ShortcutOverride && !BelongsToTheDialog(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CHotKeyEdit::keyPressEvent(QKeyEvent* event) {
    if (BelongsToTheDialog(*event)) {
        event->ignore();
        return;
    }
    event->accept();
    if (IsModifierKey(event->key())) {
        setText(Text(0, ControlFlagsOf(event->modifiers())));
        return;
    }
    const unsigned virtualKey = VirtualKeyFromQtKey(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
    if (virtualKey == 0) {
        ShowCombination();
        return;
    }
    virtualKey_ = virtualKey;
    controlFlags_ = ControlFlagsOf(event->modifiers());
    ShowCombination();
}

void CHotKeyEdit::keyReleaseEvent(QKeyEvent* event) {
    if (!IsModifierKey(event->key())) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // Modifiers let go without a key: back to the combination held.
    const unsigned held = ControlFlagsOf(event->modifiers());
    if (held != 0)
        setText(Text(0, held));
    else
        ShowCombination();
}

}  // namespace quillmere
