#pragma once

#include <windows.h>

#include <string>

#include "base/Moment.h"

namespace quillmere::win32 {

// A modal dialog made from a template of the program's resources. Subclasses answer the
// messages they need; everything else gets the dialog manager's default handling.
class CDialog {
public:
    explicit CDialog(int templateId) : templateId_(templateId) {}
    virtual ~CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog in its own message loop; the value given to End, or -1 when the
    // template could not be loaded. A null owner gives the dialog no owner.
    INT_PTR DoModal(HWND owner);
    // Closes the dialog with the result DoModal returns.
    void End(INT_PTR result);

    HWND Handle() const { return window_; }
    HWND Item(int id) const { return GetDlgItem(window_, id); }
    std::string ItemText(int id) const;
    void SetItemText(int id, const std::string& text);
    // A date-time picker's value, to the second, and setting it.
    Moment PickerTime(int id) const;
    void SetPickerTime(int id, const Moment& moment);

    // The module whose resources hold the templates: the program, or a test executable
    // with the same resources linked in.
    static HINSTANCE ResourceModule();

protected:
    // Puts the dialog in the middle of its owner, or of the owner's screen while the owner
    // is hidden or minimized, and keeps it on that screen's work area.
    void CenterOnOwner();
    // WM_INITDIALOG; true lets the dialog manager set the focus.
    virtual bool OnInitDialog() { return true; }
    // WM_COMMAND from a control or a key. The default ends the dialog on IDOK and IDCANCEL.
    virtual void OnCommand(int id, int notifyCode);
    virtual void OnTimer(UINT_PTR /*timerId*/) {}
    // Any other message; true when handled, with its result in *result (for WM_CTLCOLOR*
    // messages, the brush).
    virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, INT_PTR* /*result*/) {
        return false;
    }

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    int templateId_;
    HWND window_ = nullptr;
};

}  // namespace quillmere::win32
