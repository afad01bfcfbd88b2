/*
 * Holds the DirectInput, evdev and HID key numbers to known triples in both lookup directions,
 * then walks KeyCodeTable for duplicates, range and size.
 */
#include "KeyTable.h"

#include <gtest/gtest.h>

#include <set>

TEST(KeyTable, RepresentativeKeysInAllThreeNumberings)
{
    const struct {
        const char* key;
        int dik, evdev, hid;
    } keys[] = {
        {"Escape", 1, 1, 41},      {"Q", 16, 16, 20},        {"Space", 57, 57, 44},
        {"left Ctrl", 29, 29, 224}, {"F9", 67, 67, 66},       {"keypad 8", 72, 72, 96},
        {"F12", 88, 88, 69},       {"keypad Enter", 156, 96, 88}, {"right Ctrl", 157, 97, 228},
        {"Up", 200, 103, 82},      {"Left", 203, 105, 80},   {"Delete", 211, 111, 76},
        {"Pause", 197, 119, 72},   {"Menu", 221, 127, 101},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(DikFromEvdev(k.evdev), k.dik) << k.key;
        EXPECT_EQ(DikFromHid(k.hid), k.dik) << k.key;
        EXPECT_EQ(HidFromDik(k.dik), k.hid) << k.key;
    }
    // The ISO key left of Enter sits where the ANSI backslash does.
    EXPECT_EQ(DikFromHid(50), 43);
    // Two HID codes answer 43, while the table test below allows a Dik one row, so they cannot
    // both have a row of their own.
    EXPECT_EQ(DikFromHid(49), 43);
    // 0 is the answer for a code without a key, which is why no row may use Dik 0.
    EXPECT_EQ(DikFromHid(0), 0);
    EXPECT_EQ(DikFromEvdev(240), 0);
}

TEST(KeyTable, EveryKeyOfAnIsoKeyboardHasItsOwnCode)
{
    std::set<int> diks, evdevs, hids;
    for (const TKeyCodes& k : KeyCodeTable()) {
        EXPECT_TRUE(diks.insert(k.Dik).second) << k.Dik;
        EXPECT_TRUE(evdevs.insert(k.Evdev).second) << k.Evdev;
        EXPECT_TRUE(hids.insert(k.Hid).second) << k.Hid;
        EXPECT_GE(k.Dik, 1);
        EXPECT_LE(k.Dik, 255);
    }
    // 105 keys of an ISO board plus the Windows and keypad "=" keys.
    EXPECT_GE(KeyCodeTable().size(), 105u);
    // DirectInput 1..88 are the evdev codes themselves.
    for (const TKeyCodes& k : KeyCodeTable()) {
        // Above 88 the numberings part: keypad Enter is 156 in DirectInput but 96 in evdev.
        if (k.Dik <= 88) {
            EXPECT_EQ(k.Evdev, k.Dik);
        }
    }
}
