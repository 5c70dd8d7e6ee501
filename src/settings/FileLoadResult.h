#pragma once

#include <cstddef>
#include <system_error>

namespace quillmere {

// What loading one of the program's lists from its file found.
struct FileLoadResult {
    enum class State {
        NoFile,  // nothing there yet: an empty list
        Read,
        NotRead,  // there but not readable, or not a regular file: left alone for good
    };
    State state = State::NoFile;
    std::error_code error;      // why, when not read
    std::size_t keptLines = 0;  // lines that did not read, kept for the next save
};

}  // namespace quillmere
