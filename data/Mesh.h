// A small mesh builder for the game's models: triangles with position,
// normal and texture coordinate, collected in named groups and written as
// Wavefront OBJ in the plain subset the game reads (v, vt, vn, g and
// triangular f lines with v/vt/vn corners, single spaces, '.' decimals).
//
// Every face winds counter-clockwise seen from outside; parts are built in
// local coordinates and placed through the builder's current transform.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace mesh {

constexpr float Pi = 3.14159265358979f;

struct V2
{
    float x = 0, y = 0;
};

struct V3
{
    float x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline V3 operator*(float k, V3 a) { return a * k; }
inline float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Normalize(V3 a)
{
    float l = Length(a);
    return l > 1e-12f ? a * (1.0f / l) : V3{0, 0, 0};
}

// Affine transform: rows of a 3 x 4 matrix.
struct Xform
{
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    V3 Point(V3 p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    V3 Dir(V3 d) const
    {
        return {m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z, m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
                m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
    }
    // Normals go through the inverse transpose; the adjugate transpose is
    // proportional to it, and normals are normalised afterwards anyway.
    V3 Normal(V3 n) const
    {
        V3 c0{m[0][0], m[1][0], m[2][0]}, c1{m[0][1], m[1][1], m[2][1]}, c2{m[0][2], m[1][2], m[2][2]};
        V3 r0 = Cross(c1, c2), r1 = Cross(c2, c0), r2 = Cross(c0, c1);
        return Normalize(r0 * n.x + r1 * n.y + r2 * n.z);
    }
    float Det() const
    {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }
    Xform operator*(const Xform& o) const
    {
        Xform r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + (j == 3 ? m[i][3] : 0);
            }
        return r;
    }
    static Xform Translate(V3 t)
    {
        Xform x;
        x.m[0][3] = t.x;
        x.m[1][3] = t.y;
        x.m[2][3] = t.z;
        return x;
    }
    static Xform Scale(V3 s)
    {
        Xform x;
        x.m[0][0] = s.x;
        x.m[1][1] = s.y;
        x.m[2][2] = s.z;
        return x;
    }
    // Rotation by `deg` degrees about the x, y or z axis (right-handed).
    static Xform Rotate(int axis, float deg)
    {
        float a = deg * Pi / 180.0f, c = std::cos(a), s = std::sin(a);
        Xform x;
        int i = (axis + 1) % 3, j = (axis + 2) % 3;
        x.m[i][i] = c;
        x.m[i][j] = -s;
        x.m[j][i] = s;
        x.m[j][j] = c;
        return x;
    }
};

struct Vertex
{
    V3 p, n;
    V2 t;
};

// What a texture-coordinate rule knows about a corner: its local position,
// the flat normal of its face, and for swept shapes the fraction of the way
// around the cross-section and the distance along the sweep.
struct UvCtx
{
    V3 p, n;
    float around = 0, along = 0;
    bool cap = false;
};

using UvRule = std::function<V2(const UvCtx&)>;

class Mesh
{
public:
    void Group(const std::string& name)
    {
        groups_.push_back({name, {}});
    }

    // Transform stack for placing parts.
    void Push(const Xform& x) { stack_.push_back(current_ = current_ * x); }
    void Pop()
    {
        stack_.pop_back();
        current_ = stack_.empty() ? Xform{} : stack_.back();
    }
    const Xform& Current() const { return current_; }

    // Corners in local coordinates, counter-clockwise seen from outside.
    void Tri(Vertex a, Vertex b, Vertex c)
    {
        if (groups_.empty())
            throw std::logic_error("triangle before any group");
        V3 pa = current_.Point(a.p), pb = current_.Point(b.p), pc = current_.Point(c.p);
        if (Length(Cross(pb - pa, pc - pa)) < 1e-9f)
            return;  // degenerate: nothing to draw
        a.p = pa;
        b.p = pb;
        c.p = pc;
        a.n = current_.Normal(a.n);
        b.n = current_.Normal(b.n);
        c.n = current_.Normal(c.n);
        if (current_.Det() < 0)
            std::swap(b, c);  // a mirror turns the winding over
        groups_.back().tris.push_back({a, b, c});
    }

    void Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d)
    {
        Tri(a, b, c);
        Tri(a, c, d);
    }

    // A flat polygon (convex, counter-clockwise from outside) with one
    // normal, its corners textured by the rule.
    void Flat(const std::vector<V3>& pts, const UvRule& uv)
    {
        V3 n{0, 0, 0};
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            n = n + Cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
        n = Normalize(n);
        std::vector<Vertex> v;
        for (const V3& p : pts) {
            UvCtx c;
            c.p = p;
            c.n = n;
            v.push_back({p, n, uv(c)});
        }
        for (size_t i = 1; i + 1 < v.size(); ++i)
            Tri(v[0], v[i], v[i + 1]);
    }

    // End caps of swept shapes: fans round the cap's centre, or the fewest
    // triangles (a fan from the first corner) wherever that draws the same
    // picture. Caps are flat and convex.
    void SetCentreCaps(bool centre) { centreCaps_ = centre; }
    bool CentreCaps() const { return centreCaps_; }

    // Removes the current group's triangles for which `hidden` holds.
    void Drop(const std::function<bool(const std::array<Vertex, 3>&)>& hidden)
    {
        if (groups_.empty())
            return;
        auto& tris = groups_.back().tris;
        std::erase_if(tris, hidden);
    }

    size_t TriangleCount() const
    {
        size_t n = 0;
        for (const auto& g : groups_)
            n += g.tris.size();
        return n;
    }

    // Bounds of one group's positions (or of all groups for an empty name).
    bool Bounds(const std::string& name, V3& lo, V3& hi) const
    {
        bool any = false;
        for (const auto& g : groups_)
            if (name.empty() || g.name == name)
                for (const auto& t : g.tris)
                    for (const Vertex& v : t) {
                        if (!any) {
                            lo = hi = v.p;
                            any = true;
                        }
                        lo = {std::min(lo.x, v.p.x), std::min(lo.y, v.p.y), std::min(lo.z, v.p.z)};
                        hi = {std::max(hi.x, v.p.x), std::max(hi.y, v.p.y), std::max(hi.z, v.p.z)};
                    }
        return any;
    }

    std::vector<std::string> GroupNames() const
    {
        std::vector<std::string> r;
        for (const auto& g : groups_)
            r.push_back(g.name);
        return r;
    }

    void Write(const std::string& path, const std::string& title) const
    {
        const std::string out = ObjText(title);
        std::ofstream f(path, std::ios::binary);
        f << out;
        if (!f)
            throw std::runtime_error("cannot write " + path);
    }

    // The text of the OBJ file.
    std::string ObjText(const std::string& title) const
    {
        std::string out = "# " + title + "\n";
        std::vector<std::string> vs, ts, ns;
        std::map<std::string, int> vi, ti, ni;
        auto index = [](std::vector<std::string>& list, std::map<std::string, int>& ids, const std::string& key) {
            auto it = ids.find(key);
            if (it != ids.end())
                return it->second;
            list.push_back(key);
            int id = int(list.size());
            ids.emplace(key, id);
            return id;
        };
        std::string faces;
        for (const auto& g : groups_) {
            faces += "g " + g.name + "\n";
            for (const auto& t : g.tris) {
                // Slivers that collapse once written with four decimals
                // would only carry a meaningless normal.
                std::string p0 = Num3(t[0].p.x, t[0].p.y, t[0].p.z), p1 = Num3(t[1].p.x, t[1].p.y, t[1].p.z),
                            p2 = Num3(t[2].p.x, t[2].p.y, t[2].p.z);
                if (p0 == p1 || p1 == p2 || p0 == p2)
                    continue;
                faces += "f";
                for (const Vertex& v : t) {
                    int a = index(vs, vi, Num3(v.p.x, v.p.y, v.p.z));
                    int b = index(ts, ti, Num2(v.t.x, v.t.y));
                    int c = index(ns, ni, Num3(v.n.x, v.n.y, v.n.z));
                    faces += " " + std::to_string(a) + "/" + std::to_string(b) + "/" + std::to_string(c);
                }
                faces += "\n";
            }
        }
        for (const auto& s : vs)
            out += "v " + s + "\n";
        for (const auto& s : ts)
            out += "vt " + s + "\n";
        for (const auto& s : ns)
            out += "vn " + s + "\n";
        out += faces;
        return out;
    }

private:
    static std::string Num(float v)
    {
        if (std::fabs(v) < 0.00005f)
            v = 0;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4f", double(v));
        return buf;
    }
    static std::string Num2(float a, float b) { return Num(a) + " " + Num(b); }
    static std::string Num3(float a, float b, float c) { return Num(a) + " " + Num(b) + " " + Num(c); }

    struct GroupData
    {
        std::string name;
        std::vector<std::array<Vertex, 3>> tris;
    };
    std::vector<GroupData> groups_;
    std::vector<Xform> stack_;
    Xform current_;
    bool centreCaps_ = true;
};

// The normal of a triangle's plane, from its winding.
inline V3 FaceNormal(const std::array<Vertex, 3>& t)
{
    return Normalize(Cross(t[1].p - t[0].p, t[2].p - t[0].p));
}

// ---- swept shapes -----------------------------------------------------------

struct LoftOptions
{
    bool smoothAround = false;  // shared normals around each cross-section
    bool smoothAlong = false;   // and across the rings as well
    bool capStart = true, capEnd = true;
};

// Connects rings of equal point count (each ring a closed loop) with quads;
// the caps are fans from the ring's centroid. The outside is found from the
// rings' centres, so the rings may run either way round.
inline void Loft(Mesh& m, const std::vector<std::vector<V3>>& rings, const UvRule& uv, LoftOptions opt = {})
{
    const size_t nr = rings.size(), np = rings[0].size();
    std::vector<V3> centre(nr);
    for (size_t r = 0; r < nr; ++r) {
        V3 c{0, 0, 0};
        for (const V3& p : rings[r])
            c = c + p;
        centre[r] = c * (1.0f / float(np));
    }
    // Orientation: does i -> i+1 around ring r, then r -> r+1, face outward?
    auto faceNormal = [&](size_t r, size_t i) {
        size_t j = (i + 1) % np;
        V3 a = rings[r][i], b = rings[r][j], c = rings[r + 1][j], d = rings[r + 1][i];
        V3 n = Cross(b - a, d - a) + Cross(d - c, b - c);
        return n;
    };
    float vote = 0;
    for (size_t r = 0; r + 1 < nr; ++r)
        for (size_t i = 0; i < np; ++i) {
            size_t j = (i + 1) % np;
            V3 mid = (rings[r][i] + rings[r][j] + rings[r + 1][i] + rings[r + 1][j]) * 0.25f;
            V3 axis = (centre[r] + centre[r + 1]) * 0.5f;
            vote += Dot(faceNormal(r, i), mid - axis);
        }
    const bool flip = vote < 0;

    // Arc-length fractions around each ring and distance along the sweep.
    std::vector<std::vector<float>> around(nr, std::vector<float>(np + 1, 0));
    for (size_t r = 0; r < nr; ++r) {
        float total = 0;
        for (size_t i = 0; i < np; ++i) {
            total += Length(rings[r][(i + 1) % np] - rings[r][i]);
            around[r][i + 1] = total;
        }
        for (float& a : around[r])
            a = total > 0 ? a / total : 0;
    }
    std::vector<float> along(nr, 0);
    for (size_t r = 1; r < nr; ++r)
        along[r] = along[r - 1] + Length(centre[r] - centre[r - 1]);

    // Face normals per segment, then the corner normals the options ask for.
    std::vector<std::vector<V3>> fn(nr - 1, std::vector<V3>(np));
    for (size_t r = 0; r + 1 < nr; ++r)
        for (size_t i = 0; i < np; ++i)
            fn[r][i] = Normalize(faceNormal(r, i) * (flip ? -1.0f : 1.0f));
    auto cornerNormal = [&](size_t seg, size_t ring, size_t i, size_t face) {
        if (!opt.smoothAround)
            return fn[seg][face];
        V3 n{0, 0, 0};
        size_t prev = (i + np - 1) % np;
        auto addSeg = [&](size_t s) { n = n + fn[s][i] + fn[s][prev]; };
        addSeg(seg);
        if (opt.smoothAlong) {
            if (ring > 0 && ring - 1 != seg && ring - 1 < nr - 1)
                addSeg(ring - 1);
            if (ring < nr - 1 && ring != seg)
                addSeg(ring);
        }
        n = Normalize(n);
        return Length(n) > 0 ? n : fn[seg][face];
    };

    for (size_t r = 0; r + 1 < nr; ++r)
        for (size_t i = 0; i < np; ++i) {
            size_t j = (i + 1) % np;
            auto corner = [&](size_t ring, size_t k, size_t kIdx) {
                UvCtx c;
                c.p = rings[ring][k];
                c.n = fn[r][i];
                c.around = around[ring][kIdx];
                c.along = along[ring];
                return Vertex{rings[ring][k], cornerNormal(r, ring, k, i), uv(c)};
            };
            Vertex a = corner(r, i, i), b = corner(r, j, i + 1), c = corner(r + 1, j, i + 1), d = corner(r + 1, i, i);
            if (flip)
                m.Quad(a, d, c, b);
            else
                m.Quad(a, b, c, d);
        }

    auto cap = [&](size_t r, bool start) {
        V3 dir = nr > 1 ? (start ? centre[0] - centre[1] : centre[nr - 1] - centre[nr - 2]) : V3{0, 1, 0};
        // Normal of the ring polygon itself, turned to face away from the body.
        V3 n{0, 0, 0};
        for (size_t i = 0; i < np; ++i)
            n = n + Cross(rings[r][i] - centre[r], rings[r][(i + 1) % np] - centre[r]);
        bool reverse = Dot(n, dir) < 0;
        n = Normalize(reverse ? n * -1.0f : n);
        auto vert = [&](const V3& p) {
            UvCtx c;
            c.p = p;
            c.n = n;
            c.cap = true;
            c.along = along[r];
            return Vertex{p, n, uv(c)};
        };
        auto tri = [&](const Vertex& a, const Vertex& b, const Vertex& c) {
            if (reverse)
                m.Tri(a, c, b);
            else
                m.Tri(a, b, c);
        };
        Vertex mid = vert(centre[r]);
        // The fewest triangles, a fan from the first corner, draw the same
        // cap where the texture rule is linear across it: where the centre
        // and the middle of every diagonal of that fan get the texture
        // coordinates that lie between their corners'.
        auto between = [&](const V3& p, const std::vector<V3>& corners) {
            V2 want{0, 0};
            for (const V3& c : corners) {
                V2 t = vert(c).t;
                want.x += t.x / float(corners.size());
                want.y += t.y / float(corners.size());
            }
            V2 got = vert(p).t;
            return std::fabs(got.x - want.x) < 1e-5f && std::fabs(got.y - want.y) < 1e-5f;
        };
        bool linear = between(centre[r], rings[r]);
        for (size_t i = 2; linear && i + 1 < np; ++i)
            linear = between((rings[r][0] + rings[r][i]) * 0.5f, {rings[r][0], rings[r][i]});
        if (!m.CentreCaps() && linear) {
            const Vertex first = vert(rings[r][0]);
            for (size_t i = 1; i + 1 < np; ++i)
                tri(first, vert(rings[r][i]), vert(rings[r][i + 1]));
            return;
        }
        for (size_t i = 0; i < np; ++i)
            tri(mid, vert(rings[r][i]), vert(rings[r][(i + 1) % np]));
    };
    if (opt.capStart)
        cap(0, true);
    if (opt.capEnd)
        cap(nr - 1, false);
}

// Horizontal ring at height y: the rectangle [x0, x1] x [z0, z1] with its
// four corners cut by c (eight points; c = 0 repeats the corners).
inline std::vector<V3> Octagon(float x0, float x1, float z0, float z1, float c, float y)
{
    return {{x0 + c, y, z0}, {x1 - c, y, z0}, {x1, y, z0 + c}, {x1, y, z1 - c},
            {x1 - c, y, z1}, {x0 + c, y, z1}, {x0, y, z1 - c}, {x0, y, z0 + c}};
}

// A box with all edges chamfered by b (b = 0: a plain box).
inline void Box(Mesh& m, V3 lo, V3 hi, float b, const UvRule& uv)
{
    if (b <= 0) {
        Loft(m, {Octagon(lo.x, hi.x, lo.z, hi.z, 0, lo.y), Octagon(lo.x, hi.x, lo.z, hi.z, 0, hi.y)}, uv);
        return;
    }
    Loft(m,
         {Octagon(lo.x + b, hi.x - b, lo.z + b, hi.z - b, 0, lo.y), Octagon(lo.x, hi.x, lo.z, hi.z, b, lo.y + b),
          Octagon(lo.x, hi.x, lo.z, hi.z, b, hi.y - b), Octagon(lo.x + b, hi.x - b, lo.z + b, hi.z - b, 0, hi.y)},
         uv);
}

// Circle of n points in the plane through c spanned by unit vectors u, v.
inline std::vector<V3> Circle(V3 c, V3 u, V3 v, float r, int n, float phase = 0)
{
    std::vector<V3> pts;
    for (int i = 0; i < n; ++i) {
        float a = phase + 2 * Pi * float(i) / float(n);
        pts.push_back(c + u * (r * std::cos(a)) + v * (r * std::sin(a)));
    }
    return pts;
}

// Two unit vectors perpendicular to the axis.
inline void Basis(V3 axis, V3& u, V3& v)
{
    axis = Normalize(axis);
    V3 t = std::fabs(axis.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
    u = Normalize(Cross(t, axis));
    v = Cross(axis, u);
}

// A body of revolution: profile points (distance along the axis, radius),
// smooth around; rings of radius 0 close the shape at a point.
inline void Lathe(Mesh& m, V3 base, V3 axis, const std::vector<V2>& profile, int n, const UvRule& uv,
                  LoftOptions opt = {true, false, true, true}, float phase = 0)
{
    V3 u, v;
    Basis(axis, u, v);
    axis = Normalize(axis);
    std::vector<std::vector<V3>> rings;
    for (const V2& p : profile)
        rings.push_back(Circle(base + axis * p.x, u, v, std::max(p.y, 1e-5f), n, phase));
    Loft(m, rings, uv, opt);
}

inline void Cylinder(Mesh& m, V3 a, V3 b, float r, int n, const UvRule& uv, bool caps = true, float phase = 0)
{
    float len = Length(b - a);
    LoftOptions o{true, false, caps, caps};
    Lathe(m, a, b - a, {{0, r}, {len, r}}, n, uv, o, phase);
}

// A closed profile (x: distance from the axis, y: height) swept round the
// vertical axis through c: rims, ducts and rings with inner walls. Each
// quad is turned to face away from the profile's inside.
inline void Revolve(Mesh& m, V3 c, const std::vector<V2>& prof, int n, const UvRule& uv)
{
    float area = 0;
    const size_t np = prof.size();
    for (size_t i = 0; i < np; ++i) {
        const V2& a = prof[i];
        const V2& b = prof[(i + 1) % np];
        area += a.x * b.y - b.x * a.y;
    }
    float total = 0;
    std::vector<float> dist(np + 1, 0);
    for (size_t i = 0; i < np; ++i) {
        const V2& a = prof[i];
        const V2& b = prof[(i + 1) % np];
        total += std::hypot(b.x - a.x, b.y - a.y);
        dist[i + 1] = total;
    }
    for (size_t e = 0; e < np; ++e) {
        const V2& a = prof[e];
        const V2& b = prof[(e + 1) % np];
        float dx = b.x - a.x, dy = b.y - a.y;
        // Outward normal of the edge in the profile's plane.
        float nr = area > 0 ? dy : -dy, nh = area > 0 ? -dx : dx;
        float nl = std::hypot(nr, nh);
        if (nl < 1e-9f)
            continue;
        nr /= nl;
        nh /= nl;
        for (int i = 0; i < n; ++i) {
            auto vert = [&](const V2& p, int k, float d) {
                float ph = 2 * Pi * float(k) / float(n);
                V3 dir{std::cos(ph), 0, std::sin(ph)};
                Vertex v;
                v.p = c + V3{dir.x * p.x, p.y, dir.z * p.x};
                v.n = Normalize(V3{dir.x * nr, nh, dir.z * nr});
                UvCtx ctx;
                ctx.p = v.p;
                ctx.n = v.n;
                ctx.around = float(k) / float(n);
                ctx.along = d;
                v.t = uv(ctx);
                return v;
            };
            Vertex a0 = vert(a, i, dist[e]), a1 = vert(a, i + 1, dist[e]);
            Vertex b1 = vert(b, i + 1, dist[e + 1]), b0 = vert(b, i, dist[e + 1]);
            V3 g = Cross(a1.p - a0.p, b0.p - a0.p);
            if (Length(g) < 1e-12f)
                g = Cross(b1.p - b0.p, a0.p - b0.p) * -1.0f;
            float ph = 2 * Pi * (float(i) + 0.5f) / float(n);
            V3 want{std::cos(ph) * nr, nh, std::sin(ph) * nr};
            if (Dot(g, want) >= 0)
                m.Quad(a0, a1, b1, b0);
            else
                m.Quad(a0, b0, b1, a1);
        }
    }
}

// Ellipsoid with radii (rx, ry, rz) around c, smooth everywhere.
inline void Ellipsoid(Mesh& m, V3 c, V3 rad, int slices, int stacks, const UvRule& uv)
{
    for (int s = 0; s < stacks; ++s)
        for (int i = 0; i < slices; ++i) {
            auto pt = [&](int si, int ii, Vertex& out) {
                float th = Pi * float(si) / float(stacks);  // from the top
                float ph = 2 * Pi * float(ii) / float(slices);
                V3 unit{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
                out.p = c + V3{unit.x * rad.x, unit.y * rad.y, unit.z * rad.z};
                out.n = Normalize(V3{unit.x / rad.x, unit.y / rad.y, unit.z / rad.z});
                UvCtx ctx;
                ctx.p = out.p;
                ctx.n = out.n;
                ctx.around = float(ii) / float(slices);
                ctx.along = float(si) / float(stacks);
                out.t = uv(ctx);
            };
            Vertex a, b, cc, d;
            pt(s, i, a);
            pt(s + 1, i, b);
            pt(s + 1, i + 1, cc);
            pt(s, i + 1, d);
            // Seen from outside, going down then across turns clockwise
            // when phi runs from +x toward +z; wind the other way.
            m.Quad(a, d, cc, b);
        }
}

}  // namespace mesh
