/*
 * Ties a dialog window made from a resource template to its C++ object. DoModal hands the object's
 * address to the dialog manager, DialogProc stores it in the window at WM_INITDIALOG, and later
 * messages are passed through it to the virtual handlers. WM_NCDESTROY cuts the link. The helpers
 * for items, pickers and centring work on window_, so they belong between those two messages.
 */
#include "win32/Dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace quillmere::win32 {

HINSTANCE CDialog::ResourceModule() { return GetModuleHandleA(nullptr); }

INT_PTR CDialog::DoModal(HWND owner) {
    return DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(templateId_), owner, &CDialog::DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

// EndDialog marks the dialog for closing, and DoModal returns once the current message has been
// handled. Without a window the call does nothing.
void CDialog::End(INT_PTR result) {
    if (window_)
        EndDialog(window_, result);
}

std::string CDialog::ItemText(int id) const {
    const HWND item = Item(id);
    if (!item)
        return {};
    const int length = GetWindowTextLengthA(item);
    // The reported length leaves out the terminating NUL, hence one more. It may also exceed the
    // real length, so the string is built from the count actually copied.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), static_cast<size_t>(got > 0 ? got : 0));
}

void CDialog::SetItemText(int id, const std::string& text) { SetDlgItemTextA(window_, id, text.c_str()); }

void CDialog::CenterOnOwner() {
    const HWND owner = GetWindow(window_, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(owner ? owner : window_, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT area = monitor.rcWork;
    RECT around = area;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &around);
    RECT own{};
    GetWindowRect(window_, &own);
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    LONG left = (around.left + around.right - width) / 2;
    LONG top = (around.top + around.bottom - height) / 2;
    // The outer max wins, so a dialog larger than the work area keeps its top left corner visible.
    // On an area from 0 to 1920, a dialog 400 wide over an owner from 1700 to 1900 would start at
    // 1600 and is moved back to 1520.
    left = std::max(area.left, std::min(left, area.right - width));
    top = std::max(area.top, std::min(top, area.bottom - height));
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialog::OnCommand(int id, int /*notifyCode*/) {
    if (id == IDOK || id == IDCANCEL)
        End(id);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        self->window_ = window;
        return self->OnInitDialog() ? TRUE : FALSE;
    }
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object stored yet and get
    // the default handling.
    auto* self = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
    if (!self)
        return FALSE;
    switch (message) {
    case WM_COMMAND: self->OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_TIMER: self->OnTimer(static_cast<UINT_PTR>(wParam)); return TRUE;
    // The window's last message: from here End does nothing, and the object no longer holds a dead
    // handle.
    case WM_NCDESTROY:
        self->window_ = nullptr;
        SetWindowLongPtrA(window, DWLP_USER, 0);
        return FALSE;
    default: break;
    }
    INT_PTR result = 0;
    if (!self->OnMessage(message, wParam, lParam, &result))
        return FALSE;
    // The colour messages take their brush as the procedure's own result.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return result;
    // A dialog procedure's return value just says whether the message was handled, so the result
    // itself goes back through DWLP_MSGRESULT.
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}

Moment CDialog::PickerTime(int id) const {
    SYSTEMTIME t{};
    SendMessageA(Item(id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
    return Moment::FromCivil(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

void CDialog::SetPickerTime(int id, const Moment& moment) {
    const CivilTime c = moment.ToCivil();
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(c.year);
    t.wMonth = static_cast<WORD>(c.month);
    t.wDay = static_cast<WORD>(c.day);
    t.wHour = static_cast<WORD>(c.hour);
    t.wMinute = static_cast<WORD>(c.minute);
    t.wSecond = static_cast<WORD>(c.second);
    // GDT_VALID marks the structure as holding a time; GDT_NONE would clear the picker instead.
    SendMessageA(Item(id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
}

}  // namespace quillmere::win32
