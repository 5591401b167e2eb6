// Every library whose report says that the rows fall apart into groups that
// share no species (DCA always, NMS where its solution of the real data is
// degenerate), run as the program runs it on twenty plots in three such
// groups: each says so in the same lines and lists the same groups.
#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "LibraryEntry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class RowsApartScanTest : public testsupport::CalcRunFixture {};

struct Library {
    const char* module;
    std::map<Item, std::string> options;
};

// NMS as the user scaled the table: Sorensen, ties not penalized, 2 axes
// down to 1, 10 real runs, 60 randomized runs, seed 4321.
const Library Libraries[] = {
    {"detrendord7", {}},
    {"rankscaling7",
     {{Item::NmsDistance, "1"},
      {Item::NmsTieHandling, "1"},
      {Item::NMSAutopilot, "1"},
      {Item::Axes60, "2"},
      {Item::Reduction, "1"},
      {Item::NMSStepDown, "2"},
      {Item::MaxIterations, "100"},
      {Item::NMSRealRuns, "10"},
      {Item::NmsRandomizationTest, "2"},
      {Item::NmsRandomizationRuns, "60"},
      {Item::NMSRandomOption, "2"},
      {Item::NMSRandomSeeds, "4321"}}},
};

} // namespace

TEST_F(RowsApartScanTest, EveryReportListsTheGroupsInTheSameLines) {
    const testsupport::TestMatrix m = testsupport::readCsvTable(THREE_GROUPS_CSV);
    ASSERT_EQ(m.rows.size(), 20u);
    const std::string expected = "The 20 Plot fall apart into 3 groups that share no Species:\r\n";
    const std::string groups = "  Group 1 (7): P1 P2 P3 P4 P5 P6 P7\r\n"
                               "  Group 2 (7): P8 P9 P10 P11 P12 P13 P14\r\n"
                               "  Group 3 (6): P15 P16 P17 P18 P19 P20\r\n";
    for (const Library& library : Libraries) {
        SCOPED_TRACE(library.module);
        std::filesystem::remove("RESULT.TXT");
        testsupport::writeMatrixFile("WORK.QEL", m);
        write("TAVREL7.OPT", testsupport::optionsFileWith(library.options));
        testsupport::runLibraryEntry(library.module);
        ASSERT_EQ(errorText(), "");
        const std::string text = read("RESULT.TXT");
        const std::size_t at = text.find(expected);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find(groups, at), std::string::npos) << text;
    }
}
