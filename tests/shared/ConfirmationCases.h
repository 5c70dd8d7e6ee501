#pragma once

#include <optional>

// The cases both countdown dialogs (Qt and Win32) are run through.
namespace quillmere::test {

// Lengths counted from opening to the end.
inline constexpr int kCountdownLengths[] = {0, 1, 3};

// The stored length and the length the dialog counts and shows.
struct StoredLengthCase {
    std::optional<int> stored;
    int used;
};
inline const StoredLengthCase kStoredLengthCases[] = {{std::nullopt, 15}, {7, 7}, {0, 0}, {-1, 15}, {5000, 15}};

// The ways a user ends the dialog, and whether the action then runs.
enum class ConfirmationEnd { DoItNow, Enter, EnterInSecondsBox, Cancel, Escape, CloseBox };
struct EndCase {
    const char* how;
    ConfirmationEnd end;
    bool accepted;
};
inline const EndCase kEndCases[] = {
    {"Do It Now", ConfirmationEnd::DoItNow, true},
    {"Enter", ConfirmationEnd::Enter, true},
    {"Enter in the seconds box", ConfirmationEnd::EnterInSecondsBox, true},
    {"Cancel", ConfirmationEnd::Cancel, false},
    {"Escape", ConfirmationEnd::Escape, false},
    {"close box", ConfirmationEnd::CloseBox, false},
};

}  // namespace quillmere::test
