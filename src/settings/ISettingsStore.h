#pragma once

#include <string>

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
};

}  // namespace quillmere
