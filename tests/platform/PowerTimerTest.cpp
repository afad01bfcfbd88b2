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
        Pass(0); // the first pass after switching on only renders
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

// Whatever happened before the timer was switched on (loading, a window the
// player left open for a minute) is not made up for with a burst of steps:
// the first pass renders, and steps follow the passes measured after it.
TEST_F(TTimerFixture, TheFirstPassAfterSwitchingOnOnlyRenders)
{
    const struct {
        const char* Name;
        bool Render;
        bool Process;
        uint64_t OffFor;     // microseconds between the last pass and switching on
        uint64_t PassesOff;  // passes of 10 ms while everything is off
        const char* First;
        const char* Second;  // a pass of 1/30 s
    } cases[] = {
        {"after a loading of 1.5 s", true, true, 1'500'000, 0, "R", "RPP"},
        {"after a minute", true, true, 60'000'000, 0, "R", "RPP"},
        {"idle passes while off", true, true, 0, 500, "R", "RPP"},
        {"processing only", false, true, 1'500'000, 0, "", "PP"},
        {"rendering only", true, false, 1'500'000, 0, "R", "R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        timer.MayProcess = false;
        timer.SetMayRender(false);
        EXPECT_EQ(Pass(33'333), "");
        for (uint64_t i = 0; i < c.PassesOff; ++i)
            Pass(10'000);
        clock.Now += c.OffFor;
        timer.MayProcess = c.Process;
        timer.SetMayRender(c.Render);
        EXPECT_EQ(Pass(200'000), c.First);
        EXPECT_EQ(Pass(33'333), c.Second);
    }
}

// Only a switch going on from all off starts the measuring over: rendering
// switched on while the steps run, or back on at activation while they run,
// keeps measuring the passes.
TEST_F(TTimerFixture, SwitchingOnWhileRunningKeepsMeasuring)
{
    timer.SetMayRender(false);
    EXPECT_EQ(Pass(33'333), "PP");
    timer.SetMayRender(true);
    EXPECT_EQ(Pass(33'333), "RPP");
    timer.AppDeactivate();
    EXPECT_EQ(Pass(33'333), "PP");
    timer.AppActivate();
    EXPECT_EQ(Pass(33'333), "RPP");

    // With processing off, deactivation switches everything off: the first
    // pass after activation only renders.
    timer.MayProcess = false;
    timer.AppDeactivate();
    EXPECT_EQ(Pass(33'333), "");
    clock.Now += 60'000'000;
    timer.MayProcess = true;
    timer.AppActivate();
    EXPECT_EQ(Pass(200'000), "R");
    EXPECT_EQ(Pass(33'333), "RPP");
}
