#include "qt/ProgramIcon.h"

#include "qt/ProgramIconEngine.h"

namespace quillmere {

QIcon ProgramIcon() { return QIcon(new CProgramIconEngine()); }

}  // namespace quillmere
