#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace quillmere {

// The pictures of the schedule list and the daily actions list: two strips of eight
// images, 32 x 32 (256 x 32 in all) and 16 x 16 (128 x 16), drawn here rather than
// shipped as bitmaps. Each strip is painted on magenta, which then becomes its mask, so
// the images keep the hard edges of a masked image list: no partly transparent pixels.
class CScheduleImages {
public:
    static constexpr int kCount = 8;
    static constexpr int kLargeSize = 32;
    static constexpr int kSmallSize = 16;

    // The colour that stands for "transparent" while painting.
    static QColor MaskColour() { return QColor(255, 0, 255); }

    // The strips with their masks applied.
    static QPixmap LargeStrip();
    static QPixmap SmallStrip();
    // Image index of a strip (0 .. kCount - 1); a null pixmap outside.
    static QPixmap Large(int index);
    static QPixmap Small(int index);
    // Both sizes of one image, for views that choose by their icon size.
    static QIcon Icon(int index);

    // The strip as painted, before the mask is made: magenta where nothing is drawn.
    static QPixmap PaintedStrip(int size);

private:
    static QPixmap Masked(const QPixmap& painted);
    static QPixmap Cut(const QPixmap& strip, int size, int index);
};

}  // namespace quillmere
