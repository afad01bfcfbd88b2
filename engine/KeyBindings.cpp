/*
 * Keeps two keys per action and answers whether either is down or pressed. LoadKeyBindings fills
 * the table, and SetActionKeyboard supplies the device; until then both tests answer false.
 */
#include "KeyBindings.h"

#include "Globals.h"
#include "PowerInput.h"
#include "SettingsStore.h"

int32_t KeyBindings[2][kActionCount];

namespace {

const TPowerInput* g_keyboard = nullptr;

// Codes are checked here, at each test, because loading stores them unchecked: 0 or 256 simply
// never matches.
bool IsBound(int32_t code) { return code >= 1 && code <= 255; }

} // namespace

void SetDefaultKey(int action, int32_t primary, int32_t alternative)
{
    KeyBindings[0][action] = primary;
    KeyBindings[1][action] = alternative;
}

void SetDefaultKeys()
{
    for (int action = 0; action < kActionCount; ++action)
        SetDefaultKey(action, kDefaultKeys[0][action], kDefaultKeys[1][action]);
}

void LoadKeyBindings()
{
    // The defaults go in first because each entry then serves as the fallback for its own setting.
    // Config must already exist.
    SetDefaultKeys();
    for (int row = 0; row < 2; ++row)
        for (int action = 0; action < kActionCount; ++action)
            KeyBindings[row][action] =
                Config->ReadInteger(KeyGroupName(row), KeyOptionName(action), KeyBindings[row][action]);
}

void SetActionKeyboard(const TPowerInput* input) { g_keyboard = input; }

namespace {

// Whether either key of the action passes the keyboard test; the primary key
// is asked first.
bool AnyActionKey(int action, bool (TPowerInput::*test)(int) const)
{
    if (!g_keyboard || action < 0 || action >= kActionCount)
        return false;
    for (const int32_t code : {KeyBindings[0][action], KeyBindings[1][action]})
        if (IsBound(code) && (g_keyboard->*test)(code))
            return true;
    return false;
}

} // namespace

bool IsActionKeyDown(int action) { return AnyActionKey(action, &TPowerInput::KeyDown); }

bool IsActionKeyPressed(int action) { return AnyActionKey(action, &TPowerInput::KeyPressed); }
