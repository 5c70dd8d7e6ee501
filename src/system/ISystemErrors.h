#pragma once

#include <string>

namespace quillmere {

// The calling thread's last system error and the system's text for it.
class ISystemErrors {
public:
    virtual ~ISystemErrors() = default;
    virtual unsigned LastErrorCode() const = 0;
    virtual std::string MessageFor(unsigned code) const = 0;
};

}  // namespace quillmere
