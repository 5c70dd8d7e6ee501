/*
 * Translates Windows virtual-key codes into X11 keysyms and their names. Both public functions go
 * through KeySymOf, so the value and the name for a code come from the same entry. It computes
 * digits, letters, keypad digits and function keys from their offset in a run of codes, and
 * searches kNamedKeys for the rest. The tables are constant and no state is kept between calls.
 */
#include "platform/linux/VirtualKeySymbols.h"

namespace quillmere {
namespace {

// The name points to a string literal, so copies of the struct may be passed around freely.
struct KeyPair {
    unsigned virtualKey;
    std::uint32_t keySym;
    const char* name;
};

// The keys with no run of codes to compute them from; keysym values and names from
// X11/keysymdef.h.
constexpr KeyPair kNamedKeys[] = {
    {0x08, 0xff08, "BackSpace"},     // VK_BACK
    {0x09, 0xff09, "Tab"},           // VK_TAB
    {0x0D, 0xff0d, "Return"},        // VK_RETURN
    {0x13, 0xff13, "Pause"},         // VK_PAUSE
    {0x1B, 0xff1b, "Escape"},        // VK_ESCAPE
    {0x20, 0x0020, "space"},         // VK_SPACE
    {0x21, 0xff55, "Prior"},         // VK_PRIOR
    {0x22, 0xff56, "Next"},          // VK_NEXT
    {0x23, 0xff57, "End"},           // VK_END
    {0x24, 0xff50, "Home"},          // VK_HOME
    {0x25, 0xff51, "Left"},          // VK_LEFT
    {0x26, 0xff52, "Up"},            // VK_UP
    {0x27, 0xff53, "Right"},         // VK_RIGHT
    {0x28, 0xff54, "Down"},          // VK_DOWN
    {0x2C, 0xff61, "Print"},         // VK_SNAPSHOT
    {0x2D, 0xff63, "Insert"},        // VK_INSERT
    {0x2E, 0xffff, "Delete"},        // VK_DELETE
    {0x5D, 0xff67, "Menu"},          // VK_APPS
    {0x6A, 0xffaa, "KP_Multiply"},   // VK_MULTIPLY
    {0x6B, 0xffab, "KP_Add"},        // VK_ADD
    {0x6C, 0xffac, "KP_Separator"},  // VK_SEPARATOR
    {0x6D, 0xffad, "KP_Subtract"},   // VK_SUBTRACT
    {0x6E, 0xffae, "KP_Decimal"},    // VK_DECIMAL
    {0x6F, 0xffaf, "KP_Divide"},     // VK_DIVIDE
    {0xBA, 0x003b, "semicolon"},     // VK_OEM_1
    {0xBB, 0x003d, "equal"},         // VK_OEM_PLUS
    {0xBC, 0x002c, "comma"},         // VK_OEM_COMMA
    {0xBD, 0x002d, "minus"},         // VK_OEM_MINUS
    {0xBE, 0x002e, "period"},        // VK_OEM_PERIOD
    {0xBF, 0x002f, "slash"},         // VK_OEM_2
    {0xC0, 0x0060, "grave"},         // VK_OEM_3
    {0xDB, 0x005b, "bracketleft"},   // VK_OEM_4
    {0xDC, 0x005c, "backslash"},     // VK_OEM_5
    {0xDD, 0x005d, "bracketright"},  // VK_OEM_6
    {0xDE, 0x0027, "apostrophe"},    // VK_OEM_7
};

// Each of these four tables is indexed by the offset from the first code of its run, so its length
// and order must match the range tested in KeySymOf.
const char* const kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const kLetterNames[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
const char* const kKeypadNames[] = {"KP_0", "KP_1", "KP_2", "KP_3", "KP_4", "KP_5", "KP_6", "KP_7", "KP_8", "KP_9"};
const char* const kFunctionNames[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                      "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                      "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};

// The runs are tested before the table, so an entry in kNamedKeys for a code inside a run would
// not be reached.
std::optional<KeyPair> KeySymOf(unsigned virtualKey) {
    if (virtualKey >= '0' && virtualKey <= '9')  // the digits' keysyms are their ASCII codes
        return KeyPair{virtualKey, virtualKey, kDigitNames[virtualKey - '0']};
    // The code is the upper-case letter but the keysym is the lower-case one: 0x43 ('C') gives
    // 0x63 and "c". A lower-case character must not be passed in, as 0x61 ('a') falls into the
    // keypad run below and gives KP_1.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return KeyPair{virtualKey, virtualKey - 'A' + 'a', kLetterNames[virtualKey - 'A']};
    // For example, 0x65 has offset 5 and gives 0xffb5 and "KP_5".
    if (virtualKey >= 0x60 && virtualKey <= 0x69)  // VK_NUMPAD0..9: KP_0..KP_9
        return KeyPair{virtualKey, 0xffb0 + (virtualKey - 0x60), kKeypadNames[virtualKey - 0x60]};
    // For example, 0x74 has offset 4 and gives 0xffc2 and "F5"; the last code, 0x87, has offset 23
    // and gives 0xffd5 and "F24".
    if (virtualKey >= 0x70 && virtualKey <= 0x87)  // VK_F1..VK_F24: F1..F24
        return KeyPair{virtualKey, 0xffbe + (virtualKey - 0x70), kFunctionNames[virtualKey - 0x70]};
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.virtualKey == virtualKey)
            return pair;
    }
    // Codes in neither a run nor the table end here, 0 among them.
    return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> KeySymForVirtualKey(unsigned virtualKey) {
    if (const std::optional<KeyPair> key = KeySymOf(virtualKey))
        return key->keySym;
    return std::nullopt;
}

// The pointer outlives the local key because it leads to a literal; the caller must not free it,
// and must expect null for an unknown code.
const char* KeySymNameForVirtualKey(unsigned virtualKey) {
    if (const std::optional<KeyPair> key = KeySymOf(virtualKey))
        return key->name;
    return nullptr;
}

}  // namespace quillmere
