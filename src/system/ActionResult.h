#pragma once

#include <string>
#include <utility>

namespace quillmere {

// What became of one action that was asked for: what a second start that handed it on
// reports to its caller.
struct ActionResult {
    enum class Outcome {
        Done,       // carried out, or taken by the system (or nothing was there to do)
        Cancelled,  // stopped by the user in its countdown or its dialog
        Refused,    // the system or the desktop would not do it
    };

    Outcome outcome = Outcome::Done;
    // For a refusal: one line for the user, with the system's own words where it gave any.
    std::string reason;

    static ActionResult Cancelled() { return {Outcome::Cancelled, {}}; }
    static ActionResult Refused(std::string reason) { return {Outcome::Refused, std::move(reason)}; }
};

}  // namespace quillmere
