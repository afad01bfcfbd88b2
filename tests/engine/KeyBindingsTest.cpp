/*
 * Exercises the action key table: how it is filled from defaults and settings, and how an action
 * is answered from its two keys. The fixture installs an empty config and a scripted keyboard,
 * then a test writes its settings, calls LoadKeyBindings and moves keys through Hold. The order
 * matters, because settings written after the load would not be in the table.
 */
#include "KeyBindings.h"

#include "Globals.h"
#include "PowerInput.h"
#include "SettingsStore.h"
#include "support/ScriptedKeyboard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr int kShoot = 8, kUp = 0, kPause = 10;

struct TKeyBindingsFixture : ::testing::Test {
    TTempFolder Folder; // where the settings store would be saved
    TScriptedKeyboard kb;
    TPowerInput input;

    void SetUp() override
    {
        Config = std::make_unique<TConfig>("unused.cfg", "");
        input.Initialize(&kb);
        SetActionKeyboard(&input);
    }
    void TearDown() override
    {
        // The registered pointer refers to a fixture member, so it is withdrawn before that member
        // goes away.
        SetActionKeyboard(nullptr);
        Config.reset();
    }
    void Hold(int code, bool down)
    {
        kb.Held[code] = down;
        // One call is one input step, even when the key state is the same as before.
        input.Update();
    }
};

} // namespace

TEST_F(TKeyBindingsFixture, NoSettingsGiveTheDefaultTable)
{
    LoadKeyBindings();
    for (int row = 0; row < 2; ++row)
        for (int a = 0; a < kActionCount; ++a)
            EXPECT_EQ(KeyBindings[row][a], kDefaultKeys[row][a]) << row << "," << a;
    EXPECT_EQ(KeyBindings[0][kShoot], 57);
    EXPECT_EQ(KeyBindings[1][kShoot], 29);
}

TEST_F(TKeyBindingsFixture, SettingsReplaceKeysWithoutRangeCheck)
{
    Config->WriteInteger("Keys1", "Key8", 0);   // left Ctrl no longer shoots
    Config->WriteInteger("Keys0", "Key10", 300); // binds nothing
    Config->WriteInteger("Keys0", "Key0", -5);
    LoadKeyBindings();
    EXPECT_EQ(KeyBindings[1][kShoot], 0);
    EXPECT_EQ(KeyBindings[0][kPause], 300);

    Hold(29, true);
    EXPECT_FALSE(IsActionKeyDown(kShoot));
    Hold(57, true);
    EXPECT_TRUE(IsActionKeyDown(kShoot));
    // Row 0 now holds -5 for this action, so the answer has to come from row 1.
    Hold(72, true); // keypad 8 still drives up
    EXPECT_TRUE(IsActionKeyDown(kUp));
    EXPECT_FALSE(IsActionKeyPressed(kPause));
}

TEST_F(TKeyBindingsFixture, EitherKeyCountsAndPressedLastsOneStep)
{
    LoadKeyBindings();
    Hold(57, true);
    EXPECT_TRUE(IsActionKeyPressed(kShoot));
    EXPECT_TRUE(IsActionKeyDown(kShoot));
    Hold(29, true); // the second key goes down while the first is held
    EXPECT_TRUE(IsActionKeyPressed(kShoot));
    // Nothing changes in this step, so the press is over while the action stays down.
    Hold(29, true);
    EXPECT_FALSE(IsActionKeyPressed(kShoot));
    EXPECT_TRUE(IsActionKeyDown(kShoot));
    Hold(57, false);
    Hold(29, false);
    EXPECT_FALSE(IsActionKeyDown(kShoot));
}
