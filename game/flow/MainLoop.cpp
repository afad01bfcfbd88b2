// The main loop's dispatch to the between-stage caption, the running game and
// the title screen.
#include "MainLoop.h"

#include "Game.h"
#include "Globals.h"
#include "InfoScreen.h"
#include "Map.h"
#include "MapSets.h"
#include "Profile.h"
#include "SettingsStore.h"
#include "TitleScreen.h"

#include <memory>

namespace {

// Until the title menu is in place, the loop plays the random set from its
// first stage with the profile as it is (its defaults when none was loaded),
// and starts again when a game ends.
void StartGameWithoutMenu()
{
    if (MapSets.empty())
        BuildMapSetList();
    if (!Profil)
        Profil = std::make_unique<TProfil>();
    const int32_t randomSet = static_cast<int32_t>(MapSets.size()) - 1;
    if (Profil->Config) {
        Profil->SetMapSet(randomSet);
    } else {
        Profil->MapSetIndex = randomSet;
        if (Profil->TechLevel == 0) {
            Profil->MaxLevel = 1;
            Profil->Weapon = 0;
            Profil->Model = 0;
            Profil->TechLevel = 6;
        }
    }
    Profil->StartingLevel = 1;
    Gra = new TGra();
    Gra->Map = std::make_unique<Tmapa>();
    Gra->StartGame(Gra->Map.get(), Profil->GetMapSetFileName());
}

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
    else if (!Gra)
        StartGameWithoutMenu();
    else
        Gra->InMenu = false; // what the menu's "NEXT" does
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
