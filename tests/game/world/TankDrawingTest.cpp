// Drawing the tanks in a real GL context (a hidden window under Xvfb) with the
// game's own models: the state left behind, the team colour on screen, and
// the power glow and the shield blinking out.
#include "TankDrawing.h"

#include "game/TankTestSupport.h"
#include "game/WorldDrawingFixture.h"
#include "game/WorldFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<std::string> kOpen = {"...", "...", "..."};

struct TTankDrawing : TWorldDrawingFixture {
    // The tanks on a black screen, looking down from the south at cell (1, 1).
    static void DrawTanksCloseUp()
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gluLookAt(1.5, 3, 3.5, 1.5, 0.2, 1.5, 0, 1, 0);
        glDisable(GL_FOG);
        DrawTanks();
    }
};

} // namespace

TEST(TankSinkDepth, RisingTanksAndThePlayerLeavingTheStageSink)
{
    struct TCase {
        const char* name;
        int32_t spawn;
        int32_t endCountdown;
        bool player;
        double depth;
    };
    const TCase cases[] = {
        {"created this tick", 60, 0, false, -1.0},
        {"halfway up", 30, 0, false, -0.5},
        {"standing", 0, 0, true, 0.0},
        {"the player's tank leaving", 0, 50, true, -0.5},
        {"another tank stays up", 0, 50, false, 0.0},
    };
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        TCzolg* tank = ReadyTank(1, 1, 0);
        tank->SpawnCountdown = c.spawn;
        world.Game().Stage->EndCountdown = c.endCountdown;
        if (c.player)
            world.Game().Player->Tank = tank;
        EXPECT_DOUBLE_EQ(tank->SinkDepth(), c.depth) << c.name;
    }
}

TEST_F(TTankDrawing, DrawingEveryKindOfTankLeavesTheGLStateAsItWas)
{
    TWorldFixture world({".....", ".....", "....."});
    TCzolg* player = ReadyTank(0, 0, 0, 1, 6, 1, 0); // double gun
    player->Age = 10;                                  // marker still pulsing
    player->PowerTimer = 100;
    player->ShieldTimer = 100;
    player->Gold = 3;
    world.Game().Player->Tank = player;
    ReadyTank(1, 0, 1, 2, 6, 3, 4)->Gold = 1; // flying, laser
    TCzolg* gunner = ReadyTank(2, 0, 1);
    gunner->Mobile = false;
    gunner->SetupWeapon();
    ReadyTank(3, 0, 1)->SpawnCountdown = 60;
    ReadyTank(4, 0, 7); // a team without a colour

    glMatrixMode(GL_MODELVIEW);
    gluLookAt(2.5, 6, 6, 2.5, 0, 1, 0, 1, 0);
    const TStackDepths before;
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const int32_t frames[][2] = {{kFrameCounterStart, 100}, {1000, 58}, {-7, 57}};
    for (const auto& [frame, power] : frames) {
        FrameCounter = frame;
        player->PowerTimer = power;
        DrawTanks();
        DrawTankMarkers();

        ExpectStateRestored(before, std::to_string(frame));
    }
    FrameCounter = kFrameCounterStart;
}

TEST_F(TTankDrawing, ATankShowsItsTeamColourAndNotBeforeItHasBegunToRise)
{
    struct TCase {
        const char* name;
        int32_t team;
        int32_t spawn;
        int channel; // the one that dominates, -1 for the black background
    };
    // The fixture's team 0 is green and team 1 red.
    const TCase cases[] = {
        {"red team", 1, 0, 0},
        {"green team", 0, 0, 1},
        {"created this tick", 1, 60, -1},
    };
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        TCzolg* tank = ReadyTank(1, 1, c.team, 2);
        tank->SpawnCountdown = c.spawn;

        DrawTanksCloseUp();

        const auto p = Pixel(1.5, 0.25, 1.5);
        if (c.channel < 0) {
            EXPECT_EQ(p[0] + p[1] + p[2], 0) << c.name;
            continue;
        }
        const int main = p[static_cast<size_t>(c.channel)];
        EXPECT_GT(main, 40) << c.name;
        for (int other = 0; other < 3; ++other) {
            if (other != c.channel) {
                EXPECT_GT(main, 2 * p[static_cast<size_t>(other)])
                    << c.name << " " << p[0] << "," << p[1] << "," << p[2];
            }
        }
    }
}

namespace {

// How a drawing differs from another of the same view: the pixels that
// changed, and how much red and blue they gained in all.
struct TChange {
    int Pixels = 0;
    long Red = 0, Blue = 0;
};

TChange Compare(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after)
{
    TChange change;
    for (size_t i = 0; i < before.size(); i += 3) {
        int most = 0;
        for (size_t k = 0; k < 3; ++k)
            most = std::max(most, std::abs(after[i + k] - before[i + k]));
        change.Pixels += most > 2;
        change.Red += after[i] - before[i];
        change.Blue += after[i + 2] - before[i + 2];
    }
    return change;
}

} // namespace

TEST_F(TTankDrawing, PowerAndShieldBlinkTwoTicksOnTwoOffInTheirLastSecond)
{
    TWorldFixture world(kOpen);
    TCzolg* tank = ReadyTank(1, 1, 0, 2); // green
    auto draw = [] {
        DrawTanksCloseUp();
        return Screen();
    };
    const std::vector<uint8_t> plain = draw();

    // The timer's value, and whether the effect shows.
    const std::pair<int32_t, bool> ticks[] = {
        {0, false},  {1, true},   {2, false},  {3, false},  {4, true},   {5, true},  {56, true},
        {57, true},  {58, false}, {59, false}, {60, true},  {61, true},  {62, true}, {300, true},
    };
    for (const auto& [left, shown] : ticks) {
        tank->PowerTimer = left;
        tank->ShieldTimer = 0;
        const TChange power = Compare(plain, draw());
        tank->PowerTimer = 0;
        tank->ShieldTimer = left;
        const TChange shield = Compare(plain, draw());
        if (!shown) {
            EXPECT_EQ(power.Pixels, 0) << "power " << left;
            EXPECT_EQ(shield.Pixels, 0) << "shield " << left;
            continue;
        }
        // The power glow reddens the tank; the shield wraps it in violet.
        EXPECT_GT(power.Pixels, 100) << "power " << left;
        EXPECT_GT(power.Red, 4 * power.Blue) << "power " << left;
        EXPECT_GT(shield.Pixels, 100) << "shield " << left;
        EXPECT_GT(4 * shield.Blue, shield.Red) << "shield " << left;
    }
}
