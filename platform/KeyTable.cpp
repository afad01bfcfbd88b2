#include "KeyTable.h"

#include <array>

namespace {

constexpr TKeyCodes kKeys[] = {
    {1, 1, 41},     // Escape
    {2, 2, 30},     {3, 3, 31},     {4, 4, 32},     {5, 5, 33},     {6, 6, 34},
    {7, 7, 35},     {8, 8, 36},     {9, 9, 37},     {10, 10, 38},   {11, 11, 39}, // 1..9, 0
    {12, 12, 45},   // -
    {13, 13, 46},   // =
    {14, 14, 42},   // Backspace
    {15, 15, 43},   // Tab
    {16, 16, 20},   {17, 17, 26},   {18, 18, 8},    {19, 19, 21},   {20, 20, 23},
    {21, 21, 28},   {22, 22, 24},   {23, 23, 12},   {24, 24, 18},   {25, 25, 19}, // Q..P
    {26, 26, 47},   // [
    {27, 27, 48},   // ]
    {28, 28, 40},   // Enter
    {29, 29, 224},  // Left Ctrl
    {30, 30, 4},    {31, 31, 22},   {32, 32, 7},    {33, 33, 9},    {34, 34, 10},
    {35, 35, 11},   {36, 36, 13},   {37, 37, 14},   {38, 38, 15},   // A..L
    {39, 39, 51},   // ;
    {40, 40, 52},   // '
    {41, 41, 53},   // `
    {42, 42, 225},  // Left Shift
    {43, 43, 49},   // backslash (ANSI position)
    {44, 44, 29},   {45, 45, 27},   {46, 46, 6},    {47, 47, 25},   {48, 48, 5},
    {49, 49, 17},   {50, 50, 16},   // Z..M
    {51, 51, 54},   // ,
    {52, 52, 55},   // .
    {53, 53, 56},   // /
    {54, 54, 229},  // Right Shift
    {55, 55, 85},   // keypad *
    {56, 56, 226},  // Left Alt
    {57, 57, 44},   // Space
    {58, 58, 57},   // Caps Lock
    {59, 59, 58},   {60, 60, 59},   {61, 61, 60},   {62, 62, 61},   {63, 63, 62},
    {64, 64, 63},   {65, 65, 64},   {66, 66, 65},   {67, 67, 66},   {68, 68, 67}, // F1..F10
    {69, 69, 83},   // Num Lock
    {70, 70, 71},   // Scroll Lock
    {71, 71, 95},   {72, 72, 96},   {73, 73, 97},   // keypad 7 8 9
    {74, 74, 86},   // keypad -
    {75, 75, 92},   {76, 76, 93},   {77, 77, 94},   // keypad 4 5 6
    {78, 78, 87},   // keypad +
    {79, 79, 89},   {80, 80, 90},   {81, 81, 91},   // keypad 1 2 3
    {82, 82, 98},   // keypad 0
    {83, 83, 99},   // keypad .
    {86, 86, 100},  // the extra key beside Left Shift on ISO keyboards
    {87, 87, 68},   // F11
    {88, 88, 69},   // F12
    {141, 117, 103}, // keypad =
    {156, 96, 88},  // keypad Enter
    {157, 97, 228}, // Right Ctrl
    {181, 98, 84},  // keypad /
    {183, 99, 70},  // Print Screen
    {184, 100, 230}, // Right Alt
    {197, 119, 72}, // Pause
    {199, 102, 74}, // Home
    {200, 103, 82}, // Up
    {201, 104, 75}, // Page Up
    {203, 105, 80}, // Left
    {205, 106, 79}, // Right
    {207, 107, 77}, // End
    {208, 108, 81}, // Down
    {209, 109, 78}, // Page Down
    {210, 110, 73}, // Insert
    {211, 111, 76}, // Delete
    {219, 125, 227}, // Left Windows
    {220, 126, 231}, // Right Windows
    {221, 127, 101}, // Menu
};

// ISO keyboards report the key left of Enter as "non-US #"; it sits where
// the ANSI backslash does, so it binds the same code.
constexpr int kHidNonUsHash = 50;

} // namespace

std::span<const TKeyCodes> KeyCodeTable() { return kKeys; }

int DikFromHid(int hidUsage)
{
    if (hidUsage == kHidNonUsHash)
        return 43;
    for (const TKeyCodes& k : kKeys)
        if (k.Hid == hidUsage)
            return k.Dik;
    return 0;
}

int DikFromEvdev(int evdevCode)
{
    for (const TKeyCodes& k : kKeys)
        if (k.Evdev == evdevCode)
            return k.Dik;
    return 0;
}

int HidFromDik(int dik)
{
    for (const TKeyCodes& k : kKeys)
        if (k.Dik == dik)
            return k.Hid;
    return 0;
}
