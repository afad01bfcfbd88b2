/*
 * Keeps the last two keyboard samples and reports a press as the difference between them, so a
 * second Update within one step would lose that step's presses.
 */
#include "PowerInput.h"

bool TPowerInput::Initialize(IKeyboardSource* source)
{
    FSource = source;
    FCurrent.fill(false);
    FPrevious.fill(false);
    return FSource != nullptr;
}

bool TPowerInput::Update()
{
    FPrevious = FCurrent;
    if (!FSource || !FSource->ReadState(FCurrent)) {
        // Drops anything a failed read left half filled.
        FCurrent.fill(false);
        return false;
    }
    return true;
}

bool TPowerInput::KeyDown(int code) const { return code >= 0 && code < 256 && FCurrent[code]; }

bool TPowerInput::KeyPressed(int code) const
{
    return code >= 0 && code < 256 && FCurrent[code] && !FPrevious[code];
}
