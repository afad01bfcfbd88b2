// The game's part of the one-time loading step: the map sets, the empty
// profile and the title screen.
#pragma once

void LoadGameObjects();
