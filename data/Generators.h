// The parts of the data set, each written into the given Data folder.
// Every generator is deterministic and independent of the others, so they
// run side by side.
#pragma once

#include <string>

void GenerateTextures(const std::string& dataDir);
void GenerateModels(const std::string& dataDir);
void GenerateSamples(const std::string& dataDir);
void GenerateMusic(const std::string& dataDir);

// The game's own level set, written into the given Levels folder.
void GenerateLevelSet(const std::string& levelsDir);
