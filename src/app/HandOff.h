#pragma once

#include <optional>

namespace quillmere {

// A second start's quick road, on Qt Core and Network alone: makes the log's size check (before
// anything else), then hands the request to a copy that already listens and gives the exit
// status. Nothing when no copy answers at once: the start goes on with the whole program,
// which looks again under the lock.
std::optional<int> HandOffToRunningCopy(int argc, char** argv);

}  // namespace quillmere
