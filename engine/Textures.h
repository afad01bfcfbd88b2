// The game's 32 texture slots: loaded once at start-up from "Data\", bound
// by slot number by all drawing code.
#pragma once

#include "TGAReader.h"

#include <GL/gl.h>

constexpr int kTextureSlotCount = 32;

// GL texture names of the slots, generated together before the first load.
extern GLuint Textures[kTextureSlotCount];

// Kind 0 samples through mipmaps; kind 1 (the font, the projectile streak)
// is filtered linearly from level 0.
struct TTextureFile {
    const char* FileName;
    int Kind;
};
extern const TTextureFile TextureFiles[kTextureSlotCount];

// Reads "Data\" + FileName into Textures[Slot] with its mipmap chain and
// advances the loading gauge. A file that cannot be read ends the program
// (Halt) after the reader's message.
void LoadTexture(int slot, const std::string& fileName, int kind);

// Generates the slots' names and loads TextureFiles in slot order.
void LoadTextures();

// Binds the slot, makes texture-coordinate generation object-linear (left
// on or off as it was) and enables 2D texturing.
void BindTexture(int slot);

// Binds the slot with sphere-mapped coordinates, generation on.
void BindSphereMap(int slot);

// Texturing and coordinate generation off.
void DisableTexturing();
