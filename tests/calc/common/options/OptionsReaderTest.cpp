/*
 * Checks how READOPTS fills the shared OPTVALS() store from TAVREL7.OPT and what it writes to the
 * log TMPERR.TXT. A missing file or version line makes the call fail; a file that ends later, a
 * value out of range or one that does not read is logged, and the call still returns 0. Many tests
 * put a value in the store before reading, to tell an item that was kept from one that was
 * overwritten. The store and the item count outlive a test, so the fixture resets both.
 */
#include "calc/OptionsReader.h"
#include "calc/FieldFormat.h"
#include "calc/OptValues.h"

#include "CalcRunFixture.h"
#include "OptionsFileBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

using tavrel::options::Item;

using testsupport::OptionsFileBuilder;

namespace {

class OptionsReader : public ::testing::Test {
  protected:
    void SetUp() override {
        cwd_ = std::make_unique<testsupport::CurrentFolder>(dir_.path());
        calc::OPTVALS().clear();
    }
    void TearDown() override {
        // The test of short builds changes this global count; without the reset, later tests would
        // read too few items.
        calc::setOptionsItemCount(tavrel::options::ItemCount);
        // Leaves the folder before dir_ is destroyed.
        cwd_.reset();
    }
    void writeOptions(const std::string& text) {
        testsupport::writeFileBytes(dir_.file("TAVREL7.OPT"), text);
    }
    std::string log() const { return testsupport::readFileBytes(dir_.file("TMPERR.TXT")); }
    // Whether this file is left behind is itself a result: the tests find it after an out-of-range
    // or unreadable value, but not after a clean read or when the file ends after the version
    // line.
    bool echoKept() const { return std::filesystem::exists(dir_.file("TEMPECHO.TXT")); }
    std::int32_t readOpts() {
        // None of the tests expects -1, so a checked output that the call did not set is noticed.
        status = fileCode = row = -1;
        return calc::READOPTS(status, fileCode, row);
    }
    // The log shows labels at a fixed width of 80. The text must not be longer, as the unsigned
    // subtraction would wrap.
    static std::string label80(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

    std::int32_t status = 0, fileCode = 0, row = 0;
    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::CurrentFolder> cwd_;
};

} // namespace

TEST_F(OptionsReader, ItemTableHasTheLibraryKindsCounts) {
    using LF = tavrel::options::LibraryField;
    // A kind that is missing from the table reads as 0 here. The expected counts add up to 334,
    // the full item count that the test of short builds sets.
    std::map<LF, int> counts;
    for (const auto& it : tavrel::options::optionItems())
        ++counts[it.libField];
    EXPECT_EQ(counts[LF::Integer], 258);
    EXPECT_EQ(counts[LF::IntegerPair], 8);
    EXPECT_EQ(counts[LF::Real], 16);
    EXPECT_EQ(counts[LF::Text240], 31);
    EXPECT_EQ(counts[LF::Text80], 2);
    EXPECT_EQ(counts[LF::Text20], 1);
    EXPECT_EQ(counts[LF::Text12], 16);
    EXPECT_EQ(counts[LF::Text4], 1);
    EXPECT_EQ(counts[LF::NineValues], 1);
}

TEST_F(OptionsReader, MissingFileIsStatus11) {
    EXPECT_EQ(readOpts(), 11);
    EXPECT_EQ(status, 11);
}

TEST_F(OptionsReader, EmptyFileFailsOnTheVersionLine) {
    // Unlike the missing file, this one opens but has no first line, so fileCode and row come back
    // as 6 and 1 instead of the 0 and 0 of a successful read.
    writeOptions("");
    EXPECT_EQ(readOpts(), 15);
    EXPECT_EQ(fileCode, 6);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(log(), "\r\n\r\n Error reading TAVREL7.OPT, item:   1\r\n");
}

TEST_F(OptionsReader, VersionLineOnlyKeepsEveryDefault) {
    writeOptions("7.04 build 12 and more text\r\n");
    calc::OPTVALS().setI(Item::MaxIterations, 250);
    calc::OPTVALS().setR(Item::StepLength, 0.2f);
    // Ending right after the version line is no failure: the log notes item 1 and the values set
    // above stay. The version text is cut to 20 characters.
    EXPECT_EQ(readOpts(), 0);
    EXPECT_EQ(fileCode, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(calc::OPTVALS().versionText(), "7.04 build 12 and mo");
    EXPECT_EQ(calc::OPTVALS().i(Item::MaxIterations), 250);
    EXPECT_EQ(calc::OPTVALS().r(Item::StepLength), 0.2f);
    EXPECT_EQ(log(), "\r\nEnd of file in TAVREL7.OPT, item:    1\r\n");
    EXPECT_FALSE(echoKept());
}

TEST_F(OptionsReader, CleanFileReadsInRangeValuesWithoutLog) {
    writeOptions(
        OptionsFileBuilder()
            .set(Item::MaxIterations, {"250"})
            .set(Item::NMSRandomSeeds, {"123", "0"})
            .set(Item::PowerPValue, {"5"}) // no point: three implied decimals
            .set(Item::ClustrBetaValue, {"-.25"})
            .set(Item::Project, {"/home/u/Projects/p1.prj     "})
            .set(Item::MRPPVarName, {"GROUPVARIABLE_LONG"})
            .set(Item::GleanAnalysis, {"AB"})
            .set(Item::NineUserCutLevels, {"0.", "1.", "2.5", "5", "10.", "20.", "50.", "75.", "100."})
            .build());
    EXPECT_EQ(readOpts(), 0);
    const calc::OptValues& ov = calc::OPTVALS();
    EXPECT_EQ(ov.i(Item::MaxIterations), 250);
    EXPECT_EQ(ov.i(Item::NMSRandomSeeds), 123);
    EXPECT_EQ(ov.i2(Item::NMSRandomSeeds), 0);
    // The text "5" has no point, so its last three digits count as decimals: 5 / 1000 = 0.005. A
    // text with a point, such as "-.25", is taken as written.
    EXPECT_FLOAT_EQ(ov.r(Item::PowerPValue), 0.005f);
    EXPECT_FLOAT_EQ(ov.r(Item::ClustrBetaValue), -0.25f);
    EXPECT_EQ(ov.text(Item::Project).size(), 240u);
    EXPECT_EQ(std::string(calc::fmt::trimRight(ov.text(Item::Project))), "/home/u/Projects/p1.prj");
    // Texts have the fixed width of their item: this one is cut to 12 characters, and "AB" below
    // is filled with blanks to 4.
    EXPECT_EQ(ov.text(Item::MRPPVarName), "GROUPVARIABL");
    EXPECT_EQ(ov.text(Item::GleanAnalysis), "AB  ");
    // The fourth level was written as "5" without a point, so the three implied decimals apply
    // here too, while "2.5" stays 2.5.
    const float cuts[] = {0, 1, 2.5f, 0.005f, 10, 20, 50, 75, 100};
    for (int k = 0; k < 9; ++k)
        EXPECT_FLOAT_EQ(ov.cutLevel(k), cuts[k]) << k;
    EXPECT_EQ(log(), "");
    EXPECT_FALSE(echoKept());
}

TEST_F(OptionsReader, LongLabelLineIsCutAndTheNextLineIsTheValue) {
    const std::string label82 =
        "TransOption 1,2,3,4,6,7,8,10,11,12,13,14,15,16,17,18,19,20,21,22,24,25,26,27,28,29";
    ASSERT_EQ(label82.size(), 82u);
    writeOptions(
        OptionsFileBuilder().label(Item::TransOption, label82).set(Item::TransOption, {"31"}).build());
    EXPECT_EQ(readOpts(), 0);
    // The value 31 is above the maximum of 29, yet it is stored as well as logged. The two label
    // characters beyond 80 are not mistaken for the value.
    EXPECT_EQ(calc::OPTVALS().i(Item::TransOption), 31);
    EXPECT_EQ(
        log(),
        "\r\n" + label82.substr(0, 80) +
            "\r\nOut of range value in TAVREL7.OPT, item:    2\r\n          31\r\n           0 = minimum "
            "allowed\r\n          29 = maximum allowed\r\n");
    EXPECT_TRUE(echoKept());
}

TEST_F(OptionsReader, OutOfRangeAndUnreadableValuesAreLoggedAndTheRunGoesOn) {
    calc::OPTVALS().setI(Item::Reduction, 77);
    writeOptions(OptionsFileBuilder()
                     .set(Item::MaxIterations, {""}) // blank reads as 0, below the minimum 1
                     .set(Item::Reduction, {"12x"})  // unreadable: keeps 77
                     .set(Item::CCA, {"2"}) // the program's third method, above the reader's maximum 1
                     .set(Item::IndicatorRandomSeeds, {"10000", "-1"})
                     .set(Item::PowerPValue, {"9.5"})
                     .build());
    EXPECT_EQ(readOpts(), 0);
    const calc::OptValues& ov = calc::OPTVALS();
    // Out-of-range values are stored as read, so code that uses the store can meet them. The
    // unreadable "12x" is the one that leaves its item alone.
    EXPECT_EQ(ov.i(Item::MaxIterations), 0);
    EXPECT_EQ(ov.i(Item::Reduction), 77);
    EXPECT_EQ(ov.i(Item::CCA), 2);
    EXPECT_EQ(ov.i(Item::IndicatorRandomSeeds), 10000);
    EXPECT_EQ(ov.i2(Item::IndicatorRandomSeeds), -1);
    EXPECT_FLOAT_EQ(ov.r(Item::PowerPValue), 9.5f);
    const auto t = [](Item item) -> const tavrel::options::OptionItem& {
        return tavrel::options::optionItem(item);
    };
    // Entries follow the item order in the file, not the order of the set calls. Item 124 appears
    // twice because both of its seeds are out of range. The single integers list their value and
    // limits; the pair and the real number do not.
    const std::string expected =
        "\r\n" + label80(t(Item::PowerPValue).label) +
        "\r\nOut of range value in TAVREL7.OPT, item:    3\r\n" + "\r\n" +
        label80(t(Item::MaxIterations).label) + "\r\nOut of range value in TAVREL7.OPT, item:   61\r\n" +
        "           0\r\n           1 = minimum allowed\r\n         500 = maximum allowed\r\n" + "\r\n" +
        label80(t(Item::Reduction).label) + "\r\n Read error in TAVREL7.OPT, item:   62\r\n" + "\r\n" +
        label80(t(Item::IndicatorRandomSeeds).label) +
        "\r\nOut of range value in TAVREL7.OPT, item:  124\r\n" + "\r\n" +
        label80(t(Item::IndicatorRandomSeeds).label) +
        "\r\nOut of range value in TAVREL7.OPT, item:  124\r\n" + "\r\n" + label80(t(Item::CCA).label) +
        "\r\nOut of range value in TAVREL7.OPT, item:  269\r\n" +
        "           2\r\n           0 = minimum allowed\r\n           1 = maximum allowed\r\n";
    EXPECT_EQ(log(), expected);
    EXPECT_TRUE(echoKept());
}

TEST_F(OptionsReader, UnreadablePairHasNoLeadingBlank) {
    // The first seed reads well, but the pair counts as unreadable because of the second, so 12 is
    // not stored and 5 stays.
    writeOptions(OptionsFileBuilder().set(Item::NMSRandomSeeds, {"12", "zero"}).build());
    calc::OPTVALS().setI(Item::NMSRandomSeeds, 5);
    EXPECT_EQ(readOpts(), 0);
    EXPECT_EQ(calc::OPTVALS().i(Item::NMSRandomSeeds), 5);
    EXPECT_EQ(log(), "\r\n" + label80(tavrel::options::optionItem(Item::NMSRandomSeeds).label) +
                         "\r\nRead error in TAVREL7.OPT, item:   71\r\n");
}

TEST_F(OptionsReader, FileEndingAfterItem81) {
    // Items 82 and 83 are missing and both are logged, but they differ in effect: the cut levels
    // of item 82 are set to 0, so the 9 is lost, while the group size of item 83 keeps its 4. No
    // message follows for later items.
    writeOptions(OptionsFileBuilder().build(81));
    calc::OPTVALS().setI(Item::GroupSize, 4);
    calc::OPTVALS().setCutLevel(3, 9.0f);
    EXPECT_EQ(readOpts(), 0);
    EXPECT_EQ(log(),
              "\r\nEnd of file in TAVREL7.OPT, item:   82\r\n\r\nEnd of file in TAVREL7.OPT, item:   83\r\n");
    EXPECT_EQ(calc::OPTVALS().cutLevel(3), 0.0f);
    EXPECT_EQ(calc::OPTVALS().i(Item::GroupSize), 4);
}

// A cut level that does not read (a word, the exponent form with a point
// after it that older files hold, a NaN) blocks no run: it is logged with
// the item and its text, the items after it keep their places, and the
// text is kept for the one run that uses the user's cut levels.
TEST_F(OptionsReader, UnreadableCutLevelIsNamedAndKeptForTheRunThatUsesIt) {
    for (const char* bad : {"x", "1E-6.", "NaN"}) {
        SCOPED_TRACE(bad);
        writeOptions(OptionsFileBuilder()
                         .set(Item::NineUserCutLevels, {"1.", "2.", bad, "4.", "5.", "6.", "7.", "8.", "9."})
                         .set(Item::GroupSize, {"7"})
                         .build());
        EXPECT_EQ(readOpts(), 0);
        EXPECT_EQ(calc::OPTVALS().unreadableCutLevel(), bad);
        EXPECT_EQ(calc::OPTVALS().cutLevel(1), 2.0f);
        // The unreadable level becomes 0 instead of keeping an earlier value, and its neighbours
        // are read as usual. cutLevel counts from 0 while the log counts from 1, so index 2 is
        // "cut level 3".
        EXPECT_EQ(calc::OPTVALS().cutLevel(2), 0.0f);
        EXPECT_EQ(calc::OPTVALS().cutLevel(3), 4.0f);
        EXPECT_EQ(calc::OPTVALS().i(Item::GroupSize), 7);
        EXPECT_EQ(log(),
                  std::string("\r\n Read error in TAVREL7.OPT, item:   82, cut level 3: ") + bad + "\r\n");
    }
    // Read again from a sound file, nothing is held against the item.
    writeOptions(OptionsFileBuilder()
                     .set(Item::NineUserCutLevels, {"0.", "1.E-6", "0.", "0.", "0.", "0.", "0.", "0.", "0."})
                     .build());
    // The store still holds the text "NaN" from the last pass, so this read has to clear it. The
    // exponent form reads when the point stands before the E, as in "1.E-6".
    EXPECT_EQ(readOpts(), 0);
    EXPECT_EQ(calc::OPTVALS().unreadableCutLevel(), "");
    EXPECT_FLOAT_EQ(calc::OPTVALS().cutLevel(1), 1e-6f);
}

TEST_F(OptionsReader, ShortBuildsReadOnly331Items) {
    writeOptions(OptionsFileBuilder().set(Item::dbRDA, {"4"}).set(Item::Replicates, {"0"}).build());
    // Replicates is item 333, so a reader that stops at 331 leaves its 100 alone and logs nothing
    // about the 0 in the file. With 334 items the same file is read to the end, and the 0 is both
    // stored and logged.
    calc::setOptionsItemCount(331);
    calc::OPTVALS().setI(Item::Replicates, 100);
    EXPECT_EQ(readOpts(), 0);
    EXPECT_EQ(calc::OPTVALS().i(Item::dbRDA), 4);
    EXPECT_EQ(calc::OPTVALS().i(Item::Replicates), 100);
    EXPECT_EQ(log(), "");

    calc::setOptionsItemCount(334);
    EXPECT_EQ(readOpts(), 0);
    EXPECT_EQ(calc::OPTVALS().i(Item::Replicates), 0);
    EXPECT_NE(log().find("item:  333"), std::string::npos);
}

TEST_F(OptionsReader, ItemsReadButNotStored) {
    // The 7 must survive although the file holds 9 as the second seed; the first seed, 55, is
    // stored.
    calc::OPTVALS().setI2(Item::RdaRandomSeeds, 7);
    writeOptions(OptionsFileBuilder().set(Item::RdaRandomSeeds, {"55", "9"}).build());
    EXPECT_EQ(readOpts(), 0);
    EXPECT_EQ(calc::OPTVALS().i(Item::RdaRandomSeeds), 55);
    EXPECT_EQ(calc::OPTVALS().i2(Item::RdaRandomSeeds), 7);
}

// The correction of non-Euclidean distances reaches the functional
// diversity run: the item is kept like any other.
TEST_F(OptionsReader, NonEuclideanCorrectionIsKept) {
    calc::OPTVALS().setI(Item::NonEuclidAdj, 2);
    writeOptions(OptionsFileBuilder().set(Item::NonEuclidAdj, {"3"}).build());
    EXPECT_EQ(readOpts(), 0);
    EXPECT_EQ(calc::OPTVALS().i(Item::NonEuclidAdj), 3);
}

// A NaN is no setting a calculation can use: it is refused as a value that
// does not read, named with its text, and the item keeps its value.
TEST_F(OptionsReader, NotANumberIsRefusedAndTheItemKeepsItsValue) {
    // Unlike a bad cut level, which turns to 0, this item keeps the 1.0 set here. The log adds a
    // line with the refused text.
    calc::OPTVALS().setR(Item::RelPValue, 1.0f);
    writeOptions(OptionsFileBuilder().set(Item::RelPValue, {"NaN"}).build());
    EXPECT_EQ(readOpts(), 0);
    EXPECT_EQ(calc::OPTVALS().r(Item::RelPValue), 1.0f);
    EXPECT_EQ(log(), "\r\n" + label80(tavrel::options::optionItem(Item::RelPValue).label) +
                         "\r\n Read error in TAVREL7.OPT, item:    4\r\n Not a finite number: NaN\r\n");
    EXPECT_TRUE(echoKept());
}
