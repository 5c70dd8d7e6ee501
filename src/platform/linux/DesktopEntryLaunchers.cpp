#include "platform/linux/DesktopEntryLaunchers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/linux/DesktopEntryText.h"
#include "platform/linux/LauncherIcon.h"
#include "platform/linux/LauncherTrust.h"

namespace quillmere {
namespace {

constexpr int kUserDirToolMilliseconds = 5000;

// The name as one file name: a path separator (or a NUL) would lead elsewhere.
std::string FileNameOf(const std::string& name) {
    std::string file = name;
    for (char& c : file) {
        if (c == '/' || c == '\0')
            c = '-';
    }
    return file + ".desktop";
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The text as the file, put in place whole: a new file beside it, then a rename.
bool WriteReplacing(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    temp.assign(pattern.data());
    // A launcher runs only when it is executable, whatever the umask says.
    const bool written = WriteAll(fd, text) && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        error = errno;
    if (written && closed && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    if (written && closed)
        error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
}

}  // namespace

CDesktopEntryLaunchers::CDesktopEntryLaunchers(std::string userDirTool) : userDirTool_(std::move(userDirTool)) {}

std::string CDesktopEntryLaunchers::DesktopFolder() const {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(QString::fromLocal8Bit(userDirTool_.c_str()), QStringList{QStringLiteral("DESKTOP")});
    if (tool.waitForFinished(kUserDirToolMilliseconds) && tool.exitStatus() == QProcess::NormalExit &&
        tool.exitCode() == 0) {
        QByteArray folder = tool.readAllStandardOutput();
        while (folder.endsWith('\n'))
            folder.chop(1);
        if (folder.startsWith('/') && !folder.contains('\n'))
            return folder.toStdString();
    }
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished();
    }
    const QByteArray home = qgetenv("HOME");
    return home.startsWith('/') ? (home + "/Desktop").toStdString() : std::string();
}

bool CDesktopEntryLaunchers::Create(const DesktopShortcut& shortcut) {
    if (shortcut.name.empty()) {
        errno = EINVAL;
        return false;
    }
    std::error_code error;
    DesktopShortcut launcher = shortcut;
    // Launchers run from the desktop, so a relative path would lead nowhere.
    launcher.target = std::filesystem::absolute(shortcut.target, error).lexically_normal().string();
    if (error) {
        errno = error.value();
        return false;
    }
    const std::string folder = DesktopFolder();
    if (folder.empty()) {
        errno = ENOENT;
        return false;
    }
    std::filesystem::create_directories(folder, error);
    if (error) {
        errno = error.value();
        return false;
    }
    const std::string path = (std::filesystem::path(folder) / FileNameOf(shortcut.name)).string();
    if (!WriteReplacing(path, DesktopEntryText(launcher, InstallLauncherIcon())))
        return false;
    MarkLauncherTrusted(path);
    return true;
}

}  // namespace quillmere
