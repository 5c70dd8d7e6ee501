#pragma once

#include <optional>
#include <string>

namespace quillmere {

// Turns the monitors off or on through a wlroots compositor's output power management
// (sway and the others that offer zwlr_output_power_manager_v1), every output at once.
// Each use opens a connection of its own and closes it after: the compositor gives one
// client at a time the control of an output.
class CWlrOutputPower {
public:
    struct Outcome {
        // 0 when every output is in the mode asked for; else the error code of the refusal
        // (the README's numbers), with the compositor's answer in words.
        unsigned error = 0;
        std::string words;
    };

    // The compositor offers output power management and has an output to use it on.
    bool Offered();
    // Nothing when the compositor does not offer it (another route may); else what became
    // of the request, known once the compositor reported every output's new mode, or
    // refused, or did not answer in time.
    std::optional<Outcome> Set(bool on);

    // How long the compositor has to report an output's new mode.
    static constexpr int kModeTimeoutMs = 2000;
};

}  // namespace quillmere
