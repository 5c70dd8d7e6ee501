#pragma once

#include <cstdint>
#include <optional>

namespace quillmere {

// The X keysym of a Windows virtual-key code, as the key is labelled on a US keyboard
// (letters as their lower-case keysym, the punctuation keys as their unshifted sign).
// None for a code the program cannot offer as a hot key.
std::optional<std::uint32_t> KeySymForVirtualKey(unsigned virtualKey);
// The same keysym's name ("s", "F5", "KP_Add", "apostrophe"); null where there is none.
const char* KeySymNameForVirtualKey(unsigned virtualKey);

}  // namespace quillmere
