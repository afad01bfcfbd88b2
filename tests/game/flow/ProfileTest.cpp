// The player profile: per-set progress kept apart, what its file holds, and
// values from a damaged file.
#include "MapSets.h"
#include "Profile.h"
#include "SettingsStore.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// An empty name makes the random set: no extension, a caption of its own and 999 levels. Another
// name gets the zrvkmap extension, its name as caption and 5 levels.
TMapSet Set(const std::string& name)
{
    TMapSet set;
    set.Name = name;
    set.Ext = name.empty() ? "" : "zrvkmap";
    set.Caption = name.empty() ? "[RANDOM LEVELS]" : name;
    set.LevelCount = name.empty() ? 999 : 5;
    return set;
}

class ProfileTest : public ::testing::Test {
protected:
    // The order gives the indices the tests expect: 0 is Alpha, 1 is beta and 2 is the random set,
    // whose name is empty. MapSets is global, so it is cleared again after each test.
    void SetUp() override { MapSets = {Set("Alpha"), Set("beta"), Set("")}; }
    void TearDown() override { MapSets.clear(); }

    // A profile file written by hand in the settings text format.
    void WriteProfile(const std::string& name, const std::string& text)
    {
        // A test may write a profile before any Save has run, so the folder is made here.
        fs::create_directories(Folder.Path() / "Profiles");
        WriteFile(Folder.Path() / "Profiles" / (name + ".zrvkprof"), text);
    }

    // Builds one typed entry for a group. The value goes in as given, with no escaping, so a case
    // can hold text that a normal save would not produce.
    static std::string Option(const std::string& key, const std::string& type, const std::string& value)
    {
        return " <" + key + " type=\"" + type + "\">\r\n  " + value + "\r\n </" + key + ">\r\n";
    }

    // Declared before Profile, so the folder outlives it: members are destroyed in reverse order.
    TTempFolder Folder;
    TProfil Profile;
};

TEST_F(ProfileTest, ANewProfileSelectsTheFirstSetWithDefaultsAndIsWrittenByTheFirstSave)
{
    Profile.Name = "Ann";
    Profile.Load();
    EXPECT_EQ(Profile.MapSetIndex, 0);
    EXPECT_EQ(Profile.Experience, 0);
    EXPECT_EQ(Profile.MaxLevel, 1);
    EXPECT_EQ(Profile.StartingLevel, 1);
    EXPECT_EQ(Profile.Weapon, 0);
    EXPECT_EQ(Profile.Model, 0);
    EXPECT_EQ(Profile.TechLevel, 6);
    // Load alone must leave the disk untouched; the file appears only with Save.
    EXPECT_FALSE(fs::exists(Folder.Path() / "Profiles" / "Ann.zrvkprof"));

    Profile.Save();
    // Read back through a separate TConfig, so that the checks see what reached the disk and not
    // what Profile holds in memory.
    TConfig file("Ann.zrvkprof", "Profiles\\");
    ASSERT_TRUE(file.Load());
    // Only the selected set gets a group. The two sets that were never selected leave no trace in
    // the file.
    ASSERT_EQ(file.Groups.size(), 2u);
    EXPECT_EQ(file.Groups[0]->Name, "MapSet_Alpha");
    EXPECT_EQ(file.Groups[1]->Name, "Player");
    EXPECT_EQ(file.ReadString("Player", "Name", ""), "Ann");
    EXPECT_EQ(file.ReadString("Player", "MapSet", "?"), "Alpha");
    // The file counts tech levels from 0 while the game counts from 6, so the default of 6 is
    // stored as 0.
    EXPECT_EQ(file.ReadInteger("MapSet_Alpha", "TechLevel", -1), 0);
}

TEST_F(ProfileTest, SteppingToAnotherSetAndBackRestoresTheFirstSetsValues)
{
    Profile.Name = "Ann";
    Profile.Load();
    // Above 2147483647, the largest 32-bit value, so a narrowing anywhere on the way would show.
    // The other values all differ from their defaults.
    Profile.Experience = 3000000000LL;
    Profile.MaxLevel = 4;
    Profile.StartingLevel = 3;
    Profile.Weapon = 2;
    Profile.Model = 4;
    Profile.TechLevel = 17;

    // Changing the set puts the values of the one being left into Config before the new set's are
    // read. No Save is needed for that.
    Profile.SetMapSet(1);
    EXPECT_EQ(Profile.Experience, 0) << "a set never played reads its defaults";
    EXPECT_EQ(Profile.TechLevel, 6);
    // Makes beta's value differ from both Alpha's and the default, so a value carried over on the
    // way back would be caught.
    Profile.Experience = 5;
    Profile.SetMapSet(0);

    EXPECT_EQ(Profile.Experience, 3000000000LL);
    EXPECT_EQ(Profile.MaxLevel, 4);
    EXPECT_EQ(Profile.StartingLevel, 3);
    EXPECT_EQ(Profile.Weapon, 2);
    EXPECT_EQ(Profile.Model, 4);
    EXPECT_EQ(Profile.TechLevel, 17);
    // 17 in the game is 11 in the store, again 6 lower.
    EXPECT_EQ(Profile.Config->ReadInteger("MapSet_Alpha", "TechLevel", -1), 11);
}

TEST_F(ProfileTest, ProgressSurvivesASaveAndALoadAndTheStoredSetIsSelected)
{
    Profile.Name = "Ann";
    Profile.Load();
    Profile.SetMapSet(2);
    Profile.Experience = 3000000000LL;
    Profile.TechLevel = 9;
    Profile.Save();

    // A second object shares no memory with the first, so what it shows can only come from the
    // file.
    TProfil again;
    again.Name = "Ann";
    again.Load();
    EXPECT_EQ(again.MapSetIndex, 2) << "the random set, stored by its empty name";
    EXPECT_EQ(again.GetMapSetFileName(), "");
    EXPECT_EQ(again.Experience, 3000000000LL);
    EXPECT_EQ(again.TechLevel, 9);
}

// Every set the list offers keeps the player's choice and progress through a
// save and a load; a name the profile file would not give back as written is
// not offered at all.
TEST_F(ProfileTest, EveryListedSetIsSelectedAndKeepsItsProgressThroughTheFile)
{
    // A lone percent sign or ampersand is harmless, but a name holding a whole escape such as %20
    // or &lt; is refused, and so is one with a blank at either end.
    const struct {
        const char* Name;
        bool Listed;
    } cases[] = {
        {"plain", true},       {"two words", true},  {"100% sure", true}, {"R&D", true},
        {"a%20b", false},      {"x&lt;y", false},    {"x&gt;y", false},   {"trailing ", false},
        {" leading", false},
    };
    fs::create_directories(Folder.Path() / "Levels");
    for (const auto& c : cases)
        WriteFile(Folder.Path() / "Levels" / (std::string(c.Name) + ".zrvkmap"), "ZRVKLevel");
    // Must follow the writing of the files, since the list is built from what the Levels folder
    // holds at this moment.
    BuildMapSetList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool listed = std::any_of(MapSets.begin(), MapSets.end(),
                                        [&](const TMapSet& set) { return set.Name == c.Name; });
        EXPECT_EQ(listed, c.Listed);
    }

    // All rounds share the profile Gil, so its file gathers a group per set and each Load first
    // selects the set of the round before. The values depend on i, so a mix-up between sets shows:
    // round 2 must give back 1002 and 4.
    for (int32_t i = 0; i < static_cast<int32_t>(MapSets.size()); ++i) {
        SCOPED_TRACE(MapSets[static_cast<size_t>(i)].Name);
        TProfil played;
        played.Name = "Gil";
        played.Load();
        played.SetMapSet(i);
        played.Experience = 1000 + i;
        played.MaxLevel = 2 + i;
        played.Save();

        TProfil again;
        again.Name = "Gil";
        again.Load();
        EXPECT_EQ(again.MapSetIndex, i);
        EXPECT_EQ(again.Experience, 1000 + i);
        EXPECT_EQ(again.MaxLevel, 2 + i);
    }
}

TEST_F(ProfileTest, StoredMapSetSelection)
{
    // Names are matched with their case, so BETA is unknown and falls back to the first set, like
    // a set that is gone. An empty name is no fallback: it selects the random set at index 2.
    const struct {
        const char* Stored;
        int32_t Index;
    } cases[] = {{"beta", 1}, {"BETA", 0}, {"gone", 0}, {"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        WriteProfile("Bob", "<Player>\r\n" + Option("MapSet", "String", c.Stored) + "</Player>\r\n");
        Profile.Name = "Bob";
        // The same object loads each file in turn, so the index 1 left by the first case must be
        // replaced by 0 in the second.
        Profile.Load();
        EXPECT_EQ(Profile.MapSetIndex, c.Index);
    }
}

TEST_F(ProfileTest, StoredValuesOutOfRangeReadAsDefaults)
{
    // Weapon runs from 0 to 3, Model from 0 to 4 and the stored tech level from 0 to 11, read as 6
    // to 17. The Int64 case is 2 to the power of 32 plus 1: its low 32 bits are 1, which gives 7.
    // Levels below 1 become 1, but 7 is kept although Alpha has only 5 levels.
    const struct {
        const char* Key;
        const char* Type;
        const char* Value;
        int32_t TProfil::*Field;
        int32_t Expected;
    } cases[] = {
        {"Weapon", "Integer", "4", &TProfil::Weapon, 0},
        {"Weapon", "Integer", "-1", &TProfil::Weapon, 0},
        {"Weapon", "Integer", "3", &TProfil::Weapon, 3},
        {"Model", "Integer", "5", &TProfil::Model, 0},
        {"Model", "Integer", "4", &TProfil::Model, 4},
        {"TechLevel", "Integer", "12", &TProfil::TechLevel, 6},
        {"TechLevel", "Integer", "-1", &TProfil::TechLevel, 6},
        {"TechLevel", "Integer", "11", &TProfil::TechLevel, 17},
        {"TechLevel", "Int64", "4294967297", &TProfil::TechLevel, 7},
        {"maxLevel", "Integer", "0", &TProfil::MaxLevel, 1},
        {"maxLevel", "Integer", "-5", &TProfil::MaxLevel, 1},
        {"StartingLevel", "Integer", "-2147483648", &TProfil::StartingLevel, 1},
        {"StartingLevel", "Integer", "7", &TProfil::StartingLevel, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Key << " " << c.Value);
        // With no Player group the load settles on the first set, Alpha, which is why the value is
        // put in that group.
        WriteProfile("Cy", "<MapSet_Alpha>\r\n" + Option(c.Key, c.Type, c.Value) + "</MapSet_Alpha>\r\n");
        Profile.Name = "Cy";
        Profile.Load();
        EXPECT_EQ(Profile.*c.Field, c.Expected);
    }
}

TEST_F(ProfileTest, ExperienceReadsAsInt64OrInteger)
{
    // Either integer type is accepted, while a number stored as a String counts as absent and
    // gives 0. A negative value is kept, unlike a negative weapon or level.
    const struct {
        const char* Type;
        const char* Value;
        int64_t Expected;
    } cases[] = {{"Int64", "3000000000", 3000000000LL}, {"Integer", "-7", -7}, {"String", "12", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        WriteProfile("Di", "<MapSet_Alpha>\r\n" + Option("Experience", c.Type, c.Value) + "</MapSet_Alpha>\r\n");
        Profile.Name = "Di";
        Profile.Load();
        EXPECT_EQ(Profile.Experience, c.Expected);
    }
}

TEST_F(ProfileTest, AMalformedFileYieldsWhatCouldBeRead)
{
    // The text stops inside an unfinished tag and the Player group is never closed. What stood
    // before that point must still count: the selected set and the progress in its group.
    WriteProfile("Ed", "<MapSet_beta>\r\n" + Option("maxLevel", "Integer", "6") + "</MapSet_beta>\r\n<Player>\r\n" +
                           Option("MapSet", "String", "beta") + " <broken");
    Profile.Name = "Ed";
    Profile.Load();
    EXPECT_EQ(Profile.MapSetIndex, 1);
    EXPECT_EQ(Profile.MaxLevel, 6);
}

TEST_F(ProfileTest, SaveBeforeAnyLoadWritesNothing)
{
    Profile.Name = "Fay";
    Profile.Experience = 10;
    Profile.Save();
    // Checks for the folder and not just the file: without a Load there is no Config, and Save
    // must return before it creates anything.
    EXPECT_FALSE(fs::exists(Folder.Path() / "Profiles"));
    EXPECT_EQ(Profile.Config, nullptr);
}

TEST_F(ProfileTest, ANonAsciiNameIsUtf8OnDiskAndInTheGamesCodePageInside)
{
    // The two bytes c5 81 are one letter in UTF-8; the single byte a3 expected below is the same
    // letter in Windows-1250.
    Profile.Name = "\xc5\x81ucja";
    Profile.Load();
    Profile.Save();
    EXPECT_TRUE(fs::exists(Folder.Path() / "Profiles" / "\xc5\x81ucja.zrvkprof"));
    EXPECT_EQ(Profile.Config->ReadString("Player", "Name", ""), "\xa3ucja");
}

TEST_F(ProfileTest, MapSetNamesOutsideTheList)
{
    // One past the last of the three sets. The getters must answer with empty text instead of
    // reading outside the list.
    Profile.MapSetIndex = 3;
    EXPECT_EQ(Profile.GetMapSetName(), "");
    EXPECT_EQ(Profile.GetMapSetCaption(), "");
    EXPECT_EQ(Profile.GetMapSetFileName(), "");
    Profile.MapSetIndex = 1;
    EXPECT_EQ(Profile.GetMapSetName(), "beta");
    EXPECT_EQ(Profile.GetMapSetCaption(), "beta");
    // The file name is the set's name, a dot and its extension.
    EXPECT_EQ(Profile.GetMapSetFileName(), "beta.zrvkmap");
}

// Deleting takes the very file the profile is saved to; a profile kept
// elsewhere through a link loses the link, never the file it leads to.
TEST_F(ProfileTest, DeletingTakesTheProfilesFileOrLinkOnly)
{
    Profile.Name = "Ann";
    Profile.Load();
    Profile.Save();
    WriteFile(Folder.Path() / "kept.zrvkprof", "[Player]\n");
    // The link sits in Profiles under a profile's file name, while its target lies outside that
    // folder.
    fs::create_symlink(Folder.Path() / "kept.zrvkprof", Folder.Path() / "Profiles" / "Linked.zrvkprof");

    std::string error;
    // The last name has no file at all. That counts as success too, with no error text.
    for (const char* name : {"Ann", "Linked", "Never saved"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(DeleteProfileFile(name, error));
        EXPECT_EQ(error, "");
    }
    EXPECT_TRUE(fs::is_empty(Folder.Path() / "Profiles"));
    EXPECT_EQ(ReadFile(Folder.Path() / "kept.zrvkprof"), "[Player]\n");
}

} // namespace
