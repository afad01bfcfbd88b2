// A random stage full of computer-driven tanks of every kind and weapon,
// left to fight for thousands of ticks: the world must keep its invariants
// all the way, and the fight must really happen.
#include "game/WorldFixture.h"
#include "game/WorldInvariants.h"
#include "Particle.h"
#include "Projectile.h"
#include "Tank.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int32_t kTicks = 4000;

} // namespace

TEST(Battle, EveryKindAndWeaponFightsOnARandomStageWithoutBreakingTheWorld)
{
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TWorldFixture world({"..."}, 3);
        TGra& game = world.Game();
        RandSeed = seed;
        game.Map->Generate();

        int32_t made = 0;
        for (int32_t kind = 0; kind < kTankKindCount; ++kind)
            for (int32_t weapon = 0; weapon < kWeaponCount; ++weapon) {
                int32_t x = -1, y = -1;
                game.Map->FindFreeCell(x, y);
                if (x < 0)
                    continue;
                CreateTank(x, y, 6 + 2 * kind, weapon, kind, false, game.Map.get(), (kind * 4 + weapon) % 3);
                ++made;
            }
        ASSERT_GE(made, 15) << "the stage should have room for most of the tanks";
        const int32_t before = game.Tanks.Count();

        int32_t ticksWithShots = 0;
        int32_t mostParticles = 0;
        for (int32_t tick = 0; tick < kTicks; ++tick) {
            game.UpdateWorld();
            const std::string broken = BrokenWorldInvariant(game);
            ASSERT_EQ(broken, "") << "tick " << tick;
            if (game.Projectiles.Count() > 0)
                ++ticksWithShots;
            mostParticles = std::max(mostParticles, game.Particles.Count());
        }
        EXPECT_GT(ticksWithShots, kTicks / 20) << "the tanks hardly fired";
        EXPECT_LT(game.Tanks.Count(), before) << "no tank was destroyed";
        EXPECT_LE(mostParticles, kMaxParticles);
    }
}
