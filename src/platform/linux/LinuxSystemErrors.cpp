#include "platform/linux/LinuxSystemErrors.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace quillmere {
namespace {

// strerror_r comes in two flavours: GNU returns the text (which may not be in the buffer),
// XSI returns 0 and fills the buffer. Overloads take whichever the C library declares.
[[maybe_unused]] std::string TextOf(const char* result, const char*) { return result ? result : ""; }
[[maybe_unused]] std::string TextOf(int result, const char* buffer) { return result == 0 ? buffer : ""; }

}  // namespace

unsigned CLinuxSystemErrors::LastErrorCode() const { return static_cast<unsigned>(errno); }

std::string CLinuxSystemErrors::MessageFor(unsigned code) const {
    // errno values are small positive ints; anything else gets the library's unknown text.
    const int error = code > static_cast<unsigned>(INT_MAX) ? -1 : static_cast<int>(code);
    char buffer[256] = {0};
    std::string text = TextOf(strerror_r(error, buffer, sizeof buffer), buffer);
    if (text.empty())
        text = "Unknown error " + std::to_string(code);
    return text;
}

}  // namespace quillmere
