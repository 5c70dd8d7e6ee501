/*
 * Connects the Win32 dialog with CHotKeysController. Button commands go to the controller, which
 * acts on the dialog through IHotKeysWindow: showing and reading combinations, warning, closing
 * and posting to the main window. A hot key's id doubles as its control's id, so no lookup table
 * is needed.
 */
#include "hotkeys/win32/DlgSystemWideKeys.h"

#include <commctrl.h>

#include <string>

#include "commands/CommandIds.h"
#include "hotkeys/SystemWideKeys.h"
#include "hotkeys/win32/HotKeysResources.h"
#include "settings/AppTitle.h"
#include "win32/MessageBox.h"

namespace quillmere::win32 {
namespace {

// The program's icon, from the frame's resources.
constexpr int kProgramIcon = 128;

}  // namespace

CDlgSystemWideKeys::CDlgSystemWideKeys(const Services& services)
    : CDialog(IDD_SYSTEM_WIDE_KEYS),
      mainWindow_(services.mainWindow),
      controller_(*this, services.settings, services.hotKeys) {
    // The hot key control's class has to be registered before the dialog's window is created,
    // since a template naming an unknown class fails.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_HOTKEY_CLASS};
    InitCommonControlsEx(&controls);
}

bool CDlgSystemWideKeys::OnInitDialog() {
    SetWindowTextA(Handle(), hotkey::texts::Title().c_str());
    if (HICON icon = LoadIconA(ResourceModule(), MAKEINTRESOURCEA(kProgramIcon))) {
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // Opened only now because ShowCombination and Combination need the dialog's controls to exist.
    controller_.Open();
    return true;
}

void CDlgSystemWideKeys::OnCommand(int id, int notifyCode) {
    switch (id) {
    case IDOK: controller_.OnOk(); return;
    case IDCANCEL: controller_.OnCancel(); return;
    case IDC_HOTKEY_CREATE_SHORTCUT: controller_.OnCreateShortcut(); return;
    default: break;
    }
    if (!controller_.OnClear(id))
        CDialog::OnCommand(id, notifyCode);
}

void CDlgSystemWideKeys::ShowCombination(int hotKeyId, const HotKeyCombination& combination) {
    const BYTE key = static_cast<BYTE>(combination.virtualKey);
    const BYTE flags = static_cast<BYTE>(hotkey::ModifiersToControlFlags(combination.modifiers));
    // The control takes the key in the low byte and its flags in the high byte: key 0x41 with
    // HOTKEYF_CONTROL (0x02) is sent as 0x0241. Bits of the key above the low byte are dropped.
    SendMessageA(Item(hotKeyId), HKM_SETHOTKEY, MAKEWORD(key, flags), 0);
}

HotKeyCombination CDlgSystemWideKeys::Combination(int hotKeyId) const {
    // The same packing in reverse: 0x0241 splits into key 0x41 and flags 0x02, and an empty
    // control gives 0 for both.
    const auto value = static_cast<WORD>(SendMessageA(Item(hotKeyId), HKM_GETHOTKEY, 0, 0));
    HotKeyCombination combination;
    combination.virtualKey = LOBYTE(value);
    combination.modifiers = hotkey::ControlFlagsToModifiers(HIBYTE(value));
    return combination;
}

void CDlgSystemWideKeys::Warn(const std::string& text) {
    MessageBoxRequest box;
    box.owner = Handle();
    box.title = kAppTitle;
    box.text = text;
    box.style = MB_OK | MB_ICONWARNING;
    CMessageBox::Ask(box);
}

void CDlgSystemWideKeys::Close(bool accepted) { End(accepted ? IDOK : IDCANCEL); }

void CDlgSystemWideKeys::PostToMainWindow(int command) {
    // The zero high word and null lParam make the command look like a menu choice to the main
    // window.
    if (mainWindow_)
        PostMessageA(mainWindow_, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

}  // namespace quillmere::win32
