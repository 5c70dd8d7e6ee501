#pragma once

#include <windows.h>

#include <vector>

#include "hotkeys/HotKeyTable.h"
#include "win32/Dialog.h"

namespace quillmere {
class CAppSettings;
class IHotKeys;
}  // namespace quillmere

namespace quillmere::win32 {

// The modal dialog in which the user sets the twelve system-wide hot keys. It moves the
// combinations between its hot key controls and core's CSystemWideKeys, which registers
// and stores them; nothing is stored before OK.
class CDlgSystemWideKeys : public CDialog {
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
    // A hot key control's combination, converted to and from the control's own flags.
    HotKeyCombination Combination(int controlId) const;
    void Show(int controlId, const HotKeyCombination& combination);
    void OnOk();

    Services services_;
};

}  // namespace quillmere::win32
