// The player's keys driving, aiming and firing the player's tank, through
// a scripted keyboard and the tank's own update.
#include "game/TankTestSupport.h"
#include "game/WorldFixture.h"

#include "Captions.h"
#include "KeyBindings.h"
#include "Player.h"
#include "PowerInput.h"
#include "Projectile.h"
#include "support/ScriptedKeyboard.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Plays key presses into the player's tank on an open map and checks how it drives, turns, aims,
// fires and dies. Hold marks keys in the scripted keyboard through KeyBindings and lets the input
// object read them. The tank then acts in ControlPlayerTank, called directly for a single step, or
// in its own Update through Ticks. Ticks does not read the keyboard again, so a test that needs a
// fresh press releases the keys with an empty Hold first. These constants are the action numbers
// that index KeyBindings[0].
enum : int {
    kUp = 0,
    kDown = 1,
    kLeft = 2,
    kRight = 3,
    kTurretUp = 4,
    kTurretRight = 7,
    kShoot = 8,
    kSuicide = 11,
    kExitToTitle = 12,
    kShowMission = 13,
};

const std::vector<std::string> kOpen = {
    ".........", ".........", ".........", ".........", ".........",
    ".........", ".........", ".........", ".........",
};

struct TPlayerControl : ::testing::Test {
    TWorldFixture world{kOpen};
    TScriptedKeyboard keyboard;
    TPowerInput input;
    TCzolg* tank = nullptr;

    // The bindings are set before a Hold looks a key up in them, and the input gets its keyboard
    // before it is handed on. Cell (4, 4) has its centre at (4.5, 4.5), the position the tests
    // measure movement from.
    void SetUp() override
    {
        SetDefaultKeys();
        input.Initialize(&keyboard);
        SetActionKeyboard(&input);
        tank = ReadyTank(4, 4, 0, 1);
        tank->PlayerControlled = true;
        tank->Ease = 1.0;
        world.Game().Player->Tank = tank;
        world.Game().Lives = 3;
    }

    // The input object is a member of the fixture and ends with it, so the pointer given out in
    // SetUp is withdrawn first.
    void TearDown() override { SetActionKeyboard(nullptr); }

    // Exactly these actions held from now on.
    void Hold(std::initializer_list<int> actions)
    {
        keyboard.Held = {};
        for (int a : actions)
            keyboard.Held[static_cast<size_t>(KeyBindings[0][a])] = true;
        // Each Hold is one reading of the keyboard: the same key in two calls running counts as
        // held, not as pressed again.
        input.Update();
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tank->Update();
    }
};

} // namespace

TEST_F(TPlayerControl, TheLaterDirectionKeyWinsAndTheWayBackReverses)
{
    struct TCase {
        const char* name;
        std::vector<int> keys;
        double bodyTarget;
        int moveX; // -1 west, 0 standing, 1 east
        bool reverse;
    };
    // The tank stands centred, facing east.
    const TCase cases[] = {
        {"up turns north", {kUp}, 0, 0, false},
        {"left after up: west, straight back", {kUp, kLeft}, 90, -1, true},
        {"down after up: south", {kUp, kDown}, 180, 0, false},
        {"right drives on", {kRight}, 90, 1, false},
        {"left after right", {kRight, kLeft}, 90, -1, true},
        {"down after right", {kRight, kDown}, 180, 0, false},
    };
    for (const TCase& c : cases) {
        tank->X = 4.5;
        tank->Y = 4.5;
        tank->BodyAngle = tank->BodyTarget = 90;
        world.Game().Player->ReverseDrive = false;
        keyboard.Held = {};
        for (int a : c.keys)
            keyboard.Held[static_cast<size_t>(KeyBindings[0][a])] = true;
        input.Update();

        ControlPlayerTank();
        EXPECT_EQ(tank->BodyTarget, c.bodyTarget) << c.name;
        // With moveX 0 both comparisons must be false, which pins X to exactly 4.5: a tank that
        // has to turn first does not move in that step.
        EXPECT_EQ(tank->X > 4.5, c.moveX > 0) << c.name;
        EXPECT_EQ(tank->X < 4.5, c.moveX < 0) << c.name;
        EXPECT_DOUBLE_EQ(tank->Y, 4.5) << c.name;
        EXPECT_EQ(world.Game().Player->ReverseDrive, c.reverse) << c.name;
        if (c.moveX != 0) {
            // Ahead along the hull, also when reversing.
            EXPECT_EQ(tank->TargetCellX, 5) << c.name;
        }
    }
}

TEST_F(TPlayerControl, UpAndLeftAreIgnoredInTheOuterHalfOfTheFirstRowAndColumn)
{
    tank->X = 4.5;
    tank->Y = 0.5;
    Hold({kUp});
    ControlPlayerTank();
    EXPECT_EQ(tank->BodyTarget, 90.0);
    EXPECT_DOUBLE_EQ(tank->X, 4.5);

    tank->X = 0.5;
    tank->Y = 4.5;
    // The hull now faces north, at right angles to the key under test, as it faced east for the up
    // key above; an accepted key would therefore change BodyTarget.
    tank->BodyAngle = tank->BodyTarget = 0;
    Hold({kLeft});
    ControlPlayerTank();
    EXPECT_EQ(tank->BodyTarget, 0.0);
    EXPECT_DOUBLE_EQ(tank->Y, 4.5);
}

TEST_F(TPlayerControl, BetweenCellsTheTankDrivesOnAndTurnsOnlyOnceCentred)
{
    // This is 0.2 past the centre of cell 4, so the next centre on the way east is 5.5 and the
    // turn has to wait until there.
    tank->X = 4.7;
    Hold({kUp});
    Ticks(1);
    EXPECT_EQ(tank->BodyTarget, 90.0);
    EXPECT_GT(tank->X, 4.7);

    int ticks = 0;
    // The tick limit keeps a tank that never turns from hanging the test; the count runs on into
    // the next loop, whose limit of 400 covers both.
    while (tank->BodyTarget == 90.0 && ticks++ < 200)
        Ticks(1);
    ASSERT_EQ(tank->BodyTarget, 0.0);
    EXPECT_TRUE(tank->IsCentred());
    const double x = tank->X;
    const double y = tank->Y;
    // Standing while the hull turns...
    while (Round(tank->BodyAngle) != 0 && ticks++ < 400) {
        ASSERT_DOUBLE_EQ(tank->Y, y);
        Ticks(1);
    }
    // ...then off to the north.
    Ticks(3);
    EXPECT_LT(tank->Y, y);
    EXPECT_DOUBLE_EQ(tank->X, x);
}

TEST_F(TPlayerControl, ASidewaysKeyBetweenCellsKeepsAReversingTankReversing)
{
    // West lies straight behind the east-facing hull, so the tank backs up and after ten ticks is
    // between cells, where it cannot yet turn north.
    Hold({kLeft});
    Ticks(10);
    ASSERT_FALSE(tank->IsCentred());
    const double x = tank->X;
    ASSERT_LT(x, 4.5);

    Hold({kUp});
    Ticks(1);
    EXPECT_LT(tank->X, x);
    EXPECT_EQ(tank->BodyTarget, 90.0);
    EXPECT_TRUE(world.Game().Player->ReverseDrive);
}

TEST_F(TPlayerControl, AfterReversingTheWayTheHullFacesDrivesForwardAgain)
{
    Hold({kLeft});
    Ticks(10);
    const double x = tank->X;
    ASSERT_LT(x, 4.5);
    ASSERT_TRUE(world.Game().Player->ReverseDrive);

    // Unlike a sideways key, one along the hull's own line takes effect between cells: the next
    // tick already moves the tank east.
    Hold({kRight});
    Ticks(1);
    EXPECT_GT(tank->X, x);
    EXPECT_EQ(tank->BodyTarget, 90.0);
    EXPECT_FALSE(world.Game().Player->ReverseDrive);
}

TEST_F(TPlayerControl, TheGunFiresOnlyOnceTheTurretPointsWhereItIsMeantTo)
{
    Hold({kTurretUp, kShoot});
    int ticks = 0;
    // Until there is a shot, each tick must leave the turret short of 0, so the shot has to come
    // in the very tick the turret arrives.
    while (world.Game().Projectiles.Count() == 0 && ticks++ < 100) {
        Ticks(1);
        if (world.Game().Projectiles.Count() == 0) {
            ASSERT_NE(Round(tank->TurretAngle), 0) << ticks;
        }
    }
    ASSERT_EQ(world.Game().Projectiles.Count(), 1);
    // A shot in the first tick would leave ticks at 1.
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(Round(tank->TurretAngle), 0);
    EXPECT_EQ(tank->TurretTarget, 0.0);
}

TEST_F(TPlayerControl, SuicideAndExitToTitle)
{
    struct TCase {
        const char* name;
        int key;
        int32_t endCountdown;
        int32_t shield;
        int32_t spawn;
        bool dies;
        int32_t lives;
    };
    const TCase cases[] = {
        {"suicide drops the shield", kSuicide, 0, 100, 0, true, 2},
        {"no suicide while the stage ends", kSuicide, 5, 0, 0, false, 3},
        {"no suicide while rising", kSuicide, 0, 0, 10, false, 3},
        {"exit to title", kExitToTitle, 0, 100, 0, true, 0},
        {"exit to title while the stage ends", kExitToTitle, 5, 0, 0, true, 0},
        {"exit to title while rising", kExitToTitle, 0, 0, 10, true, 0},
    };
    for (const TCase& c : cases) {
        // Each case builds its own world and starts again with 3 lives. ReadyTank is given no
        // world, so it has to follow the fixture it belongs to.
        TWorldFixture local(kOpen);
        TCzolg* t = ReadyTank(4, 4, 0);
        t->PlayerControlled = true;
        local.Game().Player->Tank = t;
        local.Game().Lives = 3;
        local.Game().Stage->EndCountdown = c.endCountdown;
        t->ShieldTimer = c.shield;
        t->SpawnCountdown = c.spawn;
        Hold({});
        Hold({c.key});

        ControlPlayerTank();
        EXPECT_EQ(t->DeathTimer != 0, c.dies) << c.name;
        // Suicide takes one life, 3 to 2, and is refused while EndCountdown or SpawnCountdown
        // runs; leaving for the title takes the lives to 0 in those states too.
        EXPECT_EQ(local.Game().Lives, c.lives) << c.name;
    }
}

TEST_F(TPlayerControl, ShowMissionTogglesThePanelEvenWhileTheTankDies)
{
    TScoreInfo& panel = *world.Game().ScoreInfo;
    panel.Show();
    tank->DeathTimer = 5;

    Hold({kShowMission});
    ControlPlayerTank();
    EXPECT_FALSE(panel.IsShown());
    Hold({kShowMission}); // still held: no new press
    ControlPlayerTank();
    EXPECT_FALSE(panel.IsShown());

    Hold({});
    Hold({kShowMission});
    ControlPlayerTank();
    EXPECT_TRUE(panel.IsShown());
}

TEST_F(TPlayerControl, ThePanelAndExitKeysWorkWhileTheTankRisesOrDies)
{
    struct TCase {
        const char* name;
        int32_t spawn;
        int32_t death;
    };
    for (const TCase c : {TCase{"rising", 30, 0}, TCase{"dying", 0, 5}}) {
        TWorldFixture local(kOpen);
        TCzolg* t = ReadyTank(4, 4, 0, 1);
        t->PlayerControlled = true;
        local.Game().Player->Tank = t;
        local.Game().Lives = 3;
        t->SpawnCountdown = c.spawn;
        t->DeathTimer = c.death;
        TScoreInfo& panel = *local.Game().ScoreInfo;
        panel.Show();

        // The panel toggles; driving, the turret and the gun stay still.
        Hold({});
        // Four keys at once: the panel key must act while the other three, which work on a tank
        // that has risen and is alive, change nothing.
        Hold({kShowMission, kRight, kTurretUp, kShoot});
        t->Update();
        EXPECT_FALSE(panel.IsShown()) << c.name;
        EXPECT_DOUBLE_EQ(t->X, 4.5) << c.name;
        EXPECT_EQ(t->TurretTarget, 90.0) << c.name;
        EXPECT_EQ(local.Game().Projectiles.Count(), 0) << c.name;
        Hold({});
        Hold({kShowMission});
        t->Update();
        EXPECT_TRUE(panel.IsShown()) << c.name;

        // Leaving takes the lives and the tank, also one still rising.
        Hold({});
        Hold({kExitToTitle});
        t->Update();
        EXPECT_EQ(local.Game().Lives, 0) << c.name;
        EXPECT_NE(t->DeathTimer, 0) << c.name;
    }
}

TEST_F(TPlayerControl, TheKeysWaitUntilTheTankHasRisenAndStopWhenItDies)
{
    tank->SpawnCountdown = 5;
    Hold({kRight});
    // Five ticks use up the countdown without driving; the sixth is the first to obey the key,
    // which has been held throughout.
    Ticks(5);
    EXPECT_DOUBLE_EQ(tank->X, 4.5);
    Ticks(1);
    EXPECT_GT(tank->X, 4.5);

    tank->Wreck();
    const double x = tank->X;
    Ticks(3);
    EXPECT_DOUBLE_EQ(tank->X, x);
}
