#include "qt/ProgramResources.h"

#include <QtGlobal>

// Outside the namespace: the macro declares the resource's initialiser where it stands.
static void InitProgramResources() { Q_INIT_RESOURCE(quillmere); }

namespace quillmere {

void LoadProgramResources() {
    static const bool loaded = (InitProgramResources(), true);
    Q_UNUSED(loaded);
}

}  // namespace quillmere
