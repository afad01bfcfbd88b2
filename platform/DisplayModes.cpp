/*
 * Scans the list in order and stops at the first match; an empty list gives false.
 */
#include "DisplayModes.h"

bool IsModeListed(const std::vector<TDisplayMode>& listed, int width, int height, int bpp, int hz)
{
    for (const TDisplayMode& m : listed)
        if (m.Width == width && m.Height == height && m.Bpp == bpp && (m.Hz == 0 || m.Hz == hz))
            return true;
    return false;
}
