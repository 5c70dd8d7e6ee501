#include "settings/StandardFileSystem.h"

#include <cerrno>
#include <fstream>

#include "settings/FileError.h"

namespace quillmere {
namespace {

// The stream library keeps no error code of its own; the system's last one is the best
// reason there is.
std::error_code LastError() {
    const int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

}  // namespace

const CStandardFileSystem& CStandardFileSystem::Instance() {
    static const CStandardFileSystem instance;
    return instance;
}

std::error_code CStandardFileSystem::ReadFile(const std::string& path, std::string& bytes) const {
    try {
        const std::filesystem::path file(path);
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(file, ec);
        if (status.type() == std::filesystem::file_type::not_found)
            return std::make_error_code(std::errc::no_such_file_or_directory);
        if (ec)
            return ec;
        if (!std::filesystem::is_regular_file(status))
            return FileError::NotRegular;

        errno = 0;
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return LastError();
        std::string content;
        char buffer[8192];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            content.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (in.bad())
            return LastError();
        bytes = std::move(content);
        return {};
    } catch (...) {
        return std::make_error_code(std::errc::io_error);
    }
}

std::error_code CStandardFileSystem::WriteNewFile(const std::string& path, const std::string& bytes,
                                                  std::optional<std::filesystem::perms> permissions) const {
    try {
        const std::filesystem::path file(path);
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            return std::make_error_code(std::errc::file_exists);
        errno = 0;
        std::error_code failure;
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            if (!out)
                return LastError();
            if (permissions)
                std::filesystem::permissions(file, *permissions, ec);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.flush();
            if (!out)
                failure = LastError();
            out.close();
            if (!failure && out.fail())
                failure = LastError();
        }
        if (failure) {
            std::filesystem::remove(file, ec);
            return failure;
        }
        return {};
    } catch (...) {
        return std::make_error_code(std::errc::io_error);
    }
}

std::error_code CStandardFileSystem::ReplaceFile(const std::string& from, const std::string& to) const {
    try {
        std::error_code ec;
        // Replaces the old file in one step (MoveFileEx with replace on Windows).
        std::filesystem::rename(std::filesystem::path(from), std::filesystem::path(to), ec);
        return ec;
    } catch (...) {
        return std::make_error_code(std::errc::io_error);
    }
}

}  // namespace quillmere
