// What the world step places by itself over many ticks: the player's new
// tank, random items up to the stage's cap, gold one unit at a time and the
// boss stage's repairs. The fixture seeds the generator, so every run plays
// the same ticks.
#include "Item.h"
#include "Tank.h"
#include "game/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kYard = {
    "#########", "#.......#", "#.......#", "#...b...#", "#.......#", "#########",
};

TEST(WorldStep, ThePlayerGetsANewTankOnlyWhileLivesAreLeft)
{
    TWorldFixture world(kYard);
    TGra& game = world.Game();
    game.Lives = 1;
    for (int32_t tick = 0; tick < 1000 && !game.Player->Tank; ++tick)
        game.UpdateWorld();
    ASSERT_NE(game.Player->Tank, nullptr);
    EXPECT_EQ(game.Player->Tank->CellX(), 4);
    EXPECT_EQ(game.Player->Tank->CellY(), 3);

    // Forced: through the protection of a tank still rising.
    game.Player->Tank->Damage(1, false, true);
    EXPECT_EQ(game.Lives, 0);
    for (int32_t tick = 0; tick < 1000; ++tick)
        game.UpdateWorld();
    EXPECT_EQ(game.Player->Tank, nullptr);
    EXPECT_EQ(game.Tanks.Count(), 0);
    EXPECT_EQ(game.Lives, 0);
    EXPECT_TRUE(game.IsGameOver());
}

// Items other than gold stop at the stage's cap. Gold comes only while no
// gold lies on the map or is carried, one unit at a time, until the stage
// has placed all it has; here each unit is picked up after ten seconds.
TEST(WorldStep, ItemsKeepToTheCapAndGoldComesOneAtATime)
{
    struct Case {
        const char* Name;
        bool Boss;
        int32_t GoldToPlace;
    };
    for (const Case& c : {Case{"stage with gold", false, 4}, Case{"boss stage", true, 0}}) {
        SCOPED_TRACE(c.Name);
        TWorldFixture world(kYard);
        TGra& game = world.Game();
        TEtap& stage = *game.Stage;
        stage.Boss = c.Boss;
        stage.MaxItems = 3;
        stage.GoldToPlace = c.GoldToPlace;
        game.Lives = 0; // no tank to take anything

        int32_t mostItems = 0;
        int32_t goldAge = 0;
        for (int32_t tick = 0; tick < 20000; ++tick) {
            game.UpdateWorld();
            const int32_t items = CountItemsExceptGold();
            ASSERT_LE(items, 3) << "tick " << tick;
            ASSERT_LE(CountGold(false), 1) << "tick " << tick;
            mostItems = std::max(mostItems, items);
            for (int32_t i = 0; i < game.Items.Count(); ++i)
                if (game.Items[i]->Kind == ikGold && game.Items[i]->State == 0 && ++goldAge == 600) {
                    game.Items[i]->Take(false);
                    goldAge = 0;
                }
        }
        EXPECT_EQ(mostItems, 3);
        EXPECT_EQ(stage.GoldToPlace, 0);
    }
}

// A boss stage brings repair items, small and big, about once in 50 ticks;
// the random items of any kind are six times rarer. Items are cleared after
// every tick, so no cap holds them back.
TEST(WorldStep, ABossStageBringsRepairItems)
{
    TWorldFixture world(kYard);
    TGra& game = world.Game();
    game.Stage->Boss = true;
    game.Stage->MaxItems = 5;
    game.Lives = 0;
    int32_t kinds[ikWeaponLast + 1] = {};
    for (int32_t tick = 0; tick < 20000; ++tick) {
        game.UpdateWorld();
        for (int32_t i = 0; i < game.Items.Count(); ++i)
            ++kinds[game.Items[i]->Kind];
        game.Items.Clear();
    }
    int32_t others = 0;
    for (int32_t kind = ikSpeed; kind <= ikWeaponLast; ++kind)
        others += kinds[kind];
    EXPECT_EQ(kinds[ikGold], 0);
    EXPECT_GT(kinds[ikRepairSmall], 150);
    EXPECT_GT(kinds[ikRepairBig], 150);
    EXPECT_GT(others, 0);
    EXPECT_LT(others, (kinds[ikRepairSmall] + kinds[ikRepairBig]) / 4);
}

} // namespace
