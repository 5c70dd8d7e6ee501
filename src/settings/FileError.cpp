#include "settings/FileError.h"

#include <string>

namespace quillmere {
namespace {

class CFileErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "quillmere-file"; }
    std::string message(int value) const override {
        switch (static_cast<FileError>(value)) {
        case FileError::NotRegular: return "It is not a regular file";
        case FileError::NotRead: return "It could not be read, so it is not written over";
        }
        return "Unknown file error";
    }
};

}  // namespace

const std::error_category& FileErrorCategory() {
    static const CFileErrorCategory category;
    return category;
}

std::error_code make_error_code(FileError e) { return {static_cast<int>(e), FileErrorCategory()}; }

}  // namespace quillmere
