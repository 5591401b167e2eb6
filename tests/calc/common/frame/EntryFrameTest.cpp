/*
 * Checks the opening, stamping, gauge and cancel routines that calculation entries share, by
 * comparing the exact bytes of RESULT.TXT and TAVREL.ERR and the calls a test gauge recorded. The
 * first tests run a short entry against a gauge that lacks one function or is not loaded, and the
 * later ones mostly call single routines. Tests that drive the gauge directly call BINDGAUGE and
 * then BEGINRUN, and read back what was shown through gauge(). The cancel flag is shared state: a
 * cancel leaves it at 1 until BEGINRUN or the test clears it.
 */
#include "calc/EntryFrame.h"
#include "calc/GaugePart.h"
#include "calc/ErrorReport.h"
#include "calc/OptValues.h"

#include "CalcRunFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include "BuildPaths.h"

using tavrel::options::Item;

using testsupport::CalcRunFixture;

namespace {

// The opening steps every entry routine shares, up to the program line.
void entrySkeleton() {
    // A failed bind returns without COMMONEXIT: no run has begun and no result file is open yet,
    // and the tests below find the message already in TAVREL.ERR.
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN();
    calc::OPTVALS().setVersionText("7.04");
    calc::TextFile out;
    if (calc::OPENRESULT(out) != 0)
        return calc::COMMONEXIT();
    std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    calc::DATESTAMP(out, 1, mo, dd, hh, mi, ss);
    calc::COMMONEXIT();
}

// The message is held without its line end; the test adds the "\r\n" that TAVREL.ERR carries.
struct MissingEntry {
    const char* entry;
    const char* message;
};

// Runs the shared steps with a gauge library that lacks the one entry the parameter names, so each
// case fails on a known name.
class GaugeWithoutEntry : public CalcRunFixture, public ::testing::WithParamInterface<MissingEntry> {
  protected:
    std::string gaugePath() const override {
        return testsupport::FakeGauge::withoutEntryPath(GetParam().entry);
    }
};

} // namespace

TEST_P(GaugeWithoutEntry, RunFailsBeforeResultFileIsOpened) {
    runEntry(entrySkeleton);
    EXPECT_EQ(errorText(), std::string(GetParam().message) + "\r\n");
    // No RESULT.TXT shows that the run stopped at the bind, since OPENRESULT comes after it.
    EXPECT_FALSE(exists("RESULT.TXT"));
}

INSTANTIATE_TEST_SUITE_P(
    EntryFrame, GaugeWithoutEntry,
    ::testing::Values(MissingEntry{"UPDATE", "Could not get addresses for UPDATE from progressgauge7.so"},
                      MissingEntry{"GAUGE", "Could not get addresses for GAUGE from progressgauge7.so"},
                      MissingEntry{"INITNMS", "Could not get addresses for INITNMS from progressgauge7.so"},
                      MissingEntry{"UPDATENMS",
                                   "Could not get addresses for UPDATENMS from progressgauge7.so"},
                      MissingEntry{"SAVENMS", "Could not get addresses for SAVENMS from progressgauge7.so"}));

TEST(EntryFrameStubGauge, WithoutSaveNmsTheRunFailsWithItsMessage) {
    testsupport::TempDir dir;
    // Declared after dir, so it is destroyed first, while the folder still exists.
    testsupport::CurrentFolder cwd(dir.path());
    // The entry is handed no handle, so the stub has to be in the process, with its names visible
    // globally, before the run starts.
    void* stub = dlopen(STUB_GAUGE_WITHOUT_SAVENMS, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(stub, nullptr) << dlerror();
    entrySkeleton();
    dlclose(stub);
    EXPECT_EQ(testsupport::readFileBytes(dir.file("TAVREL.ERR")),
              "Could not get addresses for SAVENMS from progressgauge7.so\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("RESULT.TXT")));
}

// An absent gauge gives the same message as a gauge without UPDATE, so the text alone does not
// tell the two apart.
TEST(EntryFrameStubGauge, NoGaugeLoadedFailsOnUpdate) {
    testsupport::TempDir dir;
    testsupport::CurrentFolder cwd(dir.path());
    entrySkeleton();
    EXPECT_EQ(testsupport::readFileBytes(dir.file("TAVREL.ERR")),
              "Could not get addresses for UPDATE from progressgauge7.so\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("RESULT.TXT")));
}

using EntryFrame = CalcRunFixture;

TEST_F(EntryFrame, HeaderLinesWithFixedClock) {
    runEntry(entrySkeleton);
    EXPECT_FALSE(exists("TAVREL.ERR"));
    // "Tavrel, " and the version text padded to 20 (16 blanks after 7.04).
    EXPECT_EQ(read("RESULT.TXT"), "Tavrel, 7.04                \r\n 5 Sep 2016,  9:07:03\r\n");
}

// DATESTAMP returns month before day, {9, 5} for 5 Sep, while dateLine takes year, month, day. Day
// and hour are padded with a blank, minutes and seconds with a zero, as the midnight case shows.
TEST_F(EntryFrame, DateStampReturnsTheDateItWrote) {
    calc::TextFile out;
    ASSERT_TRUE(out.open("DATE.TXT", calc::TextFile::Mode::Write));
    std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    // Closed before the read, so that the whole line is in the file when its bytes are compared.
    out.close();
    EXPECT_EQ(read("DATE.TXT"), " 5 Sep 2016,  9:07:03\r\n");
    EXPECT_EQ(std::vector<int>({mo, dd, hh, mi, ss}), std::vector<int>({9, 5, 9, 7, 3}));
    EXPECT_EQ(calc::dateLine(2025, 12, 31, 23, 59, 5), "31 Dec 2025, 23:59:05");
    EXPECT_EQ(calc::dateLine(2026, 1, 1, 0, 0, 0), " 1 Jan 2026,  0:00:00");
}

TEST_F(EntryFrame, ElapsedTimeInMinutes) {
    calc::TextFile out;
    ASSERT_TRUE(out.open("TIME.TXT", calc::TextFile::Mode::Write));
    // The argument is the start time in seconds: a start 90 seconds back gives 90 / 60 = 1.50
    // minutes.
    calc::ELAPSEDTIME(out, calc::systemSeconds() - 90.0);
    out.close();
    EXPECT_EQ(read("TIME.TXT"), "        1.50 minutes elapsed time.\r\n");
}

TEST_F(EntryFrame, MatNamesLabelsAndTrimmedPaths) {
    calc::BEGINRUN();
    calc::OPTVALS().setText(Item::Main312, "/data/main.qel");
    calc::OPTVALS().setText(Item::Second313, "/data/env.qel");
    calc::OPTVALS().setText(Item::Traits314, "/data/traits.qel");
    calc::TextFile out;
    ASSERT_TRUE(out.open("NAMES.TXT", calc::TextFile::Mode::Write));
    // Eight calls leave six lines, so at least two of these values write nothing. The project was
    // not set, so its label stands alone.
    for (std::int32_t which : {0, 1, 2, 3, 4, 5, 6, -1})
        calc::MATNAMES(out, which);
    out.close();
    EXPECT_EQ(read("NAMES.TXT"), " Project file: \r\n"
                                 "  Main matrix: /data/main.qel\r\n"
                                 "Second matrix: /data/env.qel\r\n"
                                 "Traits matrix: /data/traits.qel\r\n"
                                 "  Main matrix: /data/main.qel\r\n"
                                 "  Main matrix: /data/main.qel\r\n");
}

TEST_F(EntryFrame, GaugeStepShowsEachNewThousandthOnce) {
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    std::int32_t last = -1, cancel = 0;
    // A range of one step has no distance to divide by, and nothing is shown for it.
    calc::GAUGESTEP(5, 5, 5, last, cancel);
    EXPECT_TRUE(gauge().permilles().empty());
    // Thousandths are rounded, not cut: step 2 of 0 to 3 is 666.67 and shows as 667.
    for (std::int32_t i = 1; i <= 3; ++i)
        calc::GAUGESTEP(0, 3, i, last, cancel);
    EXPECT_EQ(gauge().permilles(), (std::vector<int>{333, 667, 1000}));

    // A long loop costs at most one call per thousandth.
    gauge().reset();
    // Back to -1, a value no thousandth takes, so that 0 counts as new. The loop then shows 0 to
    // 1000, which makes 1001 calls.
    last = -1;
    for (std::int32_t i = 1; i <= 100000; ++i)
        calc::GAUGESTEP(1, 100000, i, last, cancel);
    EXPECT_EQ(gauge().permilles().size(), 1001u);
    EXPECT_EQ(gauge().permilles().back(), 1000);
}

// A run of two parts, the second split in halves: each loop's thousandths
// land in its share of the one bar, which never goes back (the second half's
// loop starts again at 0), and a new run starts the bar afresh.
TEST_F(EntryFrame, GaugePartsShowOneBarThatOnlyMovesForward) {
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    std::int32_t cancel = 0;
    {
        // Parts nest by scope, and each maps its 0 to 1000 into the share of the part around it.
        // In the first fifth, 500 gives 0.2 * 0.5 = 100 thousandths.
        calc::GaugePart whole(0.0, 1.0);
        {
            calc::GaugePart first(0.0, 0.2);
            calc::GAUGE(500, cancel);
            calc::GAUGE(1000, cancel);
        }
        calc::GaugePart second(0.2, 1.0);
        {
            // Its block must end before otherHalf opens, or otherHalf would lie inside this half.
            // The end of this half is 0.2 + 0.8 * 0.5 = 600; 250 in the other half is 0.6 + 0.4 *
            // 0.25 = 700.
            calc::GaugePart half(0.0, 0.5);
            calc::GAUGE(1000, cancel);
        }
        calc::GaugePart otherHalf(0.5, 1.0);
        calc::GAUGE(0, cancel);
        calc::GAUGE(250, cancel);
        calc::GAUGE(1000, cancel);
    }
    calc::GAUGE(300, cancel); // no part open: as given
    EXPECT_EQ(gauge().permilles(), (std::vector<int>{100, 200, 600, 600, 700, 1000, 300}));
    gauge().reset();
    calc::BEGINRUN();
    calc::GaugePart again(0.0, 1.0);
    calc::GAUGE(100, cancel);
    EXPECT_EQ(gauge().permilles(), (std::vector<int>{100}));
}

TEST_F(EntryFrame, GaugeSweepMakesTheCallsOfEveryStep) {
    // Each case stepped one current at a time, then swept: the same
    // thousandths shown, the same last value, the same stop on a cancel.
    struct Case {
        std::int32_t first, last, cancelAtCall;
    };
    // A cancelAtCall of 0 means no cancel. The range 3 to 2 is empty, so the stepped loop never
    // runs and the sweep must leave its last value at -1. In 1 to 500500 the cancel at call 1001
    // falls on the very last thousandth, 1000.
    const Case cases[] = {{0, 3, 0},    {1, 100000, 0},    {1, 500500, 0}, {5, 5, 0},
                          {-40, 17, 0}, {1, 1999, 0},      {3, 2, 0},      {1, 100000, 7},
                          {0, 3, 2},    {1, 500500, 1001}, {7, 7, 1},      {1, 2, 1}};
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    for (const Case& c : cases) {
        gauge().reset(c.cancelAtCall);
        calc::cancelFlag() = 0;
        std::int32_t steppedShown = -1;
        bool steppedStop = false;
        for (std::int32_t i = c.first; i <= c.last && !steppedStop; ++i)
            steppedStop = calc::gaugeStepCancelled(c.first, c.last, i, steppedShown);
        const std::vector<int> stepped = gauge().permilles();

        gauge().reset(c.cancelAtCall);
        // The stepped pass may have left the flag at 1, so it is cleared again to start both
        // passes alike.
        calc::cancelFlag() = 0;
        std::int32_t sweptShown = -1;
        const bool sweptStop = calc::gaugeSweepCancelled(c.first, c.last, sweptShown);
        EXPECT_EQ(gauge().permilles(), stepped) << c.first << ".." << c.last;
        EXPECT_EQ(sweptShown, steppedShown) << c.first << ".." << c.last;
        EXPECT_EQ(sweptStop, steppedStop) << c.first << ".." << c.last;
        EXPECT_EQ(calc::cancelFlag(), steppedStop ? 1 : 0);
    }
    // The last case ends in a cancel or not, and the flag outlives the loop, so it is put back to
    // 0.
    calc::cancelFlag() = 0;
}

TEST_F(EntryFrame, OnlyCancelFlagOneStops) {
    // The value 2 is tried first, because the check that TAVREL.ERR is absent would fail once
    // CANCELCHECK(1) has written it.
    EXPECT_EQ(calc::CANCELCHECK(2), 0);
    EXPECT_FALSE(exists("TAVREL.ERR"));
    EXPECT_EQ(calc::CANCELCHECK(0), 0);
    EXPECT_EQ(calc::CANCELCHECK(1), 50);
    EXPECT_EQ(errorText(), "Program interrupted by user.\r\n");
}

TEST_F(EntryFrame, GaugeCancelReachesTheRun) {
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    gauge().reset(2); // the user cancels at the second call
    std::int32_t last = -1;
    // Steps 1 and 2 of 0 to 10 are 100 and 200 thousandths, both new, so each makes a gauge call
    // and the second one meets the cancel.
    EXPECT_FALSE(calc::gaugeStepCancelled(0, 10, 1, last));
    EXPECT_TRUE(calc::gaugeStepCancelled(0, 10, 2, last));
    EXPECT_EQ(calc::cancelFlag(), 1);
    calc::BEGINRUN();
    EXPECT_EQ(calc::cancelFlag(), 0);
}

TEST_F(EntryFrame, UpdateCancelledShowsTheTextAndReportsTheCancel) {
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    gauge().reset(2); // the user cancels at the second call
    EXPECT_FALSE(calc::updateCancelled("Reading matrix"));
    EXPECT_FALSE(exists("TAVREL.ERR"));
    // On a cancel updateCancelled writes the error itself, and the text of the cancelled call has
    // still reached the gauge.
    EXPECT_TRUE(calc::updateCancelled("Writing results"));
    EXPECT_EQ(errorText(), "Program interrupted by user.\r\n");
    const auto texts = gauge().texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Reading matrix");
    EXPECT_EQ(texts[1], "Writing results");
}

TEST_F(EntryFrame, StatusTextIsCutTo69Characters) {
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    const std::string longText(80, 'x');
    calc::UPDATE("Reading matrix", calc::cancelFlag());
    calc::UPDATE(longText, calc::cancelFlag());
    const auto texts = gauge().texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Reading matrix");
    EXPECT_EQ(texts[1], std::string(69, 'x'));
}

TEST_F(EntryFrame, ResultFileThatCannotBeOpenedIsError10) {
    // A folder of the same name makes opening the file for writing fail.
    std::filesystem::create_directory(workFile("RESULT.TXT"));
    calc::TextFile out;
    EXPECT_EQ(calc::OPENRESULT(out), 10);
    EXPECT_EQ(errorText(), "Error opening output file.\r\n");
}
