// The running copy's request line and a second start's answer line over any bytes: what
// each accepts, written out again, reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "system/InstanceRequest.h"

using namespace quillmere;

namespace {

std::string Line(const InstanceRequest& request) {
    switch (request.kind) {
    case InstanceRequest::Kind::Show: return "show\n";
    case InstanceRequest::Kind::Daily: return "daily\n";
    case InstanceRequest::Kind::Run: break;
    }
    return FormatRunRequest(request.code, request.giveUpAt);
}

void CheckRequest(const std::string& line) {
    const std::optional<InstanceRequest> request = ParseInstanceRequest(line);
    if (!request)
        return;
    FUZZ_CHECK(!line.empty() && line.back() == '\n');
    FUZZ_CHECK(line.find('\n') == line.size() - 1);
    const std::optional<InstanceRequest> again = ParseInstanceRequest(Line(*request));
    FUZZ_CHECK(again && again->kind == request->kind && again->code == request->code &&
               again->giveUpAt == request->giveUpAt);
}

void CheckAnswer(const std::string& line) {
    const std::optional<RunAnswer> answer = ParseRunAnswer(line);
    if (!answer || answer->kind != RunAnswer::Kind::Final)
        return;
    const std::string written = FormatRunAnswer(answer->result);
    FUZZ_CHECK(written.find('\n') == written.size() - 1);
    const std::optional<RunAnswer> again = ParseRunAnswer(written);
    FUZZ_CHECK(again && again->kind == RunAnswer::Kind::Final && again->result.outcome == answer->result.outcome &&
               again->result.reason == answer->result.reason);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    CheckRequest(line);
    CheckAnswer(line);
    return 0;
}
