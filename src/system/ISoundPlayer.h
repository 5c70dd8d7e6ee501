#pragma once

#include <string>

namespace quillmere {

// Starts playing a sound file and returns at once; the sound plays on while the caller
// goes ahead. A file that cannot be played, or a machine without sound, is the player's
// business: nothing is reported.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlayFileAsync(const std::string& path) = 0;
};

}  // namespace quillmere
