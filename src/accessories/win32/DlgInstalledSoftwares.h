#pragma once

#include <windows.h>

#include "accessories/InstalledSoftwareExport.h"
#include "win32/Dialog.h"

namespace quillmere {
class CAppSettings;
class IDesktopServices;
class IFileSystem;
class IInstalledSoftware;
}  // namespace quillmere

namespace quillmere::win32 {

// The installed programs' names in the order core gives them for display, and their
// export to a text file that then opens. The list box does not sort by itself: its own
// order follows the user's locale, core's is the same in both programs.
class CDlgInstalledSoftwares : public CDialog {
public:
    // Everything outlives the dialog.
    struct Services {
        const IInstalledSoftware& software;
        const IFileSystem& files;
        IDesktopServices& desktop;
        const CAppSettings& settings;
    };

    explicit CDlgInstalledSoftwares(const Services& services);

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;

private:
    const IInstalledSoftware& software_;
    const CAppSettings& settings_;
    CInstalledSoftwareExport export_;
};

}  // namespace quillmere::win32
