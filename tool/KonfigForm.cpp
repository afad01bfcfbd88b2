/*
 * Builds the settings window and carries values between its controls and the settings file.
 * Start-up has a fixed order: the widgets are created, captions set, display modes listed, default
 * keys loaded, the file read over them, and the key rows built from the result. DisplayModes and
 * KeyBindings are shared state: the first runs parallel to the mode list, the second is also
 * written by the key-capture dialog. Edits stay in memory until "Save and exit" copies them into
 * Config and saves it. A small helper mirrors the tabs into the list at the left.
 */
#include "KonfigForm.h"

#include "KeyCaptureDialog.h"
#include "KeyNames.h"

#include "MessageBox.h"
#include "SdlPlatform.h"

#include <SDL.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <tuple>

// Created by wczytajkfg and kept for the window's life, because zapiszkfg writes into the same
// object that was loaded.
std::unique_ptr<TConfig> Config;
int32_t KeyBindings[2][kActionCount];
std::vector<TDisplayMode> DisplayModes;
TfrmKonfig* frmKonfig = nullptr;

namespace {

constexpr const char* kConfigFileName = "ZRVKconfig.cfg";

constexpr int kClientWidth = 625;
constexpr int kClientHeight = 439;
constexpr int kPageListWidth = 121;
constexpr int kPageListRowHeight = 24;
constexpr int kBottomPanelHeight = 33;
// The page area is what the list and the bottom panel leave free: 625 - 121 = 504 wide and 439 -
// 33 = 406 high.
constexpr int kPageWidth = kClientWidth - kPageListWidth;
constexpr int kPageHeight = kClientHeight - kBottomPanelHeight;

constexpr int kKeyRowHeight = 20;
constexpr int kKeyButtonWidth = 80;
constexpr int kKeyButtonHeight = 20;

// The page list draws its rows itself: the page caption as plain text, on
// the selection colour when selected.
class TPageListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = option.palette;
        // The view hands the same painter to one row after another, so the pen and font set here
        // must be undone by restore.
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.button());
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::ButtonText));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kPageListRowHeight);
    }
};

QString ModeText(const TDisplayMode& mode)
{
    // The padded numbers keep the columns in line under a fixed-pitch font. snprintf cuts the text
    // at the buffer's end rather than running past it.
    char text[64];
    std::snprintf(text, sizeof text, "%4d x %4d     %2d bpp     %3d Hz", mode.Width, mode.Height, mode.Bpp,
                  mode.Hz);
    return QString::fromLatin1(text);
}

// Compares width first, then height, depth and frequency: 800 x 600 at 32 bpp is less than 1024 x
// 768 at 16 bpp, because the width already decides.
bool ModeLess(const TDisplayMode& a, const TDisplayMode& b)
{
    return std::tie(a.Width, a.Height, a.Bpp, a.Hz) < std::tie(b.Width, b.Height, b.Bpp, b.Hz);
}

// The graphics, sound and other pages hold their controls in one column,
// 16 pixels in from the page's edges.
QVBoxLayout* ColumnLayout(QWidget* page, int spacing)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

QFont TahomaFont(int pointSize, bool bold)
{
    QFont font("Tahoma", pointSize);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

std::vector<TDisplayMode> SystemDisplayModes()
{
    // The list is all the tool wants from SDL; it must not keep a video
    // connection or take over Ctrl+C from the terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Taken before ListDisplayModes, which may start SDL's video part. Video that was already
    // running belongs to someone else and is left running.
    const bool wasRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    std::vector<TDisplayMode> modes = ListDisplayModes();
    if (!wasRunning)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return modes;
}

// TZakladki

TZakladki::~TZakladki() = default;

// The page control and the list box may be set in either order; Refresh fills the list once both
// are known.
void TZakladki::SetPageControl(QTabWidget* pageControl)
{
    PageControl = pageControl;
    Refresh();
}

void TZakladki::SetListBox(QListWidget* listBox)
{
    ListBox = listBox;
    Refresh();
}

// Rebuilds the list from the tab captions, one row per tab in tab order, so that a row number is
// also a page index. It copies the texts, so it has to run again after a caption or the set of
// tabs changes.
void TZakladki::Refresh()
{
    if (!ListBox)
        return;
    ListBox->clear();
    if (!PageControl)
        return;
    for (int i = 0; i < PageControl->count(); ++i)
        ListBox->addItem(PageControl->tabText(i));
    PageControl->tabBar()->hide();
    if (PageControl->count() == 0)
        return;
    // A tab widget with pages but no current one gets the first, so that the list has a row to
    // select.
    if (PageControl->currentIndex() < 0)
        PageControl->setCurrentIndex(0);
    // In the main window this selection also fires lbZakladkiClick, which sets the page that is
    // already current and so changes nothing.
    ListBox->setCurrentRow(PageControl->currentIndex());
}

// TfrmKonfig

TfrmKonfig::TfrmKonfig(TDisplayModeSource displayModes)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      FDisplayModes(displayModes ? std::move(displayModes) : TDisplayModeSource(SystemDisplayModes))
{
    frmKonfig = this;
    // FormCreate uses the widgets made here, so the two calls cannot change places.
    CreateControls();
    FormCreate();
}

TfrmKonfig::~TfrmKonfig()
{
    if (frmKonfig == this)
        frmKonfig = nullptr;
}

void TfrmKonfig::CreateControls()
{
    setFixedSize(kClientWidth, kClientHeight);
    setFont(TahomaFont(8, false));

    lbZakladki = new QListWidget(this);
    lbZakladki->setGeometry(0, 0, kPageListWidth, kPageHeight);
    lbZakladki->setFont(TahomaFont(8, true));
    // setItemDelegate does not take ownership; the list is passed as the parent so that it deletes
    // the delegate.
    lbZakladki->setItemDelegate(new TPageListDelegate(lbZakladki));
    lbZakladki->setUniformItemSizes(true);
    lbZakladki->setFrameShape(QFrame::NoFrame);
    lbZakladki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbZakladki->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette listPalette = lbZakladki->palette();
    listPalette.setColor(QPalette::Base, listPalette.color(QPalette::Button));
    lbZakladki->setPalette(listPalette);
    // This signal follows the current row however it moves, so the arrow keys switch pages as well
    // as the mouse.
    connect(lbZakladki, &QListWidget::currentRowChanged, this, [this] { lbZakladkiClick(); });

    pgZakladki = new QTabWidget(this);
    pgZakladki->setGeometry(kPageListWidth, 0, kPageWidth, kPageHeight);
    pgZakladki->setDocumentMode(true);

    // The order of these calls is the order of the tabs, and so of the rows in the page list.
    CreateGraphicsPage();
    CreateSoundPage();
    CreateOtherPage();
    CreateKeysPage();
    CreateBottomPanel();
}

void TfrmKonfig::CreateGraphicsPage()
{
    tbGrafika = new QWidget;
    auto* layout = ColumnLayout(tbGrafika, 12);

    cbtrybgraf = new QComboBox;
    QFont fixed("Courier New", 9);
    // If Courier New is absent, the hint asks for another typewriter face, which the columns of
    // ModeText need to stay in line.
    fixed.setStyleHint(QFont::TypeWriter);
    cbtrybgraf->setFont(fixed);
    cbtrybgraf->setMaxVisibleItems(16);
    cbtrybgraf->setMinimumWidth(300);
    layout->addWidget(cbtrybgraf, 0, Qt::AlignLeft);

    chfullscreen = new QCheckBox;
    layout->addWidget(chfullscreen);
    layout->addStretch();
    // The tab gets its caption in FormCreate, which looks it up by page widget, so reordering the
    // pages does not mix up the captions.
    pgZakladki->addTab(tbGrafika, QString());
}

void TfrmKonfig::CreateSoundPage()
{
    tbDzwiek = new QWidget;
    auto* layout = ColumnLayout(tbDzwiek, 6);

    cbdzwiek = new QComboBox;
    cbdzwiek->setMinimumWidth(200);
    layout->addWidget(cbdzwiek, 0, Qt::AlignLeft);
    layout->addSpacing(14);

    // The pointers are taken by reference, so the lambda fills the members passed to it. Both
    // sliders run from 0 to 25, and setValue pulls a number outside that range to the nearer end.
    const auto addVolume = [layout](QLabel*& label, QSlider*& slider) {
        label = new QLabel;
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 25);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(1);
        slider->setPageStep(2);
        layout->addWidget(label);
        layout->addWidget(slider);
        layout->addSpacing(10);
    };
    addVolume(Label1, TrVolDzw);
    addVolume(Label2, TrVolMuz);
    layout->addStretch();
    pgZakladki->addTab(tbDzwiek, QString());
}

void TfrmKonfig::CreateOtherPage()
{
    tbRozne = new QWidget;
    auto* layout = ColumnLayout(tbRozne, 12);
    chZapamietajProfil = new QCheckBox;
    chOdpauzowujAutopauze = new QCheckBox;
    layout->addWidget(chZapamietajProfil);
    layout->addWidget(chOdpauzowujAutopauze);
    layout->addStretch();
    pgZakladki->addTab(tbRozne, QString());
}

void TfrmKonfig::CreateKeysPage()
{
    constexpr int margin = 8;
    tbKlawisze = new QWidget;
    tbKlawisze->setFixedSize(kPageWidth, kPageHeight);

    ButPrzywrocDomyslne = new QPushButton(tbKlawisze);
    ButPrzywrocDomyslne->setGeometry(margin, margin, kPageWidth - 2 * margin, 25);
    connect(ButPrzywrocDomyslne, &QPushButton::clicked, this, [this] { ButPrzywrocDomyslneClick(); });

    const auto header = [this]() {
        auto* label = new QLabel(tbKlawisze);
        label->setFont(TahomaFont(8, true));
        return label;
    };
    // The headers get their places in CreateKeyRows, once the columns they stand over are known.
    lbKlawiszNazwa = header();
    lbKlawisz = header();
    lbKlawiszAlt = header();

    klawskrol = new QScrollArea(tbKlawisze);
    // The 26 pixels under the button leave room for the column headers. The scroll area then
    // starts at 8 + 25 + 26 = 59 and is 406 - 59 - 8 = 339 high.
    const int top = margin + 25 + 26;
    klawskrol->setGeometry(margin, top, kPageWidth - 2 * margin, kPageHeight - top - margin);
    klawskrol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pgZakladki->addTab(tbKlawisze, QString());
}

void TfrmKonfig::CreateBottomPanel()
{
    pnlDol = new QFrame(this);
    pnlDol->setGeometry(0, kPageHeight, kClientWidth, kBottomPanelHeight);
    pnlDol->setAutoFillBackground(true);
    QPalette panelPalette = pnlDol->palette();
    panelPalette.setColor(QPalette::Window, panelPalette.color(QPalette::Dark));
    pnlDol->setPalette(panelPalette);

    constexpr int buttonWidth = 100;
    constexpr int buttonHeight = 25;
    constexpr int gap = 8;
    const int buttonTop = (kBottomPanelHeight - buttonHeight) / 2;
    btnok = new QPushButton(pnlDol);
    // Placed from the right edge: this button starts at 625 - 8 - 100 = 517 and Cancel at 625 -
    // 216 = 409, which leaves 8 pixels between them.
    btnok->setGeometry(kClientWidth - gap - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    btnanuluj = new QPushButton(pnlDol);
    btnanuluj->setGeometry(kClientWidth - 2 * (gap + buttonWidth), buttonTop, buttonWidth, buttonHeight);
    connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
    connect(btnanuluj, &QPushButton::clicked, this, [this] { btnanulujClick(); });
}

void TfrmKonfig::FormCreate()
{
    setWindowTitle(sCaption);
    qApp->setApplicationDisplayName(sCaption);
    pgZakladki->setTabText(pgZakladki->indexOf(tbGrafika), sPageGraphics);
    pgZakladki->setTabText(pgZakladki->indexOf(tbDzwiek), sPageSound);
    pgZakladki->setTabText(pgZakladki->indexOf(tbRozne), sPageOther);
    pgZakladki->setTabText(pgZakladki->indexOf(tbKlawisze), sPageKeys);
    chfullscreen->setText(sFullscreen);
    chfullscreen->setToolTip(sFullscreenHint);
    cbdzwiek->clear();
    cbdzwiek->addItems({sNoSound, sDirectsound});
    Label1->setText(sSoundVolume);
    Label2->setText(sMusicVolume);
    chZapamietajProfil->setText(sRememberProfile);
    chOdpauzowujAutopauze->setText(sAutoResume);
    ButPrzywrocDomyslne->setText(sRestoreDefaultKeys);
    lbKlawiszNazwa->setText(sColumnAction);
    lbKlawisz->setText(sColumnKey);
    lbKlawiszAlt->setText(sColumnAltKey);
    btnok->setText(sSaveAndExit);
    btnanuluj->setText(sCancel);

    // These four calls depend on their order. wczytajkfg selects an entry of the mode list and
    // uses the default keys as fallbacks, so both must exist before it; the key rows take their
    // captions from the table it leaves.
    PobierzListeTrybowGraficznych();
    ustawieniadomyslneklawiszy();
    wczytajkfg();
    CreateKeyRows();

    // Comes after the tab captions are set, since the list copies them. The first setter finds no
    // list box and returns; the second does the filling.
    Zakladki = std::make_unique<TZakladki>();
    Zakladki->SetPageControl(pgZakladki);
    Zakladki->SetListBox(lbZakladki);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QPushButton* TfrmKonfig::CreateKeyButton(QWidget* parent, int left, int top, int tag, int code)
{
    auto* button = new QPushButton(KeyName(code).c_str(), parent);
    button->setGeometry(left, top, kKeyButtonWidth, kKeyButtonHeight);
    button->setFlat(true);
    button->setFont(TahomaFont(8, true));
    // Speed buttons: clicked with the mouse, never focused, and showing
    // their edge only under the mouse.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet("QPushButton:flat:hover { border: 1px solid palette(mid); border-radius: 2px; }");
    // The tag is captured by value, so the button keeps its own number after the loop in
    // CreateKeyRows has moved on.
    connect(button, &QPushButton::clicked, this, [this, tag] { KlawiszClick(tag); });
    return button;
}

void TfrmKonfig::CreateKeyRows()
{
    // The scroll area is 504 - 16 = 488 wide, which puts the columns at 293 and 378. With buttons
    // 80 wide they end at 373 and 458, leaving 30 pixels at the right, where a vertical scroll bar
    // may appear.
    const int width = klawskrol->width();
    const int primaryLeft = width - 195;
    const int alternativeLeft = width - 110;

    auto* rows = new QWidget;
    rows->setFixedSize(width - 2 * klawskrol->frameWidth(), kActionCount * kKeyRowHeight + 10);
    for (int i = 0; i < kActionCount; ++i) {
        auto* label = new QLabel(ActionNames[i], rows);
        label->move(10, i * kKeyRowHeight + 9);
        label->adjustSize();
        // One array holds three blocks of kActionCount widgets: labels, primary buttons,
        // alternative buttons. KeyButton relies on this layout. The buttons' tags count from the
        // first button, not from the first label.
        KeyControls[i] = label;
        KeyControls[kActionCount + i] =
            CreateKeyButton(rows, primaryLeft, i * kKeyRowHeight + 5, i, KeyBindings[0][i]);
        KeyControls[2 * kActionCount + i] =
            CreateKeyButton(rows, alternativeLeft, i * kKeyRowHeight + 5, i + kActionCount, KeyBindings[1][i]);
    }
    klawskrol->setWidget(rows);

    // The column headers stand over the first row's controls.
    const QPoint origin = klawskrol->pos() + QPoint(klawskrol->frameWidth(), klawskrol->frameWidth());
    // The height depends on the header's text and font, so the captions must be set before this
    // runs.
    const int headerHeight = lbKlawiszNazwa->sizeHint().height();
    const int headerTop = klawskrol->y() - headerHeight - 4;
    lbKlawiszNazwa->setGeometry(origin.x() + 10, headerTop, primaryLeft - 20, headerHeight);
    lbKlawisz->setGeometry(origin.x() + primaryLeft, headerTop, kKeyButtonWidth, headerHeight);
    lbKlawiszAlt->setGeometry(origin.x() + alternativeLeft, headerTop, kKeyButtonWidth, headerHeight);
    lbKlawisz->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lbKlawiszAlt->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lbKlawiszNazwa->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

std::string TfrmKonfig::KeyName(int code)
{
    // -1 comes from the "None" button of the capture dialog; 0 is treated the same way.
    if (code <= 0)
        return sNoKey;
    return ScanCodeName(code);
}

// With 14 actions, row 1 and action 3 give 14 + 14 + 3 = 31. The cast holds because the slots
// after the labels are filled with push buttons; they are null until CreateKeyRows has run.
QPushButton* TfrmKonfig::KeyButton(int row, int action) const
{
    return static_cast<QPushButton*>(KeyControls[kActionCount + row * kActionCount + action]);
}

void TfrmKonfig::PobierzListeTrybowGraficznych()
{
    cbtrybgraf->clear();
    // The list and the vector are cleared and refilled together, because an index in one is used
    // in the other.
    DisplayModes.clear();
    for (const TDisplayMode& mode : FDisplayModes())
        if (mode.Bpp >= 16)
            DisplayModes.push_back(mode);
    // Largest first; equal modes keep the system's order.
    std::stable_sort(DisplayModes.begin(), DisplayModes.end(),
                     [](const TDisplayMode& a, const TDisplayMode& b) { return ModeLess(b, a); });
    for (const TDisplayMode& mode : DisplayModes)
        cbtrybgraf->addItem(ModeText(mode));
    cbtrybgraf->setCurrentIndex(DisplayModes.empty() ? -1 : 0);
}

// Changes the table alone. The caller refreshes the button captions if they already exist, and the
// file changes at the next save.
void TfrmKonfig::ustawieniadomyslneklawiszy()
{
    for (int row = 0; row < 2; ++row)
        for (int action = 0; action < kActionCount; ++action)
            KeyBindings[row][action] = kDefaultKeys[row][action];
}

void TfrmKonfig::wczytajkfg()
{
    Config = std::make_unique<TConfig>(kConfigFileName, "");
    Config->Load();

    const int resx = Config->ReadInteger("Graphics", "resx", 800);
    const int resy = Config->ReadInteger("Graphics", "resy", 600);
    const int bpp = Config->ReadInteger("Graphics", "bpp", 32);
    const int hz = Config->ReadInteger("Graphics", "hz", 60);
    // A mode must match in all four values. With 1024 x 768 listed before 800 x 600, both at 32
    // bpp and 60 Hz, an empty file selects index 1. Without a match the first and largest mode is
    // selected. With no modes at all the index stays at -1.
    if (!DisplayModes.empty()) {
        const auto found = std::find_if(DisplayModes.begin(), DisplayModes.end(), [&](const TDisplayMode& m) {
            return m.Width == resx && m.Height == resy && m.Bpp == bpp && m.Hz == hz;
        });
        cbtrybgraf->setCurrentIndex(found == DisplayModes.end() ? 0 : int(found - DisplayModes.begin()));
    }

    chfullscreen->setChecked(Config->ReadBoolean("Graphics", "Fullscreen", false));
    chZapamietajProfil->setChecked(Config->ReadBoolean("Profiles", "RememberLastProfile", false));
    chOdpauzowujAutopauze->setChecked(Config->ReadBoolean("Other", "Unpauseautopause", false));

    const int driver = Config->ReadInteger("Sound", "Driver", 1);
    // The list position is the driver number: 0 is no sound, 1 is Directsound. A number outside
    // the list leaves the box without a selection.
    cbdzwiek->setCurrentIndex(driver >= 0 && driver < cbdzwiek->count() ? driver : -1);

    TrVolDzw->setValue(Config->ReadInteger("Sound", "SoundVolume", 25));
    TrVolMuz->setValue(Config->ReadInteger("Sound", "MusicVolume", 12));

    // The value already in the table is the fallback, so an action that the file does not mention
    // keeps its default key.
    for (int row = 0; row < 2; ++row)
        for (int action = 0; action < kActionCount; ++action)
            KeyBindings[row][action] =
                Config->ReadInteger(KeyGroupName(row), KeyOptionName(action), KeyBindings[row][action]);
}

// Copies the controls and the key table into Config, then saves once at the end. It mirrors
// wczytajkfg: a setting added to one needs the same group and option name in the other.
bool TfrmKonfig::zapiszkfg()
{
    // Without any listed mode (no display) the mode in the file stays as it
    // was read.
    const int mode = cbtrybgraf->currentIndex();
    // currentIndex is -1 when the list is empty, so the lower bound also guards the vector access.
    if (mode >= 0 && mode < int(DisplayModes.size())) {
        Config->WriteInteger("Graphics", "resx", DisplayModes[mode].Width);
        Config->WriteInteger("Graphics", "resy", DisplayModes[mode].Height);
        Config->WriteInteger("Graphics", "bpp", DisplayModes[mode].Bpp);
        Config->WriteInteger("Graphics", "hz", DisplayModes[mode].Hz);
    }
    Config->WriteBoolean("Graphics", "Fullscreen", chfullscreen->isChecked());

    Config->WriteInteger("Sound", "Driver", cbdzwiek->currentIndex());
    Config->WriteInteger("Sound", "SoundVolume", TrVolDzw->value());
    Config->WriteInteger("Sound", "MusicVolume", TrVolMuz->value());

    Config->WriteBoolean("Profiles", "RememberLastProfile", chZapamietajProfil->isChecked());
    Config->WriteBoolean("Other", "Unpauseautopause", chOdpauzowujAutopauze->isChecked());

    for (int row = 0; row < 2; ++row)
        for (int action = 0; action < kActionCount; ++action)
            Config->WriteInteger(KeyGroupName(row), KeyOptionName(action), KeyBindings[row][action]);

    return Config->Save();
}

void TfrmKonfig::btnokClick()
{
    // A failed save keeps the window open, so the user can fix the cause and
    // try again, or cancel; the old file is still intact.
    if (!zapiszkfg()) {
        ShowMessageBox(sCaption, Config->LastSaveError(), TMsgButtons::Ok, TMsgIcon::Stop);
        return;
    }
    close();
}

void TfrmKonfig::btnanulujClick()
{
    // Nothing has been copied into Config by the edits themselves, so closing without zapiszkfg
    // drops them.
    close();
}

void TfrmKonfig::KlawiszClick(int tag)
{
    // The capture dialog is created separately from this window; until it exists a click does
    // nothing.
    if (!Form2)
        return;
    // Tags run through the primary keys and then the alternative ones. With 14 actions, tag 17
    // gives action 17 % 14 = 3 and row 17 / 14 = 1.
    Form2->Action = static_cast<uint8_t>(tag % kActionCount);
    Form2->Row = static_cast<uint8_t>(tag / kActionCount);
    // Returns as soon as the dialog is shown. The new key arrives later, when the dialog's timer
    // calls AssignKey, so code placed after this line would still see the old binding.
    Form2->WaitForKey();
}

void TfrmKonfig::ButPrzywrocDomyslneClick()
{
    // The table is reset first, because the loop below reads the new captions from it.
    ustawieniadomyslneklawiszy();
    for (int row = 0; row < 2; ++row)
        for (int action = 0; action < kActionCount; ++action)
            KeyButton(row, action)->setText(KeyName(KeyBindings[row][action]).c_str());
}

void TfrmKonfig::lbZakladkiClick()
{
    const int row = lbZakladki->currentRow();
    // The row is -1 while the list has no current entry, and such a row must not reach the tab
    // widget.
    if (row >= 0 && row < pgZakladki->count())
        pgZakladki->setCurrentIndex(row);
}
