/*
 * Fills a fixed table of GL textures from TGA files and switches fixed-function texturing between
 * object-linear, sphere-mapped and off. LoadTextures generates the names, then sends the table
 * entries one by one through LoadTexture, which takes a picture read ahead by LoadingPrefetch when
 * there is one and reads the file itself otherwise. Drawing code later selects a texture by slot
 * number through the two bind functions. All of it needs a current GL context.
 */
#include "Textures.h"

#include "NumericRules.h"
#include "Globals.h"
#include "LoadingPrefetch.h"
#include "MessageBox.h"

#include <GL/glu.h>

#include <optional>

// The picture's format value goes to GL unconverted, so the two sets of constants must stay equal.
static_assert(kTGAFormatRGB == GL_RGB && kTGAFormatRGBA == GL_RGBA);

GLuint Textures[kTextureSlotCount] = {};

// The position in this table is the slot number drawing code passes, so entries must not be
// reordered: menu.tga is slot 24, which the score panel binds by that number.
const TTextureFile TextureFiles[kTextureSlotCount] = {
    {"font.tga", 1},       {"dym1.tga", 0},        {"wyb2.tga", 0},       {"cien1.tga", 0},
    {"czolg1.tga", 0},     {"podloga1.tga", 0},    {"sciana1.tga", 0},    {"sciana2.tga", 0},
    {"czolg2.tga", 0},     {"czolg3.tga", 0},      {"wieza.tga", 0},      {"czolg4.tga", 0},
    {"baza.tga", 0},       {"swiatlo.tga", 0},     {"beczka.tga", 0},     {"cien2.tga", 0},
    {"krata.tga", 0},      {"obiekt.tga", 0},      {"paczki.tga", 0},     {"slady.tga", 0},
    {"cien3.tga", 0},      {"sciana1z.tga", 0},    {"sciana2z.tga", 0},   {"logo1.tga", 0},
    {"menu.tga", 0},       {"paczka.tga", 0},      {"deska.tga", 0},      {"scianaa1.tga", 0},
    {"scianaa2.tga", 0},   {"pociskswist.tga", 1}, {"chmury.tga", 0},     {"pasek1.tga", 0},
};

namespace {

// A slot outside 0..31 gives name 0, GL's default texture, instead of reading past the array.
GLuint SlotName(int slot) { return slot >= 0 && slot < kTextureSlotCount ? Textures[slot] : 0; }

void BindSlot(int slot) { glBindTexture(GL_TEXTURE_2D, SlotName(slot)); }

} // namespace

void LoadTexture(int slot, const std::string& fileName, int kind)
{
    const std::string path = "Data\\" + fileName;
    std::optional<TTGARead> ahead;
    if (LoadingPrefetch)
        ahead = LoadingPrefetch->TakePicture(path);
    TGAImage image;
    // Prefetched and freshly read pictures both pass through here, so a failed read ends the same
    // way whichever path it took.
    if (!AcceptTGARead(ahead ? std::move(*ahead) : ReadTGAData(path), image))
        Halt(1);

    // The parameters and the upload below act on the bound texture, so the bind has to come first.
    BindSlot(slot);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kind == 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);

    // Rows of 24-bit pictures are packed: with GL's default alignment of 4
    // any width that is not a multiple of 4 would be read past each row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = image.Format;
    // The mipmap chain begins with the picture itself as level 0, so level 0
    // on its own is uploaded only when the chain cannot be built: uploading
    // it first as well cost loading as much again as the whole chain.
    if (gluBuild2DMipmaps(GL_TEXTURE_2D, image.Bpp / 8, image.Width, image.Height, format, GL_UNSIGNED_BYTE,
                          image.Data.data()) != 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.Width, image.Height, 0, format,
                     GL_UNSIGNED_BYTE, image.Data.data());
        ShowMessageBox("ERROR", "Mipmap can't be created", TMsgButtons::Ok, TMsgIcon::Exclamation);
    } else {
        AdvanceLoadingProgress();
    }
}

void LoadTextures()
{
    glGenTextures(kTextureSlotCount, Textures);
    for (int slot = 0; slot < kTextureSlotCount; ++slot)
        LoadTexture(slot, TextureFiles[slot].FileName, TextureFiles[slot].Kind);
}

void BindTexture(int slot)
{
    // Generation switched on by BindSphereMap stays on here, so DisableTexturing must come between
    // the two when the next drawing supplies its own coordinates.
    BindSlot(slot);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glEnable(GL_TEXTURE_2D);
}

void BindSphereMap(int slot)
{
    BindSlot(slot);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
}

void DisableTexturing()
{
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
}
