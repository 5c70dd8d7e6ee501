#include "schedule/ScheduleController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "schedule/IScheduleRows.h"
#include "schedule/IScheduleWindow.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleRefresher.h"
#include "schedule/ScheduleViewTexts.h"
#include "settings/AppSettings.h"

namespace quillmere {

CScheduleController::CScheduleController(IScheduleRows& rows, IScheduleWindow& window, const Services& services,
                                         RunActionFunction runAction)
    : rows_(rows),
      window_(window),
      settings_(services.settings),
      log_([&settings = services.settings] { return settings.GetLogFilePath(); }, services.clock, services.dateTime),
      list_(rows, services.clock, services.dateTime),
      file_(services.settings.GetScheduleFilePath(), services.files),
      saveState_(file_.Path()),
      refresher_(std::make_unique<CScheduleRefresher>(rows, services.clock, services.dateTime, services.settings,
                                                      services.sound, std::move(runAction))),
      style_(schedule_view::KnownStyle(services.settings.GetDisplay())) {
    // A fired entry is gone from the file as soon as it is gone from the list.
    refresher_->SetRowRemovedHook([this] { SaveSchedule(); });
    // A time text read once (a stored entry) or made from a moment is not read again.
    list_.SetRowMadeHook([this](const std::string& text, const Moment& at) { refresher_->NoteTime(text, at); });
}

CScheduleController::~CScheduleController() {
    life_.reset();
    Close();
}

void CScheduleController::Load() {
    if (loaded_ || closing_)
        return;
    const ScheduleLoadResult load = file_.LoadSchedule(list_);
    saveState_.Loaded(rows_.Revision(), load.state == ScheduleLoadResult::State::NotRead);
    loaded_ = true;
    ReportLoad(load);
}

void CScheduleController::Close() {
    if (closing_)
        return;
    closing_ = true;
    // The program may end while a fired action waits in its dialog: the walk that fired
    // it must leave the rows alone when it returns. The row is still in the file then,
    // and in the past at the next start, which drops it.
    refresher_->Detach();
    Save(SaveMoment::End);
    closed_ = true;
}

void CScheduleController::ReportLoad(const ScheduleLoadResult& load) {
    const std::string line = schedule_view::LoadLogLine(load);
    if (!line.empty())
        log_.WriteLog(line);
    // Nothing can be saved over it, so every later save fails: this is their first notice.
    if (load.state == ScheduleLoadResult::State::NotRead)
        window_.PostWarning(schedule_view::LoadFailureMessage(file_.Path(), load.error));
}

bool CScheduleController::Ending() const { return closing_ || window_.Ending(); }

bool CScheduleController::SaveSchedule() { return Save(Ending() ? SaveMoment::End : SaveMoment::Running); }

bool CScheduleController::SaveBeforeExit() { return Save(SaveMoment::BeforeExit); }

bool CScheduleController::SaveAtEnd() { return Save(SaveMoment::End); }

bool CScheduleController::Save(SaveMoment when) {
    // Before the load, or once the window has let the rows go, the rows do not stand for
    // the schedule: the file keeps what it has.
    if (!loaded_ || closed_)
        return lastSaveOk_;
    const std::uint64_t revision = rows_.Revision();
    if (!saveState_.NeedsSave(when, revision))
        return true;
    std::error_code why;
    lastSaveOk_ = file_.SaveSchedule(rows_, &why);
    const bool saved = lastSaveOk_;
    Tell(saveState_.Record(why, when, revision), when);
    if (!Ending())
        window_.ShowUnsavedNotice(saveState_.UnsavedNotice());
    return saved;
}

void CScheduleController::Tell(const CScheduleSaveState::Notice& notice, SaveMoment when) {
    WriteSaveNotice(notice, log_);
    if (notice.box.empty())
        return;
    if (when != SaveMoment::BeforeExit) {
        // At the end there is nobody left to answer a box; the log keeps the failure.
        if (!Ending())
            window_.PostWarning(notice.box);
        return;
    }
    // The program ends once this is answered.
    window_.TellBeforeExit(notice.box);
}

void CScheduleController::ShowSelected(int row) {
    rows_.Select(row);
    window_.ShowRow(row);
}

void CScheduleController::Changed() {
    RefreshTexts();
    SaveSchedule();
}

void CScheduleController::NewAction() {
    if (!loaded_ || closing_)
        return;
    const std::weak_ptr<int> alive = life_;
    const std::optional<std::vector<ScheduleEntryRequest>> entries = window_.RunAddDialog(list_.Names());
    if (alive.expired() || closing_ || !entries)
        return;
    // Rows are appended: the last one made is the list's last.
    if (AddEntries(list_, *entries) > 0)
        window_.ShowRow(rows_.Count() - 1);
    Changed();
}

void CScheduleController::EditAction() {
    const int row = rows_.Selected();
    if (row < 0 || closing_)
        return;
    // The clock keeps firing entries while the dialog is open, so the row is followed by
    // its id, not by its index.
    const int edited = rows_.IdOf(row);
    const std::weak_ptr<int> alive = life_;
    const std::optional<ScheduleEntryRequest> replacement = window_.RunEditDialog(list_.Names(), list_.ReadRecord(row));
    if (alive.expired() || closing_)
        return;
    const int now = rows_.RowOf(edited);
    // Cancel, or OK with nothing changed: the entry keeps its time and its place.
    if (!replacement || (now >= 0 && schedule_view::KeepsRow(list_.ReadRecord(now), *replacement))) {
        if (now >= 0)
            ShowSelected(now);
        return;
    }
    // The new entry goes in first: should it be refused, the old one stays. If the old
    // one fired while the dialog was open, the user's new entry is still made.
    if (AddEntry(list_, *replacement) < 0)
        return;
    if (const int old = rows_.RowOf(edited); old >= 0)
        rows_.Remove(old);
    window_.ShowRow(rows_.Selected());
    // The rows after the old one moved up into its place.
    Changed();
}

void CScheduleController::DeleteAction() {
    if (closing_)
        return;
    // The row the user saw selected when asking, followed by its id: entries keep firing
    // while the question is open.
    const int chosen = rows_.IdOf(rows_.Selected());
    const std::weak_ptr<int> alive = life_;
    if (!window_.AskYesNo(schedule_view::kDeleteQuestion) || alive.expired() || closing_)
        return;
    const int row = rows_.RowOf(chosen);
    if (row < 0)
        return;
    rows_.Remove(row);
    // The rows after it moved up into view.
    Changed();
}

void CScheduleController::DeleteAllActions() {
    if (closing_)
        return;
    const std::weak_ptr<int> alive = life_;
    if (!window_.AskYesNo(schedule_view::kDeleteAllQuestion) || alive.expired() || closing_)
        return;
    if (rows_.Count() == 0)
        return;
    // The rows are told once, not once a row.
    rows_.BeginChanges();
    for (int row = rows_.Count() - 1; row >= 0; --row)
        rows_.Remove(row);
    rows_.EndChanges();
    SaveSchedule();
}

void CScheduleController::ChooseDisplayStyle(int style) {
    style_ = schedule_view::KnownStyle(style);
    window_.ShowDisplayStyle(style_);
    settings_.SetDisplay(style_);
}

void CScheduleController::ToggleTimeRemaining() {
    settings_.SetDisplayTimeRemaining(TimeRemainingShown() ? 0 : 1);
    window_.ShowTimeRemaining(TimeRemainingShown());
    // The column shown again shows the time of now, not that of the last tick.
    RefreshTexts();
}

bool CScheduleController::TimeRemainingShown() const { return settings_.GetDisplayTimeRemaining() != 0; }

bool CScheduleController::HasSelection() const { return rows_.Selected() >= 0; }

int CScheduleController::RowCount() const { return rows_.Count(); }

void CScheduleController::SetDailyCheck(std::function<void()> check) { refresher_->SetDailyCheck(std::move(check)); }

void CScheduleController::RefreshTexts() {
    if (!closing_)
        refresher_->RefreshTexts();
}

std::optional<Moment> CScheduleController::NextDue() { return closing_ ? std::nullopt : refresher_->NextDue(); }

void CScheduleController::RefreshSchedule() {
    // A failure inside a fired action goes no further than here: the entry is used up
    // and the clock keeps ticking. The controller itself may be gone when the call returns.
    CScheduleRefresher* refresher = refresher_.get();
    try {
        refresher->RefreshSchedule();
    } catch (...) {
    }
}

}  // namespace quillmere
