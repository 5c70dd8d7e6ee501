#include "daily/DailyCheck.h"

#include <cctype>
#include <iterator>
#include <utility>
#include <vector>

#include "daily/DailyAction.h"
#include "engine/AppEngine.h"
#include "settings/AppSettings.h"
#include "system/IClock.h"
#include "system/IDateTimeText.h"

namespace quillmere {
namespace {

constexpr std::int64_t kSecondsPerDayInt = 86400;

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::int64_t DayOf(std::int64_t seconds) {
    return seconds >= 0 ? seconds / kSecondsPerDayInt : -((-seconds + kSecondsPerDayInt - 1) / kSecondsPerDayInt);
}

}  // namespace

CDailyCheck::CDailyCheck(CAppEngine& engine, DailyCheckServices services)
    : engine_(engine), services_(std::move(services)) {}

std::optional<Moment> CDailyCheck::ReadTimeOfDay(const std::string& timeText) const {
    const std::optional<Moment> read = services_.dateTime.Parse(timeText);
    if (!read)
        return std::nullopt;
    // Only the time of day counts, on day 0.
    const std::int64_t seconds = read->WholeSeconds();
    return Moment::FromWholeSeconds(seconds - DayOf(seconds) * kSecondsPerDayInt);
}

int CDailyCheck::CheckDailyActions() {
    const std::int64_t now = services_.clock.Now().WholeSeconds();
    const std::int64_t nowMs = services_.clock.NowMilliseconds();
    // The seconds this check answers for: those since the previous check when it came
    // late, or when the zone's offset stepped forward in between, else this one alone.
    std::int64_t first = now;
    if (lastCheck_ && now > *lastCheck_) {
        const std::int64_t localStep = now - *lastCheck_;
        const std::int64_t realStep = (nowMs - lastCheckMs_) / 1000;
        // Seconds the program meant to leave between the two checks, beyond the one.
        const std::int64_t planned =
            plannedCheck_ && *plannedCheck_ > *lastCheck_ + 1 ? *plannedCheck_ - *lastCheck_ - 1 : 0;
        const std::int64_t catchUp = kCatchUpSeconds + planned;
        if (localStep <= catchUp ||
            (realStep >= 0 && realStep <= catchUp && localStep <= realStep + kMaxZoneShiftSeconds))
            first = *lastCheck_ + 1;
    }
    lastCheck_ = now;
    lastCheckMs_ = nowMs;
    answerAgain_ = false;

    // A resume entry deleted since the last check no longer wakes the computer.
    CancelUnlisted();
    const CStringTable& table = services_.settings.DailyActionTable();
    if (table.Empty())
        return 0;

    std::vector<std::pair<std::int64_t, std::string>> window;
    for (std::int64_t second = first; second <= now; ++second)
        window.emplace_back(second, services_.dateTime.FormatTime(Moment::FromWholeSeconds(second)));

    // A copy: a nested message loop may reload the table while an entry runs.
    for (const auto& [timeText, value] : table.Entries()) {
        const DailyAction action = daily::SplitValue(timeText, value);
        if (daily::EqualsIgnoreCase(action.actionName, daily::kResumeComputer)) {
            ArmResume(timeText);
            continue;
        }
        const std::optional<Moment> timeOfDay = ReadTimeOfDay(timeText);
        if (!timeOfDay) {
            engine_.WriteLog("Could not Parse Time " + timeText + " ActionAndComment " + value + ", Action " +
                             action.actionName + "\n");
            continue;
        }
        const std::string due = services_.dateTime.FormatTime(*timeOfDay);
        for (const auto& [second, text] : window) {
            if (!daily::EqualsIgnoreCase(text, due))
                continue;
            // One occurrence a day, whatever entry or refresh meets it first.
            const std::int64_t day = DayOf(second);
            auto [fired, isNew] = firedOn_.emplace(Lower(due), day);
            if (!isNew && fired->second == day)
                break;
            fired->second = day;
            // One entry runs per check: the next one answers for these seconds again, and
            // what already fired is known by its day.
            lastCheck_ = first - 1;
            answerAgain_ = true;
            return ExecuteDailyAction(action.actionName);
        }
    }
    return 0;
}

void CDailyCheck::ArmResume(const std::string& timeText) {
    if (!resumeArming_ || arming_)
        return;
    arming_ = true;
    const int armed = ArmDailyResume(timeText);
    arming_ = false;
    if (armed)
        return;
    resumeArming_ = false;
    stoppedOn_ = ResumeTimeTexts();
}

std::set<std::string> CDailyCheck::ResumeTimeTexts() const {
    std::set<std::string> texts;
    services_.settings.DailyActionTable().ForEach([&texts](const std::string& timeText, const std::string& value) {
        if (daily::EqualsIgnoreCase(daily::SplitValue(timeText, value).actionName, daily::kResumeComputer))
            texts.insert(timeText);
    });
    return texts;
}

void CDailyCheck::CancelUnlisted() {
    std::set<std::int64_t> listed;
    for (const std::string& timeText : ResumeTimeTexts()) {
        if (const std::optional<Moment> timeOfDay = ReadTimeOfDay(timeText))
            listed.insert(timeOfDay->WholeSeconds());
    }
    for (auto it = armed_.begin(); it != armed_.end();) {
        if (listed.count(it->second.timeOfDay)) {
            ++it;
            continue;
        }
        engine_.CancelWakeTimer(it->second.timer);
        it = armed_.erase(it);
    }
    // Listed again later, a time that cannot be armed is told again.
    for (auto it = reportedArmFailures_.begin(); it != reportedArmFailures_.end();)
        it = listed.count(it->second) ? std::next(it) : reportedArmFailures_.erase(it);
}

void CDailyCheck::FollowDailyList() {
    CancelUnlisted();
    if (!resumeArming_ && ResumeTimeTexts() != stoppedOn_)
        resumeArming_ = true;
    // A copy: a box that arming shows runs a nested loop, which may change the table.
    for (const auto& [timeText, value] : services_.settings.DailyActionTable().Entries()) {
        if (daily::EqualsIgnoreCase(daily::SplitValue(timeText, value).actionName, daily::kResumeComputer))
            ArmResume(timeText);
    }
}

std::set<std::string> CDailyCheck::ArmedWakeTimes() const {
    std::set<std::string> keys;
    for (const auto& [key, wake] : armed_)
        keys.insert(key);
    return keys;
}

std::optional<std::int64_t> CDailyCheck::NextDueSecond(std::int64_t now) const {
    if (answerAgain_)
        return now + 1;
    std::optional<std::int64_t> next;
    for (const auto& [timeText, value] : services_.settings.DailyActionTable().Entries()) {
        if (daily::EqualsIgnoreCase(daily::SplitValue(timeText, value).actionName, daily::kResumeComputer))
            continue;
        const std::optional<Moment> timeOfDay = ReadTimeOfDay(timeText);
        if (!timeOfDay)
            continue;
        std::int64_t at = DayOf(now) * kSecondsPerDayInt + timeOfDay->WholeSeconds();
        if (at <= now)
            at += kSecondsPerDayInt;
        if (!next || at < *next)
            next = at;
    }
    return next;
}

int CDailyCheck::ExecuteDailyAction(const std::string& actionName) {
    engine_.WriteLog("Looking to execute daily action " + actionName + "\n");
    const std::optional<ActionCode> code = daily::FindActionCode(services_.settings.ActionNameTable(), actionName);
    if (!code)
        return 0;
    engine_.RunAction(*code);
    return 1;
}

int CDailyCheck::ArmDailyResume(const std::string& timeText) {
    const std::optional<Moment> timeOfDay = ReadTimeOfDay(timeText);
    if (!timeOfDay) {
        services_.showWarning("Unable to Parse Date / Time " + timeText +
                              "\n. In case you have recently changed Date / Time Format, please delete Resume "
                              "Computer Daily Action and add it again.");
        return 0;
    }
    if (!engine_.TestWakeTimer(WakeFrom::Sleep)) {
        services_.showWarning(
            engine_.PlatformText("Will not be able to Resume Computer.\nPlease Delete the Daily Resume Action or Close "
                                 "the Application, Make sure power supply is connected properly and start the "
                                 "application again."));
        return 0;
    }
    const Moment now = services_.clock.Now();
    const std::int64_t today = now.DateOnly().WholeSeconds();
    for (int day = 0; day < 2; ++day) {
        const Moment occurrence = Moment::FromWholeSeconds(today + day * kSecondsPerDayInt + timeOfDay->WholeSeconds());
        const std::string key = services_.dateTime.FormatDateTime(occurrence);
        if (armed_.count(key))
            continue;
        if (const std::optional<IWakeTimers::TimerId> timer = engine_.ArmWakeTimer(occurrence)) {
            armed_[key] = ArmedWake{*timer, timeOfDay->WholeSeconds()};
            continue;
        }
        if (reportedArmFailures_.emplace(key, timeOfDay->WholeSeconds()).second)
            services_.showWarning("Will not be able to Resume Computer at " + key);
        break;
    }
    return 1;
}

}  // namespace quillmere
