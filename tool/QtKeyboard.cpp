#include "QtKeyboard.h"

#include "KeyTable.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

struct TQtKeyDik {
    int Key;
    int Dik;
};

// Keys whose code does not depend on the keypad modifier.
constexpr TQtKeyDik kMainKeys[] = {
    {Qt::Key_Escape, 1},     {Qt::Key_1, 2},          {Qt::Key_2, 3},         {Qt::Key_3, 4},
    {Qt::Key_4, 5},          {Qt::Key_5, 6},          {Qt::Key_6, 7},         {Qt::Key_7, 8},
    {Qt::Key_8, 9},          {Qt::Key_9, 10},         {Qt::Key_0, 11},        {Qt::Key_Minus, 12},
    {Qt::Key_Equal, 13},     {Qt::Key_Backspace, 14}, {Qt::Key_Tab, 15},      {Qt::Key_Backtab, 15},
    {Qt::Key_Q, 16},         {Qt::Key_W, 17},         {Qt::Key_E, 18},        {Qt::Key_R, 19},
    {Qt::Key_T, 20},         {Qt::Key_Y, 21},         {Qt::Key_U, 22},        {Qt::Key_I, 23},
    {Qt::Key_O, 24},         {Qt::Key_P, 25},         {Qt::Key_BracketLeft, 26}, {Qt::Key_BracketRight, 27},
    {Qt::Key_Return, 28},    {Qt::Key_Control, 29},   {Qt::Key_A, 30},        {Qt::Key_S, 31},
    {Qt::Key_D, 32},         {Qt::Key_F, 33},         {Qt::Key_G, 34},        {Qt::Key_H, 35},
    {Qt::Key_J, 36},         {Qt::Key_K, 37},         {Qt::Key_L, 38},        {Qt::Key_Semicolon, 39},
    {Qt::Key_Apostrophe, 40}, {Qt::Key_QuoteLeft, 41}, {Qt::Key_Shift, 42},   {Qt::Key_Backslash, 43},
    {Qt::Key_Z, 44},         {Qt::Key_X, 45},         {Qt::Key_C, 46},        {Qt::Key_V, 47},
    {Qt::Key_B, 48},         {Qt::Key_N, 49},         {Qt::Key_M, 50},        {Qt::Key_Comma, 51},
    {Qt::Key_Period, 52},    {Qt::Key_Slash, 53},     {Qt::Key_Asterisk, 55}, {Qt::Key_Alt, 56},
    {Qt::Key_Space, 57},     {Qt::Key_CapsLock, 58},  {Qt::Key_F1, 59},       {Qt::Key_F2, 60},
    {Qt::Key_F3, 61},        {Qt::Key_F4, 62},        {Qt::Key_F5, 63},       {Qt::Key_F6, 64},
    {Qt::Key_F7, 65},        {Qt::Key_F8, 66},        {Qt::Key_F9, 67},       {Qt::Key_F10, 68},
    {Qt::Key_NumLock, 69},   {Qt::Key_ScrollLock, 70}, {Qt::Key_Plus, 78},    {Qt::Key_F11, 87},
    {Qt::Key_F12, 88},       {Qt::Key_Enter, 156},    {Qt::Key_Print, 183},   {Qt::Key_AltGr, 184},
    {Qt::Key_Pause, 197},    {Qt::Key_Home, 199},     {Qt::Key_Up, 200},      {Qt::Key_PageUp, 201},
    {Qt::Key_Left, 203},     {Qt::Key_Right, 205},    {Qt::Key_End, 207},     {Qt::Key_Down, 208},
    {Qt::Key_PageDown, 209}, {Qt::Key_Insert, 210},   {Qt::Key_Delete, 211},  {Qt::Key_Meta, 219},
    {Qt::Key_Super_L, 219},  {Qt::Key_Super_R, 220},  {Qt::Key_Menu, 221},
};

// The keypad, told apart by Qt's keypad modifier.
constexpr TQtKeyDik kKeypadKeys[] = {
    {Qt::Key_7, 71}, {Qt::Key_8, 72}, {Qt::Key_9, 73}, {Qt::Key_Minus, 74}, {Qt::Key_4, 75},
    {Qt::Key_5, 76}, {Qt::Key_6, 77}, {Qt::Key_Plus, 78}, {Qt::Key_1, 79}, {Qt::Key_2, 80},
    {Qt::Key_3, 81}, {Qt::Key_0, 82}, {Qt::Key_Period, 83}, {Qt::Key_Comma, 83}, {Qt::Key_Equal, 141},
    {Qt::Key_Enter, 156}, {Qt::Key_Slash, 181}, {Qt::Key_Asterisk, 55},
    // Keypad keys with Num Lock off.
    {Qt::Key_Home, 71}, {Qt::Key_Up, 72}, {Qt::Key_PageUp, 73}, {Qt::Key_Left, 75}, {Qt::Key_Clear, 76},
    {Qt::Key_Right, 77}, {Qt::Key_End, 79}, {Qt::Key_Down, 80}, {Qt::Key_PageDown, 81},
    {Qt::Key_Insert, 82}, {Qt::Key_Delete, 83},
};

int Lookup(const TQtKeyDik* begin, const TQtKeyDik* end, int key)
{
    for (const TQtKeyDik* k = begin; k != end; ++k)
        if (k->Key == key)
            return k->Dik;
    return 0;
}

} // namespace

int DikFromQtKey(int qtKey, bool keypad)
{
    if (keypad) {
        const int dik = Lookup(std::begin(kKeypadKeys), std::end(kKeypadKeys), qtKey);
        if (dik != 0)
            return dik;
    }
    return Lookup(std::begin(kMainKeys), std::end(kMainKeys), qtKey);
}

int DikFromKeyEvent(const QKeyEvent& event)
{
    const quint32 native = event.nativeScanCode();
    if (native > 8)
        return DikFromEvdev(static_cast<int>(native) - 8);
    return DikFromQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

TQtKeyboard::TQtKeyboard()
{
    qApp->installEventFilter(this);
}

TQtKeyboard::~TQtKeyboard()
{
    qApp->removeEventFilter(this);
}

void TQtKeyboard::SetCapturing(bool capturing)
{
    FCapturing = capturing;
    FTapped.fill(false);
}

bool TQtKeyboard::ReadState(TKeyState& keys)
{
    // A key tapped between two reads counts as held in the second one: a
    // quick tap must not slip between the dialog's polls.
    for (size_t code = 0; code < keys.size(); ++code)
        keys[code] = FHeld[code] || FTapped[code];
    FTapped.fill(false);
    return true;
}

bool TQtKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        const int dik = DikFromKeyEvent(*key);
        bool swallow = FCapturing;
        if (dik > 0 && dik < 256) {
            // An auto-repeated release is followed at once by a press: the
            // key is still held.
            if (press) {
                FHeld[dik] = true;
                FTapped[dik] = true;
            }
            else if (!key->isAutoRepeat())
                FHeld[dik] = false;
            // A key that went down while capturing stays away from the
            // widgets until it is let go, so that holding it after the
            // dialog has closed cannot press a button of the main window.
            if (press && FCapturing)
                FSwallowed[dik] = true;
            swallow = swallow || FSwallowed[dik];
            if (!press && !key->isAutoRepeat())
                FSwallowed[dik] = false;
        }
        return swallow;
    }
    case QEvent::ShortcutOverride:
        // Accepted, so that no shortcut or mnemonic takes the key either.
        if (FCapturing) {
            event->accept();
            return true;
        }
        break;
    case QEvent::ApplicationStateChange:
        // The releases of keys let go in another program never reach us,
        // so like a foreground keyboard we forget everything held.
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
            FHeld.fill(false);
            FTapped.fill(false);
            FSwallowed.fill(false);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
