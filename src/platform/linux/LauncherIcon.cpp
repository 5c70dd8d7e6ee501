#include "platform/linux/LauncherIcon.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/linux/LinuxPaths.h"

namespace quillmere {

std::string InstallLauncherIcon() {
    const QString dataHome = XdgBaseFolder("XDG_DATA_HOME", "/.local/share");
    if (dataHome.isEmpty())
        return {};
    const QString folder = dataHome + QStringLiteral("/icons/hicolor/256x256/apps");
    const QString path = folder + QStringLiteral("/quillmere.png");
    QFile carried(QStringLiteral(":/quillmere/launcher/quillmere.png"));
    if (!carried.open(QIODevice::ReadOnly))
        return QFile::exists(path) ? path.toStdString() : std::string();
    const QByteArray image = carried.readAll();
    QFile present(path);
    if (present.open(QIODevice::ReadOnly) && present.readAll() == image)
        return path.toStdString();
    present.close();
    QSaveFile file(path);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(image) != image.size() ||
        !file.commit())
        return {};
    return path.toStdString();
}

}  // namespace quillmere
