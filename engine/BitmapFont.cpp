#include "BitmapFont.h"

#include "Textures.h"

#include <GL/gl.h>

namespace {

// The glyph's square, inside a glBegin(GL_QUADS) ... glEnd.
void GlyphQuad(int index, double x, double y, double size)
{
    const TGlyphTexRect t = GlyphTexCoords(index);
    glTexCoord2d(t.S0, t.T0);
    glVertex2d(x - size, y - size);
    glTexCoord2d(t.S1, t.T0);
    glVertex2d(x + size, y - size);
    glTexCoord2d(t.S1, t.T1);
    glVertex2d(x + size, y + size);
    glTexCoord2d(t.S0, t.T1);
    glVertex2d(x - size, y + size);
}

} // namespace

void DrawGlyph(int index, double x, double y, double size)
{
    BindTexture(0);
    glBegin(GL_QUADS);
    GlyphQuad(index, x, y, size);
    glEnd();
    DisableTexturing();
}

void DrawChar(unsigned char c, double x, double y, double size)
{
    const int glyph = CharToGlyph(c);
    if (glyph >= 0)
        DrawGlyph(glyph, x, y, size);
}

// The same picture as DrawGlyph for each glyph in turn, with the font bound
// once per text: every switch of texturing between two glyphs costs the
// software renderer a vertex buffer of its own for the rest of the frame,
// which on a screen full of text came to more memory than all the textures.
void PrintText(const std::string& text, uint8_t align, double x, double y, double size)
{
    const std::vector<TGlyphPlacement> glyphs = LayoutText(text, align, x, y, size);
    if (glyphs.empty())
        return;
    BindTexture(0);
    glBegin(GL_QUADS);
    GlyphQuad(glyphs.front().Glyph, glyphs.front().X, glyphs.front().Y, size);
    glEnd();
    // Texture generation left on by the caller reaches the first glyph only,
    // as when each glyph switched texturing off after itself.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    if (glyphs.size() > 1) {
        glBegin(GL_QUADS);
        for (size_t i = 1; i < glyphs.size(); ++i)
            GlyphQuad(glyphs[i].Glyph, glyphs[i].X, glyphs[i].Y, size);
        glEnd();
    }
    DisableTexturing();
}
