// Zarvok, the game.
#include "MainForm.h"

#include <SDL.h>

int main(int, char**)
{
    const int code = RunGame();
    SDL_Quit();
    return code;
}
