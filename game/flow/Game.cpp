// The running game: start, stage loading, team colours, the world step with
// its spawning, and the process step that moves from stage to stage.
#include "Game.h"

#include "Camera.h"
#include "Captions.h"
#include "ColorMath.h"
#include "Cp1250.h"
#include "NumericRules.h"
#include "Globals.h"
#include "InfoScreen.h"
#include "Item.h"
#include "KeyBindings.h"
#include "LevelSetFile.h"
#include "Map.h"
#include "MapSets.h"
#include "MessageBox.h"
#include "MusicPlayer.h"
#include "Paths.h"
#include "Particle.h"
#include "Player.h"
#include "Profile.h"
#include "Projectile.h"
#include "Tank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

TGra* Gra = nullptr;

namespace {

const char* const GameTracks[] = {
    "data\\02-Velnari-Black Noise.ogg",
    "data\\04-Velnari-Flight to nowhere.ogg",
    "data\\05-Velnari-Operation Number 13.ogg",
    "data\\07-Velnari-Running for is...ogg",
    "data\\08-Velnari-Tears of the east.ogg",
};

// The colour of a team the stage does not know: its base colour and the
// light derived from it, as DeriveTeamColours would give.
const TTeamColour NeutralTeamColour{{0.25, 0.25, 0.25}, {0.75, 0.75, 0.75}};

// The cells where the player's tank and computer tanks appear, and where
// random items are put: passable on the ground, free of tanks, mines blocking.
bool IsFreeGroundCell(const Tmapa* map, int32_t x, int32_t y)
{
    return map->IsPassable(x, y, false, true, false, true);
}

// Names the set's file as it lies on disk, in the game's code page.
// `fault` ends the sentence: "cannot be loaded", "cannot be played".
void ReportBadStage(const std::string& fileName, int32_t level, const char* fault)
{
    ShowMessageBox("Error",
                   "Level " + std::to_string(level) + " of the map set \"" + ShownInCp1250(ResolvePath(fileName)) +
                       "\" " + fault + ".",
                   TMsgButtons::Ok, TMsgIcon::Exclamation);
}

void ClearObjectLists(TGra& game)
{
    game.Tanks.Clear();
    game.Projectiles.Clear();
    game.Items.Clear();
    game.Particles.Clear();
}

} // namespace

const TTeamColour& TEtap::TeamColour(int32_t team) const
{
    if (team < 0 || team >= static_cast<int32_t>(TeamColours.size()))
        return NeutralTeamColour;
    return TeamColours[static_cast<size_t>(team)];
}

TGra::TGra()
    : Player(std::make_unique<TGracz>()),
      View(std::make_unique<TWidok>()),
      Stage(std::make_unique<TEtap>()),
      ScoreInfo(std::make_unique<TScoreInfo>(73.0, 177.0)),
      ScreenInfo(std::make_unique<TScreenInfo>())
{
}

TGra::~TGra()
{
    // Lists first, while the player, the stage and the map still exist for
    // whatever an entry's destructor looks at.
    ClearObjectLists(*this);
    GameInfoScreen.reset();
    ScoreInfo.reset();
    ScreenInfo.reset();
    Info.reset();
    Player.reset();
    View.reset();
    Stage.reset();
    Map.reset();
    SaveAll();
}

bool TGra::StartGame(Tmapa* map, const std::string& setFileName)
{
    Randomize();
    TankIdCounter = 0;
    ClearObjectLists(*this);

    Lives = 3;
    Level = Profil ? Profil->StartingLevel : 1;
    Score = 0;
    InfoScreen = std::make_unique<TInfoScreen>(isNextLevel);

    const TMapSet* set = MapSetAt(Profil ? Profil->MapSetIndex : 0);
    LevelCount = set ? set->LevelCount : 0;

    if (!LoadLevel(map, LevelPath(setFileName))) {
        InfoScreen.reset();
        return false;
    }

    if (OggPlayer) {
        OggPlayer->StopAndClear();
        for (const char* track : GameTracks)
            OggPlayer->Add(track);
        OggPlayer->Shuffle = true;
        OggPlayer->Play();
    }
    InMenu = false;
    return true;
}

bool TGra::LoadLevel(Tmapa* map, const std::string& fileName)
{
    TEtap& stage = *Stage;
    const bool generated = fileName.empty();

    if (generated) {
        stage.Boss = Level % 5 == 0;
        stage.ReturnToBase = true;
        SetRandomStageRules(Level);
        if (stage.Boss)
            stage.TeamCount = 2;
        else
            stage.TeamCount = Random(3) + 2;
        stage.TeamColours.assign(static_cast<size_t>(stage.TeamCount), TTeamColour{});
        for (float& channel : stage.Ambient)
            channel = static_cast<float>(RandomReal() * 0.4 + 0.4);
        PickTeamColours();
    }

    stage.Finished = false;
    stage.Resolved = false;
    stage.EndCountdown = 0;
    stage.Success = false;
    stage.Kills = 0;

    if (!generated) {
        bool read = false;
        try {
            read = LoadLevelFromSet(fileName, Level, map, this);
        } catch (...) {
            // The set has gone since start-up: reported below like a stage
            // missing from it.
        }
        if (!read) {
            ReportBadStage(fileName, Level, "cannot be loaded");
            return false;
        }
        // A stage of a file asks what its author wrote, which the map may
        // not give. With nothing left to win it would be won unplayed, and
        // with nowhere for the player's tank to appear never decided.
        const bool askedToWin = HasObjectiveToWin();
        SwitchOffObjectivesOutOfReach(map);
        if ((askedToWin && !HasObjectiveToWin()) || !HasPlayerBase(map)) {
            ReportBadStage(fileName, Level, "cannot be played");
            return false;
        }
    } else {
        map->Generate();
        if (stage.Boss) {
            stage.DefendBuildings = false;
            stage.DestroyBuildings = false;
            stage.GoldNeeded = 0;
            stage.GoldToPlace = 0;
            stage.MaxItems = 5;
            stage.AnyTeamCarriesGold = false;
            stage.MaxAlliesAlive = 0;
            const int32_t kills = Random(3) + 1;
            stage.KillsNeeded = kills;
            stage.EnemiesToSpawn = kills;
            stage.AlliesToSpawn = 0;
            stage.MaxEnemiesAlive = Random(2) + 1;
            // A map without an enemy base sends no boss: the stage is then
            // played for the objectives of any other stage, and looks it.
            SwitchOffObjectivesOutOfReach(map);
            if (!stage.Boss)
                map->ChooseAbyssColour(false);
        }
        if (!stage.Boss) {
            do {
                stage.DefendBuildings = Random(2) == 1;
                stage.DestroyBuildings = Random(2) == 1;
                const int32_t gold = Random(10);
                stage.GoldNeeded = gold;
                stage.GoldToPlace = Random(6) + gold + 2;
                stage.MaxItems = Random(6) + 2;
                stage.AnyTeamCarriesGold = Random(2) == 1;
                stage.MaxAlliesAlive = Random(3);
                const int32_t kills = Random(10);
                stage.KillsNeeded = kills;
                stage.EnemiesToSpawn = Random(20) + kills + 1;
                stage.AlliesToSpawn = Random(10);
                stage.MaxEnemiesAlive = Random(3) + 1;
                // No objective about buildings or enemies the map did not give.
                SwitchOffObjectivesOutOfReach(map);
            } while (!stage.DefendBuildings && !stage.DestroyBuildings && stage.KillsNeeded == 0 &&
                     stage.GoldNeeded == 0);
        }

        const int32_t lightCount = Random(4);
        stage.Lights.assign(static_cast<size_t>(lightCount), TStageLight{});
        for (TStageLight& light : stage.Lights) {
            light.Position[0] = Random(map->Width);
            light.Position[2] = Random(map->Height);
            light.Position[1] = Random(6) + 7;
            light.Direction[0] = RandomReal() * 2.0 - 1.0;
            light.Direction[2] = RandomReal() * 2.0 - 1.0;
            light.Direction[1] = -0.6;
            // Dim lights are drawn again: a stage light is always bright.
            double r = 0.0, g = 0.0, b = 0.0;
            do {
                r = RandomReal();
                g = RandomReal();
                b = RandomReal();
            } while (r + g + b <= 1.0);
            light.Colour[0] = static_cast<float>(r);
            light.Colour[1] = static_cast<float>(g);
            light.Colour[2] = static_cast<float>(b);
        }
    }

    DeriveTeamColours();
    stage.GoldMission = stage.GoldNeeded > 0;
    View->Reset();
    GameInfoScreen = std::make_unique<TGameInfoScreen>(gikBriefing, false);
    ScoreInfo->Reset();
    ShowMessage("Level " + std::to_string(Level), 100);
    StageStartScore = Score;
    return true;
}

void TGra::PickTeamColours()
{
    std::vector<TTeamColour>& colours = Stage->TeamColours;
    const int32_t teams = std::min(Stage->TeamCount, static_cast<int32_t>(colours.size()));
    // Teams must be told apart: a colour too close to an earlier team's
    // throws the whole set away.
    int32_t i = 0;
    while (i < teams) {
        TTeamColour& team = colours[static_cast<size_t>(i)];
        for (double& channel : team.Colour)
            channel = RandomReal() * 0.5;
        bool tooClose = false;
        for (int32_t j = 0; j < i && !tooClose; ++j) {
            const TTeamColour& other = colours[static_cast<size_t>(j)];
            tooClose = std::fabs(team.Colour[0] - other.Colour[0]) <= 0.2 &&
                       std::fabs(team.Colour[1] - other.Colour[1]) <= 0.2 &&
                       std::fabs(team.Colour[2] - other.Colour[2]) <= 0.2;
        }
        i = tooClose ? 0 : i + 1;
    }
}

void TGra::DeriveTeamColours()
{
    for (TTeamColour& team : Stage->TeamColours)
        AddClampColor(team.Light[0], team.Light[1], team.Light[2], team.Colour[0], team.Colour[1], team.Colour[2],
                      0.5);
}

void PlaceRandomItem(int32_t kind)
{
    if (!Gra || !Gra->Map)
        return;
    Tmapa* map = Gra->Map.get();
    for (int32_t attempt = 0; attempt < 5; ++attempt) {
        const int32_t x = Random(map->Width);
        const int32_t y = Random(map->Height);
        if (IsFreeGroundCell(map, x, y) && !ItemAt(x, y) && !TankAt(x, y)) {
            SpawnItem(x, y, kind, map, false, true);
            return;
        }
    }
}

namespace {

// Updates every entry of a list once; entries appended meanwhile are
// updated in the same pass, removed ones are freed right after their update.
template <typename T>
void UpdateList(TObjectList<T>& list)
{
    int32_t i = 0;
    while (i <= list.Count() - 1) {
        list[i]->Update();
        if (list[i]->Remove)
            list.Delete(i);
        else
            ++i;
    }
}

} // namespace

void TGra::UpdateWorld()
{
    // Without a tank to pass them on, the player's panel and exit keys are
    // read here, so no press is lost while waiting for the next tank.
    if (!Player->Tank)
        ControlPlayerTank();
    UpdateList(Tanks);
    UpdateList(Projectiles);
    UpdateList(Items);
    UpdateList(Particles);
    if (!Map)
        return;
    Tmapa* map = Map.get();
    map->Update();

    TEtap& stage = *Stage;
    const int32_t team = Player->Team;
    if (stage.EndCountdown == 0 && !stage.Finished) {
        if (!Player->Tank && Lives > 0) {
            for (int32_t attempt = 0; attempt < 10 && !Player->Tank; ++attempt) {
                const int32_t x = Random(map->Width);
                const int32_t y = Random(map->Height);
                if (map->GetObject(x, y) == moBase && map->GetObjectTeam(x, y) == team &&
                    IsFreeGroundCell(map, x, y))
                    CreatePlayerTank(x, y, map);
            }
        }

        if (Random(10) == 0) {
            const bool enemiesWanted =
                stage.EnemiesToSpawn > 0 && CountOtherTeamTanks(team, true) < stage.MaxEnemiesAlive;
            const bool alliesWanted = stage.AlliesToSpawn > 0 && CountTeamTanks(team, true) < stage.MaxAlliesAlive;
            if (enemiesWanted || alliesWanted) {
                for (int32_t attempt = 0; attempt < 5; ++attempt) {
                    const int32_t x = Random(map->Width);
                    const int32_t y = Random(map->Height);
                    if (map->GetObject(x, y) != moBase || !IsFreeGroundCell(map, x, y))
                        continue;
                    const int32_t owner = map->GetObjectTeam(x, y);
                    if (owner == team) {
                        if (stage.AlliesToSpawn <= 0 || CountTeamTanks(team, true) >= stage.MaxAlliesAlive)
                            continue;
                    } else if (stage.EnemiesToSpawn <= 0 ||
                               CountOtherTeamTanks(team, true) >= stage.MaxEnemiesAlive) {
                        continue;
                    }
                    // A file may give a tech range upside down: its tanks
                    // then all get the lowest level (the draw is still made).
                    const int64_t span = static_cast<int64_t>(stage.TechMax) - stage.TechMin + 1;
                    const int32_t levelDraw = Random(static_cast<int32_t>(std::min<int64_t>(span, INT32_MAX)));
                    const int32_t level = SaturatingAdd(levelDraw, stage.TechMin);
                    const int32_t weapon = RandomAllowedWeapon();
                    const int32_t kind = RandomAllowedModel();
                    if (CreateTank(x, y, level, weapon, kind, true, map, owner)) {
                        if (owner != team)
                            --stage.EnemiesToSpawn;
                        else
                            --stage.AlliesToSpawn;
                        break;
                    }
                }
            }
        }

        if (CountItemsExceptGold() < stage.MaxItems && Random(300) == 0) {
            const int32_t kind = Random(12);
            if (kind != ikGold)
                PlaceRandomItem(kind);
        }

        if (stage.GoldToPlace > 0 && CountGold(false) == 0 && Random(300) == 0)
            PlaceRandomItem(ikGold);

        if (stage.Boss && Items.Count() < stage.MaxItems && Random(50) == 0) {
            const int32_t kind = Random(2);
            PlaceRandomItem(kind);
        }
    }

    if (IsGameOver())
        ShowMessage("Game Over", 100);
}

void TGra::Update()
{
    // An open briefing or pause panel freezes everything but itself and the
    // camera's orbit.
    if (GameInfoScreen) {
        GameInfoScreen->Update();
        if (GameInfoScreen->Done)
            GameInfoScreen.reset();
        UpdateCamera();
        return;
    }

    ScoreInfo->Update();
    ScreenInfo->Update();
    UpdateWorld();
    CheckStageEnd();
    if (IsGameOver())
        Stage->Finished = false;
    UpdateCamera();
    if (Info) {
        Info->Update();
        if (Info->Done)
            Info.reset();
    }

    if (Stage->Finished) {
        const bool success = Stage->Success;
        if (Level < LevelCount || !success) {
            if (success)
                ++Level;
            InfoScreen = std::make_unique<TInfoScreen>(success ? isNextLevel : isRetryLevel);
            CommitStageResult();
            if (!LoadLevel(Map.get(), LevelPath(Profil ? Profil->GetMapSetFileName() : std::string()))) {
                // The stage just played is committed; the game ends here,
                // and its end adds nothing more.
                InfoScreen.reset();
                StageStartScore = Score;
                Ended = true;
                return;
            }
            InMenu = true;
        } else {
            ShowMessage("CONGRATULATIONS!", 100);
            if (IsActionKeyDown(gaShoot))
                Ended = true;
        }
    }

    if (IsGameOver() && IsActionKeyPressed(gaShoot))
        Ended = true;
    if (IsActionKeyPressed(gaPause))
        Pause(false);
}

bool TGra::IsGameOver() const { return !Player->Tank && Lives <= 0; }
