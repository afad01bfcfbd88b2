// The tanks' looping sounds through their own update: the engine on a
// channel of its own whose pitch and volume say what the tank does, and the
// laser's hum, which lasts as long as the tank keeps firing.
#include "game/TankTestSupport.h"
#include "game/WorldFixture.h"
#include "game/WorldSounds.h"

#include "KeyBindings.h"
#include "Player.h"
#include "PowerInput.h"
#include "SoundEffects.h"
#include "support/ScriptedKeyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs tanks through Update against a recording sound system and inspects the channels they hold.
// The engine tests check pitch, volume, position and the channel's lifetime, while the laser test
// drives the fire key through a scripted keyboard. A tank remembers its channels by number, with
// -1 for none, and gives them back when it falls silent or is freed. In each test the sounds are
// declared before the world, so they outlive it and any tank that goes with it.
const std::vector<std::string> kOpen = {".......", ".......", ".......", "......."};

constexpr int32_t kNormal = 0;
constexpr int32_t kFlying = 4;
constexpr int32_t kLaser = 3;
// Index of the fire action within a player's row of KeyBindings.
constexpr int kShoot = 8;

// The field is flat in the sound's space: the tank's Y becomes the channel's Z, and the height
// stays 0.
void ExpectAtTank(const TNullSound::TChannel& channel, const TCzolg& tank, const std::string& name)
{
    EXPECT_TRUE(channel.Positioned) << name;
    EXPECT_FLOAT_EQ(channel.Position.X, static_cast<float>(tank.X)) << name;
    EXPECT_FLOAT_EQ(channel.Position.Y, 0.0f) << name;
    EXPECT_FLOAT_EQ(channel.Position.Z, static_cast<float>(tank.Y)) << name;
}

} // namespace

TEST(TankSounds, TheEnginesPitchAndVolumeTellWhatTheTankDoes)
{
    struct TCase {
        const char* Name;
        int32_t Kind;
        bool Player;
        std::function<void(TCzolg&)> Set;
        int32_t Slot, Frequency, Volume;
    };
    // Speed 0.05: turning on the spot 23000 Hz; driving, with the ease rising
    // from 0.6 to 0.65 in the tick, 25250 Hz.
    auto drive = [](TCzolg& t) {
        t.PlayerControlled = false;
        t.GunnerAI = false;
        t.TargetCellX = t.CellX() + 1; // it faces east
    };
    // The tank starts facing east, so a body target of 180 makes it turn without having a cell to
    // drive to.
    auto turn = [](TCzolg& t) { t.BodyTarget = 180; };
    // Volume is 60 standing and 100 moving, times 1.3 for a flying tank and 1.2 for the player's,
    // rounded at the end: 60 * 1.3 * 1.2 = 93.6 gives 94, and 100 * 1.3 * 1.2 gives 156.
    const TCase cases[] = {
        {"a computer's tank standing", kNormal, false, nullptr, sndEngine, 15000, 60},
        {"the player's tank standing", kNormal, true, nullptr, sndEngine, 15000, 72},
        {"a computer's tank driving", kNormal, false, drive, sndEngine, 25250, 100},
        {"turning on the spot", kNormal, false, turn, sndEngine, 23000, 100},
        {"the player's tank turning", kNormal, true, turn, sndEngine, 23000, 120},
        {"a flying tank standing", kFlying, false, nullptr, sndEngineFlying, 15000, 78},
        {"the player's flying tank standing", kFlying, true, nullptr, sndEngineFlying, 15000, 94},
        {"a flying tank driving", kFlying, false, drive, sndEngineFlying, 25250, 130},
        {"the player's flying tank turning", kFlying, true, turn, sndEngineFlying, 23000, 156},
    };
    for (const TCase& c : cases) {
        TWorldSounds sounds;
        TWorldFixture world(kOpen);
        TCzolg* tank = Unattended(ReadyTank(2, 1, 0, 1, 6, 0, c.Kind));
        tank->Speed = tank->BaseSpeed = 0.05;
        tank->Ease = 0.6;
        if (c.Player)
            world.Game().Player->Tank = tank;
        // The standing rows pass nullptr, which makes an empty function, and calling one would
        // throw. Running this after the general setup lets the row's own values win.
        if (c.Set)
            c.Set(*tank);

        tank->Update();

        const TNullSound::TChannel* engine = sounds.Channel(tank->EngineChannel);
        ASSERT_NE(engine, nullptr) << c.Name;
        EXPECT_EQ(sounds.SlotOn(tank->EngineChannel), c.Slot) << c.Name;
        EXPECT_EQ(engine->Frequency, c.Frequency) << c.Name;
        EXPECT_EQ(engine->Volume, c.Volume) << c.Name;
        EXPECT_FALSE(engine->Paused) << c.Name;
        ExpectAtTank(*engine, *tank, c.Name);
    }
}

TEST(TankSounds, TheEngineKeepsOneChannelThatFollowsTheTankUntilTheTankIsFreed)
{
    TWorldSounds sounds;
    TWorldFixture world(kOpen);
    TCzolg* tank = ReadyTank(0, 1, 0, 1);
    tank->GunnerAI = false;
    tank->TargetCellX = 5;
    tank->Update();
    // Copied because the tank is gone by the end of the test, while its channel number is still
    // needed.
    const int32_t channel = tank->EngineChannel;
    ASSERT_NE(sounds.Channel(channel), nullptr);

    for (int tick = 0; tick < 40; ++tick)
        tank->Update();
    ASSERT_GT(tank->X, 1.0) << "the tank drove on";
    EXPECT_EQ(tank->EngineChannel, channel);
    EXPECT_EQ(sounds.ChannelsInUse(), 1);
    ASSERT_NE(sounds.Channel(channel), nullptr);
    // A single start after 41 updates shows that the sound was moved and retuned, not begun again
    // each tick.
    EXPECT_EQ(sounds.Channel(channel)->Starts, 1);
    ExpectAtTank(*sounds.Channel(channel), *tank, "after driving");

    // Frees the tank, so the pointer must not be used below this point.
    world.Game().Tanks.Delete(0);
    EXPECT_EQ(sounds.Channel(channel), nullptr);
    EXPECT_EQ(sounds.ChannelsInUse(), 0);
}

TEST(TankSounds, AStationaryGunnerHasNoEngineSound)
{
    TWorldSounds sounds;
    TWorldFixture world(kOpen);
    TCzolg* gunner = Unattended(ReadyTank(2, 1, 0));
    gunner->Mobile = false;
    gunner->SetupWeapon();
    // The engine sound is started from Update, so the gunner needs some ticks in which it could
    // wrongly begin.
    for (int tick = 0; tick < 5; ++tick)
        gunner->Update();
    EXPECT_EQ(gunner->EngineChannel, -1);
    EXPECT_EQ(sounds.ChannelsInUse(), 0);
}

TEST(TankSounds, TheLaserHumsOnItsOwnChannelUntilTheTankStopsFiring)
{
    TWorldSounds sounds;
    TWorldFixture world(kOpen);
    TScriptedKeyboard keyboard;
    TPowerInput input;
    SetDefaultKeys();
    input.Initialize(&keyboard);
    SetActionKeyboard(&input);
    // Takes the keyboard away again on every way out, including a failed ASSERT, which returns
    // early. Being declared after input and keyboard, it is destroyed before them, so no pointer
    // to a dead object stays installed.
    struct TUninstall {
        ~TUninstall() { SetActionKeyboard(nullptr); }
    } uninstall;
    TCzolg* tank = ReadyTank(1, 1, 0, 1, 6, kLaser);
    tank->PlayerControlled = true;
    world.Game().Player->Tank = tank;
    // Replaces the whole keyboard state, then updates the input so that the tank's next Update
    // sees it. The tank itself does not advance here.
    auto hold = [&](bool shoot) {
        keyboard.Held = {};
        keyboard.Held[static_cast<size_t>(KeyBindings[0][kShoot])] = shoot;
        input.Update();
    };

    hold(true);
    tank->Update();
    const int32_t laser = tank->LaserChannel;
    ASSERT_NE(sounds.Channel(laser), nullptr);
    EXPECT_EQ(sounds.SlotOn(laser), sndLaser);
    EXPECT_NE(laser, tank->EngineChannel);
    ExpectAtTank(*sounds.Channel(laser), *tank, "the first shot");

    // Fired again each time the two ticks of reload are over: the same
    // channel, never started anew.
    for (int tick = 0; tick < 12; ++tick)
        tank->Update();
    // A loose bound for the thirteen ticks so far; it only has to show that the tank really fired
    // repeatedly on the one channel.
    EXPECT_GE(world.Game().Projectiles.Count(), 4);
    EXPECT_EQ(tank->LaserChannel, laser);
    ASSERT_NE(sounds.Channel(laser), nullptr);
    EXPECT_EQ(sounds.Channel(laser)->Starts, 1);
    EXPECT_FALSE(sounds.Channel(laser)->Paused);

    // Released: the hum ends once the reload has run out unused.
    hold(false);
    // The hum has to survive even the tick that brings the reload to 0, because the tank might
    // still fire on the next one.
    while (tank->Reload > 0) {
        tank->Update();
        ASSERT_NE(sounds.Channel(laser), nullptr) << "reload " << tank->Reload;
    }
    // This is the tick in which the tank could fire again but does not, and so the hum stops.
    tank->Update();
    EXPECT_EQ(sounds.Channel(laser), nullptr);
    EXPECT_EQ(tank->LaserChannel, -1);

    // Freed while firing, the tank takes its hum with it.
    hold(true);
    tank->Update();
    // Read afresh, since the field went back to -1 and the new hum may get another number.
    const int32_t again = tank->LaserChannel;
    ASSERT_NE(sounds.Channel(again), nullptr);
    world.Game().Tanks.Delete(0);
    EXPECT_EQ(sounds.Channel(again), nullptr);
    // Zero covers the engine's channel as well as the laser's.
    EXPECT_EQ(sounds.ChannelsInUse(), 0);
}
