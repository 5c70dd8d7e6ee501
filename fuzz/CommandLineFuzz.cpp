// The command line over any text: the input is the program's path, a NUL, and the
// command line.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "app/CommandLine.h"

using namespace quillmere;

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The C library's reading, clamped to int, for a text without NUL bytes.
int LibraryCode(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string programPath = split == std::string::npos ? std::string() : input.substr(0, split);
    const std::string commandLine = split == std::string::npos ? input : input.substr(split + 1);

    const std::string reduced = ReduceCommandLine(commandLine, programPath);
    FUZZ_CHECK(reduced.find('"') == std::string::npos);
    FUZZ_CHECK(reduced.empty() || (!IsSpace(reduced.front()) && !IsSpace(reduced.back())));
    FUZZ_CHECK(ReduceCommandLine(reduced, std::string()) == reduced);

    const CommandLineRequest request = ReadCommandLine(reduced);
    FUZZ_CHECK(reduced.empty() == (request.kind == CommandLineRequest::Kind::Plain));
    if (request.kind == CommandLineRequest::Kind::RunCode) {
        FUZZ_CHECK(request.code == ReadDecimalCode(reduced));
        if (reduced.find('\0') == std::string::npos)
            FUZZ_CHECK(request.code == LibraryCode(reduced));
    }
    if (commandLine.find('\0') == std::string::npos)
        FUZZ_CHECK(ReadDecimalCode(commandLine) == LibraryCode(commandLine));
    return 0;
}
