// Explosions, fuses, destruction, light flashes and the per-tick map step.
#include "Map.h"

#include "Camera.h"
#include "Captions.h"
#include "NumericRules.h"
#include "Game.h"
#include "Item.h"
#include "MathHelpers.h"
#include "Particle.h"
#include "Player.h"
#include "SoundEffects.h"
#include "Tank.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Adds through SaturatingAdd, so a score near the int32 limit stays there instead of wrapping
// round. Without a running game the points are dropped.
void AddScore(int32_t points)
{
    if (Gra != nullptr)
        Gra->Score = SaturatingAdd(Gra->Score, points);
}

// Falls back to team 0 when there is no game or no player, so callers compare teams without null
// checks of their own.
int32_t PlayerTeam() { return Gra != nullptr && Gra->Player != nullptr ? Gra->Player->Team : 0; }

// N draws of RandomReal in the order of the array, for a particle whose
// parameters take several: they are bound to names before the call.
template <size_t N>
std::array<double, N> RandomReals()
{
    // C++ leaves the order in which call arguments are evaluated open, so RandomReal inside an
    // argument list could give the same draws to different parameters under another compiler.
    std::array<double, N> draws{};
    for (double& d : draws)
        d = RandomReal();
    return draws;
}

} // namespace

// Works in two passes: the square of cells around the centre, then the tank list. r is the
// distance to a corner of the square, so a corner cell takes (1 + 0) * 10 + 1 = 11 damage; with
// radius 1, r is about 1.41 and the centre takes 25. Neighbouring barrels and mines get a fuse
// instead of a nested Explode, so a chain reaction spreads over many ticks rather than through
// deep recursion.
void Tmapa::Explode(int32_t x, int32_t y, int32_t radius, bool byPlayer, double z)
{
    const double r = Distance2D(x, y, x + radius, y + radius);

    const int32_t sample = sndExplosion1 + Random(4);
    PlaySample(sample, true, 25000 - 3000 * radius, x, 0.0, y);
    // Radius 1 lights 6 cells out and fades by 0.02 a tick; radius 2 lights 10 cells out and fades
    // by about 0.013, so bigger flashes last longer.
    AddLight(x, y, 4 * radius + 2, 0.04 / (radius + 1.0));

    for (int32_t cy = y - radius; cy <= y + radius; ++cy)
        for (int32_t cx = x - radius; cx <= x + radius; ++cx) {
            if (!Inside(cx, cy))
                continue;
            const double d = Distance2D(x, y, cx, cy);

            const int32_t fireballs = 5 * radius + 6;
            for (int32_t i = 0; i < fireballs; ++i) {
                const auto [r1, r2, r3, r4, r5] = RandomReals<5>();
                AddParticle(pkFireball, cx + 0.5, cy + 0.5, 0.5 + z, 0.06 * (r1 - 0.5) + 0.03 * (cx - x),
                            0.06 * (r2 - 0.5) + 0.03 * (cy - y), 0.03 * (r3 - 0.5), 0.2 + 1.5 * r4, 1.0 - 0.2 * r5,
                            0.0);
            }

            const int32_t object = Cell(cx, cy).Object;
            if (object == moBarrel || object == moMine) {
                if (cx != x || cy != y) {
                    TriggerObject(cx, cy, false, byPlayer);
                } else {
                    if (byPlayer)
                        AddScore(object == moBarrel ? 10 : 20);
                    // The exploding object leaves its cell here, so a later blast finds nothing to
                    // light a second time.
                    SetObject(cx, cy, moNone, 0);
                }
            }

            // Deep in a pit the blast spends itself below the floor.
            if (z < -1.0)
                continue;
            DamageCell(cx, cy, Round32((1.0 + r - d) * 10.0 + 1.0), byPlayer);
            // Exactly 0.0 marks a level grating, -1.0 none and a height above 0 an arch. The
            // rubble has to be thrown before the reset, because GrateRubble reads its starting
            // height from the cell.
            if (Cell(cx, cy).GrateHeight == 0.0) {
                CrushTanksAt(cx, cy, byPlayer);
                GrateRubble(cx, cy);
                Cell(cx, cy).GrateHeight = -1.0;
            }
            TMapCell& c = Cell(cx, cy);
            if (c.TracksX > 0.0)
                c.TracksX = 0.0;
            if (c.TracksY > 0.0)
                c.TracksY = 0.0;
            if (TCzolg* tank = TankAt(cx, cy))
                tank->Damage(Round32((1.0 + r - d) * 15.0 + 1.0), byPlayer, false);
            TPrzedmiot* item = ItemAt(cx, cy);
            if (item != nullptr && item->Kind != ikGold)
                item->Take(true);
        }

    if (Gra == nullptr)
        return;
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
        TCzolg* tank = Gra->Tanks[i];
        if (tank->DeathTimer != 0)
            continue;
        const double d = Distance2D(x, y, tank->CellX(), tank->CellY());
        // The strict test leaves out tanks at exactly r, in the corner cells, which the sweep
        // reaches through TankAt. This pass also runs for blasts deep in a pit, where the sweep
        // skips its own damage.
        if (d < r)
            tank->Damage(Round32((1.0 + r - d) * 15.0 + 1.0), byPlayer, false);
    }
    // Radius 1 adds 20 and radius 2 adds 40; blasts in quick succession add up only to 50.
    if (Gra->View != nullptr)
        Gra->View->Shake = std::min(Gra->View->Shake + 20 * radius, 50);
}

// Hit points fall only on walls, buildings and crates below kIndestructible, while the Damage mark
// grows on every cell inside the map, up to 75. At zero hit points the three end differently: a
// wall turns to floor and a crate breaks at once, but a building gets a fuse and falls in a later
// Update.
void Tmapa::DamageCell(int32_t x, int32_t y, int32_t amount, bool byPlayer)
{
    if (!Inside(x, y))
        return;
    // A negative amount would heal; it counts as no damage.
    amount = std::max(amount, 0);
    TMapCell& c = Cell(x, y);

    const bool damageable = (c.Kind == ckWall || c.Object == moBuilding || c.Object == moCrate) &&
                            c.HitPoints < kIndestructible;
    if (damageable) {
        // Noted before Kind changes, since the arch step further down must still know that a wall
        // stood here.
        const bool wasWall = c.Kind == ckWall;
        if (Gra != nullptr && Gra->Stage != nullptr && Gra->Stage->DefendBuildings && c.Object == moBuilding &&
            c.ObjectTeam == PlayerTeam() && Gra->ScreenInfo != nullptr)
            Gra->ScreenInfo->AlarmTicks = 100;

        // amount is at least 0 by now, so negating it cannot overflow.
        c.HitPoints = SaturatingAdd(c.HitPoints, -amount);
        if (c.HitPoints <= 0) {
            c.HitPoints = 0;
            if (c.Kind != ckFloor) {
                c.Kind = ckFloor;
                const int32_t pieces = Random(10) + 41;
                for (int32_t i = 0; i < pieces; ++i) {
                    const auto [r1, r2, r3, r4, r5, r6, r7, r8] = RandomReals<8>();
                    AddParticle(pkDebris, x + r1, y + r2, r3 * c.WallHeight, 0.2 * (r4 - 0.5), 0.2 * (r5 - 0.5),
                                0.2 * (r6 - 0.5), 0.2 + 0.3 * r7, 1.0, 0.2 + 0.4 * r8);
                }
                PlaySample(sndStones, true, 0, x, 0.0, y);
            }
            // Hits during the building's countdown come here again, but TriggerObject ignores them
            // while the fuse runs, so neither the time left nor the credit changes.
            if (c.Object == moBuilding)
                TriggerObject(x, y, false, byPlayer);
            if (c.Object == moCrate)
                DestroyCrate(x, y);
            if (wasWall) {
                // The arches resting on this wall come down with it.
                static constexpr int32_t kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& s : kSides) {
                    const int32_t nx = x + s[0], ny = y + s[1];
                    // Only a height above 0 is an arch; a level grating at 0.0 does not hang on
                    // the wall and stays.
                    if (GetGrateHeight(nx, ny) > 0.0) {
                        GrateRubble(nx, ny);
                        Cell(nx, ny).GrateHeight = -1.0;
                    }
                }
            }
        }
    }

    c.Damage = std::min(SaturatingAdd(c.Damage, amount), 75);
}

// Fuse 0 means unlit, and a running fuse can only be shortened. With now set, a barrel at 9 drops
// to 1 and goes off at its next countdown, credited to the new caller; without it the call changes
// nothing, FuseByPlayer included.
void Tmapa::TriggerObject(int32_t x, int32_t y, bool now, bool byPlayer)
{
    if (!Inside(x, y))
        return;
    TMapCell& c = Cell(x, y);
    if (!(c.Fuse == 0 || (now && c.Fuse > 1)))
        return;
    if (now)
        c.Fuse = 1;
    else if (c.Object == moBarrel || c.Object == moMine)
        c.Fuse = 15;
    else if (c.Object == moBuilding)
        c.Fuse = 30;
    c.FuseByPlayer = byPlayer;
}

// Asks TankAt afresh after each kill, so several tanks in one cell are taken one by one. If
// DeathTimer stays 0 the loop has to end, as further passes could find the same tank again.
void Tmapa::CrushTanksAt(int32_t x, int32_t y, bool byPlayer)
{
    // Each pass kills one tank, so there are never more passes than tanks.
    const int32_t passes = Gra != nullptr ? Gra->Tanks.Count() : 0;
    for (int32_t i = 0; i < passes; ++i) {
        TCzolg* tank = TankAt(x, y);
        if (tank == nullptr || tank->Flying)
            return;
        tank->Damage(1, byPlayer, true);
        if (tank->DeathTimer == 0)
            return; // refused: the stage is ending or over
    }
}

void Tmapa::DestroyCrate(int32_t x, int32_t y)
{
    // Makes a second call for the same crate harmless: no more chips and no second sound.
    if (GetObject(x, y) != moCrate)
        return;
    TMapCell& c = Cell(x, y);
    c.Object = moNone;
    const int32_t chips = Random(5) + 11;
    for (int32_t i = 0; i < chips; ++i) {
        const auto [r1, r2, r3, r4, r5, r6, r7, r8] = RandomReals<8>();
        AddParticle(pkChips, x + r1, y + r2, r3 * c.WallHeight, 0.15 * (r4 - 0.5), 0.15 * (r5 - 0.5), 0.2 * r6,
                    0.3 + 0.4 * r7, 1.0, 0.5 + 0.5 * r8);
    }
    PlaySample(sndCrate, true, 0, x, 0.0, y);
}

void Tmapa::GrateRubble(int32_t x, int32_t y)
{
    const auto [r1, r2, r3, r4] = RandomReals<4>();
    AddParticle(pkRubble, x + 0.5, y + 0.5, GetGrateHeight(x, y), 0.1 * (r1 - 0.5), 0.1 * (r2 - 0.5),
                0.1 + 0.05 * r3, 2.0, 1.0, 0.2 + 0.4 * r4);
}

// Casts rays from the centre until walls stop them, so cells behind a wall stay dark. Light from
// overlapping rays and flashes adds up to a cap of 1.0, but LightDecay is overwritten: the latest
// flash sets how fast a cell fades.
void Tmapa::AddLight(int32_t x, int32_t y, int32_t radius, double decay)
{
    auto falloff = [&](int32_t cx, int32_t cy) {
        const double dx = x - cx, dy = y - cy;
        // With radius 6, a cell 3 away gets (6 - 3) / 6 = 0.5. Corners of the square lie beyond
        // the radius, turn negative and get 0.
        const double f = (radius - SafeSqrt(dx * dx + dy * dy)) / radius;
        // Also catches the 0/0 of a flash without a radius.
        if (!(f > 0.0))
            return 0.0;
        return std::min(f, 1.0);
    };
    auto lightOpen = [&](int32_t cx, int32_t cy) {
        if (!Inside(cx, cy))
            return;
        TMapCell& c = Cell(cx, cy);
        // Open cells take 0.7 of the falloff and walls all of it: at a falloff of 0.5 that is 0.35
        // against 0.5.
        c.Light = std::min(c.Light + 0.7 * falloff(cx, cy), 1.0);
        c.LightDecay = decay;
    };
    auto lightWall = [&](int32_t cx, int32_t cy) {
        TMapCell& c = Cell(cx, cy);
        c.Light = std::min(c.Light + falloff(cx, cy), 1.0);
        c.LightDecay = decay;
    };
    // Tested before the Cell calls in the ray loops, so a ray ends at the map edge as well as at
    // the edge of the square.
    auto inSquare = [&](int32_t cx, int32_t cy) {
        return Inside(cx, cy) && std::abs(cx - x) <= radius && std::abs(cy - y) <= radius;
    };

    lightOpen(x, y);

    // Start offset, outer step, inner step, rows skipped at the start. Each
    // octant is swept by two diagonal rays from start cells moving along the
    // row or column next to the centre; the second skips the first
    // diagonal, which the first has lit.
    struct TRay {
        int32_t sx, sy, ox, oy, ix, iy, skip;
    };
    // The third entry, for example, starts one cell right and one up, moves its start to the right
    // along that row and sends each ray diagonally up. Its first ray repeats the second entry's
    // first, hence skip 1. Entries with a zero outer step are the four straight rays.
    static constexpr TRay kRays[12] = {
        {0, -1, 0, 0, 0, -1, 0},   {1, -1, 0, -1, 1, -1, 0},  {1, -1, 1, 0, 1, -1, 1},
        {1, 0, 0, 0, 1, 0, 0},     {1, 1, 1, 0, 1, 1, 0},     {1, 1, 0, 1, 1, 1, 1},
        {0, 1, 0, 0, 0, 1, 0},     {-1, 1, 0, 1, -1, 1, 0},   {-1, 1, -1, 0, -1, 1, 1},
        {-1, 0, 0, 0, -1, 0, 0},   {-1, -1, -1, 0, -1, -1, 0}, {-1, -1, 0, -1, -1, -1, 1},
    };
    for (const TRay& ray : kRays) {
        int32_t sx = x + ray.sx, sy = y + ray.sy;
        int32_t n = 0;
        while (inSquare(sx, sy) && (Cell(sx, sy).Kind == ckFloor || Cell(sx, sy).Kind == ckGrate)) {
            const bool lit = ray.skip <= n;
            for (int32_t cx = sx, cy = sy; inSquare(cx, cy); cx += ray.ix, cy += ray.iy) {
                if (lit)
                    lightOpen(cx, cy);
                // The wall that ends a lit ray gets both amounts, 0.35 + 0.5 = 0.85 in the case of
                // falloff 0.5.
                if (Cell(cx, cy).Kind == ckWall) {
                    if (lit)
                        lightWall(cx, cy);
                    break;
                }
            }
            if (ray.ox == 0 && ray.oy == 0)
                break;
            sx += ray.ox;
            sy += ray.oy;
            ++n;
        }
        // Covers the wall that stopped the row of start cells, from which no ray was cast. A
        // finished straight ray leaves its start on floor or grating, so nothing is added then.
        if (Inside(sx, sy) && Cell(sx, sy).Kind == ckWall && ray.skip <= n)
            lightWall(sx, sy);
    }
}

// Messages wait until the sweep is over, because the building counts are complete only then. A
// blast lights fuses around it, and cells to the right or below are still ahead in the sweep, so
// their fuse drops from 15 to 14 in the same tick.
void Tmapa::Update()
{
    // The buildings are counted in the same sweep, each after its fuse.
    ResetBuildingCounts();
    bool ownLost = false, enemyLost = false;
    const int32_t playerTeam = PlayerTeam();

    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            TMapCell& c = Cell(x, y);

            if (c.Kind == ckGrate && c.Burning == 1 && Random(2) == 0) {
                const auto [r1, r2, r3, r4, r5, r6, r7] = RandomReals<7>();
                AddParticle(pkFire, x + 0.5 + 0.6 * (r1 - 0.5), y + 0.5 + 0.6 * (r2 - 0.5), -0.8, 0.03 * (r3 - 0.5),
                            0.03 * (r4 - 0.5), 0.01 + 0.03 * r5, 0.5 + 0.3 * (r6 - 0.5), 0.7 - 0.3 * r7, 0.0);
            }

            if (c.Fuse > 0) {
                --c.Fuse;
                if (c.Fuse == 0) {
                    const bool byPlayer = c.FuseByPlayer;
                    switch (c.Object) {
                    case moBarrel:
                        if (byPlayer)
                            AddScore(10);
                        Explode(x, y, 1, byPlayer, 0.0);
                        break;
                    case moMine:
                        if (byPlayer)
                            AddScore(20);
                        Explode(x, y, 1, byPlayer, 0.0);
                        break;
                    case moBuilding: {
                        const bool own = c.ObjectTeam == playerTeam;
                        if (byPlayer && !own)
                            AddScore(200);
                        if (Gra != nullptr && Gra->Stage != nullptr) {
                            if (Gra->Stage->DefendBuildings && own)
                                ownLost = true;
                            if (Gra->Stage->DestroyBuildings && !own)
                                enemyLost = true;
                        }
                        // Has to come before Explode: its DamageCell would otherwise find a
                        // building with no hit points and fuse 0, light the fuse again, and the
                        // building would explode every 30 ticks.
                        c.Object = moNone;
                        Explode(x, y, 2, byPlayer, 0.0);
                        const int32_t pieces = Random(5) + 6;
                        for (int32_t i = 0; i < pieces; ++i) {
                            const auto [r1, r2, r3, r4, r5, r6, r7] = RandomReals<7>();
                            AddParticle(pkBurningDebris, x + 0.4 * (r1 - 0.5), y + 0.4 * (r2 - 0.5),
                                        0.3 + 0.2 * (r3 - 0.5), 0.5 * (r4 - 0.5), 0.5 * (r5 - 0.5), 0.2 * r6,
                                        0.1 + 0.4 * r7, 1.0, 0.0);
                        }
                        break;
                    }
                    default:
                        break;
                    }
                }
            }

            // At a decay of 0.02 a fully lit cell goes dark in 50 ticks; the lower bound keeps the
            // last step from going below zero.
            if (c.Light != 0.0)
                c.Light = std::max(c.Light - c.LightDecay, 0.0);

            CountBuilding(c);
        }

    if (Gra == nullptr)
        return;
    if (ownLost) {
        if (Gra->OwnBuildingsLost(this)) {
            Gra->ShowMessage("ALL OF DEFENDED BUILDINGS ARE DESTROYED!\rMISSION FAILED.", 300);
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "BUILDING DESTROYED! %d LEFT",
                          static_cast<int>(Gra->OwnBuildingCount(this)));
            Gra->ShowMessage(text, 250);
        }
    }
    // Asked only in a tick in which an enemy building fell, so the message is not repeated on
    // every later tick.
    if (enemyLost && Gra->EnemyBuildingsDestroyed(this))
        Gra->ShowMessage("ALL OF ENEMY BUILDINGS ARE DESTROYED!", 300);
}
