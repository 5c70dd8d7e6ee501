#pragma once

#include <windows.h>

#include <commctrl.h>

namespace quillmere::win32 {

// The schedule's pictures as an image list of 32 x 32 (large) or 16 x 16 images, magenta
// transparent; the daily actions' list shows them too. The caller destroys it. A bitmap
// that cannot be loaded leaves the list empty; null when no list could be made.
HIMAGELIST MakeScheduleImageList(bool large);

}  // namespace quillmere::win32
