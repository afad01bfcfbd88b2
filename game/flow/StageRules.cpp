// The stage's rules and the judging of it: the random rules of a generated
// stage, the spawn draws, the objective tests, the stage end with its return
// to base, and the commit of a stage's score to the profile.
#include "Game.h"

#include "NumericRules.h"
#include "Item.h"
#include "Map.h"
#include "Player.h"
#include "Profile.h"
#include "Tank.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr std::array<int32_t, 4> WeaponThresholds = {1, 5, 9, 15};
constexpr std::array<int32_t, 5> ModelThresholds = {1, 3, 9, 12, 17};

template <size_t N>
void DrawAllowed(std::array<bool, N>& allowed, const std::array<int32_t, N>& thresholds, int32_t level)
{
    for (size_t i = 0; i < N; ++i) {
        allowed[i] = false;
        if (level >= thresholds[i])
            allowed[i] = Random(2) == 1;
    }
    if (std::none_of(allowed.begin(), allowed.end(), [](bool b) { return b; }))
        allowed[0] = true;
}

// A draw until an allowed entry comes up; entry 0 when none is allowed
// (a stage file may allow nothing), without drawing.
template <size_t N>
int32_t DrawAllowedIndex(const std::array<bool, N>& allowed)
{
    if (std::none_of(allowed.begin(), allowed.end(), [](bool b) { return b; }))
        return 0;
    int32_t index = 0;
    do
        index = Random(static_cast<int32_t>(N));
    while (!allowed[static_cast<size_t>(index)]);
    return index;
}

int32_t TeamCount(const std::vector<int32_t>& counts, int32_t team)
{
    if (team < 0 || team >= static_cast<int32_t>(counts.size()))
        return 0;
    return counts[static_cast<size_t>(team)];
}

int32_t BuildingCount(const Tmapa* map, int32_t team) { return map ? TeamCount(map->BuildingCounts, team) : 0; }

int32_t IndestructibleBuildingCount(const Tmapa* map, int32_t team)
{
    return map ? TeamCount(map->IndestructibleBuildingCounts, team) : 0;
}

// A base of a team `ofTeam` accepts on which a tank can be put.
template <typename TTeamTest>
bool HasBaseForTank(const Tmapa& map, TTeamTest ofTeam)
{
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x) {
            const TMapCell& c = map.Cell(x, y);
            if (c.Object == moBase && ofTeam(c.ObjectTeam) && map.IsPassable(x, y, false, false, false, true))
                return true;
        }
    return false;
}

} // namespace

void TGra::SwitchOffObjectivesOutOfReach(const Tmapa* map)
{
    TEtap& stage = *Stage;
    const int32_t team = Player->Team;
    // An objective that no play can meet would leave the stage undecided for
    // good, and one already failed would lose it before it starts: such an
    // objective is dropped, or asks only for what the stage can give.
    if (OwnBuildingsLost(map))
        stage.DefendBuildings = false;
    if (EnemyBuildingsDestroyed(map))
        stage.DestroyBuildings = false;

    if (stage.KillsNeeded != 0) {
        // Enemies come only from their bases, besides those already driving.
        int32_t enemies = CountOtherTeamTanks(team, true);
        const auto enemy = [team](int32_t owner) { return owner != team; };
        if (map && stage.EnemiesToSpawn > 0 && stage.MaxEnemiesAlive > 0 && HasBaseForTank(*map, enemy))
            enemies = SaturatingAdd(enemies, stage.EnemiesToSpawn);
        stage.KillsNeeded = std::clamp(stage.KillsNeeded, 0, enemies);
        // With no enemy to come the boss never comes either, and the briefing
        // must not send the player after it.
        if (stage.KillsNeeded == 0)
            stage.Boss = false;
    }

    if (stage.GoldNeeded > 0) {
        // No gold comes but what is still to place and what is there now.
        const int32_t gold = SaturatingAdd(std::max(stage.GoldToPlace, 0), CountGold(false));
        stage.GoldNeeded = std::min(stage.GoldNeeded, gold);
    }
}

bool TGra::HasObjectiveToWin() const
{
    const TEtap& stage = *Stage;
    return stage.KillsNeeded != 0 || stage.GoldNeeded > 0 || stage.DestroyBuildings;
}

bool TGra::HasPlayerBase(const Tmapa* map) const
{
    const int32_t team = Player->Team;
    return map && HasBaseForTank(*map, [team](int32_t owner) { return owner == team; });
}

void TGra::SetRandomStageRules(int32_t level)
{
    TEtap& stage = *Stage;
    stage.TechMin = Round32(0.8 * level - 5.0);
    stage.TechMax = Round32(0.8 * level);
    stage.TechMin = std::max(stage.TechMin, 1);
    stage.TechMax = std::min(stage.TechMax, kTechLevelMax);
    if (stage.TechMax < stage.TechMin)
        stage.TechMin = stage.TechMax;
    DrawAllowed(stage.EnemyWeapons, WeaponThresholds, level);
    DrawAllowed(stage.EnemyModels, ModelThresholds, level);
}

int32_t TGra::RandomAllowedWeapon() { return DrawAllowedIndex(Stage->EnemyWeapons); }

int32_t TGra::RandomAllowedModel() { return DrawAllowedIndex(Stage->EnemyModels); }

bool TGra::KillTargetMet() const
{
    const TEtap& stage = *Stage;
    return stage.KillsNeeded == 0 || (stage.KillsNeeded > 0 && stage.Kills >= stage.KillsNeeded);
}

bool TGra::KillTargetImpossible() const
{
    const TEtap& stage = *Stage;
    return stage.KillsNeeded > 0 && stage.Kills < stage.KillsNeeded && stage.EnemiesToSpawn <= 0 &&
           CountActiveTanks(true) == 0;
}

bool TGra::GoldTargetMet() const { return Stage->GoldNeeded <= 0; }

bool TGra::GoldTargetImpossible() const
{
    const TEtap& stage = *Stage;
    return stage.GoldNeeded > 0 && stage.GoldToPlace <= 0 && CountGold(false) == 0;
}

int32_t TGra::EnemyBuildingCount(const Tmapa* map) const
{
    // A building nothing can destroy is never asked for.
    int32_t left = 0;
    for (int32_t team = 0; team < Stage->TeamCount; ++team)
        if (team != Player->Team)
            left += BuildingCount(map, team) - IndestructibleBuildingCount(map, team);
    return left;
}

int32_t TGra::OwnBuildingCount(const Tmapa* map) const { return BuildingCount(map, Player->Team); }

bool TGra::EnemyBuildingsDestroyed(const Tmapa* map) const
{
    return !Stage->DestroyBuildings || EnemyBuildingCount(map) == 0;
}

bool TGra::OwnBuildingsLost(const Tmapa* map) const { return Stage->DefendBuildings && OwnBuildingCount(map) == 0; }

void TGra::CheckStageEnd()
{
    TEtap& stage = *Stage;
    if (stage.Finished)
        return;
    if (stage.EndCountdown > 0) {
        // Once the last life is gone the stage never finishes, also while
        // the last tank is still burning out.
        if (Lives <= 0)
            return;
        --stage.EndCountdown;
        if (stage.EndCountdown <= 0)
            stage.Finished = true;
        return;
    }

    const Tmapa* map = Map.get();
    if (KillTargetMet() && GoldTargetMet() && EnemyBuildingsDestroyed(map)) {
        stage.Success = true;
        stage.Resolved = true;
    }
    // A failure seen in the same tick outweighs the success.
    if (KillTargetImpossible() || GoldTargetImpossible() || OwnBuildingsLost(map)) {
        stage.Resolved = true;
        stage.Success = false;
    }
    if (!stage.Resolved)
        return;

    TCzolg* tank = Player->Tank;
    bool start = !tank || !stage.ReturnToBase;
    if (!start && map) {
        const int32_t x = tank->CellX();
        const int32_t y = tank->CellY();
        start = map->GetObject(x, y) == moBase && map->GetObjectTeam(x, y) == Player->Team && !tank->Moved;
    }
    if (!start)
        return;
    stage.EndCountdown = 100;
    if (tank) {
        tank->X = tank->CellX() + 0.5;
        tank->Y = tank->CellY() + 0.5;
    }
}

void TGra::CommitStageResult()
{
    if (!Profil)
        return;
    // The difference is taken in 32 bits, as the score lives, and only then
    // widened with its sign.
    const int64_t stageScore = SubWrap(Score, StageStartScore);
    Profil->Experience = static_cast<int64_t>(static_cast<uint64_t>(Profil->Experience) +
                                              static_cast<uint64_t>(stageScore));
    Profil->MaxLevel = std::max(Profil->MaxLevel, Level);
    Profil->StartingLevel = Level;
}

void TGra::Finish() { CommitStageResult(); }
