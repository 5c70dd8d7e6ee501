#pragma once

#include <memory>
#include <string>

#include <QString>

#include "system/ISoundPlayer.h"

namespace quillmere {

// Plays a .wav through the sound server and returns at once. The playing itself is the
// sound module's (CSoundEffectPlayer, over Qt Multimedia), loaded at the first sound that
// names a readable file: a program that never plays one never maps Qt Multimedia nor the
// sound server's libraries. A missing file, a module that cannot be loaded, or a machine
// with no audio output plays nothing and says nothing.
// Lives on the UI thread and goes before the application object.
class CQtSoundPlayer : public ISoundPlayer {
public:
    // The module installed with the program (DefaultModulePath), or the one named.
    CQtSoundPlayer();
    explicit CQtSoundPlayer(const QString& modulePath);
    ~CQtSoundPlayer() override;
    CQtSoundPlayer(const CQtSoundPlayer&) = delete;
    CQtSoundPlayer& operator=(const CQtSoundPlayer&) = delete;

    void PlayFileAsync(const std::string& path) override;

    // quillmere_sound.so among the platform's modules (CPlatformModule).
    static QString DefaultModulePath();

private:
    // The module's player, or null before the first sound and after a failed load.
    ISoundPlayer* Player();

    QString modulePath_;  // empty: DefaultModulePath, found at the first sound
    bool loadTried_ = false;
    std::unique_ptr<ISoundPlayer> player_;
};

}  // namespace quillmere
