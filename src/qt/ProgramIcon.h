#pragma once

#include <QIcon>

namespace quillmere {

// The program's icon in every size it comes in: main window, tray and dialogs.
QIcon ProgramIcon();

}  // namespace quillmere
