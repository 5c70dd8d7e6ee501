#include "schedule/win32/SchedulerView.h"

#include <utility>

#include "frame/CommandRouter.h"

namespace quillmere::win32 {

// A placeholder until the list view lands: an empty client window and no commands.
CSchedulerView::CSchedulerView(const Services& services, RunActionFunction runAction)
    : services_(services), runAction_(std::move(runAction)) {}

CSchedulerView::~CSchedulerView() {
    if (window_)
        DestroyWindow(window_);
}

bool CSchedulerView::Create(HWND parent) {
    window_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    return window_ != nullptr;
}

void CSchedulerView::RegisterCommands(CCommandRouter& /*commands*/) {}

void CSchedulerView::SetDailyCheck(std::function<void()> check) { dailyCheck_ = std::move(check); }

void CSchedulerView::RefreshSchedule() {
    if (dailyCheck_)
        dailyCheck_();
}

bool CSchedulerView::SaveSchedule() { return true; }

}  // namespace quillmere::win32
