// Prints how long the data set takes to generate and how long the game's
// start-up takes to load all of it (textures, models, samples, music player).
//
//   xvfb-run -a ALSOFT_DRIVERS=null build/bench/loading_bench
#include "GameWindow.h"
#include "Globals.h"
#include "Models.h"
#include "SoundEffects.h"
#include "SettingsStore.h"
#include "Textures.h"
#include "Display.h"

#include <GL/glu.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

double GenerateDataSet()
{
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "zarvok-bench-data";
    std::filesystem::remove_all(out);
    const std::string command = std::string("\"") + ZARVOK_DATAGEN + "\" \"" + out.string() + "\"";
    const auto start = TClock::now();
    const int rc = std::system(command.c_str());
    const double seconds = SecondsSince(start);
    std::filesystem::remove_all(out);
    return rc == 0 ? seconds : -1;
}

} // namespace

int main()
{
    const double generation = GenerateDataSet();
    if (generation < 0) {
        std::fprintf(stderr, "data generation failed\n");
        return 1;
    }
    std::printf("data set generation: %.2f s (target < 20 s)\n", generation);

    std::filesystem::current_path(ZARVOK_GAME_DIR);
    Config = std::make_unique<TConfig>("bench-unused.cfg", "");
    TGameWindow window;
    if (window.Create("Zarvok loading benchmark", 320, 240, nullptr) != TWindowFailure::None) {
        std::fprintf(stderr, "no GL context (run under xvfb-run)\n");
        return 1;
    }
    GameWindow = &window;

    auto start = TClock::now();
    Quadric = gluNewQuadric();
    LoadTextures();
    const double textures = SecondsSince(start);
    start = TClock::now();
    LoadModels();
    const double models = SecondsSince(start);
    start = TClock::now();
    InitSound();
    const double sound = SecondsSince(start);

    std::printf("textures (32):        %.3f s\n", textures);
    std::printf("models (14) + lists:  %.3f s\n", models);
    std::printf("sound (23 samples):   %.3f s\n", sound);
    std::printf("all loading:          %.3f s (target < 0.3 s)\n", textures + models + sound);
    GameWindow = nullptr;
    return 0;
}
