#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace quillmere {

// The core's strings are in the system's 8-bit code page; Qt's are UTF-16. These are the
// one conversion between them, for the gui and the Linux platform alike.

// The whole string, an embedded NUL included.
inline QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// Up to the first NUL, as a C string reads.
inline QString FromLocal(const char* text) { return QString::fromLocal8Bit(text); }

inline std::string ToLocal(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace quillmere
