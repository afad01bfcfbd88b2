// Texture-coordinate rules and small parts shared by the model builders.
#pragma once

#include "Atlas.h"
#include "Mesh.h"

#include <algorithm>
#include <cmath>

namespace kit {

using atlas::Rect;
using mesh::Mesh;
using mesh::UvCtx;
using mesh::UvRule;
using mesh::V2;
using mesh::V3;

// Texture coordinate of a point of the picture (pixels, y down).
inline V2 Pixel(float px, float py, int size)
{
    return {px / float(size), 1.0f - py / float(size)};
}

// Texture coordinate at fractions (fx across, fy down) of a rectangle.
inline V2 In(const Rect& r, float fx, float fy, int size)
{
    return Pixel(float(r.x0) + fx * float(r.W()), float(r.y0) + fy * float(r.H()), size);
}

// The directions in which a viewer outside a face sees the picture's
// right and down: side faces upright, top faces read from the south (+z),
// bottom faces from below.
inline void FaceAxes(V3 n, V3& right, V3& down)
{
    float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az) {
        right = {1, 0, 0};
        down = n.y > 0 ? V3{0, 0, 1} : V3{0, 0, -1};
    } else if (ax >= az) {
        right = n.x > 0 ? V3{0, 0, -1} : V3{0, 0, 1};
        down = {0, -1, 0};
    } else {
        right = n.z > 0 ? V3{1, 0, 0} : V3{-1, 0, 0};
        down = {0, -1, 0};
    }
}

// Every face projected onto the rectangle at a fixed density (pixels per
// model unit) around `centre`, clamped one pixel inside the rectangle.
inline UvRule Planar(Rect r, int size, float density, V3 centre)
{
    return [=](const UvCtx& c) {
        V3 right, down;
        FaceAxes(c.n, right, down);
        V3 d = c.p - centre;
        float px = float(r.x0 + r.x1) / 2 + mesh::Dot(d, right) * density;
        float py = float(r.y0 + r.y1) / 2 + mesh::Dot(d, down) * density;
        px = std::clamp(px, float(r.x0) + 1, float(r.x1) - 1);
        py = std::clamp(py, float(r.y0) + 1, float(r.y1) - 1);
        return Pixel(px, py, size);
    };
}

// Every face's projection of the box [lo, hi] stretched over the whole
// rectangle (inset by `inset` pixels): for decals that belong to one face.
inline UvRule Stretch(Rect r, int size, V3 lo, V3 hi, float inset = 1.0f)
{
    return [=](const UvCtx& c) {
        V3 right, down;
        FaceAxes(c.n, right, down);
        // Measured along the signed axes, so pictures read the right way
        // round from outside.
        auto frac = [&](V3 axis) {
            float a = mesh::Dot(c.p, axis), a0 = mesh::Dot(lo, axis), a1 = mesh::Dot(hi, axis);
            float l = std::min(a0, a1), h = std::max(a0, a1);
            return h > l ? std::clamp((a - l) / (h - l), 0.0f, 1.0f) : 0.5f;
        };
        float fx = frac(right), fy = frac(down);
        float px = float(r.x0) + inset + fx * (float(r.W()) - 2 * inset);
        float py = float(r.y0) + inset + fy * (float(r.H()) - 2 * inset);
        return Pixel(px, py, size);
    };
}

// Cylinder-like sweeps: around the cross-section across the rectangle,
// along the sweep (0..length) down it; caps go to `cap` as a disc of the
// given radius around the sweep's axis.
inline UvRule Wrapped(Rect side, Rect cap, int size, V3 base, V3 axis, float length, float radius)
{
    V3 u, v;
    mesh::Basis(axis, u, v);
    V3 ax = mesh::Normalize(axis);
    return [=](const UvCtx& c) {
        if (c.cap) {
            V3 centre = base + ax * mesh::Dot(c.p - base, ax);
            V3 d = c.p - centre;
            float fx = 0.5f + 0.48f * mesh::Dot(d, u) / radius, fy = 0.5f + 0.48f * mesh::Dot(d, v) / radius;
            return In(cap, std::clamp(fx, 0.0f, 1.0f), std::clamp(fy, 0.0f, 1.0f), size);
        }
        float fy = length > 0 ? std::clamp(c.along / length, 0.0f, 1.0f) : 0.5f;
        return In(side, 0.01f + 0.98f * c.around, 0.02f + 0.96f * fy, size);
    };
}

// The whole part in one flat colour taken from the middle of a rectangle.
inline UvRule Solid(Rect r, int size)
{
    V2 t = In(r, 0.5f, 0.5f, size);
    return [=](const UvCtx&) { return t; };
}

// A flat rectangle of picture laid on a plane: centre, outward normal,
// the picture's up direction, width and height.
inline void Decal(Mesh& m, V3 centre, V3 normal, V3 up, float w, float h, Rect r, int size, float lift = 0.004f)
{
    V3 n = mesh::Normalize(normal);
    V3 right = mesh::Normalize(mesh::Cross(up, n));
    V3 upn = mesh::Cross(n, right);
    V3 c = centre + n * lift;
    auto vert = [&](float fx, float fy) {
        V3 p = c + right * ((fx - 0.5f) * w) + upn * ((0.5f - fy) * h);
        return mesh::Vertex{p, n, In(r, 0.02f + 0.96f * fx, 0.02f + 0.96f * fy, size)};
    };
    m.Quad(vert(0, 1), vert(1, 1), vert(1, 0), vert(0, 0));
}

}  // namespace kit
