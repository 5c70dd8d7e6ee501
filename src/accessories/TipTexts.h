#pragma once

// The texts of the tip of the day, shown alike by both programs.
namespace quillmere::tips::texts {

inline constexpr char kTitle[] = "Tip of the Day";
inline constexpr char kDefaultHeader[] = "Did you know...";
inline constexpr char kMissingHeader[] = "Oops!";
inline constexpr char kMissingFile[] = "Tips file does not exist in the prescribed directory";
inline constexpr char kTroubleReading[] = "Trouble reading the tips file";
// A file of comments and blank lines only: said once instead of searched for ever.
inline constexpr char kNoTips[] = "The tips file holds no tips";

inline constexpr char kStartUpBox[] = "&At StartUp";
inline constexpr char kMoreButton[] = "Tell Me &More";
inline constexpr char kNextButton[] = "&Next Tip";
inline constexpr char kCloseButton[] = "&Close";

}  // namespace quillmere::tips::texts
