#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "system/IDesktopLaunchers.h"
#include "system/IHotKeys.h"

namespace quillmere::test {

// Hot keys as the system would hold them: a combination held by anyone (this program or
// another, in taken) cannot be registered again; one in failing the desktop's service does
// not take; with available false the desktop offers none.
class FakeHotKeys : public IHotKeys {
public:
    void SetMainWindow(std::uintptr_t window) override { mainWindow = window; }
    void SetHandler(std::function<void(int id)> h) override { handler = std::move(h); }
    bool Available() const override { return available; }
    HotKeyResult Register(int id, const HotKeyCombination& combination) override {
        events.push_back("register " + std::to_string(id) + " " + std::to_string(combination.virtualKey) + "/" +
                         std::to_string(combination.modifiers));
        const auto key = std::make_pair(combination.virtualKey, combination.modifiers);
        if (!available || failing.count(key))
            return HotKeyResult::Failed;
        if (taken.count(key))
            return HotKeyResult::Taken;
        for (const auto& [heldId, held] : registered) {
            if (held == combination)
                return HotKeyResult::Taken;
        }
        registered[id] = combination;
        return HotKeyResult::Registered;
    }
    void Unregister(int id) override {
        events.push_back("unregister " + std::to_string(id));
        registered.erase(id);
    }
    void Press(int id) const {
        if (handler)
            handler(id);
    }

    std::uintptr_t mainWindow = 0;
    std::function<void(int)> handler;
    std::map<int, HotKeyCombination> registered;
    bool available = true;
    // Combinations another program holds.
    std::set<std::pair<unsigned, unsigned>> taken;
    // Combinations the desktop's service fails to take.
    std::set<std::pair<unsigned, unsigned>> failing;
    std::vector<std::string> events;
};

// Records the launchers made; the test decides whether the system can make them.
class FakeDesktopLaunchers : public IDesktopLaunchers {
public:
    bool Begin() override {
        events.push_back("begin");
        return canBegin;
    }
    void End() override { events.push_back("end"); }
    bool Create(const DesktopShortcut& shortcut) override {
        events.push_back("create " + shortcut.name);
        if (!canCreate)
            return false;
        made.push_back(shortcut);
        return true;
    }

    bool canBegin = true;
    bool canCreate = true;
    std::vector<DesktopShortcut> made;
    std::vector<std::string> events;
};

}  // namespace quillmere::test
