#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace quillmere {

class IDesktopServices;
class IFileSystem;
class IInstalledSoftware;

// Writes the installed programs' names to a text file and opens it with the user's
// program for text files. The services outlive the export.
class CInstalledSoftwareExport {
public:
    CInstalledSoftwareExport(const IInstalledSoftware& software, const IFileSystem& files, IDesktopServices& desktop);

    // Reads the names afresh and replaces the file at path with them, in the system's
    // order; opens the file once it is written. A file that cannot be written is not
    // opened, and nothing is shown. Nothing on success.
    std::error_code Export(const std::string& path) const;

    // One name a line, each ended by CR LF, no header. A line break inside a name ends a
    // line there too, written as CR LF.
    static std::string Format(const std::vector<std::string>& names);

private:
    const IInstalledSoftware& software_;
    const IFileSystem& files_;
    IDesktopServices& desktop_;
};

}  // namespace quillmere
