/*
 * Keeps the stage's cell grid, answers questions about single cells, and derives the data that
 * drawing and team tallies need. The queries test the bounds before they touch the grid, because
 * Cell indexes Rows unchecked. Placement and threat queries combine the cells with the tank, item
 * and projectile lists reached through the running game. Prepare is a pass over a grid whose
 * kinds, objects and hit points are already filled in: it marks how walls continue downward, tilts
 * crates and recounts buildings.
 */
#include "Map.h"

#include "NumericRules.h"
#include "Game.h"
#include "Item.h"
#include "Projectile.h"
#include "Tank.h"

#include <algorithm>

// Negative sizes become 0, so Resize(60, -3) leaves Width 51 and no rows. Rows must always match
// Width and Height, since Inside tests only those two before Cell indexes the vectors.
void Tmapa::Resize(int32_t width, int32_t height)
{
    // The path grids of the tanks are kMaxMapSize square; no map may outgrow them.
    Width = std::clamp(width, 0, kMaxMapSize);
    Height = std::clamp(height, 0, kMaxMapSize);
    Rows.resize(static_cast<size_t>(Height));
    for (auto& row : Rows)
        row.resize(static_cast<size_t>(Width));
}

// Off the map reads as floor although IsPassable refuses such cells, so a kind of ckFloor alone
// does not prove that a cell can be entered.
int32_t Tmapa::GetKind(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).Kind : ckFloor; }

int32_t Tmapa::GetBurning(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).Burning : -1; }

double Tmapa::GetWallHeight(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).WallHeight : -1.0; }

int32_t Tmapa::GetHitPoints(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).HitPoints : -1; }

double Tmapa::GetGrateHeight(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).GrateHeight : -1.0; }

double Tmapa::GetTracksX(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).TracksX : -1.0; }

double Tmapa::GetTracksY(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).TracksY : -1.0; }

int32_t Tmapa::GetOccupied(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).Occupied : 0; }

int32_t Tmapa::GetObject(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).Object : moNone; }

int32_t Tmapa::GetObjectTeam(int32_t x, int32_t y) const { return Inside(x, y) ? Cell(x, y).ObjectTeam : -1; }

bool Tmapa::GetPillarBelow(int32_t x, int32_t y) const { return Inside(x, y) && Cell(x, y).PillarBelow; }

bool Tmapa::GetDeepWall(int32_t x, int32_t y) const { return Inside(x, y) && Cell(x, y).DeepWall; }

// Changes only the object and its team: hit points, fuse and the building counts stay as they
// were.
void Tmapa::SetObject(int32_t x, int32_t y, int32_t object, int32_t team)
{
    if (!Inside(x, y))
        return;
    Cell(x, y).Object = object;
    Cell(x, y).ObjectTeam = team;
}

bool Tmapa::IsPassable(int32_t x, int32_t y, bool flying, bool checkOccupied, bool minesPass,
                       bool obstaclesBlock) const
{
    return Inside(x, y) && CellPassable(Cell(x, y), flying, checkOccupied, minesPass, obstaclesBlock);
}

double Tmapa::GroundHeight(int32_t x, int32_t y) const
{
    if (!Inside(x, y))
        return AbyssLevel;
    const TMapCell& c = Cell(x, y);
    // A grating carries weight only above -1.0 and up to 0.0. In a void cell, -0.3 gives ground at
    // -0.3, while 0.5 hangs overhead and gives AbyssLevel. A zeroed cell is void with a grating at
    // 0.0, so its ground is 0.0.
    const bool grating = c.GrateHeight > -1.0 && c.GrateHeight <= 0.0;
    switch (c.Kind) {
    case ckGrate:
        return grating ? c.GrateHeight : -0.8;
    case ckWall:
        return c.WallHeight;
    case ckVoid:
        return grating ? c.GrateHeight : AbyssLevel;
    default:
        return 0.0;
    }
}

void Tmapa::FindFreeCell(int32_t& x, int32_t& y) const
{
    FindFreeCell(x, y, [this](int32_t cx, int32_t cy) { return IsFreeCell(cx, cy); });
}

// Cells are drawn with replacement, so (-1, -1) means that no draw hit a free cell, not that none
// exists. Callers must check for it before using the result as an index.
void Tmapa::FindFreeCell(int32_t& x, int32_t& y, const std::function<bool(int32_t, int32_t)>& isFree) const
{
    x = -1;
    y = -1;
    // A map without inner cells has nothing to offer; drawing from it would
    // only waste the generator's sequence.
    if (Width < 3 || Height < 3)
        return;
    const int32_t tries = Width * Height;
    for (int32_t i = 0; i < tries; ++i) {
        const int32_t cx = 1 + Random(Width - 2);
        const int32_t cy = 1 + Random(Height - 2);
        if (isFree(cx, cy)) {
            x = cx;
            y = cy;
            return;
        }
    }
}

bool Tmapa::IsFreeCell(int32_t x, int32_t y) const
{
    if (x < 1 || y < 1 || x > Width - 2 || y > Height - 2)
        return false;
    // The bounds test above has to come first, as Cell does not check. The list lookups stand
    // last, so they run only for cells that pass the cheap field tests.
    const TMapCell& c = Cell(x, y);
    return c.Kind == ckFloor && c.Occupied == 0 && c.Object == moNone && ItemAt(x, y) == nullptr &&
           TankAt(x, y) == nullptr;
}

// Takes the first matching projectile in list order, not the nearest, and returns -1 when none
// threatens the cell. With a null tank nobody's shots are skipped.
int32_t Tmapa::ThreatDirection(int32_t x, int32_t y, const TCzolg* tank) const
{
    if (Gra == nullptr)
        return -1;

    // The cells from the projectile's own up to, not including, (x, y) must
    // let the shot through; its owner's tank does not stop its own shot.
    auto lineClear = [&](const TPocisk* p, int32_t cx, int32_t cy, int32_t dx, int32_t dy) {
        while (cx != x || cy != y) {
            if (!IsPassable(cx, cy, true, true, false, true)) {
                const TCzolg* first = TankAt(cx, cy);
                // A blocked cell without a tank must fail before the owner comparison, or a null
                // Owner would match it and the shot would pass through a wall.
                if (first == nullptr || first != p->Owner)
                    return false;
            }
            cx += dx;
            cy += dy;
        }
        return true;
    };

    for (int32_t i = 0; i < Gra->Projectiles.Count(); ++i) {
        const TPocisk* p = Gra->Projectiles[i];
        if (tank != nullptr && p->Owner == tank)
            continue;
        const int64_t h = Round(p->Heading);
        int32_t dx = 0, dy = 0;
        StepFromAngle(h, dx, dy);
        const int32_t cx = p->CellX();
        const int32_t cy = p->CellY();
        // Along the row or column of (x, y), not yet past it.
        const bool coming =
            dx != 0 ? cy == y && dx * (x - p->X) >= 0.0 : dy != 0 && cx == x && dy * (y - p->Y) >= 0.0;
        // Answered with the direction index of the side the shot comes from.
        if (coming && lineClear(p, cx, cy, dx, dy))
            return DirectionIndex(static_cast<double>(h + 180));
    }
    return -1;
}

// PillarBelow and DeepWall are set here but never cleared, so both must be false beforehand for
// the result to reflect the current grid.
void Tmapa::Prepare()
{
    static constexpr int32_t kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            TMapCell& c = Cell(x, y);
            if (c.Kind != ckWall)
                continue;
            const bool border = OnBorder(x, y);
            bool pitNext = false;
            bool alone = true; // every side is the border or the abyss
            for (const auto& s : kSides) {
                const int32_t nx = x + s[0], ny = y + s[1];
                if (!Inside(nx, ny))
                    continue;
                const int32_t k = Cell(nx, ny).Kind;
                if (k == ckVoid || k == ckGrate)
                    pitNext = true;
                if (k != ckVoid)
                    alone = false;
            }
            // An inner wall beside a grate cell gets no pillar, since its side faces an open pit.
            // A wall with void on all four sides still gets one, because nothing else would hold
            // it up.
            if ((!border && !pitNext) || alone)
                c.PillarBelow = true;
        }

    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            TMapCell& c = Cell(x, y);
            if (c.Kind != ckWall || c.PillarBelow)
                continue;
            const bool border = OnBorder(x, y);
            bool voidNext = false;
            for (const auto& s : kSides)
                if (Inside(x + s[0], y + s[1]) && Cell(x + s[0], y + s[1]).Kind == ckVoid)
                    voidNext = true;
            // Only void or the map's edge makes a wall deep. An inner wall whose only pit
            // neighbour is a grate cell ends up with neither flag.
            if (border || voidNext)
                c.DeepWall = true;
        }

    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            TMapCell& c = Cell(x, y);
            if (c.Object == moCrate)
                c.CrateTilt = Random(60) - 30;
        }

    CountBuildings();
}

// Must run before CountBuilding, which uses the table's size as its limit for team numbers. A
// negative TeamCount gives an empty table.
void Tmapa::ResetBuildingCounts()
{
    size_t teams = BuildingCounts.size();
    if (Gra != nullptr && Gra->Stage != nullptr)
        teams = static_cast<size_t>(std::max(Gra->Stage->TeamCount, 0));
    BuildingCounts.assign(teams, 0);
    IndestructibleBuildingCounts.assign(teams, 0);
}

void Tmapa::CountBuilding(const TMapCell& c)
{
    // With two teams, ObjectTeam 2 is ignored. A building with 1000 hit points enters both tables,
    // one with 999 only the first.
    if (c.Object != moBuilding || c.ObjectTeam < 0 || static_cast<size_t>(c.ObjectTeam) >= BuildingCounts.size())
        return;
    const auto team = static_cast<size_t>(c.ObjectTeam);
    ++BuildingCounts[team];
    if (c.HitPoints >= kIndestructible)
        ++IndestructibleBuildingCounts[team];
}

void Tmapa::CountBuildings()
{
    ResetBuildingCounts();
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            CountBuilding(Cell(x, y));
}
