/*
 * Decodes TGA pictures from memory into rows of RGB or RGBA bytes. ReadTGAData loads and decodes
 * without showing anything, and AcceptTGARead then hands over the picture or shows the stored
 * message, so the two halves can run on different threads. DecodeTGA reads the file header and
 * picks a decoder by image type; both decoders begin with ReadInfoAndAllocate, which leaves the
 * shared TByteReader at the first pixel. The parts must be read in file order, as the reader only
 * moves forward.
 */
#include "TGAReader.h"

#include "MessageBox.h"
#include "Paths.h"
#include "WholeFile.h"

#include <algorithm>
#include <new>

namespace {

// The 18-byte TGA header is read in two parts: the ID length and image type come from the first,
// the size and depth from the second.
constexpr size_t kFileHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 6;

// Far above any texture a GL 1.1 card takes (16384 x 16384 x 4 would be 1 GiB);
// a header asking for more is refused before anything is allocated.
constexpr uint64_t kMaxImageBytes = uint64_t{1} << 28;

// Reads forward through the file's bytes; every read is all or nothing.
class TByteReader {
public:
    explicit TByteReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}

    bool Read(uint8_t* dest, size_t count)
    {
        // FPos never passes the end, because Read checks first and Skip clamps, so the subtraction
        // cannot wrap. Adding count to FPos instead could overflow.
        if (FBytes.size() - FPos < count)
            return false;
        std::copy_n(FBytes.begin() + static_cast<std::ptrdiff_t>(FPos), count, dest);
        FPos += count;
        return true;
    }

    // Skipping past the end stops at the end; the next Read of at least one byte then fails.
    void Skip(size_t count) { FPos += std::min(count, FBytes.size() - FPos); }

private:
    std::span<const uint8_t> FBytes;
    size_t FPos = 0;
};

// Returns false so that a decoder can report, drop the partly filled pixels and leave in one
// statement. Width, Height and Bpp keep what was read.
bool Fail(TTGAError& error, TGAImage& image, const char* text)
{
    error = {text, "ERROR"};
    image.Data.clear();
    image.Data.shrink_to_fit();
    return false;
}

// The part both decoders share: the info header and the pixel memory.
bool ReadInfoAndAllocate(TByteReader& in, uint8_t idLength, TGAImage& image, TTGAError& error)
{
    uint8_t info[kInfoHeaderSize];
    if (!in.Read(info, sizeof info))
        return Fail(error, image, "Could not read info header");
    // Sizes are 16-bit with the low byte first: bytes 0 and 1 make 256. The result lies in
    // 0..65535, and 0 is refused below.
    image.Width = info[0] | (info[1] << 8);
    image.Height = info[2] | (info[3] << 8);
    image.Bpp = info[4];
    if (image.Width <= 0 || image.Height <= 0 || (image.Bpp != 24 && image.Bpp != 32))
        return Fail(error, image, "Invalid texture information");
    image.Format = image.Bpp == 24 ? kTGAFormatRGB : kTGAFormatRGBA;

    // An image ID may sit between the header and the pixels; the pixels
    // only line up once it is passed over.
    in.Skip(idLength);

    // Computed in 64 bits, since 65535 x 65535 x 4 does not fit in 32. A picture of 8192 x 8192 at
    // 32 bits is exactly the limit and still passes.
    const uint64_t size = uint64_t(image.Width) * uint64_t(image.Height) * uint64_t(image.Bpp / 8);
    if (size > kMaxImageBytes)
        return Fail(error, image, "Could not allocate memory for image");
    try {
        image.Data.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return Fail(error, image, "Could not allocate memory for image");
    }
    return true;
}

bool ReadTGAType2(TByteReader& in, uint8_t idLength, TGAImage& image, TTGAError& error)
{
    if (!ReadInfoAndAllocate(in, idLength, image, error))
        return false;
    if (!in.Read(image.Data.data(), image.Data.size()))
        return Fail(error, image, "Could not read image data");
    const size_t bytesPerPixel = image.Bpp / 8;
    // The file stores blue, green, red; swapping bytes 0 and 2 gives RGB, and an alpha byte stays
    // in place. Data is a whole number of pixels, so i + 2 stays inside.
    for (size_t i = 0; i < image.Data.size(); i += bytesPerPixel)
        std::swap(image.Data[i], image.Data[i + 2]);
    return true;
}

bool ReadTGAType10(TByteReader& in, uint8_t idLength, TGAImage& image, TTGAError& error)
{
    if (!ReadInfoAndAllocate(in, idLength, image, error))
        return false;
    const size_t bytesPerPixel = image.Bpp / 8;
    const size_t pixelCount = image.Data.size() / bytesPerPixel;
    uint8_t pixel[4];
    size_t produced = 0;

    // Writes the pixel last read to the next free place, with red and blue exchanged. It does no
    // bounds check; the test on count in the loop below guarantees the room.
    auto store = [&] {
        uint8_t* out = image.Data.data() + produced * bytesPerPixel;
        out[0] = pixel[2];
        out[1] = pixel[1];
        out[2] = pixel[0];
        if (bytesPerPixel == 4)
            out[3] = pixel[3];
        ++produced;
    };

    while (produced < pixelCount) {
        uint8_t header;
        if (!in.Read(&header, 1))
            return Fail(error, image, "Could not read RLE header");
        // Headers 0..127 announce 1..128 separate pixels, headers 128..255 one pixel repeated
        // 1..128 times: 2 means three pixels follow, 130 means one pixel used three times.
        const size_t count = header < 128 ? header + 1u : header - 127u;
        // Checked before anything is stored, so a packet can never write beyond Data. Packets may
        // run on from one row into the next.
        if (count > pixelCount - produced)
            return Fail(error, image, "Too many pixels read");
        if (header < 128) {
            for (size_t k = 0; k < count; ++k) {
                if (!in.Read(pixel, bytesPerPixel))
                    return Fail(error, image, "Could not read image data");
                store();
            }
        } else {
            if (!in.Read(pixel, bytesPerPixel))
                return Fail(error, image, "Could not read from file");
            for (size_t k = 0; k < count; ++k)
                store();
        }
    }
    return true;
}

} // namespace

bool DecodeTGA(std::span<const uint8_t> bytes, TGAImage& image, TTGAError& error)
{
    // Clears what an earlier picture left behind, so a refused file cannot show old pixels or
    // sizes.
    image = TGAImage{};
    TByteReader in(bytes);
    uint8_t header[kFileHeaderSize];
    if (!in.Read(header, sizeof header))
        return Fail(error, image, "Could not read file header");
    const uint8_t idLength = header[0];
    switch (header[2]) {
    case 2:
        return ReadTGAType2(in, idLength, image, error);
    case 10:
        return ReadTGAType10(in, idLength, image, error);
    default:
        error = {"TGA file be type 2 or type 10\r\nJest=" + std::to_string(header[2]), "Invalid Image"};
        return false;
    }
}

TTGARead ReadTGAData(const std::string& fileName)
{
    TTGARead read;
    std::string bytes;
    if (!ReadWholeFile(ResolvePath(fileName), bytes)) {
        read.Error = {"Could not open texture file! " + fileName, "ERROR"};
        return read;
    }
    read.Ok = DecodeTGA({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, read.Image, read.Error);
    return read;
}

bool AcceptTGARead(TTGARead&& read, TGAImage& image)
{
    if (!read.Ok) {
        // The caller's old picture is dropped on failure as well, not kept.
        image = TGAImage{};
        ShowMessageBox(read.Error.Caption, read.Error.Text, TMsgButtons::Ok, TMsgIcon::Stop);
        return false;
    }
    image = std::move(read.Image);
    return true;
}

bool ReadTGAFile(TGAImage& image, const std::string& fileName) { return AcceptTGARead(ReadTGAData(fileName), image); }
