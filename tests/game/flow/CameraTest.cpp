// The camera of the running game: what it aims at in each mode, the shake,
// the listener it carries and the easing, on a small hand-made map.
#include "Camera.h"

#include "Captions.h"
#include "Game.h"
#include "Globals.h"
#include "Map.h"
#include "NullSound.h"
#include "Player.h"
#include "SoundEffects.h"
#include "Tank.h"
#include "game/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// 9 x 7 cells: the camera frame's origin is the map point (4.5, 3.5).
const std::vector<std::string> kOpenMap = {
    ".........", ".........", ".........", ".........", ".........", ".........", ".........",
};

// A running game on the open map whose camera a test steps.
class TCameraWorld {
public:
    TCameraWorld() { View().Reset(); }

    TGra& Game() { return World.Game(); }
    TWidok& View() { return *World.Game().View; }
    Tmapa& Map() { return World.Map(); }

    // A wall of the given height on the cell.
    void Wall(int32_t x, int32_t y, double height)
    {
        TMapCell& cell = Map().Cell(x, y);
        cell.Kind = ckWall;
        cell.WallHeight = height;
    }

    // The player's tank on the centre of the cell.
    TCzolg* PlayerTankAt(int32_t x, int32_t y)
    {
        TCzolg* tank = Game().Tanks.Add(std::make_unique<TCzolg>(x, y, &Map(), 0, 1, 0, 0));
        tank->PlayerControlled = true;
        Game().Player->Tank = tank;
        return tank;
    }

    void Step(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            Game().UpdateCamera();
            ++FrameCounter;
        }
    }

private:
    TWorldFixture World{kOpenMap};
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSoundBackend(&Sound);
        FrameCounter = 0;
        CameraScreenWidth = 640;
        CameraScreenHeight = 480;
    }

    void TearDown() override { SetSoundBackend(nullptr); }

    TNullSound Sound;
};

bool Finite(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

TEST_F(CameraTest, ResetStartsFromHighAboveTheMapCentre)
{
    TCameraWorld world;
    world.View().Shake = 7;
    world.View().TargetEye[0] = world.View().Centre[1] = world.View().Up[2] = 3.0;
    world.View().Reset();
    EXPECT_EQ(world.View().Eye[0], 0.0);
    EXPECT_EQ(world.View().Eye[1], 1.0);
    EXPECT_EQ(world.View().Eye[2], 40.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(world.View().TargetEye[i], 0.0);
        EXPECT_EQ(world.View().Centre[i], 0.0);
        EXPECT_EQ(world.View().Up[i], 0.0);
    }
    EXPECT_EQ(world.View().Smoothing, 70);
    EXPECT_EQ(world.View().Shake, 0);
    EXPECT_EQ(world.View().TargetDistance, 10.0);
    EXPECT_EQ(world.View().Distance, 10.0);
}

struct TWallCase {
    int32_t WallX, WallY;
    double Height;
    bool Behind;
};

TEST_F(CameraTest, WallBehindCellSeesTallWallsInTheRowSouth)
{
    const TWallCase cases[] = {
        {4, 4, 1.5, true},   // straight south
        {3, 4, 1.5, true},   // south-west
        {5, 4, 2.0, true},   // south-east
        {4, 4, 1.49, false}, // too low
        {4, 5, 3.0, false},  // two rows south
        {4, 2, 3.0, false},  // north
        {6, 4, 3.0, false},  // two columns aside
    };
    for (const TWallCase& c : cases) {
        TCameraWorld world;
        world.Wall(c.WallX, c.WallY, c.Height);
        EXPECT_EQ(WallBehindCell(world.Map(), 4, 3), c.Behind) << c.WallX << "," << c.WallY << " h " << c.Height;
    }
    // The last row has nothing south of it.
    TCameraWorld world;
    world.Wall(4, 6, 3.0);
    EXPECT_FALSE(WallBehindCell(world.Map(), 4, 6));
    EXPECT_TRUE(WallBehindCell(world.Map(), 4, 5));
}

struct TDistanceCase {
    int32_t WallX, WallY;
    double Height;
    double Distance;
};

TEST_F(CameraTest, FollowDistanceShrinksWhenATallWallWouldHideTheTank)
{
    const TDistanceCase cases[] = {
        {7, 3, 1.5, 0.0}, {6, 3, 1.5, 0.0}, {8, 3, 1.5, 0.0}, {7, 4, 1.5, 5.0},
        {7, 3, 1.49, 10.0}, {7, 5, 2.0, 10.0},
    };
    for (const TDistanceCase& c : cases) {
        TCameraWorld world;
        world.PlayerTankAt(7, 2);
        world.Wall(c.WallX, c.WallY, c.Height);
        world.Step();
        EXPECT_EQ(world.View().TargetDistance, c.Distance) << c.WallX << "," << c.WallY << " h " << c.Height;
    }
}

TEST_F(CameraTest, BehindATallWallTheCameraGlidesOverTheTankAndLooksDown)
{
    TCameraWorld world;
    world.PlayerTankAt(7, 2); // tracked point (3, -1)
    world.Wall(7, 3, 2.0);

    world.Step();
    // The distance wanted before this tick was still the reset's 10.
    EXPECT_DOUBLE_EQ(world.View().TargetEye[2], -1.0 / 2 + 10.0);
    EXPECT_DOUBLE_EQ(world.View().TargetCentre[2], -1.0);
    EXPECT_DOUBLE_EQ(world.View().Distance, 10.0 * 70 / 71);

    world.Step(2000);
    EXPECT_NEAR(world.View().Distance, 0.0, 1e-6);
    // Right over the tank, looking at a point just north of the eye.
    EXPECT_NEAR(world.View().TargetEye[2], -1.0, 1e-6);
    EXPECT_NEAR(world.View().TargetCentre[2], world.View().TargetEye[2] - 0.5, 1e-9);
    EXPECT_EQ(world.View().TargetEye[1], 20.0);
    EXPECT_EQ(world.View().Smoothing, 20);
}

struct TAspectCase {
    int32_t Width, Height;
    int32_t TankX;
    double EyeX;
};

TEST_F(CameraTest, EyeStaysWithinTwiceTheAspectOfTheTrackedPoint)
{
    const TAspectCase cases[] = {
        {640, 480, 7, 1.5},  // tracked x 3: half of it is close enough
        {300, 600, 7, 2.0},  // aspect 0.5: raised to 3 - 1
        {300, 600, 0, -3.0}, // tracked x -4: lowered to -4 + 1
        {0, 480, 7, 3.0},    // no width: right over the tracked x
        {640, 0, 7, 1.5},    // no height: nothing to clamp against
        {0, 0, 0, -2.0},
    };
    for (const TAspectCase& c : cases) {
        TCameraWorld world;
        CameraScreenWidth = c.Width;
        CameraScreenHeight = c.Height;
        world.PlayerTankAt(c.TankX, 3);
        world.Step();
        EXPECT_DOUBLE_EQ(world.View().TargetEye[0], c.EyeX) << c.Width << "x" << c.Height << " tank " << c.TankX;
        EXPECT_DOUBLE_EQ(world.View().TargetCentre[0], c.EyeX);
    }
}

TEST_F(CameraTest, AWindowWithoutHeightLetsNoNaNIntoTheCamera)
{
    for (const int32_t width : {0, 640}) {
        TCameraWorld world;
        CameraScreenWidth = width;
        CameraScreenHeight = 0;
        world.PlayerTankAt(1, 5);
        world.View().Shake = 50;
        world.Step(200);
        EXPECT_TRUE(Finite(world.View().Eye)) << width;
        EXPECT_TRUE(Finite(world.View().Centre)) << width;
        EXPECT_TRUE(Finite(world.View().Up)) << width;
        EXPECT_TRUE(std::isfinite(world.View().Distance)) << width;
        EXPECT_TRUE(std::isfinite(ListenerPosition.X) && std::isfinite(ListenerPosition.Z)) << width;
    }
}

TEST_F(CameraTest, WithoutATankTheCameraKeepsTheLastTrackedPoint)
{
    TCameraWorld world;
    TCzolg* tank = world.PlayerTankAt(7, 2);
    world.Wall(7, 3, 2.0);
    world.Step();
    world.Game().Player->Tank = nullptr;
    tank->X = 1.5;
    world.Step();
    EXPECT_EQ(world.View().TrackX, 3.0);
    EXPECT_EQ(world.View().TrackZ, -1.0);
    EXPECT_EQ(world.View().TargetDistance, 10.0); // no tank, no wall test
}

TEST_F(CameraTest, AnOpenPanelMakesTheCameraOrbitTheMap)
{
    TCameraWorld world;
    world.PlayerTankAt(7, 2);
    world.Game().GameInfoScreen = std::make_unique<TGameInfoScreen>(gikPause, false);
    world.Game().Stage->EndCountdown = 30; // the panel wins over the pull-back
    FrameCounter = 1001;             // t / 250 is a real division
    world.Game().UpdateCamera();
    EXPECT_DOUBLE_EQ(world.View().TargetEye[0], std::sin(1001 / 250.0) * 14);
    EXPECT_DOUBLE_EQ(world.View().TargetEye[1], std::sin(1001 / 124.0) * 4 + 6);
    EXPECT_DOUBLE_EQ(world.View().TargetEye[2], std::cos(1001 / 250.0) * 12);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(world.View().TargetCentre[i], 0.0);
    EXPECT_EQ(world.View().TargetUp[1], 1.0);
    EXPECT_EQ(world.View().Smoothing, 10);

    // The world is frozen, the camera goes on moving.
    const double before = world.View().TargetEye[0];
    world.Step(30);
    EXPECT_NE(world.View().TargetEye[0], before);
}

TEST_F(CameraTest, TheLastFiftyTicksOfAStagePullBackToTheOverview)
{
    TCameraWorld world;
    world.PlayerTankAt(7, 2);
    const struct {
        int32_t Countdown;
        int32_t Smoothing;
    } cases[] = {{0, 20}, {51, 20}, {50, 80}, {1, 80}};
    for (const auto& c : cases) {
        world.Game().Stage->EndCountdown = c.Countdown;
        world.Game().UpdateCamera();
        EXPECT_EQ(world.View().Smoothing, c.Smoothing) << c.Countdown;
        if (c.Smoothing == 80) {
            EXPECT_EQ(world.View().TargetEye[0], 0.0);
            EXPECT_EQ(world.View().TargetEye[1], 1.0);
            EXPECT_EQ(world.View().TargetEye[2], 40.0);
            EXPECT_EQ(world.View().TargetCentre[2], 0.0);
        }
    }
}

TEST_F(CameraTest, AShakeOfFiftyTicksHoldsThenFades)
{
    TCameraWorld world;
    world.Game().Stage->EndCountdown = 30; // fixed targets: (0, 1, 40) looking at (0, 0, 0)
    world.View().Shake = 50;
    for (int left = 50; left >= 1; --left) {
        world.Step();
        const double amplitude = std::hypot(world.View().TargetEye[0], world.View().TargetEye[2] - 40.0);
        EXPECT_NEAR(amplitude, std::min(left / 20.0, 2.0), 1e-9) << left;
        EXPECT_DOUBLE_EQ(world.View().TargetCentre[0], world.View().TargetEye[0]);
        EXPECT_NEAR(world.View().TargetCentre[2], world.View().TargetEye[2] - 40.0, 1e-12);
    }
    EXPECT_EQ(world.View().Shake, 0);
    world.Step();
    EXPECT_EQ(world.View().TargetEye[0], 0.0);
    EXPECT_EQ(world.View().TargetEye[2], 40.0);
}

TEST_F(CameraTest, TheShakeSwingsEyeAndCentreRoundACircleThatTheStepCounterTurns)
{
    // At full amplitude (2.0) the offset is (sin(0.7 t), cos(0.7 t)) * 2 in
    // x and z, t the step counter, even at its far negative start.
    const struct {
        int32_t Frame;
        double DX, DZ;
    } cases[] = {
        {0, 0.0, 2.0},
        {1, 1.288435374475382, 1.529684374568977},
        {5, -0.7015664553792397, -1.8729133745815927},
        {-9, -0.033627800968699426, 1.9997172727668302},
        {kFrameCounterStart, -1.9777878885973377, 0.2972458035325057},
    };
    for (const auto& c : cases) {
        TCameraWorld world;
        world.Game().Stage->EndCountdown = 30; // fixed targets: (0, 1, 40) looking at (0, 0, 0)
        world.View().Shake = 45;
        FrameCounter = c.Frame;
        world.Game().UpdateCamera();
        EXPECT_NEAR(world.View().TargetEye[0], c.DX, 1e-6) << c.Frame;
        EXPECT_NEAR(world.View().TargetEye[2], 40.0 + c.DZ, 1e-6) << c.Frame;
        EXPECT_NEAR(world.View().TargetCentre[0], c.DX, 1e-6) << c.Frame;
        EXPECT_NEAR(world.View().TargetCentre[2], c.DZ, 1e-6) << c.Frame;
        EXPECT_EQ(world.View().TargetEye[1], 1.0) << c.Frame;
    }
}

TEST_F(CameraTest, TheListenerSitsAtTheEyeBeforeItEases)
{
    TCameraWorld world;
    world.PlayerTankAt(7, 2);
    world.View().Eye[0] = 1.0;
    world.View().Eye[1] = 3.0;
    world.View().Eye[2] = 2.0;
    const int32_t updates = Sound.Updates;
    world.Step();
    EXPECT_FLOAT_EQ(Sound.ListenerPosition.X, 4.5f + 1.0f);
    EXPECT_FLOAT_EQ(Sound.ListenerPosition.Y, 1.0f);
    EXPECT_FLOAT_EQ(Sound.ListenerPosition.Z, 3.5f + 2.0f);
    EXPECT_EQ(Sound.ListenerVelocity.X, 0.0f);
    EXPECT_EQ(Sound.ListenerForward.Z, -1.0f);
    EXPECT_EQ(Sound.ListenerTop.Y, -1.0f);
    EXPECT_EQ(Sound.Updates, updates + 1);

    // Then the eye moves a twenty-first of the way to its target.
    EXPECT_DOUBLE_EQ(world.View().Eye[1], (20 * 3.0 + 20.0) / 21);
    EXPECT_DOUBLE_EQ(world.View().Up[1], 1.0 / 21);
}

} // namespace
