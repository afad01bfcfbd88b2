// Renders the six music tracks side by side and writes them as Ogg Vorbis.
#include "Generators.h"
#include "Music.h"
#include "Parallel.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Moderate quality keeps the build quick and the files small; synthesised
// music loses little at it.
constexpr float VorbisQuality = 0.4f;

// An Ogg page arrives as two separate memory ranges, and a reader expects the header bytes
// directly before the body bytes, so the two writes must stay in this order.
void WritePage(std::ofstream& file, const ogg_page& page)
{
    file.write(reinterpret_cast<const char*>(page.header), page.header_len);
    file.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Audio passes through three stages: the analysis turns blocks of samples into packets, the ogg
// stream gathers packets into pages, and WritePage puts the pages in the file.
void EncodeOgg(const std::string& path, const music::Song& song, const music::Stereo& audio, int serial)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("cannot write " + path);

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, music::SampleRate, VorbisQuality) != 0)
        throw std::runtime_error("vorbis encoder refused its settings");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ARTIST", "Velnari");
    vorbis_comment_add_tag(&comment, "TITLE", song.title.c_str());
    vorbis_comment_add_tag(&comment, "ALBUM", "Zarvok");

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial); // fixed serial: the same file on every build

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces out a partly filled page, so the three headers end on a page of their own
    // and the audio starts on a fresh one, as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        WritePage(file, page);

    const size_t frames = audio.left.size();
    const size_t chunk = 4096;
    size_t done = 0;
    bool ended = false;
    bool finished = false;
    while (!finished) {
        const size_t count = std::min(chunk, frames - done);
        if (count == 0) {
            // Writing zero samples tells the encoder that the input is over; it then releases the
            // samples it still holds and marks the last packet as the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
            ended = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy_n(audio.left.begin() + static_cast<std::ptrdiff_t>(done), count, buffer[0]);
            std::copy_n(audio.right.begin() + static_cast<std::ptrdiff_t>(done), count, buffer[1]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        // One chunk may yield no block yet, or several, so everything ready is drained before more
        // samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    WritePage(file, page);
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
        // Once the end was signalled and drained there is nothing left to wait for. Flushing the
        // remainder and stopping here keeps the loop from running on if no end page came out
        // above.
        if (ended && !finished) {
            while (ogg_stream_flush(&stream, &page) != 0)
                WritePage(file, page);
            finished = true;
        }
    }

    // The clean-up runs from the dependent objects to the ones they refer to: block before dsp,
    // and info last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

void GenerateMusic(const std::string& dataDir)
{
    const std::vector<music::Song> songs = music::ComposeSongs();
    // The tasks share only the song list, which they read, and each writes its own file. The
    // directory is joined to the name without a separator, so dataDir must bring its own. Adding
    // the index gives each stream a different serial.
    RunInParallel(songs.size(), [&](size_t i) {
        const music::Stereo audio = music::RenderSong(songs[i]);
        EncodeOgg(dataDir + songs[i].file, songs[i], audio, static_cast<int>(0x5A520000 + i));
    });
}
