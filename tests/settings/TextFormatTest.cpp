// The settings file's text: what Save writes byte for byte, and what Load
// makes of well-formed, odd and broken files.
#include "SettingsTestSupport.h"

namespace {

// Several types, a key and a group with a space, a string with markup
// characters, an empty string, a window option and an empty group.
void FillSample(TConfig& config)
{
    // SampleBytes spells out the text of exactly these writes in this order, so a change here
    // needs the same change there.
    config.WriteInteger("Graphics", "resx", 800);
    config.WriteBoolean("Graphics", "Fullscreen", true);
    config.WriteString("Graphics", "Last file", "<a> & b");
    // -2^40 does not fit in 32 bits, so a path that narrows the value would show.
    config.WriteInt64("MapSet_Big One", "Experience", -1099511627776);
    config.WriteForm("Windows", "Main", TFormRect{10, -20, 630, 460}, 2);
    // Asking for a missing group creates it, which is how a group without options gets into the
    // file.
    config.GetGroup("Empty");
    config.WriteString("Player", "Name", "");
}

// Spaces in names become %20, while values keep theirs. In values < and > are escaped but & is
// written bare. An empty string still gets its line, holding just the indent, and a window keeps
// everything in attributes with no value line.
const char* const SampleBytes =
    "<Graphics>\r\n"
    " <resx type=\"Integer\">\r\n"
    "  800\r\n"
    " </resx>\r\n"
    " <Fullscreen type=\"Boolean\">\r\n"
    "  1\r\n"
    " </Fullscreen>\r\n"
    " <Last%20file type=\"String\">\r\n"
    "  &lt;a&gt; & b\r\n"
    " </Last%20file>\r\n"
    "</Graphics>\r\n"
    "<MapSet_Big%20One>\r\n"
    " <Experience type=\"Int64\">\r\n"
    "  -1099511627776\r\n"
    " </Experience>\r\n"
    "</MapSet_Big%20One>\r\n"
    "<Windows>\r\n"
    " <Main type=\"Window\" Left=\"10\" Top=\"-20\" Right=\"630\" Bottom=\"460\" State=\"2\">\r\n"
    " </Main>\r\n"
    "</Windows>\r\n"
    "<Empty>\r\n"
    "</Empty>\r\n"
    "<Player>\r\n"
    " <Name type=\"String\">\r\n"
    "  \r\n"
    " </Name>\r\n"
    "</Player>\r\n";

TEST_F(SettingsTest, SaveWritesTheExactBytes)
{
    TConfig config("ZRVKconfig.cfg", "");
    FillSample(config);
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(ReadFile("ZRVKconfig.cfg"), SampleBytes);
}

// Loading and saving again must settle at once: the copy has to match the first file byte for
// byte.
TEST_F(SettingsTest, SavedFileReadsBackIntoTheSameStore)
{
    TConfig written("ZRVKconfig.cfg", "");
    FillSample(written);
    // The sample holds true, so this flips it to send a 0 through the file as well.
    written.WriteBoolean("Graphics", "Fullscreen", false);
    ASSERT_TRUE(written.Save());

    TConfig read("ZRVKconfig.cfg", "");
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(Dump(read), Dump(written));
    EXPECT_EQ(read.ReadString("Graphics", "Last file", "?"), "<a> & b");

    // Save goes by the current FileName, so changing it redirects the loaded store to a second
    // file.
    read.FileName = "copy.cfg";
    ASSERT_TRUE(read.Save());
    EXPECT_EQ(ReadFile("copy.cfg"), ReadFile("ZRVKconfig.cfg"));
}

// One row of the loading table: the file's text, what Load must return, and the Dump of the store
// afterwards. Result and Store are independent, since a false Load still keeps what was read
// before the stop.
struct TReadCase
{
    const char* Name;
    std::string Text;
    bool Result;
    std::string Store;
};

// GoogleTest finds this by argument type and prints the row's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const TReadCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Nothing is escaped, so a row can pass in broken keys or ready-made entities. The result has no
// line breaks or indent, which also shows that Load does not need Save's layout.
std::string Opt(const std::string& key, const std::string& type, const std::string& value)
{
    return "<" + key + " type=\"" + type + "\">" + value + "</" + key + ">";
}

// The name goes in as it stands, like the key in Opt, and an empty body gives an empty group.
std::string Group(const std::string& name, const std::string& body)
{
    return "<" + name + ">" + body + "</" + name + ">";
}

// Both windows use the key w with different numbers, so the result tells which one won. They must
// stay above ReadCases, whose initialisation copies their text.
const std::string Win1 = "<w type=\"Window\" Left=\"1\" Top=\"2\" Right=\"3\" Bottom=\"4\" State=\"5\"></w>";
const std::string Win2 = "<w type=\"Window\" Left=\"6\" Top=\"7\" Right=\"8\" Bottom=\"9\" State=\"0\"></w>";

// Numbers that do not parse or do not fit become 0: 2147483648 is one too many for an Integer. Hex
// fills the bits, so $FFFFFFFF is -1. A Boolean keeps the low byte of a number, making 256 a 0,
// but 4294967296 gives 1 as letters do. Rows expecting false show where reading stops: "<x>y>"
// opens group x, and its option still counts.
const TReadCase ReadCases[] = {
    {"empty file", "", true, ""},
    {"only spaces and line breaks", "  \r\n\r\n \n", true, ""},
    {"a tab is not a space between elements", "\t", false, ""},
    {"trailing line breaks", Group("G", Opt("a", "Integer", "1")) + "\r\n\r\n", true, "G{a:I=1}"},
    {"text between elements is ignored", "x" + Group("G", "y" + Opt("a", "Integer", "1") + "z") + "\r\n", true,
     "G{a:I=1}"},
    {"first key wins", Group("G", Opt("a", "Integer", "1") + Opt("a", "String", "x") + Opt("a", "Integer", "2")),
     true, "G{a:I=1}"},
    {"window replaces any earlier option and moves to the end",
     Group("G", Opt("w", "Integer", "1") + Opt("b", "Integer", "2") + Win1), true, "G{b:I=2;w:W=1,2,3,4,5}"},
    {"last window wins", Group("G", Win1 + Win2), true, "G{w:W=6,7,8,9,0}"},
    {"window attributes ignore case, bad numbers are 0, state keeps 8 bits",
     Group("G", "<w TYPE=\"window\" left=\"x\" Top=\" 3 \" Right=\"$10\" State=\"257\"></w>"), true,
     "G{w:W=0,3,16,0,1}"},
    {"type names ignore case",
     Group("G", Opt("a", "integer", "1") + Opt("b", "INT64", "2") + Opt("c", "bOOLEAN", "1") + "<d TYPE=\"string\">x</d>"),
     true, "G{a:I=1;b:L=2;c:B=1;d:S=x}"},
    {"unknown type, no type and empty key are skipped",
     Group("G", Opt("a", "Float", "1") + "<b kind=\"Integer\">2</b>" + "< type=\"Integer\">3</>" + Opt("c", "Integer", "4")),
     true, "G{c:I=4}"},
    {"a tab before = hides the type", Group("G", "<a type\t=\"Integer\">1</a>" + Opt("b", "Integer", "2")), true,
     "G{b:I=2}"},
    {"empty values create no number options",
     Group("G", Opt("i", "Integer", " \r\n ") + Opt("l", "Int64", "") + Opt("b", "Boolean", "") + Opt("s", "String", "")),
     true, "G{s:S=}"},
    {"letters are 0 for numbers and true for Booleans",
     Group("G", Opt("i", "Integer", "abc") + Opt("l", "Int64", "12x") + Opt("b", "Boolean", "yes")), true,
     "G{i:I=0;l:L=0;b:B=1}"},
    {"Booleans keep the low byte", Group("G", Opt("a", "Boolean", "256") + Opt("b", "Boolean", "2")), true,
     "G{a:B=0;b:B=2}"},
    // "$" starts hex digits in the file's numbers.
    {"number forms",
     Group("G", Opt("a", "Integer", "+7") + Opt("b", "Integer", "-2147483648") + Opt("c", "Integer", "2147483648") +
                    Opt("d", "Integer", "$FFFFFFFF") + Opt("e", "Integer", "$100000000") + Opt("f", "Integer", "-") +
                    Opt("g", "Int64", "$ffffffffffffffff") + Opt("h", "Int64", "9223372036854775808") +
                    Opt("i", "Int64", "-9223372036854775808") + Opt("j", "Boolean", "4294967296") +
                    Opt("k", "Integer", "1 2")),
     true, "G{a:I=7;b:I=-2147483648;c:I=0;d:I=-1;e:I=0;f:I=0;g:L=-1;h:L=0;i:L=-9223372036854775808;j:B=1;k:I=0}"},
    {"values are trimmed, inner line breaks kept, markup decoded",
     Group("G", Opt("s", "String", "\r\n  a &lt;b&gt;\r\nc &amp;lt; \r\n")), true, "G{s:S=a <b>\r\nc &amp;lt;}"},
    {"%20 in group names and keys", Group("My%20Group", Opt("a%20b", "Integer", "1")), true, "My Group{a b:I=1}"},
    {"an empty or blank group name is Default", Group("%20", Opt("a", "Integer", "1")), true, "Default{a:I=1}"},
    {"a repeated group fills the first and leaves an empty one",
     Group("G", Opt("a", "Integer", "1")) + Group("G", Opt("a", "Integer", "9") + Opt("b", "Integer", "2")), true,
     "G{a:I=1;b:I=2}G{}"},
    {"close tags compare case-sensitively", Group("G", Opt("a", "Integer", "1")) + "<H></h>" + Group("K", ""), false,
     "G{a:I=1}H{}"},
    {"an option close tag of another key ends the group",
     Group("G", "<a type=\"Integer\">1</b>" + Opt("c", "Integer", "3")), false, "G{}"},
    {"an option without attributes stops the reading", Group("G", "<a>1</a>") + Group("H", ""), false, "G{}"},
    {"a key with > stops the reading",
     Group("G", Opt("a", "Integer", "1") + Opt("x>y", "Integer", "2")) + Group("H", ""), false, "G{a:I=1}"},
    {"a group name with > stops the reading", Group("G", "") + Group("x>y", Opt("a", "Integer", "1")), false,
     "G{}x{a:I=1}"},
    {"a key with < still reads", Group("G", Opt("x<y", "Integer", "2")), true, "G{x<y:I=2}"},
    {"a missing > stops the reading", Group("G", Opt("a", "Integer", "1")) + "<H", false, "G{a:I=1}"},
};

// Building on SettingsTest gives each row a fresh folder, so all of them can use the same file
// name.
class ReadTable : public SettingsTest, public ::testing::WithParamInterface<TReadCase>
{
};

TEST_P(ReadTable, LoadsWhatTheTextHolds)
{
    const TReadCase& c = GetParam();
    WriteFile("ZRVKconfig.cfg", c.Text);
    TConfig config("ZRVKconfig.cfg", "");
    // This option must be gone after Load in every row, including those where Load returns false.
    config.WriteInteger("Stale", "x", 1);
    EXPECT_EQ(config.Load(), c.Result);
    EXPECT_EQ(Dump(config), c.Store);
}

// GoogleTest accepts only letters, digits and underscores here, so "%20 in" becomes "_20_in".
// Names must stay unique after that: two rows that differ only in punctuation would clash.
std::string CaseName(const ::testing::TestParamInfo<TReadCase>& info)
{
    std::string name;
    // The cast matters because isalnum is undefined for a negative char.
    for (const char* p = info.param.Name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// Each row becomes a test of its own, so one failing text does not hide the others.
INSTANTIATE_TEST_SUITE_P(Files, ReadTable, ::testing::ValuesIn(ReadCases), CaseName);

// A file cut off anywhere (a crash while an old version wrote it, a full
// disk) must load without crashing or hanging, and may only yield options
// exactly as the complete file holds them.
TEST_F(SettingsTest, EveryTruncationLoadsOnlyCompleteOptions)
{
    TConfig full("ZRVKconfig.cfg", "");
    FillSample(full);
    ASSERT_TRUE(full.Save());
    const std::string text = ReadFile("ZRVKconfig.cfg");

    // Both ends are included: length 0 is an empty file, and the last round loads the whole text.
    for (size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(length);
        WriteFile("cut.cfg", text.substr(0, length));
        TConfig cut("cut.cfg", "");
        // The result is not checked, as it depends on where the cut falls; an empty file, for one,
        // loads successfully.
        cut.Load();
        for (const auto& group : cut.Groups) {
            const TGroup* original = full.FindGroup(group->GetName());
            // A group name cut short must not turn up as a group of its own.
            ASSERT_NE(original, nullptr) << group->GetName();
            for (const auto& option : group->Options) {
                const TOption* expected = original->FindOption(option->Name);
                ASSERT_NE(expected, nullptr) << option->Name;
                // A cut inside 800 must drop resx altogether; a store holding 8 or 80 would fail
                // here.
                EXPECT_EQ(DumpOption(*option), DumpOption(*expected));
            }
        }
    }
}

} // namespace
