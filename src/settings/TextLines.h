#pragma once

#include <cstddef>
#include <string_view>

namespace quillmere {

// The lines of a text file's bytes, as the program's files are read: a line ends at
// CR CR LF, CR LF, LF or a lone CR (the longest of them that stands there), so files
// written by earlier versions, by other editors and by hand all read line by line. A
// UTF-8 byte order mark at the very start is not part of the first line. The bytes
// outlive the reader.
class CTextLines {
public:
    explicit CTextLines(std::string_view bytes);

    // The next line's text and the bytes that ended it (empty for a last line without
    // one); false when no bytes are left.
    bool Next(std::string_view& text, std::string_view& end);
    // Where the next line begins.
    std::size_t Offset() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace quillmere
