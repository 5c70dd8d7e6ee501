#pragma once

#include <QString>

namespace quillmere {

// The folder of the single running copy's socket and lock: one that nobody but this user
// can put anything into, or a start could be kept from running, or could hand its request
// to another user's program. $XDG_RUNTIME_DIR when it is such a folder; else Quillmere-<uid>
// in the user's own cache folder ($XDG_CACHE_HOME, else ~/.cache), made with mode 0700.
// Never the shared temporary folder, where another user can take the name first. Every
// start of one user in one environment comes to the same folder.
class CRunningCopyFolder {
public:
    // Empty when there is none to trust; with `report`, standard error says why.
    static QString Find(bool report);
};

}  // namespace quillmere
