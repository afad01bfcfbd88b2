// The keyboard as the key-capture dialog sees it: which keys are held now,
// in DirectInput scan codes.
//
// Qt delivers key events instead of a state to poll, so an application-wide
// event filter keeps the set of held keys from every press and release.
#pragma once

#include "PowerInput.h"

#include <QObject>

class QKeyEvent;

// The DirectInput code of a Qt key, for events that carry no native scan
// code (synthetic ones). 0 when the key is not known.
int DikFromQtKey(int qtKey, bool keypad);

// The DirectInput code of a key event: from its native scan code when it has
// one (the X11 and Wayland key code, i.e. the evdev code plus 8), else from
// its Qt key. 0 when the key is not known.
int DikFromKeyEvent(const QKeyEvent& event);

class TQtKeyboard : public QObject, public IKeyboardSource {
public:
    // Watches every key event of the application from now on.
    TQtKeyboard();
    ~TQtKeyboard() override;

    bool ReadState(TKeyState& keys) override;

    // While capturing, no key event reaches any widget: Escape, Enter and
    // Space are keys to bind, not commands for the dialog or its buttons.
    // Starting or ending a capture forgets the keys tapped before it.
    void SetCapturing(bool capturing);
    bool Capturing() const { return FCapturing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKeyState FHeld{};
    // Pressed since the last read, even when already released.
    TKeyState FTapped{};
    // Keys pressed while capturing, kept from the widgets until released.
    TKeyState FSwallowed{};
    bool FCapturing = false;
};
