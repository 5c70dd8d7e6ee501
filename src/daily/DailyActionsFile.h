#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "daily/DailyAction.h"

namespace quillmere {

class CStringTable;
class IFileSystem;

// The daily actions file: for each entry two lines, the time text and then the value
// (action name, TAB, comment), each ending in CR LF; a lone LF also ends a line when
// reading. No header and no count. Saved whole through CFileSaver, so a crash leaves the
// old or the new list.
class CDailyActionsFile {
public:
    // The file system outlives the file; none means the standard one.
    explicit CDailyActionsFile(std::string path, const IFileSystem* files = nullptr);

    const std::string& Path() const { return path_; }

    // Empties the table and fills it from the file. A missing or unreadable file leaves
    // it empty.
    void LoadDailyActions(CStringTable& table) const;

    // Replaces the file with the entries, in their order. Nothing on success.
    std::error_code Save(const std::vector<DailyAction>& actions) const;

    // Reading stops at the first empty time line; a later entry with the same time text
    // replaces the earlier one.
    static void Parse(const std::string& bytes, CStringTable& table);
    // Line breaks inside a text would split the entry, so they are left out.
    static std::string Format(const std::vector<DailyAction>& actions);

private:
    std::string path_;
    const IFileSystem& files_;
};

}  // namespace quillmere
