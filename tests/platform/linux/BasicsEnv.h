#pragma once

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <optional>

namespace quillmere::test {

// Run as the first argument, the test program prints what CLinuxDateTimeText() gives in
// the locale of its environment and ends: QLocale::system() is fixed before main's
// QCoreApplication exists, so a locale given through the environment needs a process.
inline constexpr const char* kPrintDateTimeTextFlag = "--print-date-time-text";

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QString>& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = QByteArray(old);
        Apply(value ? std::optional<QByteArray>(value->toLocal8Bit()) : std::nullopt);
    }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<QByteArray>& value) {
        if (value)
            setenv(name_, value->constData(), 1);
        else
            unsetenv(name_);
    }

    const char* name_;
    std::optional<QByteArray> old_;
};

}  // namespace quillmere::test
