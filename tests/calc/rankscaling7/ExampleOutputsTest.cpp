// Whole scaling analyses on the example community, compared with the report,
// stress file, configuration and graph files the library wrote before its
// iteration was rebuilt around one shared ranking: the loops may change,
// every figure they print and every coordinate they save may not. The
// report is compared line by line with its date lines masked, every other
// file byte for byte.
//
// TAVREL_WRITE_GOLDEN=<folder> writes the files instead of comparing them.
#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"

#include "rankscaling7/ScalingRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Configuration {
    const char* name;
    std::map<Item, std::string> options;
    int workers;            // 0: one per core, as the program runs
    bool simulated = false; // the simulated community instead of the example
};

// A simulated community larger than the example (200 plots, 40 species,
// small counts along two gradients, many tied dissimilarities), so that the
// long loops and long tie blocks are compared too.
testsupport::TestMatrix simulatedCommunity() {
    const int n = 200, m = 40;
    std::uint32_t s = 73;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    testsupport::TestMatrix t;
    std::vector<float> px(n), py(n);
    for (int i = 0; i < n; ++i) {
        px[static_cast<std::size_t>(i)] = next();
        py[static_cast<std::size_t>(i)] = next();
        t.rowNames.push_back("P" + std::to_string(i + 1));
    }
    t.rows.assign(n, std::vector<float>(m));
    for (int j = 0; j < m; ++j) {
        t.colNames.push_back("S" + std::to_string(j + 1));
        const float cx = next(), cy = next();
        for (int i = 0; i < n; ++i) {
            const float dx = px[static_cast<std::size_t>(i)] - cx, dy = py[static_cast<std::size_t>(i)] - cy;
            t.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                std::floor(5.0f * std::exp(-(dx * dx + dy * dy) / 0.08f) * next() * 2.0f) +
                (j == 0 ? 1.0f : 0.0f);
        }
    }
    return t;
}

// Option items: 58 measure, 59 start (2 from file), 60 axes, 61 iterations,
// 63 step, 64-68 write distances / start / iteration list / final
// configuration / Shepard plot, 69 rotation, 70-71 seed, 73-74 randomized
// runs, 150 real runs, 151 stability, 153 step down, 154 run log, 155 plot
// of stress, 156 speed, 157 autopilot, 252 ties.
const std::vector<Configuration>& configurations() {
    static const std::vector<Configuration> all = {
        // The medium autopilot with Sorensen and the primary treatment of
        // ties: 50 real and 50 randomized runs from 4 to 1 axes, the final
        // run, principal axes and the species scores.
        {"autopilot_medium_sorensen",
         {{Item::Description, "Example NMS"},
          {Item::NmsDistance, "1"},
          {Item::NMSSpeed, "2"},
          {Item::NMSAutopilot, "2"},
          {Item::NmsTieHandling, "1"}},
         0},
        // Euclidean, secondary ties, 12 real and 12 randomized runs from 3
        // axes down, varimax, run log, final configurations; computed on one
        // thread and then on several.
        {"euclidean_secondary_test",
         {{Item::Description, "Example NMS"},
          {Item::NmsDistance, "4"},
          {Item::Coordinates, "1"},
          {Item::Axes60, "3"},
          {Item::MaxIterations, "150"},
          {Item::Reduction, "1"},
          {Item::StepLength, "0.2"},
          {Item::WriteConfiguration, "2"},
          {Item::Rotation, "2"},
          {Item::NMSRandomOption, "2"},
          {Item::NMSRandomSeeds, "4321"},
          {Item::NmsRandomizationTest, "2"},
          {Item::NmsRandomizationRuns, "12"},
          {Item::NMSRealRuns, "12"},
          {Item::NMSStable, "0.00001"},
          {Item::NMSLastN, "10"},
          {Item::NMSStepDown, "2"},
          {Item::NMSLogList, "2"},
          {Item::NMSStress, "1"},
          {Item::NMSSpeed, "2"},
          {Item::NMSAutopilot, "1"},
          {Item::NmsTieHandling, "2"}},
         1},
        {"euclidean_secondary_test_threads",
         {{Item::Description, "Example NMS"},
          {Item::NmsDistance, "4"},
          {Item::Coordinates, "1"},
          {Item::Axes60, "3"},
          {Item::MaxIterations, "150"},
          {Item::Reduction, "1"},
          {Item::StepLength, "0.2"},
          {Item::WriteConfiguration, "2"},
          {Item::Rotation, "2"},
          {Item::NMSRandomOption, "2"},
          {Item::NMSRandomSeeds, "4321"},
          {Item::NmsRandomizationTest, "2"},
          {Item::NmsRandomizationRuns, "12"},
          {Item::NMSRealRuns, "12"},
          {Item::NMSStable, "0.00001"},
          {Item::NMSLastN, "10"},
          {Item::NMSStepDown, "2"},
          {Item::NMSLogList, "2"},
          {Item::NMSStress, "1"},
          {Item::NMSSpeed, "2"},
          {Item::NMSAutopilot, "1"},
          {Item::NmsTieHandling, "2"}},
         6},
        // One run of Relative Sorensen in 2 axes without a tie treatment,
        // with every listing: distances, starting coordinates, iterations,
        // Shepard plot and file, stress plot, principal axes.
        {"relsorensen_single_listings",
         {{Item::Description, "Example NMS"},
          {Item::NmsDistance, "2"},
          {Item::Coordinates, "1"},
          {Item::Axes60, "2"},
          {Item::MaxIterations, "200"},
          {Item::Reduction, "1"},
          {Item::StepLength, "0.2"},
          {Item::WriteDistance, "2"},
          {Item::WriteCoordinates, "2"},
          {Item::ListStress, "2"},
          {Item::WriteConfiguration, "2"},
          {Item::PlotDistance, "2"},
          {Item::Rotation, "3"},
          {Item::NMSRandomOption, "2"},
          {Item::NMSRandomSeeds, "77"},
          {Item::NmsRandomizationTest, "1"},
          {Item::NmsRandomizationRuns, "0"},
          {Item::NMSRealRuns, "1"},
          {Item::NMSStable, "0.000001"},
          {Item::NMSLastN, "10"},
          {Item::NMSStepDown, "2"},
          {Item::NMSLogList, "1"},
          {Item::NMSStress, "2"},
          {Item::NMSSpeed, "2"},
          {Item::NMSAutopilot, "1"},
          {Item::NmsTieHandling, "0"}},
         0},
        // Twenty random starts in 2 axes only, primary ties, Sorensen.
        {"sorensen_twenty_starts_2d",
         {{Item::Description, "Example NMS"},
          {Item::NmsDistance, "1"},
          {Item::Coordinates, "1"},
          {Item::Axes60, "2"},
          {Item::MaxIterations, "200"},
          {Item::Reduction, "1"},
          {Item::StepLength, "0.2"},
          {Item::WriteConfiguration, "2"},
          {Item::Rotation, "1"},
          {Item::NMSRandomOption, "2"},
          {Item::NMSRandomSeeds, "99"},
          {Item::NmsRandomizationTest, "1"},
          {Item::NmsRandomizationRuns, "0"},
          {Item::NMSRealRuns, "20"},
          {Item::NMSStable, "0.00001"},
          {Item::NMSLastN, "10"},
          {Item::NMSStepDown, "1"},
          {Item::NMSLogList, "2"},
          {Item::NMSStress, "1"},
          {Item::NMSSpeed, "2"},
          {Item::NMSAutopilot, "1"},
          {Item::NmsTieHandling, "1"}},
         0},
        // The simulated community: ten random starts in 2 axes, primary
        // ties, Sorensen, on one thread and on several.
        {"simulated_sorensen_ten_starts_2d",
         {{Item::Description, "Simulated NMS"},
          {Item::NmsDistance, "1"},
          {Item::Coordinates, "1"},
          {Item::Axes60, "2"},
          {Item::MaxIterations, "200"},
          {Item::Reduction, "1"},
          {Item::StepLength, "0.2"},
          {Item::WriteConfiguration, "2"},
          {Item::Rotation, "1"},
          {Item::NMSRandomOption, "2"},
          {Item::NMSRandomSeeds, "5"},
          {Item::NmsRandomizationTest, "1"},
          {Item::NmsRandomizationRuns, "0"},
          {Item::NMSRealRuns, "10"},
          {Item::NMSStable, "0.00001"},
          {Item::NMSLastN, "10"},
          {Item::NMSStepDown, "1"},
          {Item::NMSLogList, "2"},
          {Item::NMSStress, "1"},
          {Item::NMSSpeed, "2"},
          {Item::NMSAutopilot, "1"},
          {Item::NmsTieHandling, "1"}},
         1,
         true},
        {"simulated_sorensen_ten_starts_2d_threads",
         {{Item::Description, "Simulated NMS"},
          {Item::NmsDistance, "1"},
          {Item::Coordinates, "1"},
          {Item::Axes60, "2"},
          {Item::MaxIterations, "200"},
          {Item::Reduction, "1"},
          {Item::StepLength, "0.2"},
          {Item::WriteConfiguration, "2"},
          {Item::Rotation, "1"},
          {Item::NMSRandomOption, "2"},
          {Item::NMSRandomSeeds, "5"},
          {Item::NmsRandomizationTest, "1"},
          {Item::NmsRandomizationRuns, "0"},
          {Item::NMSRealRuns, "10"},
          {Item::NMSStable, "0.00001"},
          {Item::NMSLastN, "10"},
          {Item::NMSStepDown, "1"},
          {Item::NMSLogList, "2"},
          {Item::NMSStress, "1"},
          {Item::NMSSpeed, "2"},
          {Item::NMSAutopilot, "1"},
          {Item::NmsTieHandling, "1"}},
         5,
         true},
        // Relative Euclidean, secondary ties, 4 real and 4 randomized runs
        // from 3 axes down, principal axes.
        {"simulated_releuclid_secondary_test",
         {{Item::Description, "Simulated NMS"},
          {Item::NmsDistance, "5"},
          {Item::Coordinates, "1"},
          {Item::Axes60, "3"},
          {Item::MaxIterations, "120"},
          {Item::Reduction, "1"},
          {Item::StepLength, "0.2"},
          {Item::WriteConfiguration, "1"},
          {Item::Rotation, "3"},
          {Item::NMSRandomOption, "2"},
          {Item::NMSRandomSeeds, "11"},
          {Item::NmsRandomizationTest, "2"},
          {Item::NmsRandomizationRuns, "4"},
          {Item::NMSRealRuns, "4"},
          {Item::NMSStable, "0.00001"},
          {Item::NMSLastN, "10"},
          {Item::NMSStepDown, "2"},
          {Item::NMSLogList, "2"},
          {Item::NMSStress, "1"},
          {Item::NMSSpeed, "2"},
          {Item::NMSAutopilot, "1"},
          {Item::NmsTieHandling, "2"}},
         0,
         true},
    };
    return all;
}

const char* const ComparedFiles[] = {"TEMP.STR",     "GRAPHROW.GPH", "GRAPHCOL.GPH",
                                     "STCFGNMS.TMP", "CONFIG1.GPH",  "CONFIG2.GPH",
                                     "CONFIG3.GPH",  "CONFIG4.GPH",  "SHEPARD.TXT"};

class RankScalingExampleTest : public testsupport::CalcRunFixture {};

TEST_F(RankScalingExampleTest, ReportsAndConfigurationsOfTheExampleCommunityStayByteForByte) {
    const char* writeTo = std::getenv("TAVREL_WRITE_GOLDEN");
    const std::filesystem::path data = std::filesystem::path(RANKSCALING7_TEST_DATA);
    for (const Configuration& c : configurations()) {
        for (const char* f : ComparedFiles)
            std::filesystem::remove(workFile(f));
        std::filesystem::remove(workFile("RESULT.TXT"));
        if (c.simulated)
            testsupport::writeMatrixFile("WORK.QEL", simulatedCommunity());
        else
            write("WORK.QEL", fileBytes(std::filesystem::path(TAVREL_EXAMPLES_DIR) / "Community.qel"));
        write("TAVREL7.OPT", testsupport::optionsFileWith(c.options));
        gauge().reset();
        if (c.workers > 0)
            runEntry([&] { rankscaling::runRankScaling(c.workers); });
        else
            runEntry([] { rankscaling::runRankScaling(); });
        ASSERT_EQ(errorText(), "") << c.name;
        // The two runs of one configuration share their expected files.
        std::string base = std::string("example_") + c.name;
        if (const std::size_t at = base.rfind("_threads"); at != std::string::npos && at + 8 == base.size()) {
            base.erase(at);
        }
        const std::string result = read("RESULT.TXT");
        if (writeTo) {
            const std::filesystem::path folder(writeTo);
            std::ofstream(folder / (base + ".txt"), std::ios::binary) << result;
            for (const char* f : ComparedFiles)
                if (exists(f))
                    std::ofstream(folder / (base + "." + f), std::ios::binary) << read(f);
            continue;
        }
        EXPECT_TRUE(testsupport::sameTextMaskingDates(result, fileBytes(data / (base + ".txt")))) << c.name;
        for (const char* f : ComparedFiles) {
            const std::filesystem::path expected = data / (base + "." + f);
            ASSERT_EQ(exists(f), std::filesystem::exists(expected)) << c.name << " " << f;
            if (exists(f)) {
                EXPECT_TRUE(read(f) == fileBytes(expected)) << c.name << " " << f;
            }
        }
    }
}

} // namespace
