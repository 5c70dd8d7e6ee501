#pragma once

#include <system_error>
#include <type_traits>

namespace quillmere {

// The program's own reasons for leaving a file alone, beside the system's error codes.
enum class FileError {
    NotRegular = 1,  // a folder, a FIFO or a device where a file belongs: never opened
    NotRead,         // the file exists but could not be read, so it is not written over
};

const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError e);

}  // namespace quillmere

template <>
struct std::is_error_code_enum<quillmere::FileError> : std::true_type {};
