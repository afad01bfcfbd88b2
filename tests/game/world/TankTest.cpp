// The tank's life cycle, movement and lookups on small hand-made maps.
#include "game/TankTestSupport.h"
#include "game/WorldFixture.h"

#include "Globals.h"
#include "Item.h"
#include "Player.h"
#include "Profile.h"
#include "Projectile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds tanks on small maps written as rows of characters, changes the few fields a case depends
// on, then calls an entry point such as Update or MoveStep and compares the resulting fields. A
// TWorldFixture supplies the map and the game state that the creation, lookup and counting
// functions work on. Positions are in cells, with a centre at the index plus 0.5, and time is
// counted in Update calls. TankIdCounter, FrameCounter and Profil are globals, so the tests that
// depend on them set them first.
const std::vector<std::string> kOpen = {
    ".......", ".......", ".......", ".......", ".......", ".......", ".......",
};

} // namespace

TEST(Tank, ANewTankStandsInTheMiddleOfItsCellFacingOneWay)
{
    TWorldFixture world(kOpen);
    // The counter is global and goes up with each tank created, so it has to start from 0 here for
    // the ids 0 and 1 below to hold.
    TankIdCounter = 0;
    TCzolg* first = CreateTank(3, 4, 6, 0, 0, false, &world.Map(), 1);
    TCzolg* second = CreateTank(1, 1, 6, 0, 0, false, &world.Map(), 0);

    ASSERT_EQ(world.Game().Tanks.Count(), 2);
    EXPECT_EQ(world.Game().Tanks[0], first);
    EXPECT_DOUBLE_EQ(first->X, 3.5);
    EXPECT_DOUBLE_EQ(first->Y, 4.5);
    EXPECT_EQ(first->TargetCellX, 3);
    EXPECT_EQ(first->TargetCellY, 4);
    EXPECT_EQ(first->Team, 1);
    // The test accepts whichever of the four axis directions the tank was given. The turret and
    // both target angles must equal it, so a new tank has no turn pending.
    EXPECT_EQ(static_cast<int>(first->BodyAngle) % 90, 0);
    EXPECT_EQ(first->BodyTarget, first->BodyAngle);
    EXPECT_EQ(first->TurretAngle, first->BodyAngle);
    EXPECT_EQ(first->TurretTarget, first->BodyAngle);
    EXPECT_EQ(first->Id, 0);
    EXPECT_EQ(second->Id, 1);
    EXPECT_EQ(TankIdCounter, 2);
}

// While SpawnCountdown runs, the shield, reload and idle counters stand still. From tick 61 they
// all run: 119 updates take the shield from 120 to 1, and tick 180 takes it to 0 and ends the
// protection. Idle has then counted the 120 ticks after the rise, and Reload has stopped at 0
// instead of going negative.
TEST(Tank, RisesForSixtyTicksAndOnlyThenTheShieldRunsDown)
{
    TWorldFixture world(kOpen);
    TCzolg* tank = Unattended(CreateTank(3, 3, 6, 0, 0, false, &world.Map(), 0));
    tank->Reload = 5;

    for (int tick = 1; tick <= 60; ++tick) {
        tank->Update();
        ASSERT_TRUE(tank->IsProtected()) << tick;
        ASSERT_EQ(tank->ShieldTimer, 120) << tick;
        ASSERT_EQ(tank->Reload, 5) << tick;
        ASSERT_EQ(tank->Idle, 0) << tick;
    }
    EXPECT_EQ(tank->SpawnCountdown, 0);

    for (int tick = 61; tick < 180; ++tick)
        tank->Update();
    EXPECT_EQ(tank->Reload, 0);
    EXPECT_EQ(tank->ShieldTimer, 1);
    EXPECT_TRUE(tank->IsProtected());
    tank->Update();
    EXPECT_EQ(tank->ShieldTimer, 0);
    EXPECT_FALSE(tank->IsProtected());
    EXPECT_EQ(tank->Idle, 120);
}

// Update only raises Remove, on the fiftieth call, and leaves the wreck's cell occupied. The cell
// becomes free when the tank is deleted from the list, as AFreedTankLeavesNoReferencesBehind
// shows.
TEST(Tank, AWreckHoldsItsCellForFiftyTicksThenAsksToBeRemoved)
{
    TWorldFixture world(kOpen);
    TCzolg* tank = Unattended(ReadyTank(2, 2, 1));
    tank->Wreck();
    EXPECT_EQ(TankAt(2, 2), nullptr); // no longer a living tank

    for (int tick = 1; tick < 50; ++tick) {
        tank->Update();
        ASSERT_FALSE(tank->Remove) << tick;
        ASSERT_EQ(world.Map().GetOccupied(2, 2), 1) << tick;
    }
    tank->Update();
    EXPECT_TRUE(tank->Remove);
    EXPECT_EQ(world.Map().GetOccupied(2, 2), 1);
}

// Across its direction of travel a tank may stray 0.1 from the cell's centre, and a step pulls it
// back to that limit, not to the centre. Driving east at Y 4.35 gives 4.4, while 4.45 is within
// the limit and stays. Along the direction of travel the step is Speed times Ease, here 0.05, and
// reversing turns its sign.
TEST(Tank, DrivingKeepsTheTankInTheMiddleOfItsLane)
{
    struct TCase {
        int32_t direction;
        bool reverse;
        double x, y;
        double expectX, expectY;
    };
    const TCase cases[] = {
        {1, false, 3.5, 4.35, 3.55, 4.4},  // east, too far north
        {1, false, 3.5, 4.65, 3.55, 4.6},  // east, too far south
        {3, false, 3.5, 4.45, 3.45, 4.45}, // west, inside the lane
        {2, false, 3.3, 4.5, 3.4, 4.55},   // south, too far west
        {0, false, 3.7, 4.5, 3.6, 4.45},   // north, too far east
        {1, true, 3.5, 4.5, 3.45, 4.5},    // reversing while facing east
    };
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        TCzolg* tank = ReadyTank(3, 4, 0, c.direction);
        tank->X = c.x;
        tank->Y = c.y;
        tank->Speed = 0.05;
        tank->Ease = 1.0;
        // Puts the target in another column than the tank's own 3, so the tank is not already
        // standing in its target cell.
        tank->TargetCellX = 0;

        EXPECT_TRUE(tank->MoveStep(false, c.reverse));
        EXPECT_NEAR(tank->X, c.expectX, 1e-9) << c.direction << " " << c.x << "," << c.y;
        EXPECT_NEAR(tank->Y, c.expectY, 1e-9) << c.direction << " " << c.x << "," << c.y;
        EXPECT_TRUE(tank->Moved);
        // The tracks run with the motion: the offset becomes positive going forward and must not
        // be positive in reverse.
        EXPECT_EQ(tank->TrackOffset > 0, !c.reverse);
    }
}

TEST(Tank, ATankStandingInItsTargetCellStaysWhenAskedToStopThere)
{
    TWorldFixture world(kOpen);
    TCzolg* tank = ReadyTank(3, 3, 0, 1);
    tank->Ease = 1.0;
    // The first argument asks for a stop in the target cell. The tank is already there, so the
    // call reports success without moving it and Moved stays false.
    EXPECT_TRUE(tank->MoveStep(true, false));
    EXPECT_DOUBLE_EQ(tank->X, 3.5);
    EXPECT_FALSE(tank->Moved);
}

// The free cells are columns 1 to 5. With only the wall at column 6 the tank ends at X 5.5; with
// another tank marked in column 4 it ends at 3.5. The target cell must end up as the cell it
// stands in, not the blocked one ahead.
TEST(Tank, AWallOrAnotherTankStopsTheTankCentredInTheLastFreeCell)
{
    struct TCase {
        std::vector<std::string> rows;
        bool tankAhead;
        int32_t stopCell;
    };
    const TCase cases[] = {
        {{"#######", "#.....#", "#######"}, false, 5},
        {{"#######", "#.....#", "#######"}, true, 3},
    };
    for (const TCase& c : cases) {
        TWorldFixture world(c.rows);
        TCzolg* tank = ReadyTank(1, 1, 0, 1);
        tank->Speed = 0.1;
        tank->Ease = 1.0;
        if (c.tankAhead)
            ReadyTank(c.stopCell + 1, 1, 1)->MarkCell();

        int steps = 0;
        // MoveStep returns false once the tank can go no further. Four cells at 0.1 a step take
        // about 40 steps, so reaching 200 means it never stopped, and the limit turns an endless
        // loop into a failure.
        while (tank->MoveStep(false, false) && steps < 200)
            ++steps;
        EXPECT_LT(steps, 200);
        EXPECT_DOUBLE_EQ(tank->X, c.stopCell + 0.5);
        EXPECT_DOUBLE_EQ(tank->Y, 1.5);
        EXPECT_EQ(tank->TargetCellX, c.stopCell);
        EXPECT_EQ(tank->TargetCellY, 1);
    }
}

// The boost is worked out from BaseSpeed and BaseTurnRate, so it does not build up from tick to
// tick. Both grow by half, 4.0 to 6.0 for turning, but speed is held at 0.135. The call that
// brings the timer to 0 also restores the base values, so no boosted tick follows.
TEST(Tank, ASpeedBoostEndsWithinTheTickItsTimerRunsOut)
{
    TWorldFixture world(kOpen);
    TCzolg* tank = ReadyTank(3, 3, 0);
    tank->BaseSpeed = 0.1;
    tank->BaseTurnRate = 4.0;
    tank->SpeedTimer = 2;

    tank->TickSpeedBoost();
    EXPECT_DOUBLE_EQ(tank->Speed, 0.135); // 0.15 capped
    EXPECT_DOUBLE_EQ(tank->TurnRate, 6.0);
    tank->TickSpeedBoost();
    EXPECT_EQ(tank->SpeedTimer, 0);
    EXPECT_DOUBLE_EQ(tank->Speed, 0.1);
    EXPECT_DOUBLE_EQ(tank->TurnRate, 4.0);
}

// Other objects hold plain pointers to a tank, so deleting one has to clear them all or they would
// dangle. A path is dropped with the target it led to, unless the tank also has an item to fetch.
TEST(Tank, AFreedTankLeavesNoReferencesBehind)
{
    TWorldFixture world(kOpen);
    TGra& game = world.Game();
    TCzolg* gone = ReadyTank(1, 1, 0);
    gone->MarkCell();
    TCzolg* hunter = ReadyTank(3, 3, 1);
    hunter->TargetTank = gone;
    hunter->HasPath = true;
    TCzolg* collector = ReadyTank(5, 5, 1);
    collector->TargetTank = gone;
    collector->TargetItem = SpawnItem(5, 1, ikRepairSmall, &world.Map(), true, false);
    collector->HasPath = true;
    TPocisk* shot = game.Projectiles.Add(
        std::make_unique<TPocisk>(&world.Map(), 2.0, 1.5, 90.0, 0.1, 5, 0, 0.1, prBall, false, gone));
    game.Player->Tank = gone;

    game.Tanks.Delete(IndexOf(gone));

    EXPECT_EQ(hunter->TargetTank, nullptr);
    EXPECT_FALSE(hunter->HasPath);
    EXPECT_EQ(collector->TargetTank, nullptr);
    EXPECT_TRUE(collector->HasPath); // still on its way to the item
    EXPECT_EQ(shot->Owner, nullptr);
    EXPECT_EQ(game.Player->Tank, nullptr);
    EXPECT_EQ(world.Map().GetOccupied(1, 1), 0);
}

// The flag leaves out the player's own tank. Four tanks count as active: the player and an ally on
// team 0, one on team 1 and one on team 2. Seen from team 1 the others are three, or two without
// the player.
TEST(Tank, CountsSkipGunnersAndTheDeadAndOnRequestThePlayer)
{
    TWorldFixture world(kOpen, 3);
    world.Game().Player->Tank = ReadyTank(0, 0, 0);
    ReadyTank(1, 0, 0);                    // ally
    ReadyTank(2, 0, 1);                    // enemy
    ReadyTank(3, 0, 2);                    // enemy of another team
    ReadyTank(4, 0, 1)->Mobile = false;    // gunner
    ReadyTank(5, 0, 1)->DeathTimer = 5;    // wreck

    EXPECT_EQ(CountActiveTanks(false), 4);
    EXPECT_EQ(CountActiveTanks(true), 3);
    EXPECT_EQ(CountTeamTanks(0, false), 2);
    EXPECT_EQ(CountTeamTanks(0, true), 1);
    EXPECT_EQ(CountTeamTanks(1, false), 1);
    EXPECT_EQ(CountOtherTeamTanks(0, false), 2);
    EXPECT_EQ(CountOtherTeamTanks(1, false), 3);
    EXPECT_EQ(CountOtherTeamTanks(1, true), 2);
}

// The wreck comes first in the list and is passed over. Of the two living tanks sharing the cell,
// the one created earlier is returned.
TEST(Tank, TankAtFindsTheFirstLivingTankOnTheCell)
{
    TWorldFixture world(kOpen);
    ReadyTank(2, 2, 0)->DeathTimer = 3;
    TCzolg* living = ReadyTank(2, 2, 1);
    ReadyTank(2, 2, 1);
    EXPECT_EQ(TankAt(2, 2), living);
    EXPECT_EQ(TankAt(3, 2), nullptr);
}

// Strength and grenades grow tenfold only when the stage is a boss stage, the caller asks for the
// boost and the tank is not on team 0. Strength must start at the raised maximum.
TEST(Tank, BossStagesStrengthenSpawnedEnemiesOnly)
{
    struct TCase {
        bool bossStage;
        bool bossBoost;
        int32_t team;
        bool strengthened;
    };
    const TCase cases[] = {
        {true, true, 1, true},
        {true, true, 0, false},
        {true, false, 1, false},
        {false, true, 1, false},
    };
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        world.Game().Stage->Boss = c.bossStage;
        TCzolg* tank = CreateTank(2, 2, 6, 0, 2, c.bossBoost, &world.Map(), c.team);
        // A HEAVY tank at level 6: 150 hit points, 2 grenades.
        EXPECT_EQ(tank->MaxStrength, c.strengthened ? 1500 : 150);
        EXPECT_EQ(tank->Strength, tank->MaxStrength);
        EXPECT_EQ(tank->Grenades, c.strengthened ? 20 : 2);
    }
}

// The map has one free cell, so the random choice can only give (1, 1). Strength 40 and turn rate
// 2.0 match kind 0 at level 0 in the TankStats table, but the gunner gets no grenades where that
// row gives one.
TEST(Tank, AGunnerStandsOnAFreeInnerCellWithoutShieldOrSpring)
{
    TWorldFixture world({"###", "#.#", "###"});
    TCzolg* gunner = CreateGunnerTankAtRandom(&world.Map());
    ASSERT_NE(gunner, nullptr);
    EXPECT_EQ(gunner->CellX(), 1);
    EXPECT_EQ(gunner->CellY(), 1);
    EXPECT_FALSE(gunner->Mobile);
    EXPECT_FALSE(gunner->Sprung);
    EXPECT_EQ(gunner->ShieldTimer, 0);
    EXPECT_EQ(gunner->Grenades, 0);
    EXPECT_DOUBLE_EQ(gunner->TurnRate, 2.0);
    EXPECT_EQ(gunner->MaxStrength, 40);
    EXPECT_EQ(gunner->GunModel, Weapons[static_cast<size_t>(gunner->Weapon)].Model);

    // With no free cell the function returns null and adds nothing to the tank list, so callers
    // must check the result.
    TWorldFixture full({"###", "###", "###"});
    EXPECT_EQ(CreateGunnerTankAtRandom(&full.Map()), nullptr);
    EXPECT_EQ(full.Game().Tanks.Count(), 0);
}

TEST(Tank, AGunnersGunStillSwaysButItHasNoAntenna)
{
    TWorldFixture world(kOpen);
    TCzolg* gunner = ReadyTank(3, 3, 1);
    gunner->Mobile = false;
    gunner->GunnerAI = false;
    gunner->SetupWeapon();
    gunner->TurretSwaySpeed = 0.01;
    // Both parts start with the same speed, so a single Update would move both if a gunner's
    // antenna were handled like its gun.
    gunner->AntennaSideSpeed = 0.01;

    gunner->Update();
    EXPECT_NE(gunner->TurretSway, 0.0);
    EXPECT_EQ(gunner->AntennaSide, 0.0);
}

// The chosen cell starts as a marked wall. Creation turns it into floor and clears the mark, and
// it does not mark the cell for the new tank.
TEST(Tank, ThePlayersTankIsBuiltFromTheProfileOnAClearedCell)
{
    TWorldFixture world({".....", ".#...", "....."});
    world.Map().Cell(1, 1).Occupied = 1;
    Profil = std::make_unique<TProfil>();
    Profil->Weapon = 1;
    Profil->Model = 3;
    Profil->TechLevel = 10;

    CreatePlayerTank(1, 1, &world.Map());
    TCzolg* tank = world.Game().Player->Tank;
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(world.Map().GetKind(1, 1), ckFloor);
    EXPECT_EQ(world.Map().GetOccupied(1, 1), 0);
    EXPECT_TRUE(tank->PlayerControlled);
    EXPECT_EQ(tank->Team, world.Game().Player->Team);
    EXPECT_EQ(tank->Weapon, 1);
    EXPECT_EQ(tank->Kind, 3);
    EXPECT_EQ(tank->TechLevel, 10);
    EXPECT_EQ(tank->GunModel, 3);
    EXPECT_EQ(tank->MaxStrength, 112); // FAST at level 10: round(140 * 0.8)
    Profil.reset();
}

TEST(Tank, ABurningGratingSingesATankEveryFourthFrame)
{
    struct TCase {
        int32_t frame;
        int32_t loss;
    };
    // Damage falls on frames divisible by 4, negative ones included. Frame 6 is even but not a
    // multiple of 4, so it rules out a burn on every second frame.
    const TCase cases[] = {{-8, 1}, {-7, 0}, {0, 1}, {6, 0}};
    const int32_t savedFrame = FrameCounter;
    for (const TCase& c : cases) {
        TWorldFixture world({"...", ".=.", "..."});
        world.Map().Cell(1, 1).Burning = 1;
        TCzolg* tank = Unattended(ReadyTank(1, 1, 1));
        FrameCounter = c.frame;
        tank->Update();
        EXPECT_EQ(tank->MaxStrength - tank->Strength, c.loss) << c.frame;
    }
    FrameCounter = savedFrame;
}
