#include "MapSets.h"

#include "Cp1250.h"
#include "LevelSetFile.h"
#include "Paths.h"
#include "Profile.h"
#include "TextLayout.h"

#include <filesystem>
#include <string_view>
#include <system_error>

std::vector<TMapSet> MapSets;
std::vector<std::string> ProfileNames;

bool IsPlainName(const std::string& name)
{
    if (name.empty())
        return false;
    for (const char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 32 || b == 127 || std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos)
            return false;
    }
    return true;
}

namespace {

constexpr char kRandomSetCaption[] = "[RANDOM LEVELS]";
constexpr int32_t kRandomSetLevels = 999;

std::string UpperAscii(std::string s)
{
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

// The list order: names compared in upper case; names that differ only in
// case (possible here, not where the game comes from) by their bytes.
bool ListsBefore(const std::string& a, const std::string& b)
{
    const std::string ua = UpperAscii(a);
    const std::string ub = UpperAscii(b);
    return ua != ub ? ua < ub : a < b;
}

// Base names of the regular files of a folder (written the game's way) whose
// names end in "." + ext exactly, skipping files of 0 or 1 byte, in the
// order the folder gives them.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& ext)
{
    std::vector<std::string> names;
    const std::string suffix = "." + ext;
    std::error_code ec;
    std::filesystem::directory_iterator it(ResolvePath(folder), ec);
    if (ec)
        return names;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string file = entry.path().filename().string();
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string name = file.substr(0, file.size() - suffix.size());
        if (!IsPlainName(name))
            continue;
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) || entryError)
            continue;
        const std::uintmax_t size = entry.file_size(entryError);
        if (entryError || size <= 1)
            continue;
        names.push_back(name);
    }
    return names;
}

template <typename T, typename NameOf>
size_t InsertionPoint(const std::vector<T>& list, const std::string& name, NameOf nameOf)
{
    size_t i = 0;
    while (i < list.size() && ListsBefore(nameOf(list[i]), name))
        ++i;
    return i;
}

} // namespace

const TMapSet* MapSetAt(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= MapSets.size())
        return nullptr;
    return &MapSets[static_cast<size_t>(index)];
}

void BuildMapSetList()
{
    MapSets.clear();
    AddMapSets("zrvkmap");
    TMapSet random;
    random.Caption = kRandomSetCaption;
    random.LevelCount = kRandomSetLevels;
    MapSets.push_back(std::move(random));
}

void AddMapSets(const std::string& ext)
{
    for (const std::string& name : FindFiles("Levels", ext)) {
        // The player's progress in a set is found again by its name: a set
        // whose name the profile would not give back is not offered.
        if (!ProfileKeepsMapSetName(name))
            continue;
        const size_t at = InsertionPoint(MapSets, name, [](const TMapSet& set) { return set.Name; });
        TMapSet set;
        set.Name = name;
        set.Ext = ext;
        // The caption is drawn in the game's code page; the name stays as
        // the folder spells it, since it finds the file again.
        set.Caption = ShownInCp1250(name);
        set.LevelCount = CountLevelsInSet("Levels\\" + name + "." + ext, set.Stages);
        for (TStageOffset& stage : set.Stages) {
            std::string title = WordWrap(stage.Title, 44, 1);
            const size_t lineEnd = title.find('\r');
            if (lineEnd != std::string::npos)
                title.erase(lineEnd);
            stage.Title = std::move(title);
        }
        MapSets.insert(MapSets.begin() + static_cast<std::ptrdiff_t>(at), std::move(set));
    }
}

void BuildProfileList()
{
    ProfileNames.clear();
    AddProfileNames("zrvkprof");
}

void AddProfileNames(const std::string& ext)
{
    for (const std::string& name : FindFiles("Profiles", ext)) {
        // Profile names are UTF-8 on disk; one the game could not show in its
        // own code page is not offered.
        std::string shown;
        if (!Utf8ToCp1250(name, shown))
            continue;
        const size_t at = InsertionPoint(ProfileNames, name, [](const std::string& s) { return s; });
        ProfileNames.insert(ProfileNames.begin() + static_cast<std::ptrdiff_t>(at), name);
    }
}
