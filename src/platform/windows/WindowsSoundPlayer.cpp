#include "platform/windows/WindowsSoundPlayer.h"

#include <windows.h>

#include <mmsystem.h>

namespace quillmere {

void CWindowsSoundPlayer::PlayFileAsync(const std::string& path) {
    // An empty name would stop the sound playing now instead of starting one.
    if (path.empty())
        return;
    PlaySoundA(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

}  // namespace quillmere
