#include "hotkeys/HotKeyCommand.h"

#include <cstring>

namespace quillmere {
namespace {

// A word a shell takes as it is.
bool IsPlainWord(const std::string& word) {
    if (word.empty())
        return false;
    for (const char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           (c != '\0' && std::strchr("/._+,:=@%-", c) != nullptr);
        if (!plain)
            return false;
    }
    return true;
}

// In single quotes nothing is special but the closing quote, so a quote of the word's own
// closes the quotes, stands escaped, and opens them again.
std::string ShellQuoted(const std::string& word) {
    if (IsPlainWord(word))
        return word;
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

std::string ShellQuotedProgram(const std::string& program) { return ShellQuoted(program); }

std::string HotKeyCommand(const std::string& program, ActionCode code) {
    return ShellQuoted(program) + " " + std::to_string(code);
}

}  // namespace quillmere
