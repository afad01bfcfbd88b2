// Writes level-set files ("Levels/*.zrvkmap"): the game only reads them, so
// this is the one writer, shared by the data generator (the game's own level
// set) and by the tests (stages with chosen bytes, damaged ones included).
//
// Little-endian; fixed-point numbers are ten thousandths in an int32; a
// string is an int32 byte count and the bytes.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace levelset {

struct TCellRecord {
    int32_t Kind = 1; // 0 void, 1 floor, 2 wall, 3 grating
    int32_t Burning = 0;
    double WallHeight = 0.0;
    double GrateHeight = -1.0;
    int32_t GrateAngle = 0;
    std::array<double, 3> Colour{0.5, 0.5, 0.5};
    int32_t Object = 0; // 0 none, 1 barrel, 2 mine, 3 base, 4 building, 5 crate
    int32_t ObjectTeam = 0;
    int32_t HitPoints = 0;
};

struct TTankRecord {
    int32_t X = 0, Y = 0, Team = 0, TechLevel = 0, Weapon = 0;
};

struct TItemRecord {
    int32_t X = 0, Y = 0, Kind = 0;
};

struct TLightRecord {
    std::array<double, 3> Position{};
    std::array<double, 3> Direction{};
    std::array<double, 3> Colour{};
};

struct TStageRecord {
    std::string Description;
    int32_t Width = 0;
    int32_t Height = 0;
    std::array<double, 3> AbyssColour{};
    double AbyssLevel = 0.0;
    bool Boss = false;
    bool ReturnToBase = false;
    int32_t KillsNeeded = 0;
    int32_t EnemiesToSpawn = 0;
    int32_t AlliesToSpawn = 0;
    int32_t MaxEnemiesAlive = 0;
    int32_t TechMin = 0;
    int32_t TechMax = 0;
    std::array<bool, 4> EnemyWeapons{};
    std::array<bool, 5> EnemyModels{};
    int32_t MaxAlliesAlive = 0;
    int32_t GoldNeeded = 0;
    int32_t GoldToPlace = 0;
    bool AnyTeamCarriesGold = false;
    int32_t MaxItems = 0;
    bool DefendBuildings = false;
    bool DestroyBuildings = false;
    std::vector<std::array<double, 3>> TeamColours;
    std::array<double, 3> Ambient{};
    std::vector<TCellRecord> Cells; // Height rows of Width cells, row 0 first
    std::vector<TTankRecord> Tanks;
    std::vector<TItemRecord> Items;
    std::vector<TLightRecord> Lights;
};

inline constexpr char kMagic[] = "ZRVKLevel";
inline constexpr char kMarker[] = "LevelData";
inline constexpr size_t kReservedStageBytes = 300;
inline constexpr size_t kReservedCellBytes = 40;

// Byte-level output, also for tests that build a damaged record by hand.
class TWriter {
public:
    std::string Bytes;

    void Raw(const std::string& bytes) { Bytes += bytes; }
    void Zeros(size_t n) { Bytes.append(n, '\0'); }
    void Int32(int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            Bytes += static_cast<char>((u >> shift) & 0xFF);
    }
    void Fixed(double v) { Int32(static_cast<int32_t>(std::lround(v * 10000.0))); }
    void Fixed3(const std::array<double, 3>& v)
    {
        for (const double c : v)
            Fixed(c);
    }
    void Bool(bool v) { Bytes += static_cast<char>(v ? 1 : 0); }
    void String(const std::string& s)
    {
        Int32(static_cast<int32_t>(s.size()));
        Bytes += s;
    }

    void Magic() { Raw(std::string(kMagic, 9)); }

    // The record up to and including the team colours.
    void StageHead(const TStageRecord& s)
    {
        Raw(std::string(kMarker, 9));
        String(s.Description);
        Int32(s.Width);
        Int32(s.Height);
        Fixed3(s.AbyssColour);
        Fixed(s.AbyssLevel);
        Bool(s.Boss);
        Bool(s.ReturnToBase);
        Int32(s.KillsNeeded);
        Int32(s.EnemiesToSpawn);
        Int32(s.AlliesToSpawn);
        Int32(s.MaxEnemiesAlive);
        Int32(s.TechMin);
        Int32(s.TechMax);
        for (const bool b : s.EnemyWeapons)
            Bool(b);
        for (const bool b : s.EnemyModels)
            Bool(b);
        Int32(s.MaxAlliesAlive);
        Int32(s.GoldNeeded);
        Int32(s.GoldToPlace);
        Bool(s.AnyTeamCarriesGold);
        Int32(s.MaxItems);
        Bool(s.DefendBuildings);
        Bool(s.DestroyBuildings);
        Int32(static_cast<int32_t>(s.TeamColours.size()));
        for (const auto& c : s.TeamColours)
            Fixed3(c);
    }

    void Cell(const TCellRecord& c)
    {
        Int32(c.Kind);
        Int32(c.Burning);
        Fixed(c.WallHeight);
        Fixed(c.GrateHeight);
        Int32(c.GrateAngle);
        Fixed3(c.Colour);
        Int32(c.Object);
        Int32(c.ObjectTeam);
        Int32(c.HitPoints);
        Zeros(kReservedCellBytes);
    }

    void Stage(const TStageRecord& s)
    {
        StageHead(s);
        Fixed3(s.Ambient);
        Zeros(kReservedStageBytes);
        for (const TCellRecord& c : s.Cells)
            Cell(c);
        Int32(static_cast<int32_t>(s.Tanks.size()));
        for (const TTankRecord& t : s.Tanks) {
            Int32(t.X);
            Int32(t.Y);
            Int32(t.Team);
            Int32(t.TechLevel);
            Int32(t.Weapon);
        }
        Int32(static_cast<int32_t>(s.Items.size()));
        for (const TItemRecord& i : s.Items) {
            Int32(i.X);
            Int32(i.Y);
            Int32(i.Kind);
        }
        Int32(static_cast<int32_t>(s.Lights.size()));
        for (const TLightRecord& l : s.Lights) {
            Fixed3(l.Position);
            Fixed3(l.Direction);
            Fixed3(l.Colour);
        }
    }
};

// A whole file: the magic, then the stages.
inline std::string LevelSetBytes(const std::vector<TStageRecord>& stages)
{
    TWriter w;
    w.Magic();
    for (const TStageRecord& s : stages)
        w.Stage(s);
    return w.Bytes;
}

} // namespace levelset
