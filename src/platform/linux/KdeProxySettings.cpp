#include "platform/linux/KdeProxySettings.h"

#include <optional>

#include <QByteArray>
#include <QByteArrayList>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/linux/BusConnection.h"

namespace quillmere {
namespace {

const QByteArray kGroup = QByteArrayLiteral("[Proxy Settings]");
const QByteArray kKey = QByteArrayLiteral("ProxyType");

// KIO's proxy types.
constexpr int kNoProxy = 0;
constexpr int kManualProxy = 1;
constexpr int kPacProxy = 2;
constexpr int kWpadProxy = 3;
constexpr int kEnvVarProxy = 4;

// The file's text as its lines (without their line ends); none when it exists but cannot
// be read. A missing file has no lines.
std::optional<QByteArrayList> ReadLines(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return QByteArrayList();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArrayList lines = file.readAll().split('\n');
    // The line end of the last line leaves an empty piece behind.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool IsGroupHeader(const QByteArray& line) { return line.trimmed().startsWith('['); }

// The value when the line is "ProxyType=value" (spaces around the '=' allowed).
std::optional<QByteArray> ValueOfKeyLine(const QByteArray& line) {
    const int equals = line.indexOf('=');
    if (equals < 0 || line.left(equals).trimmed() != kKey)
        return std::nullopt;
    return line.mid(equals + 1).trimmed();
}

// Where ProxyType is in the group: its line, or -1; and the line after the group's last
// entry (where a new key goes), or -1 when there is no such group. A group that appears
// twice counts as one.
struct KeyPlace {
    int keyLine = -1;
    int insertAt = -1;
};

KeyPlace FindKey(const QByteArrayList& lines) {
    KeyPlace place;
    bool inGroup = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines[i].trimmed();
        if (IsGroupHeader(lines[i])) {
            inGroup = trimmed == kGroup;
            if (inGroup)
                place.insertAt = i + 1;
            continue;
        }
        if (!inGroup)
            continue;
        if (!trimmed.isEmpty())
            place.insertAt = i + 1;
        // KDE takes the last one when a key is there twice.
        if (ValueOfKeyLine(lines[i]))
            place.keyLine = i;
    }
    return place;
}

std::uint32_t FlagsOfType(int type) {
    switch (type) {
    // The environment's variables name a proxy server.
    case kManualProxy:
    case kEnvVarProxy: return IProxySettings::kProxy;
    case kPacProxy: return IProxySettings::kAutoProxyUrl;
    case kWpadProxy: return IProxySettings::kAutoDetect;
    default: return IProxySettings::kDirect;
    }
}

int TypeOfFlags(std::uint32_t flags) {
    if ((flags & IProxySettings::kProxy) != 0)
        return kManualProxy;
    if ((flags & IProxySettings::kAutoProxyUrl) != 0)
        return kPacProxy;
    if ((flags & IProxySettings::kAutoDetect) != 0)
        return kWpadProxy;
    return kNoProxy;
}

}  // namespace

std::optional<std::uint32_t> CKdeProxySettings::ReadFlags() {
    if (configFile_.isEmpty())
        return std::nullopt;
    const std::optional<QByteArrayList> lines = ReadLines(configFile_);
    if (!lines)
        return std::nullopt;
    const KeyPlace place = FindKey(*lines);
    if (place.keyLine < 0)
        return IProxySettings::kDirect;
    bool isNumber = false;
    const int type = ValueOfKeyLine((*lines)[place.keyLine])->toInt(&isNumber);
    // KDE reads what is not a number as its default.
    return FlagsOfType(isNumber ? type : kNoProxy);
}

bool CKdeProxySettings::WriteFlags(std::uint32_t flags) {
    if (configFile_.isEmpty())
        return false;
    std::optional<QByteArrayList> lines = ReadLines(configFile_);
    if (!lines)
        return false;
    const QByteArray entry = kKey + '=' + QByteArray::number(TypeOfFlags(flags));
    const KeyPlace place = FindKey(*lines);
    if (place.keyLine >= 0) {
        (*lines)[place.keyLine] = entry;
    } else if (place.insertAt >= 0) {
        lines->insert(place.insertAt, entry);
    } else {
        if (!lines->isEmpty() && !lines->last().trimmed().isEmpty())
            lines->append(QByteArray());
        lines->append(kGroup);
        lines->append(entry);
    }
    if (!QDir().mkpath(QFileInfo(configFile_).absolutePath()))
        return false;
    // Written whole beside the file and put in its place, with the file's permissions:
    // KDE's programs never see half a file.
    QSaveFile file(configFile_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines->join('\n') + '\n');
    return file.commit();
}

void CKdeProxySettings::NotifyChanged() {
    CBusConnection session(CBusConnection::Bus::Session);
    if (!session.IsConnected())
        return;
    // An empty protocol: every KIO worker reads its configuration again.
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/KIO/Scheduler"), QStringLiteral("org.kde.KIO.Scheduler"),
                                   QStringLiteral("reparseSlaveConfiguration"));
    signal << QString();
    if (!session.Connection().send(signal))
        return;
    // One round trip to the bus: the signal has left before the connection closes.
    session.HasOwner(QStringLiteral("org.freedesktop.DBus"), 1000);
}

}  // namespace quillmere
