// The tips file over any bytes: the reader's tip lines, each split into a tip, and the tip
// of the day walking the file from a stored position the input chooses.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "Fakes.h"
#include "accessories/Tip.h"
#include "accessories/TipOfTheDay.h"
#include "accessories/TipsFile.h"
#include "settings/AppSettings.h"

using namespace quillmere;

// The time stamp is taken from this path, which the memory file system does not need.
static const char kPath[] = "/nonexistent/quillmere-fuzz/Tips.txt";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t stored = 0;
    if (size >= sizeof stored) {
        std::memcpy(&stored, data, sizeof stored);
        data += sizeof stored;
        size -= sizeof stored;
    }
    const fuzz::MemoryFileSystem files(std::string(reinterpret_cast<const char*>(data), size));

    CTipsFile file(files);
    FUZZ_CHECK(!file.Open(kPath));
    std::optional<std::string> firstLine;
    for (int i = 0; i < 8; ++i) {
        const std::optional<std::string> line = file.NextTipLine();
        if (i == 0)
            firstLine = line;
        if (!line) {
            FUZZ_CHECK(!firstLine);
            break;
        }
        FUZZ_CHECK(line->size() <= CTipsFile::kMaxPiece);
        FUZZ_CHECK(file.Position() <= size);
        const Tip tip = Tip::FromLine(*line);
        FUZZ_CHECK(line->compare(0, tip.text.size(), tip.text) == 0);
    }

    test::MemorySettingsStore store;
    CAppSettings settings;
    settings.SetStore(&store);
    settings.SetInt(Setting::TipFilePos, stored);
    {
        CTipOfTheDay tips(settings, files, kPath);
        // Whatever the stored position, the search goes once round the whole file, so a
        // file with a tip line always shows one (from a position inside a line, the rest
        // of that line may be one more).
        if (firstLine)
            FUZZ_CHECK(tips.CanShowNext());
        for (int i = 0; i < 4; ++i)
            tips.Next();
        tips.TakeTrouble();
    }
    const int kept = settings.GetInt(Setting::TipFilePos);
    FUZZ_CHECK(kept >= 0 && static_cast<std::size_t>(kept) <= size);
    return 0;
}
