#pragma once

#include "system/ISystemErrors.h"

namespace quillmere {

// GetLastError and the system message table's text for a code, in the user's default
// language.
class CWindowsSystemErrors : public ISystemErrors {
public:
    unsigned LastErrorCode() const override;
    // The system's text as it gives it (ending in CR LF); empty for a code it does not know.
    std::string MessageFor(unsigned code) const override;
};

}  // namespace quillmere
