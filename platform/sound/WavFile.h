// Reading RIFF WAVE sound files into 16-bit samples.
#pragma once

#include "SoundLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TWavData
{
    int32_t Rate = 0;
    int32_t Channels = 0;
    // Interleaved frames of Channels samples each.
    std::vector<int16_t> Samples;
};

// Accepts PCM of 8 or 16 bits, mono or stereo (also in the extensible
// layout). Every chunk size is checked against the bytes present: a damaged
// file gives FileBad, an unsupported one FileFormat, never a read past the
// end. Out is only filled on None.
TSoundError ParseWav(const uint8_t* data, size_t size, TWavData& out);

// ParseWav on a whole file; FileNotFound when it cannot be read.
TSoundError LoadWavFile(const std::string& path, TWavData& out);

// Stereo to mono by averaging the two sides; mono stays as it is.
void DownmixToMono(TWavData& wav);
