#include "app/win32/AboutDlg.h"

#include "frame/win32/FrameResources.h"

namespace quillmere::win32 {

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

bool CAboutDlg::OnInitDialog() {
    // Its template places it from the screen's corner.
    CenterOnOwner();
    return true;
}

}  // namespace quillmere::win32
