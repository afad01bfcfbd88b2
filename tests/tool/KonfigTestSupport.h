// The configuration tool in a scratch working folder, on Qt's offscreen
// platform, with message boxes recorded instead of shown.
#pragma once

#include "MessageBox.h"
#include "Unit1.h"
#include "Unit2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

struct TRecordedBox {
    std::string Caption;
    std::string Text;
    TMsgIcon Icon;
};

class TRecordingBoxes : public IMessageBoxes {
public:
    TMsgResult Show(const std::string& caption, const std::string& text, TMsgButtons, TMsgIcon icon) override
    {
        Shown.push_back({caption, text, icon});
        return TMsgResult::Ok;
    }
    std::vector<TRecordedBox> Shown;
};

class KonfigTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_tool";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            new QApplication(argc, argv); // lives for the whole test run
        }
    }

    void SetUp() override
    {
        OldCwd = std::filesystem::current_path();
        char pattern[] = "/tmp/zarvok-konfig-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Folder = pattern;
        std::filesystem::current_path(Folder);
        SetMessageBoxes(&Boxes);
    }

    void TearDown() override
    {
        delete Form2;
        Form.reset();
        SetMessageBoxes(nullptr);
        std::filesystem::current_path(OldCwd);
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }

    // Starts the tool as its program entry does, with the given system modes.
    void Open(std::vector<TDisplayMode> modes = {{800, 600, 32, 60}})
    {
        Form = std::make_unique<TfrmKonfig>([modes] { return modes; });
        new TForm2(Form.get());
        Form->show();
    }

    static void WriteConfig(const std::string& bytes)
    {
        std::ofstream out("ZRVKconfig.cfg", std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::string ReadConfig()
    {
        std::ifstream in("ZRVKconfig.cfg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A key event as the window system delivers it; a native code of 0 is
    // what synthetic events carry.
    static void SendKey(QObject* target, QEvent::Type type, int qtKey, quint32 native = 0,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent event(type, qtKey, modifiers, native, 0, 0, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    std::unique_ptr<TfrmKonfig> Form;
    TRecordingBoxes Boxes;
    std::filesystem::path OldCwd;
    std::filesystem::path Folder;
};
