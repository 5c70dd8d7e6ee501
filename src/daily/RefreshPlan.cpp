#include "daily/RefreshPlan.h"

#include "base/SecondTicker.h"
#include "daily/DailyCheck.h"

namespace quillmere {

std::int64_t PlanNextTick(std::int64_t nowSecond, bool watched, std::optional<Moment> scheduleDue,
                          CDailyCheck* daily) {
    std::int64_t next = nowSecond + 1;
    if (!watched) {
        std::optional<std::int64_t> due;
        if (scheduleDue)
            due = scheduleDue->WholeSeconds();
        if (daily) {
            const std::optional<std::int64_t> dailyDue = daily->NextDueSecond(nowSecond);
            if (dailyDue && (!due || *dailyDue < *due))
                due = dailyDue;
        }
        next = CSecondTicker::NextWakeSecond(nowSecond, due);
    }
    if (daily)
        daily->PlanNextCheck(next);
    return next;
}

}  // namespace quillmere
