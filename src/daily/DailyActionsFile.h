#pragma once

#include <cstddef>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "daily/DailyAction.h"
#include "settings/FileLoadResult.h"

namespace quillmere {

class CStringTable;
class IDateTimeText;
class IFileSystem;

// What the reader made of the daily actions file's bytes.
struct DailyFileContent {
    // The entries whose time text reads, in file order: time text and value.
    std::vector<std::pair<std::string, std::string>> entries;
    // The bytes of the entries whose time text does not read, as they stood, in file order.
    std::string kept;
    // The bytes from an empty time line on, where reading stopped; empty when nothing
    // but line ends stood there.
    std::string rest;
    // The lines with any text in the two.
    std::size_t keptLines = 0;
};

// The daily actions file: for each entry two lines, the time text and then the value
// (action name, TAB, comment), each ending in CR LF; reading also takes the line ends the
// schedule file takes (LF, CR CR LF, a lone CR) and skips a byte order mark. No header and
// no count. Saved whole through CFileSaver, so a crash leaves the old or the new list.
//
// Nothing that was there is lost by reading it: an entry whose time text the locale does
// not read (one written under another locale, or hand-edited damage), and whatever
// follows an empty time line, are written back unchanged after the entries; a file that
// exists but could not be read is never written over.
class CDailyActionsFile {
public:
    // The time reader and the file system outlive the file; no file system means the
    // standard one.
    CDailyActionsFile(std::string path, const IDateTimeText& times, const IFileSystem* files = nullptr);

    const std::string& Path() const { return path_; }
    // The file's name without its folder, as the log names it.
    std::string FileName() const;

    // Empties the table and fills it from the file. A missing file leaves it empty; so
    // does one that is there but could not be read, and it is then not written over
    // until a later load reads it.
    FileLoadResult LoadDailyActions(CStringTable& table);

    // Replaces the file with the entries, in their order, and what the last load kept.
    // Nothing on success; FileError::NotRead, with nothing touched, when the last load
    // could not read the file.
    std::error_code Save(const std::vector<DailyAction>& actions) const;

    // Reading stops at the first empty time line, and what follows it is kept.
    static DailyFileContent Parse(const std::string& bytes, const IDateTimeText& times);
    // The file's bytes for the entries, then the kept entries and the rest as they are.
    // Line breaks inside a text would split the entry, so they are left out.
    static std::string Format(const std::vector<DailyAction>& actions, const std::string& kept = {},
                              const std::string& rest = {});

private:
    std::string path_;
    const IDateTimeText& times_;
    const IFileSystem& files_;
    std::string kept_;
    std::string rest_;
    bool unread_ = false;
};

}  // namespace quillmere
