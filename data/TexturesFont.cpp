// The bitmap font: 8 x 16 cells of 32 x 32 pixels, white with the glyph's
// coverage in alpha. Glyph i sits in column i % 8 and row i / 8 counted
// from the top. The glyphs are bold rounded strokes on a square grid: every
// character advances by a whole cell, so the letters are wide and leave a
// gap of about a third of the stroke width on each side.
#include "Strokes.h"
#include "TexturePainters.h"

#include <functional>

namespace tex {
namespace {

using namespace img;

// The grid constants below and the pixel coordinates in Acute, DotAbove, Ogonek, GrenadeGlyph and
// LifeGlyph are laid out for a cell of 32, so changing this number alone moves the cells apart
// without scaling the glyphs in them.
constexpr int Cell = 32;

// Design grid: u from 0 (left) to 1 (right) and v from 0 (baseline) to 1
// (cap height), both measured on the stroke centre lines.
constexpr float GridX0 = 7.6f, GridW = 16.8f;
// Picture rows run downward, so the baseline lies at y 24.4 and the cap line at 24.4 - 15.8 = 8.6.
// With the stroke radius of 2.6 a plain capital covers about y 6 to 27, which leaves room for
// tails below it.
constexpr float GridY0 = 24.4f, GridH = 15.8f;
constexpr float StrokeR = 2.6f;
// Fillet radius in pixels, used by Pen::Path for points that do not name their own.
constexpr float Round = 5.0f;

// A path point in grid units. Values slightly outside 0 to 1 are allowed and are used for tails,
// brackets and the underscore; only the cell's border limits them.
struct Pt
{
    float u, v;
    float round = -1;  // -1: the default fillet; 0: a sharp corner
};

constexpr float S = 0;  // marks a sharp corner

// Turns grid coordinates into cell pixels and appends strokes and discs to a Shape. Squash and
// Width act when a point or stroke is added, so they affect what is drawn after them and leave
// earlier strokes alone. PaintFont makes a new Pen per glyph, so neither setting leaks into the
// next one.
class Pen
{
public:
    explicit Pen(Shape& s) : shape_(s) {}

    float X(float u) const { return GridX0 + u * GridW; }
    // The squash scales the height above the baseline, so v = 0 stays at y 24.4 whatever the
    // factor. With 0.8 the cap line moves from 8.6 down to 24.4 - 12.64 = 11.76.
    float Y(float v) const { return GridY0 - v * GridH * squash_; }

    void Squash(float k) { squash_ = k; }
    void Width(float r) { radius_ = r; }

    void Path(std::initializer_list<Pt> pts, bool closed = false)
    {
        std::vector<PathPoint> p;
        // A negative round selects the default fillet, while 0 passes through as a sharp corner;
        // that is why the default cannot be 0.
        for (const Pt& q : pts)
            p.push_back({X(q.u), Y(q.v), q.round < 0 ? Round : q.round});
        shape_.strokes.push_back({Fillet(p, closed), radius_});
    }
    void Closed(std::initializer_list<Pt> pts) { Path(pts, true); }
    // The disc has its own radius and ignores Width. The default of 3.3 is larger than the stroke
    // radius, so a full stop does not look weaker than the letters.
    void Dot(float u, float v, float r = 3.3f) { shape_.discs.push_back({X(u), Y(v), r}); }

    // Marks above capitals, in pixels: an acute accent and a dot.
    void Acute()
    {
        // Fixed pixels, untouched by Squash. The lower end reaches down to about y 9.0, while a
        // capital squashed to 0.8 has its upper edge at 11.76 - 2.6 = 9.16, so the accent fits
        // only above a squashed letter.
        shape_.strokes.push_back({{{14.2f, 7.0f}, {19.4f, 3.2f}}, 2.0f});
    }
    void DotAbove() { shape_.discs.push_back({16.0f, 4.6f, 2.6f}); }
    // The ogonek hangs from the bottom right of the letter.
    void Ogonek()
    {
        // The start is tied to the baseline and the other two points to fixed rows. The lowest
        // point, 29.6 plus the radius 1.9, ends at 31.5, just inside the cell.
        std::vector<PathPoint> p = {{X(0.92f), Y(0.0f) + 1.0f, 0}, {X(0.78f), 29.4f, 2.5f}, {X(1.04f), 29.6f, 0}};
        shape_.strokes.push_back({Fillet(p, false), 1.9f});
    }

private:
    // Not owned: the Shape must outlive the Pen.
    Shape& shape_;
    float squash_ = 1.0f;
    float radius_ = StrokeR;
};

using GlyphFn = std::function<void(Pen&)>;

// Letters shared by the plain and the accented capitals.
void LetterA(Pen& p)
{
    p.Path({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    p.Path({{0, 0.45f}, {1, 0.45f}});
}
void LetterC(Pen& p) { p.Path({{1, 1}, {0, 1}, {0, 0}, {1, 0}}); }
void LetterE(Pen& p)
{
    p.Path({{1, 1}, {0, 1}, {0, 0}, {1, 0}});
    p.Path({{0, 0.5f}, {0.78f, 0.5f}});
}
void LetterL(Pen& p) { p.Path({{0, 1}, {0, 0}, {1, 0}}); }
// The diagonal meets the uprights at about 47 degrees. A fillet of 5 would take some 11.6 pixels
// of each leg there, and two of them would use up the whole diagonal of 23 pixels; 1.5 takes about
// 3.5 at each end.
void LetterN(Pen& p) { p.Path({{0, 0}, {0, 1, 1.5f}, {1, 0, 1.5f}, {1, 1}}); }
void LetterO(Pen& p) { p.Closed({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }
void LetterS(Pen& p) { p.Path({{1, 1}, {0, 1}, {0, 0.5f}, {1, 0.5f}, {1, 0}, {0, 0}}); }
// The two small fillets are needed for the same reason as in LetterN: the bars meet the diagonal
// at a narrow angle, which gets narrower still when the letter is squashed for an accent.
void LetterZ(Pen& p) { p.Path({{0, 1}, {1, 1, 1.5f}, {0, 0, 1.5f}, {1, 0}}); }

std::vector<GlyphFn> Glyphs()
{
    // Slots that get no function, 63 and those from 77 up, hold an empty std::function. PaintFont
    // draws 77 and 78 by other means and skips the rest; calling an empty one would throw.
    std::vector<GlyphFn> g(128);
    // Digits.
    g[0] = [](Pen& p) {
        p.Closed({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // The outline is the same as LetterO's, so this short inner slash is what tells zero from
        // O.
        p.Path({{0.36f, 0.32f}, {0.64f, 0.68f}});
    };
    g[1] = [](Pen& p) {
        p.Path({{0.18f, 0.78f}, {0.52f, 1, S}, {0.52f, 0}});
        p.Path({{0.18f, 0}, {0.86f, 0}});
    };
    g[2] = [](Pen& p) { p.Path({{0, 1}, {1, 1}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {1, 0}}); };
    g[3] = [](Pen& p) {
        p.Path({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        p.Path({{0.32f, 0.5f}, {1, 0.5f}});
    };
    g[4] = [](Pen& p) {
        p.Path({{0, 1}, {0, 0.42f}, {1, 0.42f}});
        p.Path({{0.74f, 0.78f}, {0.74f, 0}});
    };
    g[5] = [](Pen& p) { p.Path({{1, 1}, {0, 1}, {0, 0.55f}, {1, 0.55f}, {1, 0}, {0, 0}}); };
    g[6] = [](Pen& p) { p.Path({{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 0.55f}, {0, 0.55f}}); };
    g[7] = [](Pen& p) { p.Path({{0, 1}, {1, 1}, {1, 0.72f}, {0.42f, 0}}); };
    g[8] = [](Pen& p) {
        // Both loops run along v = 0.52, so their strokes coincide there and form a single
        // crossbar. The upper loop is 0.07 narrower on each side.
        p.Closed({{0.07f, 0.52f}, {0.93f, 0.52f}, {0.93f, 1}, {0.07f, 1}});
        p.Closed({{0, 0}, {1, 0}, {1, 0.52f}, {0, 0.52f}});
    };
    g[9] = [](Pen& p) { p.Path({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.45f}, {1, 0.45f}}); };
    // Letters A to Z at 10..35.
    g[10] = LetterA;
    g[11] = [](Pen& p) {
        // One stroke draws both bowls: it starts on the crossbar, goes round the upper bowl, down
        // the spine and round the lower bowl, and returns to the crossbar. The sharp corners keep
        // the spine square on the left.
        p.Path({{0, 0.52f, S}, {0.86f, 0.52f}, {0.86f, 1}, {0, 1, S}, {0, 0, S}, {1, 0}, {1, 0.52f}, {0.86f, 0.52f}});
    };
    g[12] = LetterC;
    // Sharp corners on the left and fillets of 8 on the right separate this from LetterO, which
    // has the same four points.
    g[13] = [](Pen& p) { p.Closed({{0, 0, S}, {0, 1, S}, {1, 1, 8.0f}, {1, 0, 8.0f}}); };
    g[14] = LetterE;
    g[15] = [](Pen& p) {
        p.Path({{1, 1}, {0, 1}, {0, 0}});
        p.Path({{0, 0.5f}, {0.78f, 0.5f}});
    };
    g[16] = [](Pen& p) { p.Path({{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 0.5f}, {0.52f, 0.5f}}); };
    g[17] = [](Pen& p) {
        p.Path({{0, 0}, {0, 1}});
        p.Path({{1, 0}, {1, 1}});
        p.Path({{0, 0.5f}, {1, 0.5f}});
    };
    g[18] = [](Pen& p) {
        p.Path({{0.5f, 0}, {0.5f, 1}});
        p.Path({{0.18f, 1}, {0.82f, 1}});
        p.Path({{0.18f, 0}, {0.82f, 0}});
    };
    g[19] = [](Pen& p) { p.Path({{0.38f, 1}, {1, 1, S}, {1, 0}, {0, 0}, {0, 0.36f}}); };
    g[20] = [](Pen& p) {
        p.Path({{0, 0}, {0, 1}});
        p.Path({{1, 1}, {0.22f, 0.5f, S}, {1, 0}});
    };
    g[21] = LetterL;
    g[22] = [](Pen& p) { p.Path({{0, 0}, {0, 1, 2.0f}, {0.5f, 0.5f, S}, {1, 1, 2.0f}, {1, 0}}); };
    g[23] = LetterN;
    g[24] = LetterO;
    g[25] = [](Pen& p) { p.Path({{0, 0}, {0, 1, S}, {1, 1}, {1, 0.45f}, {0, 0.45f, S}}); };
    g[26] = [](Pen& p) {
        p.Closed({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        p.Path({{0.56f, 0.28f}, {1.02f, -0.14f}});
    };
    g[27] = [](Pen& p) {
        p.Path({{0, 0}, {0, 1, S}, {1, 1}, {1, 0.45f}, {0, 0.45f, S}});
        p.Path({{0.46f, 0.45f}, {1, 0}});
    };
    g[28] = LetterS;
    g[29] = [](Pen& p) {
        p.Path({{0, 1}, {1, 1}});
        p.Path({{0.5f, 1}, {0.5f, 0}});
    };
    g[30] = [](Pen& p) { p.Path({{0, 1}, {0, 0}, {1, 0}, {1, 1}}); };
    g[31] = [](Pen& p) { p.Path({{0, 1}, {0, 0.42f, 3.0f}, {0.5f, 0, 3.0f}, {1, 0.42f, 3.0f}, {1, 1}}); };
    g[32] = [](Pen& p) { p.Path({{0, 1}, {0, 0, 2.0f}, {0.5f, 0.5f, S}, {1, 0, 2.0f}, {1, 1}}); };
    g[33] = [](Pen& p) {
        p.Path({{0, 1}, {1, 0}});
        p.Path({{0, 0}, {1, 1}});
    };
    g[34] = [](Pen& p) {
        p.Path({{0, 1}, {0, 0.5f}, {1, 0.5f}, {1, 1}});
        p.Path({{0.5f, 0.5f}, {0.5f, 0}});
    };
    g[35] = LetterZ;
    // Punctuation.
    g[36] = [](Pen& p) { p.Dot(0.5f, 0); };
    g[37] = [](Pen& p) {
        p.Dot(0.5f, 0);
        p.Dot(0.5f, 0.62f);
    };
    g[38] = [](Pen& p) {
        p.Dot(0.5f, 0);
        // Thins the tail but not the dot already placed. The tail ends at v = -0.3, which is y
        // 29.1, and with the radius of 2 it stops at about 31.1, inside the cell.
        p.Width(2.0f);
        p.Path({{0.56f, 0}, {0.34f, -0.3f}});
    };
    g[39] = [](Pen& p) {
        p.Path({{0, 1}, {1, 1}, {1, 0.55f}, {0.5f, 0.55f}, {0.5f, 0.3f}});
        p.Dot(0.5f, 0);
    };
    g[40] = [](Pen& p) {
        p.Path({{0.5f, 1}, {0.5f, 0.34f}});
        p.Dot(0.5f, 0);
    };
    // The nine Polish capitals.
    g[41] = [](Pen& p) {
        LetterA(p);
        p.Ogonek();
    };
    g[42] = [](Pen& p) {
        // Must come before the letter, because the points are mapped to pixels as they are added.
        // It frees the rows that Acute draws in.
        p.Squash(0.8f);
        LetterC(p);
        p.Acute();
    };
    g[43] = [](Pen& p) {
        LetterE(p);
        p.Ogonek();
    };
    g[44] = [](Pen& p) {
        LetterL(p);
        // Set after LetterL, so the L keeps its full weight and the bar across it is thinner.
        p.Width(2.2f);
        p.Path({{-0.16f, 0.34f}, {0.34f, 0.7f}});
    };
    g[45] = [](Pen& p) {
        p.Squash(0.8f);
        LetterN(p);
        p.Acute();
    };
    g[46] = [](Pen& p) {
        p.Squash(0.8f);
        LetterO(p);
        p.Acute();
    };
    g[47] = [](Pen& p) {
        p.Squash(0.8f);
        LetterS(p);
        p.Acute();
    };
    g[48] = [](Pen& p) {
        p.Squash(0.8f);
        LetterZ(p);
        p.Acute();
    };
    g[49] = [](Pen& p) {
        p.Squash(0.8f);
        LetterZ(p);
        p.DotAbove();
    };
    // Symbols: - / @ + = ( ) [ ] \ ' ;
    g[50] = [](Pen& p) { p.Path({{0.14f, 0.5f}, {0.86f, 0.5f}}); };
    g[51] = [](Pen& p) { p.Path({{0.08f, -0.06f}, {0.92f, 1.06f}}); };
    g[52] = [](Pen& p) {
        p.Width(2.1f);
        p.Closed({{0.3f, 0.26f}, {0.7f, 0.26f}, {0.7f, 0.72f}, {0.3f, 0.72f}});
        p.Path({{0.7f, 0.26f}, {1, 0.26f}, {1, 1}, {0, 1}, {0, 0}, {0.9f, 0}});
    };
    g[53] = [](Pen& p) {
        p.Path({{0.5f, 0.14f}, {0.5f, 0.86f}});
        p.Path({{0.14f, 0.5f}, {0.86f, 0.5f}});
    };
    g[54] = [](Pen& p) {
        p.Path({{0.1f, 0.3f}, {0.9f, 0.3f}});
        p.Path({{0.1f, 0.7f}, {0.9f, 0.7f}});
    };
    // Fillets of 7 make these round; the square brackets at 57 and 58 use nearly the same points
    // with sharp corners.
    g[55] = [](Pen& p) { p.Path({{0.7f, 1.08f}, {0.32f, 1.08f, 7.0f}, {0.32f, -0.08f, 7.0f}, {0.7f, -0.08f}}); };
    g[56] = [](Pen& p) { p.Path({{0.3f, 1.08f}, {0.68f, 1.08f, 7.0f}, {0.68f, -0.08f, 7.0f}, {0.3f, -0.08f}}); };
    g[57] = [](Pen& p) { p.Path({{0.72f, 1.08f}, {0.32f, 1.08f, S}, {0.32f, -0.08f, S}, {0.72f, -0.08f}}); };
    g[58] = [](Pen& p) { p.Path({{0.28f, 1.08f}, {0.68f, 1.08f, S}, {0.68f, -0.08f, S}, {0.28f, -0.08f}}); };
    g[59] = [](Pen& p) { p.Path({{0.08f, 1.06f}, {0.92f, -0.06f}}); };
    g[60] = [](Pen& p) { p.Path({{0.5f, 1.06f}, {0.5f, 0.7f}}); };
    g[61] = [](Pen& p) {
        p.Dot(0.5f, 0.62f);
        p.Dot(0.5f, 0);
        p.Width(2.0f);
        p.Path({{0.56f, 0}, {0.34f, -0.3f}});
    };
    // The copyright sign.
    g[62] = [](Pen& p) {
        p.Width(1.7f);
        p.Closed({{-0.12f, -0.08f}, {1.12f, -0.08f}, {1.12f, 1.08f}, {-0.12f, 1.08f}});
        p.Path({{0.78f, 0.76f}, {0.26f, 0.76f}, {0.26f, 0.24f}, {0.78f, 0.24f}});
    };
    // # $ % ^ & * _ ` ~ " < > |
    g[64] = [](Pen& p) {
        // Four crossing bars need thinner strokes, or the openings between them would close up at
        // this size.
        p.Width(2.1f);
        p.Path({{0.4f, 1.02f}, {0.26f, -0.02f}});
        p.Path({{0.78f, 1.02f}, {0.64f, -0.02f}});
        p.Path({{0.02f, 0.68f}, {0.98f, 0.68f}});
        p.Path({{0.0f, 0.32f}, {0.96f, 0.32f}});
    };
    g[65] = [](Pen& p) {
        p.Width(2.3f);
        p.Path({{1, 0.9f}, {0, 0.9f}, {0, 0.5f}, {1, 0.5f}, {1, 0.1f}, {0, 0.1f}});
        p.Path({{0.5f, 1.14f}, {0.5f, -0.14f}});
    };
    g[66] = [](Pen& p) {
        p.Width(2.0f);
        p.Path({{0.04f, -0.02f}, {0.96f, 1.02f}});
        p.Closed({{0, 0.7f}, {0.3f, 0.7f}, {0.3f, 1}, {0, 1}});
        p.Closed({{0.7f, 0}, {1, 0}, {1, 0.3f}, {0.7f, 0.3f}});
    };
    g[67] = [](Pen& p) { p.Path({{0.16f, 0.62f}, {0.5f, 1.02f, 1.5f}, {0.84f, 0.62f}}); };
    g[68] = [](Pen& p) {
        p.Width(2.3f);
        p.Path({{1, 0}, {0.12f, 0.68f}, {0.12f, 1}, {0.64f, 1}, {0.64f, 0.7f}, {0, 0.36f}, {0, 0}, {0.7f, 0},
                {1, 0.3f}});
    };
    g[69] = [](Pen& p) {
        p.Width(2.2f);
        p.Path({{0.5f, 1.0f}, {0.5f, 0.3f}});
        p.Path({{0.18f, 0.85f}, {0.82f, 0.45f}});
        p.Path({{0.18f, 0.45f}, {0.82f, 0.85f}});
    };
    g[70] = [](Pen& p) { p.Path({{0, -0.16f}, {1, -0.16f}}); };
    g[71] = [](Pen& p) {
        p.Width(2.2f);
        p.Path({{0.36f, 1.06f}, {0.62f, 0.8f}});
    };
    g[72] = [](Pen& p) { p.Path({{0.02f, 0.38f}, {0.3f, 0.62f, 4.0f}, {0.7f, 0.38f, 4.0f}, {0.98f, 0.62f}}); };
    g[73] = [](Pen& p) {
        p.Path({{0.28f, 1.06f}, {0.28f, 0.7f}});
        p.Path({{0.72f, 1.06f}, {0.72f, 0.7f}});
    };
    g[74] = [](Pen& p) { p.Path({{0.86f, 0.96f}, {0.14f, 0.5f, 1.0f}, {0.86f, 0.04f}}); };
    g[75] = [](Pen& p) { p.Path({{0.14f, 0.96f}, {0.86f, 0.5f, 1.0f}, {0.14f, 0.04f}}); };
    g[76] = [](Pen& p) { p.Path({{0.5f, 1.12f}, {0.5f, -0.12f}}); };
    return g;
}

// Glyph 77: a hand grenade seen from the side, its body cut into segments.
Shape GrenadeGlyph()
{
    // Coordinates here are cell pixels with y downward, not the Pen's grid. The body is an ellipse
    // approximated by 48 points, spanning y 10.2 to 29; the neck below reaches down to 11.5 so
    // that the two overlap without a gap.
    Shape s;
    std::vector<P2> body;
    for (int i = 0; i < 48; ++i) {
        float a = 2 * Pi * float(i) / 48.0f;
        body.push_back({15.0f + 8.6f * std::cos(a), 19.6f + 9.4f * std::sin(a)});
    }
    s.polys.push_back(body);
    s.polys.push_back({{11.0f, 7.0f}, {19.0f, 7.0f}, {19.0f, 11.5f}, {11.0f, 11.5f}});
    // The lever runs from the fuse down the right side of the body.
    std::vector<PathPoint> lever = {{17.0f, 6.2f, 0}, {24.0f, 6.8f, 3.0f}, {25.4f, 14.5f, 0}};
    s.strokes.push_back({Fillet(lever, false), 1.5f});
    // The pin's ring on the left.
    std::vector<PathPoint> ring;
    // With 24 points a circle is smooth enough at this size, so the points carry no fillet of
    // their own.
    for (int i = 0; i < 24; ++i) {
        float a = 2 * Pi * float(i) / 24.0f;
        ring.push_back({7.4f + 3.2f * std::cos(a), 7.8f + 3.2f * std::sin(a), 0});
    }
    s.strokes.push_back({Fillet(ring, true), 1.1f});
    // Segment grooves.
    s.cuts.push_back({{{6.0f, 17.0f}, {24.0f, 17.0f}}, 0.7f});
    // The cuts run a little past the body, which spans x 6.4 to 23.6, so the grooves reach its
    // outline on both sides.
    s.cuts.push_back({{{6.0f, 22.6f}, {24.0f, 22.6f}}, 0.7f});
    s.cuts.push_back({{{15.0f, 12.5f}, {15.0f, 30.0f}}, 0.7f});
    return s;
}

// Glyph 78: a small tank seen from the side, the life counter.
Shape LifeGlyph()
{
    Shape s;
    // Track: a long rounded body with its road wheels cut out.
    std::vector<PathPoint> track = {{4.0f, 21.0f, 3.0f}, {28.0f, 21.0f, 3.0f}, {26.0f, 27.6f, 3.0f}, {6.0f, 27.6f, 3.0f}};
    s.polys.push_back(Fillet(track, true));
    // Centres run from x 8.4 to 8.4 + 4 * 3.8 = 23.6, which leaves 1.5 pixels of track between
    // neighbouring holes of radius 1.15.
    for (int i = 0; i < 5; ++i)
        s.discCuts.push_back({8.4f + 3.8f * float(i), 24.4f, 1.15f});
    // Hull and turret.
    s.polys.push_back({{5.5f, 20.2f}, {27.0f, 20.2f}, {25.0f, 15.6f}, {8.0f, 15.6f}});
    // The turret's base at 15.8 lies just below the hull's top at 15.6, so they join. The hull
    // ends at 20.2 and the track starts at 21, which keeps a thin gap between those two.
    std::vector<PathPoint> turret = {{10.5f, 15.8f, 0}, {21.0f, 15.8f, 0}, {19.5f, 10.4f, 2.0f}, {12.5f, 10.4f, 2.0f}};
    s.polys.push_back(Fillet(turret, true));
    s.strokes.push_back({{{18.0f, 12.6f}, {29.6f, 11.2f}}, 1.25f});
    return s;
}

}  // namespace

Image PaintFont()
{
    // The picture is 256 x 512. Only alpha is written later; the colour stays white even where
    // alpha is 0, so texture filtering has no dark colour to mix in at the glyph edges.
    Image im(8 * Cell, 16 * Cell, Color{1, 1, 1, 0});
    std::vector<GlyphFn> glyphs = Glyphs();
    for (int i = 0; i < 128; ++i) {
        Shape shape;
        if (i == 77)
            shape = GrenadeGlyph();
        else if (i == 78)
            shape = LifeGlyph();
        else if (glyphs[i]) {
            Pen pen(shape);
            glyphs[i](pen);
        } else
            continue;
        // Glyph 42, for example, is in column 2 and row 5, so its cell starts at (64, 160).
        const int x0 = (i % 8) * Cell, y0 = (i / 8) * Cell;
        // Only the pixels of the glyph's own cell are sampled, so a stroke that leaves the cell is
        // cut off and cannot show up in a neighbour.
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x) {
                // A 4 x 4 grid of samples per pixel keeps thin joins and
                // fillets smooth.
                float cov = 0;
                for (int j = 0; j < 4; ++j)
                    for (int k = 0; k < 4; ++k) {
                        float d = shape.Distance(x + (k + 0.5f) / 4, y + (j + 0.5f) / 4);
                        // The samples lie a quarter pixel apart and the ramp is as wide: coverage
                        // goes from 1 at d = -0.125 through 0.5 on the outline to 0 at d = 0.125.
                        // The sum over 16 samples is averaged below.
                        cov += Clamp01(0.5f - d * 4) ;
                    }
                im.At(x0 + x, y0 + y).a = cov / 16.0f;
            }
    }
    return im;
}

}  // namespace tex
