#include "daily/HibernateResumeChoice.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "settings/AppSettings.h"
#include "settings/AppTitle.h"

namespace quillmere {
namespace {

// The first and last days the program's dates can name: 1 January 100 and 31 December
// 9999.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

// An integer with an optional sign and white space around it, as an edit holds it.
std::optional<int> ReadInteger(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    for (; *end; ++end) {
        if (!std::isspace(static_cast<unsigned char>(*end)))
            return std::nullopt;
    }
    return static_cast<int>(value);
}

bool IsValidDate(const Moment& moment) { return moment.days >= kFirstDay && moment.days < kLastDay + 1.0; }

}  // namespace

std::string hibernate::texts::Title() { return std::string(kAppTitle) + " - Hibernate and WakeUp"; }

CHibernateResumeChoice CHibernateResumeChoice::Load(const CAppSettings& settings) {
    CHibernateResumeChoice choice;
    choice.option = settings.GetResumeOption() == kAt ? kAt : kAfter;
    choice.hours = settings.GetResumeHours();
    choice.minutes = settings.GetResumeMins();
    return choice;
}

void CHibernateResumeChoice::Save(CAppSettings& settings) const {
    settings.SetResumeOption(option);
    settings.SetResumeHours(hours);
    settings.SetResumeMins(minutes);
}

std::optional<CHibernateResumeChoice::FieldError> CHibernateResumeChoice::ReadFields(const std::string& hoursText,
                                                                                     const std::string& minutesText) {
    const std::optional<int> readHours = ReadInteger(hoursText);
    if (!readHours)
        return FieldError{true, hibernate::texts::kNotAnInteger};
    const std::optional<int> readMinutes = ReadInteger(minutesText);
    if (!readMinutes)
        return FieldError{false, hibernate::texts::kNotAnInteger};
    if (*readMinutes < 0 || *readMinutes > kMaxMinutes)
        return FieldError{false, hibernate::texts::kMinutesOutOfRange};
    hours = *readHours;
    minutes = *readMinutes;
    return std::nullopt;
}

CHibernateResumeChoice::Outcome CHibernateResumeChoice::Accept(const Moment& now, const Moment& date,
                                                               const Moment& time) const {
    Outcome outcome;
    Moment wake;
    if (option == kAt) {
        wake = Moment::FromWholeSeconds(date.DateOnly().WholeSeconds() + time.WholeSeconds() -
                                        time.DateOnly().WholeSeconds());
        if (wake.WholeSeconds() < now.WholeSeconds())
            return outcome;
    } else {
        wake = now.AddSeconds(static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60);
    }
    outcome.accepted = true;
    if (IsValidDate(wake))
        outcome.wakeTime = wake;
    return outcome;
}

}  // namespace quillmere
