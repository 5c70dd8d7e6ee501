#include "platform/linux/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "settings/FileError.h"

namespace quillmere {
namespace {

std::error_code Errno() { return {errno, std::generic_category()}; }

// Closes the descriptor when it goes, keeping errno as the failure left it.
class CDescriptor {
public:
    explicit CDescriptor(int fd) : fd_(fd) {}
    ~CDescriptor() {
        if (fd_ >= 0) {
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // The close's own result: on some file systems a write error shows only here.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::error_code WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Errno();
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

std::error_code CPosixFileSystem::ReadFile(const std::string& path, std::string& bytes) const {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
    CDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        return Errno();
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return Errno();
    if (!S_ISREG(info.st_mode))
        return FileError::NotRegular;
    try {
        std::string content;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return Errno();
            }
            if (n == 0)
                break;
            content.append(buffer, static_cast<std::size_t>(n));
        }
        bytes = std::move(content);
    } catch (...) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    return {};
}

std::error_code CPosixFileSystem::WriteNewFile(const std::string& path, const std::string& bytes,
                                               std::optional<std::filesystem::perms> permissions) const {
    // Never through a link planted at the name, never over an existing file.
    CDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.Valid())
        return Errno();
    std::error_code failure;
    // The permissions come first, so the bytes are never readable more widely than the
    // file they replace.
    if (permissions && ::fchmod(fd.Get(), static_cast<mode_t>(*permissions) & 0777) != 0)
        failure = Errno();
    if (!failure)
        failure = WriteAll(fd.Get(), bytes);
    if (!failure && ::fsync(fd.Get()) != 0)
        failure = Errno();
    if (!failure && fd.Close() != 0)
        failure = Errno();
    if (failure)
        ::unlink(path.c_str());
    return failure;
}

std::error_code CPosixFileSystem::ReplaceFile(const std::string& from, const std::string& to) const {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Errno();
    // The new name reaches the disk with the folder. The file is whole either way, so a
    // folder that cannot be synced does not fail the save.
    const std::string::size_type slash = to.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : to.substr(0, slash == 0 ? 1 : slash);
    CDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid())
        ::fsync(dir.Get());
    return {};
}

}  // namespace quillmere
