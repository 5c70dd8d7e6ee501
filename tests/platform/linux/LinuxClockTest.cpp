#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <ctime>
#include <vector>

#include "BasicsEnv.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/TimerFdClockTimer.h"
#include "platform/linux/TimerFdClockWatcher.h"

namespace quillmere::test {
namespace {

// Seconds between the clock's local time and UTC now, at most a second or two of drift.
long long OffsetFromUtc(const CLinuxClock& clock) {
    const std::time_t now = std::time(nullptr);
    const Moment local = clock.Now();
    const Moment epoch = Moment::FromCivil(1970, 1, 1);
    return local.WholeSeconds() - epoch.WholeSeconds() - static_cast<long long>(now);
}

// The same between the local time and the clock's own milliseconds, which stay UTC.
long long OffsetFromMilliseconds(const CLinuxClock& clock) {
    const long long utc = clock.NowMilliseconds() / 1000;
    return clock.Now().WholeSeconds() - Moment::FromCivil(1970, 1, 1).WholeSeconds() - utc;
}

// The clock is the local civil time of the zone in force at each call, so a change of
// zone while the program runs shows at once.
TEST(LinuxClock, FollowsTheTimeZoneInForce) {
    const CLinuxClock clock;
    struct Case {
        const char* tz;
        long long offset;
    };
    for (const Case& c : {Case{"UTC0", 0}, Case{"EAST-9", 9 * 3600}, Case{"WEST5", -5 * 3600}, Case{"UTC0", 0}}) {
        SCOPED_TRACE(c.tz);
        const ScopedEnv tz("TZ", QString::fromLatin1(c.tz));
        EXPECT_NEAR(static_cast<double>(OffsetFromUtc(clock)), static_cast<double>(c.offset), 2.0);
        EXPECT_NEAR(static_cast<double>(OffsetFromMilliseconds(clock)), static_cast<double>(c.offset), 2.0);
    }
}

}  // namespace
}  // namespace quillmere::test

namespace quillmere::test {

// The kernel takes the watch (a timerfd that a set clock cancels); a clock that runs on
// calls nothing. Setting the machine's clock is no test's business.
TEST(TimerFdClockWatcher, TakesTheWatchAndStaysQuietWhileTheClockRunsOn) {
    CTimerFdClockWatcher watcher;
    int changes = 0;
    ASSERT_TRUE(watcher.Watch([&changes] { ++changes; }));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(changes, 0);
}

}  // namespace quillmere::test

namespace quillmere::test {

// The clock's timer fires once at the wall-clock millisecond it was armed for (a time
// passed fires at once); arming again replaces the earlier time, and Stop ends it.
TEST(TimerFdClockTimer, FiresOnceAtItsWallClockMillisecond) {
    const CLinuxClock clock;
    CTimerFdClockTimer timer;
    const auto waitFor = [](int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    std::vector<std::int64_t> fired;
    const auto record = [&] { fired.push_back(clock.NowMilliseconds()); };

    const std::int64_t at = clock.NowMilliseconds() + 50;
    ASSERT_TRUE(timer.ArmAt(at - 30, [&] { ADD_FAILURE() << "the replaced arming fired"; }));
    ASSERT_TRUE(timer.ArmAt(at, record));
    waitFor(150);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_GE(fired[0], at);

    ASSERT_TRUE(timer.ArmAt(clock.NowMilliseconds() - 1000, record));
    waitFor(30);
    EXPECT_EQ(fired.size(), 2u);

    ASSERT_TRUE(timer.ArmAt(clock.NowMilliseconds() + 20, record));
    timer.Stop();
    waitFor(60);
    EXPECT_EQ(fired.size(), 2u);
}

}  // namespace quillmere::test
