#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace quillmere {

class CActionLog;

// When a save of the schedule happens: after a change while the program runs, when the
// user asks the program to end (the window can still show a box), or as it ends (after
// the end of the session or a termination signal too, when no box can wait for anyone).
enum class SaveMoment { Running, BeforeExit, End };

// Whether the rows of the list are on disk, and what the user is told when they are not,
// so that nothing is shown as saved that is not:
//   - the first failed save of a run of them is logged and shown in a box;
//   - from then until a save succeeds the window shows plainly that its list holds
//     unsaved changes, so every later failure is in view too;
//   - when the user ends the program and the save fails, a box says so, and whether
//     changes are lost;
//   - a failed save as the program ends is logged and written to standard error, once.
// A save that fails when the rows are what the file already holds loses nothing, and the
// texts say that; the rows' revision (IScheduleRows::Revision) says whether they changed.
class CScheduleSaveState {
public:
    // What to tell about one save; empty texts tell nothing.
    struct Notice {
        std::string logLine;
        std::string box;
        std::string standardError;
    };

    explicit CScheduleSaveState(std::string path);

    // The rows were read from the file (or there was none) at this revision. notRead: the
    // file is there but could not be read, which the load has told already; every save
    // fails from now on.
    void Loaded(std::uint64_t revision, bool notRead);

    // Whether a save at this moment has anything to write: the end's save does not, when
    // a save for the end has already written these very rows.
    bool NeedsSave(SaveMoment when, std::uint64_t revision) const;

    // A save's outcome (why empty: it succeeded) and what to tell about it.
    Notice Record(const std::error_code& why, SaveMoment when, std::uint64_t revision);

    // A save failed and none has succeeded since: the list holds changes the file has not.
    bool Unsaved() const { return failing_; }
    // The line the window shows meanwhile; empty while the rows are saved.
    std::string UnsavedNotice() const;

private:
    std::string path_;
    // The rows were the file's at this revision (after the load, or the last good save).
    std::optional<std::uint64_t> onDisk_;
    bool failing_ = false;
    std::error_code reason_;
    // This run of failures has had its log line and box.
    bool told_ = false;
    // The end's failure has been logged and printed.
    bool endTold_ = false;
    // The last good save was one for the end.
    bool savedForEnd_ = false;
};

// Writes a notice's line to the action log and its line to standard error; its box is the
// window's to show.
void WriteSaveNotice(const CScheduleSaveState::Notice& notice, const CActionLog& log);

}  // namespace quillmere
