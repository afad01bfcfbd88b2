// Zarvok, the game.
#include "UGlowny.h"

#include <SDL.h>

int main(int, char**)
{
    const int code = RunGame();
    SDL_Quit();
    return code;
}
