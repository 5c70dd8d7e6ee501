#pragma once

namespace quillmere::mb {

// Message box styles and results, with the values the program has always stored and
// compared against.
inline constexpr unsigned kOk = 0x00000000;
inline constexpr unsigned kYesNo = 0x00000004;
inline constexpr unsigned kIconHand = 0x00000010;
inline constexpr unsigned kIconQuestion = 0x00000020;
inline constexpr unsigned kIconWarning = 0x00000030;
inline constexpr unsigned kIconInformation = 0x00000040;
inline constexpr unsigned kButtonMask = 0x0000000F;
inline constexpr unsigned kIconMask = 0x000000F0;

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

}  // namespace quillmere::mb
