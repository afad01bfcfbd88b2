// The game's own level set, "Levels/Campaign.zrvkmap": six hand-made stages,
// one for each kind of mission, playable with the tank a new profile starts
// with (NORMAL, BALL, tech level 6). The first stages teach: one weak enemy
// at a time, coming from bases far from the player's; later stages bring
// fixed guns, stronger and more enemies, and the boss last.
#include "Generators.h"
#include "LevelSetWriter.h"

#include <fstream>
#include <stdexcept>

namespace {

using levelset::TCellRecord;
using levelset::TItemRecord;
using levelset::TLightRecord;
using levelset::TStageRecord;
using levelset::TTankRecord;

using TColour = std::array<double, 3>;

// Item kinds and cell codes as the game numbers them.
enum : int32_t { kRepairSmall = 0, kRepairBig = 1, kSpeed = 2, kShield = 3, kMoney = 4, kGrenades = 5, kGold = 6 };
// The unscoped int32_t values go straight into the Kind field of an item and are written to the
// file unchanged, so renumbering one changes which item a stage gets. Number 8 has no name here,
// and no stage uses it.
enum : int32_t { kPower = 7, kDoubleGunItem = 9 };
enum : int32_t { kVoid = 0, kFloor = 1, kWall = 2, kGrate = 3 };
// 0 means no object and is the default in TCellRecord, so it needs no name here.
enum : int32_t { kBarrel = 1, kMine = 2, kBase = 3, kBuilding = 4, kCrate = 5 };

// The three colours of one stage's map. FillCells shades the floor colour and derives the
// breakable wall's tint from Wall, so a stage gives just these three.
struct TTheme {
    TColour Floor;
    TColour Wall;
    TColour Grate;
};

// Map legend:
//   '#' wall that cannot be destroyed   '%' wall that can (60 hit points)
//   '.' floor    ' ' abyss    '=' grating over a pit
//   'B' base of the player's team       'E' base of the enemy (team 1)
//   'H' building of the player's team   'K' enemy building
//   'o' barrel   'm' mine     'c' crate
void FillCells(TStageRecord& stage, const std::vector<std::string>& rows, const TTheme& theme, int32_t buildingHitPoints)
{
    // The size comes from the drawing itself, with the first row setting the width. An empty map
    // throws std::out_of_range from at(0).
    stage.Height = static_cast<int32_t>(rows.size());
    stage.Width = static_cast<int32_t>(rows.at(0).size());
    for (int32_t y = 0; y < stage.Height; ++y) {
        const std::string& row = rows[static_cast<size_t>(y)];
        // The file stores Width and Height but no cell count, so the cells must number exactly
        // Width * Height. One short row would shift everything read after it.
        if (static_cast<int32_t>(row.size()) != stage.Width)
            throw std::logic_error("level-set map rows differ in width");
        for (int32_t x = 0; x < stage.Width; ++x) {
            // A fresh record is already plain floor (Kind 1) with no object. That is why '.'
            // changes nothing and the object letters set just the object on top of it.
            TCellRecord c;
            // A faint checker keeps large floors readable from above.
            const double shade = (x + y) % 2 == 0 ? 1.0 : 0.94;
            // Set before the switch so that walls and gratings can replace it, while objects keep
            // the floor beneath them. With a red of 0.5, cell (1, 1) keeps 0.5 and cell (2, 1)
            // gets 0.47.
            c.Colour = {theme.Floor[0] * shade, theme.Floor[1] * shade, theme.Floor[2] * shade};
            switch (row[static_cast<size_t>(x)]) {
            case '#':
                c.Kind = kWall;
                c.WallHeight = 1.0;
                // The record has no flag for an indestructible wall: '#' and '%' share one Kind
                // and differ just in hit points, height and colour.
                c.HitPoints = 1000;
                c.Colour = theme.Wall;
                break;
            case '%':
                c.Kind = kWall;
                c.WallHeight = 0.7;
                c.HitPoints = 60;
                // More red and a little more green mark the breakable walls: {0.4, 0.38, 0.33}
                // becomes {0.46, 0.418, 0.33}. Nothing clamps the result, so a wall red above
                // about 0.87 would pass 1.
                c.Colour = {theme.Wall[0] * 1.15, theme.Wall[1] * 1.1, theme.Wall[2]};
                break;
            case ' ': c.Kind = kVoid; break;
            case '=':
                c.Kind = kGrate;
                c.GrateHeight = 0.0;
                c.Colour = theme.Grate;
                break;
            // The comma operator keeps both assignments in one statement before the break. Team 0
            // is the player's and team 1 the enemy's, the same order as TeamColours in BaseStage.
            case 'B': c.Object = kBase, c.ObjectTeam = 0; break;
            case 'E': c.Object = kBase, c.ObjectTeam = 1; break;
            // Hit points for buildings come from the stage, from 100 up to 300, whereas walls and
            // crates have fixed values.
            case 'H': c.Object = kBuilding, c.ObjectTeam = 0, c.HitPoints = buildingHitPoints; break;
            case 'K': c.Object = kBuilding, c.ObjectTeam = 1, c.HitPoints = buildingHitPoints; break;
            case 'o': c.Object = kBarrel; break;
            case 'm': c.Object = kMine; break;
            case 'c': c.Object = kCrate, c.HitPoints = 30; break;
            case '.': break;
            // A mistyped letter stops the generator instead of quietly turning into floor.
            default: throw std::logic_error("unknown level-set map character");
            }
            // Cells are appended row by row from the top, the order in which the writer emits
            // them. The stage must come in with no cells: a second call would add to the first map
            // while replacing its size.
            stage.Cells.push_back(c);
        }
    }
}

// What every stage shares: two teams, green against red, an abyss far below.
TStageRecord BaseStage(const std::string& description)
{
    // Goals, spawn counts and flags not set here stay 0 or false from the record. Stage functions
    // start from this result and then override fields, so their assignments must come after the
    // call.
    TStageRecord s;
    s.Description = description;
    s.AbyssColour = {0.05, 0.06, 0.1};
    s.AbyssLevel = -3.0;
    s.TechMin = 1;
    s.TechMax = 2;
    // One flag per weapon and per model, by index. The first alone is on; HoldTheDepot also turns
    // on the second weapon, and no stage changes the models.
    s.EnemyWeapons = {true, false, false, false};
    s.EnemyModels = {true, false, false, false, false};
    s.MaxItems = 4;
    // The position in this list is the team number used by cells and tanks, so swapping the
    // entries would swap the sides' colours.
    s.TeamColours = {{0.1, 0.45, 0.1}, {0.5, 0.1, 0.05}};
    s.Ambient = {0.6, 0.6, 0.55};
    return s;
}

// Places a light 8 units up over a map position: x is the column and z the row, y being the
// height. All lights share one slanting direction, which is not of unit length.
TLightRecord Light(double x, double z, TColour colour)
{
    TLightRecord l;
    l.Position = {x, 8.0, z};
    l.Direction = {0.3, -0.6, 0.3};
    l.Colour = colour;
    return l;
}

TStageRecord TankHunt()
{
    // The carriage return parts the title from the briefing inside the single description string;
    // the other stages do the same.
    TStageRecord s = BaseStage("TANK HUNT\rEnemy scouts have crossed the river. Destroy three of their tanks. Crates give "
                               "cover; barrels explode when hit.");
    FillCells(s,
              {
                  "###########################",
                  "#B....#.........#.......E.#",
                  "#.....#....c....#.........#",
                  "#..........%%%............#",
                  "#.....%.........%......o..#",
                  "#.........=====...........#",
                  "##........................#",
                  "#.........=====...........#",
                  "#.....%.........%.........#",
                  "#..c.......%%%.........o..#",
                  "#.....#....c....#.........#",
                  "#B....#.........#.......E.#",
                  "###########################",
              },
              {{0.5, 0.55, 0.4}, {0.4, 0.38, 0.33}, {0.45, 0.45, 0.5}}, 100);
    // Five enemies may appear for three kills, one alive at a time. EnemiesToSpawn must not fall
    // below KillsNeeded, or too few enemies would come to meet the goal.
    s.KillsNeeded = 3;
    s.EnemiesToSpawn = 5;
    s.MaxEnemiesAlive = 1;
    // Narrows the range of 1 to 2 from BaseStage to level 0 alone.
    s.TechMin = 0;
    s.TechMax = 0;
    // Each entry is column, row and kind, counted from 0 at the top left. Nothing checks these
    // against the map, so they must be moved by hand when it changes. Here (13, 6) is the floor
    // strip between the two gratings.
    s.Items = {{3, 6, kRepairSmall}, {13, 6, kShield}};
    s.Lights = {Light(13.0, 6.0, {0.4, 0.35, 0.2})};
    return s;
}

TStageRecord Demolition()
{
    TStageRecord s = BaseStage("DEMOLITION\rThe enemy has built three supply depots in the east. Destroy every enemy "
                               "building. Two fixed guns guard the approach.");
    FillCells(s,
              {
                  "###################",
                  "#B.....#.....#....#",
                  "#......#..o..#....#",
                  "#..c...........E..#",
                  "#......%%%.%%%....#",
                  "#...............KK#",
                  "####..=======..####",
                  "#...............K.#",
                  "#......%%%.%%%....#",
                  "#..c...........E..#",
                  "#B.....#.....#....#",
                  "#......#..o..#....#",
                  "###################",
              },
              {{0.55, 0.5, 0.4}, {0.42, 0.36, 0.3}, {0.45, 0.45, 0.45}}, 120);
    // The goal is the three 'K' cells; KillsNeeded stays 0, so the enemies spawned below are
    // opposition and not a target count.
    s.DestroyBuildings = true;
    s.EnemiesToSpawn = 3;
    s.MaxEnemiesAlive = 1;
    // Column, row, team, tech level, weapon. Both guns belong to team 1 and stand in mirrored
    // spots, each right behind a breakable wall: (11, 3) above the one in row 4, (11, 9) below the
    // one in row 8.
    s.Tanks = {{11, 3, 1, 1, 0}, {11, 9, 1, 1, 0}};
    s.TechMin = 0;
    s.TechMax = 1;
    s.Items = {{4, 5, kRepairBig}, {9, 5, kPower}, {9, 7, kGrenades}};
    // A warm light over the enemy's side in the east and a bluish one over the player's side in
    // the west.
    s.Lights = {Light(15.0, 4.0, {0.45, 0.25, 0.1}), Light(4.0, 8.0, {0.2, 0.3, 0.4})};
    return s;
}

TStageRecord HoldTheDepot()
{
    TStageRecord s = BaseStage("HOLD THE DEPOT\rOur fuel depots by the western wall are under attack. Keep at least "
                               "one of them standing while you destroy five enemy tanks. An allied tank will join "
                               "you.");
    // Four 'H' buildings stand in two corner pairs, with 300 hit points each, three times the
    // usual 100, as they have to last through the stage.
    FillCells(s,
              {
                  "#####################",
                  "#HH..#.........#...E#",
                  "#B...#..o......#....#",
                  "#....#....c.........#",
                  "#..........####.....#",
                  "#....%%%............#",
                  "#B...%..........o...#",
                  "#....%%%....====....#",
                  "#B..................#",
                  "#..........####.....#",
                  "#....#....c.........#",
                  "#....#..o......#....#",
                  "#HH..#.........#...E#",
                  "#...................#",
                  "#####################",
              },
              {{0.45, 0.5, 0.5}, {0.35, 0.38, 0.4}, {0.4, 0.42, 0.48}}, 300);
    s.DefendBuildings = true;
    s.KillsNeeded = 5;
    s.EnemiesToSpawn = 8;
    s.MaxEnemiesAlive = 2;
    // TechMin keeps the 1 from BaseStage, so the range here is 1 to 3, the widest of the six
    // stages.
    s.TechMax = 3;
    s.EnemyWeapons = {true, true, false, false};
    // Two allies in all but one at a time, so the second can serve as a replacement for the first.
    s.AlliesToSpawn = 2;
    s.MaxAlliesAlive = 1;
    s.Items = {{3, 7, kRepairBig}, {10, 13, kShield}, {10, 1, kDoubleGunItem}};
    s.Lights = {Light(3.0, 7.0, {0.3, 0.4, 0.2})};
    return s;
}

TStageRecord GoldRun()
{
    TStageRecord s = BaseStage("GOLD RUN\rGold turns up all over the valley. Pick it up and carry three units to "
                               "your base. Your tank carries one unit at a time, so drive back after each find.");
    FillCells(s,
              {
                  "###################",
                  "#B..#.........#...#",
                  "#B..#..c...c..#.E.#",
                  "#...#.........#...#",
                  "#.......===.......#",
                  "#...#.........#...#",
                  "#####..%...%..#####",
                  "#.................#",
                  "#####..%...%..#####",
                  "#...#.........#...#",
                  "#.......===.......#",
                  "#...#.........#...#",
                  "#...#..c...c..#.E.#",
                  "#...#.........#...#",
                  "###################",
              },
              {{0.6, 0.52, 0.35}, {0.45, 0.35, 0.25}, {0.5, 0.45, 0.4}}, 100);
    // KillsNeeded stays 0, as gold is the goal. The piece at (9, 7), the middle of the map, is
    // listed among the items, apart from the GoldToPlace count.
    s.GoldNeeded = 3;
    s.GoldToPlace = 3;
    s.EnemiesToSpawn = 3;
    s.MaxEnemiesAlive = 1;
    s.Items = {{9, 7, kGold}, {2, 11, kSpeed}, {16, 7, kMoney}};
    s.Lights = {Light(9.0, 7.0, {0.45, 0.4, 0.1})};
    return s;
}

TStageRecord IronDuke()
{
    TStageRecord s = BaseStage("THE IRON DUKE\rThe enemy commander waits in his fort above the pit. Kill the boss. "
                               "Two of our fixed guns cover the arena, and repair crates keep coming.");
    // The blanks in the middle rows are abyss cells, not padding, and trimming them would fail the
    // width check. They surround the enemy base at (8, 7) except to the south, where column 8
    // leads out between two gratings.
    FillCells(s,
              {
                  "#################",
                  "#B.............B#",
                  "#...............#",
                  "#..##.......##..#",
                  "#..#.........#..#",
                  "#.....o...o.....#",
                  "#......   ......#",
                  "#.....  E  .....#",
                  "#.....  .  .....#",
                  "#......=.=......#",
                  "#.....o...o.....#",
                  "#..#.........#..#",
                  "#..##.......##..#",
                  "#...............#",
                  "#...............#",
                  "#.......c.......#",
                  "#################",
              },
              {{0.45, 0.42, 0.45}, {0.3, 0.28, 0.32}, {0.4, 0.38, 0.42}}, 100);
    s.AbyssColour = {0.35, 0.05, 0.02};
    s.Boss = true;
    // One boss, one kill: unlike the other kill stages, this one has no spare enemy.
    s.KillsNeeded = 1;
    s.EnemiesToSpawn = 1;
    s.MaxEnemiesAlive = 1;
    s.TechMin = 2;
    s.TechMax = 2;
    s.AlliesToSpawn = 3;
    s.MaxAlliesAlive = 1;
    s.MaxItems = 5;
    // Team 0 guns at tech level 6, level with the cell below the boss's base and mirrored about
    // the centre column 8.
    s.Tanks = {{4, 8, 0, 6, 0}, {12, 8, 0, 6, 0}};
    s.Items = {{2, 2, kPower}, {14, 2, kShield}, {8, 13, kRepairBig}};
    s.Ambient = {0.5, 0.45, 0.45};
    s.Lights = {Light(8.0, 7.0, {0.6, 0.2, 0.1})};
    return s;
}

TStageRecord LongWayHome()
{
    TStageRecord s = BaseStage("LONG WAY HOME\rDestroy two enemy scouts, then drive back to your base and stop on it "
                               "to end the mission.");
    // Row 4 is the open way through both inner walls. Shooting out the '%' cells above and below
    // it widens each gap from one cell to three.
    FillCells(s,
              {
                  "#######################",
                  "#B.....#.......#......#",
                  "#B.....#...o...#...E..#",
                  "#......%.......%......#",
                  "#...c.....===.....c...#",
                  "#......%.......%......#",
                  "#......#...o...#...E..#",
                  "#......#.......#......#",
                  "#######.........#######",
                  "#.....................#",
                  "#######################",
              },
              {{0.42, 0.5, 0.42}, {0.33, 0.36, 0.3}, {0.42, 0.45, 0.42}}, 100);
    // Set together with KillsNeeded, since this mission has two parts: the kills and then the
    // drive back to a 'B' cell.
    s.ReturnToBase = true;
    s.KillsNeeded = 2;
    s.EnemiesToSpawn = 3;
    s.MaxEnemiesAlive = 1;
    s.TechMin = 0;
    s.TechMax = 1;
    s.Items = {{11, 9, kRepairSmall}, {11, 5, kGrenades}};
    s.Lights = {Light(11.0, 5.0, {0.3, 0.3, 0.35})};
    return s;
}

} // namespace

// Builds all stages in memory and writes them as one file. The file name is appended directly to
// levelsDir, so that must end with a separator, and the directory must exist because opening a
// stream does not create it.
void GenerateLevelSet(const std::string& levelsDir)
{
    // The list order is the order in the file, not the order of the functions above. Building the
    // bytes before opening means a map error thrown by FillCells leaves an existing file
    // untouched.
    const std::string bytes =
        levelset::LevelSetBytes({TankHunt(), LongWayHome(), Demolition(), GoldRun(), HoldTheDepot(), IronDuke()});
    // Binary mode matters: on Windows, text mode would expand each byte of value 10 into two and
    // shift the data behind it.
    std::ofstream out(levelsDir + "Campaign.zrvkmap", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This covers a failed open as well, because writing to a stream that did not open leaves it
    // in a failed state.
    if (!out)
        throw std::runtime_error("cannot write " + levelsDir + "Campaign.zrvkmap");
}
