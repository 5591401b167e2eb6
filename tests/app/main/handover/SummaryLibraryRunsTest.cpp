// Dominance curves and the matrix product from the main window's menus
// through the real libraries of the program folder: on the example data
// they leave no error file, and the product of a small matrix pair equals
// the hand-worked A'E.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "main/project/TModifiedForm.h"

#include "calc/MatrixReader.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"

#include "TempDir.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class SummaryLibraryRuns : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"rankcurves7.so", "matmultiply7.so"});
        for (const char* f : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / f, userFiles() / f);
        modalAnswer = [this](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            // Results of an earlier run are let go.
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        };
    }
    void open(int slot, const fs::path& file) {
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        shown.clear();
        item->trigger();
        settle();
    }
    std::string errorText() const {
        return fs::exists(work() / "TAVREL.ERR") ? testsupport::readFileBytes(work() / "TAVREL.ERR") : "";
    }

    QStringList shown;
};

fs::path writeValues(const fs::path& path, const std::vector<std::vector<double>>& values,
                     const std::vector<std::string>& columns) {
    app::QelMemoryMatrix m(static_cast<int>(values.size()), static_cast<int>(columns.size()));
    m.rowEntity = "Plot";
    m.columnEntity = "Species";
    m.columnNames = columns;
    for (std::size_t r = 0; r < values.size(); ++r) {
        m.rowNames[r] = "P" + std::to_string(r + 1);
        for (std::size_t c = 0; c < columns.size(); ++c)
            m.at(static_cast<int>(r), static_cast<int>(c)).setNumber(values[r][c]);
    }
    QuietProgress progress;
    EXPECT_TRUE(app::QelMatrixWriter::write(path, m, progress).ok());
    return path;
}

} // namespace

// Graph | Dominance Curves of the example community.
TEST_F(SummaryLibraryRuns, DominanceCurvesOfTheExample) {
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    run("DominanceCurves");
    EXPECT_EQ(errorText(), "");
    EXPECT_TRUE(fs::exists(work() / "DOMIN.QEL"));
    EXPECT_TRUE(fs::exists(work() / "RESULT.TXT"));
}

// Graph | Dominance Curves of counts of the order of 10^8 and 10^9: the
// species' sums are too wide for the fixed fields of Domin.CSV and reach it
// as numbers all the same: 4e8 + 7e8 = 1.1e9, 1e9 + 2e9 + 1.5e9 = 4.5e9,
// 5e6 + 3e6 = 8e6 and 12 + 30 + 7 = 49.
TEST_F(SummaryLibraryRuns, DominanceCurvesOfLargeCountsKeepTheirSums) {
    writeValues(userFiles() / "Counts.qel", {{4e8, 1e9, 5e6, 12}, {7e8, 2e9, 0, 30}, {0, 1.5e9, 3e6, 7}},
                {"Sp1", "Sp2", "Sp3", "Sp4"});
    start();
    open(app::MainSlot, userFiles() / "Counts.qel");
    run("DominanceCurves");
    EXPECT_EQ(errorText(), "");
    const std::string csv = testsupport::readFileBytes(work() / "Domin.CSV");
    EXPECT_EQ(csv.find('*'), std::string::npos) << csv;
    std::vector<std::vector<std::string>> lines;
    for (std::size_t from = 0; from < csv.size();) {
        const std::size_t end = std::min(csv.find("\r\n", from), csv.size());
        std::vector<std::string> fields;
        for (std::size_t f = from; f <= end;) {
            const std::size_t comma = std::min(csv.find(',', f), end);
            fields.push_back(csv.substr(f, comma - f));
            f = comma + 1;
        }
        lines.push_back(fields);
        from = end + 2;
    }
    ASSERT_EQ(lines.size(), 8u) << csv; // three header lines, the names, four species
    const auto sum = std::find(lines[3].begin(), lines[3].end(), "Sum");
    ASSERT_NE(sum, lines[3].end()) << csv;
    const std::size_t at = static_cast<std::size_t>(sum - lines[3].begin());
    const std::pair<const char*, double> sums[] = {{"Sp1", 1.1e9}, {"Sp2", 4.5e9}, {"Sp3", 8e6}, {"Sp4", 49}};
    for (const auto& [name, expected] : sums) {
        SCOPED_TRACE(name);
        const auto row = std::find_if(lines.begin() + 4, lines.end(),
                                      [&](const std::vector<std::string>& l) { return l[0] == name; });
        ASSERT_NE(row, lines.end());
        ASSERT_GT(row->size(), at);
        EXPECT_FLOAT_EQ(std::stof((*row)[at]), static_cast<float>(expected)) << (*row)[at];
    }
}

// The report of the same dominance curves: every figure of a species' row
// stands apart and holds its value, worked by hand with the sample
// variance: Sp2 (1e9, 2e9, 1.5e9) has mean 1.5e9, s.d. 5e8, CV 33.3333 %
// and V/M 2.5e17 / 1.5e9 = 1.666667e8; Sp1 (4e8, 7e8, 0) has mean
// 3.666667e8, variance 2.466667e17 / 2 = 1.233333e17, V/M 3.363636e8.
TEST_F(SummaryLibraryRuns, DominanceReportOfLargeCountsShowsEveryFigure) {
    writeValues(userFiles() / "Counts.qel", {{4e8, 1e9, 5e6, 12}, {7e8, 2e9, 0, 30}, {0, 1.5e9, 3e6, 7}},
                {"Sp1", "Sp2", "Sp3", "Sp4"});
    start();
    open(app::MainSlot, userFiles() / "Counts.qel");
    run("DominanceCurves");
    ASSERT_EQ(errorText(), "");
    const std::string report = testsupport::readFileBytes(work() / "RESULT.TXT");
    EXPECT_EQ(report.find("**"), report.find("*****")) << report; // banners only
    struct Row {
        const char* name;
        double sum, mean, sd, cv, vm;
    };
    const Row rows[] = {{"Sp2", 4.5e9, 1.5e9, 5e8, 100.0 / 3.0, 2.5e17 / 1.5e9},
                        {"Sp1", 1.1e9, 1.1e9 / 3, std::sqrt(1.233333333e17),
                         100.0 * std::sqrt(1.233333333e17) / (1.1e9 / 3), 1.233333333e17 / (1.1e9 / 3)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::size_t at = report.find("\r\n" + std::string(r.name) + " ");
        ASSERT_NE(at, std::string::npos) << report;
        std::istringstream line(report.substr(at + 2, report.find("\r\n", at + 2) - at - 2));
        std::vector<std::string> t;
        for (std::string w; line >> w;)
            t.push_back(w);
        // Name, rank, log of the sum, sum, rank, frequency, mean, s.d., CV, V/M.
        ASSERT_EQ(t.size(), 10u) << line.str();
        const std::pair<std::size_t, double> figures[] = {
            {3, r.sum}, {6, r.mean}, {7, r.sd}, {8, r.cv}, {9, r.vm}};
        for (const auto& [k, expected] : figures) {
            std::size_t used = 0;
            const double v = std::stod(t[k], &used);
            EXPECT_EQ(used, t[k].size()) << t[k];
            EXPECT_NEAR(v, expected, 1e-5 * expected) << t[k];
        }
    }
}

// Modify Data | Multiply Matrices, A'E: with A = [1 2; 3 4; 5 6] and
// E = [1; 0; 2], A'E = [1*1 + 3*0 + 5*2; 2*1 + 4*0 + 6*2] = [11; 14].
TEST_F(SummaryLibraryRuns, MatrixProductEqualsTheHandWorkedOne) {
    const fs::path a = writeValues(userFiles() / "A.qel", {{1, 2}, {3, 4}, {5, 6}}, {"S1", "S2"});
    const fs::path e = writeValues(userFiles() / "E.qel", {{1}, {0}, {2}}, {"E1"});
    start();
    open(app::MainSlot, a);
    open(app::SecondSlot, e);
    app::OptionValues& ov = tavrel::app::Session::current().options();
    ov.MultiplyOptions.MultiplyType = 0; // A'E
    ov.MultiplyOptions.Normalize = 0;
    ov.MultiplyOptions.Divide = 0;
    run("MultiplyMatrices");
    ASSERT_EQ(errorText(), "") << shown.join('|').toStdString();
    calc::CalcMatrix product;
    ASSERT_EQ(calc::READMATRIX((work() / "TEMP2.QEL").string(), 1, 1, 0, 1, 0, product), 0)
        << shown.join('|').toStdString();
    ASSERT_EQ(product.nent, 2);
    ASSERT_EQ(product.natt, 1);
    EXPECT_FLOAT_EQ(product.at(0, 0), 11.0f);
    EXPECT_FLOAT_EQ(product.at(1, 0), 14.0f);
}

// The same command on the example community and a quantitative matrix of
// its rows runs without an error file.
TEST_F(SummaryLibraryRuns, MatrixProductOfTheExampleRuns) {
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    std::vector<std::vector<double>> weights;
    for (std::size_t r = 0; r < main.rowNames.size(); ++r)
        weights.push_back({static_cast<double>(r % 3), static_cast<double>(r + 1)});
    const fs::path e = writeValues(userFiles() / "Weights.qel", weights, {"W1", "W2"});
    open(app::SecondSlot, e);
    run("MultiplyMatrices");
    EXPECT_EQ(errorText(), "") << shown.join('|').toStdString();
    EXPECT_TRUE(fs::exists(work() / "RESULT.TXT"));
}
