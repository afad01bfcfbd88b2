#include "SdlMessageBox.h"

#include "Cp1250.h"
#include "Paths.h"
#include "SdlPlatform.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// How often the wait for the helper looks for a quit.
constexpr std::chrono::milliseconds kQuitPoll{20};

// The owner's X11 window for the helper; 0 for none.
unsigned long OwnerWindowId(SDL_Window* owner)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!owner || !SDL_GetWindowWMInfo(owner, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

// Starts the helper in a process group of its own, so that it and the child
// SDL shows its X11 box from can be ended together. 0 when it cannot start.
pid_t StartHelper(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return failed ? 0 : pid;
}

// Waits for the helper's answer; a quit meanwhile ends the helper, and then
// there is none. Nothing of the helper's group stays behind, however it ended.
std::optional<int> AwaitHelper(pid_t helper)
{
    bool quit = false;
    for (;;) {
        siginfo_t info{};
        const int waited = waitid(P_PID, static_cast<id_t>(helper), &info, WEXITED | WNOHANG | WNOWAIT);
        if (waited == 0 && info.si_pid == helper)
            break;
        if (waited != 0 && errno != EINTR)
            return std::nullopt;
        if (QuitMessagePending()) {
            quit = true;
            break;
        }
        std::this_thread::sleep_for(kQuitPoll);
    }
    // Not reaped yet, so the group id cannot have passed to anybody else.
    killpg(helper, SIGKILL);
    int status = 0;
    while (waitpid(helper, &status, 0) < 0 && errno == EINTR) {
    }
    if (quit || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace

std::optional<TMsgResult> ShowSdlMessageBox(const std::string& title, const std::string& text,
                                            TMsgButtons buttons, TMsgIcon icon, SDL_Window* owner)
{
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == TMsgIcon::Stop)
        flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == TMsgIcon::Exclamation)
        flags = SDL_MESSAGEBOX_WARNING;

    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"}};
    const bool yesNo = buttons == TMsgButtons::YesNo;
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = owner;
    data.title = title.c_str();
    data.message = text.c_str();
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? yesNoButtons : okButton;

    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // No way to ask (no display at all): the caller takes the safe
        // answer, which ends the program where a question was asked.
        SDL_Log("%s: %s", title.c_str(), text.c_str());
        return std::nullopt;
    }
    if (!yesNo)
        return TMsgResult::Ok;
    return pressed == 1 ? TMsgResult::Yes : TMsgResult::No;
}

TSdlMessageBoxes::TSdlMessageBoxes(std::string helper)
    : FHelper(helper.empty() ? ExecutableDir() + kMessageBoxHelper : std::move(helper))
{
}

TMsgResult TSdlMessageBoxes::Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                                  TMsgIcon icon)
{
    // Asked to end already: the box would only flash up and go.
    if (QuitMessagePending())
        return SafeAnswer(buttons);
    const std::string title = Cp1250ToUtf8(caption);
    const std::string message = Cp1250ToUtf8(text);
    const pid_t helper = StartHelper(FHelper, {std::to_string(getpid()), std::to_string(OwnerWindowId(FOwner)),
                                               std::to_string(static_cast<int>(buttons)),
                                               std::to_string(static_cast<int>(icon)), title, message});
    if (!helper)
        return ShowSdlMessageBox(title, message, buttons, icon, FOwner).value_or(SafeAnswer(buttons));
    const std::optional<int> status = AwaitHelper(helper);
    if (!status || *status < 0 || *status >= kBoxNotShown)
        return SafeAnswer(buttons);
    return static_cast<TMsgResult>(*status);
}
