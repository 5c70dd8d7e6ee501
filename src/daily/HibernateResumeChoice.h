#pragma once

#include <optional>
#include <string>

#include "base/Moment.h"

namespace quillmere {

class CAppSettings;

// The texts of the hibernate-and-resume dialog, shown alike by both programs.
namespace hibernate::texts {
inline constexpr char kGroup[] = "Resume Computer";
inline constexpr char kAfter[] = "A&fter";
inline constexpr char kAt[] = "A&t";
inline constexpr char kHours[] = "&Hours";
inline constexpr char kMinutes[] = "&Minutes";
inline constexpr char kDate[] = "&Date";
inline constexpr char kNotAnInteger[] = "Enter an integer.";
inline constexpr char kMinutesOutOfRange[] = "Enter an integer between 0 and 59.";
inline constexpr char kNotInFuture[] = "Please selected Date/Time in Future to Continue.";
// "%s - Hibernate and WakeUp" with the application title.
std::string Title();
}  // namespace hibernate::texts

// What the hibernate-and-resume dialog holds and its rules for OK: the choice between a
// delay and a date and time, read from and saved to the settings.
class CHibernateResumeChoice {
public:
    enum Option { kAfter = 0, kAt = 1 };
    static constexpr int kMaxMinutes = 59;
    // The hours' arrows stop here; the field itself takes any integer.
    static constexpr int kMaxSpinHours = 9999;

    // The settings' choice; an option other than "A&t" is taken as "A&fter".
    static CHibernateResumeChoice Load(const CAppSettings& settings);
    void Save(CAppSettings& settings) const;

    // Reads the two edits as OK does; the message for the first one that is not
    // acceptable, and which one that was.
    struct FieldError {
        bool inHours;
        const char* message;
    };
    std::optional<FieldError> ReadFields(const std::string& hoursText, const std::string& minutesText);

    // The outcome of OK at now. "A&fter": now plus the hours and minutes, never compared
    // with now. "A&t": the date's day with the time's time of day, refused while earlier
    // than now (the dialog then stays open). A wake time outside the dates the program
    // can handle closes the dialog all the same, and nothing is armed.
    struct Outcome {
        bool accepted = false;
        std::optional<Moment> wakeTime;
    };
    Outcome Accept(const Moment& now, const Moment& date, const Moment& time) const;

    int option = kAfter;
    int hours = 0;
    int minutes = 1;
};

}  // namespace quillmere
