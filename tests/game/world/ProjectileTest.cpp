// Flight and impacts of projectiles on small hand-made maps.
#include "Item.h"
#include "Particle.h"
#include "Projectile.h"
#include "Tank.h"
#include "game/TankTestSupport.h"
#include "game/WorldFixture.h"
#include "game/WorldSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Fires single projectiles across small maps and checks where they stop and what they do to walls,
// tanks, barrels, sounds, pieces and score. Shoot puts a projectile in the game's list, and the
// test then calls the projectile's own Update instead of running the game. State is 0 in flight
// and becomes 1 when a beam strikes, 2 when a ball strikes or a grenade explodes. Headings are
// degrees clockwise from north, with Y growing southwards. These two constants index Weapons.
constexpr int32_t kBall = 0;
constexpr int32_t kLaser = 3;

// A projectile as the weapon fires it, with the damage given.
TPocisk* Shoot(TWorldFixture& world, const TBron& weapon, double x, double y, double heading, int32_t damage,
               TCzolg* owner)
{
    // The list takes ownership and the returned pointer is only borrowed. Speed, blast radius,
    // size, kind and explosiveness come from the weapon; damage is the caller's, so expected
    // losses do not depend on the weapon table.
    return world.Game().Projectiles.Add(std::make_unique<TPocisk>(
        &world.Map(), x, y, heading, weapon.ProjectileSpeed, damage, weapon.BlastRadius, weapon.ProjectileSize,
        weapon.ProjectileKind, weapon.Explosive, owner));
}

// Updates until the projectile has struck something (at most Ticks times).
void FlyUntilImpact(TPocisk& shot, int ticks = 200)
{
    // A shot that meets nothing ends the loop after the given number of updates with State still
    // 0, which is how a caller can tell.
    for (int i = 0; i < ticks && shot.State == 0; ++i)
        shot.Update();
}

std::vector<int32_t> ParticleKinds(TGra& game)
{
    std::vector<int32_t> kinds;
    // Kinds are in list order, so comparing with a vector of n equal kinds checks the number of
    // pieces as well as their kind.
    for (int32_t i = 0; i < game.Particles.Count(); ++i)
        kinds.push_back(game.Particles[i]->Kind);
    return kinds;
}

} // namespace

struct BeamCase {
    const char* Name;
    std::vector<std::string> Rows;
    double X, Y, Heading;
    std::optional<std::pair<int32_t, int32_t>> TankCell;
    double EndX, EndY;
};

class BeamStops : public ::testing::TestWithParam<BeamCase> {};

TEST_P(BeamStops, OnTheFaceOfTheFirstWallOrTankInItsWay)
{
    const BeamCase& c = GetParam();
    TWorldFixture world(c.Rows);
    TCzolg* target = c.TankCell ? LevelZeroTank(c.TankCell->first, c.TankCell->second, 1, 1) : nullptr;
    const int32_t strength = target ? target->Strength : 0;

    TPocisk* beam = Shoot(world, Weapons[kLaser], c.X, c.Y, c.Heading, 2, nullptr);
    beam->Update();

    EXPECT_EQ(beam->State, 1);
    EXPECT_DOUBLE_EQ(beam->X, c.EndX);
    EXPECT_DOUBLE_EQ(beam->Y, c.EndY);
    if (target) {
        EXPECT_EQ(target->Strength, strength - 2);
    }
    EXPECT_EQ(world.Game().Particles.Count(), 0) << "a beam throws no pieces";
}

// The expected end is the near edge of the cell struck. A wall in column 6 covers X from 6 to 7,
// so a beam going east ends at 6 and one going west at 7; the tank in cell (1, 1) stops the
// northbound beam at Y 2.
INSTANTIATE_TEST_SUITE_P(
    Projectile, BeamStops,
    ::testing::Values(
        BeamCase{"EastAtTheBorderWall", {"############", "#..........#", "############"}, 1.5, 1.5, 90, {}, 11, 1.5},
        BeamCase{"EastAtAnInnerWall", {"############", "#.....#....#", "############"}, 1.5, 1.5, 90, {}, 6, 1.5},
        BeamCase{"WestAtAnInnerWall", {"############", "#.....#....#", "############"}, 10.5, 1.5, 270, {}, 7, 1.5},
        BeamCase{"EastAtATankBeforeTheWall", {"############", "#..........#", "############"}, 1.5, 1.5, 90,
                 std::make_pair(6, 1), 6, 1.5},
        BeamCase{"SouthAtAWall", {"###", "#.#", "#.#", "#.#", "#X#", "###"}, 1.5, 1.5, 180, {}, 1.5, 4},
        BeamCase{"NorthAtATank", {"###", "#.#", "#.#", "#.#", "#.#", "###"}, 1.5, 4.5, 0, std::make_pair(1, 1), 1.5,
                 2}),
    [](const ::testing::TestParamInfo<BeamCase>& info) { return std::string(info.param.Name); });

TEST(Projectile, ABeamStaysForTheTickOfItsImpactAndTheNextABallOnlyForItsImpact)
{
    TWorldFixture world({"######", "#....#", "######"});
    TPocisk* beam = Shoot(world, Weapons[kLaser], 1.5, 1.5, 90, 2, nullptr);
    TPocisk* ball = Shoot(world, Weapons[kBall], 4.5, 1.5, 90, 20, nullptr);

    beam->Update();
    FlyUntilImpact(*ball);
    ASSERT_EQ(beam->State, 1);
    ASSERT_EQ(ball->State, 2);
    EXPECT_FALSE(beam->Remove);
    EXPECT_FALSE(ball->Remove);

    // The beam's second update still keeps it and the third marks it for removal, while the ball
    // is marked in the update after its impact. Remove is a flag: both objects are still there for
    // the checks.
    beam->Update();
    ball->Update();
    EXPECT_FALSE(beam->Remove);
    EXPECT_TRUE(ball->Remove);

    beam->Update();
    EXPECT_TRUE(beam->Remove);
}

TEST(Projectile, ABallLeavingTheMapStrikesTheOutsideWithDebrisAndARicochet)
{
    TWorldFixture world({".....", ".....", "....."});
    TWorldSounds sounds;
    TPocisk* ball = Shoot(world, Weapons[kBall], 4.5, 1.5, 90, 20, nullptr);

    FlyUntilImpact(*ball);

    EXPECT_EQ(ball->State, 2);
    EXPECT_LT(ball->X, 5.0);
    EXPECT_EQ(ParticleKinds(world.Game()), std::vector<int32_t>(11, pkDebris));
    ASSERT_EQ(sounds.Plays.size(), 1u);
    const TWorldSounds::TPlay& ricochet = sounds.Plays[0];
    EXPECT_TRUE(ricochet.Slot == sndRicochet1 || ricochet.Slot == sndRicochet2);
    EXPECT_GE(ricochet.Frequency, 18000);
    EXPECT_LT(ricochet.Frequency, 23000);
    EXPECT_FLOAT_EQ(ricochet.Position.X, static_cast<float>(ball->X));
    // Sound positions carry the map's Y in Z, here the row centre 1.5.
    EXPECT_FLOAT_EQ(ricochet.Position.Z, 1.5f);
}

struct WallHitCase {
    int32_t HitPoints;
    int32_t Piece;
    int32_t HitPointsAfter;
};

class BallOnAWall : public ::testing::TestWithParam<WallHitCase> {};

TEST_P(BallOnAWall, SparksOnlyOffIndestructibleWallsAndDamagesOnlyWeakOnes)
{
    const WallHitCase& c = GetParam();
    TWorldFixture world({"#######", "#..#..#", "#######"});
    world.Map().Cell(3, 1).HitPoints = c.HitPoints;
    TPocisk* ball = Shoot(world, Weapons[kBall], 1.5, 1.5, 90, 5, nullptr);

    FlyUntilImpact(*ball);

    EXPECT_EQ(ball->State, 2);
    EXPECT_LT(ball->X, 3.0);
    EXPECT_EQ(ParticleKinds(world.Game()), std::vector<int32_t>(11, c.Piece));
    EXPECT_EQ(world.Map().Cell(3, 1).HitPoints, c.HitPointsAfter);
    EXPECT_EQ(world.Map().GetKind(3, 1), ckWall);
}

// The ball does 5 damage. The cases sit on both sides of two limits: 1000 hit points give sparks
// and 999 debris, while 11 are left untouched and 10 fall to 5.
INSTANTIATE_TEST_SUITE_P(Projectile, BallOnAWall,
                         ::testing::Values(WallHitCase{1000, pkSpark, 1000}, WallHitCase{999, pkDebris, 999},
                                           WallHitCase{11, pkDebris, 11}, WallHitCase{10, pkDebris, 5}));

TEST(Projectile, TheBigBallsPiecesFollowItsSize)
{
    TWorldFixture world({"######", "#....#", "######"});
    TPocisk* ball = Shoot(world, Weapons[2], 1.5, 1.5, 90, 5, nullptr);

    FlyUntilImpact(*ball);

    // It is explosive: it enters the wall's cell and explodes there, after
    // its 21 pieces.
    EXPECT_EQ(ball->State, 2);
    ASSERT_GE(world.Game().Particles.Count(), 21);
    // Twenty-one pieces against the small ball's eleven; the explosion adds its own after them, so
    // the impact's pieces are the first in the list.
    for (int32_t i = 0; i < 21; ++i)
        EXPECT_EQ(world.Game().Particles[i]->Kind, pkDebris);
    EXPECT_EQ(world.Game().Particles[21]->Kind, pkFireball);
    EXPECT_EQ(ball->CellX(), 5);
}

struct TargetCase {
    const char* Name;
    bool HadTarget;
    bool HadItem;
};

class BallOnATank : public ::testing::TestWithParam<TargetCase> {};

TEST_P(BallOnATank, PassesItsOwnerHitsAnAllyWhoTurnsOnTheShooterUnlessBusy)
{
    const TargetCase& c = GetParam();
    TWorldFixture world({"........", "........", "........"});
    TCzolg* shooter = LevelZeroTank(1, 1, 1, 1);
    TCzolg* ally = LevelZeroTank(5, 1, 1, 1);
    TCzolg* other = LevelZeroTank(7, 0, 0, 1);
    const auto item = std::make_unique<TPrzedmiot>(7, 2, &world.Map(), ikSpeed);
    if (c.HadTarget)
        ally->TargetTank = other;
    if (c.HadItem)
        ally->TargetItem = item.get();
    const int32_t shooterStrength = shooter->Strength;
    const int32_t allyStrength = ally->Strength;

    // From the muzzle, still within the shooter's own span.
    TPocisk* ball = Shoot(world, Weapons[kBall], 1.85, 1.5, 90, 20, shooter);
    FlyUntilImpact(*ball);

    EXPECT_EQ(ball->State, 2);
    EXPECT_EQ(shooter->Strength, shooterStrength);
    // Being on the same team gives no protection: the ally loses the full 20, while the shooter,
    // as owner, is passed over.
    EXPECT_EQ(ally->Strength, allyStrength - 20);
    EXPECT_EQ(ParticleKinds(world.Game()), std::vector<int32_t>(11, pkSpark));
    // A tank being chased stays the target and an item keeps TargetTank null; an idle ally takes
    // the shooter as its target.
    TCzolg* expected = c.HadTarget ? other : (c.HadItem ? nullptr : shooter);
    EXPECT_EQ(ally->TargetTank, expected);
    // The item is destroyed before the world, since it was declared later, so the ally must let go
    // of it first.
    ally->TargetItem = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Projectile, BallOnATank,
                         ::testing::Values(TargetCase{"Idle", false, false}, TargetCase{"ChasingATank", true, false},
                                           TargetCase{"GoingForAnItem", false, true}),
                         [](const ::testing::TestParamInfo<TargetCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(Projectile, ABallOfThePlayerSetsOffABarrelAtOnceForTheScore)
{
    for (const bool byPlayer : {true, false}) {
        TWorldFixture world({"........", ".....o..", "........"});
        TCzolg* shooter = LevelZeroTank(1, 1, byPlayer ? 0 : 1, 1);
        // This has to come before the shot is made, because ByPlayer is already settled when Shoot
        // returns.
        if (byPlayer)
            world.Game().Player->Tank = shooter;
        TPocisk* ball = Shoot(world, Weapons[kBall], 1.85, 1.5, 90, 20, shooter);
        EXPECT_EQ(ball->ByPlayer, byPlayer);

        FlyUntilImpact(*ball);

        EXPECT_EQ(world.Map().GetObject(5, 1), moNone) << byPlayer;
        // No fuse is left burning: the barrel went off in the impact itself.
        EXPECT_EQ(world.Map().Cell(5, 1).Fuse, 0) << byPlayer;
        EXPECT_EQ(world.Game().Score, byPlayer ? 10 : 0);
        world.Game().Player->Tank = nullptr;
    }
}

// The player's ball on an enemy scores twice its damage; the same shot by an
// ally of the player scores nothing.
TEST(Projectile, TheDamageOfThePlayersShotIsScored)
{
    for (const bool players : {true, false}) {
        SCOPED_TRACE(players ? "the player's shot" : "an ally's shot");
        TWorldFixture world({"........", "........", "........"});
        TCzolg* shooter = ReadyTank(1, 1, 0, 1); // tech level 6: BALL does 20
        if (players)
            world.Game().Player->Tank = shooter;
        TCzolg* enemy = Unattended(ReadyTank(5, 1, 1));

        // Here the tank fires by itself, so the damage is the weapon's own: 20 off the enemy, and
        // 2 x 20 = 40 points if the shooter is the player's tank.
        shooter->Fire();
        ASSERT_EQ(world.Game().Projectiles.Count(), 1);
        FlyUntilImpact(*world.Game().Projectiles[0]);

        EXPECT_EQ(enemy->Strength, enemy->MaxStrength - 20);
        EXPECT_EQ(world.Game().Score, players ? 40 : 0);
        world.Game().Player->Tank = nullptr;
    }
}

TEST(Projectile, AGrenadeBouncesOffAWallUnharmedAndExplodesWhenItsFuseRunsOut)
{
    TWorldFixture world({"########", "#.....##", "########"});
    TPocisk* grenade = Shoot(world, GrenadeWeapon, 4.5, 1.5, 90, 1, nullptr);
    EXPECT_EQ(grenade->Fuse, 90);

    // The furthest point is kept during the flight, since after 30 updates the grenade is already
    // on its way back and its last position would not show whether it entered the wall at X 6.
    double eastmost = grenade->X;
    for (int i = 0; i < 30; ++i) {
        grenade->Update();
        eastmost = std::max(eastmost, grenade->X);
    }
    EXPECT_DOUBLE_EQ(grenade->Heading, 270);
    EXPECT_LT(eastmost, 6.0);
    EXPECT_EQ(world.Map().Cell(6, 1).HitPoints, 100);
    EXPECT_EQ(world.Game().Particles.Count(), 0);

    // 30 updates are done and 59 more make 89, one short of the fuse of 90; the next one sets it
    // off.
    for (int i = 30; i < 89; ++i)
        grenade->Update();
    EXPECT_EQ(grenade->State, 0);
    grenade->Update();
    EXPECT_EQ(grenade->State, 2);
    EXPECT_GT(world.Game().Particles.Count(), 0) << "the explosion's fireballs";
}

TEST(Projectile, AGrenadeMeetingATankIsThrownBackWithoutHarmingIt)
{
    TWorldFixture world({"###########", "#.........#", "###########"});
    TCzolg* thrower = LevelZeroTank(5, 1, 0, 1);
    TCzolg* enemy = LevelZeroTank(7, 1, 1, 1);
    const int32_t strength = enemy->Strength;
    TPocisk* grenade = Shoot(world, GrenadeWeapon, thrower->X, thrower->Y, 90, 1, thrower);

    double before = grenade->X;
    int bounceTick = -1;
    for (int i = 0; i < 20 && bounceTick < 0; ++i) {
        // Keeps the position before the step that turns the heading, so the throw back can be
        // measured against it.
        before = grenade->X;
        grenade->Update();
        if (grenade->Heading == 270)
            bounceTick = i;
    }
    ASSERT_GE(bounceTick, 0);
    EXPECT_LT(grenade->X, before) << "thrown back by twice its step";
    EXPECT_EQ(enemy->Strength, strength);
    EXPECT_EQ(enemy->TargetTank, thrower);

    // On its way back it passes over its thrower.
    for (int i = 0; i < 20; ++i)
        grenade->Update();
    // The heading is unchanged after passing the thrower, so its owner does not turn the grenade
    // round. At most 20 + 20 updates have run, well within the fuse of 90.
    EXPECT_DOUBLE_EQ(grenade->Heading, 270);
    EXPECT_LT(grenade->X, thrower->X);
    EXPECT_EQ(grenade->State, 0);
}
