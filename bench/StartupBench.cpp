// Prints how soon the game shows its title screen after it is started and how
// much memory it holds there: the program itself, started as a player starts
// it, with a remembered profile, so that nothing but loading stands between
// the start and the title. Needs an X display (run under xvfb-run); on a
// machine without a sound device add ALSOFT_DRIVERS=null.
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/startup_bench
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/startup_bench OLD/game NEW/game --runs 7
//
// With several game folders the runs take turns, so that the load of the
// machine weighs on each alike. Targets: the title on screen within 0.5 s of
// the start, at most 120 MiB resident on the title.
#include "SettingsStore.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

constexpr auto kGiveUp = std::chrono::seconds(20);
// Long enough for the title's first frames, its music and its memory to settle.
constexpr auto kOnTitle = std::chrono::seconds(2);

// A game folder as a player has it after a first game: the program beside its
// data, one profile, and the settings remembering it.
fs::path MakePlayerFolder(const fs::path& gameDir, const fs::path& where)
{
    fs::create_directories(where / "Profiles");
    fs::copy_file(gameDir / "Czolgi", where / "Czolgi");
    fs::create_directory_symlink(fs::absolute(gameDir / "Data"), where / "Data");
    fs::create_directory_symlink(fs::absolute(gameDir / "Levels"), where / "Levels");
    // The store writes game paths, relative to the working folder.
    const fs::path working = fs::current_path();
    fs::current_path(where);
    TConfig profile("Player.zrvkprof", "Profiles\\");
    profile.WriteString("Player", "Name", "Player");
    TConfig settings("ZRVKconfig.cfg", "");
    settings.WriteBoolean("Profiles", "RememberLastProfile", true);
    settings.WriteInteger("Profiles", "SelectedProfile", 0);
    const bool saved = profile.Save() && settings.Save();
    fs::current_path(working);
    return saved ? where / "Czolgi" : fs::path();
}

// The process that made a window, as the window says; 0 when it does not.
pid_t WindowPid(Display* display, Window window)
{
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32 && items == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// The game's window (its start window is smaller) once it is on screen and
// shows a picture.
bool TitleShown(Display* display, pid_t game)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable || a.width < 320 ||
            a.height < 240 || WindowPid(display, children[i]) != game)
            continue;
        XImage* image = XGetImage(display, children[i], 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image)
            continue;
        int lit = 0, samples = 0;
        for (int y = 0; y < a.height; y += 8)
            for (int x = 0; x < a.width; x += 8, ++samples)
                if ((XGetPixel(image, x, y) & 0xFFFFFF) > 0x101010)
                    ++lit;
        XDestroyImage(image);
        shown = lit * 20 > samples;
    }
    if (children)
        XFree(children);
    return shown;
}

// Windows come and go while they are looked at; a request about one that has
// just gone is no reason to stop.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

double ResidentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

struct TRun {
    double TitleSeconds = -1;
    double ResidentMiB = -1;
};

TRun RunOnce(Display* display, const fs::path& program)
{
    TRun run;
    const auto start = TClock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // What the game prints would mix with the figures.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    while (TClock::now() - start < kGiveUp) {
        if (TitleShown(display, pid)) {
            run.TitleSeconds = std::chrono::duration<double>(TClock::now() - start).count();
            break;
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "the game ended before its title showed (status %d)\n", status);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (run.TitleSeconds >= 0) {
        std::this_thread::sleep_for(kOnTitle);
        run.ResidentMiB = ResidentMiB(pid);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return run;
}

double Median(std::vector<double> values)
{
    std::erase_if(values, [](double v) { return v < 0; });
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::vector<fs::path> games;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            games.emplace_back(arg);
    }
    if (games.empty())
        games.emplace_back(ZARVOK_GAME_DIR);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display (run under xvfb-run)\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    const fs::path scratch = fs::temp_directory_path() / ("zarvok-startup-bench-" + std::to_string(::getpid()));
    std::vector<fs::path> programs;
    for (size_t g = 0; g < games.size(); ++g) {
        programs.push_back(MakePlayerFolder(fs::absolute(games[g]), scratch / std::to_string(g)));
        if (programs.back().empty()) {
            std::fprintf(stderr, "cannot set up a copy of %s\n", games[g].c_str());
            fs::remove_all(scratch);
            return 1;
        }
    }

    std::vector<std::vector<TRun>> results(games.size());
    for (int r = 0; r < runs; ++r)
        for (size_t g = 0; g < games.size(); ++g)
            results[g].push_back(RunOnce(display, programs[g]));
    XCloseDisplay(display);
    fs::remove_all(scratch);

    std::printf("medians of %d runs (title on screen: target < 0.5 s; resident on the title: target <= 120 MiB)\n",
                runs);
    int failed = 0;
    for (size_t g = 0; g < games.size(); ++g) {
        std::vector<double> seconds, mib;
        for (const TRun& run : results[g]) {
            seconds.push_back(run.TitleSeconds);
            mib.push_back(run.ResidentMiB);
        }
        const double title = Median(seconds);
        if (title < 0)
            ++failed;
        std::printf("%s\n  title on screen:      %.3f s\n  resident on title:    %.1f MiB\n", games[g].c_str(),
                    title, Median(mib));
    }
    return failed ? 1 : 0;
}
