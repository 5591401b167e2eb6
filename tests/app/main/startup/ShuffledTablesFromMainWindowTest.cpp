// Analyses of sparse or degenerate tables started from the main menu with
// the real progress window and the real libraries, as a user runs them:
// NMS on autopilot judges a community whose column shuffles often leave a
// plot empty against shuffled tables like the real one, and keeps a
// solution, on mafragh despite shuffles that end in degenerate solutions;
// PCoA's randomization test counts rounding ties and gives no p to axes
// that are not there; NMS says a degenerate solution of the real data is
// one and recommends none; PCoA of rows proportional to each other under a
// relative measure says what is true of the data.
#include "LongRunFixture.h"

#include <QAction>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class ShuffledTablesFromMainWindowTest : public LongRunFixture {
  protected:
    // Writes `rows` x `columns` values given by `value(r, c)` among the
    // user's files and opens it as the main matrix.
    template <typename Value>
    void openMain(TMainForm& f, const char* name, int rows, int columns, Value value) {
        app::QelMemoryMatrix m(rows, columns);
        m.rowEntity = "Plot";
        m.columnEntity = "Species";
        for (int c = 0; c < columns; ++c)
            m.columnNames[c] = "S" + std::to_string(c + 1);
        for (int r = 0; r < rows; ++r) {
            m.rowNames[r] = "P" + std::to_string(r + 1);
            for (int c = 0; c < columns; ++c)
                m.at(r, c).setNumber(value(r, c));
        }
        fs::create_directories(userFiles());
        const fs::path file = userFiles() / name;
        QuietProgress progress;
        ASSERT_TRUE(app::QelMatrixWriter::write(file, m, progress).ok());
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        settle();
        ASSERT_NE(app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    }

    // NMS on autopilot "quick and dirty" (20 randomized runs) with
    // Sorensen and ties not penalized, from the menu: the report, once the
    // run has kept a solution.
    std::string autopilotNmsKeepsASolution(TMainForm& f) {
        app::TNmsOptions& o = app::Session::current().options().NmsOptions;
        o.NmsDistance = 0;
        o.NmsTieHandling = 0;
        o.NMSAutopilot = 1;
        o.NMSSpeed = 0;
        f.action(QStringLiteral("NMS"))->trigger();
        settle();
        EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        const std::string text = result();
        EXPECT_EQ(text.find("a useful NMS ordination was not found"), std::string::npos) << text;
        EXPECT_NE(text.find("-dimensional solution is recommended."), std::string::npos) << text;
        // The final run's configuration is the graph's.
        EXPECT_TRUE(fs::exists(work() / "GRAPHROW.GPH"));
        return text;
    }

    // The values of a table of the test data (species names in the first
    // line, then one plot a line, its name first).
    static std::vector<std::vector<double>> csvValues(const char* file) {
        std::ifstream csv(file);
        std::vector<std::vector<double>> values;
        std::string text;
        std::getline(csv, text); // species names
        while (std::getline(csv, text)) {
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            if (text.empty())
                continue;
            values.emplace_back();
            for (std::size_t a = text.find(','); a != std::string::npos; a = text.find(',', a + 1))
                values.back().push_back(std::stod(text.substr(a + 1)));
        }
        return values;
    }

    std::string result() const {
        std::ifstream in(work() / "RESULT.TXT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

} // namespace

// Plots on a 6 x 6 grid, a species centred on each (5 there, 2 on the four
// plots beside it): about three column shuffles in ten leave a plot empty,
// which Sorensen sets at distance 1 from all others, a shuffled table that
// scales with a stress near 0. Drawn again, the shuffled tables are like
// the real one, and the grid's plain structure beats them: the autopilot
// keeps a solution, whatever seed the clock gives it.
TEST_F(ShuffledTablesFromMainWindowTest, NmsAutopilotKeepsASolutionWhenShufflesEmptyAPlot) {
    installModules({"rankscaling7.so"});
    TMainForm& f = start();
    constexpr int Side = 6;
    openMain(f, "Grid.qel", Side * Side, Side * Side, [](int plot, int species) {
        const int d = std::abs(plot % Side - species % Side) + std::abs(plot / Side - species / Side);
        return d == 0 ? 5.0 : d == 1 ? 2.0 : 0.0;
    });
    const std::string text = autopilotNmsKeepsASolution(f);
    EXPECT_NE(text.find("Now rerunning the best ordination with that dimensionality."), std::string::npos);
    EXPECT_NE(text.find("Randomizing data left more rows empty than the real data have."), std::string::npos)
        << text;
    EXPECT_GT(fs::file_size(work() / "GRAPHROW.GPH"), 0u);
    stop();
}

// ade4's mafragh flora (97 quadrats, 56 species, cover classes 0-6, mostly
// 0) on autopilot "quick and dirty", Sorensen, ties not penalized, the
// first choices of a fresh start. Some shuffles set a quadrat apart from
// all others and end in a degenerate solution whose stress (about 10 in
// every dimensionality) the real data's 12.5 cannot beat; judged as
// degenerate, they leave a solution standing (two-dimensional, now and
// then one), whatever seed the clock gives. (Twenty seeds at the library
// level; one here.)
TEST_F(ShuffledTablesFromMainWindowTest, NmsAutopilotOnMafraghKeepsASolutionDespiteDegenerateShuffles) {
    installModules({"rankscaling7.so"});
    TMainForm& f = start();
    const std::vector<std::vector<double>> cover = csvValues(MAFRAGH_CSV);
    ASSERT_EQ(cover.size(), 97u);
    ASSERT_EQ(cover[0].size(), 56u);
    openMain(f, "Mafragh.qel", 97, 56,
             [&](int r, int c) { return cover[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; });
    autopilotNmsKeepsASolution(f);
    stop();
}

// Twenty plots in three groups that share no species (42 counts in 15
// species), scaled from the menu as the user did: autopilot off, Sorensen,
// ties not penalized, 2 axes stepping down, 10 real runs of at most 100
// iterations, a randomization test of 60 runs, seed 4321. The real runs
// fuse the plots into clumps, with a stress that does not fall from one
// axis to two: the report says the solution is degenerate, lists the
// groups, and recommends no dimensionality, so no final run is made.
TEST_F(ShuffledTablesFromMainWindowTest, NmsSaysARealDegenerateSolutionIsOneAndRecommendsNone) {
    installModules({"rankscaling7.so"});
    TMainForm& f = start();
    const std::vector<std::vector<double>> counts = csvValues(THREE_GROUPS_CSV);
    ASSERT_EQ(counts.size(), 20u);
    openMain(f, "ThreeGroups.qel", 20, 15,
             [&](int r, int c) { return counts[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; });
    app::TNmsOptions& o = app::Session::current().options().NmsOptions;
    o.NMSAutopilot = 0;
    o.NmsDistance = 0; // Sorensen
    o.NmsTieHandling = 0;
    o.Coordinates = 0;
    o.Axes = "2";
    o.MaxIterations = "100";
    o.NMSRealRuns = "10";
    o.NMSStepDown = 1;
    o.NmsRandomizationTest = 1;
    o.NmsRandomizationRuns = "60";
    o.NMSRandomOption = 1; // seed supplied
    o.NMSRandomSeeds = "4321";
    f.action(QStringLiteral("NMS"))->trigger();
    settle();

    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    const std::string text = result();
    EXPECT_NE(text.find("The solution of the real data is degenerate"), std::string::npos) << text;
    EXPECT_NE(text.find("The 20 Plot fall apart into 3 groups that share no Species:"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  Group 3 (6): P15 P16 P17 P18 P19 P20"), std::string::npos) << text;
    EXPECT_NE(text.find("Conclusion:  no dimensionality is recommended from a degenerate solution."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("-dimensional solution is recommended."), std::string::npos) << text;
    stop();
}

// PCoA's randomization test from the menu on (X, Y) = (19,10), (10,19),
// (1,10), (10,1), twice: every column shuffle keeps lambda1 + lambda2 =
// 648 with lambda1 >= 324, the real lambda1, so p = 1 exactly (R:
// cmdscale on 199 shuffles, 1.000) although the shuffles' eigenvalues come
// out a rounding below 324; the third axis's eigenvalue is 0 but for
// rounding, so it gets no p and its real value reads 0.
TEST_F(ShuffledTablesFromMainWindowTest, PcoaRandomizationCountsRoundingTiesAndSkipsAxesThatAreNotThere) {
    installModules({"princoords7.so"});
    TMainForm& f = start();
    openMain(f, "Square.qel", 8, 2, [](int row, int column) {
        const double xy[4][2] = {{19, 10}, {10, 19}, {1, 10}, {10, 1}};
        return xy[row % 4][column];
    });
    app::TPCoAOptions& o = app::Session::current().options().PCoAOptions;
    o.PCoADistance = 3;          // Euclidean
    o.PCoARandomizationTest = 1; // yes
    o.PCoARandomizationRuns = "199";
    o.PCoARandomOption = 1; // seeds supplied
    o.PCoARandomSeeds = "42";
    f.action(QStringLiteral("PCoA"))->trigger();
    settle();

    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    const std::string text = result();
    const std::size_t table = text.find("Axis  real data");
    ASSERT_NE(table, std::string::npos) << text;
    std::istringstream rows(text.substr(table));
    std::string heading, first, second, third;
    std::getline(rows, heading);
    std::getline(rows, first);
    std::getline(rows, second);
    std::getline(rows, third);
    EXPECT_EQ(first.substr(0, 14), "   1    324.00") << text;
    EXPECT_EQ(first.substr(60, 17), "  1.000000    199") << text;
    EXPECT_EQ(third.substr(0, 18), "   3    0.0000    ") << text;
    EXPECT_EQ(third.substr(60, 17), "        --      -") << text;
    EXPECT_NE(text.find("-- no p: the axis is not there"), std::string::npos) << text;
    stop();
}

// Rows proportional to each other (1, 1/3 and 1/7 of one row): under
// Relative Sorensen every distance is 0 exactly, though no two rows are
// the same. The message box says so, and the report gives the reason as
// it does when the distances are 0 but for rounding.
TEST_F(ShuffledTablesFromMainWindowTest, PcoaOfProportionalRowsSaysTheMeasureMakesThemAlike) {
    installModules({"princoords7.so"});
    TMainForm& f = start();
    openMain(f, "Thirds.qel", 3, 3, [](int row, int column) {
        const double factor[] = {1.0, 1.0 / 3.0, 1.0 / 7.0};
        return static_cast<double>(static_cast<float>((column + 1) * factor[row]));
    });
    app::TPCoAOptions& o = app::Session::current().options().PCoAOptions;
    o.PCoADistance = 1; // Relative Sorensen
    o.PCoARandomizationTest = 0;
    f.action(QStringLiteral("PCoA"))->trigger();
    settle();

    ASSERT_TRUE(fs::exists(work() / "TAVREL.ERR"));
    bool told = false;
    for (const auto& shown : fakeUi.messages) {
        const std::string message = shown.text.toStdString();
        EXPECT_EQ(message.find("every row is the same"), std::string::npos) << message;
        told |= message.find("the rows differ, but the measure") != std::string::npos;
    }
    EXPECT_TRUE(told) << fakeUi.lastMessage().toStdString();
    const std::string text = result();
    EXPECT_NE(text.find("the measure makes the rows alike."), std::string::npos) << text;
    EXPECT_NE(text.find("No variance in the data."), std::string::npos) << text;
    stop();
}
