#include "KeyDefaults.h"

const std::array<const char*, kActionCount> ActionNames = {
    "Up",     "Down",    "Left",  "Right",   "Turret Up",     "Turret Down", "Turret Left",
    "Turret Right", "Shoot", "Grenade", "Pause", "Suicide", "Exit to title", "Show mission",
};

const int32_t kDefaultKeys[2][kActionCount] = {
    // Arrows, W S A D, Space, Q, P, Escape, F9, Tab.
    {200, 208, 203, 205, 17, 31, 30, 32, 57, 16, 25, 1, 67, 15},
    // Keypad 8 2 4 6, left Ctrl, left Shift.
    {72, 80, 75, 77, 0, 0, 0, 0, 29, 42, 0, 0, 0, 0},
};

std::string KeyGroupName(int row) { return "Keys" + std::to_string(row); }

std::string KeyOptionName(int action) { return "Key" + std::to_string(action); }
