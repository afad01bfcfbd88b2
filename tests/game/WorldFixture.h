// A running game on a small hand-made map, for tests of the world.
//
// Map rows are strings, one character per cell:
//   '.' floor        '#' wall (100 hit points, height 1)   'X' wall of 1000 hit points
//   ' ' void         '=' intact grating                     '_' collapsed grating
//   'o' barrel       'm' mine        'c' crate (20 hit points)     'b' base of team 0
//   '0'..'3' building of that team (50 hit points)
// Objects stand on floors; anything else is a floor. The map is prepared as
// a loaded stage is (wall flags, crate tilts, building counts). Tanks, items
// and projectiles are added by the test itself.
//
// The fixture installs its game as the global Gra and takes it away again
// before the game is freed, as the main loop does.
#pragma once

#include "Camera.h"
#include "Captions.h"
#include "NumericRules.h"
#include "Game.h"
#include "Map.h"
#include "Player.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Fills a map from rows of the legend above; every row has the first row's width.
inline void FillMap(Tmapa& map, const std::vector<std::string>& rows)
{
    const int32_t height = static_cast<int32_t>(rows.size());
    const int32_t width = height > 0 ? static_cast<int32_t>(rows[0].size()) : 0;
    map.Rows.clear();
    map.Resize(width, height);
    map.AbyssLevel = -5.0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            TMapCell& c = map.Cell(x, y);
            c = TMapCell{};
            c.Kind = ckFloor;
            c.GrateHeight = -1.0;
            c.WallHeight = 1.0;
            c.Colour[0] = c.Colour[1] = c.Colour[2] = 0.5f;
            const char ch = static_cast<size_t>(x) < rows[static_cast<size_t>(y)].size()
                                ? rows[static_cast<size_t>(y)][static_cast<size_t>(x)]
                                : '.';
            switch (ch) {
            case '#': c.Kind = ckWall, c.HitPoints = 100; break;
            case 'X': c.Kind = ckWall, c.HitPoints = kIndestructible; break;
            case ' ': c.Kind = ckVoid; break;
            case '=': c.Kind = ckGrate, c.GrateHeight = 0.0; break;
            case '_': c.Kind = ckGrate; break;
            case 'o': c.Object = moBarrel; break;
            case 'm': c.Object = moMine; break;
            case 'c': c.Object = moCrate, c.HitPoints = 20; break;
            case 'b': c.Object = moBase; break;
            case '0': case '1': case '2': case '3':
                c.Object = moBuilding, c.ObjectTeam = ch - '0', c.HitPoints = c.MaxHitPoints = 50;
                break;
            default: break;
            }
        }
}

class TWorldFixture {
public:
    explicit TWorldFixture(const std::vector<std::string>& rows, int32_t teamCount = 2)
        : Owned(std::make_unique<TGra>())
    {
        RandSeed = 12345;
        TGra& game = *Owned;
        // The game makes these itself; a test must not depend on it.
        if (!game.Player)
            game.Player = std::make_unique<TGracz>();
        if (!game.View)
            game.View = std::make_unique<TWidok>();
        if (!game.Stage)
            game.Stage = std::make_unique<TEtap>();
        if (!game.ScreenInfo)
            game.ScreenInfo = std::make_unique<TScreenInfo>();
        game.Player->Team = 0;
        game.Stage->TeamCount = teamCount;
        static const double kColours[4][3] = {{0.1, 0.8, 0.1}, {0.8, 0.1, 0.1}, {0.1, 0.1, 0.8}, {0.8, 0.8, 0.1}};
        for (int32_t t = 0; t < teamCount; ++t) {
            TTeamColour colour;
            for (int i = 0; i < 3; ++i) {
                colour.Colour[i] = kColours[t % 4][i];
                colour.Light[i] = kColours[t % 4][i] + 0.2;
            }
            game.Stage->TeamColours.push_back(colour);
        }
        game.Map = std::make_unique<Tmapa>();
        Gra = &game;
        FillMap(*game.Map, rows);
        game.Map->Prepare();
    }

    ~TWorldFixture() { Gra = nullptr; }

    TWorldFixture(const TWorldFixture&) = delete;
    TWorldFixture& operator=(const TWorldFixture&) = delete;

    TGra& Game() { return *Owned; }
    Tmapa& Map() { return *Owned->Map; }

private:
    std::unique_ptr<TGra> Owned;
};
