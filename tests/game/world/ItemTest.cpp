// Items: what taking them does, where they are placed, and the questions
// the world asks about them.
#include "Item.h"
#include "Tank.h"
#include "game/GeneratorSeeds.h"
#include "game/WorldFixture.h"
#include "game/WorldSounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Worlds of a few cells are filled with tanks and items, and single calls such as Update, Take,
// SpawnItem or FindNearestItem are then checked one at a time. The game's lists own what is added
// to them, and the helpers hand back plain pointers for the cases to watch. Items are either put
// straight into the list, or placed through the spawning functions when the placing rules are what
// is checked. Tables of cases run the same steps over many kinds and maps. Sounds, the player's
// tank and RandSeed are shared state that a case sets up before the call it examines.
TCzolg* AddTank(TWorldFixture& world, int32_t x, int32_t y, int32_t team)
{
    TCzolg* tank = world.Game().Tanks.Add(std::make_unique<TCzolg>(x, y, &world.Map(), 1, 0, 0, 0));
    tank->Team = team;
    return tank;
}

// Constructs the item directly instead of going through SpawnItem, so it stays on the given cell,
// is never refused and may have a kind the game does not know. The list owns it, and the pointer
// is good until the item is deleted from the list.
TPrzedmiot* AddItem(TWorldFixture& world, int32_t x, int32_t y, int32_t kind)
{
    return world.Game().Items.Add(std::make_unique<TPrzedmiot>(x, y, &world.Map(), kind));
}

} // namespace

struct EffectCase {
    // GoogleTest builds the case's name from this, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char* Name;
    int32_t Kind;
    bool PlayersTank;
    // Puts the tank into the state the case needs before the item sees it. It may be empty, as may
    // Check, and both are tested before the call because calling an empty std::function throws.
    std::function<void(TCzolg&)> Before;
    bool Taken;
    // Compared only when the item is taken; refused cases carry -1 and expect no sound at all.
    int32_t Sound;
    std::function<void(const TCzolg&, const TGra&)> Check;
};

class ItemEffects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(ItemEffects, TheFirstTankOnTheCellTakesTheItemOrRefusesIt)
{
    const EffectCase& c = GetParam();
    TWorldFixture world({"...", "...", "..."});
    TWorldSounds sounds;
    TCzolg* tank = AddTank(world, 1, 1, c.PlayersTank ? 0 : 1);
    // Money pays only when the tank that takes it is the player's, so the link has to be in place
    // before the item's Update.
    if (c.PlayersTank)
        world.Game().Player->Tank = tank;
    if (c.Before)
        c.Before(*tank);
    TPrzedmiot* item = AddItem(world, 1, 1, c.Kind);

    // One Update both finds the tank on the cell and applies the effect. State turns to 1 at once,
    // while Remove waits for the following Update.
    item->Update();

    EXPECT_EQ(item->State, c.Taken ? 1 : 0);
    EXPECT_FALSE(item->Remove) << "a taken item stays for the tick of its taking";
    if (c.Taken) {
        ASSERT_EQ(sounds.Plays.size(), 1u);
        EXPECT_EQ(sounds.Plays[0].Slot, c.Sound);
        EXPECT_FLOAT_EQ(sounds.Plays[0].Position.X, 1.0f);
        EXPECT_FLOAT_EQ(sounds.Plays[0].Position.Z, 1.0f);
    } else {
        EXPECT_TRUE(sounds.Plays.empty());
    }
    if (c.Check)
        c.Check(*tank, world.Game());
    // The tank belongs to the world's list, so the player is detached from it before the world is
    // torn down.
    world.Game().Player->Tank = nullptr;
}

// The cases pair each effect with its limit. A small repair adds 60, so a tank missing 100 still
// misses 40, while a big one with only 30 missing stops at MaxStrength. Grenades go from 8 to 9
// and no further. A tank that cannot gain anything leaves the item lying, and kinds on either side
// of the known range are never taken.
INSTANTIATE_TEST_SUITE_P(
    Item, ItemEffects,
    ::testing::Values(
        EffectCase{"SmallRepair", ikRepairSmall, false, [](TCzolg& t) { t.Strength = t.MaxStrength - 100; }, true,
                   sndPickup, [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.Strength, t.MaxStrength - 40); }},
        EffectCase{"BigRepairUpToFull", ikRepairBig, false, [](TCzolg& t) { t.Strength = t.MaxStrength - 30; }, true,
                   sndPickup, [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.Strength, t.MaxStrength); }},
        EffectCase{"RepairRefusedAtFullStrength", ikRepairSmall, false, nullptr, false, -1,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.Strength, t.MaxStrength); }},
        EffectCase{"SpeedRestartsItsTimer", ikSpeed, false, [](TCzolg& t) { t.SpeedTimer = 100; }, true, sndPickup,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.SpeedTimer, 700); }},
        EffectCase{"Shield", ikShield, false, [](TCzolg& t) { t.ShieldTimer = 0; }, true, sndPickup,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.ShieldTimer, 600); }},
        EffectCase{"MoneyForThePlayer", ikMoney, true, nullptr, true, sndPickup,
                   [](const TCzolg&, const TGra& g) {
                       // RandSeed is not set for this case, so only the range can be checked. The
                       // exact amounts are pinned down by the case with chosen generator states.
                       EXPECT_GE(g.Score, 50);
                       EXPECT_LE(g.Score, 199);
                   }},
        EffectCase{"MoneyForNothingToAComputerTank", ikMoney, false, nullptr, true, sndPickup,
                   [](const TCzolg&, const TGra& g) { EXPECT_EQ(g.Score, 0); }},
        EffectCase{"GrenadesUpToNine", ikGrenades, false, [](TCzolg& t) { t.Grenades = 8; }, true, sndPickup,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.Grenades, 9); }},
        EffectCase{"GrenadesRefusedAtNine", ikGrenades, false, [](TCzolg& t) { t.Grenades = 9; }, false, -1,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.Grenades, 9); }},
        EffectCase{"GoldForThePlayer", ikGold, true, nullptr, true, sndPickupGold,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.Gold, 1); }},
        EffectCase{"GoldRefusedToAnEnemyWhenNoTeamCarries", ikGold, false, nullptr, false, -1,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.Gold, 0); }},
        EffectCase{"Power", ikPower, false, nullptr, true, sndPickup,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.PowerTimer, 800); }},
        EffectCase{"TheLastWeapon", ikWeaponLast, false, nullptr, true, sndPickupWeapon,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.Weapon, kWeaponCount - 1); }},
        EffectCase{"AnUnknownKindIsNeverTaken", ikWeaponLast + 1, false, nullptr, false, -1,
                   [](const TCzolg& t, const TGra&) { EXPECT_EQ(t.Weapon, 0); }},
        EffectCase{"ANegativeKindIsNeverTaken", -1, false, nullptr, false, -1, nullptr}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.Name); });

// Money gives the player 50 and one draw of 0 .. 149 more: 50 on the lowest
// draw, 51 from the first state that draws 1, 199 on the highest.
TEST(Item, MoneyGivesThePlayerFiftyAndADrawOfUpTo149)
{
    for (const auto& [state, amount] :
         {std::pair{0u, 50}, std::pair{LowestStateGiving(150, 1), 51}, std::pair{0xFFFFFFFFu, 199}}) {
        SCOPED_TRACE(amount);
        TWorldFixture world({"...", "...", "..."});
        world.Game().Player->Tank = AddTank(world, 1, 1, 0);
        TPrzedmiot* money = AddItem(world, 1, 1, ikMoney);
        // Seeding one step back makes the next draw arrive at the chosen state. This has to come
        // after the world, the tank and the item are built, since a draw made in between would
        // shift the result. Finding RandSeed at that state afterwards proves that a single draw
        // was made.
        RandSeed = SeedBefore(state);
        money->Update();
        EXPECT_EQ(world.Game().Score, amount);
        EXPECT_EQ(RandSeed, state) << "one draw";
        world.Game().Player->Tank = nullptr;
    }
}

TEST(Item, ARefusedItemIsTakenOnceTheTankNeedsIt)
{
    TWorldFixture world({"...", "...", "..."});
    TCzolg* tank = AddTank(world, 1, 1, 1);
    TPrzedmiot* item = AddItem(world, 1, 1, ikRepairSmall);

    item->Update();
    EXPECT_EQ(item->State, 0);

    // Missing 10 points is enough for the repair to be accepted, and the gain is cut to those 10.
    // The refusals before it must leave the item unchanged for this to work.
    tank->Strength -= 10;
    item->Update();
    EXPECT_EQ(item->State, 1);
    EXPECT_EQ(tank->Strength, tank->MaxStrength);

    item->Update();
    EXPECT_TRUE(item->Remove);
}

TEST(Item, ADeadTankTakesNothingAndADestroyedItemGoesAtOnce)
{
    TWorldFixture world({"...", "...", "..."});
    TCzolg* wreck = AddTank(world, 1, 1, 1);
    wreck->DeathTimer = 1;
    // A live tank would take a speed item even at full strength, so the refusal here can only come
    // from the running DeathTimer.
    TPrzedmiot* item = AddItem(world, 1, 1, ikSpeed);

    item->Update();
    EXPECT_EQ(item->State, 0);
    EXPECT_EQ(item->Appear, 39);

    // Passing true destroys the item: it is marked as taken and for removal in the same call,
    // without the extra tick a picked up item gets. It is still in the list at this point, so
    // ItemAt has to skip it by its state.
    item->Take(true);
    EXPECT_EQ(item->State, 1);
    EXPECT_TRUE(item->Remove);
    EXPECT_EQ(ItemAt(1, 1), nullptr) << "a taken item is no longer found on its cell";
}

TEST(Item, FreeingAnItemClearsItFromTheTanksAfterIt)
{
    TWorldFixture world({"...", "...", "..."});
    TCzolg* tank = AddTank(world, 0, 0, 1);
    TCzolg* other = AddTank(world, 2, 2, 1);
    AddItem(world, 1, 1, ikSpeed);
    tank->TargetItem = world.Game().Items[0];
    tank->HasPath = true;
    other->HasPath = true;

    // Deleting frees the item, so a tank still aiming at it would keep a dangling pointer. Its
    // path goes too because it led to that item, while the other tank, which has no such target,
    // keeps its own.
    world.Game().Items.Delete(0);

    EXPECT_EQ(tank->TargetItem, nullptr);
    EXPECT_FALSE(tank->HasPath);
    EXPECT_TRUE(other->HasPath);
}

TEST(Item, GoldIsPlacedOnlyWhileTheStageHasGoldToPlaceUnlessItIsNotCounted)
{
    TWorldFixture world({"...", "...", "..."});
    TEtap& stage = *world.Game().Stage;

    stage.GoldToPlace = 0;
    // With the fourth argument false, gold is charged to the stage. Nothing is left to place, so
    // the result is null and no item is created.
    EXPECT_EQ(SpawnItem(1, 1, ikGold, &world.Map(), false, false), nullptr);
    EXPECT_EQ(world.Game().Items.Count(), 0);

    stage.GoldToPlace = 1;
    EXPECT_NE(SpawnItem(1, 1, ikGold, &world.Map(), false, false), nullptr);
    EXPECT_EQ(stage.GoldToPlace, 0);

    // Uncounted gold ignores the empty quota and must not push it down to -1.
    EXPECT_NE(SpawnItem(0, 1, ikGold, &world.Map(), true, false), nullptr);
    EXPECT_EQ(stage.GoldToPlace, 0);

    EXPECT_NE(SpawnItem(2, 1, ikMoney, &world.Map(), false, false), nullptr);
    // The counted gold, the uncounted gold and the money make three; the refused gold left nothing
    // behind.
    EXPECT_EQ(world.Game().Items.Count(), 3);
}

struct GratingCase {
    const char* Name;
    std::vector<std::string> Rows;
    // The cell asked for, always a grating here; Cell below is where the item must end up.
    std::pair<int32_t, int32_t> Spawn;
    std::pair<int32_t, int32_t> Cell;
};

class ItemOnAGrating : public ::testing::TestWithParam<GratingCase> {};

TEST_P(ItemOnAGrating, RollsOffOntoTheFirstFloorEastSouthWestNorth)
{
    const GratingCase& c = GetParam();
    TWorldFixture world(c.Rows);
    TWorldSounds sounds;

    TPrzedmiot* item = SpawnItem(c.Spawn.first, c.Spawn.second, ikSpeed, &world.Map(), false, true);

    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->X, c.Cell.first);
    EXPECT_EQ(item->Y, c.Cell.second);
    ASSERT_EQ(sounds.Plays.size(), 1u);
    EXPECT_EQ(sounds.Plays[0].Slot, sndItemAppears);
    // The sound comes from the cell the item rolled to, not the one it was spawned on. Map columns
    // become X and map rows become Z.
    EXPECT_FLOAT_EQ(sounds.Plays[0].Position.X, static_cast<float>(c.Cell.first));
    EXPECT_FLOAT_EQ(sounds.Plays[0].Position.Z, static_cast<float>(c.Cell.second));
}

// The neighbours are tried in the order of the test's name, and the first usable floor wins.
// Barrels, buildings and crates make a floor unusable, but a mine does not. West, for example, has
// a grating to the east and a wall to the south, so the item goes to (0, 1). With no usable
// neighbour, or none inside the map, it stays on the grating.
INSTANTIATE_TEST_SUITE_P(
    Item, ItemOnAGrating,
    ::testing::Values(GratingCase{"East", {"...", ".=.", "..."}, {1, 1}, {2, 1}},
                      GratingCase{"PastTheBarrel", {"...", ".=o", "..."}, {1, 1}, {1, 2}},
                      GratingCase{"PastTheBuildingAndTheCrate", {".c.", "#=1", "..."}, {1, 1}, {1, 2}},
                      GratingCase{"OntoTheMine", {"...", ".=m", "..."}, {1, 1}, {2, 1}},
                      GratingCase{"South", {"...", ".=#", "..."}, {1, 1}, {1, 2}},
                      GratingCase{"West", {"...", ".==", ".#."}, {1, 1}, {0, 1}},
                      GratingCase{"North", {"#.#", "#=#", "###"}, {1, 1}, {1, 0}},
                      GratingCase{"NoFloorAround", {"###", "_=#", "# #"}, {1, 1}, {1, 1}},
                      GratingCase{"OffTheMapIsNoFloor", {"#=#", "###"}, {1, 0}, {1, 0}}),
    [](const ::testing::TestParamInfo<GratingCase>& info) { return std::string(info.param.Name); });

struct LostGoldCase {
    const char* Name;
    std::vector<std::string> Rows;
    std::pair<int32_t, int32_t> Tank;
    bool Flying;
    std::pair<int32_t, int32_t> Gold;
};

class GoldOfAWreck : public ::testing::TestWithParam<LostGoldCase> {};

// A ground tank carrying gold is crushed by the grating giving way under it,
// a flying one is shot down over the abyss: the gold must fall where a tank
// on the ground can still fetch it.
TEST_P(GoldOfAWreck, FallsWhereAGroundTankCanFetchIt)
{
    const LostGoldCase& c = GetParam();
    TWorldFixture world(c.Rows);
    TCzolg* tank = AddTank(world, c.Tank.first, c.Tank.second, 1);
    tank->Flying = c.Flying;
    tank->Gold = 1;

    // A grating giving way does not kill a flyer, so the flying tank is brought down by a direct
    // hit. The ground tank needs the collapse, which also removes the support under its own cell
    // before the gold is placed.
    if (c.Flying)
        tank->Damage(1, false, true);
    else
        world.Map().Explode(c.Tank.first, c.Tank.second, 0, false, 0.0);

    ASSERT_NE(tank->DeathTimer, 0);
    ASSERT_EQ(world.Game().Items.Count(), 1);
    const TPrzedmiot* gold = world.Game().Items[0];
    EXPECT_EQ(gold->Kind, ikGold);
    EXPECT_EQ(gold->CellX(), c.Gold.first);
    EXPECT_EQ(gold->CellY(), c.Gold.second);
}

// In the first map the building to the east and the barrel to the south rule out those sides,
// leaving (1, 1). In the second all four neighbours are gratings or walls, so the search must go
// beyond them to the diagonal (3, 2). In the third the cell below is void and the floor is one
// step east.
INSTANTIATE_TEST_SUITE_P(
    Item, GoldOfAWreck,
    ::testing::Values(LostGoldCase{"CrushedBesideABuildingAndABarrel", {"#####", "#.=1#", "#.o.#", "#####"},
                                   {2, 1}, false, {1, 1}},
                      LostGoldCase{"CrushedAmongGratings", {"#####", "#===#", "#==.#", "#####"}, {2, 1}, false,
                                   {3, 2}},
                      LostGoldCase{"ShotDownOverTheAbyss", {"#####", "#  .#", "#####"}, {2, 1}, true, {3, 1}}),
    [](const ::testing::TestParamInfo<LostGoldCase>& info) { return std::string(info.param.Name); });

TEST(Item, ItemsAtRandomCellsGoOnlyOnFreeFloorsAndNotOnAFullMap)
{
    TWorldFixture world({"#####", "#.#.#", "#####"});
    SpawnItemAtRandomCell(ikSpeed, &world.Map(), false);
    ASSERT_EQ(world.Game().Items.Count(), 1);
    const TPrzedmiot* first = world.Game().Items[0];
    EXPECT_EQ(world.Map().GetKind(first->CellX(), first->CellY()), ckFloor);

    SpawnItemAtRandomCell(ikSpeed, &world.Map(), false);
    ASSERT_EQ(world.Game().Items.Count(), 2);
    EXPECT_NE(world.Game().Items[1]->X, first->X);

    // The map has two floor cells, and both now hold an item. The call must give up and add
    // nothing instead of searching forever for a free one.
    SpawnItemAtRandomCell(ikSpeed, &world.Map(), false);
    EXPECT_EQ(world.Game().Items.Count(), 2);
}

// Follows the tank's path grid downhill from its cell and returns the cell
// where the values end (the goal holds 1).
std::pair<int32_t, int32_t> FollowGrid(const TCzolg& tank)
{
    int32_t x = tank.CellX();
    int32_t y = tank.CellY();
    // Each step goes to a strictly smaller value, so the walk cannot circle; the step limit is a
    // second guard. The grid is indexed by row first.
    for (int steps = 0; steps < kPathGridSize * kPathGridSize && tank.PathGrid[y][x] > 1; ++steps) {
        static constexpr int32_t kSides[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        bool moved = false;
        for (const auto& side : kSides) {
            const int32_t nx = x + side[0];
            const int32_t ny = y + side[1];
            if (nx >= 0 && ny >= 0 && nx < kPathGridSize && ny < kPathGridSize &&
                tank.PathGrid[ny][nx] < tank.PathGrid[y][x]) {
                x = nx;
                y = ny;
                moved = true;
                break;
            }
        }
        // A value above 1 with no lower neighbour is a dead end. The walk stops there, and the
        // returned cell then differs from the goal the caller compares it with.
        if (!moved)
            break;
    }
    return {x, y};
}

struct NearestCase {
    const char* Name;
    std::vector<std::pair<int32_t, int32_t>> Items; // in list order
    int32_t MaxDistance;
    int32_t Chosen;                                 // index into Items, -1 for none
};

class NearestItem : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestItem, MustBeatTheBestInStraightDistanceAndInPathLength)
{
    const NearestCase& c = GetParam();
    // The lower corridor is near in a straight line but far along the floor.
    TWorldFixture world({"##########", "#........#", "########.#", "#........#", "##########"});
    TCzolg* tank = AddTank(world, 1, 1, 1);
    std::vector<TPrzedmiot*> items;
    for (const auto& [x, y] : c.Items)
        items.push_back(AddItem(world, x, y, ikRepairBig));
    AddItem(world, 2, 1, ikGold); // nearest of all, but of another kind

    TPrzedmiot* found = FindNearestItem(tank, {ikRepairSmall, ikRepairBig}, c.MaxDistance);

    if (c.Chosen < 0) {
        EXPECT_EQ(found, nullptr);
        EXPECT_FALSE(tank->HasPath);
        return;
    }
    // Stops the case on a wrong or null result, because the lines after it read through the
    // pointer.
    ASSERT_EQ(found, items[static_cast<size_t>(c.Chosen)]);
    EXPECT_TRUE(tank->HasPath);
    EXPECT_EQ(tank->PathGrid[found->CellY()][found->CellX()], 1) << "the grid holds the chosen item's field";
    EXPECT_EQ(FollowGrid(*tank), std::make_pair(found->CellX(), found->CellY()));
}

// From (1, 1) the item at (1, 3) is 2 away in a straight line but 16 steps by way of column 8,
// while (6, 1) is 5 by either measure. A later item must win on both, so each order keeps the
// first. The unreachable (0, 0) is only about 1.4 away and must not become the best, or (6, 1)
// could never beat it.
INSTANTIATE_TEST_SUITE_P(
    Item, NearestItem,
    ::testing::Values(
        // Near in a straight line with a long way round; a later one farther
        // in a straight line is not considered even with a shorter path.
        NearestCase{"TheFirstNearInAStraightLine", {{1, 3}, {6, 1}}, 30, 0},
        // A later one nearer in a straight line but longer by path loses,
        // and its search must not leave its field in the grid.
        NearestCase{"ThePathShorterOfTheTwo", {{6, 1}, {1, 3}}, 30, 0},
        NearestCase{"TiesKeepTheEarlier", {{4, 1}, {4, 1}}, 30, 0},
        NearestCase{"NothingWithinReach", {{8, 3}}, 5, -1},
        NearestCase{"AnUnreachableOneIsSkipped", {{0, 0}, {6, 1}}, 30, 1}),
    [](const ::testing::TestParamInfo<NearestCase>& info) { return std::string(info.param.Name); });

TEST(Item, NoNearestItemLeavesThePathFlagAsItWas)
{
    TWorldFixture world({".....", ".....", "....."});
    TCzolg* tank = AddTank(world, 1, 1, 1);
    // Set beforehand so that a search clearing the flag on failure would show. With no item of the
    // wanted kind the tank's earlier path stays valid.
    tank->HasPath = true;
    EXPECT_EQ(FindNearestItem(tank, {ikGold}, 100), nullptr);
    EXPECT_TRUE(tank->HasPath);
}

TEST(Item, GoldIsCountedLyingTakenAndCarried)
{
    TWorldFixture world({".....", ".....", "....."});
    TCzolg* carrier = AddTank(world, 0, 0, 0);
    carrier->Gold = 2;
    TCzolg* wreck = AddTank(world, 4, 0, 1);
    // A negative amount must count as nothing instead of reducing the total.
    wreck->Gold = -1;
    AddItem(world, 1, 1, ikGold);
    AddItem(world, 2, 1, ikGold)->Take(false);
    AddItem(world, 3, 1, ikMoney);
    AddItem(world, 4, 1, ikWeaponLast + 3);

    // Two carried, one lying and one taken but still in the list make 4. Adding the wreck's -1
    // would give 3.
    EXPECT_EQ(CountGold(false), 4);
    EXPECT_EQ(CountGold(true), 2);
    // The money and the item of unknown kind are counted, since everything that is not gold
    // qualifies.
    EXPECT_EQ(CountItemsExceptGold(), 2);
}
