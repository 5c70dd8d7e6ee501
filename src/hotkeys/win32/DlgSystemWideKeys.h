#pragma once

#include <windows.h>

#include <string>

#include "hotkeys/HotKeyTable.h"
#include "hotkeys/HotKeysController.h"
#include "hotkeys/IHotKeysWindow.h"
#include "win32/Dialog.h"

namespace quillmere {
class CAppSettings;
class IHotKeys;
}  // namespace quillmere

namespace quillmere::win32 {

// The modal dialog in which the user sets the twelve system-wide hot keys. It moves the
// combinations in and out of its hot key controls; what OK, Cancel, "Clr" and "Create
// Desktop Shortcut" do is core's CHotKeysController.
class CDlgSystemWideKeys : public CDialog, private IHotKeysWindow {
public:
    // Everything outlives the dialog. The main window holds the hot keys and carries the
    // desktop shortcut command.
    struct Services {
        CAppSettings& settings;
        IHotKeys& hotKeys;
        HWND mainWindow;
    };

    explicit CDlgSystemWideKeys(const Services& services);

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;

private:
    // IHotKeysWindow; the control's own flags converted to and from the modifiers.
    void ShowCombination(int hotKeyId, const HotKeyCombination& combination) override;
    HotKeyCombination Combination(int hotKeyId) const override;
    void Warn(const std::string& text) override;
    void Close(bool accepted) override;
    void PostToMainWindow(int command) override;

    HWND mainWindow_;
    CHotKeysController controller_;
};

}  // namespace quillmere::win32
