// Figures for the game world: one path search across a 51 x 51 maze, one
// update of every tank and projectile of a busy generated stage, that stage
// drawn at 800 x 600, and the first stage of the campaign drawn as a player
// sees it (the drawing needs an X display: run under xvfb-run).
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/world_bench
//   build/bench/world_bench --benchmark_format=json
//
// Targets: FindPath under 20 us, WorldUpdate under 0.25 ms, DrawStage under
// 4 ms; ProcessStep (one whole process step of the running game on that
// stage) under 0.25 ms, DrawFrame (the whole frame with its overlays, as the
// main loop renders it) under 4 ms.
#include "Camera.h"
#include "Captions.h"
#include "NumericRules.h"
#include "Display.h"
#include "Game.h"
#include "Globals.h"
#include "Item.h"
#include "MainForm.h"
#include "MainLoop.h"
#include "Map.h"
#include "Particle.h"
#include "Player.h"
#include "Projectile.h"
#include "SettingsStore.h"
#include "Tank.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The cell pattern the map generator starts from, at the largest size a map
// may have: walls on even-even cells, floors on odd-odd cells, and each cell
// between two floors a wall once in four; the border is wall. Without the
// generator's region joining, the start and goal corners are checked to be
// connected by the search itself.
void BuildMaze(Tmapa& map)
{
    map.Resize(kMaxMapSize, kMaxMapSize);
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x) {
            TMapCell& c = map.Cell(x, y);
            c = TMapCell{};
            c.GrateHeight = -1.0;
            c.WallHeight = 1.0;
            const bool border = x == 0 || y == 0 || x == map.Width - 1 || y == map.Height - 1;
            if (border || (x % 2 == 0 && y % 2 == 0)) {
                c.Kind = ckWall;
            } else if (x % 2 == 1 && y % 2 == 1) {
                c.Kind = ckFloor;
            } else {
                c.Kind = Random(4) == 0 ? ckWall : ckFloor;
            }
            c.HitPoints = c.Kind == ckWall ? 100 : 0;
        }
}

// A game installed as Gra for the benchmark's lifetime.
struct TBenchGame {
    std::unique_ptr<TGra> Game = std::make_unique<TGra>();

    TBenchGame()
    {
        Game->Map = std::make_unique<Tmapa>();
        Gra = Game.get();
    }
    ~TBenchGame()
    {
        Gra = nullptr;
        Game.reset();
    }
    TBenchGame(const TBenchGame&) = delete;
    TBenchGame& operator=(const TBenchGame&) = delete;
};

void BM_FindPath(benchmark::State& state)
{
    RandSeed = 51;
    TBenchGame bench;
    Tmapa& map = *bench.Game->Map;
    bench.Game->Stage->TeamCount = 2;
    BuildMaze(map);
    map.Prepare();
    TCzolg tank(1, 1, &map, 1, 0, 0, 0);
    const int32_t length = tank.FindPath(49, 49, false, false);
    if (length < 0) {
        state.SkipWithError("the maze corners are not connected");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(tank.FindPath(49, 49, false, false));
    state.counters["path_length"] = length;
}
BENCHMARK(BM_FindPath)->Name("FindPath/Maze51x51")->Unit(benchmark::kMicrosecond);

// Updates every entry once; removed entries are freed right after their
// update, as the running game does.
template <typename T>
void UpdateEach(TObjectList<T>& list)
{
    int32_t i = 0;
    while (i < list.Count()) {
        list[i]->Update();
        if (list[i]->Remove)
            list.Delete(i);
        else
            ++i;
    }
}

constexpr int32_t kBusyTanks = 30;

// A generated stage kept busy with 30 computer-driven tanks of all teams:
// dead tanks are replaced at once, and the stage never ends.
struct TBusyStage {
    TBenchGame Bench;
    int32_t Spawned = 0;

    TBusyStage()
    {
        TGra& game = *Bench.Game;
        RandSeed = 1234;
        game.Level = 12; // not a boss stage; several weapons and kinds
        // The largest of a few generated maps, so that 30 tanks have room.
        uint32_t bestSeed = RandSeed;
        int32_t bestArea = 0;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            RandSeed = seed;
            game.LoadLevel(game.Map.get(), "");
            if (game.Map->Width * game.Map->Height > bestArea) {
                bestArea = game.Map->Width * game.Map->Height;
                bestSeed = seed;
            }
        }
        RandSeed = bestSeed;
        game.LoadLevel(game.Map.get(), "");
        game.GameInfoScreen.reset();
        TopUp();
        for (int32_t tick = 0; tick < 600; ++tick) {
            UpdateTanksAndProjectiles();
            UpdateRest();
        }
    }

    void TopUp()
    {
        TGra& game = *Bench.Game;
        Tmapa* map = game.Map.get();
        while (CountActiveTanks(false) < kBusyTanks) {
            int32_t x = -1;
            int32_t y = -1;
            map->FindFreeCell(x, y);
            if (x < 0)
                return;
            const int32_t team = Spawned++ % game.Stage->TeamCount;
            const int32_t level = game.Stage->TechMin + Random(game.Stage->TechMax - game.Stage->TechMin + 1);
            const int32_t weapon = game.RandomAllowedWeapon();
            const int32_t kind = game.RandomAllowedModel();
            TCzolg* tank = CreateTank(x, y, level, weapon, kind, false, map, team);
            tank->SpawnCountdown = 0;
            tank->ShieldTimer = 0;
            tank->MarkCell();
        }
    }

    void UpdateTanksAndProjectiles()
    {
        UpdateEach(Bench.Game->Tanks);
        UpdateEach(Bench.Game->Projectiles);
    }

    void UpdateRest()
    {
        TGra& game = *Bench.Game;
        UpdateEach(game.Items);
        UpdateEach(game.Particles);
        game.Map->Update();
        FrameCounter = AddWrap(FrameCounter, 1);
        TopUp();
    }
};

void BM_WorldUpdate(benchmark::State& state)
{
    TBusyStage stage;
    using TClock = std::chrono::steady_clock;
    int64_t tanks = 0;
    int64_t projectiles = 0;
    for (auto _ : state) {
        tanks += stage.Bench.Game->Tanks.Count();
        projectiles += stage.Bench.Game->Projectiles.Count();
        const auto start = TClock::now();
        stage.UpdateTanksAndProjectiles();
        state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
        stage.UpdateRest();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tanks"] = static_cast<double>(tanks) / n;
    state.counters["projectiles"] = static_cast<double>(projectiles) / n;
}
BENCHMARK(BM_WorldUpdate)->Name("WorldUpdate/BusyStage30Tanks")->UseManualTime()->Unit(benchmark::kMillisecond);

// The game's window at 800 x 600, opened the way the game opens it, with the
// game folder as the working folder; the benchmark is skipped where either
// is missing. The window and the settings go again at the end.
class TBenchDisplay {
public:
    explicit TBenchDisplay(benchmark::State& state)
    {
        std::error_code error;
        std::filesystem::current_path(ZARVOK_GAME_DIR, error);
        if (error) {
            state.SkipWithError("no game folder with the data set");
            return;
        }
        Config = std::make_unique<TConfig>("bench-unused.cfg", "");
        Config->WriteInteger("Graphics", "resx", 800);
        Config->WriteInteger("Graphics", "resy", 600);
        Configured = true;
        QuitRequested = TQuitRequest::None;
        Form = std::make_unique<TfrmCzolgi>();
        Form->SetupDisplay();
        if (QuitRequested != TQuitRequest::None || GameWindow == nullptr) {
            state.SkipWithError("no GL context (run under xvfb-run)");
            return;
        }
        IsOpen = true;
    }
    ~TBenchDisplay()
    {
        Form.reset();
        if (Configured) {
            Config.reset();
            // A game freed during the run saves the settings; the player's
            // folder keeps no trace of the benchmark.
            std::error_code ignored;
            std::filesystem::remove("bench-unused.cfg", ignored);
        }
    }
    TBenchDisplay(const TBenchDisplay&) = delete;
    TBenchDisplay& operator=(const TBenchDisplay&) = delete;

    bool Open() const { return IsOpen; }

private:
    std::unique_ptr<TfrmCzolgi> Form;
    bool Configured = false;
    bool IsOpen = false;
};

void BM_DrawStage(benchmark::State& state)
{
    const TBenchDisplay display(state);
    if (!display.Open())
        return;
    TBusyStage stage;
    TGra& game = *stage.Bench.Game;
    // Let the camera settle on the stage.
    SetupFrame();
    for (int32_t i = 0; i < 200; ++i)
        game.UpdateCamera();

    for (auto _ : state) {
        SetupFrame();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        game.Draw();
        glFinish();
    }
    state.counters["width"] = ScreenWidth;
    state.counters["height"] = ScreenHeight;
    state.counters["particles"] = game.Particles.Count();
}
BENCHMARK(BM_DrawStage)->Name("DrawStage/BusyStage800x600")->Unit(benchmark::kMillisecond);

// The busy stage as a running game plays it: a player with lives to spare and
// a mission that can be neither won nor lost, so every step is one of play.
void KeepPlaying(TGra& game)
{
    TEtap& stage = *game.Stage;
    stage.KillsNeeded = INT32_MAX;
    stage.GoldNeeded = 0;
    stage.GoldMission = false;
    stage.DefendBuildings = false;
    stage.DestroyBuildings = false;
    game.Lives = 3;
    game.LevelCount = 999;
    game.GameInfoScreen.reset();
}

void BM_ProcessStep(benchmark::State& state)
{
    TBusyStage stage;
    TGra& game = *stage.Bench.Game;
    KeepPlaying(game);
    using TClock = std::chrono::steady_clock;
    int64_t tanks = 0;
    int64_t particles = 0;
    for (auto _ : state) {
        tanks += game.Tanks.Count();
        particles += game.Particles.Count();
        const auto start = TClock::now();
        game.Update();
        state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
        FrameCounter = AddWrap(FrameCounter, 1);
        game.Lives = 3;
        stage.TopUp();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tanks"] = static_cast<double>(tanks) / n;
    state.counters["particles"] = static_cast<double>(particles) / n;
}
BENCHMARK(BM_ProcessStep)->Name("ProcessStep/BusyStage30Tanks")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DrawFrame(benchmark::State& state)
{
    const TBenchDisplay display(state);
    if (!display.Open())
        return;
    MainLoopHooks.Render = RenderScreens;
    {
        TBusyStage stage;
        TGra& game = *stage.Bench.Game;
        KeepPlaying(game);
        // Some play first: the camera settles, the heads-up display rises, a
        // caption shows.
        for (int32_t i = 0; i < 200; ++i) {
            game.Update();
            stage.TopUp();
        }
        game.ShowMessage("Level 12", 100);

        for (auto _ : state) {
            PaintFrame();
            glFinish();
        }
        state.counters["width"] = ScreenWidth;
        state.counters["height"] = ScreenHeight;
        state.counters["particles"] = game.Particles.Count();
    }
    MainLoopHooks.Render = nullptr;
}
BENCHMARK(BM_DrawFrame)->Name("DrawFrame/BusyStage800x600")->Unit(benchmark::kMillisecond);

// The first stage of the shipped campaign a few seconds into play, the
// whole frame as the main loop renders it: what a player sees most. The CPU
// figure counts every thread of the process, the renderer's too; without a
// graphics card that is what a frame costs.
void BM_DrawFirstCampaignStage(benchmark::State& state)
{
    const TBenchDisplay display(state);
    if (!display.Open())
        return;
    MainLoopHooks.Render = RenderScreens;
    {
        TBenchGame bench;
        TGra& game = *bench.Game;
        RandSeed = 1;
        game.Level = 1;
        game.Lives = 3;
        if (!game.LoadLevel(game.Map.get(), LevelPath("Campaign.zrvkmap"))) {
            state.SkipWithError("the campaign's first stage cannot be read");
            return;
        }
        game.GameInfoScreen.reset();
        // The player's tank has risen and the camera follows it.
        for (int32_t i = 0; i < 300; ++i) {
            game.Update();
            FrameCounter = AddWrap(FrameCounter, 1);
        }
        for (auto _ : state) {
            PaintFrame();
            glFinish();
        }
        state.counters["particles"] = game.Particles.Count();
        state.counters["tanks"] = game.Tanks.Count();
    }
    MainLoopHooks.Render = nullptr;
}
BENCHMARK(BM_DrawFirstCampaignStage)
    ->Name("DrawFrame/CampaignStage1_800x600")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
