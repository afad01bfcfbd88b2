// The configuration tool's main window: display mode, full screen, sound,
// volumes, options and the keys of the game's actions, saved to the game's
// settings file.
#pragma once

#include "DisplayModes.h"
#include "KeyDefaults.h"
#include "SettingsStore.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabWidget;

// Where the display modes come from: the system's list, or a test's.
using TDisplayModeSource = std::function<std::vector<TDisplayMode>()>;

// The settings file, loaded at start and saved by "Save and exit".
extern std::unique_ptr<TConfig> Config;
// The tool's copy of the key table: row 0 primary, row 1 alternative keys.
extern int32_t KeyBindings[2][kActionCount];
// The modes of the mode list, in list order.
extern std::vector<TDisplayMode> DisplayModes;

// Turns a list box into the page selector of a page control whose tabs are
// hidden.
class TZakladki {
public:
    ~TZakladki();
    void SetPageControl(QTabWidget* pageControl);
    void SetListBox(QListWidget* listBox);
    void Refresh();

    QTabWidget* PageControl = nullptr;
    QListWidget* ListBox = nullptr;
};

class TfrmKonfig : public QWidget {
public:
    // Builds the window and reads the settings file from the working folder.
    // Without a source the system's display modes are listed.
    explicit TfrmKonfig(TDisplayModeSource displayModes = nullptr);
    ~TfrmKonfig() override;

    static std::string KeyName(int code);

    // The key button of a row (0 primary, 1 alternative) and action.
    QPushButton* KeyButton(int row, int action) const;

    void PobierzListeTrybowGraficznych();
    void ustawieniadomyslneklawiszy();
    void wczytajkfg();
    // False when the file could not be saved; Config tells why.
    bool zapiszkfg();

    void btnokClick();
    void btnanulujClick();
    void KlawiszClick(int tag);
    void ButPrzywrocDomyslneClick();
    void lbZakladkiClick();

    QListWidget* lbZakladki;
    QTabWidget* pgZakladki;
    QWidget* tbGrafika;
    QComboBox* cbtrybgraf;
    QCheckBox* chfullscreen;
    QWidget* tbDzwiek;
    QComboBox* cbdzwiek;
    QLabel* Label1;
    QSlider* TrVolDzw;
    QLabel* Label2;
    QSlider* TrVolMuz;
    QWidget* tbRozne;
    QCheckBox* chZapamietajProfil;
    QCheckBox* chOdpauzowujAutopauze;
    QWidget* tbKlawisze;
    QPushButton* ButPrzywrocDomyslne;
    QLabel* lbKlawiszNazwa;
    QLabel* lbKlawisz;
    QLabel* lbKlawiszAlt;
    QScrollArea* klawskrol;
    QFrame* pnlDol;
    QPushButton* btnok;
    QPushButton* btnanuluj;

private:
    friend class TForm2;

    void CreateControls();
    void CreateGraphicsPage();
    void CreateSoundPage();
    void CreateOtherPage();
    void CreateKeysPage();
    void CreateBottomPanel();
    void FormCreate();
    void CreateKeyRows();
    QPushButton* CreateKeyButton(QWidget* parent, int left, int top, int tag, int code);

    TDisplayModeSource FDisplayModes;
    // 0..13 the action labels, 14..27 the primary and 28..41 the alternative
    // key buttons.
    std::array<QWidget*, 3 * kActionCount> KeyControls{};
    std::unique_ptr<TZakladki> Zakladki;
};

extern TfrmKonfig* frmKonfig;

// The system's display modes.
std::vector<TDisplayMode> SystemDisplayModes();

// The forms' text font: Tahoma at a point size, plain or bold.
QFont TahomaFont(int pointSize, bool bold);
