// The schedule file's reader over any bytes; what it reads, written and read again, gives
// the same records, and its lines with their ends give the bytes back.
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
    std::string rejoined;
    for (const ScheduleFileLine& line : lines) {
        FUZZ_CHECK(!line.text.empty());
        FUZZ_CHECK(line.text.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(line.lineEnd.empty() || line.lineEnd[0] == '\r' || line.lineEnd[0] == '\n');
        rejoined += line.text + line.lineEnd;
        if (line.record) {
            FUZZ_CHECK(!line.record->timeText.empty());
            FUZZ_CHECK(line.record->timeText.size() <= CScheduleFile::kMaxTimeText);
            records.push_back(*line.record);
        }
    }
    FUZZ_CHECK(CScheduleFile::ParseRecords(bytes) == records);
    // What comes before the first line is a byte order mark and blank lines only.
    FUZZ_CHECK(bytes.size() >= rejoined.size() &&
               bytes.compare(bytes.size() - rejoined.size(), std::string::npos, rejoined) == 0);

    std::string written;
    for (const ScheduleFileRecord& record : records)
        written += CScheduleFile::FormatLine(record);
    FUZZ_CHECK(CScheduleFile::ParseRecords(written) == records);
    return 0;
}
