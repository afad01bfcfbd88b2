// Zarvok, the game.
#include "MainForm.h"
#include "MainLoop.h"

#include <SDL.h>

int main(int, char**)
{
    InstallMainLoop();
    const int code = RunGame();
    SDL_Quit();
    return code;
}
