#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "system/IFileSystem.h"

namespace quillmere::fuzz {

// A broken invariant ends the run as a crash, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

// One file held in memory: the fuzzer's input, read without touching the disk.
class MemoryFileSystem : public IFileSystem {
public:
    explicit MemoryFileSystem(std::string bytes) : bytes_(std::move(bytes)) {}

    std::error_code ReadFile(const std::string&, std::string& bytes) const override {
        bytes = bytes_;
        return {};
    }
    std::error_code WriteNewFile(const std::string&, const std::string&,
                                 std::optional<std::filesystem::perms>) const override {
        return std::make_error_code(std::errc::read_only_file_system);
    }
    std::error_code ReplaceFile(const std::string&, const std::string&) const override {
        return std::make_error_code(std::errc::read_only_file_system);
    }

private:
    std::string bytes_;
};

}  // namespace quillmere::fuzz
