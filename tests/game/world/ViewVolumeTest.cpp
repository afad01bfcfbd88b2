// The view volume that drawing uses to leave out what cannot be seen: a
// sphere is skipped only when it lies wholly outside one of the six sides.
#include "WorldDrawing.h"
#include "game/WorldDrawingFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

using TViewVolumeTest = TWorldDrawingFixture;

struct TSphereCase {
    const char* Name;
    double X, Y, Z, Radius;
    bool Visible;
};

} // namespace

TEST_F(TViewVolumeTest, ASphereIsLeftOutOnlyWhenWhollyOutsideOneSide)
{
    // A box from -1 to 1 across and up, 1 to 10 ahead of the eye, seen
    // through a modelview that moves the world 5 units to the right.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(5, 0, 0);
    const TViewVolume view;
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    const TSphereCase cases[] = {
        {"in the middle", -5, 0, -5, 0.1, true},
        {"across the right side", -3.95, 0, -5, 0.1, true},
        {"beyond the right side", -3.8, 0, -5, 0.1, false},
        {"beyond the left side", -6.2, 0, -5, 0.1, false},
        {"across the left side", -6.05, 0, -5, 0.1, true},
        {"above", -5, 1.2, -5, 0.1, false},
        {"below", -5, -1.2, -5, 0.1, false},
        {"big enough to reach in from below", -5, -1.2, -5, 0.3, true},
        {"between the eye and the near side", -5, 0, -0.5, 0.1, false},
        {"across the near side", -5, 0, -0.95, 0.1, true},
        {"beyond the far side", -5, 0, -10.2, 0.1, false},
        {"across the far side", -5, 0, -10.05, 0.1, true},
    };
    for (const TSphereCase& c : cases)
        EXPECT_EQ(view.SphereVisible(c.X, c.Y, c.Z, c.Radius), c.Visible) << c.Name;
}
