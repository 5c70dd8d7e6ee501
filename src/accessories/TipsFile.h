#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

namespace quillmere {

class IFileSystem;

// The tips file and a read position in it. It is read whole when opened, so the
// position is a byte offset that stays valid until it is opened again. Lines are read
// in pieces of at most kMaxPiece characters, each taken as a line of its own; a line
// that starts with a space, a TAB, ";" or its own end is skipped.
class CTipsFile {
public:
    static constexpr std::size_t kMaxPiece = 999;

    explicit CTipsFile(const IFileSystem& files) : files_(files) {}

    // Reads the file and puts the position at its start. The error of the system when the
    // file cannot be read (or is not a regular file); the time stamp is empty when the
    // file's time cannot be taken.
    std::error_code Open(const std::string& path);
    bool IsOpen() const { return open_; }

    // The file's last-modification time, local, in the ctime form without the line feed.
    const std::string& TimeStamp() const { return timeStamp_; }

    // A position past the end reads as the end, where the next tip wraps to the start;
    // a negative one cannot be reached.
    bool Seek(long long position);
    std::size_t Position() const { return position_; }

    // The next tip line from the position on, starting over at the end of the file, with
    // its line end removed; the position then lies just after it. Nothing, and the
    // position unchanged, when the file holds no tip line at all.
    std::optional<std::string> NextTipLine();

private:
    // The piece from the position on, which then lies after it; nothing at the end.
    std::optional<std::string> ReadPiece();

    const IFileSystem& files_;
    std::string bytes_;
    std::string timeStamp_;
    std::size_t position_ = 0;
    bool open_ = false;
};

}  // namespace quillmere
