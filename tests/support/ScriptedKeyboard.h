// A keyboard whose held keys a test sets; it can also be made unreadable, as
// the real one is while the window has no focus.
#pragma once

#include "PowerInput.h"

class TScriptedKeyboard : public IKeyboardSource {
public:
    bool ReadState(TKeyState& keys) override
    {
        keys = Held;
        return Readable;
    }

    TKeyState Held{};
    bool Readable = true;
};
