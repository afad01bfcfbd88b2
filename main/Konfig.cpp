// The configuration tool: edits the game's settings file beside it.
#include "QtMessageBoxes.h"
#include "KonfigForm.h"
#include "KeyCaptureDialog.h"

#include "MessageBox.h"
#include "Paths.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Qt adopts the user's locale; numbers in files stay in the C format,
    // and system reasons in messages in English like the rest of the tool.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_MESSAGES, "C");

    TQtMessageBoxes messageBoxes;
    SetMessageBoxes(&messageBoxes);

    // The settings file is the one beside the program.
    ChangeToExecutableDir();

    TfrmKonfig form;
    TForm2 dialog(&form);
    form.show();
    const int result = application.exec();
    SetMessageBoxes(nullptr);
    return result;
}
