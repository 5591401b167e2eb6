// Cluster analysis, TWINSPAN and the Mantel test run from the Groups menu of
// the main window through their set-up dialogs and the real libraries: what
// the user picks in the dialogs is what the libraries read and report.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "main/project/TModifiedForm.h"
#include "main/runner/TAskUseTempForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TClustrSetupForm.h"
#include "options/TClustrGroupForm.h"
#include "matrix/TMatrixForm.h"
#include "calc/MatrixReader.h"
#include "tavrel/QelFormat.h"
#include "options/TMantelTestForm.h"
#include "options/TTwinSpanForm.h"
#include "graphs/dendrogram/DendrogramView.h"
#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "main/window/TGraphMsgForm.h"

#include "TempDir.h"
#include "QelBuilder.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class ClassificationRuns : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"hierjoin7.so", "divisplit7.so", "matcorrtest7.so"});
        // The set-up dialogs are filled as a user would; the title and any
        // other dialog are accepted as they come.
        modalAnswer = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.windowTitle());
            if (auto* cluster = dynamic_cast<TClustrSetupForm*>(&dialog)) {
                ControlOf<QCheckBox>(*cluster, "MainDistanceMatrixCheckBox")->setChecked(false);
                ControlOf<RadioGroup>(*cluster, "DistanceRadioGroup")->setIndex(distanceIndex);
                ControlOf<RadioGroup>(*cluster, "MethodRadioGroup")->setIndex(methodIndex);
                ControlOf<QCheckBox>(*cluster, "GroupCheckBox")->setChecked(addGroups);
            } else if (auto* groups = dynamic_cast<TClustrGroupForm*>(&dialog)) {
                ControlOf<QLineEdit>(*groups, "GroupLevelEdit")->setText(QStringLiteral("5"));
                ControlOf<QLineEdit>(*groups, "GroupNameEdit")->setText(QStringLiteral("Clus"));
            } else if (auto* offer = dynamic_cast<TAskUseTempForm*>(&dialog)) {
                // The new second matrix, as its preview names it.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* matrix = qobject_cast<app::TMatrixForm*>(w); matrix && matrix->isVisible())
                        shownDialogs.push_back(matrix->windowTitle());
                (void)offer;
                return 1;
            } else if (auto* twinspan = dynamic_cast<TTwinSpanForm*>(&dialog)) {
                ControlOf<RadioGroup>(*twinspan, "CutLevelsRadioGroup")->setIndex(TTwinSpanForm::UserDefined);
                for (std::size_t k = 0; k < 9; ++k)
                    ControlOf<QLineEdit>(*twinspan, ("Edit" + std::to_string(k + 1)).c_str())
                        ->setText(k < cuts.size() ? QString::fromLatin1(cuts[k]) : QString());
            } else if (auto* mantel = dynamic_cast<TMantelTestForm*>(&dialog)) {
                if (!ControlOf<QCheckBox>(*mantel, "PartialMantelTestCheckBox")->isChecked())
                    ControlOf<QCheckBox>(*mantel, "PartialMantelTestCheckBox")->click();
                mantel->PickControlMatrix(controlMatrix);
            } else if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                // The cluster report is not kept: TWINSPAN writes a new one.
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        };
    }

    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        item->trigger();
        settle();
    }
    std::string fileText(const char* name) const {
        return fs::exists(work() / name) ? testsupport::readFileBytes(work() / name) : "";
    }
    // The value line after the label line that begins with `label`.
    std::string optionValue(const std::string& label) const {
        const std::string options = fileText("TAVREL7.OPT");
        std::size_t at = options.find("\r\n" + label + " ");
        if (at == std::string::npos)
            at = options.find("\r\n" + label + "\r\n");
        if (at == std::string::npos)
            return "?";
        const std::size_t value = options.find("\r\n", at + 2) + 2;
        return options.substr(value, options.find("\r\n", value) - value);
    }

    QStringList shownDialogs;
    std::string controlMatrix;
    bool addGroups = false;
    int distanceIndex = 0;                              // Sorensen (Bray-Curtis)
    int methodIndex = 3;                                // Group Average
    std::vector<const char*> cuts{"0", "2", "5", "10"}; // TWINSPAN's own cut levels
};

TEST_F(ClassificationRuns, GroupAverageOnSorensenThenTwinspanWithOwnCutLevels) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);

    fakeUi.messages.clear();
    run("ClusterAnalysis");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Cluster Setup")))
        << shownDialogs.join(", ").toStdString();
    // Group average suits Sorensen: no incompatibility warning.
    EXPECT_FALSE(shownDialogs.contains(QStringLiteral("Cluster Incompatibility Warning")));
    EXPECT_EQ(fileText("TAVREL.ERR"), "");
    EXPECT_EQ(optionValue("ClustrDistance"), "1");
    EXPECT_EQ(optionValue("ClustrMethod"), "4");
    std::string report = fileText("RESULT.TXT");
    EXPECT_NE(report.find("Distance measure:  Sorensen (Bray-Curtis)"), std::string::npos) << report;
    EXPECT_NE(report.find("Linkage method:    GROUP AVERAGE"), std::string::npos) << report;

    shownDialogs.clear();
    run("TWINSPAN");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("TWINSPAN Setup")))
        << shownDialogs.join(", ").toStdString();
    EXPECT_EQ(fileText("TAVREL.ERR"), "");
    EXPECT_EQ(optionValue("TwinSpanCutLevel"), "4");
    report = fileText("RESULT.TXT");
    EXPECT_NE(report.find("TWINSPAN"), std::string::npos) << report;
    EXPECT_NE(report.find("Cut levels:\r\n       0.0000      2.0000      5.0000     10.0000\r\n"),
              std::string::npos)
        << report;
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

// Cut levels typed in exponent form are written to the options file so that
// the libraries read them back: TWINSPAN runs on them, and the analyses
// after it read the file as well. A level beyond the dialog's range is
// refused naming the box and the range, and nothing runs.
TEST_F(ClassificationRuns, CutLevelsInExponentFormReachTheLibrariesAndBadOnesAreNamed) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);

    cuts = {"0", "1E-6", "1", "1000", "100000"};
    fakeUi.messages.clear();
    run("TWINSPAN");
    EXPECT_EQ(fileText("TAVREL.ERR"), "");
    const std::string options = fileText("TAVREL7.OPT");
    EXPECT_NE(options.find("\r\n0.\r\n1.E-6\r\n1.\r\n1000.\r\n100000.\r\n"), std::string::npos);
    std::string report = fileText("RESULT.TXT");
    EXPECT_NE(report.find("Cut levels:"), std::string::npos) << report;
    EXPECT_NE(report.find(" 100000.0000"), std::string::npos) << report;
    run("ClusterAnalysis");
    EXPECT_EQ(fileText("TAVREL.ERR"), "");
    EXPECT_NE(fileText("RESULT.TXT").find("GROUP AVERAGE"), std::string::npos);
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();

    cuts = {"0", "1", "1E9"};
    fs::remove(work() / "RESULT.TXT");
    fakeUi.messages.clear();
    run("TWINSPAN");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text,
              QStringLiteral("User defined cutoff level 3: 1E9\r\rValue not in the range\r\r0 to 1,000,000"));
    EXPECT_FALSE(fs::exists(work() / "RESULT.TXT"));
}

// Groups | Cluster Analysis with "Add group membership variable to second
// matrix", the new second matrix accepted and saved with File | Save As:
// the group variable joins the site variables, and every figure the user
// gave (Bdo5 2.3, pH 8.3, Ammo 0.12 ...) reads back exactly as typed.
TEST_F(ClassificationRuns, GroupMembershipKeepsTheSecondMatrixFiguresExactly) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    calc::CalcMatrix main;
    ASSERT_EQ(calc::READMATRIX(community.string(), 1, 1, 0, 1, 0, main), 0);
    const double given[] = {2.3, 8.3, 0.12, 1.7, 7.05, 0.031, 123456.789, 4.4e-7, 3.3333333333};
    namespace qel = tavrel::qel;
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, main.nent);
    const auto trimmed = [](std::string name) { return name.erase(name.find_last_not_of(' ') + 1); };
    qel::appendLabel(b, 1, 0, trimmed(main.rowEntity));
    qel::appendNumber(b, 0, 1, 3);
    qel::appendLabel(b, 1, 1, "Variable");
    const char* names[3] = {"Bdo5", "pH", "Ammo"};
    for (std::uint32_t c = 0; c < 3; ++c)
        qel::appendLabel(b, c + 1, 2, "Q");
    for (std::uint32_t c = 0; c < 3; ++c)
        qel::appendLabel(b, c + 1, 3, names[c]);
    const auto figure = [&](std::int32_t r, std::int32_t c) {
        return given[static_cast<std::size_t>(r * 3 + c) % std::size(given)] * (1 + r);
    };
    for (std::int32_t r = 0; r < main.nent; ++r) {
        qel::appendLabel(b, 0, static_cast<std::uint32_t>(r + 4),
                         trimmed(main.rowNames[static_cast<std::size_t>(r)]));
        for (std::int32_t c = 0; c < 3; ++c)
            qel::appendNumber(b, static_cast<std::uint32_t>(c + 1), static_cast<std::uint32_t>(r + 4),
                              figure(r, c));
    }
    qel::appendEof(b);
    const fs::path sites = userFiles() / "Sites.qel";
    testsupport::writeFileBytes(sites, b);

    addGroups = true;
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    form->ReOpenClick(app::SecondSlot, QString::fromStdString(sites.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    run("ClusterAnalysis");
    EXPECT_EQ(fileText("TAVREL.ERR"), "");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("TEMP2.QEL"))) << shownDialogs.join(", ").toStdString();

    const fs::path saved = userFiles() / "SitesWithGroups.qel";
    fakeUi.fileAnswers.push_back(QString::fromStdString(saved.string()));
    form->action(QStringLiteral("SaveAsSecond"))->trigger();
    settle();
    calc::ExactMatrix m;
    ASSERT_EQ(calc::READMATRIX(saved.string(), 2, 1, 0, 1, 1, m), 0);
    ASSERT_EQ(m.nent, main.nent);
    ASSERT_EQ(m.natt, 4);
    EXPECT_EQ(m.types, "QQQC");
    for (std::int32_t r = 0; r < m.nent; ++r)
        for (std::int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(m.at(r, c), figure(r, c)) << names[c] << " row " << r + 1;
}

// Groups | Cluster Analysis, then Graph | Cluster Dendrogram: the hint after
// the run, then the window on DENDPREP.DEN with a node at every fusion level.
TEST_F(ClassificationRuns, ClusterDendrogramDrawsTheTreeOfTheRun) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    QAction* graph = form->action(QStringLiteral("ClusterDendrogram"));
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->isEnabled());
    // The hint after the run: "Don't show this message any more" is kept.
    const auto setUps = modalAnswer;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* hint = dynamic_cast<TGraphMsgForm*>(&dialog)) {
            shownDialogs.push_back(dialog.windowTitle());
            ControlOf<QCheckBox>(*hint, "DontShowCheckBox")->setChecked(true);
            ControlOf<QPushButton>(*hint, "OKButton")->click();
            return dialog.result();
        }
        return setUps(dialog);
    };
    ASSERT_FALSE(form->settings().options.SuppressDendGraphMsg);
    run("ClusterAnalysis");
    EXPECT_EQ(fileText("TAVREL.ERR"), "");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Dendrogram Graph Message")))
        << shownDialogs.join(", ").toStdString();
    EXPECT_TRUE(form->settings().options.SuppressDendGraphMsg);
    ASSERT_TRUE(graph->isEnabled());

    int rows = 0, checkedNodes = 0;
    modalAnswer = [&](QDialog& dialog) {
        auto* window = dynamic_cast<graphs::TDendrogramGraphForm*>(&dialog);
        if (!window) {
            dialog.accept();
            return dialog.result();
        }
        window->show(); // reads the file, as each showing does
        EXPECT_TRUE(window->Loaded());
        graphs::DendrogramTree& tree = window->Tree();
        rows = tree.rowCount();
        const graphs::DendrogramLayout& l = window->Layout();
        QImage image(l.width, l.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            graphs::DendrogramPaintRequest r;
            r.storeNodes = true;
            window->PaintAndDraw(p, false, r);
        }
        for (const graphs::FusionRecord& f : tree.fusions()) {
            const int x = l.leftMargin +
                          static_cast<int>(std::lround(f.Distance / tree.scaleDivisor() * l.scaleLength));
            EXPECT_EQ(f.NodeX, x);
            // The joining line passes through the node, in black.
            EXPECT_EQ(image.pixel(f.NodeX, f.NodeY), qRgb(0, 0, 0)) << f.NodeX << "," << f.NodeY;
            ++checkedNodes;
        }
        // The largest fusion sits at the right end of the scale.
        EXPECT_EQ(tree.fusions().back().NodeX, l.leftMargin + l.scaleLength);
        window->hide();
        dialog.reject();
        return dialog.result();
    };
    graph->trigger();
    settle();
    EXPECT_EQ(rows,
              static_cast<int>(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataRows));
    EXPECT_EQ(checkedNodes, rows - 1);
    EXPECT_GT(checkedNodes, 0);
}

// Groups | Mantel Test, partial test: the main matrix's own file is refused
// as the control matrix, under another spelling of its path too; another
// file is taken and the partial test runs.
TEST_F(ClassificationRuns, PartialMantelTestNeedsAControlMatrixOfItsOwn) {
    const fs::path community = userFiles() / "Community.qel";
    const fs::path environment = userFiles() / "Environment.qel";
    const fs::path control = userFiles() / "Control.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
    fs::create_directory(userFiles() / "sub");
    start();
    for (const auto& [slot, file] :
         {std::pair{app::MainSlot, community}, std::pair{app::SecondSlot, environment}}) {
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr);
    }
    // A gradient along the rows holds the row order constant.
    writeMatrix(control, tavrel::app::Session::current().slotTable().record(app::MainSlot).dataRows, 2);
    tavrel::app::Session::current().options().MantelTestOptions.MainMantelDistance = 0;
    tavrel::app::Session::current().options().MantelTestOptions.SecondMantelDistance =
        9; // Gower: the second matrix has a categorical column
    tavrel::app::Session::current().options().MantelTestOptions.ControlMantelDistance = 3;

    controlMatrix = (userFiles() / "sub" / ".." / "Community.qel").string();
    fakeUi.messages.clear();
    run("MantelTest");
    EXPECT_EQ(fakeUi.lastMessage(), "Control matrix has to be unique.");
    EXPECT_FALSE(fs::exists(work() / "RESULT.TXT"));

    controlMatrix = control.string();
    fakeUi.messages.clear();
    shownDialogs.clear();
    run("MantelTest");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Mantel Test Random Numbers")))
        << shownDialogs.join(", ").toStdString();
    EXPECT_EQ(fileText("TAVREL.ERR"), "");
    EXPECT_EQ(optionValue("PartialMantel"), "2");
    EXPECT_NE(fileText("RESULT.TXT").find("PARTIAL MANTEL TEST RESULTS"), std::string::npos)
        << fileText("RESULT.TXT");
    EXPECT_EQ(tavrel::app::Session::current().options().Filename, control.string());
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

// A cell of 1E+20 is one the matrix window and the readers take, but Ward's
// clusters of Euclidean distances sum its square: Cluster Analysis from the
// Groups menu stops before it starts, and the user is told which cell it is
// (its row as the matrix window numbers and names it, its column) and the
// largest value the analysis takes; no fusion is listed.
TEST_F(ClassificationRuns, WardOnAValueWhoseSquareNoSingleHoldsNamesTheCell) {
    // Four plots by two species, BEPA of plot P2 at 1E+20.
    testsupport::QelBuilder b = testsupport::QelBuilder().header(4, 2);
    b.label(1, 2, "Q").label(2, 2, "Q").label(1, 3, "ACRU").label(2, 3, "BEPA");
    b.label(0, 4, "P1").number(1, 4, 1).number(2, 4, 2);
    b.label(0, 5, "P2").number(1, 5, 3).number(2, 5, 1e20);
    b.label(0, 6, "P3").number(1, 6, 0).number(2, 6, 4);
    b.label(0, 7, "P4").number(1, 7, 2).number(2, 7, 2);
    b.eof();
    fs::create_directories(userFiles());
    const fs::path file = userFiles() / "Huge.qel";
    std::ofstream(file, std::ios::binary) << b.bytes;
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(file.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);

    distanceIndex = 3; // Euclidean (Pythagorean)
    methodIndex = 5;   // Ward's method
    fakeUi.messages.clear();
    run("ClusterAnalysis");
    EXPECT_EQ(optionValue("ClustrDistance"), "4");
    EXPECT_EQ(optionValue("ClustrMethod"), "6");
    QStringList errors;
    for (const auto& m : fakeUi.messages)
        if (m.kind == platform::MsgKind::Error)
            errors << m.text;
    // Eight cells: (2L)^2 * 8 within 3.4028235E+38 gives L = 3.26E+18.
    EXPECT_TRUE(
        errors.join('|').contains(QStringLiteral("The value in row 2 (P2), column BEPA, 1E+20, is larger "
                                                 "than this analysis can take (at most 3.26E+18).")))
        << errors.join('|').toStdString() << " / " << fileText("TAVREL.ERR");
    // No fusion is listed.
    EXPECT_EQ(fileText("RESULT.TXT").find("info remaining"), std::string::npos) << fileText("RESULT.TXT");
}

} // namespace
