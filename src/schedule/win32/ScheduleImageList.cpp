#include "schedule/win32/ScheduleImageList.h"

#include "schedule/win32/ScheduleResources.h"
#include "win32/Dialog.h"

namespace quillmere::win32 {

HIMAGELIST MakeScheduleImageList(bool large) {
    const int size = large ? 32 : 16;
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR8 | ILC_MASK, 8, 1);
    if (!images)
        return nullptr;
    const int bitmap = large ? IDB_SCHEDULE_LARGE : IDB_SCHEDULE_SMALL;
    if (HBITMAP picture = LoadBitmapA(CDialog::ResourceModule(), MAKEINTRESOURCEA(bitmap))) {
        ImageList_AddMasked(images, picture, RGB(255, 0, 255));
        DeleteObject(picture);
    }
    return images;
}

}  // namespace quillmere::win32
