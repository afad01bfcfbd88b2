// The configuration tool in a scratch working folder, on Qt's offscreen
// platform, with message boxes recorded instead of shown.
#pragma once

#include "KonfigForm.h"
#include "KeyCaptureDialog.h"
#include "support/Files.h"
#include "support/OffscreenApplication.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <string>
#include <vector>

class KonfigTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartOffscreenApplication(); }

    void TearDown() override
    {
        delete Form2;
        Form.reset();
    }

    // Starts the tool as its program entry does, with the given system modes.
    void Open(std::vector<TDisplayMode> modes = {{800, 600, 32, 60}})
    {
        Form = std::make_unique<TfrmKonfig>([modes] { return modes; });
        new TForm2(Form.get());
        Form->show();
    }

    static void WriteConfig(const std::string& bytes) { WriteFile("ZRVKconfig.cfg", bytes); }
    static std::string ReadConfig() { return ReadFile("ZRVKconfig.cfg"); }

    // A key event as the window system delivers it; a native code of 0 is
    // what synthetic events carry.
    static void SendKey(QObject* target, QEvent::Type type, int qtKey, quint32 native = 0,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent event(type, qtKey, modifiers, native, 0, 0, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    TTempFolder Folder;
    TRecordingMessageBoxes Boxes;
    std::unique_ptr<TfrmKonfig> Form;
};
