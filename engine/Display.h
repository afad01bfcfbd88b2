// The game window's OpenGL state: set once at start-up, and the state every
// frame starts from.
#pragma once

#include <cstdint>

class TGameWindow;
struct GLUquadric;

// Full screen is in force (the setting, unless the player chose windowed
// mode when the display refused it).
extern bool IsFullscreen;

// The main window with its GL context; lives until the program ends.
extern TGameWindow* GameWindow;

extern GLUquadric* Quadric;

// Client size of the main window, refreshed every frame.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;

void InitGLState(int w, int h);
void ResizeViewport(int w, int h);
void SetupFrame();

// RenderFrame, then present it.
void PaintFrame();
