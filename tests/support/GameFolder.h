// The built game folder as a test's working folder, as the game itself runs
// in it. Every test program gets its path in ZARVOK_GAME_DIR.
#pragma once

#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

// Enters the game folder for as long as `folder` holds it; a fatal failure
// where the variable is not set.
inline void EnterGameFolder(std::optional<TWorkingFolder>& folder)
{
    const char* dir = std::getenv("ZARVOK_GAME_DIR");
    ASSERT_NE(dir, nullptr) << "ZARVOK_GAME_DIR names the built game folder";
    folder.emplace(dir);
}
