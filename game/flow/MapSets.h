// The map sets the title menu offers: every level-set file in "Levels\" and,
// last, the built-in set of generated stages; and the known profile names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TStageOffset {
    int64_t Offset = 0;  // position of the stage's marker in the file
    std::string Title;   // the raw description that follows the marker
};

using TOffsetyEtapow = std::vector<TStageOffset>;

struct TMapSet {
    std::string Name;    // base name of the file; empty for the random set
    std::string Ext;     // extension without the dot; empty for the random set
    std::string Caption; // shown by the title menu
    int32_t LevelCount = 0;
    TOffsetyEtapow Stages;
};

extern std::vector<TMapSet> MapSets;
// The set at an index of the list, nullptr for an index outside it.
const TMapSet* MapSetAt(int32_t index);
// Profile file base names, UTF-8 as on disk; only names the game's code
// page can show.
extern std::vector<std::string> ProfileNames;

// A name that could be a file name where the game comes from and that the
// game's "\"-separated paths would not split; the lists leave others out.
bool IsPlainName(const std::string& name);

void BuildMapSetList();
void AddMapSets(const std::string& ext);
void BuildProfileList();
void AddProfileNames(const std::string& ext);
