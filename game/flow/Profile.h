// The current player profile: its name and map set, and per map set the
// experience, the levels reached and the configured tank. Stored through its
// own settings store, one file per profile in "Profiles\".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TConfig;

class TProfil {
public:
    std::unique_ptr<TConfig> Config;
    int32_t MapSetIndex = 0;
    // The file's base name, UTF-8 as on disk (Utf8ToCp1250 for drawing).
    std::string Name;
    int64_t Experience = 0;
    int32_t MaxLevel = 0;
    int32_t StartingLevel = 0;
    int32_t Weapon = 0;
    int32_t Model = 0;
    int32_t TechLevel = 0; // 6..17 as the world uses it

    TProfil();
    ~TProfil();

    void Load();
    void Save();
    std::string GetMapSetName() const;
    std::string GetMapSetCaption() const;
    std::string GetMapSetFileName() const;
    void SelectMapSetByName(const std::string& name);
    void SaveMapSetProgress();
    void SetMapSet(int32_t index);
};

// The profile file gives back the set's name, and the name of its group of
// progress, exactly as written.
bool ProfileKeepsMapSetName(const std::string& setName);

// Removes the named profile's file for good, so that the profile is not
// listed again. True when no file of it is left, also when it never had one;
// otherwise false, with what went wrong and the system's reason in `error`.
bool DeleteProfileFile(const std::string& name, std::string& error);

// The one profile object, created by the loading step and kept until exit.
extern std::unique_ptr<TProfil> Profil;
