#pragma once

// A dialog from its template run in its own modal loop, with a script that runs inside
// that loop before the dialog is first shown. The dialog ends after the script, with
// IDABORT, unless the script ended it, or posted what ends it, first.

#include <windows.h>

#include <functional>
#include <utility>

namespace quillmere::test {

template <class Dialog>
class Driven : public Dialog {
public:
    using Dialog::Dialog;

    INT_PTR Run(std::function<void(Driven&)> script) {
        script_ = std::move(script);
        return this->DoModal(nullptr);
    }
    void Click(int id) { SendMessageA(this->Item(id), BM_CLICK, 0, 0); }
    bool Visible(int id) const { return IsWindowVisible(this->Item(id)) != FALSE; }
    bool Enabled(int id) const { return IsWindowEnabled(this->Item(id)) != FALSE; }
    LONG_PTR Style(int id) const { return GetWindowLongPtrA(this->Item(id), GWL_STYLE); }

protected:
    static constexpr UINT kRunScript = WM_APP + 7;
    static constexpr UINT kEndScript = WM_APP + 8;

    bool OnInitDialog() override {
        const bool focus = Dialog::OnInitDialog();
        PostMessageA(this->Handle(), kRunScript, 0, 0);
        return focus;
    }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        if (message == kRunScript) {
            if (script_)
                script_(*this);
            // After whatever the script posted.
            PostMessageA(this->Handle(), kEndScript, 0, 0);
            return true;
        }
        if (message == kEndScript) {
            this->End(IDABORT);
            return true;
        }
        return Dialog::OnMessage(message, wParam, lParam, result);
    }

private:
    std::function<void(Driven&)> script_;
};

}  // namespace quillmere::test
