// One table of the keyboard's keys in the three numberings the programs meet:
// DirectInput scan codes (what the settings file stores), Linux evdev codes
// (what Qt reports as the native scan code, minus 8, in the configuration
// tool) and USB HID usages (SDL scancodes, in the game).
//
// The codes are positional: a binding names a key's place on the keyboard,
// whatever letter the active layout prints on it.
#pragma once

#include <span>

struct TKeyCodes {
    int Dik;   // DirectInput scan code, 1..255
    int Evdev; // Linux input event code
    int Hid;   // USB HID usage, equal to the SDL scancode
};

// Every key the table knows, in DirectInput order.
std::span<const TKeyCodes> KeyCodeTable();

// 0 when the key has no DirectInput code.
int DikFromHid(int hidUsage);
int DikFromEvdev(int evdevCode);

// 0 when the DirectInput code names no known key.
int HidFromDik(int dik);
