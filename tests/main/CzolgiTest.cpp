// The game program as a player starts it: from its own folder, with its
// settings file beside it.
#include "SettingsStore.h"
#include "support/Files.h"
#include "support/Processes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A copy of the game folder: the programs (the game finds its data beside
// its own executable) and a link to the generated data.
fs::path MakeGameCopy(const fs::path& where)
{
    const char* gameDir = std::getenv("ZARVOK_GAME_DIR");
    if (!gameDir)
        return {};
    fs::copy_file(fs::path(gameDir) / "Czolgi", where / "Czolgi");
    fs::copy_file(fs::path(gameDir) / "CzolgiBox", where / "CzolgiBox");
    fs::create_directory_symlink(fs::path(gameDir) / "Data", where / "Data");
    fs::create_directories(where / "Levels");
    return where / "Czolgi";
}

// Starts the program as a player would, from elsewhere.
pid_t StartProgram(const fs::path& program)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Started from elsewhere: the program must find its folder itself.
        ::chdir("/");
        // In a sanitizer build: the GL driver that the window system unloads
        // at exit leaves allocations the leak checker cannot attribute to any
        // module. The game's own code is leak-checked by the in-process tests.
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        ::setenv("ASAN_OPTIONS", (asan + ":detect_leaks=0").c_str(), 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Asks the program to end as the desktop does when a session closes.
// Returns its exit status.
int Terminate(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

int RunThenTerminate(const fs::path& program, std::chrono::milliseconds runFor)
{
    const pid_t pid = StartProgram(program);
    std::this_thread::sleep_for(runFor);
    return Terminate(pid);
}

// Whether `parent` has a child process of that name.
bool HasChildNamed(pid_t parent, const std::string& name)
{
    for (const TProcess& p : Processes())
        if (p.Parent == parent && p.Name == name)
            return true;
    return false;
}

} // namespace

TEST(Czolgi, RunsWithTheRememberedProfileAndSavesTheWholeSettingsFileWhenTerminated)
{
    TTempFolder folder;
    const fs::path program = MakeGameCopy(folder.Path());
    ASSERT_FALSE(program.empty());
    fs::create_directories(folder.Path() / "Profiles");
    {
        TConfig profile("Ace.zrvkprof", "Profiles\\");
        profile.WriteString("Player", "Name", "Ace");
        ASSERT_TRUE(profile.Save());
        TConfig cfg("ZRVKconfig.cfg", "");
        cfg.WriteInteger("Graphics", "resx", 400);
        cfg.WriteInteger("Graphics", "resy", 300);
        cfg.WriteString("Somebody else's", "note", "kept");
        cfg.WriteBoolean("Profiles", "RememberLastProfile", true);
        cfg.WriteInteger("Profiles", "SelectedProfile", 0);
        cfg.WriteString("Profiles", "SelectedProfileName", "Ace");
        ASSERT_TRUE(cfg.Save());
    }
    const std::string before = ReadFile(folder.Path() / "ZRVKconfig.cfg");

    const int status = RunThenTerminate(program, std::chrono::milliseconds(2500));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Saved again on the way out, every group and key as it was.
    EXPECT_EQ(ReadFile(folder.Path() / "ZRVKconfig.cfg"), before);
    // The remembered profile was loaded and saved with its progress.
    EXPECT_NE(ReadFile(folder.Path() / "Profiles/Ace.zrvkprof").find("MapSet_"), std::string::npos);
}

TEST(Czolgi, FirstRunWaitsInTheChooserAndEndsWithoutSavingWhenAskedTo)
{
    TTempFolder folder;
    const fs::path program = MakeGameCopy(folder.Path());
    ASSERT_FALSE(program.empty());
    const int status = RunThenTerminate(program, std::chrono::milliseconds(2500));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(folder.Path() / "ZRVKconfig.cfg"));
}

// The question about a full-screen mode the display does not list, closed by
// the desktop's request to end: no refusal, so the program ends quietly.
TEST(Czolgi, AQuitAtTheStartUpQuestionEndsTheProgramQuietly)
{
    TTempFolder folder;
    const fs::path program = MakeGameCopy(folder.Path());
    ASSERT_FALSE(program.empty());
    {
        TConfig cfg("ZRVKconfig.cfg", "");
        cfg.WriteBoolean("Graphics", "Fullscreen", true);
        cfg.WriteInteger("Graphics", "hz", 12345); // no display lists this rate
        ASSERT_TRUE(cfg.Save());
    }
    const pid_t pid = StartProgram(program);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool asked = false;
    while (!(asked = HasChildNamed(pid, "CzolgiBox")) && std::chrono::steady_clock::now() < deadline &&
           ::waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!asked) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        FAIL() << "the question was never asked";
    }
    const int status = Terminate(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
