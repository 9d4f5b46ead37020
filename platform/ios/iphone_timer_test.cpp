/*
 * Tests IPhoneTimer against a fake clock that moves only when the test moves it or when the timer
 * sleeps, so pacing and frame counts can be checked exactly. Each test builds its timer through
 * FakeTime, and FakeTime records every sleep the timer asks for.
 */
#include "platform/ios/iphone_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vosk {
namespace {

// A clock that only moves when told to, or when the timer sleeps.
struct FakeTime {
    // The clock starts at a nonzero time, so the tests depend on time differences and not on
    // absolute values.
    double now = 100.0;
    std::vector<double> sleeps;

    // The lambdas capture this, so the FakeTime must outlive the timer it returns, as both locals
    // in each test do.
    IPhoneTimer timer(float limit) {
        return IPhoneTimer(
            limit, [this] { return now; },
            [this](double s) {
                sleeps.push_back(s);
                // Sleeping advances the clock, so the frame time the timer reads again after
                // sleeping equals the full period.
                now += s;
            });
    }
};

TEST(IPhoneTimerTest, EarlyTickSleepsAwayTheRestOfTheFrame) {
    FakeTime time;
    IPhoneTimer timer = time.timer(60.0f);
    time.now += 0.005;
    timer.tick();
    ASSERT_EQ(time.sleeps.size(), 1u);
    // Trace: 1/60 is about 0.016667 s, and 0.005 s of it has passed, so the timer sleeps about
    // 0.011667 s.
    EXPECT_NEAR(time.sleeps[0], 1.0 / 60.0 - 0.005, 1e-6);  // about 11.7 ms
    EXPECT_NEAR(timer.frameTime(), 1.0 / 60.0, 1e-6);
    EXPECT_EQ(timer.lastLimit_, 60.0f);
}

TEST(IPhoneTimerTest, LateTickDoesNotSleep) {
    FakeTime time;
    IPhoneTimer timer = time.timer(60.0f);
    time.now += 0.020;
    timer.tick();
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_NEAR(timer.frameTime(), 0.020, 1e-9);
}

TEST(IPhoneTimerTest, LimitIsReadAtEveryTick) {
    FakeTime time;
    IPhoneTimer timer = time.timer(60.0f);
    // The limit is changed between ticks. At 30 fps, a 0.020 s frame is short of the 0.0333 s
    // period, so the timer sleeps about 0.0133 s.
    timer.limit_ = 30.0f;
    time.now += 0.020;
    timer.tick();
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 1.0 / 30.0 - 0.020, 1e-6);
    EXPECT_EQ(timer.lastLimit_, 30.0f);

    timer.limit_ = 0.0f;  // no limit: never sleeps
    timer.tick();
    EXPECT_EQ(time.sleeps.size(), 1u);
}

TEST(IPhoneTimerTest, MeasuresTheFramesOfEachWholeSecond) {
    FakeTime time;
    IPhoneTimer timer = time.timer(64.0f);
    for (int i = 0; i < 64; ++i) {
        time.now += 1.0 / 64.0;  // exact in binary, so exactly one second in all
        timer.tick();
        if (i < 63) {
            EXPECT_EQ(timer.measuredFps_, 0);
        }
    }
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_EQ(timer.measuredFps_, 64);
    EXPECT_EQ(timer.frames(), 0);

    // Trace: the frame count is 1 and the accumulated time is 2.5. The first pass of the loop
    // records 1 and the second records 0, which leaves 0.5.
    time.now += 2.5;  // two whole seconds in one tick
    timer.tick();
    EXPECT_EQ(timer.measuredFps_, 0);
    EXPECT_NEAR(timer.accumulated(), 0.5, 1e-9);
}

TEST(IPhoneTimerTest, SleepOfZeroOrLessReturnsAtOnce) {
    FakeTime time;
    IPhoneTimer timer = time.timer(60.0f);
    // Negative and zero durations never reach the sleeper.
    timer.sleep(-59.95f);
    timer.sleep(0.0f);
    EXPECT_TRUE(time.sleeps.empty());
    timer.sleep(0.25f);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 0.25, 1e-7);

    // This timer uses the default system clock and sleep, so this part only checks that the real
    // calls return.
    IPhoneTimer real(60.0f);
    real.sleep(-59.95f);  // the system sleep is not reached either
    real.sleep(0.001f);
    real.tick();
}

}  // namespace
}  // namespace vosk
