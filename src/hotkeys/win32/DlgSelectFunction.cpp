#include "hotkeys/win32/DlgSelectFunction.h"

#include <string>

#include "hotkeys/win32/HotKeysResources.h"
#include "win32/MessageBox.h"

namespace quillmere::win32 {
namespace {

// The program's icon, from the frame's resources.
constexpr int kProgramIcon = 128;

}  // namespace

CDlgSelectFunction::CDlgSelectFunction() : CDialog(IDD_SELECT_FUNCTION) {}

bool CDlgSelectFunction::OnInitDialog() {
    SetWindowTextA(Handle(), shortcut::texts::Title().c_str());
    if (HICON icon = LoadIconA(ResourceModule(), MAKEINTRESOURCEA(kProgramIcon))) {
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    const HWND list = Item(IDC_SELECT_FUNCTION_LIST);
    for (const std::string& line : ShortcutLines())
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // Ticked every time: the choice is not remembered.
    SendMessageA(Item(IDC_SELECT_FUNCTION_CONFIRM), BM_SETCHECK, BST_CHECKED, 0);
    return true;
}

void CDlgSelectFunction::OnCommand(int id, int notifyCode) {
    if (id == IDOK)
        OnOk();
    else
        CDialog::OnCommand(id, notifyCode);
}

void CDlgSelectFunction::OnOk() {
    const HWND list = Item(IDC_SELECT_FUNCTION_LIST);
    const auto line = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (line == LB_ERR) {
        CMessageBox::Inform(Handle(), shortcut::texts::kNothingSelected);
        SetFocus(list);
        return;
    }
    const auto length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    SelectedFunction selected;
    selected.line = text;
    selected.withConfirmation = SendMessageA(Item(IDC_SELECT_FUNCTION_CONFIRM), BM_GETCHECK, 0, 0) == BST_CHECKED;
    selected_ = selected;
    End(IDOK);
}

}  // namespace quillmere::win32
