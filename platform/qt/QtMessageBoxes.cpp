#include "QtMessageBoxes.h"

#include "Cp1250.h"

#include <QApplication>
#include <QMessageBox>

TMsgResult TQtMessageBoxes::Show(const std::string& caption, const std::string& text, TMsgButtons buttons,
                                 TMsgIcon icon)
{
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
    const int answer = box.exec();
    if (buttons == TMsgButtons::YesNo)
        return answer == QMessageBox::Yes ? TMsgResult::Yes : TMsgResult::No;
    return TMsgResult::Ok;
}
