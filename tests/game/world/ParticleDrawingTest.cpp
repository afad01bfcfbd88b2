// The particle pass draws runs of billboards in batches; the picture must be
// the one of drawing each billboard on its own, in list order, with its
// texture turned through the texture matrix (TParticle::Draw).
#include "Particle.h"
#include "game/WorldDrawingFixture.h"
#include "game/WorldFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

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
        for (const int slot : {1, 2, 13})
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
