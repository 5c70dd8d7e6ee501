#include "frame/AutostartToggle.h"

#include <system_error>

#include "settings/AppSettings.h"
#include "system/IAutostart.h"

namespace quillmere {
namespace {

constexpr const char* kEnableFailed = "Quillmere could not add itself to the programs that start when you log on.";
constexpr const char* kDisableFailed =
    "Quillmere could not remove itself from the programs that start when you log on.";

}  // namespace

CAutostartToggle::CAutostartToggle(IAutostart& autostart, CAppSettings& settings, std::string programPath)
    : autostart_(autostart), settings_(settings), programPath_(std::move(programPath)) {}

bool CAutostartToggle::Checked() const { return autostart_.IsEnabled(programPath_); }

std::string CAutostartToggle::Toggle() {
    const bool wasOn = Checked();
    const std::error_code ec = wasOn ? autostart_.Disable() : autostart_.Enable(programPath_);
    if (ec) {
        std::string text = wasOn ? kDisableFailed : kEnableFailed;
        const std::string reason = ec.message();
        if (!reason.empty())
            text += "\n\n" + reason;
        return text;
    }
    settings_.SetInt(Setting::StartWithSession, wasOn ? 0 : 1);
    return std::string();
}

}  // namespace quillmere
