/*
 * Shows a modal Qt box and maps its answer back to the program's own result type. While the box is
 * open, Qt's nested event loop also runs a timer that polls the quit request, since that request
 * does not arrive as a Qt event.
 */
#include "QtMessageBoxes.h"

#include "Cp1250.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// How often an open box looks for a request to end the program.
constexpr int kQuitPollMs = 20;

} // namespace

TMsgResult TQtMessageBoxes::Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                                 TMsgIcon icon)
{
    // Asked to end already: the box would only flash up and go.
    if (FQuitPending && FQuitPending())
        return SafeAnswer(buttons);

    QMessageBox::Icon qtIcon = QMessageBox::Information;
    if (icon == TMsgIcon::Stop)
        qtIcon = QMessageBox::Critical;
    else if (icon == TMsgIcon::Exclamation)
        qtIcon = QMessageBox::Warning;
    else if (icon == TMsgIcon::Question)
        qtIcon = QMessageBox::Question;
    const QMessageBox::StandardButtons qtButtons =
        buttons == TMsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;

    QMessageBox box(qtIcon, QString::fromStdString(Cp1250ToUtf8(caption)),
                    QString::fromStdString(Cp1250ToUtf8(text)), qtButtons, QApplication::activeWindow());
    bool quit = false;
    QTimer quitPoll;
    if (FQuitPending) {
        // Capturing locals by reference works because exec blocks until the box closes, and
        // quitPoll, declared last, is destroyed before the box and the flag.
        QObject::connect(&quitPoll, &QTimer::timeout, &box, [this, &quit, &box] {
            if (FQuitPending()) {
                quit = true;
                box.reject();
            }
        });
        quitPoll.start(kQuitPollMs);
    }
    const int answer = box.exec();
    // Tested before the answer, as reject alone would look like the user closing the box.
    if (quit)
        return SafeAnswer(buttons);
    if (buttons == TMsgButtons::YesNo)
        return answer == QMessageBox::Yes ? TMsgResult::Yes : TMsgResult::No;
    return TMsgResult::Ok;
}
