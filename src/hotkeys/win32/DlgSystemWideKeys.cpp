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

CDlgSystemWideKeys::CDlgSystemWideKeys(const Services& services) : CDialog(IDD_SYSTEM_WIDE_KEYS), services_(services) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_HOTKEY_CLASS};
    InitCommonControlsEx(&controls);
}

bool CDlgSystemWideKeys::OnInitDialog() {
    SetWindowTextA(Handle(), hotkey::texts::Title().c_str());
    if (HICON icon = LoadIconA(ResourceModule(), MAKEINTRESOURCEA(kProgramIcon))) {
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // Registers the stored keys once more: a key another program held at start-up and has
    // let go of since is taken now.
    const std::vector<HotKeyCombination> stored = CSystemWideKeys(services_.settings, services_.hotKeys).LoadHotKeys();
    const std::vector<HotKeyEntry>& table = HotKeyTable();
    for (std::size_t i = 0; i < table.size() && i < stored.size(); ++i)
        Show(table[i].id, stored[i]);
    return true;
}

HotKeyCombination CDlgSystemWideKeys::Combination(int controlId) const {
    const auto value = static_cast<WORD>(SendMessageA(Item(controlId), HKM_GETHOTKEY, 0, 0));
    HotKeyCombination combination;
    combination.virtualKey = LOBYTE(value);
    combination.modifiers = hotkey::ControlFlagsToModifiers(HIBYTE(value));
    return combination;
}

void CDlgSystemWideKeys::Show(int controlId, const HotKeyCombination& combination) {
    const BYTE key = static_cast<BYTE>(combination.virtualKey);
    const BYTE flags = static_cast<BYTE>(hotkey::ModifiersToControlFlags(combination.modifiers));
    SendMessageA(Item(controlId), HKM_SETHOTKEY, MAKEWORD(key, flags), 0);
}

void CDlgSystemWideKeys::OnCommand(int id, int notifyCode) {
    if (id == IDOK) {
        OnOk();
        return;
    }
    if (id == IDC_HOTKEY_CREATE_SHORTCUT) {
        // The main window runs the command; its dialog opens above this one, which stays.
        if (services_.mainWindow)
            PostMessageA(services_.mainWindow, WM_COMMAND, cmd::kDesktopShortcut, 0);
        return;
    }
    for (const HotKeyEntry& entry : HotKeyTable()) {
        if (id == entry.clearButtonId) {
            SendMessageA(Item(entry.id), HKM_SETHOTKEY, 0, 0);
            return;
        }
    }
    CDialog::OnCommand(id, notifyCode);
}

void CDlgSystemWideKeys::OnOk() {
    std::vector<HotKeyCombination> combinations;
    for (const HotKeyEntry& entry : HotKeyTable())
        combinations.push_back(Combination(entry.id));
    CSystemWideKeys keys(services_.settings, services_.hotKeys);
    keys.UnregisterHotKeys();
    // Each key that cannot be had is said in its own box, in the table's order.
    keys.SaveHotKeys(combinations, [this](const std::string& message) {
        MessageBoxRequest box;
        box.owner = Handle();
        box.title = kAppTitle;
        box.text = message;
        box.style = MB_OK | MB_ICONWARNING;
        CMessageBox::Ask(box);
    });
    End(IDOK);
}

}  // namespace quillmere::win32
