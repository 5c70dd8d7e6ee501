#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <system_error>

#include <commctrl.h>

#include "daily/DailyActionsList.h"
#include "win32/Dialog.h"

namespace quillmere {
class CAppSettings;
class CDailyActionsFile;
class IClock;
class IDateTimeText;
}  // namespace quillmere

namespace quillmere::win32 {

// The modal dialog in which the user adds, views and deletes the daily actions. It moves
// values between its controls and core's CDailyActionsList, which saves every change at
// once and reloads the daily action table, so the next refresh's check sees it.
class CDlgDailyActions : public CDialog {
public:
    // Everything outlives the dialog.
    struct Services {
        CAppSettings& settings;
        CDailyActionsFile& file;
        const IClock& clock;
        const IDateTimeText& dateTime;
        // After every change, once the daily action table holds it (CDailyActionsList).
        std::function<void()> changed = {};
    };

    static constexpr UINT_PTR kClockTimer = 1;

    explicit CDlgDailyActions(const Services& services);
    ~CDlgDailyActions() override;

    const CDailyActionsList& List() const { return list_; }

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    void OnTimer(UINT_PTR timerId) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

private:
    void CreateColumns();
    // The list view again from the rows, numbered from 1.
    void ShowRows();
    void ResetChoice();
    void OnAdd();
    void OnDelete();
    // A change that could not be saved: the list goes back to the file's, and says why.
    void ReportSave(const std::error_code& saved);
    int Ask(const std::string& text, UINT style);

    const IClock& clock_;
    const IDateTimeText& dateTime_;
    CDailyActionsList list_;
    HIMAGELIST largeImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
};

}  // namespace quillmere::win32
