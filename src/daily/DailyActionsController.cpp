#include "daily/DailyActionsController.h"

#include <cstdint>

#include "daily/DailyActionsTexts.h"
#include "daily/DailyCheck.h"
#include "system/IClock.h"
#include "system/IDateTimeText.h"

namespace quillmere {
namespace {

namespace texts = daily::texts;
using Field = IDailyActionsWindow::Field;
using Notice = IDailyActionsWindow::Notice;

// Lands each tick just after the wall clock's second has turned.
constexpr int kTickMarginMs = 2;

// The wait cursor while it lives.
class CBusy {
public:
    explicit CBusy(IDailyActionsWindow& window) : window_(window) { window_.SetBusy(true); }
    ~CBusy() { window_.SetBusy(false); }
    CBusy(const CBusy&) = delete;
    CBusy& operator=(const CBusy&) = delete;

private:
    IDailyActionsWindow& window_;
};

}  // namespace

CDailyActionsController::CDailyActionsController(IDailyActionsWindow& window, const Services& services)
    : window_(window),
      clock_(services.clock),
      dateTime_(services.dateTime),
      list_(services.settings, services.file, services.dateTime, [check = services.check] {
          if (check)
              check->FollowDailyList();
      }) {}

void CDailyActionsController::Open() {
    {
        const CBusy busy(window_);
        names_ = list_.ActionNames();
        window_.ShowActionNames(names_);
        list_.Fill();
        ShowRows();
    }
    StartAfresh();
}

void CDailyActionsController::OnAdd() {
    const std::optional<std::size_t> chosen = window_.ChosenAction();
    if (!chosen || *chosen >= names_.size()) {
        window_.Tell(texts::kNoActionChosen, Notice::Information);
        window_.Focus(Field::ActionChoice);
        return;
    }
    std::error_code saved;
    {
        const CBusy busy(window_);
        saved = list_.Add(names_[*chosen], window_.PickedTime(), window_.Comment());
    }
    // The choices stay for another try.
    if (saved) {
        ReportSave(saved);
        return;
    }
    // The rows are not refilled from the table: a time already listed shows twice.
    ShowRows();
    StartAfresh();
}

void CDailyActionsController::OnDelete() {
    const std::optional<std::size_t> row = window_.SelectedRow();
    if (!row) {
        window_.Tell(texts::kNoRowSelected, Notice::Information);
        return;
    }
    if (!window_.Confirm(texts::kConfirmDelete))
        return;
    std::error_code saved;
    {
        const CBusy busy(window_);
        saved = list_.Delete(*row);
        // Numbered afresh from the reloaded table.
        ShowRows();
    }
    if (saved)
        ReportSave(saved);
    window_.Focus(Field::Rows);
}

int CDailyActionsController::OnTick() {
    window_.ShowTimeNow(dateTime_.FormatDateTime(clock_.Now()));
    const std::int64_t toNextSecond = 1000 - clock_.NowMilliseconds() % 1000;
    return static_cast<int>(toNextSecond) + kTickMarginMs;
}

void CDailyActionsController::ShowRows() {
    std::vector<IDailyActionsWindow::RowCells> rows;
    const std::vector<DailyAction>& actions = list_.Rows();
    rows.reserve(actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i)
        rows.push_back(
            {CDailyActionsList::SerialNumber(i), actions[i].actionName, actions[i].timeText, actions[i].comment});
    window_.ShowRows(rows);
}

void CDailyActionsController::StartAfresh() {
    window_.ClearChosenAction();
    window_.SetComment("");
    window_.SetPickedTime(clock_.Now());
    window_.Focus(Field::ActionChoice);
}

void CDailyActionsController::ReportSave(const std::error_code& saved) {
    // What is in effect is what the file holds: the list goes back to that.
    list_.Fill();
    ShowRows();
    window_.Tell(texts::SaveFailureMessage(list_.FilePath(), saved), Notice::Warning);
}

}  // namespace quillmere
