// The title menu: cursor, pages, the tank configuration, the volumes, and
// starting or resuming a game.
#include "TitleScreen.h"

#include "NumericRules.h"
#include "Game.h"
#include "Globals.h"
#include "KeyBindings.h"
#include "Map.h"
#include "MapSets.h"
#include "MusicPlayer.h"
#include "Profile.h"
#include "SettingsStore.h"
#include "SoundEffects.h"
#include "WorldBase.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<TWinieta> Winieta;
std::function<void()> CloseMainForm;

const char* const IntroTrack = "data\\01-Velnari-Intro.ogg";

const std::array<std::pair<const char*, const char*>, 7> Credits = {{
    {"", ""},
    {"A GAME BY", "THE ZARVOK TEAM"},
    {"MUSIC BY", "THE ZARVOK SYNTHESIZER"},
    {"MORE MUSIC FROM THE SAME MACHINE", "BUILT FRESH WITH EVERY COPY OF THE GAME"},
    {"GRAPHICS BY", "THE ZARVOK TEAM"},
    {"(C) 2026", "THE ZARVOK TEAM"},
    {"VISIT MY WEBSITE", "ZARVOK.INVALID"},
}};

namespace {

int32_t SelectedLevelCount()
{
    const TMapSet* set = Profil ? MapSetAt(Profil->MapSetIndex) : nullptr;
    return set ? set->LevelCount : 0;
}

// Steps a volume of group "Sound" by Delta within 0..25 and applies it.
void StepVolume(const char* key, int32_t delta)
{
    if (!Config)
        return;
    int32_t volume = Config->ReadInteger("Sound", key, 25);
    volume = std::clamp(SaturatingAdd(volume, delta), 0, 25);
    Config->WriteInteger("Sound", key, volume);
    ApplyVolumes();
}

} // namespace

bool ProfileCanStart()
{
    if (!Profil)
        return false;
    const int64_t experience = Profil->Experience;
    return TechLevelCost(Profil->TechLevel) <= experience && WeaponRow(Profil->Weapon).Price <= experience &&
           TankKindRow(Profil->Model).Price <= experience;
}

void ClampStartingLevel()
{
    if (!Profil)
        return;
    const int32_t levelCount = SelectedLevelCount();
    if (levelCount < Profil->StartingLevel)
        Profil->StartingLevel = levelCount;
    if (Profil->MaxLevel < Profil->StartingLevel)
        Profil->StartingLevel = Profil->MaxLevel;
    if (Profil->StartingLevel < 1)
        Profil->StartingLevel = 1;
}

std::string VolumeBar(int32_t volume)
{
    std::string bar;
    for (int32_t i = 1; i <= 20; ++i)
        bar += volume >= i * 25.0 / 21.0 ? '#' : '-';
    return bar;
}

TWinieta::TWinieta()
{
    Cursor = miStart;
    Page = mpMain;
    Reset(false);
}

void TWinieta::Reset(bool playIntro)
{
    ResetListener();
    CreditTicks = 0;
    CreditPage = 0;
    if (playIntro && OggPlayer) {
        OggPlayer->StopAndClear();
        OggPlayer->Add(IntroTrack);
        OggPlayer->Play();
        ApplyVolumes();
    }
}

int32_t TWinieta::CreditDuration() const
{
    const auto& page = Credits[static_cast<size_t>(std::clamp(CreditPage, 0, 6))];
    return 3 * static_cast<int32_t>(std::strlen(page.first) + std::strlen(page.second)) + 230;
}

void TWinieta::Update()
{
    CanStart = ProfileCanStart();
    LastItem = MenuLastItem[Page == mpOptions ? 1 : 0];

    if (IsActionKeyPressed(gaUp)) {
        --Cursor;
        if (Cursor < 0)
            Cursor = LastItem;
    }
    if (IsActionKeyPressed(gaDown)) {
        ++Cursor;
        if (Cursor > LastItem)
            Cursor = 0;
    }

    if (Page == mpMain)
        UpdateMainPage();
    else if (Page == mpOptions)
        UpdateOptionsPage();

    ++CreditTicks;
    if (CreditTicks >= CreditDuration()) {
        CreditTicks = 0;
        ++CreditPage;
        if (CreditPage > 6)
            CreditPage = 0;
    }
}

void TWinieta::StartNewGame()
{
    Gra = new TGra();
    Gra->Map = std::make_unique<Tmapa>();
    Gra->StartGame(Gra->Map.get(), Profil->GetMapSetFileName());
}

void TWinieta::UpdateMainPage()
{
    if (!Profil)
        return;
    TProfil& profile = *Profil;

    if (IsActionKeyPressed(gaShoot)) {
        switch (Cursor) {
        case miStart:
            if (CanStart) {
                if (!Gra)
                    StartNewGame();
                else
                    Gra->InMenu = false;
            }
            break;
        case miOptions:
            Page = mpOptions;
            Cursor = oiSoundVolume;
            break;
        case miExit:
            if (!Gra) {
                if (CloseMainForm)
                    CloseMainForm();
            } else {
                Gra->Ended = true;
                Gra->InMenu = false;
                Reset(true);
                Cursor = miStart;
            }
            break;
        default:
            break;
        }
    }

    const int32_t setCount = static_cast<int32_t>(MapSets.size());
    if (IsActionKeyPressed(gaRight)) {
        switch (Cursor) {
        case miMapSet:
            if (!Gra && setCount > 0) {
                profile.SetMapSet(profile.MapSetIndex + 1 >= setCount ? 0 : profile.MapSetIndex + 1);
                ClampStartingLevel();
            }
            break;
        case miStart:
            if (!Gra) {
                profile.StartingLevel = SaturatingAdd(profile.StartingLevel, 1);
                if (profile.StartingLevel > profile.MaxLevel)
                    profile.StartingLevel = 1;
                else if (profile.StartingLevel > SelectedLevelCount())
                    profile.StartingLevel = 1;
            }
            break;
        case miTankModel:
            profile.Model = profile.Model + 1 > 4 ? 0 : profile.Model + 1;
            break;
        case miWeaponType:
            profile.Weapon = profile.Weapon + 1 > 3 ? 0 : profile.Weapon + 1;
            break;
        case miTechLevel:
            profile.TechLevel = profile.TechLevel + 1 > 17 ? 6 : profile.TechLevel + 1;
            break;
        default:
            break;
        }
    }
    if (IsActionKeyPressed(gaLeft)) {
        switch (Cursor) {
        case miMapSet:
            if (!Gra && setCount > 0) {
                profile.SetMapSet(profile.MapSetIndex - 1 < 0 ? setCount - 1 : profile.MapSetIndex - 1);
                ClampStartingLevel();
            }
            break;
        case miStart:
            if (!Gra) {
                profile.StartingLevel = SaturatingAdd(profile.StartingLevel, -1);
                if (profile.StartingLevel < 1) {
                    profile.StartingLevel = profile.MaxLevel;
                    ClampStartingLevel();
                }
            }
            break;
        case miTankModel:
            profile.Model = profile.Model - 1 < 0 ? 4 : profile.Model - 1;
            break;
        case miWeaponType:
            profile.Weapon = profile.Weapon - 1 < 0 ? 3 : profile.Weapon - 1;
            break;
        case miTechLevel:
            profile.TechLevel = profile.TechLevel - 1 < 6 ? 17 : profile.TechLevel - 1;
            break;
        default:
            break;
        }
    }
}

void TWinieta::UpdateOptionsPage()
{
    if (IsActionKeyPressed(gaShoot) && Cursor == oiReturnToMenu) {
        Page = mpMain;
        Cursor = miOptions;
    }
    if (IsActionKeyPressed(gaRight)) {
        if (Cursor == oiSoundVolume) {
            StepVolume("SoundVolume", 2);
            PlaySample(sndMenu, false, 0, 0, 0, 0);
        } else if (Cursor == oiMusicVolume) {
            StepVolume("MusicVolume", 2);
        }
    }
    if (IsActionKeyPressed(gaLeft)) {
        if (Cursor == oiSoundVolume) {
            StepVolume("SoundVolume", -2);
            PlaySample(sndMenu, false, 0, 0, 0, 0);
        } else if (Cursor == oiMusicVolume) {
            StepVolume("MusicVolume", -2);
        }
    }
}
