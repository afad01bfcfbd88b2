// The particle pass draws runs of billboards and of debris pieces in
// batches; the picture must be the one of drawing each particle on its own,
// in list order, through the matrix stack (TParticle::Draw).
#include "Particle.h"
#include "game/WorldDrawingFixture.h"
#include "game/WorldFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct TParticleDrawing : TWorldDrawingFixture {
    TParticleDrawing() : TWorldDrawingFixture({.ColourMaterial = false, .Fog = false}) {}

    void SetUp() override
    {
        TWorldDrawingFixture::SetUp();
        // The real billboard pictures, so that a texture turned the wrong
        // way or sampled with the wrong edges shows.
        for (const int slot : {1, 2, 6, 13, 16, 20, 26})
            LoadTexture(slot, TextureFiles[slot].FileName, TextureFiles[slot].Kind);
    }

    static void LookAtTheMap(const double* eye)
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.2f, 0.3f, 0.4f, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gluLookAt(eye[0], eye[1], eye[2], 2.0, 0, 1.5, 0, 1, 0);
        ReadBillboardVectors();
    }
};

// Differences between two pictures: pixels with a channel apart, and the
// largest step.
struct TPictureDifference {
    int Differing = 0, Largest = 0;
};

TPictureDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    TPictureDifference d;
    for (size_t i = 0; i < a.size(); ++i) {
        const int step = std::abs(a[i] - b[i]);
        d.Differing += step != 0;
        d.Largest = std::max(d.Largest, step);
    }
    return d;
}

// The billboard pass as it was before batching: every particle on its own
// under the pass's saved state.
void DrawBillboardsOneByOne()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glMaterialf(GL_FRONT, GL_SHININESS, 1);
    for (int32_t i = 0; i < Gra->Particles.Count(); ++i) {
        glPushMatrix();
        Gra->Particles[i]->Draw();
        glPopMatrix();
    }
    glPopAttrib();
}

} // namespace

TEST_F(TParticleDrawing, BatchedBillboardsDrawTheSamePictureAsOneByOne)
{
    TWorldFixture world({".....", ".....", "....."});
    // Overlapping flames, puffs and sparks in runs and alone, turned every
    // which way, so that both the order of blending and the turn show.
    const int32_t kinds[] = {pkFire, pkFire, pkSmoke, pkFireball, pkSpark, pkSpark, pkSmoke, pkSmoke, pkFire,
                             pkSpark, pkFireball, pkSmoke};
    int n = 0;
    for (const int32_t kind : kinds) {
        AddParticle(kind, 1.0 + 0.25 * n, 1.0 + 0.1 * (n % 3), 0.3 + 0.05 * n, 0, 0, 0, 1.2 - 0.05 * n, 0.8, 0.4);
        world.Game().Particles[n]->Spin1 = 37.0 * n + 11.0;
        ++n;
    }

    // Close by, the billboards sample the finest levels of their pictures;
    // far off, small on the screen, coarser levels whose see-through rims
    // are narrower.
    const struct {
        const char* Name;
        double Eye[3];
        int Covered; // pixels the particles must change
    } views[] = {
        {"close", {2.0, 3, 4}, kWindowSize * kWindowSize / 4},
        {"far", {2.0, 7.5, 9}, kWindowSize * kWindowSize / 16},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.Name);
        LookAtTheMap(view.Eye);
        const TStackDepths before;
        DrawParticles();
        ExpectStateRestored(before, "batched");
        const std::vector<uint8_t> batched = Screen();

        LookAtTheMap(view.Eye);
        DrawBillboardsOneByOne();
        const std::vector<uint8_t> oneByOne = Screen();

        // Coordinates turned on the CPU may differ from the texture matrix's
        // in the last bit, which can move a channel by one step.
        int differing = 0, largest = 0, touched = 0;
        for (size_t i = 0; i < batched.size(); ++i) {
            const int d = std::abs(batched[i] - oneByOne[i]);
            differing += d != 0;
            largest = std::max(largest, d);
        }
        for (size_t i = 0; i < oneByOne.size(); i += 3)
            touched += oneByOne[i] != 51 || oneByOne[i + 1] != 76 || oneByOne[i + 2] != 102;
        EXPECT_GT(touched, view.Covered) << "the particles cover the view";
        EXPECT_LE(largest, 1);
        EXPECT_LT(differing, 50);
    }
}

// The pieces as they were drawn before batching: each on its own, in list
// order, in the scene's lit state.
void DrawPiecesOneByOne()
{
    for (int32_t i = 0; i < Gra->Particles.Count(); ++i) {
        glPushMatrix();
        Gra->Particles[i]->Draw();
        glPopMatrix();
    }
}

TEST_F(TParticleDrawing, BatchedDebrisDrawsTheSamePictureAsPieceByPiece)
{
    // A wall whose top pieces lie on, a floor around it.
    TWorldFixture world({".....", "..#..", "....."});
    world.Map().Cell(2, 1).WallHeight = 1.0;
    // Runs of debris and burning debris broken by a grating piece and a
    // plank, turned every which way, low and high (no shadow above 2), on
    // the floor and on the wall top, their shadows reaching under others.
    struct TPiece {
        int32_t Kind;
        double X, Y, Z, Size;
    } pieces[] = {
        {pkDebris, 1.2, 1.1, 0.3, 1.5},       {pkBurningDebris, 1.5, 1.3, 0.6, 1.2},
        {pkDebris, 2.5, 1.5, 0.7, 1.6},       {pkRubble, 3.2, 1.2, 0.5, 1.0},
        {pkDebris, 3.4, 1.4, 0.2, 1.4},       {pkDebris, 1.8, 2.1, 2.6, 1.5},
        {pkChips, 2.9, 0.8, 0.4, 1.2},        {pkBurningDebris, 2.2, 1.7, 1.5, 1.0},
        {pkDebris, 0.8, 0.6, 0.1, 1.8},
    };
    int n = 0;
    for (const TPiece& p : pieces) {
        AddParticle(p.Kind, p.X, p.Y, p.Z, 0, 0, 0, p.Size, 1.0, 0.3 + 0.05 * n);
        world.Game().Particles[n]->Spin1 = 41.0 * n + 13.0;
        world.Game().Particles[n]->Spin2 = 23.0 * n + 7.0;
        ++n;
    }
    const struct {
        const char* Name;
        double Eye[3];
    } views[] = {
        {"close", {2.0, 2.2, 2.6}},
        {"from above", {2.0, 5, 3.5}},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.Name);
        // A spot light, so that light differs across every piece.
        auto look = [&] {
            LookAtTheMap(view.Eye);
            SetupSpotLight(GL_LIGHT1, 2.0, 4, 1.5, 0.1, -1, 0.2, 1, 0.9, 0.7);
        };
        look();
        const TStackDepths before;
        DrawParticles();
        ExpectStateRestored(before, "batched");
        const std::vector<uint8_t> batched = Screen();

        look();
        DrawPiecesOneByOne();
        const std::vector<uint8_t> oneByOne = Screen();
        glDisable(GL_LIGHT1);

        int touched = 0;
        for (size_t i = 0; i < oneByOne.size(); i += 3)
            touched += oneByOne[i] != 51 || oneByOne[i + 1] != 76 || oneByOne[i + 2] != 102;
        EXPECT_GT(touched, kWindowSize * kWindowSize / 40) << "the pieces show";
        // Corners placed and turned on the CPU instead of through the
        // matrix may move an edge by a hair.
        const TPictureDifference d = Compare(batched, oneByOne);
        EXPECT_LE(d.Largest, 2);
        EXPECT_LT(d.Differing, 60);
    }
}
