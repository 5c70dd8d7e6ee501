#include "settings/FileSaver.h"

#include <filesystem>
#include <optional>

#include "settings/FileError.h"
#include "system/IFileSystem.h"

namespace quillmere {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

}  // namespace

CFileSaver::CFileSaver(const IFileSystem& files) : files_(files) {}

std::string CFileSaver::TargetOf(const std::string& path, std::error_code& ec) {
    ec.clear();
    std::filesystem::path at(path);
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code status;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, status)))
            return at.string();
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec)
            return std::string();
        // A relative link is relative to the folder that holds it.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::string();
}

std::error_code CFileSaver::Save(const std::string& path, const std::string& bytes) const {
    try {
        std::error_code ec;
        const std::string target = TargetOf(path, ec);
        if (ec)
            return ec;

        std::optional<std::filesystem::perms> permissions;
        const std::filesystem::file_status status = std::filesystem::status(target, ec);
        if (status.type() != std::filesystem::file_type::not_found) {
            if (ec)
                return ec;
            if (!std::filesystem::is_regular_file(status))
                return FileError::NotRegular;
            permissions = status.permissions() & std::filesystem::perms::all;
        }

        // A temporary file left by a writer that was killed is the only thing removed
        // here; anything else in its place makes the write fail.
        const std::string temporary = TemporaryPathOf(target);
        const std::filesystem::file_status left = std::filesystem::symlink_status(temporary, ec);
        if (std::filesystem::is_regular_file(left) || std::filesystem::is_symlink(left))
            std::filesystem::remove(temporary, ec);

        ec = files_.WriteNewFile(temporary, bytes, permissions);
        if (ec)
            return ec;
        ec = files_.ReplaceFile(temporary, target);
        if (ec) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return ec;
        }
        return {};
    } catch (...) {
        // A path the system cannot convert, or no memory left: the old content is untouched.
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

}  // namespace quillmere
