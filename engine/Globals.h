// Program-wide objects of the game, shared by the engine, the world and the
// flow. Kept free of GL and SDL so headless simulations can link them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class TConfig;

// The settings store of "ZRVKconfig.cfg", created and loaded at start-up.
extern std::unique_ptr<TConfig> Config;

// Step counter of the whole run: set to 0x8000000B by the loading step,
// incremented (wrapping) once per process step, never reset.
extern int32_t FrameCounter;
constexpr int32_t kFrameCounterStart = static_cast<int32_t>(0x8000000Bu);

// Called once for every texture and sample loaded at start-up, so the start
// window's gauge can follow the loading.
extern std::function<void()> OnLoadingProgress;
void AdvanceLoadingProgress();

// What the main loop serves lives in the game, which builds on the engine:
// the between-stage caption, the running game and the title screen. The
// program entry installs them here; unset hooks do nothing.
struct TMainLoopHooks {
    std::function<void()> Process;       // the step's screen: exactly one of them
    std::function<void()> Render;        // the same choice, drawn
    std::function<void()> AppActivate;
    std::function<void()> AppDeactivate;
    std::function<void()> SaveProfile;   // the first half of SaveAll
    std::function<void()> LoadGame;      // the loading step's map sets, profile and title screen
};
extern TMainLoopHooks MainLoopHooks;

// Saves the profile, then the settings file; results are ignored.
void SaveAll();

// Why start-up must end the program; checked once loading has finished.
enum class TQuitRequest {
    None,
    Failure, // a refused display mode, a missing GL context: exit status 1
    Player,  // the player asked to quit while start-up waited on a question: 0
};
extern TQuitRequest QuitRequested;
