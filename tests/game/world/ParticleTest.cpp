// Life of particles: bounces, fading, flames of burning debris, the bound
// of the particle list.
#include "Particle.h"
#include "game/WorldFixture.h"
#include "game/WorldSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Returns the newest particle, which is the last in the list. This holds only while the list has
// room: a full one refuses the particle, and the pointer would then be to an older one.
TParticle* Add(TWorldFixture& world, int32_t kind, double x, double y, double z, double vx, double vy, double vz,
               double size = 0.4, double alpha = 1.0)
{
    AddParticle(kind, x, y, z, vx, vy, vz, size, alpha, 0.5);
    return world.Game().Particles[world.Game().Particles.Count() - 1];
}

} // namespace

// Removal takes two updates: the first sets Dying, the second sets Remove. In between the particle
// is still in the list to be drawn.
TEST(Particle, AKilledParticleIsDrawnOnceMoreAndRemovedByTheNextUpdate)
{
    TWorldFixture world({"...", "...", "..."});
    // A spark of almost no alpha dies in its first update.
    TParticle* spark = Add(world, pkSpark, 1.5, 1.5, 0.5, 0, 0, 0, 0.2, 1e-9);

    spark->Update();
    EXPECT_EQ(spark->Dying, 1);
    EXPECT_FALSE(spark->Remove);

    const double x = spark->X;
    spark->Update();
    EXPECT_TRUE(spark->Remove);
    EXPECT_EQ(spark->X, x) << "a dying particle no longer moves";
}

// Start and velocity of a piece, and for each axis whether its speed must turn round.
struct WallBounceCase {
    const char* Name;
    double X, Y, Z, VX, VY;
    bool BouncesX, BouncesY;
};

class ParticleWalls : public ::testing::TestWithParam<WallBounceCase> {};

TEST_P(ParticleWalls, LowPiecesBounceBackAtHalfSpeedLookingOneStepAheadPerAxis)
{
    const WallBounceCase& c = GetParam();
    // The wall fills x from 2 to 3 and y from 1 to 2.
    TWorldFixture world({"....", "..#.", "....", "...."});
    TParticle* piece = Add(world, pkDebris, c.X, c.Y, c.Z, c.VX, c.VY, 0);

    piece->Update();

    // Friction takes 2 to 5 per cent off after the bounce.
    const auto check = [](double v, double v0, bool bounces) {
        // A speed of 0.2 that bounces should become -0.1, and after friction lie between 0.095 and
        // 0.098 in size. An axis at rest has to stay at 0, give or take the 1e-12.
        const double expected = bounces ? -v0 / 2 : v0;
        EXPECT_LE(std::fabs(v), std::fabs(expected) * 0.98 + 1e-12);
        EXPECT_GE(std::fabs(v), std::fabs(expected) * 0.95 - 1e-12);
        EXPECT_EQ(v < 0, expected < 0);
    };
    check(piece->VX, c.VX, c.BouncesX);
    check(piece->VY, c.VY, c.BouncesY);
}

// Each axis is tried alone. From (1.9, 0.9) with 0.2 on both, the cells tried hold (2.1, 0.9) and
// (1.9, 1.1), both free, so the piece keeps its course although (2.1, 1.1) lies in the wall. The
// first case has only 1.9 + 0.2 = 2.1 to try, which is in the wall.
INSTANTIATE_TEST_SUITE_P(
    Particle, ParticleWalls,
    ::testing::Values(WallBounceCase{"EastFace", 1.9, 1.5, 0.5, 0.2, 0, true, false},
                      WallBounceCase{"NorthFace", 2.5, 0.9, 0.5, 0, 0.2, false, true},
                      WallBounceCase{"WestFace", 3.1, 1.5, 0.5, -0.2, 0, true, false},
                      WallBounceCase{"PastTheCornerDiagonally", 1.9, 0.9, 0.5, 0.2, 0.2, false, false},
                      WallBounceCase{"HighAboveTheWall", 1.9, 1.5, 1.5, 0.2, 0, false, false}),
    [](const ::testing::TestParamInfo<WallBounceCase>& info) { return std::string(info.param.Name); });

// Slot is -1 where no sound is expected, and is then not looked at.
struct GroundBounceCase {
    int32_t Kind;
    double VZ;
    int32_t Sounds;
    int32_t Slot;
};

class ParticleGround : public ::testing::TestWithParam<GroundBounceCase> {};

TEST_P(ParticleGround, APieceBelowTheGroundBouncesUpAtHalfSpeedAndSoundsAboveItsThreshold)
{
    const GroundBounceCase& c = GetParam();
    TWorldFixture world({"...", "...", "..."});
    TWorldSounds sounds;
    // The piece starts a hair below the floor, so its very first update is the bounce.
    TParticle* piece = Add(world, c.Kind, 1.5, 1.5, -0.001, 0.05, 0, c.VZ);

    piece->Update();

    // Half the speed upward, less a tick of gravity or drag.
    const double half = std::fabs(c.VZ) / 2;
    EXPECT_LE(piece->VZ, half);
    // For a fall of 0.082 the half is 0.041, and the speed left must lie between 0.041 * 0.95 -
    // 0.008 = 0.03095 and 0.041.
    EXPECT_GE(piece->VZ, half * 0.95 - 0.008);
    // Stops the test on a wrong count, because the first sound is read below.
    ASSERT_EQ(static_cast<int32_t>(sounds.Plays.size()), c.Sounds);
    if (c.Sounds == 0)
        return;
    EXPECT_EQ(sounds.Plays[0].Slot, c.Slot);
    // Rubble sounds at a pitch that varies within a range, while the pitch of burning debris
    // follows from its size alone.
    if (c.Kind == pkRubble) {
        EXPECT_GT(sounds.Plays[0].Frequency, 17000);
        EXPECT_LE(sounds.Plays[0].Frequency, 27000);
    } else {
        // 25000 less 5000 for each unit of the half size 0.2.
        EXPECT_EQ(sounds.Plays[0].Frequency, 24000);
    }
    // The piece drifts east by 0.05 a tick, yet the sound is at 1.5 and not 1.55: it is placed
    // where the piece was before the move.
    EXPECT_FLOAT_EQ(sounds.Plays[0].Position.X, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Particle, ParticleGround,
                         ::testing::Values(GroundBounceCase{pkRubble, -0.08, 0, -1},
                                           GroundBounceCase{pkRubble, -0.082, 1, sndGrate},
                                           GroundBounceCase{pkBurningDebris, -0.1, 0, -1},
                                           GroundBounceCase{pkBurningDebris, -0.102, 1, sndDebris},
                                           GroundBounceCase{pkFireball, -0.5, 0, -1}));

// The pieces start at rest, so the speed after one tick is the fall rate itself, with nothing for
// drag to take.
TEST(Particle, PiecesInTheAirFallEachAtItsOwnRate)
{
    const struct {
        int32_t Kind;
        double Fall; // speed lost per tick
    } cases[] = {{pkDebris, 0.008}, {pkSpark, 0.008}, {pkBurningDebris, 0.005}, {pkRubble, 0.006}, {pkChips, 0.008}};
    for (const auto& c : cases) {
        TWorldFixture world({"...", "...", "..."});
        TParticle* piece = Add(world, c.Kind, 1.5, 1.5, 0.5, 0, 0, 0);
        piece->Update();
        EXPECT_DOUBLE_EQ(piece->VZ, -c.Fall) << "kind " << c.Kind;
    }
}

TEST(Particle, BurningDebrisTrailsOneFlameEveryTickUntilItComesToRest)
{
    TWorldFixture world({"...", "...", "..."});
    TParticle* piece = Add(world, pkBurningDebris, 1.5, 1.5, 0.3, 0.01, 0, 0.05);

    int32_t ticks = 0;
    // The limit on ticks ends the loop should the piece never come to rest.
    while (piece->Dying == 0 && ticks < 1000) {
        const int32_t before = world.Game().Particles.Count();
        piece->Update();
        ++ticks;
        ASSERT_EQ(world.Game().Particles.Count(), before + 1) << "tick " << ticks;
        // New particles go to the end, so the old count is the index of the flame just added.
        EXPECT_EQ(world.Game().Particles[before]->Kind, pkFire);
    }
    EXPECT_EQ(piece->Dying, 1) << "it comes to rest on the floor";
    EXPECT_LE(piece->Z, 0.015);

    // The update that marks the piece for removal must not leave another flame behind.
    const int32_t count = world.Game().Particles.Count();
    piece->Update();
    EXPECT_TRUE(piece->Remove);
    EXPECT_EQ(world.Game().Particles.Count(), count);
}

class ParticleFading : public ::testing::TestWithParam<int32_t> {};

TEST_P(ParticleFading, BillboardsFadeOutWithinAFewSeconds)
{
    TWorldFixture world({"...", "...", "..."});
    TParticle* particle = Add(world, GetParam(), 1.5, 1.5, 0.5, 0.01, 0.01, 0.01, 0.6, 1.0);

    double alpha = particle->Alpha;
    int32_t ticks = 0;
    // The particle has to die within 600 ticks. Alpha may stand still from one tick to the next
    // but never rise.
    while (particle->Dying == 0 && ticks < 600) {
        particle->Update();
        ++ticks;
        EXPECT_LE(particle->Alpha, alpha);
        alpha = particle->Alpha;
    }
    EXPECT_EQ(particle->Dying, 1);
    EXPECT_GT(ticks, 10);
    EXPECT_LE(particle->Alpha, 0.0);
    // Colours that darken along with the fading must stop at 0 and not go negative.
    EXPECT_GE(particle->R, 0.0);
    EXPECT_GE(particle->B, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Particle, ParticleFading, ::testing::Values(pkFire, pkSmoke, pkFireball));

TEST(Particle, ARubblePieceInAPitLiesFlat)
{
    TWorldFixture world({"...", "._.", "..."});
    // The bottom of the pit is at -0.8, so at -0.85 the piece is already on the ground.
    TParticle* rubble = Add(world, pkRubble, 1.5, 1.5, -0.85, 0.02, 0.02, 0);
    rubble->Spin1 = 40;

    for (int i = 0; i < 3; ++i) {
        rubble->Update();
        EXPECT_EQ(rubble->Spin1, 0.0);
    }
    // Lying flat clears only Spin1; the turn given to the piece when it was added stays.
    EXPECT_NE(rubble->Spin2, 0.0);
}

TEST(Particle, TheListStopsGrowingAtItsBoundAndTheRefusedParticleDrawsAsAKeptOne)
{
    TWorldFixture world({"...", "...", "..."});
    for (int32_t i = 0; i < kMaxParticles; ++i)
        AddParticle(pkSmoke, 1.5, 1.5, 0.5, 0, 0, 0, 0.5, 1.0, 0.5);
    ASSERT_EQ(world.Game().Particles.Count(), kMaxParticles);

    // Spin1, Spin2 and the three colours of a fireball.
    const uint32_t seed = RandSeed;
    // Five numbers are drawn to learn where the generator would end up, and then the seed is put
    // back so that the refused particle starts from the same place.
    for (int i = 0; i < 5; ++i)
        RandomReal();
    const uint32_t afterFive = RandSeed;
    RandSeed = seed;

    AddParticle(pkFireball, 1.5, 1.5, 0.5, 0, 0, 0, 0.5, 1.0, 0.0);
    EXPECT_EQ(world.Game().Particles.Count(), kMaxParticles);
    // A refused particle uses up as many random numbers as a kept one, so what is drawn later does
    // not depend on whether the list was full.
    EXPECT_EQ(RandSeed, afterFive);

    // Room again once particles die.
    world.Game().Particles.Delete(0);
    AddParticle(pkFireball, 1.5, 1.5, 0.5, 0, 0, 0, 0.5, 1.0, 0.0);
    EXPECT_EQ(world.Game().Particles.Count(), kMaxParticles);
    // The deleted particle was the first, yet the new one is found at the end: the others move up
    // and the list keeps its order of arrival.
    EXPECT_EQ(world.Game().Particles[kMaxParticles - 1]->Kind, pkFireball);
}
