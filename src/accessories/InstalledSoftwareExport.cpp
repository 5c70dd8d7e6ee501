#include "accessories/InstalledSoftwareExport.h"

#include "settings/FileSaver.h"
#include "system/IDesktopServices.h"
#include "system/IInstalledSoftware.h"

namespace quillmere {

CInstalledSoftwareExport::CInstalledSoftwareExport(const IInstalledSoftware& software, const IFileSystem& files,
                                                   IDesktopServices& desktop)
    : software_(software), files_(files), desktop_(desktop) {}

std::string CInstalledSoftwareExport::Format(const std::vector<std::string>& names) {
    std::string bytes;
    for (const std::string& name : names) {
        for (const char c : name) {
            if (c == '\n')
                bytes += '\r';
            bytes += c;
        }
        bytes += "\r\n";
    }
    return bytes;
}

std::error_code CInstalledSoftwareExport::Export(const std::string& path) const {
    std::error_code ec;
    try {
        ec = CFileSaver(files_).Save(path, Format(software_.ReadNames()));
    } catch (...) {
        // No memory left for the names: nothing is written.
        return std::make_error_code(std::errc::not_enough_memory);
    }
    if (!ec)
        desktop_.OpenFile(path);
    return ec;
}

}  // namespace quillmere
