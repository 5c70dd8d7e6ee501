#pragma once

#include "system/ISystemErrors.h"

namespace quillmere {

// errno and the C library's text for it.
class CLinuxSystemErrors : public ISystemErrors {
public:
    unsigned LastErrorCode() const override;
    std::string MessageFor(unsigned code) const override;
};

}  // namespace quillmere
