#include "platform/linux/QtSettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/LinuxPaths.h"
#include "qt/LocalText.h"
#include "settings/FileError.h"

namespace quillmere {
namespace {

// Texts are cut at a NUL, as a string value of the registry is.
QString FromLocal8Bit(const std::string& text) { return FromLocal(text.c_str()); }

// Empty when the section or entry has no name: QSettings would fold the key into another.
QString Key(const std::string& section, const std::string& entry) {
    const QString s = FromLocal8Bit(section);
    const QString e = FromLocal8Bit(entry);
    if (s.isEmpty() || e.isEmpty())
        return QString();
    return s + QLatin1Char('/') + e;
}

std::optional<QVariant> Read(const QString& fileName, const QString& key) {
    if (fileName.isEmpty() || key.isEmpty())
        return std::nullopt;
    const QVariant value = QSettings(fileName, QSettings::NativeFormat).value(key);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

bool Write(const QString& fileName, const QString& key, const QVariant& value) {
    if (fileName.isEmpty() || key.isEmpty())
        return false;
    QSettings settings(fileName, QSettings::NativeFormat);
    // Written at once, as every preference is stored at the moment it changes. A value
    // that could not be written stays in Qt's cache for this run and goes to disk with the
    // next write that succeeds.
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

CQtSettingsStore::CQtSettingsStore(const std::string& organisation, const std::string& application) {
    // Not QSettings' own user path: Qt 6.4 takes a relative XDG_CONFIG_HOME as it stands.
    const QString base = XdgBaseFolder("XDG_CONFIG_HOME", "/.config");
    if (!base.isEmpty())
        fileName_ = base + QLatin1Char('/') + FromLocal8Bit(organisation) + QLatin1Char('/') +
                    FromLocal8Bit(application) + QStringLiteral(".conf");
}

std::error_code CQtSettingsStore::Check() {
    if (fileName_.isEmpty())
        return {};
    const QByteArray path = QFile::encodeName(fileName_);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        // None yet, as at the first start: the first write makes it.
        if (errno == ENOENT)
            return {};
        return {errno, std::generic_category()};
    }
    if (!S_ISREG(info.st_mode))
        return FileError::NotRegular;
    // Not blocking: it may have become a FIFO since.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {errno, std::generic_category()};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular)
        return FileError::NotRegular;
    return {};
}

std::string CQtSettingsStore::Location() const { return ToLocal(fileName_); }

int CQtSettingsStore::ReadInt(const std::string& section, const std::string& entry, int defaultValue) {
    if (Check())
        return defaultValue;
    const std::optional<QVariant> value = Read(fileName_, Key(section, entry));
    // An unquoted "1,2" reads as a list: not a number either.
    if (!value || value->typeId() == QMetaType::QStringList)
        return defaultValue;
    // A hand-edited value that is not a whole number counts as missing, and so does one
    // beyond the 32 bits of an entry: 4294967295 wrapped would read as -1, which is "none"
    // or "on" to some entries.
    bool ok = false;
    const qlonglong number = value->toString().trimmed().toLongLong(&ok);
    if (!ok || number < INT32_MIN || number > INT32_MAX)
        return defaultValue;
    return static_cast<int>(number);
}

bool CQtSettingsStore::WriteInt(const std::string& section, const std::string& entry, int value) {
    if (Check())
        return false;
    return Write(fileName_, Key(section, entry), value);
}

std::string CQtSettingsStore::ReadString(const std::string& section, const std::string& entry,
                                         const std::string& defaultValue) {
    if (Check())
        return defaultValue;
    const std::optional<QVariant> value = Read(fileName_, Key(section, entry));
    if (!value)
        return defaultValue;
    // QSettings writes a text with commas in quotes, but reads an unquoted one (a hand
    // edit such as WindowPlacement=120,80,920,680,1,0) as a list.
    if (value->typeId() == QMetaType::QStringList)
        return ToLocal(value->toStringList().join(QLatin1Char(',')));
    return ToLocal(value->toString());
}

bool CQtSettingsStore::WriteString(const std::string& section, const std::string& entry, const std::string& value) {
    if (Check())
        return false;
    return Write(fileName_, Key(section, entry), FromLocal8Bit(value));
}

}  // namespace quillmere
