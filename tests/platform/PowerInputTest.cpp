/*
 * Feeds TPowerInput from a scripted keyboard; KeyPressed compares successive Update calls, so it
 * holds for one update while KeyDown lasts.
 */
#include "PowerInput.h"
#include "support/ScriptedKeyboard.h"

#include <gtest/gtest.h>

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
    // Key numbers out of range must read as up.
    EXPECT_FALSE(input.KeyDown(-1));
    EXPECT_FALSE(input.KeyDown(300));
}
