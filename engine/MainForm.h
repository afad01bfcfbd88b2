// The game's main form: start-up, the loading step and the main loop's
// handlers.
#pragma once

#include "PowerInput.h"
#include "PowerTimer.h"
#include "SdlPlatform.h"

#include <functional>
#include <memory>

class TGameWindow;

class TfrmCzolgi {
public:
    TfrmCzolgi();
    ~TfrmCzolgi();

    // Working folder, settings store.
    void FormCreate();
    // The one-time loading step.
    void Loading();
    void SetupDisplay();

    // Switches the loop's steps and frames on.
    void StartLoop();
    // Runs the message loop until the window closes; returns the exit code.
    int Run();

    void tmrProcess();
    void tmrRender();
    void tmrAppActivate();
    void tmrAppDeactivate();
    void FormResize();
    void FormClose();
    // Ends the message loop, as closing the window does.
    void Close();

    TPowerInput Inp;
    TSdlClock Clock;
    TPowerTimer tmr{Clock};

private:
    TSdlMessageBoxes FMessageBoxes;
    std::unique_ptr<TGameWindow> FWindow;
    std::unique_ptr<TSdlKeyboard> FKeyboard;
};

extern TfrmCzolgi* frmCzolgi;

// The frame's dispatch to the screen object.
void RenderFrame();

// The start window's part of start-up, installed by the program entry:
// the splash before loading, the profile choice after it (false when the
// program is to end) and the last step before the message loop.
struct TStartUpHooks {
    std::function<void()> ShowSplash;
    std::function<bool()> ChooseProfile;
    std::function<void()> BeforeLoop;
};

// The program entry: returns the process's exit code.
int RunGame(const TStartUpHooks& startUp = {});

class TLoadingPrefetch;

// The textures and models of the loading step read ahead (LoadingPrefetch.h)
// from the moment it is made; installed for the loaders while it lives.
class TLoadingReadAhead {
public:
    TLoadingReadAhead();
    ~TLoadingReadAhead();
    TLoadingReadAhead(const TLoadingReadAhead&) = delete;
    TLoadingReadAhead& operator=(const TLoadingReadAhead&) = delete;

private:
    std::unique_ptr<TLoadingPrefetch> FPrefetch;
};
