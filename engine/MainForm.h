// The game's main form: start-up, the loading step and the main loop's
// handlers.
#pragma once

#include "PowerInput.h"
#include "PowerTimer.h"
#include "SdlPlatform.h"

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

    // Runs the message loop until the window closes; returns the exit code.
    int Run();

    void tmrProcess();
    void tmrRender();
    void tmrAppActivate();
    void tmrAppDeactivate();
    void FormResize();
    void FormClose();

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

// Saves the profile, then the settings file.
void SaveAll();

// The program entry: returns the process's exit code.
int RunGame();
