// Drawing projectiles, particles and items in a real GL context (a hidden
// window under Xvfb) with the game's own models: the state left behind, and
// each object on screen where it is.
#include "Item.h"
#include "Particle.h"
#include "Projectile.h"
#include "game/WorldFixture.h"

#include "Display.h"
#include "DrawingHelpers.h"
#include "GameWindow.h"
#include "Globals.h"
#include "Models.h"
#include "SdlPlatform.h"
#include "Textures.h"
#include "support/RecordingMessageBoxes.h"
#include "support/WorkingFolder.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

struct TWorldObjectDrawing : ::testing::Test {
    std::optional<TWorkingFolder> gameFolder;
    TRecordingMessageBoxes boxes;
    std::unique_ptr<TGameWindow> window;

    void SetUp() override
    {
        const char* gameDir = std::getenv("ZARVOK_GAME_DIR");
        ASSERT_NE(gameDir, nullptr);
        gameFolder.emplace(gameDir);
        ASSERT_TRUE(InitSdlVideo());
        window = std::make_unique<TGameWindow>();
        ASSERT_EQ(window->Create("test", kSize, kSize, nullptr), TWindowFailure::None);
        GameWindow = window.get();
        InitGLState(kSize, kSize);
        Quadric = gluNewQuadric();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_NORMALIZE);
        // Texture names without images: everything draws in its colours alone.
        glGenTextures(kTextureSlotCount, Textures);
        LoadModels();
        SetupFrame();
        glDisable(GL_FOG);
    }

    void TearDown() override
    {
        Models.clear();
        if (Quadric)
            gluDeleteQuadric(Quadric);
        Quadric = nullptr;
        GameWindow = nullptr;
        window.reset();
        gameFolder.reset();
    }

    static void LookAtTheMap()
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gluLookAt(2.5, 5, 5, 2.5, 0, 1.5, 0, 1, 0);
        ReadBillboardVectors();
    }

    // Brightness of the pixel where the map point (x, height, y) is seen.
    static int Brightness(double x, double height, double y)
    {
        GLdouble model[16], proj[16], wx, wy, wz;
        GLint view[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, view);
        gluProject(x, height, y, model, proj, view, &wx, &wy, &wz);
        std::array<uint8_t, 3> p{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(static_cast<GLint>(wx), static_cast<GLint>(wy), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p.data());
        return p[0] + p[1] + p[2];
    }

    static GLint Integer(GLenum name)
    {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }
};

TPocisk* AddShot(TWorldFixture& world, double x, double y, double heading, double size, int32_t kind)
{
    return world.Game().Projectiles.Add(
        std::make_unique<TPocisk>(&world.Map(), x, y, heading, 0.1, 1, 0, size, kind, false, nullptr));
}

} // namespace

TEST_F(TWorldObjectDrawing, DrawingEveryKindLeavesTheGLStateAsItWas)
{
    TWorldFixture world({".....", ".....", "....."});
    AddShot(world, 0.5, 0.5, 90, 0.1, prBall);
    AddShot(world, 1.5, 0.5, 90, 0.05, prBall)->Z = 1.5; // the tracer, high up
    AddShot(world, 2.5, 0.5, 90, 0.2, prGrenade);
    TPocisk* beam = AddShot(world, 0.5, 2.5, 90, 0.03, prBeam);
    beam->X = 4.0;
    TPocisk* slantedBeam = AddShot(world, 0.5, 2.5, 45, 0.03, prBeam);
    slantedBeam->X = 1.0;
    slantedBeam->Y = 2.0;
    for (const int32_t kind : std::initializer_list<int32_t>{pkFire, pkSmoke, pkFireball, pkDebris, pkSpark, 5,
                                                           pkBurningDebris, pkRubble, pkChips})
        AddParticle(kind, 1.5 + 0.2 * kind, 1.5, 0.5, 0, 0, 0, 0.4, 1.0, 0.5);
    for (const int32_t kind : std::initializer_list<int32_t>{ikRepairSmall, ikGold, ikWeaponLast, ikWeaponLast + 3})
        world.Game().Items.Add(std::make_unique<TPrzedmiot>(kind % 5, 1, &world.Map(), kind));
    world.Game().Items[0]->Appear = 0;

    LookAtTheMap();
    const GLint modelviewDepth = Integer(GL_MODELVIEW_STACK_DEPTH);
    const GLint textureDepth = Integer(GL_TEXTURE_STACK_DEPTH);
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::pair<const char*, std::function<void()>> draws[] = {
        {"items", DrawItems}, {"projectiles", DrawProjectiles}, {"particles", DrawParticles}};
    for (const auto& [name, draw] : draws) {
        draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name;
        EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), modelviewDepth) << name;
        EXPECT_EQ(Integer(GL_TEXTURE_STACK_DEPTH), textureDepth) << name;
        EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW) << name;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << name;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << name;
        EXPECT_EQ(glIsEnabled(GL_LIGHTING), lighting) << name;
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_EQ(depthMask, GL_TRUE) << name;
        EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA) << name;
        EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA) << name;
        GLfloat texture[16];
        glGetFloatv(GL_TEXTURE_MATRIX, texture);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(texture[i], i % 5 == 0 ? 1.0f : 0.0f) << name << " " << i;
    }
}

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
             TPocisk* beam = AddShot(w, 0.5, 1.5, 90, 0.3, prBeam);
             beam->X = 3.0;
         },
         DrawProjectiles, {1.0, 0.5, 1.5}, {3.6, 0.5, 1.5}},
        {"a beam fired west reaches back from its start",
         [](TWorldFixture& w) {
             TPocisk* beam = AddShot(w, 4.5, 1.5, 270, 0.3, prBeam);
             beam->X = 2.0;
         },
         DrawProjectiles, {2.5, 0.5, 1.5}, {1.4, 0.5, 1.5}},
        {"a beam that left its row lies along its column",
         [](TWorldFixture& w) {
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
        for (int32_t i = 0; i < world.Game().Items.Count(); ++i)
            world.Game().Items[i]->BobPhase = 0;

        LookAtTheMap();
        c.Draw();

        EXPECT_GT(Brightness(c.Lit[0], c.Lit[1], c.Lit[2]), 30) << c.Name;
        EXPECT_EQ(Brightness(c.Dark[0], c.Dark[1], c.Dark[2]), 0) << c.Name;
    }
}
