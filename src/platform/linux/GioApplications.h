#pragma once

namespace quillmere {

// The installed applications the desktop shows, as GIO reads them: the desktop entries of
// $XDG_DATA_HOME and of $XDG_DATA_DIRS, each id once (the user's own entry first), without
// the hidden ones, those not to be displayed, those meant only for other desktops or not
// for this one (OnlyShowIn, NotShowIn, against XDG_CURRENT_DESKTOP) and those whose
// TryExec program is missing. `add` gets each one's name as the desktop shows it, in
// GIO's order.
void ForEachShownApplication(void (*add)(void* context, const char* name), void* context);

}  // namespace quillmere
