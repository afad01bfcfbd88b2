// The main loop's dispatch to the between-stage caption, the running game and
// the title screen.
#include "MainLoop.h"

#include "Game.h"
#include "Globals.h"
#include "InfoScreen.h"
#include "Profile.h"
#include "SettingsStore.h"
#include "TitleScreen.h"

#include <memory>

namespace {

void EndGame()
{
    Gra->Finish();
    // Destructors of world objects look for the game through Gra: they must
    // find none while it is freed.
    TGra* game = Gra;
    Gra = nullptr;
    delete game;
    if (Winieta)
        Winieta->Reset(true);
}

} // namespace

void ProcessScreens()
{
    if (InfoScreen) {
        InfoScreen->Update();
        if (InfoScreen->Counter <= 0)
            InfoScreen.reset();
        return;
    }
    if (Gra && !Gra->InMenu) {
        Gra->Update();
        if (Gra->Ended)
            EndGame();
        return;
    }
    if (Winieta)
        Winieta->Update();
}

void DeactivateScreens()
{
    if (Gra)
        Gra->Pause(true);
}

void ActivateScreens()
{
    if (Gra && Gra->IsAutoPaused() && Config && Config->ReadBoolean("Other", "Unpauseautopause", false))
        Gra->Unpause();
}

void SaveProfile()
{
    if (Profil && Profil->Config)
        Profil->Save();
}
