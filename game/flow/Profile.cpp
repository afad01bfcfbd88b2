/*
 * Moves one player's progress between a settings store and the fields the game works on, with one
 * group of values per map set. Load replaces the store and then selects a set; SetMapSet writes
 * the fields back under the set being left before it reads those of the set being entered; Save
 * does the same write and then stores the file. MapSetIndex says which group the fields belong to,
 * so changing it alone would file the progress under another set.
 */
#include "Profile.h"

#include "Cp1250.h"
#include "MapSets.h"
#include "SettingsStore.h"
#include "WorldBase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<TProfil> Profil;

namespace {

constexpr char kProfileFolder[] = "Profiles\\";
constexpr char kProfileExt[] = ".zrvkprof";
constexpr char kPlayerGroup[] = "Player";
constexpr int32_t kTechLevelOffset = 6;
// The upper bound applies to the stored form, which is 6 lower than the field: a TechLevel of 9 is
// stored as 3.
constexpr int32_t kStoredTechLevelMax = kTechLevelMax - kTechLevelOffset;

std::string MapSetGroup(const std::string& setName) { return "MapSet_" + setName; }

// A stored value outside the tables it indexes reads as the default.
int32_t InRangeOr(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return value < low || value > high ? fallback : value;
}

} // namespace

bool ProfileKeepsMapSetName(const std::string& setName)
{
    // The name must survive in both places it is written: inside the group's name and as the value
    // of "MapSet".
    return TConfig::ReadsBack(MapSetGroup(setName), setName);
}

bool DeleteProfileFile(const std::string& name, std::string& error)
{
    // The very file the profile's store would load and save.
    const std::string path = TConfig(name + kProfileExt, kProfileFolder).FilePath();
    if (path.empty())
        return true;
    // A profile added in this run has no file yet. Asking the system to
    // remove it anyway would fail in a read-only folder before it looked.
    struct stat entry{};
    if (::lstat(path.c_str(), &entry) != 0 && errno == ENOENT)
        return true;
    // A link goes, never the file it leads to.
    if (::unlink(path.c_str()) == 0)
        return true;
    // Copied at once, since building the message below may itself change errno.
    const int reason = errno;
    if (reason == ENOENT)
        return true;
    error = "Cannot remove file \"" + path + "\": " + std::strerror(reason);
    return false;
}

TProfil::TProfil() = default;
TProfil::~TProfil() = default;

void TProfil::Load()
{
    Config.reset();
    Config = std::make_unique<TConfig>(Name + kProfileExt, kProfileFolder);
    Config->Load();
    // With a negative index, SetMapSet skips its write-back. Otherwise the fields still held from
    // the previous profile would go into the store just loaded.
    MapSetIndex = -1;
    if (Config->OptionExists(kPlayerGroup, "MapSet"))
        SelectMapSetByName(Config->ReadString(kPlayerGroup, "MapSet", ""));
    else
        SetMapSet(0);
}

void TProfil::Save()
{
    // Nothing was loaded: there is no profile to write to.
    if (!Config)
        return;
    SaveMapSetProgress();
    Config->WriteString(kPlayerGroup, "Name", ShownInCp1250(Name));
    Config->WriteString(kPlayerGroup, "MapSet", GetMapSetName());
    Config->Save();
}

std::string TProfil::GetMapSetName() const
{
    const TMapSet* set = MapSetAt(MapSetIndex);
    return set ? set->Name : std::string();
}

std::string TProfil::GetMapSetCaption() const
{
    const TMapSet* set = MapSetAt(MapSetIndex);
    return set ? set->Caption : std::string();
}

std::string TProfil::GetMapSetFileName() const
{
    const TMapSet* set = MapSetAt(MapSetIndex);
    if (!set || set->Name.empty())
        return {};
    return set->Name + "." + set->Ext;
}

void TProfil::SelectMapSetByName(const std::string& name)
{
    for (size_t i = 0; i < MapSets.size(); ++i) {
        if (MapSets[i].Name == name) {
            SetMapSet(static_cast<int32_t>(i));
            return;
        }
    }
    // A set that is no longer in the list falls back to the first entry.
    SetMapSet(0);
}

void TProfil::SaveMapSetProgress()
{
    if (!Config || MapSetIndex < 0)
        return;
    const std::string group = MapSetGroup(GetMapSetName());
    Config->WriteInt64(group, "Experience", Experience);
    Config->WriteInteger(group, "maxLevel", MaxLevel);
    Config->WriteInteger(group, "StartingLevel", StartingLevel);
    Config->WriteInteger(group, "Weapon", Weapon);
    Config->WriteInteger(group, "Model", Model);
    Config->WriteInteger(group, "TechLevel", TechLevel - kTechLevelOffset);
}

void TProfil::SetMapSet(int32_t index)
{
    // Must come before the index changes, because the group to write is found through the old
    // index. Selecting the current set again therefore keeps its progress.
    SaveMapSetProgress();
    MapSetIndex = index;
    const std::string group = MapSetGroup(GetMapSetName());
    // Without a store every value takes its default.
    const TConfig empty("", "");
    const TConfig& store = Config ? *Config : empty;
    Experience = store.ReadInt64(group, "Experience", 0);
    MaxLevel = std::max(store.ReadInteger(group, "maxLevel", 1), 1);
    StartingLevel = std::max(store.ReadInteger(group, "StartingLevel", 1), 1);
    Weapon = InRangeOr(store.ReadInteger(group, "Weapon", 0), 0, kWeaponCount - 1, 0);
    Model = InRangeOr(store.ReadInteger(group, "Model", 0), 0, kTankKindCount - 1, 0);
    // The range is tested before the offset is added: a stored 3 gives 9, while a stored -1 reads
    // as 0 and gives 6.
    TechLevel = InRangeOr(store.ReadInteger(group, "TechLevel", 0), 0, kStoredTechLevelMax, 0) + kTechLevelOffset;
}
