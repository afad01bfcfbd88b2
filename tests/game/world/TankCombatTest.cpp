// Firing, damage and death, gold: what a tank does with its weapon and its
// cargo, and what the score, kills and lives make of it.
#include "game/TankTestSupport.h"
#include "game/WorldFixture.h"

#include "Captions.h"
#include "Item.h"
#include "Player.h"
#include "Projectile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Checks what a tank's weapon, wounds and cargo do to the tank and to the game around it. Every
// case builds a fresh open field of nine by nine cells, places a tank with ReadyTank and writes
// the fields that matter straight into it. One of the tank's own methods is then called, and the
// outcome is read back from the tank, the projectile and item lists, the game's score and lives,
// and the stage's counters. The fixture has to exist before ReadyTank is called, because the tank
// joins the world that is current.
const std::vector<std::string> kOpen = {
    ".........", ".........", ".........", ".........", ".........",
    ".........", ".........", ".........", ".........",
};

// Headings are in degrees. The expectations use sine for x and minus cosine for y, so heading 0
// points towards smaller y and 90 towards larger x.
double SinDeg(double a) { return std::sin(a * std::numbers::pi / 180); }
double CosDeg(double a) { return std::cos(a * std::numbers::pi / 180); }

} // namespace

TEST(TankCombat, FireLaunchesTheWeaponsShotFromTheMuzzle)
{
    struct TCase {
        int32_t weapon;
        int32_t level;
        bool power;
        double turret;
        int32_t damage;
        int32_t reload;
    };
    // The level rows fit a factor of (level + 5) / 11: 5/11 at level 0, 11/11 at level 6 and 22/11
    // at level 17. Power then doubles the damage and halves the reload, as in 20 and 20 becoming
    // 40 and 10.
    const TCase cases[] = {
        {0, 6, false, 90, 20, 20}, // BALL
        {0, 6, true, 90, 40, 10},  // BALL with power: double damage, half the reload
        {3, 6, false, 0, 2, 2},    // LASER
        {3, 6, true, 0, 4, 1},     // LASER with power
        {2, 17, false, 180, 18, 30}, // BIG BALL at the top level: twice the table's damage
        {1, 0, false, 270, 5, 8},  // DOUBLE GUN at level 0: 10 * 5/11 rounds to 5
    };
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        TCzolg* tank = ReadyTank(4, 4, 0, 1, c.level, c.weapon);
        tank->TurretAngle = c.turret;
        // Any running power timer should count, so 100 merely stands well clear of zero.
        tank->PowerTimer = c.power ? 100 : 0;

        tank->Fire();
        // Stops the test here if nothing was launched, since the next line indexes the list.
        ASSERT_EQ(world.Game().Projectiles.Count(), 1);
        const TPocisk& shot = *world.Game().Projectiles[0];
        const TBron& w = Weapons[static_cast<size_t>(c.weapon)];
        EXPECT_EQ(shot.Damage, c.damage) << c.weapon << " " << c.level << " " << c.power;
        EXPECT_EQ(tank->Reload, c.reload) << c.weapon << " " << c.power;
        EXPECT_EQ(shot.Owner, tank);
        EXPECT_EQ(shot.Heading, c.turret);
        EXPECT_EQ(shot.Speed, w.ProjectileSpeed);
        EXPECT_EQ(shot.Kind, w.ProjectileKind);
        EXPECT_EQ(shot.Explosive, w.Explosive);
        // Barrel 0 sits to the right of the turret axis.
        EXPECT_NEAR(shot.X, 4.5 + 0.35 * SinDeg(c.turret) + SinDeg(c.turret + 90) * w.BarrelOffset, 1e-9);
        // The muzzle lies 0.35 ahead of the cell's centre, and the barrel is shifted along the
        // heading plus 90 degrees. At heading 90 that gives X = 4.85 and Y = 4.5 + BarrelOffset.
        EXPECT_NEAR(shot.Y, 4.5 - 0.35 * CosDeg(c.turret) - CosDeg(c.turret + 90) * w.BarrelOffset, 1e-9);
        EXPECT_EQ(tank->Recoil[0], w.Recoil);
    }
}

TEST(TankCombat, TheDoubleGunAlternatesItsBarrels)
{
    TWorldFixture world(kOpen);
    TCzolg* tank = ReadyTank(4, 4, 0, 0, 6, 1);
    // Facing heading 0 from the centre at 4.5, the barrels lie 0.1 to either side. The third shot
    // proves that the sequence returns to the first barrel.
    const double expectedX[] = {4.6, 4.4, 4.6};
    for (int shot = 0; shot < 3; ++shot) {
        // Fire refuses while a reload is running, so it is cleared by hand instead of waiting for
        // ticks.
        tank->Reload = 0;
        // Both recoils are cleared so that the checks below see only the barrel that has just
        // fired, not what the previous shot left.
        tank->Recoil[0] = tank->Recoil[1] = 0;
        tank->Fire();
        ASSERT_EQ(world.Game().Projectiles.Count(), shot + 1);
        const TPocisk& p = *world.Game().Projectiles[shot];
        EXPECT_NEAR(p.X, expectedX[shot], 1e-9) << shot;
        EXPECT_NEAR(p.Y, 4.15, 1e-9) << shot;
        EXPECT_EQ(tank->Recoil[0], shot == 1 ? 0.0 : 1.0) << shot;
        EXPECT_EQ(tank->Recoil[1], shot == 1 ? 1.0 : 0.0) << shot;
    }
}

TEST(TankCombat, NoShotWhileReloading)
{
    TWorldFixture world(kOpen);
    TCzolg* tank = ReadyTank(4, 4, 0);
    tank->Reload = 1;
    tank->Fire();
    EXPECT_EQ(world.Game().Projectiles.Count(), 0);
    // A refused shot leaves the reload as it was: Fire neither counts it down nor starts it again.
    EXPECT_EQ(tank->Reload, 1);
}

TEST(TankCombat, AGrenadeNeedsAnEmptyReloadAndAGrenadeLeft)
{
    struct TCase {
        int32_t grenades;
        int32_t reload;
        bool thrown;
    };
    // One row lacks the grenade, one is still reloading, and only the last meets both conditions.
    const TCase cases[] = {{0, 0, false}, {2, 3, false}, {2, 0, true}};
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        TCzolg* tank = ReadyTank(4, 4, 0);
        tank->Grenades = c.grenades;
        tank->Reload = c.reload;
        tank->PowerTimer = 100; // does not shorten the grenade's reload
        tank->TurretAngle = 180;

        tank->ThrowGrenade();
        ASSERT_EQ(world.Game().Projectiles.Count(), c.thrown ? 1 : 0);
        // A throw costs the full 50 ticks of reload even with power running, whereas Fire would
        // halve its own. A refused throw changes neither the reload nor the stock.
        EXPECT_EQ(tank->Reload, c.thrown ? 50 : c.reload);
        EXPECT_EQ(tank->Grenades, c.thrown ? c.grenades - 1 : c.grenades);
        if (c.thrown) {
            const TPocisk& g = *world.Game().Projectiles[0];
            EXPECT_EQ(g.Kind, prGrenade);
            EXPECT_DOUBLE_EQ(g.X, 4.5); // from the centre, not the muzzle
            EXPECT_DOUBLE_EQ(g.Y, 4.5);
            EXPECT_EQ(g.Heading, 180.0);
        }
    }
}

TEST(TankCombat, DamageScoresKillsAndLives)
{
    // The fields up to score set the scene and the call; those starting with expect are what must
    // be found afterwards. byPlayer and force are passed straight to Damage.
    struct TCase {
        const char* name;
        int32_t team;
        bool playersTank;
        bool mobile;
        int32_t shield;
        int32_t spawn;
        int32_t strength;
        int32_t amount;
        bool byPlayer;
        bool force;
        int32_t endCountdown;
        bool finished;
        int32_t score;
        int32_t expectStrength;
        int32_t expectScore;
        int32_t expectKills;
        int32_t expectLives;
    };
    // A player's hit scores two points per unit of strength really taken, and destroying the tank
    // adds 40. So 5 off 40 scores 10, and 30 against a strength of 12 scores 2 * 12 + 40 = 64.
    // Force takes all the strength whatever the amount, hence 2 * 40 + 40 = 120 for a damage of 1.
    // In the last row 64 points would pass INT32_MAX, so the score stops there.
    const TCase cases[] = {
        {"hit on an enemy", 1, false, true, 0, 0, 40, 5, true, false, 0, false, 0, 35, 10, 0, 3},
        {"score capped at the strength left, kill bonus", 1, false, true, 0, 0, 12, 30, true, false, 0, false, 0,
         0, 64, 1, 3},
        {"an ally never scores", 0, false, true, 0, 0, 12, 30, true, false, 0, false, 0, 0, 0, 0, 3},
        {"the own tank never scores and costs a life", 0, true, true, 0, 0, 12, 30, true, false, 0, false, 0, 0, 0,
         0, 2},
        {"an enemy killed by an ally counts", 1, false, true, 0, 0, 12, 30, false, false, 0, false, 0, 0, 0, 1, 3},
        {"the shield holds", 1, false, true, 100, 0, 40, 30, true, false, 0, false, 0, 40, 0, 0, 3},
        {"a rising tank cannot be hit", 1, false, true, 0, 10, 40, 30, true, false, 0, false, 0, 40, 0, 0, 3},
        {"force breaks the shield", 1, false, true, 100, 0, 40, 1, true, true, 0, false, 0, 0, 120, 1, 3},
        {"negative damage never heals", 1, false, true, 0, 0, 20, -50, true, false, 0, false, 0, 20, 0, 0, 3},
        {"a gunner's death is no kill", 1, false, false, 0, 0, 12, 30, true, false, 0, false, 0, 0, 64, 0, 3},
        {"nothing while the stage ends", 1, false, true, 0, 0, 40, 30, true, true, 5, false, 0, 40, 0, 0, 3},
        {"nothing once the stage is over", 1, false, true, 0, 0, 40, 30, true, true, 0, true, 0, 40, 0, 0, 3},
        {"the score saturates", 1, false, true, 0, 0, 12, 30, true, false, 0, false, INT32_MAX - 10, 0,
         INT32_MAX, 1, 3},
    };
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        TGra& game = world.Game();
        game.Lives = 3;
        game.Score = c.score;
        game.Stage->EndCountdown = c.endCountdown;
        game.Stage->Finished = c.finished;
        TCzolg* tank = ReadyTank(2, 2, c.team);
        // When the tank under test is not the player's, another one takes that role in a far
        // corner, so a lost life can only come from the ownership being tested.
        game.Player->Tank = c.playersTank ? tank : ReadyTank(7, 7, 0);
        tank->Mobile = c.mobile;
        // Leaves room above the strength in every row, so that healing by negative damage would
        // show: 20 could otherwise rise to 70.
        tank->MaxStrength = 100;
        tank->Strength = c.strength;
        tank->ShieldTimer = c.shield;
        tank->SpawnCountdown = c.spawn;

        tank->Damage(c.amount, c.byPlayer, c.force);
        EXPECT_EQ(tank->Strength, c.expectStrength) << c.name;
        EXPECT_EQ(game.Score, c.expectScore) << c.name;
        EXPECT_EQ(game.Stage->Kills, c.expectKills) << c.name;
        EXPECT_EQ(game.Lives, c.expectLives) << c.name;
        // Death starts the timer at 1 in the same call that brings the strength to zero; a
        // surviving tank keeps it at 0.
        EXPECT_EQ(tank->DeathTimer, c.expectStrength == 0 ? 1 : 0) << c.name;
    }
}

TEST(TankCombat, AtNoLivesLeftTheOwnTankCostsNone)
{
    TWorldFixture world(kOpen);
    TGra& game = world.Game();
    game.Lives = 0;
    TCzolg* tank = ReadyTank(2, 2, 0);
    game.Player->Tank = tank;
    // Force with the largest amount also checks that the subtraction copes with extreme input.
    tank->Damage(INT32_MAX, false, true);
    EXPECT_NE(tank->DeathTimer, 0);
    // The count stays at zero instead of going to -1.
    EXPECT_EQ(game.Lives, 0);
}

TEST(TankCombat, TheKillThatMeetsTheTargetIsAnnouncedOnce)
{
    struct TCase {
        int32_t killsBefore;
        bool mobile;
        bool announced;
    };
    // With two kills needed, only the step from 1 to 2 is announced. Going from 2 to 3 is past the
    // target and from 0 to 1 short of it, while a gunner's death leaves the count at 1.
    const TCase cases[] = {{1, true, true}, {2, true, false}, {0, true, false}, {1, false, false}};
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        TGra& game = world.Game();
        game.Stage->KillsNeeded = 2;
        game.Stage->Kills = c.killsBefore;
        game.Player->Tank = ReadyTank(7, 7, 0);
        TCzolg* enemy = ReadyTank(2, 2, 1);
        enemy->Mobile = c.mobile;

        enemy->Damage(1, false, true);
        // Info may be null when nothing has been announced, so it is tested before its text is
        // read.
        const bool announced = game.Info && game.Info->Text == "ALL NEEDED ENEMY TANKS ARE DESTROYED!";
        EXPECT_EQ(announced, c.announced) << c.killsBefore << " " << c.mobile;
    }
}

TEST(TankCombat, AWreckDropsItsGoldWithoutCountingItAgain)
{
    TWorldFixture world(kOpen);
    TGra& game = world.Game();
    game.Stage->GoldToPlace = 4;
    TCzolg* tank = ReadyTank(3, 3, 1);
    tank->Gold = 3;

    tank->Wreck();
    EXPECT_EQ(tank->DeathTimer, 1);
    EXPECT_EQ(tank->Gold, 0);
    // The dropped units go back onto the field as items, but the stage's number of gold still to
    // place must not move, or the same gold would be counted twice.
    EXPECT_EQ(game.Stage->GoldToPlace, 4);
    int gold = 0;
    for (int32_t i = 0; i < game.Items.Count(); ++i)
        if (game.Items[i]->Kind == ikGold && game.Items[i]->CellX() == 3 && game.Items[i]->CellY() == 3)
            ++gold;
    EXPECT_EQ(gold, 3);

    // A value other than 1 makes a restarted timer visible: wrecking a tank that is already dying
    // must not begin its death again.
    tank->DeathTimer = 7;
    tank->Wreck();
    EXPECT_EQ(tank->DeathTimer, 7);
}

TEST(TankCombat, GoldIsUnloadedOneUnitPerTickAtTheTanksOwnBase)
{
    struct TCase {
        const char* name;
        int32_t team;
        int32_t baseTeam;
        int32_t ticks;
        int32_t expectGold;
        int32_t expectNeeded;
        int32_t expectScore;
    };
    // Starting from two units carried and five needed, each unit delivered by the player's team
    // lowers the need by one and scores 100. An enemy's delivery uses up the gold but changes
    // neither.
    const TCase cases[] = {
        {"player's team, one tick", 0, 0, 1, 1, 4, 100},
        {"player's team, two ticks", 0, 0, 2, 0, 3, 200},
        {"enemy at its own base", 1, 1, 1, 1, 5, 0},
        {"at another team's base", 0, 1, 2, 2, 5, 0},
    };
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        TGra& game = world.Game();
        game.Stage->GoldNeeded = 5;
        world.Map().SetObject(4, 4, moBase, c.baseTeam);
        TCzolg* tank = Unattended(ReadyTank(4, 4, c.team));
        tank->Gold = 2;
        // Set beforehand so that the last check can tell a dropped path from one that was never
        // there.
        tank->HasPath = true;

        for (int tick = 0; tick < c.ticks; ++tick)
            tank->Update();
        EXPECT_EQ(tank->Gold, c.expectGold) << c.name;
        EXPECT_EQ(game.Stage->GoldNeeded, c.expectNeeded) << c.name;
        EXPECT_EQ(game.Score, c.expectScore) << c.name;
        // An enemy still loaded at its base plans anew.
        EXPECT_EQ(tank->HasPath, !(c.team == 1 && c.baseTeam == 1)) << c.name;
    }
}

TEST(TankCombat, TheLastGoldLostIsAnnounced)
{
    TWorldFixture world(kOpen);
    TGra& game = world.Game();
    // The enemy's unit is the last one: none remains to be placed, and delivering it to the enemy
    // base leaves the need at 3, the number the message quotes.
    game.Stage->GoldNeeded = 3;
    game.Stage->GoldToPlace = 0;
    world.Map().SetObject(4, 4, moBase, 1);
    TCzolg* tank = ReadyTank(4, 4, 1);
    tank->Gold = 1;

    tank->UnloadGold();
    ASSERT_NE(game.Info, nullptr);
    EXPECT_EQ(game.Info->Text, "NO GOLD LEFT! YOU NEED 3.\rYOU HAVE LOST!");
}

TEST(TankCombat, WhoMayPickUpGold)
{
    struct TCase {
        const char* name;
        bool playersTank;
        int32_t team;
        bool anyTeam;
        int32_t needed;
        int32_t gold;
        bool picked;
    };
    // The player's tank may collect even when nothing is needed, an ally only while something is.
    // Enemies depend on the stage's any-team setting, and a full load overrules every permission,
    // as the last row shows with both permissions given.
    const TCase cases[] = {
        {"the player's tank", true, 0, false, 0, 0, true},
        {"an ally while gold is needed", false, 0, false, 2, 0, true},
        {"an ally when none is needed", false, 0, false, 0, 0, false},
        {"an enemy", false, 1, false, 2, 0, false},
        {"an enemy when every team carries", false, 1, true, 0, 0, true},
        {"a full load", true, 0, true, 2, 1, false},
    };
    for (const TCase& c : cases) {
        TWorldFixture world(kOpen);
        TGra& game = world.Game();
        game.Stage->AnyTeamCarriesGold = c.anyTeam;
        game.Stage->GoldNeeded = c.needed;
        TCzolg* tank = ReadyTank(3, 3, c.team);
        // A capacity of one makes a single unit a full load.
        tank->LoadCapacity = 1;
        tank->Gold = c.gold;
        tank->HasPath = true;
        if (c.playersTank)
            game.Player->Tank = tank;

        EXPECT_EQ(tank->PickGold(), c.picked) << c.name;
        // The return value and the cargo must agree: a refusal adds nothing.
        EXPECT_EQ(tank->Gold, c.gold + (c.picked ? 1 : 0)) << c.name;
        // A computer-driven tank that took gold plans its way anew.
        EXPECT_EQ(tank->HasPath, !(c.picked && !c.playersTank)) << c.name;
    }
}

TEST(TankCombat, RepairsAndGrenadesStopAtTheirLimits)
{
    TWorldFixture world(kOpen);
    TCzolg* tank = ReadyTank(3, 3, 0);
    tank->MaxStrength = 100;
    tank->Strength = 90;
    // 90 + 25 would be 115, so the repair is cut off at MaxStrength.
    tank->Repair(25);
    EXPECT_EQ(tank->Strength, 100);
    tank->Grenades = 7;
    // 7 + 5 would be 12, but a tank holds at most nine grenades.
    tank->AddGrenades(5);
    EXPECT_EQ(tank->Grenades, 9);
}
