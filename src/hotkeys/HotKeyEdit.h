#pragma once

#include <QLineEdit>
#include <QString>

#include "hotkeys/HotKeyTable.h"

namespace quillmere {

// The hot keys dialog's control: takes the combination the user presses and shows it
// ("Ctrl + Alt + S"). Like the system's hot key control it holds a key code and its own
// flags (Shift 1, Ctrl 2, Alt 4, Win 8) and converts them to and from the registered
// modifiers. Tab, Enter and Esc without a modifier keep their meaning in the dialog.
class CHotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CHotKeyEdit(QWidget* parent = nullptr);

    // In registered modifiers; an empty combination shows as "None".
    void SetCombination(const HotKeyCombination& combination);
    HotKeyCombination Combination() const;
    void Clear() { SetCombination(HotKeyCombination()); }

    // What the control shows for a key code and its flags.
    static QString Text(unsigned virtualKey, unsigned controlFlags);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ShowCombination();

    unsigned virtualKey_ = 0;
    unsigned controlFlags_ = 0;
};

}  // namespace quillmere
