#pragma once

#include "system/IDisplayConnection.h"

namespace quillmere {

// Qt's own connection to the X server, when the program runs on the xcb platform.
class CX11DisplayConnection : public IDisplayConnection {
public:
    bool Broken() const override;
};

}  // namespace quillmere
