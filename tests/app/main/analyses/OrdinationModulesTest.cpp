// DCA, RA and PCoA of the example community from the main window's
// Ordination menu through the real libraries detrendord7 and princoords7,
// as a user runs them: set-up dialog, random numbers, title; then the
// result file, both graph files in their slots and the ordination-graph
// hint, and no error file.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "CountTable.h"
#include "DuneCounts.h"
#include "MainFormFixture.h"
#include "QuietProgress.h"
#include "tavrel/QelFormat.h"
#include "calc/FieldFormat.h"
#include "calc/GraphFile.h"

#include "main/window/TGraphMsgForm.h"
#include "main/project/TModifiedForm.h"
#include "main/project/TTextForm.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "options/TDecoranaSetupForm.h"
#include "options/TDescribeForm.h"
#include "options/TNMSSetupForm.h"
#include "options/TPCoASetupForm.h"
#include "options/TRaSetupForm.h"
#include "options/RadioGroup.h"
#include "options/TRandomNumbersForm.h"

#include "RealFileDialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// One row of DCA's axis summary: the axis, its eigenvalue and its length
// in SD units, and the row as it stands.
struct AxisRow {
    double eigenvalue = 0.0, length = 0.0;
    std::string text;
};

// The rows of the axis summary in a DCA report, axis by axis, up to the
// first row that is not an axis's.
std::vector<AxisRow> axisSummary(const std::string& report) {
    std::vector<AxisRow> rows;
    std::size_t at = report.find("AXIS SUMMARY");
    for (int k = 1; at != std::string::npos && k <= 4; ++k) {
        const std::string start = "\n" + std::string(3, ' ') + std::to_string(k) + " ";
        const std::size_t row = report.find(start, at);
        if (row == std::string::npos || report.find("Total inertia", at) < row)
            break;
        AxisRow r;
        r.text = report.substr(row + 1, report.find('\n', row + 1) - row - 1);
        std::istringstream fields(r.text);
        int axis = 0;
        double percent = 0.0;
        fields >> axis >> r.eigenvalue >> percent >> r.length;
        if (fields.fail())
            break;
        rows.push_back(r);
        at = row + 1;
    }
    return rows;
}

// The scores of a graph file by point name, read as the libraries read it.
std::map<std::string, std::vector<double>> graphScores(const fs::path& path) {
    constexpr std::int32_t MostPoints = 64, MostAxes = 6;
    std::string title;
    std::int32_t n = MostPoints, status = 0;
    std::vector<float> scores(static_cast<std::size_t>(MostPoints * MostAxes));
    std::vector<std::string> names(MostPoints);
    calc::READGRAPHPATH(path.string(), title, MostAxes, n, scores.data(), names, status);
    std::map<std::string, std::vector<double>> out;
    if (status != 0)
        return out;
    for (std::int32_t i = 0; i < n; ++i) {
        std::vector<double>& s = out[std::string(calc::fmt::trimRight(names[static_cast<std::size_t>(i)]))];
        for (std::int32_t k = 0; k < MostAxes; ++k)
            s.push_back(scores[static_cast<std::size_t>(i + k * MostPoints)]);
    }
    return out;
}

class OrdinationModules : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"detrendord7.so", "princoords7.so", "rankscaling7.so"});
        modalAnswer = [this](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                // Append only where it is offered: the report, not the graph files.
                const bool append =
                    appendUnsaved && !ControlOf<QPushButton>(*unsaved, "AppendButton")->isHidden();
                (append ? ControlOf<QPushButton>(*unsaved, "AppendButton")
                        : ControlOf<QPushButton>(*unsaved, "DiscardButton"))
                    ->click();
                return dialog.result();
            }
            if (auto* dca = dynamic_cast<TDecoranaSetupForm*>(&dialog)) {
                ControlOf<QCheckBox>(*dca, "DownWeightCheckBox")->setChecked(true);
                ControlOf<QCheckBox>(*dca, "RandomizationTestCheckBox")->setChecked(false);
            } else if (auto* ra = dynamic_cast<TRaSetupForm*>(&dialog)) {
                ControlOf<QCheckBox>(*ra, "RandomizationTestCheckBox")->setChecked(true);
            } else if (auto* pcoa = dynamic_cast<TPCoASetupForm*>(&dialog); pcoa && pcoaDistance >= 0) {
                ControlOf<RadioGroup>(*pcoa, "DistanceRadioGroup")->setIndex(pcoaDistance);
            } else if (auto* random = dynamic_cast<TRandomNumbersForm*>(&dialog)) {
                ControlOf<QLineEdit>(*random, "RandomizationRunsEdit")->setText(QStringLiteral("19"));
            } else if (auto* title = dynamic_cast<TDescribeForm*>(&dialog); title && !typedTitle.isEmpty()) {
                // Shown as the program shows it, then typed into as a user
                // types: into whatever holds the focus.
                title->show();
                QApplication::setActiveWindow(title);
                EXPECT_TRUE(QTest::qWaitForWindowActive(title));
                titleOffered = ControlOf<QComboBox>(*title, "DescriptionComboBox")->currentText();
                // For a look at it: TAVREL_WINDOW_SHOTS names a folder for its picture.
                if (const QString shots = qEnvironmentVariable("TAVREL_WINDOW_SHOTS");
                    !shots.isEmpty() && !titleOffered.isEmpty())
                    title->grab().save(shots + QStringLiteral("/title-question.png"));
                QTest::keyClicks(QApplication::focusWidget(), typedTitle);
            }
            dialog.accept();
            return dialog.result();
        };
    }
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        shown.clear();
        item->trigger();
        settle();
    }
    // Ordination > DCA with the set-up's defaults, downweighting as asked
    // and no randomization test; an unsaved report before it is discarded.
    void runDca(bool downweight) {
        modalAnswer = [this, downweight](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            if (auto* dca = dynamic_cast<TDecoranaSetupForm*>(&dialog)) {
                dca->defaultsButton()->click();
                ControlOf<QCheckBox>(*dca, "DownWeightCheckBox")->setChecked(downweight);
                ControlOf<QCheckBox>(*dca, "RandomizationTestCheckBox")->setChecked(false);
            }
            dialog.accept();
            return dialog.result();
        };
        run("DCA");
    }
    std::string workText(const char* name) const {
        return fs::exists(work() / name) ? testsupport::readFileBytes(work() / name) : "";
    }

    void openCommunity() {
        const fs::path community = userFiles() / "Community.qel";
        fs::create_directories(userFiles());
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
        start();
        form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
        settle();
    }

    QStringList shown;
    // Typed into the title question when not empty; what it offered.
    QString typedTitle, titleOffered;
    // The unsaved-report question before a run: Append instead of Discard.
    bool appendUnsaved = false;
    int pcoaDistance = -1; // the set-up's own choice
};

TEST_F(OrdinationModules, DcaRaAndPcoaOfTheExampleCommunityOpenTheirGraphFiles) {
    const fs::path community = userFiles() / "Community.qel";
    fs::create_directories(userFiles());
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);

    struct Case {
        const char* command;
        QStringList dialogs;
        const char* completed;
    };
    const Case cases[] = {
        {"DCA", {"DCA Setup", "DCA"}, "DCA completed"},
        {"RA", {"RA Setup", "RA Random Numbers", "RA"}, "RA completed"},
        {"PCoA",
         {"Principal Coordinates Analysis Setup", "PCoA Random Numbers", "Principal Coordinates Analysis"},
         "PCoA completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        fakeUi.messages.clear();
        run(c.command);
        EXPECT_EQ(workText("TAVREL.ERR"), "");
        for (const auto& m : fakeUi.messages)
            EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
        for (const QString& title : c.dialogs)
            EXPECT_TRUE(shown.contains(title))
                << title.toStdString() << " in " << shown.join('|').toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Ordination Graph Message")))
            << shown.join('|').toStdString();
        EXPECT_NE(workText("RESULT.TXT").find(c.completed), std::string::npos) << workText("RESULT.TXT");
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::RowSlot).window, nullptr);
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::ColumnSlot).window, nullptr);
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::RowSlot).path,
                  (work() / "GRAPHROW.GPH").string());
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::ColumnSlot).path,
                  (work() / "GRAPHCOL.GPH").string());
    }
    // The detrended runs leave the condensed copy of the matrix.
    EXPECT_FALSE(workText("DECO.FIL").empty());
    EXPECT_NE(workText("RESULT.TXT").find("RANDOMIZATION RESULTS"), std::string::npos);
}

// The dune meadow data as a matrix file: 20 units "Dune01".."Dune20" by 30
// species.
std::string duneMatrixFile() {
    namespace qel = tavrel::qel;
    using testsupport::DuneSpecies;
    using testsupport::DuneUnits;
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, DuneUnits);
    qel::appendLabel(b, 1, 0, "plots");
    qel::appendNumber(b, 0, 1, DuneSpecies);
    qel::appendLabel(b, 1, 1, "species");
    // Records in row order, as the readers expect them: types, then names.
    for (std::uint32_t c = 1; c <= DuneSpecies; ++c)
        qel::appendLabel(b, c, 2, "Q");
    for (std::uint32_t c = 1; c <= DuneSpecies; ++c)
        qel::appendLabel(b, c, 3, testsupport::DuneSpeciesNames[c - 1]);
    for (std::uint32_t r = 0; r < DuneUnits; ++r) {
        const std::string name = std::string("Dune") + (r + 1 < 10 ? "0" : "") + std::to_string(r + 1);
        qel::appendLabel(b, 0, r + 4, name);
        for (std::uint32_t c = 1; c <= DuneSpecies; ++c)
            qel::appendNumber(b, c, r + 4, testsupport::Dune[r][c - 1]);
    }
    qel::appendEof(b);
    return b;
}

// Ordination > DCA of the dune data as a user runs it, with and without
// downweighting: the report gives axis 1 and the total inertia as Hill's
// program does (decorana(dune): 0.5360, downweighted 0.5296; total inertia
// 2.1153), and the score tables keep the unit's number apart from its name.
TEST_F(OrdinationModules, DcaOfTheDuneDataReportsHillsAxisOne) {
    const fs::path dune = userFiles() / "Dune.qel";
    fs::create_directories(userFiles());
    {
        std::ofstream out(dune, std::ios::binary);
        out << duneMatrixFile();
    }
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(dune.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    for (const bool downweight : {false, true}) {
        SCOPED_TRACE(downweight ? "downweighted" : "as recorded");
        modalAnswer = [this, downweight](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            if (auto* dca = dynamic_cast<TDecoranaSetupForm*>(&dialog)) {
                ControlOf<QCheckBox>(*dca, "DownWeightCheckBox")->setChecked(downweight);
                ControlOf<QCheckBox>(*dca, "RescaleCheckBox")->setChecked(true);
                ControlOf<QCheckBox>(*dca, "RandomizationTestCheckBox")->setChecked(false);
            }
            dialog.accept();
            return dialog.result();
        };
        run("DCA");
        EXPECT_EQ(workText("TAVREL.ERR"), "");
        const std::string report = workText("RESULT.TXT");
        EXPECT_NE(report.find(downweight ? "   1      0.529574" : "   1      0.536005"), std::string::npos)
            << report;
        if (!downweight) {
            EXPECT_NE(report.find("correspondence analysis):    2.115264"), std::string::npos) << report;
        }
        EXPECT_NE(report.find("Downweighting of rare species: " + std::string(downweight ? "yes" : "no")),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("\n       1 Dune01      "), std::string::npos) << report;
        EXPECT_NE(report.find("\n      20 Dune20      "), std::string::npos) << report;
        EXPECT_NE(report.find("\n      30 Callcusp    "), std::string::npos) << report;
        EXPECT_NE(report.find("DCA completed"), std::string::npos);
    }
}

// A table of counts as a matrix file of sites by species, each site's name
// its name in the table after `prefix`.
std::string countTableFile(const testsupport::CountTable& t, const std::string& prefix = "") {
    namespace qel = tavrel::qel;
    const auto n = static_cast<std::uint32_t>(t.samples.size());
    const auto m = static_cast<std::uint32_t>(t.species.size());
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, n);
    qel::appendLabel(b, 1, 0, "sites");
    qel::appendNumber(b, 0, 1, m);
    qel::appendLabel(b, 1, 1, "species");
    for (std::uint32_t c = 1; c <= m; ++c)
        qel::appendLabel(b, c, 2, "Q");
    for (std::uint32_t c = 1; c <= m; ++c)
        qel::appendLabel(b, c, 3, t.species[c - 1]);
    for (std::uint32_t r = 0; r < n; ++r) {
        qel::appendLabel(b, 0, r + 4, prefix + t.samples[r]);
        for (std::uint32_t c = 1; c <= m; ++c)
            qel::appendNumber(b, c, r + 4, t.counts[r][c - 1]);
    }
    qel::appendEof(b);
    return b;
}

// The Doubs fish without its empty site (ade4's doubs$fish[-8, ], 29 sites
// x 27 species) as a matrix file, from the table kept beside the DCA tests.
std::string doubsMatrixFile() {
    return countTableFile(testsupport::readCountTable(std::string(DETRENDORD7_TEST_DATA) + "/doubs_fish.csv"),
                          "Site");
}

// Ordination > DCA of the Doubs fish with the set-up's defaults (26
// segments, rescaling, no downweighting): the report's axis summary gives
// Hill's eigenvalues and lengths, decorana(doubs$fish[-8, ]) in R's vegan
// (evals.decorana; ranges of the sample scores): the first axis 3.855 SD
// long, under the 4 SD that users read as the bound of linear methods.
TEST_F(OrdinationModules, DcaOfTheDoubsFishReportsHillsAxes) {
    const fs::path doubs = userFiles() / "Doubs.qel";
    fs::create_directories(userFiles());
    {
        std::ofstream out(doubs, std::ios::binary);
        out << doubsMatrixFile();
    }
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(doubs.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    runDca(false);
    EXPECT_EQ(workText("TAVREL.ERR"), "");
    EXPECT_TRUE(shown.contains(QStringLiteral("DCA Setup"))) << shown.join('|').toStdString();
    const std::string report = workText("RESULT.TXT");
    ASSERT_NE(report.find("DCA completed"), std::string::npos) << report;
    EXPECT_NE(report.find("Downweighting of rare species: no"), std::string::npos) << report;
    const double eig[4] = {0.600993, 0.128314, 0.061107, 0.032930};
    const double length[4] = {3.855271, 1.467229, 2.392270, 1.790481};
    const std::vector<AxisRow> rows = axisSummary(report);
    ASSERT_EQ(rows.size(), 4u) << report;
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_NEAR(rows[k].eigenvalue, eig[k], 1.5e-6);
        EXPECT_NEAR(rows[k].length, length[k], 1e-3);
    }
}

// Ordination > DCA of a table whose sites fall into three groups sharing no
// species (R01-R10 along a gradient, R11 on two species of its own, R12-R14
// on one), downweighted, as a user runs it: the report says so before the
// axes, framed, with the groups and their sites, and its later axes are
// decorana's (axis 3 0.055367 and 2.123 SD, where the run without the
// groups gave 0.419896 and 463.286 SD). The Doubs fish, which hold
// together, get no such note.
//   decorana(T1, iweigh = 1) in R's vegan (T1 as in
//   DisconnectedTablesDecoranaTest.cpp): evals 1, 0.829553, 0.055367,
//   0.005336; lengths of axes 2-4 4.966, 2.123, 2.083
TEST_F(OrdinationModules, DcaOfATableInGroupsSharingNoSpeciesSaysSoBeforeTheAxes) {
    testsupport::CountTable t;
    for (int j = 1; j <= 15; ++j)
        t.species.push_back("Sp" + std::to_string(j));
    const auto row = [&t](const std::string& name, std::size_t first, std::vector<double> values) {
        t.samples.push_back(name);
        std::vector<double> counts(15, 0.0);
        std::copy(values.begin(), values.end(), counts.begin() + static_cast<std::ptrdiff_t>(first - 1));
        t.counts.push_back(counts);
    };
    row("R01", 1, {5, 6, 6, 5, 4, 3});
    row("R02", 3, {1, 1, 2, 3, 6, 5, 5, 1});
    row("R03", 6, {1, 4, 6, 6, 3, 1, 1});
    row("R04", 7, {4, 5, 6, 4, 1, 1});
    row("R05", 7, {2, 3, 4, 5, 2, 2});
    row("R06", 7, {2, 3, 4, 5, 2, 2});
    row("R07", 7, {1, 2, 3, 6, 4, 3});
    row("R08", 8, {1, 1, 5, 6, 5});
    row("R09", 8, {1, 1, 5, 6, 6});
    row("R10", 8, {1, 1, 5, 6, 6});
    row("R11", 13, {1, 4});
    row("R12", 15, {4});
    row("R13", 15, {6});
    row("R14", 15, {1});
    const fs::path file = userFiles() / "Groups.qel";
    fs::create_directories(userFiles());
    std::ofstream(file, std::ios::binary) << countTableFile(t);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(file.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    runDca(true);
    EXPECT_EQ(workText("TAVREL.ERR"), "");
    const std::string report = workText("RESULT.TXT");
    ASSERT_NE(report.find("DCA completed"), std::string::npos) << report;
    const std::size_t note = report.find(std::string(32, '*') + " NOTE " + std::string(32, '*'));
    const std::size_t axes = report.find("AXIS SUMMARY");
    ASSERT_NE(note, std::string::npos) << report;
    EXPECT_LT(note, axes) << report;
    const std::string text = report.substr(note, axes - note);
    EXPECT_NE(text.find("The 14 sites fall apart into 3 groups that share no species:"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Group 1 (10): R01 R02 R03 R04 R05 R06 R07 R08 R09 R10\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Group 2 (1): R11\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Group 3 (3): R12 R13 R14\r\n"), std::string::npos) << text;
    const std::vector<AxisRow> rows = axisSummary(report);
    ASSERT_EQ(rows.size(), 4u) << report;
    const double eig[4] = {1.0, 0.829553, 0.055367, 0.005336}, length[4] = {-1, 4.966, 2.123, 2.083};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(rows[k].text);
        EXPECT_NEAR(rows[k].eigenvalue, eig[k], 1.5e-6);
        if (length[k] > 0.0) {
            EXPECT_NEAR(rows[k].length, length[k], 1.5e-3);
        }
    }

    const fs::path doubs = userFiles() / "Doubs.qel";
    std::ofstream(doubs, std::ios::binary) << doubsMatrixFile();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(doubs.string()));
    settle();
    runDca(true);
    const std::string connected = workText("RESULT.TXT");
    ASSERT_NE(connected.find("DCA completed"), std::string::npos) << connected;
    EXPECT_EQ(connected.find(" NOTE "), std::string::npos) << connected;
    EXPECT_EQ(connected.find("fall apart"), std::string::npos) << connected;
}

// DCA of tables whose samples fall apart into groups that share no species
// as a user runs it, with the set-up's defaults, plain and downweighted,
// against decorana in R's vegan (R 4.2.2, vegan 2.6-4; the R lines are
// beside the analysis's own checks, DisconnectedTablesDecoranaTest.cpp):
//   x <- matrix(c(3,1,0,0,0,0, 1,2,1,0,0,0, 0,1,3,0,0,0,
//                 0,0,0,2,1,0, 0,0,0,1,2,1, 0,0,0,0,1,3), 6, byrow = TRUE)
//   decorana(x); decorana(x, iweigh = 1)
//   iso <- rbind(cbind(dune, Iso = 0), Iso = c(rep(0, ncol(dune)), 4))
//   decorana(iso); decorana(iso, iweigh = 1)
//   decorana(matrix(c(2,1,0,0, 1,2,1,0, 0,1,2,0, 0,0,0,3), 4, byrow = TRUE))
// (evals.decorana; lengths the ranges of the sample scores). The first axis
// sets the groups apart with eigenvalue 1, in the program's scale, marked
// "#" in the axis summary, each group at one score in GRAPHROW.GPH; the run
// completes without an error and the lengths print as numbers. On the two
// blocks' axis 2 the second block sits on the middle boundary of the 26
// segments; the trace of its own gradient that the program's cycles leave
// puts part of it on either side, so axis 3's detrending takes that
// gradient out, as it does here.
TEST_F(OrdinationModules, DcaOfTablesInGroupsSharingNoSpeciesSetsTheGroupsApartAsHillsProgramDoes) {
    using testsupport::CountTable;
    auto table = [](std::vector<std::string> samples, std::vector<std::string> species,
                    std::vector<std::vector<double>> counts) {
        return CountTable{std::move(samples), std::move(species), std::move(counts)};
    };
    CountTable duneIso;
    for (int j = 0; j < testsupport::DuneSpecies; ++j)
        duneIso.species.emplace_back(testsupport::DuneSpeciesNames[j]);
    duneIso.species.emplace_back("Isolated");
    for (int i = 0; i < testsupport::DuneUnits; ++i) {
        duneIso.samples.push_back("Dune" + std::to_string(i + 1));
        duneIso.counts.emplace_back(std::begin(testsupport::Dune[i]), std::end(testsupport::Dune[i]));
        duneIso.counts.back().push_back(0.0);
    }
    duneIso.samples.emplace_back("Iso");
    duneIso.counts.emplace_back(static_cast<std::size_t>(testsupport::DuneSpecies) + 1, 0.0);
    duneIso.counts.back().back() = 4.0;

    struct Case {
        const char* file;
        CountTable counts;
        bool downweight;
        std::vector<double> eig, length; // a figure below 0: not compared
        // Axis-1 scores of the samples named, from the lowest at 0.
        std::vector<std::pair<std::string, double>> axis1;
    };
    const CountTable blocks = table({"S1", "S2", "S3", "S4", "S5", "S6"}, {"A", "B", "C", "D", "E", "F"},
                                    {{3, 1, 0, 0, 0, 0},
                                     {1, 2, 1, 0, 0, 0},
                                     {0, 1, 3, 0, 0, 0},
                                     {0, 0, 0, 2, 1, 0},
                                     {0, 0, 0, 1, 2, 1},
                                     {0, 0, 0, 0, 1, 3}});
    // The blocks give the same figures with rare species downweighted or
    // not.
    const auto blocksCase = [&blocks](bool downweight) {
        return Case{
            "Blocks.qel",
            blocks,
            downweight,
            {1.0, 0.5625, 0.416490, 0.019168},
            {1.916667, 2.490649, 2.275902, 1.014500},
            {{"S1", 0.0}, {"S2", 0.0}, {"S3", 0.0}, {"S4", 1.916667}, {"S5", 1.916667}, {"S6", 1.916667}}};
    };
    const CountTable lone = table({"S1", "S2", "S3", "S4"}, {"A", "B", "C", "D"},
                                  {{2, 1, 0, 0}, {1, 2, 1, 0}, {0, 1, 2, 0}, {0, 0, 0, 3}});
    // Two identical blocks joined by a trace (1e-6) of a species: the axis
    // that sets them apart has an eigenvalue above 0.999 and is marked and
    // left as the blocks' axis is, 2.0 long, not thousands of SD, and every
    // axis converges (axes 2 and 3 share an eigenvalue, and which mixture of
    // the blocks' gradients each takes is the trial vector's choice, so
    // only axis 2's eigenvalue is compared beyond axis 1):
    //   x <- matrix(c(3,1,0,0,0,0, 1,3,1,0,0,0, 0,1,3,1e-6,0,0,
    //                 0,0,0,3,1,0, 0,0,0,1,3,1, 0,0,0,0,1,3), 6, byrow = TRUE)
    //   decorana(x)
    const CountTable linked = table({"S1", "S2", "S3", "S4", "S5", "S6"}, {"A", "B", "C", "D", "E", "F"},
                                    {{3, 1, 0, 0, 0, 0},
                                     {1, 3, 1, 0, 0, 0},
                                     {0, 1, 3, 1e-6, 0, 0},
                                     {0, 0, 0, 3, 1, 0},
                                     {0, 0, 0, 1, 3, 1},
                                     {0, 0, 0, 0, 1, 3}});
    // A gradient block beside a block with a gradient of its own (no species
    // shared): on axis 2 the second block sits at one score but keeps, as in
    // Hill's program, a trace of within-sample variance that the rescaling
    // counts (axis 2 was 6.234 SD long without it). From vegan's decorana:
    //   x <- matrix(0, 9, 12); for (i in 1:6) x[i, i + 0:2] <- c(1, 3, 1)
    //   for (i in 1:3) x[6 + i, 8 + i + 0:1] <- c(2, 1); decorana(x)
    CountTable beside = table({"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"},
                              {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
                              std::vector<std::vector<double>>(9, std::vector<double>(12, 0.0)));
    for (std::size_t i = 0; i < 6; ++i) {
        beside.counts[i][i] = beside.counts[i][i + 2] = 1.0;
        beside.counts[i][i + 1] = 3.0;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        beside.counts[6 + i][8 + i] = 2.0;
        beside.counts[6 + i][9 + i] = 1.0;
    }
    const Case cases[] = {
        blocksCase(false),
        blocksCase(true),
        {"Beside.qel",
         beside,
         false,
         {1.0, 0.896154, 0.777778, 0.202020},
         {1.300012, 6.149546, 5.551831, 1.637283},
         {{"S1", 0.0}, {"S6", 0.0}, {"S7", 1.3}, {"S9", 1.3}}},
        {"Linked.qel", linked, false, {0.9999998462, 0.5624998361, -1, -1}, {1.9999998, -1, -1, -1}, {}},
        {"DuneIso.qel",
         duneIso,
         false,
         {1.0, 0.536005, 0.287071, 0.083802},
         {1.005840, 3.700386, 3.062357, 1.292805},
         {{"Dune1", 0.0}, {"Dune20", 0.0}, {"Iso", 1.005840}}},
        {"DuneIso.qel",
         duneIso,
         true,
         {1.0, 0.529574, 0.224367, 0.050214},
         {1.001956, 3.547815, 2.785427, 1.513178},
         {{"Dune1", 0.0}, {"Dune20", 0.0}, {"Iso", 1.001956}}},
        {"Lone.qel",
         lone,
         false,
         {1.0, 0.444444, 0.007143},
         {1.3, 1.661141, 0.124800},
         {{"S1", 0.0}, {"S3", 0.0}, {"S4", 1.3}}},
    };
    fs::create_directories(userFiles());
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.downweight ? ", downweighted" : ""));
        const fs::path file = userFiles() / c.file;
        if (!fs::exists(file)) {
            std::ofstream(file, std::ios::binary) << countTableFile(c.counts);
            form->ReOpenClick(app::MainSlot, QString::fromStdString(file.string()));
            settle();
        }
        fakeUi.messages.clear();
        runDca(c.downweight);
        EXPECT_EQ(workText("TAVREL.ERR"), "");
        for (const auto& m : fakeUi.messages)
            EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
        const std::string report = workText("RESULT.TXT");
        ASSERT_NE(report.find("DCA completed"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("Downweighting of rare species: ") + (c.downweight ? "yes" : "no")),
                  std::string::npos);
        const std::vector<AxisRow> rows = axisSummary(report);
        ASSERT_EQ(rows.size(), c.eig.size()) << report;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(rows[k].text);
            if (c.eig[k] >= 0.0) {
                EXPECT_NEAR(rows[k].eigenvalue, c.eig[k], 1.5e-6);
            }
            if (c.length[k] >= 0.0) {
                EXPECT_NEAR(rows[k].length, c.length[k], 6e-4);
            }
            EXPECT_EQ(rows[k].text.find("**"), std::string::npos);
            // The mark after the length (F17.3 from column 34): the groups' axis.
            EXPECT_EQ(rows[k].text.substr(50, 2), k == 0 ? " #" : "  ");
        }
        EXPECT_NE(report.find("\n# axis separating groups of sites that share no species, or hardly any\r\n"
                              "  (eigenvalue above 0.999):"),
                  std::string::npos)
            << report;
        const std::map<std::string, std::vector<double>> scores = graphScores(work() / "GRAPHROW.GPH");
        ASSERT_EQ(scores.size(), c.counts.samples.size());
        for (const auto& [name, value] : c.axis1) {
            ASSERT_EQ(scores.count(name), 1u) << name;
            EXPECT_NEAR(scores.at(name)[0], value, 1e-5) << name;
        }
        EXPECT_EQ(report.find("did not converge"), std::string::npos) << report;
        if (c.axis1.empty()) {
            // The two like blocks at either end of axis 1 (which end is
            // which, a tie of the farthest species, is not compared):
            // decorana's S1-S3 at 0 to 0.0000011, S4-S6 at 1.999999 to
            // 1.9999998.
            ASSERT_EQ(scores.count("S1") + scores.count("S3") + scores.count("S4") + scores.count("S6"), 4u);
            EXPECT_NEAR(scores.at("S1")[0], scores.at("S3")[0], 1e-5);
            EXPECT_NEAR(scores.at("S4")[0], scores.at("S6")[0], 1e-5);
            EXPECT_NEAR(std::fabs(scores.at("S1")[0] - scores.at("S6")[0]), 1.9999998, 1e-5);
        }
        for (const auto& [name, values] : scores)
            for (const double v : values)
                EXPECT_TRUE(std::isfinite(v) && std::fabs(v) < 100.0) << name << " " << v;
    }
}

// Ordination > DCA of a band of 8 sites beside a block of 3 that share no
// species, then of the same table joined by a trace (1e-6) of a species, as
// a user runs them with the set-up's defaults: both give decorana's axes,
// the band's second gradient on axis 3 (eigenvalue 0.2277, 3.055 SD) where
// the table apart lost it to a block axis; the table apart says it falls
// apart, the joined one that it nearly does, each with its two groups.
// Likewise with a block holding 2 4 1 in rotation, whose own gradient the
// table apart lost (axis 2 8.996 SD where joined it is decorana's 8.771,
// and a block axis of 0.1518 on axis 3); its axis 4 is not compared in
// length (decorana 0.991 apart, 1.025 joined; here 0.957 and 1.033).
//   B <- matrix(0, 11, 13); for (i in 1:8) B[i, i + 0:2] <- c(2, 4, 1)
//   B[9:11, 11:13] <- matrix(c(5,2,1, 2,1,4, 1,3,2), 3, byrow = TRUE)
//   J <- B; J[8, 11] <- 1e-6; decorana(B); decorana(J)
//   (and with B[9:11, 11:13] <- matrix(c(2,4,1, 1,2,4, 4,1,2), 3, byrow = TRUE))
// (evals.decorana; lengths the ranges of the sample scores).
TEST_F(OrdinationModules, DcaOfABandBesideABlockKeepsTheBandsSecondGradient) {
    using Block = double[3][3];
    const Block uneven = {{5, 2, 1}, {2, 1, 4}, {1, 3, 2}};
    const Block rotated = {{2, 4, 1}, {1, 2, 4}, {4, 1, 2}};
    const auto table = [](const Block& block, bool joined) {
        testsupport::CountTable t;
        for (int j = 1; j <= 13; ++j)
            t.species.push_back("Sp" + std::to_string(j));
        for (std::size_t i = 0; i < 8; ++i) {
            t.samples.push_back("Band" + std::to_string(i + 1));
            t.counts.emplace_back(13, 0.0);
            t.counts.back()[i] = 2;
            t.counts.back()[i + 1] = 4;
            t.counts.back()[i + 2] = 1;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            t.samples.push_back("Block" + std::to_string(i + 1));
            t.counts.emplace_back(13, 0.0);
            std::copy(block[i], block[i] + 3, t.counts.back().begin() + 10);
        }
        if (joined)
            t.counts[7][10] = 1e-6;
        return t;
    };
    const char* apart = "The 11 sites fall apart into 2 groups that share no species:";
    const char* nearly = "The 11 sites nearly fall apart into 2 groups that share hardly any species:";
    struct Case {
        const char* file;
        const Block& block;
        bool joined;
        double eig4, length4; // a length below 0: not compared
        const char* heading;
    };
    const Case cases[] = {
        {"Apart.qel", uneven, false, 0.180014, 0.946, apart},
        {"Joined.qel", uneven, true, 0.180014, 1.058, nearly},
        {"RotatedApart.qel", rotated, false, 0.142857, -1, apart},
        {"RotatedJoined.qel", rotated, true, 0.142857, -1, nearly},
    };
    fs::create_directories(userFiles());
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = userFiles() / c.file;
        std::ofstream(file, std::ios::binary) << countTableFile(table(c.block, c.joined));
        form->ReOpenClick(app::MainSlot, QString::fromStdString(file.string()));
        settle();
        runDca(false);
        EXPECT_EQ(workText("TAVREL.ERR"), "");
        const std::string report = workText("RESULT.TXT");
        ASSERT_NE(report.find("DCA completed"), std::string::npos) << report;
        const std::size_t note = report.find(std::string(32, '*') + " NOTE " + std::string(32, '*'));
        const std::size_t axes = report.find("AXIS SUMMARY");
        ASSERT_NE(note, std::string::npos) << report;
        EXPECT_LT(note, axes);
        const std::string text = report.substr(note, axes - note);
        EXPECT_NE(text.find(c.heading), std::string::npos) << text;
        EXPECT_NE(text.find("Group 1 (8): Band1 Band2 Band3 Band4 Band5 Band6 Band7 Band8\r\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Group 2 (3): Block1 Block2 Block3\r\n"), std::string::npos) << text;
        const std::vector<AxisRow> rows = axisSummary(report);
        ASSERT_EQ(rows.size(), 4u) << report;
        const double eig[4] = {1.0, 0.938933, 0.227679, c.eig4};
        const double length[4] = {1.375, 8.771, 3.055, c.length4};
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(rows[k].text);
            EXPECT_NEAR(rows[k].eigenvalue, eig[k], 1.5e-6);
            if (length[k] > 0.0) {
                EXPECT_NEAR(rows[k].length, length[k], 1.5e-3);
            }
        }
    }
}

// Two reports collected in one file as a user collects them: DCA; RA, with
// DCA's report appended to a new file from the question before the run;
// then F4, answering No to the file named and choosing that same file again
// in the dialog. The file ends as the two reports, one after the other.
TEST_F(OrdinationModules, TwoReportsAppendedInTurnToOneFile) {
    openCommunity();
    run("DCA");
    const std::string dca = workText("RESULT.TXT");
    ASSERT_NE(dca.find("DCA completed"), std::string::npos) << dca;

    const fs::path collected = userFiles() / "collected.txt";
    const QString collectedPath = QString::fromStdString(collected.string());
    appendUnsaved = true;
    fakeUi.fileAnswers.push_back(collectedPath);
    run("RA");
    appendUnsaved = false;
    const std::string ra = workText("RESULT.TXT");
    ASSERT_NE(ra.find("RA completed"), std::string::npos) << ra;
    EXPECT_EQ(testsupport::readFileBytes(collected), dca);

    // The window and the status bar name the file shown: RA's fresh report,
    // which is in no file yet.
    const app::TChildParams& result = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    auto* text = dynamic_cast<TTextForm*>(result.window);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->half(0)->toPlainText().indexOf(QStringLiteral("RA completed")), -1);
    EXPECT_EQ(text->windowTitle(), QStringLiteral("Result - RESULT.TXT"));
    auto* panel = form->findChild<QLabel*>(QStringLiteral("ResultPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), QStringLiteral(" Result:RESULT.TXT"));
    EXPECT_EQ(result.fileName, "collected.txt"); // where Append offers to go

    // F4: No to the file named, then the same file in the real file dialog.
    // Any question the dialog or the program puts is recorded and refused.
    QStringList questions;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&questions] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                questions << box->text();
                box->reject();
            }
    });
    watch.start(20);
    fakeUi.messages.clear();
    fakeUi.buttonAnswers.push_back(platform::No);
    {
        testsupport::RealFileDialog dialog(fakeUi, collectedPath, QStringLiteral("collected.txt"));
        QAction* append = form->action(QStringLiteral("AppendResults"));
        ASSERT_TRUE(append->isEnabled());
        append->trigger();
        settle();
        EXPECT_TRUE(dialog.shown);
    }
    watch.stop();
    EXPECT_TRUE(questions.isEmpty()) << questions.join(QStringLiteral(" | ")).toStdString();
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text,
              QStringLiteral("Do you wish to append RESULT.TXT to\r") + collectedPath + QStringLiteral("?"));
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("in use"))) << m.text.toStdString();
    EXPECT_EQ(fakeUi.appendCaptions,
              (QStringList{QStringLiteral("Append RESULT.TXT To"), QStringLiteral("Append RESULT.TXT To")}));
    EXPECT_EQ(testsupport::readFileBytes(collected), dca + ra);
    // Now the window shows the collected file.
    EXPECT_EQ(text->windowTitle(), QStringLiteral("Result - collected.txt"));
    EXPECT_EQ(panel->text(), QStringLiteral(" Result:collected.txt"));
}

// PCoA of the example community by a semimetric measure has negative
// eigenvalues: the cumulative percentage passes 100, and the note under
// the table says what the percentages are of and why.
TEST_F(OrdinationModules, PcoaTableSaysWhyTheCumulativePercentPassesOneHundred) {
    openCommunity();
    pcoaDistance = 0; // Sorensen
    run("PCoA");
    const std::string report = workText("RESULT.TXT");
    const std::size_t table = report.find("Cum. % of total");
    ASSERT_NE(table, std::string::npos) << report;
    const std::size_t sums = report.find("Sum of all eigenvalues", table);
    ASSERT_NE(sums, std::string::npos);
    const std::string under = report.substr(table, sums - table);
    // The table's rows: the cumulative column (the last) passes 100.
    double highest = 0;
    std::istringstream rows(under);
    for (std::string row; std::getline(rows, row);) {
        std::istringstream fields(row);
        std::vector<std::string> f;
        for (std::string x; fields >> x;)
            f.push_back(x);
        if (f.size() == 4 && std::isdigit(static_cast<unsigned char>(f[0][0])))
            highest = std::max(highest, std::stod(f[3]));
    }
    EXPECT_GT(highest, 100.0) << under;
    EXPECT_NE(under.find("Percentages are of the sum of all eigenvalues"), std::string::npos) << under;
    EXPECT_NE(under.find("the cumulative % passes 100"), std::string::npos) << under;
    EXPECT_NE(under.find("comes back to 100"), std::string::npos) << under;
}

// A matrix file of abundances: plots "P01".. by the species named.
std::string plotsFile(const std::vector<std::string>& species, const std::vector<std::vector<int>>& rows) {
    namespace qel = tavrel::qel;
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, static_cast<double>(rows.size()));
    qel::appendLabel(b, 1, 0, "plots");
    qel::appendNumber(b, 0, 1, static_cast<double>(species.size()));
    qel::appendLabel(b, 1, 1, "species");
    for (std::uint32_t c = 1; c <= species.size(); ++c)
        qel::appendLabel(b, c, 2, "Q");
    for (std::uint32_t c = 1; c <= species.size(); ++c)
        qel::appendLabel(b, c, 3, species[c - 1]);
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
        qel::appendLabel(b, 0, r + 4, std::string(r + 1 < 10 ? "P0" : "P") + std::to_string(r + 1));
        for (std::uint32_t c = 1; c <= species.size(); ++c)
            qel::appendNumber(b, c, r + 4, rows[r][c - 1]);
    }
    qel::appendEof(b);
    return b;
}

// Ordination > PCoA with Sorensen and its randomization test, as a user
// runs it. Twelve plots with one plot empty and one species absent run to
// the end: Sorensen takes the empty plot, and shuffles that leave two
// plots empty are drawn again. Sixteen plots of one species each leave at
// most one plot empty in about one shuffle in 7,000, so a run finds one
// within its redraws only about one time in eight, and all 19 runs (the
// seed comes from the clock) almost never: the test is given up and the
// report says why, but the analysis stands, with its scores for the graph.
// (With twelve such plots one shuffle in 280 will do, and all 19 runs
// found theirs more than half the time.)
TEST_F(OrdinationModules, PcoaOfPlotsWithAnEmptyPlotNamesWhatStopsIt) {
    constexpr std::size_t Plots = 16;
    std::vector<std::vector<int>> oneEach(Plots, std::vector<int>(Plots, 0));
    std::vector<std::string> oneEachSpecies;
    for (std::size_t i = 0; i < Plots; ++i) {
        oneEach[i][i] = 1 + static_cast<int>(i % 3);
        oneEachSpecies.push_back((i < 9 ? "S0" : "S") + std::to_string(i + 1));
    }
    struct Case {
        const char* file;
        std::vector<std::string> species;
        std::vector<std::vector<int>> rows;
        const char* says; // in the report of the completed run
    };
    const Case cases[] = {
        {"EmptyPlot.qel",
         {"Sp1", "Sp2", "Sp3", "Sp4", "Sp5", "Zero", "Sp7", "Sp8"},
         {{3, 0, 0, 1, 0, 0, 0, 0},
          {0, 2, 0, 0, 0, 0, 1, 0},
          {1, 0, 4, 0, 0, 0, 0, 0},
          {0, 0, 0, 2, 5, 0, 0, 0},
          {0, 1, 0, 0, 0, 0, 0, 3},
          {0, 0, 2, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0},
          {4, 0, 0, 0, 1, 0, 0, 0},
          {0, 0, 0, 3, 0, 0, 2, 0},
          {0, 3, 1, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 2, 0, 0, 1},
          {1, 0, 0, 0, 0, 0, 3, 0}},
         "Empty columns found."},
        {"OneEach.qel", oneEachSpecies, oneEach,
         "Randomization created empty rows 1000 times. Matrix too sparse for the randomization test."},
    };
    fs::create_directories(userFiles());
    start();
    pcoaDistance = 0; // Sorensen
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        {
            std::ofstream out(userFiles() / c.file, std::ios::binary);
            out << plotsFile(c.species, c.rows);
        }
        form->ReOpenClick(app::MainSlot, QString::fromStdString((userFiles() / c.file).string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
        fakeUi.messages.clear();
        run("PCoA");
        EXPECT_TRUE(shown.contains(QStringLiteral("PCoA Random Numbers"))) << shown.join('|').toStdString();
        QStringList errors;
        for (const auto& m : fakeUi.messages)
            if (m.kind == platform::MsgKind::Error)
                errors << m.text;
        const std::string report = workText("RESULT.TXT");
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        EXPECT_EQ(workText("TAVREL.ERR"), "");
        EXPECT_NE(report.find(c.says), std::string::npos) << report;
        EXPECT_NE(report.find("PCoA completed"), std::string::npos) << report;
        EXPECT_TRUE(fs::exists(work() / "GRAPHROW.GPH"));
    }
}

// The title question offers the last title selected: the new title typed
// over it replaces it, in the options and in the report, and is offered
// next time.
TEST_F(OrdinationModules, ATitleTypedOverTheLastOneReplacesIt) {
    openCommunity();
    typedTitle = QStringLiteral("DCA run one");
    run("DCA");
    EXPECT_EQ(titleOffered, QString());
    EXPECT_EQ(tavrel::app::Session::current().options().Description, "DCA run one");

    typedTitle = QStringLiteral("RA run two");
    run("RA");
    EXPECT_EQ(titleOffered, QStringLiteral("DCA run one"));
    EXPECT_EQ(tavrel::app::Session::current().options().Description, "RA run two");
    const std::string report = workText("RESULT.TXT");
    EXPECT_NE(report.find("RA run two"), std::string::npos) << report;
    EXPECT_EQ(report.find("DCA run one"), std::string::npos) << report;

    run("DCA");
    EXPECT_EQ(titleOffered, QStringLiteral("RA run two"));
}

// After a run the main window comes back active with the keyboard focus
// on none of the status bar's buttons: Space and Return, meant for the
// window, do not answer the append question of "F4 Append Results", even
// after the button was used with the mouse.
TEST_F(OrdinationModules, KeysAfterARunDoNotPressTheAppendResultsButton) {
    openCommunity();
    run("DCA");
    auto* append = form->findChild<QPushButton*>(QStringLiteral("AppendResultsBtn"));
    ASSERT_NE(append, nullptr);
    ASSERT_TRUE(append->isEnabled()) << "the fresh report can be appended";
    // DCA's report appended with a click on the button.
    const fs::path collected = userFiles() / "collected.txt";
    fakeUi.fileAnswers.push_back(QString::fromStdString(collected.string()));
    QTest::mouseClick(append, Qt::LeftButton);
    ASSERT_TRUE(fs::exists(collected));
    const std::string dca = testsupport::readFileBytes(collected);

    run("RA");
    ASSERT_TRUE(append->isEnabled());
    // The window activated again, as after the run's dialogs closed.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_NE(QApplication::focusWidget(), append);
    if (const QString shots = qEnvironmentVariable("TAVREL_WINDOW_SHOTS"); !shots.isEmpty())
        form->grab().save(shots + QStringLiteral("/main-window-after-run.png"));
    // No widget of the status bar is among those the Tab key reaches.
    QWidget* at = form.get();
    for (int i = 0; i < 1000; ++i) {
        at = at->nextInFocusChain();
        if (at == form.get())
            break;
        if (form->statusBar()->isAncestorOf(at) && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus))
            ADD_FAILURE() << at->objectName().toStdString() << " takes the focus in the status bar";
    }
    fakeUi.messages.clear();
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QTest::keyClick(keys, Qt::Key_Space);
    QTest::keyClick(keys, Qt::Key_Return);
    settle();
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("Do you wish to append"))) << m.text.toStdString();
    EXPECT_EQ(testsupport::readFileBytes(collected), dca);
}

} // namespace

// Ordination > DCA of a table in which three species were never found: the
// refusal names every one of them by its number and name, not only the
// first by its number.
TEST_F(OrdinationModules, DcaNamesEveryEmptyColumn) {
    const std::vector<std::string> species = {"Achimill", "Absent2",  "Agrostol",
                                              "Absent4",  "Bellpere", "Absent6"};
    app::QelMemoryMatrix table(5, 6);
    table.rowEntity = "Plot";
    table.columnEntity = "Species";
    table.columnNames = species;
    for (int r = 0; r < 5; ++r) {
        table.rowNames[static_cast<std::size_t>(r)] = "D" + std::to_string(r + 1);
        for (int c = 0; c < 6; ++c)
            table.at(r, c).setNumber(c % 2 == 1 ? 0 : 1 + (r * 3 + c) % 5);
    }
    const fs::path file = userFiles() / "Absent.qel";
    fs::create_directories(userFiles());
    QuietProgress progress;
    ASSERT_TRUE(app::QelMatrixWriter::write(file, table, progress).ok());
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(file.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    run("DCA");
    EXPECT_EQ(workText("TAVREL.ERR"), "Delete empty columns from matrix, then rerun\r\n"
                                      "Column number       2   Name: Absent2\r\n"
                                      "Column number       4   Name: Absent4\r\n"
                                      "Column number       6   Name: Absent6\r\n");
    bool shown = false;
    for (const auto& m : fakeUi.messages)
        shown = shown ||
                (m.text.contains(QStringLiteral("Absent2")) && m.text.contains(QStringLiteral("Absent6")));
    EXPECT_TRUE(shown);
}

// Ordination > NMS with a maximum of 0 iterations typed into the set-up:
// the refusal names the box among the page's six and what was typed, and
// the dialog keeps its page; 500 is then taken.
TEST_F(OrdinationModules, NmsSetupNamesTheFieldOutOfRange) {
    const fs::path dune = userFiles() / "Dune.qel";
    fs::create_directories(userFiles());
    {
        std::ofstream out(dune, std::ios::binary);
        out << duneMatrixFile();
    }
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(dune.string()));
    settle();
    tavrel::app::Session::current().options().NmsOptions.NMSAutopilot = 0;
    bool refusedOnItsPage = false;
    QStringList titles;
    modalAnswer = [&refusedOnItsPage, &titles](QDialog& dialog) {
        titles << dialog.windowTitle();
        if (auto* nms = dynamic_cast<TNMSSetupForm*>(&dialog)) {
            ControlOf<QLineEdit>(*nms, "MaxIterationsEdit")->setText(QStringLiteral("0"));
            dialog.accept();
            refusedOnItsPage =
                dialog.result() == QDialog::Rejected &&
                ControlOf<QTabWidget>(*nms, "NMSPageControl")->currentIndex() == TNMSSetupForm::ParameterPage;
            ControlOf<QLineEdit>(*nms, "MaxIterationsEdit")->setText(QStringLiteral("500"));
        }
        dialog.reject();
        return dialog.result();
    };
    fakeUi.messages.clear();
    run("NMS");
    EXPECT_TRUE(refusedOnItsPage) << titles.join('|').toStdString();
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text,
              QStringLiteral("Maximum number of iterations: 0\r\rValue not in the range\r\r1 to 500"));
}

// Ordination > NMS under Sorensen of a table in which two plots hold
// nothing: the refusal names both by number and name, as it does under the
// measures that fail on a single empty row.
TEST_F(OrdinationModules, NmsUnderSorensenNamesTheEmptyRows) {
    app::QelMemoryMatrix table(7, 3);
    table.rowEntity = "Plot";
    table.columnEntity = "Species";
    table.columnNames = {"SpA", "SpB", "SpC"};
    const std::vector<std::string> plots = {"P1", "P2", "Bare3", "P4", "P5", "Bare6", "P7"};
    for (int r = 0; r < 7; ++r) {
        table.rowNames[static_cast<std::size_t>(r)] = plots[static_cast<std::size_t>(r)];
        const bool bare = plots[static_cast<std::size_t>(r)].rfind("Bare", 0) == 0;
        for (int c = 0; c < 3; ++c)
            table.at(r, c).setNumber(bare ? 0 : 1 + (r + 2 * c) % 4);
    }
    const fs::path file = userFiles() / "Bare.qel";
    fs::create_directories(userFiles());
    QuietProgress progress;
    ASSERT_TRUE(app::QelMatrixWriter::write(file, table, progress).ok());
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(file.string()));
    settle();
    app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
    o.NmsDistance = 0; // Sorensen
    o.NMSAutopilot = 0;
    o.NmsRandomizationTest = 0;
    o.Axes = "2";
    o.NMSRealRuns = "2";
    run("NMS");
    EXPECT_EQ(workText("TAVREL.ERR"), "Delete empty rows from matrix, or choose another distance measure, if "
                                      "applicable then rerun.\r\n"
                                      "Row number       3   Name: Bare3\r\n"
                                      "Row number       6   Name: Bare6\r\n");
}
