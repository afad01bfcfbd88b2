// Stroke shapes for lettering: polylines whose corners are rounded by
// fillets, turned into segment lists, plus the signed distance to a set of
// strokes, filled discs and polygons with cut-outs. Used by the font and by
// the pictograms and lettering of the other pictures.
#pragma once

#include "Image.h"

#include <cmath>
#include <vector>

namespace img {

struct PathPoint
{
    float x, y;
    float round;  // fillet radius in pixels at this corner (0: sharp)
};

struct Stroke
{
    std::vector<P2> pts;  // polyline in pixels
    float radius;         // half the stroke width
};

// Replaces every interior corner (and, when closed, every corner) by an
// arc of its fillet radius, shortened where the segments are too short.
inline std::vector<P2> Fillet(const std::vector<PathPoint>& in, bool closed)
{
    std::vector<P2> out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        bool end = !closed && (i == 0 || i == n - 1);
        const PathPoint& b = in[i];
        if (end || b.round <= 0) {
            out.push_back({b.x, b.y});
            continue;
        }
        const PathPoint& a = in[(i + n - 1) % n];
        const PathPoint& c = in[(i + 1) % n];
        float d1x = a.x - b.x, d1y = a.y - b.y, d2x = c.x - b.x, d2y = c.y - b.y;
        float l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
        if (l1 < 1e-4f || l2 < 1e-4f) {
            out.push_back({b.x, b.y});
            continue;
        }
        d1x /= l1;
        d1y /= l1;
        d2x /= l2;
        d2y /= l2;
        float cosT = std::clamp(d1x * d2x + d1y * d2y, -1.0f, 1.0f);
        float theta = std::acos(cosT);
        if (theta < 1e-3f || theta > Pi - 1e-3f) {
            out.push_back({b.x, b.y});
            continue;
        }
        float r = b.round;
        float t = r / std::tan(theta / 2);
        float lim = std::min(l1, l2) * 0.5f;
        if (t > lim) {
            t = lim;
            r = t * std::tan(theta / 2);
        }
        float bx = d1x + d2x, by = d1y + d2y;
        float bl = std::hypot(bx, by);
        bx /= bl;
        by /= bl;
        float cd = r / std::sin(theta / 2);
        float cx = b.x + bx * cd, cy = b.y + by * cd;
        float sx = b.x + d1x * t, sy = b.y + d1y * t, ex = b.x + d2x * t, ey = b.y + d2y * t;
        float a0 = std::atan2(sy - cy, sx - cx), a1 = std::atan2(ey - cy, ex - cx);
        float da = a1 - a0;
        while (da > Pi)
            da -= 2 * Pi;
        while (da < -Pi)
            da += 2 * Pi;
        int steps = std::max(2, int(std::fabs(da) * r / 1.0f));
        for (int k = 0; k <= steps; ++k) {
            float ang = a0 + da * float(k) / float(steps);
            out.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
        }
    }
    if (closed && !out.empty())
        out.push_back(out.front());
    return out;
}

// A drawing made of strokes, filled discs, filled polygons and cut-outs.
struct Shape
{
    std::vector<Stroke> strokes;
    struct Disc
    {
        float x, y, r;
    };
    std::vector<Disc> discs;
    std::vector<std::vector<P2>> polys;
    std::vector<Stroke> cuts;
    std::vector<Disc> discCuts;

    float Distance(float px, float py) const
    {
        float d = 1e30f;
        for (const Stroke& s : strokes)
            for (size_t i = 0; i + 1 < s.pts.size(); ++i)
                d = std::min(d, SdSegment(px, py, s.pts[i].x, s.pts[i].y, s.pts[i + 1].x, s.pts[i + 1].y) - s.radius);
        for (const Disc& c : discs)
            d = std::min(d, SdCircle(px, py, c.x, c.y, c.r));
        for (const auto& p : polys)
            d = std::min(d, SdPolygon(px, py, p));
        for (const Stroke& s : cuts)
            for (size_t i = 0; i + 1 < s.pts.size(); ++i)
                d = std::max(d, s.radius - SdSegment(px, py, s.pts[i].x, s.pts[i].y, s.pts[i + 1].x, s.pts[i + 1].y));
        for (const Disc& c : discCuts)
            d = std::max(d, -SdCircle(px, py, c.x, c.y, c.r));
        return d;
    }
};

}  // namespace img
