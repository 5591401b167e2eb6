// What the running main window connects: the set-up dialogs' recent-file
// lists are the settings file's, the NMS scores hint follows its switch,
// opening a main matrix sets the dendrogram spacing, the Open dialogs
// propose the newest file, the ordination graph takes and keeps its place,
// its label source reaches the prerequisite checks, and the settings
// sections reach the windows and come back at close; the runner's host is
// the window's adapter.
// First: its member named slots must come before Qt's keyword macro.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "main/hosts/HostSet.h"
#include "main/hosts/GraphFilesChoice.h"
#include "main/hosts/SlotEditing.h"
#include "main/hosts/SlotGuard.h"
#include "main/hosts/WindowHost.h"
#include "main/commands/TNMSScoresMsgForm.h"
#include "main/hosts/WorkHost.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/TPCASetupForm.h"
#include "base/core/IniFile.h"
#include "options/core/SettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QUrl>

#include <fstream>
#include "session/core/Session.h"
#include "PathText.h"
#include "QuietProgress.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

using HostSeamsTest = MainFormFixture;

TEST_F(HostSeamsTest, AFileChosenInThePcaSetupIsInItsListAfterARestart) {
    const fs::path mainFile = writeMatrix(userFiles() / "Plots.qel", 6, 4);
    const fs::path equations = userFiles() / "Equations.txt";
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(qs(mainFile));
    f.action(QStringLiteral("OpenMain"))->trigger();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr)
        << fakeUi.lastMessage().toStdString();

    modalAnswer = [&](QDialog& d) {
        if (auto* pca = qobject_cast<TPCASetupForm*>(&d)) {
            ControlOf<FileChoice>(*pca, "PredictionsTextFile")->checkBox()->setChecked(true);
            fakeUi.fileAnswers.push_back(qs(equations));
            ControlOf<FileChoice>(*pca, "PredictionsTextFile")->browseButton()->click();
        }
        d.reject();
        return d.result();
    };
    f.action(QStringLiteral("PCA"))->trigger();
    ASSERT_TRUE(shownModals.contains(QStringLiteral("Principal Components Analysis Setup")));
    ASSERT_TRUE(stop());

    app::IniFile ini;
    ASSERT_TRUE(ini.load((work() / "TAVREL7.ini").string()));
    EXPECT_EQ(ini.readString("PCA TextFile History", "File0"), equations.string());

    TMainForm& g = start();
    EXPECT_EQ(g.sharedSettings().histories["PCA TextFile History"],
              std::vector<std::string>{equations.string()});
    // The next showing of the set-up lists it.
    QStringList listed;
    modalAnswer = [&](QDialog& d) {
        if (auto* pca = qobject_cast<TPCASetupForm*>(&d)) {
            QComboBox* box = ControlOf<FileChoice>(*pca, "PredictionsTextFile")->comboBox();
            for (int i = 0; i < box->count(); ++i)
                listed << box->itemText(i);
        }
        d.reject();
        return d.result();
    };
    g.action(QStringLiteral("PCA"))->trigger();
    EXPECT_EQ(listed, QStringList{QStringLiteral("Equations.txt")});
    stop();
}

TEST_F(HostSeamsTest, TheNmsScoresHintFollowsItsSwitch) {
    const fs::path mainFile = writeMatrix(userFiles() / "Plots.qel", 6, 4);
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(qs(mainFile));
    f.action(QStringLiteral("OpenMain"))->trigger();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);

    // Cancel in the hint stops the command; its check box is stored.
    shownModals.clear();
    modalAnswer = [&](QDialog& d) {
        if (auto* hint = qobject_cast<TNMSScoresMsgForm*>(&d))
            ControlOf<QCheckBox>(*hint, "DontShowCheckBox")->setChecked(true);
        d.reject();
        return d.result();
    };
    f.action(QStringLiteral("NMSScores"))->trigger();
    EXPECT_EQ(shownModals, QStringList{QStringLiteral("NMS Scores Message")});
    EXPECT_TRUE(f.settings().options.SuppressNMSScoresMsg);

    // Switched off, the command goes straight to its set-up.
    shownModals.clear();
    f.action(QStringLiteral("NMSScores"))->trigger();
    ASSERT_EQ(shownModals.size(), 1);
    EXPECT_NE(shownModals.front(), QStringLiteral("NMS Scores Message"));
    ASSERT_TRUE(stop());

    app::IniFile ini;
    ASSERT_TRUE(ini.load((work() / "TAVREL7.ini").string()));
    EXPECT_EQ(ini.readString("Tavrel Options", "SuppressNMSScoresMsg"), "1");
}

TEST_F(HostSeamsTest, OpeningTheMainMatrixSetsTheDendrogramSpacingAndTheNextOpenProposesIt) {
    struct Case {
        int rows;
        std::uint16_t spacing, width;
    };
    const Case cases[] = {{25, 0, 1}, {24, 1, 0}, {3, 1, 0}};
    TMainForm& f = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const fs::path file = writeMatrix(userFiles() / ("M" + std::to_string(c.rows) + ".qel"), c.rows, 3);
        tavrel::app::Session::current().options().ClusterOptions.DendrogramWidth = 1;
        tavrel::app::Session::current().options().ClusterOptions.DendrogramSpacing = 7;
        fakeUi.fileAnswers.push_back(qs(file));
        f.action(QStringLiteral("OpenMain"))->trigger();
        ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path, file.string());
        EXPECT_EQ(tavrel::app::Session::current().options().ClusterOptions.DendrogramSpacing, c.spacing);
        EXPECT_EQ(tavrel::app::Session::current().options().ClusterOptions.DendrogramWidth, c.width);
    }
    // The Open dialog proposes the newest file of the slot's list in the
    // default folder (the folder of the last file opened).
    fakeUi.fileProposals.clear();
    f.action(QStringLiteral("OpenMain"))->trigger(); // cancelled
    ASSERT_EQ(fakeUi.fileProposals.size(), 1);
    EXPECT_EQ(fakeUi.fileProposals.front(), qs(userFiles() / "M3.qel"));

    // A file that is gone proposes only the folder.
    fs::remove(userFiles() / "M3.qel");
    fakeUi.fileProposals.clear();
    f.action(QStringLiteral("OpenMain"))->trigger();
    ASSERT_EQ(fakeUi.fileProposals.size(), 1);
    EXPECT_FALSE(fakeUi.fileProposals.front().endsWith(QStringLiteral("M3.qel")));
    EXPECT_TRUE(fakeUi.fileProposals.front().startsWith(qs(userFiles())));
    stop();
}

TEST_F(HostSeamsTest, TheOrdinationGraphTakesItsStoredPlaceAndKeepsTheNewOne) {
    fs::create_directories(work());
    {
        std::ofstream ini(work() / "TAVREL7.ini", std::ios::binary);
        ini << "[Graphing Window]\r\nWidth=500\r\nHeight=400\r\nTop=30\r\nLeft=40\r\nWindowState=0\r\n";
    }
    const fs::path rows = userFiles() / "Scores.gph";
    {
        std::ofstream gph(rows, std::ios::binary);
        gph << "Test scores\r\n       2 points\r\nSU1             0.10000     0.20000\r\n"
               "SU2             0.30000     0.40000\r\n";
    }
    const fs::path mainFile = writeMatrix(userFiles() / "Plots.qel", 2, 3);
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(qs(mainFile));
    f.action(QStringLiteral("OpenMain"))->trigger();
    fakeUi.fileAnswers.push_back(qs(rows));
    f.action(QStringLiteral("OpenGraphRow"))->trigger();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::RowSlot).window, nullptr)
        << fakeUi.lastMessage().toStdString();
    QAction* graph = f.action(QStringLiteral("Graph2D"));
    ASSERT_TRUE(graph->isEnabled());

    QRect shown;
    modalAnswer = [&shown](QDialog& window) {
        shown = QRect(window.pos(), window.size());
        window.move(60, 70);
        window.resize(520, 410);
        window.reject();
        return window.result();
    };
    graph->trigger();
    EXPECT_EQ(shown.size(), QSize(500, 400));
    EXPECT_EQ(shown.topLeft(), QPoint(40, 30));
    ASSERT_TRUE(stop());

    app::IniFile ini;
    ASSERT_TRUE(ini.load((work() / "TAVREL7.ini").string()));
    EXPECT_EQ(ini.readInteger("Graphing Window", "Left", -1), 60);
    EXPECT_EQ(ini.readInteger("Graphing Window", "Top", -1), 70);
    EXPECT_EQ(ini.readInteger("Graphing Window", "Width", -1), 520);
}

TEST_F(HostSeamsTest, SettingsSectionsReachTheWindowsAndTheirChangesAreWrittenAtClose) {
    fs::create_directories(work());
    {
        std::ofstream ini(work() / "TAVREL7.ini", std::ios::binary);
        ini << "[Tavrel Options]\r\nSuppressFlexMsg=1\r\n[Animated GIF]\r\nSteps=3\r\n"
               "[Delete Filters]\r\nText Col Name=Site\r\n[Graphs]\r\nSave Type=5\r\n"
               "[Group Variables]\r\nOrdination=Habitat\r\n[Wizard]\r\nNode=4\r\n";
    }
    start();
    EXPECT_TRUE(graphs::SuppressFlexibilityQuery());
    EXPECT_EQ(tavrel::app::Session::current().animatedGifOptions().Steps, 3);
    EXPECT_EQ(tavrel::app::Session::current().deleteFilterOptions().TextColName, "Site");
    EXPECT_EQ(tavrel::app::Session::current().graphSharedSettings().SaveType, 5);
    EXPECT_EQ(tavrel::app::Session::current().graphSharedSettings().OrdinationGroupVariableName, "Habitat");
    EXPECT_EQ(tavrel::app::Session::current().places().wizard.node, 4);

    graphs::SuppressFlexibilityQuery() = false;
    tavrel::app::Session::current().animatedGifOptions().GIFFileName = "/pics/spin.gif";
    tavrel::app::Session::current().envelopeCurvesOptions().MA[1] = true;
    tavrel::app::Session::current().graphSharedSettings().ScatterplotGroupVariableName = "Region";
    ASSERT_TRUE(stop());

    app::IniFile ini;
    ASSERT_TRUE(ini.load((work() / "TAVREL7.ini").string()));
    EXPECT_EQ(ini.readString("Tavrel Options", "SuppressFlexMsg"), "0");
    EXPECT_EQ(ini.readString("Animated GIF", "GIF FileName"), "/pics/spin.gif");
    EXPECT_EQ(ini.readString("Animated GIF", "Steps"), "3");
    EXPECT_EQ(ini.readString("Envelope Curves", "MA2"), "1");
    EXPECT_EQ(ini.readString("Group Variables", "Scatterplot"), "Region");
    EXPECT_EQ(ini.readString("Delete Filters", "Text Col Name"), "Site");
    EXPECT_EQ(ini.readString("Wizard", "Node"), "4");
}

TEST_F(HostSeamsTest, RowLabelsFromTheSecondMatrixLetMismatchedNamesPass) {
    const fs::path mainFile = writeMatrix(userFiles() / "Plots.qel", 4, 3);
    app::QelMemoryMatrix env(4, 2);
    env.rowEntity = "Plot";
    env.columnEntity = "Variable";
    for (int c = 0; c < 2; ++c)
        env.columnNames[c] = "V" + std::to_string(c + 1);
    for (int r = 0; r < 4; ++r) {
        env.rowNames[r] = "Other" + std::to_string(r + 1);
        for (int c = 0; c < 2; ++c)
            env.at(r, c).setNumber(r + c + 1);
    }
    const fs::path secondFile = userFiles() / "Env.qel";
    QuietProgress progress;
    ASSERT_TRUE(app::QelMatrixWriter::write(secondFile, env, progress).ok());

    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(qs(mainFile));
    f.action(QStringLiteral("OpenMain"))->trigger();
    fakeUi.fileAnswers.push_back(qs(secondFile));
    f.action(QStringLiteral("OpenSecond"))->trigger();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    tavrel::app::Session::current().options().CcaOptions.CcaRandomizationTest = 0;
    // The set-up is taken as it is; the title dialog, which comes only
    // after the names passed, is cancelled.
    modalAnswer = [](QDialog& d) {
        if (d.windowTitle() == QStringLiteral("CCA Setup"))
            d.accept();
        else
            d.reject();
        return d.result();
    };

    struct Case {
        std::int16_t labelsFrom;
        bool refused;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.labelsFrom);
        tavrel::app::Session::current().graphOptions().LabelsFrom = c.labelsFrom;
        shownModals.clear();
        fakeUi.messages.clear();
        fakeUi.buttonAnswers.push_back(platform::No); // no list of the unmatched names
        f.action(QStringLiteral("CCA"))->trigger();
        EXPECT_EQ(shownModals.contains(QStringLiteral("CCA")), !c.refused);
        EXPECT_EQ(!fakeUi.messages.isEmpty() && fakeUi.messages.back().kind == platform::MsgKind::Error,
                  c.refused)
            << fakeUi.lastMessage().toStdString();
        fakeUi.buttonAnswers.clear();
    }
    tavrel::app::Session::current().graphOptions().LabelsFrom = 0;
    stop();
}

// The running window keeps its state in the session it is built on: a matrix
// opened from the menu is in that session's main slot, and a window built on
// a later session begins from fresh state (it may reopen the last files from
// the settings file, into its own slots), opens files into that session's
// slots, shows that session's folders and leaves the first session alone.
TEST_F(HostSeamsTest, TheMainWindowKeepsItsStateInTheSessionItRunsIn) {
    const fs::path file = writeMatrix(userFiles() / "M.qel", 4, 3);
    fakeUi.fileAnswers.push_back(qs(file));
    start().action(QStringLiteral("OpenMain"))->trigger();
    EXPECT_EQ(session.slotRecords()[app::MainSlot].path, file.string());
    EXPECT_EQ(session.folders().workFolder, work().string() + "/");
    ASSERT_TRUE(stop());
    form.reset();
    settle();
    const app::TChildParams kept = session.slotRecords()[app::MainSlot];
    const app::OptionValues keptOptions = session.options();
    {
        app::Session later;
        EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(app::MainSlot).path.empty());
        EXPECT_TRUE(tavrel::app::Session::current().folders().workFolder.empty());
        TMainForm& f = start(later);
        EXPECT_EQ(&f.session(), &later);
        EXPECT_EQ(later.folders().workFolder, work().string() + "/");
        EXPECT_EQ(&tavrel::app::Session::current().slotTable().record(app::MainSlot),
                  &later.slotRecords()[app::MainSlot]);
        tavrel::app::Session::current().options().ClusterOptions.DendrogramSpacing = 99;
        const fs::path other = writeMatrix(userFiles() / "Other.qel", 3, 5);
        fakeUi.fileAnswers.push_back(qs(other));
        f.action(QStringLiteral("OpenMain"))->trigger();
        EXPECT_EQ(later.slotRecords()[app::MainSlot].path, other.string());
        EXPECT_EQ(later.slotRecords()[app::MainSlot].dataRows, 3);
        EXPECT_EQ(later.slotRecords()[app::MainSlot].dataColumns, 5);
        EXPECT_EQ(session.slotRecords()[app::MainSlot].path, kept.path);
        // The Tools menu shows the folder of the window's own session.
        later.folders().workFolder = userFiles().string() + "/";
        fakeUi.openedUrls.clear();
        f.action(QStringLiteral("ViewWorkFolder"))->trigger();
        ASSERT_EQ(fakeUi.openedUrls.size(), 1);
        EXPECT_EQ(fakeUi.openedUrls.front(), QUrl::fromLocalFile(qs(userFiles()) + QLatin1Char('/')));
        ASSERT_TRUE(stop());
        form.reset();
        settle();
    }
    EXPECT_EQ(&app::Session::current(), &session);
    EXPECT_EQ(session.slotRecords()[app::MainSlot].path, kept.path);
    EXPECT_EQ(session.slotRecords()[app::MainSlot].history, kept.history);
    EXPECT_TRUE(session.options() == keptOptions);
}

// The runner and the slot services are served by the window itself: a run
// disables the window and shows the window's gauge, the beeps follow the
// preferences, the graph-files choice is the window's, and the batch type
// the transfers ask for is kept with the launch state.
TEST_F(HostSeamsTest, TheRunnerAndTheSlotServicesAnswerFromTheWindow) {
    TMainForm& f = start();
    WindowHost& windows = f;
    WorkHost& work = f;
    EXPECT_EQ(windows.MainWindow(), static_cast<QWidget*>(&f));
    EXPECT_EQ(&work.gauge(), &f.gauge());

    struct Beeps {
        bool end, error;
    };
    for (const Beeps b : {Beeps{true, false}, Beeps{false, true}, Beeps{false, false}}) {
        f.settings().options.AnalysisEndBeep = b.end;
        f.settings().options.AnalysisErrorBeep = b.error;
        EXPECT_EQ(f.runner().Request(QStringLiteral("PRINCAXES")).endBeep, b.end);
        const int before = fakeUi.beeps;
        work.slotGuard().ShowRunError(QStringLiteral("Run failed."));
        EXPECT_EQ(fakeUi.beeps - before, b.error ? 1 : 0);
    }
    GraphFilesChoice& graphFiles = f;
    for (const int choice : {0, 1, -1, 2}) {
        graphFiles.SetGraphFilesChoice(choice);
        EXPECT_EQ(f.GetGraphFilesChoice(), choice);
        EXPECT_EQ(graphFiles.GetGraphFilesChoice(), choice);
    }
    for (const int type : {6, 7, 0}) {
        f.SetRecordingType(type);
        EXPECT_EQ(f.runner().state().RecordingType, type);
    }
    // No result window and no matrix window yet: nothing is changed.
    SlotEditing& editing = f;
    EXPECT_FALSE(editing.ResultTextChanged());
    EXPECT_FALSE(editing.SlotHasChangedCells(app::MainSlot));
    ASSERT_TRUE(stop());
}
