// The main window: what it shows for a settings file, what "Save and exit"
// and "Cancel" leave on disk, and the display-mode list.
#include "KonfigTestSupport.h"

#include "KeyTable.h"
#include "KeyNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

namespace {

// Builds one option exactly as the tool saves it: the tags indented by one space, the value by
// two, each line ended by CR LF. One test compares the whole file with this text byte for byte, so
// a change in the saved layout must be made here too.
std::string Option(const std::string& key, const std::string& type, const std::string& value)
{
    return " <" + key + " type=\"" + type + "\">\r\n  " + value + "\r\n </" + key + ">\r\n";
}

// The options must already be formatted by Option; they are joined in as they stand, so their
// order here is their order in the file.
std::string Group(const std::string& name, const std::string& options)
{
    return "<" + name + ">\r\n" + options + "</" + name + ">\r\n";
}

// The position in the list is the action number: {72, 80} becomes Key0 with 72 and Key1 with 80. A
// list shorter than the number of actions leaves the later keys out of the file.
std::string KeyGroup(const std::string& name, const std::vector<int>& codes)
{
    std::string options;
    for (size_t i = 0; i < codes.size(); ++i)
        options += Option("Key" + std::to_string(i), "Integer", std::to_string(codes[i]));
    return Group(name, options);
}

std::vector<std::string> GroupNames(const TConfig& config)
{
    std::vector<std::string> names;
    for (const auto& group : config.Groups)
        names.push_back(group->Name);
    return names;
}

// A group that is not there gives an empty list, so a comparison with the expected names fails
// with a readable message instead of a null access.
std::vector<std::string> OptionNames(const TConfig& config, const std::string& group)
{
    std::vector<std::string> names;
    if (const TGroup* g = config.FindGroup(group))
        for (const auto& option : g->Options)
            names.push_back(option->Name);
    return names;
}

std::vector<std::string> ComboTexts(const QComboBox* combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.push_back(combo->itemText(i).toStdString());
    return texts;
}

TEST_F(KonfigTest, WithoutAFileEveryControlShowsTheToolsDefaults)
{
    Open();
    EXPECT_EQ(Form->windowTitle().toStdString(), "Zarvok - configuration");
    EXPECT_EQ(Form->size(), QSize(625, 439));
    EXPECT_EQ(Form->TrVolDzw->value(), 25);
    EXPECT_EQ(Form->TrVolMuz->value(), 12);
    EXPECT_EQ(Form->cbdzwiek->currentText().toStdString(), "Directsound");
    EXPECT_FALSE(Form->chfullscreen->isChecked());
    EXPECT_FALSE(Form->chZapamietajProfil->isChecked());
    EXPECT_FALSE(Form->chOdpauzowujAutopauze->isChecked());

    const std::vector<std::string> expected[2] = {
        {"Arrow Up", "Arrow Down", "Arrow Left", "Arrow Right", "W", "S", "A", "D", "Space", "Q", "P", "Escape",
         "F9", "Tab"},
        {"num8", "num2", "num4", "num6", "<none>", "<none>", "<none>", "<none>", "Left Ctrl", "Left Shift",
         "<none>", "<none>", "<none>", "<none>"},
    };
    for (int row = 0; row < 2; ++row)
        for (int action = 0; action < kActionCount; ++action)
            EXPECT_EQ(Form->KeyButton(row, action)->text().toStdString(), expected[row][action])
                << "row " << row << ", " << ActionNames[action];
}

TEST_F(KonfigTest, PageListSelectsThePages)
{
    Open();
    ASSERT_EQ(Form->lbZakladki->count(), 4);
    std::vector<std::string> captions;
    for (int i = 0; i < 4; ++i)
        captions.push_back(Form->lbZakladki->item(i)->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"Graphics", "Sound", "Other", "Keys"}));
    EXPECT_EQ(Form->lbZakladki->currentRow(), 0);
    EXPECT_EQ(Form->pgZakladki->currentWidget(), Form->tbGrafika);

    // Choosing a row in the list has to turn the page as well. The key-capture tests rely on this
    // order too: they select row 3 to get to "Keys".
    Form->lbZakladki->setCurrentRow(3);
    EXPECT_EQ(Form->pgZakladki->currentWidget(), Form->tbKlawisze);
    EXPECT_TRUE(Form->tbKlawisze->isVisible());
    EXPECT_FALSE(Form->tbGrafika->isVisible());
}

TEST_F(KonfigTest, SaveAndExitWritesANewFileInTheToolsOrder)
{
    Open();
    Form->btnok->click();
    EXPECT_FALSE(Form->isVisible());
    // A successful save is silent; a message box would mean that something was reported.
    EXPECT_TRUE(Boxes.Boxes.empty());

    // The comparison covers group order, option order, spacing and line ends, not just values.
    // Driver 1 is the "Directsound" entry. An action without a default key is written as 0,
    // whereas one cleared with "None" in the capture dialog is written as -1.
    const std::string expected =
        Group("Graphics", Option("resx", "Integer", "800") + Option("resy", "Integer", "600") +
                              Option("bpp", "Integer", "32") + Option("hz", "Integer", "60") +
                              Option("Fullscreen", "Boolean", "0")) +
        Group("Sound", Option("Driver", "Integer", "1") + Option("SoundVolume", "Integer", "25") +
                           Option("MusicVolume", "Integer", "12")) +
        Group("Profiles", Option("RememberLastProfile", "Boolean", "0")) +
        Group("Other", Option("Unpauseautopause", "Boolean", "0")) +
        KeyGroup("Keys0", {200, 208, 203, 205, 17, 31, 30, 32, 57, 16, 25, 1, 67, 15}) +
        KeyGroup("Keys1", {72, 80, 75, 77, 0, 0, 0, 0, 29, 42, 0, 0, 0, 0});
    EXPECT_EQ(ReadConfig(), expected);
}

TEST_F(KonfigTest, SavingKeepsWhatTheToolDoesNotKnowInPlace)
{
    // Profiles and Sound are only partly filled, Mods is a group the tool has no controls for, and
    // the order differs from the tool's own. Saving must merge into this rather than write a new
    // file.
    WriteConfig(Group("Profiles", Option("SelectedProfile", "Integer", "3")) +
                Group("Mods", Option("Paint", "String", "red")) +
                Group("Sound", Option("Driver", "Integer", "5") + Option("MusicVolume", "Integer", "7")));
    Open();
    EXPECT_EQ(Form->cbdzwiek->currentIndex(), -1); // a driver the list does not have
    EXPECT_EQ(Form->TrVolMuz->value(), 7);
    Form->chZapamietajProfil->setChecked(true);
    Form->btnok->click();

    TConfig saved("ZRVKconfig.cfg", "");
    ASSERT_TRUE(saved.Load());
    // Groups already in the file keep their places; the missing ones follow at the end in the
    // tool's usual order. The same holds for options inside a group, so SoundVolume lands after
    // MusicVolume here, although a new file has it before.
    EXPECT_EQ(GroupNames(saved),
              (std::vector<std::string>{"Profiles", "Mods", "Sound", "Graphics", "Other", "Keys0", "Keys1"}));
    EXPECT_EQ(OptionNames(saved, "Profiles"), (std::vector<std::string>{"SelectedProfile", "RememberLastProfile"}));
    EXPECT_EQ(OptionNames(saved, "Sound"), (std::vector<std::string>{"Driver", "MusicVolume", "SoundVolume"}));
    EXPECT_EQ(saved.ReadInteger("Profiles", "SelectedProfile", 0), 3);
    EXPECT_TRUE(saved.ReadBoolean("Profiles", "RememberLastProfile", false));
    EXPECT_EQ(saved.ReadString("Mods", "Paint", ""), "red");
    // With no driver selected the list's index is -1, and that is what is saved: the unknown 5 is
    // not kept. The fallback of 0 shows that the -1 was really written.
    EXPECT_EQ(saved.ReadInteger("Sound", "Driver", 0), -1);
    EXPECT_EQ(saved.ReadInteger("Sound", "MusicVolume", 0), 7);
}

TEST_F(KonfigTest, CancelLeavesTheFileUntouched)
{
    // Hand-written: odd spacing, LF line ends, an out-of-range driver.
    const std::string original = "<Sound>\n<Driver type=\"Integer\">5</Driver>\n</Sound>\n\n"
                                 "<Keys0> <Key8 type=\"Integer\"> 44 </Key8> </Keys0>\n";
    // A save would rewrite this layout, so comparing the raw text shows even a save that changed
    // no value. Code 44 is Z, which differs from the default Space and so makes the restore
    // visible.
    WriteConfig(original);
    Open();
    EXPECT_EQ(Form->KeyButton(0, 8)->text().toStdString(), "Z");

    Form->ButPrzywrocDomyslne->click();
    EXPECT_EQ(Form->KeyButton(0, 8)->text().toStdString(), "Space");
    EXPECT_EQ(ReadConfig(), original); // restoring saves nothing by itself
    // Cancel has to drop a moved slider as well as the restored keys.
    Form->TrVolDzw->setValue(3);
    Form->btnanuluj->click();

    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(ReadConfig(), original);
}

TEST_F(KonfigTest, ModesAreListedLargestFirstAndTheFilesModeIsSelected)
{
    WriteConfig(Group("Graphics", Option("resx", "Integer", "800") + Option("resy", "Integer", "600") +
                                      Option("bpp", "Integer", "32") + Option("hz", "Integer", "60")));
    // The input is unsorted and has two repeated modes and one of 8 bits. Seven modes go in and
    // six come out: the 8-bit one is dropped, the repeats stay.
    Open({{800, 600, 32, 60}, {1024, 768, 32, 60}, {640, 480, 8, 60}, {1024, 768, 32, 75},
          {800, 600, 16, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}});

    // Larger sizes come first, then greater depth, then higher rate: at 1024 x 768 the 75 Hz mode
    // precedes 60 Hz, and at 800 x 600 the 32-bit modes precede 16-bit. The width is padded to
    // four places, hence the space before 800.
    EXPECT_EQ(ComboTexts(Form->cbtrybgraf), (std::vector<std::string>{
                                                "1024 x  768     32 bpp      75 Hz",
                                                "1024 x  768     32 bpp      60 Hz",
                                                "1024 x  768     32 bpp      60 Hz",
                                                " 800 x  600     32 bpp      60 Hz",
                                                " 800 x  600     32 bpp      60 Hz",
                                                " 800 x  600     16 bpp      60 Hz",
                                            }));
    EXPECT_EQ(Form->cbtrybgraf->currentIndex(), 3); // the first of two equal entries
}

// The file asks for 1280 x 1024, which is not among the modes given. Entry 0, 1024 x 768, is
// selected instead, and saving writes it to the file even though the user never touched the list.
TEST_F(KonfigTest, AModeTheSystemDoesNotListIsReplacedByTheLargest)
{
    WriteConfig(Group("Graphics", Option("resx", "Integer", "1280") + Option("resy", "Integer", "1024")));
    Open({{800, 600, 32, 60}, {1024, 768, 32, 60}});
    EXPECT_EQ(Form->cbtrybgraf->currentIndex(), 0);
    Form->btnok->click();

    TConfig saved("ZRVKconfig.cfg", "");
    saved.Load();
    EXPECT_EQ(saved.ReadInteger("Graphics", "resx", 0), 1024);
    EXPECT_EQ(saved.ReadInteger("Graphics", "resy", 0), 768);
}

TEST_F(KonfigTest, WithoutAnyModeTheFilesModeStaysAsItWas)
{
    WriteConfig(Group("Graphics", Option("resx", "Integer", "1280")));
    Open({{640, 480, 8, 60}}); // nothing of 16 bits or more
    EXPECT_EQ(Form->cbtrybgraf->count(), 0);
    Form->chfullscreen->setChecked(true);
    Form->btnok->click();
    EXPECT_FALSE(Form->isVisible());

    TConfig saved("ZRVKconfig.cfg", "");
    saved.Load();
    // Only Fullscreen is added. With nothing selected in the list, saving leaves resx alone and
    // does not make up resy, bpp or hz.
    EXPECT_EQ(OptionNames(saved, "Graphics"), (std::vector<std::string>{"resx", "Fullscreen"}));
    EXPECT_EQ(saved.ReadInteger("Graphics", "resx", 0), 1280);
    EXPECT_TRUE(saved.ReadBoolean("Graphics", "Fullscreen", false));
}

TEST_F(KonfigTest, AFailedSaveIsReportedAndTheWindowStaysOpen)
{
    // A folder under the file's name makes the save fail without relying on permissions, which
    // root could pass. The window must still open with it there.
    std::filesystem::create_directory("ZRVKconfig.cfg"); // cannot be replaced by a file, even as root
    Open();
    Form->btnok->click();

    // An ASSERT, because the lines below index the first box and would read past the end if none
    // was shown.
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "Zarvok - configuration");
    EXPECT_NE(Boxes.Boxes[0].Text.find("ZRVKconfig.cfg"), std::string::npos) << Boxes.Boxes[0].Text;
    EXPECT_EQ(Boxes.Boxes[0].Icon, TMsgIcon::Stop);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(std::filesystem::is_directory("ZRVKconfig.cfg"));

    // Once the cause is gone, the same window saves.
    std::filesystem::remove("ZRVKconfig.cfg");
    Form->btnok->click();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(std::filesystem::is_regular_file("ZRVKconfig.cfg"));
    // Still one box, the one from the failed attempt: the second save reported nothing.
    EXPECT_EQ(Boxes.Boxes.size(), 1u);
}

// A settings file marked read-only is not replaced behind the user's back,
// not even by the administrator: the save fails as one that cannot create.
TEST_F(KonfigTest, AReadOnlyFileIsReportedAndLeftAsItWas)
{
    const std::string original = Group("Sound", Option("SoundVolume", "Integer", "4"));
    WriteConfig(original);
    // The file is locked only after it has been written, and reading stays allowed so that the
    // window can still show the stored volume, 4.
    std::filesystem::permissions("ZRVKconfig.cfg", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
    Open();
    EXPECT_EQ(Form->TrVolDzw->value(), 4);
    Form->TrVolDzw->setValue(20);
    Form->btnok->click();

    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "Cannot create file \"ZRVKconfig.cfg\": Permission denied");
    EXPECT_EQ(Boxes.Boxes[0].Icon, TMsgIcon::Stop);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(ReadConfig(), original);
    // The failed save must not have loosened the permissions either, for instance by making the
    // file writable and then giving up.
    EXPECT_EQ(std::filesystem::status("ZRVKconfig.cfg").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read);

    // Made writable again, the same window saves what the user chose.
    std::filesystem::permissions("ZRVKconfig.cfg", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    Form->btnok->click();
    EXPECT_FALSE(Form->isVisible());
    TConfig saved("ZRVKconfig.cfg", "");
    ASSERT_TRUE(saved.Load());
    // The slider was set to 20 before the failed save and not touched since, so the window must
    // have kept the user's choice through the error.
    EXPECT_EQ(saved.ReadInteger("Sound", "SoundVolume", 0), 20);
}

// Every option the tool shows comes from the file, and every one goes back
// to it: a file of each set of values below is shown, changed to the next set
// and saved. Every option takes both values, and any two of a kind differ
// somewhere, so none is read from or written to another's place or left at
// a constant.
TEST_F(KonfigTest, EveryOptionIsShownFromTheFileAndSavedAfterAChange)
{
    struct TValues {
        bool Fullscreen, Remember, Unpause;
        int Driver, SoundVolume, MusicVolume, Mode;
        int Shoot, AltPause;
    };
    // Listed in this order, the largest first.
    const std::vector<TDisplayMode> modes = {{1024, 768, 16, 60}, {800, 600, 32, 75}};
    // Writes a complete settings file for one set of values. Mode is an index into modes and
    // serves as the expected list row too, which works only because modes is already in the order
    // the list shows.
    const auto file = [&](const TValues& v) {
        const TDisplayMode& m = modes[v.Mode];
        const auto flag = [](bool b) { return b ? "1" : "0"; };
        return Group("Graphics", Option("resx", "Integer", std::to_string(m.Width)) +
                                     Option("resy", "Integer", std::to_string(m.Height)) +
                                     Option("bpp", "Integer", std::to_string(m.Bpp)) +
                                     Option("hz", "Integer", std::to_string(m.Hz)) +
                                     Option("Fullscreen", "Boolean", flag(v.Fullscreen))) +
               Group("Sound", Option("Driver", "Integer", std::to_string(v.Driver)) +
                                  Option("SoundVolume", "Integer", std::to_string(v.SoundVolume)) +
                                  Option("MusicVolume", "Integer", std::to_string(v.MusicVolume))) +
               Group("Profiles", Option("RememberLastProfile", "Boolean", flag(v.Remember))) +
               Group("Other", Option("Unpauseautopause", "Boolean", flag(v.Unpause))) +
               Group("Keys0", Option("Key8", "Integer", std::to_string(v.Shoot))) +
               Group("Keys1", Option("Key10", "Integer", std::to_string(v.AltPause)));
    };
    // Values follow the field order: three flags, driver, sound volume, music volume, mode, then
    // the two keys. The flags show how the sets tell options apart: Fullscreen and Remember agree
    // in the first two sets but differ in the third. A new option needs a column that differs from
    // the others of its kind somewhere.
    const TValues sets[] = {
        {true, true, true, 0, 3, 7, 0, 44, 57},
        {false, false, false, 1, 11, 13, 1, 57, -1},
        {true, false, false, 0, 20, 5, 1, 30, 0},
        {false, false, true, 1, 0, 25, 0, 2, 200},
    };
    for (size_t round = 0; round < std::size(sets); ++round) {
        const TValues& from = sets[round];
        // The last set wraps round to the first, so each set is both shown from a file and saved
        // as a change.
        const TValues& to = sets[(round + 1) % std::size(sets)];
        SCOPED_TRACE("from set " + std::to_string(round));
        WriteConfig(file(from));
        Open(modes);
        EXPECT_EQ(Form->chfullscreen->isChecked(), from.Fullscreen);
        EXPECT_EQ(Form->chZapamietajProfil->isChecked(), from.Remember);
        EXPECT_EQ(Form->chOdpauzowujAutopauze->isChecked(), from.Unpause);
        EXPECT_EQ(Form->cbdzwiek->currentIndex(), from.Driver);
        EXPECT_EQ(Form->TrVolDzw->value(), from.SoundVolume);
        EXPECT_EQ(Form->TrVolMuz->value(), from.MusicVolume);
        EXPECT_EQ(Form->cbtrybgraf->currentIndex(), from.Mode);
        EXPECT_EQ(Form->KeyButton(0, 8)->text().toStdString(), TfrmKonfig::KeyName(from.Shoot));
        EXPECT_EQ(Form->KeyButton(1, 10)->text().toStdString(), TfrmKonfig::KeyName(from.AltPause));

        Form->chfullscreen->setChecked(to.Fullscreen);
        Form->chZapamietajProfil->setChecked(to.Remember);
        Form->chOdpauzowujAutopauze->setChecked(to.Unpause);
        Form->cbdzwiek->setCurrentIndex(to.Driver);
        Form->TrVolDzw->setValue(to.SoundVolume);
        Form->TrVolMuz->setValue(to.MusicVolume);
        Form->cbtrybgraf->setCurrentIndex(to.Mode);
        // The keys are set directly in the shared table, without the capture dialog. The button
        // captions are not checked after this; only what the save takes from the table matters.
        KeyBindings[0][8] = to.Shoot;
        KeyBindings[1][10] = to.AltPause;
        Form->btnok->click();
        EXPECT_FALSE(Form->isVisible());

        TConfig saved("ZRVKconfig.cfg", "");
        ASSERT_TRUE(saved.Load());
        const TDisplayMode& m = modes[to.Mode];
        EXPECT_EQ(saved.ReadInteger("Graphics", "resx", 0), m.Width);
        EXPECT_EQ(saved.ReadInteger("Graphics", "resy", 0), m.Height);
        EXPECT_EQ(saved.ReadInteger("Graphics", "bpp", 0), m.Bpp);
        EXPECT_EQ(saved.ReadInteger("Graphics", "hz", 0), m.Hz);
        // The fallback is the opposite of the expected flag, so an option missing from the file
        // fails the check instead of passing by luck.
        EXPECT_EQ(saved.ReadBoolean("Graphics", "Fullscreen", !to.Fullscreen), to.Fullscreen);
        // -5 occurs in none of the sets. -1 would not do as a fallback, since it is a real value
        // for the alternative pause key.
        EXPECT_EQ(saved.ReadInteger("Sound", "Driver", -5), to.Driver);
        EXPECT_EQ(saved.ReadInteger("Sound", "SoundVolume", -5), to.SoundVolume);
        EXPECT_EQ(saved.ReadInteger("Sound", "MusicVolume", -5), to.MusicVolume);
        EXPECT_EQ(saved.ReadBoolean("Profiles", "RememberLastProfile", !to.Remember), to.Remember);
        EXPECT_EQ(saved.ReadBoolean("Other", "Unpauseautopause", !to.Unpause), to.Unpause);
        EXPECT_EQ(saved.ReadInteger("Keys0", "Key8", -5), to.Shoot);
        EXPECT_EQ(saved.ReadInteger("Keys1", "Key10", -5), to.AltPause);
        // Both windows go before the next round, so the next Open has to build them from the new
        // file. Form2 is a plain pointer and is freed by hand, before the main window.
        delete Form2;
        Form.reset();
    }
}

// A mode is the file's only when width, height, depth and rate all match:
// modes of one size that differ only in depth or rate are told apart, and
// the one selected is saved with all four.
TEST_F(KonfigTest, TheFilesModeMatchesOnAllFourFields)
{
    // Given out of order on purpose: the fourth mode, 32 bpp at 75 Hz, is listed first. A row
    // taken from the input order would therefore be wrong.
    const std::vector<TDisplayMode> modes = {
        {1024, 768, 16, 60}, {1024, 768, 32, 60}, {1024, 768, 16, 75}, {1024, 768, 32, 75}, {800, 600, 32, 60}};
    // Listed: 32 bpp 75 Hz, 32 bpp 60 Hz, 16 bpp 75 Hz, 16 bpp 60 Hz, 800 x 600.
    const struct {
        int Bpp, Hz, Selected;
    } cases[] = {{32, 75, 0}, {32, 60, 1}, {16, 75, 2}, {16, 60, 3}, {24, 60, 0}, {32, 70, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Bpp) + " bpp " + std::to_string(c.Hz) + " Hz");
        WriteConfig(Group("Graphics", Option("resx", "Integer", "1024") + Option("resy", "Integer", "768") +
                                          Option("bpp", "Integer", std::to_string(c.Bpp)) +
                                          Option("hz", "Integer", std::to_string(c.Hz))));
        Open(modes);
        EXPECT_EQ(Form->cbtrybgraf->currentIndex(), c.Selected);
        Form->btnok->click();
        TConfig saved("ZRVKconfig.cfg", "");
        ASSERT_TRUE(saved.Load());
        // DisplayModes is in list order, unlike modes above, so the selected row indexes it
        // directly. For the 24 bpp case this is row 0, and the file must end up with 32 bpp and 75
        // Hz.
        const TDisplayMode& listed = DisplayModes[c.Selected];
        EXPECT_EQ(saved.ReadInteger("Graphics", "resx", 0), 1024);
        EXPECT_EQ(saved.ReadInteger("Graphics", "resy", 0), 768);
        EXPECT_EQ(saved.ReadInteger("Graphics", "bpp", 0), listed.Bpp);
        EXPECT_EQ(saved.ReadInteger("Graphics", "hz", 0), listed.Hz);
        delete Form2;
        Form.reset();
    }
}

// "Restore default keys" puts back both rows, on the buttons and, once
// saved, in the file.
TEST_F(KonfigTest, RestoringDefaultKeysCoversBothRowsAndIsSaved)
{
    std::vector<int> primary, alternative;
    for (int action = 0; action < kActionCount; ++action) {
        primary.push_back(2 + action);       // "1" .. "0", "-", "=", Backspace, Tab
        // Codes 59 to 68 are F1 to F10, and the remainder keeps within them: action 10 starts
        // again at F1. Several actions sharing a key does no harm here.
        alternative.push_back(59 + action % 10); // F1 .. F10
    }
    WriteConfig(KeyGroup("Keys0", primary) + KeyGroup("Keys1", alternative));
    Open();
    // Checks that the file's keys were really shown first; otherwise the defaults found later
    // would prove nothing about the restore.
    EXPECT_EQ(Form->KeyButton(0, 0)->text().toStdString(), "1");
    EXPECT_EQ(Form->KeyButton(1, 0)->text().toStdString(), "F1");

    Form->ButPrzywrocDomyslne->click();
    Form->btnok->click();

    TConfig saved("ZRVKconfig.cfg", "");
    ASSERT_TRUE(saved.Load());
    for (int row = 0; row < 2; ++row)
        for (int action = 0; action < kActionCount; ++action) {
            SCOPED_TRACE("row " + std::to_string(row) + ", " + ActionNames[action]);
            // The window is only hidden after the save, so its buttons can still be read.
            EXPECT_EQ(Form->KeyButton(row, action)->text().toStdString(),
                      TfrmKonfig::KeyName(kDefaultKeys[row][action]));
            EXPECT_EQ(saved.ReadInteger(KeyGroupName(row), KeyOptionName(action), -5), kDefaultKeys[row][action]);
        }
}

TEST(KeyNames, NamesOfScanCodes)
{
    // 0 and -1 both mean no key. Codes without a name, such as 184 and 255, show as a number sign
    // and the code. The keypad's Enter, 156, has to differ from the main one, 28.
    const std::pair<int, const char*> cases[] = {
        {0, "<none>"},       {-1, "<none>"},     {1, "Escape"},       {2, "1"},           {10, "9"},
        {11, "0"},           {15, "Tab"},        {16, "Q"},           {28, "Enter"},      {29, "Left Ctrl"},
        {42, "Left Shift"},  {57, "Space"},      {59, "F1"},          {68, "F10"},        {72, "num8"},
        {82, "num 0"},       {156, "num Enter"}, {200, "Arrow Up"},   {203, "Arrow Left"}, {205, "Arrow Right"},
        {208, "Arrow Down"}, {210, "Insert"},    {211, "Delete"},     {184, "#184"},      {255, "#255"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(TfrmKonfig::KeyName(code), name) << code;
}

// Walks the table of capturable keys, so a key added there without a name fails here.
TEST(KeyNames, EveryKeyThatCanBeCapturedHasAName)
{
    for (const TKeyCodes& key : KeyCodeTable()) {
        if (key.Dik == 184) // right Alt has always shown its number
            continue;
        // A leading number sign marks the numeric form used for a code without a name.
        EXPECT_NE(ScanCodeName(key.Dik)[0], '#') << key.Dik;
    }
}

} // namespace
