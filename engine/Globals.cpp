/*
 * Holds the program's shared objects; its two functions skip any hook or store not yet set, so
 * they can be called during start-up.
 */
#include "Globals.h"

#include "SettingsStore.h"

std::unique_ptr<TConfig> Config;
int32_t FrameCounter = kFrameCounterStart;
std::function<void()> OnLoadingProgress;
TQuitRequest QuitRequested = TQuitRequest::None;
TMainLoopHooks MainLoopHooks;

void AdvanceLoadingProgress()
{
    if (OnLoadingProgress)
        OnLoadingProgress();
}

void SaveAll()
{
    if (MainLoopHooks.SaveProfile)
        MainLoopHooks.SaveProfile();
    if (Config)
        Config->Save();
}
