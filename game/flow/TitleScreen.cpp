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
#include <cmath>
#include <cstdio>
#include <cstring>

// Once per Update the menu refreshes whether the profile can start, moves the cursor and hands the
// input to the handler of the open page. That handler edits the shared Profil or the volumes in
// Config, starts or resumes the game in Gra, or switches the page. MenuLayout changes nothing: it
// turns the same state into overlay lines, with CanStart as the last Update left it. Whether Gra
// is null decides much of the behaviour: a waiting game turns "start" into "NEXT" and locks the
// map set and the starting level. A credits counter runs beside the menu on both pages.
std::unique_ptr<TWinieta> Winieta;
// Called by the Exit item while no game exists; left empty, that item does nothing.
std::function<void()> CloseMainForm;

const char* const IntroTrack = "data\\01-Velnari-Intro.ogg";

// The last index, 6, is also written out in CreditDuration and Update, so a change in the number
// of pages must be made there too.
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

// Gives 0 both without a profile and when its map set index finds no set, so callers must cope
// with a level count of zero.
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
    // The saturating sum keeps an extreme stored number from overflowing before the clamp. Steps
    // stop at the ends: 24 plus 2 gives 25, and 1 minus 2 gives 0.
    volume = std::clamp(SaturatingAdd(volume, delta), 0, 25);
    Config->WriteInteger("Sound", key, volume);
    ApplyVolumes();
}

constexpr uint8_t kAlignLeft = 0;

TOverlayText LeftAligned(std::string text, double x, double y, double size, double r, double g, double b)
{
    return OverlayLine(std::move(text), kAlignLeft, x, y, size, r, g, b);
}

// A menu text: white, or red while its choice is out of reach; the selected
// one pulses.
TOverlayText MenuText(int32_t cursor, int32_t index, std::string text, double x, double y, double size,
                      bool disabled)
{
    // p swings between -0.2 and 0.2, about once every 31 counts of FrameCounter. A selected white
    // text therefore moves between 0.6 and 1.0 in all three channels, which keeps every colour
    // within 0..1.
    const double p = 0.2 * std::sin(FrameCounter / 5.0);
    const bool selected = index == cursor;
    if (!disabled)
        return selected ? LeftAligned(std::move(text), x, y, size, 0.8 + p, 0.8 + p, 0.8 + p)
                        : LeftAligned(std::move(text), x, y, size, 1, 1, 1);
    return selected ? LeftAligned(std::move(text), x, y, size, 1, 0.2 + p, 0.1 + p / 2)
                    : LeftAligned(std::move(text), x, y, size, 1, 0, 0);
}

// The cursor mark has no colour of its own: it takes the one of the text
// printed before it.
TOverlayText CursorMark(const std::vector<TOverlayText>& lines, double y)
{
    // The list must not be empty here. Both pages add their last menu row just before the mark, so
    // the mark pulses only while that last row is selected.
    TOverlayText mark = lines.back();
    mark.Text = ">";
    mark.X = 40;
    mark.Y = y;
    mark.Size = 8;
    return mark;
}

// How much experience the choice still needs, beside its row; nothing once
// the experience reaches the price.
void AddPriceHint(std::vector<TOverlayText>& lines, int64_t price, int64_t experience, double y)
{
    if (price <= experience)
        return;
    lines.push_back(
        LeftAligned(FormatNumber("need exp. %lld", static_cast<long long>(price - experience)), 400, y, 5, 1, 0, 0));
}

// Reads Profil without a check; MenuLayout returns before this call when there is none.
void AddMainPage(std::vector<TOverlayText>& lines, int32_t cursor, bool canStart)
{
    const TProfil& profile = *Profil;
    const bool gameWaiting = Gra != nullptr;
    const int64_t experience = profile.Experience;
    const int64_t techPrice = TechLevelCost(profile.TechLevel);
    const int64_t weaponPrice = WeaponRow(profile.Weapon).Price;
    const int64_t modelPrice = TankKindRow(profile.Model).Price;

    AddPriceHint(lines, techPrice, experience, 62);
    // The stored tech level runs from 6 to 17 when stepped in the menu and is shown less 5, so the
    // player sees 1 to 12.
    lines.push_back(MenuText(cursor, miTechLevel, FormatNumber("tech level: %lld", profile.TechLevel - 5LL), 60, 62, 7,
                             techPrice > experience));
    AddPriceHint(lines, weaponPrice, experience, 80);
    lines.push_back(MenuText(cursor, miWeaponType, std::string("weapon type: ") + WeaponRow(profile.Weapon).Name, 60,
                             80, 7, weaponPrice > experience));
    AddPriceHint(lines, modelPrice, experience, 98);
    lines.push_back(MenuText(cursor, miTankModel, std::string("tank model: ") + TankKindRow(profile.Model).Name, 60,
                             98, 7, modelPrice > experience));
    // Red while a game waits, matching UpdateMainPage, which then refuses to change the set.
    lines.push_back(MenuText(cursor, miMapSet, "MAP SET: " + profile.GetMapSetCaption(), 60, 152, 7, gameWaiting));
    lines.push_back(MenuText(cursor, miStart, gameWaiting ? "NEXT" : "start", 60, 134, 10, !canStart));

    const TMapSet* set = MapSetAt(profile.MapSetIndex);
    char levelLine[128];
    std::snprintf(levelLine, sizeof levelLine, ": level %d (max:%d, total: %d)", profile.StartingLevel,
                  profile.MaxLevel, set ? set->LevelCount : 0);
    // This line and the stage title below carry miStart as their index, so they pulse together
    // with the start item although they are not items themselves.
    lines.push_back(MenuText(cursor, miStart, levelLine, gameWaiting ? 140 : 160, 134, 6, false));
    // Starting levels count from 1 and Stages from 0. The range is tested against the list itself,
    // so a level without a stage entry just shows no title.
    if (set && profile.StartingLevel >= 1 && profile.StartingLevel <= static_cast<int32_t>(set->Stages.size()))
        lines.push_back(MenuText(cursor, miStart, set->Stages[static_cast<size_t>(profile.StartingLevel - 1)].Title,
                                 160, 116, 5, false));

    lines.push_back(MenuText(cursor, miOptions, "options", 60, 44, 7, false));
    lines.push_back(MenuText(cursor, miExit, gameWaiting ? "Exit to title" : "Exit", 60, 26, 7, false));

    // The item rows run top down with a gap after the start item's stage
    // title line.
    const int32_t row = cursor <= miStart ? cursor : cursor + 1;
    // Row 2 would fall at 152 - 36 = 116, the height of the stage title, so later items skip it:
    // row 3 gives 152 - 54 = 98, the tank model line.
    lines.push_back(CursorMark(lines, 152 - 18.0 * row));
}

void AddOptionsPage(std::vector<TOverlayText>& lines, int32_t cursor)
{
    const int32_t sound = Config ? Config->ReadInteger("Sound", "SoundVolume", 25) : 25;
    const int32_t music = Config ? Config->ReadInteger("Sound", "MusicVolume", 25) : 25;
    lines.push_back(MenuText(cursor, oiSoundVolume, "SOUND VOLUME: " + VolumeBar(sound), 60, 150, 7, false));
    lines.push_back(MenuText(cursor, oiMusicVolume, "MUSIC VOLUME: " + VolumeBar(music), 60, 130, 7, false));
    lines.push_back(MenuText(cursor, oiReturnToMenu, "RETURN TO MENU", 60, 110, 7, false));
    // The factor must match the spacing of the rows above: 150, 130 and 110.
    lines.push_back(CursorMark(lines, 150 - 20.0 * cursor));
}

} // namespace

// Each price is compared with the whole experience, not with their sum, and nothing is spent.
// Experience 100 allows prices of 100, 80 and 60 together. The same three comparisons colour the
// rows in AddMainPage.
bool ProfileCanStart()
{
    if (!Profil)
        return false;
    const int64_t experience = Profil->Experience;
    return TechLevelCost(Profil->TechLevel) <= experience && WeaponRow(Profil->Weapon).Price <= experience &&
           TankKindRow(Profil->Model).Price <= experience;
}

// The floor of 1 must come last, because a missing or empty map set first pulls the level down to
// 0. With level 9, 7 levels and a maximum of 4, the result goes from 9 to 7 to 4.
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
    // A mark is filled for each full 25/21, about 1.19, of volume. Volume 12 fills 10 marks, 1
    // fills none, and both 24 and 25 fill all 20.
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

// Leaves Cursor and Page as they are; a caller that wants the menu back at its start item sets
// them itself.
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
    // Longer texts stay longer: three ticks per character on top of 230. The empty first page
    // lasts 230 ticks, while "A GAME BY" with "THE ZARVOK TEAM" has 24 characters and lasts 302.
    return 3 * static_cast<int32_t>(std::strlen(page.first) + std::strlen(page.second)) + 230;
}

std::vector<TOverlayText> TWinieta::MenuLayout() const
{
    std::vector<TOverlayText> lines;
    if (!Profil)
        return lines;
    if (Page == mpMain)
        AddMainPage(lines, Cursor, CanStart);
    else if (Page == mpOptions)
        AddOptionsPage(lines, Cursor);
    return lines;
}

void TWinieta::Update()
{
    // Taken before the input is handled, so a tank choice changed in this update affects CanStart
    // only from the next one.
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

    // The cursor has already moved, so a shoot press acts on the new row. The page is chosen once:
    // a switch made by one handler does not run the other in the same update.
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

// Needs a profile and no existing game, both checked by UpdateMainPage. Gra is a raw pointer, so
// overwriting a live game would leak it.
void TWinieta::StartNewGame()
{
    Gra = new TGra();
    Gra->Map = std::make_unique<Tmapa>();
    if (!Gra->StartGame(Gra->Map.get(), Profil->GetMapSetFileName())) {
        // Its first stage could not be loaded: the game never began and the
        // menu stays. Destructors of world objects must not find it.
        TGra* game = Gra;
        Gra = nullptr;
        delete game;
    }
}

void TWinieta::UpdateMainPage()
{
    if (!Profil)
        return;
    TProfil& profile = *Profil;

    if (IsActionKeyPressed(gaShoot)) {
        switch (Cursor) {
        case miStart:
            // CanStart guards resuming as well: a waiting game does not go on while the chosen
            // tank costs more than the experience.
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
                // The game is only marked as ended here, not deleted, so Gra stays set when this
                // handler returns.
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
                // The new set may have fewer levels than the one before, so the starting level has
                // to be fitted again after each change of set.
                ClampStartingLevel();
            }
            break;
        case miStart:
            if (!Gra) {
                profile.StartingLevel = SaturatingAdd(profile.StartingLevel, 1);
                // Stepping past either limit wraps to 1: with a maximum of 4 and 7 levels, 4 goes
                // to 5 and then to 1.
                if (profile.StartingLevel > profile.MaxLevel)
                    profile.StartingLevel = 1;
                else if (profile.StartingLevel > SelectedLevelCount())
                    profile.StartingLevel = 1;
            }
            break;
        case miTankModel:
            // The tank choices stay open while a game waits, and ones beyond the experience can be
            // selected too; they turn red and hold CanStart false.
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
                    // Wraps to the highest level reached, which may exceed the set: a maximum of 9
                    // in a set of 7 levels is clamped to 7.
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
        // Returns the cursor to the item that opened this page.
        Cursor = miOptions;
    }
    if (IsActionKeyPressed(gaRight)) {
        if (Cursor == oiSoundVolume) {
            StepVolume("SoundVolume", 2);
            // Played after the step has been stored and applied, so the player hears the new
            // volume.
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
