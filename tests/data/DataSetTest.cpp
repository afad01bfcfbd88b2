// The generated data set, read with the game's own loaders: every file the
// game loads exists, loads, and has what the drawing and sound code expect.
#include "Models.h"
#include "NullSound.h"
#include "OBJ.h"
#include "Paths.h"
#include "TGAReader.h"
#include "SoundEffects.h"
#include "Textures.h"
#include "WavFile.h"
#include "support/Files.h"
#include "support/RecordingMessageBoxes.h"
#include "support/GameFolder.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace {

// Runs every test in the game folder, as the game itself runs.
class TGameFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper only leaves that helper. The wrapper carries the
        // failure up to SetUp, and Google Test then skips the test body, so no test looks for data
        // files from the wrong folder.
        ASSERT_NO_FATAL_FAILURE(EnterGameFolder(FGameFolder));
    }

    TRecordingMessageBoxes Boxes;

private:
    // Optional because the folder is entered in SetUp, not when the fixture is constructed. Each
    // test has its own fixture object, so the folder object goes away with it after every test.
    std::optional<TWorkingFolder> FGameFolder;
};

// A power of two has one bit set, so taking 1 away leaves no bit in common: 64 & 63 is 0, while 96
// & 95 is 64. The v > 0 part keeps out zero, which would pass the bit test.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Only for 32-bit pictures: four bytes a pixel with alpha last, and row 0 at the bottom. In a
// picture 256 wide, x 2, y 1 is byte (256 + 2) * 4 + 3 = 1035. Nothing is range-checked, so
// callers keep x and y inside the picture.
uint8_t AlphaAt(const TGAImage& img, int x, int y) { return img.Data[(static_cast<size_t>(y) * img.Width + x) * 4 + 3]; }

// The pictures the game draws blended: they need an alpha channel that
// really varies.
const std::set<std::string> kBlended = {"font.tga",  "dym1.tga", "wyb2.tga",  "cien1.tga",       "swiatlo.tga",
                                        "cien2.tga", "krata.tga", "slady.tga", "cien3.tga", "pociskswist.tga"};
// Sprites and shadows drawn as a square: nothing may show at their edges.
// (The tracer is no sprite: its head sits at the projectile, at t = 0.)
const std::set<std::string> kClearBorder = {"font.tga",  "dym1.tga",  "wyb2.tga",   "cien1.tga",
                                            "cien2.tga", "cien3.tga", "swiatlo.tga"};

} // namespace

TEST_F(TGameFolder, EveryTextureLoadsWithTheSizeItsUsersAssume)
{
    int runLengthEncoded = 0;
    for (const TTextureFile& file : TextureFiles) {
        SCOPED_TRACE(file.FileName);
        TGAImage img;
        ASSERT_TRUE(ReadTGAFile(img, std::string("Data\\") + file.FileName));
        EXPECT_TRUE(IsPowerOfTwo(img.Width) && IsPowerOfTwo(img.Height)) << img.Width << "x" << img.Height;
        // Byte 2 of a TGA header is the image type, and 10 means run-length encoded true colour.
        // The comparison adds 0 or 1, and at() throws if the file is too short to have that byte.
        runLengthEncoded += ReadFile(std::string("Data/") + file.FileName).at(2) == 10;

        if (kBlended.count(file.FileName)) {
            // Fatal, since the alpha walk below steps four bytes at a time. Every name in
            // kClearBorder is also in kBlended, so this check covers the AlphaAt calls for the
            // border too.
            ASSERT_EQ(img.Bpp, 32);
            // Each bound starts at the opposite extreme so that the first alpha byte replaces it.
            // A picture with no data would keep 255 and 0 and fail both checks.
            uint8_t lo = 255, hi = 0;
            for (size_t i = 3; i < img.Data.size(); i += 4) {
                lo = std::min(lo, img.Data[i]);
                hi = std::max(hi, img.Data[i]);
            }
            EXPECT_LT(lo, 16);
            EXPECT_GT(hi, 128);
        }
        if (kClearBorder.count(file.FileName)) {
            for (int x = 0; x < img.Width; ++x) {
                EXPECT_LT(AlphaAt(img, x, 0), 8) << "bottom row, x " << x;
                EXPECT_LT(AlphaAt(img, x, img.Height - 1), 8) << "top row, x " << x;
            }
            for (int y = 0; y < img.Height; ++y) {
                EXPECT_LT(AlphaAt(img, 0, y), 8) << "left column, y " << y;
                EXPECT_LT(AlphaAt(img, img.Width - 1, y), 8) << "right column, y " << y;
            }
        }
    }
    EXPECT_GE(runLengthEncoded, 3) << "real data should exercise the run-length decoder";
    EXPECT_TRUE(Boxes.Boxes.empty());

    const struct {
        const char* file;
        int w, h;
    } sizes[] = {{"font.tga", 256, 512},     {"sciana1.tga", 32, 32}, {"pasek1.tga", 32, 32},
                 {"scianaa1.tga", 256, 256}, {"menu.tga", 256, 512},  {"paczki.tga", 256, 256}};
    for (const auto& s : sizes) {
        TGAImage img;
        ASSERT_TRUE(ReadTGAFile(img, std::string("Data\\") + s.file));
        EXPECT_EQ(img.Width, s.w) << s.file;
        EXPECT_EQ(img.Height, s.h) << s.file;
    }
}

TEST_F(TGameFolder, FontHasAGlyphInEveryUsedCellAndNothingBetween)
{
    TGAImage font;
    ASSERT_TRUE(ReadTGAFile(font, "Data\\font.tga"));
    // Cell i: column i % 8, row i / 8 counted from the top of the picture
    // (the last stored rows).
    auto inked = [&](int glyph) {
        // Glyph 10 is column 2, row 1: x0 is 64 and, in a picture 512 high, yTop is 511 - 32 =
        // 479. The cell then covers rows 479 down to 448, which is why dy is subtracted.
        const int x0 = glyph % 8 * 32, yTop = font.Height - 1 - glyph / 8 * 32;
        int count = 0;
        for (int dy = 0; dy < 32; ++dy)
            for (int dx = 0; dx < 32; ++dx)
                count += AlphaAt(font, x0 + dx, yTop - dy) > 128;
        return count;
    };
    for (int glyph = 0; glyph <= 78; ++glyph) {
        if (glyph == 63)
            continue; // no character maps to it
        // The count is out of the 1024 pixels of a cell, so even a small mark such as a full stop
        // has to leave more than 12 nearly solid ones.
        EXPECT_GT(inked(glyph), 12) << "glyph " << glyph;
    }
}

TEST_F(TGameFolder, EveryModelLoadsWithValidFacesWoundOutward)
{
    for (const TModelFile& file : ModelFiles) {
        SCOPED_TRACE(file.FileName);
        TOBJModel model;
        model.LoadFromFile(file.FileName, 0.5);
        ASSERT_FALSE(model.Groups.empty());
        size_t faces = 0, agreeing = 0;
        for (const TOBJGroup& g : model.Groups) {
            EXPECT_FALSE(g.Faces.empty()) << g.Name;
            for (const TOBJFace& f : g.Faces) {
                ++faces;
                for (int k = 0; k < 3; ++k) {
                    // Indices count from zero here. These checks are fatal because the same
                    // indices are used unchecked just below to fetch vertices and normals.
                    ASSERT_GE(f.VertIdx[k], 0);
                    ASSERT_LT(f.VertIdx[k], static_cast<int>(model.Vertices.size()));
                    ASSERT_GE(f.NormIdx[k], 0);
                    ASSERT_LT(f.NormIdx[k], static_cast<int>(model.Normals.size()));
                    ASSERT_GE(f.TexIdx[k], 0);
                    ASSERT_LT(f.TexIdx[k], static_cast<int>(model.TexCoords.size()));
                }
                // Counter-clockwise seen from outside: the face's own normal
                // points the way its vertex normals do.
                const auto& a = model.Vertices[f.VertIdx[0]];
                const auto& b = model.Vertices[f.VertIdx[1]];
                const auto& c = model.Vertices[f.VertIdx[2]];
                const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
                // Cross product of two edges from corner a. With a (0,0,0), b (1,0,0) and c
                // (0,1,0) it gives (0,0,1); swapping b and c gives (0,0,-1), so its sign shows the
                // winding.
                const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
                float dot = 0;
                for (int k = 0; k < 3; ++k) {
                    const auto& vn = model.Normals[f.NormIdx[k]];
                    dot += n[0] * vn[0] + n[1] * vn[1] + n[2] * vn[2];
                }
                // Only the sign matters, so nothing is normalised. A face with no area gives 0 and
                // counts as not agreeing.
                agreeing += dot > 0;
            }
        }
        EXPECT_EQ(agreeing, faces);
    }
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(TGameFolder, TankModelsHoldEveryGroupTheirListsDraw)
{
    // The same index picks the file and its parts, so the tank models must come first in
    // ModelFiles, in the order of TankParts.
    for (int m = 0; m < kTankModelCount; ++m) {
        SCOPED_TRACE(ModelFiles[m].FileName);
        TOBJModel model;
        model.LoadFromFile(ModelFiles[m].FileName, 0.5);
        std::set<std::string> names;
        for (const TOBJGroup& g : model.Groups)
            names.insert(g.Name);
        const TTankParts& parts = TankParts[m];
        for (const TGroupNames* list : {&parts.Hull, &parts.Tracks, &parts.Turret, &parts.Barrel, &parts.Barrel2})
            for (const char* name : *list)
                EXPECT_TRUE(names.count(name)) << "missing group \"" << name << "\"";
    }
}

TEST_F(TGameFolder, CrateUsesTheAtlasTopLeftCellSoCellSelectionShiftsIt)
{
    TOBJModel crate;
    crate.LoadFromFile("Data\\paczka.obj", 0.5);
    ASSERT_FALSE(crate.TexCoords.empty());
    // The cell is a quarter of the picture each way, and t[1] grows upwards, so the top left is 0
    // to 0.25 across and 0.75 to 1 up. Adding 0.25 to t[0] moves every corner to the next column.
    for (const auto& t : crate.TexCoords) {
        EXPECT_GE(t[0], 0.0f);
        EXPECT_LE(t[0], 0.25f);
        EXPECT_GE(t[1], 0.75f);
        EXPECT_LE(t[1], 1.0f);
    }
}

TEST_F(TGameFolder, SamplesAreMono22050AndNeverClip)
{
    for (const TSampleFile& file : SampleFiles) {
        SCOPED_TRACE(file.FileName);
        const std::string bytes = ReadFile(std::string("Data/") + file.FileName);
        TWavData wav;
        ASSERT_EQ(ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wav), TSoundError::None);
        EXPECT_EQ(wav.Channels, 1);
        EXPECT_EQ(wav.Rate, 22050);
        // Fatal, because front() and back() below need samples. At 22050 a second, 1000 samples
        // last about 45 ms.
        ASSERT_GT(wav.Samples.size(), 1000u);
        int peak = 0;
        for (int16_t s : wav.Samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, 32000);
        EXPECT_GT(peak, 3000) << "audible";
        if (file.Looped) {
            // The loop point joins without a click: the step from the last
            // sample back to the first is no bigger than the sound's own.
            int largestStep = 0;
            for (size_t i = 1; i < wav.Samples.size(); ++i)
                largestStep = std::max(largestStep, std::abs(wav.Samples[i] - wav.Samples[i - 1]));
            // If the largest step inside the sound is 900, an end at 500 may join a start at -300
            // (800), but not one at -500 (1000).
            EXPECT_LE(std::abs(wav.Samples.front() - wav.Samples.back()), largestStep);
        }
    }
}

TEST_F(TGameFolder, EveryMusicTrackOpensWithALength)
{
    TNullSound backend;
    // Set before FSOUND_Init and taken away after FSOUND_Close, because the backend is a local
    // object and the global pointer must not outlive it.
    SetSoundBackend(&backend);
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    const struct {
        const char* name;
        int minSeconds, maxSeconds;
    } tracks[] = {
        {"data\\01-Velnari-Intro.ogg", 20, 180},
        {"data\\02-Velnari-Black Noise.ogg", 60, 120},
        {"data\\04-Velnari-Flight to nowhere.ogg", 60, 120},
        {"data\\05-Velnari-Operation Number 13.ogg", 60, 120},
        {"data\\07-Velnari-Running for is...ogg", 60, 120},
        {"data\\08-Velnari-Tears of the east.ogg", 60, 120},
    };
    for (const auto& t : tracks) {
        TSoundStream* stream = FSOUND_Stream_Open(ResolvePath(t.name), FSOUND_NORMAL);
        ASSERT_NE(stream, nullptr) << t.name;
        const int32_t ms = FSOUND_Stream_GetLengthMs(stream);
        // Lengths come in milliseconds and both limits are inclusive: 60 to 120 seconds accepts
        // 60000 to 120000.
        EXPECT_GE(ms, t.minSeconds * 1000) << t.name;
        EXPECT_LE(ms, t.maxSeconds * 1000) << t.name;
        FSOUND_Stream_Close(stream);
    }
    FSOUND_Close();
    SetSoundBackend(nullptr);
}
