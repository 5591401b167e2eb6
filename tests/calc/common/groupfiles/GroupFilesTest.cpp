/*
 * Checks how rows are sorted into groups by the whole-number part of a variable, and how a file of
 * excluded codes takes some of those groups out again. The fixture makes a temporary folder the
 * current directory, since the routines are given no path and look there for GROUPS.TMP or
 * GROUPS2.TMP and leave their messages in TAVREL.ERR. A test writes an exclusion file, calls
 * READGROUPS, KEEPGROUPS or, through the alloc helper, ALLOCGROUPS, and compares status, arrays
 * and texts. Table-driven tests delete the files of the previous case first, because the cases
 * share one folder.
 */
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/GroupFiles.h"
#include "calc/MatrixReader.h"
#include "tavrel/GroupFile.h"
#include "calc/TextFile.h"

#include "FakeGauge.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using calc::ALLOCGROUPS;
using calc::READGROUPS;

// A work folder of its own, as during a run.
class GroupFilesTest : public ::testing::Test {
  protected:
    // The old directory has to be saved before the switch, or TearDown would have nothing to
    // return to.
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    // Runs before the members are destroyed, so the process has already left the folder when dir_
    // goes away.
    void TearDown() override { std::filesystem::current_path(old_); }

    void write(const std::string& name, const std::string& bytes) {
        testsupport::writeFileBytes(dir_.file(name), bytes);
    }
    std::string read(const std::string& name) const { return testsupport::readFileBytes(dir_.file(name)); }
    std::string err() const { return read("TAVREL.ERR"); }
    // Builds the expected text from calc::errorMessage itself, so the tests pin which code was
    // reported and not its wording. Lines end in CR LF, as in the error file.
    static std::string message(int32_t code, int32_t fileCode) {
        std::string s;
        for (const auto& line : calc::errorMessage(code, fileCode, 0, {}))
            s += line + "\r\n";
        return s;
    }

    // ALLOCGROUPS on the values, with the result text captured.
    struct Alloc {
        int32_t status = 0, groups = 0, exclusion = 0;
        // values, sizes and excluded have maxGroups places, of which only the leading ones are
        // filled; rowGroups has one place per row and holds group numbers counted from 1.
        std::vector<int32_t> values, sizes, rowGroups, excluded;
        std::string result;
    };
    Alloc alloc(const std::vector<float>& v, int32_t maxGroups, int32_t mode, int32_t report,
                int32_t exclusion, int32_t selector = 1) {
        Alloc a;
        a.values.assign(maxGroups, 0);
        a.sizes.assign(maxGroups, 0);
        a.rowGroups.assign(v.size(), 0);
        a.excluded.assign(maxGroups, 0);
        a.exclusion = exclusion;
        std::vector<std::string> names;
        // Seven blanks after "Plot1" make a name of 12 characters, the width seen in the expected
        // report lines.
        for (size_t i = 0; i < v.size(); ++i)
            names.push_back("Plot" + std::to_string(i + 1) + std::string(7, ' '));
        {
            // The inner block ends the life of the output file before RESULT.TXT is read back
            // below; otherwise text still buffered could be missing.
            calc::TextFile out;
            EXPECT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
            a.status = ALLOCGROUPS(v.data(), static_cast<int32_t>(v.size()), maxGroups, a.values.data(),
                                   a.sizes.data(), a.rowGroups.data(), mode, report, selector,
                                   a.excluded.data(), a.exclusion, a.groups, out, names);
        }
        a.result = read("RESULT.TXT");
        return a;
    }

    testsupport::TempDir dir_;
    std::filesystem::path old_;
};

// Selector 1 reads GROUPS.TMP and selector 2 GROUPS2.TMP. Bad contents give 122 or 123
// accordingly, a missing file 124, and another selector 60 even though a good GROUPS.TMP is there.
TEST_F(GroupFilesTest, ReadGroupsCases) {
    struct Case {
        const char* what;
        const char* file; // nullptr: no file
        std::string bytes;
        int32_t selector, capacity;
        // fileCode is the second argument of the expected message: 7 where the exclusion file is
        // at fault, 0 for the bad selector.
        int32_t status, fileCode;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {"codes after two heading lines",
         "GROUPS.TMP",
         "C:\\x\\a.qel\r\nSite\r\n3\r\n  12\r\n-4\r\n",
         1,
         10,
         0,
         0,
         {3, 12, -4}},
        {"line feeds only, second matrix", "GROUPS2.TMP", "a.qel\nSite\n7\n", 2, 10, 0, 0, {7}},
        {"headings only exclude nothing", "GROUPS.TMP", "a.qel\r\nSite\r\n", 1, 10, 0, 0, {}},
        {"reading stops at the capacity", "GROUPS.TMP", "a\r\nb\r\n1\r\n2\r\n3\r\n", 1, 2, 0, 0, {1, 2}},
        {"code in columns 1-10 only", "GROUPS.TMP", "a\r\nb\r\n         5xyz\r\n", 1, 10, 0, 0, {5}},
        {"one line only", "GROUPS.TMP", "a.qel\r\n", 1, 10, 122, 7, {}},
        {"fractional code", "GROUPS.TMP", "a\r\nb\r\n2.5\r\n", 1, 10, 122, 7, {}},
        {"fractional code, second matrix", "GROUPS2.TMP", "a\r\nb\r\n2.5\r\n", 2, 10, 123, 7, {}},
        {"missing file", nullptr, "", 1, 10, 124, 7, {}},
        {"selector 3", "GROUPS.TMP", "a\r\nb\r\n1\r\n", 3, 10, 60, 0, {}},
        // What the program's exclude-groups dialog writes for the groups -1
        // and 3 of a variable holding -1.5 and 3.9.
        {"the program's own file",
         "GROUPS2.TMP",
         tavrel::FormatGroupFile("/d/Env.qel", "Site", {-1.5, 3.9}),
         2,
         10,
         0,
         0,
         {-1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The missing-file case needs both names gone, and a TAVREL.ERR left by a failing case
        // would spoil the check for an empty one.
        std::filesystem::remove(dir_.file("GROUPS.TMP"));
        std::filesystem::remove(dir_.file("GROUPS2.TMP"));
        std::filesystem::remove(dir_.file("TAVREL.ERR"));
        if (c.file)
            write(c.file, c.bytes);
        // Ten places cover the largest capacity in the table. The fillers -99 and -1 are no
        // expected result, so an output left unset cannot pass.
        std::vector<int32_t> codes(10, -99);
        int32_t count = -1;
        EXPECT_EQ(READGROUPS(codes.data(), c.capacity, count, c.selector), c.status);
        if (c.status == 0) {
            EXPECT_EQ(count, static_cast<int32_t>(c.codes.size()));
            EXPECT_EQ(std::vector<int32_t>(codes.begin(), codes.begin() + count), c.codes);
            EXPECT_EQ(err(), "");
            if (c.file) {
                EXPECT_EQ(read(c.file), c.bytes) << "the file is kept";
            }
        } else {
            // After a failure only the message is compared; count and codes are not looked at.
            EXPECT_EQ(err(), message(c.status, c.fileCode));
        }
    }
}

TEST_F(GroupFilesTest, GroupsNumberedInOrderOfFirstAppearance) {
    // 1.9, 1.2 and 2.0 make two groups (values 1 and 2) of sizes 2 and 1.
    Alloc a = alloc({1.9f, 1.2f, 2.0f}, 10, 0, 0, 0);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.groups, 2);
    EXPECT_EQ(a.values[0], 1);
    EXPECT_EQ(a.values[1], 2);
    EXPECT_EQ(a.sizes[0], 2);
    EXPECT_EQ(a.sizes[1], 1);
    // Group numbers, not values: the first two rows share group 1 and the third is in group 2.
    EXPECT_EQ(a.rowGroups, (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(a.exclusion, 0);
    EXPECT_EQ(a.result, "") << "no report without the flag";

    // Values cut towards zero; a later row joins the group it first matched.
    a = alloc({-0.5f, 7.0f, 2.99f, 0.4f, 7.9f, 2.0f}, 10, 0, 0, 0);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.groups, 3);
    // -0.5 and 0.4 are both cut to 0 and share group 1, 7.0 and 7.9 make group 2, 2.99 and 2.0
    // group 3. The order 0, 7, 2 shows that the groups are not sorted by value.
    EXPECT_EQ(std::vector<int32_t>(a.values.begin(), a.values.begin() + 3), (std::vector<int32_t>{0, 7, 2}));
    EXPECT_EQ(std::vector<int32_t>(a.sizes.begin(), a.sizes.begin() + 3), (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(a.rowGroups, (std::vector<int32_t>{1, 2, 3, 1, 2, 3}));
}

// Mode 1 speaks of blocks instead of groups, and its statuses for too many and for single-row
// groups lie 100 higher: 165 for 65, 167 for 67.
TEST_F(GroupFilesTest, AllocationFailures) {
    struct Case {
        const char* what;
        std::vector<float> values;
        int32_t maxGroups, mode, exclusion;
        const char* groupsFile; // GROUPS.TMP contents, nullptr for none
        int32_t status;
    };
    // In the case of codes 8 and 9, three groups less two codes leave one, hence the same 66 as
    // for a single group. Where both groups are excluded, 2 - 2 leaves none and the status is 69.
    const Case cases[] = {
        {"too many groups", {1, 2, 3}, 2, 0, 0, nullptr, 65},
        {"too many blocks", {1, 2, 3}, 2, 1, 0, nullptr, 165},
        {"one group", {4, 4.5f, 4}, 10, 0, 0, nullptr, 66},
        {"excluded codes no group carries still count",
         {1, 2, 3, 1, 2, 3},
         10,
         0,
         2,
         "a\r\nb\r\n8\r\n9\r\n",
         66},
        {"every group excluded", {1, 2, 1, 2}, 10, 0, 2, "a\r\nb\r\n1\r\n2\r\n", 69},
        {"exclusion file unreadable", {1, 2, 1, 2}, 10, 0, 2, "a\r\n", 122},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_.file("TAVREL.ERR"));
        std::filesystem::remove(dir_.file("GROUPS.TMP"));
        if (c.groupsFile)
            write("GROUPS.TMP", c.groupsFile);
        const Alloc a = alloc(c.values, c.maxGroups, c.mode, 1, c.exclusion);
        EXPECT_EQ(a.status, c.status);
        // Only the unreadable exclusion file carries file code 7; the other failures concern the
        // data.
        EXPECT_EQ(err(), message(c.status, c.status == 122 ? 7 : 0));
        if (c.status == 65 || c.status == 165) {
            EXPECT_EQ(a.groups, 3) << "the number of the group that did not fit";
        }
    }
}

TEST_F(GroupFilesTest, SingleRowGroupsAreListedInTheResultFile) {
    // The value 5 occurs in row 2 alone. The report gives the group's value and the 1-based row,
    // each right-aligned in ten columns.
    const Alloc a = alloc({1, 5, 1, 2, 2}, 10, 0, 1, 0);
    EXPECT_EQ(a.status, 67);
    EXPECT_EQ(a.result, "\r\n"
                        "Group with internal identifier =         5  contains only one item.\r\n"
                        "         2 = row number  Plot2        = row name\r\n"
                        "Suggestions: You can redefine your groups or choose to exclude this group.\r\n"
                        "\r\n");
    EXPECT_EQ(err(), message(67, 0));

    // The same fault in mode 1: 12 stands only in row 5, and the heading, the advice and the
    // status change to those for blocks.
    const Alloc b = alloc({3, 3, 4, 4, 12}, 10, 1, 1, 0);
    EXPECT_EQ(b.status, 167);
    EXPECT_EQ(b.result, "\r\n"
                        "Block with internal identifier =        12  contains only one item.\r\n"
                        "         5 = row number  Plot5        = row name\r\n"
                        "Suggestion: You may need to delete this block. \r\n"
                        "All blocks must have the same number of items and this must be more than one.\r\n"
                        "\r\n");
    EXPECT_EQ(err(), message(167, 0));
}

TEST_F(GroupFilesTest, ExcludedCodesAreListedOnALineLeftOpen) {
    // Group 5 has one row but is excluded, so it is not reported.
    write("GROUPS.TMP", "C:\\data\\x.qel\r\nSite\r\n5\r\n 17\r\n");
    // The exclusion argument 2 makes the call read GROUPS.TMP, where 0 leaves the file alone. The
    // groups are 1, 5, 2 and 3, and the count stays 4 because an excluded group is still counted.
    const Alloc a = alloc({1, 5, 1, 2, 2, 3, 3}, 10, 0, 1, 2);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.exclusion, 2);
    EXPECT_EQ(a.groups, 4);
    EXPECT_EQ(a.excluded[0], 5);
    // 17 belongs to no row, yet it is returned and listed like the 5.
    EXPECT_EQ(a.excluded[1], 17);
    // Each code takes eight columns, and no line end follows, so the caller must end the line
    // before writing more.
    EXPECT_EQ(a.result, "\r\n        Code numbers for excluded groups:       5      17");
}

TEST_F(GroupFilesTest, CancelOnTheGaugeStopsTheAllocation) {
    testsupport::FakeGauge gauge(1);
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    // Binding comes after the fake gauge has been loaded, and BEGINRUN after the binding, so the
    // allocation starts as a new run with this gauge.
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    const Alloc a = alloc({1, 2, 1, 2}, 10, 1, 0, 0);
    EXPECT_EQ(a.status, 50);
    EXPECT_EQ(err(), message(50, 0));
    // Stops the test here if nothing was shown, since front() on an empty list is undefined.
    ASSERT_FALSE(gauge.texts().empty());
    EXPECT_EQ(gauge.texts().front(), "Allocating data to blocks...");
    // The bound procedures are shared by the whole process. Emptying them keeps later tests from
    // calling into a gauge that is destroyed when this test ends.
    calc::GAUGEPROCS() = calc::GaugeProcs{};
    calc::BEGINRUN();
}

} // namespace

namespace {

// KEEPGROUPS: the groups left after the exclusion file, the rows they hold
// and their 0-based numbers; the line of excluded codes is ended.
TEST_F(GroupFilesTest, KeptGroupsAreThoseLeftAfterTheExclusionFile) {
    // Selector 2 in the calls below goes with GROUPS2.TMP.
    write("GROUPS2.TMP", "a.qel\r\nSite\r\n2\r\n");
    const std::vector<float> v = {3, 2, 3.7f, 1, 2, 1, 3};
    std::vector<std::string> names(v.size(), std::string(12, ' '));
    calc::KeptGroups kept;
    {
        calc::TextFile out;
        ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
        ASSERT_EQ(calc::KEEPGROUPS(v.data(), static_cast<int32_t>(v.size()), 10, 2, true, out, names, kept),
                  0);
    }
    // By value, 3 holds rows 0, 2 and 6, 2 holds rows 1 and 4, and 1 holds rows 3 and 5. With 2
    // excluded, 3 and 1 remain and are renumbered 0 and 1.
    EXPECT_EQ(kept.identifiers, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(kept.sizes, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(kept.keptRows, (std::vector<int32_t>{0, 2, 3, 5, 6}));
    // Runs parallel to keptRows, not to the input: its third entry belongs to row 3, whose value 1
    // is now group 1.
    EXPECT_EQ(kept.rowGroup, (std::vector<int32_t>{0, 0, 1, 1, 0}));
    EXPECT_EQ(kept.excluded, (std::vector<int32_t>{2}));
    EXPECT_EQ(read("RESULT.TXT"), "\r\n        Code numbers for excluded groups:       2\r\n");

    // Without the exclusion the file is not read and every group stays.
    calc::TextFile out;
    ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
    ASSERT_EQ(calc::KEEPGROUPS(v.data(), static_cast<int32_t>(v.size()), 10, 2, false, out, names, kept), 0);
    // kept still held the first result, so three groups and seven rows also show that a call
    // replaces the old contents and does not add to them.
    EXPECT_EQ(kept.identifiers.size(), 3u);
    EXPECT_EQ(kept.keptRows.size(), v.size());
}

TEST_F(GroupFilesTest, KeptRowsOfAColumnMajorMatrix) {
    calc::CalcMatrix m;
    m.nent = 4;
    m.natt = 2;
    m.values = {1, 2, 3, 4, 10, 20, 30, 40};
    m.rowNames = {"a", "b", "c", "d"};
    // Takes 0-based rows, the form in which keptRows gives them. Each column of four shrinks to
    // its second and fourth value, so 1, 2, 3, 4 becomes 2, 4 and the next column follows
    // directly.
    m.keepRows({1, 3});
    EXPECT_EQ(m.nent, 2);
    EXPECT_EQ(m.values, (std::vector<float>{2, 4, 20, 40}));
    EXPECT_EQ(m.rowNames, (std::vector<std::string>{"b", "d"}));
}

} // namespace
