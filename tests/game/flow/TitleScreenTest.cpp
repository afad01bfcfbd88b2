/*
 * Runs the title screen's menu without drawing it: scripted key presses go through TPowerInput
 * into TWinieta::Update, and the tests read the outcome from the globals Profil, Config, Gra and
 * InfoScreen. The layout tests call MenuLayout() instead and compare the texts, places and colours
 * it returns. The screen takes its input from those globals, so the fixture rebuilds them before
 * each test and clears them afterwards. A test that points Gra at a local TGra has to set it back
 * to null before it returns, because TearDown calls FreeGame().
 */
#include "TitleScreen.h"

#include "Game.h"
#include "Globals.h"
#include "KeyBindings.h"
#include "MapSets.h"
#include "PowerInput.h"
#include "Profile.h"
#include "SettingsStore.h"
#include "InfoScreen.h"
#include "Map.h"
#include "game/GameFlowFixture.h"
#include "game/OverlayLayoutExpectations.h"
#include "support/ScriptedKeyboard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The keyboard and the input are members because the global action keyboard points at them for the
// whole test; TearDown takes that pointer back before they are destroyed.
struct TTitleScreenFixture : ::testing::Test {
    TTempFolder folder; // a game's end saves the settings
    TScriptedKeyboard kb;
    TPowerInput input;

    void SetUp() override
    {
        Config = std::make_unique<TConfig>("unused.cfg", "");
        // Press() looks its key up in KeyBindings, so the bindings have to be filled before the
        // first press.
        SetDefaultKeys();
        input.Initialize(&kb);
        SetActionKeyboard(&input);
        MapSets.clear();
        // The tests count on this order and these sizes: index 0 has 10 levels, index 1 has 3 and
        // index 2, the random set, has 999. The stage lists start empty, so no stage title shows
        // unless a test adds some.
        MapSets.push_back(TMapSet{"ten", "zrvkmap", "ten", 10, {}});
        MapSets.push_back(TMapSet{"three", "zrvkmap", "three", 3, {}});
        MapSets.push_back(TMapSet{"", "", "[RANDOM LEVELS]", 999, {}});
        NewPlayerProfile();
        Winieta = std::make_unique<TWinieta>();
    }
    void TearDown() override
    {
        // Frees the game that a test may have started from the menu, while the profile, the map
        // sets and the settings still exist.
        FreeGame();
        InfoScreen.reset();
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
        // The release has to reach the input as well. Without this second update, two presses of
        // the same action in a row would look like one key held down.
        input.Update();
    }
};

} // namespace

TEST_F(TTitleScreenFixture, CursorWrapsAroundEachPage)
{
    // The start item is the second row, so the first Up reaches the map set at the top and the
    // second wraps round to the exit at the bottom.
    EXPECT_EQ(Winieta->Cursor, miStart);
    Press(gaUp);
    Press(gaUp);
    EXPECT_EQ(Winieta->Cursor, miExit);
    Press(gaDown);
    EXPECT_EQ(Winieta->Cursor, miMapSet);

    // Opening the options puts the cursor on their first row, and returning puts it back on the
    // item that opened them, not on the start item.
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
    // The default of -1 tells a stored value from a missing one: reading 25 here means that the
    // press wrote the volume, although it already stood at its upper end.
    EXPECT_EQ(Config->ReadInteger("Sound", "SoundVolume", -1), 25);

    std::vector<int> down;
    // Twelve presses lead from 25 down to 1, the thirteenth would give -1 and is held at 0, and
    // the fourteenth stays there. On the way back up the values are even, until 24 + 2 is held at
    // 25.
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

    // The two volumes have separate keys: music steps from its own default of 25 to 23 and leaves
    // the sound volume as it was.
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
    // The level wraps between 1 and the smaller of MaxLevel and the set's level count. With
    // MaxLevel 12 in the set of 10, Right goes from 9 to 10 and then to 1, and Left from 1 goes to
    // 10. As many presses are made as there are expected values.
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
    // The level is cut to the smaller of the two limits, and the lower bound of 1 wins over both.
    // For set 1, MaxLevel 12 and level 9, the limits are 3 and 12, which leaves 3; with MaxLevel 0
    // the result is still 1.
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
    // An index past the three sets must not be used to read the list; it counts as a limit of 0,
    // and the lower bound then gives 1.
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
    // Each part is compared with the whole experience and the prices are not added up: 10000 is
    // enough for a weapon and a model that cost 10000 each. The last row exceeds 2147483647, so
    // cutting it to a signed 32-bit number would turn it negative and refuse the start.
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
        // No key is pressed: a plain Update has to refresh CanStart from the profile.
        Winieta->Update();
        EXPECT_EQ(Winieta->CanStart, c.canStart) << c.experience << " " << c.techLevel << " " << c.weapon << " "
                                                 << c.model;
    }
}

TEST_F(TTitleScreenFixture, LeftAndRightStepEachChoiceAroundItsRange)
{
    struct Case {
        int item, action;
        bool gameWaiting;
        // A pointer to the profile's member lets one table cover four different fields.
        int32_t TProfil::*field;
        int32_t from, to;
    };
    // The ranges are 6 to 17 for the tech level, 0 to 3 for the weapon and 0 to 4 for the model.
    // The map set's range follows the list, here 0 to 2. Rows whose from and to are equal expect
    // the press to be ignored.
    const std::vector<Case> cases = {
        {miTechLevel, gaRight, false, &TProfil::TechLevel, 6, 7},
        {miTechLevel, gaRight, false, &TProfil::TechLevel, 16, 17},
        {miTechLevel, gaRight, false, &TProfil::TechLevel, 17, 6},
        {miTechLevel, gaLeft, false, &TProfil::TechLevel, 7, 6},
        {miTechLevel, gaLeft, false, &TProfil::TechLevel, 6, 17},
        {miWeaponType, gaRight, false, &TProfil::Weapon, 2, 3},
        {miWeaponType, gaRight, false, &TProfil::Weapon, 3, 0},
        {miWeaponType, gaLeft, false, &TProfil::Weapon, 1, 0},
        {miWeaponType, gaLeft, false, &TProfil::Weapon, 0, 3},
        {miTankModel, gaRight, false, &TProfil::Model, 3, 4},
        {miTankModel, gaRight, false, &TProfil::Model, 4, 0},
        {miTankModel, gaLeft, false, &TProfil::Model, 1, 0},
        {miTankModel, gaLeft, false, &TProfil::Model, 0, 4},
        // The tank can be changed between stages too.
        {miWeaponType, gaRight, true, &TProfil::Weapon, 2, 3},
        {miTankModel, gaLeft, true, &TProfil::Model, 0, 4},
        {miMapSet, gaRight, false, &TProfil::MapSetIndex, 1, 2},
        {miMapSet, gaRight, false, &TProfil::MapSetIndex, 2, 0},
        {miMapSet, gaLeft, false, &TProfil::MapSetIndex, 2, 1},
        {miMapSet, gaLeft, false, &TProfil::MapSetIndex, 0, 2},
        // Between stages the set is the running game's.
        {miMapSet, gaRight, true, &TProfil::MapSetIndex, 1, 1},
        {miMapSet, gaLeft, true, &TProfil::MapSetIndex, 1, 1},
    };
    TGra game;
    for (const Case& c : cases) {
        Gra = c.gameWaiting ? &game : nullptr;
        Winieta->Cursor = c.item;
        (*Profil).*c.field = c.from;
        Press(c.action);
        EXPECT_EQ((*Profil).*c.field, c.to) << "item " << c.item << (c.action == gaRight ? " Right" : " Left")
                                          << " from " << c.from << (c.gameWaiting ? " between stages" : "");
    }
    // The game is a local object, so the global pointer must not outlive it.
    Gra = nullptr;
}

TEST_F(TTitleScreenFixture, CreditPagesLastByTheirTextLength)
{
    // The first page lasts the bare 230 steps. A later page adds 3 steps for each character of its
    // two texts, so 20 characters would make 290. The 230th update itself turns the page and sets
    // the tick count back to 0.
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
    // Leaves room to step from level 1 to 2, so an unchanged level shows that the press was
    // ignored and not that it wrapped round a single level.
    Profil->MaxLevel = 5;
    Winieta->Cursor = miMapSet;
    Press(gaRight);
    EXPECT_EQ(Profil->MapSetIndex, 0);
    Winieta->Cursor = miStart;
    Press(gaRight);
    EXPECT_EQ(Profil->StartingLevel, 1);

    Press(gaShoot); // "NEXT"
    EXPECT_FALSE(game.InMenu);

    // The press on "NEXT" closed the menu, so it has to be opened again before the exit is tried.
    game.InMenu = true;
    Winieta->Cursor = miExit;
    Press(gaShoot);
    EXPECT_TRUE(game.Ended);
    EXPECT_FALSE(game.InMenu);
    EXPECT_EQ(Winieta->Cursor, miStart);
    Gra = nullptr;
}

TEST_F(TTitleScreenFixture, StartBeginsANewGameOnlyWhenTheChosenTankIsAffordable)
{
    // With 999 levels the set does not limit the level, and MaxLevel 4 permits 3, so the new game
    // should take the profile's level unchanged.
    Profil->MapSetIndex = 2; // the random set
    Profil->MaxLevel = 4;
    Profil->StartingLevel = 3;
    Winieta->Cursor = miStart;

    Profil->TechLevel = 7; // costs 4000
    Press(gaShoot);
    EXPECT_EQ(Gra, nullptr);

    // The very next press has to start the game, so the price check must not lag one update behind
    // the profile.
    Profil->TechLevel = 6;
    Press(gaShoot);
    ASSERT_NE(Gra, nullptr);
    EXPECT_EQ(Gra->Level, 3);
    EXPECT_EQ(Gra->LevelCount, 999);
    EXPECT_EQ(Gra->Lives, 3);
    EXPECT_FALSE(Gra->InMenu);
    ASSERT_NE(Gra->Map, nullptr);
    EXPECT_GT(Gra->Map->Width, 0) << "the first stage is loaded";
    ASSERT_NE(InfoScreen, nullptr);
    EXPECT_EQ(InfoScreen->Kind, isNextLevel);
}

// ---------------------------------------------------------------- menu layout

constexpr TColour kWhite{1, 1, 1, 1};
constexpr TColour kRed{1, 0, 0, 1};
// Selected, at a frame where the pulse stands at its middle.
constexpr TColour kSelected{0.8, 0.8, 0.8, 1};
// For a selected row whose part is out of reach, at the same point of the pulse; it matches at
// FrameCounter 0, which the layout test sets.
constexpr TColour kSelectedDisabled{1, 0.2, 0.1, 1};

TEST_F(TTitleScreenFixture, MenuLayoutOfEachPage)
{
    // Levels count from 1 and this list from 0: starting level 2 shows "Bridge", the entry at
    // index 1.
    MapSets[1].Stages = {{0, "Outpost"}, {0, "Bridge"}, {0, "Fortress"}};
    struct Case {
        const char* name;
        int page, cursor;
        bool gameWaiting;
        int64_t experience;
        int techLevel, weapon, model, setIndex, startingLevel, maxLevel;
        int soundVolume, musicVolume;
        std::vector<TExpected> lines;
    };
    // The tech level is shown less 5, so 6 reads as 1. A hint comes just before its row and gives
    // price less experience, 10000 - 4000 = 6000. One part out of reach turns the start item red
    // too, but not its level text. That text moves with the word before it: 60 + 5 * 20 = 160
    // after "start", 140 after "NEXT". The cursor mark is white except on a page's last row, where
    // it shares the row's pulsing colour.
    const std::vector<Case> cases = {
        {"a new game in a set with stage titles",
         mpMain, miStart, false, 0, 6, 0, 0, 1, 2, 3, 25, 25,
         {{"tech level: 1", 0, 60, 62, 7, kWhite},
          {"weapon type: BALL", 0, 60, 80, 7, kWhite},
          {"tank model: NORMAL", 0, 60, 98, 7, kWhite},
          {"MAP SET: three", 0, 60, 152, 7, kWhite},
          {"start", 0, 60, 134, 10, kSelected},
          {": level 2 (max:3, total: 3)", 0, 160, 134, 6, kSelected},
          {"Bridge", 0, 160, 116, 5, kSelected},
          {"options", 0, 60, 44, 7, kWhite},
          {"Exit", 0, 60, 26, 7, kWhite},
          {">", 0, 40, 134, 8, kWhite}}},
        {"between stages, a weapon out of reach",
         mpMain, miWeaponType, true, 4000, 7, 1, 0, 0, 1, 5, 25, 25,
         {{"tech level: 2", 0, 60, 62, 7, kWhite},
          {"need exp. 6000", 0, 400, 80, 5, kRed},
          {"weapon type: DOUBLE GUN", 0, 60, 80, 7, kSelectedDisabled},
          {"tank model: NORMAL", 0, 60, 98, 7, kWhite},
          {"MAP SET: ten", 0, 60, 152, 7, kRed},
          {"NEXT", 0, 60, 134, 10, kRed},
          {": level 1 (max:5, total: 10)", 0, 140, 134, 6, kWhite},
          {"options", 0, 60, 44, 7, kWhite},
          {"Exit to title", 0, 60, 26, 7, kWhite},
          {">", 0, 40, 80, 8, kWhite}}},
        {"the random set, every part out of reach, the exit selected",
         mpMain, miExit, false, 0, 8, 3, 4, 2, 7, 9, 25, 25,
         {{"need exp. 8000", 0, 400, 62, 5, kRed},
          {"tech level: 3", 0, 60, 62, 7, kRed},
          {"need exp. 75000", 0, 400, 80, 5, kRed},
          {"weapon type: LASER", 0, 60, 80, 7, kRed},
          {"need exp. 100000", 0, 400, 98, 5, kRed},
          {"tank model: FLYING", 0, 60, 98, 7, kRed},
          {"MAP SET: [RANDOM LEVELS]", 0, 60, 152, 7, kWhite},
          {"start", 0, 60, 134, 10, kRed},
          {": level 7 (max:9, total: 999)", 0, 160, 134, 6, kWhite},
          {"options", 0, 60, 44, 7, kWhite},
          {"Exit", 0, 60, 26, 7, kSelected},
          {">", 0, 40, 26, 8, kSelected}}},
        {"options",
         mpOptions, oiMusicVolume, false, 0, 6, 0, 0, 0, 1, 1, 13, 0,
         {{"SOUND VOLUME: ##########----------", 0, 60, 150, 7, kWhite},
          {"MUSIC VOLUME: --------------------", 0, 60, 130, 7, kSelected},
          {"RETURN TO MENU", 0, 60, 110, 7, kWhite},
          {">", 0, 40, 130, 8, kWhite}}},
        {"options, full volumes, the return selected",
         mpOptions, oiReturnToMenu, true, 0, 6, 0, 0, 0, 1, 1, 25, 24,
         {{"SOUND VOLUME: ####################", 0, 60, 150, 7, kWhite},
          {"MUSIC VOLUME: ####################", 0, 60, 130, 7, kWhite},
          {"RETURN TO MENU", 0, 60, 110, 7, kSelected},
          {">", 0, 40, 110, 8, kSelected}}},
    };
    TGra game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gra = c.gameWaiting ? &game : nullptr;
        Profil->Experience = c.experience;
        Profil->TechLevel = c.techLevel;
        Profil->Weapon = c.weapon;
        Profil->Model = c.model;
        Profil->MapSetIndex = c.setIndex;
        Profil->StartingLevel = c.startingLevel;
        Profil->MaxLevel = c.maxLevel;
        Config->WriteInteger("Sound", "SoundVolume", c.soundVolume);
        Config->WriteInteger("Sound", "MusicVolume", c.musicVolume);
        // MenuLayout() reads CanStart, which this update computes. Page, cursor and frame counter
        // are set afterwards, so nothing the update does to them can reach the layout.
        Winieta->Update(); // refreshes what the start needs
        Winieta->Page = c.page;
        Winieta->Cursor = c.cursor;
        FrameCounter = 0;
        ExpectLayout(Winieta->MenuLayout(), c.lines);
    }
    Gra = nullptr;
}

TEST_F(TTitleScreenFixture, PriceHintsShowOnlyWhatIsStillMissing)
{
    struct Case {
        int64_t experience;
        int techLevel, weapon, model;
        std::vector<std::pair<std::string, double>> hints; // text and row
    };
    // Each hint is worked out for its own part: with 9999, weapon and model both lack 1. In the
    // last row the weapon's price of 50000 leaves 25000 missing, while tech level and model are
    // covered and give no hint.
    const std::vector<Case> cases = {
        {4000, 7, 0, 0, {}}, // the price reached exactly
        {3999, 7, 0, 0, {{"need exp. 1", 62}}},
        {10000, 6, 1, 1, {}},
        {9999, 6, 1, 1, {{"need exp. 1", 80}, {"need exp. 1", 98}}},
        {25000, 11, 2, 2, {{"need exp. 25000", 80}}},
    };
    for (const Case& c : cases) {
        Profil->Experience = c.experience;
        Profil->TechLevel = c.techLevel;
        Profil->Weapon = c.weapon;
        Profil->Model = c.model;
        std::vector<std::pair<std::string, double>> hints;
        // No update runs before this, so the hints have to come straight from the profile. The
        // search is tied to position 0 and picks just the lines that begin with the hint's words.
        for (const TOverlayText& line : Winieta->MenuLayout())
            if (line.Text.rfind("need exp.", 0) == 0)
                hints.emplace_back(line.Text, line.Y);
        EXPECT_EQ(hints, c.hints) << c.experience << " " << c.techLevel << " " << c.weapon << " " << c.model;
    }
}

TEST_F(TTitleScreenFixture, CursorMarkStandsAtTheSelectedRow)
{
    struct Case {
        int page;
        std::vector<double> rows; // by cursor position
    };
    // Cursor positions count from 0 at the top row downwards, so the index into each list is the
    // cursor value and the list's length is the number of rows on the page.
    const std::vector<Case> cases = {
        // No row between the start item and the tank model: the start
        // item's stage title takes that line.
        {mpMain, {152, 134, 98, 80, 62, 44, 26}},
        {mpOptions, {150, 130, 110}},
    };
    for (const Case& c : cases) {
        Winieta->Page = c.page;
        std::vector<double> rows;
        for (int cursor = 0; cursor < static_cast<int>(c.rows.size()); ++cursor) {
            Winieta->Cursor = cursor;
            const std::vector<TOverlayText> lines = Winieta->MenuLayout();
            // Calling back() on an empty list is undefined, so the test stops here if there are no
            // lines. The mark is expected as the last line, after the rows.
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().Text, ">");
            EXPECT_DOUBLE_EQ(lines.back().X, 40);
            rows.push_back(lines.back().Y);
        }
        EXPECT_EQ(rows, c.rows) << "page " << c.page;
    }
}

TEST(VolumeBar, FillsOneMarkPerStep)
{
    // Twenty marks stand for volumes up to 25. As the menu steps by two, an odd volume shows the
    // same bar as the even one below it: 25 and 24 fill it, 13 and 12 fill half, and 1 leaves it
    // empty.
    EXPECT_EQ(VolumeBar(25), std::string(20, '#'));
    EXPECT_EQ(VolumeBar(24), std::string(20, '#'));
    EXPECT_EQ(VolumeBar(13), std::string(10, '#') + std::string(10, '-'));
    EXPECT_EQ(VolumeBar(12), std::string(10, '#') + std::string(10, '-'));
    EXPECT_EQ(VolumeBar(1), std::string(20, '-'));
}
