// Drawing projectiles, particles and items in a real GL context (a hidden
// window under Xvfb) with the game's own models: the state left behind, and
// each object on screen where it is.
#include "Item.h"
#include "Particle.h"
#include "Projectile.h"
#include "game/WorldDrawingFixture.h"
#include "game/WorldFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Everything draws in its own colours alone, without the material tracking
// glColor and without fog.
struct TWorldObjectDrawing : TWorldDrawingFixture {
    TWorldObjectDrawing() : TWorldDrawingFixture({.ColourMaterial = false, .Fog = false}) {}

    // Looks down at the centre of a map of five columns and three rows. In GL, y is the height and
    // z the map's Y. Clearing to black lets a test take any brightness as something drawn.
    static void LookAtTheMap()
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gluLookAt(2.5, 5, 5, 2.5, 0, 1.5, 0, 1, 0);
        // Comes after gluLookAt so that the modelview already holds this camera.
        ReadBillboardVectors();
    }

    // Brightness of the pixel where the map point (x, height, y) is seen.
    static int Brightness(double x, double height, double y)
    {
        const auto p = Pixel(x, height, y);
        return p[0] + p[1] + p[2];
    }
};

// The projectile list owns the shot; the returned pointer lets a test move it before drawing. The
// shot has no owner tank.
TPocisk* AddShot(TWorldFixture& world, double x, double y, double heading, double size, int32_t kind)
{
    return world.Game().Projectiles.Add(
        std::make_unique<TPocisk>(&world.Map(), x, y, heading, 0.1, 1, 0, size, kind, false, nullptr));
}

} // namespace

// Puts varied shots, particles and items into one world, then draws the three groups in turn and
// checks the state after each, so a failure names the group that caused it.
TEST_F(TWorldObjectDrawing, DrawingEveryKindLeavesTheGLStateAsItWas)
{
    TWorldFixture world({".....", ".....", "....."});
    AddShot(world, 0.5, 0.5, 90, 0.1, prBall);
    AddShot(world, 1.5, 0.5, 90, 0.05, prBall)->Z = 1.5; // the tracer, high up
    AddShot(world, 2.5, 0.5, 90, 0.2, prGrenade);
    // A beam keeps its starting point apart from X and Y, which hold its end. This one runs from
    // 0.5 to 4.0 along its row, and the next one slants from (0.5, 2.5) to (1.0, 2.0).
    TPocisk* beam = AddShot(world, 0.5, 2.5, 90, 0.03, prBeam);
    beam->X = 4.0;
    TPocisk* slantedBeam = AddShot(world, 0.5, 2.5, 45, 0.03, prBeam);
    slantedBeam->X = 1.0;
    slantedBeam->Y = 2.0;
    for (const int32_t kind : std::initializer_list<int32_t>{pkFire, pkSmoke, pkFireball, pkDebris, pkSpark, 5,
                                                           pkBurningDebris, pkRubble, pkChips})
        AddParticle(kind, 1.5 + 0.2 * kind, 1.5, 0.5, 0, 0, 0, 0.4, 1.0, 0.5);
    // The column is kind % 5, which keeps each item on the five columns of the map.
    for (const int32_t kind : std::initializer_list<int32_t>{ikRepairSmall, ikGold, ikWeaponLast, ikWeaponLast + 3})
        world.Game().Items.Add(std::make_unique<TPrzedmiot>(kind % 5, 1, &world.Map(), kind));
    // An Appear of 0 means fully grown in. The other items keep their initial value, so both
    // conditions can be drawn.
    world.Game().Items[0]->Appear = 0;

    LookAtTheMap();
    const TStackDepths before;
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    // Rules out an error left by the setup, which would otherwise be blamed on the drawing below.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::pair<const char*, std::function<void()>> draws[] = {
        {"items", DrawItems}, {"projectiles", DrawProjectiles}, {"particles", DrawParticles}};
    for (const auto& [name, draw] : draws) {
        draw();
        ExpectStateRestored(before, name);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << name;
        EXPECT_EQ(glIsEnabled(GL_LIGHTING), lighting) << name;
    }
}

// Place fills an empty world and Draw renders one kind of object. Lit is a point that must then be
// bright, and Dark one that must have stayed black.
struct TOnScreenCase {
    const char* Name;
    std::function<void(TWorldFixture&)> Place;
    std::function<void()> Draw;
    std::array<double, 3> Lit;  // map X, height, map Y
    std::array<double, 3> Dark;
};

TEST_F(TWorldObjectDrawing, EachObjectIsSeenWhereItIsAndNowhereElse)
{
    const TOnScreenCase cases[] = {
        {"a beam along its row, from its start to its end",
         [](TWorldFixture& w) {
             // Covers X from 0.5 to 3.0, so 1.0 is on the beam and 3.6 lies past its end.
             TPocisk* beam = AddShot(w, 0.5, 1.5, 90, 0.3, prBeam);
             beam->X = 3.0;
         },
         DrawProjectiles, {1.0, 0.5, 1.5}, {3.6, 0.5, 1.5}},
        {"a beam fired west reaches back from its start",
         [](TWorldFixture& w) {
             // The end at 2.0 is west of the start at 4.5. The point 2.5 is lit only if the beam
             // is drawn towards smaller X.
             TPocisk* beam = AddShot(w, 4.5, 1.5, 270, 0.3, prBeam);
             beam->X = 2.0;
         },
         DrawProjectiles, {2.5, 0.5, 1.5}, {1.4, 0.5, 1.5}},
        {"a beam that left its row lies along its column",
         [](TWorldFixture& w) {
             // Y has moved from 0.5 to 2.0, so the beam lies along its column in spite of the 0.1
             // drift in X. The dark point at Y 2.6 is past its end.
             TPocisk* beam = AddShot(w, 2.5, 0.5, 180, 0.3, prBeam);
             beam->Y = 2.0;
             beam->X = 2.6;
         },
         DrawProjectiles, {2.5, 0.5, 1.5}, {2.5, 0.5, 2.6}},
        {"a grenade", [](TWorldFixture& w) { AddShot(w, 2.5, 1.5, 90, 0.2, prGrenade); }, DrawProjectiles,
         {2.5, 0.5, 1.5}, {1.0, 0.5, 1.5}},
        {"a flame",
         [](TWorldFixture&) { AddParticle(pkFire, 2.5, 1.5, 0.5, 0, 0, 0, 0.6, 1.0, 0.0); }, DrawParticles,
         {2.5, 0.5, 1.5}, {1.5, 0.5, 1.5}},
        {"a wall debris piece",
         [](TWorldFixture&) { AddParticle(pkDebris, 2.5, 1.5, 0.5, 0, 0, 0, 1.0, 1.0, 0.8); }, DrawParticles,
         {2.5, 0.5, 1.5}, {1.0, 0.5, 1.5}},
        {"an item, grown in",
         [](TWorldFixture& w) {
             w.Game().Items.Add(std::make_unique<TPrzedmiot>(2, 1, &w.Map(), ikSpeed))->Appear = 0;
         },
         DrawItems, {2.5, 0.1, 1.5}, {0.5, 0.1, 0.5}},
    };
    for (const TOnScreenCase& c : cases) {
        TWorldFixture world({".....", ".....", "....."});
        c.Place(world);
        // Fixes the bobbing of items so that the picture does not depend on a phase chosen at
        // creation. It has to follow Place, which adds them.
        for (int32_t i = 0; i < world.Game().Items.Count(); ++i)
            world.Game().Items[i]->BobPhase = 0;

        // Also clears the picture of the previous case, whose lit pixels could otherwise spoil the
        // dark check.
        LookAtTheMap();
        c.Draw();

        // The two limits differ on purpose: the object must be clearly visible at its own place,
        // while a single trace of colour at the dark point is a failure.
        EXPECT_GT(Brightness(c.Lit[0], c.Lit[1], c.Lit[2]), 30) << c.Name;
        EXPECT_EQ(Brightness(c.Dark[0], c.Dark[1], c.Dark[2]), 0) << c.Name;
    }
}
