#include "TitleScreen.h"

#include "Game.h"
#include "Globals.h"
#include "KeyBindings.h"
#include "MapSets.h"
#include "PowerInput.h"
#include "Profile.h"
#include "SettingsStore.h"
#include "game/GameFlowFixture.h"
#include "support/ScriptedKeyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TTitleScreenFixture : ::testing::Test {
    TScriptedKeyboard kb;
    TPowerInput input;

    void SetUp() override
    {
        Config = std::make_unique<TConfig>("unused.cfg", "");
        SetDefaultKeys();
        input.Initialize(&kb);
        SetActionKeyboard(&input);
        MapSets.clear();
        MapSets.push_back(TMapSet{"ten", "zrvkmap", "ten", 10, {}});
        MapSets.push_back(TMapSet{"three", "zrvkmap", "three", 3, {}});
        MapSets.push_back(TMapSet{"", "", "[RANDOM LEVELS]", 999, {}});
        NewPlayerProfile();
        Winieta = std::make_unique<TWinieta>();
    }
    void TearDown() override
    {
        Winieta.reset();
        Profil.reset();
        MapSets.clear();
        SetActionKeyboard(nullptr);
        Config.reset();
    }

    // One menu step with the action's key pressed in it.
    void Press(int action)
    {
        kb.Held[static_cast<size_t>(KeyBindings[0][action])] = true;
        input.Update();
        Winieta->Update();
        kb.Held[static_cast<size_t>(KeyBindings[0][action])] = false;
        input.Update();
    }
};

} // namespace

TEST_F(TTitleScreenFixture, CursorWrapsAroundEachPage)
{
    EXPECT_EQ(Winieta->Cursor, miStart);
    Press(gaUp);
    Press(gaUp);
    EXPECT_EQ(Winieta->Cursor, miExit);
    Press(gaDown);
    EXPECT_EQ(Winieta->Cursor, miMapSet);

    Winieta->Cursor = miOptions;
    Press(gaShoot);
    EXPECT_EQ(Winieta->Page, mpOptions);
    EXPECT_EQ(Winieta->Cursor, oiSoundVolume);
    Press(gaUp);
    EXPECT_EQ(Winieta->Cursor, oiReturnToMenu);
    Press(gaShoot);
    EXPECT_EQ(Winieta->Page, mpMain);
    EXPECT_EQ(Winieta->Cursor, miOptions);
}

TEST_F(TTitleScreenFixture, VolumesStepByTwoWithinTheirRange)
{
    Winieta->Page = mpOptions;
    Winieta->Cursor = oiSoundVolume;
    Press(gaRight); // a missing key reads 25
    EXPECT_EQ(Config->ReadInteger("Sound", "SoundVolume", -1), 25);

    std::vector<int> down;
    for (int i = 0; i < 14; ++i) {
        Press(gaLeft);
        down.push_back(Config->ReadInteger("Sound", "SoundVolume", -1));
    }
    EXPECT_EQ(down, (std::vector<int>{23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1, 0, 0}));

    std::vector<int> up;
    for (int i = 0; i < 13; ++i) {
        Press(gaRight);
        up.push_back(Config->ReadInteger("Sound", "SoundVolume", -1));
    }
    EXPECT_EQ(up, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 25}));

    Winieta->Cursor = oiMusicVolume;
    Press(gaLeft);
    EXPECT_EQ(Config->ReadInteger("Sound", "MusicVolume", -1), 23);
    EXPECT_EQ(Config->ReadInteger("Sound", "SoundVolume", -1), 25);
}

TEST_F(TTitleScreenFixture, StartingLevelCyclesWithinTheReachedLevelsAndTheSet)
{
    struct Case {
        int maxLevel, from, action;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {3, 1, gaRight, {2, 3, 1}},
        {3, 1, gaLeft, {3, 2, 1}},
        {12, 9, gaRight, {10, 1}},
        {12, 1, gaLeft, {10}}, // 12 is beyond the set's 10 stages
    };
    for (const Case& c : cases) {
        Profil->MaxLevel = c.maxLevel;
        Profil->StartingLevel = c.from;
        Winieta->Cursor = miStart;
        std::vector<int> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Press(c.action);
            seen.push_back(Profil->StartingLevel);
        }
        EXPECT_EQ(seen, c.expected) << "max " << c.maxLevel << " from " << c.from;
    }
}

TEST_F(TTitleScreenFixture, StartingLevelIsClampedToTheSetAndTheReachedLevel)
{
    struct Case {
        int setIndex, maxLevel, startingLevel, expected;
    };
    const std::vector<Case> cases = {
        {0, 12, 11, 10}, // beyond the set's 10 stages
        {1, 12, 9, 3},   // a set of 3
        {0, 4, 9, 4},    // beyond the highest level reached
        {0, 0, 0, 1},    // never below 1
        {2, 50, 40, 40}, // the random set has 999
    };
    for (const Case& c : cases) {
        Profil->MapSetIndex = c.setIndex;
        Profil->MaxLevel = c.maxLevel;
        Profil->StartingLevel = c.startingLevel;
        ClampStartingLevel();
        EXPECT_EQ(Profil->StartingLevel, c.expected) << c.setIndex << " " << c.maxLevel << " " << c.startingLevel;
    }
    Profil->MapSetIndex = 7; // no such set: no stages
    Profil->StartingLevel = 5;
    ClampStartingLevel();
    EXPECT_EQ(Profil->StartingLevel, 1);
}

TEST_F(TTitleScreenFixture, StartNeedsTheExperienceOfEveryChosenPart)
{
    struct Case {
        int64_t experience;
        int techLevel, weapon, model;
        bool canStart;
    };
    const std::vector<Case> cases = {
        {0, 6, 0, 0, true},
        {0, 7, 0, 0, false},          // tech level 7 costs 4000
        {4000, 7, 0, 0, true},
        {9999, 6, 1, 0, false},       // DOUBLE GUN costs 10000
        {10000, 6, 1, 1, true},       // and so does STRONGER
        {99999, 6, 0, 4, false},      // FLYING costs 100000
        {3000000000LL, 17, 3, 4, true}, // beyond 32 bits
    };
    for (const Case& c : cases) {
        Profil->Experience = c.experience;
        Profil->TechLevel = c.techLevel;
        Profil->Weapon = c.weapon;
        Profil->Model = c.model;
        Winieta->Update();
        EXPECT_EQ(Winieta->CanStart, c.canStart) << c.experience << " " << c.techLevel << " " << c.weapon << " "
                                                 << c.model;
    }
}

TEST_F(TTitleScreenFixture, TankChoicesWrapAround)
{
    Winieta->Cursor = miTechLevel;
    Profil->TechLevel = 17;
    Press(gaRight);
    EXPECT_EQ(Profil->TechLevel, 6);
    Press(gaLeft);
    EXPECT_EQ(Profil->TechLevel, 17);
    Winieta->Cursor = miWeaponType;
    Press(gaLeft);
    EXPECT_EQ(Profil->Weapon, 3);
    Winieta->Cursor = miTankModel;
    Press(gaLeft);
    EXPECT_EQ(Profil->Model, 4);
    Press(gaRight);
    EXPECT_EQ(Profil->Model, 0);
}

TEST_F(TTitleScreenFixture, CreditPagesLastByTheirTextLength)
{
    EXPECT_EQ(Winieta->CreditDuration(), 230);
    for (int i = 0; i < 230; ++i)
        Winieta->Update();
    EXPECT_EQ(Winieta->CreditPage, 1);
    EXPECT_EQ(Winieta->CreditTicks, 0);
    const int expected =
        3 * static_cast<int>(std::string(Credits[1].first).size() + std::string(Credits[1].second).size()) + 230;
    EXPECT_EQ(Winieta->CreditDuration(), expected);
}

TEST_F(TTitleScreenFixture, BetweenStagesTheSetAndLevelStayAndExitEndsTheGame)
{
    TGra game;
    Gra = &game;
    game.InMenu = true;
    Profil->MaxLevel = 5;
    Winieta->Cursor = miMapSet;
    Press(gaRight);
    EXPECT_EQ(Profil->MapSetIndex, 0);
    Winieta->Cursor = miStart;
    Press(gaRight);
    EXPECT_EQ(Profil->StartingLevel, 1);

    Press(gaShoot); // "NEXT"
    EXPECT_FALSE(game.InMenu);

    game.InMenu = true;
    Winieta->Cursor = miExit;
    Press(gaShoot);
    EXPECT_TRUE(game.Ended);
    EXPECT_FALSE(game.InMenu);
    EXPECT_EQ(Winieta->Cursor, miStart);
    Gra = nullptr;
}

TEST(VolumeBar, FillsOneMarkPerStep)
{
    EXPECT_EQ(VolumeBar(25), std::string(20, '#'));
    EXPECT_EQ(VolumeBar(24), std::string(20, '#'));
    EXPECT_EQ(VolumeBar(13), std::string(10, '#') + std::string(10, '-'));
    EXPECT_EQ(VolumeBar(12), std::string(10, '#') + std::string(10, '-'));
    EXPECT_EQ(VolumeBar(1), std::string(20, '-'));
}
