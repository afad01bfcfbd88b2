// Small sound files made on the spot (WAV bytes, Ogg Vorbis through
// libvorbisenc) and level measurements of rendered stereo.
#pragma once

#include "support/Files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace soundtest {

constexpr double kPi = 3.14159265358979323846;

// The amplitude is a fraction of full scale: 0.5 peaks at about 16384, and more than 1 would no
// longer fit 16 bits.
inline std::vector<int16_t> Sine(int32_t frames, int32_t rate, double hz, double amplitude = 0.5)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(std::lround(32767.0 * amplitude * std::sin(2.0 * kPi * hz * i / rate)));
    return samples;
}

// Writes the lowest byte first whatever the host's byte order, so 22050 (0x5622) in two bytes
// becomes 22 56. `bytes` may be at most 4, the width of the value.
inline void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string Chunk(const std::string& id, const std::string& body)
{
    std::string out = id;
    PutLe(out, static_cast<uint32_t>(body.size()), 4);
    out += body;
    // RIFF chunks start at even offsets. The pad byte is not counted in the size field: a body of
    // 3 bytes states 3 but takes 12 with id, size and padding.
    if (body.size() % 2 != 0)
        out += '\0';
    return out;
}

inline std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    std::string body;
    // Bytes per frame: mono at 16 bits gives 2, and so 44100 bytes per second at 22050 Hz.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    PutLe(body, tag, 2);
    PutLe(body, channels, 2);
    PutLe(body, rate, 4);
    PutLe(body, rate * align, 4);
    PutLe(body, align, 2);
    PutLe(body, bits, 2);
    return body;
}

inline std::string Riff(const std::string& chunks)
{
    std::string out = "RIFF";
    // The size leaves out "RIFF" and itself but includes the 4 bytes of "WAVE".
    PutLe(out, static_cast<uint32_t>(4 + chunks.size()), 4);
    return out + "WAVE" + chunks;
}

// 16-bit PCM; `samples` interleaved when stereo.
inline std::string Wav16(int32_t rate, int channels, const std::vector<int16_t>& samples)
{
    std::string data;
    for (int16_t s : samples)
        PutLe(data, static_cast<uint16_t>(s), 2);
    return Riff(Chunk("fmt ", FmtBody(1, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16)) +
                Chunk("data", data));
}

using ::WriteFile;

// A mono sine as Ogg Vorbis.
inline bool WriteOgg(const std::string& path, int32_t rate, int32_t frames, double hz)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // A rate the encoder refuses ends here with false, leaving an empty file behind.
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.3f) != 0) {
        std::fclose(file);
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the three header packets out even though their page is not full, since
    // Vorbis audio must begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
    }
    // Takes every block the encoder has ready through analysis and bitrate management into
    // packets, and writes the pages that have filled up. Packets on an unfinished page stay in the
    // stream for the next call.
    const auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
                    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
                }
            }
        }
    };
    for (int32_t done = 0; done < frames;) {
        const int32_t n = std::min(1024, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        // The phase counts from the start of the track, not of the block, so the sine runs on
        // without a click every 1024 frames.
        for (int32_t i = 0; i < n; ++i)
            buffer[0][i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * hz * (done + i) / rate));
        vorbis_analysis_wrote(&dsp, n);
        done += n;
        drain();
    }
    // Zero frames mark the end of the input. The encoder then releases its last blocks and records
    // the true length, which tests comparing a stream's time with its length depend on.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // pageout holds back a partly filled page, so the tail of the track is written only by this
    // flush.
    while (ogg_stream_flush(&stream, &page) != 0) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
    }
    std::fclose(file);
    ogg_stream_clear(&stream);
    // The block goes before the dsp state it was made from, and the info that state refers to goes
    // last.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

// Levels of interleaved stereo float frames.
struct TLevels
{
    double Left = 0.0;
    double Right = 0.0;
    // Averages the power of the two sides, not their levels: 0.5 on both gives 0.5, but 0.5 on one
    // side alone gives about 0.35.
    double Both() const { return std::sqrt((Left * Left + Right * Right) / 2.0); }
};

inline TLevels Rms(const std::vector<float>& stereo)
{
    TLevels levels;
    const size_t frames = stereo.size() / 2;
    // An empty buffer counts as silence; without this the means below would divide by zero.
    if (frames == 0)
        return levels;
    for (size_t i = 0; i < frames; ++i) {
        levels.Left += double(stereo[2 * i]) * stereo[2 * i];
        levels.Right += double(stereo[2 * i + 1]) * stereo[2 * i + 1];
    }
    levels.Left = std::sqrt(levels.Left / frames);
    levels.Right = std::sqrt(levels.Right / frames);
    return levels;
}

} // namespace soundtest
