// The playfield of one stage: a grid of at most 51 x 51 cells with queries
// that also answer for cells outside the map, so callers probe neighbours
// without bounds checks of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TCzolg;

enum TCellKind : int32_t { ckVoid = 0, ckFloor = 1, ckWall = 2, ckGrate = 3 };

enum TMapObject : int32_t {
    moNone = 0,
    moBarrel = 1,
    moMine = 2,
    moBase = 3,
    moBuilding = 4,
    moCrate = 5,
};

constexpr int32_t kMaxMapSize = 51;
// Hit points from which a wall, building or crate cannot be destroyed.
constexpr int32_t kIndestructible = 1000;

struct TMapCell {
    int32_t Kind = 0;
    int32_t Burning = 0;
    double WallHeight = 0.0;
    double GrateHeight = 0.0;
    int32_t GrateAngle = 0;
    float Colour[3] = {0, 0, 0};
    int32_t Occupied = 0;
    int32_t Object = 0;
    int32_t ObjectTeam = 0;
    int32_t CrateTilt = 0;
    int32_t Fuse = 0;
    bool FuseByPlayer = false;
    bool PillarBelow = false;
    bool DeepWall = false;
    double TracksX = 0.0;
    double TracksY = 0.0;
    double Light = 0.0;
    double LightDecay = 0.0;
    int32_t HitPoints = 0;
    int32_t MaxHitPoints = 0;
    int32_t Damage = 0;
};

using TUkladMapy = std::vector<std::vector<TMapCell>>;

class Tmapa {
public:
    TUkladMapy Rows;
    int32_t Width = 0;
    int32_t Height = 0;
    // Intact buildings of each team, and how many of them nothing destroys.
    std::vector<int32_t> BuildingCounts;
    std::vector<int32_t> IndestructibleBuildingCounts;
    float AbyssColour[3] = {0, 0, 0};
    double AbyssLevel = 0.0;

    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    // A cell of the outermost ring.
    bool OnBorder(int32_t x, int32_t y) const { return x == 0 || y == 0 || x == Width - 1 || y == Height - 1; }
    // The cell itself; only for cells inside the map.
    TMapCell& Cell(int32_t x, int32_t y) { return Rows[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
    const TMapCell& Cell(int32_t x, int32_t y) const
    {
        return Rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
    }
    // Resizes in place to Height rows of Width cells; existing cells keep
    // their contents, new ones start zeroed.
    void Resize(int32_t width, int32_t height);

    // Cell getters: the fixed "outside" answers for cells off the map.
    int32_t GetKind(int32_t x, int32_t y) const;
    int32_t GetBurning(int32_t x, int32_t y) const;
    double GetWallHeight(int32_t x, int32_t y) const;
    int32_t GetHitPoints(int32_t x, int32_t y) const;
    double GetGrateHeight(int32_t x, int32_t y) const;
    double GetTracksX(int32_t x, int32_t y) const;
    double GetTracksY(int32_t x, int32_t y) const;
    int32_t GetOccupied(int32_t x, int32_t y) const;
    int32_t GetObject(int32_t x, int32_t y) const;
    int32_t GetObjectTeam(int32_t x, int32_t y) const;
    bool GetPillarBelow(int32_t x, int32_t y) const;
    bool GetDeepWall(int32_t x, int32_t y) const;
    void SetObject(int32_t x, int32_t y, int32_t object, int32_t team);

    bool IsPassable(int32_t x, int32_t y, bool flying, bool checkOccupied, bool minesPass,
                    bool obstaclesBlock) const;
    // IsPassable for a cell in hand, without the bounds check: the path search
    // asks it of every cell of the map.
    static bool CellPassable(const TMapCell& c, bool flying, bool checkOccupied, bool minesPass, bool obstaclesBlock)
    {
        const bool pit = c.Kind == ckVoid || c.Kind == ckGrate;
        const bool ground = c.Kind == ckFloor || (pit && c.GrateHeight == 0.0);
        if (!ground && !(flying && pit))
            return false;

        switch (c.Object) {
        case moNone:
        case moBase:
            break;
        default:
            if (c.Object == moMine && (flying || minesPass))
                break;
            if (obstaclesBlock || c.Object != moCrate)
                return false;
            break;
        }

        return !(checkOccupied && c.Occupied != 0);
    }
    double GroundHeight(int32_t x, int32_t y) const;
    // A random free inner cell (IsFreeCell), or (-1, -1) after Width x
    // Height draws.
    void FindFreeCell(int32_t& x, int32_t& y) const;
    // The same draws, with whether a drawn inner cell is free told by the
    // caller, who may know it faster than the object lists do.
    void FindFreeCell(int32_t& x, int32_t& y, const std::function<bool(int32_t, int32_t)>& isFree) const;
    // An inner cell of floor, not occupied, holding no object, with no item
    // lying and no living tank on it.
    bool IsFreeCell(int32_t x, int32_t y) const;
    int32_t ThreatDirection(int32_t x, int32_t y, const TCzolg* tank) const;
    void Prepare();
    void CountBuildings();

    // Random stage generation.
    void Generate();
    // Red for a boss stage; three draws for any other.
    void ChooseAbyssColour(bool boss);
    static void ClearGameLists();

    // Explosions, map objects and the per-tick map step.
    void Explode(int32_t x, int32_t y, int32_t radius, bool byPlayer, double z);
    void DamageCell(int32_t x, int32_t y, int32_t amount, bool byPlayer);
    void TriggerObject(int32_t x, int32_t y, bool now, bool byPlayer);
    void CrushTanksAt(int32_t x, int32_t y, bool byPlayer);
    void DestroyCrate(int32_t x, int32_t y);
    void GrateRubble(int32_t x, int32_t y);
    void AddLight(int32_t x, int32_t y, int32_t radius, double decay);
    void Update();

    // Drawing (in the drawing library; the arguments are not used).
    void Draw(int32_t a, int32_t b, int32_t c);
    void DrawOverlays(int32_t a, int32_t b, int32_t c);

private:
    // Sizes the building table to the running stage's teams (without one it
    // keeps its size) and zeroes it.
    void ResetBuildingCounts();
    // Counts the cell when it holds a building of a team the stage has; one a
    // level-set file gives to a team the stage does not have counts for nobody.
    void CountBuilding(const TMapCell& c);

    // Steps of Generate.
    void MakeMaze();
    bool ConnectRegions();
    void ClearFloodMarks();
    void CloseBorders();
    void RandomWallHeights();
    void PlaceArches();
    void RandomColours();
};
