#pragma once

#include <string>
#include <utility>

namespace quillmere {

// What the desktop made of a request it answers at once (the monitor, the screen saver,
// closing windows through the window manager): taken, or refused with an error code (the
// README's table) and the service's own words.
struct RequestOutcome {
    unsigned error = 0;
    std::string words;

    bool Taken() const { return error == 0; }
    static RequestOutcome Refused(unsigned error, std::string words) { return {error, std::move(words)}; }
};

}  // namespace quillmere
