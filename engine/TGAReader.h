// Reading the game's TGA pictures (uncompressed and run-length-encoded true
// colour, 24 or 32 bits per pixel) into memory. No GL here: the upload lives
// in the texture loader (Textures.cpp), so the decoder can be checked headless.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The GL pixel formats of a decoded picture (GL_RGB, GL_RGBA), spelled out so
// this header needs no GL include; the texture loader checks them against the GL values.
constexpr uint32_t kTGAFormatRGB = 0x1907;
constexpr uint32_t kTGAFormatRGBA = 0x1908;

struct TGAImage {
    // Width x Height pixels of Bpp / 8 bytes, rows in file order (the first
    // stored row becomes texture row t = 0, whatever the origin bit says),
    // channels R, G, B and, at 32 bits, A.
    std::vector<uint8_t> Data;
    int32_t Bpp = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Format = 0;
};

// Why a picture was refused: the text and caption of the message box.
struct TTGAError {
    std::string Text;
    std::string Caption;
};

// Decodes a whole TGA file held in memory. On failure Image.Data is empty and
// Error holds the message the loader shows.
bool DecodeTGA(std::span<const uint8_t> bytes, TGAImage& image, TTGAError& error);

// A game file ("Data\font.tga") read and decoded, with the message that
// refuses it when it cannot be; shows nothing, so it may run on any thread.
struct TTGARead {
    bool Ok = false;
    TGAImage Image;
    TTGAError Error;
};
TTGARead ReadTGAData(const std::string& fileName);

// Takes the picture of a read, or shows its message box; True when Image
// holds a decoded picture.
bool AcceptTGARead(TTGARead&& read, TGAImage& image);

// ReadTGAData and AcceptTGARead in one.
bool ReadTGAFile(TGAImage& image, const std::string& fileName);
