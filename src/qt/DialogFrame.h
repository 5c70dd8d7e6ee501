#pragma once

#include <QDialog>

namespace quillmere {

// The frame of the program's dialogs: a title with its close button, and no minimize or
// maximize button, whatever a platform gives windows by default.
inline void UseDialogFrame(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
}

}  // namespace quillmere
