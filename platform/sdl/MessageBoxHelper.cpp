// Shows one of the game's message boxes for the game (SdlMessageBox.h).
//
// Arguments: the game's process id, the owner's X11 window id (0 for none),
// the TMsgButtons and TMsgIcon values, the title and the text in UTF-8. The
// game starts it as the leader of a process group of its own.
#include "SdlMessageBox.h"

#include <SDL.h>

#include <cstdlib>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The whole group goes: SDL shows its X11 box from a child of its own.
void EndGroup(int) { ::kill(0, SIGKILL); }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7)
        return kBoxNotShown;

    // The box must not outlive the game, however the game ends.
    struct sigaction action{};
    action.sa_handler = EndGroup;
    sigaction(SIGTERM, &action, nullptr);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The game may have ended before the kernel was asked to tell.
    if (getppid() != static_cast<pid_t>(std::atol(argv[1])))
        EndGroup(0);

    // SDL would turn SIGTERM into a quit event nobody here reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Window* owner = nullptr;
    if (const unsigned long ownerId = std::strtoul(argv[2], nullptr, 10); ownerId && SDL_Init(SDL_INIT_VIDEO) == 0)
        owner = SDL_CreateWindowFrom(reinterpret_cast<const void*>(ownerId));

    const auto buttons = static_cast<TMsgButtons>(std::atoi(argv[3]));
    const auto icon = static_cast<TMsgIcon>(std::atoi(argv[4]));
    const std::optional<TMsgResult> answer = ShowSdlMessageBox(argv[5], argv[6], buttons, icon, owner);
    SDL_Quit();
    return answer ? static_cast<int>(*answer) : kBoxNotShown;
}
