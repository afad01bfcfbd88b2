/*
 * Builds small TGA files byte by byte and checks what comes out of them: pixels in R, G, B(, A)
 * order for good files, an exact message and caption for bad ones. Most tests pass the bytes made
 * by Tga straight to DecodeTGA, which answers with its return value, a TGAImage and a TTGAError.
 * The two TGAFile tests go through the disk in a temporary folder instead, and there the recorded
 * message boxes show whether anything was reported.
 */
#include "TGAReader.h"

#include "NumericRules.h"
#include "Textures.h"
#include "support/Halt.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

// A TGA file: the 18-byte header, an optional image ID, then the payload.
TBytes Tga(uint8_t type, int width, int height, uint8_t bpp, const TBytes& payload, const TBytes& id = {},
           uint8_t descriptor = 0)
{
    // Byte 0 holds the ID length, byte 2 the type, bytes 12 to 15 the width and height with the
    // low byte first: a width of 128 is stored as 128, 0 and one of 65535 as 255, 255. The ID
    // length has a single byte, so an ID must not exceed 255 bytes.
    TBytes b = {static_cast<uint8_t>(id.size()), 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), bpp, descriptor};
    // The ID lies between header and pixels: a decoder that ignored byte 0 would take 'a', 'b',
    // 'c' for the first pixel.
    b.insert(b.end(), id.begin(), id.end());
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

TBytes Repeat(const TBytes& unit, int times)
{
    TBytes out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

struct TDecodeCase {
    const char* Name;
    TBytes File;
    TBytes Pixels; // expected R, G, B(, A) data
    uint32_t Format;
};

} // namespace

TEST(TGADecoder, DecodesStoredAndRunLengthPictures)
{
    // A 24-bit 3 x 2 picture as one raw packet of 4 pixels crossing the end
    // of the first row, then a run of 2.
    const TBytes crossing = Tga(10, 3, 2, 24,
                                {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, //
                                 129, 20, 21, 22});
    // A packet header below 128 announces header + 1 separate pixels; one from 128 up repeats the
    // next pixel header - 127 times. So 3 gives four pixels and 129 gives two, and the cases with
    // 127, 128 and 255 test the limits of the two kinds.
    const TDecodeCase cases[] = {
        {"stored 24-bit, B G R becomes R G B", Tga(2, 1, 1, 24, {10, 20, 30}), {30, 20, 10}, kTGAFormatRGB},
        {"stored 32-bit keeps alpha", Tga(2, 2, 1, 32, {1, 2, 3, 4, 5, 6, 7, 8}), {3, 2, 1, 4, 7, 6, 5, 8},
         kTGAFormatRGBA},
        {"run of four (header 131)", Tga(10, 4, 1, 32, {131, 1, 2, 3, 4}), Repeat({3, 2, 1, 4}, 4),
         kTGAFormatRGBA},
        {"packets cross rows", crossing, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 22, 21, 20, 22, 21, 20},
         kTGAFormatRGB},
        {"header 127 is a raw packet of 128", Tga(10, 128, 1, 24, [] {
             // Blue counts from 0 to 127 while the rest stays 0, so a pixel lost, doubled or out
             // of place changes the result.
             TBytes p = {127};
             for (int i = 0; i < 128; ++i)
                 p.insert(p.end(), {uint8_t(i), 0, 0});
             return p;
         }()),
         [] {
             TBytes p;
             for (int i = 0; i < 128; ++i)
                 p.insert(p.end(), {0, 0, uint8_t(i)});
             return p;
         }(),
         kTGAFormatRGB},
        {"header 128 is a run of one", Tga(10, 1, 1, 24, {128, 1, 2, 3}), {3, 2, 1}, kTGAFormatRGB},
        {"header 255 is a run of 128", Tga(10, 128, 1, 24, {255, 1, 2, 3}), Repeat({3, 2, 1}, 128),
         kTGAFormatRGB},
        {"an image ID is passed over", Tga(2, 1, 1, 24, {10, 20, 30}, {'a', 'b', 'c'}), {30, 20, 10},
         kTGAFormatRGB},
        {"a top-left origin is stored as read", Tga(2, 1, 2, 24, {1, 1, 1, 2, 2, 2}, {}, 0x20),
         {1, 1, 1, 2, 2, 2}, kTGAFormatRGB},
    };
    for (const TDecodeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGAImage image;
        TTGAError error;
        // Without a decoded picture the comparisons below mean nothing, so a failure here ends the
        // whole test, later cases included.
        ASSERT_TRUE(DecodeTGA(c.File, image, error)) << error.Text;
        EXPECT_EQ(image.Data, c.Pixels);
        EXPECT_EQ(image.Format, c.Format);
        EXPECT_EQ(image.Bpp, c.Format == kTGAFormatRGB ? 24 : 32);
    }
}

TEST(TGADecoder, RefusesBrokenFilesWithTheirMessage)
{
    struct TCase {
        const char* Name;
        TBytes File;
        const char* Text;
    };
    // The 14-byte file completes the first 12 header bytes but has only 2 of the remaining 6. The
    // absurd size asks for 65535 x 65535 x 4 = 17,179,344,900 bytes, more than 32 bits can count.
    // Header 130 repeats a pixel three times where two fit; in the 2 x 2 picture a run of one and
    // a raw packet of four make five.
    const TCase cases[] = {
        {"shorter than the header", {0, 0, 2, 0, 0}, "Could not read file header"},
        {"no info header", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, "Could not read info header"},
        {"16 bits per pixel", Tga(2, 1, 1, 16, {1, 2}), "Invalid texture information"},
        {"zero width", Tga(2, 0, 1, 24, {}), "Invalid texture information"},
        {"zero height", Tga(10, 1, 0, 32, {}), "Invalid texture information"},
        {"absurd size", Tga(2, 65535, 65535, 32, {}), "Could not allocate memory for image"},
        {"stored data short", Tga(2, 2, 1, 24, {1, 2, 3, 4, 5}), "Could not read image data"},
        {"RLE header missing", Tga(10, 2, 1, 24, {128, 1, 2, 3}), "Could not read RLE header"},
        {"raw packet short", Tga(10, 2, 1, 24, {1, 1, 2, 3, 4}), "Could not read image data"},
        {"run pixel short", Tga(10, 2, 1, 24, {129, 1, 2}), "Could not read from file"},
        {"run past the last pixel", Tga(10, 2, 1, 24, {130, 1, 2, 3}), "Too many pixels read"},
        {"raw packet past the last pixel", Tga(10, 2, 2, 24, {128, 1, 2, 3, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}),
         "Too many pixels read"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGAImage image;
        TTGAError error;
        EXPECT_FALSE(DecodeTGA(c.File, image, error));
        EXPECT_EQ(error.Text, c.Text);
        EXPECT_EQ(error.Caption, "ERROR");
        // Holds even when decoding stops midway: in "RLE header missing" the first of two pixels
        // was complete before the data ran out.
        EXPECT_TRUE(image.Data.empty());
    }
}

TEST(TGADecoder, OtherImageTypesAreNamedByNumber)
{
    TGAImage image;
    TTGAError error;
    EXPECT_FALSE(DecodeTGA(Tga(3, 1, 1, 8, {0}), image, error));
    EXPECT_EQ(error.Text, "TGA file be type 2 or type 10\r\nJest=3");
    EXPECT_EQ(error.Caption, "Invalid Image");
}

TEST(TGAFile, AMissingTextureEndsTheProgramAfterItsMessage)
{
    TTempFolder folder;
    TRecordingMessageBoxes boxes;
    EXPECT_TRUE(HaltsWithAFailure([] { LoadTexture(3, "cien1.tga", 0); }));
    // Asserted, not expected, since Boxes[0] below must exist.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "ERROR");
    EXPECT_EQ(boxes.Boxes[0].Text, "Could not open texture file! Data\\cien1.tga");
}

TEST(TGAFile, ReadsThroughTheCaseInsensitiveDataFolder)
{
    TTempFolder folder;
    TRecordingMessageBoxes boxes;
    std::filesystem::create_directory("data");
    const TBytes file = Tga(2, 1, 1, 24, {10, 20, 30});
    std::FILE* f = std::fopen("data/FONT.TGA", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    // Closing writes out the buffered 21 bytes (18 of header, 3 of pixel) before ReadTGAFile opens
    // the file.
    std::fclose(f);

    TGAImage image;
    ASSERT_TRUE(ReadTGAFile(image, "Data\\font.tga"));
    EXPECT_EQ(image.Data, (TBytes{30, 20, 10}));
    EXPECT_TRUE(boxes.Boxes.empty());
}
