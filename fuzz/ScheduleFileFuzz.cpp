// The schedule file's reader over any bytes; what it reads, written and read again, gives
// the same records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "schedule/ScheduleFile.h"

using namespace quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<ScheduleFileLine> lines = CScheduleFile::SplitLines(bytes);
    std::vector<ScheduleFileRecord> records;
    for (const ScheduleFileLine& line : lines) {
        FUZZ_CHECK(!line.text.empty());
        FUZZ_CHECK(line.text.find_first_of("\r\n") == std::string::npos);
        if (line.record) {
            FUZZ_CHECK(!line.record->timeText.empty());
            FUZZ_CHECK(line.record->timeText.size() <= CScheduleFile::kMaxTimeText);
            records.push_back(*line.record);
        }
    }
    FUZZ_CHECK(CScheduleFile::ParseRecords(bytes) == records);

    std::string written;
    for (const ScheduleFileRecord& record : records)
        written += CScheduleFile::FormatLine(record);
    FUZZ_CHECK(CScheduleFile::ParseRecords(written) == records);
    return 0;
}
