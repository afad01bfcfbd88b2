// Shows one of the game's message boxes for the game (SdlMessageBox.h).
//
// Arguments: the game's process id, the owner's X11 window id (0 for none),
// the TMsgButtons and TMsgIcon values, the title and the text in UTF-8. The
// game starts it as the leader of a process group of its own, and reads the
// answer from kAnswerDescriptor.
#include "SdlMessageBox.h"

#include <SDL.h>

#include <cstdlib>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process group to end with the helper: its own, when it leads one, as
// the game starts it. Started any other way, the group is somebody else's.
pid_t g_ownGroup = 0;

// SDL shows its X11 box from a child of its own, which goes too.
void End(int)
{
    if (g_ownGroup > 0)
        ::kill(-g_ownGroup, SIGKILL);
    ::_exit(EXIT_FAILURE);
}

// Only the game's answer pipe takes the answer: started by hand, the
// descriptor may be anything, or nothing.
bool WriteAnswer(TMsgResult answer)
{
    struct stat target{};
    if (::fstat(kAnswerDescriptor, &target) != 0 || !S_ISFIFO(target.st_mode))
        return false;
    const auto value = static_cast<unsigned char>(answer);
    return ::write(kAnswerDescriptor, &value, 1) == 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7)
        return EXIT_FAILURE;

    // The box must not outlive the game, however the game ends.
    if (::getpgrp() == ::getpid())
        g_ownGroup = ::getpid();
    struct sigaction action{};
    action.sa_handler = End;
    sigaction(SIGTERM, &action, nullptr);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The game may have ended before the kernel was asked to tell.
    if (getppid() != static_cast<pid_t>(std::atol(argv[1])))
        End(0);

    // SDL would turn SIGTERM into a quit event nobody here reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Window* owner = nullptr;
    if (const unsigned long ownerId = std::strtoul(argv[2], nullptr, 10); ownerId && SDL_Init(SDL_INIT_VIDEO) == 0)
        owner = SDL_CreateWindowFrom(reinterpret_cast<const void*>(ownerId));

    const auto buttons = static_cast<TMsgButtons>(std::atoi(argv[3]));
    const auto icon = static_cast<TMsgIcon>(std::atoi(argv[4]));
    const std::optional<TMsgResult> answer = ShowSdlMessageBox(argv[5], argv[6], buttons, icon, owner);
    const bool answered = answer && WriteAnswer(*answer);
    SDL_Quit();
    return answered ? EXIT_SUCCESS : EXIT_FAILURE;
}
