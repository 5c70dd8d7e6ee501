#include "schedule/ScheduleSaveState.h"

#include <iostream>
#include <utility>

#include "engine/ActionLog.h"
#include "schedule/ScheduleViewTexts.h"

namespace quillmere {

CScheduleSaveState::CScheduleSaveState(std::string path) : path_(std::move(path)) {}

void CScheduleSaveState::Loaded(std::uint64_t revision, bool notRead) {
    onDisk_ = revision;
    // The load's own message has told that nothing will be saved over the file.
    told_ = notRead;
}

bool CScheduleSaveState::NeedsSave(SaveMoment when, std::uint64_t revision) const {
    return when != SaveMoment::End || !savedForEnd_ || onDisk_ != revision;
}

CScheduleSaveState::Notice CScheduleSaveState::Record(const std::error_code& why, SaveMoment when,
                                                      std::uint64_t revision) {
    if (!why) {
        failing_ = false;
        reason_.clear();
        told_ = false;
        onDisk_ = revision;
        savedForEnd_ = when != SaveMoment::Running;
        return {};
    }
    failing_ = true;
    reason_ = why;
    savedForEnd_ = false;
    // Rows the file holds already lose nothing by a failed save, and the texts say so.
    const bool lost = onDisk_ != revision;
    Notice notice;
    switch (when) {
    case SaveMoment::Running:
        // Later failures of the same run are in view on the window's notice.
        if (!told_) {
            told_ = true;
            notice.logLine = schedule_view::SaveLogLine(why);
            notice.box = schedule_view::SaveFailureMessage(path_, why);
        }
        break;
    case SaveMoment::BeforeExit:
        // The end's own save follows, and logs.
        notice.box = schedule_view::ExitSaveFailureMessage(path_, why, lost);
        break;
    case SaveMoment::End:
        if (!endTold_) {
            endTold_ = true;
            notice.logLine = schedule_view::SaveLogLine(why);
            notice.standardError = schedule_view::EndSaveErrorLine(path_, why, lost);
        }
        break;
    }
    return notice;
}

std::string CScheduleSaveState::UnsavedNotice() const {
    return failing_ ? schedule_view::UnsavedNotice(reason_) : std::string();
}

void WriteSaveNotice(const CScheduleSaveState::Notice& notice, const CActionLog& log) {
    if (!notice.logLine.empty())
        log.WriteLog(notice.logLine);
    if (!notice.standardError.empty())
        std::cerr << notice.standardError << std::flush;
}

}  // namespace quillmere
