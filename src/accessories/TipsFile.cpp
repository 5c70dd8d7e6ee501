#include "accessories/TipsFile.h"

#include <algorithm>

#include "accessories/FileTimeStamp.h"
#include "system/IFileSystem.h"

namespace quillmere {
namespace {

bool IsSkipped(const std::string& piece) {
    const char first = piece.front();
    return first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == ';';
}

void RemoveLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

}  // namespace

std::error_code CTipsFile::Open(const std::string& path) {
    open_ = false;
    position_ = 0;
    std::string bytes;
    if (const std::error_code ec = files_.ReadFile(path, bytes))
        return ec;
    bytes_ = std::move(bytes);
    timeStamp_ = FileTimeStamp(path);
    open_ = true;
    return {};
}

bool CTipsFile::Seek(long long position) {
    if (!open_ || position < 0)
        return false;
    position_ =
        static_cast<unsigned long long>(position) < bytes_.size() ? static_cast<std::size_t>(position) : bytes_.size();
    return true;
}

std::optional<std::string> CTipsFile::ReadPiece() {
    if (position_ >= bytes_.size())
        return std::nullopt;
    const std::size_t limit = std::min(bytes_.size() - position_, kMaxPiece);
    const std::size_t newline = bytes_.find('\n', position_);
    const std::size_t length =
        newline != std::string::npos && newline - position_ < limit ? newline - position_ + 1 : limit;
    std::string piece = bytes_.substr(position_, length);
    position_ += length;
    return piece;
}

std::optional<std::string> CTipsFile::NextTipLine() {
    if (!open_)
        return std::nullopt;
    const std::size_t start = position_;
    // From the position to the end, then once more from the start: a file without a tip
    // line ends the search instead of being read in circles.
    bool wrapped = false;
    for (;;) {
        std::optional<std::string> piece = ReadPiece();
        if (!piece) {
            if (wrapped)
                break;
            wrapped = true;
            position_ = 0;
            continue;
        }
        if (!IsSkipped(*piece)) {
            RemoveLineEnd(*piece);
            return piece;
        }
    }
    position_ = start;
    return std::nullopt;
}

}  // namespace quillmere
