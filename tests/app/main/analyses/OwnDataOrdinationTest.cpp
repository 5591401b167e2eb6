// PCA, PCoA and RDA from the main window's Ordination
// menu through the real libraries, as a user runs them on data of their
// own: figures far beyond the fixed fields of the graph file and the report
// reach them whole, and data a run cannot use stop it with a message that
// says why.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "Tolerance.h"

#include "DuneCounts.h"
#include "ScoreFileCheck.h"
#include "base/core/GraphFileReader.h"
#include "main/batch/TGleanForm.h"
#include "calc/FieldFormat.h"
#include "calc/GraphFile.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TPCASetupForm.h"
#include "options/TPCoASetupForm.h"
#include "options/TRandomNumbersForm.h"
#include "session/core/Session.h"
#include "tavrel/QelFormat.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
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

// The lines of a text, without their ends.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

// A token read whole as a number, as a reader of the report takes it.
bool number(const std::string& token, double& value) {
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size();
}

// The numbered rows that follow the first line starting with `heading`.
std::vector<std::vector<std::string>> rowsAfter(const std::string& report, const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    const auto lines = textLines(report);
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind(heading, 0) != 0)
        ++i;
    for (++i; i < lines.size(); ++i) {
        auto t = tokens(lines[i]);
        double k = 0;
        if (!t.empty() && number(t[0], k) && k == std::floor(k) && t[0].find('.') == std::string::npos) {
            rows.push_back(std::move(t));
            continue;
        }
        if (!rows.empty())
            break;
    }
    return rows;
}

// A report whose figures run together holds a token with two points
// ("100.0003497831424.000") or a minus sign inside it
// ("10126.45675-99317.11078"): the reader cannot tell where one ends.
std::string figuresRunTogether(const std::string& report) {
    for (const std::string& line : textLines(report))
        for (const std::string& t : tokens(line)) {
            if (t.find_first_not_of("0123456789.-+E") != std::string::npos ||
                t.find_first_of("0123456789") == std::string::npos)
                continue; // a word, a date, a reference, a rule
            const std::size_t minus = t.find('-', 1);
            if (std::count(t.begin(), t.end(), '.') > 1 ||
                (minus != std::string::npos && t[minus - 1] != 'E'))
                return line;
        }
    return {};
}

// A line with a field of asterisks in it: a run of asterisks on a line
// that is no banner (a title between two runs of asterisks); a single one
// marks a footnote.
std::string asteriskField(const std::string& text) {
    for (const std::string& line : textLines(text)) {
        const std::size_t first = line.find_first_not_of(' ');
        if (line.find("**") == std::string::npos || (line[first] == '*' && line.back() == '*'))
            continue;
        return line;
    }
    return {};
}

// The dune meadow counts scaled by `factor`, twenty sample units by thirty
// species.
// The dune counts times factor; firstCount, when given, replaces the first
// species' count in the first sample unit.
std::string duneFile(double factor, double firstCount = -1.0) {
    std::vector<std::string> species(testsupport::DuneSpeciesNames,
                                     testsupport::DuneSpeciesNames + testsupport::DuneSpecies);
    std::vector<std::vector<double>> rows;
    for (const auto& unit : testsupport::Dune) {
        rows.emplace_back();
        for (int count : unit)
            rows.back().push_back(count * factor);
    }
    if (firstCount >= 0.0)
        rows[0][0] = firstCount;
    return matrixFile(species, rows);
}

class OwnDataOrdination : public MainFormFixture {
  protected:
    // RDA from the menu, which must complete: its report.
    std::string completedRdaReport() {
        run("RDA");
        EXPECT_EQ(workText("TAVREL.ERR"), "");
        EXPECT_TRUE(errors().isEmpty()) << errors().toStdString();
        std::string report = workText("RESULT.TXT");
        EXPECT_EQ(report.find("Zero eigenvalue found"), std::string::npos) << report;
        return report;
    }
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so", "constrord7.so", "princoords7.so",
                                              "batchharvest7.so", "endpointord7.so"});
        modalAnswer = [this](QDialog& dialog) {
            // The errors window a matrix with format errors opens: its
            // list is kept and the matrix left as it is.
            if (auto* listed = qobject_cast<TMatrixErrorForm*>(&dialog)) {
                const QAbstractItemModel* list = ControlOf<QListView>(*listed, "MatrixErrorMemo")->model();
                for (int r = 0; r < list->rowCount(); ++r)
                    matrixErrors += list->data(list->index(r, 0)).toString() + QStringLiteral("\n");
                return int(QDialog::Rejected);
            }
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            // Euclidean (Pythagorean), the fourth of the distance measures,
            // unless the test chose another.
            if (auto* pcoa = dynamic_cast<TPCoASetupForm*>(&dialog)) {
                ControlOf<RadioGroup>(*pcoa, "DistanceRadioGroup")->setIndex(pcoaDistance);
                if (listAllAxes)
                    ControlOf<QCheckBox>(*pcoa, "ListStatisticsCheckBox")->setChecked(true);
            }
            if (auto* random = dynamic_cast<TRandomNumbersForm*>(&dialog))
                ControlOf<QLineEdit>(*random, "RandomizationRunsEdit")->setText(QStringLiteral("19"));
            if (auto* pca = dynamic_cast<TPCASetupForm*>(&dialog)) {
                ControlOf<RadioGroup>(*pca, "CrossProductsRadioGroup")->setIndex(crossProducts);
                ControlOf<QCheckBox>(*pca, "RandomizationTestCheckBox")->setChecked(randomize);
            }
            // File > Glean Batch Results: the runs of PCA in the file
            // browsed to.
            if (auto* glean = dynamic_cast<TGleanForm*>(&dialog)) {
                for (QAbstractButton* b : ControlOf<QButtonGroup>(*glean, "AnalysisRadioGroup")->buttons())
                    b->setChecked(b->text() == QLatin1String("PCA"));
                fakeUi.fileAnswers.push_back(QString::fromStdString(gleanFrom.string()));
                ControlOf<QPushButton>(*glean, "StatisticsFromBrowseBtn")->click();
                glean->accept();
                return glean->result();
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
    // The last run's GRAPHROW.GPH read as the libraries read graph files:
    // `axes` axes of its `rows` rows (six at the most), the scores axis by
    // axis; a file of another number of rows fails the test.
    void readGraphFile(int axes, int rows, std::vector<float>& scores,
                       std::vector<std::string>& names) const {
        std::string title;
        std::int32_t count = rows;
        scores.assign(static_cast<std::size_t>(rows * 6), 0.0f);
        names.assign(static_cast<std::size_t>(rows), std::string());
        std::int32_t status = 0;
        calc::READGRAPHPATH((work() / "GRAPHROW.GPH").string(), title, axes, count, scores.data(), names,
                            status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(count, rows);
    }
    // The sites in the main slot and two predictors of their own (Slope,
    // Shade) in the second.
    void openSitesAndTheirPredictors() {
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

    QString matrixErrors;     // the lines of the errors windows shown
    int crossProducts = 1;    // variance/covariance
    int pcoaDistance = 3;     // the index of the measure in the PCoA dialog's list
    bool randomize = false;   // PCA's randomization test, 19 runs
    bool listAllAxes = false; // PCoA's statistics for all axes
    fs::path gleanFrom;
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
        std::vector<float> scores;
        std::vector<std::string> names;
        ASSERT_NO_FATAL_FAILURE(readGraphFile(6, Sites, scores, names));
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
    openSitesAndTheirPredictors();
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
// non-centred forms, and PCoA, whose distances are then all 0, as they are
// but for rounding where a relative measure makes multiples of one row
// alike: Relative Sorensen, Relative Euclidean, Morisita-Horn). A value
// beyond the range the calculations hold, or no finite number at all (NaN,
// either infinity), is listed by the matrix window with its row and column
// when the matrix opens, and no analysis runs on it (the libraries' own
// refusal of such a cell, naming its row and column, is tested with them):
// the refusal is all the user is shown, though the failed run before left
// its error file. No graph file is left.
TEST_F(OwnDataOrdination, DataWithoutVarianceOrBeyondRangeStopWithTheirReason) {
    std::vector<std::vector<double>> alike(8, {3.5, 120.0, 0.25});
    std::vector<std::vector<double>> zeros(8, {0.0, 0.0, 0.0});
    const auto withValue = [](double v) {
        return std::vector<std::vector<double>>{{1, 2, 3}, {4, 5, v}, {7, 8, 9}, {2, 4, 6}};
    };
    const auto huge = withValue(1e300);
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> multiples;
    for (const double k : {1.0, 2.0, 3.0, 1.0 / 3.0, 1.0 / 7.0, 10.0})
        multiples.push_back({k, 2 * k, 3 * k});
    struct Case {
        const char* command;
        const char* file;
        std::vector<std::vector<double>> rows;
        int crossProducts;
        const char* says;
        int distance = 3; // Euclidean
    };
    const Case cases[] = {
        {"PCA", "Alike.qel", alike, 1, "No variance in the data"},
        {"PCA", "Zeros.qel", zeros, 1, "No variance in the data"},
        {"PCA", "ZerosNoncentred.qel", zeros, 2, "No variance in the data"},
        {"PCA", "Huge.qel", huge, 1, "Huge.qel has data errors that must be resolved before any analysis."},
        {"PCA", "NaN.qel", withValue(std::numeric_limits<double>::quiet_NaN()), 1,
         "NaN.qel has data errors that must be resolved before any analysis."},
        {"PCoA", "Inf.qel", withValue(inf), 1,
         "Inf.qel has data errors that must be resolved before any analysis."},
        {"PCA", "MinusInf.qel", withValue(-inf), 1,
         "MinusInf.qel has data errors that must be resolved before any analysis."},
        {"PCoA", "Alike.qel", alike, 1, "No variance in the data"},
        {"PCoA", "Zeros.qel", zeros, 1, "No variance in the data"},
        {"PCoA", "Multiples.qel", multiples, 1, "No variance in the data", 1},
        {"PCoA", "Multiples.qel", multiples, 1, "No variance in the data", 4},
        {"PCoA", "Multiples.qel", multiples, 1, "No variance in the data", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.file + " measure " + std::to_string(c.distance + 1));
        matrixErrors.clear();
        openMain(c.file, matrixFile({"Area", "Elevation", "Depth"}, c.rows));
        // The matrix window lists the cell the run refuses, by its row
        // and column names.
        const std::string says = c.says;
        const bool badValue = says.find("data errors") != std::string::npos;
        if (badValue) {
            const QString cause = std::string(c.file) == "Huge.qel"
                                      ? QStringLiteral("Beyond the range of the calculations")
                                      : QStringLiteral("INF (division by zero)");
            EXPECT_TRUE(matrixErrors.contains(
                QRegularExpression(QStringLiteral("P02 +Depth .*") + QRegularExpression::escape(cause))))
                << matrixErrors.toStdString();
        } else {
            EXPECT_TRUE(matrixErrors.isEmpty()) << matrixErrors.toStdString();
        }
        crossProducts = c.crossProducts;
        pcoaDistance = c.distance;
        fs::remove(work() / "RESULT.TXT");
        if (badValue) {
            // The failed run before left its error file, which is no part
            // of a command refused before it starts a library.
            EXPECT_NE(workText("TAVREL.ERR").find("No variance"), std::string::npos);
            fakeUi.buttonAnswers.push_back(platform::No); // the repair is not wanted now
        }
        run(c.command);
        fakeUi.buttonAnswers.clear();
        EXPECT_TRUE(errors().contains(QString::fromLatin1(c.says)))
            << errors().toStdString() << " / " << workText("TAVREL.ERR");
        if (badValue) {
            EXPECT_EQ(fakeUi.messages.size(), 1u) << errors().toStdString();
            EXPECT_FALSE(errors().contains(QStringLiteral("No variance"))) << errors().toStdString();
        }
        EXPECT_FALSE(errors().contains(QStringLiteral("PRTOPT"))) << errors().toStdString();
        EXPECT_FALSE(fs::exists(work() / "GRAPHROW.GPH"));
        EXPECT_EQ(workText("RESULT.TXT").find("% of total"), std::string::npos) << workText("RESULT.TXT");
    }
}

// Covariance PCA of six sites whose X spans ±100,000 and whose Y spans
// ±1,000, worked by hand: X and Y are centred and uncorrelated, so the
// eigenvalues are their variances, 27.2e9 / 5 = 5.44e9 and 4e6 / 5 = 8e5,
// the axes are X and Y themselves (scores ±X, ±Y), axis 1 holds
// 5.44e9 / (5.44e9 + 8e5) = 99.98530 % of the variance, and the broken
// stick gives 3/4 and 1/4 of the total. Every figure of the eigenvalue and
// score tables stands apart from the next, and File > Glean Batch Results
// reads the eigenvalue and % of variance of axis 1 from the report.
TEST_F(OwnDataOrdination, WideFiguresStandApartAndAreGleaned) {
    const std::vector<std::vector<double>> rows{{1e5, 1000},   {-1e5, 1000}, {6e4, -1000},
                                                {-6e4, -1000}, {0, 0},       {0, 0}};
    openMain("Six.qel", matrixFile({"X", "Y"}, rows));
    run("PCA");
    ASSERT_EQ(workText("TAVREL.ERR"), "");
    const std::string report = workText("RESULT.TXT");
    EXPECT_EQ(figuresRunTogether(report), "");
    const double total = 5.44e9 + 8e5;
    const auto eigen = rowsAfter(report, "AXIS    Eigenvalue   % of Variance");
    ASSERT_EQ(eigen.size(), 2u) << report;
    const double expected[2][4] = {{5.44e9, 100 * 5.44e9 / total, 100 * 5.44e9 / total, 0.75 * total},
                                   {8e5, 100 * 8e5 / total, 100.0, 0.25 * total}};
    for (std::size_t k = 0; k < 2; ++k) {
        ASSERT_EQ(eigen[k].size(), 5u) << report;
        for (std::size_t c = 0; c < 4; ++c) {
            double v = 0;
            ASSERT_TRUE(number(eigen[k][c + 1], v)) << eigen[k][c + 1];
            // The fields keep three decimals, or seven digits where the
            // figure is wide.
            EXPECT_NEAR(v, expected[k][c], std::max(5e-4, 1e-6 * expected[k][c])) << k << " " << c;
        }
    }
    const auto scores = rowsAfter(report, "COORDINATES (SCORES) OF");
    ASSERT_EQ(scores.size(), rows.size()) << report;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_GE(scores[i].size(), 4u) << report;
        for (std::size_t a = 0; a < 2; ++a) {
            double v = 0;
            ASSERT_TRUE(number(scores[i][2 + a], v)) << scores[i][2 + a];
            EXPECT_NEAR(std::fabs(v), std::fabs(rows[i][a]), 1e-6 * 1e5) << i << " " << a;
        }
    }

    gleanFrom = userFiles() / "Six PCA.txt";
    fs::copy_file(work() / "RESULT.TXT", gleanFrom, fs::copy_options::overwrite_existing);
    run("GleanBatchResults");
    ASSERT_EQ(workText("TAVREL.ERR"), "");
    const auto table = textLines(workText("RESULT.TXT"));
    std::size_t head = 0;
    while (head < table.size() && table[head].find("Eigenvalue 1") == std::string::npos)
        ++head;
    ASSERT_LT(head + 2, table.size()) << workText("RESULT.TXT") << errors().toStdString();
    // The columns are right-aligned under their names.
    const std::string& row = table[head + 2];
    auto under = [&](const std::string& name) {
        const std::size_t end = table[head].find(name) + name.size();
        std::size_t b = end;
        while (b > 0 && row[b - 1] != ' ')
            --b;
        double v = 0;
        EXPECT_TRUE(number(row.substr(b, end - b), v)) << name << ": " << row;
        return v;
    };
    EXPECT_NEAR(under("Eigenvalue 1"), 5.44e9, 1e-6 * 5.44e9);
    EXPECT_NEAR(under("% Var 1"), 100 * 5.44e9 / total, 5e-4);
    EXPECT_NEAR(under("Eigenvalue 2"), 8e5, 5e-4);
}

// The thickness of the A1 horizon of the dune meadows (R's vegan, dune.env$A1).
constexpr double DuneA1[testsupport::DuneUnits] = {2.8, 3.5, 4.3, 4.2, 6.3,  4.3, 2.8, 4.2, 3.7, 3.3,
                                                   3.5, 5.8, 6.0, 9.3, 11.5, 5.7, 4.0, 4.6, 3.7, 3.5};
// The share of the variance of the counts that A1 explains, from R:
//   library(vegan); data(dune); data(dune.env)
//   r <- rda(dune ~ A1, dune.env); 100 * r$CCA$eig / r$tot.chi
constexpr double DuneA1Percent = 9.646233074;

// A1 and moisture (the class numbers 1 to 5 of dune.env) of the dune meadows.
std::string duneA1AndMoistureFile() {
    const double moisture[testsupport::DuneUnits] = {1, 1, 2, 2, 1, 1, 1, 5, 4, 2,
                                                     1, 4, 5, 5, 5, 5, 2, 1, 5, 5};
    std::vector<std::vector<double>> predictors;
    for (int i = 0; i < testsupport::DuneUnits; ++i)
        predictors.push_back({DuneA1[i], moisture[i]});
    return matrixFile({"A1", "Moisture"}, predictors);
}

// RDA of the dune counts in units of 1e-5 on A1: an axis whose eigenvalue
// is some 1e-11 in those units is no empty axis; the run explains the
// share of the variance that the counts give.
TEST_F(OwnDataOrdination, RdaOfCountsInSmallUnitsRuns) {
    openMain("DuneSmall.qel", duneFile(1e-5));
    {
        std::vector<std::vector<double>> a1;
        for (const double v : DuneA1)
            a1.push_back({v});
        std::ofstream out(userFiles() / "A1.qel", std::ios::binary);
        out << matrixFile({"A1"}, a1);
    }
    form->ReOpenClick(app::SecondSlot, QString::fromStdString((userFiles() / "A1.qel").string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    const std::string report = completedRdaReport();
    const std::size_t at = report.find("\r\n     % of variance explained    ");
    ASSERT_NE(at, std::string::npos) << report;
    const auto t = tokens(report.substr(at + 2 + 32, 9));
    ASSERT_EQ(t.size(), 1u) << report.substr(at + 2, 80);
    double percent = 0;
    ASSERT_TRUE(number(t[0], percent)) << t[0];
    EXPECT_NEAR(percent, DuneA1Percent, 0.05);
    EXPECT_FALSE(workText("GRAPHROW.GPH").empty());
}

// The sites' PCA, PCoA and RDA reports: figures of some 10^5 to 10^10
// stand apart in every table.
TEST_F(OwnDataOrdination, LargeFiguresNeverRunTogether) {
    openSitesAndTheirPredictors();
    for (const char* command : {"PCA", "PCoA", "RDA"}) {
        SCOPED_TRACE(command);
        run(command);
        ASSERT_EQ(workText("TAVREL.ERR"), "");
        const std::string report = workText("RESULT.TXT");
        EXPECT_EQ(figuresRunTogether(report), "");
        EXPECT_EQ(asteriskField(report), "");
    }
}

// prcomp(dune * 1e-6): the eigenvalues and the scores of the first three
// axes, from R:
//   d <- read.csv("dune.csv", row.names = 1); p <- prcomp(as.matrix(d) * 1e-6)
//   p$sdev[1:3]^2; p$x[, 1:3]
// PCoA of the Euclidean distances gives the same scores (up to the sign of
// an axis).
constexpr double DuneMicroEigenvalues[3] = {2.4795319e-11, 1.8146621e-11, 7.6291349e-12};
constexpr double DuneMicroScores[testsupport::DuneUnits][3] = {
    {2.9411188e-06, 5.0632318e-07, 4.9658560e-06},    {5.6461022e-06, 3.6117171e-06, 1.6883497e-06},
    {1.5107692e-06, 6.9972886e-06, 1.7702896e-06},    {-1.6458457e-07, 6.0093478e-06, 2.4252259e-06},
    {5.5763588e-06, -8.5159922e-07, -3.0327189e-06},  {6.7771870e-06, -3.1723262e-06, -2.1900205e-06},
    {6.1536604e-06, -9.4572814e-07, -4.1889592e-07},  {-3.0544707e-06, 3.2024888e-06, 1.7613791e-06},
    {-3.1033463e-08, 4.8661180e-06, -8.8760449e-07},  {6.5724649e-06, -1.4506346e-06, 1.3439252e-06},
    {3.5738473e-06, -3.5479291e-06, 2.7043664e-06},   {-3.4953122e-06, 4.2869931e-06, -6.1900675e-06},
    {-2.4008313e-06, 6.4127061e-06, -4.2134592e-06},  {-5.1164448e-06, -2.8696559e-06, 1.0372468e-06},
    {-6.4756956e-06, -3.3070761e-06, 1.3845230e-06},  {-9.7781619e-06, 6.1122697e-07, 1.3406658e-06},
    {-1.6016265e-07, -5.0742108e-06, -1.7395010e-06}, {9.2463501e-07, -5.0383562e-06, 3.1386667e-07},
    {-9.6440233e-07, -6.4317365e-06, -3.7826226e-06}, {-8.0350440e-06, -3.8149570e-06, 1.7191960e-06}};

// The dune counts as concentrations in mol/L (× 10^-6): covariance PCA and
// PCoA on Euclidean distances write scores of some 10^-6 into GRAPHROW.GPH
// with their digits, which the libraries' reader and the graph window
// opened from the Graph menu read as R gives them; the eigenvalue table
// shows eigenvalues of 10^-11 with theirs.
TEST_F(OwnDataOrdination, SmallScoresKeepTheirDigits) {
    openMain("DuneMicro.qel", duneFile(1e-6));
    for (const char* command : {"PCA", "PCoA"}) {
        SCOPED_TRACE(command);
        graphPoints.clear();
        run(command);
        ASSERT_EQ(workText("TAVREL.ERR"), "");
        ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
        const int n = testsupport::DuneUnits;
        std::vector<float> scores;
        std::vector<std::string> names;
        ASSERT_NO_FATAL_FAILURE(readGraphFile(3, n, scores, names));

        form->UpdateMenus();
        form->action(QStringLiteral("Graph2D"))->trigger();
        settle();
        ASSERT_EQ(graphPoints.size(), static_cast<std::size_t>(n)) << errors().toStdString();
        for (int a = 0; a < 3; ++a) {
            double dot = 0, largest = 0;
            for (int i = 0; i < n; ++i) {
                dot += scores[static_cast<std::size_t>(i + a * n)] * DuneMicroScores[i][a];
                largest = std::max(largest, std::fabs(DuneMicroScores[i][a]));
            }
            const double sign = dot < 0 ? -1.0 : 1.0;
            for (int i = 0; i < n; ++i) {
                SCOPED_TRACE(std::to_string(i + 1) + " axis " + std::to_string(a + 1));
                const double r = sign * DuneMicroScores[i][a];
                EXPECT_NEAR(scores[static_cast<std::size_t>(i + a * n)], r, 1e-5 * largest);
                EXPECT_NEAR(graphPoints[static_cast<std::size_t>(i)].Scores[a], r, 1e-5 * largest);
            }
        }
        if (std::string(command) == "PCA") {
            const auto eigen = rowsAfter(workText("RESULT.TXT"), "AXIS    Eigenvalue   % of Variance");
            ASSERT_GE(eigen.size(), 3u) << workText("RESULT.TXT");
            for (std::size_t k = 0; k < 3; ++k) {
                double v = 0;
                ASSERT_TRUE(number(eigen[k][1], v)) << eigen[k][1];
                EXPECT_NEAR(v, DuneMicroEigenvalues[k], 1e-5 * DuneMicroEigenvalues[k]) << eigen[k][1];
            }
        }
    }
}

// The scores a report lists for each row after its name, read as a reader
// of the report takes them.
std::map<std::string, std::string> scoresAfterNames(const std::string& report, const std::string& heading) {
    std::map<std::string, std::string> out;
    const auto lines = textLines(report);
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find(heading) == std::string::npos)
        ++i;
    for (i += 3; i < lines.size() && !lines[i].empty(); ++i) {
        const auto t = tokens(lines[i]);
        for (std::size_t k = 0; k + 2 < t.size(); k += 3)
            out[t[k + 1]] = t[k + 2];
    }
    return out;
}

// Polar ordination (Euclidean) of the dune counts in square metres
// (× 1000): the first axis spans some 15,000, wider than the report's
// score field, and the report lists every row's score as GRAPHROW.GPH
// holds it.
TEST_F(OwnDataOrdination, PolarScoresOfWideFiguresAreListed) {
    openMain("DuneThousands.qel", duneFile(1000));
    tavrel::app::Session::current().options().BcordOptions.BcordDistance = 3; // Euclidean
    run("BrayCurtis");
    ASSERT_EQ(workText("TAVREL.ERR"), "");
    const std::string report = workText("RESULT.TXT");
    EXPECT_EQ(asteriskField(report), "");
    const auto listed = scoresAfterNames(report, "Ordination scores on axis 1");
    const int n = testsupport::DuneUnits;
    std::vector<float> scores;
    std::vector<std::string> names;
    ASSERT_NO_FATAL_FAILURE(readGraphFile(1, n, scores, names));
    double widest = 0;
    for (int i = 0; i < n; ++i) {
        const std::string name(calc::fmt::trimRight(names[static_cast<std::size_t>(i)]));
        SCOPED_TRACE(name);
        ASSERT_TRUE(listed.count(name)) << report;
        double v = 0;
        ASSERT_TRUE(number(listed.at(name), v)) << listed.at(name);
        // Three decimals, or one where the figure is wide.
        EXPECT_NEAR(v, scores[static_cast<std::size_t>(i)], 0.05 + 1e-6 * std::fabs(v));
        widest = std::max(widest, std::fabs(v));
    }
    EXPECT_GT(widest, 9999.9995);
}

// PCA with the species as biplot arrows: the inflation factor that
// stretches the unit-length eigenvectors to the scores grows with the
// scores, so for the dune counts × 10^11 it is 10^11 times that of the
// counts themselves, far wider than its field, and the report says it.
TEST_F(OwnDataOrdination, InflationFactorOfWideScoresIsWritten) {
    double factor[2] = {0, 0};
    const double scale[2] = {1.0, 1e11};
    for (int s = 0; s < 2; ++s) {
        openMain(s == 0 ? "Dune.qel" : "DuneHuge.qel", duneFile(scale[s]));
        tavrel::app::Session::current().options().PcaOptions.PCAGraphCol = 1; // biplot
        run("PCA");
        ASSERT_EQ(workText("TAVREL.ERR"), "");
        const std::string report = workText("RESULT.TXT");
        const std::size_t at = report.find(" = inflation factor for biplot scores");
        ASSERT_NE(at, std::string::npos) << report;
        const std::size_t from = report.rfind("\r\n", at) + 2;
        const auto t = tokens(report.substr(from, at - from));
        ASSERT_EQ(t.size(), 1u) << report.substr(from, at - from);
        ASSERT_TRUE(number(t[0], factor[s])) << t[0];
    }
    // The factor of the counts has four digits or so in its field.
    EXPECT_NEAR(factor[1], factor[0] * 1e11, 1e-3 * factor[0] * 1e11) << factor[0] << " " << factor[1];
}

// Covariance PCA of the sites with a randomization test: shuffling the
// columns keeps each one's variance, so the eigenvalues of every run sum
// to the trace and the first of them is a quarter of it at least (some
// 3e9, as the areas' variance is some 1.3e10). The table's minimum,
// average and maximum are of the runs' eigenvalues: the minimum of the
// first axis is no fixed start of 1e7, and every row runs minimum <=
// average <= maximum.
TEST_F(OwnDataOrdination, RandomizationExtremesAreOfTheEigenvaluesFound) {
    std::vector<std::vector<double>> rows;
    for (int i = 1; i <= Sites; ++i) {
        const auto s = site(i);
        rows.emplace_back(s.begin(), s.end());
    }
    openMain("Sites.qel", matrixFile(SiteColumns, rows));
    randomize = true;
    run("PCA");
    ASSERT_EQ(workText("TAVREL.ERR"), "");
    const std::string report = workText("RESULT.TXT");
    const auto eigen = rowsAfter(report, "AXIS    Eigenvalue   % of Variance");
    ASSERT_EQ(eigen.size(), static_cast<std::size_t>(Variables)) << report;
    double trace = 0;
    for (const auto& row : eigen) {
        double v = 0;
        ASSERT_TRUE(number(row[1], v)) << row[1];
        trace += v;
    }
    const auto table = rowsAfter(report, "Axis  real data      Minimum");
    ASSERT_EQ(table.size(), static_cast<std::size_t>(Variables)) << report;
    for (std::size_t k = 0; k < table.size(); ++k) {
        ASSERT_EQ(table[k].size(), 7u) << report;
        double minimum = 0, average = 0, maximum = 0;
        ASSERT_TRUE(number(table[k][2], minimum) && number(table[k][3], average) &&
                    number(table[k][4], maximum))
            << report;
        EXPECT_LE(minimum, average * (1 + 1e-5)) << k;
        EXPECT_LE(average, maximum * (1 + 1e-5)) << k;
        if (k == 0) {
            EXPECT_GE(minimum, trace / Variables * (1 - 1e-5)) << report;
        }
    }
}

// The score files of PCA and PCoA (Euclidean) of the dune counts scaled to
// figures of some 10^-6 and some 10^4: GRAPHROW.GPH reads alike by its
// columns and by blanks (no figure touches the one before), and every
// figure other than zero keeps three significant digits.
TEST_F(OwnDataOrdination, ScoreFilesReadAlikeByColumnsAndByBlanks) {
    for (const double scale : {1e-6, 12000.0}) {
        openMain(scale < 1 ? "DuneMicro.qel" : "DuneMetres.qel", duneFile(scale));
        for (const char* command : {"PCA", "PCoA"}) {
            SCOPED_TRACE(std::string(command) + " " + std::to_string(scale));
            run(command);
            ASSERT_EQ(workText("TAVREL.ERR"), "");
            const std::string graphFile = workText("GRAPHROW.GPH");
            ASSERT_FALSE(graphFile.empty());
            EXPECT_EQ(testsupport::scoreLineReadTwoWays(graphFile), "") << graphFile;
            // The program's own reader takes the same figures.
            std::vector<float> scores;
            std::vector<std::string> names;
            ASSERT_NO_FATAL_FAILURE(readGraphFile(3, testsupport::DuneUnits, scores, names));
            const auto lines = textLines(graphFile);
            for (int i = 0; i < testsupport::DuneUnits; ++i) {
                const auto t = tokens(lines[static_cast<std::size_t>(i) + 2]);
                ASSERT_GE(t.size(), 4u) << lines[static_cast<std::size_t>(i) + 2];
                for (int a = 0; a < 3; ++a)
                    EXPECT_EQ(std::strtof(t[static_cast<std::size_t>(a) + 1].c_str(), nullptr),
                              scores[static_cast<std::size_t>(i + a * testsupport::DuneUnits)]);
            }
        }
    }
}

// Where a column of a score table holds a figure in fixed form and a
// non-zero one in exponent form ("1.1543" above "-.804597E-04"): the
// lines of its table that show it, "" when every column keeps one form. A
// table is a run of lines of an item's name (after its number, if any) and
// as many figures.
std::string mixedScoreColumn(const std::string& text) {
    std::vector<std::vector<std::string>> table;
    std::string found;
    const auto tableEnds = [&] {
        for (std::size_t c = 0; table.size() >= 2 && c < table[0].size(); ++c) {
            std::string fixed, exponent;
            for (const auto& row : table) {
                double v = 0;
                if (number(row[c], v) && v != 0)
                    (row[c].find_first_of("Ee") == std::string::npos ? fixed : exponent) = row[c];
            }
            if (!fixed.empty() && !exponent.empty())
                found += "'" + fixed + "' beside '" + exponent + "'\n";
        }
        table.clear();
    };
    for (const std::string& line : textLines(text)) {
        auto t = tokens(line);
        double v = 0;
        if (!t.empty() && t[0].find_first_not_of("0123456789") == std::string::npos)
            t.erase(t.begin());
        std::vector<std::string> figures(t.size() > 1 ? t.begin() + 1 : t.end(), t.end());
        const bool row = t.size() >= 3 && !number(t[0], v) &&
                         std::all_of(figures.begin(), figures.end(), [&](const std::string& f) {
                             return number(f, v) && f.find('.') != std::string::npos;
                         });
        if (!row || (!table.empty() && table[0].size() != figures.size()))
            tableEnds();
        if (row)
            table.push_back(figures);
    }
    tableEnds();
    return found;
}

// PCA and PCoA of the dune counts from the Analysis menu: every column of
// the reports' score tables and of the score files keeps one form (the
// sixth PCA axis, whose scores run from 1.15 down to 8.0E-05, is in
// exponent form all the way down).
TEST_F(OwnDataOrdination, EachColumnOfAScoreTableKeepsOneForm) {
    openMain("Dune.qel", duneFile(1.0));
    for (const char* command : {"PCA", "PCoA"}) {
        SCOPED_TRACE(command);
        run(command);
        ASSERT_EQ(workText("TAVREL.ERR"), "");
        for (const char* file : {"RESULT.TXT", "GRAPHROW.GPH"}) {
            const std::string text = workText(file);
            ASSERT_FALSE(text.empty()) << file;
            EXPECT_EQ(mixedScoreColumn(text), "") << file;
        }
    }
}

// PCoA of Euclidean distances of the dune counts × 12000: the eigenvalues
// and the trace are of distances held in single precision, and the report
// gives them with seven significant digits, which agree with R's:
//   d <- read.csv("dune.csv", row.names = 1)
//   e <- cmdscale(dist(as.matrix(d) * 12000), k = 3, eig = TRUE)$eig
//   e[1:3]   # 67839993963.7326 49649154216.2488 20873313135.7874
//   sum(e)   # 230162400000
// (where sixteen digits were printed before, 67839993488.46735).
TEST_F(OwnDataOrdination, PcoaEigenvaluesShowTheDigitsTheyHold) {
    openMain("DuneMetres.qel", duneFile(12000));
    run("PCoA");
    ASSERT_EQ(workText("TAVREL.ERR"), "");
    const std::string report = workText("RESULT.TXT");
    const double fromR[3] = {67839993963.7326, 49649154216.2488, 20873313135.7874};
    const auto eigen = rowsAfter(report, "AXIS        Eigenvalue");
    ASSERT_GE(eigen.size(), 3u) << report;
    for (std::size_t k = 0; k < 3; ++k) {
        double v = 0;
        ASSERT_TRUE(number(eigen[k][1], v)) << eigen[k][1];
        EXPECT_TRUE(testsupport::nearRel(v, fromR[k], 1e-6)) << eigen[k][1];
        EXPECT_LE(testsupport::significantDigits(eigen[k][1]), 7) << eigen[k][1];
    }
    const std::string label = "Sum of all eigenvalues (trace of the centered matrix):";
    const std::size_t at = report.find(label);
    ASSERT_NE(at, std::string::npos) << report;
    const auto t = tokens(report.substr(at + label.size(), report.find("\r\n", at) - at - label.size()));
    ASSERT_EQ(t.size(), 1u);
    double trace = 0;
    ASSERT_TRUE(number(t[0], trace)) << t[0];
    EXPECT_TRUE(testsupport::nearRel(trace, 230162400000.0, 1e-6)) << t[0];
    EXPECT_LE(testsupport::significantDigits(t[0]), 7) << t[0];
}

// PCoA (Euclidean) of the dune counts × 10^-6 with the statistics of all
// axes: R gives nineteen positive eigenvalues and one of -3.9e-27, a zero
// within the rounding of the largest (4.7e-10). The list of all axes, the
// count and the sums agree: no eigenvalue listed as negative where the
// count says none, and a sum of no negative eigenvalues of zero.
TEST_F(OwnDataOrdination, CountsOfEigenvaluesAgreeWithTheirList) {
    openMain("DuneMicro.qel", duneFile(1e-6));
    listAllAxes = true;
    run("PCoA");
    ASSERT_EQ(workText("TAVREL.ERR"), "");
    const std::string report = workText("RESULT.TXT");
    const auto eigen = rowsAfter(report, "AXIS        Eigenvalue");
    ASSERT_EQ(eigen.size(), static_cast<std::size_t>(testsupport::DuneUnits)) << report;
    int listedNegative = 0, listedPositive = 0;
    for (const auto& row : eigen) {
        double v = 0;
        ASSERT_TRUE(number(row[1], v)) << row[1];
        listedNegative += v < 0 ? 1 : 0;
        listedPositive += v > 0 ? 1 : 0;
    }
    const auto after = [&](const std::string& label) {
        const std::size_t at = report.find(label);
        EXPECT_NE(at, std::string::npos) << label;
        const auto t = tokens(report.substr(at + label.size(), report.find("\r\n", at) - at - label.size()));
        double v = -1;
        EXPECT_TRUE(t.size() == 1 && number(t[0], v)) << label;
        return v;
    };
    EXPECT_EQ(after("Number of negative eigenvalues:"), listedNegative) << report;
    EXPECT_EQ(after("Number of positive eigenvalues:"), listedPositive) << report;
    EXPECT_EQ(listedPositive, 19) << report;
    EXPECT_EQ(after("Sum of negative eigenvalues:"), 0.0) << report;
}

} // namespace

// The dune counts have more species (30) than sample units (20), the shape
// of wide community tables: from the Ordination menu, covariance PCA with
// its randomization test and RDA on A1 and moisture give R's eigenvalues
// (R 4: prcomp(dune)$sdev^2; vegan 2.6-4: rda(dune ~ A1 + moisture) with
// moisture the class numbers 1 to 5 of dune.env, CCA$eig).
TEST_F(OwnDataOrdination, WideTableGivesRsEigenvalues) {
    const double pca[6] = {24.795319431, 18.146620693, 7.629134918, 7.152772028, 5.695026833, 4.333306546};
    const double rda[2] = {19.30544060766, 2.37372857819};
    openMain("Dune.qel", duneFile(1.0));
    randomize = true;
    run("PCA");
    ASSERT_EQ(workText("TAVREL.ERR"), "");
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
    std::string report = workText("RESULT.TXT");
    const auto eigen = rowsAfter(report, "AXIS    Eigenvalue   % of Variance");
    ASSERT_EQ(eigen.size(), 10u) << report;
    for (int k = 0; k < 6; ++k) {
        double v = 0;
        ASSERT_TRUE(number(eigen[static_cast<std::size_t>(k)][1], v)) << report;
        EXPECT_NEAR(v, pca[k], 5e-4) << "axis " << k + 1;
    }
    EXPECT_EQ(rowsAfter(report, "Axis  real data      Minimum").size(), 10u) << report;

    std::ofstream(userFiles() / "DuneEnv.qel", std::ios::binary) << duneA1AndMoistureFile();
    form->ReOpenClick(app::SecondSlot, QString::fromStdString((userFiles() / "DuneEnv.qel").string()));
    settle();
    run("RDA");
    ASSERT_EQ(workText("TAVREL.ERR"), "");
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
    report = workText("RESULT.TXT");
    const std::size_t at = report.find("\r\nEigenvalue ");
    ASSERT_NE(at, std::string::npos) << report;
    const auto t = tokens(report.substr(at + 2 + 32, 18));
    ASSERT_EQ(t.size(), 2u) << report.substr(at + 2, 80);
    for (int p = 0; p < 2; ++p) {
        double v = 0;
        ASSERT_TRUE(number(t[static_cast<std::size_t>(p)], v)) << t[static_cast<std::size_t>(p)];
        EXPECT_NEAR(v, rda[p], 5e-4) << "axis " << p + 1;
    }
}

namespace {

// One count of a billion (Achillea in the first meadow) among the dune
// counts, RDA on A1 and moisture from the Ordination menu: the run
// completes with R's figures (vegan 2.6-4, rda(Y ~ A1 + Moisture) with
// Y[1, 1] <- 1e9: 7.527238 % of the total variance explained; the second
// axis, 3.962799, from svd of the centred fitted(lm(Y ~ A1 + Moisture))).
TEST_F(OwnDataOrdination, RdaWithACountOfABillionRuns) {
    openMain("DuneBillion.qel", duneFile(1.0, 1e9));
    std::ofstream(userFiles() / "DuneEnv.qel", std::ios::binary) << duneA1AndMoistureFile();
    form->ReOpenClick(app::SecondSlot, QString::fromStdString((userFiles() / "DuneEnv.qel").string()));
    settle();
    const std::string report = completedRdaReport();
    const std::size_t at = report.find("\r\nEigenvalue ");
    ASSERT_NE(at, std::string::npos) << report;
    const auto t = tokens(report.substr(at + 2 + 32, 18));
    ASSERT_EQ(t.size(), 2u) << report.substr(at + 2, 80);
    double second = 0;
    ASSERT_TRUE(number(t[1], second)) << t[1];
    EXPECT_NEAR(second, 3.962799339, 6e-4);
    const std::string label = " = unadjusted percentage of variance in main matrix explained by predictors";
    const std::size_t line = report.find(label);
    ASSERT_NE(line, std::string::npos) << report;
    const std::size_t start = report.rfind('\n', line) + 1;
    const auto p = tokens(report.substr(start, line - start));
    ASSERT_EQ(p.size(), 1u) << report.substr(start, line - start);
    double percent = 0;
    ASSERT_TRUE(number(p[0], percent)) << p[0];
    EXPECT_NEAR(percent, 7.527238037, 1.5e-6);
}

} // namespace
