#include "settings/PlatformTexts.h"

#include <cstring>

namespace quillmere {
namespace {

struct TextForms {
    const char* windows;
    const char* onLinux;
};

// Keep in step with the README's table of these texts.
constexpr TextForms kForms[] = {
    // logind answered "no" or "na" to CanSuspend and the like (or there is no logind and no
    // other way): there is no token to adjust.
    {"Could not Adjust Token Privilidges.Please do check whether you have the required access.",
     "The system does not let this user do this, or this computer cannot do it. Please check that you have the "
     "required access."},
    // The proxy of the desktop's own settings (GSettings, or KDE's kioslaverc).
    {"Internet Explorer is using Proxy Now.", "The desktop's proxy is in use now."},
    {"Internet Explorer is not using Proxy Now.", "The desktop's proxy is not in use now."},
    {"Failed to Refresh Internet Explorer", "Failed to tell programs of the new proxy setting"},
    {"Toggle Use Proxy in Internet Explorer Settings Now", "Toggle Use Proxy in the Desktop's Settings Now"},
    // The desktop's own information program.
    {"\"MsInfo32.exe\" cannot be found !", "No system information program can be found !"},
    {"Error Executing \"MsInfo32.exe\" !", "Error starting the system information program !"},
    // Waking the computer: the real-time clock's alarm, else the kernel's alarm clock, which
    // ends a sleep but not a hibernation.
    {"Test For the Action Says this function might not work.Please Make sure MotherBoard Supports ACPI S4 State.",
     "Test For the Action Says this function might not work: waking the computer from hibernation needs write "
     "access to the real-time clock's alarm, /sys/class/rtc/rtc0/wakealarm, which this user does not have or this "
     "computer does not have (see \"Waking the computer\" in the README)."},
    {"Will not be able to Resume Computer.\nPlease Delete the Daily Resume Action or Close the Application, Make sure "
     "power supply is connected properly and start the application again.",
     "Will not be able to Resume Computer: waking the computer needs write access to /sys/class/rtc/rtc0/wakealarm "
     "or the CAP_WAKE_ALARM capability, on a computer with a real-time clock.\nPlease Delete the Daily Resume Action, "
     "or give Quillmere that access (see \"Waking the computer\" in the README) and start the application again."},
};

}  // namespace

const CPlatformTexts& CPlatformTexts::Windows() {
    static const CPlatformTexts texts(false);
    return texts;
}

const CPlatformTexts& CPlatformTexts::Linux() {
    static const CPlatformTexts texts(true);
    return texts;
}

const char* CPlatformTexts::Show(const char* text) const {
    if (!onLinux_)
        return text;
    for (const TextForms& forms : kForms) {
        if (std::strcmp(forms.windows, text) == 0)
            return forms.onLinux;
    }
    return text;
}

}  // namespace quillmere
