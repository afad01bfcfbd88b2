// Reading level-set files: one stage field by field, the marker scan with
// its quirk, damaged and truncated files.
#include "../data/LevelSetWriter.h"
#include "Game.h"
#include "Item.h"
#include "LevelSetFile.h"
#include "Map.h"
#include "Tank.h"
#include "game/WorldFixture.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using levelset::TCellRecord;
using levelset::TStageRecord;
using levelset::TWriter;

namespace {

// A 4 x 3 stage whose every field holds its own value. Cell (1, 1), the
// only inner cell free for a gunner, is plain floor.
TStageRecord DistinctStage()
{
    TStageRecord s;
    s.Description = "Hold the bridge";
    s.Width = 4;
    s.Height = 3;
    s.AbyssColour = {0.1, 0.2, 0.3};
    s.AbyssLevel = -1.5;
    s.Boss = true;
    s.ReturnToBase = false;
    s.KillsNeeded = 3;
    s.EnemiesToSpawn = 4;
    s.AlliesToSpawn = 5;
    s.MaxEnemiesAlive = 6;
    s.TechMin = 7;
    s.TechMax = 8;
    // The patterns are uneven, so flags read in the wrong order do not match: the models 0, 1, 0,
    // 1, 1 would read 1, 1, 0, 1, 0 when reversed.
    s.EnemyWeapons = {true, false, true, false};
    s.EnemyModels = {false, true, false, true, true};
    s.MaxAlliesAlive = 9;
    s.GoldNeeded = 10;
    s.GoldToPlace = 11;
    s.AnyTeamCarriesGold = true;
    s.MaxItems = 12;
    s.DefendBuildings = false;
    s.DestroyBuildings = true;
    s.TeamColours = {{0.11, 0.12, 0.13}, {0.21, 0.22, 0.23}};
    s.Ambient = {0.31, 0.32, 0.33};
    // i runs row by row, so cell (x, y) has i = y * 4 + x and its values tell which record it came
    // from. Cell (3, 1) is i = 7: burning, wall height 1.7, grate angle 270, team 7, 107 hit
    // points.
    for (int32_t i = 0; i < s.Width * s.Height; ++i) {
        TCellRecord c;
        c.Kind = ckWall;
        c.Burning = i % 2;
        c.WallHeight = 1.0 + i / 10.0;
        c.GrateHeight = -0.6;
        c.GrateAngle = 90 * (i % 4);
        c.Colour = {i / 20.0, i / 30.0, i / 40.0};
        c.Object = moNone;
        // Teams up to 11 go beyond the two of TeamColours. The field is expected back as written,
        // so the building in cell (3, 2) belongs to team 11.
        c.ObjectTeam = i;
        c.HitPoints = 100 + i;
        s.Cells.push_back(c);
    }
    // A gunner is first placed on a free inner cell and then moved to the cell of its record.
    // Without this floor cell the search would find none, and the tank below, whose own cell (2,
    // 1) is a wall, would not be made.
    TCellRecord& free = s.Cells[1 * 4 + 1];
    free.Kind = ckFloor;
    free.GrateHeight = -1.0;
    s.Cells[2 * 4 + 3].Kind = ckFloor;
    s.Cells[2 * 4 + 3].Object = moBuilding;
    // The fields are x, y, team, tech level and weapon; an item has x, y and kind.
    s.Tanks = {{2, 1, 1, 9, 2}};
    s.Items = {{3, 2, ikShield}};
    s.Lights = {{{1.5, 8.0, 2.5}, {0.5, -0.6, -0.5}, {0.7, 0.2, 0.1}},
                {{0.5, 7.0, 0.5}, {-1.0, -0.6, 1.0}, {0.1, 0.2, 0.3}}};
    return s;
}

// A complete level-set file, for the tests that load by path. Bytes below gives the record alone,
// for ReadLevel.
std::string OneStageFile(const TStageRecord& s) { return levelset::LevelSetBytes({s}); }

// The record starts with the nine bytes of the LevelData marker, so the offsets in the tests below
// count it too.
std::string Bytes(const TStageRecord& s)
{
    TWriter w;
    w.Stage(s);
    return w.Bytes;
}

class LevelSetFileTest : public ::testing::Test {
protected:
    // The starting map is 5 x 3 and the stage of DistinctStage is 4 x 3, so the width tells
    // whether a read replaced the map (4) or left it alone (5).
    LevelSetFileTest() : World({".....", ".....", "....."}) {}

    // Reads a stage record from bytes, as ReadLevel meets it after a seek.
    bool Read(const std::string& record)
    {
        std::istringstream stream(record);
        return ReadLevel(&World.Map(), &World.Game(), stream);
    }

    void WriteSet(const std::string& bytes)
    {
        // Creating a folder that exists already is no error, so a test can call this once for each
        // of its cases.
        std::filesystem::create_directory(Folder.Path() / "Levels");
        WriteFile(Folder.Path() / "Levels" / "set.zrvkmap", bytes);
    }

    TEtap& Stage() { return *World.Game().Stage; }

    // Declared before World, so the folder is there while the world is built and is removed after
    // the world is gone.
    TTempFolder Folder;
    TWorldFixture World;
};

TEST_F(LevelSetFileTest, EveryFieldOfAStageReadsBack)
{
    const TStageRecord s = DistinctStage();
    WriteSet(OneStageFile(s));
    // The file on disk is Levels/set.zrvkmap. The path given here differs in case and uses a
    // backslash, and still has to find it.
    EXPECT_TRUE(LoadLevelFromSet("LEVELS\\Set.zrvkmap", 1, &World.Map(), &World.Game()));

    const Tmapa& map = World.Map();
    const TEtap& stage = Stage();
    EXPECT_EQ(stage.Description, "Hold the bridge");
    EXPECT_EQ(stage.WrappedDescription, "Hold the bridge");
    // These are assertions and not expectations because the cell loop below indexes the map by
    // this size.
    ASSERT_EQ(map.Width, 4);
    ASSERT_EQ(map.Height, 3);
    ASSERT_EQ(map.Rows.size(), 3u);
    ASSERT_EQ(map.Rows[0].size(), 4u);
    // The map holds its colour as floats, so 0.1 comes back as 0.1f. That is too far from the
    // double 0.1 for a double comparison.
    EXPECT_FLOAT_EQ(map.AbyssColour[0], 0.1f);
    EXPECT_FLOAT_EQ(map.AbyssColour[1], 0.2f);
    EXPECT_FLOAT_EQ(map.AbyssColour[2], 0.3f);
    EXPECT_DOUBLE_EQ(map.AbyssLevel, -1.5);
    EXPECT_TRUE(stage.Boss);
    EXPECT_FALSE(stage.ReturnToBase);
    EXPECT_EQ(stage.KillsNeeded, 3);
    EXPECT_EQ(stage.EnemiesToSpawn, 4);
    EXPECT_EQ(stage.AlliesToSpawn, 5);
    EXPECT_EQ(stage.MaxEnemiesAlive, 6);
    EXPECT_EQ(stage.TechMin, 7);
    EXPECT_EQ(stage.TechMax, 8);
    EXPECT_EQ(stage.EnemyWeapons, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(stage.EnemyModels, (std::array<bool, 5>{false, true, false, true, true}));
    EXPECT_EQ(stage.MaxAlliesAlive, 9);
    EXPECT_EQ(stage.GoldNeeded, 10);
    EXPECT_EQ(stage.GoldToPlace, 11);
    EXPECT_TRUE(stage.AnyTeamCarriesGold);
    EXPECT_EQ(stage.MaxItems, 12);
    EXPECT_FALSE(stage.DefendBuildings);
    EXPECT_TRUE(stage.DestroyBuildings);
    ASSERT_EQ(stage.TeamCount, 2);
    ASSERT_EQ(stage.TeamColours.size(), 2u);
    EXPECT_DOUBLE_EQ(stage.TeamColours[1].Colour[0], 0.21);
    EXPECT_DOUBLE_EQ(stage.TeamColours[1].Colour[2], 0.23);
    EXPECT_FLOAT_EQ(stage.Ambient[0], 0.31f);
    EXPECT_FLOAT_EQ(stage.Ambient[2], 0.33f);

    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
            const TCellRecord& want = s.Cells[static_cast<size_t>(y * 4 + x)];
            const TMapCell& got = map.Cell(x, y);
            const int32_t i = y * 4 + x;
            EXPECT_EQ(got.Kind, want.Kind);
            EXPECT_EQ(got.Burning, i % 2);
            EXPECT_DOUBLE_EQ(got.WallHeight, want.WallHeight);
            EXPECT_DOUBLE_EQ(got.GrateHeight, want.GrateHeight);
            EXPECT_EQ(got.GrateAngle, 90 * (i % 4));
            EXPECT_FLOAT_EQ(got.Colour[0], static_cast<float>(i / 20.0));
            EXPECT_FLOAT_EQ(got.Colour[2], static_cast<float>(i / 40.0));
            EXPECT_EQ(got.Object, want.Object);
            EXPECT_EQ(got.ObjectTeam, i);
            EXPECT_EQ(got.HitPoints, 100 + i);
            // The cell record has a single hit-point value, which has to fill both the current and
            // the maximum hit points.
            EXPECT_EQ(got.MaxHitPoints, 100 + i);
        }
    }

    ASSERT_EQ(World.Game().Tanks.Count(), 1);
    const TCzolg& tank = *World.Game().Tanks[0];
    // The record names a whole cell and the tank stands in its middle: x 2 becomes 2.5.
    EXPECT_DOUBLE_EQ(tank.X, 2.5);
    EXPECT_DOUBLE_EQ(tank.Y, 1.5);
    EXPECT_EQ(tank.Team, 1);
    EXPECT_EQ(tank.TechLevel, 9);
    EXPECT_EQ(tank.Weapon, 2);
    EXPECT_FALSE(tank.Mobile);

    ASSERT_EQ(World.Game().Items.Count(), 1);
    const TPrzedmiot& item = *World.Game().Items[0];
    EXPECT_EQ(item.CellX(), 3);
    EXPECT_EQ(item.CellY(), 2);
    EXPECT_EQ(item.Kind, ikShield);
    EXPECT_EQ(stage.GoldToPlace, 11) << "items from the file are not counted";

    ASSERT_EQ(stage.Lights.size(), 2u);
    EXPECT_DOUBLE_EQ(stage.Lights[0].Position[1], 8.0);
    EXPECT_DOUBLE_EQ(stage.Lights[0].Direction[1], -0.6);
    EXPECT_FLOAT_EQ(stage.Lights[0].Colour[0], 0.7f);
    EXPECT_DOUBLE_EQ(stage.Lights[1].Position[0], 0.5);
    EXPECT_DOUBLE_EQ(stage.Lights[1].Direction[2], 1.0);
    EXPECT_FLOAT_EQ(stage.Lights[1].Colour[2], 0.3f);

    // Prepared as every loaded map is: building counts sized to the teams.
    ASSERT_EQ(map.BuildingCounts.size(), 2u);
}

// The map's cells are reused from stage to stage: a new stage must not
// inherit the fuses, wrecks, tracks or lights played out on the old one.
TEST_F(LevelSetFileTest, ANewStageKeepsNothingThePreviousOnePlayedOnItsCells)
{
    TStageRecord s = DistinctStage();
    for (TCellRecord& c : s.Cells) {
        c.Kind = ckFloor; // a floor gets no pillar or deep wall when prepared
        c.Object = moNone;
    }
    // Occupied is expected to be 0 on all twelve cells, so no gunner may stand on the new stage.
    s.Tanks.clear();
    // All 15 cells of the starting map are marked, so whichever of them the twelve cells of the
    // new stage reuse, leftovers would show.
    for (auto& row : World.Map().Rows)
        for (TMapCell& c : row) {
            c.Occupied = 3;
            c.Fuse = 40;
            c.FuseByPlayer = true;
            c.Damage = 25;
            c.Light = 0.8;
            c.TracksX = 0.5;
            c.TracksY = 0.7;
            c.PillarBelow = true;
            c.DeepWall = true;
        }
    Read(Bytes(s));
    // Stops here if the stage was not taken over, so that a failure in the loop below speaks of
    // leftovers on a new stage.
    ASSERT_EQ(World.Map().Width, 4);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
            const TMapCell& c = World.Map().Cell(x, y);
            EXPECT_EQ(c.Occupied, 0);
            EXPECT_EQ(c.Fuse, 0);
            EXPECT_FALSE(c.FuseByPlayer);
            EXPECT_EQ(c.Damage, 0);
            EXPECT_EQ(c.Light, 0.0);
            EXPECT_EQ(c.TracksX, 0.0);
            EXPECT_EQ(c.TracksY, 0.0);
            EXPECT_FALSE(c.PillarBelow);
            EXPECT_FALSE(c.DeepWall);
        }
}

TEST_F(LevelSetFileTest, GunnersFromTheFileCarryTheGunOfTheirOwnWeapon)
{
    for (int32_t weapon = 0; weapon < kWeaponCount; ++weapon) {
        SCOPED_TRACE(WeaponRow(weapon).Name);
        TStageRecord s = DistinctStage();
        s.Tanks = {{2, 1, 1, 9, weapon}};
        Read(Bytes(s));
        // The count is 1 on each pass, not one higher every time, because a read empties the tank
        // list before it makes its own gunners.
        ASSERT_EQ(World.Game().Tanks.Count(), 1);
        EXPECT_EQ(World.Game().Tanks[0]->GunModel, WeaponRow(weapon).Model);
    }
}

// Gold from the file lies on the map from the start; only gold the game
// places later comes out of the stage's gold to place.
TEST_F(LevelSetFileTest, GoldFromTheFileIsNotTakenFromTheGoldToPlace)
{
    // Two pieces lie in the file. Starting from 2, taking them off would leave 0; starting from 0,
    // it would go below zero. Both have to come back unchanged.
    for (const int32_t goldToPlace : {0, 2}) {
        SCOPED_TRACE(goldToPlace);
        TStageRecord s = DistinctStage();
        s.GoldToPlace = goldToPlace;
        // Cell (0, 0) is a wall. The count of 2 below shows that an item from the file is made
        // there all the same.
        s.Items = {{3, 2, ikGold}, {0, 0, ikGold}};
        Read(Bytes(s));
        EXPECT_EQ(World.Game().Items.Count(), 2);
        EXPECT_EQ(Stage().GoldToPlace, goldToPlace);
    }
}

TEST_F(LevelSetFileTest, TheEmptyStringMarkAndBoolBytesAboveOne)
{
    TStageRecord s = DistinctStage();
    // A description of exactly these two bytes stands for the empty string.
    s.Description = "\x01\x02";
    std::string bytes = Bytes(s);
    // Boss is the first byte after the abyss level.
    const size_t boss = 9 + 4 + 2 + 4 + 4 + 12 + 4;
    // The offset is 39: marker 9, string length 4, the two bytes of the mark, width and height 8,
    // abyss colour 12, abyss level 4. The flag has to be true for a byte of 2 as well as for 1.
    bytes[boss] = 2;
    // Set first, so that the empty description below comes from the read and not from a stage that
    // had none.
    Stage().Description = "old";
    Read(bytes);
    EXPECT_EQ(Stage().Description, "");
    EXPECT_TRUE(Stage().Boss);
    EXPECT_EQ(World.Map().Width, 4);
}

// Titles lists what the index holds even where Complete is false: a scan that ends early keeps the
// stages it has found.
struct TScanCase {
    const char* Name;
    std::string Bytes;
    bool Complete;
    std::vector<std::string> Titles;
};

// A marker and its title are enough for the scan, which needs no stage body after them.
std::string MarkerWith(const std::string& title)
{
    TWriter w;
    w.Raw("LevelData");
    w.String(title);
    return w.Bytes;
}

std::vector<TScanCase> ScanCases()
{
    const std::string magic = "ZRVKLevel";
    std::vector<TScanCase> cases;
    cases.push_back({"only the magic", magic, true, {}});
    // The junk has to be passed over: the scan looks for the next marker and does not rely on one
    // stage ending where another begins.
    cases.push_back({"three markers", magic + MarkerWith("one") + "junk" + MarkerWith("two") + MarkerWith("three"),
                     true, {"one", "two", "three"}});
    // After the magic come the bytes LLevelData. The first L begins a match, the second breaks it
    // and is not tried as a new beginning, so the rest, evelData, matches nothing.
    cases.push_back({"a marker right after one more L is not seen", magic + "L" + MarkerWith("hidden"), true, {}});
    // Here the ! breaks the match, and the L behind it begins a new one.
    cases.push_back({"a broken marker, then a whole one", magic + "LevelDat!" + MarkerWith("seen"), true, {"seen"}});
    // The scan reads blocks of 64 KiB from offset 9: this marker starts four
    // bytes before the end of the first block.
    cases.push_back({"a marker across the first block", magic + std::string(65536 - 4, 'x') + MarkerWith("far"), true,
                     {"far"}});
    // One wrong letter in the magic ends the scan at once, so the whole marker behind it gives no
    // title.
    cases.push_back({"a wrong magic", "ZRVKLeveX" + MarkerWith("one"), false, {}});
    // The explicit length 7 keeps the zero bytes, at which a plain C string would end. The count
    // says 16 and only three bytes follow.
    cases.push_back({"a title cut short keeps the stages before it",
                     magic + MarkerWith("one") + "LevelData" + std::string("\x10\0\0\0abc", 7), false, {"one"}});
    // The four bytes are 2147483647, lowest byte first: a count that has to be held against the
    // bytes left before a string of that length is made.
    cases.push_back({"a title count beyond the file", magic + MarkerWith("one") + "LevelData" +
                                                          std::string("\xff\xff\xff\x7f", 4),
                     false, {"one"}});
    return cases;
}

TEST_F(LevelSetFileTest, MarkerScan)
{
    for (const TScanCase& c : ScanCases()) {
        SCOPED_TRACE(c.Name);
        WriteSet(c.Bytes);
        TOffsetyEtapow index;
        EXPECT_EQ(ScanMapSetFile("Levels\\set.zrvkmap", index), c.Complete);
        std::vector<std::string> titles;
        for (const TStageOffset& stage : index)
            titles.push_back(stage.Title);
        EXPECT_EQ(titles, c.Titles);
        TOffsetyEtapow again;
        // The count follows the titles found, also where the scan reports the file as incomplete.
        EXPECT_EQ(CountLevelsInSet("Levels\\set.zrvkmap", again), static_cast<int32_t>(c.Titles.size()));
    }
}

TEST_F(LevelSetFileTest, MissingFileScansNoStagesAndCannotBeLoaded)
{
    TOffsetyEtapow index;
    EXPECT_FALSE(ScanMapSetFile("Levels\\gone.zrvkmap", index));
    EXPECT_TRUE(index.empty());
    // A missing file makes the loader throw, whereas a stage number past the last one makes it
    // return false.
    EXPECT_THROW(LoadLevelFromSet("Levels\\gone.zrvkmap", 1, &World.Map(), &World.Game()), std::exception);
}

TEST_F(LevelSetFileTest, SeekFindsTheNthStageAndCountsBelowOneAsTheFirst)
{
    TStageRecord a = DistinctStage();
    TStageRecord b = DistinctStage();
    b.Description = "second";
    WriteSet(levelset::LevelSetBytes({a, b}));
    const struct {
        int32_t N;
        const char* Description;
    } cases[] = {{2, "second"}, {0, "Hold the bridge"}, {-7, "Hold the bridge"}, {1, "Hold the bridge"}};
    // Stage 2 is loaded first, so that the case for 0 has to replace "second" and cannot pass on
    // what was there before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.N);
        LoadLevelFromSet("Levels\\set.zrvkmap", c.N, &World.Map(), &World.Game());
        EXPECT_EQ(Stage().Description, c.Description);
    }
}

TEST_F(LevelSetFileTest, AStageTheFileDoesNotHoldKeepsTheMapAndEmptiesTheLists)
{
    WriteSet(OneStageFile(DistinctStage()));
    // A tank has to exist before the load, or the count of 0 after it would prove nothing.
    TCzolg* tank = CreateTank(2, 1, 0, 0, 0, false, &World.Map(), 0);
    ASSERT_NE(tank, nullptr);
    // The stage in the file asks for 3 kills, so a surviving 77 shows that the rules were not
    // touched.
    Stage().KillsNeeded = 77;
    EXPECT_FALSE(LoadLevelFromSet("Levels\\set.zrvkmap", 2, &World.Map(), &World.Game()));
    EXPECT_EQ(World.Game().Tanks.Count(), 0);
    EXPECT_EQ(World.Map().Width, 5);
    EXPECT_EQ(Stage().KillsNeeded, 77);
}

// A stage cut short: what came before the cut is read, the rest keeps what
// the previous stage left.
TEST_F(LevelSetFileTest, TruncatedStagesKeepWhatWasRead)
{
    TStageRecord before = DistinctStage();
    before.Description = "before";
    before.KillsNeeded = 1;
    before.Ambient = {0.9, 0.9, 0.9};
    // One light here against two in the stage that is cut, so the size of the list tells whose
    // lights are in place.
    before.Lights.resize(1);
    // Void marks a cell as not read. The stage that is cut has only walls and floors, so the cells
    // that are not void after the second read are the ones taken from it.
    for (TCellRecord& c : before.Cells)
        c.Kind = ckVoid;
    before.Tanks.clear();

    TStageRecord cut = DistinctStage();
    cut.Description = "after";
    const std::string full = Bytes(cut);
    TWriter head;
    head.StageHead(cut);
    // The head ends with the team colours. The ambient colour, 12 bytes, and 300 reserved bytes
    // stand between it and the first cell.
    const size_t cells = head.Bytes.size() + 12 + 300;
    const size_t cellBytes = 84;

    // Length is where the record is cut. Inside the rules it is 46: marker 9, string length 4,
    // "after" 5, size 8, abyss 16, two flags, and two of the four bytes of KillsNeeded, which
    // therefore stays 1. A cut in the second light leaves the old list of one, because the lights
    // are taken over only as a complete list.
    const struct {
        const char* Name;
        size_t Length;
        const char* Description;
        int32_t KillsNeeded;
        float Ambient;
        int32_t CellsRead;
        size_t Lights;
        // Its rules and map size are its own: it can be played.
        bool Playable;
    } cases[] = {
        {"inside the description", 9 + 4 + 3, "before", 1, 0.9f, 0, 1, false},
        {"inside the rules", 9 + 4 + 5 + 8 + 16 + 2 + 2, "after", 1, 0.9f, 0, 1, false},
        {"inside the reserved bytes", cells - 10, "after", 3, 0.31f, 0, 1, false},
        {"inside the fifth cell's kind", cells + 4 * cellBytes + 2, "after", 3, 0.31f, 4, 1, true},
        {"before the tank count", cells + 12 * cellBytes, "after", 3, 0.31f, 12, 1, true},
        {"inside the lights", full.size() - 10, "after", 3, 0.31f, 12, 1, true},
        {"nowhere", full.size(), "after", 3, 0.31f, 12, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts again from the same earlier stage; otherwise values read in the case
        // before could pass for kept ones.
        ASSERT_TRUE(Read(Bytes(before)));
        ASSERT_EQ(Stage().Description, "before");
        // A record cut before its first cell is refused, although the fields read by then have
        // already replaced the old ones. From the first cells on it counts as a stage.
        EXPECT_EQ(Read(full.substr(0, c.Length)), c.Playable);
        EXPECT_EQ(Stage().Description, c.Description);
        EXPECT_EQ(Stage().KillsNeeded, c.KillsNeeded);
        EXPECT_FLOAT_EQ(Stage().Ambient[0], c.Ambient);
        EXPECT_EQ(Stage().Lights.size(), c.Lights);
        int32_t read = 0;
        for (int32_t y = 0; y < World.Map().Height; ++y)
            for (int32_t x = 0; x < World.Map().Width; ++x)
                read += World.Map().Cell(x, y).Kind != ckVoid;
        EXPECT_EQ(read, c.CellsRead);
    }
}

TEST_F(LevelSetFileTest, AMapSizeOutOfRangeChangesNoCell)
{
    // A side of 52 is too large on either axis. The last height is the lowest int32_t, written as
    // a difference because 2147483648 does not fit an int.
    const std::pair<int32_t, int32_t> sizes[] = {{0, 3}, {4, 0}, {52, 3}, {4, 52}, {-1, 3}, {4, -2147483647 - 1}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        TStageRecord s = DistinctStage();
        s.Width = w;
        s.Height = h;
        // The record asks for 3 kills and holds them after the size, so a 0 that survives shows
        // that the reading ended at the size.
        Stage().KillsNeeded = 0;
        Read(Bytes(s));
        EXPECT_EQ(World.Map().Width, 5);
        EXPECT_EQ(World.Map().Height, 3);
        EXPECT_EQ(World.Map().Rows.size(), 3u);
        EXPECT_EQ(World.Map().Rows[0].size(), 5u);
        EXPECT_EQ(World.Map().Cell(0, 0).Kind, ckFloor);
        // The description stands before the size in the record, so it is replaced even though the
        // map is refused.
        EXPECT_EQ(Stage().Description, "Hold the bridge");
        EXPECT_EQ(Stage().KillsNeeded, 0) << "the fields after the size are not read";
    }
}

TEST_F(LevelSetFileTest, CountsBeyondTheFileEndTheReadingBeforeAnythingIsMade)
{
    const TStageRecord s = DistinctStage();
    TWriter head;
    head.StageHead(s);
    // The head closes with the team count, 4 bytes, and two colours of 12 bytes each, so the count
    // starts 28 bytes before its end.
    const size_t teamCount = head.Bytes.size() - 2 * 12 - 4;
    // Ambient colour 12, reserved bytes 300 and twelve cells of 84 bytes: the tank count lies 1320
    // bytes after the head.
    const size_t tankCount = head.Bytes.size() + 12 + 300 + 12 * 84;
    // Past the tank count and the one tank, whose five fields take 4 bytes each. The light count
    // below is found likewise, past one item of three fields.
    const size_t itemCount = tankCount + 4 + 20;
    const size_t lightCount = itemCount + 4 + 12;
    const std::string full = Bytes(s);

    // Overwrites the four bytes of a count in place, so that everything behind it keeps its
    // offset.
    auto withCount = [&](size_t at, int32_t count) {
        TWriter w;
        w.Int32(count);
        std::string bytes = full;
        bytes.replace(at, 4, w.Bytes);
        return bytes;
    };
    // The last four numbers are what remains after the read: lists before the changed count are
    // whole, its own list and those after it are empty. 200000000 tanks of 20 bytes make
    // 4000000000 bytes, more than a signed 32-bit size can hold, so this case also tries the
    // arithmetic of the check.
    const struct {
        const char* Name;
        size_t At;
        int32_t Count;
        int32_t TeamCount;
        int32_t Tanks;
        int32_t Items;
        size_t Lights;
    } cases[] = {
        {"teams", teamCount, 2147483647, 0, 0, 0, 0},
        {"teams, negative", teamCount, -1, 0, 0, 0, 0},
        {"tanks", tankCount, 200000000, 2, 0, 0, 0},
        {"items", itemCount, 100, 2, 1, 0, 0},
        {"lights", lightCount, 3, 2, 1, 1, 0},
        {"lights, negative", lightCount, -1, 2, 1, 1, 0},
        {"lights, none", lightCount, 0, 2, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Lights outlive a read that ends early, as the truncated stages show, so the results of
        // the case before are cleared here. Tanks and items need no clearing, since a read begins
        // by emptying their lists.
        Stage().TeamCount = 0;
        Stage().TeamColours.clear();
        Stage().Lights.clear();
        Read(withCount(c.At, c.Count));
        EXPECT_EQ(Stage().TeamCount, c.TeamCount);
        EXPECT_EQ(Stage().TeamColours.size(), static_cast<size_t>(c.TeamCount));
        EXPECT_EQ(World.Game().Tanks.Count(), c.Tanks);
        EXPECT_EQ(World.Game().Items.Count(), c.Items);
        EXPECT_EQ(Stage().Lights.size(), c.Lights);
    }

    // A description longer than the file.
    TWriter w;
    w.Raw("LevelData");
    // Only five bytes follow this count, so the description already there has to stay.
    w.Int32(2147483647);
    w.Raw("short");
    Stage().Description = "kept";
    Read(w.Bytes);
    EXPECT_EQ(Stage().Description, "kept");
}

TEST_F(LevelSetFileTest, TanksAndItemsTheWorldCannotHoldAreSkippedWithoutADraw)
{
    TStageRecord s = DistinctStage();
    // One field is wrong in each record: weapon 4, weapon -1, x -1, x 4 on a map 4 wide, y 3 on a
    // map 3 high. The cell free for a gunner is there, so it is the record that rules the tank
    // out.
    s.Tanks = {{2, 1, 1, 5, 4}, {2, 1, 1, 5, -1}, {-1, 1, 1, 5, 0}, {4, 1, 1, 5, 0}, {2, 3, 1, 5, 0}};
    s.Items = {{-1, 0, ikShield}, {0, 3, ikShield}, {4, 2, ikGold}};
    // A draw spent on a skipped record would shift the random numbers of everything after it, so
    // the seed has to be the same after the read.
    const uint32_t seed = RandSeed;
    Read(Bytes(s));
    EXPECT_EQ(World.Game().Tanks.Count(), 0);
    EXPECT_EQ(World.Game().Items.Count(), 0);
    // Only the crate tilts of the preparation may draw, and there is no crate.
    EXPECT_EQ(RandSeed, seed);
}

// A 7 x 7 stage of plain floor: 25 inner cells for gunners.
TStageRecord FloorStage(const std::vector<levelset::TTankRecord>& tanks)
{
    TStageRecord s;
    s.Width = 7;
    s.Height = 7;
    s.TeamColours = {{0.1, 0.4, 0.1}, {0.4, 0.1, 0.1}};
    // Default cell records are plain floor. There have to be 49 of them to match the 7 x 7 size.
    s.Cells.resize(49);
    s.Tanks = tanks;
    return s;
}

// While cells are free, each gunner is placed with exactly the draws of the
// world's own search for a free cell, record after record.
TEST_F(LevelSetFileTest, GunnersAreDrawnAsTheWorldsFreeCellSearchDraws)
{
    std::vector<levelset::TTankRecord> tanks;
    // Every third record stands in column 0, outside the inner cells, and the others share rows 1
    // and 2: i = 4 gives (5, 1), i = 5 gives (1, 2). So at most ten of the 25 inner cells are
    // taken.
    for (int32_t i = 0; i < 60; ++i)
        tanks.push_back(i % 3 == 0 ? levelset::TTankRecord{0, i % 7, 1, 4, 1}
                                   : levelset::TTankRecord{1 + i % 5, 1 + i % 2, 1, 4, 1});
    const uint32_t seed = RandSeed;
    Read(Bytes(FloorStage(tanks)));
    // Kept now, because the replay below uses the same generator. The stage has no crates, so the
    // draws up to here are those of the gunners.
    const uint32_t afterReading = RandSeed;
    const int32_t made = World.Game().Tanks.Count();
    ASSERT_EQ(made, 60) << "cells stay free: every record makes its gunner";

    // The replay has to begin as the read did: no tanks, the same floor and the old seed.
    World.Game().Tanks.Clear();
    RandSeed = seed;
    for (const levelset::TTankRecord& record : tanks) {
        TCzolg* tank = CreateGunnerTankAtRandom(&World.Map());
        ASSERT_NE(tank, nullptr);
        // Moved as the read moves it. The tanks already in place decide which cells the next
        // search finds free, so leaving this one where it was drawn would change the draws after
        // it.
        tank->X = record.X + 0.5;
        tank->Y = record.Y + 0.5;
    }
    EXPECT_EQ(RandSeed, afterReading);
}

// Once no inner cell is free none will be: the records left are skipped
// without a search across the map.
TEST_F(LevelSetFileTest, OnceNoCellIsFreeTheRecordsLeftMakeNoDraw)
{
    // Three rounds over the inner cells: a record whose search missed the
    // last free cells by chance leaves them to the next round.
    std::vector<levelset::TTankRecord> filling;
    for (int32_t round = 0; round < 3; ++round)
        for (int32_t y = 1; y <= 5; ++y)
            for (int32_t x = 1; x <= 5; ++x)
                filling.push_back({x, y, 1, 4, 1});
    std::vector<levelset::TTankRecord> more = filling;
    for (int32_t i = 0; i < 40; ++i)
        more.push_back({1 + i % 5, 3, 1, 4, 1});

    // Both reads begin with the same seed, so the 75 records they share make the same gunners with
    // the same draws. A difference can then come only from the 40 records added at the end.
    RandSeed = 12345;
    Read(Bytes(FloorStage(filling)));
    for (int32_t y = 1; y <= 5; ++y)
        for (int32_t x = 1; x <= 5; ++x)
            ASSERT_NE(TankAt(x, y), nullptr) << "no inner cell is left free, " << x << "," << y;
    // Not a fixed 25: a record for a taken cell still makes its gunner while another inner cell is
    // free, so several can end up on one cell.
    const int32_t made = World.Game().Tanks.Count();
    const uint32_t filled = RandSeed;

    RandSeed = 12345;
    Read(Bytes(FloorStage(more)));
    EXPECT_EQ(World.Game().Tanks.Count(), made);
    EXPECT_EQ(RandSeed, filled);
}

TEST_F(LevelSetFileTest, TechLevelsBelowZeroReadAsZero)
{
    TStageRecord s = DistinctStage();
    s.TechMin = -3;
    s.TechMax = -1;
    // A tech level below zero does not rule the record out as a weapon below zero does; the gunner
    // is made, with level 0.
    s.Tanks = {{2, 1, 1, -5, 1}};
    Read(Bytes(s));
    EXPECT_EQ(Stage().TechMin, 0);
    EXPECT_EQ(Stage().TechMax, 0);
    ASSERT_EQ(World.Game().Tanks.Count(), 1);
    EXPECT_EQ(World.Game().Tanks[0]->TechLevel, 0);
    EXPECT_EQ(World.Game().Tanks[0]->Weapon, 1);
}

} // namespace
