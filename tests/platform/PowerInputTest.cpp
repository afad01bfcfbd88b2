#include "PowerInput.h"

#include <gtest/gtest.h>

namespace {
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
} // namespace

TEST(PowerInput, WentDownOnlyInTheFirstUpdate)
{
    TScriptedKeyboard kb;
    TPowerInput input;
    ASSERT_TRUE(input.Initialize(&kb));
    kb.Held[57] = true;
    input.Update();
    EXPECT_TRUE(input.KeyDown(57));
    EXPECT_TRUE(input.KeyPressed(57));
    input.Update();
    EXPECT_TRUE(input.KeyDown(57));
    EXPECT_FALSE(input.KeyPressed(57));
    kb.Readable = false; // focus lost: every key reads as up
    input.Update();
    EXPECT_FALSE(input.KeyDown(57));
    EXPECT_FALSE(input.KeyDown(-1));
    EXPECT_FALSE(input.KeyDown(300));
}
