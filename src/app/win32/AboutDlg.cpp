#include "app/win32/AboutDlg.h"

#include "frame/win32/FrameResources.h"

namespace quillmere::win32 {

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

}  // namespace quillmere::win32
