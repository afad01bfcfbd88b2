// A real GL context in a hidden 128 x 128 window (under Xvfb), set up as the
// game sets up its display, with the game's own models loaded from the test
// copy of the game data: for tests that draw the world and read the screen.
//
// Texture names are made but get no images, so surfaces draw in their
// material colours alone and those colours are what reaches the screen.
#pragma once

#include "Display.h"
#include "DrawingHelpers.h"
#include "GameWindow.h"
#include "Globals.h"
#include "Models.h"
#include "SdlPlatform.h"
#include "Textures.h"
#include "support/GLPixels.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TestWindow.h"
#include "support/GameFolder.h"
#include "support/WorkingFolder.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TWorldDrawingOptions {
    bool ColourMaterial = true; // glColor sets the material, as in the game
    bool Fog = true;            // the frame's fog left on
};

class TWorldDrawingFixture : public ::testing::Test {
protected:
    static constexpr int kWindowSize = 128;

    explicit TWorldDrawingFixture(TWorldDrawingOptions options = {}) : Options(options) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EnterGameFolder(GameFolder));
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(Window, kWindowSize, kWindowSize));
        Quadric = gluNewQuadric();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_NORMALIZE);
        if (Options.ColourMaterial)
            glEnable(GL_COLOR_MATERIAL);
        glGenTextures(kTextureSlotCount, Textures);
        LoadModels();
        SetupFrame();
        if (!Options.Fog)
            glDisable(GL_FOG);
    }

    void TearDown() override
    {
        Models.clear();
        if (Quadric)
            gluDeleteQuadric(Quadric);
        Quadric = nullptr;
        GameWindow = nullptr;
        Window.reset();
        GameFolder.reset();
    }

    // The colour of the back-buffer pixel where the point (x, y, z) is seen
    // under the current matrices.
    static std::array<int, 3> Pixel(double x, double y, double z)
    {
        const auto at = ProjectToWindow(x, y, z);
        const auto p = ReadPixel(at[0], at[1]);
        return {p[0], p[1], p[2]};
    }

    // The whole back buffer, RGB rows from the bottom.
    static std::vector<uint8_t> Screen()
    {
        std::vector<uint8_t> pixels(kWindowSize * kWindowSize * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWindowSize, kWindowSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static GLint Integer(GLenum name)
    {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }

    struct TStackDepths {
        GLint Modelview = Integer(GL_MODELVIEW_STACK_DEPTH);
        GLint Projection = Integer(GL_PROJECTION_STACK_DEPTH);
        GLint Texture = Integer(GL_TEXTURE_STACK_DEPTH);
    };

    // What every drawing routine of the world leaves as it found it: no GL
    // error, the matrix stacks at their depths, the modelview matrix current,
    // blending off with the game's blend function, depth writes on and the
    // texture matrix the identity.
    static void ExpectStateRestored(const TStackDepths& before, const std::string& when)
    {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << when;
        EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), before.Modelview) << when;
        EXPECT_EQ(Integer(GL_PROJECTION_STACK_DEPTH), before.Projection) << when;
        EXPECT_EQ(Integer(GL_TEXTURE_STACK_DEPTH), before.Texture) << when;
        EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW) << when;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << when;
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_EQ(depthMask, GL_TRUE) << when;
        EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA) << when;
        EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA) << when;
        GLfloat texture[16];
        glGetFloatv(GL_TEXTURE_MATRIX, texture);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(texture[i], i % 5 == 0 ? 1.0f : 0.0f) << when << " " << i;
    }

private:
    TWorldDrawingOptions Options;
    std::optional<TWorkingFolder> GameFolder;
    TRecordingMessageBoxes Boxes;
    std::unique_ptr<TGameWindow> Window;
};
