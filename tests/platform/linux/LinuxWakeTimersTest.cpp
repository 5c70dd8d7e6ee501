// CLinuxWakeTimers: the real-time clock's alarm (a temporary file stands in for the
// kernel's wakealarm) and the kernel's alarm clock (real timerfds, which need root or
// CAP_WAKE_ALARM).

#include <gtest/gtest.h>

#include <sys/timerfd.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "BasicsEnv.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxWakeTimers.h"

namespace quillmere::test {
namespace {

bool Never() { return false; }
bool Always() { return true; }

// The local time so many seconds from now.
Moment In(long long seconds) { return CLinuxClock().Now().AddSeconds(seconds); }

long long NowUtc() { return static_cast<long long>(std::time(nullptr)); }

// A wakealarm file of our own: what the program last wrote to it.
class FakeRtc {
public:
    FakeRtc() {
        QFile file(Path());
        file.open(QIODevice::WriteOnly);
    }
    QString Path() const { return dir_.filePath(QStringLiteral("wakealarm")); }
    // -1 before the first write.
    long long Holds() const {
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly))
            return -2;
        bool ok = false;
        const long long value = file.readAll().trimmed().toLongLong(&ok);
        return ok ? value : -1;
    }

private:
    QTemporaryDir dir_;
};

// A time zone for one scope; the C library reads it again on both ends.
class ScopedZone {
public:
    explicit ScopedZone(const char* tz) : env_("TZ", QString::fromLatin1(tz)) { tzset(); }
    ~ScopedZone() { tzset(); }

private:
    ScopedEnv env_;
};

// Seconds since the epoch of a civil time read as universal time.
long long AsUtc(const CivilTime& civil) {
    return Moment::FromCivil(civil).WholeSeconds() - Moment::FromCivil(1970, 1, 1).WholeSeconds();
}

int NextYear() {
    const std::time_t now = std::time(nullptr);
    struct tm utc {};
    gmtime_r(&now, &utc);
    return utc.tm_year + 1900 + 1;
}

// The timerfds of this process on the alarm clock, by descriptor.
std::set<int> AlarmClockFds() {
    std::set<int> fds;
    const QDir info(QStringLiteral("/proc/self/fdinfo"));
    for (const QString& name : info.entryList(QDir::Files)) {
        QFile file(info.filePath(name));
        if (file.open(QIODevice::ReadOnly) &&
            file.readAll().contains("clockid: " + QByteArray::number(CLOCK_REALTIME_ALARM) + "\n"))
            fds.insert(name.toInt());
    }
    return fds;
}

bool CanArmAlarmClock() {
    const int fd = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// The clock holds one alarm: always the soonest time still to come, whatever order the
// times came in; a time that has passed is accepted but never displaces it, and
// cancelling moves it on. Both depths of sleep are served by it.
TEST(LinuxWakeTimers, RtcHoldsTheSoonestTimeToCome) {
    FakeRtc rtc;
    {
        CLinuxWakeTimers timers(rtc.Path(), &Never);
        const long long now = NowUtc();
        const auto later = timers.Arm(In(7200), WakeFrom::Hibernation);
        ASSERT_TRUE(later);
        EXPECT_NEAR(rtc.Holds(), now + 7200, 2);
        const auto sooner = timers.Arm(In(3600), WakeFrom::Sleep);
        const auto latest = timers.Arm(In(10800), WakeFrom::Hibernation);
        const auto past = timers.Arm(In(-3600), WakeFrom::Sleep);
        ASSERT_TRUE(sooner && latest && past);
        EXPECT_EQ((std::set<int>{*later, *sooner, *latest, *past}.size()), 4u);
        EXPECT_NEAR(rtc.Holds(), now + 3600, 2);

        timers.Cancel(*sooner);
        EXPECT_NEAR(rtc.Holds(), now + 7200, 2);
        timers.Cancel(*past);
        timers.Cancel(*sooner);
        timers.Cancel(12345);
        EXPECT_NEAR(rtc.Holds(), now + 7200, 2);
        timers.Cancel(*later);
        EXPECT_NEAR(rtc.Holds(), now + 10800, 2);
        timers.Cancel(*latest);
        EXPECT_EQ(rtc.Holds(), 0);

        ASSERT_TRUE(timers.Arm(In(600), WakeFrom::Hibernation));
        EXPECT_NEAR(rtc.Holds(), now + 600, 2);
    }
    // Armed wake-ups end with the program.
    EXPECT_EQ(rtc.Holds(), 0);
}

// When the held time passes, the next one takes its place without anything being armed
// or cancelled meanwhile.
TEST(LinuxWakeTimers, RtcMovesOnWhenTheHeldTimePasses) {
    FakeRtc rtc;
    CLinuxWakeTimers timers(rtc.Path(), &Never);
    const long long now = NowUtc();
    ASSERT_TRUE(timers.Arm(In(1), WakeFrom::Sleep));
    ASSERT_TRUE(timers.Arm(In(3600), WakeFrom::Sleep));
    EXPECT_NEAR(rtc.Holds(), now + 1, 1);
    QDeadlineTimer deadline(5000);
    while (rtc.Holds() < now + 3000 && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_NEAR(rtc.Holds(), now + 3600, 2);
}

// The local wake time goes to universal time with the offset of its own day, so one on
// the far side of a change of daylight saving time wakes neither an hour early nor late.
TEST(LinuxWakeTimers, WakeTimeTakesTheOffsetInForceOnItsDay) {
    const int year = NextYear();
    // The last Sunday of March, when Europe moves on at 01:00 UTC.
    Moment lastSunday = Moment::FromCivil(year, 3, 31);
    while (lastSunday.DayOfWeek() != 0)
        lastSunday = lastSunday.AddSeconds(-86400);
    const CivilTime change = lastSunday.ToCivil();
    struct Case {
        const char* tz;
        CivilTime local;
        long long offset;  // seconds east of UTC on that day
    };
    const std::vector<Case> cases = {
        {"Europe/Berlin", {year, 1, 15, 12, 0, 0}, 3600},
        {"Europe/Berlin", {year, 7, 15, 12, 0, 0}, 7200},
        {"Europe/Berlin", {change.year, change.month, change.day, 1, 30, 0}, 3600},
        {"Europe/Berlin", {change.year, change.month, change.day, 3, 30, 0}, 7200},
        {"America/New_York", {year, 1, 15, 12, 0, 0}, -5 * 3600},
        {"America/New_York", {year, 7, 15, 12, 0, 0}, -4 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " month " + std::to_string(c.local.month) + " hour " +
                     std::to_string(c.local.hour));
        const ScopedZone zone(c.tz);
        FakeRtc rtc;
        CLinuxWakeTimers timers(rtc.Path(), &Never);
        ASSERT_TRUE(timers.Arm(Moment::FromCivil(c.local), WakeFrom::Hibernation));
        EXPECT_EQ(rtc.Holds(), AsUtc(c.local) - c.offset);
    }
}

// Without a clock alarm the program may write, and without the alarm clock, nothing is
// armed, for either depth of sleep; a wakealarm that refuses the write is no alarm.
TEST(LinuxWakeTimers, NothingToWakeWithArmsNothing) {
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath(QStringLiteral("no-such-file")), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        CLinuxWakeTimers timers(path, &Never);
        EXPECT_FALSE(timers.Arm(In(60), WakeFrom::Sleep));
        EXPECT_FALSE(timers.Arm(In(60), WakeFrom::Hibernation));
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Without the clock alarm, a wake from sleep comes from a timerfd on the alarm clock,
// armed at the time asked for and closed by Cancel; a wake from hibernation cannot.
TEST(LinuxWakeTimers, AlarmClockWakesFromSleepOnly) {
    if (!CanArmAlarmClock())
        GTEST_SKIP() << "needs CAP_WAKE_ALARM";
    QTemporaryDir dir;
    CLinuxWakeTimers timers(dir.filePath(QStringLiteral("no-such-file")), &Always);
    const std::set<int> before = AlarmClockFds();
    EXPECT_FALSE(timers.Arm(In(60), WakeFrom::Hibernation));
    EXPECT_EQ(AlarmClockFds(), before);

    const auto timer = timers.Arm(In(60), WakeFrom::Sleep);
    ASSERT_TRUE(timer);
    std::set<int> armed = AlarmClockFds();
    for (int fd : before)
        armed.erase(fd);
    ASSERT_EQ(armed.size(), 1u);
    struct itimerspec left {};
    ASSERT_EQ(timerfd_gettime(*armed.begin(), &left), 0);
    EXPECT_GE(left.it_value.tv_sec, 57);
    EXPECT_LE(left.it_value.tv_sec, 60);

    const auto past = timers.Arm(In(-60), WakeFrom::Sleep);
    ASSERT_TRUE(past);
    EXPECT_NE(*past, *timer);
    timers.Cancel(*timer);
    timers.Cancel(*past);
    EXPECT_EQ(AlarmClockFds(), before);
}

}  // namespace
}  // namespace quillmere::test
