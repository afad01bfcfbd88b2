/*
 * Wraps fixed-function GL state and small drawing jobs for the rest of the program. The helpers
 * work through GL's current state: lights are placed by the modelview matrix in force,
 * SelectTextureCell leaves its shift until the texture matrix is reset, and Begin2D changes modes
 * that End2D restores only in part. For billboards, ReadBillboardVectors fills the shared vectors
 * from the camera matrix, and DrawBillboard takes such vectors as arguments. Helpers that touch
 * the texture matrix end with modelview as the current matrix mode.
 */
#include "DrawingHelpers.h"

#include "MathHelpers.h"
#include "Textures.h"

#include <GL/glu.h>

GLfloat ModelviewMatrix[16] = {};
GLfloat BillboardRight[3] = {};
GLfloat BillboardUp[3] = {};

namespace {

void SetColor4(GLfloat* c, double r, double g, double b, double a)
{
    c[0] = static_cast<GLfloat>(r);
    c[1] = static_cast<GLfloat>(g);
    c[2] = static_cast<GLfloat>(b);
    c[3] = static_cast<GLfloat>(a);
}

} // namespace

void SetLightColor(GLenum light, double r, double g, double b)
{
    const GLfloat c[4] = {static_cast<GLfloat>(r), static_cast<GLfloat>(g), static_cast<GLfloat>(b), 1.0f};
    glLightfv(light, GL_AMBIENT, c);
    glLightfv(light, GL_DIFFUSE, c);
    glLightfv(light, GL_SPECULAR, c);
}

void SetLightModelAmbient(double r, double g, double b)
{
    const GLfloat c[4] = {static_cast<GLfloat>(r), static_cast<GLfloat>(g), static_cast<GLfloat>(b), 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
}

// GL transforms the position and direction by the modelview matrix at the time of the call, so the
// camera must already be set for world coordinates to hold.
void SetupSpotLight(GLenum light, double px, double py, double pz, double dx, double dy, double dz, double r,
                    double g, double b)
{
    glEnable(light);
    GLfloat position[4];
    // The fourth component 1 makes the light positional, which the cone and the attenuation depend
    // on.
    SetColor4(position, px, py, pz, 1);
    glLightfv(light, GL_POSITION, position);
    GLfloat direction[3] = {static_cast<GLfloat>(dx), static_cast<GLfloat>(dy), static_cast<GLfloat>(dz)};
    NormalizeVector(direction);
    glLightfv(light, GL_SPOT_DIRECTION, direction);
    glLightf(light, GL_SPOT_CUTOFF, 80.0f);
    glLightf(light, GL_SPOT_EXPONENT, 25.0f);
    SetLightColor(light, r, g, b);
    glLightf(light, GL_CONSTANT_ATTENUATION, 0.0f);
    glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
    // With the other two terms 0 the factor is 1 / (0.003 * d * d): about 3.3 at distance 10 and
    // 0.83 at 20, so surfaces nearer than about 18 are lit above the nominal colour.
    glLightf(light, GL_QUADRATIC_ATTENUATION, 0.003f);
}

void SetMaterial(double r, double g, double b, double a, double specR, double specG, double specB, double specA,
                 double shininess)
{
    GLfloat colour[4], specular[4];
    SetColor4(colour, r, g, b, a);
    SetColor4(specular, specR, specG, specB, specA);
    glMaterialf(GL_FRONT, GL_SHININESS, static_cast<GLfloat>(shininess));
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
}

void SetMaterialColor(double r, double g, double b, double specR, double specG, double specB, double shininess)
{
    SetMaterial(r, g, b, 1, specR, specG, specB, 1, shininess);
}

void SetMaterialFull(double ambR, double ambG, double ambB, double ambA, double specR, double specG, double specB,
                     double specA, double difR, double difG, double difB, double difA, double shininess)
{
    GLfloat ambient[4], specular[4], diffuse[4];
    SetColor4(ambient, ambR, ambG, ambB, ambA);
    SetColor4(specular, specR, specG, specB, specA);
    SetColor4(diffuse, difR, difG, difB, difA);
    glMaterialf(GL_FRONT, GL_SHININESS, static_cast<GLfloat>(shininess));
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
}

// The last parameter, b, is an output like r and g. Start and end colours come by value, so
// writing the outputs cannot disturb a start colour read from the same variables.
void LerpColor(int percent, double& r, double& g, double r0, double g0, double b0, double r1, double g1, double b1,
               double& b)
{
    if (percent <= 0) {
        r = r0, g = g0, b = b0;
        glColor3f(static_cast<GLfloat>(r0), static_cast<GLfloat>(g0), static_cast<GLfloat>(b0));
    } else if (percent >= 100) {
        r = r1, g = g1, b = b1;
        glColor3f(static_cast<GLfloat>(r1), static_cast<GLfloat>(g1), static_cast<GLfloat>(b1));
    } else {
        // Only the outputs change here; the current GL colour stays as it was, so the caller has
        // to set it. At 25 per cent, 0.2 toward 1.0 gives 0.2 * 0.75 + 1.0 * 0.25 = 0.4.
        const double p = percent / 100.0;
        r = r0 * (1 - p) + r1 * p;
        g = g0 * (1 - p) + g1 * p;
        b = b0 * (1 - p) + b1 * p;
    }
}

void ReadBillboardVectors()
{
    // Call this once the camera is set and before any object transform, or the vectors describe
    // the object's axes instead.
    glGetFloatv(GL_MODELVIEW_MATRIX, ModelviewMatrix);
    for (int i = 0; i < 3; ++i) {
        // In column-major storage a row is spread four apart: the first row lies at 0, 4, 8 and
        // the second at 1, 5, 9.
        BillboardRight[i] = ModelviewMatrix[4 * i];
        BillboardUp[i] = ModelviewMatrix[4 * i + 1];
    }
}

void DrawBillboard(const GLfloat* right, double x, double y, double z, double size, const GLfloat* up,
                   double angle)
{
    glMatrixMode(GL_TEXTURE);
    // This replaces any shift set by SelectTextureCell, so a billboard shows the whole texture and
    // not an atlas cell.
    glLoadIdentity();
    // GL applies the last transform first: the centre moves to the origin, the coordinates turn,
    // and the centre moves back.
    glTranslatef(0.5f, 0.5f, 0.0f);
    glRotatef(static_cast<GLfloat>(angle), 0.0f, 0.0f, 1.0f);
    glTranslatef(-0.5f, -0.5f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    // Turned corners leave the 0..1 range: at 45 degrees (0, 0) lands at about (0.5, -0.21).
    // Clamping keeps repeated copies of the picture out of the corners. The wrap mode belongs to
    // the bound texture, so it is put back to repeat below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);

    const double rx = right[0], ry = right[1], rz = right[2];
    const double ux = up[0], uy = up[1], uz = up[2];
    // The factors kr and ku are -1 or 1, so with unit vectors a size of 2 gives a square of side
    // 4.
    auto corner = [&](double s, double t, double kr, double ku) {
        glTexCoord2f(static_cast<GLfloat>(s), static_cast<GLfloat>(t));
        glVertex3f(static_cast<GLfloat>(x + (kr * rx + ku * ux) * size),
                   static_cast<GLfloat>(y + (kr * ry + ku * uy) * size),
                   static_cast<GLfloat>(z + (kr * rz + ku * uz) * size));
    };
    glBegin(GL_QUADS);
    corner(0, 0, -1, -1);
    corner(1, 0, 1, -1);
    corner(1, 1, 1, 1);
    corner(0, 1, -1, 1);
    glEnd();

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    ResetTextureMatrix();
}

void SelectTextureCell(int index, int columns, int rows)
{
    // Avoids dividing by zero; the texture matrix then keeps whatever it held.
    if (columns <= 0 || rows <= 0)
        return;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Only a shift, no scaling: the caller's texture coordinates must already span a single cell.
    // Cells run left to right, and each further row moves t down. Index 5 in a 4 x 4 atlas is
    // column 1, row 1: s moves by 0.25 + 1/512 and t by -0.25 + 1/512.
    glTranslatef(static_cast<GLfloat>(double(index % columns) / columns + 1.0 / 512),
                 static_cast<GLfloat>(-double(index / columns) / rows + 1.0 / 512), 0.0f);
    glMatrixMode(GL_MODELVIEW);
}

void ResetTextureMatrix()
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void Begin2D(int w, int h)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The viewport is untouched, so the overlay stretches over it: in a 1280 x 960 window one unit
    // of a 640 x 480 overlay covers two pixels each way.
    gluOrtho2D(0, w, 0, h);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glNormal3f(0, 0, 1);
    const GLfloat none[4] = {0, 0, 0, 0};
    glMaterialf(GL_FRONT, GL_SHININESS, 0);
    glMaterialfv(GL_FRONT, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, none);
    glMaterialfv(GL_FRONT, GL_SPECULAR, none);

    glDisable(GL_FOG);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT, GL_FILL);

    // The filter calls act on the bound texture, so slot 0 must be bound first; its filters stay
    // set after texturing is off.
    BindTexture(0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    DisableTexturing();
}

void End2D()
{
    glEnable(GL_LIGHTING);
    // The depth mask also governs glClear, so with writes still off a depth clear would have no
    // effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

namespace {

// A rectangle of alpha 0 blended by its own alpha, unlit, and writing no
// depth, leaves every pixel as it was: such a rectangle is not sent, which
// spares the renderer a layer of blended pixels.
bool ChangesNothing(double alpha)
{
    // A visible alpha returns at once, without querying GL.
    if (alpha > 0 || !glIsEnabled(GL_BLEND) || glIsEnabled(GL_LIGHTING))
        return false;
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    // With source alpha 0 both accepted destination factors equal 1, so the result is 0 + the old
    // pixel. With the depth test disabled GL writes no depth, whatever the mask says.
    return source == GL_SRC_ALPHA && (destination == GL_ONE_MINUS_SRC_ALPHA || destination == GL_ONE) &&
           (!depthWrites || !glIsEnabled(GL_DEPTH_TEST));
}

} // namespace

void DrawFramedRect(int texWidth, int texHeight, double x1, double y1, double x2, double y2, double border,
                    double r1, double g1, double b1, double a1, double r2, double g2, double b2, double a2)
{
    // For a texture 256 wide this is 1 - 1/256, about 0.996.
    const double u = 1 - 1.0 / texWidth;
    const double v = 1 - 1.0 / texHeight;
    auto quad = [&](double left, double bottom, double right, double top) {
        glTexCoord2f(0, 0);
        glVertex2f(static_cast<GLfloat>(left), static_cast<GLfloat>(bottom));
        glTexCoord2f(static_cast<GLfloat>(u), 0);
        glVertex2f(static_cast<GLfloat>(right), static_cast<GLfloat>(bottom));
        glTexCoord2f(static_cast<GLfloat>(u), static_cast<GLfloat>(v));
        glVertex2f(static_cast<GLfloat>(right), static_cast<GLfloat>(top));
        glTexCoord2f(0, static_cast<GLfloat>(v));
        glVertex2f(static_cast<GLfloat>(left), static_cast<GLfloat>(top));
    };
    // Asked before glBegin because GL allows no state queries between glBegin and glEnd.
    const bool outer = !ChangesNothing(a1), inner = !ChangesNothing(a2);
    glBegin(GL_QUADS);
    glColor4f(static_cast<GLfloat>(r1), static_cast<GLfloat>(g1), static_cast<GLfloat>(b1), static_cast<GLfloat>(a1));
    if (outer)
        quad(x1, y1, x2, y2);
    // Set even when the inner rectangle is skipped, so the current colour afterwards is the second
    // one either way.
    glColor4f(static_cast<GLfloat>(r2), static_cast<GLfloat>(g2), static_cast<GLfloat>(b2), static_cast<GLfloat>(a2));
    if (inner)
        quad(x1 + border, y1 + border, x2 - border, y2 - border);
    glEnd();
}
