// Drawing shared by the objects of the world.
#pragma once

#include <cstdint>

// A camera-facing health bar two units above the current model-view
// position: green for Value, red for the rest up to Max. Nothing is drawn
// for Value <= 0 or Max <= 0.
void DrawBar(int32_t value, int32_t max);
