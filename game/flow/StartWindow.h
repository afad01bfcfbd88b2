// The start window: the loading splash with its progress gauge, then the
// profile chooser where the player picks, adds or removes a named profile.
#pragma once

#include <QWidget>

#include <chrono>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

class TFormStart : public QWidget {
    Q_OBJECT

public:
    explicit TFormStart(QWidget* parent = nullptr);

    // Switches to the chooser after loading; confirms at once when the
    // settings remember the last profile and it selects one.
    void WyborProfilu();
    void WypelnijListeProfili();
    // One step of the loading gauge; painted at once unless it was painted
    // less than a screen frame ago, and always when it is full.
    void AdvanceGauge();
    // Shows the chooser and runs its own event loop until the form closes,
    // or until QuitPending reports that the program is asked to end.
    void ShowModal(const std::function<bool()>& quitPending = {});

    void btnOKClick();
    void btnDodajClick();
    void btnUsunClick();
    void btnZamknijClick();
    void cmbProfilChange();

    bool ChoosingMode = false;
    bool OkPressed = false;
    // Set when the form closed without a confirmed profile: the program ends.
    bool QuitRequested = false;
    // Switches the main loop on; installed by the program entry.
    std::function<void()> OnProfileConfirmed;

    QLabel* lbTytul;
    QProgressBar* progres;
    QToolButton* btnZamknij;
    QLabel* LbInfo;
    QFrame* pnlProfil;
    QLabel* lbWybierz;
    QComboBox* cmbProfil;
    QToolButton* btnOK;
    QCheckBox* chkZapamietaj;
    QLabel* lbDodaj;
    QLineEdit* edDodaj;
    QToolButton* btnDodaj;
    QLabel* lbUsun;
    QLabel* lbUser;
    QToolButton* btnUsun;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    // The entry at the remembered position; -1 when the position is outside
    // the list.
    int StoredPositionEntry() const;
    // The entry of the remembered profile: found by its name, or by its
    // position where the settings hold no name. -1 when it is not listed.
    int RememberedEntry() const;
    // Remembers the listed profile as the chosen one, by position and name.
    void RememberProfile(const std::string& name);
    bool FClosed = false;
    bool FGaugePainted = false;
    std::chrono::steady_clock::time_point FGaugePaintedAt;
};

// A name the chooser accepts for a new profile: trimmed of blanks and
// control characters, a plain file name, drawable by the game's font and at
// most 64 characters. Empty when the text is refused.
std::string CleanProfileName(const std::string& utf8);

// The profile names in the order the chooser lists them: alphabetical
// without regard to case, ties in a fixed order.
std::vector<std::string> SortedProfileNames();
// Where a known profile stands in that order; -1 for a name not known.
int PositionInList(const std::string& name);
