#pragma once

namespace quillmere {

// The window system's connection, where the toolkit can end the program behind its back.
class IDisplayConnection {
public:
    virtual ~IDisplayConnection() = default;
    // True once the connection the toolkit opened has broken (the X server went away, or
    // dropped the program); the toolkit ends the process soon after.
    virtual bool Broken() const = 0;
};

}  // namespace quillmere
