#pragma once

#include "win32/Dialog.h"

namespace quillmere::win32 {

// "About Quillmere": the program's icon, the version line and OK, from dialog 100, in the
// middle of the main window.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    bool OnInitDialog() override;
};

}  // namespace quillmere::win32
