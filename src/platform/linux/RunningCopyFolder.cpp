#include "platform/linux/RunningCopyFolder.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/LinuxPaths.h"
#include "settings/AppTitle.h"

namespace quillmere {
namespace {

// Nobody but this user (or root, who can do anything anyway) can put anything into it.
bool IsClosedToOthers(const struct stat& info) {
    return S_ISDIR(info.st_mode) && (info.st_uid == ::geteuid() || info.st_uid == 0) &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsPrivate(const struct stat& info) { return IsClosedToOthers(info) && info.st_uid == ::geteuid(); }

// Makes the folder and any of its parents that are missing, each with mode 0700, as the
// XDG rules ask of a base folder; false with errno set when one cannot be made.
bool MakeFolders(const QByteArray& path) {
    for (qsizetype at = path.indexOf('/', 1); at != -1; at = path.indexOf('/', at + 1)) {
        if (::mkdir(path.left(at).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

QString CRunningCopyFolder::Find(bool report) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/')) {
        struct stat info {};
        if (::stat(runtime.constData(), &info) == 0 && IsPrivate(info))
            return QFile::decodeName(runtime);
        if (report)
            qWarning("Quillmere: XDG_RUNTIME_DIR %s is not a private folder of this user; using the cache folder",
                     runtime.constData());
    }

    const QByteArray cache = QFile::encodeName(XdgBaseFolder("XDG_CACHE_HOME", "/.cache"));
    if (cache.isEmpty()) {
        if (report)
            qWarning("Quillmere: neither XDG_RUNTIME_DIR nor HOME names a folder for the running copy");
        return {};
    }
    if (!MakeFolders(cache)) {
        if (report)
            qWarning("Quillmere: cannot create %s: %s", cache.constData(), strerror(errno));
        return {};
    }
    // Another user who may write to the cache folder could put a folder of theirs in our
    // folder's place.
    struct stat cacheInfo {};
    if (::stat(cache.constData(), &cacheInfo) != 0 || !IsClosedToOthers(cacheInfo)) {
        if (report)
            qWarning("Quillmere: other users can write to %s; make it yours alone (chmod go-w) to let Quillmere start",
                     cache.constData());
        return {};
    }

    // Our own folder in it. Something may be there already: open it without following a
    // link and look at what was opened.
    const QByteArray folder = cache + '/' + kAppTitle + '-' + QByteArray::number(::geteuid());
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        if (report)
            qWarning("Quillmere: cannot create %s: %s", folder.constData(), strerror(errno));
        return {};
    }
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (report)
            qWarning("Quillmere: %s is not a folder (%s); remove it to let Quillmere start", folder.constData(),
                     strerror(errno));
        return {};
    }
    struct stat info {};
    bool usable = ::fstat(fd, &info) == 0 && IsPrivate(info);
    // Others may look but not write: take their look away too.
    if (usable && (info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        usable = false;
    ::close(fd);
    if (!usable) {
        if (report)
            qWarning("Quillmere: %s belongs to another user or is open to others; remove it to let Quillmere start",
                     folder.constData());
        return {};
    }
    return QFile::decodeName(folder);
}

}  // namespace quillmere
