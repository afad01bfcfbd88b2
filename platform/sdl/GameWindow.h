// The game's main window with its OpenGL context.
#pragma once

#include "DisplayModes.h"

#include <functional>
#include <string>

struct SDL_Window;

enum class TWindowFailure {
    None,
    NoPixelFormat,  // no window with a GL surface of any depth could be made
    SetPixelFormat, // the surface was made, but not double-buffered RGBA with depth
    NoContext,
    MakeCurrent,
};

// What happened to the window, delivered between idle passes.
struct TWindowEvents {
    std::function<void()> OnClose;      // close button, or SIGINT/SIGTERM
    std::function<void()> OnActivate;   // the window got the focus
    std::function<void()> OnDeactivate; // the window lost the focus
    std::function<void()> OnResize;
};

class TGameWindow {
public:
    TGameWindow() = default;
    TGameWindow(const TGameWindow&) = delete;
    TGameWindow& operator=(const TGameWindow&) = delete;
    ~TGameWindow();

    // Creates the hidden window: client area width x height, resizable and
    // centred, or full screen in `fullscreen` when it is given. Tries 32,
    // 24 and then 16 depth bits. On success the context is current.
    TWindowFailure Create(const std::string& title, int width, int height, const TDisplayMode* fullscreen);

    void Show();
    void SwapBuffers();
    void ClientSize(int& width, int& height) const;
    void OuterSize(int& width, int& height) const;
    SDL_Window* Handle() const { return FWindow; }

    // Handles every pending event; returns false once the window was closed.
    bool PumpEvents(const TWindowEvents& events);

private:
    SDL_Window* FWindow = nullptr;
    void* FContext = nullptr;
};
