// Prints how long the data set takes to generate, how long the game's
// start-up takes to load all of it (textures, models, samples, music player),
// and how long a stage takes to load from the worst level-set files: ten
// thousand gunner records on a full-size map.
//
//   xvfb-run -a ALSOFT_DRIVERS=null build/bench/loading_bench
#include "../data/LevelSetWriter.h"
#include "Game.h"
#include "GameWindow.h"
#include "Globals.h"
#include "MainForm.h"
#include "Map.h"
#include "Models.h"
#include "SoundEffects.h"
#include "SettingsStore.h"
#include "Textures.h"
#include "Display.h"
#include "NumericRules.h"

#include <GL/glu.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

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

constexpr int32_t kMapSize = 51;
constexpr int32_t kGunnerRecords = 10000;

// A stage of plain floor as large as a map may be, with a base for the player
// and a gunner record at each cell that cellOf gives for 0, 1, 2...
levelset::TStageRecord FloorStage(const std::function<std::pair<int32_t, int32_t>(int32_t)>& cellOf)
{
    levelset::TStageRecord s;
    s.Description = "Worst case";
    s.Width = kMapSize;
    s.Height = kMapSize;
    s.TeamColours = {{0.1, 0.4, 0.1}, {0.4, 0.1, 0.1}};
    s.Cells.resize(static_cast<size_t>(kMapSize * kMapSize));
    s.Cells[0].Object = 3;
    for (int32_t i = 0; i < kGunnerRecords; ++i) {
        const auto [x, y] = cellOf(i);
        s.Tanks.push_back({x, y, 1, 5, 0});
    }
    return s;
}

// Seconds the running game takes to load the stage from its file; the number
// of gunners it made goes to `tanks`.
double StageLoadSeconds(const levelset::TStageRecord& stage, int32_t& tanks, double& again)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zarvok-bench-levels";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Levels");
    std::ofstream(folder / "Levels" / "worst.zrvkmap", std::ios::binary) << levelset::LevelSetBytes({stage});
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    auto game = std::make_unique<TGra>();
    game->Map = std::make_unique<Tmapa>();
    game->Level = 1;
    Gra = game.get();
    RandSeed = 1;
    auto start = TClock::now();
    bool loaded = game->LoadLevel(game->Map.get(), "Levels\\worst.zrvkmap");
    const double seconds = SecondsSince(start);
    tanks = game->Tanks.Count();
    start = TClock::now();
    loaded = game->LoadLevel(game->Map.get(), "Levels\\worst.zrvkmap") && loaded;
    again = SecondsSince(start);
    Gra = nullptr;
    game.reset();

    std::filesystem::current_path(back);
    std::filesystem::remove_all(folder);
    return loaded ? seconds : -1;
}

void ReportWorstStages()
{
    constexpr int32_t kInner = kMapSize - 2;
    const struct {
        const char* Name;
        std::function<std::pair<int32_t, int32_t>(int32_t)> CellOf;
    } cases[] = {
        // Once every inner cell holds a gunner, no record finds a free cell.
        {"every inner cell, over and over",
         [](int32_t i) { return std::pair(1 + i % kInner, 1 + i / kInner % kInner); }},
        {"all on one cell", [](int32_t) { return std::pair(1, 1); }},
        // The last inner cell is never taken: every record searches the whole
        // map for it.
        {"every inner cell but one, over and over",
         [](int32_t i) {
             const int32_t cell = i % (kInner * kInner - 1);
             return std::pair(1 + cell % kInner, 1 + cell / kInner);
         }},
    };
    for (const auto& c : cases) {
        int32_t tanks = 0;
        double again = 0;
        const double seconds = StageLoadSeconds(FloorStage(c.CellOf), tanks, again);
        std::printf("stage of %d gunners, %-41s %.3f s, again %.3f s, %d made (target < 0.25 s)\n", kGunnerRecords,
                    c.Name, seconds, again, tanks);
    }
}

} // namespace

int main()
{
    ReportWorstStages();

    const double generation = GenerateDataSet();
    if (generation < 0) {
        std::fprintf(stderr, "data generation failed\n");
        return 1;
    }
    std::printf("data set generation: %.2f s (target < 20 s)\n", generation);

    std::filesystem::current_path(ZARVOK_GAME_DIR);
    Config = std::make_unique<TConfig>("bench-unused.cfg", "");
    // As in the game, the files are read ahead while the window and its GL
    // context open; the figures are what loading still waits for after that.
    std::optional<TLoadingReadAhead> readAhead(std::in_place);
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
    readAhead.reset();

    std::printf("textures (32):        %.3f s\n", textures);
    std::printf("models (14) + lists:  %.3f s\n", models);
    std::printf("sound (23 samples):   %.3f s\n", sound);
    std::printf("all loading:          %.3f s (target < 0.3 s)\n", textures + models + sound);
    GameWindow = nullptr;
    return 0;
}
