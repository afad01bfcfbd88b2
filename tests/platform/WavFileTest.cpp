/*
 * Builds WAV files byte by byte in memory and checks what ParseWav makes of them: samples, rate
 * and channels for good input, an error code for bad. Format and data chunks are joined inside one
 * RIFF wrapper and handed over through Parse. DownmixToMono then works on data already parsed.
 */
#include "SoundFixtures.h"
#include "WavFile.h"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

TSoundError Parse(const std::string& bytes, TWavData& out)
{
    return ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

TSoundError Parse(const std::string& bytes)
{
    TWavData ignored;
    return Parse(bytes, ignored);
}

// A good format chunk, so that a case built on it fails for its other part alone.
std::string Fmt16Mono() { return Chunk("fmt ", FmtBody(1, 1, 22050, 16)); }

} // namespace

TEST(WavFile, ReadsSixteenBitMono)
{
    TWavData wav;
    ASSERT_EQ(Parse(Wav16(22050, 1, {0, 1000, -32768, 32767}), wav), TSoundError::None);
    EXPECT_EQ(wav.Rate, 22050);
    EXPECT_EQ(wav.Channels, 1);
    EXPECT_EQ(wav.Samples, (std::vector<int16_t>{0, 1000, -32768, 32767}));
}

// Eight-bit samples are unsigned around 128; an odd-sized chunk before the
// sound data carries a pad byte that must be skipped.
TEST(WavFile, ReadsEightBitStereoPastPaddedChunks)
{
    // The length is given because the last byte is a NUL, which would otherwise be dropped. A byte
    // b becomes (b - 128) * 256: 0xFF gives 127 * 256 = 32512, 0x00 gives -32768.
    const std::string data("\x80\x80\xFF\x00", 4);
    TWavData wav;
    ASSERT_EQ(Parse(Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(1, 2, 11025, 8)) + Chunk("data", data)), wav),
              TSoundError::None);
    EXPECT_EQ(wav.Channels, 2);
    EXPECT_EQ(wav.Rate, 11025);
    EXPECT_EQ(wav.Samples, (std::vector<int16_t>{0, 0, 32512, -32768}));
}

TEST(WavFile, ReadsExtensiblePcm)
{
    // The body grows from 16 to 40 bytes. The filler at its end means that the parser must not
    // insist on the rest of the GUID.
    std::string fmt = FmtBody(0xFFFE, 1, 22050, 16);
    PutLe(fmt, 22, 2);         // extra size
    PutLe(fmt, 16, 2);         // valid bits
    PutLe(fmt, 4, 4);          // channel mask
    PutLe(fmt, 1, 2);          // sub-format: PCM
    fmt += std::string(14, 'x'); // rest of the GUID
    TWavData wav;
    ASSERT_EQ(Parse(Riff(Chunk("fmt ", fmt) + Chunk("data", std::string("\x10\x00", 2))), wav), TSoundError::None);
    EXPECT_EQ(wav.Samples, (std::vector<int16_t>{16}));
}

TEST(WavFile, RefusesDamagedAndUnsupportedFiles)
{
    const std::string sound("\x01\x00\x02\x00", 4);
    // A bare header with the largest size 32 bits hold: adding its own 8 bytes in 32-bit
    // arithmetic would wrap to 7 and seem to fit.
    std::string hugeChunk = "junk";
    PutLe(hugeChunk, 0xFFFFFFFFu, 4);
    std::string truncatedData = "data";
    PutLe(truncatedData, 400, 4);
    truncatedData += sound;
    const std::string valid = Riff(Fmt16Mono() + Chunk("data", sound));

    // FileFormat stands for input that is no WAV or an unsupported kind, FileBad for a damaged or
    // incomplete one. The 24-bit and six-channel cases carry whole frames, 6 bytes for two and 12
    // for one, so the format alone is at fault.
    const struct {
        const char* Name;
        std::string Bytes;
        TSoundError Expected;
    } cases[] = {
        {"empty", "", TSoundError::FileFormat},
        {"not RIFF", "RIFX" + valid.substr(4), TSoundError::FileFormat},
        {"not WAVE", valid.substr(0, 8) + "AVI " + valid.substr(12), TSoundError::FileFormat},
        {"no chunks", Riff(""), TSoundError::FileBad},
        {"cut inside a chunk header", valid.substr(0, 12 + 8 + 16 + 5), TSoundError::FileBad},
        {"chunk larger than the file", Riff(Fmt16Mono() + hugeChunk + Chunk("data", sound)), TSoundError::FileBad},
        {"data larger than the file", Riff(Fmt16Mono() + truncatedData), TSoundError::FileBad},
        {"short format chunk", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16).substr(0, 14)) + Chunk("data", sound)),
         TSoundError::FileBad},
        {"sound before format", Riff(Chunk("data", sound) + Fmt16Mono()), TSoundError::FileBad},
        {"no sound", Riff(Fmt16Mono() + Chunk("data", "")), TSoundError::FileBad},
        {"compressed", Riff(Chunk("fmt ", FmtBody(2, 1, 22050, 16)) + Chunk("data", sound)), TSoundError::FileFormat},
        {"24 bits", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 24)) + Chunk("data", sound + "xx")),
         TSoundError::FileFormat},
        {"six channels", Riff(Chunk("fmt ", FmtBody(1, 6, 22050, 16)) + Chunk("data", sound + sound + sound)),
         TSoundError::FileFormat},
        {"rate 0", Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + Chunk("data", sound)), TSoundError::FileFormat},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.Bytes), c.Expected) << c.Name;
}

// Each pair is averaged in place: (100 + 300) / 2 = 200 and (-1000 + 1000) / 2 = 0.
TEST(WavFile, PositionedSoundsAreMixedToMono)
{
    TWavData wav;
    ASSERT_EQ(Parse(Wav16(22050, 2, {100, 300, -1000, 1000}), wav), TSoundError::None);
    DownmixToMono(wav);
    EXPECT_EQ(wav.Channels, 1);
    EXPECT_EQ(wav.Samples, (std::vector<int16_t>{200, 0}));
}
