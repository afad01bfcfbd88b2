// Fixed-function OpenGL helpers shared by all drawing code: lights,
// materials, colour blending, billboards, texture atlas cells and the 2D
// overlay mode. The font (BitmapFont.h) and the models and display lists
// (Models.h) belong to the same family and come in with this header.
#pragma once

#include "BitmapFont.h"
#include "ColorMath.h"
#include "Models.h"

#include <GL/gl.h>

// The modelview matrix as read by ReadBillboardVectors (column-major), and
// the camera's right and up vectors in world space taken from its first two
// rows. Zeros until the first scene of a running game reads them.
extern GLfloat ModelviewMatrix[16];
extern GLfloat BillboardRight[3];
extern GLfloat BillboardUp[3];

// Sets the global ambient light of the lighting model to (R, G, B, 1).
void SetLightModelAmbient(double r, double g, double b);

// Sets the light's ambient, diffuse and specular colours to (R, G, B, 1).
void SetLightColor(GLenum light, double r, double g, double b);

// Enables a positional spot light at P shining along D (normalised): cut-off
// 80 degrees, exponent 25, quadratic falloff 0.003, colour (R, G, B).
void SetupSpotLight(GLenum light, double px, double py, double pz, double dx, double dy, double dz, double r,
                    double g, double b);

// Front-face material: shininess, then ambient and diffuse, then specular.
void SetMaterial(double r, double g, double b, double a, double specR, double specG, double specB, double specA,
                 double shininess);

// SetMaterial with both alphas 1.
void SetMaterialColor(double r, double g, double b, double specR, double specG, double specB, double shininess);

// Front-face material with ambient, specular and diffuse set each on its own.
void SetMaterialFull(double ambR, double ambG, double ambB, double ambA, double specR, double specG, double specB,
                     double specA, double difR, double difG, double difB, double difA, double shininess);

// (R, G, B) becomes the start colour blended Percent per cent toward the end
// colour. At 0 or less and 100 or more the outputs are exactly the start or
// end colour and that colour also becomes the current GL colour. The start
// colour may be the outputs themselves.
void LerpColor(int percent, double& r, double& g, double r0, double g0, double b0, double r1, double g1, double b1,
               double& b);

// Reads the modelview matrix and sets BillboardRight and BillboardUp.
void ReadBillboardVectors();

// A textured quad centred on (X, Y, Z), reaching Size along Right and Up
// each way, its texture turned by Angle degrees about its centre. The caller
// binds the texture and sets colour and blending.
void DrawBillboard(const GLfloat* right, double x, double y, double z, double size, const GLfloat* up,
                   double angle);

// Sets the texture matrix to the shift to cell Index of a Columns x Rows
// atlas.
void SelectTextureCell(int index, int columns, int rows);

void ResetTextureMatrix();

// Enters the 2D overlay mode: a W x H screen (always 640 x 480) with (0, 0)
// at the bottom left, no lighting, depth test, depth writes or fog, alpha
// blending on, untextured.
void Begin2D(int w, int h);

// Lighting, depth test and depth writes back on, blending off. The rest
// (orthographic projection, fog off, colour material on) stays until the
// next frame's setup.
void End2D();

// A rectangle in the first colour with an inner one Border smaller in the
// second colour; texture coordinates stop one texel short of the far edges
// of a TexWidth x TexHeight texture.
void DrawFramedRect(int texWidth, int texHeight, double x1, double y1, double x2, double y2, double border,
                    double r1, double g1, double b1, double a1, double r2, double g2, double b2, double a2);
