// The loop timer: drives processing at a fixed rate and rendering once per
// idle pass, from the program's idle loop.
#pragma once

#include <cstdint>
#include <functional>

// A high-resolution monotonic counter.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint64_t Frequency() = 0; // counts per second
    virtual uint64_t Counter() = 0;
};

class TPowerTimer {
public:
    explicit TPowerTimer(IClock& clock);

    // Steps per second; values outside 1..240 are refused.
    int FPS() const { return FFPS; }
    void SetFPS(int fps);

    bool MayProcess = false;
    bool MayRealTime = false;
    bool MayRender() const { return FMayRender; }
    // While rendering is suspended by deactivation, switching it on takes
    // effect only at the next activation.
    void SetMayRender(bool on);
    // True while deactivation holds rendering off.
    bool RenderSuspended() const { return FRenderSuspended; }

    std::function<void()> OnProcess;
    std::function<void()> OnRender;
    std::function<void()> OnAppActivate;
    std::function<void()> OnAppDeactivate;

    // One idle pass: measure the previous pass, render once, then run the
    // whole steps the accumulator holds (at most 8). The first pass after a
    // switch went on from all off only renders.
    void IdlePass();

    void AppActivate();
    void AppDeactivate();

    double Accumulator() const { return FAccumulator; }

private:
    IClock& FClock;
    int FFPS = 60;
    bool FMayRender = false;
    bool FRenderSuspended = false;
    double FAccumulator = 0.0;
    uint64_t FLastCounter;
    // A switch was on at the previous pass.
    bool FRunning = false;
};
