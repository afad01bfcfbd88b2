/*
 * Tests the OBJ text reader from the token splitter up to whole files. Most cases go through Load,
 * which parses a string and expects success; the tests of bad numbers call LoadFromText themselves
 * and look at its result. LoadFromFile is tested on real files in a temporary folder, where a
 * failure shows a message box and halts the program. Between them the tests fix the reader's
 * dialect: accepted line ends and letter case, index handling, group naming and the decimal
 * separator.
 */
#include "OBJ.h"

#include "NumericRules.h"
#include "support/Halt.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace {

using TIdx = std::array<int32_t, 3>;
using TVec = TOBJModel::TVector3;

TOBJModel Load(const std::string& text, double scale = 1.0)
{
    TOBJModel model;
    EXPECT_TRUE(model.LoadFromText(text, scale));
    return model;
}

} // namespace

TEST(OBJTokens, NextTokenSkipsRepeatedDelimitersButNotALeadingOne)
{
    struct TCase {
        std::string S;
        std::string Token, Rest;
    };
    const TCase cases[] = {
        {"v 1 2", "v", "1 2"},
        {"g   name  x", "g", "name  x"},
        {" v 1", "", "v 1"},
        {"abc", "abc", ""},
        {"", "", ""},
        {"f ", "f", ""},
    };
    for (const TCase& c : cases) {
        // The token starts with old text to show that it is overwritten even when the result is
        // empty.
        std::string s = c.S, token = "old";
        NextToken(s, ' ', token);
        EXPECT_EQ(token, c.Token) << c.S;
        EXPECT_EQ(s, c.Rest) << c.S;
    }
    EXPECT_EQ(CountChar("1//7", '/'), 2);
}

TEST(OBJModel, ReadsDataLinesScaledAndFromTheFirstLineOn)
{
    // CRLF, a lone CR and a lone LF each end a line here. A keyword must stand in the first column
    // and be followed by a space, so the last four lines add nothing.
    const TOBJModel m = Load("v 1 2 3\r\n"
                             "V -2 0.5 4e1\r"
                             "vt 0.25 0.75 0.5\n"
                             "VN 0 2 0\n"
                             "mtllib x.mtl\n"
                             "usemtl skin\n"
                             "# v 9 9 9\n"
                             "#v 9 9 9\n"
                             " v 9 9 9\n"
                             "v\t9\t9\t9\n",
                             0.5);
    ASSERT_EQ(m.Vertices.size(), 2u);
    EXPECT_EQ(m.Vertices[0], (TVec{0.5f, 1.0f, 1.5f}));
    // The scale of 0.5 applies to positions: 4e1 is 40 and becomes 20.
    EXPECT_EQ(m.Vertices[1], (TVec{-1.0f, 0.25f, 20.0f}));
    ASSERT_EQ(m.TexCoords.size(), 1u);
    // Texture coordinates are not scaled, and the third number is dropped.
    EXPECT_EQ(m.TexCoords[0], (TVec{0.25f, 0.75f, 0.0f}));
    ASSERT_EQ(m.Normals.size(), 1u);
    EXPECT_EQ(m.Normals[0], (TVec{0, 2, 0})); // not scaled, not normalised
}

TEST(OBJModel, FaceCornerForms)
{
    struct TCase {
        const char* Line;
        TIdx Vert, Tex, Norm;
    };
    // File indices count from 1 and stored ones from 0, with -1 for a corner or number that is
    // absent or unreadable. A corner without a normal part takes its vertex index as the normal,
    // so "2/" gives normal 1, while the unreadable normal in "3/6/z" gives -1. A fourth corner is
    // ignored.
    const TCase cases[] = {
        {"f 1 2 3", {0, 1, 2}, {-1, -1, -1}, {0, 1, 2}},
        {"f 1/4 2/5 3/6", {0, 1, 2}, {3, 4, 5}, {0, 1, 2}},
        {"f 1//7 2//8 3//9", {0, 1, 2}, {-1, -1, -1}, {6, 7, 8}},
        {"f 1/4/7 2/5/8 3/6/9", {0, 1, 2}, {3, 4, 5}, {6, 7, 8}},
        {"f 1 2 3 4", {0, 1, 2}, {-1, -1, -1}, {0, 1, 2}},
        {"F 1 2", {0, 1, -1}, {-1, -1, -1}, {0, 1, -1}},
        {"f x/y 2/ 3/6/z", {-1, 1, 2}, {-1, -1, 5}, {-1, 1, -1}},
        {"f -1 2 3", {-2, 1, 2}, {-1, -1, -1}, {-2, 1, 2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        // The text holds no vertices at all, so indices are stored without being checked against
        // the lists.
        const TOBJModel m = Load(c.Line);
        ASSERT_EQ(m.Groups.size(), 1u);
        ASSERT_EQ(m.Groups[0].Faces.size(), 1u);
        const TOBJFace& f = m.Groups[0].Faces[0];
        EXPECT_EQ(f.VertIdx, c.Vert);
        EXPECT_EQ(f.TexIdx, c.Tex);
        EXPECT_EQ(f.NormIdx, c.Norm);
    }
}

TEST(OBJModel, TheFirstGroupLineNamesTheFacesBeforeIt)
{
    // The first g line names the group that already holds the earlier face. Later ones open a new
    // group, even under a name used before. Outer spaces are trimmed from the name and inner ones
    // kept.
    const TOBJModel m = Load("f 1 2 3\n"
                             "g  kola1_01 - Default  \n"
                             "f 1 2 3\n"
                             "G other\n"
                             "f 1 2 3\n"
                             "g kola1_01 - Default\n"
                             "f 3 2 1\n"
                             "g\n");
    ASSERT_EQ(m.Groups.size(), 3u);
    EXPECT_EQ(m.Groups[0].Name, "kola1_01 - Default");
    EXPECT_EQ(m.Groups[0].Faces.size(), 3u); // the upper-case G line starts nothing
    EXPECT_EQ(m.Groups[1].Name, "kola1_01 - Default");
    EXPECT_EQ(m.Groups[1].Faces.size(), 1u);
    EXPECT_EQ(m.Groups[2].Name, "");

    const TOBJModel plain = Load("v 0 0 0\nf 1 1 1\nf 1 1 1\n");
    ASSERT_EQ(plain.Groups.size(), 1u);
    EXPECT_EQ(plain.Groups[0].Name, "Unnamed group");
    EXPECT_EQ(plain.Groups[0].Faces.size(), 2u);

    const TOBJModel empty = Load("");
    // Even empty text leaves one group.
    ASSERT_EQ(empty.Groups.size(), 1u);
    EXPECT_EQ(empty.Groups[0].Name, "Unnamed group");
    EXPECT_TRUE(empty.Vertices.empty() && empty.Groups[0].Faces.empty());
}

TEST(OBJModel, TheFirstNumberDecidesTheDecimalSeparatorOfItsFile)
{
    const TOBJModel comma = Load("vt 0,5 1\nv 1 -2,25 3e-1\n");
    EXPECT_EQ(comma.TexCoords[0], (TVec{0.5f, 1.0f, 0.0f}));
    EXPECT_EQ(comma.Vertices[0], (TVec{1.0f, -2.25f, 0.3f}));

    TOBJModel mixed;
    // The comma in the first number settles the separator, so the point in the second line makes
    // the load fail.
    EXPECT_FALSE(mixed.LoadFromText("v 0,5 1 2\nv 0.5 1 2\n", 1.0));

    // The next file detects its own separator.
    const TOBJModel point = Load("v 0.5 1 2\n");
    EXPECT_EQ(point.Vertices[0], (TVec{0.5f, 1.0f, 2.0f}));

    TOBJModel missing;
    // A vertex line with fewer than three numbers is an error, not a vertex padded with zeros.
    EXPECT_FALSE(missing.LoadFromText("v 1 2\n", 1.0));
}

TEST(OBJModel, AnUnreadableFileEndsTheProgramAfterItsMessage)
{
    TTempFolder folder;
    TRecordingMessageBoxes boxes;
    TOBJModel model;
    EXPECT_TRUE(HaltsWithAFailure([&] { model.LoadFromFile("Data\\cz1.obj", 0.5); }));
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "ERROR");
    EXPECT_EQ(boxes.Boxes[0].Text, "Nie wczytano obiektu! Data\\cz1.obj");

    std::filesystem::create_directory("Data");
    // The first number has no comma, so the file is read with decimal points and 1,5 fails.
    std::ofstream("Data/cz1.obj") << "v 1 2 3\nv 1,5 2 3\n";
    EXPECT_THROW(model.LoadFromFile("Data\\cz1.obj", 0.5), EHalt);
    EXPECT_EQ(boxes.Boxes.size(), 2u);
}

TEST(OBJModel, ASecondFileIsAppended)
{
    TTempFolder folder;
    std::filesystem::create_directory("Data");
    std::ofstream("Data/a.obj") << "v 2 4 6\ng a\nf 1 1 1\n";
    TOBJModel model;
    model.LoadFromFile("Data\\a.obj", 0.5);
    // The name differs in case from the file on disk and must still find it. The scale belongs to
    // the call: this copy keeps 2 4 6, while the first was halved.
    model.LoadFromFile("data\\A.OBJ", 1.0);
    ASSERT_EQ(model.Vertices.size(), 2u);
    EXPECT_EQ(model.Vertices[1], (TVec{2, 4, 6}));
    // The group from the first file already has its name, so the g line of the second file opens
    // another.
    ASSERT_EQ(model.Groups.size(), 2u);
    EXPECT_EQ(model.Groups[1].Name, "a");
}
