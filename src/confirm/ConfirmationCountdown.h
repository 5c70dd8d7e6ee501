#pragma once

#include <optional>
#include <string>

namespace quillmere {

// The countdown of the confirmation dialog, one tick a second after opening: tick k
// (1..N) fills the bar to k and names the N - k + 1 seconds still to go; the tick after
// the N-th ends the dialog with OK, N + 1 seconds after opening.
class CConfirmationCountdown {
public:
    static constexpr int kMaxDuration = 3600;

    CConfirmationCountdown(std::string actionName, int durationSeconds);

    // Runs every tick due by this many whole seconds since opening; ticks already run
    // are not run again.
    void AdvanceTo(long long elapsedSeconds);

    int Duration() const { return duration_; }
    int Progress() const { return progress_; }
    int RemainingSeconds() const { return remaining_; }
    const std::string& StatusText() const { return statusText_; }
    bool Finished() const { return finished_; }

    // The bar's top: at least 1, as an empty range shows a busy bar instead of a full one.
    int BarMaximum() const { return duration_ > 0 ? duration_ : 1; }

    // A stored duration outside 0..3600 (a hand-edited setting) reads as the default:
    // clamped, -1 would become 0 and perform the action one second after opening.
    static int DurationFromSetting(int seconds);

    // The seconds box's text as a length to store, or nothing for a box being typed in
    // that holds no length yet (empty, not digits, past 3600).
    static std::optional<int> SecondsNextTimeFromText(const std::string& text);

    // Do It Now reads the seconds box as an integer field is read: text that is no integer
    // (an emptied box among them) is refused with this message, and the dialog stays open
    // without counting. Empty for a box that reads.
    static std::string DoItNowRefusal(const std::string& secondsText);

    // "<title> - Action Confirmation".
    static std::string Caption();

    // Milliseconds from elapsedMs to the next tick boundary, at least 1: a timer that
    // fired early, or late, is re-armed to the boundary and so never drifts.
    static long long DelayToNextTick(long long elapsedMs, int tickMs);

private:
    void Tick();

    std::string actionName_;
    int duration_;
    int remaining_;
    int progress_ = 0;
    long long ticks_ = 0;
    bool finished_ = false;
    std::string statusText_;
};

}  // namespace quillmere
