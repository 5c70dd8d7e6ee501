#include "platform/linux/QtSettingsStore.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cstdint>

namespace quillmere {
namespace {

// Texts are cut at a NUL, as a string value of the registry is.
QString FromLocal8Bit(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

std::string ToLocal8Bit(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Empty when the section or entry has no name: QSettings would fold the key into another.
QString Key(const std::string& section, const std::string& entry) {
    const QString s = FromLocal8Bit(section);
    const QString e = FromLocal8Bit(entry);
    if (s.isEmpty() || e.isEmpty())
        return QString();
    return s + QLatin1Char('/') + e;
}

bool Write(QSettings& settings, const QString& key, const QVariant& value) {
    if (key.isEmpty())
        return false;
    // Written at once, as every preference is stored at the moment it changes. A value
    // that could not be written stays in Qt's cache for this run and goes to disk with the
    // next write that succeeds.
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

CQtSettingsStore::CQtSettingsStore(const std::string& organisation, const std::string& application)
    : organisation_(FromLocal8Bit(organisation)), application_(FromLocal8Bit(application)) {}

QString CQtSettingsStore::FileName() const {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation_, application_).fileName();
}

int CQtSettingsStore::ReadInt(const std::string& section, const std::string& entry, int defaultValue) {
    const QString key = Key(section, entry);
    if (key.isEmpty())
        return defaultValue;
    const QVariant value = QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation_, application_)
                               .value(key);
    // An unquoted "1,2" reads as a list: not a number either.
    if (!value.isValid() || value.typeId() == QMetaType::QStringList)
        return defaultValue;
    // A hand-edited value that is not a whole number counts as missing. Values are
    // 32-bit: 4294967295 reads back as -1, as a stored DWORD would.
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok || number < INT32_MIN || number > static_cast<qlonglong>(UINT32_MAX))
        return defaultValue;
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(number)));
}

bool CQtSettingsStore::WriteInt(const std::string& section, const std::string& entry, int value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation_, application_);
    return Write(settings, Key(section, entry), value);
}

std::string CQtSettingsStore::ReadString(const std::string& section, const std::string& entry,
                                         const std::string& defaultValue) {
    const QString key = Key(section, entry);
    if (key.isEmpty())
        return defaultValue;
    const QVariant value = QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation_, application_)
                               .value(key);
    if (!value.isValid())
        return defaultValue;
    // QSettings writes a text with commas in quotes, but reads an unquoted one (a hand
    // edit such as WindowPlacement=120,80,920,680,1,0) as a list.
    if (value.typeId() == QMetaType::QStringList)
        return ToLocal8Bit(value.toStringList().join(QLatin1Char(',')));
    return ToLocal8Bit(value.toString());
}

bool CQtSettingsStore::WriteString(const std::string& section, const std::string& entry, const std::string& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation_, application_);
    return Write(settings, Key(section, entry), FromLocal8Bit(value));
}

}  // namespace quillmere
