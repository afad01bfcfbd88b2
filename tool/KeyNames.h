// The configuration tool's texts and the names it shows for keys.
#pragma once

#include "KeyDefaults.h" // ActionNames, shared with the game

#include <string>

// Main window.
inline constexpr const char* sCaption = "Zarvok - configuration";
inline constexpr const char* sPageGraphics = "Graphics";
inline constexpr const char* sPageSound = "Sound";
inline constexpr const char* sPageOther = "Other";
inline constexpr const char* sPageKeys = "Keys";
inline constexpr const char* sFullscreen = "Fullscreen";
inline constexpr const char* sFullscreenHint = "Frequency and bpp doesn't matter in windowed mode";
inline constexpr const char* sNoSound = "No sound";
inline constexpr const char* sDirectsound = "Directsound";
inline constexpr const char* sSoundVolume = "Sound volume";
inline constexpr const char* sMusicVolume = "Music volume";
inline constexpr const char* sRememberProfile = "Remember last selected profile and don't ask";
inline constexpr const char* sAutoResume = "Auto-resume game when window gets focus";
inline constexpr const char* sRestoreDefaultKeys = "Restore default keys";
inline constexpr const char* sColumnAction = "Action";
inline constexpr const char* sColumnKey = "Key";
inline constexpr const char* sColumnAltKey = "Alt. key";
inline constexpr const char* sSaveAndExit = "Save and exit";
inline constexpr const char* sCancel = "Cancel";

// Key-capture dialog.
inline constexpr const char* sPressKey = "Press a key for this action.";
inline constexpr const char* sNone = "None";

// Shown for an action without a key.
inline constexpr const char* sNoKey = "<none>";

// The English name of a DirectInput scan code, as the keyboard component
// names it: "Space", "num8", "Arrow Up"... A code without a name shows as
// "#" followed by the code.
std::string ScanCodeName(int code);
