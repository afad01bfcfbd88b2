#include "PowerTimer.h"

#include "NumericRules.h"

#include <cmath>
#include <limits>

TPowerTimer::TPowerTimer(IClock& clock) : FClock(clock), FLastCounter(clock.Counter()) {}

void TPowerTimer::SetFPS(int fps)
{
    if (fps >= 1 && fps <= 240)
        FFPS = fps;
}

void TPowerTimer::SetMayRender(bool on)
{
    if (FRenderSuspended) {
        // Remembered for the activation that lifts the suspension.
        if (!on)
            FRenderSuspended = false;
        return;
    }
    FMayRender = on;
}

void TPowerTimer::IdlePass()
{
    const uint64_t now = FClock.Counter();
    const uint64_t elapsed = now - FLastCounter;
    FLastCounter = now;
    const bool wasRunning = FRunning;
    FRunning = MayProcess || FMayRender || MayRealTime;
    if (!FRunning)
        return;

    // The first pass after the timer was switched on has nothing to measure:
    // the time before it went to loading or to a window the player left
    // open, and must not come back as a burst of steps. It only renders.
    if (!wasRunning) {
        if (FMayRender && OnRender)
            OnRender();
        return;
    }

    // Passes per second, as the nearest integer; a pass of zero duration
    // counts as the fastest rate there is.
    int64_t rate = std::numeric_limits<int32_t>::max();
    if (elapsed > 0)
        rate = Round(static_cast<double>(FClock.Frequency()) / static_cast<double>(elapsed));

    // A stall of more than about two seconds rounds the rate to 0 and runs
    // exactly one step, instead of a burst that would replay the stall.
    if (rate == 0)
        FAccumulator = 1.0;
    else
        FAccumulator += static_cast<double>(FFPS) / static_cast<double>(rate);
    if (FAccumulator > 8.0)
        FAccumulator = 8.0;

    if (FMayRender && OnRender)
        OnRender();
    if (MayProcess) {
        const int steps = static_cast<int>(FAccumulator);
        for (int i = 0; i < steps; ++i)
            if (OnProcess)
                OnProcess();
    }
    FAccumulator -= std::floor(FAccumulator);
}

void TPowerTimer::AppActivate()
{
    if (FRenderSuspended) {
        FRenderSuspended = false;
        FMayRender = true;
    }
    if (OnAppActivate)
        OnAppActivate();
}

void TPowerTimer::AppDeactivate()
{
    if (FMayRender) {
        FMayRender = false;
        FRenderSuspended = true;
    }
    if (OnAppDeactivate)
        OnAppDeactivate();
}
