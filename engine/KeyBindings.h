// The 14 game actions, their two rows of keys and the tests all game code
// asks the keyboard through.
#pragma once

#include "KeyDefaults.h"

#include <cstdint>

class TPowerInput;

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
