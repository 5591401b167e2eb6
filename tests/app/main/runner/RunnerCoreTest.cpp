// The window-free parts of the analysis runner: module table, choices file,
// stale outputs, error text, the safe copy, the unsaved-file dialog texts
// and the result-file blocks of data transfers.
#include "main/core/ModifiedDialogText.h"
#include "main/core/ModuleTable.h"
#include "base/core/ResultLogBlocks.h"
#include "main/core/RunnerFiles.h"
#include "main/runner/core/RunOutcome.h"
#include "options/core/OptionValues.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

using namespace tavrel::app;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;
namespace fs = std::filesystem;

// Positions are pinned along with spelling: a name inserted or dropped ahead of index 25 would
// shift that entry and fail here.
TEST(ModuleTable, NamesAreExactAndFilesAreLowerCaseSharedObjects) {
    EXPECT_EQ(CalcModuleNames.front(), std::string("ENDPOINTORD7"));
    EXPECT_EQ(CalcModuleNames[25], std::string("DATAMODIFY7"));
    EXPECT_EQ(CalcModuleNames.back(), std::string("GRIDTOPLOT7"));
    EXPECT_TRUE(IsCalcModule("SETGRADIENT"));
    EXPECT_FALSE(IsCalcModule("princaxes7")); // case-sensitive
    // A module name has to equal a table entry as a whole. This one lacks the trailing 7, and the
    // next one carries a folder prefix, so neither can be turned into a library path by way of the
    // table.
    EXPECT_FALSE(IsCalcModule("PRINCAXES"));
    EXPECT_FALSE(IsCalcModule("../PRINCAXES7"));
    // The folder is passed with its closing slash. The name is lower-cased and given ".so", so
    // PRINCAXES7 becomes princaxes7.so.
    EXPECT_EQ(ModuleLibraryPath("/opt/tavrel/", "PRINCAXES7"), "/opt/tavrel/princaxes7.so");
}

// The extension check ignores case and looks at the file name alone, so the ".so" of the folder in
// "/x.so/tool" does not count. The entry name is the bare file name without folder and extension,
// in upper case: wk1togph.so gives WK1TOGPH.
TEST(ModuleTable, AddInLibrariesAndEntries) {
    EXPECT_TRUE(IsAddInLibrary("/home/u/Add-In Modules/MyTool.so"));
    EXPECT_TRUE(IsAddInLibrary("/x/TOOL.SO"));
    EXPECT_FALSE(IsAddInLibrary("/x/tool"));
    EXPECT_FALSE(IsAddInLibrary("/x.so/tool"));
    EXPECT_EQ(AddInEntryName("/home/u/MyTool.so"), "MYTOOL");
    EXPECT_EQ(AddInEntryName("/x/wk1togph.so"), "WK1TOGPH");
}

TEST(ChoicesFile, ChosenNamesInListOrderWithCrLf) {
    TempDir dir;
    // Sp2 is skipped without leaving a gap, the space in "Quercus alba" is written as it stands
    // without quotes, and the last name gets its CR LF too.
    const std::vector<ChoiceItem> list = {
        {"Sp1", true}, {"Sp2", false}, {"Quercus alba", true}, {"Sp4", true}};
    ASSERT_TRUE(WriteChoicesFile(dir.path().string(), list));
    EXPECT_EQ(readFileBytes(dir.file("CHOICES.TMP")), "Sp1\r\nQuercus alba\r\nSp4\r\n");
}

// An empty choice still has to produce the file. Existence and content are checked separately, so
// neither a deleted file nor the old names would pass.
TEST(ChoicesFile, NothingChosenLeavesAnEmptyFileNotAStaleOne) {
    TempDir dir;
    writeFileBytes(dir.file("CHOICES.TMP"), "Old1\r\nOld2\r\n");
    ASSERT_TRUE(WriteChoicesFile(dir.path().string(), {{"Sp1", false}}));
    EXPECT_TRUE(fs::exists(dir.file("CHOICES.TMP")));
    EXPECT_EQ(readFileBytes(dir.file("CHOICES.TMP")), "");
}

TEST(ChoicesFile, UnwritableFileFails) {
    TempDir dir;
    // The obstacle is a folder of the same name rather than a permission bit, so the test does not
    // depend on the rights of the account that runs it.
    fs::create_directory(dir.file("CHOICES.TMP")); // cannot be removed as a file
    EXPECT_FALSE(WriteChoicesFile(dir.path().string(), {{"Sp1", true}}));
}

TEST(StaleOutputs, DependOnModuleSlotsGraphAndAddIn) {
    struct Case {
        const char* module;
        OutputCleanup what;
        std::vector<std::string> expected;
    };
    // These four names are expected in every case, whatever the module and the flags.
    const std::vector<std::string> always = {"TAVREL.ERR", "TEMP.QEL", "TEMP2.QEL", "TEMP3.QEL"};
    // Builds an expected list in the order the function must return it: the module's own files,
    // then the common four, then the files that depend on the flags. The vectors are compared
    // element by element, so the order counts.
    auto with = [&](std::vector<std::string> front, std::vector<std::string> back) {
        std::vector<std::string> all = std::move(front);
        all.insert(all.end(), always.begin(), always.end());
        all.insert(all.end(), back.begin(), back.end());
        return all;
    };
    // The three flags follow the order of the test's name: slots, graph, add-in. With the first
    // one set, WORK2.QEL is left off the list, as the two add-in rows show: {false, false, true}
    // lists WORK2.QEL and WORK2.CSV, {true, false, true} lists neither. The graph flag adds the
    // two graph files, the add-in flag the CSV files.
    const Case cases[] = {
        {"PRINCAXES7", {true, false, false}, with({}, {})},
        {"PRINCAXES7", {false, true, false}, with({}, {"WORK2.QEL", "GRAPHROW.GPH", "GRAPHCOL.GPH"})},
        {"RANKSCALING7", {true, false, false}, with({"TEMP.STR", "NMSChart.bmp", "NMSChart2.bmp"}, {})},
        {"RANKCURVES7", {true, false, false}, with({"DOMIN.QEL"}, {})},
        {"FREQCURVES7", {true, false, false}, with({"Distrib.gr"}, {})},
        {"/addins/x.so",
         {false, false, true},
         with({}, {"WORK2.QEL", "WORK2.CSV", "TEMP.CSV", "TEMP2.CSV", "TEMP3.CSV"})},
        {"/addins/x.so", {true, false, true}, with({}, {"TEMP.CSV", "TEMP2.CSV", "TEMP3.CSV"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaleOutputNames(c.module, c.what), c.expected) << c.module;
}

TEST(StaleOutputs, MissingFilesAreNoErrorAndWork3IsKept) {
    TempDir dir;
    writeFileBytes(dir.file("TEMP2.QEL"), "x");
    writeFileBytes(dir.file("WORK3.QEL"), "y");
    // Of the seven names on this list only TEMP2.QEL exists, and the call must still succeed.
    // WORK3.QEL survives because it is not on the list.
    ASSERT_TRUE(DeleteFiles(dir.path().string(), StaleOutputNames("PRINCAXES7", {false, true, false})));
    EXPECT_FALSE(fs::exists(dir.file("TEMP2.QEL")));
    EXPECT_TRUE(fs::exists(dir.file("WORK3.QEL")));
}

TEST(ErrorFile, LinesEndInCarriageReturnEmptyOrMissingIsOperationFailed) {
    TempDir dir;
    struct Case {
        const char* bytes; // nullptr: no file
        const char* message;
    };
    // A line end of CR LF or of LF alone becomes a single CR, and a last line without an end gets
    // one as well. A missing file and an empty one both give the general message, so the caller
    // always has a text to show.
    const Case cases[] = {
        {nullptr, "Operation failed"},
        {"", "Operation failed"},
        {"Error reading WORK.QEL Row: 3\r\nNot enough memory\r\n",
         "Error reading WORK.QEL Row: 3\rNot enough memory\r"},
        {"One line without end", "One line without end\r"},
        {"Unix\nlines\n", "Unix\rlines\r"},
    };
    for (const Case& c : cases) {
        // Each case starts without the file, so the nullptr case really tests a missing one.
        // Removing a file that does not exist is no error.
        fs::remove(dir.file("TAVREL.ERR"));
        if (c.bytes)
            writeFileBytes(dir.file("TAVREL.ERR"), c.bytes);
        EXPECT_EQ(ErrorFileMessage(dir.file("TAVREL.ERR").string()), c.message);
    }
}

TEST(SafeCopy, ReplacesContentAndKeepsTheSourceDate) {
    TempDir dir;
    // The length is given because the content begins with a zero byte; built from the bare
    // literal, the string would be empty. It also shows that the copy works on bytes, not on text.
    writeFileBytes(dir.file("a.qel"), std::string("\x00\x01matrix", 8));
    // The old content has 24 bytes against the 8 of the source, so a copy that failed to shorten
    // the file would leave a tail behind.
    writeFileBytes(dir.file("WORK.QEL"), "older and longer content");
    // Two days back is far enough that a date taken over from the source cannot be confused with
    // the time of the copy itself.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(dir.file("a.qel"), old);
    ASSERT_TRUE(CopyFileKeepingDate(dir.file("a.qel").string(), dir.file("WORK.QEL").string()));
    EXPECT_EQ(readFileBytes(dir.file("WORK.QEL")), std::string("\x00\x01matrix", 8));
    EXPECT_EQ(fs::last_write_time(dir.file("WORK.QEL")), old);
    // Nothing but the two files remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// Three ways to fail: the source is missing, the source is a folder, and the destination's folder
// does not exist. In the first two WORK.QEL is the destination and must not be emptied before the
// source is known to be readable.
TEST(SafeCopy, FailedCopyLeavesTheDestinationWhole) {
    TempDir dir;
    writeFileBytes(dir.file("WORK.QEL"), "user data");
    EXPECT_FALSE(CopyFileKeepingDate(dir.file("missing.qel").string(), dir.file("WORK.QEL").string()));
    EXPECT_FALSE(CopyFileKeepingDate(dir.path().string(), dir.file("WORK.QEL").string())); // a folder
    EXPECT_FALSE(CopyFileKeepingDate(dir.file("WORK.QEL").string(), dir.file("no/such/folder/x").string()));
    EXPECT_EQ(readFileBytes(dir.file("WORK.QEL")), "user data");
    // One entry left means that no half-written helper file stays in the folder after a failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SafeCopy, ReadOnlySourceGivesAWritableWorkCopy) {
    TempDir dir;
    writeFileBytes(dir.file("ro.qel"), "abc");
    // This call replaces the whole mode, so the source keeps no write bit. A copy that took over
    // the mode along with the date would leave a work file that its owner could not write to.
    fs::permissions(dir.file("ro.qel"), fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(CopyFileKeepingDate(dir.file("ro.qel").string(), dir.file("WORK.QEL").string()));
    EXPECT_NE(fs::status(dir.file("WORK.QEL")).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST(SafeCopy, SamePathAfterCanonicalisation) {
    TempDir dir;
    writeFileBytes(dir.file("a.qel"), "x");
    // The folder has to exist, because the path below goes through "sub" and back out by "..",
    // which the file system can resolve only for a real folder.
    fs::create_directory(dir.file("sub"));
    EXPECT_TRUE(SameFilePath(dir.file("a.qel").string(), (dir.path() / "sub" / ".." / "a.qel").string()));
    // A.qel does not exist. Names that differ only in case count as different files, as on a
    // case-sensitive file system.
    EXPECT_FALSE(SameFilePath(dir.file("a.qel").string(), dir.file("A.qel").string()));
}

TEST(ModifiedDialog, CaptionsLabelsAndTopicsBySlot) {
    struct Case {
        int slot;
        const char* name;
        const char* file;
        bool unsaved, edited;
        const char* caption;
        const char* label;
        help::Topic topic;
        bool append;
    };
    // The label depends on two flags, and "edited" wins when both are set, as the second row
    // shows. For the results, the unsaved label names RESULT.TXT even though project.txt is passed
    // in, while the edited label uses the name passed. Appending is offered in the unsaved results
    // row alone. Slots 3 and 4 put "Graph" before the given name and share one help topic.
    const Case cases[] = {
        {0, "Main", "plots.qel", true, false, "Main Matrix File Not Saved",
         "Current temporary plots.qel file will be lost.", help::MainMatrixNotSaved, false},
        {0, "Main", "plots.qel", true, true, "Main Matrix File Not Saved",
         "plots.qel edited.  Changes will be lost.", help::MainMatrixNotSaved, false},
        {1, "Second", "env.qel", true, false, "Second Matrix File Not Saved",
         "Current temporary env.qel file will be lost.", help::SecondMatrixNotSaved, false},
        {3, "Row", "GRAPHROW.GPH", true, false, "Graph Row File Not Saved",
         "Current temporary GRAPHROW.GPH file will be lost.", help::GraphFileNotSaved, false},
        {4, "Column", "GRAPHCOL.GPH", true, false, "Graph Column File Not Saved",
         "Current temporary GRAPHCOL.GPH file will be lost.", help::GraphFileNotSaved, false},
        {5, "Result", "project.txt", true, false, "Results File Not Saved",
         "Current temporary RESULT.TXT file will be lost.", help::ResultsNotSaved, true},
        {5, "Result", "project.txt", false, true, "Results File Not Saved",
         "project.txt edited.  Changes will be lost.", help::ResultsNotSaved, false},
    };
    for (const Case& c : cases) {
        const ModifiedDialogText t = MakeModifiedDialogText(c.slot, c.name, c.file, c.unsaved, c.edited);
        EXPECT_EQ(t.caption, c.caption) << c.slot;
        EXPECT_EQ(t.label, c.label) << c.slot;
        EXPECT_EQ(t.helpTopic, c.topic) << c.slot;
        EXPECT_EQ(t.showAppend, c.append) << c.slot;
    }
}

namespace {
// Builds a time point from local calendar values, so the expected texts hold in any time zone as
// long as the dates are printed in local time too. The tm fields count years from 1900 and months
// from 0: March 2026 is stored as 126 and 2.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime decide whether daylight saving applies on that date; a fixed 0
    // could shift the hour by one in summer.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}
} // namespace

TEST(ResultBlocks, DateLineHasNoLeadingZerosOnDayAndHour) {
    // Minutes and seconds keep their leading zeros, only day and hour lose them: 7:04:09, not
    // 07:04:09 or 7:4:9.
    EXPECT_EQ(ResultDateLine(localTime(2026, 3, 5, 7, 4, 9)), "5 Mar 2026, 7:04:09");
    EXPECT_EQ(ResultDateLine(localTime(2026, 12, 31, 23, 59, 0)), "31 Dec 2026, 23:59:00");
}

TEST(ResultBlocks, SavedBlockLineByLine) {
    const auto when = localTime(2026, 3, 5, 7, 4, 9);
    const std::string block = QelSavedBlock("plots.qel", "/data/new.qel", when);
    // Banner lines are 78 characters wide. The title with its two spaces takes 13, which leaves 65
    // asterisks: 32 before and the odd one added after, 33. The closing title takes 16 and splits
    // evenly into 31 and 31.
    const std::string banner = std::string(32, '*') + " Saving Data " + std::string(33, '*');
    const std::string closing = std::string(31, '*') + " Save completed " + std::string(31, '*');
    // The whole block is compared, so every blank line and CR LF counts. The one time passed in
    // appears twice, below the opening and below the closing banner.
    EXPECT_EQ(block, "\r\n\r\n" + banner +
                         "\r\nTavrel, 7.04\r\n5 Mar 2026, 7:04:09\r\n\r\n"
                         "     Saving from plots.qel Matrix\r\n\r\n     Output file: /data/new.qel\r\n\r\n"
                         "     Qel format\r\n\r\n" +
                         closing + "\r\n5 Mar 2026, 7:04:09\r\n");
}

TEST(ResultBlocks, ImportTitleUsesTheLowerCaseExtension) {
    const auto when = localTime(2026, 3, 5, 7, 4, 9);
    const std::string csv = ImportBlock("/data/sites.CSV", "CSV Simple", when);
    EXPECT_NE(csv.find(" Importing .csv Format File "), std::string::npos);
    // 27-character title of an .xlsx import: 24 asterisks before, 25 after.
    const std::string xlsx = ImportBlock("/data/book.xlsx", "Excel Spreadsheet", when);
    EXPECT_NE(xlsx.find("\r\n" + std::string(24, '*') + " Importing .xlsx Format File " +
                        std::string(25, '*') + "\r\n"),
              std::string::npos);
    EXPECT_NE(xlsx.find("     Import file: /data/book.xlsx\r\n\r\n     Excel Spreadsheet format\r\n\r\n"),
              std::string::npos);
    // The import block ends with its closing banner and date; no blank line between.
    EXPECT_NE(xlsx.rfind(" Import completed "), std::string::npos);
    // The last 21 characters are the 19 of the date line and its CR LF, so nothing may follow the
    // closing date.
    EXPECT_EQ(xlsx.substr(xlsx.size() - 21), "5 Mar 2026, 7:04:09\r\n");
}

// The cells an imported matrix cannot use go before the closing banner; a
// report whose import block a repair has replaced stays as it is.
TEST(ResultBlocks, ImportBlockListsTheCellsWithErrorsBeforeItsClosingBanner) {
    const auto when = localTime(2026, 3, 5, 7, 4, 9);
    const std::string block = ImportBlock("/data/env.csv", "CSV Simple", when);
    const std::string listed = ImportBlockWithErrorCells(block, {"SU   pH   D9", "SU   Slope   C9"});
    // The list goes in after the format line's paragraph: a heading, one indented line for each
    // cell in the order given, and a blank line before the closing banner.
    EXPECT_NE(listed.find("     CSV Simple format\r\n\r\n     Cells with errors:\r\n     SU   pH   D9\r\n"
                          "     SU   Slope   C9\r\n\r\n" +
                          std::string(30, '*') + " Import completed "),
              std::string::npos)
        << listed;
    // Without cells there is no heading either; the block comes back unchanged.
    EXPECT_EQ(ImportBlockWithErrorCells(block, {}), block);
    // A saved block holds no "Import completed" banner to put the list before, so it must come
    // back byte for byte.
    const std::string repaired = QelSavedBlock("plots.qel", "/data/new.qel", when);
    EXPECT_EQ(ImportBlockWithErrorCells(repaired, {"SU   pH   D9"}), repaired);
}

TEST(ResultBlocks, GraphAppendTotals) {
    // The first file is given with its folder but reported by its bare name. The total is worked
    // out from the two counts: 12 appended to 40 gives 52.
    const std::string block =
        GraphAppendBlock("/w/more.gph", 12, 40, "GRAPHROW.GPH", localTime(2026, 1, 1, 0, 0, 0));
    EXPECT_NE(block.find("     Appended 12 entities from more.gph Graph File\r\n"), std::string::npos);
    EXPECT_NE(block.find("     To 40 entities of GRAPHROW.GPH Graph File\r\n"), std::string::npos);
    EXPECT_NE(block.find("     Total 52 entities.\r\n"), std::string::npos);
}

TEST(ResultBlocks, ExportReplacesSaveAppends) {
    TempDir dir;
    const auto when = localTime(2026, 1, 1, 0, 0, 0);
    const std::string path = dir.file("RESULT.TXT").string();
    const std::string saved = QelSavedBlock("a.qel", "b.qel", when);
    const std::string exported = ExportBlock("a.qel", "/x/a.wk1", "Wk1", when);
    // The last argument chooses between appending (true) and replacing (false). Appending to a
    // file that does not exist yet creates it.
    ASSERT_TRUE(WriteResultBlock(path, saved, true));
    ASSERT_TRUE(WriteResultBlock(path, exported, false));
    EXPECT_EQ(readFileBytes(path), exported);
    ASSERT_TRUE(WriteResultBlock(path, saved, true));
    EXPECT_EQ(readFileBytes(path), exported + saved);
    // A missing folder is not created; the write reports failure.
    EXPECT_FALSE(WriteResultBlock(dir.file("no/such/RESULT.TXT").string(), saved, false));
}

TEST(RunOutcome, WhatARunLeftIsDescribedWithTheHintsItCallsFor) {
    struct Case {
        const char* module;
        bool graphExpected;
        std::vector<std::string> files; // left in the work folder
        std::uint16_t twoWay;           // options: the cluster analysis is two-way
        std::uint16_t autopilot;        // options: NMS autopilot (several runs)
        std::vector<std::string> taken; // the outcome's files, bare names
        std::vector<RunHint> hints;
    };
    // Several rows leave more files than the run may claim, to show how the choice is made. Both
    // dendrogram files are present in the two HIERJOIN7 rows, and the two-way option alone decides
    // between them: 0 takes DENDPREP.DEN, 1 takes DENDPREP.TWD. Likewise RANKCURVES7 and
    // FREQCURVES7 find the same two files and each takes its own.
    const Case cases[] = {
        {"PRINCAXES7",
         true,
         {"RESULT.TXT", "GRAPHROW.GPH", "GRAPHCOL.GPH"},
         0,
         0,
         {"RESULT.TXT", "GRAPHROW.GPH", "GRAPHCOL.GPH"},
         {RunHint::Ordination}},
        // Graph files are taken up only when the launch expected them.
        {"PRINCAXES7", false, {"RESULT.TXT", "GRAPHROW.GPH"}, 0, 0, {"RESULT.TXT"}, {}},
        // A column file without a row file is no graph.
        {"PRINCAXES7", true, {"RESULT.TXT", "GRAPHCOL.GPH"}, 0, 0, {"RESULT.TXT"}, {}},
        {"HIERJOIN7",
         false,
         {"RESULT.TXT", "DENDPREP.DEN", "DENDPREP.TWD"},
         0,
         0,
         {"RESULT.TXT", "DENDPREP.DEN"},
         {RunHint::Dendrogram}},
        {"HIERJOIN7",
         false,
         {"RESULT.TXT", "DENDPREP.DEN", "DENDPREP.TWD"},
         1,
         0,
         {"RESULT.TXT", "DENDPREP.TWD"},
         {RunHint::Dendrogram}},
        {"ACCUMCURVES7", false, {"SPPAREA.SPA"}, 0, 0, {"SPPAREA.SPA"}, {RunHint::SpeciesArea}},
        // The scree plot is worth a hint only after several runs.
        {"RANKSCALING7",
         true,
         {"TEMP.STR", "GRAPHROW.GPH"},
         0,
         0,
         {"TEMP.STR", "GRAPHROW.GPH"},
         {RunHint::Ordination}},
        {"RANKSCALING7",
         true,
         {"TEMP.STR", "GRAPHROW.GPH"},
         0,
         1,
         {"TEMP.STR", "GRAPHROW.GPH"},
         {RunHint::Stress, RunHint::Ordination}},
        {"RANKCURVES7", false, {"DOMIN.QEL", "Distrib.gr"}, 0, 0, {"DOMIN.QEL"}, {}},
        {"FREQCURVES7", false, {"DOMIN.QEL", "Distrib.gr"}, 0, 0, {"Distrib.gr"}, {}},
        // Another module's files are not its outputs; temporary matrices are
        // every module's.
        {"DATAMODIFY7",
         true,
         {"DENDPREP.DEN", "SPPAREA.SPA", "TEMP.QEL", "TEMP3.QEL"},
         0,
         0,
         {"TEMP.QEL", "TEMP3.QEL"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " leaving " + std::to_string(c.files.size()) + " files");
        // A new folder for each case, since the outcome is read from the files present and
        // leftovers of the case before would be taken up.
        TempDir work;
        for (const std::string& file : c.files)
            writeFileBytes(work.file(file), "x");
        OptionValues options;
        options.ClusterTwoWay = c.twoWay;
        options.NmsOptions.NMSAutopilot = c.autopilot;
        AnalysisRequest request;
        request.module = c.module;
        // The closing slash is part of the folder text. The check below cuts off exactly this
        // prefix to get the bare names.
        request.workFolder = work.path().string() + "/";
        request.graphExpected = c.graphExpected;

        const RunOutcome outcome = CollectRunOutcome(request, options);
        EXPECT_TRUE(outcome.called);
        EXPECT_FALSE(outcome.failed);
        std::vector<std::string> taken;
        // Gathers every path field the cases can fill; an empty string means that the run left no
        // such file.
        for (const std::string* file :
             {&outcome.resultFile, &outcome.graphRowFile, &outcome.graphColumnFile, &outcome.dendrogramFile,
              &outcome.twoWayDendrogramFile, &outcome.speciesAreaFile, &outcome.tempStressFile,
              &outcome.dominanceFile, &outcome.distributionsFile, &outcome.tempMatrices[0],
              &outcome.tempMatrices[1], &outcome.tempMatrices[2]}) {
            if (file->empty())
                continue;
            EXPECT_EQ(file->substr(0, request.workFolder.size()), request.workFolder) << "a full path";
            taken.push_back(file->substr(request.workFolder.size()));
        }
        std::vector<std::string> expected = c.taken;
        // The fields are gathered in their own order and the expectations are written by hand, so
        // both are sorted. This compares which files were taken, not which field holds them.
        std::sort(taken.begin(), taken.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(taken, expected);
        // The hints are not sorted, so their order is checked too: after several NMS runs the
        // stress hint comes before the ordination hint.
        EXPECT_EQ(outcome.hints, c.hints);
    }
}

TEST(RunOutcome, AnErrorFileMakesAFailedRunWithItsTextAndNothingToTakeUp) {
    TempDir work;
    writeFileBytes(work.file("RESULT.TXT"), "report");
    writeFileBytes(work.file("GRAPHROW.GPH"), "x");
    writeFileBytes(work.file("TEMP.QEL"), "x");
    // The presence of this file turns the run into a failed one, although a report, a graph and a
    // temporary matrix lie beside it. Only the report is still handed on, so that the user can
    // read it; the others stay unclaimed.
    writeFileBytes(work.file("TAVREL.ERR"), "Too few rows\r\nfor this analysis\r\n");
    AnalysisRequest request;
    request.module = "PRINCAXES7";
    request.workFolder = work.path().string() + "/";
    request.graphExpected = true;
    const RunOutcome failed = CollectRunOutcome(request, OptionValues());
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.errorText, "Too few rows\rfor this analysis\r");
    EXPECT_EQ(failed.resultFile, work.file("RESULT.TXT").string());
    EXPECT_TRUE(failed.graphRowFile.empty());
    EXPECT_TRUE(failed.tempMatrices[0].empty());
    EXPECT_TRUE(failed.hints.empty());

    // An empty error file still counts as a failure and gets the general message.
    writeFileBytes(work.file("TAVREL.ERR"), "");
    EXPECT_EQ(CollectRunOutcome(request, OptionValues()).errorText, "Operation failed");
}

TEST(RunOutcome, TheAddInGraphFileStandsInForTheExpectedGraph) {
    TempDir work;
    // The expected file is named after the add-in library, with .GPH in place of .so. GRAPHROW.GPH
    // lies beside it to show that it is not taken up as well.
    writeFileBytes(work.file("WK1TOGPH.GPH"), "x");
    writeFileBytes(work.file("GRAPHROW.GPH"), "x");
    AnalysisRequest request;
    request.module = "/home/u/Add-ins/WK1TOGPH.so";
    request.addIn = true;
    request.workFolder = work.path().string() + "/";
    request.graphExpected = true;
    const RunOutcome outcome = CollectRunOutcome(request, OptionValues());
    EXPECT_EQ(outcome.addInGraphFile, work.file("WK1TOGPH.GPH").string());
    EXPECT_TRUE(outcome.graphRowFile.empty());
    // Only the flag changes while module name and folder stay the same, so the add-in's graph file
    // is claimed on the strength of the flag, not of the name.
    request.addIn = false; // a module of the table by that name is no add-in
    EXPECT_TRUE(CollectRunOutcome(request, OptionValues()).addInGraphFile.empty());
}
