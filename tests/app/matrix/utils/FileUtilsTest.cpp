// Window-free file utilities: the writable-folder probe, appending files,
// separator conversion, graph-file dimensions, recent lists and entry checks.
#include "base/core/EntryChecks.h"
#include "base/core/FileUtils.h"
#include "base/core/GraphFileDimensions.h"
#include "base/core/ProgressSink.h"
#include "base/core/RecentFileList.h"
#include "session/core/Session.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrel::app;
namespace fs = std::filesystem;

namespace {

// Counts direct entries only, without descending into subfolders. Files and folders count alike,
// so any leftover shows up.
std::size_t entriesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Records what a conversion reports and can cancel it at a chosen step. One sink may serve several
// runs, but its step count carries on from one to the next, so a run that is to be cancelled at a
// known step needs a new sink.
class CountingSink : public ProgressSink {
  public:
    // Number of the step to refuse, counted from 0. The count never starts below 0, so -1 lets
    // every step pass.
    int cancelAt = -1;
    int steps = 0;
    bool started = false, finished = false;
    bool start(const std::string& text) override {
        started = true;
        startText = text;
        return true;
    }
    // Compares the count before raising it: with cancelAt 3, the calls numbered 0, 1 and 2 return
    // true and the fourth returns false.
    bool step(int) override { return steps++ != cancelAt; }
    void finish() override { finished = true; }
    std::string startText;
};

TEST(FileUtils, WritableFolderProbeLeavesNothingBehind) {
    testsupport::TempDir dir;
    EXPECT_TRUE(IsFolderWritable(dir.path().string()));
    EXPECT_TRUE(IsFolderWritable(dir.path().string() + "/"));
    // Both probes above succeeded, with and without the closing slash, and whatever they wrote to
    // find out must be gone again.
    EXPECT_EQ(entriesIn(dir.path()), 0u);
    EXPECT_FALSE(IsFolderWritable((dir.path() / "missing").string()));
    // An empty path is refused and not taken as the current folder.
    EXPECT_FALSE(IsFolderWritable(""));
}

TEST(FileUtils, ReadOnlyFolderIsNotWritable) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    testsupport::TempDir dir;
    const fs::path ro = dir.path() / "ro";
    fs::create_directory(ro);
    ::chmod(ro.c_str(), 0555);
    EXPECT_FALSE(IsFolderWritable(ro.string()));
    // Mode 0555 still allows listing, so the count works while writing is barred.
    EXPECT_EQ(entriesIn(ro), 0u);
    ::chmod(ro.c_str(), 0755);
}

TEST(FileUtils, CheckWorkFolderSetsItsFlags) {
    testsupport::TempDir dir;
    const Session session; // the folders set here go with it
    WorkFolderState state;
    // Folder settings are kept with a closing slash in these tests, and the check has to cope with
    // it.
    tavrel::app::Session::current().folders().workFolder = dir.path().string() + "/";
    EXPECT_TRUE(CheckWorkFolder(tavrel::app::Session::current().folders(), state));
    EXPECT_TRUE(state.exists);
    EXPECT_TRUE(state.writable);
    // "gone" is never created. The same state object is used again, so its exists flag must be
    // cleared, not just left from the successful check.
    tavrel::app::Session::current().folders().workFolder = (dir.path() / "gone").string() + "/";
    EXPECT_FALSE(CheckWorkFolder(tavrel::app::Session::current().folders(), state));
    EXPECT_FALSE(state.exists);
}

// The proposed folder comes from the folders given: the last folder, else
// the user data folder, else the documents folder, each only where it
// exists; a file's folder where it has one that exists. Remembering a
// file's folder writes there and leaves the session's folders alone.
TEST(FileUtils, DefaultFolderComesFromTheFoldersGiven) {
    const Session session;
    Session::current().folders().lastFolder = "/session/last/";
    testsupport::TempDir dir;
    for (const char* folder : {"l", "u", "d", "x/y", "h", "i"})
        std::filesystem::create_directories(dir.path() / folder);
    // Gives the form in which folders are stored, with a closing slash. An empty name stays empty,
    // since it means "not set"; joined to the path it would name the temporary folder, which does
    // exist.
    const auto at = [&dir](const char* folder) {
        return *folder ? (dir.path() / folder).string() + "/" : std::string();
    };
    struct Case {
        const char* last;
        const char* userData;
        const char* documents;
        const char* expected;
    };
    const Case cases[] = {
        {"l", "u", "d", "l"},       {"", "u", "d", "u"},
        {"", "", "d", "d"},         {"gone", "u", "d", "u"}, // a folder that is gone is passed over
        {"gone", "gone", "d", "d"},
    };
    for (const Case& c : cases) {
        AppFolders folders;
        folders.lastFolder = at(c.last);
        folders.userDataFolder = at(c.userData);
        folders.documentsFolder = at(c.documents);
        const std::string expected = at(c.expected);
        EXPECT_EQ(GetDefaultFolder(folders), expected) << c.last << c.userData << c.documents;
        // An empty file name falls back to the default folder, just as a bare name or a vanished
        // folder does below.
        EXPECT_EQ(FolderOfFile(folders, ""), expected);
        EXPECT_EQ(FolderOfFile(folders, at("x/y") + "m.qel"), at("x/y"));
        // A bare name has no folder of its own, and a gone one is no place to start.
        EXPECT_EQ(FolderOfFile(folders, "WORK.CSV"), expected);
        EXPECT_EQ(FolderOfFile(folders, at("gone") + "m.qel"), expected);
        EXPECT_EQ(FolderOfFirstEntry(folders, {}), expected);
        // The first entry decides: both h and i exist, and h is returned. Neither is used as a
        // default in the table, so the answer must come from the entry.
        EXPECT_EQ(FolderOfFirstEntry(folders, {at("h") + "a.qel", at("i") + "b.qel"}), at("h"));
    }
    // With nothing set the result is an empty string, so callers must be ready for no folder at
    // all.
    AppFolders nothing;
    EXPECT_EQ(GetDefaultFolder(nothing), "");
    AppFolders folders;
    // The path names a file, and the part after the last slash is cut off. The file itself is
    // never created here.
    SetLastFolder(folders, at("l") + "file.qel");
    EXPECT_EQ(folders.lastFolder, at("l"));
    EXPECT_EQ(GetDefaultFolder(folders), at("l"));
    // Still the value set at the top, which shows that the calls worked on the structure passed in
    // and not on the current session.
    EXPECT_EQ(Session::current().folders().lastFolder, "/session/last/");
}

TEST(FileUtils, AppendFileCopiesAllBlocks) {
    testsupport::TempDir dir;
    // 5,000 bytes are two full blocks and a rest of 902. The different last byte shows that the
    // short final block arrives complete.
    std::string big(5000, 'x'); // more than two 2,049-byte blocks
    big[4999] = 'z';
    testsupport::writeFileBytes(dir.file("a.txt"), big);
    testsupport::writeFileBytes(dir.file("b.txt"), "head\n");
    // The source comes first and the target second. Swapping them would change the wrong file.
    ASSERT_TRUE(AppendFileRaw(dir.file("a.txt").string(), dir.file("b.txt").string()));
    EXPECT_EQ(testsupport::readFileBytes(dir.file("b.txt")), "head\n" + big);
    // A missing target is created; a missing source fails.
    ASSERT_TRUE(AppendFileRaw(dir.file("a.txt").string(), dir.file("new.txt").string()));
    EXPECT_EQ(testsupport::readFileBytes(dir.file("new.txt")), big);
    EXPECT_FALSE(AppendFileRaw(dir.file("none.txt").string(), dir.file("b.txt").string()));
}

TEST(FileUtils, SeparatorConversionBothWaysAndCancel) {
    testsupport::TempDir dir;
    const auto file = dir.file("data.csv");
    testsupport::writeFileBytes(file, "a;1,5;2,25\r\nb;3;4,0\r\n");
    CountingSink sink;
    // With true, decimal commas become points and semicolons become commas, so "1,5;2" turns into
    // "1.5,2". The two replacements must not feed each other: if semicolons were changed first and
    // commas afterwards, the new separators would end up as points.
    ASSERT_TRUE(ConvertFileSeparators(file.string(), true, ',', ';', sink));
    EXPECT_EQ(testsupport::readFileBytes(file), "a,1.5,2.25\r\nb,3,4.0\r\n");
    EXPECT_EQ(sink.startText, "Converting data.csv");
    EXPECT_TRUE(sink.finished);
    // The reverse direction must restore the exact bytes, line ends included.
    ASSERT_TRUE(ConvertFileSeparators(file.string(), false, ',', ';', sink));
    EXPECT_EQ(testsupport::readFileBytes(file), "a;1,5;2,25\r\nb;3;4,0\r\n");

    CountingSink cancelling;
    // The small file must still produce at least four steps, otherwise the cancellation would
    // never be reached.
    cancelling.cancelAt = 3;
    EXPECT_FALSE(ConvertFileSeparators(file.string(), true, ',', ';', cancelling));
    // Cancelling leaves the original content in place, with no half-converted lines.
    EXPECT_EQ(testsupport::readFileBytes(file), "a;1,5;2,25\r\nb;3;4,0\r\n");
    EXPECT_EQ(entriesIn(dir.path()), 1u); // no temporary file left
}

TEST(FileUtils, GraphFileDimensions) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        GraphFileRead result;
        long points;
        int axes;
    };
    // The point count comes from the second line and not from counting rows: "new1" declares 10
    // with one row present. The word after the number varies, and both line endings occur. The
    // axes are the scores in the first data row. In the newer layout names take 12 characters and
    // scores 12 each, which puts the first '.' at position 19; the older 8-character names put it
    // at 15.
    const Case cases[] = {
        {"new3",
         "Title\r\n       2 points\r\n"
         "plot1       "
         "     0.12345"
         "    -1.50000"
         "     2.00000\r\nplot2\r\n",
         GraphFileRead::Ok, 2, 3},
        {"new1",
         "Title\n      10 lines \n"
         "sp1         "
         "     1.00000\n",
         GraphFileRead::Ok, 10, 1},
        // Older layout: 8-character names, first '.' at position 15.
        {"old2",
         "Title\n       1 points\n"
         "abcdefgh"
         "     1.23456"
         "     2.34567\n",
         GraphFileRead::Ok, 1, 2},
        {"noscores", "Title\n       1 points\nplot1       \n", GraphFileRead::NoScores, 1, 0},
        {"short", "Title\n", GraphFileRead::NoScores, 0, 0},
    };
    for (const Case& c : cases) {
        const auto file = dir.file(c.name);
        testsupport::writeFileBytes(file, c.text);
        // New for each case, so the zeros expected from the failing files can't be hidden by
        // earlier results. "noscores" still reports its 1 point, so a failed read may leave part
        // of the dimensions filled.
        GraphFileDims dims;
        EXPECT_EQ(ReadGraphFileDimensions(file.string(), dims), c.result) << c.name;
        EXPECT_EQ(dims.points, c.points) << c.name;
        EXPECT_EQ(dims.axes, c.axes) << c.name;
    }
    GraphFileDims dims;
    // A file that can't be opened has its own result, apart from one that opens but holds no
    // scores.
    EXPECT_EQ(ReadGraphFileDimensions(dir.file("absent").string(), dims), GraphFileRead::CannotOpen);
}

TEST(RecentFileList, MovesDuplicatesAndRemembersFolders) {
    AppFolders folders;
    RecentList list{"/d/a.qel", "/d/b.qel", "/d/c.qel"};
    // The path is already third in the list. It moves to the front and the others keep their
    // order, so the list stays at three entries.
    AddToRecentList(folders, 0, list, "/d/c.qel", 4);
    EXPECT_EQ(list, (RecentList{"/d/c.qel", "/d/a.qel", "/d/b.qel"}));
    // Paths differing in case are different files here.
    AddToRecentList(folders, 0, list, "/d/C.qel", 4);
    EXPECT_EQ(list.front(), "/d/C.qel");
    // The folder is kept with its closing slash, the form the folder functions use.
    EXPECT_EQ(folders.lastFolder, "/d/");

    // Absolute paths become the last folder; floppy-drive paths do not;
    // lists without a menu never change it.
    folders.lastFolder = "/keep/";
    AddToRecentList(folders, 0, list, "A:/x.qel", 4);
    EXPECT_EQ(folders.lastFolder, "/keep/");
    AddToRecentList(folders, RecentNoMenu, list, "/other/x.qel", 4);
    EXPECT_EQ(folders.lastFolder, "/keep/");
    AddToHistoryList(list, "/other/y.qel", 4);
    EXPECT_EQ(list.front(), "/other/y.qel");
    EXPECT_EQ(folders.lastFolder, "/keep/");
    AddToRecentList(folders, 0, list, "/home/u/x.qel", 4);
    EXPECT_EQ(folders.lastFolder, "/home/u/");
    // An empty path is ignored, so the front entry stays as it was.
    AddToRecentList(folders, 0, list, "", 4);
    EXPECT_EQ(list.front(), "/home/u/x.qel");
}

TEST(RecentFileList, MenuTrimAndPrune) {
    // Without a menu a list may hold one entry above the maximum.
    RecentList list;
    // Six additions with a maximum of 4 leave five entries: newest first, with "/1" dropped from
    // the end.
    for (const char* p : {"/1", "/2", "/3", "/4", "/5", "/6"})
        AddToHistoryList(list, p, 4);
    EXPECT_EQ(list, (RecentList{"/6", "/5", "/4", "/3", "/2"}));
    // The callback decides which entries stay. Refusing "/5" brings five entries down to four,
    // which already fits the menu, so "/2" survives. Cutting to length before filtering would have
    // lost it.
    TrimRecentListForMenu(list, 4, [](const std::string& p) { return p != "/5"; });
    EXPECT_EQ(list, (RecentList{"/6", "/4", "/3", "/2"}));

    RecentList withWk1{"/a.qel", "/b.WK1", "/c.qel"};
    // The callback accepts everything, so the .WK1 entry is dropped because of its name alone.
    PruneRecentList(withWk1, [](const std::string&) { return true; });
    EXPECT_EQ(withWk1, (RecentList{"/a.qel", "/c.qel"}));
    // Positions count from 0 while keys start at '1'. After '9' the digits run out, so position 9
    // gets 'A'.
    EXPECT_EQ(RecentMenuKey(0), '1');
    EXPECT_EQ(RecentMenuKey(8), '9');
    EXPECT_EQ(RecentMenuKey(9), 'A');
}

TEST(EntryChecks, RangeMessagesAndKeys) {
    // Only 27 characters are compared: 24 of fixed text and "-33". The later digits depend on how
    // a float rounds 3.34e38.
    EXPECT_EQ(RealRangeMessage(-3.34e38f, 3.4e38f, {'.', ','}).substr(0, 27),
              "Value not in the range\r\r-33");
    EXPECT_EQ(RealRangeMessage(0, 1, {'.', ','}), "Value not in the range\r\r0 to 1");
    // The pair gives the decimal character first and the grouping character second. 1234567.25 is
    // exactly representable as a float, so no rounding blurs the digits.
    EXPECT_EQ(FormatGroupedReal(1234567.25f, {',', '.'}), "1.234.567,25");
    // As a double, 0.1f is about 0.100000001, and those extra digits must not appear.
    EXPECT_EQ(FormatGroupedReal(0.1f, {'.', ','}), "0.1");
    EXPECT_EQ(FormatGroupedReal(-1000.0f, {'.', ','}), "-1,000");
    EXPECT_EQ(IntegerRangeMessage(1, 20), "Value not in the range\r\r1 to 20");
    // The second argument is the decimal character in use: a comma is numeric only when it has
    // that role, and a point isn't then. Backspace has to pass, or typed text could not be
    // corrected.
    EXPECT_TRUE(IsNumericKey(',', ','));
    EXPECT_FALSE(IsNumericKey('.', ','));
    EXPECT_TRUE(IsNumericKey('\b', '.'));
    EXPECT_FALSE(IsDigitKey('e'));
    EXPECT_TRUE(IsLetterKey('q'));
    EXPECT_FALSE(IsLetterKey('1'));
}

TEST(EntryChecks, RealAndIntegerEntries) {
    struct Case {
        const char* text;
        bool blankAllowed;
        bool expected;
    };
    // Checked against the range 0 to 1, both ends included. 1.0000001 is refused because the
    // nearest float lies above 1, at about 1.00000012. -0.0 passes since it compares equal to 0. A
    // separator may end a number, but needs a digit beside it, and the text must be used up
    // completely, so "0.5x" fails.
    const Case reals[] = {
        {"0.5", false, true},  {"1.0000001", false, false}, {"1", false, true},    {"", true, true},
        {"", false, false},    {"  ", false, false},        {".", false, false},   {"1.", false, true},
        {"-0.0", false, true}, {"+0.25", false, true},      {"5e-1", false, true}, {"0.5x", false, false},
        {"inf", false, false}, {"nan", false, false},
    };
    for (const Case& c : reals)
        EXPECT_EQ(IsRealEntryValid(c.text, c.blankAllowed, 0.0f, 1.0f, '.'), c.expected)
            << '"' << c.text << '"';
    // The same rules hold with a comma as the decimal character, including the trailing one and
    // the one standing alone.
    EXPECT_TRUE(IsRealEntryValid("0,5", false, 0.0f, 1.0f, ','));
    EXPECT_TRUE(IsRealEntryValid("1,", false, 0.0f, 1.0f, ','));
    EXPECT_FALSE(IsRealEntryValid(",", false, 0.0f, 1.0f, ','));

    // An integer entry may not contain a decimal part, even one of zero, whichever decimal
    // character is in use.
    EXPECT_FALSE(IsIntegerEntryValid("3.0", 0, 10, false, '.'));
    EXPECT_TRUE(IsIntegerEntryValid("3", 0, 10, false, '.'));
    EXPECT_TRUE(IsIntegerEntryValid("+10", 0, 10, false, '.'));
    EXPECT_FALSE(IsIntegerEntryValid("11", 0, 10, false, '.'));
    // An empty entry depends only on the flag, here false and then true; the range doesn't come
    // into it.
    EXPECT_FALSE(IsIntegerEntryValid("", 0, 10, false, '.'));
    EXPECT_TRUE(IsIntegerEntryValid("", 0, 10, true, '.'));
    EXPECT_FALSE(IsIntegerEntryValid("3,0", 0, 10, false, ','));
}

} // namespace
