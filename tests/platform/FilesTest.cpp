/*
 * Tests the file layer: saving and loading text with the encoding chosen by byte-order mark, saves
 * that replace a file whole, keep its permissions and link, and leave it untouched on failure,
 * path lookup that ignores letter case but prefers an exact spelling, folder creation, relative
 * paths, a table of files mounted in place of a folder, and path helpers. The FilesTest fixture
 * gives each test a fresh temporary folder with helpers that write and read raw bytes beneath it.
 * Scoped guards limit file size, set environment variables or change the working folder, and each
 * restores the previous state in its destructor.
 */
#include "platform/Files.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A fresh folder for one test, removed with everything in it afterwards.
class FilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place with a unique suffix, so the string's own buffer
        // must be writable.
        std::string pattern = (fs::temp_directory_path() / "orrendale-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Links in the temporary path are resolved so that root compares equal to the resolved
        // working folder that CurrentDir and RealPath report.
        root = fs::canonical(pattern);
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A path below the folder, as the game would pass it.
    String at(const std::string &relative) const { return FromUtf8((root / relative).string()); }

    void writeBytes(const std::string &relative, const std::string &bytes) const
    {
        // Parent folders are made first, so one call can write a nested path such as
        // "Data/levels/Stage-1/level-1.rql".
        fs::create_directories((root / relative).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the test reads them.
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }

    std::string readBytes(const std::string &relative) const
    {
        std::ifstream in(root / relative, std::ios::binary);
        // Reads every byte, NULs included; a missing file yields an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Names in a folder, sorted.
    std::vector<std::string> names(const std::string &relative = ".") const
    {
        std::vector<std::string> out;
        for (const auto &entry : fs::directory_iterator(root / relative))
            out.push_back(entry.path().filename().string());
        // Directory order is unspecified, so names are sorted before comparison.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root;
};

// Limits the size of files this process may write, as a full disk would.
class FileSizeLimit {
public:
    // Only the soft limit changes, leaving the hard limit as it was so the destructor can raise it
    // back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // test process.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

// Sets an environment variable for one scope (nullopt unsets it).
class EnvironmentVariable {
public:
    EnvironmentVariable(const char *name, std::optional<std::string> value) : name(name)
    {
        // getenv returns null for an unset variable; saved then stays empty and the destructor
        // unsets it again.
        if (const char *old = std::getenv(name))
            saved = old;
        set(value);
    }
    ~EnvironmentVariable() { set(saved); }

private:
    void set(const std::optional<std::string> &value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    const char *name;
    std::optional<std::string> saved;
};

// Changes the working folder for one scope.
class WorkingFolder {
public:
    // The old folder is recorded before moving, so the destructor can return to it.
    explicit WorkingFolder(const fs::path &folder) : saved(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(saved); }

private:
    fs::path saved;
};

} // namespace

TEST_F(FilesTest, SavedTextReadsBackEqual)
{
    struct Case { const char *what; String text; std::string bytes; };
    // Text within Latin-1 is written one byte per character with no mark; anything above 255
    // becomes UTF-16 LE behind FF FE, e.g. Ł (U+0141) as 41 01. The explicit length of 10 keeps
    // the string from ending at the first NUL byte.
    const Case cases[] = {
        {"Latin-1", u"café\r\n", "caf\xE9\r\n"},
        {"above 255", u"Łódź", std::string("\xFF\xFE\x41\x01\xF3\x00\x64\x00\x7A\x01", 10)},
        {"surrogate pair", u"\U0001D11E", "\xFF\xFE\x34\xD8\x1E\xDD"},
        {"empty", u"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SaveText(c.text, at("t.txt"));
        EXPECT_EQ(readBytes("t.txt"), c.bytes);
        EXPECT_EQ(LoadText(at("t.txt")), c.text);
    }
}

TEST_F(FilesTest, LoadTextChoosesEncodingByMark)
{
    struct Case { const char *what; std::string bytes; String text; };
    // EF BB BF selects UTF-8 with U+FFFD for bad bytes, FF FE and FE FF select UTF-16, a trailing
    // odd byte is dropped, and anything else, including a partial mark, is read as Latin-1.
    const Case cases[] = {
        {"UTF-8", "\xEF\xBB\xBFza\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", u"zażółć"},
        {"UTF-8, broken", "\xEF\xBB\xBF\xFFx\xC5", u"\uFFFDx\uFFFD"},
        {"UTF-16 LE", std::string("\xFF\xFEz\0\x05\x01", 6), u"zą"},
        {"UTF-16 BE", std::string("\xFE\xFF\0z\x01\x05", 6), u"zą"},
        {"UTF-16 LE, odd byte at the end", std::string("\xFF\xFEz\0a", 5), u"z"},
        {"UTF-16 BE, only an odd byte", "\xFE\xFF\x01", u""},
        {"UTF-16 LE, mark only", "\xFF\xFE", u""},
        {"Latin-1", "caf\xE9", u"café"},
        {"part of a UTF-8 mark", "\xEF\xBB", u"ï»"},
        {"empty", "", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("t.txt", c.bytes);
        EXPECT_EQ(LoadText(at("t.txt")), c.text);
        // LoadBytesText ignores any mark and maps every byte to one Latin-1 character.
        EXPECT_EQ(LoadBytesText(at("t.txt")), FromLatin1(c.bytes));
        std::vector<std::uint8_t> raw;
        ASSERT_TRUE(LoadFileBytes(at("t.txt"), raw));
        EXPECT_EQ(std::string(raw.begin(), raw.end()), c.bytes);
    }
}

TEST_F(FilesTest, UnreadableFilesRaise)
{
    fs::create_directory(root / "folder");
    // A missing file and a folder are both unreadable: the text loaders throw while LoadFileBytes
    // only returns false.
    for (const char *name : {"missing.txt", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(LoadText(at(name)), PlatformError);
        EXPECT_THROW(LoadBytesText(at(name)), PlatformError);
        std::vector<std::uint8_t> raw;
        EXPECT_FALSE(LoadFileBytes(at(name), raw));
    }
    // The message must name the file that failed.
    try {
        LoadText(at("missing.txt"));
    } catch (const PlatformError &error) {
        EXPECT_NE(std::string(error.what()).find("missing.txt"), std::string::npos) << error.what();
    }
}

TEST_F(FilesTest, SaveReplacesWholeFileAndKeepsPermissions)
{
    // The old content is longer than the new, so a save that only overwrote the start would leave
    // a tail behind.
    writeBytes("save.txt", "a much longer old content");
    fs::permissions(root / "save.txt", fs::perms(0640));
    SaveText(u"new", at("save.txt"));
    EXPECT_EQ(readBytes("save.txt"), "new");
    EXPECT_EQ(fs::status(root / "save.txt").permissions(), fs::perms(0640));
    // The saved file is the only entry afterwards: nothing written beside it remains.
    EXPECT_EQ(names(), std::vector<std::string>{"save.txt"}); // no temporary left
}

TEST_F(FilesTest, SaveThroughLinkKeepsTheLink)
{
    writeBytes("real.txt", "old");
    fs::create_symlink(root / "real.txt", root / "link.txt");
    // Saving through a link writes to the linked file and leaves the link in place.
    SaveText(u"new", at("link.txt"));
    EXPECT_TRUE(fs::is_symlink(root / "link.txt"));
    EXPECT_EQ(readBytes("real.txt"), "new");
}

// A save that fails part way (here the disk "fills up" after 16 bytes) must leave
// the old file as it was and raise, not report success over a cut-off file.
TEST_F(FilesTest, FailedSaveKeepsTheOldFile)
{
    const std::string old = "the old profile";
    writeBytes("profile.dat", old);
    // 4096 Latin-1 characters make 4096 bytes, far past the limit of 16.
    const String big(4096, u'x');
    {
        // The limit lives only in this block, so it is lifted before the assertions read the disk.
        FileSizeLimit limit(16);
        EXPECT_THROW(SaveText(big, at("profile.dat")), PlatformError);
    }
    EXPECT_EQ(readBytes("profile.dat"), old);
    EXPECT_EQ(names(), std::vector<std::string>{"profile.dat"});

    // A folder in the way of the new file: nothing is lost or left behind there either.
    writeBytes("taken/inside.txt", "keep");
    // The path names an existing folder, so there is no file to replace.
    EXPECT_THROW(SaveText(u"x", at("taken")), PlatformError);
    EXPECT_EQ(readBytes("taken/inside.txt"), "keep");
    EXPECT_EQ(names(), (std::vector<std::string>{"profile.dat", "taken"}));

    // No folder to write into.
    EXPECT_THROW(SaveText(u"x", at("nowhere/file.txt")), PlatformError);
    // A missing parent folder is not created by a save.
    EXPECT_EQ(names(), (std::vector<std::string>{"profile.dat", "taken"}));
}

TEST_F(FilesTest, ReadingFindsAnyLetterCase)
{
    writeBytes("Data/settings.txt", "x");
    writeBytes("Data/levels/Stage-1/level-1.rql", "L");
    struct Case { const char *path; int kind; const char *onDisk; };
    // Kinds are 0 for nothing, 1 for a file and 2 for a folder; backslashes separate like slashes.
    // ResolvePath keeps the disk's spelling for the parts it found and the given spelling after
    // the first missing part, e.g. "stage-2" stays lower case under the found "Data/levels".
    const Case cases[] = {
        {"data/SETTINGS.txt", 1, "Data/settings.txt"},
        {"DATA", 2, "Data"},
        {"data/levels/stage-1/LEVEL-1.RQL", 1, "Data/levels/Stage-1/level-1.rql"},
        {"data\\levels\\stage-1\\level-1.rql", 1, "Data/levels/Stage-1/level-1.rql"},
        {"data/levels/stage-2/level-1.rql", 0, "Data/levels/stage-2/level-1.rql"},
        {"data/missing/x.txt", 0, "Data/missing/x.txt"},
        {"nothing/here", 0, "nothing/here"},
        {"data/settings.txt/below", 0, "Data/settings.txt/below"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathKind(at(c.path)), c.kind);
        EXPECT_EQ(ResolvePath(at(c.path)), at(c.onDisk));
    }
    EXPECT_EQ(LoadText(at("data/SETTINGS.txt")), u"x");
    EXPECT_EQ(LoadText(at("DATA/Levels/STAGE-1/level-1.rql")), u"L");
    // An empty path is nothing.
    EXPECT_EQ(PathKind(u""), 0);
}

TEST_F(FilesTest, WritingReusesExistingSpellings)
{
    writeBytes("Data/settings.txt", "old");
    // The file lands in the existing "Data", not in a new "data" folder.
    SaveText(u"new", at("data/x.txt"));
    // A name differing only in case overwrites the existing file.
    SaveText(u"second", at("DATA/SETTINGS.TXT"));
    EXPECT_EQ(names(), std::vector<std::string>{"Data"});
    EXPECT_EQ(names("Data"), (std::vector<std::string>{"settings.txt", "x.txt"}));
    EXPECT_EQ(readBytes("Data/x.txt"), "new");
    EXPECT_EQ(readBytes("Data/settings.txt"), "second");

    // "/profiles/" and "/Profiles/profiles.dat" share one folder.
    EXPECT_TRUE(CreateDir(at("data/profiles/3"), true));
    EXPECT_TRUE(CreateDir(at("DATA/Profiles/4"), true));
    SaveText(u"list", at("data/Profiles/profiles.dat"));
    EXPECT_EQ(names("Data"), (std::vector<std::string>{"profiles", "settings.txt", "x.txt"}));
    EXPECT_EQ(names("Data/profiles"), (std::vector<std::string>{"3", "4", "profiles.dat"}));

    EXPECT_TRUE(DeleteFile(at("DATA/X.TXT")));
    EXPECT_FALSE(DeleteFile(at("data/x.txt")));
    // Deleting refuses a folder even when its name matches.
    EXPECT_FALSE(DeleteFile(at("data/profiles"))); // folders are not files
    EXPECT_EQ(PathKind(at("data/profiles")), 2);
}

TEST_F(FilesTest, ExactSpellingIsPreferred)
{
    writeBytes("a/f.txt", "lower");
    writeBytes("A/f.txt", "upper");
    writeBytes("A/only.txt", "only in A");
    EXPECT_EQ(LoadText(at("a/f.txt")), u"lower");
    EXPECT_EQ(LoadText(at("A/f.txt")), u"upper");
    // No exact match exists for "F.TXT", so the name is matched ignoring case inside the exactly
    // spelled "a".
    EXPECT_EQ(LoadText(at("a/F.TXT")), u"lower");
    EXPECT_EQ(LoadText(at("A/ONLY.TXT")), u"only in A");
    // An existing exact spelling is final: the other folder is not searched.
    EXPECT_EQ(PathKind(at("a/only.txt")), 0);
    SaveText(u"new", at("a/new.txt"));
    EXPECT_EQ(readBytes("a/new.txt"), "new");
}

TEST_F(FilesTest, CreateDir)
{
    // Without the second argument a missing parent makes it fail and create nothing.
    EXPECT_FALSE(CreateDir(at("x/y/z")));
    EXPECT_EQ(PathKind(at("x")), 0);
    EXPECT_TRUE(CreateDir(at("x/y/z/"), true));
    EXPECT_EQ(PathKind(at("x/y/z")), 2);
    // A folder that already exists in another spelling counts as success.
    EXPECT_TRUE(CreateDir(at("X/Y")));          // already there, in another spelling
    EXPECT_TRUE(CreateDir(at("X/Y/w")));
    EXPECT_EQ(names("x/y"), (std::vector<std::string>{"w", "z"}));
    writeBytes("file", "");
    // A file in the way of a folder fails even with parents requested.
    EXPECT_FALSE(CreateDir(at("file/sub"), true));
}

TEST_F(FilesTest, RelativePathsAndWorkingFolder)
{
    writeBytes("Game/Data/settings.txt", "x");
    WorkingFolder inside(root);
    EXPECT_EQ(CurrentDir(), FromUtf8(root.string()));
    // The folder is matched ignoring case and the disk's spelling becomes the working folder.
    EXPECT_TRUE(ChangeDir(u"game"));
    EXPECT_EQ(CurrentDir(), at("Game"));
    EXPECT_FALSE(ChangeDir(u"missing"));
    EXPECT_EQ(LoadText(u"data/settings.txt"), u"x");
    EXPECT_EQ(PathKind(u"DATA"), 2);
    // A relative path stays relative, with backslashes turned to slashes.
    EXPECT_EQ(ResolvePath(u"data\\SETTINGS.txt"), u"Data/settings.txt");
    // RealPath gives an absolute path with "." and ".." collapsed, even for a file that does not
    // exist yet (next line).
    EXPECT_EQ(RealPath(u"data/./x/../settings.txt"), at("Game/Data/settings.txt"));
    EXPECT_EQ(RealPath(u"new.txt"), at("Game/new.txt"));
    EXPECT_EQ(RealPath(at("Game/../game/data")), at("Game/Data"));
}

// The folder held in memory answers every file operation from its table, and
// the disk beside it (here a real folder of the same name) is never touched.
TEST_F(FilesTest, MemoryFolderStandsInForTheDisk)
{
    writeBytes("Game/data/disk.txt", "on disk");
    WorkingFolder inside(root);
    // Keys are paths below the mount point and values are the raw file bytes, here UTF-8 behind
    // its mark.
    MemoryFolder files{{"data/a.txt", "\xEF\xBB\xBF" "A\xC5\x82"}, {"data/deep/b.txt", "b"}};
    MountMemoryFolder(u"Game/", &files);

    EXPECT_EQ(LoadText(u"Game/data/a.txt"), u"A\u0142");
    EXPECT_EQ(LoadText(u"Game\\data\\deep\\b.txt"), u"b");
    EXPECT_EQ(PathKind(u"Game/data/a.txt"), 1);
    EXPECT_EQ(PathKind(u"Game/data"), 2);
    // The mount point and every folder implied by a key count as folders.
    EXPECT_EQ(PathKind(u"Game"), 2);
    EXPECT_EQ(PathKind(u"Game/data/disk.txt"), 0);
    EXPECT_EQ(PathKind(u"Game/data/A.TXT"), 0); // exact spelling only
    EXPECT_THROW(LoadText(u"Game/data/disk.txt"), PlatformError);
    EXPECT_THROW(LoadBytesText(u"Game/data"), PlatformError);
    EXPECT_EQ(ListFolder(u"Game/data"), (std::vector<String>{u"a.txt", u"deep"}));

    SaveText(u"saved \u0142", u"Game/home/s.txt");
    // The key is relative to the mount point; ł is above 255, so the text is saved as UTF-16 LE
    // with its mark, and the s literal keeps the NUL bytes.
    EXPECT_EQ(files.at("home/s.txt"), "\xFF\xFEs\0a\0v\0e\0d\0 \0\x42\x01"s);
    EXPECT_THROW(SaveText(u"x", u"Game/data"), PlatformError);
    EXPECT_TRUE(RenameFile(u"Game/home/s.txt", u"Game/home/t.txt"));
    EXPECT_FALSE(RenameFile(u"Game/home/s.txt", u"Game/home/u.txt"));
    // A rename may not move a file out of the mounted table.
    EXPECT_FALSE(RenameFile(u"Game/home/t.txt", at("outside.txt")));
    EXPECT_TRUE(DeleteFile(u"Game/home/t.txt"));
    // With its only file deleted, the folder exists no longer, as folders exist only through keys.
    EXPECT_EQ(PathKind(u"Game/home"), 0);

    // Paths outside the folder (and ones that only begin alike) reach the disk.
    EXPECT_EQ(PathKind(u"GameData"), 0);
    // An empty prefix with no table unmounts.
    MountMemoryFolder(String(), nullptr);
    EXPECT_EQ(LoadText(u"Game/data/disk.txt"), u"on disk");
    EXPECT_EQ(names("Game"), (std::vector<std::string>{"data"}));
    EXPECT_EQ(names("Game/data"), (std::vector<std::string>{"disk.txt"}));
}

TEST(FilesPathTest, PathParts)
{
    struct Case { String path, stripped, folder; };
    // StripExtension removes only the last extension and only from the final component; FolderOf
    // gives the text before the last separator, "/" for a file at the root and "" when there is
    // none.
    const Case cases[] = {
        {u"gfx/a.png", u"gfx/a", u"gfx"},
        {u"a.b/c", u"a.b/c", u"a.b"},
        {u"noext", u"noext", u""},
        {u"x.tar.gz", u"x.tar", u""},
        {u"dir\\f.txt", u"dir\\f", u"dir"},
        {u"/c.txt", u"/c", u"/"},
        {u"a/b/c/", u"a/b/c/", u"a/b/c"},
        {u"", u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        EXPECT_EQ(StripExtension(c.path), c.stripped);
        EXPECT_EQ(FolderOf(c.path), c.folder);
    }
}

TEST(FilesPathTest, ProgramAndUserFolders)
{
    const String exe = ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe[0], u'/');
    EXPECT_EQ(PathKind(exe), 2);

    struct Case { std::optional<std::string> xdg, home; String expected; };
    const Case cases[] = {
        {"/data/home", "/home/u", u"/data/home"},
        {"relative/ignored", "/home/u", u"/home/u/.local/share"},
        {"", "/home/u", u"/home/u/.local/share"},
        {std::nullopt, "/home/ł", u"/home/ł/.local/share"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.expected));
        // Both guards end with each pass, restoring the variables before the next case sets them.
        EnvironmentVariable xdg("XDG_DATA_HOME", c.xdg);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(UserDataHome(), c.expected);
    }
}
