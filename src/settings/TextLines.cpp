#include "settings/TextLines.h"

namespace quillmere {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CTextLines::CTextLines(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        at_ = kByteOrderMark.size();
}

bool CTextLines::Next(std::string_view& text, std::string_view& end) {
    if (at_ >= bytes_.size())
        return false;
    std::size_t stop = bytes_.find_first_of("\r\n", at_);
    if (stop == std::string_view::npos)
        stop = bytes_.size();
    text = bytes_.substr(at_, stop - at_);
    std::size_t next = stop;
    if (next < bytes_.size()) {
        if (bytes_[next] == '\n') {
            ++next;
        } else if (bytes_.compare(next, 3, "\r\r\n") == 0) {
            next += 3;
        } else if (bytes_.compare(next, 2, "\r\n") == 0) {
            next += 2;
        } else {
            ++next;
        }
    }
    end = bytes_.substr(stop, next - stop);
    at_ = next;
    return true;
}

}  // namespace quillmere
