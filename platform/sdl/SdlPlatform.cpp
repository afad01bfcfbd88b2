#include "SdlPlatform.h"

#include "Cp1250.h"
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

TMsgResult TSdlMessageBoxes::Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                                  TMsgIcon icon)
{
    const std::string title = Cp1250ToUtf8(caption);
    const std::string message = Cp1250ToUtf8(text);
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == TMsgIcon::Stop)
        flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == TMsgIcon::Exclamation)
        flags = SDL_MESSAGEBOX_WARNING;

    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"}};
    const bool yesNo = buttons == TMsgButtons::YesNo;
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = FOwner;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? yesNoButtons : okButton;

    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // No way to ask (no display at all): report it and take the safe
        // answer, which ends the program where a question was asked.
        SDL_Log("%s: %s", title.c_str(), message.c_str());
        return yesNo ? TMsgResult::No : TMsgResult::Ok;
    }
    if (!yesNo)
        return TMsgResult::Ok;
    return pressed == 1 ? TMsgResult::Yes : TMsgResult::No;
}

bool TSdlKeyboard::ReadState(TKeyState& keys)
{
    keys.fill(false);
    if (!FWindow || SDL_GetKeyboardFocus() != FWindow)
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        if (!state[scancode])
            continue;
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
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}
