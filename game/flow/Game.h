// The running game: one game from the title menu's start item to its end.
// Owns the map, the player, the camera, the stage rules and the four object
// lists. World code reaches it through the global Gra.
//
// The class is spread over files by concern: Game.cpp (start, stage loading,
// the world step, spawning), StageRules.cpp (objectives, stage end, commit),
// Camera.cpp and SceneDrawing.cpp (camera and scene), Captions.cpp (captions,
// panels, heads-up display).
#pragma once

#include "ObjectList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Tmapa;
class TCzolg;
class TPocisk;
class TPrzedmiot;
class TParticle;
class TGracz;
class TWidok;
class TInfo;
class TGameInfoScreen;
class TScoreInfo;
class TScreenInfo;

struct TTeamColour {
    double Colour[3] = {0, 0, 0};
    double Light[3] = {0, 0, 0};
};

struct TStageLight {
    double Position[3] = {0, 0, 0}; // X and Z in map cells, Y the height
    double Direction[3] = {0, 0, 0};
    float Colour[3] = {0, 0, 0};
};

// Rules and runtime state of the stage being played; one per game, filled
// anew at every stage load.
class TEtap {
public:
    std::string Description;
    std::string WrappedDescription;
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
    bool GoldMission = false;
    int32_t MaxItems = 0;
    bool DefendBuildings = false;
    bool DestroyBuildings = false;
    int32_t Kills = 0;
    bool Finished = false;
    bool Resolved = false;
    bool Success = false;
    int32_t EndCountdown = 0;
    int32_t TeamCount = 0;
    std::vector<TTeamColour> TeamColours;
    std::vector<TStageLight> Lights;
    float Ambient[3] = {0, 0, 0};

    // Team colour of a team index, a neutral grey for an unknown team.
    const TTeamColour& TeamColour(int32_t team) const;
};

class TGra {
public:
    int32_t StageStartScore = 0;
    std::unique_ptr<TGracz> Player;
    std::unique_ptr<TWidok> View;
    std::unique_ptr<TEtap> Stage;
    bool InMenu = false;
    std::unique_ptr<Tmapa> Map;
    TObjectList<TCzolg> Tanks;
    TObjectList<TPocisk> Projectiles;
    TObjectList<TPrzedmiot> Items;
    TObjectList<TParticle> Particles;
    std::unique_ptr<TInfo> Info;
    std::unique_ptr<TGameInfoScreen> GameInfoScreen;
    std::unique_ptr<TScoreInfo> ScoreInfo;
    std::unique_ptr<TScreenInfo> ScreenInfo;
    int32_t Level = 0;
    int32_t Lives = 0;
    int32_t Score = 0;
    int32_t LevelCount = 0;
    bool Ended = false;

    TGra();
    ~TGra();

    // Start, stage loading and the world step. A stage from a set that
    // cannot be loaded (the file gone, cut short or holding no such stage)
    // or cannot be played (no base for the player's tank, or nothing left to
    // win of what its author asked) is reported in a message box and gives
    // false; the game must then not go on, since such a stage would be won
    // without a shot or never be decided.
    bool StartGame(Tmapa* map, const std::string& setFileName);
    bool LoadLevel(Tmapa* map, const std::string& fileName);
    void PickTeamColours();
    void DeriveTeamColours();
    void UpdateWorld();
    void Update();
    bool IsGameOver() const;

    // Stage rules and objectives.
    void SetRandomStageRules(int32_t level);
    int32_t RandomAllowedWeapon();
    int32_t RandomAllowedModel();
    bool KillTargetMet() const;
    bool KillTargetImpossible() const;
    bool GoldTargetMet() const;
    bool GoldTargetImpossible() const;
    // Intact buildings of the other teams of the stage that can still be
    // destroyed, and all intact buildings of the player's.
    int32_t EnemyBuildingCount(const Tmapa* map) const;
    int32_t OwnBuildingCount(const Tmapa* map) const;
    bool EnemyBuildingsDestroyed(const Tmapa* map) const;
    bool OwnBuildingsLost(const Tmapa* map) const;
    // Drops the objectives the loaded stage can never meet and lowers the
    // kills and gold asked to what the stage can give.
    void SwitchOffObjectivesOutOfReach(const Tmapa* map);
    // Kills, gold or buildings to destroy: what a stage is won by.
    bool HasObjectiveToWin() const;
    // A base of the player's team where the player's tank can appear.
    bool HasPlayerBase(const Tmapa* map) const;
    void CheckStageEnd();
    void CommitStageResult();
    void Finish();

    // Camera and scene.
    void UpdateCamera();
    void Draw(); // drawing library

    // Captions and panels.
    void ShowMessage(const std::string& text, int32_t ticks);
    void Pause(bool autoPause);
    void Unpause();
    bool IsAutoPaused() const;
};

// The running game, or nullptr between games. The main loop sets it to
// nullptr before it frees the game, so destructors of world objects that look
// for the game find none.
extern TGra* Gra;

// Puts an item of the kind on a random free cell of the running game's map
// (up to 5 tries), counted against the stage's gold and with its sound.
void PlaceRandomItem(int32_t kind);
