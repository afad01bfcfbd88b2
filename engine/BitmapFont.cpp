#include "BitmapFont.h"

#include "Textures.h"

#include <GL/gl.h>

void DrawGlyph(int index, double x, double y, double size)
{
    const TGlyphTexRect t = GlyphTexCoords(index);
    BindTexture(0);
    glBegin(GL_QUADS);
    glTexCoord2d(t.S0, t.T0);
    glVertex2d(x - size, y - size);
    glTexCoord2d(t.S1, t.T0);
    glVertex2d(x + size, y - size);
    glTexCoord2d(t.S1, t.T1);
    glVertex2d(x + size, y + size);
    glTexCoord2d(t.S0, t.T1);
    glVertex2d(x - size, y + size);
    glEnd();
    DisableTexturing();
}

void DrawChar(unsigned char c, double x, double y, double size)
{
    const int glyph = CharToGlyph(c);
    if (glyph >= 0)
        DrawGlyph(glyph, x, y, size);
}

void PrintText(const std::string& text, uint8_t align, double x, double y, double size)
{
    for (const TGlyphPlacement& g : LayoutText(text, align, x, y, size))
        DrawGlyph(g.Glyph, g.X, g.Y, size);
}
