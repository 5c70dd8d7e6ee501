// The running copy's request line over any bytes: what it accepts is one of the three
// requests, and the request written out again reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "app/InstanceRequest.h"

using namespace quillmere;

namespace {

std::string Line(const InstanceRequest& request) {
    switch (request.kind) {
    case InstanceRequest::Kind::Show: return "show\n";
    case InstanceRequest::Kind::Daily: return "daily\n";
    case InstanceRequest::Kind::Run: break;
    }
    return "run " + std::to_string(request.code) + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::optional<InstanceRequest> request = ParseInstanceRequest(line);
    if (!request)
        return 0;
    FUZZ_CHECK(!line.empty() && line.back() == '\n');
    FUZZ_CHECK(line.find('\n') == line.size() - 1);
    const std::optional<InstanceRequest> again = ParseInstanceRequest(Line(*request));
    FUZZ_CHECK(again && again->kind == request->kind && again->code == request->code);
    return 0;
}
