#include "MainForm.h"

#include "NumericRules.h"
#include "Display.h"
#include "GameWindow.h"
#include "Globals.h"
#include "KeyBindings.h"
#include "LoadingPrefetch.h"
#include "Models.h"
#include "Paths.h"
#include "SoundEffects.h"
#include "MusicPlayer.h"
#include "SettingsStore.h"
#include "Textures.h"

#include <GL/gl.h>

#include <cfenv>
#include <malloc.h>
#include <chrono>
#include <thread>

TfrmCzolgi* frmCzolgi = nullptr;

TfrmCzolgi::TfrmCzolgi()
{
    tmr.SetFPS(60);
    tmr.OnProcess = [this] { tmrProcess(); };
    tmr.OnRender = [this] { tmrRender(); };
    tmr.OnAppActivate = [this] { tmrAppActivate(); };
    tmr.OnAppDeactivate = [this] { tmrAppDeactivate(); };
    SetMessageBoxes(&FMessageBoxes);
}

TfrmCzolgi::~TfrmCzolgi()
{
    SetActionKeyboard(nullptr);
    SetMessageBoxes(nullptr);
    GameWindow = nullptr;
}

void TfrmCzolgi::FormCreate()
{
    ChangeToExecutableDir();
    Config = std::make_unique<TConfig>("ZRVKconfig.cfg", "");
    Config->Load();
}

void TfrmCzolgi::Loading()
{
    LoadKeyBindings();
    SetupDisplay();
    InitSound();
    if (MainLoopHooks.LoadGame)
        MainLoopHooks.LoadGame();
    Inp.Initialize(FKeyboard.get());
    SetActionKeyboard(&Inp);
    FrameCounter = kFrameCounterStart;
}

void TfrmCzolgi::tmrProcess()
{
    Inp.Update();
    if (OggPlayer)
        OggPlayer->Update();
    if (MainLoopHooks.Process)
        MainLoopHooks.Process();
    FrameCounter = AddWrap(FrameCounter, 1);
}

void TfrmCzolgi::tmrRender() { PaintFrame(); }

void RenderFrame()
{
    SetupFrame();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (MainLoopHooks.Render)
        MainLoopHooks.Render();
}

void TfrmCzolgi::tmrAppDeactivate()
{
    if (MainLoopHooks.AppDeactivate)
        MainLoopHooks.AppDeactivate();
}

void TfrmCzolgi::tmrAppActivate()
{
    if (MainLoopHooks.AppActivate)
        MainLoopHooks.AppActivate();
}

void TfrmCzolgi::FormResize()
{
    int w = 0, h = 0;
    if (FWindow)
        FWindow->OuterSize(w, h);
    ResizeViewport(w, h);
}

void TfrmCzolgi::FormClose()
{
    SaveAll();
    // Leaving full screen is the window system's part: SDL restores the
    // desktop's mode when the window goes.
}

void TfrmCzolgi::StartLoop()
{
    tmr.MayProcess = true;
    tmr.SetMayRender(true);
}

int TfrmCzolgi::Run()
{
    if (!FWindow)
        return 1;
    FWindow->Show();
    const TWindowEvents events{
        [this] { FormClose(); },
        [this] { tmr.AppActivate(); },
        [this] { tmr.AppDeactivate(); },
        [this] { FormResize(); },
    };
    while (FWindow->PumpEvents(events)) {
        tmr.IdlePass();
        // Nothing is drawn while the game is in the background; a short
        // sleep keeps an inactive game from holding a core for nothing.
        if (tmr.RenderSuspended())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

void TfrmCzolgi::Close() { PostQuitMessage(); }

TLoadingReadAhead::TLoadingReadAhead()
{
    std::vector<std::string> pictures, models;
    for (const TTextureFile& file : TextureFiles)
        pictures.push_back(std::string("Data\\") + file.FileName);
    for (const int i : ModelLoadOrder)
        models.push_back(ModelFiles[i].FileName);
    FPrefetch = std::make_unique<TLoadingPrefetch>(std::move(pictures), std::move(models), kModelScale);
    LoadingPrefetch = FPrefetch.get();
}

TLoadingReadAhead::~TLoadingReadAhead() { LoadingPrefetch = nullptr; }

int RunGame(const TStartUpHooks& startUp)
{
    // Division by zero and invalid operations give infinities and NaN for
    // the whole run: the default environment masks every exception.
    std::fesetenv(FE_DFL_ENV);
    try {
        TfrmCzolgi form;
        frmCzolgi = &form;
        form.FormCreate();
        {
            // From here on the files lie in the working folder.
            const TLoadingReadAhead readAhead;
            if (startUp.ShowSplash)
                startUp.ShowSplash();
            form.Loading();
        }
        // The pictures and models now live in the GL driver; the memory
        // their files were read and decoded in goes back to the system
        // instead of staying with the game as free heap.
        malloc_trim(0);
        if (QuitRequested != TQuitRequest::None) {
            frmCzolgi = nullptr;
            return QuitRequested == TQuitRequest::Player ? 0 : 1;
        }
        if (startUp.ChooseProfile) {
            // Confirming a profile switches the loop on; closing the chooser
            // instead ends the program without saving anything.
            if (!startUp.ChooseProfile()) {
                frmCzolgi = nullptr;
                return 0;
            }
        } else {
            form.StartLoop();
        }
        if (startUp.BeforeLoop)
            startUp.BeforeLoop();
        const int code = form.Run();
        frmCzolgi = nullptr;
        return code;
    } catch (const EHalt& halt) {
        frmCzolgi = nullptr;
        return halt.ExitCode;
    }
}
