// Every library whose report says that the rows fall apart into groups that
// share no species (DCA always, NMS where its solution of the real data is
// degenerate), run as the program runs it on twenty plots in three such
// groups: each says so in the same lines and lists the same groups.
#include "CalcRunFixture.h"
#include "EngineInputFiles.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

class RowsApartScanTest : public testsupport::CalcRunFixture {
  protected:
    // Loads a library from the program folder and runs its entry.
    static void runModule(const std::string& module) {
        const std::string so = std::string(TAVREL_PROGRAM_DIR) + "/" + module + ".so";
        void* handle = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        std::string entry = module;
        std::transform(entry.begin(), entry.end(), entry.begin(),
                       [](unsigned char ch) { return std::toupper(ch); });
        auto run = reinterpret_cast<void (*)()>(dlsym(handle, entry.c_str()));
        ASSERT_NE(run, nullptr) << entry;
        run();
        dlclose(handle);
    }

    static testsupport::TestMatrix threeGroups() {
        testsupport::TestMatrix m;
        std::ifstream in(THREE_GROUPS_CSV);
        std::string text;
        std::getline(in, text);
        for (std::size_t a = text.find(','); a != std::string::npos;) {
            const std::size_t b = text.find(',', a + 1);
            m.colNames.push_back(text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
            a = b;
        }
        while (std::getline(in, text)) {
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            if (text.empty())
                continue;
            std::size_t a = text.find(',');
            m.rowNames.push_back(text.substr(0, a));
            m.rows.emplace_back();
            for (; a != std::string::npos; a = text.find(',', a + 1))
                m.rows.back().push_back(std::stof(text.substr(a + 1)));
        }
        return m;
    }
};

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
    const testsupport::TestMatrix m = threeGroups();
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
        runModule(library.module);
        ASSERT_EQ(errorText(), "");
        const std::string text = read("RESULT.TXT");
        const std::size_t at = text.find(expected);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find(groups, at), std::string::npos) << text;
    }
}
