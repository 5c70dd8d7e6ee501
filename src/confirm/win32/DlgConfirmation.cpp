#include "confirm/win32/DlgConfirmation.h"

#include <utility>

namespace quillmere::win32 {

// A placeholder until the countdown's template lands: template 0 does not load, so
// DoModal gives -1 and no action runs.
CDlgConfirmation::CDlgConfirmation(CAppSettings& settings, std::string actionName)
    : CDialog(0), settings_(settings), actionName_(std::move(actionName)) {}

}  // namespace quillmere::win32
