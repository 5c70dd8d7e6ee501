#pragma once

#include <QIcon>
#include <QImage>

namespace quillmere {

// The toolbar buttons' pictures: the desktop icon theme's icon for each button, else (and
// always without a theme other than hicolor) our own 16 x 15 picture from the strip the
// Windows program's toolbar shows too.
class CToolbarIcons {
public:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 15;

    // The icon of a toolbar command; null for a command that is not on the toolbar.
    static QIcon For(int commandId);
    // Our own picture of a toolbar command, its button face transparent; null for a
    // command that is not on the toolbar.
    static QImage Picture(int commandId);
};

}  // namespace quillmere
