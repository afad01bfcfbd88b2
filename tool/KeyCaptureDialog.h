// The key-capture dialog: waits for a key and binds it to one action's
// primary or alternative key.
#pragma once

#include "PowerInput.h"
#include "QtKeyboard.h"

#include <QDialog>

#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TfrmKonfig;

class TForm2 : public QDialog {
public:
    explicit TForm2(TfrmKonfig* owner);
    ~TForm2() override;

    // Shows the dialog for Action and Row and polls the keyboard until a key,
    // "None" or "Cancel" ends it.
    void WaitForKey();
    bool Waiting() const;

    void PowerTimer1Process();
    void AssignKey(int code);
    void btnZadenClick();
    void btnAnulujClick();

    uint8_t Action = 0;
    uint8_t Row = 0;

    // Polls the keyboard 60 times a second while the dialog waits.
    QTimer* PowerTimer1;
    TPowerInput PowerInput1;
    TQtKeyboard Keyboard;

    QFrame* Panel1;
    QLabel* lbTekst;
    QFrame* pnlDol;
    QPushButton* btnZaden;
    QPushButton* btnAnuluj;

private:
    void FormCreate();
    void StopWaiting();

    TfrmKonfig* FOwner;
};

extern TForm2* Form2;
