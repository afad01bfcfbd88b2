// The abyss: the ground plane far below the map, with the map's shadow on
// it, drawn over no more of the screen than the cells leave to it.
#include "AbyssDrawing.h"

#include "DrawingHelpers.h"
#include "Map.h"
#include "Models.h"
#include "Textures.h"
#include "WorldDrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// An area of a horizontal plane, in map units.
struct TArea {
    double X0 = 0, Z0 = 0, X1 = 0, Z1 = 0;

    bool Meets(const TArea& other) const
    {
        return X0 < other.X1 && other.X0 < X1 && Z0 < other.Z1 && other.Z0 < Z1;
    }
};

// The largest block of cells that are all drawn solid, or nothing when no
// cell is.
std::optional<TArea> LargestSolidBlock(const Tmapa& map)
{
    // Row by row, each column's run of solid cells ending in that row; the
    // largest block ending in the row stands on the lowest run it spans.
    std::vector<int32_t> run(static_cast<size_t>(std::max(map.Width, 0)) + 1, 0);
    std::vector<int32_t> rising;
    int64_t bestArea = 0;
    TArea best;
    for (int32_t y = 0; y < map.Height; ++y) {
        for (int32_t x = 0; x < map.Width; ++x)
            run[static_cast<size_t>(x)] =
                CellShape(map.Cell(x, y).Kind) != csNothing ? run[static_cast<size_t>(x)] + 1 : 0;
        rising.clear();
        for (int32_t x = 0; x <= map.Width; ++x) {
            const int32_t here = x < map.Width ? run[static_cast<size_t>(x)] : 0;
            while (!rising.empty() && run[static_cast<size_t>(rising.back())] >= here) {
                const int32_t tall = run[static_cast<size_t>(rising.back())];
                rising.pop_back();
                const int32_t left = rising.empty() ? 0 : rising.back() + 1;
                const int64_t area = static_cast<int64_t>(tall) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {double(left), double(y + 1 - tall), double(x), double(y + 1)};
                }
            }
            rising.push_back(x);
        }
    }
    if (bestArea == 0)
        return std::nullopt;
    return best;
}

// What the cells hide of a level below them, seen from the eye. A floor, a
// wall or a pit is drawn solid and closed down to the pit's bottom, so the
// line from the eye to a point of the lower level is cut by the cells when
// it crosses the floors' level inside a solid block; the hidden points are
// that block grown about the point under the eye, by how much farther below
// the eye the level lies than the floors. Nothing is hidden for an eye that
// is not well above the floors (the near side of the view could cut into
// the cells) or that stands inside a wall.
std::optional<TArea> HiddenBelow(const Tmapa& map, const std::optional<TArea>& block, double level)
{
    const TEyeDistance eye;
    double ex = 0, ey = 0, ez = 0;
    eye.Eye(ex, ey, ez);
    if (!block || ey < 1.0 || level >= 0)
        return std::nullopt;
    const int32_t cx = static_cast<int32_t>(std::floor(ex)), cz = static_cast<int32_t>(std::floor(ez));
    if (map.Inside(cx, cz) && CellShape(map.Cell(cx, cz).Kind) == csWall && map.Cell(cx, cz).WallHeight >= ey)
        return std::nullopt;
    const double grow = (ey - level) / ey;
    // The rounding of the cells' edges on the screen may let a point at the
    // very rim show; the margin keeps such points drawn.
    constexpr double kMargin = 0.01;
    return TArea{ex + (block->X0 - ex) * grow + kMargin, ez + (block->Z0 - ez) * grow + kMargin,
                 ex + (block->X1 - ex) * grow - kMargin, ez + (block->Z1 - ez) * grow - kMargin};
}

// One tile of GroundPlaneList, row I and column J, as the two triangles its
// strip makes of it, with the same corners in the same order.
void EmitPlaneTile(int i, int j)
{
    constexpr float kTile = kGroundPlaneTile;
    const float x0 = kTile * j, x1 = x0 + kTile, z0 = kTile * i, z1 = z0 + kTile;
    const float corners[6][2] = {{x0, z0}, {x0, z1}, {x1, z0}, {x1, z0}, {x0, z1}, {x1, z1}};
    for (const auto& c : corners) {
        glTexCoord2f(c[0], c[1]);
        glVertex3f(c[0], 0, c[1]);
    }
}

// A tile of GroundPlaneList, row I and column J, and where the map puts it.
struct TTile {
    int I, J;
    TArea Area;
};

// The tiles of the abyss plane the view holds.
std::vector<TTile> TilesInView(const Tmapa& map, const TViewVolume& view)
{
    constexpr double kTile = kGroundPlaneTile;
    const double ox = map.Width * 0.5, oz = map.Height * 0.5;
    const double reach = kTile * std::sqrt(0.5) + 0.02;
    std::vector<TTile> tiles;
    for (int i = kGroundPlaneFirst; i <= kGroundPlaneLast; ++i)
        for (int j = kGroundPlaneFirst; j < kGroundPlaneLast; ++j) {
            const double x = ox + kTile * j, z = oz + kTile * i;
            if (view.SphereVisible(x + kTile / 2, map.AbyssLevel, z + kTile / 2, reach))
                tiles.push_back({i, j, {x, z, x + kTile, z + kTile}});
        }
    return tiles;
}

// The abyss plane: the tiles the view holds, in as many passes as the
// hidden area needs to be left out of them. The plane's light is worked out
// at the tiles' corners, so the tiles stay whole and a tile across the
// hidden area's edge is cut there by a clip plane, which gives the cut
// corners the colours the whole tile has there. The passes overlap by a
// hair at their seams, where the plane, opaque, is drawn twice with one
// colour.
void DrawPlane(const Tmapa& map, const std::vector<TTile>& tiles, const std::optional<TArea>& hidden)
{
    // The plane's own origin, where the map puts it.
    const double ox = map.Width * 0.5, oz = map.Height * 0.5, oy = map.AbyssLevel;
    constexpr double kSeam = 0.01;
    constexpr double kFar = 1e9;
    struct TPass {
        TArea Area;
        // Kept sides: a x + c z + d >= 0 in the plane's coordinates.
        std::vector<std::array<double, 3>> Sides;
    };
    std::vector<TPass> passes;
    if (!hidden) {
        passes.push_back({{-kFar, -kFar, kFar, kFar}, {}});
    } else {
        const TArea& h = *hidden;
        const double x0 = h.X0 - ox, x1 = h.X1 - ox, z0 = h.Z0 - oz, z1 = h.Z1 - oz;
        passes.push_back({{-kFar, -kFar, h.X0 + kSeam, kFar}, {{-1, 0, x0 + kSeam}}});
        passes.push_back({{h.X1 - kSeam, -kFar, kFar, kFar}, {{1, 0, -(x1 - kSeam)}}});
        passes.push_back({{h.X0 - kSeam, -kFar, h.X1 + kSeam, h.Z0 + kSeam},
                          {{0, -1, z0 + kSeam}, {1, 0, -(x0 - kSeam)}, {-1, 0, x1 + kSeam}}});
        passes.push_back({{h.X0 - kSeam, h.Z1 - kSeam, h.X1 + kSeam, kFar},
                          {{0, 1, -(z1 - kSeam)}, {1, 0, -(x0 - kSeam)}, {-1, 0, x1 + kSeam}}});
    }

    glPushMatrix();
    glTranslated(ox, oy, oz);
    for (const TPass& pass : passes) {
        bool any = false;
        for (const TTile& tile : tiles)
            any = any || tile.Area.Meets(pass.Area);
        if (!any)
            continue;
        for (size_t k = 0; k < pass.Sides.size(); ++k) {
            const GLdouble side[4] = {pass.Sides[k][0], 0, pass.Sides[k][1], pass.Sides[k][2]};
            glClipPlane(GL_CLIP_PLANE0 + static_cast<GLenum>(k), side);
            glEnable(GL_CLIP_PLANE0 + static_cast<GLenum>(k));
        }
        glBegin(GL_TRIANGLES);
        glNormal3f(0, 1, 0);
        for (const TTile& tile : tiles)
            if (tile.Area.Meets(pass.Area))
                EmitPlaneTile(tile.I, tile.J);
        glEnd();
        for (size_t k = 0; k < pass.Sides.size(); ++k)
            glDisable(GL_CLIP_PLANE0 + static_cast<GLenum>(k));
    }
    glPopMatrix();
}

// The map's shadow: a square of texture 15 twice the map's size, centred on
// it just above the abyss. Its picture is the same wherever it is cut, so
// with a hidden area it goes as the eight pieces around that area, which
// meet edge to edge so that no pixel is darkened twice or left out.
void DrawShadow(const Tmapa& map, const std::optional<TArea>& hidden)
{
    const double ox = map.Width * 0.5, oz = map.Height * 0.5;
    const double w = map.Width, h = map.Height;
    BindTexture(15);
    glEnable(GL_BLEND);
    SetMaterial(1.0, 1.0, 1.0, 0.9, 1.0, 1.0, 1.0, 0.9, 1.0);
    glPushMatrix();
    glTranslated(ox, map.AbyssLevel, oz);
    glTranslated(0, 0.01, 0);
    if (!hidden) {
        glScaled(2.0 * w, 1, 2.0 * h);
        DrawShadowSquareAndPop();
        return;
    }
    // The pieces' lines, in the square's coordinates.
    auto within = [](double v, double low, double high) { return std::clamp(v, low, high); };
    const double xs[4] = {-w, within(hidden->X0 - ox, -w, w), within(hidden->X1 - ox, -w, w), w};
    const double zs[4] = {-h, within(hidden->Z0 - oz, -h, h), within(hidden->Z1 - oz, -h, h), h};
    auto corner = [w, h](double x, double z) {
        glTexCoord2d((x + w) / (2 * w), 1 - (z + h) / (2 * h));
        glVertex3d(x, 0, z);
    };
    glDepthMask(GL_FALSE);
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if ((i == 1 && j == 1) || xs[i] >= xs[i + 1] || zs[j] >= zs[j + 1])
                continue;
            corner(xs[i], zs[j]);
            corner(xs[i], zs[j + 1]);
            corner(xs[i + 1], zs[j + 1]);
            corner(xs[i + 1], zs[j]);
        }
    glEnd();
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glDisable(GL_BLEND);
    DisableTexturing();
}

} // namespace

void DrawAbyss(const Tmapa& map, bool behindCells)
{
    const std::optional<TArea> block = behindCells ? LargestSolidBlock(map) : std::nullopt;
    const std::vector<TTile> tiles = TilesInView(map, TViewVolume());
    // Where the fog starts beyond every tile in view, it changes no colour
    // of the plane or of the shadow on it and is spared on their pixels.
    const TEyeDistance eye;
    double farthest = 0;
    for (const TTile& tile : tiles)
        for (const double x : {tile.Area.X0, tile.Area.X1})
            for (const double z : {tile.Area.Z0, tile.Area.Z1})
                farthest = std::max(farthest, eye.To(x, map.AbyssLevel, z) + 0.1);
    const bool fogless = FogStartsBeyond(farthest);
    if (fogless)
        glDisable(GL_FOG);
    BindTexture(5);
    SetMaterialColor(map.AbyssColour[0], map.AbyssColour[1], map.AbyssColour[2], map.AbyssColour[0],
                     map.AbyssColour[1], map.AbyssColour[2], 10.0);
    DrawPlane(map, tiles, HiddenBelow(map, block, map.AbyssLevel));
    DrawShadow(map, HiddenBelow(map, block, map.AbyssLevel + 0.01));
    if (fogless)
        glEnable(GL_FOG);
}
