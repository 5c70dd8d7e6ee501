#include "accessories/FileTimeStamp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace quillmere {
namespace {

// The file clock's epoch lies a whole number of seconds from the system clock's in every
// standard library; taking the difference of the two clocks now, rounded to the second,
// gives it without the jitter of the two readings.
std::time_t ToTimeT(std::filesystem::file_time_type when) {
    using namespace std::chrono;
    const auto systemNow = system_clock::now().time_since_epoch();
    const auto fileNow = std::filesystem::file_time_type::clock::now().time_since_epoch();
    const seconds epochOffset =
        round<seconds>(duration_cast<nanoseconds>(systemNow) - duration_cast<nanoseconds>(fileNow));
    return static_cast<std::time_t>((floor<seconds>(when.time_since_epoch()) + epochOffset).count());
}

}  // namespace

std::string CtimeText(const std::tm& local) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 || local.tm_mon > 11)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%s %s%3d %02d:%02d:%02d %d", kDays[local.tm_wday], kMonths[local.tm_mon],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
    return text;
}

std::string FileTimeStamp(const std::string& path) {
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(std::filesystem::path(path), ec);
    if (ec)
        return std::string();
    const std::time_t seconds = ToTimeT(when);
    // One UI thread reads it; the copy is taken at once.
    const std::tm* local = std::localtime(&seconds);
    return local ? CtimeText(*local) : std::string();
}

}  // namespace quillmere
