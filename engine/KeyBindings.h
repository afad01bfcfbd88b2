// The 14 game actions, their two rows of keys and the tests all game code
// asks the keyboard through.
#pragma once

#include "KeyDefaults.h"

#include <cstdint>

class TPowerInput;

// The actions in the order of the key rows.
enum TGameAction : int {
    gaUp = 0,
    gaDown = 1,
    gaLeft = 2,
    gaRight = 3,
    gaTurretUp = 4,
    gaTurretDown = 5,
    gaTurretLeft = 6,
    gaTurretRight = 7,
    gaShoot = 8,
    gaGrenade = 9,
    gaPause = 10,
    gaSuicide = 11,
    gaExitToTitle = 12,
    gaShowMission = 13,
};

// Row 0 the primary keys, row 1 the alternatives; a value 1..255 is a
// DirectInput scan code, anything else means no key.
extern int32_t KeyBindings[2][kActionCount];

void SetDefaultKey(int action, int32_t primary, int32_t alternative);
void SetDefaultKeys();

// The default table, then both rows from the settings, unchecked.
void LoadKeyBindings();

// The keyboard the tests read; the main form's component unless a test
// sets another.
void SetActionKeyboard(const TPowerInput* input);

bool IsActionKeyDown(int action);
bool IsActionKeyPressed(int action);
