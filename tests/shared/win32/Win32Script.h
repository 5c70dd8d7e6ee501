#pragma once

// Message boxes answered in the user's place, and small readers of Win32 controls.

#include <windows.h>

#include <commctrl.h>

#include <deque>
#include <string>
#include <vector>

#include "win32/MessageBox.h"

namespace quillmere::test {

class ScriptedBoxes : public win32::IMessageBoxScript {
public:
    ScriptedBoxes() { win32::CMessageBox::SetScript(this); }
    ~ScriptedBoxes() override { win32::CMessageBox::SetScript(nullptr); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    int Next(const win32::MessageBoxRequest& request) override {
        seen.push_back(request);
        if (answers.empty())
            return (request.style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : seen)
            texts.push_back(box.text);
        return texts;
    }

    std::deque<int> answers;
    std::vector<win32::MessageBoxRequest> seen;
};

inline std::string WindowText(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string ListBoxLine(HWND list, int line) {
    const auto length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
    if (length < 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

inline std::string ListViewCell(HWND list, int row, int column) {
    char text[512] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

}  // namespace quillmere::test
