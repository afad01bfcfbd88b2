// The game's actions and their default keys, shared by the game and the
// configuration tool so the two can never disagree.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int kActionCount = 14;

// Display names, in action order.
extern const std::array<const char*, kActionCount> ActionNames;

// Row 0 the primary keys, row 1 the alternatives (DirectInput scan codes,
// 0 for none).
extern const int32_t kDefaultKeys[2][kActionCount];

// The settings names of a binding: group "Keys0"/"Keys1", key "Key0".."Key13".
std::string KeyGroupName(int row);
std::string KeyOptionName(int action);
