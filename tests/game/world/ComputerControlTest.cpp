// Decisions of computer-driven tanks and gunners on tiny hand-made maps; the
// fixture seeds the generator, so every run draws the same numbers.
#include "game/GeneratorSeeds.h"
#include "game/TankTestSupport.h"
#include "game/WorldFixture.h"

#include "Item.h"
#include "Projectile.h"
#include "Tank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

void AddShot(TGra& game, double x, double y, double heading)
{
    game.Projectiles.Add(std::make_unique<TPocisk>(game.Map.get(), x, y, heading, 0.25, 10, 0, 0.1, prBall, false,
                                                   nullptr));
}

std::vector<std::string> OpenFloor(int32_t size)
{
    return std::vector<std::string>(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.'));
}

struct TDodgeCase {
    const char* Name;
    int32_t Facing;       // hull direction index (0 north .. 3 west)
    double ShotHeading;   // 90: a shot from the west flying east; 180: from the north flying south
    std::vector<std::pair<int32_t, int32_t>> Walls;
    bool Dodged;
    int32_t ToX, ToY;     // target cell after the decision
    double Body;          // hull target after it
};

void PrintTo(const TDodgeCase& c, std::ostream* os) { *os << c.Name; }

class Dodge : public testing::TestWithParam<TDodgeCase> {};

TEST_P(Dodge, SideStepOrder)
{
    const TDodgeCase c = GetParam();
    std::vector<std::string> rows = OpenFloor(5);
    for (const auto& wall : c.Walls)
        rows[static_cast<size_t>(wall.second)][static_cast<size_t>(wall.first)] = 'X';
    TWorldFixture world(rows);
    TCzolg* tank = LevelZeroTank(2, 2, 0, c.Facing);
    if (c.ShotHeading == 90.0)
        AddShot(world.Game(), 0.5, 2.5, 90.0);
    else
        AddShot(world.Game(), 2.5, 0.5, 180.0);

    EXPECT_EQ(tank->DodgeProjectiles(), c.Dodged);
    EXPECT_EQ(tank->TargetCellX, c.ToX);
    EXPECT_EQ(tank->TargetCellY, c.ToY);
    EXPECT_EQ(tank->BodyTarget, c.Body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Dodge,
    testing::Values(
        // A shot along the row: a tank facing north or south keeps its way if it can.
        TDodgeCase{"FacingNorthGoesNorth", 0, 90.0, {}, true, 2, 1, 0.0},
        TDodgeCase{"FacingNorthElseSouth", 0, 90.0, {{2, 1}}, true, 2, 3, 180.0},
        TDodgeCase{"FacingNorthElseAlongTheShot", 0, 90.0, {{2, 1}, {2, 3}}, true, 3, 2, 90.0},
        TDodgeCase{"FacingSouthGoesSouth", 2, 90.0, {}, true, 2, 3, 180.0},
        TDodgeCase{"FacingSouthElseNorth", 2, 90.0, {{2, 3}}, true, 2, 1, 0.0},
        TDodgeCase{"Cornered", 0, 90.0, {{2, 1}, {2, 3}, {3, 2}}, false, 2, 2, 0.0},
        // A shot down the column: a tank facing west or east keeps its way.
        TDodgeCase{"FacingWestGoesWest", 3, 180.0, {}, true, 1, 2, 270.0},
        TDodgeCase{"FacingEastGoesEast", 1, 180.0, {}, true, 3, 2, 90.0},
        TDodgeCase{"FacingEastElseWest", 1, 180.0, {{3, 2}}, true, 1, 2, 270.0},
        TDodgeCase{"FacingEastElseAlongTheShot", 1, 180.0, {{3, 2}, {1, 2}}, true, 2, 3, 180.0}),
    [](const testing::TestParamInfo<TDodgeCase>& info) { return std::string(info.param.Name); });

TEST(Dodge, DropsThePathToATargetAndDrawsTheSideEvenWithoutAShot)
{
    TWorldFixture world(OpenFloor(5));
    TCzolg* tank = LevelZeroTank(2, 2, 0, 0);
    TCzolg* enemy = LevelZeroTank(4, 4, 1);

    const uint32_t seed = RandSeed;
    EXPECT_FALSE(tank->DodgeProjectiles());
    const uint32_t afterCall = RandSeed;
    RandSeed = seed;
    Random(2);
    EXPECT_EQ(afterCall, RandSeed);

    tank->TargetTank = enemy;
    tank->HasPath = true;
    AddShot(world.Game(), 0.5, 2.5, 90.0);
    EXPECT_TRUE(tank->DodgeProjectiles());
    EXPECT_FALSE(tank->HasPath);
}

struct TDeadEndCase {
    const char* Name;
    std::vector<std::string> Rows;
    bool MayTurnBack;
    int32_t ToX;
    double Body;
};

void PrintTo(const TDeadEndCase& c, std::ostream* os) { *os << c.Name; }

class DeadEnd : public testing::TestWithParam<TDeadEndCase> {};

// A tank at (3, 1) facing east without a target decides where to go.
TEST_P(DeadEnd, WandersOnOrTurnsBack)
{
    const TDeadEndCase c = GetParam();
    TWorldFixture world(c.Rows);
    TCzolg* tank = LevelZeroTank(3, 1, 0, 1);
    tank->TurnsAside = false;
    tank->MayTurnBack = c.MayTurnBack;
    tank->DrivingDecision();
    EXPECT_EQ(tank->TargetCellX, c.ToX);
    EXPECT_EQ(tank->TargetCellY, 1);
    EXPECT_EQ(tank->BodyTarget, c.Body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeadEnd,
    testing::Values(TDeadEndCase{"OpenAheadDrivesOn", {"XXXXXX", "X....X", "XXXXXX"}, true, 4, 90.0},
                    TDeadEndCase{"DeadEndTurnsBack", {"XXXXX", "X...X", "XXXXX"}, true, 3, 270.0},
                    TDeadEndCase{"DeadEndWithoutReverse", {"XXXXX", "X...X", "XXXXX"}, false, 3, 90.0},
                    TDeadEndCase{"SideOpenStaysFacing", {"XXX.X", "X...X", "XXXXX"}, true, 3, 90.0},
                    TDeadEndCase{"CrateAheadIsClosed", {"XXXXXX", "X...cX", "XXXXXX"}, true, 3, 270.0}),
    [](const testing::TestParamInfo<TDeadEndCase>& info) { return std::string(info.param.Name); });

TEST(Patience, AfterEightyIdleTicksATankForgetsItsTargetsAndGoal)
{
    for (const int32_t idle : {80, 81}) {
        TWorldFixture world(OpenFloor(9));
        TCzolg* tank = LevelZeroTank(1, 1, 0, 1);
        TCzolg* enemy = LevelZeroTank(7, 7, 1);
        tank->TargetTank = enemy;
        tank->HasPath = tank->FindPath(7, 7, true, false) >= 0;
        tank->GoalX = 3;
        tank->GoalY = 3;
        tank->GoalKind = gkDeliverGold;
        tank->Idle = idle;
        tank->DrivingDecision();
        const bool forgotten = idle > 80;
        EXPECT_EQ(tank->TargetTank == nullptr, forgotten) << idle;
        EXPECT_EQ(tank->GoalX, forgotten ? -1 : 3) << idle;
        EXPECT_EQ(tank->GoalKind, forgotten ? gkNone : gkDeliverGold) << idle;
        if (forgotten) {
            EXPECT_FALSE(tank->HasPath);
        } else {
            // Still on its way: the first step toward the enemy.
            EXPECT_TRUE(tank->HasPath);
            EXPECT_NE(tank->TargetCellX * 100 + tank->TargetCellY, 1 * 100 + 1);
        }
    }
}

TEST(Patience, ALongIdleTankSometimesFiresAndLooksElsewhere)
{
    for (const int32_t idle : {700, 701}) {
        TWorldFixture world(OpenFloor(9));
        TCzolg* tank = LevelZeroTank(4, 4, 0, 0);
        int32_t shots = 0;
        for (int32_t i = 0; i < 100; ++i) {
            tank->Idle = idle;
            tank->Reload = 0;
            tank->TurretAngle = tank->TurretTarget;
            const int32_t before = world.Game().Projectiles.Count();
            tank->DrivingDecision();
            if (world.Game().Projectiles.Count() > before) {
                ++shots;
                const double t = tank->TurretTarget;
                EXPECT_TRUE(t == 0.0 || t == 90.0 || t == 180.0 || t == 270.0) << t;
            }
        }
        if (idle == 700)
            EXPECT_EQ(shots, 0);
        else
            EXPECT_TRUE(shots > 0 && shots < 40) << shots;
    }
}

// A shot comes along the row; the tank facing north steps aside northward.
// An unprotected tank leaves it at that; a shielded or rising one goes on
// deciding and takes on the enemy in line to the south.
TEST(Dodge, OnlyAnUnprotectedTankStopsDecidingAfterItsSideStep)
{
    struct Case {
        const char* Name;
        int32_t Shield, Rising;
        bool Engages;
    };
    for (const Case& c : {Case{"unprotected", 0, 0, false}, Case{"shielded", 100, 0, true},
                          Case{"rising", 0, 10, true}}) {
        SCOPED_TRACE(c.Name);
        TWorldFixture world(OpenFloor(7));
        TCzolg* tank = LevelZeroTank(3, 3, 0, 0);
        tank->ShieldTimer = c.Shield;
        tank->SpawnCountdown = c.Rising;
        TCzolg* enemy = LevelZeroTank(3, 6, 1);
        enemy->MarkCell();
        AddShot(world.Game(), 0.5, 3.5, 90.0);

        tank->DrivingDecision();
        EXPECT_EQ(tank->TargetTank, c.Engages ? enemy : nullptr);
        EXPECT_EQ(tank->TurretTarget, c.Engages ? 180.0 : 0.0);
        if (!c.Engages) {
            EXPECT_EQ(tank->TargetCellY, 2);
            EXPECT_EQ(tank->BodyTarget, 0.0);
        }
    }
}

// A repair item lies in reach; the tank goes for it only when badly hurt: at
// 5 strength or less, or on a boss stage at half its strength or less.
TEST(Repairs, ATankSeeksThemOnlyWhenBadlyHurt)
{
    struct Case {
        bool Boss;
        int32_t Strength;
        bool Seeks;
    };
    const Case cases[] = {{false, 5, true}, {false, 6, false}, {true, 20, true}, {true, 21, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Boss ? "boss stage, " : "") << "strength " << c.Strength);
        TWorldFixture world(OpenFloor(9));
        world.Game().Stage->Boss = c.Boss;
        TCzolg* tank = LevelZeroTank(1, 1, 0, 1);
        ASSERT_EQ(tank->MaxStrength, 40);
        tank->Strength = c.Strength;
        TPrzedmiot* repair = SpawnItem(6, 5, ikRepairSmall, &world.Map(), true, false);

        tank->DrivingDecision();
        EXPECT_EQ(tank->TargetItem, c.Seeks ? repair : nullptr);
        EXPECT_EQ(tank->HasPath, c.Seeks);
    }
}

// With no enemy in line, a tank now and then sets out for one within reach
// elsewhere on the map: one decision in ten.
TEST(Chase, ATankWithoutTargetSometimesGoesForANearbyEnemy)
{
    TWorldFixture world(OpenFloor(9));
    TCzolg* tank = LevelZeroTank(2, 2, 0, 1);
    TCzolg* enemy = LevelZeroTank(6, 7, 1);
    enemy->MarkCell();
    int32_t chases = 0;
    for (int32_t i = 0; i < 500; ++i) {
        tank->TargetTank = nullptr;
        tank->HasPath = false;
        tank->DrivingDecision();
        if (tank->TargetTank != nullptr) {
            ++chases;
            EXPECT_EQ(tank->TargetTank, enemy);
            EXPECT_TRUE(tank->HasPath);
        }
    }
    EXPECT_GT(chases, 25);
    EXPECT_LT(chases, 80);
}

// Only a tank badly damaged and without a shield turns away.
TEST(Flight, ABadlyDamagedUnshieldedTankTurnsAwayFromTheNearestEnemy)
{
    const struct {
        int32_t Strength, Shield;
        bool Flees;
    } cases[] = {{4, 0, false}, {2, 0, true}, {2, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.Strength << ", shield " << c.Shield);
        TWorldFixture world(OpenFloor(9));
        TCzolg* tank = LevelZeroTank(4, 4, 0, 0);
        TCzolg* enemy = LevelZeroTank(7, 4, 1);
        tank->Strength = c.Strength;
        tank->ShieldTimer = c.Shield;
        tank->TargetTank = enemy;
        tank->SeekRepairItems();
        if (!c.Flees) {
            EXPECT_EQ(tank->TargetTank, enemy);
            EXPECT_EQ(tank->BodyTarget, 0.0);
        } else {
            EXPECT_EQ(tank->TargetTank, nullptr);
            EXPECT_EQ(tank->BodyTarget, 270.0);
            EXPECT_FALSE(tank->HasPath);
            EXPECT_EQ(tank->TargetCellX, 4);
            EXPECT_EQ(tank->TargetCellY, 4);
        }
    }
}

struct TGunnerCase {
    const char* Name;
    std::string Corridor; // row 1 of the map, the gunner at column 1: 'E' an enemy tank, 'A' an ally
    int32_t WallHitPoints; // for '#' cells in the corridor
    bool Fires;
};

void PrintTo(const TGunnerCase& c, std::ostream* os) { *os << c.Name; }

class Gunner : public testing::TestWithParam<TGunnerCase> {};

// A stationary gunner of tech level 0 in a corridor, its turret facing north
// at first; every other direction is indestructible wall.
TEST_P(Gunner, FiresOnlyAlongAClearLine)
{
    const TGunnerCase c = GetParam();
    std::string corridor = c.Corridor;
    int32_t enemyX = -1;
    int32_t allyX = -1;
    for (size_t i = 0; i < corridor.size(); ++i)
        if (corridor[i] == 'E' || corridor[i] == 'A') {
            (corridor[i] == 'E' ? enemyX : allyX) = static_cast<int32_t>(i);
            corridor[i] = '.';
        }
    const std::string border(corridor.size(), 'X');
    TWorldFixture world({border, corridor, border});
    for (int32_t x = 0; x < world.Map().Width; ++x)
        if (world.Map().Cell(x, 1).Kind == ckWall && corridor[static_cast<size_t>(x)] == '#')
            world.Map().Cell(x, 1).HitPoints = c.WallHitPoints;

    TCzolg* gunner = LevelZeroTank(1, 1, 0, 0);
    gunner->Mobile = false;
    gunner->TurnRate = 2.0;
    gunner->SetupWeapon();
    if (enemyX >= 0)
        LevelZeroTank(enemyX, 1, 1)->MarkCell();
    if (allyX >= 0)
        LevelZeroTank(allyX, 1, 0)->MarkCell();

    for (int32_t tick = 0; tick < 600; ++tick)
        gunner->Update();

    const int32_t shots = world.Game().Projectiles.Count();
    if (c.Fires)
        EXPECT_GT(shots, 1);
    else
        EXPECT_EQ(shots, 0);
    // Only ever from a turret that has arrived on the axis.
    for (int32_t i = 0; i < shots; ++i)
        EXPECT_NEAR(world.Game().Projectiles[i]->Heading, 90.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Gunner,
    testing::Values(TGunnerCase{"EnemyInClearLine", "X...E.X", 100, true},
                    TGunnerCase{"EnemyPastACrateAndAMine", "X.mcE.X", 100, true},
                    TGunnerCase{"EnemyBehindAWall", "X..#E.X", 100, false},
                    TGunnerCase{"EnemyBehindABuilding", "X..1E.X", 100, false},
                    TGunnerCase{"EnemyBehindAnAlly", "X..AE.X", 100, false},
                    TGunnerCase{"BarrelInClearLine", "X...o.X", 100, true},
                    TGunnerCase{"BarrelBehindAMine", "X..mo.X", 100, false},
                    TGunnerCase{"WeakWall", "X...#.X", 10, true},
                    TGunnerCase{"SoundWall", "X...#.X", 11, false}),
    [](const testing::TestParamInfo<TGunnerCase>& info) { return std::string(info.param.Name); });

struct TGrenadeCase {
    const char* Name;
    bool Boss;
    int32_t Distance;
    bool Grenade;
};

void PrintTo(const TGrenadeCase& c, std::ostream* os) { *os << c.Name; }

class GrenadeThrow : public testing::TestWithParam<TGrenadeCase> {};

// An enemy of the player, turret aligned east on its target in a corridor.
TEST_P(GrenadeThrow, OnABossStageAtFourToSixCells)
{
    const TGrenadeCase c = GetParam();
    TWorldFixture world({"XXXXXXXXXX", "X........X", "XXXXXXXXXX"});
    world.Game().Stage->Boss = c.Boss;
    TCzolg* tank = LevelZeroTank(1, 1, 1, 1);
    TCzolg* target = LevelZeroTank(1 + c.Distance, 1, 0);
    target->MarkCell();
    tank->TargetTank = target;
    tank->Grenades = 3;
    tank->Reload = 0;
    tank->TurretDecision();
    ASSERT_EQ(world.Game().Projectiles.Count(), 1);
    EXPECT_EQ(world.Game().Projectiles[0]->Kind == prGrenade, c.Grenade);
    EXPECT_EQ(tank->Grenades, c.Grenade ? 2 : 3);
    EXPECT_EQ(tank->Idle, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrenadeThrow,
                         testing::Values(TGrenadeCase{"BossThree", true, 3, false},
                                         TGrenadeCase{"BossFour", true, 4, true},
                                         TGrenadeCase{"BossSix", true, 6, true},
                                         TGrenadeCase{"BossSeven", true, 7, false}),
                         [](const testing::TestParamInfo<TGrenadeCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(GrenadeThrow, ElsewhereOnceInTenDecisions)
{
    TWorldFixture world({"XXXXXXXXXX", "X........X", "XXXXXXXXXX"});
    TCzolg* tank = LevelZeroTank(1, 1, 1, 1);
    TCzolg* target = LevelZeroTank(6, 1, 0);
    target->MarkCell();
    tank->TargetTank = target;
    int32_t grenades = 0;
    for (int32_t i = 0; i < 300; ++i) {
        tank->Grenades = 3;
        tank->Reload = 0;
        tank->TurretTarget = 90;
        tank->TurretDecision();
        grenades += tank->Grenades == 2 ? 1 : 0;
    }
    EXPECT_EQ(world.Game().Projectiles.Count(), 300);
    EXPECT_GT(grenades, 10);
    EXPECT_LT(grenades, 60);
}

struct TGoldCase {
    const char* Name;
    bool GoldMission;
    int32_t BaseSteps; // the own base lies this many cells east of the tank
    int32_t Gold;      // carried, of a load capacity of 3
    bool GoldOnMap;
    bool HeadsHome;
};

void PrintTo(const TGoldCase& c, std::ostream* os) { *os << c.Name; }

class GoldRun : public testing::TestWithParam<TGoldCase> {};

TEST_P(GoldRun, HeadsForTheBaseWhenNearOrFullOrNothingIsLeft)
{
    const TGoldCase c = GetParam();
    const std::string border(static_cast<size_t>(c.BaseSteps + 3), 'X');
    std::string corridor = "X" + std::string(static_cast<size_t>(c.BaseSteps + 1), '.') + "X";
    corridor[static_cast<size_t>(1 + c.BaseSteps)] = 'b';
    const std::string below = "X" + std::string(static_cast<size_t>(c.BaseSteps + 1), '.') + "X";
    TWorldFixture world({border, corridor, below, border});
    world.Game().Stage->GoldNeeded = c.GoldMission ? 5 : 0;
    TCzolg* tank = LevelZeroTank(1, 1, 0, 1);
    tank->LoadCapacity = 3;
    tank->Gold = c.Gold;
    TPrzedmiot* gold = c.GoldOnMap ? SpawnItem(3, 2, ikGold, world.Game().Map.get(), true, false) : nullptr;

    tank->PlanGoldRun();
    if (c.HeadsHome) {
        EXPECT_EQ(tank->GoalX, 1 + c.BaseSteps);
        EXPECT_EQ(tank->GoalY, 1);
        EXPECT_EQ(tank->GoalKind, gkDeliverGold);
        EXPECT_TRUE(tank->HasPath);
    } else {
        EXPECT_EQ(tank->GoalX, -1);
        EXPECT_EQ(tank->GoalKind, gkNone);
        EXPECT_EQ(tank->TargetItem, c.GoldMission ? gold : nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldRun,
                         testing::Values(TGoldCase{"NearBaseWithOneUnit", true, 8, 1, true, true},
                                         TGoldCase{"FarBaseCollectsMore", true, 12, 1, true, false},
                                         TGoldCase{"FarBaseWhenNoGoldIsLeft", true, 12, 1, false, true},
                                         TGoldCase{"FarBaseWhenFull", true, 12, 3, true, true},
                                         TGoldCase{"NoGoldMission", false, 8, 1, true, false}),
                         [](const testing::TestParamInfo<TGoldCase>& info) { return std::string(info.param.Name); });

TEST(BuildingAttack, OnlyOnStagesWithBuildingsToDefend)
{
    for (const bool defend : {false, true}) {
        TWorldFixture world({"XXXXXXX", "X.....X", "X.0.1.X", "XXXXXXX"});
        world.Game().Stage->DefendBuildings = defend;
        TCzolg* tank = LevelZeroTank(1, 1, 0, 1);
        tank->PlanBuildingAttack();
        if (defend) {
            // The enemy's building, not the own one nearer by.
            EXPECT_EQ(tank->GoalX, 4);
            EXPECT_EQ(tank->GoalY, 2);
            EXPECT_EQ(tank->GoalKind, gkAttackBuilding);
            EXPECT_TRUE(tank->HasPath);
        } else {
            EXPECT_EQ(tank->GoalKind, gkNone);
            EXPECT_FALSE(tank->HasPath);
        }
    }
}

// The gunner looks along its lines when a draw of 0 .. n-1 gives 0, with
// n = round(36 - 1.8 * level): the highest draw that still gives 0 turns the
// turret from north toward the enemy to the east, the lowest that gives 1
// does not. From level 20 on it looks in every decision.
TEST(Gunner, LooksAlongItsLinesOnceInThirtySixDecisionsOrMoreOftenWithTechLevel)
{
    struct Case {
        int32_t Level, Odds;
    };
    for (const Case c : {Case{0, 36}, Case{3, 31}, Case{6, 25}, Case{17, 5}, Case{20, 1}, Case{30, 1}}) {
        for (const int32_t draw : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "level " << c.Level << ", draw " << draw);
            TWorldFixture world({"XXXXXXX", "X.....X", "XXXXXXX"});
            TCzolg* gunner = ReadyTank(1, 1, 1, 0, c.Level);
            TCzolg* enemy = LevelZeroTank(4, 1, 0);
            enemy->MarkCell();
            gunner->TargetTank = enemy; // in a clear line: the gunner does not look around
            RandSeed = SeedBefore(draw == 0 ? HighestStateGiving(c.Odds, 0) : LowestStateGiving(c.Odds, 1));
            gunner->TurretDecision();
            EXPECT_EQ(gunner->TurretTarget, draw == 0 || c.Odds == 1 ? 90.0 : 0.0);
            EXPECT_EQ(world.Game().Projectiles.Count(), 0);
        }
    }
}

// A gunner fires at its target in a clear line only with the turret on that
// line; turned elsewhere it holds its fire, even where nothing else is.
TEST(Gunner, ShootsAtItsTargetOnlyAlongTheTurret)
{
    for (const int32_t facing : {0, 1, 2, 3}) {
        SCOPED_TRACE(facing * 90);
        TWorldFixture world(OpenFloor(7));
        TCzolg* tank = ReadyTank(3, 3, 1, facing);
        TCzolg* target = Unattended(ReadyTank(5, 3, 0));
        target->MarkCell();
        tank->TargetTank = target;
        for (int32_t i = 0; i < 40; ++i) {
            tank->TurretAngle = tank->TurretTarget = facing * 90;
            tank->Reload = 0;
            tank->TurretDecision();
        }
        const TGra& game = world.Game();
        EXPECT_EQ(game.Projectiles.Count(), facing == 1 ? 40 : 0);
        for (int32_t i = 0; i < game.Projectiles.Count(); ++i)
            EXPECT_EQ(game.Projectiles[i]->Heading, 90.0);
    }
}

TEST(Gunner, AimsAtACellFirstAcrossTheColumnsThenAlongThem)
{
    struct Case {
        int32_t X, Y;
        double Before, After;
    };
    const Case cases[] = {
        {4, 2, 0, 90},   {0, 2, 0, 270},  {2, 0, 180, 0}, {2, 4, 0, 180},
        {4, 0, 180, 90}, {0, 4, 0, 270},  {2, 2, 270, 270}, // its own cell: unchanged
    };
    TWorldFixture world(OpenFloor(5));
    TCzolg* tank = LevelZeroTank(2, 2, 0);
    for (const Case& c : cases) {
        tank->TurretTarget = c.Before;
        tank->AimAt(c.X, c.Y);
        EXPECT_EQ(tank->TurretTarget, c.After) << c.X << "," << c.Y;
    }
}

TEST(Gunner, DropsAFriendlyTarget)
{
    TWorldFixture world(OpenFloor(5));
    TCzolg* tank = LevelZeroTank(1, 1, 0, 0);
    TCzolg* ally = LevelZeroTank(3, 3, 0);
    tank->TargetTank = ally;
    tank->HasPath = true;
    tank->Reload = 5;
    tank->TurretDecision();
    EXPECT_EQ(tank->TargetTank, nullptr);
    EXPECT_FALSE(tank->HasPath);
}

} // namespace
