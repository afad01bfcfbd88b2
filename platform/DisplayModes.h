// Display modes as the settings file names them.
#pragma once

#include <vector>

struct TDisplayMode {
    int Width;
    int Height;
    int Bpp; // bits per pixel
    int Hz;  // refresh rate; 0 when the system does not know it
};

// Whether the system lists the requested mode exactly. A listed refresh rate
// of 0 (unknown, as on virtual displays) matches any requested rate.
bool IsModeListed(const std::vector<TDisplayMode>& listed, int width, int height, int bpp, int hz);
