/*
 * Converts between code page 1250 and UTF-8 around one 128-entry table, so ASCII bytes pass
 * straight through and only bytes from 0x80 up are looked up. Decoding indexes the table directly
 * and always yields text, while encoding searches it backwards and refuses the whole text at the
 * first character it cannot place. ShownInCp1250 turns that refusal into a fallback to the
 * original bytes.
 */
#include "Cp1250.h"

#include <cstdint>
#include <utility>

namespace {

// Unicode code points of bytes 0x80..0xFF; 0 marks the few unassigned bytes.
constexpr uint16_t kHigh[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

} // namespace

std::string Cp1250ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto b = static_cast<uint8_t>(ch);
        // Byte 0xA5 reads entry 0x25, which is 0x0104, and leaves as C4 84. An unassigned byte
        // such as 0x81 becomes U+FFFD, which Utf8ToCp1250 will not take back.
        const uint32_t cp = b < 0x80 ? b : kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes are enough, since every table entry fits in 16 bits: 0x20AC gives E2 82
            // AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool Utf8ToCp1250(std::string_view text, std::string& out)
{
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        uint32_t cp = 0;
        size_t length = 0;
        if (b < 0x80) {
            cp = b;
            length = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            length = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            length = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            length = 4;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // text fails instead of reading past it.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        i += length;
        // An overlong form would smuggle a plain character past checks made
        // on the bytes.
        if ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800))
            return false;
        if (cp < 0x80) {
            result += static_cast<char>(cp);
            continue;
        }
        // From here cp is at least 0x80, so it can never match the zeros that mark unassigned
        // bytes.
        int found = -1;
        for (int k = 0; k < 128; ++k)
            if (kHigh[k] == cp) {
                found = k;
                break;
            }
        if (found < 0)
            return false;
        result += static_cast<char>(0x80 + found);
    }
    // The caller's string is touched only here, after the last character has converted, which is
    // what keeps it unchanged on failure.
    out = std::move(result);
    return true;
}

std::string ShownInCp1250(std::string_view text)
{
    std::string shown;
    // A failed conversion leaves shown empty, so the UTF-8 bytes are copied in whole.
    if (!Utf8ToCp1250(text, shown))
        shown = text;
    return shown;
}
