#include "platform/linux/QtSoundPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include "platform/linux/SoundEffectPlayer.h"
#include "qt/LocalText.h"

namespace quillmere {

CQtSoundPlayer::CQtSoundPlayer() = default;

CQtSoundPlayer::CQtSoundPlayer(const QString& modulePath) : modulePath_(modulePath) {}

CQtSoundPlayer::~CQtSoundPlayer() = default;

QString CQtSoundPlayer::DefaultModulePath() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(QUILLMERE_SOUND_MODULE);
}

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
    // Never unloaded: Qt Multimedia keeps objects of its own for the rest of the run.
    QLibrary module(modulePath_.isEmpty() ? DefaultModulePath() : modulePath_);
    using Entry = ISoundPlayer* (*)();
    if (const auto entry = reinterpret_cast<Entry>(module.resolve(QUILLMERE_SOUND_ENTRY)))
        player_.reset(entry());
    return player_.get();
}

}  // namespace quillmere
