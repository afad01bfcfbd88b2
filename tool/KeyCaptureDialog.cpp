/*
 * Runs a small modal window that binds the next key to one cell of the key table. WaitForKey
 * starts a timer; its ticks poll the keyboard through PowerInput1, and the first code found down
 * goes to AssignKey, which updates KeyBindings and the caption of the matching button in the main
 * window. Row and Action choose that cell, so the caller sets them before WaitForKey. The change
 * stays in memory until the main window saves.
 */
#include "KeyCaptureDialog.h"

#include "KonfigForm.h"
#include "KeyNames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TForm2* Form2 = nullptr;

namespace {

constexpr int kClientWidth = 314;
constexpr int kClientHeight = 86;
constexpr int kButtonWidth = 144;
constexpr int kButtonHeight = 23;

} // namespace

TForm2::TForm2(TfrmKonfig* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FOwner(owner)
{
    Form2 = this;
    setFixedSize(kClientWidth, kClientHeight);
    setWindowModality(Qt::ApplicationModal);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, panelPalette.color(QPalette::Highlight));
    panelPalette.setColor(QPalette::WindowText, panelPalette.color(QPalette::HighlightedText));
    Panel1->setPalette(panelPalette);

    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    lbTekst = new QLabel;
    lbTekst->setFont(TahomaFont(9, true));
    lbTekst->setAlignment(Qt::AlignCenter);
    lbTekst->setWordWrap(true);
    layout->addWidget(lbTekst, 1);

    pnlDol = new QFrame;
    pnlDol->setAutoFillBackground(true);
    pnlDol->setPalette(QPalette());
    auto* buttons = new QHBoxLayout(pnlDol);
    buttons->setContentsMargins(6, 4, 6, 4);
    btnZaden = new QPushButton;
    btnAnuluj = new QPushButton;
    for (QPushButton* button : {btnZaden, btnAnuluj}) {
        button->setFixedSize(kButtonWidth, kButtonHeight);
        button->setFont(QFont(owner ? owner->font() : font()));
    }
    buttons->addWidget(btnZaden);
    buttons->addStretch();
    buttons->addWidget(btnAnuluj);
    layout->addWidget(pnlDol);
    setTabOrder(btnZaden, btnAnuluj);

    PowerTimer1 = new QTimer(this);
    PowerTimer1->setTimerType(Qt::PreciseTimer);
    // Whole-number division gives 16 ms, so ticks come about 62 times a second.
    PowerTimer1->setInterval(1000 / 60);

    connect(PowerTimer1, &QTimer::timeout, this, [this] { PowerTimer1Process(); });
    connect(btnZaden, &QPushButton::clicked, this, [this] { btnZadenClick(); });
    connect(btnAnuluj, &QPushButton::clicked, this, [this] { btnAnulujClick(); });
    // However the dialog ends, it stops waiting.
    connect(this, &QDialog::finished, this, [this] { StopWaiting(); });

    FormCreate();
}

TForm2::~TForm2()
{
    // A newer dialog may have taken over Form2; its pointer must survive this destructor.
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::FormCreate()
{
    PowerInput1.Initialize(&Keyboard);
    lbTekst->setText(sPressKey);
    btnZaden->setText(sNone);
    btnAnuluj->setText(sCancel);
}

void TForm2::WaitForKey()
{
    if (FOwner)
        move(FOwner->geometry().center() - rect().center());
    Keyboard.SetCapturing(true);
    PowerTimer1->start();
    btnZaden->setFocus();
    show();
    activateWindow();
}

bool TForm2::Waiting() const
{
    return PowerTimer1->isActive();
}

// Runs twice when a key or button ends the dialog: directly, and again through the finished signal
// that accept and reject raise.
void TForm2::StopWaiting()
{
    PowerTimer1->stop();
    Keyboard.SetCapturing(false);
}

void TForm2::PowerTimer1Process()
{
    if (!PowerInput1.Update())
        return;
    // The lowest code held wins; a key held before the dialog opened counts.
    for (int code = 1; code <= 255; ++code) {
        // With Left Ctrl (29) and C (46) both down, 29 is assigned; returning at once keeps 46
        // from replacing it.
        if (PowerInput1.KeyDown(code)) {
            AssignKey(code);
            return;
        }
    }
}

void TForm2::AssignKey(int code)
{
    // Row must be 0 or 1 and Action below kActionCount; KlawiszClick derives both from the
    // button's tag. Other cells are not compared, so one key may serve several actions.
    KeyBindings[Row][Action] = code;
    if (FOwner)
        FOwner->KeyButton(Row, Action)->setText(TfrmKonfig::KeyName(code).c_str());
    StopWaiting();
    accept();
}

void TForm2::btnZadenClick()
{
    AssignKey(-1);
}

void TForm2::btnAnulujClick()
{
    StopWaiting();
    reject();
}
