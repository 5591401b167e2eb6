// Whole clustering runs on the example community, compared byte for byte
// (date lines masked) with the report and dendrogram files the library wrote
// before its distances were packed into one triangle: the storage may
// change, the fusions and every printed figure may not.
//
// TAVREL_WRITE_GOLDEN=<folder> writes the files instead of comparing them.
#include "hierjoin7/HierJoinRun.h"

#include "CalcRunFixture.h"
#include "EngineInputFiles.h"
#include "GoldenText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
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
    int measure, method, twoWay;
};

// Sorensen with group average, Euclidean with Ward, Relative Sorensen with
// flexible beta, Jaccard with centroid (the centroid update from the data),
// and a two-way run with Relative Euclidean and Ward.
const Configuration Configurations[] = {{"sorensen_average", 1, 4, 1},
                                        {"euclidean_ward", 4, 6, 1},
                                        {"relsorensen_beta", 2, 7, 1},
                                        {"jaccard_centroid", 3, 5, 1},
                                        {"releuclid_ward_twoway", 5, 6, 2}};

class HierJoinExampleTest : public testsupport::CalcRunFixture {};

TEST_F(HierJoinExampleTest, ReportsAndDendrogramsOfTheExampleCommunityStayByteForByte) {
    const char* writeTo = std::getenv("TAVREL_WRITE_GOLDEN");
    const std::filesystem::path data = std::filesystem::path(HIERJOIN7_TEST_DATA);
    for (const Configuration& s : Configurations) {
        write("WORK.QEL", fileBytes(std::filesystem::path(TAVREL_EXAMPLES_DIR) / "Community.qel"));
        std::map<Item, std::string> o = {{Item::Description, "Example clustering"},
                                         {Item::ClustrDistance, std::to_string(s.measure)},
                                         {Item::ClustrMethod, std::to_string(s.method)},
                                         {Item::DendrogramWidth, "1"},
                                         {Item::DendrogramSpacing, "1"},
                                         {Item::ClustrInfo, "2"},
                                         {Item::DendrogramLog, "1"},
                                         {Item::PrintDistanceMatrix, "2"},
                                         {Item::AddGroup, "1"},
                                         {Item::GroupLevel, "2"},
                                         {Item::GroupName, "Clus"},
                                         {Item::LevelCheck, "1"},
                                         {Item::ClustrBetaValue, "-0.25"},
                                         {Item::ClusterTwoWay, std::to_string(s.twoWay)},
                                         {Item::CrudeDen, "2"},
                                         {Item::ColumnRel, "5"},
                                         {Item::MainDistanceMatrix, "1"},
                                         {Item::MainDistancesSquared, "1"}};
        write("TAVREL7.OPT", testsupport::optionsFileWith(o));
        runEntry([] { hierjoin::runHierJoin(); });
        ASSERT_EQ(errorText(), "") << s.name;
        const std::string den = s.twoWay == 2 ? "DENDPREP.TWD" : "DENDPREP.DEN";
        const std::string result = read("RESULT.TXT"), dendrogram = read(den);
        const std::string base = std::string("example_") + s.name;
        if (writeTo) {
            std::ofstream(std::filesystem::path(writeTo) / (base + ".txt"), std::ios::binary) << result;
            std::ofstream(std::filesystem::path(writeTo) / (base + ".den"), std::ios::binary) << dendrogram;
            continue;
        }
        EXPECT_TRUE(testsupport::sameTextMaskingDates(result, fileBytes(data / (base + ".txt")))) << s.name;
        EXPECT_TRUE(testsupport::sameTextMaskingDates(dendrogram, fileBytes(data / (base + ".den"))))
            << s.name;
    }
}

} // namespace
