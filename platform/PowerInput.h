// The keyboard as 256 DirectInput scan codes, sampled once per process step.
#pragma once

#include <array>

using TKeyState = std::array<bool, 256>;

// Where the current state of the keys comes from (the game window, or a
// test's scripted keyboard).
class IKeyboardSource {
public:
    virtual ~IKeyboardSource() = default;
    // Fills `keys` with the keys held now, indexed by DirectInput code.
    // Returns false when the keyboard cannot be read (then all keys are up).
    virtual bool ReadState(TKeyState& keys) = 0;
};

class TPowerInput {
public:
    // Returns false when there is no source; every key then stays up.
    bool Initialize(IKeyboardSource* source);

    // Current state becomes the previous one, then the keyboard is read anew.
    bool Update();

    // Codes outside 0..255 are never down.
    bool KeyDown(int code) const;
    // Down now and not down at the previous update.
    bool KeyPressed(int code) const;

private:
    IKeyboardSource* FSource = nullptr;
    TKeyState FCurrent{};
    TKeyState FPrevious{};
};
