/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into callbacks. Create
 * makes the window hidden, then builds the context and makes it current, so Show has to follow
 * before anything is seen. The drawing and size methods work on that window; without one they do
 * nothing or give zero sizes. The object owns window and context until its destructor.
 */
#include "GameWindow.h"

#include "SdlPlatform.h"

#include <SDL.h>

namespace {

SDL_Window* CreateWithDepth(const std::string& title, int width, int height, int depthBits, bool fullscreen)
{
    // SDL keeps these attributes globally and reads them when the window is made, so they are
    // reset and set again for each depth tried.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!fullscreen)
        flags |= SDL_WINDOW_RESIZABLE;
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

bool HasRequiredSurface()
{
    // The attributes were requests; these are the values the current context really got. Any depth
    // above 0 passes, so 16 bits are accepted where 24 were asked for.
    int doubleBuffer = 0, depth = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    return doubleBuffer != 0 && depth > 0;
}

} // namespace

TGameWindow::~TGameWindow()
{
    // The context goes before the window it was made for. Either may be missing when Create
    // stopped half way.
    if (FContext)
        SDL_GL_DeleteContext(FContext);
    if (FWindow)
        SDL_DestroyWindow(FWindow);
}

TWindowFailure TGameWindow::Create(const std::string& title, int width, int height, const TDisplayMode* fullscreen)
{
    if (!InitSdlVideo())
        return TWindowFailure::NoPixelFormat;
    // Only a failure to make the window moves on to the next depth; a later context failure ends
    // Create.
    for (const int depth : {32, 24, 16}) {
        FWindow = CreateWithDepth(title, width, height, depth, fullscreen != nullptr);
        if (FWindow)
            break;
    }
    if (!FWindow)
        return TWindowFailure::NoPixelFormat;

    if (fullscreen) {
        SDL_DisplayMode mode;
        const int index = FindDisplayModeIndex(*fullscreen);
        // The mode must be set before the switch to full screen. Without a match the switch still
        // happens, in a mode SDL picks.
        if (index >= 0 && SDL_GetDisplayMode(0, index, &mode) == 0)
            SDL_SetWindowDisplayMode(FWindow, &mode);
        SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN);
    }

    FContext = SDL_GL_CreateContext(FWindow);
    if (!FContext)
        return TWindowFailure::NoContext;
    if (SDL_GL_MakeCurrent(FWindow, FContext) != 0)
        return TWindowFailure::MakeCurrent;
    if (!HasRequiredSurface())
        return TWindowFailure::SetPixelFormat;
    // Frames wait for the display: adaptive where the driver offers it (a
    // late frame shows at once instead of waiting a whole refresh), plain
    // vertical sync otherwise. The loop's pacing stays the timer's.
    if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    return TWindowFailure::None;
}

void TGameWindow::Show()
{
    if (FWindow) {
        SDL_ShowWindow(FWindow);
        SDL_RaiseWindow(FWindow);
    }
}

void TGameWindow::SwapBuffers()
{
    if (FWindow)
        SDL_GL_SwapWindow(FWindow);
}

void TGameWindow::ClientSize(int& width, int& height) const
{
    width = height = 0;
    if (FWindow)
        SDL_GL_GetDrawableSize(FWindow, &width, &height);
}

void TGameWindow::OuterSize(int& width, int& height) const
{
    width = height = 0;
    if (!FWindow)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowSize(FWindow, &width, &height);
    // Where the borders cannot be read, the client size stands. With borders of 1 left and right,
    // 30 top and 1 bottom, 800 x 600 becomes 802 x 631.
    if (SDL_GetWindowBordersSize(FWindow, &top, &left, &bottom, &right) == 0) {
        width += left + right;
        height += top + bottom;
    }
}

bool TGameWindow::PumpEvents(const TWindowEvents& events)
{
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            open = false;
        } else if (e.type == SDL_WINDOWEVENT && FWindow && e.window.windowID == SDL_GetWindowID(FWindow)) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                open = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (events.OnActivate)
                    events.OnActivate();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (events.OnDeactivate)
                    events.OnDeactivate();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (events.OnResize)
                    events.OnResize();
                break;
            default:
                break;
            }
        }
    }
    // Closing the last window can bring both a close and a quit event; the flag folds them into
    // one OnClose, called after the other events are delivered.
    if (!open && events.OnClose)
        events.OnClose();
    return open;
}
