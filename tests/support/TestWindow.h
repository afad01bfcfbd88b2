// A hidden window with its GL context current, for tests that draw (run
// under xvfb-run).
#pragma once

#include "Display.h"
#include "GameWindow.h"
#include "SdlPlatform.h"

#include <gtest/gtest.h>

#include <memory>

// Opens a w x h window into `window`, installs it as the game's window and
// sets the GL state the game's display setup starts from; a fatal failure
// where no window can be made. The caller clears GameWindow before it frees
// the window.
inline void OpenTestWindow(std::unique_ptr<TGameWindow>& window, int w, int h)
{
    ASSERT_TRUE(InitSdlVideo());
    window = std::make_unique<TGameWindow>();
    ASSERT_EQ(window->Create("test", w, h, nullptr), TWindowFailure::None);
    GameWindow = window.get();
    InitGLState(w, h);
}
