// Real message boxes. The SDL boxes appear on the test's X server, shown for
// a child process that stands for the game; the test finds a box as the
// window that names the child's window as its owner, and answers it there.
#include "QtMessageBoxes.h"
#include "SdlMessageBox.h"
#include "SdlPlatform.h"
#include "support/OffscreenApplication.h"
#include "support/Processes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Generous: the tests wait for events, never for speed.
constexpr auto kDeadline = 20s;

const char kCaption[] = "Zarvok box";

// The child's exit status: the box's answer, and whether the quit that
// closed it was still waiting for the main loop afterwards.
int Report(TMsgResult answer, bool quitPending) { return static_cast<int>(answer) + (quitPending ? 10 : 0); }
constexpr int kChildSetupFailed = 100;
constexpr int kChildEndsNotIgnoredAgain = 101;

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool GroupLives(pid_t group)
{
    for (const TProcess& p : Processes())
        if (p.Group == group && p.Live)
            return true;
    return false;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

class SdlMessageBoxes : public testing::Test {
protected:
    void SetUp() override
    {
        // Windows come and go while the test looks at them.
        XSetErrorHandler(IgnoreXErrors);
        FX = XOpenDisplay(nullptr);
        ASSERT_NE(FX, nullptr);
        const char* gameDir = std::getenv("ZARVOK_GAME_DIR");
        ASSERT_NE(gameDir, nullptr);
        FHelper = std::string(gameDir) + "/" + kMessageBoxHelper;
    }

    void TearDown() override
    {
        // Whatever a failed test left.
        for (const TProcess& p : Processes())
            if (FChild && p.Parent == FChild)
                p.Group == p.Pid ? ::killpg(p.Pid, SIGKILL) : ::kill(p.Pid, SIGKILL);
        if (FHelperGroup)
            ::killpg(FHelperGroup, SIGKILL);
        if (FChild) {
            ::kill(FChild, SIGKILL);
            ::waitpid(FChild, nullptr, 0);
        }
        if (FChildOutput >= 0)
            ::close(FChildOutput);
        if (FX)
            XCloseDisplay(FX);
    }

    // Starts the child: its window owns a Yes/No box shown by `helper`. What
    // it and its helper write to standard error is kept for a failure. With
    // `childEndsIgnored` the child starts with SIGCHLD ignored and exits with
    // kChildEndsNotIgnoredAgain when the box leaves it otherwise.
    void ShowBoxInChild(const std::string& helper, bool childEndsIgnored = false)
    {
        int owner[2];
        int output[2];
        ASSERT_EQ(::pipe(owner), 0);
        ASSERT_EQ(::pipe2(output, O_NONBLOCK), 0);
        FChild = ::fork();
        ASSERT_GE(FChild, 0);
        if (FChild == 0) {
            ::close(owner[0]);
            ::dup2(output[1], STDERR_FILENO);
            // As a launcher may leave it, for the game and everything it starts.
            if (childEndsIgnored)
                ::signal(SIGCHLD, SIG_IGN);
            if (SDL_Init(SDL_INIT_VIDEO) != 0)
                ::_exit(kChildSetupFailed);
            SDL_Window* window =
                SDL_CreateWindow("Zarvok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 400, 300, 0);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
                ::_exit(kChildSetupFailed);
            const Window id = info.info.x11.window;
            if (::write(owner[1], &id, sizeof id) != sizeof id)
                ::_exit(kChildSetupFailed);
            TSdlMessageBoxes boxes(helper);
            boxes.SetOwner(window);
            const TMsgResult answer = boxes.Show(kCaption, "Go on?", TMsgButtons::YesNo, TMsgIcon::Question);
            // What the game inherited holds again once the box is gone.
            struct sigaction childEnds{};
            ::sigaction(SIGCHLD, nullptr, &childEnds);
            if (childEndsIgnored && childEnds.sa_handler != SIG_IGN)
                ::_exit(kChildEndsNotIgnoredAgain);
            ::_exit(Report(answer, QuitMessagePending()));
        }
        ::close(owner[1]);
        ::close(output[1]);
        FChildOutput = output[0];
        ASSERT_EQ(::read(owner[0], &FOwner, sizeof FOwner), static_cast<ssize_t>(sizeof FOwner));
        ::close(owner[0]);
    }

    std::string ChildOutput()
    {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while (FChildOutput >= 0 && (got = ::read(FChildOutput, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
        return text;
    }

    // The box on screen: a mapped top-level window owned by the child's.
    Window FindBox()
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window box = 0;
        if (!XQueryTree(FX, DefaultRootWindow(FX), &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && !box; ++i) {
            Window owner = 0;
            XWindowAttributes attributes;
            if (XGetTransientForHint(FX, children[i], &owner) && owner == FOwner &&
                XGetWindowAttributes(FX, children[i], &attributes) && attributes.map_state == IsViewable)
                box = children[i];
        }
        XFree(children);
        return box;
    }

    // The box, once on screen. Where none can be shown at all, the child
    // ends without one, and the test fails at once with what it said.
    Window WaitForBox()
    {
        Window box = 0;
        WaitUntil([&] { return (box = FindBox()) != 0 || ChildEnded(); });
        if (!box && ChildEnded())
            ADD_FAILURE() << "no box could be shown (SDL's X11 boxes need core fonts on the X server, "
                             "such as Debian's xfonts-base):\n"
                          << ChildOutput();
        return box;
    }

    // The box shown by the helper, on screen; FHelperGroup is the helper's
    // process group, which it leads.
    void OpenBoxByHelper()
    {
        ShowBoxInChild(FHelper);
        ASSERT_NE(WaitForBox(), 0u);
        for (const TProcess& p : Processes())
            if (p.Parent == FChild && p.Group == p.Pid)
                FHelperGroup = p.Pid;
        ASSERT_NE(FHelperGroup, 0);
    }

    bool NothingLeft()
    {
        return WaitUntil([&] { return FindBox() == 0 && !GroupLives(FHelperGroup); });
    }

    // Reaps the child once it has ended; its status is kept.
    bool ChildEnded()
    {
        int status = 0;
        if (!FChildStatus && FChild && ::waitpid(FChild, &status, WNOHANG) == FChild) {
            FChild = 0;
            FChildStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return FChildStatus.has_value();
    }

    std::optional<int> WaitForChild()
    {
        WaitUntil([&] { return ChildEnded(); });
        return std::exchange(FChildStatus, std::nullopt);
    }

    void Press(Window box, KeySym key)
    {
        XKeyEvent event{};
        event.display = FX;
        event.window = box;
        event.root = DefaultRootWindow(FX);
        event.same_screen = True;
        event.keycode = XKeysymToKeycode(FX, key);
        event.type = KeyPress;
        XSendEvent(FX, box, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
        event.type = KeyRelease;
        XSendEvent(FX, box, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
        XFlush(FX);
    }

    Display* FX = nullptr;
    std::string FHelper;
    pid_t FChild = 0;
    std::optional<int> FChildStatus;
    int FChildOutput = -1;
    Window FOwner = 0;
    pid_t FHelperGroup = 0;
};

TEST_F(SdlMessageBoxes, ASigtermClosesTheOpenBoxWithTheSafeAnswerAndLeavesTheQuitToTheMainLoop)
{
    ASSERT_NO_FATAL_FAILURE(OpenBoxByHelper());
    ::kill(FChild, SIGTERM);
    const std::optional<int> status = WaitForChild();
    ASSERT_TRUE(status) << "still waiting for the box";
    EXPECT_EQ(*status, Report(TMsgResult::No, true));
    EXPECT_TRUE(NothingLeft());
}

TEST_F(SdlMessageBoxes, TheBoxGoesWithTheGameWhenTheGameIsKilled)
{
    ASSERT_NO_FATAL_FAILURE(OpenBoxByHelper());
    ::kill(FChild, SIGKILL);
    ::waitpid(FChild, nullptr, 0);
    FChild = 0;
    EXPECT_TRUE(NothingLeft());
}

// The player is asked, and the answer arrives, however the helper fares and
// whatever the game inherited for its children's ends.
TEST_F(SdlMessageBoxes, ThePlayersAnswerComesBack)
{
    const struct {
        const char* Name;
        std::string Helper;
        bool ChildEndsIgnored;
    } cases[] = {
        {"the helper", FHelper, false},
        {"the helper, SIGCHLD ignored", FHelper, true},
        {"no helper", FHelper + "-missing", false},
        {"no helper, SIGCHLD ignored", FHelper + "-missing", true},
        // As Xlib's default error handler ends a program, or a sanitizer.
        {"a helper that ends with status 1 and no answer", "/bin/false", false},
        {"a helper that ends with status 0 and no answer", "/bin/true", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ShowBoxInChild(c.Helper, c.ChildEndsIgnored);
        const Window box = WaitForBox();
        ASSERT_NE(box, 0u);
        XTextProperty title{};
        ASSERT_TRUE(XGetWMName(FX, box, &title));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(title.value), title.nitems), kCaption);
        XFree(title.value);

        Press(box, XK_Return);
        const std::optional<int> status = WaitForChild();
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, Report(TMsgResult::Yes, false));
        ::close(std::exchange(FChildOutput, -1));
    }
}

// Started by hand, with a parent id that is not its parent's, the helper ends
// at once, and ends nobody else.
TEST_F(SdlMessageBoxes, TheHelperEndsOnlyAProcessGroupItLeads)
{
    // The caller leads a group of its own, which the helper joins.
    FChild = ::fork();
    ASSERT_GE(FChild, 0);
    if (FChild == 0) {
        ::setpgid(0, 0);
        const pid_t helper = ::fork();
        if (helper == 0) {
            ::execl(FHelper.c_str(), FHelper.c_str(), "1", "0", "1", "3", "Zarvok", "Go on?", nullptr);
            ::_exit(kChildSetupFailed);
        }
        int status = 0;
        ::waitpid(helper, &status, 0);
        ::_exit(WIFEXITED(status) && WEXITSTATUS(status) != kChildSetupFailed ? 0 : kChildSetupFailed);
    }
    const std::optional<int> status = WaitForChild();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0) << "the caller did not outlive its helper";
}

// The game on a terminal that stops background writers (stty tostop). The
// helper, a background job there, can reach no display and says so on the
// terminal; it must not be stopped for that, nor the game wait on it.
TEST_F(SdlMessageBoxes, ATerminalThatStopsBackgroundWritersDoesNotStopTheHelper)
{
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string terminalName = ::ptsname(terminal);
    FChild = ::fork();
    ASSERT_GE(FChild, 0);
    if (FChild == 0) {
        // A session of its own, with the terminal as its controlling one.
        ::close(terminal);
        ::setsid();
        const int tty = ::open(terminalName.c_str(), O_RDWR);
        termios modes{};
        if (tty < 0 || ::tcgetattr(tty, &modes) != 0)
            ::_exit(kChildSetupFailed);
        modes.c_lflag |= TOSTOP;
        if (::tcsetattr(tty, TCSANOW, &modes) != 0)
            ::_exit(kChildSetupFailed);
        ::dup2(tty, STDOUT_FILENO);
        ::dup2(tty, STDERR_FILENO);
        ::setenv("DISPLAY", ":nowhere", 1);
        TSdlMessageBoxes boxes(FHelper);
        const TMsgResult answer = boxes.Show(kCaption, "Go on?", TMsgButtons::YesNo, TMsgIcon::Question);
        ::_exit(Report(answer, false));
    }
    // Read what the terminal shows, so that no writer waits for room.
    std::string shown;
    const std::optional<int> status = [&]() -> std::optional<int> {
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        WaitUntil([&] {
            for (ssize_t got = 0; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
                shown.append(buffer, static_cast<size_t>(got));
            return ChildEnded();
        });
        return std::exchange(FChildStatus, std::nullopt);
    }();
    ::close(terminal);
    ASSERT_TRUE(status) << "still waiting for the helper; the terminal shows:\n" << shown;
    EXPECT_EQ(*status, Report(TMsgResult::No, false));
}

TEST(QtMessageBoxes, AQuitClosesTheOpenBoxWithTheSafeAnswer)
{
    StartOffscreenApplication();
    bool quit = false;
    bool boxWasOpen = false;
    bool rescued = false;
    QTimer asked;
    asked.setSingleShot(true);
    QObject::connect(&asked, &QTimer::timeout, [&] {
        boxWasOpen = QApplication::activeModalWidget() != nullptr;
        quit = true;
    });
    asked.start(100ms);
    // Closes a box nothing else closes, so that the fault fails the test.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            rescued = true;
            box->close();
        }
    });
    rescue.start(kDeadline);

    TQtMessageBoxes boxes([&quit] { return quit; });
    EXPECT_EQ(boxes.Show(kCaption, "Go on?", TMsgButtons::YesNo, TMsgIcon::Question), TMsgResult::No);
    EXPECT_TRUE(boxWasOpen);
    EXPECT_FALSE(rescued);
}

} // namespace
