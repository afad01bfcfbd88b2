// RIFF WAVE writer: 16-bit PCM, mono, written byte by byte in little-endian
// order so the files are the same on every host.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace wav {

inline void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PutU16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline int16_t ToPcm16(float s)
{
    const double v = std::round(static_cast<double>(s) * 32767.0);
    if (v > 32767.0)
        return 32767;
    if (v < -32768.0)
        return -32768;
    return static_cast<int16_t>(v);
}

inline void WriteMono16(const std::string& path, const std::vector<float>& samples, uint32_t rate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutU32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, rate);
    PutU32(out, rate * 2); // bytes per second
    PutU16(out, 2);        // block align
    PutU16(out, 16);       // bits per sample
    out += "data";
    PutU32(out, dataBytes);
    for (float s : samples)
        PutU16(out, static_cast<uint16_t>(ToPcm16(s)));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.write(out.data(), static_cast<std::streamsize>(out.size())))
        throw std::runtime_error("cannot write " + path);
}

} // namespace wav
