#include "StartWindow.h"

#include "Cp1250.h"
#include "Globals.h"
#include "MapSets.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kGaugeSteps = 55;
constexpr std::chrono::milliseconds kGaugeFrame{15};
constexpr int kSplashHeight = 75;
constexpr int kChooserHeight = 178;
constexpr size_t kMaxNameLength = 64;

constexpr char kProfilesGroup[] = "Profiles";
constexpr char kRememberKey[] = "RememberLastProfile";
// The chosen profile is remembered by its position in the sorted list and by
// its name. Only the name still means the same profile after the list has
// changed between two starts; the position serves settings files written
// before the name was kept, and as the fallback when the named profile is
// gone.
constexpr char kPositionKey[] = "SelectedProfile";
constexpr char kNameKey[] = "SelectedProfileName";

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

bool LessForList(const std::string& a, const std::string& b)
{
    const int order = Q(a).compare(Q(b), Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet("color: white;");
    label->adjustSize();
    label->move(x, y);
    return label;
}

// A right-aligned label ends at its right edge and grows to the left: a font
// wider than the design's never pushes it into the control beside it.
QLabel* MakeRightAlignedLabel(QWidget* parent, const QString& text, int right, int y)
{
    QLabel* label = MakeLabel(parent, text, 0, y);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->move(right - label->width(), y);
    return label;
}

// A flat speed button keeps its caption on whatever lies behind it: under
// the mouse it shows a raised frame, while held down a sunken one. The
// style's own hover panel is near-white and would swallow a white caption.
// A button that cannot be used has a greyed caption.
constexpr char kFlatButtonStyle[] =
    "QToolButton { color: white; background: transparent; border: 1px solid transparent; }"
    "QToolButton:enabled:hover { border-color: white rgb(64,64,64) rgb(64,64,64) white; }"
    "QToolButton:enabled:pressed { border-color: rgb(64,64,64) white white rgb(64,64,64); }"
    "QToolButton:disabled { color: rgb(185,185,185); }";

QToolButton* MakeButton(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    // Flat speed buttons never take the focus, so Space and Enter reach the
    // form's own key handling instead of pressing them.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(kFlatButtonStyle);
    button->setGeometry(x, y, w, h);
    return button;
}

} // namespace

std::string CleanProfileName(const std::string& utf8)
{
    QString text = Q(utf8);
    auto blankOrControl = [](QChar c) { return c.isSpace() || c.unicode() < 32 || c.category() == QChar::Other_Control; };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && blankOrControl(text[first]))
        ++first;
    while (last > first && blankOrControl(text[last - 1]))
        --last;
    text = text.mid(first, last - first);
    const std::string name = S(text);
    if (name.empty() || static_cast<size_t>(text.size()) > kMaxNameLength)
        return {};
    if (std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; }))
        return {};
    if (!IsPlainName(name))
        return {};
    std::string cp1250;
    if (!Utf8ToCp1250(name, cp1250))
        return {};
    return name;
}

std::vector<std::string> SortedProfileNames()
{
    std::vector<std::string> names = ProfileNames;
    std::stable_sort(names.begin(), names.end(), LessForList);
    return names;
}

int PositionInList(const std::string& name)
{
    const std::vector<std::string> sorted = SortedProfileNames();
    const auto it = std::find(sorted.begin(), sorted.end(), name);
    return it == sorted.end() ? -1 : static_cast<int>(it - sorted.begin());
}

TFormStart::TFormStart(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Zarvok");
    setFixedSize(386, kChooserHeight);
    setStyleSheet("TFormStart { background: black; }");
    setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    lbTytul = new QLabel("ZARVOK", this);
    lbTytul->setGeometry(1, 1, 384, 36);
    lbTytul->setAlignment(Qt::AlignCenter);
    lbTytul->setStyleSheet("color: white; font-family: Verdana; font-size: 25px; font-weight: bold;");

    progres = new QProgressBar(this);
    progres->setGeometry(11, 38, 363, 11);
    progres->setRange(0, kGaugeSteps);
    progres->setValue(0);
    progres->setTextVisible(false);
    progres->setStyleSheet("QProgressBar { background: rgb(92,92,92); border: none; }"
                           "QProgressBar::chunk { background: rgb(211,211,211); }");

    btnZamknij = MakeButton(this, QString::fromUtf8("\u2715"), 365, 3, 18, 19);

    LbInfo = new QLabel(this);
    LbInfo->move(11, 51);
    LbInfo->setStyleSheet("color: white; font-family: Tahoma; font-size: 11px;");
    LbInfo->hide();

    pnlProfil = new QFrame(this);
    pnlProfil->setGeometry(16, 40, 353, 129);
    pnlProfil->setStyleSheet("QFrame#pnlProfil { background: rgb(143,143,143); }");
    pnlProfil->setObjectName("pnlProfil");
    pnlProfil->setAutoFillBackground(true);
    QPalette panelPalette;
    panelPalette.setColor(QPalette::Window, QColor(143, 143, 143));
    pnlProfil->setPalette(panelPalette);
    pnlProfil->hide();

    // The labels left of the fields end in one column, clear of the fields
    // (x 144) and of the selected name (x 145).
    constexpr int kLabelsRight = 136;
    lbWybierz = MakeRightAlignedLabel(pnlProfil, "Select your profile", kLabelsRight, 11);
    cmbProfil = new QComboBox(pnlProfil);
    cmbProfil->setGeometry(144, 5, 145, 22);
    // The open list is a plain list that marks its current entry, and the
    // one under the mouse, with a dark bar behind white text; the other
    // entries stay black.
    cmbProfil->setItemDelegate(new QStyledItemDelegate(cmbProfil));
    cmbProfil->setStyleSheet("QComboBox, QComboBox QAbstractItemView { background: rgb(228,228,228); color: black;"
                             " font-family: Verdana; font-size: 13px; }"
                             "QComboBox QAbstractItemView { selection-background-color: rgb(0,0,128);"
                             " selection-color: white; }");
    btnOK = MakeButton(pnlProfil, "OK", 296, 7, 49, 21);
    chkZapamietaj = new QCheckBox("Remember selected profile", pnlProfil);
    chkZapamietaj->setGeometry(8, 37, 249, 17);
    // Only the caption is white: the tick keeps the dark colour it has on
    // the white box.
    QPalette checkPalette = chkZapamietaj->palette();
    checkPalette.setColor(QPalette::WindowText, Qt::white);
    chkZapamietaj->setPalette(checkPalette);
    auto* shpLinia = new QFrame(pnlProfil);
    shpLinia->setGeometry(0, 61, 353, 5);
    shpLinia->setStyleSheet("background: black;");
    lbDodaj = MakeRightAlignedLabel(pnlProfil, "Add new profile", kLabelsRight, 76);
    edDodaj = new QLineEdit(pnlProfil);
    edDodaj->setGeometry(144, 70, 145, 22);
    edDodaj->setStyleSheet("background: rgb(228,228,228); font-family: Verdana; font-size: 13px;");
    btnDodaj = MakeButton(pnlProfil, "Add", 296, 72, 49, 21);
    lbUsun = MakeRightAlignedLabel(pnlProfil, "Remove", kLabelsRight, 106);
    lbUser = new QLabel(pnlProfil);
    lbUser->setGeometry(145, 106, 145, 16);
    lbUser->setStyleSheet("color: white; font-weight: bold;");
    btnUsun = MakeButton(pnlProfil, "Remove", 296, 101, 48, 21);

    setTabOrder(cmbProfil, chkZapamietaj);
    setTabOrder(chkZapamietaj, edDodaj);

    connect(btnZamknij, &QToolButton::clicked, this, [this] { btnZamknijClick(); });
    connect(btnOK, &QToolButton::clicked, this, [this] { btnOKClick(); });
    connect(btnDodaj, &QToolButton::clicked, this, [this] { btnDodajClick(); });
    connect(btnUsun, &QToolButton::clicked, this, [this] { btnUsunClick(); });
    connect(cmbProfil, &QComboBox::currentIndexChanged, this, [this] { cmbProfilChange(); });

    // The form sees keys before its controls (Enter adds or confirms), and
    // nothing here may close the window on Escape.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installEventFilter(this);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move((screen->geometry().width() - width()) / 2, (screen->geometry().height() - height()) / 2);

    ChoosingMode = false;
    BuildProfileList();
    OkPressed = false;
}

void TFormStart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFormStart::FormShow()
{
    chkZapamietaj->setChecked(Config && Config->ReadBoolean(kProfilesGroup, kRememberKey, false));
    if (!ChoosingMode) {
        pnlProfil->hide();
        setFixedHeight(kSplashHeight);
        btnZamknij->hide();
        LbInfo->setText("Loading");
        LbInfo->adjustSize();
        LbInfo->show();
    } else {
        pnlProfil->show();
        progres->hide();
        setFixedHeight(kChooserHeight);
        btnZamknij->show();
        LbInfo->hide();
        if (cmbProfil->count() > 0)
            cmbProfil->setFocus();
        else
            edDodaj->setFocus();
        cmbProfilChange();
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(x(), screen->geometry().height() / 2 - height() / 2);
}

void TFormStart::AdvanceGauge()
{
    // Loading moves the gauge far more often than a screen shows frames, and
    // every painting held loading up: it is painted at most once a frame, and
    // always when it is full. In between it takes its value without
    // repainting itself, as it would at once on every visible change.
    const int value = std::min(progres->value() + 1, kGaugeSteps);
    const auto now = std::chrono::steady_clock::now();
    const bool paint = value == kGaugeSteps || !FGaugePainted || now - FGaugePaintedAt >= kGaugeFrame;
    progres->setUpdatesEnabled(false);
    progres->setValue(value);
    progres->setUpdatesEnabled(true);
    if (!paint)
        return;
    FGaugePainted = true;
    FGaugePaintedAt = now;
    progres->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormStart::WyborProfilu()
{
    ChoosingMode = true;
    hide();
    WypelnijListeProfili();
    // Confirming on its own needs the remembered profile in the list; without
    // it the chooser is shown, and the player decides.
    if (Config && Config->ReadBoolean(kProfilesGroup, kRememberKey, false) && RememberedEntry() >= 0)
        btnOKClick();
}

void TFormStart::WypelnijListeProfili()
{
    const QSignalBlocker blocker(cmbProfil);
    cmbProfil->clear();
    for (const std::string& name : SortedProfileNames())
        cmbProfil->addItem(Q(name));
    const int remembered = RememberedEntry();
    cmbProfil->setCurrentIndex(remembered >= 0 ? remembered : StoredPositionEntry());
    cmbProfilChange();
}

int TFormStart::StoredPositionEntry() const
{
    const int position = Config ? Config->ReadInteger(kProfilesGroup, kPositionKey, 0) : 0;
    return position >= 0 && position < cmbProfil->count() ? position : -1;
}

int TFormStart::RememberedEntry() const
{
    const std::string name = Config ? Config->ReadString(kProfilesGroup, kNameKey, "") : std::string();
    if (name.empty())
        return StoredPositionEntry();
    for (int i = 0; i < cmbProfil->count(); ++i)
        if (ShownInCp1250(S(cmbProfil->itemText(i))) == name)
            return i;
    return -1;
}

void TFormStart::RememberProfile(const std::string& name)
{
    if (!Config)
        return;
    Config->WriteInteger(kProfilesGroup, kPositionKey, PositionInList(name));
    // In the game's code page, as the profile file keeps the name too.
    Config->WriteString(kProfilesGroup, kNameKey, ShownInCp1250(name));
}

void TFormStart::cmbProfilChange()
{
    const bool selected = cmbProfil->currentIndex() >= 0;
    lbUser->setText(selected ? cmbProfil->currentText() : QString());
    // OK confirms the selected profile; with none selected it cannot be
    // pressed rather than doing nothing.
    btnOK->setEnabled(selected);
}

void TFormStart::btnOKClick()
{
    if (cmbProfil->currentIndex() < 0)
        return;
    OkPressed = true;
    RememberProfile(S(cmbProfil->currentText()));
    if (Profil) {
        Profil->Name = S(cmbProfil->currentText());
        Profil->Load();
    }
    if (OnProfileConfirmed)
        OnProfileConfirmed();
    close();
}

void TFormStart::btnDodajClick()
{
    QString trimmed = edDodaj->text();
    // The edit box keeps the trimmed text even when the name is refused.
    while (!trimmed.isEmpty() && (trimmed.front().isSpace() || trimmed.front().unicode() < 32))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && (trimmed.back().isSpace() || trimmed.back().unicode() < 32))
        trimmed.chop(1);
    edDodaj->setText(trimmed);

    const std::string name = CleanProfileName(S(trimmed));
    if (name.empty())
        return;
    for (int i = 0; i < cmbProfil->count(); ++i)
        if (cmbProfil->itemText(i).compare(Q(name), Qt::CaseInsensitive) == 0)
            return;

    ProfileNames.push_back(name);
    edDodaj->clear();
    WypelnijListeProfili();
    RememberProfile(name);
    cmbProfil->setCurrentIndex(PositionInList(name));
    cmbProfilChange();
    cmbProfil->setFocus();
}

void TFormStart::btnUsunClick()
{
    if (cmbProfil->count() == 0 || cmbProfil->currentIndex() < 0)
        return;
    const std::string name = S(cmbProfil->currentText());
    if (ShowMessageBox("Question", "Do you want to remove " + ShownInCp1250(name) + " ?", TMsgButtons::YesNo,
                       TMsgIcon::Question) != TMsgResult::Yes)
        return;
    const auto it = std::find(ProfileNames.begin(), ProfileNames.end(), name);
    if (it == ProfileNames.end())
        return;
    // Another profile going keeps the remembered one remembered, though its
    // position may move up.
    const int remembered = RememberedEntry();
    const std::string kept =
        remembered >= 0 && remembered != cmbProfil->currentIndex() ? S(cmbProfil->itemText(remembered)) : std::string();
    // The profile goes for good. A file left behind would list it again at
    // the next start, where the remembered choice could confirm it unasked.
    std::string error;
    if (!DeleteProfileFile(name, error)) {
        ShowMessageBox("Error", ShownInCp1250(error), TMsgButtons::Ok, TMsgIcon::Exclamation);
        return;
    }
    ProfileNames.erase(it);
    if (!kept.empty())
        RememberProfile(kept);
    else if (Config && Config->ReadInteger(kProfilesGroup, kPositionKey, 0) > static_cast<int>(ProfileNames.size()) - 1)
        Config->WriteInteger(kProfilesGroup, kPositionKey, 0);
    WypelnijListeProfili();
}

void TFormStart::btnZamknijClick()
{
    QuitRequested = true;
    close();
}

void TFormStart::closeEvent(QCloseEvent* event)
{
    if (!OkPressed)
        QuitRequested = true;
    if (Config)
        Config->WriteBoolean(kProfilesGroup, kRememberKey, chkZapamietaj->isChecked());
    FClosed = true;
    event->accept();
}

bool TFormStart::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The key arrives at the control that has the focus.
            if (watched == edDodaj)
                btnDodajClick();
            else if (btnOK->isEnabled())
                btnOKClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormStart::ShowModal(const std::function<bool()>& quitPending)
{
    FClosed = false;
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    // Polled rather than blocking: a request to end the program arrives
    // outside Qt's own queue.
    while (!FClosed && isVisible()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (quitPending && quitPending()) {
            btnZamknijClick();
            break;
        }
        QThread::msleep(10);
    }
}
