#pragma once

// Top-level windows of the test's own, of any class it names, each recording the messages
// that reach it, and a PostMessageA for the machine-call table that delivers only to them:
// a window of another process is recorded as "foreign" and never gets the message.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quillmere::test {

class OwnWindows {
public:
    using Clock = std::chrono::steady_clock;
    struct Post {
        std::string text;  // "<message> <window's name> <wParam> <lParam>"
        Clock::time_point at;
    };

    OwnWindows() { current_ = this; }
    ~OwnWindows() {
        for (const auto& window : names_)
            DestroyWindow(window.first);
        for (const std::string& name : classes_)
            UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
        current_ = nullptr;
    }
    OwnWindows(const OwnWindows&) = delete;
    OwnWindows& operator=(const OwnWindows&) = delete;

    // A top-level window of the class (registered on first use), hidden unless visible.
    // With an owner it is a pop-up of that window.
    HWND Create(const std::string& className, const std::string& name, bool visible = false, HWND owner = nullptr) {
        if (classes_.insert(className).second) {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = &Procedure;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.lpszClassName = className.c_str();
            RegisterClassA(&windowClass);
        }
        const DWORD style = (owner ? WS_POPUP : WS_OVERLAPPEDWINDOW) | (visible ? WS_VISIBLE : 0);
        const HWND window = CreateWindowExA(0, className.c_str(), name.c_str(), style, 0, 0, 100, 100, owner, nullptr,
                                            GetModuleHandleA(nullptr), nullptr);
        if (window)
            names_[window] = name;
        return window;
    }

    std::vector<std::string> Seen(HWND window) const {
        const auto found = seen_.find(window);
        return found == seen_.end() ? std::vector<std::string>{} : found->second;
    }
    const std::vector<Post>& Posts() const { return posts_; }
    std::vector<std::string> PostTexts() const {
        std::vector<std::string> texts;
        for (const Post& post : posts_)
            texts.push_back(post.text);
        return texts;
    }

    // Dispatches the thread's messages until every message posted before has arrived:
    // posted messages of one thread come in order.
    void DeliverPosted() {
        const HWND marker = Create("QuillmereTestMarker", "marker");
        PostMessageA(marker, WM_APP, 0, 0);
        for (int i = 0; i < 1000 && Seen(marker).empty(); ++i) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
            if (Seen(marker).empty())
                Sleep(5);
        }
        DestroyWindow(marker);
        names_.erase(marker);
        seen_.erase(marker);
    }

    static BOOL WINAPI PostMessageToOwn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        OwnWindows* self = current_;
        if (!self)
            return TRUE;
        const auto name = self->names_.find(window);
        const bool own = name != self->names_.end();
        self->posts_.push_back({Describe(message, wParam, lParam, own ? name->second : "foreign"), Clock::now()});
        return own ? PostMessageA(window, message, wParam, lParam) : TRUE;
    }

private:
    // "<message> <window's name> <wParam in hex> <lParam>".
    static std::string Describe(UINT message, WPARAM wParam, LPARAM lParam, const std::string& window) {
        std::string name = std::to_string(message);
        if (message == WM_CLOSE)
            name = "WM_CLOSE";
        else if (message == WM_SYSCOMMAND)
            name = "WM_SYSCOMMAND";
        else if (message == WM_USER)
            name = "WM_USER";
        char parameter[32];
        std::snprintf(parameter, sizeof parameter, "0x%llX", static_cast<unsigned long long>(wParam));
        return name + " " + window + " " + parameter + " " + std::to_string(static_cast<long long>(lParam));
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Recorded only: a window that closed could not be asked again, and the monitor of
        // the machine running the tests stays as it is.
        const bool recorded = message == WM_CLOSE || message == WM_USER || message == WM_APP ||
                              (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MONITORPOWER);
        if (!recorded)
            return DefWindowProcA(window, message, wParam, lParam);
        if (current_) {
            const auto name = current_->names_.find(window);
            current_->seen_[window].push_back(
                Describe(message, wParam, lParam, name != current_->names_.end() ? name->second : "?"));
        }
        return 0;
    }

    static inline OwnWindows* current_ = nullptr;
    std::set<std::string> classes_;
    std::map<HWND, std::string> names_;
    std::map<HWND, std::vector<std::string>> seen_;
    std::vector<Post> posts_;
};

}  // namespace quillmere::test
