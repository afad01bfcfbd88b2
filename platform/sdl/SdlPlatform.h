// SDL implementations of the platform interfaces.
#pragma once

#include "DisplayModes.h"
#include "MessageBox.h"
#include "PowerInput.h"
#include "PowerTimer.h"

#include <string>
#include <vector>

struct SDL_Window;

// SDL's video subsystem, started once for the whole program (idempotent).
bool InitSdlVideo();

// Asks the message loop to end, as closing the main window does.
void PostQuitMessage();

// A quit message (a closed window, or the desktop asking the program to end)
// waits in the queue; it stays there for the message loop.
bool QuitMessagePending();

// The performance counter.
class TSdlClock : public IClock {
public:
    uint64_t Frequency() override;
    uint64_t Counter() override;
};

// Real message boxes, optionally owned by a window, shown from the main
// thread. The program `helper` (by default the helper beside the running
// program, SdlMessageBox.h) shows them; a quit closes the box with the safe
// answer and stays pending for the message loop. Where the helper cannot be
// started, or ends without the player's answer, the box is shown in this
// process as SDL shows it.
class TSdlMessageBoxes : public IMessageBoxes {
public:
    explicit TSdlMessageBoxes(std::string helper = {});
    void SetOwner(SDL_Window* owner) { FOwner = owner; }
    TMsgResult Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                    TMsgIcon icon) override;

private:
    std::string FHelper;
    SDL_Window* FOwner = nullptr;
};

// The keyboard of the game window, in DirectInput codes. Like a foreground
// DirectInput device, it reads nothing while the window lacks the focus.
class TSdlKeyboard : public IKeyboardSource {
public:
    explicit TSdlKeyboard(SDL_Window* window) : FWindow(window) {}
    bool ReadState(TKeyState& keys) override;

private:
    SDL_Window* FWindow;
};

// The modes of the first display, with bits per pixel as bytes per pixel
// times 8, so X11's depth-24 modes count as the 32 bits the settings file
// stores by default.
std::vector<TDisplayMode> ListDisplayModes();

// The index of the first display mode that IsModeListed accepts for the
// request, or -1: SDL would silently take the nearest mode instead.
int FindDisplayModeIndex(const TDisplayMode& requested);
