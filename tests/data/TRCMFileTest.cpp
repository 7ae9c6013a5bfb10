/*
 * Tests the reader and writer of a text format of nested brace groups that hold named lists of
 * string or number values, reached by "::" paths. loadText writes the given bytes to a temporary
 * file and loads it, entryAt walks the loaded tree the same way a path lookup does so that an
 * entry's kind can be checked, and printedBy captures standard output so that diagnostics and
 * their absence can be compared exactly. The tests pin down the reader's quirks, number
 * conversion, the exact bytes written, round trips, how setters treat kinds and gaps, error
 * reports, nesting limits, huge and garbage input, text encodings, and tree printing.
 */
#include "data/TRCMFile.h"

#include "DataTestFiles.h"
#include "data/StringSplit.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using datatest::readBytes;
using datatest::TempFolder;
using datatest::writeBytes;

// Converts to UTF-8 so that comparisons failing in gtest print readable text.
std::string str(const String &s)
{
    return ToUtf8(s);
}

// Writes bytes to a file of the folder and loads it.
std::unique_ptr<TRCMFile> loadText(const TempFolder &folder, const std::string &bytes)
{
    // Each call overwrites the same file, so one folder serves a whole table of cases.
    const String path = folder.file("config.txt");
    writeBytes(path, bytes);
    return LoadRCMFile(path);
}

const TRCMEntry *entryAt(const TRCMFile &file, const std::string &path)
{
    // Per the split rules, "g::::" gives "g" and one empty name, and an empty path gives no
    // pieces, so the result is nullptr.
    const std::vector<String> parts = SplitString(FromUtf8(path), u"::");
    const TRCMGroup *group = &file._grupa;
    // Every piece but the last names a group, starting at the root; the walk stops at the first
    // group that is missing.
    for (size_t i = 0; i + 1 < parts.size() && group; ++i)
        group = group->getGroup(parts[i]);
    return group && !parts.empty() ? group->getEntry(parts.back()) : nullptr;
}

// Standard output printed while running f.
template <class F>
std::string printedBy(F &&f)
{
    // Only one capture can be active at a time, and it must be closed by GetCapturedStdout.
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

// Exact bytes written by save: entries are indented with tabs, and integral numbers are written
// without decimals. Each top-level group is followed by an empty line. A group holding a child
// group gets an empty line after its opening and after the child.
const char *const SETTINGS_LAYOUT = "settings {\n"
                                    "\tfullscreen = 1\n"
                                    "\tsoundVolume = 0.500000000\n"
                                    "\tratio = 1\n"
                                    "}\n"
                                    "\n"
                                    "profile {\n"
                                    "\n"
                                    "\tdata {\n"
                                    "\t\tname = \"Player\"\n"
                                    "\t\thints = 3\n"
                                    "\t}\n"
                                    "\n"
                                    "}\n"
                                    "\n";

} // namespace

TEST(TRCMFileTest, ReaderCases)
{
    // A value outside the two kinds, meaning no entry should be found.
    constexpr int MISSING = -1;
    struct Case {
        const char *what;
        const char *text;
        const char *path;
        int index;
        const char *value;
        int kind; // RCM_STRING, RCM_FLOAT or MISSING (no such entry)
    };
    // Values are given as the reader yields them, quirks included. A number keeps the blank after
    // = or the comma, a value glued to = loses its first character, a line without = joins the
    // next line's name, and a missing or out-of-range value reads as empty.
    const Case cases[] = {
        {"string", "g {\n\tname = \"Player\"\n}\n", "g::name", 0, "Player", RCM_STRING},
        {"no blank after =", "g {\n\tname=\"Player\"\n}\n", "g::name", 0, "layer", RCM_STRING},
        {"leading dot is a string", "x = .5\n", "x", 0, "", RCM_STRING},
        {"leading plus is a string", "x = +5\n", "x", 0, "", RCM_STRING},
        {"number keeps its blank", "row = 1, 0, 2\n", "row", 1, " 0", RCM_FLOAT},
        {"negative number", "x = -2.5\n", "x", 0, " -2.5", RCM_FLOAT},
        {"quoted comma, first", "t = \"a, b\", \"c\"\n", "t", 0, "a, b", RCM_STRING},
        {"quoted comma, second", "t = \"a, b\", \"c\"\n", "t", 1, "c", RCM_STRING},
        {"second = loses the rest", "url = \"a=b\"\n", "url", 0, "", RCM_STRING},
        {"line without = runs on", "abc\nx = 1\n", "abcx", 0, " 1", RCM_FLOAT},
        {"group name over two lines", "gr\noup {\nx = 1\n}\n", "group::x", 0, " 1", RCM_FLOAT},
        {"entry after a child group",
         "g {\n\tc {\n\t\ta = 1\n\t}\n\tb = 2\n}\n", "g::b", 0, " 2", RCM_FLOAT},
        {"entry of a child group", "g {\n\tc {\n\t\ta = 1\n\t}\n\tb = 2\n}\n", "g::c::a", 0, " 1",
         RCM_FLOAT},
        {"names ignore case", "Profile {\n\tData {\n\t\tName = \"A\"\n\t}\n}\n",
         "profile::DATA::name", 0, "A", RCM_STRING},
        {"first duplicate wins", "g {\na = 1\na = 2\n}\n", "g::a", 0, " 1", RCM_FLOAT},
        {"top-level entry", "x = 5\n", "x", 0, " 5", RCM_FLOAT},
        {"no final line break after }", "g {\nx = 1\n}", "g::x", 0, " 1", RCM_FLOAT},
        {"CR LF line ends", "g {\r\n\tx = \"v\"\r\n}\r\n", "g::x", 0, "v", RCM_STRING},
        {"entry needs its line break", "x = 1", "x", 0, "", MISSING},
        {"quotes do not protect braces", "g {\n\tt = \"}\"\n}\n", "g::t", 0, "", MISSING},
        {"nothing after =", "g {\nx =\n}\n", "g::x", 0, "", RCM_STRING},
        {"index beyond the values", "x = 1, 2\n", "x", 2, "", RCM_FLOAT},
        {"negative index", "x = 1, 2\n", "x", -1, "", RCM_FLOAT},
        {"empty path", "x = 1\n", "", 0, "", MISSING},
        {"empty last piece", "g {\nx = 1\n}\n", "g::::", 0, "", MISSING},
        {"missing group", "g {\nx = 1\n}\n", "h::x", 0, "", MISSING},
    };
    TempFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TRCMFile> file;
        const std::string printed = printedBy([&] { file = loadText(folder, c.text); });
        // No case may print a diagnostic while loading.
        EXPECT_EQ(printed, "");
        EXPECT_EQ(str(file->getString(FromUtf8(c.path), c.index)), c.value);
        const TRCMEntry *entry = entryAt(*file, c.path);
        if (c.kind == MISSING) {
            EXPECT_EQ(entry, nullptr);
        } else {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->_type, c.kind);
        }
    }
}

// Values convert by the atof rule: a leading number is taken and the rest is ignored, so "7abc"
// gives 7, and "1e3" gives 1000. Index 4 lies past the four values and gives 0, as does a missing
// entry.
TEST(TRCMFileTest, NumbersReadByTheAtofRule)
{
    TempFolder folder;
    auto file = loadText(folder, "g {\n\tv = 2, -0.25, 7abc, 1e3\n\ts = \"12\"\n}\n");
    // Group and entry names match without regard to case.
    EXPECT_EQ(file->getFloat(u"G::V", 0), 2.0f);
    EXPECT_EQ(file->getFloat(u"g::v", 1), -0.25f);
    EXPECT_EQ(file->getFloat(u"g::v", 2), 7.0f);
    EXPECT_EQ(file->getFloat(u"g::v", 3), 1000.0f);
    EXPECT_EQ(file->getFloat(u"g::v", 4), 0.0f);
    EXPECT_EQ(file->getFloat(u"g::s", 0), 12.0f); // strings convert too
    EXPECT_EQ(file->getFloat(u"g::missing", 0), 0.0f);
}

TEST(TRCMFileTest, LastCharacterBraceReadsLikeWithLineBreak)
{
    TempFolder folder;
    const std::string text = "a {\n\tx = \"1\"\n\tb {\n\t\ty = 2\n\t}\n}";
    const String withBreak = folder.file("with.txt");
    const String without = folder.file("without.txt");
    writeBytes(withBreak, text + "\n");
    writeBytes(without, text);
    const String out1 = folder.file("out1.txt");
    const String out2 = folder.file("out2.txt");
    LoadRCMFile(withBreak)->save(out1);
    LoadRCMFile(without)->save(out2);
    EXPECT_EQ(readBytes(out1), readBytes(out2));
    // The child group b is followed by an empty line inside a, and the file ends with an empty
    // line after a.
    EXPECT_EQ(readBytes(out1), "a {\n\tx = \"1\"\n\tb {\n\t\ty = 2\n\t}\n\n}\n\n");
}

TEST(TRCMFileTest, SavedLayoutIsExact)
{
    TempFolder folder;
    auto file = NewRCMFile();
    file->setFloat(u"settings::fullscreen", 1);
    file->setFloat(u"settings::soundVolume", 0.5f);
    file->setFloat(u"settings::ratio", 1);
    file->setString(u"profile::data::name", u"Player");
    file->setFloat(u"profile::data::hints", 3);
    // A top-level entry is kept in memory, but the expected layout shows that save writes only
    // groups.
    file->setString(u"topLevel", u"never written");
    const String path = folder.file("settings.txt");
    // save returns 0 on success.
    EXPECT_EQ(file->save(path), 0);
    EXPECT_EQ(readBytes(path), SETTINGS_LAYOUT);

    // The stored texts are untouched by writing.
    EXPECT_EQ(str(file->getString(u"settings::fullscreen")), "1.00000000");
    EXPECT_EQ(str(file->getString(u"topLevel")), "never written");
}

TEST(TRCMFileTest, SaveAndLoadRoundTrip)
{
    TempFolder folder;
    const String first = folder.file("first.txt");
    writeBytes(first, SETTINGS_LAYOUT);
    auto file = LoadRCMFile(first);
    // The root group is named MAINGROUP.
    EXPECT_EQ(str(file->_grupa._id), "MAINGROUP");

    // Kinds and values as read back.
    EXPECT_EQ(str(file->getString(u"settings::fullscreen")), " 1");
    EXPECT_EQ(entryAt(*file, "settings::fullscreen")->_type, RCM_FLOAT);
    EXPECT_EQ(str(file->getString(u"settings::soundVolume")), " 0.500000000");
    EXPECT_EQ(file->getFloat(u"settings::soundVolume"), 0.5f);
    EXPECT_EQ(str(file->getString(u"profile::data::name")), "Player");
    EXPECT_EQ(entryAt(*file, "profile::data::name")->_type, RCM_STRING);

    // Written again, only the non-integral number changes: it was read with its
    // blank and is written as stored.
    const String second = folder.file("second.txt");
    file->save(second);
    std::string expected = SETTINGS_LAYOUT;
    // The stored " 0.500000000" is written after "= ", giving two blanks, while the integral
    // values are rewritten as "1" and so do not change.
    expected.replace(expected.find("= 0.5"), 5, "=  0.5");
    EXPECT_EQ(readBytes(second), expected);

    // Strings, integers, lists and empty values survive byte for byte.
    auto built = NewRCMFile();
    // A comma inside a string value survives because strings are written in quotes.
    built->setString(u"level::data::name", u"Zamek, wie\u017Ca", 0);
    built->setFloat(u"level::data::size", 2);
    built->setFloat(u"level::tiles::row", 1, 0);
    built->setFloat(u"level::tiles::row", 0, 1);
    // Indices 0, 1 and 3 are set, leaving index 2 as a gap; once reloaded it reads as " 0".
    built->setFloat(u"level::tiles::row", -3, 3);
    // A new entry set at index 2 gets two empty values before it.
    built->setString(u"level::empty::v", u"x", 2);
    const String a = folder.file("a.txt");
    const String b = folder.file("b.txt");
    built->save(a);
    auto reloaded = LoadRCMFile(a);
    reloaded->save(b);
    // A second save of the reloaded file gives the same bytes.
    EXPECT_EQ(readBytes(a), readBytes(b));
    EXPECT_EQ(reloaded->getString(u"level::data::name"), u"Zamek, wie\u017Ca");
    EXPECT_EQ(str(reloaded->getString(u"level::data::size")), " 2");
    EXPECT_EQ(reloaded->getFloat(u"level::tiles::row", 3), -3.0f);
    EXPECT_EQ(str(reloaded->getString(u"level::tiles::row", 2)), " 0");
}

TEST(TRCMFileTest, SettersFillGapsAndKeepKinds)
{
    TempFolder folder;
    auto file = loadText(folder, "g {\n\tv = \"5\"\n\tn = 4\n}\n");
    // The entry was read as a string, so it stays one and is written in quotes as "7.00000000".
    file->setFloat(u"g::v", 7);         // read as a string: stays one
    file->setString(u"g::n", u"8.5");   // read as a number: stays one
    file->setString(u"g::w", u"x", 2);  // new: two empty values before it
    // 0.1f is written with nine significant digits as 0.100000001, and 0 is written as 0.
    file->setFloat(u"g::f", 0.1f);
    file->setFloat(u"g::z", 0);
    const String path = folder.file("out.txt");
    file->save(path);
    EXPECT_EQ(readBytes(path), "g {\n"
                               "\tv = \"7.00000000\"\n"
                               "\tn = 8.5\n"
                               "\tw = \"\", \"\", \"x\"\n"
                               "\tf = 0.100000001\n"
                               "\tz = 0\n"
                               "}\n\n");
}

TEST(TRCMFileTest, EmptyFileCreatesNothingUntilSet)
{
    TempFolder folder;
    auto file = loadText(folder, "");
    EXPECT_EQ(str(file->getString(u"a::b::c")), "");
    EXPECT_EQ(file->getFloat(u"a::b::c"), 0.0f);
    // Reading never creates groups.
    EXPECT_TRUE(file->_grupa._listaGrup.empty());
    EXPECT_EQ(file->getGroup(SplitString(u"a::b::c", u"::")), nullptr);

    // Setting a value creates the whole chain of groups a and b.
    file->setString(u"a::b::c", u"v");
    ASSERT_EQ(file->_grupa._listaGrup.size(), 1u);
    ASSERT_EQ(file->_grupa._listaGrup[0]->_listaGrup.size(), 1u);
    EXPECT_EQ(str(file->getString(u"A::B::C")), "v");
    EXPECT_EQ(entryAt(*file, "a::b::c")->_type, RCM_STRING);
}

TEST(TRCMFileTest, EmptyGroupLayout)
{
    TempFolder folder;
    auto file = loadText(folder, "outer {\n\tinner {\n\t}\n}\n");
    const String path = folder.file("out.txt");
    file->save(path);
    // An empty group gets an empty line before its closing brace.
    EXPECT_EQ(readBytes(path), "outer {\n\n\tinner {\n\n\t}\n\n}\n\n");
}

TEST(TRCMFileTest, ProblemsAreReportedAndReadAsEmpty)
{
    TempFolder folder;
    std::unique_ptr<TRCMFile> file;

    const String missing = folder.file("missing.txt");
    // A missing file prints one line and still yields a usable empty file.
    EXPECT_EQ(printedBy([&] { file = LoadRCMFile(missing); }),
              "Napotkano problem : Nie znaleziono pliku : " + str(missing) + "\n");
    EXPECT_EQ(str(file->getString(u"x")), "");

    // A folder path is reported as a missing file.
    EXPECT_EQ(printedBy([&] { file = LoadRCMFile(FromUtf8(folder.path.string())); }),
              "Napotkano problem : Nie znaleziono pliku : " + folder.path.string() + "\n");

    // Unbalanced braces are reported with counts of "{" and "}", and the whole content is
    // discarded.
    EXPECT_EQ(printedBy([&] { file = loadText(folder, "a {\nb {\nc {\nx = 1\n}\n}\n"); }),
              "Napotkano problem : Blad nawiasow klamrowych! \"{\" - 3 \"}\" - 2\n");
    EXPECT_EQ(str(file->getString(u"a::b::c::x")), "");
    EXPECT_TRUE(file->_grupa._listaGrup.empty());

    // One "}" too many.
    EXPECT_EQ(printedBy([&] { file = loadText(folder, "a {\nx = 1\n}\n}\n"); }),
              "Napotkano problem : Blad nawiasow klamrowych! \"{\" - 1 \"}\" - 2\n");
    EXPECT_EQ(str(file->getString(u"a::x")), "");

    // Braces in quotes are not counted, so this balances; the reader then sees a
    // group left open at the end, which is read once, not again by its parent.
    EXPECT_EQ(printedBy([&] { file = loadText(folder, "a {\nx = \"{\"\n}\n"); }), "");
    EXPECT_EQ(file->_grupa._listaGrup.size(), 1u);
    // Forty such groups in a row would take 2^40 steps if each were read again.
    EXPECT_EQ(printedBy([&] { file = loadText(folder, "x = \"" + std::string(40, '{') + "\"\n"); }),
              "");

    // Braces nested thousands deep: refused without recursing that deep.
    const std::string deep = std::string(5000, '{') + "\nx = 1\n" + std::string(5000, '}');
    const std::string printed = printedBy([&] { file = loadText(folder, deep); });
    EXPECT_EQ(printed.rfind("Napotkano problem : ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    EXPECT_TRUE(file->_grupa._listaGrup.empty());

    // Nesting up to the limit still reads.
    std::string path = "x";
    std::string limit = "x = 1\n";
    // RCM_MAX_DEPTH nested groups around one entry still load, and the entry is found by a path of
    // the same depth.
    for (int i = 0; i < RCM_MAX_DEPTH; ++i) {
        limit = "g {\n" + limit + "}\n";
        path = "g::" + path;
    }
    EXPECT_EQ(printedBy([&] { file = loadText(folder, limit); }), "");
    EXPECT_EQ(file->getFloat(FromUtf8(path)), 1.0f);
}

TEST(TRCMFileTest, BadPathsAndIndicesTouchNothing)
{
    auto file = NewRCMFile();
    // The empty path and "g::::" are refused with one message each, two lines in all; "g::" is
    // accepted.
    const std::string printed = printedBy([&] {
        file->setString(u"", u"v");
        file->setFloat(u"g::", 1);
        file->setString(u"g::::", u"v");
    });
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
    EXPECT_EQ(printed.rfind("Napotkano problem : ", 0), 0u);
    // "g::" names the entry "g" of the root, as the separator ends the path.
    EXPECT_EQ(str(file->getString(u"g")), "1.00000000");
    EXPECT_TRUE(file->_grupa._listaGrup.empty());

    // A negative index sets nothing; reading at a negative index gives an empty string, and
    // reading at a huge index gives 0.
    file->setString(u"h::v", u"a", -1);
    EXPECT_EQ(str(file->getString(u"h::v", -1)), "");
    EXPECT_EQ(str(file->getString(u"h::v", 0)), "");
    EXPECT_EQ(file->getFloat(u"h::v", 1000000), 0.0f);
}

TEST(TRCMFileTest, GarbageAndHugeFilesNeverCrash)
{
    TempFolder folder;
    const std::string inputs[] = {
        "=\n", "= = =\n", ",,,\n", "{}\n", "}{\n", "{\n=\n}\n", "\"\n{\n\"\n}\n",
        "a = \"\n", "a = \"x\n", "a =  ,  , \n", std::string("g {\0x = 1\n}\n", 12),
        "a=\"{\"\n}\n{\n", datatest::noise(4096),
    };
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input);
        std::unique_ptr<TRCMFile> file;
        printedBy([&] { file = loadText(folder, input); });
        file->getString(u"a");
        printedBy([&] {
            // Besides its value lookup, this call prints the group, as the Diagnostics test shows.
            file->getFloat(u"g::x", 1, 1); // prints the group
            file->save(folder.file("out.txt"));
        });
    }

    // 50 MB of noise inside one group, in lines of 64 kB: read in one pass.
    const std::string line = datatest::noise((64 << 10) - 1, "{}\"\n") + "\n";
    std::string huge = "g {\n";
    while (huge.size() < (50u << 20))
        huge += line;
    huge += "}\n";
    std::unique_ptr<TRCMFile> file;
    EXPECT_EQ(printedBy([&] { file = loadText(folder, huge); }), "");
    ASSERT_EQ(file->_grupa._listaGrup.size(), 1u);
    EXPECT_EQ(file->_grupa._listaGrup[0]->_listaWpisow.size(), 800u);
}

TEST(TRCMFileTest, Encodings)
{
    TempFolder folder;
    const String expected = u"Zo\u00E9 \u0141\u00F3d\u017A";
    const std::string body1 = "g {\n\tname = \"";
    const std::string body2 = "\"\n}\n";
    struct Case { const char *what; std::string bytes; String value; };
    const String text16 = u"g {\n\tname = \"" + expected + u"\"\n}\n";
    const Case cases[] = {
        {"Latin-1", body1 + "Zo\xE9 \xA3" + body2, u"Zo\u00E9 \u00A3"},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + body1 + ToUtf8(expected) + body2, expected},
        {"UTF-16 LE with mark", datatest::utf16Bytes(text16, true), expected},
        {"UTF-16 BE with mark", datatest::utf16Bytes(text16, false), expected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(loadText(folder, c.bytes)->getString(u"g::name"), c.value);
    }

    // Latin-1 only: one byte per character, no mark.
    const String latin = folder.file("latin.txt");
    auto file = NewRCMFile();
    file->setString(u"g::name", u"Zo\u00E9");
    file->save(latin);
    // When every character is at most 255, the file is saved with one byte per character and no
    // mark.
    EXPECT_EQ(readBytes(latin), "g {\n\tname = \"Zo\xE9\"\n}\n\n");

    // A character above 255: UTF-16 LE after FF FE, read back equal.
    const String wide = folder.file("wide.txt");
    file->setString(u"g::name", expected);
    // A character above 255 makes save write the whole file as UTF-16 LE.
    file->save(wide);
    const std::string bytes = readBytes(wide);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes, datatest::utf16Bytes(u"g {\n\tname = \"" + expected + u"\"\n}\n\n", true));
    EXPECT_EQ(LoadRCMFile(wide)->getString(u"g::name"), expected);
}

TEST(TRCMFileTest, Diagnostics)
{
    TempFolder folder;
    const std::string text = "g {\n\tx = 1, 2\n\tc {\n\t}\n}\n";
    auto file = loadText(folder, text);
    // Printing a group puts "{" straight after its name, and the values appear as read.
    EXPECT_EQ(printedBy([&] { file->getFloat(u"g::x", 1, 1); }),
              "g{\n\tx = 1, 2\n\tc{\n\n\t}\n}\n");
    EXPECT_EQ(printedBy([&] { file->printAll(); }),
              "MAINGROUP{\n\n\tg{\n\t\tx = 1, 2\n\t\tc{\n\n\t\t}\n\t}\n}\n");

    // This one file prints its whole tree when loaded.
    const auto previous = std::filesystem::current_path();
    // The folder becomes the working directory so the relative path resolves inside it; the
    // previous one is restored before the check.
    std::filesystem::current_path(folder.path);
    std::filesystem::create_directory("data");
    writeBytes(u"data/charakters.dat", text);
    const std::string printed = printedBy([] { LoadRCMFile(u"data/charakters.dat"); });
    std::filesystem::current_path(previous);
    EXPECT_EQ(printed, "MAINGROUP{\n\n\tg{\n\t\tx = 1, 2\n\t\tc{\n\n\t\t}\n\t}\n}\n");
}

TEST(TRCMFileTest, MyTrim)
{
    // Blanks, tabs and CR at the ends are stripped, and each '*' becomes '0'.
    EXPECT_EQ(str(TRCMFile::myTrim(u" \t*1*2 \r")), "0102");
}

TEST(TRCMFileTest, FailedSaveIsRaised)
{
    TempFolder folder;
    auto file = NewRCMFile();
    file->setString(u"g::v", u"x");
    // A failed save throws PlatformError instead of returning a code.
    EXPECT_THROW(file->save(folder.file("no-such-folder/out.txt")), PlatformError);
}
