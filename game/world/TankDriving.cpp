// Where a computer-driven tank drives: the decision it takes whenever it
// stands centred in its target cell, the planners for repairs, gold and
// buildings, and the straight-line scans it shares with its gunner.
#include "Tank.h"

#include "Game.h"
#include "Item.h"
#include "Map.h"
#include "MathHelpers.h"
#include "Player.h"

#include "NumericRules.h"

#include <cstdlib>

namespace {

// Cells the tank may choose to drive onto: never a mine, a crate or a cell
// another tank stands on.
bool IsOpen(const TCzolg& tank, int32_t x, int32_t y)
{
    return tank.Map->IsPassable(x, y, tank.Flying, true, false, true);
}

bool IsRepairKind(int32_t kind) { return kind == ikRepairSmall || kind == ikRepairBig || kind == ikShield; }

bool HasRepairTarget(const TCzolg& tank)
{
    return tank.TargetItem != nullptr && IsRepairKind(tank.TargetItem->Kind);
}

bool OnPlayerTeam(const TCzolg& tank)
{
    return Gra != nullptr && Gra->Player != nullptr && tank.Team == Gra->Player->Team;
}

// One side step of a dodge.
bool TryStep(TCzolg& tank, int32_t dx, int32_t dy)
{
    const int32_t x = tank.CellX() + dx;
    const int32_t y = tank.CellY() + dy;
    if (!IsOpen(tank, x, y))
        return false;
    tank.BodyTarget = AngleFromStep(dx, dy);
    tank.TargetCellX = x;
    tank.TargetCellY = y;
    // A path planned toward a target no longer starts where the tank goes.
    if ((tank.TargetTank != nullptr || tank.TargetItem != nullptr) && tank.HasPath)
        tank.HasPath = false;
    return true;
}

// Cells outside the grid or the map count as unreached, so callers may ask about any neighbour.
// The grid is indexed row first.
int32_t PathValue(const TCzolg& tank, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= kPathGridSize || y >= kPathGridSize || !tank.Map->Inside(x, y))
        return kPathUnreached;
    return tank.PathGrid[y][x];
}

// The four ray directions of the line scans, in the order they are tried,
// with the heading each one gives.
struct TRay {
    int32_t DX;
    int32_t DY;
    double Angle;
};
// Y grows to the south, so heading 0 is a step of -1 in y. The order matters: when several lines
// match, the earliest entry wins.
constexpr TRay kRays[4] = {{1, 0, 90.0}, {-1, 0, 270.0}, {0, 1, 180.0}, {0, -1, 0.0}};

// Next goes on to the following cell, Blocked ends this line only, and Found ends the whole scan.
enum class TLook { Next, Blocked, Found };

// Walks the four lines from the cell (x, y) outward, east, west, south,
// north, each until the map ends or Look blocks it. The angle of the first
// line on which Look finds its cell is stored in Angle.
template <typename TLookAt>
bool ScanLines(const Tmapa& map, int32_t fromX, int32_t fromY, double& angle, TLookAt look)
{
    for (const TRay& ray : kRays) {
        // The starting cell itself is not looked at. The angle is written only on Found, so a
        // failed scan leaves the caller's heading alone.
        for (int32_t x = fromX + ray.DX, y = fromY + ray.DY; map.Inside(x, y); x += ray.DX, y += ray.DY) {
            const TLook seen = look(x, y, map.Cell(x, y));
            if (seen == TLook::Found) {
                angle = ray.Angle;
                return true;
            }
            if (seen == TLook::Blocked)
                break;
        }
    }
    return false;
}

} // namespace

// The planners run first and may set targets, goals and a path. Then a dodge can take over the
// decision; otherwise the tank follows its path, or wanders and looks for an enemy.
void TCzolg::DrivingDecision()
{
    if (Map == nullptr)
        return;
    // Repairs come first because the two planners after it give way to a repair target.
    SeekRepairItems();
    PlanGoldRun();
    PlanBuildingAttack();

    if (TargetItem != nullptr && !HasPath)
        TargetItem = nullptr;

    // A protected tank dodges as well but keeps deciding, and may drive on
    // through the shot.
    const bool dodged = DodgeProjectiles();
    // The dodge has already chosen heading and target cell, and going on could overwrite them.
    if (!IsProtected() && dodged)
        return;

    if (HasPath) {
        FollowPath();
    } else {
        // Half of the decisions may try a side turn, and TurnAside picks each side in one case of
        // three, so an open side is taken about once in six decisions.
        const int32_t r = Random(2);
        if (TurnsAside && r == 0)
            TurnAside();
        else
            Wander();

        if (TargetTank != nullptr)
            ApproachTarget();

        // A tank with 5 or less strength picks no new fight; SeekRepairItems looks after it
        // instead.
        if (TargetTank == nullptr && Strength > 5) {
            // Passing BodyTarget turns the hull toward the enemy; the call below passes
            // TurretTarget and turns the gun.
            if (EngagesInLine && TargetItem == nullptr)
                FindEnemyInLine(BodyTarget);
            if (TargetItem == nullptr) {
                TCzolg* enemy = FindEnemyInLine(TurretTarget);
                if (enemy != nullptr) {
                    TargetTank = enemy;
                    // A negative result means no path was found. The enemy stays the target even
                    // then, and the search is tried again further down.
                    if (FindPath(enemy->CellX(), enemy->CellY(), true, false) >= 0)
                        HasPath = true;
                } else {
                    // Enemies out of line are looked for in only one of ten decisions, since that
                    // may take a path search for each tank in reach.
                    if (Random(10) == 0) {
                        TCzolg* chased = ChaseNearbyEnemy();
                        if (chased != nullptr)
                            TargetTank = chased;
                    }
                    if (TargetTank == nullptr) {
                        TCzolg* joined = JoinAllyTarget();
                        if (joined != nullptr)
                            TargetTank = joined;
                    }
                }
            }
        }

        // A new path is planned only while no shot threatens this cell; -1 stands for no threat.
        if (TargetTank != nullptr && TargetItem == nullptr && !HasPath &&
            Map->ThreatDirection(CellX(), CellY(), this) == -1) {
            if (FindPath(TargetTank->CellX(), TargetTank->CellY(), true, false) >= 0)
                HasPath = true;
        }
    }

    // Patience: a tank stuck for long gives up whatever it was after.
    if (Idle > 80 && (TargetTank != nullptr || TargetItem != nullptr || GoalX >= 0 || HasPath)) {
        TargetTank = nullptr;
        TargetItem = nullptr;
        HasPath = false;
        ClearGoal();
    }
    // After a very long wait the tank fires along the direction its turret has settled in, then
    // picks 0, 90, 180 or 270 for the next try.
    if (Idle > 700 && Random(10) == 0 && Round(TurretAngle) == Round(TurretTarget) && Reload <= 0) {
        Fire();
        const int32_t side = Random(4);
        TurretTarget = side * 90;
    }
}

// Returns the first enemy seen along the four lines and stores its direction in angle, or returns
// nullptr and leaves angle as it was.
TCzolg* TCzolg::FindEnemyInLine(double& angle)
{
    if (Map == nullptr)
        return nullptr;
    TCzolg* enemy = nullptr;
    ScanLines(*Map, CellX(), CellY(), angle, [&](int32_t x, int32_t y, const TMapCell& cell) {
        if (cell.Occupied != 0) {
            if (TCzolg* tank = TankAt(x, y)) {
                // A tank of the same team closes the line, so an enemy behind it is not reported.
                if (tank->Team == Team)
                    return TLook::Blocked;
                enemy = tank;
                return TLook::Found;
            }
        }
        return cell.Kind == ckWall || cell.Object == moBuilding ? TLook::Blocked : TLook::Next;
    });
    return enemy;
}

bool TCzolg::FindObjectInLine(int32_t objectKind, double& angle)
{
    if (Map == nullptr)
        return false;
    return ScanLines(*Map, CellX(), CellY(), angle, [&](int32_t, int32_t, const TMapCell& cell) {
        // Tested before the blocking rules, so the wanted object is found even when a tank stands
        // on its cell.
        if (cell.Object == objectKind)
            return TLook::Found;
        return cell.Object != moNone || cell.Kind == ckWall || cell.Occupied != 0 ? TLook::Blocked : TLook::Next;
    });
}

bool TCzolg::FindWeakWallInLine(double& angle)
{
    if (Map == nullptr)
        return false;
    return ScanLines(*Map, CellX(), CellY(), angle, [](int32_t, int32_t, const TMapCell& cell) {
        // A wall with 10 hit points is still found, one with 11 blocks the line.
        if ((cell.Kind == ckWall && cell.HitPoints <= 10) || cell.Object == moCrate)
            return TLook::Found;
        return cell.Kind == ckWall || cell.Object != moNone || cell.Occupied != 0 ? TLook::Blocked : TLook::Next;
    });
}

bool TCzolg::FollowPath()
{
    // With no tank, item or goal left to reach, the path has lost its purpose and its grid is
    // cleared.
    if (TargetTank == nullptr && TargetItem == nullptr && GoalX < 0) {
        HasPath = false;
        ResetPathGrid();
        return false;
    }
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    const int32_t v = PathValue(*this, cx, cy);
    if (v == kPathUnreached) {
        HasPath = false;
        return false;
    }

    bool stepped = true;
    // Values fall toward the destination, so the step goes to the first lower neighbour, tried
    // east, south, west, north. With 5 here, 6 to the east and 4 to the south, the tank heads 180.
    if (cx < Map->Width - 1 && PathValue(*this, cx + 1, cy) < v) {
        BodyTarget = 90;
        TargetCellX = cx + 1;
        TargetCellY = cy;
    } else if (cy < Map->Height - 1 && PathValue(*this, cx, cy + 1) < v) {
        BodyTarget = 180;
        TargetCellX = cx;
        TargetCellY = cy + 1;
    } else if (cx > 0 && PathValue(*this, cx - 1, cy) < v) {
        BodyTarget = 270;
        TargetCellX = cx - 1;
        TargetCellY = cy;
    } else if (cy > 0 && PathValue(*this, cx, cy - 1) < v) {
        BodyTarget = 0;
        TargetCellX = cx;
        TargetCellY = cy - 1;
    } else {
        stepped = false;
    }

    // Never drive into a shot or onto a cell that has just been taken; the
    // tank waits, already turned the right way.
    if (Map->ThreatDirection(TargetCellX, TargetCellY, this) != -1 || !IsOpen(*this, TargetCellX, TargetCellY)) {
        TargetCellX = cx;
        TargetCellY = cy;
        stepped = false;
    }

    if (TargetTank != nullptr && TargetItem == nullptr) {
        // The target moves: now and then the path is planned anew. A failed
        // search leaves an unreached start, and the next call drops the path.
        const bool friendlyBlock = Idle >= 70;
        // While the line to the target is clear the old path is kept; otherwise one call in three
        // plans again.
        if (!LineClear(cx, cy, TargetTank->CellX(), TargetTank->CellY(), friendlyBlock) && Random(3) == 0)
            FindPath(TargetTank->CellX(), TargetTank->CellY(), true, friendlyBlock);
    }
    return stepped;
}

bool TCzolg::Wander()
{
    int32_t dx = 0;
    int32_t dy = 0;
    StepFromAngle(Round32(BodyTarget), dx, dy);
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    if (IsOpen(*this, cx + dx, cy + dy)) {
        TargetCellX = cx + dx;
        TargetCellY = cy + dy;
        return true;
    }
    TargetCellX = cx;
    TargetCellY = cy;
    // Swapping dx and dy gives the two side cells: heading east, (1, 0), checks the cells south
    // and north. The tank turns back only when both are closed; otherwise it waits for a side
    // turn.
    if (!IsOpen(*this, cx + dy, cy + dx) && !IsOpen(*this, cx - dy, cy - dx))
        UTurn();
    return false;
}

// Changes only the heading, not the target cell; a later Wander then drives that way. The third
// random value keeps the heading even if both sides are open.
bool TCzolg::TurnAside()
{
    if (!TurnsAside)
        return false;
    const int32_t r = Random(3);
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    const int32_t heading = Round32(BodyTarget);
    if (heading == 90 || heading == 270) {
        if (r == 0 && IsOpen(*this, cx, cy - 1)) {
            BodyTarget = 0;
            return true;
        }
        if (r == 1 && IsOpen(*this, cx, cy + 1)) {
            BodyTarget = 180;
            return true;
        }
    } else {
        if (r == 0 && IsOpen(*this, cx + 1, cy)) {
            BodyTarget = 90;
            return true;
        }
        if (r == 1 && IsOpen(*this, cx - 1, cy)) {
            BodyTarget = 270;
            return true;
        }
    }
    return false;
}

bool TCzolg::UTurn()
{
    if (!MayTurnBack)
        return false;
    // Only the four right-angle headings can be reversed; with any other the heading stays and the
    // result is false.
    switch (Round32(BodyTarget)) {
    case 90:
        BodyTarget = 270;
        return true;
    case 180:
        BodyTarget = 0;
        return true;
    case 270:
        BodyTarget = 90;
        return true;
    case 0:
        BodyTarget = 180;
        return true;
    default:
        return false;
    }
}

// Takes one step without any path search and returns false when no open cell brings the tank
// closer.
bool TCzolg::ApproachTarget()
{
    if (TargetTank == nullptr)
        return false;
    const int32_t tx = TargetTank->CellX();
    const int32_t ty = TargetTank->CellY();
    const int32_t cx = CellX();
    const int32_t cy = CellY();

    auto stepTowardY = [&]() {
        if (cy < ty && cy < Map->Height - 1 && IsOpen(*this, cx, cy + 1)) {
            BodyTarget = 180;
            TargetCellX = cx;
            TargetCellY = cy + 1;
            return true;
        }
        if (cy > ty && cy > 0 && IsOpen(*this, cx, cy - 1)) {
            BodyTarget = 0;
            TargetCellX = cx;
            TargetCellY = cy - 1;
            return true;
        }
        return false;
    };
    auto stepTowardX = [&]() {
        if (cx < tx && cx < Map->Width - 1 && IsOpen(*this, cx + 1, cy)) {
            BodyTarget = 90;
            TargetCellX = cx + 1;
            TargetCellY = cy;
            return true;
        }
        if (cx > tx && cx > 0 && IsOpen(*this, cx - 1, cy)) {
            BodyTarget = 270;
            TargetCellX = cx - 1;
            TargetCellY = cy;
            return true;
        }
        return false;
    };

    // The longer distance is reduced first, and a tie goes to X. With the target 2 cells east and
    // 5 south, the tank tries south, then east.
    if (std::abs(cx - tx) < std::abs(cy - ty))
        return stepTowardY() || stepTowardX();
    return stepTowardX() || stepTowardY();
}

bool TCzolg::DodgeProjectiles()
{
    const int32_t threat = Map->ThreatDirection(CellX(), CellY(), this);
    // Gives -1 or 1, so a tank whose heading doesn't settle the matter picks its first side by
    // chance.
    int32_t side = 2 * Random(2) - 1;
    const int64_t heading = Round(BodyTarget);
    if (threat == 0 || threat == 2) {
        // A tank facing along the column first tries to keep going its way.
        if (heading == 0)
            side = 1;
        else if (heading == 180)
            side = -1;
        // The first open step wins. Heading 0 makes side 1, so north is tried first, then south,
        // and only then a step along x.
        return TryStep(*this, 0, -side) || TryStep(*this, 0, side) || TryStep(*this, threat == 2 ? 1 : -1, 0);
    }
    if (threat == 1 || threat == 3) {
        if (heading == 270)
            side = 1;
        else if (heading == 90)
            side = -1;
        return TryStep(*this, -side, 0) || TryStep(*this, side, 0) || TryStep(*this, 0, threat == 3 ? 1 : -1);
    }
    return false;
}

TCzolg* TCzolg::ChaseNearbyEnemy() { return FindTankToChase(Team, -1); }

// Takes the first suitable tank in list order, not the nearest. On success the path to it is
// already planned and HasPath set, so the caller only has to store the target.
TCzolg* TCzolg::FindTankToChase(int32_t excludeTeam, int32_t includeTeam)
{
    if (Gra == nullptr)
        return nullptr;
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
        TCzolg* tank = Gra->Tanks[i];
        if (tank == this)
            continue;
        // Tanks of excludeTeam are skipped unless includeTeam names the same team.
        if (tank->Team == excludeTeam && tank->Team != includeTeam)
            continue;
        if (Distance2D(X, Y, tank->X, tank->Y) > 30)
            continue;
        if (FindPath(tank->CellX(), tank->CellY(), true, false) >= 0) {
            HasPath = true;
            return tank;
        }
    }
    return nullptr;
}

TCzolg* TCzolg::JoinAllyTarget()
{
    if (Gra == nullptr)
        return nullptr;
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
        TCzolg* ally = Gra->Tanks[i];
        if (ally == this || ally->Team != Team || ally->TargetTank == nullptr)
            continue;
        // The reach of 16 is measured to the ally, not to its target, which may be further away.
        if (Distance2D(X, Y, ally->X, ally->Y) > 16)
            continue;
        TCzolg* target = ally->TargetTank;
        if (FindPath(target->CellX(), target->CellY(), true, false) >= 0) {
            HasPath = true;
            return target;
        }
    }
    return nullptr;
}

void TCzolg::SeekRepairItems()
{
    const bool boss = Gra != nullptr && Gra->Stage != nullptr && Gra->Stage->Boss;
    // A boss stage raises the limit: with a MaxStrength of 100, repairs are sought from 50 down
    // instead of from 5.
    if (!(Strength <= 5 || (boss && Strength <= MaxStrength / 2.0)))
        return;

    if (HasRepairTarget(*this)) {
        // An item already chosen is kept; only a missing path or a long wait leads to a new
        // search, and the item is dropped if that fails.
        if (!HasPath || Idle > 70) {
            if (FindPath(TargetItem->CellX(), TargetItem->CellY(), false, false) >= 0)
                HasPath = true;
            else
                TargetItem = nullptr;
        }
    } else {
        // This may drop a gold target: staying alive comes first.
        TargetItem = FindNearestItem(this, {ikRepairSmall, ikRepairBig, ikShield}, 30);
    }

    if (!IsProtected() && Strength <= 2) {
        TargetTank = nullptr;
        if (TargetItem == nullptr) {
            // Used here only to find someone to run from. It also plans a path toward that enemy,
            // which FleeFrom cancels.
            TCzolg* enemy = ChaseNearbyEnemy();
            if (enemy != nullptr)
                FleeFrom(enemy->CellX(), enemy->CellY());
        }
    }
}

void TCzolg::FleeFrom(int32_t x, int32_t y)
{
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    // Later rules override the heading; the tank turns on the spot and drives
    // off at a later decision.
    if (x > cx && IsOpen(*this, cx - 1, cy)) {
        BodyTarget = 270;
        TargetCellX = cx;
    }
    // A vertical escape beats a horizontal one: with the enemy to the north-east and both ways
    // open, the heading is first 270 and then 180.
    if (x < cx && IsOpen(*this, cx + 1, cy)) {
        BodyTarget = 90;
        TargetCellX = cx;
    }
    if (y > cy && IsOpen(*this, cx, cy - 1)) {
        BodyTarget = 0;
        TargetCellY = cy;
    }
    if (y < cy && IsOpen(*this, cx, cy + 1)) {
        BodyTarget = 180;
        TargetCellY = cy;
    }
    // Without this the tank would follow the path that ChaseNearbyEnemy has just planned toward
    // the enemy.
    HasPath = false;
}

void TCzolg::PlanGoldRun()
{
    if (Gra == nullptr || Gra->Stage == nullptr)
        return;
    const TEtap& stage = *Gra->Stage;
    if (!(stage.AnyTeamCarriesGold || (OnPlayerTeam(*this) && stage.GoldNeeded > 0)))
        return;
    if (HasRepairTarget(*this))
        return;

    int32_t bx = -1;
    int32_t by = -1;
    // A base close by is worth a visit with any load.
    if (Gold >= 1 && !HasPath) {
        // Only a base at a path length of up to 10 becomes the goal here; a longer result is
        // dropped.
        const int32_t length = FindNearestObject(moBase, 10, bx, by, Team, false, -1);
        if (length <= 10) {
            GoalX = bx;
            GoalY = by;
            GoalKind = gkDeliverGold;
        } else {
            HasPath = false;
        }
    }

    // Time to deliver: the tank is full, or it carries something and CountGold(true) finds no
    // more. With room for 3, a tank with 1 piece normally goes on collecting.
    if (Gold >= LoadCapacity || (Gold >= 1 && CountGold(true) == 0)) {
        if (!HasPath) {
            if (FindNearestObject(moBase, 100, bx, by, Team, false, -1) != kPathUnreached) {
                GoalX = bx;
                GoalY = by;
                GoalKind = gkDeliverGold;
            } else {
                ClearGoal();
            }
        } else if (Idle > 70) {
            if (GoalX >= 0 && FindPath(GoalX, GoalY, false, true) >= 0)
                HasPath = true;
            else
                ClearGoal();
        }
        // A tank that has to deliver never goes on to look for more gold, even if no base could be
        // reached.
        return;
    }

    // A path toward a goal cell is left to finish before any new gold is chosen.
    if (HasPath && GoalX >= 0)
        return;
    if (TargetItem == nullptr || TargetItem->Kind != ikGold) {
        // Keep the path being followed when there is no gold to go for.
        const bool hadPath = HasPath;
        TPathGrid saved;
        // The search writes into PathGrid, so the grid in use is copied first and put back if no
        // gold turns up.
        if (hadPath)
            CopyPathGrid(PathGrid, saved);
        TargetItem = FindNearestItem(this, {ikGold}, 100);
        if (hadPath && TargetItem == nullptr)
            CopyPathGrid(saved, PathGrid);
        return;
    }
    if (HasPath && Idle <= 70)
        return;
    if (Idle < 70 && FindPath(TargetItem->CellX(), TargetItem->CellY(), false, false) >= 0) {
        HasPath = true;
        return;
    }
    // Stuck for a while: plan around the tanks in the way.
    if (Idle >= 70 && FindPath(TargetItem->CellX(), TargetItem->CellY(), false, true) >= 0) {
        HasPath = true;
        return;
    }
    // Neither search reached the gold, so it is given up and a later decision can choose another
    // piece.
    TargetItem = nullptr;
}

void TCzolg::PlanBuildingAttack()
{
    if (Gra == nullptr || Gra->Stage == nullptr || !Gra->Stage->DefendBuildings)
        return;
    if (HasRepairTarget(*this))
        return;

    if (!HasPath) {
        int32_t bx = -1;
        int32_t by = -1;
        // Runs only without a path, so a tank already on its way to something else keeps its
        // course.
        if (FindNearestObject(moBuilding, 100, bx, by, -1, true, Team) != kPathUnreached) {
            GoalX = bx;
            GoalY = by;
            GoalKind = gkAttackBuilding;
        } else {
            ClearGoal();
        }
    }
    // A tank that stands still but has a clear line to the building may stay where it is. Only a
    // blocked one plans again, and it drops the goal if that fails.
    if (HasPath && Idle > 70 && !LineClear(CellX(), CellY(), GoalX, GoalY, true)) {
        if (GoalX >= 0 && FindPath(GoalX, GoalY, true, true) >= 0)
            HasPath = true;
        else
            ClearGoal();
    }
}
