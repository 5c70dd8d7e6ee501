#include "platform/windows/WindowsDateTimeText.h"

#include <windows.h>

#include <oleauto.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace quillmere {
namespace {

constexpr std::int64_t kSecondsPerDayInt = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A DATE counts days from the same day 0 as a moment, but before day 0 its fraction counts
// forward from the start of the day while the whole part goes back (-1.25 is
// 29 December 1899, 06:00). Going through whole seconds also keeps every second exact.
DATE ToDate(const Moment& moment) {
    const std::int64_t seconds = moment.WholeSeconds();
    const std::int64_t day = FloorDiv(seconds, kSecondsPerDayInt);
    const double fraction = static_cast<double>(seconds - day * kSecondsPerDayInt) / kSecondsPerDay;
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

Moment FromDate(DATE date) {
    const double whole = std::trunc(date);
    std::int64_t day = static_cast<std::int64_t>(whole);
    std::int64_t secondOfDay = std::llround(std::fabs(date - whole) * kSecondsPerDay);
    if (secondOfDay >= kSecondsPerDayInt) {
        ++day;
        secondOfDay -= kSecondsPerDayInt;
    }
    return Moment::FromWholeSeconds(day * kSecondsPerDayInt + secondOfDay);
}

std::string ToAnsi(BSTR text) {
    const int length = static_cast<int>(SysStringLen(text));
    if (length == 0)
        return std::string();
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// The text as UTF-16 with its terminating zero; empty on a failed conversion.
std::vector<OLECHAR> FromAnsi(const std::string& text) {
    if (text.size() > 0x7fffffff)
        return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<OLECHAR> out(static_cast<std::size_t>(size) + 1, 0);
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, out.data(), size);
    return out;
}

std::string Format(DATE date, ULONG flags) {
    BSTR text = nullptr;
    if (FAILED(VarBstrFromDate(date, LOCALE_USER_DEFAULT, flags, &text)))
        return std::string();
    std::string out = ToAnsi(text);
    SysFreeString(text);
    return out;
}

}  // namespace

std::string CWindowsDateTimeText::FormatDateTime(const Moment& moment) const { return Format(ToDate(moment), 0); }

std::string CWindowsDateTimeText::FormatTime(const Moment& moment) const {
    // The time of day on day 0: a whole day number would make the conversion drop the time
    // at midnight and give an empty text.
    const std::int64_t seconds = moment.WholeSeconds();
    const std::int64_t secondOfDay = seconds - FloorDiv(seconds, kSecondsPerDayInt) * kSecondsPerDayInt;
    return Format(static_cast<double>(secondOfDay) / kSecondsPerDay, VAR_TIMEVALUEONLY);
}

std::optional<Moment> CWindowsDateTimeText::Parse(const std::string& text) const {
    // The conversion would stop at an embedded zero and read only the part before it.
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    std::vector<OLECHAR> wide = FromAnsi(text);
    if (wide.empty())
        return std::nullopt;
    DATE date = 0;
    if (FAILED(VarDateFromStr(wide.data(), LOCALE_USER_DEFAULT, 0, &date)))
        return std::nullopt;
    return FromDate(date);
}

}  // namespace quillmere
