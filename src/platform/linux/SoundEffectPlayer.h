#pragma once

#include <memory>
#include <string>

#include "system/ISoundPlayer.h"

class QSoundEffect;

// The entry point of the sound module: a new player, owned by the caller. Looked up by
// name once the module is loaded (CQtSoundPlayer).
#define QUILLMERE_SOUND_ENTRY "quillmere_sound_player_new"
extern "C" __attribute__((visibility("default"))) quillmere::ISoundPlayer* quillmere_sound_player_new();

namespace quillmere {

// Plays a .wav through the sound server with QSoundEffect; loading and playing happen in
// Qt's event loop. A new sound stops the one still playing. A machine with no audio output
// plays nothing and says nothing. Lives in the sound module, so that Qt Multimedia and the
// sound server's libraries are loaded only when a sound is first played.
class CSoundEffectPlayer : public ISoundPlayer {
public:
    CSoundEffectPlayer();
    ~CSoundEffectPlayer() override;
    CSoundEffectPlayer(const CSoundEffectPlayer&) = delete;
    CSoundEffectPlayer& operator=(const CSoundEffectPlayer&) = delete;

    // The path names a readable file (CQtSoundPlayer checks).
    void PlayFileAsync(const std::string& path) override;

private:
    // Kept alive until the next sound or the end of the player: a destroyed effect stops.
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace quillmere
