#include "platform/linux/LinuxPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "settings/AppTitle.h"

namespace quillmere {
namespace {

std::string ToLocal8Bit(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The base of user data files, by the XDG rules. QStandardPaths (Qt 6.4) takes a relative
// XDG_DATA_HOME as it stands, which would put the log relative to the working folder, and
// without HOME it answers "//.local/share"; here both are ignored, and with no usable
// HOME the lookup fails.
QString DataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(xdg))
        return xdg;
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home))
        return QString();
    return home + QStringLiteral("/.local/share");
}

}  // namespace

std::string CLinuxPaths::ExecutablePath() const { return ToLocal8Bit(QCoreApplication::applicationFilePath()); }

std::string CLinuxPaths::LocalDataFolder() const {
    const QString base = DataHome();
    if (base.isEmpty())
        return std::string();
    // Made on first use; a base that is a file, or that cannot be made, fails the lookup
    // and the caller falls back to the module folder.
    const QString folder = QDir::cleanPath(base + QLatin1Char('/') + QString::fromLatin1(kAppTitle));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return std::string();
    return ToLocal8Bit(folder);
}

std::string CLinuxPaths::TempFolder() const {
    // QDir::tempPath() is empty when TMPDIR names a folder that does not exist, which
    // would put the export at the root.
    const QString temp = QDir::tempPath();
    return ToLocal8Bit(temp.isEmpty() ? QStringLiteral("/tmp") : temp);
}

}  // namespace quillmere
