#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "accessories/TipOfTheDay.h"
#include "win32/Dialog.h"

namespace quillmere {
class CAppSettings;
class IFileSystem;
}  // namespace quillmere

namespace quillmere::win32 {

// The tip of the day: one tip of the tips file a showing, the next one on "Next Tip", and
// whether it comes at start-up. Core's CTipOfTheDay decides all of it; the dialog moves its
// tip to the controls and paints the tip's white area with the bulb on its shadow strip.
class CTipDlg : public CDialog {
public:
    // Everything outlives the dialog.
    struct Services {
        CAppSettings& settings;
        const IFileSystem& files;
        // The application's message box, for a position in the tips file it cannot reach.
        std::function<void(const std::string& text)> tell;
    };

    // Reads the settings, opens the tips file and loads the tip, before any window exists.
    explicit CTipDlg(const Services& services);
    ~CTipDlg() override;

    // Asked before it is shown at start-up.
    bool ShowAtStartUp() const { return tips_.ShowAtStartUp(); }

    // The tip's area and the bulb, in client coordinates: for WM_PAINT and WM_PRINTCLIENT.
    void Paint(HDC dc) const;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

private:
    void ShowTip();
    void ReportTrouble();
    RECT ClientRectOf(int id) const;

    CTipOfTheDay tips_;
    std::function<void(const std::string&)> tell_;
    HFONT headerFont_ = nullptr;
};

}  // namespace quillmere::win32
