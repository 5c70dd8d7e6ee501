#pragma once

namespace quillmere {

// When a new entry falls due: the add/edit dialog's radio group, stored as
// "SelectedActionType" with these numbers.
enum class TimingKind : int { None = -1, After = 0, At = 1, Range = 2 };

// A stored or handed-in number that is no kind reads as none.
TimingKind TimingKindFromInt(int value);

}  // namespace quillmere
