// Program-wide objects of the game, shared by the engine, the world and the
// flow. Kept free of GL and SDL so headless simulations can link them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class TConfig;

// The settings store of "ZRVKconfig.cfg", created and loaded at start-up.
extern std::unique_ptr<TConfig> Config;

// Step counter of the whole run: set to $8000000B by the loading step,
// incremented (wrapping) once per process step, never reset.
extern int32_t FrameCounter;
constexpr int32_t kFrameCounterStart = static_cast<int32_t>(0x8000000Bu);

// Called once for every texture and sample loaded at start-up, so the start
// window's gauge can follow the loading.
extern std::function<void()> OnLoadingProgress;
void AdvanceLoadingProgress();

// Set when start-up failed in a way that must end the program (a refused
// display mode, a missing GL context): checked once loading has finished.
extern bool QuitRequested;
