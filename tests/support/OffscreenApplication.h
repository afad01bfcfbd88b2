// The one Qt application of a test program, on Qt's offscreen platform, for
// tests of windows and dialogs.
#pragma once

#include <QApplication>

#include <stdlib.h>

// Made on the first call; it lives for the whole test run.
inline void StartOffscreenApplication()
{
    static int argc = 1;
    static char name[] = "zarvok-test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        new QApplication(argc, argv);
    }
}
