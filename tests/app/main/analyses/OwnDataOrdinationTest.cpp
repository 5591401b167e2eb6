// PCA, PCoA and RDA from the main window's Ordination
// menu through the real libraries, as a user runs them on data of their
// own: figures far beyond the fixed fields of the graph file and the report
// reach them whole, and data a run cannot use stop it with a message that
// says why.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "Tolerance.h"

#include "base/core/GraphFileReader.h"
#include "calc/GraphFile.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TPCASetupForm.h"
#include "options/TPCoASetupForm.h"
#include "options/TRandomNumbersForm.h"
#include "session/core/Session.h"
#include "tavrel/QelFormat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

constexpr int Sites = 30;
constexpr int Variables = 4;

// Thirty stream sites measured in their own units: areas of 23,000 to
// 400,000 m², elevations of 180 to 2,500 m, depths of 0.26 to 4.9 m and
// widths of 1 to 26 m.
std::array<double, Variables> site(int i) {
    return {10000.0 + 13000.0 * ((i * 7) % 31), 100.0 + 80.0 * ((i * 11) % 31), 0.1 + 0.16 * ((i * 3) % 31),
            1.0 + ((i * 5) % 30)};
}

// A matrix file of named rows and quantitative columns.
std::string matrixFile(const std::vector<std::string>& columns,
                       const std::vector<std::vector<double>>& rows) {
    namespace qel = tavrel::qel;
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, static_cast<double>(rows.size()));
    qel::appendLabel(b, 1, 0, "sites");
    qel::appendNumber(b, 0, 1, static_cast<double>(columns.size()));
    qel::appendLabel(b, 1, 1, "variables");
    for (std::uint32_t c = 1; c <= columns.size(); ++c)
        qel::appendLabel(b, c, 2, "Q");
    for (std::uint32_t c = 1; c <= columns.size(); ++c)
        qel::appendLabel(b, c, 3, columns[c - 1]);
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
        qel::appendLabel(b, 0, r + 4, "P" + std::string(r + 1 < 10 ? "0" : "") + std::to_string(r + 1));
        for (std::uint32_t c = 1; c <= columns.size(); ++c)
            qel::appendNumber(b, c, r + 4, rows[r][c - 1]);
    }
    qel::appendEof(b);
    return b;
}

const std::vector<std::string> SiteColumns{"Area", "Elevation", "Depth", "Width"};

class OwnDataOrdination : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so", "constrord7.so", "princoords7.so"});
        modalAnswer = [this](QDialog& dialog) {
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            // Euclidean (Pythagorean), the fourth of the distance measures.
            if (auto* pcoa = dynamic_cast<TPCoASetupForm*>(&dialog))
                ControlOf<RadioGroup>(*pcoa, "DistanceRadioGroup")->setIndex(3);
            if (auto* random = dynamic_cast<TRandomNumbersForm*>(&dialog))
                ControlOf<QLineEdit>(*random, "RandomizationRunsEdit")->setText(QStringLiteral("19"));
            if (auto* pca = dynamic_cast<TPCASetupForm*>(&dialog)) {
                ControlOf<RadioGroup>(*pca, "CrossProductsRadioGroup")->setIndex(crossProducts);
                ControlOf<QCheckBox>(*pca, "RandomizationTestCheckBox")->setChecked(false);
            }
            if (auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog)) {
                graph->show();
                for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
                    QApplication::processEvents();
                graphActivated = graph->Model().Activated;
                graphPoints = tavrel::app::Session::current().points().sets[0].points;
                graph->close();
                return int(QDialog::Rejected);
            }
            dialog.accept();
            return dialog.result();
        };
    }
    void openMain(const char* file, const std::string& bytes) {
        fs::create_directories(userFiles());
        {
            std::ofstream out(userFiles() / file, std::ios::binary);
            out << bytes;
        }
        if (!form)
            start();
        form->ReOpenClick(app::MainSlot, QString::fromStdString((userFiles() / file).string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    }
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        form->UpdateMenus();
        ASSERT_TRUE(item->isEnabled()) << command;
        fakeUi.messages.clear();
        item->trigger();
        settle();
    }
    QString errors() const {
        QStringList out;
        for (const auto& m : fakeUi.messages)
            if (m.kind == platform::MsgKind::Error)
                out << m.text;
        return out.join('|');
    }
    std::string workText(const char* name) const {
        return fs::exists(work() / name) ? testsupport::readFileBytes(work() / name) : "";
    }

    int crossProducts = 1; // variance/covariance
    bool graphActivated = false;
    std::vector<graphs::TGraphRec> graphPoints;
};

// Covariance PCA and PCoA on Euclidean distances of the sites: the first
// axis follows the areas, and some twenty scores fall below -100,000, which
// the graph file's fixed fields cannot hold. Every score reaches the file
// in a form its readers take: the library's reader gives each site's
// scores, whose sum of squares is the site's squared distance from the mean
// site (both ordinations are a rotation of the centred data), and the graph
// window opened from the Graph menu plots every site at the scores of the
// file.
TEST_F(OwnDataOrdination, ScoresBeyondTheFixedFieldsReachTheGraphWindow) {
    std::vector<std::vector<double>> rows;
    std::array<double, Variables> mean{};
    for (int i = 1; i <= Sites; ++i) {
        const auto s = site(i);
        rows.emplace_back(s.begin(), s.end());
        for (int v = 0; v < Variables; ++v)
            mean[v] += s[v] / Sites;
    }
    openMain("Sites.qel", matrixFile(SiteColumns, rows));
    for (const char* command : {"PCA", "PCoA"}) {
        SCOPED_TRACE(command);
        fs::remove(work() / "GRAPHROW.GPH");
        graphActivated = false;
        graphPoints.clear();
        run(command);
        ASSERT_EQ(workText("TAVREL.ERR"), "");
        ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
        const std::string graphFile = workText("GRAPHROW.GPH");
        EXPECT_EQ(graphFile.find('*'), std::string::npos) << graphFile;

        // Read back as the libraries read graph files: six axes at most,
        // four of them holding the data.
        std::string title;
        std::int32_t n = Sites;
        std::vector<float> scores(static_cast<std::size_t>(Sites * 6));
        std::vector<std::string> names(Sites);
        std::int32_t status = 0;
        calc::READGRAPHPATH((work() / "GRAPHROW.GPH").string(), title, 6, n, scores.data(), names, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(n, Sites);
        int beyond = 0;
        for (int i = 0; i < Sites; ++i) {
            SCOPED_TRACE(names[static_cast<std::size_t>(i)]);
            double distance = 0.0, squares = 0.0;
            for (int v = 0; v < Variables; ++v)
                distance += (rows[i][v] - mean[v]) * (rows[i][v] - mean[v]);
            for (int k = 0; k < 6; ++k) {
                const double s = scores[static_cast<std::size_t>(i + k * Sites)];
                squares += s * s;
                beyond += s < -99999.99999 ? 1 : 0;
            }
            // Single-precision scores: a few parts in a million of the
            // largest.
            EXPECT_TRUE(testsupport::nearRel(squares, distance, 1e-5, 1e6));
        }
        EXPECT_GT(beyond, 5);

        // Graph > Graph Ordination plots them.
        form->UpdateMenus();
        QAction* graph = form->action(QStringLiteral("Graph2D"));
        ASSERT_TRUE(graph->isEnabled());
        graph->trigger();
        settle();
        EXPECT_TRUE(graphActivated) << errors().toStdString();
        EXPECT_TRUE(errors().isEmpty()) << errors().toStdString();
        ASSERT_EQ(graphPoints.size(), static_cast<std::size_t>(Sites));
        for (int i = 0; i < Sites; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(graphPoints[static_cast<std::size_t>(i)].Scores[k],
                                scores[static_cast<std::size_t>(i + k * Sites)])
                    << i << " " << k;
    }
}

// RDA of the sites on two predictors of their own: the eigenvalues, in
// the sites' squared units, are far beyond the report's fixed fields, and
// the report and the graph file keep every one of them as a number.
TEST_F(OwnDataOrdination, RdaOfLargeFiguresWritesEveryEigenvalueAndScore) {
    std::vector<std::vector<double>> rows, predictors;
    for (int i = 1; i <= Sites; ++i) {
        const auto s = site(i);
        rows.emplace_back(s.begin(), s.end());
        predictors.push_back({static_cast<double>(i % 7), static_cast<double>((i * i) % 11)});
    }
    openMain("Sites.qel", matrixFile(SiteColumns, rows));
    {
        std::ofstream out(userFiles() / "Slope.qel", std::ios::binary);
        out << matrixFile({"Slope", "Shade"}, predictors);
    }
    form->ReOpenClick(app::SecondSlot, QString::fromStdString((userFiles() / "Slope.qel").string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    run("RDA");
    ASSERT_EQ(workText("TAVREL.ERR"), "");
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
    const std::string report = workText("RESULT.TXT");
    const std::size_t at = report.find("\r\nEigenvalue ");
    ASSERT_NE(at, std::string::npos) << report;
    const std::string line = report.substr(at + 2, report.find("\r\n", at + 2) - at - 2);
    EXPECT_EQ(line.find('*'), std::string::npos) << line;
    // Two canonical axes: their eigenvalues are numbers of the order of the
    // areas' variance (some 10^10), the third column is zero.
    // Read by column, as the fields of the line are laid out: three of 9
    // columns after the 32 of the label.
    double eigenvalue[3] = {0, 0, 0};
    ASSERT_GE(line.size(), 32u + 27u) << line;
    for (int p = 0; p < 3; ++p) {
        std::string field = line.substr(32 + 9 * static_cast<std::size_t>(p), 9);
        field.erase(0, field.find_first_not_of(' '));
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), eigenvalue[p]);
        EXPECT_TRUE(ec == std::errc() && end == field.data() + field.size()) << line;
    }
    EXPECT_GT(eigenvalue[0], 1e6) << line;
    const std::string graphFile = workText("GRAPHROW.GPH");
    EXPECT_FALSE(graphFile.empty());
    EXPECT_EQ(graphFile.find('*'), std::string::npos) << graphFile;
}

// Data the run cannot use stop it with a message that names the reason:
// rows all alike or cells all zero leave no variance (PCA's covariance and
// non-centred forms, and PCoA, whose distances are then all 0), and a value
// beyond the range the calculations hold is named by its row and column, as
// nothing could be computed with it. No graph file is left.
TEST_F(OwnDataOrdination, DataWithoutVarianceOrBeyondRangeStopWithTheirReason) {
    std::vector<std::vector<double>> alike(8, {3.5, 120.0, 0.25});
    std::vector<std::vector<double>> zeros(8, {0.0, 0.0, 0.0});
    std::vector<std::vector<double>> huge{{1, 2, 3}, {4, 5, 1e300}, {7, 8, 9}, {2, 4, 6}};
    struct Case {
        const char* command;
        const char* file;
        std::vector<std::vector<double>> rows;
        int crossProducts;
        const char* says;
    };
    const Case cases[] = {
        {"PCA", "Alike.qel", alike, 1, "No variance in the data"},
        {"PCA", "Zeros.qel", zeros, 1, "No variance in the data"},
        {"PCA", "ZerosNoncentred.qel", zeros, 2, "No variance in the data"},
        {"PCA", "Huge.qel", huge, 1,
         "The value in row 2, column Depth is beyond the range of the calculations"},
        {"PCoA", "Alike.qel", alike, 1, "No variance in the data"},
        {"PCoA", "Zeros.qel", zeros, 1, "No variance in the data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.file);
        openMain(c.file, matrixFile({"Area", "Elevation", "Depth"}, c.rows));
        crossProducts = c.crossProducts;
        run(c.command);
        EXPECT_TRUE(errors().contains(QString::fromLatin1(c.says)))
            << errors().toStdString() << " / " << workText("TAVREL.ERR");
        EXPECT_FALSE(errors().contains(QStringLiteral("PRTOPT"))) << errors().toStdString();
        EXPECT_FALSE(fs::exists(work() / "GRAPHROW.GPH"));
    }
}

} // namespace
