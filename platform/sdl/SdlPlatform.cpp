/*
 * Connects the game to SDL's clock, keyboard, display modes and quit events. The display functions
 * start the video subsystem themselves when needed, while the keyboard needs an existing, focused
 * window. The quit functions share SDL's event queue with the message loop.
 */
#include "SdlPlatform.h"

#include "KeyTable.h"

#include <SDL.h>

#include <optional>

bool InitSdlVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // The game asks for the keyboard state itself; SDL must not turn SIGINT
    // into anything but the quit event the main loop handles.
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

uint64_t TSdlClock::Frequency() { return SDL_GetPerformanceFrequency(); }

uint64_t TSdlClock::Counter() { return SDL_GetPerformanceCounter(); }

bool TSdlKeyboard::ReadState(TKeyState& keys)
{
    // Cleared first, so a caller that ignores the false result sees no key held.
    keys.fill(false);
    if (!FWindow || SDL_GetKeyboardFocus() != FWindow)
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        if (!state[scancode])
            continue;
        // SDL scancodes follow the USB HID usage numbers; keys without a positive code are
        // skipped.
        const int dik = DikFromHid(scancode);
        if (dik > 0)
            keys[dik] = true;
    }
    return true;
}

namespace {

// Display mode `index` of the first display, or nothing.
std::optional<TDisplayMode> DisplayModeAt(int index)
{
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, index, &m) != 0)
        return std::nullopt;
    return TDisplayMode{m.w, m.h, static_cast<int>(SDL_BYTESPERPIXEL(m.format)) * 8, m.refresh_rate};
}

} // namespace

std::vector<TDisplayMode> ListDisplayModes()
{
    std::vector<TDisplayMode> modes;
    if (!InitSdlVideo())
        return modes;
    // A negative count, SDL's error result, skips the loop and leaves the list empty.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
        if (const std::optional<TDisplayMode> mode = DisplayModeAt(i))
            modes.push_back(*mode);
    return modes;
}

int FindDisplayModeIndex(const TDisplayMode& requested)
{
    if (!InitSdlVideo())
        return -1;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        const std::optional<TDisplayMode> mode = DisplayModeAt(i);
        // The index counts SDL's own modes, so it can differ from a position in ListDisplayModes,
        // which leaves out unreadable modes.
        if (mode && IsModeListed({*mode}, requested.Width, requested.Height, requested.Bpp, requested.Hz))
            return i;
    }
    return -1;
}

void PostQuitMessage()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

bool QuitMessagePending()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    // Peeking alone sees only what is already queued; pumping first brings in what the system has
    // sent since.
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}
