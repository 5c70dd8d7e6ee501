#pragma once

#include <Qt>
#include <optional>

namespace quillmere {

// Hot keys are stored as Windows virtual-key codes on every platform, so that a settings
// file means the same everywhere. These translate between them and Qt's keys, as a US
// keyboard lays them out: the shifted symbols of the digit and punctuation keys give the
// codes of their keys, and the keypad's keys carry Qt's keypad modifier.

struct QtKey {
    int key = 0;
    bool keypad = false;
};

namespace vk {

struct Pair {
    unsigned code;
    int key;
};

// The keys outside the letters, digits, keypad and function keys; the first pair of a
// code is the key it shows as.
inline constexpr Pair kNamedKeys[] = {
    {0x08, Qt::Key_Backspace},
    {0x09, Qt::Key_Tab},
    {0x09, Qt::Key_Backtab},
    {0x0D, Qt::Key_Return},
    {0x0D, Qt::Key_Enter},
    {0x13, Qt::Key_Pause},
    {0x1B, Qt::Key_Escape},
    {0x20, Qt::Key_Space},
    {0x21, Qt::Key_PageUp},
    {0x22, Qt::Key_PageDown},
    {0x23, Qt::Key_End},
    {0x24, Qt::Key_Home},
    {0x25, Qt::Key_Left},
    {0x26, Qt::Key_Up},
    {0x27, Qt::Key_Right},
    {0x28, Qt::Key_Down},
    {0x2C, Qt::Key_Print},
    {0x2D, Qt::Key_Insert},
    {0x2E, Qt::Key_Delete},
    // The US punctuation keys, unshifted first.
    {0xBA, Qt::Key_Semicolon},
    {0xBA, Qt::Key_Colon},
    {0xBB, Qt::Key_Equal},
    {0xBB, Qt::Key_Plus},
    {0xBC, Qt::Key_Comma},
    {0xBC, Qt::Key_Less},
    {0xBD, Qt::Key_Minus},
    {0xBD, Qt::Key_Underscore},
    {0xBE, Qt::Key_Period},
    {0xBE, Qt::Key_Greater},
    {0xBF, Qt::Key_Slash},
    {0xBF, Qt::Key_Question},
    {0xC0, Qt::Key_QuoteLeft},
    {0xC0, Qt::Key_AsciiTilde},
    {0xDB, Qt::Key_BracketLeft},
    {0xDB, Qt::Key_BraceLeft},
    {0xDC, Qt::Key_Backslash},
    {0xDC, Qt::Key_Bar},
    {0xDD, Qt::Key_BracketRight},
    {0xDD, Qt::Key_BraceRight},
    {0xDE, Qt::Key_Apostrophe},
    {0xDE, Qt::Key_QuoteDbl},
};

// The digits' shifted symbols, for 0 to 9.
inline constexpr int kShiftedDigits[] = {Qt::Key_ParenRight, Qt::Key_Exclam,   Qt::Key_At,          Qt::Key_NumberSign,
                                         Qt::Key_Dollar,     Qt::Key_Percent,  Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                         Qt::Key_Asterisk,   Qt::Key_ParenLeft};

// The keypad's keys after its digits (VK_MULTIPLY 0x6A to VK_DIVIDE 0x6F).
inline constexpr Pair kKeypadKeys[] = {
    {0x6A, Qt::Key_Asterisk}, {0x6B, Qt::Key_Plus},   {0x6C, Qt::Key_Comma},
    {0x6D, Qt::Key_Minus},    {0x6E, Qt::Key_Period}, {0x6F, Qt::Key_Slash},
};

inline constexpr unsigned kDigit0 = 0x30;
inline constexpr unsigned kLetterA = 0x41;
inline constexpr unsigned kNumpad0 = 0x60;
inline constexpr unsigned kF1 = 0x70;
inline constexpr int kFunctionKeys = 24;

}  // namespace vk

// The virtual-key code of a key; 0 for a key the table does not know (modifiers alone
// among them).
inline unsigned VirtualKeyFromQtKey(int key, bool keypad) {
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return vk::kNumpad0 + static_cast<unsigned>(key - Qt::Key_0);
        for (const vk::Pair& pair : vk::kKeypadKeys) {
            if (pair.key == key)
                return pair.code;
        }
        // Without Num Lock the keypad gives the navigation keys, as Windows does too.
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return vk::kLetterA + static_cast<unsigned>(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return vk::kDigit0 + static_cast<unsigned>(key - Qt::Key_0);
    for (unsigned digit = 0; digit < 10; ++digit) {
        if (vk::kShiftedDigits[digit] == key)
            return vk::kDigit0 + digit;
    }
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + vk::kFunctionKeys)
        return vk::kF1 + static_cast<unsigned>(key - Qt::Key_F1);
    for (const vk::Pair& pair : vk::kNamedKeys) {
        if (pair.key == key)
            return pair.code;
    }
    return 0;
}

// The Qt key a virtual-key code shows as; none for a code the table does not know.
inline std::optional<QtKey> QtKeyFromVirtualKey(unsigned code) {
    if (code >= vk::kLetterA && code < vk::kLetterA + 26)
        return QtKey{Qt::Key_A + static_cast<int>(code - vk::kLetterA), false};
    if (code >= vk::kDigit0 && code < vk::kDigit0 + 10)
        return QtKey{Qt::Key_0 + static_cast<int>(code - vk::kDigit0), false};
    if (code >= vk::kNumpad0 && code < vk::kNumpad0 + 10)
        return QtKey{Qt::Key_0 + static_cast<int>(code - vk::kNumpad0), true};
    for (const vk::Pair& pair : vk::kKeypadKeys) {
        if (pair.code == code)
            return QtKey{pair.key, true};
    }
    if (code >= vk::kF1 && code < vk::kF1 + vk::kFunctionKeys)
        return QtKey{Qt::Key_F1 + static_cast<int>(code - vk::kF1), false};
    for (const vk::Pair& pair : vk::kNamedKeys) {
        if (pair.code == code)
            return QtKey{pair.key, false};
    }
    return std::nullopt;
}

}  // namespace quillmere
