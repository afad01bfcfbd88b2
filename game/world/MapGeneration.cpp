// Random stages: a maze of floors and walls with gratings, every floor
// reachable, then heights, arches, colours, objects, gunners and items.
#include "Map.h"

#include "NumericRules.h"
#include "Game.h"
#include "Item.h"
#include "Particle.h"
#include "Player.h"
#include "Projectile.h"
#include "Tank.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Kind of a floor cell already reached by the flood; exists only while a
// maze is being connected.
constexpr int32_t kFloodMark = 2147483647;

// RandomColours adds noise to colours taken from neighbours, so without this the values could
// drift out of 0 to 1 from cell to cell.
void ClampColour(float* colour)
{
    for (int i = 0; i < 3; ++i)
        colour[i] = std::clamp(colour[i], 0.0f, 1.0f);
}

} // namespace

void Tmapa::ClearGameLists()
{
    if (Gra == nullptr)
        return;
    Gra->Tanks.Clear();
    Gra->Projectiles.Clear();
    Gra->Items.Clear();
    Gra->Particles.Clear();
}

// Builds the stage in a fixed order, each step reading what earlier ones wrote: maze, borders,
// wall heights, arches, colours, then objects on free cells. Without a game, stage or player it
// returns before touching the old map.
void Tmapa::Generate()
{
    if (Gra == nullptr || Gra->Stage == nullptr || Gra->Player == nullptr)
        return;
    const TEtap& stage = *Gra->Stage;

    // Has to precede Resize: particles, for one, hold a pointer to this map and read its cells by
    // position.
    ClearGameLists();

    int32_t width = 0, height = 0;
    do {
        // Both sizes are odd, from 9 to 23, so the last row and column have even indices like the
        // first and the maze's rooms never lie on the border. Their sum must pass 24: 9 by 15 is
        // drawn again, 9 by 17 is kept.
        width = 2 * Random(8) + 9;
        height = 2 * Random(8) + 9;
    } while (width + height <= 24);
    Resize(width, height);

    for (auto& row : Rows)
        for (TMapCell& c : row) {
            c.Kind = ckFloor;
            c.Burning = 0;
            c.Occupied = 0;
            c.Object = moNone;
            c.ObjectTeam = 0;
            c.Fuse = 0;
            c.FuseByPlayer = false;
            c.HitPoints = 0;
            c.MaxHitPoints = 0;
            c.Damage = 0;
            c.GrateHeight = -1.0;
            c.Light = 0.0;
            c.Colour[0] = c.Colour[1] = c.Colour[2] = 0.0f;
            c.TracksX = 0.0;
            c.TracksY = 0.0;
            c.PillarBelow = false;
            c.DeepWall = false;
        }

    // An upper bound: draws may repeat, and MakeMaze overwrites gratings unless exactly one of
    // their coordinates is even.
    for (int32_t i = 0; i < 41; ++i) {
        const int32_t y = Random(Height);
        const int32_t x = Random(Width);
        Cell(x, y).Kind = ckGrate;
    }

    MakeMaze();

    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            TMapCell& c = Cell(x, y);
            if (c.Kind == ckWall)
                c.HitPoints = 100;
            else if (c.Kind == ckGrate && Random(3) == 0)
                c.Burning = 1;
        }

    CloseBorders();
    RandomWallHeights();
    PlaceArches();

    // RandomWallHeights overwrote hit points inside its rectangles, borders included, so the
    // border is made indestructible again. It must happen before RandomColours, which picks its
    // grey by hit points.
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            if (OnBorder(x, y))
                Cell(x, y).HitPoints = kIndestructible;

    RandomColours();

    int32_t x = -1, y = -1;
    FindFreeCell(x, y);
    // A negative x means that no free cell was found. Cell (1, 1) has two odd coordinates, so
    // MakeMaze has made it floor.
    if (x < 0) {
        x = 1;
        y = 1;
    }
    SetObject(x, y, moBase, Gra->Player->Team);

    // Further bases and the buildings keep their four neighbours clear of
    // objects, so none is walled in by another.
    auto findSpacedCell = [this](int32_t& cx, int32_t& cy) {
        for (;;) {
            FindFreeCell(cx, cy);
            if (cx < 0)
                return false;
            if (GetObject(cx - 1, cy) == moNone && GetObject(cx + 1, cy) == moNone &&
                GetObject(cx, cy - 1) == moNone && GetObject(cx, cy + 1) == moNone)
                return true;
        }
    };
    for (int32_t i = 0; i < 5; ++i)
        if (findSpacedCell(x, y))
            SetObject(x, y, moBase, Random(stage.TeamCount));
    for (int32_t i = 0; i < 5; ++i)
        if (findSpacedCell(x, y)) {
            SetObject(x, y, moBuilding, Random(stage.TeamCount));
            TMapCell& c = Cell(x, y);
            // A free floor cell may carry an arch, which is taken away before the building stands
            // there.
            c.GrateHeight = -1.0;
            // Set explicitly because RandomWallHeights writes hit points to floor cells too, even
            // kIndestructible, with which DamageCell would never wear the building down.
            c.HitPoints = 50;
            c.MaxHitPoints = 50;
        }

    const int32_t barrels = Random(16) + 1;
    for (int32_t i = 0; i < barrels; ++i) {
        FindFreeCell(x, y);
        if (x >= 0)
            Cell(x, y).Object = moBarrel;
    }
    const int32_t mines = Random(5) + 1;
    for (int32_t i = 0; i < mines; ++i) {
        FindFreeCell(x, y);
        if (x >= 0)
            Cell(x, y).Object = moMine;
    }
    const int32_t crates = Random(16) + 1;
    for (int32_t i = 0; i < crates; ++i) {
        FindFreeCell(x, y);
        if (x >= 0) {
            Cell(x, y).Object = moCrate;
            // Replaces whatever RandomWallHeights left on the floor cell. The range is 0 to 39,
            // and a crate at 0 breaks at the first hit of any strength.
            Cell(x, y).HitPoints = Random(40);
        }
    }

    const int32_t gunners = Random(5) + 1;
    for (int32_t i = 0; i < gunners; ++i)
        CreateGunnerTankAtRandom(this);

    const int32_t items = Random(6) + 1;
    for (int32_t i = 0; i < items; ++i) {
        const int32_t kind = Random(12);
        SpawnItemAtRandomCell(kind, this, false);
    }

    ChooseAbyssColour(stage.Boss);
    AbyssLevel = -5.0;

    Prepare();
}

void Tmapa::ChooseAbyssColour(bool boss)
{
    // A boss waits over a red glow; other stages get a dark colour of their own.
    if (boss) {
        AbyssColour[0] = 0.2f;
        AbyssColour[1] = 0.0f;
        AbyssColour[2] = 0.0f;
    } else {
        // Each channel stays between 0 and 0.2. Only this branch takes draws from the random
        // sequence, three of them.
        for (float& channel : AbyssColour)
            channel = static_cast<float>(0.2 * RandomReal());
    }
}

// Lays a lattice: cells with two even coordinates are wall posts, those with two odd ones are
// rooms, and the rest are links between them. A link becomes wall one time in four and otherwise
// keeps its floor or grating.
void Tmapa::MakeMaze()
{
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            TMapCell& c = Cell(x, y);
            if (c.Kind == ckVoid)
                continue;
            const bool evenX = x % 2 == 0, evenY = y % 2 == 0;
            if (evenX && evenY)
                c.Kind = ckWall;
            else if (!evenX && !evenY)
                c.Kind = ckFloor;
            else if (Random(4) == 0)
                c.Kind = ckWall;
        }
    // Each call opens at most one cell, so it is repeated until no room is cut off. Neighbouring
    // rooms are two cells apart, so an unreached room always leaves some link with a reached room
    // on one side and an unreached one on the other, which ConnectRegions finds.
    while (!ConnectRegions()) {
    }
    // The last, successful round leaves the reached floors marked, and later steps that compare
    // with ckFloor would miss them.
    ClearFloodMarks();
}

void Tmapa::ClearFloodMarks()
{
    for (auto& row : Rows)
        for (TMapCell& c : row)
            if (c.Kind == kFloodMark)
                c.Kind = ckFloor;
}

bool Tmapa::ConnectRegions()
{
    // An opened cell may have joined two regions, so each round floods from scratch.
    ClearFloodMarks();

    // The region of the first floor in row order. Repeated sweeps and a
    // work list mark the same cells; the list is quicker.
    std::vector<std::pair<int32_t, int32_t>> pending;
    for (int32_t y = 0; y < Height && pending.empty(); ++y)
        for (int32_t x = 0; x < Width; ++x)
            if (Cell(x, y).Kind == ckFloor) {
                Cell(x, y).Kind = kFloodMark;
                pending.emplace_back(x, y);
                break;
            }
    static constexpr int32_t kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        for (const auto& s : kSteps) {
            const int32_t nx = x + s[0], ny = y + s[1];
            // Gratings do not carry the flood. Floors joined only by a grating count as separate
            // until a way of plain floor is opened. Marking a cell as it is pushed keeps it from
            // entering the list twice.
            if (Inside(nx, ny) && Cell(nx, ny).Kind == ckFloor) {
                Cell(nx, ny).Kind = kFloodMark;
                pending.emplace_back(nx, ny);
            }
        }
    }

    // Open the first wall or grating between the region and a floor beyond it.
    for (int32_t y = 1; y < Height - 1; ++y)
        for (int32_t x = 1; x < Width - 1; ++x) {
            TMapCell& c = Cell(x, y);
            if (c.Kind == ckFloor || c.Kind == kFloodMark)
                continue;
            const int32_t left = Cell(x - 1, y).Kind, right = Cell(x + 1, y).Kind;
            const int32_t up = Cell(x, y - 1).Kind, down = Cell(x, y + 1).Kind;
            if ((right == ckFloor && left == kFloodMark) || (left == ckFloor && right == kFloodMark) ||
                (down == ckFloor && up == kFloodMark) || (up == ckFloor && down == kFloodMark)) {
                // A failed toss changes no cell, so the next call comes to the same place and
                // tosses again. The result is false either way, as a region is still or was just
                // now cut off.
                if (Random(2) == 0)
                    c.Kind = ckFloor;
                return false;
            }
        }
    return true;
}

// In Generate no room is lost, because the border holds only posts and links. Cells beside a void
// are closed as well, so no floor or grating is left open to it.
void Tmapa::CloseBorders()
{
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            TMapCell& c = Cell(x, y);
            if (c.Kind == ckVoid)
                continue;
            if (OnBorder(x, y)) {
                c.Kind = ckWall;
                c.HitPoints = kIndestructible;
            } else if (GetKind(x + 1, y) == ckVoid || GetKind(x, y + 1) == ckVoid || GetKind(x - 1, y) == ckVoid ||
                       GetKind(x, y - 1) == ckVoid) {
                c.Kind = ckWall;
                c.HitPoints = kIndestructible;
                c.Colour[0] = c.Colour[1] = c.Colour[2] = 1.0f;
            }
        }
}

void Tmapa::RandomWallHeights()
{
    for (auto& row : Rows)
        for (TMapCell& c : row)
            if (c.Kind == ckWall)
                c.WallHeight = 1.0;

    // A map of 9 by 17 gets 153 / 10 + 1 = 16 rectangles. They may overlap, and their height
    // changes add up within 0.6 to 1.5.
    const int32_t rectangles = Width * Height / 10 + 1;
    for (int32_t i = 0; i < rectangles; ++i) {
        const int32_t x0 = Random(Width);
        const int32_t y0 = Random(Height);
        const int32_t x1 = std::min(x0 + Random(Width), Width - 1);
        const int32_t y1 = std::min(y0 + Random(Height), Height - 1);
        const double delta = RandomReal() - 0.5;
        const bool hard = Random(6) == 0;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                TMapCell& c = Cell(x, y);
                c.WallHeight = std::clamp(c.WallHeight + delta, 0.6, 1.5);
                // The last rectangle over a cell decides: a height of 1.3 gives 65 hit points,
                // even where an earlier one had made it indestructible. Walls outside all
                // rectangles keep height 1.0 and the hit points they had.
                c.HitPoints = hard ? kIndestructible : Round32(c.WallHeight * 50.0);
            }
    }
}

void Tmapa::PlaceArches()
{
    for (auto& row : Rows)
        for (TMapCell& c : row)
            if (c.Kind == ckGrate) {
                // Explode compares with exactly 0.0 to recognise a level grating, so this value
                // must not be shifted.
                c.GrateHeight = 0.0;
                c.GrateAngle = 0;
            }

    static constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            TMapCell& c = Cell(x, y);
            if (c.Kind != ckFloor)
                continue;
            int32_t walls = 0;
            double lowest = 0.0, highest = 0.0;
            int32_t direction = 0;
            for (const auto& s : kSteps) {
                if (GetKind(x + s[0], y + s[1]) != ckWall)
                    continue;
                const double h = GetWallHeight(x + s[0], y + s[1]);
                if (walls == 0 || h < lowest)
                    lowest = h;
                if (walls == 0 || h > highest) {
                    highest = h;
                    direction = AngleFromStep(s[0], s[1]);
                }
                ++walls;
            }
            // An arch needs exactly two walls beside the cell. It hangs at the lower one and faces
            // the higher: with 0.9 to one side and 1.2 to the other, the height is 0.9 and the
            // angle points at 1.2. Between equal walls the first in kSteps wins.
            if (walls == 2 && lowest >= 0.8 && Random(4) == 0) {
                c.GrateHeight = lowest;
                c.GrateAngle = direction;
            }
        }
}

// Works in row order because each cell starts from the finished colours above and to its left and
// moves at most 0.05 per channel, which gives soft gradients from the random first cell.
void Tmapa::RandomColours()
{
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            float* colour = Cell(x, y).Colour;
            if (x == 0 && y == 0) {
                for (int i = 0; i < 3; ++i)
                    colour[i] = static_cast<float>(0.1 + 0.5 * RandomReal());
                continue;
            }
            for (int i = 0; i < 3; ++i) {
                double base;
                if (y == 0)
                    base = Cell(x - 1, y).Colour[i];
                else if (x == 0)
                    base = Cell(x, y - 1).Colour[i];
                else
                    base = (static_cast<double>(Cell(x, y - 1).Colour[i]) + Cell(x - 1, y).Colour[i]) / 2.0;
                colour[i] = static_cast<float>(base + 0.1 * (RandomReal() - 0.5));
            }
            ClampColour(colour);
        }

    // A pass of its own, since changes by kind made during the first would spread into
    // neighbouring cells. A floor channel of 0.2 becomes 0.35, pulled towards 0.5, and a grating
    // channel of 0.4 becomes 0.1.
    for (auto& row : Rows)
        for (TMapCell& c : row) {
            // Other walls have at most 100 hit points here, so the test picks out the
            // indestructible ones.
            if (c.Kind == ckWall && c.HitPoints > 999) {
                c.Colour[0] = 0.2f;
                c.Colour[1] = 0.2f;
                c.Colour[2] = 0.23f;
            } else if (c.Kind == ckFloor) {
                for (float& ch : c.Colour)
                    ch = static_cast<float>((ch + 0.5) / 2.0);
            } else if (c.Kind == ckGrate) {
                for (float& ch : c.Colour)
                    ch = static_cast<float>(ch / 4.0);
            }
        }
}
