// The map-set list and the profile names, built from folders of files.
#include "../data/LevelSetWriter.h"
#include "MapSets.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The magic, then a marker and a title for each stage. The list is built from these alone, so no
// stage bodies are written.
std::string SetWithTitles(const std::vector<std::string>& titles)
{
    levelset::TWriter w;
    w.Magic();
    for (const std::string& title : titles) {
        w.Raw("LevelData");
        w.String(title);
    }
    return w.Bytes;
}

std::vector<std::string> Captions()
{
    std::vector<std::string> captions;
    for (const TMapSet& set : MapSets)
        captions.push_back(set.Caption);
    return captions;
}

class MapSetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(Folder.Path() / "levels");
        fs::create_directory(Folder.Path() / "Profiles");
    }
    // Both lists are globals that outlive the fixture, so they are emptied here to keep one test's
    // entries from reaching the next.
    void TearDown() override
    {
        MapSets.clear();
        ProfileNames.clear();
    }

    void Level(const std::string& file, const std::string& bytes) { WriteFile(Folder.Path() / "levels" / file, bytes); }

    TTempFolder Folder;
};

TEST_F(MapSetsTest, FilesSortedWithoutRegardToCaseThenTheRandomSet)
{
    // Plain byte order would put GAMMA2 before alpha. Names that differ only in case, Alpha and
    // alpha, are both kept, the capital first.
    for (const char* name : {"gamma", "beta", "Alpha", "alpha", "GAMMA2"})
        Level(std::string(name) + ".zrvkmap", SetWithTitles({"x"}));
    BuildMapSetList();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma", "GAMMA2", "[RANDOM LEVELS]"}));
    // The random set has no file behind it: no name, no extension and no stage index, just a fixed
    // count of 999 levels.
    const TMapSet& random = MapSets.back();
    EXPECT_EQ(random.Name, "");
    EXPECT_EQ(random.Ext, "");
    EXPECT_EQ(random.LevelCount, 999);
    EXPECT_TRUE(random.Stages.empty());
    EXPECT_EQ(MapSets[0].Name, "Alpha");
    EXPECT_EQ(MapSets[0].Ext, "zrvkmap");
}

TEST_F(MapSetsTest, OnlyRegularFilesWithTheExactExtensionAndAPlainName)
{
    const std::string set = SetWithTitles({"x"});
    Level("kept.zrvkmap", set);
    Level("upper.ZRVKMAP", set);
    Level("other.zrvkmapx", set);
    // Nothing stands before the extension here, so there is no name to list.
    Level(".zrvkmap", set);
    Level("a:b.zrvkmap", set);
    Level("back\\slash.zrvkmap", set);
    // The escape is a tab, so the name is "tab", a control character and "here".
    Level("tab\there.zrvkmap", set);
    Level("star*.zrvkmap", set);
    // One byte is too short for the file to be listed, while the two bytes of the next one are
    // enough.
    Level("tiny.zrvkmap", "Z");
    Level("two.zrvkmap", "ZR");
    fs::create_directory(Folder.Path() / "levels" / "folder.zrvkmap");
    // The target is relative to the folder of the link. A link to a regular file is listed like
    // the file itself, unlike the folder above.
    fs::create_symlink("kept.zrvkmap", Folder.Path() / "levels" / "link.zrvkmap");
    BuildMapSetList();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"kept", "link", "two", "[RANDOM LEVELS]"}));
    EXPECT_EQ(MapSets[2].LevelCount, 0) << "two bytes are listed, with no stages";
}

TEST_F(MapSetsTest, StagesAndTitlesComeFromTheFile)
{
    const std::string longTitle = "Defend the northern depot while the convoy crosses the bridge";
    Level("set.zrvkmap", SetWithTitles({"First", "", longTitle}));
    BuildMapSetList();
    ASSERT_EQ(MapSets.size(), 2u);
    EXPECT_EQ(MapSets[0].LevelCount, 3);
    ASSERT_EQ(MapSets[0].Stages.size(), 3u);
    EXPECT_EQ(MapSets[0].Stages[0].Title, "First");
    EXPECT_EQ(MapSets[0].Stages[1].Title, "");
    const std::string title = MapSets[0].Stages[2].Title;
    // The title has 61 characters. Whatever the exact place of the cut, the result has to be under
    // 44 bytes and an unchanged beginning of the original, with no line break put in.
    EXPECT_LT(title.size(), 44u);
    EXPECT_EQ(longTitle.compare(0, title.size(), title), 0) << title;
    EXPECT_EQ(title.find('\r'), std::string::npos);
}

TEST_F(MapSetsTest, NoLevelsFolderLeavesOnlyTheRandomSet)
{
    // SetUp made this folder and it is still empty, so a plain remove is enough.
    fs::remove(Folder.Path() / "levels");
    BuildMapSetList();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"[RANDOM LEVELS]"}));
}

TEST_F(MapSetsTest, ProfileNamesSortedAndOnlyThoseTheGameCanShow)
{
    // The byte FF cannot occur in UTF-8, so the last name is not valid text and has to be left
    // out.
    for (const char* name : {"Zed", "adam", "\xc5\x81ucja", "\xe2\x98\x83snow", "bad\xff"})
        WriteFile(Folder.Path() / "Profiles" / (std::string(name) + ".zrvkprof"), "<Player>\r\n</Player>\r\n");
    // An empty profile is not listed, and neither is the file below, whose extension is a
    // different one.
    WriteFile(Folder.Path() / "Profiles" / "empty.zrvkprof", "");
    WriteFile(Folder.Path() / "Profiles" / "Zed.cfg", "<Player>\r\n</Player>\r\n");
    BuildProfileList();
    // U+0141 (L with stroke) exists in the game's code page, the snowman
    // does not.
    EXPECT_EQ(ProfileNames, (std::vector<std::string>{"adam", "Zed", "\xc5\x81ucja"}));
}

} // namespace
