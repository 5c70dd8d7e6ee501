#include "platform/linux/QtSoundPlayer.h"

#include <QFileInfo>

#include "platform/linux/PlatformModule.h"
#include "platform/linux/SoundEffectPlayer.h"
#include "qt/LocalText.h"

namespace quillmere {

CQtSoundPlayer::CQtSoundPlayer() = default;

CQtSoundPlayer::CQtSoundPlayer(const QString& modulePath) : modulePath_(modulePath) {}

CQtSoundPlayer::~CQtSoundPlayer() = default;

QString CQtSoundPlayer::DefaultModulePath() { return CPlatformModule::PathOf("quillmere_sound.so"); }

void CQtSoundPlayer::PlayFileAsync(const std::string& path) {
    if (path.empty())
        return;
    const QFileInfo file(FromLocal(path));
    if (!file.isFile() || !file.isReadable())
        return;
    if (ISoundPlayer* player = Player())
        player->PlayFileAsync(path);
}

ISoundPlayer* CQtSoundPlayer::Player() {
    if (loadTried_)
        return player_.get();
    loadTried_ = true;
    using Entry = ISoundPlayer* (*)();
    if (const auto entry = reinterpret_cast<Entry>(
            CPlatformModule::Resolve(modulePath_.isEmpty() ? DefaultModulePath() : modulePath_, QUILLMERE_SOUND_ENTRY)))
        player_.reset(entry());
    return player_.get();
}

}  // namespace quillmere
