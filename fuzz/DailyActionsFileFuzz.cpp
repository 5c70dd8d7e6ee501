// The daily actions file's reader over any bytes. What it does not read stays in the file
// it writes, byte for byte and unread. Writing what it read and reading that again settles
// after one round (writing leaves line breaks out of the texts, which may merge or drop
// keys that only a damaged file holds): from then on entries and kept bytes stay the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "daily/DailyActionsFile.h"
#include "settings/StringTable.h"
#include "system/IDateTimeText.h"

using namespace quillmere;

namespace {

// Reads what an en_US time of day looks like, "10:30:00 PM", and nothing else.
class Times : public IDateTimeText {
public:
    std::string FormatDateTime(const Moment&) const override { return {}; }
    std::string FormatTime(const Moment&) const override { return {}; }
    std::optional<Moment> Parse(const std::string& text) const override {
        const auto digit = [&text](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
        const std::size_t hour = text.size() == 10 ? 1 : 2;
        if (text.size() != 9 + hour || !digit(0) || !digit(hour - 1) || text.compare(hour, 1, ":") != 0 ||
            !digit(hour + 1) || !digit(hour + 2) || text.compare(hour + 3, 1, ":") != 0 || !digit(hour + 4) ||
            !digit(hour + 5) || (text.compare(hour + 6, 3, " AM") != 0 && text.compare(hour + 6, 3, " PM") != 0))
            return std::nullopt;
        return Moment::FromCivil(1899, 12, 30, std::stoi(text.substr(0, hour)) % 12,
                                 std::stoi(text.substr(hour + 1, 2)), std::stoi(text.substr(hour + 4, 2)));
    }
};

struct Read {
    std::vector<std::pair<std::string, std::string>> entries;  // as the table keeps them, sorted
    std::vector<DailyAction> actions;                          // in the table's order
    std::string kept;
    std::string rest;
};

Read ReadBack(const std::string& bytes) {
    static const Times times;
    const DailyFileContent content = CDailyActionsFile::Parse(bytes, times);
    FUZZ_CHECK(content.kept.size() + content.rest.size() <= bytes.size());
    FUZZ_CHECK((content.kept.empty() && content.rest.empty()) == (content.keptLines == 0));
    CStringTable table;
    for (const auto& [key, value] : content.entries) {
        FUZZ_CHECK(!key.empty());
        FUZZ_CHECK(key.find_first_of("\r\n") == std::string::npos);
        table.Set(key, value);
    }
    Read read;
    table.ForEach([&](const std::string& key, const std::string& value) {
        read.entries.emplace_back(key, value);
        read.actions.push_back(daily::SplitValue(key, value));
    });
    std::sort(read.entries.begin(), read.entries.end());
    read.kept = content.kept;
    read.rest = content.rest;
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Read first = ReadBack(bytes);

    const Read second = ReadBack(CDailyActionsFile::Format(first.actions, first.kept, first.rest));
    FUZZ_CHECK(second.entries.size() <= first.entries.size());
    // Nothing kept is lost or read: its bytes stay in the file, unread.
    FUZZ_CHECK(second.kept.size() + second.rest.size() == first.kept.size() + first.rest.size());

    const Read third = ReadBack(CDailyActionsFile::Format(second.actions, second.kept, second.rest));
    FUZZ_CHECK(third.entries == second.entries);
    FUZZ_CHECK(third.kept == second.kept);
    FUZZ_CHECK(third.rest == second.rest);
    return 0;
}
