#include "SdlMessageBox.h"

#include "Cp1250.h"
#include "Paths.h"
#include "SdlPlatform.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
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

// While it lives, the ends of this process's children are reported to it. A
// launcher may have left SIGCHLD ignored, which survives exec; the kernel then
// reaps the children unasked, and neither the wait for the helper nor SDL,
// which waits for the child it shows its X11 box from, learns how they ended.
class TChildEndsReported {
public:
    TChildEndsReported()
    {
        struct sigaction byDefault{};
        byDefault.sa_handler = SIG_DFL;
        sigaction(SIGCHLD, &byDefault, &FPrevious);
    }
    ~TChildEndsReported() { sigaction(SIGCHLD, &FPrevious, nullptr); }
    TChildEndsReported(const TChildEndsReported&) = delete;
    TChildEndsReported& operator=(const TChildEndsReported&) = delete;

private:
    struct sigaction FPrevious{};
};

// Starts the helper in a process group of its own, so that it and the child
// SDL shows its X11 box from can be ended together, with `answerWriter` as its
// answer descriptor. 0 when it cannot start.
pid_t StartHelper(const std::string& program, const std::vector<std::string>& args, int answerWriter)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, answerWriter, kAnswerDescriptor);
    // In a group of its own the helper is a background job of the game's
    // terminal. Where the terminal stops background writers (stty tostop),
    // its first line there (an X error, a log line) would stop it, and the
    // game would wait on it for ever; with these two blocked, the write goes
    // through. Every other signal reaches it.
    sigset_t jobControl;
    sigemptyset(&jobControl);
    sigaddset(&jobControl, SIGTTOU);
    sigaddset(&jobControl, SIGTTIN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &jobControl);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return failed ? 0 : pid;
}

// Waits until the helper has ended; a quit meanwhile ends it. Nothing of the
// helper's group stays behind, however it ended.
void AwaitHelper(pid_t helper)
{
    for (;;) {
        siginfo_t info{};
        const int waited = waitid(P_PID, static_cast<id_t>(helper), &info, WEXITED | WNOHANG | WNOWAIT);
        if ((waited == 0 && info.si_pid == helper) || (waited != 0 && errno != EINTR) || QuitMessagePending())
            break;
        std::this_thread::sleep_for(kQuitPoll);
    }
    // Not reaped yet, so the group id cannot have passed to anybody else.
    killpg(helper, SIGKILL);
    while (waitpid(helper, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// The answer the helper wrote, if it wrote one that fits the buttons.
std::optional<TMsgResult> ReadAnswer(int answerReader, TMsgButtons buttons)
{
    unsigned char value = 0;
    if (::read(answerReader, &value, 1) != 1)
        return std::nullopt;
    const auto answer = static_cast<TMsgResult>(value);
    const bool fits = buttons == TMsgButtons::YesNo ? answer == TMsgResult::Yes || answer == TMsgResult::No
                                                    : answer == TMsgResult::Ok;
    return fits ? std::optional(answer) : std::nullopt;
}

// The player's answer through the helper; nothing when the helper could not
// start, was ended by a quit, or ended without an answer.
std::optional<TMsgResult> AskHelper(const std::string& helper, const std::vector<std::string>& args,
                                    TMsgButtons buttons)
{
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC | O_NONBLOCK) != 0)
        return std::nullopt;
    const pid_t pid = StartHelper(helper, args, answer[1]);
    ::close(answer[1]);
    std::optional<TMsgResult> result;
    if (pid) {
        AwaitHelper(pid);
        result = ReadAnswer(answer[0], buttons);
    }
    ::close(answer[0]);
    return result;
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
    SDL_ClearError();
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // No way to ask (no display, or an X server without core fonts): the
        // caller takes the safe answer, which ends the program where a
        // question was asked.
        SDL_Log("No box could be shown (%s): %s: %s", SDL_GetError(), title.c_str(), text.c_str());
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
    const TChildEndsReported childEnds;
    const std::optional<TMsgResult> answer =
        AskHelper(FHelper,
                  {std::to_string(getpid()), std::to_string(OwnerWindowId(FOwner)),
                   std::to_string(static_cast<int>(buttons)), std::to_string(static_cast<int>(icon)), title, message},
                  buttons);
    if (answer)
        return *answer;
    // Without the helper's answer the player is still asked, here, unless
    // the program is to end.
    if (QuitMessagePending())
        return SafeAnswer(buttons);
    return ShowSdlMessageBox(title, message, buttons, icon, FOwner).value_or(SafeAnswer(buttons));
}
