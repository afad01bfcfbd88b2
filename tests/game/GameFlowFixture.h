// A whole running game driven as the main loop drives it: a scripted
// keyboard, the random map set only, a fresh profile, and one call per tick
// of what the process step does (keyboard, then the screen in charge).
//
// The fixture owns the globals a game reaches (Gra, InfoScreen, Profil,
// MapSets, Config, the action keyboard) and leaves them empty again. It runs
// in a temporary folder: a freed game saves the settings.
#pragma once

#include "Camera.h"
#include "Captions.h"
#include "NumericRules.h"
#include "Game.h"
#include "Globals.h"
#include "InfoScreen.h"
#include "Item.h"
#include "KeyBindings.h"
#include "MainLoop.h"
#include "Map.h"
#include "MapSets.h"
#include "Particle.h"
#include "Player.h"
#include "PowerInput.h"
#include "Profile.h"
#include "Projectile.h"
#include "SettingsStore.h"
#include "Tank.h"
#include "TitleScreen.h"
#include "support/ScriptedKeyboard.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <memory>

// The profile a new player gets, without a profile file: the first map set
// from level 1, tech level 6.
inline void NewPlayerProfile()
{
    Profil = std::make_unique<TProfil>();
    Profil->MapSetIndex = 0;
    Profil->MaxLevel = 1;
    Profil->StartingLevel = 1;
    Profil->TechLevel = 6;
}

// Frees the running game, if any, without ending it. Destructors of world
// objects look for the game through Gra: they must find none meanwhile.
inline void FreeGame()
{
    TGra* game = Gra;
    Gra = nullptr;
    delete game;
}

class TGameFlowFixture {
public:
    TTempFolder Scratch;
    TScriptedKeyboard Keyboard;
    TPowerInput Input;

    TGameFlowFixture()
    {
        Config.reset();
        Winieta.reset();
        InfoScreen.reset();
        Gra = nullptr;
        SetDefaultKeys();
        Input.Initialize(&Keyboard);
        SetActionKeyboard(&Input);
        MapSets.clear();
        MapSets.push_back(TMapSet{"", "", "[RANDOM LEVELS]", 999, {}});
        NewPlayerProfile();
    }

    ~TGameFlowFixture()
    {
        FreeGame();
        Winieta.reset();
        InfoScreen.reset();
        Profil.reset();
        MapSets.clear();
        Config.reset();
        SetActionKeyboard(nullptr);
    }

    TGameFlowFixture(const TGameFlowFixture&) = delete;
    TGameFlowFixture& operator=(const TGameFlowFixture&) = delete;

    // A new game as the title menu starts it, at the given level of the
    // random set; the first stage is then made again from a fixed seed so
    // the game does not depend on the clock.
    TGra& StartGameAt(int32_t level, uint32_t seed = 1)
    {
        FreeGame();
        Profil->StartingLevel = level;
        Gra = new TGra();
        Gra->Map = std::make_unique<Tmapa>();
        Gra->StartGame(Gra->Map.get(), Profil->GetMapSetFileName());
        // A generated map keeps some values of the cells it is made over, and
        // the generator reads stage rules the clock-seeded stage left, so the
        // stage is made again on a new map with new rules, as a game's first.
        Gra->Tanks.Clear();
        Gra->Projectiles.Clear();
        Gra->Items.Clear();
        Gra->Particles.Clear();
        Gra->Map = std::make_unique<Tmapa>();
        Gra->Stage = std::make_unique<TEtap>();
        RandSeed = seed;
        TankIdCounter = 0;
        Gra->LoadLevel(Gra->Map.get(), "");
        return *Gra;
    }

    // One process step with the keys as they are held now.
    void Tick()
    {
        Input.Update();
        ProcessScreens();
        FrameCounter = AddWrap(FrameCounter, 1);
    }

    void Ticks(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Tick();
    }

    void Hold(int action, bool down) { Keyboard.Held[static_cast<size_t>(KeyBindings[0][action])] = down; }

    // One step with the action's key down, released before the next.
    void Press(int action)
    {
        Hold(action, true);
        Tick();
        Hold(action, false);
    }
};
