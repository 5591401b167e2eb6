// Batch command files, batch sets and the order in which a set's rows run.
#include "main/core/BatchCommandFile.h"
#include "main/core/BatchCommandWriter.h"
#include "main/core/BatchLoopWalker.h"
#include "main/core/BatchReplacedSlots.h"
#include "main/core/BatchSetFile.h"
#include "base/core/IniFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app = tavrel::app;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps "\r\n" as two characters, so the exact-text checks below also cover the line
// ends. A file that cannot be opened reads as an empty string and raises no error here.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The command name is fixed because the walker tests look at run marks and loop marks alone. "X"
// in run marks a row to be played and "" leaves it out; "Begin >" and "< End" are the loop marks.
app::BatchSetRow row(const char* run, const char* begin, int iterations, const char* end) {
    app::BatchSetRow r;
    r.command = "C";
    r.run = run;
    r.loopBegin = begin;
    r.iterations = iterations;
    r.loopEnd = end;
    return r;
}

// Gives the zero-based row indices in the order they were played, so a row inside a loop appears
// once per pass. The callback returns true to keep the walk going, since false would stop it.
std::vector<std::size_t> walk(const std::vector<app::BatchSetRow>& rows) {
    std::vector<std::size_t> ran;
    app::BatchLoopWalker walker(rows, [&ran](std::size_t i) {
        ran.push_back(i);
        return true;
    });
    EXPECT_TRUE(walker.run());
    return ran;
}

// Turns the order of play into plays per row. A row that never ran keeps 0; rows must be greater
// than the largest index in ran, because the increment does no bounds check.
std::vector<int> counts(const std::vector<std::size_t>& ran, std::size_t rows) {
    std::vector<int> n(rows, 0);
    for (std::size_t i : ran)
        ++n[i];
    return n;
}

} // namespace

// The key is what a command file stores under "Dll". One 7 goes and no more, so "X77" gives "X7";
// a name without a final digit, a library path and the empty name come back unchanged.
TEST(BatchModuleKey, LosesExactlyOneTrailingDigit) {
    const struct {
        const char* module;
        const char* key;
    } cases[] = {{"PRINCAXES7", "PRINCAXES"},
                 {"DISTVARIANCE7", "DISTVARIANCE"},
                 {"BATCHHARVEST7", "BATCHHARVEST"},
                 {"SETGRADIENT", "SETGRADIENT"},
                 {"/home/u/addins/plot.so", "/home/u/addins/plot.so"},
                 {"X77", "X7"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(app::BatchModuleKey(c.module), c.key) << c.module;
}

// Only names of the program's own table are played; a file cannot name a
// library of its choosing.
TEST(BatchPlayableModule, AcceptsOnlyTheProgramsOwnModules) {
    // The lookup takes the digitless key and returns the full module name, so "PRINCAXES" gives
    // "PRINCAXES7" while "PRINCAXES7" itself is refused. Case counts, and a path in front of a
    // known key makes it unknown. "SETGRADIENT" has no digit in either form.
    const struct {
        const char* key;
        const char* module; // "" when refused
    } cases[] = {{"PRINCAXES", "PRINCAXES7"},
                 {"DATACONVERT", "DATACONVERT7"},
                 {"BATCHHARVEST", "BATCHHARVEST7"},
                 {"SETGRADIENT", "SETGRADIENT"},
                 {"PRINCAXES7", ""},
                 {"princaxes", ""},
                 {"/tmp/evil", ""},
                 {"../lib/PRINCAXES", ""},
                 {"LIBC", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        const auto module = app::BatchPlayableModule(c.key);
        // A refusal is an empty optional; value_or turns it into "" so that accepted and refused
        // keys share one table and one comparison.
        EXPECT_EQ(module.value_or(""), c.module) << c.key;
    }
}

// Spaces and inner dots are allowed. Refused are the empty name, the two folder names "." and
// "..", and names holding a slash, a backslash or a colon, which could lead out of the batch
// folder.
TEST(BatchCommandName, IsABareFileName) {
    for (const char* good : {"Pca", "Ord 1", "a.b"})
        EXPECT_TRUE(app::IsBareBatchCommandName(good)) << good;
    for (const char* bad : {"", ".", "..", "../Pca", "sub/Pca", "C:Pca", "a\\b"})
        EXPECT_FALSE(app::IsBareBatchCommandName(bad)) << bad;
}

// The command file is the options text followed by the section, whose keys
// come in their fixed order; the companion is copied beside it and no
// temporary file stays behind.
TEST(BatchCommandWriter, WritesOptionsTextThenTheKeysInOrder) {
    testsupport::TempDir dir;
    const fs::path choices = dir.path() / "CHOICES.TMP";
    // Written in binary so that the companion can be compared byte for byte with its copy further
    // down.
    std::ofstream(choices, std::ios::binary) << "2\r\nSp1\r\nSp3\r\n";
    const std::string command = (dir.path() / "Pca.7bch").string();
    app::BatchCommandRecord r;
    r.recordingType = 0;
    r.mainOption = 0;
    r.secondOption = 2;
    r.resultsOption = 0;
    r.mainMatrix = "/d/Community.qel";
    r.resultsFile = "/d/Results.txt";
    r.gleanAnalysis = "PCA";
    r.moduleKey = app::BatchModuleKey("PRINCAXES7");
    r.graphCreated = true;
    r.haveChoices = true;
    // Each companion is a pair of source path and suffix. The copy is named after the command file
    // plus a dot and the suffix, so "Pca.7bch" and "CHOICES.TMP" give "Pca.7bch.CHOICES.TMP", and
    // two commands in one folder do not share a companion.
    const auto written = app::WriteBatchCommandFile(command, "OPTIONS LINE 1\r\nOPTIONS LINE 2\r\n", r,
                                                    {{choices.string(), "CHOICES.TMP"}});
    ASSERT_TRUE(written.ok) << written.message;
    // Fields left unset in the record still get their key, with an empty value or 0, as "Second
    // Matrix=" and "Sheet=0" show. Flags are written as 1 for true. A changed key order or line
    // end fails here.
    EXPECT_EQ(readAll(command), "OPTIONS LINE 1\r\nOPTIONS LINE 2\r\n"
                                "[Batches]\r\n"
                                "Batch Version=7.04\r\n"
                                "Recording Type=0\r\n"
                                "Run=X\r\n"
                                "Main Option=0\r\n"
                                "Second Option=2\r\n"
                                "Results Option=0\r\n"
                                "Main Matrix=/d/Community.qel\r\n"
                                "Second Matrix=\r\n"
                                "Results File=/d/Results.txt\r\n"
                                "Glean From=\r\n"
                                "Glean Analysis=PCA\r\n"
                                "Dll=PRINCAXES\r\n"
                                "Main or Second=0\r\n"
                                "Excel File=\r\n"
                                "Sheet=0\r\n"
                                "Graph Created=1\r\n"
                                "Have Choices=1\r\n");
    EXPECT_EQ(readAll(dir.path() / "Pca.7bch.CHOICES.TMP"), "2\r\nSp1\r\nSp3\r\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // directory_iterator gives entries in no specified order, so the names are sorted before the
    // comparison. The full list, not a search for one name, is what shows that no temporary file
    // remains.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CHOICES.TMP", "Pca.7bch", "Pca.7bch.CHOICES.TMP"}));

    // Reading the file back shows that the options lines ahead of "[Batches]" do not disturb the
    // section. The module key returns in its digitless form, as stored.
    app::IniFile ini;
    ASSERT_TRUE(ini.load(command));
    const app::BatchCommandRecord back = app::ReadBatchSection(ini);
    EXPECT_EQ(back.moduleKey, "PRINCAXES");
    EXPECT_EQ(back.secondOption, 2);
    EXPECT_TRUE(back.graphCreated);
    // The listing drops the extension and skips the companion, although "Pca.7bch.CHOICES.TMP"
    // also contains ".7bch". The folder is passed with its trailing slash.
    EXPECT_EQ(app::ListBatchCommands(dir.path().string() + "/"), std::vector<std::string>{"Pca"});
}

// A companion that cannot be copied: no command file appears, the earlier
// command of that name stays, and nothing half-made is left.
TEST(BatchCommandWriter, FailedCompanionLeavesNoCommand) {
    testsupport::TempDir dir;
    const fs::path command = dir.path() / "Mrpp.7bch";
    std::ofstream(command, std::ios::binary) << "earlier";
    app::BatchCommandRecord r;
    // GROUPS.TMP was never created in the folder, so copying it must fail.
    const auto written = app::WriteBatchCommandFile(command.string(), "OPTIONS\r\n", r,
                                                    {{(dir.path() / "GROUPS.TMP").string(), "GROUPS.TMP"}});
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(readAll(command), "earlier");
    // The one file expected is the earlier command itself; a second would be a leftover from the
    // failed write.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

// Keys are numbered from 1 while the vector counts from 0, so rows[0] becomes "Command1" and
// rows[1] "Command2".
TEST(BatchSetFile, WritesAndReadsRowsInKeyOrder) {
    app::BatchSet set;
    // False is the telling value here: a set without the "Delete Results" key reads as true, so a
    // lost key would show up after the round trip.
    set.deleteResults = false;
    set.rows = {row("X", "Begin >", 3, ""), row("", "", 1, "< End")};
    set.rows[1].command = "Glean";
    const std::string text = app::FormatBatchSet(set);
    EXPECT_EQ(text, "[Batches]\r\nBatch Version=7.04\r\nDelete Results=0\r\nCount=2\r\n"
                    "Command1=C\r\nRun1=X\r\nLoop Begin1=Begin >\r\nIterations1=3\r\nLoop End1=\r\n"
                    "Command2=Glean\r\nRun2=\r\nLoop Begin2=\r\nIterations2=1\r\nLoop End2=< End\r\n");
    app::BatchSet back;
    ASSERT_EQ(app::ParseBatchSet(text, back).status, app::BatchSetReadStatus::Read);
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_FALSE(back.deleteResults);
    EXPECT_EQ(back.rows[0].iterations, 3);
    EXPECT_EQ(back.rows[1].command, "Glean");
    // The empty mark has to be written as "Run2=" and not left out, because a row with no Run key
    // reads back as "X" and would then be played.
    EXPECT_EQ(back.rows[1].run, "");
    EXPECT_EQ(back.rows[1].loopEnd, "< End");
}

TEST(BatchSetFile, ReadsHandEditedValuesSafely) {
    const struct {
        const char* text;
        app::BatchSetReadStatus status;
        int firstIterations; // when read
    } cases[] = {
        {"[Batches]\nBatch Version=7.10\nCount=1\nCommand1=A\nIterations1=0\n", app::BatchSetReadStatus::Read,
         1},
        {"[Batches]\nBatch Version=7\nCount=1\nCommand1=A\nIterations1=25000\n",
         app::BatchSetReadStatus::Read, 10000},
        {"[Batches]\nBatch Version=7.04\nCount=1\nCommand1=A\nIterations1=99999999999999999999\n",
         app::BatchSetReadStatus::Read, 10000},
        {"[Batches]\nBatch Version=7.04\nCount=1\nCommand1=A\n", app::BatchSetReadStatus::Read, 1},
        {"[Batches]\nBatch Version=6.0\nCount=1\nCommand1=A\n", app::BatchSetReadStatus::OtherVersion, 0},
        {"[Batches]\nCount=1\nCommand1=A\n", app::BatchSetReadStatus::OtherVersion, 0},
        {"[Batches]\nBatch Version=7.04\nCount=1\nCommand1=A\nIterations1=3x\n",
         app::BatchSetReadStatus::BadRow, 0},
        {"[Batches]\nBatch Version=7.04\nCount=1\nCommand1=../../etc/A\n", app::BatchSetReadStatus::BadRow,
         0},
    };
    for (const auto& c : cases) {
        app::BatchSet set;
        EXPECT_EQ(app::ParseBatchSet(c.text, set).status, c.status) << c.text;
        // Rows are checked against defaults only after a successful read. With any other status
        // the set must hold no rows, so a caller cannot play part of a refused file.
        if (c.status == app::BatchSetReadStatus::Read) {
            ASSERT_EQ(set.rows.size(), 1u) << c.text;
            EXPECT_EQ(set.rows[0].iterations, c.firstIterations) << c.text;
            EXPECT_TRUE(set.deleteResults);
            EXPECT_EQ(set.rows[0].run, "X");
        } else {
            EXPECT_TRUE(set.rows.empty());
        }
    }
    // A count far beyond the keys present reads only the rows there are.
    app::BatchSet big;
    // The expected status is BadRow: Count promises two billion rows, but no key exists beyond
    // Command1.
    ASSERT_EQ(app::ParseBatchSet("[Batches]\nBatch Version=7.04\nCount=2000000000\nCommand1=A\n", big).status,
              app::BatchSetReadStatus::BadRow);
}

// An empty string means the set may run; otherwise the text is the message, compared in full where
// the counts matter. Rows without "X" are ignored on both sides of the count.
TEST(BatchRunMarks, LoopMarksMustPairAndSomethingMustRun) {
    EXPECT_EQ(app::CheckBatchRunMarks({row("X", "Begin >", 2, ""), row("X", "", 1, "")}),
              "Loop Begin: 1\nLoop End:   0\n\nOf the set Commands that are checked to Run,\n"
              "the \"Loop Begin\" count must equal the \"Loop End\" count.");
    // The end mark of an unmarked row does not count.
    EXPECT_NE(app::CheckBatchRunMarks({row("X", "Begin >", 2, ""), row("", "", 1, "< End")}), "");
    EXPECT_EQ(app::CheckBatchRunMarks({row("", "", 1, ""), row("", "", 1, "")}), "Nothing selected to run");
    EXPECT_EQ(app::CheckBatchRunMarks({}), "Nothing selected to run");
    // One row may carry both marks; it counts as one begin and one end, which makes a valid
    // one-row loop.
    EXPECT_EQ(app::CheckBatchRunMarks({row("X", "Begin >", 2, "< End"), row("", "", 1, "")}), "");
}

// 1 Begin x2, 2 Begin x3, 3, 4 End, 5 End: rows 2 to 4 run six times,
// rows 1 and 5 twice, in that order.
TEST(BatchLoopWalker, NestedLoopsMultiply) {
    // By index, row 0 opens the outer loop, row 1 the inner one, row 2 closes the inner and row 3
    // the outer. One outer pass is 0, then 1 2 three times, then 3: eight plays, sixteen over both
    // passes.
    const std::vector<app::BatchSetRow> rows = {row("X", "Begin >", 2, ""), row("X", "Begin >", 3, ""),
                                                row("X", "", 1, "< End"), row("X", "", 1, "< End")};
    const auto ran = walk(rows);
    EXPECT_EQ(counts(ran, rows.size()), (std::vector<int>{2, 3 * 2, 3 * 2, 2}));
    // The counts alone would accept a wrong order; this shows that the inner loop starts its three
    // passes afresh in the second outer pass.
    EXPECT_EQ(ran, (std::vector<std::size_t>{0, 1, 2, 1, 2, 1, 2, 3, 0, 1, 2, 1, 2, 1, 2, 3}));
}

// Two of these shapes have unequal marks, which CheckBatchRunMarks refuses, yet the walker must
// still end. With the end unmarked, row 3 joins the loop and the order is 0 1 3 twice; with the
// begin unmarked, its 5 iterations count for nothing and the lone end mark is passed over.
TEST(BatchLoopWalker, LoopShapes) {
    const struct {
        const char* what;
        std::vector<app::BatchSetRow> rows;
        std::vector<std::size_t> order;
    } cases[] = {
        {"three-row loop",
         {row("X", "Begin >", 3, ""), row("X", "", 1, ""), row("X", "", 1, "< End")},
         {0, 1, 2, 0, 1, 2, 0, 1, 2}},
        {"an unmarked end runs the loop to the last row",
         {row("X", "Begin >", 2, ""), row("X", "", 1, ""), row("", "", 1, "< End"), row("X", "", 1, "")},
         {0, 1, 3, 0, 1, 3}},
        {"one-row loop",
         {row("X", "", 1, ""), row("X", "Begin >", 3, "< End"), row("X", "", 1, "")},
         {0, 1, 1, 1, 2}},
        {"an unmarked begin starts nothing",
         {row("", "Begin >", 5, ""), row("X", "", 1, ""), row("X", "", 1, "< End")},
         {1, 2}},
        {"plain rows and skipped rows",
         {row("X", "", 1, ""), row("", "", 1, ""), row("X", "", 1, "")},
         {0, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(walk(c.rows), c.order) << c.what;
}

TEST(BatchLoopWalker, AFailingRowStopsEverything) {
    const std::vector<app::BatchSetRow> rows = {row("X", "Begin >", 3, ""), row("X", "", 1, "< End"),
                                                row("X", "", 1, "")};
    // The fourth play fails. Rows 0 and 1 finish pass one, row 0 starts pass two and row 1 then
    // returns false, so row 2 is never reached.
    int runs = 0;
    std::vector<int> iterations;
    app::BatchLoopWalker walker(
        rows, [&runs](std::size_t) { return ++runs < 4; },
        [&iterations](int k, int n) { iterations.push_back(k * 10 + n); });
    EXPECT_FALSE(walker.run());
    EXPECT_EQ(runs, 4);
    // Pass and total are packed as k * 10 + n, so 13 is pass 1 of 3. The broken second pass is not
    // reported.
    EXPECT_EQ(iterations, (std::vector<int>{13}));
}

// The argument is in days: 3725 seconds are 1 hour, 2 minutes and 5 seconds. A negative remainder
// shows as zero, and the day count appears in front only in the case that has whole days.
TEST(RemainingTime, FormatsDaysAndClock) {
    EXPECT_EQ(app::RemainingTimeText(0), "00:00:00");
    EXPECT_EQ(app::RemainingTimeText(-0.5), "00:00:00");
    EXPECT_EQ(app::RemainingTimeText(3725.0 / 86400), "01:02:05");
    EXPECT_EQ(app::RemainingTimeText(2 + 59.0 / 86400), "2:00:00:59");
}

// The remaining-time estimate hears of outermost loops only: their start
// and each finished iteration with the total.
TEST(BatchLoopWalker, ReportsOutermostLoopsOnly) {
    // Row 1 is a one-row loop inside the loop of rows 0 to 2, so its two passes stay silent. Row 3
    // is a loop of its own after that one has closed, so it counts as outermost and sends a new
    // start.
    const std::vector<app::BatchSetRow> rows = {row("X", "Begin >", 3, ""), row("X", "Begin >", 2, "< End"),
                                                row("X", "", 1, "< End"), row("X", "Begin >", 2, "< End")};
    std::vector<std::string> heard;
    app::BatchLoopWalker walker(
        rows, [](std::size_t) { return true; },
        [&heard](int k, int n) { heard.push_back(std::to_string(k) + "/" + std::to_string(n)); },
        [&heard] { heard.push_back("start"); });
    EXPECT_TRUE(walker.run());
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "1/3", "2/3", "3/3", "start", "1/2", "2/2"}));
}

// The open slots a set replaces: the result slot with any command, the
// graph slots with a command that creates a graph, a matrix slot that a
// command reopens from another file (a later command reopening the file the
// earlier one opened replaces nothing more), the slot an import fills, and
// the slots a module hands a temporary matrix.
TEST(BatchReplacedSlots, FollowsWhatEachCommandReplaces) {
    auto analysis = [](const char* key, bool graph, int mainOption, const char* main, int secondOption,
                       const char* second) {
        app::BatchCommandRecord c;
        c.recordingType = app::BatchAnalysis;
        c.moduleKey = key;
        c.graphCreated = graph;
        c.mainOption = mainOption;
        c.mainMatrix = main;
        c.secondOption = secondOption;
        c.secondMatrix = second;
        return c;
    };
    app::BatchCommandRecord import;
    import.recordingType = app::BatchImportExcel;
    import.mainOrSecond = 1;
    // Both paths are empty, so the second slot cannot be marked by comparing files; it is
    // mainOrSecond that points there.
    app::BatchCommandRecord modifySecond = analysis("DATAMODIFY", false, 1, "", 2, "");
    modifySecond.mainOrSecond = 1;
    // The files now open, in slot order; a command's path is compared with these to tell a
    // reopening from a matrix that stays.
    const std::array<std::string, 3> open = {"/d/main.qel", "/d/second.qel", "/d/traits.qel"};
    //                        main   second traits row    column result
    using Slots = std::array<bool, app::SlotCount>;
    // Option 0 goes with the path comparison: "/d/groups.qel" differs from the open second file
    // and marks that slot. In the temporary-matrix case, options 1 and 2 leave both slots alone
    // although the paths differ. The result slot is marked in all cases but the one without
    // commands.
    const struct {
        const char* name;
        std::vector<app::BatchCommandRecord> commands;
        Slots replaced;
    } cases[] = {
        {"nothing to play", {}, {false, false, false, false, false, false}},
        {"same files, no graph",
         {analysis("DISTVARIANCE", false, 0, "/d/main.qel", 0, "/d/second.qel")},
         {false, false, false, false, false, true}},
        {"other second file, graph",
         {analysis("PRINCAXES", true, 0, "/d/main.qel", 0, "/d/groups.qel")},
         {false, true, false, true, true, true}},
        {"temporary matrix of the previous step is no reopening",
         {analysis("PRINCAXES", false, 1, "/d/other.qel", 2, "/d/groups.qel")},
         {false, false, false, false, false, true}},
        {"import into the second matrix", {import}, {false, true, false, false, false, true}},
        {"modification of the second matrix", {modifySecond}, {false, true, false, false, false, true}},
        {"cluster group membership",
         {analysis("HIERJOIN", false, 2, "", 2, "")},
         {false, true, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::BatchReplacedSlots(c.commands, open), c.replaced);
    }
}
