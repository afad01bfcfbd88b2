// The title screen: the game's menu, shown whenever no game runs and between
// two stages of a running game (the game has handed control to the menu).
#pragma once

#include "Captions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum TMenuPage : int32_t { mpMain = 0, mpOptions = 1 };

enum TMainItem : int32_t {
    miMapSet = 0,
    miStart = 1,
    miTankModel = 2,
    miWeaponType = 3,
    miTechLevel = 4,
    miOptions = 5,
    miExit = 6,
};

enum TOptionsItem : int32_t { oiSoundVolume = 0, oiMusicVolume = 1, oiReturnToMenu = 2 };

constexpr std::array<int32_t, 2> MenuLastItem = {6, 2};

// Seven pages of (heading, line); page 0 is a blank pause.
extern const std::array<std::pair<const char*, const char*>, 7> Credits;

// Where the credits are drawn in the 640 x 480 overlay: heading and line
// right-aligned at X, in letters of size 5. The wordmark fills the logo's
// width, so the credits stand above it, where a long line cannot run across
// it however the sheet waves.
struct TCreditsPlacement {
    double X, HeadingY, LineY, Size;
};
constexpr TCreditsPlacement CreditsPlacement = {620, 456, 441, 5};

extern const char* const IntroTrack;

class TWinieta {
public:
    int32_t Cursor = 0;
    int32_t LastItem = 0;
    int32_t Page = mpMain;
    bool CanStart = false;
    int32_t CreditPage = 0;
    int32_t CreditTicks = 0;

    TWinieta();

    void Reset(bool playIntro);
    void Update();
    int32_t CreditDuration() const;
    // The texts on the menu panel of the current page, in the order they are
    // printed: items, price hints and the cursor mark with their colours.
    std::vector<TOverlayText> MenuLayout() const;
    void Draw(); // drawing library

private:
    void UpdateMainPage();
    void UpdateOptionsPage();
    void StartNewGame();
};

// Limits the profile's starting level to the selected map set and to the
// highest level reached.
void ClampStartingLevel();

// The 20-character bar of a volume 0..25 on the options page.
std::string VolumeBar(int32_t volume);

// The profile's current tank, weapon and tech level are within its
// experience.
bool ProfileCanStart();

// The title screen, created by the loading step and kept until exit.
extern std::unique_ptr<TWinieta> Winieta;

// Closes the main form, which ends the program: installed by the main form.
extern std::function<void()> CloseMainForm;
