/*
 * Shows message boxes through Ask, which hands the request to an installed script and otherwise to
 * MessageBoxA; Warn and Inform fill in a request and go the same way.
 */
#include "win32/MessageBox.h"

#include "settings/AppTitle.h"

namespace quillmere::win32 {
namespace {

// Held but not owned: the script has to outlive its use, until SetScript replaces it or clears it
// with null.
IMessageBoxScript* g_script = nullptr;

}  // namespace

int CMessageBox::Ask(const MessageBoxRequest& request) {
    if (g_script)
        return g_script->Next(request);
    return MessageBoxA(request.owner, request.text.c_str(), request.title.c_str(), request.style);
}

void CMessageBox::Warn(HWND owner, const std::string& text) {
    MessageBoxRequest box;
    box.owner = owner;
    box.title = kAppTitle;
    box.text = text;
    box.style = MB_OK | MB_ICONWARNING;
    Ask(box);
}

void CMessageBox::Inform(HWND owner, const std::string& text) {
    MessageBoxRequest box;
    box.owner = owner;
    box.title = kAppTitle;
    box.text = text;
    box.style = MB_OK | MB_ICONINFORMATION;
    Ask(box);
}

void CMessageBox::SetScript(IMessageBoxScript* script) { g_script = script; }

}  // namespace quillmere::win32
