#include "accessories/InstalledSoftwareTexts.h"

#include "settings/AppTitle.h"

namespace quillmere {

std::string software::texts::Title() { return std::string(kAppTitle) + " - " + kListName; }

}  // namespace quillmere
