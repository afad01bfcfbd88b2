/*
 * Turns a key's scan code into the name shown on the key buttons. ScanCodeName walks a constant
 * table from the top and falls back to a numbered form for codes the table lacks. Nothing here
 * changes at run time, so the result depends on the code alone.
 */
#include "KeyNames.h"

namespace {

struct TKeyName {
    int Code;
    const char* Name;
};

// Keypad keys carry the prefix "num"; the digits 1 to 9 follow it directly,
// while the keypad 0 has always been "num 0". The right Alt key (184) has no
// name of its own and shows as "#184".
constexpr TKeyName kKeyNames[] = {
    {1, "Escape"},
    {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"}, {10, "9"}, {11, "0"},
    {12, "-"}, {13, "="}, {14, "Backspace"}, {15, "Tab"},
    {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"},
    {25, "P"}, {26, "["}, {27, "]"}, {28, "Enter"}, {29, "Left Ctrl"},
    {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"}, {38, "L"},
    {39, ";"}, {40, "'"}, {41, "`"}, {42, "Left Shift"}, {43, "\\"},
    {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"},
    {51, ","}, {52, "."}, {53, "/"}, {54, "Right Shift"}, {55, "num *"}, {56, "Left Alt"}, {57, "Space"},
    {58, "Caps Lock"},
    {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"},
    {67, "F9"}, {68, "F10"},
    {69, "Num Lock"}, {70, "Scroll Lock"},
    {71, "num7"}, {72, "num8"}, {73, "num9"}, {74, "num -"},
    {75, "num4"}, {76, "num5"}, {77, "num6"}, {78, "num +"},
    {79, "num1"}, {80, "num2"}, {81, "num3"}, {82, "num 0"}, {83, "num ."},
    {86, "OEM 102"}, {87, "F11"}, {88, "F12"},
    {141, "num ="}, {156, "num Enter"}, {157, "Right Ctrl"}, {181, "num /"}, {183, "Print Screen"},
    {197, "Pause"}, {199, "Home"}, {200, "Arrow Up"}, {201, "Page Up"}, {203, "Arrow Left"},
    {205, "Arrow Right"}, {207, "End"}, {208, "Arrow Down"}, {209, "Page Down"}, {210, "Insert"},
    {211, "Delete"}, {219, "Left Win"}, {220, "Right Win"}, {221, "Menu"},
};

} // namespace

// For example, 200 gives "Arrow Up", while 84 is not in the table and gives "#84". A code of 0 or
// below would also get the numbered form, so TfrmKonfig::KeyName catches those first and shows its
// text for no key.
std::string ScanCodeName(int code)
{
    for (const TKeyName& key : kKeyNames)
        if (key.Code == code)
            return key.Name;
    return "#" + std::to_string(code);
}
