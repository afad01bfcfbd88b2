// The key-capture dialog: which key it binds, and that the keys it binds
// never act as commands for its own buttons.
#include "KonfigTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <ostream>

namespace {

// Row 1 has no key for this action by default (code 0), so a capture case can tell a new binding
// from the starting state.
constexpr int kPauseAction = 10;

class KeyCaptureTest : public KonfigTest {
protected:
    void SetUp() override
    {
        KonfigTest::SetUp();
        Open();
    }

    // Clicks the key button of a row and action: the dialog opens and waits.
    void Capture(int row, int action)
    {
        // The click returns with the dialog still open, so a test can feed it keys and polls by
        // hand. A failed ASSERT here only leaves this helper; the calling test goes on.
        Form->KeyButton(row, action)->click();
        ASSERT_TRUE(Form2->isVisible());
        ASSERT_TRUE(Form2->Waiting());
    }

    std::string Caption(int row, int action) const { return Form->KeyButton(row, action)->text().toStdString(); }
};

struct TCaptureCase {
    const char* Name;
    int QtKey;
    quint32 Native; // X11 key code (evdev + 8); 0 for a synthetic event
    Qt::KeyboardModifiers Modifiers;
    bool ToButton; // sent to the focused "None" button, else to the dialog
    // The scan code expected in KeyBindings, not a Qt or X11 code.
    int Code;
    const char* Caption;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TCaptureCase& c, std::ostream* os) { *os << c.Name; }

class CaptureCases : public KeyCaptureTest, public ::testing::WithParamInterface<TCaptureCase> {};

TEST_P(CaptureCases, BindsTheKeyInsteadOfActingOnTheDialog)
{
    const TCaptureCase& c = GetParam();
    Capture(1, kPauseAction);
    // The button and the dialog are different pointer types, so one arm is cast to give the
    // conditional a common type.
    QObject* target = c.ToButton ? static_cast<QObject*>(Form2->btnZaden) : Form2;

    SendKey(target, QEvent::KeyPress, c.QtKey, c.Native, c.Modifiers);
    EXPECT_TRUE(Form2->isVisible()) << "the key closed the dialog";
    // A click on "None" would store -1, so a 0 here shows that the press neither clicked it nor
    // bound anything before the poll.
    EXPECT_EQ(KeyBindings[1][kPauseAction], 0) << "the key clicked a button";

    // Polling by hand binds the key while it is still down, without waiting for the timer. The
    // release comes after the dialog has closed and must not disturb the binding.
    Form2->PowerTimer1Process();
    SendKey(target, QEvent::KeyRelease, c.QtKey, c.Native, c.Modifiers);
    EXPECT_EQ(KeyBindings[1][kPauseAction], c.Code);
    EXPECT_EQ(Caption(1, kPauseAction), c.Caption);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form2->Waiting());
}

// For Space, Escape and Enter the native code less 8 is the scan code: 65 gives 57, 9 gives 1, 36
// gives 28. Right Alt does not follow this: 108 must become 184. Native code 0 forces the lookup
// through the Qt key, where the keypad modifier makes an 8 code 72.
INSTANTIATE_TEST_SUITE_P(
    Keys, CaptureCases,
    ::testing::Values(TCaptureCase{"Space", Qt::Key_Space, 65, Qt::NoModifier, true, 57, "Space"},
                      TCaptureCase{"SyntheticSpace", Qt::Key_Space, 0, Qt::NoModifier, true, 57, "Space"},
                      TCaptureCase{"Escape", Qt::Key_Escape, 9, Qt::NoModifier, false, 1, "Escape"},
                      TCaptureCase{"SyntheticEscape", Qt::Key_Escape, 0, Qt::NoModifier, false, 1, "Escape"},
                      TCaptureCase{"Enter", Qt::Key_Return, 36, Qt::NoModifier, true, 28, "Enter"},
                      TCaptureCase{"SyntheticEnter", Qt::Key_Return, 0, Qt::NoModifier, true, 28, "Enter"},
                      TCaptureCase{"Keypad8", Qt::Key_8, 0, Qt::KeypadModifier, false, 72, "num8"},
                      TCaptureCase{"RightAlt", Qt::Key_AltGr, 108, Qt::NoModifier, false, 184, "#184"}),
    [](const ::testing::TestParamInfo<TCaptureCase>& info) { return std::string(info.param.Name); });

TEST_F(KeyCaptureTest, OfTwoHeldKeysTheLowerCodeWins)
{
    Capture(0, 0);
    SendKey(Form2, QEvent::KeyPress, Qt::Key_D); // 32
    SendKey(Form2, QEvent::KeyPress, Qt::Key_A); // 30
    Form2->PowerTimer1Process();
    EXPECT_EQ(KeyBindings[0][0], 30);
    EXPECT_EQ(Caption(0, 0), "A");
}

// Q has code 16 and W has 17. Since the lower code wins, a Q wrongly remembered from before the
// dialog opened would be bound instead of W.
TEST_F(KeyCaptureTest, AKeyHeldBeforeOpeningIsTakenAtOnceButNotOneAlreadyLetGo)
{
    SendKey(Form.get(), QEvent::KeyPress, Qt::Key_Q);
    SendKey(Form.get(), QEvent::KeyRelease, Qt::Key_Q);
    SendKey(Form.get(), QEvent::KeyPress, Qt::Key_W);
    Capture(0, 0);
    Form2->PowerTimer1Process();
    EXPECT_EQ(KeyBindings[0][0], 17);
}

// Press and release both come before the first poll, so looking only at the keys down at poll time
// would miss P; the press itself has to be remembered.
TEST_F(KeyCaptureTest, AQuickTapBetweenTwoPollsIsNotLost)
{
    Capture(0, 0);
    SendKey(Form2, QEvent::KeyPress, Qt::Key_P);
    SendKey(Form2, QEvent::KeyRelease, Qt::Key_P);
    Form2->PowerTimer1Process();
    EXPECT_EQ(KeyBindings[0][0], 25);
}

TEST_F(KeyCaptureTest, NoneUnbindsAndIsSavedAsMinusOne)
{
    Capture(0, 8);
    // "None" binds and closes at once; no poll is needed.
    Form2->btnZaden->click();
    EXPECT_EQ(KeyBindings[0][8], -1);
    EXPECT_EQ(Caption(0, 8), "<none>");
    EXPECT_FALSE(Form2->isVisible());

    Form->btnok->click();
    TConfig saved("ZRVKconfig.cfg", "");
    saved.Load();
    // The fallback is 0, so -1 can only come from the file.
    EXPECT_EQ(saved.ReadInteger("Keys0", "Key8", 0), -1);
}

TEST_F(KeyCaptureTest, CancelChangesNothingAndStopsListening)
{
    Capture(0, 8);
    Form2->btnAnuluj->click();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form2->Waiting());

    SendKey(Form.get(), QEvent::KeyPress, Qt::Key_X);
    QElapsedTimer clock;
    clock.start();
    // Running the event loop for 100 ms with X held gives a poll timer left running the chance to
    // bind it. Action 8 must keep Space, 57.
    while (clock.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    SendKey(Form.get(), QEvent::KeyRelease, Qt::Key_X);
    EXPECT_EQ(KeyBindings[0][8], 57);
    EXPECT_EQ(Caption(0, 8), "Space");
}

TEST_F(KeyCaptureTest, TheDialogPollsOnItsOwnWhileTheEventLoopRuns)
{
    Capture(0, 3);
    SendKey(Form2, QEvent::KeyPress, Qt::Key_F5);
    QElapsedTimer clock;
    clock.start();
    // Stops as soon as the dialog closes; the two-second limit turns a dead timer into a failed
    // check instead of a hang.
    while (Form2->isVisible() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    SendKey(Form.get(), QEvent::KeyRelease, Qt::Key_F5);
    EXPECT_EQ(KeyBindings[0][3], 63);
    EXPECT_EQ(Caption(0, 3), "F5");
}

TEST_F(KeyCaptureTest, AKeyStillHeldAfterCaptureDoesNotReachTheMainWindow)
{
    // The page list has the focus, as after choosing the "Keys" page.
    Form->lbZakladki->setCurrentRow(3);
    Capture(0, 0);
    SendKey(Form2, QEvent::KeyPress, Qt::Key_Up, 111);
    Form2->PowerTimer1Process();
    ASSERT_EQ(KeyBindings[0][0], 200);

    // The key repeats over the list after the dialog has closed.
    for (int repeat = 0; repeat < 2; ++repeat) {
        // Auto-repeat arrives as release and press pairs, so a release marked as a repeat must not
        // count as letting go. If it did, the next press would move the list from "Keys" to
        // "Other".
        SendKey(Form->lbZakladki, QEvent::KeyRelease, Qt::Key_Up, 111, Qt::NoModifier, true);
        SendKey(Form->lbZakladki, QEvent::KeyPress, Qt::Key_Up, 111, Qt::NoModifier, true);
    }
    SendKey(Form->lbZakladki, QEvent::KeyRelease, Qt::Key_Up, 111);
    EXPECT_EQ(Form->pgZakladki->currentWidget(), Form->tbKlawisze) << "the held key changed the page";

    // Once let go, the key works as usual again.
    SendKey(Form->lbZakladki, QEvent::KeyPress, Qt::Key_Up, 111);
    SendKey(Form->lbZakladki, QEvent::KeyRelease, Qt::Key_Up, 111);
    EXPECT_EQ(Form->pgZakladki->currentWidget(), Form->tbRozne);
}

TEST_F(KeyCaptureTest, TheGameReadsTheKeysTheToolSaved)
{
    Capture(0, 8);
    SendKey(Form2, QEvent::KeyPress, Qt::Key_Control, 37);
    Form2->PowerTimer1Process();
    // Without this release Ctrl, code 29, would still count as held when the dialog opens for
    // action 4, and would win over Up, code 200.
    SendKey(Form.get(), QEvent::KeyRelease, Qt::Key_Control, 37);
    Capture(1, 8);
    Form2->btnZaden->click();
    Capture(1, 4);
    SendKey(Form2, QEvent::KeyPress, Qt::Key_Up, 111);
    Form2->PowerTimer1Process();
    Form->btnok->click();

    // The game's reading: defaults, then every key present in the file.
    TConfig config("ZRVKconfig.cfg", "");
    ASSERT_TRUE(config.Load());
    int32_t game[2][kActionCount];
    for (int row = 0; row < 2; ++row)
        for (int action = 0; action < kActionCount; ++action)
            game[row][action] = config.ReadInteger(KeyGroupName(row), KeyOptionName(action), kDefaultKeys[row][action]);
    EXPECT_EQ(game[0][8], 29);
    EXPECT_EQ(game[1][8], -1);
    EXPECT_EQ(game[1][4], 200);
    // Binding Up to another action leaves it here as well: one key may serve two actions.
    EXPECT_EQ(game[0][0], 200);
}

} // namespace
