/*
 * Builds the map set list, then creates the global profile and title screen.
 */
#include "GameLoading.h"

#include "MapSets.h"
#include "Profile.h"
#include "TitleScreen.h"

#include <memory>

void LoadGameObjects()
{
    BuildMapSetList();
    Profil = std::make_unique<TProfil>();
    Winieta = std::make_unique<TWinieta>();
}
