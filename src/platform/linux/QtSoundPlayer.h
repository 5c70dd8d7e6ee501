#pragma once

#include <memory>
#include <string>

#include "schedule/ISoundPlayer.h"

class QSoundEffect;

namespace quillmere {

// Plays a .wav through the sound server with QSoundEffect and returns at once; loading
// and playing happen in Qt's event loop. A new sound stops the one still playing. A
// missing file, or a machine with no audio output, plays nothing and says nothing.
// Lives on the UI thread and goes before the application object.
class CQtSoundPlayer : public ISoundPlayer {
public:
    CQtSoundPlayer();
    ~CQtSoundPlayer() override;
    CQtSoundPlayer(const CQtSoundPlayer&) = delete;
    CQtSoundPlayer& operator=(const CQtSoundPlayer&) = delete;

    void PlayFileAsync(const std::string& path) override;

private:
    // Kept alive until the next sound or the end of the player: a destroyed effect stops.
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace quillmere
