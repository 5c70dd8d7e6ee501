#include "platform/linux/SoundEffectPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "qt/LocalText.h"

quillmere::ISoundPlayer* quillmere_sound_player_new() { return new quillmere::CSoundEffectPlayer(); }

namespace quillmere {

CSoundEffectPlayer::CSoundEffectPlayer() = default;

CSoundEffectPlayer::~CSoundEffectPlayer() = default;

void CSoundEffectPlayer::PlayFileAsync(const std::string& path) {
    // Asked each time: a sound server or a headset can come and go while the program runs.
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return;
    effect_.reset();
    effect_ = std::make_unique<QSoundEffect>(output);
    effect_->setSource(QUrl::fromLocalFile(QFileInfo(FromLocal(path)).absoluteFilePath()));
    // Starts once the sample has loaded; a file that does not decode ends in the effect's
    // error state, which nobody waits on.
    effect_->play();
}

}  // namespace quillmere
