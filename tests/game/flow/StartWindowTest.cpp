/*
 * Drives the start window's profile chooser through its click handlers and key events, and checks
 * the list it shows, the "Profiles" settings it writes and the profile files it leaves on disk. A
 * test puts files and settings in place first and then calls MakeChooser, which reads them and may
 * confirm a remembered profile at once. StartAgain plays the next start of the game, with the
 * settings saved or not. Questions are answered by a TRecordingMessageBoxes, which has to exist
 * before the click that asks. The remaining tests cover the splash screen, the keys, the label
 * layout and the loading gauge.
 */
#include "game/StartWindowFixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordingMessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

// Sorting by character codes would put "Anna" ahead of "alice", because capitals come first there.
// With nothing remembered the first entry is selected, which is also what makes OK available.
TEST_F(TStartWindowFixture, ListsProfilesAlphabeticallyWithoutRegardToCase)
{
    AddProfileFile("bob");
    AddProfileFile("Anna");
    AddProfileFile("alice");
    MakeChooser();
    EXPECT_EQ(Listed(), (QStringList{"alice", "Anna", "bob"}));
    EXPECT_EQ(form->cmbProfil->currentIndex(), 0);
    EXPECT_EQ(form->lbUser->text(), "alice");
    EXPECT_TRUE(form->btnOK->isEnabled());
}

TEST_F(TStartWindowFixture, AddsTrimmedNamesAndRefusesUnusableOnes)
{
    MakeChooser();
    EXPECT_FALSE(form->btnOK->isEnabled());
    EXPECT_TRUE(Add("  Zoe \t"));
    EXPECT_EQ(Listed(), QStringList{"Zoe"});
    EXPECT_TRUE(form->edDodaj->text().isEmpty());
    EXPECT_TRUE(Add(QString::fromUtf8("Łukasz")));
    // Adding keeps the list sorted, selects the new entry and stores its position at once. The
    // default of -1 would show that nothing had been written.
    EXPECT_EQ(Config->ReadInteger("Profiles", "SelectedProfile", -1), 1); // after "Zoe"
    EXPECT_EQ(form->lbUser->text(), QString::fromUtf8("Łukasz"));

    // "zoe" is refused because "Zoe" is listed and names are compared without case. The others do
    // not work as file names, and a name becomes part of a path such as Profiles/beta.zrvkprof: a
    // slash would point into another folder, and the dots stand for folders themselves.
    for (const char* refused : {"", "   ", "zoe", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b",
                                "..", "."}) {
        EXPECT_FALSE(Add(QString::fromUtf8(refused))) << refused;
    }
    EXPECT_FALSE(Add(QString::fromUtf8("名前"))) << "not drawable by the game's font";
    // The limit lies between these two lines: 64 characters are accepted, 65 are not.
    EXPECT_FALSE(Add(QString(65, 'x')));
    EXPECT_TRUE(Add(QString(64, 'x')));
    EXPECT_EQ(form->edDodaj->text(), "");
}

TEST_F(TStartWindowFixture, RemovesOnlyAfterYesAndForGood)
{
    AddProfileFile("alpha");
    AddProfileFile("beta");
    // The position has to be stored before MakeChooser, which selects the entry from it.
    Config->WriteInteger("Profiles", "SelectedProfile", 1);
    MakeChooser();
    EXPECT_EQ(form->lbUser->text(), "beta");

    // Each question takes the next entry of Answers; with none queued it counts as "No". The box
    // is recorded either way, so its wording can be checked.
    TRecordingMessageBoxes boxes;
    form->btnUsunClick(); // answered "No"
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "Question");
    EXPECT_EQ(boxes.Boxes[0].Text, "Do you want to remove beta ?");
    EXPECT_EQ(boxes.Boxes[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(Listed(), (QStringList{"alpha", "beta"}));
    EXPECT_TRUE(std::filesystem::exists("Profiles/beta.zrvkprof"));

    boxes.Answers.push_back(TMsgResult::Yes);
    form->btnUsunClick();
    EXPECT_EQ(Listed(), QStringList{"alpha"});
    // The choice pointed past the shortened list.
    EXPECT_EQ(Config->ReadInteger("Profiles", "SelectedProfile", -1), 0);
    EXPECT_FALSE(std::filesystem::exists("Profiles/beta.zrvkprof"));
    EXPECT_TRUE(std::filesystem::exists("Profiles/alpha.zrvkprof"));

    // A profile added in this run has no file yet; it goes all the same.
    ASSERT_TRUE(Add("Newbie"));
    boxes.Answers.push_back(TMsgResult::Yes);
    form->btnUsunClick();
    EXPECT_EQ(Listed(), QStringList{"alpha"});
    // The three are the refused question and the two accepted ones. A fourth would mean that the
    // missing file of "Newbie" had been reported as an error.
    EXPECT_EQ(boxes.Boxes.size(), 3u) << "no box but the questions";
}

// Removed, then another profile remembered and confirmed: the next start
// lists what the player last saw and plays the profile they chose.
TEST_F(TStartWindowFixture, TheNextStartPlaysTheRememberedProfileNotTheRemovedOne)
{
    AddProfileFile("alpha");
    AddProfileFile("beta");
    MakeChooser();
    TRecordingMessageBoxes boxes;
    boxes.Answers.push_back(TMsgResult::Yes);
    form->btnUsunClick();
    ASSERT_EQ(Listed(), QStringList{"beta"});
    form->chkZapamietaj->setChecked(true);
    form->btnOKClick();
    ASSERT_EQ(Profil->Name, "beta");

    // StartAgain also restarts the count in confirmed, so the 1 below comes from the new start
    // confirming "beta" by itself and not from the click above.
    StartAgain(TEnd::Saved);
    EXPECT_EQ(Listed(), QStringList{"beta"});
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(Profil->Name, "beta");
}

// The profile chosen in one run is the one remembered for the next, however
// the list changed in between.
TEST_F(TStartWindowFixture, TheNextStartPlaysTheProfileChosenThoughOneBeforeItIsGone)
{
    AddProfileFile("alpha");
    AddProfileFile("beta");
    MakeChooser();
    // Never confirmed, so it gets no file: the next start lists it no more.
    ASSERT_TRUE(Add("Aaron"));
    // "Aaron" sorts to the front, so "alpha" is at position 1 in this run. In the next run "Aaron"
    // is gone and position 1 is "beta"; only the remembered name still leads to "alpha".
    form->cmbProfil->setCurrentIndex(1);
    ASSERT_EQ(form->lbUser->text(), "alpha");
    form->chkZapamietaj->setChecked(true);
    form->btnOKClick();

    StartAgain(TEnd::Saved);
    EXPECT_EQ(Listed(), (QStringList{"alpha", "beta"}));
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(Profil->Name, "alpha");
}

TEST_F(TStartWindowFixture, RemovingAnotherProfileKeepsTheRememberedOne)
{
    for (const char* name : {"alpha", "beta", "gamma"})
        AddProfileFile(name);
    MakeChooser();
    // The box for remembering stays unticked here, so the next start selects "beta" but leaves the
    // chooser open, and the test can go on using it.
    form->cmbProfil->setCurrentIndex(1);
    form->btnOKClick();
    StartAgain(TEnd::Saved);
    ASSERT_EQ(form->lbUser->text(), "beta");

    form->cmbProfil->setCurrentIndex(0);
    TRecordingMessageBoxes boxes;
    boxes.Answers.push_back(TMsgResult::Yes);
    form->btnUsunClick();
    EXPECT_EQ(form->lbUser->text(), "beta");
    form->btnZamknijClick();
    ASSERT_TRUE(form->QuitRequested);

    // Closing the chooser writes no settings.
    StartAgain(TEnd::Unsaved);
    EXPECT_EQ(Listed(), (QStringList{"beta", "gamma"}));
    EXPECT_EQ(form->lbUser->text(), "beta");
}

// The remembered profile is gone: the player is asked, and the chooser's OK
// confirms what it selects or cannot be pressed.
TEST_F(TStartWindowFixture, ARememberedProfileThatIsGoneIsNotReplacedUnasked)
{
    for (const char* name : {"alpha", "beta", "gamma"})
        AddProfileFile(name);
    MakeChooser();
    form->cmbProfil->setCurrentIndex(1);
    form->chkZapamietaj->setChecked(true);
    form->btnOKClick();
    ASSERT_EQ(Profil->Name, "beta");
    // The file vanishes behind the chooser's back. Position 1 would now be "gamma", and confirming
    // that unasked would start the game with a profile the player did not choose.
    std::filesystem::remove("Profiles/beta.zrvkprof");

    StartAgain(TEnd::Saved);
    EXPECT_EQ(confirmed, 0);
    EXPECT_FALSE(form->OkPressed);
    // Which entry is selected is left open here; what must hold is that OK can be pressed exactly
    // when there is one.
    EXPECT_EQ(form->btnOK->isEnabled(), form->cmbProfil->currentIndex() >= 0);
}

// A settings file written before the name was kept remembers a position;
// the first confirmation remembers the name, which later changes of the
// list leave alone.
TEST_F(TStartWindowFixture, AnOlderSettingsFilesPositionServesUntilANameIsRemembered)
{
    AddProfileFile("alpha");
    AddProfileFile("beta");
    // Only the position is written, as no name is known yet. It leads to "beta", and the
    // confirmation at this start then stores the name.
    Config->WriteBoolean("Profiles", "RememberLastProfile", true);
    Config->WriteInteger("Profiles", "SelectedProfile", 1);
    MakeChooser();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(Profil->Name, "beta");

    // "Aaron" sorts to the front and moves "beta" from position 1 to 2. Going by the old position
    // would now confirm "alpha".
    AddProfileFile("Aaron");
    StartAgain(TEnd::Saved);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(Profil->Name, "beta");
}

// In a folder that takes no change, a profile added in this run still goes:
// it has no file to stand in the way. A profile whose file cannot be removed
// stays, and a box says why.
TEST_F(TStartWindowFixture, FromAReadOnlyFolderOnlyAProfileWithAFileCannotBeRemoved)
{
    AddProfileFile("alpha");
    AddProfileFile("beta");
    MakeChooser();
    ASSERT_TRUE(Add("Newbie"));
    TRecordingMessageBoxes boxes;
    boxes.Answers = {TMsgResult::Yes, TMsgResult::Yes};
    {
        const TReadOnlyFolder readOnly("Profiles");
        // Making the folder read-only needs a right that the test may not have. Lacking it skips
        // the test; another cause makes it fail in the assertion below.
        if (readOnly.RightLacking)
            GTEST_SKIP() << MountRightLackingReason(readOnly.Error);
        ASSERT_TRUE(readOnly.Made) << std::strerror(readOnly.Error);
        // "Newbie" is selected because it was added last, so this click removes the profile
        // without a file.
        form->btnUsunClick();
        EXPECT_EQ(Listed(), (QStringList{"alpha", "beta"}));
        EXPECT_EQ(boxes.Boxes.size(), 1u) << "no box but the question";
        form->cmbProfil->setCurrentIndex(0);
        form->btnUsunClick();
    }
    // Two questions and one error. Of the error's text only the start and the file name are
    // compared, since what follows the colon is not fixed by this test.
    ASSERT_EQ(boxes.Boxes.size(), 3u);
    EXPECT_EQ(boxes.Boxes[2].Caption, "Error");
    EXPECT_THAT(boxes.Boxes[2].Text, ::testing::StartsWith("Cannot remove file \""));
    EXPECT_THAT(boxes.Boxes[2].Text, ::testing::HasSubstr("alpha.zrvkprof\": "));
    EXPECT_EQ(boxes.Boxes[2].Buttons, TMsgButtons::Ok);
    EXPECT_EQ(Listed(), (QStringList{"alpha", "beta"}));
    EXPECT_EQ(form->lbUser->text(), "alpha");
    EXPECT_TRUE(std::filesystem::exists("Profiles/alpha.zrvkprof"));
}

// The rule checked is that the stored position follows the remembered entry when one before it
// goes, stays when its place is still filled, and falls back to 0 when the place is gone. With 1
// remembered and 0 removed, "beta" moves up and 0 is stored.
TEST_F(TStartWindowFixture, RemovingAProfileKeepsTheChoiceWhereTheListStillReaches)
{
    struct Case {
        int remembered;      // "SelectedProfile" before
        int removed;
        int storedAfter;     // "SelectedProfile" after the removal
        const char* shown;   // the entry selected then
    };
    const std::vector<Case> cases = {
        {0, 0, 0, "beta"},
        {1, 1, 1, "gamma"}, // the next entry moves up into the place
        {2, 2, 0, "alpha"}, // the place is gone
        {1, 0, 0, "beta"},  // another profile goes: the remembered one moves up
        {0, 2, 0, "alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.remembered) + " " + std::to_string(c.removed));
        // The round before has removed one of these files, so all three are put back.
        for (const char* name : {"alpha", "beta", "gamma"})
            AddProfileFile(name);
        // A new settings object for each round, so that choices stored in memory by the round
        // before do not steer this one.
        Config = std::make_unique<TConfig>("ZRVKconfig.cfg", "");
        Config->WriteInteger("Profiles", "SelectedProfile", c.remembered);
        MakeChooser();
        form->cmbProfil->setCurrentIndex(c.removed);
        TRecordingMessageBoxes boxes;
        boxes.Answers.push_back(TMsgResult::Yes);
        form->btnUsunClick();
        EXPECT_EQ(Listed().size(), 2);
        EXPECT_EQ(Config->ReadInteger("Profiles", "SelectedProfile", -1), c.storedAfter);
        EXPECT_EQ(form->lbUser->text(), c.shown);
    }
}

TEST_F(TStartWindowFixture, ConfirmingLoadsTheProfileAndRemembersTheChoice)
{
    AddProfileFile("alpha");
    AddProfileFile("beta");
    MakeChooser();
    form->cmbProfil->setCurrentIndex(1);
    form->chkZapamietaj->setChecked(true);
    form->btnOKClick();
    EXPECT_TRUE(form->OkPressed);
    EXPECT_FALSE(form->QuitRequested);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(Profil->Name, "beta");
    // Position and name are both stored. The name finds the profile again after the list has
    // changed, and the position serves settings that have no name.
    EXPECT_EQ(Config->ReadInteger("Profiles", "SelectedProfile", -1), 1);
    EXPECT_EQ(Config->ReadString("Profiles", "SelectedProfileName", ""), "beta");
    EXPECT_TRUE(Config->ReadBoolean("Profiles", "RememberLastProfile", false));
}

TEST_F(TStartWindowFixture, RememberedChoiceConfirmsOnlyWhenItSelectsAProfile)
{
    struct Case {
        std::vector<std::string> files;
        int selected;
        bool confirms;
    };
    const std::vector<Case> cases = {
        {{"alpha", "beta"}, 1, true},
        {{}, 0, false},          // nothing to confirm: the chooser is shown
        {{"alpha"}, 3, false},   // the remembered position selects nothing
    };
    for (const Case& c : cases) {
        // Every row needs exactly its own files, so those of the row before have to go first.
        std::filesystem::remove_all("Profiles");
        std::filesystem::create_directory("Profiles");
        for (const std::string& f : c.files)
            AddProfileFile(f);
        Config->WriteBoolean("Profiles", "RememberLastProfile", true);
        Config->WriteInteger("Profiles", "SelectedProfile", c.selected);
        // This loop calls MakeChooser directly and not StartAgain, so the count is set back by
        // hand.
        confirmed = 0;
        MakeChooser();
        EXPECT_EQ(form->OkPressed, c.confirms) << c.files.size() << " " << c.selected;
        EXPECT_EQ(confirmed, c.confirms ? 1 : 0);
        if (c.confirms)
            continue;
        // OK confirms the selected profile; with none it cannot be pressed.
        EXPECT_EQ(form->btnOK->isEnabled(), form->cmbProfil->currentIndex() >= 0);
        if (form->cmbProfil->count() > 0) {
            // Choosing an entry by hand has to make OK available, even though the remembered
            // position 3 pointed at nothing.
            form->cmbProfil->setCurrentIndex(0);
            EXPECT_TRUE(form->btnOK->isEnabled());
        }
    }
}

TEST_F(TStartWindowFixture, KeysDoOnlyWhatTheFormSays)
{
    AddProfileFile("alpha");
    MakeChooser();
    form->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape would close an ordinary dialog. Here the form must stay open and must not ask to
    // quit.
    QApplication::sendEvent(form->cmbProfil, &escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->QuitRequested);

    form->edDodaj->setFocus();
    form->edDodaj->setText("gamma");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // In the name box Enter adds the typed name and must go no further, or the same key press
    // would also confirm the chooser.
    QApplication::sendEvent(form->edDodaj, &enter);
    EXPECT_EQ(Listed(), (QStringList{"alpha", "gamma"}));
    EXPECT_FALSE(form->OkPressed);

    form->btnZamknijClick();
    EXPECT_TRUE(form->QuitRequested);
    EXPECT_FALSE(form->OkPressed);
}

TEST_F(TStartWindowFixture, SplashThenChooserEachCentredVertically)
{
    AddProfileFile("alpha");
    form = std::make_unique<TFormStart>();
    form->show();
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(form->height(), 75);
    // Both halves are rounded down separately. On a screen 600 high the splash stands at 300 - 37
    // = 263 and the chooser at 300 - 89 = 211.
    EXPECT_EQ(form->y(), screenHeight / 2 - 75 / 2);
    EXPECT_TRUE(form->progres->isVisible());
    EXPECT_FALSE(form->pnlProfil->isVisible());
    EXPECT_FALSE(form->btnZamknij->isVisible());
    EXPECT_EQ(form->LbInfo->text(), "Loading");

    const int left = form->x();
    // Switching to the chooser hides the form, so the caller has to show it again. The height
    // changes from 75 to 178 and the top edge with it, while the left edge stays where it was.
    form->WyborProfilu();
    EXPECT_FALSE(form->isVisible());
    form->show();
    EXPECT_EQ(form->height(), 178);
    EXPECT_EQ(form->y(), screenHeight / 2 - 178 / 2);
    EXPECT_EQ(form->x(), left);
    EXPECT_FALSE(form->progres->isVisible());
    EXPECT_TRUE(form->pnlProfil->isVisible());
    EXPECT_TRUE(form->btnZamknij->isVisible());
    EXPECT_FALSE(form->LbInfo->isVisible());
}

TEST_F(TStartWindowFixture, EnterOutsideTheNameBoxConfirmsOnlyWhenAProfileExists)
{
    MakeChooser();
    form->show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the tick box, a control with no use of its own for Enter, so it counts for
    // the form. Without a profile nothing may happen.
    QApplication::sendEvent(form->chkZapamietaj, &enter);
    EXPECT_FALSE(form->OkPressed);
    EXPECT_TRUE(form->isVisible());

    ASSERT_TRUE(Add("delta"));
    QApplication::sendEvent(form->chkZapamietaj, &enter);
    EXPECT_TRUE(form->OkPressed);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(Profil->Name, "delta");
}

TEST_F(TStartWindowFixture, RightAlignedLabelsGrowToTheLeftAndStayClearOfTheirNeighbours)
{
    // The font Debian gives the form, and a wider one: the labels end at the
    // same place in both.
    const QFont shipped = QApplication::font();
    QFont wide("DejaVu Sans");
    wide.setPixelSize(13);
    wide.setBold(true);
    std::vector<int> rightEdges;
    for (const QFont& font : {shipped, wide}) {
        SCOPED_TRACE(font.toString().toStdString());
        QApplication::setFont(font);
        MakeChooser();
        ASSERT_TRUE(Add("Newbie"));
        form->show();
        const std::pair<QLabel*, QWidget*> labelAndNeighbour[] = {
            {form->lbWybierz, form->cmbProfil},
            {form->lbDodaj, form->edDodaj},
            {form->lbUsun, form->lbUser},
        };
        for (const auto& [label, neighbour] : labelAndNeighbour) {
            SCOPED_TRACE(label->text().toStdString());
            const QRect box = label->geometry();
            EXPECT_GE(box.left(), 0);
            // The label must be at least as wide as its text in the current font, otherwise the
            // caption would be cut off.
            EXPECT_GE(box.width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_LT(box.right(), neighbour->geometry().left());
            EXPECT_FALSE(box.intersects(neighbour->geometry()));
            rightEdges.push_back(box.right());
        }
        form.reset();
        // "Newbie" is added again under the second font, and a name that is still listed would be
        // refused.
        ProfileNames.clear();
    }
    QApplication::setFont(shipped);
    // Three labels under two fonts give six edges. The loop below compares entry i with entry i +
    // 3, the same label in the other font, and relies on this count.
    ASSERT_EQ(rightEdges.size(), 6u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rightEdges[i], rightEdges[i + 3]);
}

// The gauge moves one step per loaded file and stops at its maximum; however
// often loading skips painting it, the player sees it full at the end.
TEST_F(TStartWindowFixture, TheGaugeEndsPaintedFull)
{
    // Notes the gauge's value at each paint event, which is what the player gets to see, as
    // opposed to the value that was merely set.
    struct TPaintedValues : QObject {
        QProgressBar* Gauge = nullptr;
        std::vector<int> Values;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == Gauge && event->type() == QEvent::Paint)
                Values.push_back(Gauge->value());
            // Returning false passes the event on, so the gauge is still painted while it is being
            // watched.
            return false;
        }
    } painted;
    form = std::make_unique<TFormStart>();
    form->show();
    painted.Gauge = form->progres;
    form->progres->installEventFilter(&painted);
    // Paints from showing the form are dropped, leaving those made while loading advances.
    painted.Values.clear();

    for (int step = 1; step <= 55; ++step) {
        form->AdvanceGauge();
        ASSERT_EQ(form->progres->value(), step);
    }
    ASSERT_FALSE(painted.Values.empty());
    // Steps in between may go unpainted, but the last paint has to show 55. The test runs no event
    // loop of its own, so that paint must happen within AdvanceGauge.
    EXPECT_EQ(painted.Values.back(), 55);
    // The fifty-sixth step goes past the maximum and must leave the value at 55.
    form->AdvanceGauge();
    EXPECT_EQ(form->progres->value(), 55);
}
