// Whole games played headless, without a window, music or a sound device:
// the computer drives the player's tank too, a scripted keyboard closes the
// briefings and answers the menu between stages. Every tick the world must
// keep its invariants, and a game played twice from the same seed must pass
// through the same states tick by tick.
#include "game/GameFlowFixture.h"
#include "game/WorldInvariants.h"
#include "game/WorldSounds.h"
#include "Item.h"
#include "MusicPlayer.h"
#include "Particle.h"
#include "Projectile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ticks a game may last; ticks of play after which the script settles a
// stage the computer has not decided; ticks a decided stage waits for the
// player's tank to stop on a base before it is blown up instead (the
// computer does not drive it home).
constexpr int32_t kTicksPerGame = 4500;
// Counted in ticks of play only, without menus and panels. A game of 4500 ticks therefore has room
// for at most three stages settled this way.
constexpr int32_t kTicksPerStage = 1200;
constexpr int32_t kTicksToReturn = 300;

// Each level is played twice per seed, so one seed runs 22 games of up to 4500 ticks.
const int32_t StartingLevels[] = {1, 4, 5, 9, 10, 15, 17, 20, 25, 50, 999};

// Mixes in one byte at a time, by xor and then a multiplication with the 64-bit FNV prime, so the
// order of the values counts as well.
class THash {
public:
    template <typename T>
    void Add(const T& value)
    {
        // The raw bytes are hashed, so doubles must agree to the last bit. Pass plain numbers and
        // flags only: padding inside a struct would be hashed too and can differ between equal
        // values.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            Value ^= b;
            Value *= 1099511628211ull;
        }
    }
    uint64_t Value = 1469598103934665603ull;
};

// Condenses the game's state into one number, so that two runs can be compared tick by tick
// without keeping their worlds. Needs a game with a stage and a map.
uint64_t StateHash(const TGra& game)
{
    THash h;
    // The random generator's state shows a surplus or missing draw in the tick it happens, even
    // before it moves anything.
    h.Add(RandSeed);
    h.Add(game.Score);
    h.Add(game.Lives);
    h.Add(game.Level);
    h.Add(game.InMenu);
    h.Add(game.Ended);
    const TEtap& s = *game.Stage;
    // The values in such a list must share one type, which is why flags and doubles are added
    // separately.
    for (const int32_t v : {s.Kills, s.EndCountdown, s.EnemiesToSpawn, s.AlliesToSpawn, s.GoldNeeded,
                            s.GoldToPlace, s.KillsNeeded, s.TeamCount})
        h.Add(v);
    h.Add(s.Resolved);
    h.Add(s.Success);
    h.Add(s.Finished);
    // Tanks are hashed in list order, so the same tanks in another order count as a different
    // state.
    for (int32_t i = 0; i < game.Tanks.Count(); ++i) {
        const TCzolg& t = *game.Tanks[i];
        for (const double v : {t.X, t.Y, t.BodyAngle, t.TurretAngle, t.Speed})
            h.Add(v);
        for (const int32_t v : {t.Id, t.Team, t.Strength, t.Reload, t.DeathTimer, t.Gold, t.Grenades, t.Weapon})
            h.Add(v);
    }
    for (int32_t i = 0; i < game.Projectiles.Count(); ++i) {
        const TPocisk& p = *game.Projectiles[i];
        for (const double v : {p.X, p.Y, p.Z})
            h.Add(v);
        h.Add(p.Kind);
    }
    for (int32_t i = 0; i < game.Items.Count(); ++i) {
        const TPrzedmiot& item = *game.Items[i];
        h.Add(item.X);
        h.Add(item.Y);
        h.Add(item.Kind);
        h.Add(item.State);
    }
    h.Add(game.Particles.Count());
    for (int32_t i = 0; i < game.Particles.Count(); ++i) {
        const TParticle& p = *game.Particles[i];
        for (const double v : {p.X, p.Y, p.Z})
            h.Add(v);
    }
    const Tmapa& map = *game.Map;
    // The size goes in ahead of the cells, so a 2 by 6 map and a 3 by 4 map with equal cells still
    // differ.
    h.Add(map.Width);
    h.Add(map.Height);
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x) {
            const TMapCell& c = map.Cell(x, y);
            for (const int32_t v : {c.Kind, c.Object, c.ObjectTeam, c.HitPoints, c.Occupied, c.Fuse})
                h.Add(v);
        }
    return h.Value;
}

// The first broken invariant of the game and its world, or an empty string.
std::string BrokenInvariant(const TGra& game)
{
    // The checks form one chain, so at most one fault is described and those further down are not
    // tried.
    std::ostringstream why;
    const TEtap& stage = *game.Stage;

    if (game.Lives < 0 || game.Lives > 3)
        why << "lives " << game.Lives;
    else if (game.Level < 1 || game.Level > game.LevelCount)
        why << "level " << game.Level;
    else if (stage.EndCountdown < 0 || stage.EndCountdown > 100)
        why << "end countdown " << stage.EndCountdown;
    else if (game.Score < game.StageStartScore)
        why << "score " << game.Score << " below " << game.StageStartScore;
    else if (stage.Kills < 0)
        why << "kills " << stage.Kills;
    else if (stage.TeamCount < 2 || stage.TeamCount > 4 ||
             static_cast<int32_t>(stage.TeamColours.size()) != stage.TeamCount)
        why << "teams " << stage.TeamCount;
    else if (game.Particles.Count() > kMaxParticles)
        why << "particles " << game.Particles.Count();
    else if (game.Player->Tank && !InList(game.Tanks, game.Player->Tank))
        why << "the player's tank is not in the list";
    if (!why.str().empty())
        return why.str();
    // The world's own invariants are looked at only once the game's counters are in order.
    return BrokenWorldInvariant(game);
}

// Counts the channels on which a looping sample is playing. A paused one is left out.
int32_t LoopingChannels(const TWorldSounds& sounds)
{
    int32_t n = 0;
    for (const TNullSound::TChannel& c : sounds.Channels)
        if (c.Sample && c.Sample->Loop && !c.Paused)
            ++n;
    return n;
}

// What one game leaves behind. Hashes holds one entry per completed tick, so an index is also a
// tick number. Decided counts stages won or lost, Stages those that went on to the menu.
struct TRun {
    std::vector<uint64_t> Hashes;
    int32_t Stages = 0;
    int32_t Decided = 0;
    bool GameOver = false;
    int32_t HighestLevel = 0;
};

class TSimulation : public TGameFlowFixture {
public:
    // Swapping with the empty Music takes the global player away while the simulation lives. The
    // destructor swaps it back before the base fixture is torn down.
    TSimulation() { std::swap(Music, OggPlayer); }
    ~TSimulation() { std::swap(Music, OggPlayer); }

    // A copy would swap the global player a second time when destroyed.
    TSimulation(const TSimulation&) = delete;
    TSimulation& operator=(const TSimulation&) = delete;

    // Plays one game from the given starting level and returns its state
    // hash of every tick; broken invariants are reported as they show.
    TRun Play(uint32_t seed, int32_t level)
    {
        TRun run;
        // Seed 11 gives weapon 3, model 1 and tech level 15. The remainders keep the weapon within
        // 0 to 3, the model within 0 to 4 and the tech level within 15 to 17.
        Profil->Weapon = static_cast<int32_t>(seed % 4);
        Profil->Model = static_cast<int32_t>(seed % 5);
        Profil->TechLevel = 17 - static_cast<int32_t>(seed % 3);
        // Back to the same start for each game; a count carried over from the first run could make
        // the replay differ.
        FrameCounter = kFrameCounterStart;
        // Seed 11 at level 4 starts from 11004. Levels stay below 1000, so no two pairs of seed
        // and level share a start.
        StartGameAt(level, seed * 1000 + static_cast<uint32_t>(level));
        // A plain pointer, valid only while Gra is set. It must not be used after a Tick that
        // ended the game.
        TGra* game = Gra;
        int32_t stageTicks = 0, resolvedTicks = 0, panelTicks = 0;
        int32_t enemyPool = game->Stage->EnemiesToSpawn, allyPool = game->Stage->AlliesToSpawn;

        for (int32_t tick = 0; tick < kTicksPerGame && Gra; ++tick) {
            // All keys are released first, so a Hold further down lasts for this one tick.
            Keyboard.Held = {};
            if (game->InMenu && !InfoScreen)
                game->InMenu = false; // the menu's "NEXT"
            // Repeated on each tick, so that it also covers a tank the player is given later.
            if (TCzolg* tank = game->Player->Tank)
                tank->PlayerControlled = false;

            // A panel stays open for 25 ticks and is then closed by one press. The counter starts
            // again only once no panel is open.
            if (!InfoScreen && game->GameInfoScreen) {
                if (++panelTicks == 25)
                    Hold(gaShoot, true);
            } else {
                panelTicks = 0;
            }
            const bool playing = !InfoScreen && !game->InMenu && !game->GameInfoScreen;
            if (playing) {
                ++stageTicks;
                if (game->IsGameOver() || game->Stage->Finished)
                    Hold(gaShoot, tick % 2 == 0); // "Game Over" wants presses, the end of the set a key held
                else if (tick % 1000 == 400)
                    Hold(gaPause, true);
                else if (tick % 1000 == 700)
                    DeactivateScreens();
                // Equality makes this happen once per stage. The outcome alternates: the first
                // stage is settled as won, the second as lost, so both paths get played.
                if (!game->Stage->Resolved && stageTicks == kTicksPerStage)
                    Settle(*game, run.Stages % 2 == 0);
                if (game->Stage->Resolved)
                    ++resolvedTicks;
                TCzolg* tank = game->Player->Tank;
                // Only a living tank in a stage that is not already counting down to its end is
                // blown up, and only after more than 300 ticks of waiting.
                if (tank && tank->DeathTimer == 0 && game->Stage->EndCountdown == 0 &&
                    resolvedTicks > kTicksToReturn)
                    tank->Damage(1, false, true);
            }

            // Both flags are noted before the step, so the change itself can be seen afterwards
            // and each stage is counted once.
            const bool wasInMenu = game->InMenu;
            const bool wasResolved = game->Stage->Resolved;
            Tick();
            // The game ended itself during this step, so there is no state left to check or hash.
            if (!Gra)
                break;
            if (game->Stage->Resolved && !wasResolved)
                ++run.Decided;
            if (game->InMenu && !wasInMenu) {
                ++run.Stages;
                stageTicks = resolvedTicks = 0;
                // The next stage brings its own pools; without this they could be taken for growth
                // of the old ones.
                enemyPool = game->Stage->EnemiesToSpawn;
                allyPool = game->Stage->AlliesToSpawn;
            }
            run.HighestLevel = std::max(run.HighestLevel, game->Level);

            std::string broken = BrokenInvariant(*game);
            if (broken.empty() && (game->Stage->EnemiesToSpawn > enemyPool || game->Stage->AlliesToSpawn > allyPool))
                broken = "a spawn pool grew";
            // Moved along each tick, so the comparison is with the tick before: a pool going from
            // 5 to 4 is fine, from 4 to 5 is not.
            enemyPool = game->Stage->EnemiesToSpawn;
            allyPool = game->Stage->AlliesToSpawn;
            if (broken.empty() && game->Tanks.Count() == 0 && LoopingChannels(Sounds) != 0)
                broken = "a looping sound plays with no tank left";
            // Each kind of fault once: the first seen says the most.
            if (!broken.empty() && Reported.insert(KindOf(broken)).second)
                ADD_FAILURE() << "seed " << seed << ", level " << level << ", tick " << tick << ": " << broken;
            run.Hashes.push_back(StateHash(*game));
            // Empties the record of played sounds, which would otherwise grow through the whole
            // game.
            Sounds.Plays.clear();
            run.GameOver = run.GameOver || game->IsGameOver();
        }
        // The loop can also stop at its tick limit with the game still running, so it is freed
        // here. After that no looping sound may be left.
        FreeGame();
        InfoScreen.reset();
        EXPECT_EQ(LoopingChannels(Sounds), 0) << "seed " << seed << ", level " << level;
        return run;
    }

private:
    // Settles a stage that runs too long: its objectives met, or its gold
    // gone with none left to place.
    static void Settle(TGra& game, bool won)
    {
        // Only the objectives are changed. The game itself decides the stage from them in the
        // coming tick, so its own code for winning and losing is what runs.
        TEtap& stage = *game.Stage;
        if (won) {
            stage.Kills = std::max(stage.Kills, stage.KillsNeeded);
            stage.GoldNeeded = 0;
            stage.DestroyBuildings = false;
            return;
        }
        // At least 1, so that a stage without a gold goal can be lost this way too.
        stage.GoldNeeded = std::max(stage.GoldNeeded, 1);
        stage.GoldToPlace = 0;
        // Backwards, because a deletion moves the later items down and a forward loop would skip
        // one.
        for (int32_t i = game.Items.Count() - 1; i >= 0; --i)
            if (game.Items[i]->Kind == ikGold)
                game.Items.Delete(i);
        // Gold carried by tanks has to go as well, or the goal might still be within reach.
        for (int32_t i = 0; i < game.Tanks.Count(); ++i)
            game.Tanks[i]->Gold = 0;
    }

    // Drops digits and number punctuation, so "score 90 below 100" and "score 120 below 200" count
    // as the same kind of fault.
    static std::string KindOf(const std::string& fault)
    {
        std::string kind;
        for (const char c : fault)
            if (!std::isdigit(static_cast<unsigned char>(c)) && !std::strchr(".-(),/", c))
                kind += c;
        return kind;
    }

    // Kept for the life of the simulation, so a kind of fault is reported once per seed and not
    // again in the replay.
    std::set<std::string> Reported;
    TWorldSounds Sounds;
    std::unique_ptr<TOggPlayer> Music;
};

// One seed per test, so that the seeds run side by side.
class SimulationTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SimulationTest, WholeGamesKeepTheWorldSoundAndRepeatTickByTick)
{
    TSimulation simulation;
    int64_t steps = 0;
    int32_t stages = 0, decided = 0, gamesOver = 0, highest = 0;
    const auto start = std::chrono::steady_clock::now();
    const uint32_t seed = GetParam();
    for (const int32_t level : StartingLevels) {
        // Both runs use the same simulation object, so state that survives the first game shows up
        // as a difference in the second.
        const TRun first = simulation.Play(seed, level);
        const TRun second = simulation.Play(seed, level);
        steps += static_cast<int64_t>(first.Hashes.size() + second.Hashes.size());
        stages += first.Stages;
        decided += first.Decided;
        highest = std::max(highest, first.HighestLevel - level);
        gamesOver += first.GameOver ? 1 : 0;
        // Must come before the comparison, which takes no end for the second list and would read
        // past it if that were shorter.
        ASSERT_EQ(first.Hashes.size(), second.Hashes.size()) << "seed " << seed << ", level " << level;
        // The first differing hash marks the tick at which the runs part, which is where to look
        // for the cause.
        const auto diverged = std::mismatch(first.Hashes.begin(), first.Hashes.end(), second.Hashes.begin());
        ASSERT_TRUE(diverged.first == first.Hashes.end())
            << "seed " << seed << ", level " << level << ": the replay left the first run at tick "
            << (diverged.first - first.Hashes.begin());
    }
    // The time is used as a divisor below, where a floor of 1e-9 guards against a measured time of
    // zero.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ SIMULATION ] seed " << seed << ": " << steps << " steps, " << decided << " stages decided, "
              << stages << " ended, " << gamesOver << " games over, at most " << highest
              << " levels won in a game, " << static_cast<int64_t>(steps / std::max(seconds, 1e-9))
              << " steps per second\n";
    // A simulation that never leaves its first stage would prove little.
    EXPECT_GT(stages, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimulationTest, ::testing::Values(11u, 2027u, 40961u));

} // namespace
