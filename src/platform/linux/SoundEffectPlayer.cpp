#include "platform/linux/QtSoundPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "qt/LocalText.h"

namespace quillmere {

CQtSoundPlayer::CQtSoundPlayer() = default;

CQtSoundPlayer::~CQtSoundPlayer() = default;

void CQtSoundPlayer::PlayFileAsync(const std::string& path) {
    if (path.empty())
        return;
    const QFileInfo file(FromLocal(path));
    if (!file.isFile() || !file.isReadable())
        return;
    // Asked each time: a sound server or a headset can come and go while the program runs.
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return;
    effect_.reset();
    effect_ = std::make_unique<QSoundEffect>(output);
    effect_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    // Starts once the sample has loaded; a file that does not decode ends in the effect's
    // error state, which nobody waits on.
    effect_->play();
}

}  // namespace quillmere
