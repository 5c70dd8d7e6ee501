#pragma once

namespace quillmere {

// The gui's pictures (the program's icon, the toolbar's pictures, the tip's bulb) live in
// the gui library, a static one: its resources are only linked in when something names
// them. Call before loading one; once is enough, more are harmless.
void LoadProgramResources();

}  // namespace quillmere
