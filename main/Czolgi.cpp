// Zarvok, the game.
#include "Globals.h"
#include "MainForm.h"
#include "MainLoop.h"
#include "QtMessageBoxes.h"
#include "SdlPlatform.h"
#include "StartWindow.h"
#include "TitleScreen.h"

#include <QApplication>
#include <SDL.h>

#include <clocale>
#include <memory>

// Prepares Qt, hands the start-up steps to RunGame as callbacks and returns its code. The numeric
// locale is set after QApplication is built, because on Unix that constructor adopts the desktop's
// locale.
int main(int argc, char** argv)
{
    // Qt wants the arguments; the game itself reads no command line.
    QApplication application(argc, argv);
    QApplication::setApplicationName("Zarvok");
    // Settings and level files hold numbers in the "C" notation whatever the
    // desktop's language.
    std::setlocale(LC_NUMERIC, "C");

    InstallMainLoop();
    CloseMainForm = [] {
        if (frmCzolgi)
            frmCzolgi->Close();
    };

    // Declared after the application so that the window is destroyed before it. ShowSplash fills
    // the pointer, and ChooseProfile relies on that.
    std::unique_ptr<TFormStart> formStart;
    TStartUpHooks startUp;
    startUp.ShowSplash = [&formStart] {
        formStart = std::make_unique<TFormStart>();
        formStart->OnProfileConfirmed = [] { frmCzolgi->StartLoop(); };
        OnLoadingProgress = [&formStart] { formStart->AdvanceGauge(); };
        formStart->show();
        // Painting is forced now, since show alone leaves it to the event loop.
        formStart->repaint();
        QCoreApplication::processEvents();
    };
    startUp.ChooseProfile = [&formStart] {
        OnLoadingProgress = nullptr;
        TQtMessageBoxes boxes(QuitMessagePending);
        IMessageBoxes* gameBoxes = SetMessageBoxes(&boxes);
        formStart->WyborProfilu();
        if (!formStart->OkPressed)
            formStart->ShowModal(QuitMessagePending);
        else
            formStart->close();
        // The earlier message boxes go back in before boxes, a local of this lambda, is destroyed.
        SetMessageBoxes(gameBoxes);
        QCoreApplication::processEvents();
        // A quit request overrides a confirmed profile.
        return formStart->OkPressed && !formStart->QuitRequested;
    };
    startUp.BeforeLoop = [] {
        if (Winieta)
            Winieta->Reset(true);
    };

    const int code = RunGame(startUp);
    SDL_Quit();
    return code;
}
