// Drawing shared by the objects of the world.
#pragma once

#include <cstdint>

// A camera-facing health bar two units above the current model-view
// position: green for Value, red for the rest up to Max. Nothing is drawn
// for Value <= 0 or Max <= 0.
void DrawBar(int32_t value, int32_t max);

// Ends a shadow the caller has set up (texture bound, blending on, material
// set, a matrix pushed and placed just above the ground): the ground square
// is drawn without writing depth, so the shadow never hides what stands on
// it; then the matrix is popped and blending and texturing are off again.
void DrawShadowSquareAndPop();

// The view volume of the modelview and projection matrices in force when it
// is made. Drawing can skip what lies wholly outside it: GL would clip it
// away, so the picture is the same, but not before transforming, lighting
// and clipping every vertex of it.
class TViewVolume {
public:
    TViewVolume();

    // False only when the sphere lies wholly outside the volume.
    bool SphereVisible(double x, double y, double z, double radius) const;

private:
    double Planes[6][4] = {};
};

// Distances from the eye under the modelview matrix in force when it is made.
class TEyeDistance {
public:
    TEyeDistance();

    double To(double x, double y, double z) const;
    // Where the eye is, in the coordinates of the modelview matrix.
    void Eye(double& x, double& y, double& z) const;

private:
    double Modelview[16] = {};
};

// True when fog is on, linear, and starts farther from the eye than
// Distance: then it changes no colour nearer than that, whether GL measures
// along the view axis or radially.
bool FogStartsBeyond(double distance);

// What a map cell of the kind is drawn as: a floor, a wall, or a pit under a
// grating, each solid down to its bottom. The void, and any kind the game
// does not know (a level file may hold one), is drawn as nothing, and what
// lies below shows through it.
enum TCellShape { csNothing, csFloor, csWall, csPit };
TCellShape CellShape(int32_t kind);
