/*
 * Creates the main window from the stored settings, loads textures and models into its GL context,
 * and gives each frame a known GL state to start from. SetupDisplay has to come first; when it
 * cannot go on it sets QuitRequested and returns early, leaving the rest undone. SetupFrame takes
 * the window's current client size, hands it to ResizeViewport and then resets lights, fog and
 * matrices. PaintFrame draws through RenderFrame and presents the result.
 */
#include "Display.h"

#include "Globals.h"
#include "DrawingHelpers.h"
#include "MainForm.h"
#include "Textures.h"
#include "SettingsStore.h"

#include "GameWindow.h"
#include "MessageBox.h"
#include "SdlPlatform.h"

#include <GL/gl.h>
#include <GL/glu.h>

bool IsFullscreen = false;
TGameWindow* GameWindow = nullptr;
GLUquadric* Quadric = nullptr;
int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;

namespace {

// Sizes a window system accepts; anything else in the file counts as missing.
int ValidSize(int value, int fallback) { return value >= 1 && value <= 16384 ? value : fallback; }

const char* FailureText(TWindowFailure failure)
{
    switch (failure) {
    case TWindowFailure::NoPixelFormat:
        return "Cant't Find A Suitable PixelFormat.";
    case TWindowFailure::SetPixelFormat:
        return "Can't Set The PixelFormat.";
    case TWindowFailure::NoContext:
        return "Can't Create A GL Rendering Context.";
    case TWindowFailure::MakeCurrent:
        return "Can't activate GLRC.";
    case TWindowFailure::None:
        break;
    }
    return "";
}

void ClientSize(int& w, int& h)
{
    // Both sizes are zeroed first, so without a window the caller gets 0 x 0 rather than stale
    // values.
    w = h = 0;
    if (GameWindow)
        GameWindow->ClientSize(w, h);
}

} // namespace

void TfrmCzolgi::SetupDisplay()
{
    IsFullscreen = Config->ReadBoolean("Graphics", "Fullscreen", false);
    const int w = ValidSize(Config->ReadInteger("Graphics", "resx", 800), 800);
    const int h = ValidSize(Config->ReadInteger("Graphics", "resy", 600), 600);
    // Depth and refresh rate are not range-checked; they matter only in full screen, where the
    // mode list decides whether the combination exists.
    const int bpp = Config->ReadInteger("Graphics", "bpp", 32);
    const int hz = Config->ReadInteger("Graphics", "hz", 60);

    if (IsFullscreen && !IsModeListed(ListDisplayModes(), w, h, bpp, hz)) {
        const TMsgResult answer = ShowMessageBox(
            "Zarvok",
            "The requested fullscreen mode is not supported by\nyour video card. Use windowed mode instead?",
            TMsgButtons::YesNo, TMsgIcon::Exclamation);
        if (answer != TMsgResult::Yes) {
            // A question closed by a quit was not refused: the program ends
            // quietly, as a quit ends it at any other moment.
            if (QuitMessagePending()) {
                QuitRequested = TQuitRequest::Player;
                return;
            }
            ShowMessageBox("ERROR", "Program will now close.", TMsgButtons::Ok, TMsgIcon::Stop);
            QuitRequested = TQuitRequest::Failure;
            return;
        }
        IsFullscreen = false;
    }

    FWindow = std::make_unique<TGameWindow>();
    // Set before Create runs, so the pointer is not null even after a failed creation;
    // QuitRequested tells the two cases apart.
    GameWindow = FWindow.get();
    const TDisplayMode mode{w, h, bpp, hz};
    const TWindowFailure failure = FWindow->Create("Zarvok", w, h, IsFullscreen ? &mode : nullptr);
    if (failure != TWindowFailure::None) {
        ShowMessageBox("Error", FailureText(failure), TMsgButtons::Ok, TMsgIcon::Stop);
        QuitRequested = TQuitRequest::Failure;
        return;
    }
    FMessageBoxes.SetOwner(FWindow->Handle());
    FKeyboard = std::make_unique<TSdlKeyboard>(FWindow->Handle());

    int cw = 0, ch = 0;
    ClientSize(cw, ch);
    // From here on the calls need the GL context that Create made, so none of them can move above
    // it.
    InitGLState(cw, ch);
    Quadric = gluNewQuadric();
    LoadTextures();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glEdgeFlag(GL_TRUE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Normals are brought back to unit length after the modelview transform, so scaled models keep
    // correct lighting.
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    LoadModels();
}

// The size is not needed yet: every frame sets its own viewport and
// projection from the client size.
void InitGLState(int /*w*/, int /*h*/)
{
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a second pass over the same geometry draw on top of the first; a strict
    // less would reject it.
    glDepthFunc(GL_LEQUAL);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
}

void ResizeViewport(int w, int h)
{
    // A window squeezed to no height would otherwise divide by zero in the aspect ratio.
    if (h == 0)
        h = 1;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30.0, static_cast<double>(w) / static_cast<double>(h), 0.2, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SetupFrame()
{
    int w = 0, h = 0;
    ClientSize(w, h);
    ResizeViewport(w, h);
    // These keep the size as reported: a height of 0 stays 0 here although the viewport used 1.
    ScreenWidth = w;
    ScreenHeight = h;
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Set under the identity modelview: the light stays fixed to the viewer
    // whatever camera the frame uses.
    const GLfloat position[4] = {300.0f, 200.0f, 150.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    SetLightColor(GL_LIGHT0, 0.5, 0.5, 0.5);
    glEnable(GL_FOG);
    // Linear fog leaves colours whole up to depth 50 and reaches black at 150; at 100 the factor
    // is (150 - 100) / (150 - 50) = 0.5.
    glFogf(GL_FOG_START, 50.0f);
    glFogf(GL_FOG_END, 150.0f);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    const GLfloat black[4] = {0, 0, 0, 0};
    glFogfv(GL_FOG_COLOR, black);
    glHint(GL_FOG_HINT, GL_FASTEST);
    SetLightModelAmbient(0, 0, 0);
    glClearColor(0, 0, 0, 0);
    glPolygonMode(GL_FRONT, GL_FILL);
    glDepthMask(GL_TRUE);
    // The texture matrix outlives a frame, so a shift left by SelectTextureCell is cleared here;
    // modelview is made current again for the drawing code.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void PaintFrame()
{
    RenderFrame();
    if (GameWindow)
        GameWindow->SwapBuffers();
}
