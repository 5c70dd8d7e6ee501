#pragma once

#include <string>
#include <system_error>

namespace quillmere {

// The per-user store of named integers and strings, grouped in sections.
// Integers are 32-bit and read back signed; a missing entry gives the caller's default.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    virtual int ReadInt(const std::string& section, const std::string& entry, int defaultValue) = 0;
    virtual bool WriteInt(const std::string& section, const std::string& entry, int value) = 0;
    virtual std::string ReadString(const std::string& section, const std::string& entry,
                                   const std::string& defaultValue) = 0;
    virtual bool WriteString(const std::string& section, const std::string& entry, const std::string& value) = 0;

    // Nothing while the store can be used; otherwise why it cannot (a settings file that is
    // not a regular file, or cannot be read). While that lasts, every read gives its default
    // and nothing is written, and what is in the file's place is left alone.
    virtual std::error_code Check() { return {}; }
    // Where the store keeps the settings, as the user would look for them.
    virtual std::string Location() const { return {}; }
};

}  // namespace quillmere
