// Shuffle Data, Write Distance Matrix and Matrix To Graph from the main
// window's menus on the example community, through the program folder's
// own libraries: no error file, and the files they leave read back.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "main/runner/TAskUseTempForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "modify/TShuffleForm.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TMatrixToGraphForm.h"
#include "options/TWriteDistanceMatrixSetupForm.h"

#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"

#include "DuneCounts.h"
#include "ScoreFileCheck.h"
#include "TempDir.h"
#include "Tolerance.h"
#include "tavrel/QelFormat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cmath>
#include <sstream>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class OwnModuleRuns : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"permutedata7.so", "distwriter7.so", "gridtoplot7.so"});
        for (const char* example : {"Community.qel", "Traits.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / example, userFiles() / example);
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        modalAnswer = [this](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            if (auto* offer = dynamic_cast<TAskUseTempForm*>(&dialog)) {
                question = ControlOf<QLabel>(*offer, "Label1")->text();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* matrix = qobject_cast<app::TMatrixForm*>(w); matrix && matrix->isVisible())
                        previews.push_back(matrix->windowTitle());
                return 1;
            }
            if (auto* setup = dynamic_cast<TWriteDistanceMatrixSetupForm*>(&dialog)) {
                ControlOf<RadioGroup>(*setup, "WriteToRadioGroup")->setIndex(writeTo);
                setup->ControlClick();
                if (setup->MatrixSlot() == app::TraitsSlot) {
                    ControlOf<RadioGroup>(*setup, "DistanceRadioGroup")
                        ->setIndex(9); // Gower: the traits are partly categorical
                    ControlOf<QCheckBox>(*setup, "TraitWeightCheckBox")->setChecked(true);
                    ControlOf<FileChoice>(*setup, "TraitWeights")->Pick(weights);
                } else {
                    ControlOf<RadioGroup>(*setup, "DistanceRadioGroup")->setIndex(measure);
                }
                if (browse)
                    browse(*setup);
                else
                    ControlOf<FileChoice>(*setup, "SpreadSheetMatrix")->Pick(sheet);
            }
            if (auto* graph = dynamic_cast<TMatrixToGraphForm*>(&dialog))
                ControlOf<RadioGroup>(*graph, "NewGraphOpenOptionRadioGroup")
                    ->setIndex(TMatrixToGraphForm::OpenAsRow);
            dialog.accept();
            return dialog.result();
        };
    }
    void openCommunity() {
        form->ReOpenClick(app::MainSlot, QString::fromStdString((userFiles() / "Community.qel").string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    }
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        form->UpdateMenus();
        ASSERT_TRUE(item->isEnabled()) << command;
        shown.clear();
        fakeUi.messages.clear();
        item->trigger();
        settle();
    }
    std::string errorText() const {
        return fs::exists(work() / "TAVREL.ERR") ? testsupport::readFileBytes(work() / "TAVREL.ERR") : "";
    }
    std::string result() const { return testsupport::readFileBytes(work() / "RESULT.TXT"); }
    calc::CalcMatrix community() const {
        calc::CalcMatrix m;
        EXPECT_EQ(calc::READMATRIX((userFiles() / "Community.qel").string(), 1, 1, 0, 1, 0, m), 0);
        return m;
    }

    QStringList shown;
    QString question;
    QStringList previews;
    std::string sheet;
    std::string weights;
    int measure = 0; // Sorensen
    int writeTo = 1; // 0 the result file, 1 a spreadsheet file, 2 both

    // When set, the spreadsheet file is chosen through Browse by this.
    std::function<void(TWriteDistanceMatrixSetupForm&)> browse;
};

std::vector<float> sortedColumn(const calc::CalcMatrix& m, std::int32_t j) {
    std::vector<float> v;
    for (std::int32_t i = 0; i < m.nent; ++i)
        v.push_back(m.at(i, j));
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// Modify Data | Shuffle Data | Main Matrix: the preview of TEMP.QEL beside
// the question, and the shuffled matrix taken as the new main matrix.
TEST_F(OwnModuleRuns, ShuffleDataOffersTheShuffledMatrixWithAPreview) {
    start();
    openCommunity();
    run("ShuffleDataMain");
    ASSERT_EQ(errorText(), "") << shown.join('|').toStdString();
    EXPECT_EQ(question, QStringLiteral("Do you wish to use TEMP.QEL as the new Main Matrix?"));
    EXPECT_TRUE(previews.contains(QStringLiteral("TEMP.QEL"))) << previews.join('|').toStdString();
    EXPECT_NE(result().find("Shuffle Data"), std::string::npos);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              (work() / "WORK.QEL").string());

    const calc::CalcMatrix before = community();
    calc::CalcMatrix after;
    ASSERT_EQ(calc::READMATRIX((work() / "WORK.QEL").string(), 1, 1, 0, 1, 0, after), 0);
    ASSERT_EQ(after.nent, before.nent);
    ASSERT_EQ(after.natt, before.natt);
    EXPECT_EQ(after.rowNames, before.rowNames);
    EXPECT_EQ(after.colNames, before.colNames);
    for (std::int32_t j = 0; j < before.natt; ++j)
        EXPECT_EQ(sortedColumn(after, j), sortedColumn(before, j)) << "column " << j;
    EXPECT_NE(after.values, before.values);
}

// Summary | Write Distance Matrix | Main Matrix, to CSV and to a matrix file.
TEST_F(OwnModuleRuns, WriteDistanceMatrixToCsvAndToQel) {
    start();
    openCommunity();
    const calc::CalcMatrix data = community();

    sheet = (userFiles() / "Distances.csv").string();
    run("WriteDistanceMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    ASSERT_TRUE(fs::exists(sheet)) << shown.join('|').toStdString();
    const std::string csv = testsupport::readFileBytes(sheet);
    EXPECT_EQ(static_cast<std::int32_t>(std::count(csv.begin(), csv.end(), '\n')), data.nent + 4);
    EXPECT_NE(result().find("Distance measure: Sorensen (Bray-Curtis)"), std::string::npos);
    EXPECT_NE(result().find("written to " + sheet), std::string::npos) << result();

    sheet = (userFiles() / "Distances.qel").string();
    run("WriteDistanceMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    calc::CalcMatrix d;
    ASSERT_EQ(calc::READMATRIX(sheet, 1, 1, 0, 1, 0, d), 0);
    ASSERT_EQ(d.nent, data.nent);
    ASSERT_EQ(d.natt, data.nent);
    // Sorensen of the first two rows, from the data.
    double diff = 0, sum = 0;
    for (std::int32_t k = 0; k < data.natt; ++k) {
        diff += std::fabs(static_cast<double>(data.at(0, k)) - data.at(1, k));
        sum += static_cast<double>(data.at(0, k)) + data.at(1, k);
    }
    EXPECT_NEAR(d.at(1, 0), diff / sum, 1e-6);
    EXPECT_EQ(d.at(0, 1), d.at(1, 0));
    EXPECT_EQ(d.at(3, 3), 0.0f);
}

// Write Distance Matrix's Browse: the file's kind follows the filter chosen
// (or a typed extension that names a kind), and the name gets that kind's
// extension; the dialog starts on the kind of the file it proposes.
TEST_F(OwnModuleRuns, WriteDistanceMatrixBrowseTakesTheChosenFiltersKind) {
    start();
    openCommunity();
    const QString csvFilter = QStringLiteral("Comma-delimited (*.csv)"),
                  qelFilter = QStringLiteral("Qel (*.qel)");
    browse = [&](TWriteDistanceMatrixSetupForm& setup) {
        ControlOf<FileChoice>(setup, "SpreadSheetMatrix")->browseButton()->click();
    };

    // A bare name typed under the comma-delimited filter: a CSV file, named so.
    fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Distances").string()));
    fakeUi.filterAnswers.push_back(csvFilter);
    run("WriteDistanceMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    ASSERT_EQ(fakeUi.fileCaptions.back(), QStringLiteral("Save Distance Matrix Spreadsheet As"));
    EXPECT_FALSE(fs::exists(userFiles() / "Distances")) << "written without an extension";
    const fs::path csv = userFiles() / "Distances.csv";
    ASSERT_TRUE(fs::exists(csv)) << shown.join('|').toStdString();
    const std::string text = testsupport::readFileBytes(csv);
    EXPECT_NE(text.find(','), std::string::npos);
    EXPECT_EQ(text.find("PK\x03\x04"), std::string::npos) << "not a workbook";
    EXPECT_EQ(text.find("\xD0\xCF\x11\xE0"), std::string::npos) << "not a workbook";
    EXPECT_EQ(tavrel::app::Session::current().options().WriteSpreadsheetFile, csv.string());

    // Next time the dialog starts on the kind of the file it proposes, and a
    // typed ".qel" chooses the matrix file under the comma-delimited filter.
    fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Distances2.qel").string()));
    fakeUi.filterAnswers.push_back(csvFilter);
    run("WriteDistanceMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(fakeUi.fileStartFilters.back(), csvFilter);
    EXPECT_FALSE(fs::exists(userFiles() / "Distances2.qel.csv"));
    calc::CalcMatrix d;
    ASSERT_EQ(calc::READMATRIX((userFiles() / "Distances2.qel").string(), 1, 1, 0, 1, 0, d), 0);
    EXPECT_EQ(d.nent, community().nent);

    // A bare name under the matrix-file filter: a matrix file; the dialog
    // started on the matrix kind of the file it proposed.
    fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Distances3").string()));
    fakeUi.filterAnswers.push_back(qelFilter);
    run("WriteDistanceMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(fakeUi.fileStartFilters.back(), qelFilter);
    EXPECT_FALSE(fs::exists(userFiles() / "Distances3"));
    ASSERT_EQ(calc::READMATRIX((userFiles() / "Distances3.qel").string(), 1, 1, 0, 1, 0, d), 0);
}

// Tools | Matrix To Graph | Main Matrix, opened as the graph row file.
TEST_F(OwnModuleRuns, MatrixToGraphOpensAsTheRowGraph) {
    start();
    openCommunity();
    run("MatrixToGraphMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    const std::string graph = (userFiles() / "Community.gph").string();
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::RowSlot).path, graph);
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::RowSlot).window, nullptr);

    const calc::CalcMatrix data = community();
    const std::int32_t axes = std::min(data.natt, 6);
    std::vector<float> scores(static_cast<std::size_t>(data.nent) * 6);
    std::vector<std::string> names(static_cast<std::size_t>(data.nent));
    std::string title;
    std::int32_t n = data.nent, status = 0;
    ASSERT_EQ(calc::READGRAPHPATH(graph, title, axes, n, scores.data(), names, status), 0);
    ASSERT_EQ(n, data.nent);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < axes; ++j)
            EXPECT_NEAR(scores[static_cast<std::size_t>(i + j * n)], data.at(i, j), 5e-6) << i << "," << j;
    if (data.natt > 6) {
        EXPECT_NE(result().find("so only the first 6 columns were written."), std::string::npos);
    }
}

// A matrix file of two quantitative columns of coordinates, the rows named
// by `prefix` and their number.
std::string coordinatesFile(const std::vector<std::array<double, 2>>& points, const char* first,
                            const char* second, const std::string& prefix) {
    namespace qel = tavrel::qel;
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, static_cast<double>(points.size()));
    qel::appendLabel(b, 1, 0, "Plots");
    qel::appendNumber(b, 0, 1, 2);
    qel::appendLabel(b, 1, 1, "Coordinates");
    qel::appendLabel(b, 1, 2, "Q");
    qel::appendLabel(b, 2, 2, "Q");
    qel::appendLabel(b, 1, 3, first);
    qel::appendLabel(b, 2, 3, second);
    for (std::uint32_t r = 0; r < points.size(); ++r) {
        qel::appendLabel(b, 0, r + 4, prefix + std::to_string(r + 1));
        qel::appendNumber(b, 1, r + 4, points[r][0]);
        qel::appendNumber(b, 2, r + 4, points[r][1]);
    }
    qel::appendEof(b);
    return b;
}

// Tools | Matrix To Graph of map coordinates: eastings and northings in
// metres are too wide for the graph file's fixed fields, and each reaches
// the file as a number all the same, to single precision (the graph's).
TEST_F(OwnModuleRuns, MatrixToGraphKeepsCoordinatesTooWideForTheFixedFields) {
    const double points[3][2] = {{512345.6, 5123456.78}, {-2500000.25, 4890123.5}, {1234567.0, -333333.3}};
    const std::string b = coordinatesFile(
        {{points[0][0], points[0][1]}, {points[1][0], points[1][1]}, {points[2][0], points[2][1]}}, "Easting",
        "Northing", "P");
    testsupport::writeFileBytes(userFiles() / "Map.qel", b);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString((userFiles() / "Map.qel").string()));
    settle();
    run("MatrixToGraphMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    const std::string graph = (userFiles() / "Map.gph").string();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::RowSlot).window, nullptr)
        << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(testsupport::readFileBytes(graph).find('*'), std::string::npos)
        << testsupport::readFileBytes(graph);
    std::vector<float> scores(3 * 2);
    std::vector<std::string> names(3);
    std::string title;
    std::int32_t n = 3, status = 0;
    ASSERT_EQ(calc::READGRAPHPATH(graph, title, 2, n, scores.data(), names, status), 0);
    ASSERT_EQ(n, 3);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 2; ++j)
            EXPECT_TRUE(testsupport::nearRel(scores[i + j * 3], points[i][j], 2e-7)) << i << "," << j;
}

// Tools | Matrix To Graph of northings in metres to the centimetre and of
// tiny figures: each field shows the user's figure rounded once to the
// digits it holds, never a single's neighbour of it (-2500021.40 is no
// "-2500022.", the single nearest it being -2500021.5).
TEST_F(OwnModuleRuns, MatrixToGraphShowsTheUsersFiguresRoundedOnce) {
    constexpr std::uint32_t rows = 6;
    std::vector<std::array<double, 2>> points;
    for (std::uint32_t i = 0; i < rows; ++i)
        points.push_back({-2500000.25 - 7.05 * i, 1.234567e-8 * (1 + 0.3337 * i)});
    const std::string b = coordinatesFile(points, "Northing", "Tiny", "P0");
    testsupport::writeFileBytes(userFiles() / "Northings.qel", b);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString((userFiles() / "Northings.qel").string()));
    settle();
    run("MatrixToGraphMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    std::istringstream lines(testsupport::readFileBytes(userFiles() / "Northings.gph"));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    const char* northings[rows] = {"-2500000.25", "-2500007.30", "-2500014.35",
                                   "-2500021.40", "-2500028.45", "-2500035.50"};
    for (std::uint32_t r = 0; r < rows; ++r) {
        ASSERT_TRUE(std::getline(lines, line));
        SCOPED_TRACE(line);
        ASSERT_GE(line.size(), 36u);
        EXPECT_EQ(line.substr(12, 12), " " + std::string(northings[r]));
        // The tiny figure in the digits its field shows, rounded from the
        // user's figure itself.
        std::string tiny = line.substr(24, 12);
        tiny.erase(0, tiny.find_first_not_of(' '));
        const std::size_t point = tiny.find('.'), e = tiny.find('E');
        ASSERT_NE(e, std::string::npos);
        const int digits = static_cast<int>(e - point - 1);
        char rounded[40];
        std::snprintf(rounded, sizeof rounded, "%.*e", digits - 1, points[r][1]);
        EXPECT_EQ(std::strtod(tiny.c_str(), nullptr), std::strtod(rounded, nullptr)) << rounded;
        EXPECT_GE(digits, 6);
    }
}

// Traits | Species Distances In Trait Space: Gower distances of the example
// traits, each trait weighted from a file chosen in the set-up dialog.
TEST_F(OwnModuleRuns, SpeciesDistancesInTraitSpaceWithTraitWeights) {
    calc::CalcMatrix traits;
    ASSERT_EQ(calc::READMATRIX((userFiles() / "Traits.qel").string(), 33, 1, 0, 1, 0, traits), 0);
    std::string lines = "Trait,Weight\r\n";
    for (std::size_t k = 0; k < traits.colNames.size(); ++k)
        lines += traits.colNames[k].substr(0, traits.colNames[k].find_last_not_of(' ') + 1) + "," +
                 std::to_string(k + 1) + "\r\n";
    weights = (userFiles() / "TraitWeights.csv").string();
    testsupport::writeFileBytes(weights, lines);
    sheet = (userFiles() / "SpeciesDistances.csv").string();
    start();
    form->ReOpenClick(app::TraitsSlot, QString::fromStdString((userFiles() / "Traits.qel").string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::TraitsSlot).window, nullptr);
    run("SpeciesDistancesInTraitSpace");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    const std::string csv = testsupport::readFileBytes(sheet);
    EXPECT_EQ(static_cast<std::int32_t>(std::count(csv.begin(), csv.end(), '\n')), traits.nent + 4);
    EXPECT_NE(result().find("Distance measure: Gower, weighted traits"), std::string::npos) << result();
    EXPECT_NE(result().find("Trait weights from " + weights), std::string::npos);
}

// Tools | Matrix To Graph and Write Distance Matrix (Euclidean, to the
// result file and a spreadsheet file) of the dune counts in mol/L
// (× 10^-6): every value of some 10^-6 reaches the graph file, read alike
// by columns and by blanks, and every distance of some 10^-5 the report
// and the CSV file, with its digits, as worked from the counts (single
// precision): three significant digits at least in the report, whose
// fixed six decimals would show 9e-6 as "0.000009".
TEST_F(OwnModuleRuns, SmallValuesKeepTheirDigitsInTheGraphAndDistanceFiles) {
    namespace qel = tavrel::qel;
    const int n = testsupport::DuneUnits, m = testsupport::DuneSpecies;
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, n);
    qel::appendLabel(b, 1, 0, "Plots");
    qel::appendNumber(b, 0, 1, m);
    qel::appendLabel(b, 1, 1, "Species");
    // Records row by row: the types, then the names.
    for (std::uint32_t c = 1; c <= static_cast<std::uint32_t>(m); ++c)
        qel::appendLabel(b, c, 2, "Q");
    for (std::uint32_t c = 1; c <= static_cast<std::uint32_t>(m); ++c)
        qel::appendLabel(b, c, 3, testsupport::DuneSpeciesNames[c - 1]);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(n); ++r) {
        qel::appendLabel(b, 0, r + 4, "D" + std::to_string(r + 1));
        for (std::uint32_t c = 1; c <= static_cast<std::uint32_t>(m); ++c)
            qel::appendNumber(b, c, r + 4, testsupport::Dune[r][c - 1] * 1e-6);
    }
    qel::appendEof(b);
    testsupport::writeFileBytes(userFiles() / "DuneMicro.qel", b);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString((userFiles() / "DuneMicro.qel").string()));
    settle();

    run("MatrixToGraphMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    std::vector<float> scores(static_cast<std::size_t>(n) * 6);
    std::vector<std::string> names(static_cast<std::size_t>(n));
    std::string title;
    std::int32_t count = n, status = 0;
    ASSERT_EQ(calc::READGRAPHPATH((userFiles() / "DuneMicro.gph").string(), title, 6, count, scores.data(),
                                  names, status),
              0);
    ASSERT_EQ(count, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 6; ++j)
            EXPECT_NEAR(scores[static_cast<std::size_t>(i + j * n)], testsupport::Dune[i][j] * 1e-6, 1e-12)
                << i << "," << j;
    EXPECT_EQ(testsupport::scoreLineReadTwoWays(testsupport::readFileBytes(userFiles() / "DuneMicro.gph")),
              "");

    const auto distance = [&](int i, int j) {
        double squares = 0;
        for (int k = 0; k < m; ++k)
            squares += std::pow((testsupport::Dune[i][k] - testsupport::Dune[j][k]) * 1e-6, 2);
        return std::sqrt(squares);
    };
    measure = 3; // Euclidean
    writeTo = 2;
    sheet = (userFiles() / "Distances.csv").string();
    run("WriteDistanceMain");
    ASSERT_EQ(errorText(), "") << fakeUi.lastMessage().toStdString();
    {
        // The full matrix in blocks of six columns, each under a line of
        // their names.
        std::istringstream report(result());
        std::vector<int> columns;
        int figures = 0;
        for (std::string line; std::getline(report, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::istringstream words(line);
            std::vector<std::string> t;
            for (std::string w; words >> w;)
                t.push_back(w);
            if (t.empty() || t[0].size() < 2 || t[0][0] != 'D' ||
                !std::isdigit(static_cast<unsigned char>(t[0][1])))
                continue;
            if (line.rfind("            ", 0) == 0) {
                columns.clear();
                for (const std::string& name : t)
                    columns.push_back(std::stoi(name.substr(1)) - 1);
                continue;
            }
            ASSERT_EQ(t.size(), columns.size() + 1) << line;
            const int i = std::stoi(t[0].substr(1)) - 1;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const double expected = distance(i, columns[c]);
                const double v = std::stod(t[c + 1]);
                EXPECT_NEAR(v, expected, 5e-3 * expected) << line;
                if (expected > 0) {
                    EXPECT_GE(testsupport::significantDigits(t[c + 1]), 3) << line;
                }
                ++figures;
            }
        }
        EXPECT_EQ(figures, n * n) << result();
    }
    std::istringstream csv(testsupport::readFileBytes(sheet));
    int rows = 0;
    for (std::string line; std::getline(csv, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("D", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');)
            cells.push_back(f);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(n + 1)) << line;
        const int i = std::stoi(cells[0].substr(1)) - 1;
        for (int j = 0; j < n; ++j) {
            const double expected = distance(i, j);
            std::size_t used = 0;
            const double v = std::stod(cells[static_cast<std::size_t>(j + 1)], &used);
            EXPECT_EQ(used, cells[static_cast<std::size_t>(j + 1)].size()) << line;
            EXPECT_NEAR(v, expected, 1e-6 * expected)
                << i << "," << j << ": " << cells[static_cast<std::size_t>(j + 1)];
        }
        ++rows;
    }
    EXPECT_EQ(rows, n);
}
