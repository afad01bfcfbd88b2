#include "PowerTimer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A clock the test advances by hand, in microseconds.
class TFakeClock : public IClock {
public:
    uint64_t Frequency() override { return 1'000'000; }
    uint64_t Counter() override { return Now; }
    uint64_t Now = 0;
};

struct TTimerFixture : ::testing::Test {
    TFakeClock clock;
    TPowerTimer timer{clock};
    std::string log; // 'R' per render, 'P' per process step

    void SetUp() override
    {
        timer.OnRender = [this] { log += 'R'; };
        timer.OnProcess = [this] { log += 'P'; };
        timer.MayProcess = true;
        timer.SetMayRender(true);
    }
    // One idle pass that took `micros`; returns what it fired.
    std::string Pass(uint64_t micros)
    {
        log.clear();
        clock.Now += micros;
        timer.IdlePass();
        return log;
    }
};

} // namespace

TEST_F(TTimerFixture, RendersOnceThenRunsTheWholeSteps)
{
    // 30 passes per second: two steps per frame, the frame first.
    EXPECT_EQ(Pass(33'333), "RPP");
    EXPECT_EQ(Pass(33'333), "RPP");
    // 200 ms: 12 steps are due but a pass runs at most 8.
    EXPECT_EQ(Pass(200'000), "RPPPPPPPP");
    // Over two seconds the rate rounds to 0: exactly one step.
    EXPECT_EQ(Pass(3'000'000), "RP");
    EXPECT_EQ(Pass(2'000'000), "RP"); // 0.5 passes/s rounds to even 0
}

TEST_F(TTimerFixture, FastPassesCarryTheFraction)
{
    // 144 passes per second: 60/144 per pass, a step about every 2.4th pass.
    int steps = 0;
    for (int i = 0; i < 14; ++i)
        for (char c : Pass(6'944))
            steps += c == 'P';
    EXPECT_EQ(steps, 5);
}

TEST_F(TTimerFixture, DeactivationSuspendsRenderingOnly)
{
    timer.AppDeactivate();
    EXPECT_EQ(Pass(33'333), "PP");
    timer.SetMayRender(true); // no effect until activation
    EXPECT_EQ(Pass(33'333), "PP");
    timer.AppActivate();
    EXPECT_EQ(Pass(33'333), "RPP");
}

TEST_F(TTimerFixture, NothingRunsWhileSwitchedOff)
{
    timer.MayProcess = false;
    timer.SetMayRender(false);
    EXPECT_EQ(Pass(33'333), "");
    timer.SetFPS(0); // refused
    timer.SetFPS(241);
    EXPECT_EQ(timer.FPS(), 60);
}
