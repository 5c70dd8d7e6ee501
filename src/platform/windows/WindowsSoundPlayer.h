#pragma once

#include "system/ISoundPlayer.h"

namespace quillmere {

// PlaySoundA with a file name, asynchronously; a file that cannot be played stays silent
// rather than playing the system's default sound.
class CWindowsSoundPlayer : public ISoundPlayer {
public:
    void PlayFileAsync(const std::string& path) override;
};

}  // namespace quillmere
