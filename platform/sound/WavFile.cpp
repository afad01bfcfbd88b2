/*
 * Turns the bytes of a RIFF WAVE file into interleaved 16-bit samples. LoadWavFile reads the file
 * into memory and hands it to ParseWav, which walks the chunks, collects the format and the
 * position of the sample data, and converts only after both are found and the format is accepted.
 * DownmixToMono is a separate step on the finished result. Failures come back as TSoundError
 * values; nothing here keeps state between calls.
 */
#include "WavFile.h"

#include "WholeFile.h"

#include <cstring>
#include <fstream>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Far below the int32_t limit, so the cast in Convert keeps every accepted rate unchanged.
constexpr int32_t kMaxRate = 384000;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool IsId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct TWavFormat
{
    uint16_t Tag = 0;
    uint16_t Channels = 0;
    uint32_t Rate = 0;
    uint16_t BlockAlign = 0;
    uint16_t Bits = 0;
};

TSoundError ReadFormat(const uint8_t* p, uint32_t size, TWavFormat& format)
{
    if (size < 16)
        return TSoundError::FileBad;
    format.Tag = Le16(p);
    format.Channels = Le16(p + 2);
    format.Rate = Le32(p + 4);
    format.BlockAlign = Le16(p + 12);
    format.Bits = Le16(p + 14);
    // The extensible layout names the real format in the first two bytes of
    // its sub-format GUID.
    if (format.Tag == kFormatExtensible) {
        if (size < 40)
            return TSoundError::FileBad;
        format.Tag = Le16(p + 24);
    }
    return TSoundError::None;
}

bool Playable(const TWavFormat& f)
{
    // The BlockAlign test ties the frame size to the other fields: 16-bit stereo must give 2 * (16
    // / 8) = 4. It also rules out zero, which ParseWav divides by, and keeps Convert's reads
    // within the counted frames.
    return f.Tag == kFormatPcm && (f.Channels == 1 || f.Channels == 2) && (f.Bits == 8 || f.Bits == 16) &&
           f.Rate >= 1 && f.Rate <= kMaxRate && f.BlockAlign == f.Channels * (f.Bits / 8);
}

void Convert(const uint8_t* data, size_t frames, const TWavFormat& f, TWavData& out)
{
    const size_t count = frames * f.Channels;
    out.Rate = static_cast<int32_t>(f.Rate);
    out.Channels = f.Channels;
    out.Samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        if (f.Bits == 8)
            out.Samples[i] = static_cast<int16_t>((data[i] - 128) * 256);
        else
            out.Samples[i] = static_cast<int16_t>(Le16(data + 2 * i));
    }
}

} // namespace

TSoundError ParseWav(const uint8_t* data, size_t size, TWavData& out)
{
    if (size < 12 || !IsId(data, "RIFF") || !IsId(data + 8, "WAVE"))
        return TSoundError::FileFormat;
    TWavFormat format;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    uint32_t sampleBytes = 0;
    size_t pos = 12;
    // The RIFF size is often wrong in files written by streaming tools, so
    // the chunks are walked within the bytes actually present.
    while (size - pos >= 8) {
        const uint8_t* header = data + pos;
        const uint32_t chunkSize = Le32(header + 4);
        pos += 8;
        // Keeps pos at or below size, so the unsigned size - pos in the loop condition cannot
        // wrap.
        if (chunkSize > size - pos)
            return TSoundError::FileBad;
        if (IsId(header, "fmt ")) {
            const TSoundError error = ReadFormat(data + pos, chunkSize, format);
            if (error != TSoundError::None)
                return error;
            haveFormat = true;
        } else if (IsId(header, "data")) {
            samples = data + pos;
            sampleBytes = chunkSize;
            // The walk ends at the first data chunk, so a format chunk must come before it to
            // count.
            break;
        }
        // Chunks are padded to an even size; a missing pad byte at the very
        // end is tolerated by the loop condition.
        pos += chunkSize;
        if ((chunkSize & 1) != 0 && pos < size)
            ++pos;
    }
    if (!haveFormat || samples == nullptr)
        return TSoundError::FileBad;
    if (!Playable(format))
        return TSoundError::FileFormat;
    // Only whole frames count: 10 bytes at 4 per frame give 2 frames, and the last 2 bytes are
    // dropped.
    const size_t frames = sampleBytes / format.BlockAlign;
    if (frames == 0)
        return TSoundError::FileBad;
    Convert(samples, frames, format, out);
    return TSoundError::None;
}

TSoundError LoadWavFile(const std::string& path, TWavData& out)
{
    // This trial open tells a file that cannot be opened from one whose reading fails later.
    if (!std::ifstream(path, std::ios::binary))
        return TSoundError::FileNotFound;
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return TSoundError::FileBad;
    return ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

void DownmixToMono(TWavData& wav)
{
    if (wav.Channels != 2)
        return;
    const size_t frames = wav.Samples.size() / 2;
    // Averaging in place works because index i never passes 2 * i, so no unread sample is
    // overwritten. The sum is an int and cannot overflow.
    for (size_t i = 0; i < frames; ++i)
        wav.Samples[i] = static_cast<int16_t>((wav.Samples[2 * i] + wav.Samples[2 * i + 1]) / 2);
    wav.Samples.resize(frames);
    wav.Channels = 1;
}
