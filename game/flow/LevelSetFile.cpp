#include "LevelSetFile.h"

#include "Game.h"
#include "Item.h"
#include "Map.h"
#include "Paths.h"
#include "Tank.h"
#include "TextLayout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

constexpr size_t kTagLength = 9;
constexpr size_t kScanBlock = 65536;
constexpr size_t kStringPiece = 255;
constexpr int64_t kTeamColourBytes = 12;
constexpr int64_t kTankRecordBytes = 20;
constexpr int64_t kItemRecordBytes = 12;
constexpr int64_t kLightRecordBytes = 36;
constexpr int64_t kReservedStageBytes = 300;
constexpr int64_t kReservedCellBytes = 40;

// Every fault inside a level-set file: it ends the reading at once, and the
// readers' own boundaries swallow it.
struct ELevelSetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ShortRead() { throw ELevelSetError("Unexpected end of the level-set file"); }

// Bytes between the stream's position and its end, or the largest value when
// the stream cannot tell (then every read still stops at the real end).
int64_t BytesLeft(std::istream& stream)
{
    const std::streampos here = stream.tellg();
    if (here < 0)
        return std::numeric_limits<int64_t>::max();
    stream.seekg(0, std::ios::end);
    const std::streampos end = stream.tellg();
    stream.seekg(here);
    if (end < 0 || !stream)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(end) - static_cast<int64_t>(here);
}

void ReadBytes(std::istream& stream, char* buffer, size_t count)
{
    if (!stream.read(buffer, static_cast<std::streamsize>(count)))
        ShortRead();
}

int32_t ReadInt32(std::istream& stream)
{
    unsigned char b[4];
    ReadBytes(stream, reinterpret_cast<char*>(b), sizeof b);
    const uint32_t v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                       static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return static_cast<int32_t>(v);
}

// Fixed point: ten thousandths.
double ReadFixed(std::istream& stream) { return ReadInt32(stream) / 10000.0; }

bool ReadBool(std::istream& stream)
{
    char b = 0;
    ReadBytes(stream, &b, 1);
    return b != 0;
}

void Skip(std::istream& stream, int64_t count)
{
    char buffer[kReservedStageBytes];
    while (count > 0) {
        const size_t piece = static_cast<size_t>(std::min<int64_t>(count, sizeof buffer));
        ReadBytes(stream, buffer, piece);
        count -= static_cast<int64_t>(piece);
    }
}

// A record count read from the file: it must fit into what is left of the
// file before anything is sized or created for it.
int32_t ReadCount(std::istream& stream, int64_t recordBytes)
{
    const int32_t count = ReadInt32(stream);
    if (count < 0)
        throw ELevelSetError("Negative count in the level-set file");
    if (static_cast<int64_t>(count) * recordBytes > BytesLeft(stream))
        ShortRead();
    return count;
}

void CheckTag(std::istream& stream, const char* tag, const char* error)
{
    char bytes[kTagLength];
    ReadBytes(stream, bytes, kTagLength);
    if (std::memcmp(bytes, tag, kTagLength) != 0)
        throw ELevelSetError(error);
}

void CheckMagic(std::istream& stream) { CheckTag(stream, LevelSetMagic, "Bad file header"); }

// The marker scan shared by counting and seeking. A byte that breaks a
// partial match is not tried again as the first byte of a marker, so a
// marker right after an unfinished one (such as "LLevelData") goes unseen;
// files in the wild were written against exactly this scan. onMarker gets
// the marker's start offset and returns false to stop the scan.
template <typename OnMarker>
void ScanMarkers(std::istream& stream, OnMarker onMarker)
{
    std::vector<char> block(kScanBlock);
    size_t matched = 0;
    int64_t offset = static_cast<int64_t>(kTagLength);
    for (;;) {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        const size_t got = static_cast<size_t>(stream.gcount());
        if (got == 0)
            return;
        stream.clear();
        const std::streampos afterBlock = stream.tellg();
        for (size_t i = 0; i < got; ++i, ++offset) {
            if (block[i] == LevelDataMarker[matched]) {
                ++matched;
                if (matched == kTagLength) {
                    matched = 0;
                    if (!onMarker(offset - static_cast<int64_t>(kTagLength - 1)))
                        return;
                    stream.clear();
                    stream.seekg(afterBlock);
                }
            } else {
                matched = 0;
            }
        }
        if (got < block.size())
            return;
    }
}

// The free cells of a stage being read, kept up to date as its gunners are
// placed. Asking this grid rather than the object lists keeps a stage of
// thousands of gunners quick to load; only the gunners change it, since
// the lists were emptied before the stage was read.
class TFreeCells {
public:
    explicit TFreeCells(const Tmapa& map)
        : Width(map.Width), Free(static_cast<size_t>(map.Width) * static_cast<size_t>(map.Height), 0)
    {
        for (int32_t y = 0; y < map.Height; ++y)
            for (int32_t x = 0; x < map.Width; ++x)
                if (map.IsFreeCell(x, y)) {
                    Free[Index(x, y)] = 1;
                    ++Count;
                }
    }

    int32_t Count = 0;

    bool IsFree(int32_t x, int32_t y) const { return Free[Index(x, y)] != 0; }

    // A gunner now stands on the cell, which lies inside the map.
    void Take(int32_t x, int32_t y)
    {
        if (Free[Index(x, y)] != 0) {
            Free[Index(x, y)] = 0;
            --Count;
        }
    }

private:
    size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x);
    }

    int32_t Width;
    std::vector<uint8_t> Free;
};

} // namespace

void ReadStreamString(std::istream& stream, std::string& s)
{
    const int32_t count = ReadInt32(stream);
    if (count <= 0) {
        s.clear();
        return;
    }
    if (count > BytesLeft(stream))
        ShortRead();
    std::string text;
    char piece[kStringPiece];
    for (int32_t left = count; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<int32_t>(left, static_cast<int32_t>(kStringPiece)));
        ReadBytes(stream, piece, n);
        text.append(piece, n);
        left -= static_cast<int32_t>(n);
    }
    if (text == "\x01\x02")
        text.clear();
    s = std::move(text);
}

bool ScanMapSetFile(const std::string& fileName, TOffsetyEtapow& index)
{
    try {
        std::ifstream stream(ResolvePath(fileName), std::ios::binary);
        if (!stream)
            return false;
        CheckMagic(stream);
        ScanMarkers(stream, [&](int64_t start) {
            TStageOffset entry;
            entry.Offset = start;
            stream.clear();
            stream.seekg(start + static_cast<int64_t>(kTagLength));
            ReadStreamString(stream, entry.Title);
            index.push_back(std::move(entry));
            return true;
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int32_t CountLevelsInSet(const std::string& fileName, TOffsetyEtapow& index)
{
    ScanMapSetFile(fileName, index);
    return static_cast<int32_t>(index.size());
}

bool SeekLevel(std::istream& stream, int32_t n)
{
    const int32_t wanted = std::max(n, 1);
    try {
        stream.clear();
        stream.seekg(0);
        CheckMagic(stream);
        int32_t seen = 0;
        int64_t found = -1;
        ScanMarkers(stream, [&](int64_t start) {
            if (++seen < wanted)
                return true;
            found = start;
            return false;
        });
        if (found < 0)
            return false;
        stream.clear();
        stream.seekg(found);
        return static_cast<bool>(stream);
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadLevel(Tmapa* map, TGra* game, std::istream& stream)
{
    Tmapa::ClearGameLists();
    if (!map)
        return false;
    // Without a running game the rules are read and dropped.
    TEtap scratch;
    TEtap& stage = game && game->Stage ? *game->Stage : scratch;
    bool reachedCells = false;
    try {
        CheckTag(stream, LevelDataMarker, "Bad level header; the file is corrupted");
        std::string description;
        ReadStreamString(stream, description);
        stage.Description = description;
        stage.WrappedDescription = WordWrap(description, 44, 10);

        const int32_t width = ReadInt32(stream);
        const int32_t height = ReadInt32(stream);
        if (width < 1 || width > kMaxMapSize || height < 1 || height > kMaxMapSize)
            throw ELevelSetError("Map size out of range");
        map->Resize(width, height);

        for (float& c : map->AbyssColour)
            c = static_cast<float>(ReadFixed(stream));
        map->AbyssLevel = ReadFixed(stream);

        stage.Boss = ReadBool(stream);
        stage.ReturnToBase = ReadBool(stream);
        stage.KillsNeeded = ReadInt32(stream);
        stage.EnemiesToSpawn = ReadInt32(stream);
        stage.AlliesToSpawn = ReadInt32(stream);
        stage.MaxEnemiesAlive = ReadInt32(stream);
        stage.TechMin = std::max(ReadInt32(stream), 0);
        stage.TechMax = std::max(ReadInt32(stream), 0);
        for (bool& allowed : stage.EnemyWeapons)
            allowed = ReadBool(stream);
        for (bool& allowed : stage.EnemyModels)
            allowed = ReadBool(stream);
        stage.MaxAlliesAlive = ReadInt32(stream);
        stage.GoldNeeded = ReadInt32(stream);
        stage.GoldToPlace = ReadInt32(stream);
        stage.AnyTeamCarriesGold = ReadBool(stream);
        stage.MaxItems = ReadInt32(stream);
        stage.DefendBuildings = ReadBool(stream);
        stage.DestroyBuildings = ReadBool(stream);

        const int32_t teams = ReadCount(stream, kTeamColourBytes);
        stage.TeamCount = teams;
        stage.TeamColours.resize(static_cast<size_t>(teams));
        for (TTeamColour& team : stage.TeamColours)
            for (double& c : team.Colour)
                c = ReadFixed(stream);
        for (float& c : stage.Ambient)
            c = static_cast<float>(ReadFixed(stream));
        Skip(stream, kReservedStageBytes);
        reachedCells = true;

        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                TMapCell& cell = map->Cell(x, y);
                cell.Occupied = 0;
                cell.Fuse = 0;
                cell.FuseByPlayer = false;
                cell.Damage = 0;
                cell.Light = 0.0;
                cell.TracksX = 0.0;
                cell.TracksY = 0.0;
                cell.PillarBelow = false;
                cell.DeepWall = false;
                cell.Kind = ReadInt32(stream);
                cell.Burning = ReadInt32(stream);
                cell.WallHeight = ReadFixed(stream);
                cell.GrateHeight = ReadFixed(stream);
                cell.GrateAngle = ReadInt32(stream);
                for (float& c : cell.Colour)
                    c = static_cast<float>(ReadFixed(stream));
                cell.Object = ReadInt32(stream);
                cell.ObjectTeam = ReadInt32(stream);
                cell.HitPoints = ReadInt32(stream);
                cell.MaxHitPoints = cell.HitPoints;
                Skip(stream, kReservedCellBytes);
            }
        }

        const int32_t tanks = ReadCount(stream, kTankRecordBytes);
        TFreeCells freeCells(*map);
        for (int32_t i = 0; i < tanks; ++i) {
            const int32_t x = ReadInt32(stream);
            const int32_t y = ReadInt32(stream);
            const int32_t team = ReadInt32(stream);
            const int32_t techLevel = std::max(ReadInt32(stream), 0);
            const int32_t weapon = ReadInt32(stream);
            // A tank the world could not hold (no such weapon, off the map)
            // is left out rather than created broken.
            if (weapon < 0 || weapon >= kWeaponCount || !map->Inside(x, y))
                continue;
            // A gunner is made on a free cell, then moved to its own. Once
            // no cell is free none will be, and the search, which would
            // draw across the whole map for nothing, is not made.
            if (freeCells.Count == 0)
                continue;
            int32_t freeX = -1;
            int32_t freeY = -1;
            map->FindFreeCell(freeX, freeY, [&](int32_t cx, int32_t cy) { return freeCells.IsFree(cx, cy); });
            if (freeX < 0)
                continue;
            TCzolg* tank = CreateGunnerTank(freeX, freeY, map);
            if (!tank)
                continue;
            freeCells.Take(x, y);
            tank->X = x + 0.5;
            tank->Y = y + 0.5;
            tank->Team = team;
            tank->TechLevel = techLevel;
            tank->Weapon = weapon;
            tank->SetupWeapon();
        }

        const int32_t items = ReadCount(stream, kItemRecordBytes);
        for (int32_t i = 0; i < items; ++i) {
            const int32_t x = ReadInt32(stream);
            const int32_t y = ReadInt32(stream);
            const int32_t kind = ReadInt32(stream);
            if (map->Inside(x, y))
                SpawnItem(x, y, kind, map, true, false);
        }

        const int32_t lights = ReadCount(stream, kLightRecordBytes);
        stage.Lights.resize(static_cast<size_t>(lights));
        for (TStageLight& light : stage.Lights) {
            for (double& v : light.Position)
                v = ReadFixed(stream);
            for (double& v : light.Direction)
                v = ReadFixed(stream);
            for (float& c : light.Colour)
                c = static_cast<float>(ReadFixed(stream));
        }
    } catch (const std::exception&) {
        // A damaged stage plays with what could be read.
    }
    map->Prepare();
    return reachedCells;
}

bool LoadLevelFromSet(const std::string& fileName, int32_t n, Tmapa* map, TGra* game)
{
    std::ifstream stream(ResolvePath(fileName), std::ios::binary);
    if (!stream)
        throw std::runtime_error("Cannot open the level-set file " + fileName);
    const bool found = SeekLevel(stream, n);
    const bool read = ReadLevel(map, game, stream);
    return found && read;
}
