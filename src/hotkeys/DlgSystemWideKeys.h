#pragma once

#include <QDialog>
#include <QPointer>
#include <vector>

#include "hotkeys/HotKeyTable.h"
#include "hotkeys/HotKeysController.h"
#include "hotkeys/IHotKeysWindow.h"

namespace quillmere {

class CAppSettings;
class CHotKeyEdit;
class ICommandHost;
class IHotKeys;

// The modal dialog in which the user sets the twelve system-wide hot keys. It draws and
// reads its controls; what OK, Cancel, "Clr" and "Create Desktop Shortcut" do is
// CHotKeysController's. Where the desktop lets no program hold a key, it shows the command
// line to bind instead.
class CDlgSystemWideKeys : public QDialog, private IHotKeysWindow {
    Q_OBJECT
public:
    // Everything outlives the dialog; the frame may be null (the button then does nothing).
    struct Services {
        CAppSettings& settings;
        IHotKeys& hotKeys;
        ICommandHost* frame = nullptr;
    };

    explicit CDlgSystemWideKeys(const Services& services, QWidget* parent = nullptr);
    ~CDlgSystemWideKeys() override;

    // The control of a hot key id; null for an id outside the table.
    CHotKeyEdit* Control(int hotKeyId) const;

    // Esc, the close box and Cancel.
    void reject() override;

private:
    // IHotKeysWindow
    void ShowCombination(int hotKeyId, const HotKeyCombination& combination) override;
    HotKeyCombination Combination(int hotKeyId) const override;
    void Warn(const std::string& text) override;
    void Close(bool accepted) override;
    void PostToMainWindow(int command) override;

    void BuildControls();
    void OnOk();

    CAppSettings& settings_;
    IHotKeys& hotKeys_;
    // The frame, while its window is there.
    QPointer<QWidget> frameWindow_;
    ICommandHost* frame_ = nullptr;
    CHotKeysController controller_;
    // In the order of the table.
    std::vector<CHotKeyEdit*> controls_;
};

}  // namespace quillmere
