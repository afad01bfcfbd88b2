// The frame's dispatch to the between-stage caption, the running game and the
// title screen, and the installation of the whole dispatch.
#include "MainLoop.h"

#include "Game.h"
#include "GameLoading.h"
#include "Globals.h"
#include "InfoScreen.h"
#include "TitleScreen.h"

void RenderScreens()
{
    if (InfoScreen)
        InfoScreen->Draw();
    else if (Gra && !Gra->InMenu)
        Gra->Draw();
    else if (Winieta)
        Winieta->Draw();
}

void InstallMainLoop()
{
    MainLoopHooks.Process = ProcessScreens;
    MainLoopHooks.Render = RenderScreens;
    MainLoopHooks.AppActivate = ActivateScreens;
    MainLoopHooks.AppDeactivate = DeactivateScreens;
    MainLoopHooks.SaveProfile = SaveProfile;
    MainLoopHooks.LoadGame = LoadGameObjects;
}
