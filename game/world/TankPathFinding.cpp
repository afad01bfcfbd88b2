// Grid path finding of the computer-driven tanks and the straight line tests
// they shoot by.
//
// The distance field grows from the goal toward the tank, one wave step per
// sweep over the map; the sweep visits rows top to bottom and columns left to
// right, so whether the start is found in the sweep that labels it depends on
// where it lies. Path lengths the tanks compare (nearest item, nearest base)
// come from that count, so the search keeps it exactly, though it no longer
// sweeps the whole map for every step.
#include "Tank.h"

#include "Map.h"
#include "MathHelpers.h"

#include "NumericRules.h"

void ZeroPathGrid(TPathGrid& grid)
{
    for (auto& row : grid)
        for (int32_t& v : row)
            v = 0;
}

void FillPathGrid(TPathGrid& grid)
{
    for (auto& row : grid)
        for (int32_t& v : row)
            v = kPathUnreached;
}

void CopyPathGrid(const TPathGrid& source, TPathGrid& dest)
{
    for (int32_t y = 0; y < kPathGridSize; ++y)
        for (int32_t x = 0; x < kPathGridSize; ++x)
            dest[y][x] = source[y][x];
}

void TCzolg::ResetPathGrid() { FillPathGrid(PathGrid); }

namespace {

// The part of the map the grid covers: a map never exceeds the grid, but a
// damaged level file must not make the search write past it.
int32_t GridWidth(const Tmapa& map) { return map.Width < kPathGridSize ? map.Width : kPathGridSize; }
int32_t GridHeight(const Tmapa& map) { return map.Height < kPathGridSize ? map.Height : kPathGridSize; }

// Cell keys of the wave lists: row * 64 + column keeps row order and needs
// no division to split.
constexpr int32_t kKeyShift = 6;
static_assert(kPathGridSize <= (1 << kKeyShift), "a row fits in a key's column bits");

} // namespace

int32_t TCzolg::FindPath(int32_t tx, int32_t ty, bool traceToLine, bool checkOccupied)
{
    if (tx < 0 || ty < 0 || Map == nullptr)
        return -1;
    const int32_t w = GridWidth(*Map);
    const int32_t h = GridHeight(*Map);
    // A goal off the grid would be written outside it.
    if (tx >= w || ty >= h)
        return -1;

    const int32_t sx = CellX();
    const int32_t sy = CellY();

    // Mines and (when asked) tanks stop the wave; crates do not, so a tank
    // plans through a crate it will shoot away. Cells off the map stay
    // unreached, as in a reset grid.
    for (int32_t y = 0; y < kPathGridSize; ++y) {
        int32_t* row = PathGrid[y];
        int32_t x = 0;
        if (y < h) {
            const TMapCell* cells = Map->Rows[static_cast<size_t>(y)].data();
            for (; x < w; ++x)
                row[x] = Tmapa::CellPassable(cells[x], Flying, checkOccupied, false, false) ? kPathUnreached
                                                                                          : kPathBlocked;
        }
        for (; x < kPathGridSize; ++x)
            row[x] = kPathUnreached;
    }
    PathGrid[ty][tx] = 1;

    // The sweeps, done without sweeping: in the sweep of wave W exactly the
    // cells holding W label their unreached neighbours W + 1, and the label a
    // cell gets does not depend on which neighbour gives it. So the cells of
    // each wave are kept in a list, and the order of the sweep matters only
    // at the end: the sweep that finds the start has labelled only from the
    // cells before the start in row order (and from the start itself when it
    // already held W). Fields, lengths and partial fields are those of the
    // sweeps; the cost is one visit per cell instead of one per cell and wave.
    uint16_t frontier[kPathGridSize * kPathGridSize];
    uint16_t next[kPathGridSize * kPathGridSize];
    int32_t frontierCount = 0;
    int32_t nextCount = 0;
    frontier[frontierCount++] = static_cast<uint16_t>((ty << kKeyShift) + tx);
    const bool startOnGrid = sx >= 0 && sy >= 0 && sx < w && sy < h;
    const int32_t startKey = startOnGrid ? (sy << kKeyShift) + sx : -1;

    auto spread = [&](int32_t key, int32_t label) {
        const int32_t x = key & ((1 << kKeyShift) - 1);
        const int32_t y = key >> kKeyShift;
        if (x + 1 < w && PathGrid[y][x + 1] == kPathUnreached) {
            PathGrid[y][x + 1] = label;
            next[nextCount++] = static_cast<uint16_t>(key + 1);
        }
        if (y + 1 < h && PathGrid[y + 1][x] == kPathUnreached) {
            PathGrid[y + 1][x] = label;
            next[nextCount++] = static_cast<uint16_t>(key + (1 << kKeyShift));
        }
        if (x > 0 && PathGrid[y][x - 1] == kPathUnreached) {
            PathGrid[y][x - 1] = label;
            next[nextCount++] = static_cast<uint16_t>(key - 1);
        }
        if (y > 0 && PathGrid[y - 1][x] == kPathUnreached) {
            PathGrid[y - 1][x] = label;
            next[nextCount++] = static_cast<uint16_t>(key - (1 << kKeyShift));
        }
    };

    int32_t wave = 1;
    int32_t result = -1;
    for (;;) {
        nextCount = 0;
        if (startOnGrid && PathGrid[sy][sx] == wave) {
            // Labelled in an earlier sweep, found in this one.
            for (int32_t i = 0; i < frontierCount; ++i)
                if (frontier[i] <= startKey)
                    spread(frontier[i], wave + 1);
            result = wave;
            break;
        }
        for (int32_t i = 0; i < frontierCount; ++i)
            if (frontier[i] < startKey)
                spread(frontier[i], wave + 1);
        if (startOnGrid && PathGrid[sy][sx] < kPathBlocked) {
            // Labelled before the sweep got to it.
            result = wave;
            break;
        }
        for (int32_t i = 0; i < frontierCount; ++i)
            if (frontier[i] > startKey)
                spread(frontier[i], wave + 1);
        if (nextCount == 0)
            return -1;
        for (int32_t i = 0; i < nextCount; ++i)
            frontier[i] = next[i];
        frontierCount = nextCount;
        ++wave;
    }

    if (traceToLine) {
        // Walk down the field from the start; the first cell from which the
        // goal lies in a clear line is where the tank stops to shoot, and the
        // path beyond it is erased so that following it ends there.
        int32_t x = sx;
        int32_t y = sy;
        int32_t v = PathGrid[y][x];
        if (v < kPathBlocked) {
            bool shortcut = false;
            for (;;) {
                if (x + 1 < w && PathGrid[y][x + 1] < v)
                    ++x;
                else if (y + 1 < h && PathGrid[y + 1][x] < v)
                    ++y;
                else if (x > 0 && PathGrid[y][x - 1] < v)
                    --x;
                else if (y > 0 && PathGrid[y - 1][x] < v)
                    --y;
                else
                    break;
                v = PathGrid[y][x];
                if (!shortcut) {
                    if (LineClear(x, y, tx, ty, checkOccupied)) {
                        result -= v;
                        shortcut = true;
                    }
                } else {
                    PathGrid[y][x] = kPathUnreached;
                }
                if (PathGrid[y][x] == 0)
                    break;
            }
        }
    }
    return result;
}

bool TCzolg::LineClear(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool friendlyBlock) const
{
    if (x1 != x2 && y1 != y2)
        return false;
    if (Map == nullptr)
        return false;

    static constexpr int32_t kRays[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& ray : kRays) {
        const int32_t dx = ray[0];
        const int32_t dy = ray[1];
        if (dx != 0 && y1 != y2)
            continue;
        if (dy != 0 && x1 != x2)
            continue;
        int32_t x = x1 + dx;
        int32_t y = y1 + dy;
        while (Map->Inside(x, y)) {
            const TMapCell& cell = Map->Cell(x, y);
            bool blocked = false;
            if (friendlyBlock && cell.Occupied != 0) {
                const TCzolg* tank = TankAt(x, y);
                if (tank != nullptr && tank->Team == Team)
                    blocked = true;
            }
            if (cell.Kind == ckWall || cell.Object == moBuilding)
                blocked = true;
            // The target itself counts as reached even when it blocks, so a
            // wall or a building can be shot at.
            if (x == x2 && y == y2)
                return true;
            if (blocked)
                break;
            x += dx;
            y += dy;
        }
    }
    return false;
}

int32_t TCzolg::FindNearestObject(int32_t objectKind, int32_t maxDistance, int32_t& x, int32_t& y, int32_t team,
                                  bool traceToLine, int32_t otherTeam)
{
    x = -1;
    y = -1;
    if (Map == nullptr)
        return kPathUnreached;
    TNearestGoal best;
    for (int32_t j = 0; j < Map->Height; ++j) {
        for (int32_t i = 0; i < Map->Width; ++i) {
            const TMapCell& cell = Map->Cell(i, j);
            if (cell.Object != objectKind)
                continue;
            if (team != -1 && (team < 0 || cell.ObjectTeam != team))
                continue;
            if (otherTeam != -1 && (otherTeam < 0 || cell.ObjectTeam == otherTeam))
                continue;
            if (TryNearerGoal(i, j, maxDistance, traceToLine, best)) {
                x = i;
                y = j;
            }
        }
    }
    if (x < 0)
        return kPathUnreached;
    TakeNearestPath(best);
    return best.Length;
}

bool TCzolg::TryNearerGoal(int32_t x, int32_t y, int32_t maxDistance, bool traceToLine, TNearestGoal& best)
{
    const int32_t d = Round32(Distance2D(CellX(), CellY(), x, y));
    if (d > maxDistance || d >= best.Distance)
        return false;
    const bool checkOccupied = Random(2) == 1;
    const int32_t length = FindPath(x, y, traceToLine, checkOccupied);
    if (length < 0 || length >= best.Length)
        return false;
    best.Distance = d;
    best.Length = length;
    CopyPathGrid(PathGrid, best.Grid);
    return true;
}

void TCzolg::TakeNearestPath(const TNearestGoal& best)
{
    CopyPathGrid(best.Grid, PathGrid);
    HasPath = true;
}
