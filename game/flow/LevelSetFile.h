// Level-set files ("Levels\*.zrvkmap"): counting and titling their stages,
// positioning a stream at a stage, and reading one stage into the map, the
// world lists and the running game's stage rules.
//
// Layout: the magic "ZRVKLevel", then stage records, each starting with the
// marker "LevelData". Records are found only by scanning for the marker.
#pragma once

#include "MapSets.h"

#include <cstdint>
#include <istream>
#include <string>

class Tmapa;
class TGra;

inline constexpr char LevelSetMagic[] = "ZRVKLevel";
inline constexpr char LevelDataMarker[] = "LevelData";

// One length-prefixed string; the bytes 01 02 and counts of 0 or less are
// the empty string. Throws on a short read.
void ReadStreamString(std::istream& stream, std::string& s);

// fileName is written the game's way, like LoadLevelFromSet's.
// Appends one entry per stage found, in file order, with the stage's raw
// description as its title. True when the whole file was scanned; the
// entries found before an error stay.
bool ScanMapSetFile(const std::string& fileName, TOffsetyEtapow& index);

// ScanMapSetFile, then the number of entries in index.
int32_t CountLevelsInSet(const std::string& fileName, TOffsetyEtapow& index);

// Leaves the stream at the first byte of the n-th marker (n below 1 counts
// as 1). False when there is no such stage or the file is not a level set.
bool SeekLevel(std::istream& stream, int32_t n);

// Reads the stage record at the stream's position. Errors end the reading
// silently; what was read stays, and the map is prepared in every case.
// True when the reading got as far as the stage's cells, so that its rules
// and the size of its map are the stage's own: only such a stage can be
// played.
bool ReadLevel(Tmapa* map, TGra* game, std::istream& stream);

// Opens the file (written the game's way, "Levels\name.zrvkmap"; matched
// without regard to case), seeks stage n and reads it. A stage the file does
// not hold leaves the map's cells, empties the world lists and keeps the
// stage rules. A file that cannot be opened throws std::runtime_error before
// anything changes. True when the stage was found and read as far as
// ReadLevel asks for.
bool LoadLevelFromSet(const std::string& fileName, int32_t n, Tmapa* map, TGra* game);
