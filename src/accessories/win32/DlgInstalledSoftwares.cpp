#include "accessories/win32/DlgInstalledSoftwares.h"

#include <string>
#include <vector>

#include "accessories/InstalledSoftwareOrder.h"
#include "accessories/InstalledSoftwareTexts.h"
#include "accessories/win32/AccessoriesResources.h"
#include "settings/AppSettings.h"
#include "system/IInstalledSoftware.h"
#include "win32/WaitCursor.h"

namespace quillmere::win32 {
namespace {

// The program's icon, from the frame's resources.
constexpr int kProgramIcon = 128;

HICON ProgramIcon(int width, int height) {
    return static_cast<HICON>(LoadImageA(CDialog::ResourceModule(), MAKEINTRESOURCEA(kProgramIcon), IMAGE_ICON,
                                         width, height, LR_SHARED));
}

}  // namespace

CDlgInstalledSoftwares::CDlgInstalledSoftwares(const Services& services)
    : CDialog(IDD_INSTALLED_SOFTWARE),
      software_(services.software),
      settings_(services.settings),
      export_(services.software, services.files, services.desktop) {}

bool CDlgInstalledSoftwares::OnInitDialog() {
    SetWindowTextA(Handle(), software::texts::Title().c_str());
    if (HICON largeIcon = ProgramIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)))
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon));
    if (HICON smallIcon = ProgramIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)))
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));

    const CWaitCursor wait;
    const HWND list = Item(IDC_SOFTWARE_LIST);
    for (const std::string& name : software::SortedForDisplay(software_.ReadNames()))
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    return true;
}

void CDlgInstalledSoftwares::OnCommand(int id, int /*notifyCode*/) {
    switch (id) {
    case IDC_SOFTWARE_EXPORT: {
        // A file that cannot be written is not reported; the dialog stays open either way.
        const CWaitCursor wait;
        export_.Export(settings_.GetInstalledSoftwareExportPath());
        break;
    }
    case IDOK:
    case IDCANCEL: End(id); break;
    default: break;
    }
}

}  // namespace quillmere::win32
