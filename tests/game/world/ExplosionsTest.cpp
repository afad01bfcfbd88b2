// Explosions, fuses, destruction and light flashes on small hand-made maps.
#include "Camera.h"
#include "Captions.h"
#include "Item.h"
#include "Map.h"
#include "Particle.h"
#include "Tank.h"
#include "game/TankTestSupport.h"
#include "game/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Each case builds a small world from rows of characters, sets up cells, tanks or items by hand,
// and then calls Explode, DamageCell, TriggerObject or AddLight directly, so one effect can be
// checked alone. Fuses, building recounts and the fading of light move on only with Map::Update,
// one tick per call, so those cases count their calls exactly. Results are read back from the
// cells, the tanks and the game's shared score, message, view and particle list. Cells are
// addressed as column, then row, counted from the top left character.
std::map<int32_t, int32_t> ParticlesByKind(const TGra& game)
{
    // Indexing a map creates a missing entry at 0, so the counts start right, and a caller reading
    // a kind that never appeared gets 0 instead of an error.
    std::map<int32_t, int32_t> kinds;
    for (int32_t i = 0; i < game.Particles.Count(); ++i)
        ++kinds[game.Particles[i]->Kind];
    return kinds;
}

const std::vector<std::string> kYard = {
    "#######",
    "#.....#",
    "#.#o..#",
    "#..m..#",
    "#.c.=.#",
    "#.....#",
    "#######",
};

} // namespace

TEST(ExplosionTest, DamageFallsOffWithDistanceAndObjectsReact)
{
    TWorldFixture world(kYard);
    Tmapa& map = world.Map();
    // The crate is in a corner of the blast square, where a cell takes 11, so 5 points make sure
    // that this single blast destroys it.
    map.Cell(2, 4).HitPoints = 5;
    map.Cell(4, 3).TracksX = 0.5;
    map.Cell(4, 3).TracksY = 0.5;

    map.Explode(3, 3, 1, true, 0.0);

    // R = sqrt 2; a cell at distance d takes round((1 + R - d) * 10 + 1).
    EXPECT_EQ(map.Cell(3, 3).Damage, 25) << "centre";
    // With R about 1.414 the centre gets 2.414 * 10 + 1 = 25.1 and this cell, at distance 1, gets
    // 1.414 * 10 + 1 = 15.1, both rounded down to the nearest whole number.
    EXPECT_EQ(map.Cell(4, 3).Damage, 15) << "beside";
    EXPECT_EQ(map.Cell(2, 2).Damage, 11) << "corner";
    // The same 11 is taken from the wall's 100 points, so it is marked but stays a wall.
    EXPECT_EQ(map.Cell(2, 2).HitPoints, 89);
    EXPECT_EQ(map.Cell(2, 2).Kind, ckWall);
    EXPECT_EQ(map.Cell(1, 3).Damage, 0) << "outside the square";

    EXPECT_EQ(map.Cell(3, 3).Object, moNone) << "the mine in the centre is gone";
    EXPECT_EQ(world.Game().Score, 20);
    EXPECT_EQ(map.Cell(3, 2).Object, moBarrel) << "a neighbour is lit, not blown";
    EXPECT_EQ(map.Cell(3, 2).Fuse, 15);
    EXPECT_TRUE(map.Cell(3, 2).FuseByPlayer);
    EXPECT_EQ(map.Cell(2, 4).Object, moNone) << "crate destroyed";
    EXPECT_DOUBLE_EQ(map.Cell(4, 4).GrateHeight, -1.0) << "grating collapsed";
    EXPECT_DOUBLE_EQ(map.Cell(4, 3).TracksX, 0.0);
    EXPECT_DOUBLE_EQ(map.Cell(4, 3).TracksY, 0.0);

    auto kinds = ParticlesByKind(world.Game());
    // Radius 1 covers a square of three by three cells, and each of the nine gives off 11
    // fireballs, corners included.
    EXPECT_EQ(kinds[pkFireball], 9 * 11);
    EXPECT_GE(kinds[pkChips], 11);
    EXPECT_LE(kinds[pkChips], 15);
    EXPECT_EQ(kinds[pkRubble], 1);

    EXPECT_DOUBLE_EQ(map.Cell(3, 3).Light, 0.7);
    EXPECT_DOUBLE_EQ(map.Cell(3, 3).LightDecay, 0.02);
    EXPECT_EQ(world.Game().View->Shake, 20);
    // From (1, 1) a radius of 2 spans columns and rows -1 to 3, so the blast also has to cope with
    // cells beyond the map's edge.
    map.Explode(1, 1, 2, false, 0.0);
    EXPECT_EQ(world.Game().View->Shake, 50);
}

TEST(ExplosionTest, TanksInsideTheCircleAreHitTwice)
{
    TWorldFixture world(kYard);
    Tmapa& map = world.Map();
    TCzolg* beside = Unattended(ReadyTank(4, 3, 1));
    TCzolg* corner = Unattended(ReadyTank(4, 4, 1));
    TCzolg* away = Unattended(ReadyTank(5, 3, 1));
    // The blast would make this grating give way and crush the corner tank, which would hide the
    // plain blast damage measured here.
    map.Cell(4, 4).Kind = ckFloor; // no grating under the corner tank
    map.Cell(4, 4).GrateHeight = -1.0;
    ASSERT_EQ(beside->Strength, 100);

    map.Explode(3, 3, 1, false, 0.0);

    // round((1 + R - d) * 15 + 1): 22 on the cell pass and 22 again for
    // lying strictly inside R; the corner lies on R and is hit once.
    EXPECT_EQ(beside->Strength, 100 - 22 - 22);
    // The corner is at distance R, so the formula gives 1 * 15 + 1 = 16. The second hit needs a
    // distance strictly below R, and the tank two cells away is outside both passes.
    EXPECT_EQ(corner->Strength, 100 - 16);
    EXPECT_EQ(away->Strength, 100);
}

TEST(ExplosionTest, DeepInAPitOnlyTheTankPassStillHits)
{
    TWorldFixture world(kYard);
    Tmapa& map = world.Map();
    TCzolg* beside = Unattended(ReadyTank(4, 3, 1));

    // The last argument is the height of the blast. At -2 the cells take no damage and the grating
    // holds, so the tank beside loses 22 once instead of twice, yet the mine still goes and the
    // barrel's fuse is still lit.
    map.Explode(3, 3, 1, false, -2.0);

    EXPECT_EQ(beside->Strength, 100 - 22);
    EXPECT_EQ(map.Cell(2, 2).HitPoints, 100);
    EXPECT_EQ(map.Cell(3, 3).Damage, 0);
    EXPECT_DOUBLE_EQ(map.Cell(4, 4).GrateHeight, 0.0);
    EXPECT_EQ(map.Cell(3, 2).Fuse, 15) << "chain fuses still light";
    EXPECT_EQ(map.Cell(3, 3).Object, moNone);
}

TEST(ExplosionTest, AGivingGratingKillsGroundTanksButNotFlyers)
{
    {
        TWorldFixture world({"#####", "#.=.#", "#####"});
        TCzolg* ground = Unattended(ReadyTank(2, 1, 1));
        // Radius 0 confines the blast to the tank's own cell. Its death comes from the grating
        // dropping to -1, as a tank starting at 100 would survive the blast damage alone.
        world.Map().Explode(2, 1, 0, false, 0.0);
        EXPECT_NE(ground->DeathTimer, 0);
        EXPECT_DOUBLE_EQ(world.Map().Cell(2, 1).GrateHeight, -1.0);
    }
    {
        TWorldFixture world({"#####", "#.=.#", "#####"});
        // The order of creation matters: the flyer has to come before the ground tank on the same
        // cell, because the search for a tank to crush ends at the first one found.
        TCzolg* flyer = Unattended(ReadyTank(2, 1, 1, 1, 6, 0, 4));
        TCzolg* ground = Unattended(ReadyTank(2, 1, 1));
        world.Map().Explode(2, 1, 0, false, 0.0);
        EXPECT_EQ(flyer->DeathTimer, 0);
        EXPECT_EQ(ground->DeathTimer, 0) << "the flyer first on the cell ends the crush";
        EXPECT_EQ(ground->Strength, 100);
    }
    {
        TWorldFixture world({"#####", "#.=.#", "#####"});
        world.Game().Stage->EndCountdown = 10;
        TCzolg* ground = Unattended(ReadyTank(2, 1, 1));
        world.Map().Explode(2, 1, 0, false, 0.0);
        EXPECT_EQ(ground->DeathTimer, 0) << "nobody dies while the stage ends";
        EXPECT_DOUBLE_EQ(world.Map().Cell(2, 1).GrateHeight, -1.0);
    }
}

TEST(ExplosionTest, ItemsAreDestroyedExceptGold)
{
    TWorldFixture world(kYard);
    // Both items are inside the blast square, the money at distance 1 and the gold at a corner.
    // Passing true as the fourth argument places the gold even if the stage has none left to
    // place.
    TPrzedmiot* money = SpawnItem(2, 3, ikMoney, &world.Map(), true, false);
    TPrzedmiot* gold = SpawnItem(4, 2, ikGold, &world.Map(), true, false);
    ASSERT_NE(money, nullptr);
    ASSERT_NE(gold, nullptr);
    world.Map().Explode(3, 3, 1, false, 0.0);
    EXPECT_TRUE(money->Remove);
    EXPECT_FALSE(gold->Remove);
    EXPECT_EQ(gold->State, 0);
}

TEST(DamageCellTest, WallsBreakIntoFloorAndDropTheirArches)
{
    TWorldFixture world({"XXXXX", "X.#.X", "XXXXX"});
    Tmapa& map = world.Map();
    map.Cell(1, 1).GrateHeight = 1.0; // an arch resting on the wall
    map.Cell(3, 1).GrateHeight = 0.0; // a grating at floor level stays

    // The wall goes from 100 to 40 points while Damage rises to 60. The two are separate: points
    // decide when the wall breaks, and Damage is the visible wear, which has its own limit.
    map.DamageCell(2, 1, 60, false);
    EXPECT_EQ(map.Cell(2, 1).HitPoints, 40);
    EXPECT_EQ(map.Cell(2, 1).Kind, ckWall);
    map.DamageCell(2, 1, -500, false); // no healing
    EXPECT_EQ(map.Cell(2, 1).HitPoints, 40);
    EXPECT_EQ(map.Cell(2, 1).Damage, 60);

    // Exactly the remaining 40 points are taken, so reaching 0 is enough to break the wall. Damage
    // would come to 60 + 40 = 100 but is held at 75.
    map.DamageCell(2, 1, 40, false);
    EXPECT_EQ(map.Cell(2, 1).HitPoints, 0);
    EXPECT_EQ(map.Cell(2, 1).Kind, ckFloor);
    EXPECT_EQ(map.Cell(2, 1).Damage, 75) << "damage stops at 75";
    EXPECT_DOUBLE_EQ(map.Cell(1, 1).GrateHeight, -1.0);
    EXPECT_DOUBLE_EQ(map.Cell(3, 1).GrateHeight, 0.0);
    auto kinds = ParticlesByKind(world.Game());
    EXPECT_GE(kinds[pkDebris], 41);
    EXPECT_LE(kinds[pkDebris], 50);
    EXPECT_EQ(kinds[pkRubble], 1);

    // An outer wall keeps its 1000 points whatever hits it, but it still shows wear up to the same
    // limit of 75.
    map.DamageCell(0, 1, 500, false);
    EXPECT_EQ(map.Cell(0, 1).HitPoints, 1000) << "indestructible";
    EXPECT_EQ(map.Cell(0, 1).Kind, ckWall);
    EXPECT_EQ(map.Cell(0, 1).Damage, 75);
    map.DamageCell(-1, 1, 10, false); // outside: nothing
}

TEST(FuseTest, ChainLitBarrelAndMineScoreTwiceForThePlayer)
{
    for (const auto& [object, points] : {std::pair{'o', 10}, std::pair{'m', 20}}) {
        // Starting from a std::string makes + append the character. Adding a char to a bare
        // literal would move the pointer instead. The object lands in column 2.
        TWorldFixture world({"#####", std::string("#.") + object + ".#", "#####"});
        Tmapa& map = world.Map();
        map.TriggerObject(2, 1, false, true);
        ASSERT_EQ(map.Cell(2, 1).Fuse, 15);
        // A fuse of 15 is at 1 after 14 ticks, so the object must still be there and unscored. The
        // next tick sets it off and pays double, 20 for the barrel and 40 for the mine.
        for (int tick = 0; tick < 14; ++tick)
            map.Update();
        EXPECT_NE(map.Cell(2, 1).Object, moNone);
        EXPECT_EQ(world.Game().Score, 0);
        map.Update();
        EXPECT_EQ(map.Cell(2, 1).Object, moNone);
        EXPECT_EQ(world.Game().Score, 2 * points) << object;
    }
}

TEST(FuseTest, AFuseLitLaterInThePassCountsDownInTheSameTick)
{
    TWorldFixture world({"######", "#.oo.#", "######"});
    Tmapa& map = world.Map();
    // With the third argument true the fuse is 1 instead of the 15 of a chain, so the barrel goes
    // off in the very next Update.
    map.TriggerObject(2, 1, true, false);
    EXPECT_EQ(map.Cell(2, 1).Fuse, 1);
    map.Update();
    EXPECT_EQ(map.Cell(2, 1).Object, moNone);
    EXPECT_EQ(map.Cell(3, 1).Fuse, 14) << "lit, then counted down by the same pass";

    // Update walks a row from left to right. Here the right barrel explodes after the left one has
    // been visited, so the newly lit 15 stays untouched until the next tick.
    TWorldFixture reverse({"######", "#.oo.#", "######"});
    reverse.Map().TriggerObject(3, 1, true, false);
    reverse.Map().Update();
    EXPECT_EQ(reverse.Map().Cell(2, 1).Fuse, 15) << "the pass had passed it already";
}

TEST(FuseTest, ARunningFuseIsNeverLengthened)
{
    TWorldFixture world({"#o0#"});
    Tmapa& map = world.Map();
    map.TriggerObject(1, 0, false, false);
    map.Cell(1, 0).Fuse = 7;
    // A chain fuse would be 15, longer than the 7 still running, so the whole request is ignored,
    // including the credit to the player. Only a shorter fuse replaces both the time and the
    // credit.
    map.TriggerObject(1, 0, false, true);
    EXPECT_EQ(map.Cell(1, 0).Fuse, 7);
    EXPECT_FALSE(map.Cell(1, 0).FuseByPlayer);
    map.TriggerObject(1, 0, true, true); // shortened to the next tick
    EXPECT_EQ(map.Cell(1, 0).Fuse, 1);
    EXPECT_TRUE(map.Cell(1, 0).FuseByPlayer);
    map.TriggerObject(2, 0, false, false);
    EXPECT_EQ(map.Cell(2, 0).Fuse, 30);
}

TEST(BuildingTest, DestroyedBuildingsExplodeAfterTheirFuseAndAreRecounted)
{
    TWorldFixture world({
        "#########",
        "#.0...0.#",
        "#.......#",
        "#...1...#",
        "#########",
    });
    TGra& game = world.Game();
    Tmapa& map = world.Map();
    game.Stage->DefendBuildings = true;
    game.Stage->DestroyBuildings = true;

    // The digit on the map is the building's team and its index in BuildingCounts. Losing its last
    // points only lights a fuse of 30; the building is removed when that runs out.
    map.DamageCell(2, 1, 60, true);
    EXPECT_EQ(game.ScreenInfo->AlarmTicks, 100) << "an own building under attack";
    EXPECT_EQ(map.Cell(2, 1).HitPoints, 0);
    EXPECT_EQ(map.Cell(2, 1).Fuse, 30);
    for (int tick = 0; tick < 29; ++tick)
        map.Update();
    EXPECT_EQ(map.Cell(2, 1).Object, moBuilding);
    EXPECT_EQ(map.BuildingCounts[0], 2) << "counts as intact until it explodes";
    // This is the thirtieth tick: the building explodes and the same Update recounts, so the
    // message already says 1 left out of 2.
    map.Update();
    EXPECT_EQ(map.Cell(2, 1).Object, moNone);
    EXPECT_EQ(map.BuildingCounts[0], 1);
    EXPECT_EQ(game.Score, 0) << "no credit for an own building";
    ASSERT_NE(game.Info, nullptr);
    EXPECT_EQ(game.Info->Text, "BUILDING DESTROYED! 1 LEFT");
    EXPECT_EQ(game.Info->Total, 250);
    EXPECT_GE(ParticlesByKind(game)[pkBurningDebris], 6);

    map.DamageCell(4, 3, 50, true);
    for (int tick = 0; tick < 30; ++tick)
        map.Update();
    EXPECT_EQ(map.BuildingCounts[1], 0);
    EXPECT_EQ(game.Score, 200);
    EXPECT_EQ(game.Info->Text, "ALL OF ENEMY BUILDINGS ARE DESTROYED!");

    // The last own building falls to someone other than the player, which makes no difference to
    // the message: it depends on the count reaching 0 and on the stage's objective.
    map.DamageCell(6, 1, 50, false);
    for (int tick = 0; tick < 30; ++tick)
        map.Update();
    EXPECT_EQ(game.Info->Text, "ALL OF DEFENDED BUILDINGS ARE DESTROYED!\rMISSION FAILED.");
    EXPECT_EQ(game.Info->Total, 300);
}

// Buildings of a stage without building objectives go without alarm or
// message, the own ones and the enemy's last one alike.
TEST(BuildingTest, WithoutTheirObjectiveLostBuildingsAreNotAnnounced)
{
    TWorldFixture world({"#####", "#0.1#", "#####"});
    TGra& game = world.Game();
    Tmapa& map = world.Map();
    map.DamageCell(1, 1, 60, true);
    map.DamageCell(3, 1, 60, true);
    EXPECT_EQ(game.ScreenInfo->AlarmTicks, 0);
    for (int tick = 0; tick < 30; ++tick)
        map.Update();
    EXPECT_EQ(map.BuildingCounts, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(game.Info, nullptr);
}

TEST(BuildingTest, BuildingsOfUnknownTeamsCountForNobody)
{
    TWorldFixture world({"#0..#"}, 2);
    // The world has two teams, so 7 and -1 both lie outside BuildingCounts. The recount must check
    // the team before using it as an index.
    world.Map().SetObject(2, 0, moBuilding, 7);
    world.Map().SetObject(3, 0, moBuilding, -1);
    world.Map().Update();
    EXPECT_EQ(world.Map().BuildingCounts, (std::vector<int32_t>{1, 0}));
}

TEST(LightTest, AFlashFallsOffWithDistanceAndStopsAtWalls)
{
    TWorldFixture world({
        ".........",
        ".........",
        ".........",
        ".........",
        "..#..#...",
        ".........",
        ".........",
        ".........",
        ".........",
    });
    Tmapa& map = world.Map();
    map.AddLight(4, 4, 4, 0.01);
    auto light = [&map](int32_t x, int32_t y) { return map.Cell(x, y).Light; };

    EXPECT_DOUBLE_EQ(light(4, 4), 0.7) << "centre";
    // Open cells get 0.7 * (radius - distance) / radius, here 0.7 * (4 - 2) / 4 = 0.35. A wall's
    // own share lacks the factor 0.7, so the wall at distance 1 gets 3 / 4 = 0.75.
    EXPECT_DOUBLE_EQ(light(4, 2), 0.7 * 0.5) << "open, two cells up";
    EXPECT_DOUBLE_EQ(light(5, 4), 0.75) << "wall beside the centre: only the wall share";
    EXPECT_DOUBLE_EQ(light(2, 4), 0.7 * 0.5 + 0.5) << "wall behind an open cell: both shares";
    EXPECT_DOUBLE_EQ(light(1, 4), 0.0) << "in the wall's shadow";
    EXPECT_DOUBLE_EQ(light(6, 4), 0.0) << "in the wall's shadow";
    EXPECT_DOUBLE_EQ(light(5, 5), 0.7 * (4 - std::sqrt(2.0)) / 4) << "a diagonal is lit once";
    EXPECT_DOUBLE_EQ(light(6, 5), 0.7 * (4 - std::sqrt(5.0)) / 4);
    EXPECT_DOUBLE_EQ(light(4, 0), 0.0) << "at the radius";
    EXPECT_DOUBLE_EQ(map.Cell(4, 0).LightDecay, 0.01) << "the decay is set even without light";
    EXPECT_DOUBLE_EQ(map.Cell(1, 4).LightDecay, 0.0) << "no ray reaches the shadow";

    // The second flash adds 0.7 to the 0.7 already there and is cut to 1. Its decay of 0.3
    // replaces the old 0.01, so the ticks give 0.7, 0.4, 0.1 and then 0 instead of -0.2.
    map.AddLight(4, 4, 4, 0.3);
    EXPECT_DOUBLE_EQ(light(4, 4), 1.0) << "never above 1";
    map.Update();
    EXPECT_DOUBLE_EQ(light(4, 4), 0.7);
    map.Update();
    map.Update();
    map.Update();
    EXPECT_DOUBLE_EQ(light(4, 4), 0.0) << "never below 0";
}
