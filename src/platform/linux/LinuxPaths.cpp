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

}  // namespace

QString XdgBaseFolder(const char* variable, const char* underHome) {
    const QString xdg = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(xdg))
        return xdg;
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home))
        return QString();
    return home + QLatin1String(underHome);
}

std::string CLinuxPaths::ExecutablePath() const { return ToLocal8Bit(QCoreApplication::applicationFilePath()); }

std::string CLinuxPaths::LocalDataFolder() const {
    const QString base = XdgBaseFolder("XDG_DATA_HOME", "/.local/share");
    if (base.isEmpty())
        return std::string();
    // Made on first use; a base that is a file, or that cannot be made, fails the lookup
    // and the caller falls back to the module folder.
    const QString folder = QDir::cleanPath(base + QLatin1Char('/') + QString::fromLatin1(kAppTitle));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return std::string();
    return ToLocal8Bit(folder);
}

std::string CLinuxPaths::InstalledDataFolder() const {
    return ToLocal8Bit(InstalledDataFolderOf(QCoreApplication::applicationFilePath()));
}

QString CLinuxPaths::InstalledDataFolderOf(const QString& executablePath) {
    const QFileInfo executable(executablePath);
    if (!executable.isAbsolute())
        return QString();
    const QDir folder = executable.absoluteDir();
    if (folder.dirName() != QLatin1String("bin"))
        return QString();
    return QDir::cleanPath(folder.absolutePath() + QLatin1String("/../share/quillmere"));
}

std::string CLinuxPaths::TempFolder() const {
    // QDir::tempPath() is empty when TMPDIR names a folder that does not exist, which
    // would put the export at the root.
    const QString temp = QDir::tempPath();
    return ToLocal8Bit(temp.isEmpty() ? QStringLiteral("/tmp") : temp);
}

}  // namespace quillmere
