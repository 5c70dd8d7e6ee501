#include "platform/linux/GnomeAccelerator.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "platform/linux/VirtualKeySymbols.h"

namespace quillmere {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The names GNOME takes for the same modifier, and for the same key.
std::string ModifierName(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower == "ctrl" || lower == "control" || lower == "primary")
        return "control";
    if (lower == "mod1")
        return "alt";
    if (lower == "mod4")
        return "super";
    return lower;
}

std::string KeyName(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower == "page_up")
        return "prior";
    if (lower == "page_down")
        return "next";
    if (lower == "kp_page_up")
        return "kp_prior";
    if (lower == "kp_page_down")
        return "kp_next";
    return lower;
}

struct Accelerator {
    std::set<std::string> modifiers;
    std::string key;

    bool operator==(const Accelerator& o) const { return modifiers == o.modifiers && key == o.key; }
};

std::optional<Accelerator> Parse(const std::string& text) {
    Accelerator accelerator;
    std::string::size_type at = 0;
    while (at < text.size() && text[at] == '<') {
        const std::string::size_type close = text.find('>', at);
        if (close == std::string::npos)
            return std::nullopt;
        accelerator.modifiers.insert(ModifierName(text.substr(at + 1, close - at - 1)));
        at = close + 1;
    }
    accelerator.key = KeyName(text.substr(at));
    if (accelerator.key.empty() || accelerator.key == "disabled")
        return std::nullopt;
    return accelerator;
}

}  // namespace

std::string GnomeAccelerator(const HotKeyCombination& combination) {
    const char* key = KeySymNameForVirtualKey(combination.virtualKey);
    if (!key)
        return std::string();
    std::string text;
    if (combination.modifiers & hotkey::kModShift)
        text += "<Shift>";
    if (combination.modifiers & hotkey::kModControl)
        text += "<Control>";
    if (combination.modifiers & hotkey::kModAlt)
        text += "<Alt>";
    if (combination.modifiers & hotkey::kModWin)
        text += "<Super>";
    return text + key;
}

bool SameAccelerator(const std::string& a, const std::string& b) {
    const std::optional<Accelerator> first = Parse(a);
    const std::optional<Accelerator> second = Parse(b);
    return first && second && *first == *second;
}

}  // namespace quillmere
