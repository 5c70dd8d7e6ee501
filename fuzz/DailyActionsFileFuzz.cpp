// The daily actions file's reader over any bytes. Writing what it read and reading that
// again settles after one round (writing leaves line breaks out of the texts, which may
// merge or drop keys that only a damaged file holds): from then on entries stay the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "daily/DailyActionsFile.h"
#include "settings/StringTable.h"

using namespace quillmere;

namespace {

std::vector<DailyAction> Actions(const CStringTable& table) {
    std::vector<DailyAction> actions;
    table.ForEach([&](const std::string& key, const std::string& value) {
        FUZZ_CHECK(!key.empty());
        actions.push_back(daily::SplitValue(key, value));
    });
    return actions;
}

std::vector<std::pair<std::string, std::string>> Sorted(const CStringTable& table) {
    const auto entries = table.Entries();
    std::vector<std::pair<std::string, std::string>> sorted(entries.begin(), entries.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CStringTable first;
    CDailyActionsFile::Parse(bytes, first);

    CStringTable second;
    CDailyActionsFile::Parse(CDailyActionsFile::Format(Actions(first)), second);
    FUZZ_CHECK(second.Size() <= first.Size());

    CStringTable third;
    CDailyActionsFile::Parse(CDailyActionsFile::Format(Actions(second)), third);
    FUZZ_CHECK(Sorted(third) == Sorted(second));
    return 0;
}
