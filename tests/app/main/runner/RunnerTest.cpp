// The analysis runner end to end against small test modules: what it leaves
// in the work folder before the call, how it reports missing modules and
// entries and failed runs, how it takes up the outputs and the offer of a
// temporary matrix, and that every launch ends with a clean launch state.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "main/runner/GaugeLoader.h"
#include "QuietMainWindow.h"
#include "main/project/SlotServices.h"
#include "main/window/RunOutcomePresenter.h"
#include "main/batch/BatchCommandRecorder.h"
#include "main/hosts/BatchRecorder.h"
#include "main/runner/RunOutcomeConsumer.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/runner/WorkFolderCall.h"
#include "matrix/RunErrorHost.h"
#include "matrix/SlotRefusals.h"
#include "main/project/TModifiedForm.h"
#include "base/core/FileUtils.h"
#include "matrix/core/TChildParams.h"
#include "tavrel/QelFormat.h"

#include "FakeGauge.h"
#include "FakeUi.h"
#include "TempDir.h"
#include "session/core/Session.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include "BuildPaths.h"

using namespace tavrel::app;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;
namespace fs = std::filesystem;

namespace {

// Adds nothing to SlotWindow. The tests need only distinct objects whose addresses can stand in a
// slot record, since a record counts as open here by its window pointer being non-null.
struct DummyWindow : SlotWindow {};

// The main window as far as the runner sees it: records what it is asked
// and answers from scripts.
class TestHost : public testsupport::QuietMainWindow {
  public:
    // The loader gets the folder of the fake gauge, so a run loads that library and a test can
    // read back the progress it was given through a FakeGauge of its own.
    TestHost() : gauge(QString::fromStdString(testsupport::FakeGauge::folder())) {}

    QWidget main;
    GaugeLoader gauge;
    // Slot numbers in the order of the calls. The tests compare whole vectors, so an extra call, a
    // missing one or a change of order fails the test.
    std::vector<int> openedTexts, openedMatrices, closed;
    QStringList questions;
    std::vector<ModifiedDialogText> modifiedDialogs;
    // Answers are used up from the front, one for each dialog. A test must queue them before the
    // launch that raises the dialog; with none left the dialog is cancelled.
    std::deque<int> modifiedAnswers;
    bool useTemp = true;
    bool changedCells = false;
    // One window for each slot. The session's records point into this array, so those pointers
    // must be cleared before the host is destroyed.
    DummyWindow windows[SlotCount];

    // Takes the file name from the path already in the record, so the path has to be set before
    // the call. The modified flag is left as it was, and a test that finds it set after a launch
    // sees the work of the code under test.
    void OpenAText(int slot) override {
        openedTexts.push_back(slot);
        TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
        r.window = &windows[slot];
        r.fileName = ExtractFileName(r.path);
    }
    // Clears modified, as a freshly read matrix has no changes. A slot that ends a launch marked
    // modified must therefore have been marked after this call, not before it.
    void OpenAMatrix(int slot) override {
        openedMatrices.push_back(slot);
        TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
        r.window = &windows[slot];
        r.fileName = ExtractFileName(r.path);
        r.modified = false;
    }
    // Drops only the window; path, file name and modified flag stay in the record.
    void CloseAClick(int slot) override {
        closed.push_back(slot);
        tavrel::app::Session::current().slotTable().record(slot).window = nullptr;
    }
    bool SlotHasChangedCells(int) override { return changedCells; }
    // Keeps the text of each dialog before answering, so a test can check the wording even when
    // the answer is the default. The answers used here are 2 for Cancel and 7 for Discard.
    int ShowModifiedForm(const ModifiedDialogText& text) override {
        modifiedDialogs.push_back(text);
        if (modifiedAnswers.empty())
            return 2;
        const int a = modifiedAnswers.front();
        modifiedAnswers.pop_front();
        return a;
    }
    // Gives the same answer to each offer of a temporary matrix. The number of questions is
    // checked apart from the answer, because declining must not stop the question from being
    // asked.
    bool AskUseTemp(tavrel::app::SlotTable&, tavrel::app::CellNumberFormatting&, int, const QString&,
                    const QString& question) override {
        questions << question;
        return useTemp;
    }
};

// Joins a real runner and its slot services to the scripted host, a fake user interface and two
// temporary folders: work is the session's work folder, data holds the user's own files. The slot
// records belong to the current session, which outlives the fixture, so they are reset before each
// test and detached after it.
class RunnerTest : public ::testing::Test {
  protected:
    // Clears what an earlier test may have left in the session's records. The edit check goes
    // through slotServices, so an open cell edit leads to the host's dialog during a launch. The
    // current folder is saved because several tests change it.
    void SetUp() override {
        runner.SetRunWindow(&host.main, &host.gauge);
        runner.SetEditCheck([this](int slot) { return slotServices.EditedOK(slot); });
        savedCwd = fs::current_path();
        for (TChildParams& r : tavrel::app::Session::current().slotRecords()) {
            r.window = nullptr;
            r.path.clear();
            r.fileName.clear();
            r.modified = r.editing = false;
        }
        // The work folder is stored with its trailing slash, and the paths the tests expect in the
        // slot records are built on it.
        tavrel::app::Session::current().folders().workFolder = work.path().string() + "/";
        runner.setProgramFolder(QString::fromUtf8(RUNNER_MODULE_DIR));
        ui.buttonAnswers.clear();
    }
    // Runs before the members are destroyed, which is why the window pointers into host can still
    // be cleared in time. Without this the session would keep addresses of windows that no longer
    // exist.
    void TearDown() override {
        fs::current_path(savedCwd);
        for (TChildParams& r : tavrel::app::Session::current().slotRecords())
            r.window = nullptr;
    }

    // Opens a matrix file into a slot as the main window would.
    void openMatrix(int slot, const std::string& name, const std::string& bytes) {
        // The file goes to the data folder, never to the work folder, so a WORK file found later
        // can only come from a copy. The modified and editing flags are not touched; tests that
        // need them set them after this call.
        const fs::path file = data.file(name);
        writeFileBytes(file, bytes);
        TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
        r.path = file.string();
        r.fileName = name;
        r.window = &host.windows[slot];
    }

    // Looks up what a test module noted about a file while it was running: the one character after
    // "name=", "1" for present and "0" for absent. A name without an entry gives "?", so it cannot
    // pass for either. The equals sign is part of the search.
    std::string seen(const std::string& name) {
        const std::string text = readFileBytes(work.file("SEEN.TXT"));
        const std::size_t at = text.find(name + "=");
        return at == std::string::npos ? "?" : text.substr(at + name.size() + 1, 1);
    }

    // Only messages of kind Error count. Notices of another kind do not show up here, so an empty
    // list does not mean that nothing was displayed.
    QStringList errors() const {
        QStringList out;
        for (const auto& m : ui.messages)
            if (m.kind == platform::MsgKind::Error)
                out << m.text;
        return out;
    }

    // The members are built in this order and destroyed in reverse. Each one may refer only to
    // those above it: scopedUi needs ui, slotServices needs host and runner, and presenter needs
    // slotServices as well.
    fs::path savedCwd;
    TempDir work, data;
    testsupport::FakeUi ui;
    platform::ScopedUi scopedUi{ui};
    TestHost host;
    TAnalysisRunner runner{tavrel::app::Session::current()};
    SlotServices slotServices{host, tavrel::app::Session::current(), runner};
    // No test calls the presenter by name. It is built with the runner, the host and the slot
    // services, and has to live as long as launches are made.
    RunOutcomePresenter presenter{host, tavrel::app::Session::current(), runner, slotServices, {}};

    // The batch side the main window gives its runner; here a recorded
    // command is only noted.
    struct Recorded final : BatchRecorder {
        // Notes a command as module name, blank and type, so module PRINCAXES7 with type 0 becomes
        // "PRINCAXES7 0".
        void GetRecording(const QString& module, int type) override {
            commands.push_back(module.toStdString() + " " + std::to_string(type));
        }
        void Batch() override {}
        std::vector<std::string> commands;
    } recorded;
    // Tied to the runner's state but not yet handed to the runner. A test that records must call
    // SetRequestRecorder itself.
    BatchCommandRecorder recorder{runner.state(), recorded};
};

} // namespace

TEST_F(RunnerTest, BeforeTheCallStaleOutputsAreGoneAndWorkFilesCopied) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after three bytes. Four leading bytes and the 17 of "main matrix bytes" make 21. The traits
    // text is counted the same way: 12 + 2 + 2 = 16.
    const std::string mainBytes("\x09\x08\x04\x00main matrix bytes", 21);
    const std::string traitsBytes("traits bytes\r\n\x00\xff", 16);
    openMatrix(MainSlot, "plots.qel", mainBytes);
    openMatrix(TraitsSlot, "traits.qel", traitsBytes);
    for (const char* stale :
         {"TAVREL.ERR", "TEMP.QEL", "TEMP2.QEL", "TEMP3.QEL", "WORK2.QEL", "GRAPHROW.GPH"})
        writeFileBytes(work.file(stale), "stale");
    // Declining the temporary matrices keeps the launch from replacing the WORK files after the
    // run, so the comparisons below see the copies made before it.
    host.useTemp = false;
    runner.state().GraphExpected = true;

    runner.DoFunction(QStringLiteral("PRINCAXES7"));

    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    // Asks what the module saw, not what is on disk now. The module itself writes some of these
    // names, so a look at the folder after the run could not tell a stale file from a new one.
    for (const char* gone : {"TAVREL.ERR", "TEMP.QEL", "TEMP2.QEL", "TEMP3.QEL", "WORK2.QEL", "GRAPHROW.GPH"})
        EXPECT_EQ(seen(gone), "0") << gone;
    EXPECT_EQ(seen("WORK.QEL"), "1");
    EXPECT_EQ(seen("WORK3.QEL"), "1");
    EXPECT_EQ(seen("TAVREL7.OPT"), "1");
    EXPECT_EQ(readFileBytes(work.file("WORK.QEL")), mainBytes);
    EXPECT_EQ(readFileBytes(work.file("WORK3.QEL")), traitsBytes);
    // The second matrix slot is not open, so WORK2.QEL has no source. Its stale copy must go and
    // no new one may appear.
    EXPECT_FALSE(fs::exists(work.file("WORK2.QEL")));
    // The module ran in the work folder.
    EXPECT_TRUE(fs::exists(work.file("RESULT.TXT")));
}

TEST_F(RunnerTest, ChoicesFileHoldsTheMarkedNamesInListOrder) {
    openMatrix(MainSlot, "plots.qel", "m");
    // Plot3 is unmarked and must be left out. Plot12 stands before Plot7 in the list and must stay
    // so, which would hold neither for a list sorted by number nor for a reversed one.
    const std::vector<ChoiceItem> list = {{"Plot12", true}, {"Plot3", false}, {"Plot7", true}};
    runner.state().ChoiceList = &list;
    host.useTemp = false;
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    EXPECT_EQ(seen("CHOICES.TMP"), "1");
    EXPECT_EQ(readFileBytes(work.file("CHOICES.TMP")), "Plot12\r\nPlot7\r\n");
    // The state holds a pointer to a list owned by the caller, here a local vector. It must be
    // null after the launch, or the next launch would read a list that may be gone.
    EXPECT_EQ(runner.state().ChoiceList, nullptr);
}

TEST_F(RunnerTest, UnwritableChoicesFileEndsTheLaunchWithAMessage) {
    openMatrix(MainSlot, "plots.qel", "m");
    // A folder under the file's name makes the write fail whatever the user's permissions are.
    fs::create_directory(work.file("CHOICES.TMP"));
    const std::vector<ChoiceItem> list = {{"Plot1", true}};
    runner.state().ChoiceList = &list;
    runner.state().GraphExpected = true;
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().front().startsWith("Could not write ")) << errors().front().toStdString();
    // The module leaves SEEN.TXT behind when it runs, so its absence shows that the launch ended
    // before the call. The flags below must be reset on this early way out too.
    EXPECT_FALSE(fs::exists(work.file("SEEN.TXT")));
    EXPECT_FALSE(runner.state().BusyFlag);
    EXPECT_FALSE(runner.state().GraphExpected);
}

TEST_F(RunnerTest, OutputsAreTakenUpAndTemp2BecomesTheSecondMatrix) {
    const std::string mainBytes = "main matrix";
    openMatrix(MainSlot, "plots.qel", mainBytes);
    // This text is copied to WORK2.QEL before the run. It differs from the main matrix so that the
    // last comparison can tell the old copy from the taken-up output.
    openMatrix(SecondSlot, "env.qel", "second matrix");
    runner.state().GraphExpected = true;
    ui.buttonAnswers = {};
    runner.DoFunction(QStringLiteral("PRINCAXES7"));

    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    // Result and graph row file opened; no column file, so slot 4 closed.
    EXPECT_EQ(host.openedTexts, (std::vector<int>{ResultSlot, RowSlot}));
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(ResultSlot).modified);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(RowSlot).path,
              work.file("GRAPHROW.GPH").string());
    EXPECT_FALSE(runner.state().GraphColumnPresent);
    EXPECT_EQ(host.closed, std::vector<int>{ColumnSlot});

    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.questions.front(), "Do you wish to use TEMP2.QEL as the new Second Matrix?");
    EXPECT_EQ(host.openedMatrices, std::vector<int>{SecondSlot});
    // Accepting TEMP2.QEL moves the slot away from env.qel to WORK2.QEL in the work folder. The
    // user's file is no longer what the slot names, so a later save does not go to it unasked.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(SecondSlot).path,
              work.file("WORK2.QEL").string());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(SecondSlot).fileName, "WORK2.QEL");
    // The host cleared this flag on opening, so it was set afterwards: the new matrix exists only
    // as a temporary file and has to count as unsaved.
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(SecondSlot).modified);
    EXPECT_EQ(readFileBytes(work.file("WORK2.QEL")), mainBytes); // the module's TEMP2.QEL
    EXPECT_FALSE(runner.state().BusyFlag);
    EXPECT_TRUE(runner.state().RunCompleted);
    EXPECT_FALSE(runner.state().GraphExpected);
}

TEST_F(RunnerTest, DiscardedTemporaryMatrixLeavesTheSlotAlone) {
    openMatrix(MainSlot, "plots.qel", "main");
    openMatrix(SecondSlot, "env.qel", "second");
    host.useTemp = false;
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    // The offer is still made once; only its acceptance would open a matrix and change the path.
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.openedMatrices.empty());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(SecondSlot).path,
              data.file("env.qel").string());
}

TEST_F(RunnerTest, ErrorFileTextIsShownAndOnlyTheResultSlotForgetsItsChanges) {
    // The text is handed to the module through ERRTEXT.IN, which HIERJOIN7 turns into its error
    // file. With no such file the error file is empty and a general message takes its place. In
    // the message each line end of two characters becomes a single carriage return.
    struct Case {
        const char* text; // nullptr: empty error file
        const char* shown;
    };
    const Case cases[] = {
        {nullptr, "Operation failed"},
        {"Error reading WORK.QEL\r\nToo few rows\r\n", "Error reading WORK.QEL\rToo few rows\r"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        host.openedTexts.clear();
        openMatrix(MainSlot, "plots.qel", "m");
        // Both flags are set by hand before the run to show that a failed run does not clear the
        // unsaved state of other slots. Only the result slot's flag must be off at the end.
        tavrel::app::Session::current().slotTable().record(MainSlot).modified = true;
        tavrel::app::Session::current().slotTable().record(RowSlot).modified = true;
        fs::remove(work.file("ERRTEXT.IN"));
        if (c.text)
            writeFileBytes(work.file("ERRTEXT.IN"), c.text);
        runner.state().GraphExpected = true;
        runner.DoFunction(QStringLiteral("HIERJOIN7"));
        ASSERT_EQ(errors().size(), 1);
        EXPECT_EQ(errors().front(), c.shown);
        EXPECT_EQ(host.openedTexts, std::vector<int>{ResultSlot}); // the report is shown first
        EXPECT_FALSE(tavrel::app::Session::current().slotTable().record(ResultSlot).modified);
        EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(MainSlot).modified);
        EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(RowSlot).modified);
        EXPECT_FALSE(runner.state().BusyFlag);
        EXPECT_FALSE(runner.state().GraphExpected);
    }
}

TEST_F(RunnerTest, CancelThroughTheGaugeStopsTheModule) {
    // A handle on the same fake library that host.gauge loads. The 3 is matched below by three
    // progress values and by "Steps: 3" in the report, so the module stopped at that step and did
    // not run on.
    testsupport::FakeGauge gauge(3);
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    openMatrix(MainSlot, "plots.qel", "m");
    runner.DoFunction(QStringLiteral("RANKSCALING7"));
    // A cancelled run is no error: no error message appears, and the partial report is opened like
    // any other result.
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_EQ(gauge.permilles(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(readFileBytes(work.file("RESULT.TXT")), "Program interrupted by user.\r\nSteps: 3\r\n");
    EXPECT_EQ(host.openedTexts, std::vector<int>{ResultSlot});
    // The gauge library must be unloaded and the main window usable again after a cancel, as after
    // a normal end.
    EXPECT_FALSE(host.gauge.isLoaded());
    EXPECT_TRUE(host.main.isEnabled());
}

TEST_F(RunnerTest, MissingModuleEntryAndUnknownNameAreReported) {
    openMatrix(MainSlot, "plots.qel", "m");
    struct Case {
        const char* module;
        QString message;
    };
    // Three ways to fail before a module is called. The first has no library file, and the message
    // gives the full path with the name in lower case. The second has a library without the
    // expected procedure. The third is not a known module name and is refused as such, so a
    // relative path cannot lead out of the program folder.
    const Case cases[] = {
        {"PRINCOORDS7",
         QStringLiteral("Could not find ") + QString::fromUtf8(RUNNER_MODULE_DIR) + "princoords7.so"},
        {"DISTWRITER7", QStringLiteral("Could not find DISTWRITER7 procedure")},
        {"../PRINCAXES7", QStringLiteral("Unknown module ../PRINCAXES7")},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        host.closed.clear();
        // Set again in each round, because the launch before has reset it.
        runner.state().GraphExpected = true;
        runner.DoFunction(QString::fromLatin1(c.module));
        ASSERT_EQ(errors().size(), 1) << c.module;
        EXPECT_EQ(errors().front(), c.message);
        EXPECT_FALSE(runner.state().BusyFlag);
        EXPECT_FALSE(runner.state().GraphExpected);
        EXPECT_FALSE(host.gauge.isLoaded());
        EXPECT_TRUE(host.main.isEnabled());
        // No graph file was written: both graph slots are closed.
        EXPECT_EQ(host.closed, (std::vector<int>{RowSlot, ColumnSlot}));
    }
}

TEST_F(RunnerTest, RefusedLaunchStillResetsTheLaunchState) {
    openMatrix(MainSlot, "plots.qel", "m");
    // An open edit together with changed cells is what makes the edit check ask. The Cancel queued
    // below makes the check fail, and that refuses the launch.
    tavrel::app::Session::current().slotTable().record(MainSlot).editing = true;
    host.changedCells = true;
    host.modifiedAnswers = {2}; // Cancel in the unsaved-file dialog
    runner.state().GraphExpected = true;
    // Must be cleared even though nothing was started. Left set, it would make the next ordinary
    // command start as an add-in program.
    runner.state().AddInMode = true;
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    EXPECT_FALSE(fs::exists(work.file("SEEN.TXT")));
    EXPECT_FALSE(runner.state().GraphExpected);
    EXPECT_FALSE(runner.state().AddInMode);
    EXPECT_FALSE(runner.state().BusyFlag);
    ASSERT_EQ(host.modifiedDialogs.size(), 1u);
    EXPECT_EQ(host.modifiedDialogs.front().label, "plots.qel edited.  Changes will be lost.");
}

// Every launch first has the result window's unsaved report offered
// (here refused: the module never runs), except one that carries on its
// command's launch, whose report is the command's own, and a batch's.
TEST_F(RunnerTest, EachLaunchAsksAboutTheUnsavedReportUnlessItCarriesOnItsCommand) {
    openMatrix(MainSlot, "plots.qel", "m");
    int asked = 0;
    bool answer = false;
    // The check captures the locals by reference, so launches may be made only while this test
    // body is running. Counting the calls separates "not asked" from "asked and accepted".
    runner.SetResultCheck([&] {
        ++asked;
        return answer;
    });
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fs::exists(work.file("SEEN.TXT")));
    EXPECT_FALSE(runner.state().BusyFlag);

    answer = true;
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(fs::exists(work.file("SEEN.TXT")));
    // Exempts the launch that follows: the count stays at 2. The plain launch at the end is asked
    // again and brings it to 3, so the exemption does not last.
    runner.ContinueCommand();
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    EXPECT_EQ(asked, 2);
    // Takes the run's outcome and ignores it, so the launch below is handled by a consumer of its
    // own, as in a batch. That launch is not asked about the report either.
    struct Dropped : RunOutcomeConsumer {
        void Apply(const tavrel::app::AnalysisRequest&, const tavrel::app::RunOutcome&) override {}
        void Finish(bool) override {}
    } played;
    runner.DoFunction(QStringLiteral("PRINCAXES7"), played, true);
    EXPECT_EQ(asked, 2);
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    EXPECT_EQ(asked, 3);
}

TEST_F(RunnerTest, BusyRunnerRefusesWithoutTouchingTheRunningLaunch) {
    // Set by hand to stand for a launch in progress. Unlike the other refusals, this one must
    // leave the launch state alone, because the flags belong to the run that is still going on;
    // clearing GraphExpected would make that run lose its graph.
    runner.state().BusyFlag = true;
    runner.state().GraphExpected = true;
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    EXPECT_TRUE(runner.state().GraphExpected);
    EXPECT_TRUE(runner.state().BusyFlag);
    EXPECT_FALSE(fs::exists(work.file("SEEN.TXT")));
}

TEST_F(RunnerTest, RecordingABatchNeitherDeletesNorCopiesNorRuns) {
    openMatrix(MainSlot, "plots.qel", "m");
    // A real launch would delete this file first. Finding it afterwards shows that recording
    // branches off before the work folder is prepared.
    writeFileBytes(work.file("TEMP.QEL"), "kept");
    runner.SetRequestRecorder(&recorder);
    runner.state().BatchRecording = true;
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    EXPECT_EQ(recorded.commands, std::vector<std::string>{"PRINCAXES7 0"});
    EXPECT_TRUE(fs::exists(work.file("TEMP.QEL")));
    EXPECT_FALSE(fs::exists(work.file("WORK.QEL")));
    EXPECT_FALSE(fs::exists(work.file("SEEN.TXT")));
    EXPECT_FALSE(runner.state().BusyFlag);
}

// An add-in launch while a recording is armed: a stored full path would
// name nothing elsewhere, so it is refused and neither recorded nor run.
TEST_F(RunnerTest, AddInLaunchWhileRecordingIsRefused) {
    const fs::path program = data.file("addin");
    // The script leaves RAN.TXT in its current folder, which is the work folder during a run. The
    // file's absence shows that the program was never started.
    writeFileBytes(program, "#!/bin/sh\ntouch RAN.TXT\n");
    fs::permissions(program, fs::perms::owner_all);
    runner.SetRequestRecorder(&recorder);
    runner.state().BatchRecording = true;
    runner.state().AddInMode = true;
    runner.DoFunction(QString::fromStdString(program.string()));
    // Looks at messages of each kind, not only errors, and takes the latest.
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("Add-ins cannot be recorded as batch commands."));
    EXPECT_FALSE(fs::exists(work.file("RAN.TXT")));
    EXPECT_TRUE(runner.state().BatchRecording) << "the recording stays armed for a recordable command";
    EXPECT_TRUE(recorded.commands.empty());
    // The add-in flag belongs to the refused launch and is cleared, while the recording belongs to
    // the user's batch and stays.
    EXPECT_FALSE(runner.state().AddInMode);
    EXPECT_FALSE(runner.state().BusyFlag);
}

// A slot file that is there but cannot be read (here a folder in its
// place): the copy fails. (A file that is no longer there at all is left
// out of the run instead; see the summaries' moved second matrix.)
TEST_F(RunnerTest, FailedWorkCopyEndsTheLaunchAndKeepsTheOldWorkFile) {
    openMatrix(MainSlot, "plots.qel", "m");
    fs::create_directories(data.file("unreadable.qel"));
    // The path is turned to the folder after the slot was opened normally, so the slot still
    // counts as open and the copy is attempted.
    tavrel::app::Session::current().slotTable().record(MainSlot).path = data.file("unreadable.qel").string();
    writeFileBytes(work.file("WORK.QEL"), "previous");
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().front().startsWith("Could not save "));
    // The failed copy must not have emptied or removed its target: the earlier content is still
    // there, whole.
    EXPECT_EQ(readFileBytes(work.file("WORK.QEL")), "previous");
    EXPECT_FALSE(fs::exists(work.file("SEEN.TXT")));
}

TEST_F(RunnerTest, UnsavedResultDialogActions) {
    tavrel::app::Session::current().slotTable().record(ResultSlot).window = &host.windows[ResultSlot];
    tavrel::app::Session::current().slotTable().record(ResultSlot).modified = true;
    tavrel::app::Session::current().slotTable().record(ResultSlot).fileName = "project.txt";
    host.modifiedAnswers = {2};
    // False means that the caller must not go on. On Cancel the slot keeps its unsaved mark, so
    // the next attempt asks again.
    EXPECT_FALSE(slotServices.ModifiedOK(ResultSlot));
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(ResultSlot).modified);
    ASSERT_EQ(host.modifiedDialogs.size(), 1u);
    EXPECT_TRUE(host.modifiedDialogs.back().showAppend);
    // Discard lets the caller go on and clears the mark without saving anything.
    host.modifiedAnswers = {7};
    EXPECT_TRUE(slotServices.ModifiedOK(ResultSlot));
    EXPECT_FALSE(tavrel::app::Session::current().slotTable().record(ResultSlot).modified);

    // Discarding a graph row file cuts its path back to the folder.
    tavrel::app::Session::current().slotTable().record(RowSlot).window = &host.windows[RowSlot];
    // The test writes no such file: discarding is checked on the record alone, where
    // "/w/GRAPHROW.GPH" becomes "/w/" and the file name becomes empty.
    tavrel::app::Session::current().slotTable().record(RowSlot).path = "/w/GRAPHROW.GPH";
    tavrel::app::Session::current().slotTable().record(RowSlot).fileName = "GRAPHROW.GPH";
    tavrel::app::Session::current().slotTable().record(RowSlot).modified = true;
    host.modifiedAnswers = {7};
    EXPECT_TRUE(slotServices.ModifiedOK(RowSlot));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(RowSlot).path, "/w/");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(RowSlot).fileName, "");
}

TEST(ModifiedFormTest, CaptionsAndLabelsForMainGraphRowAndResult) {
    struct Case {
        int slot;
        const char* name;
        const char* file;
        const char* caption;
        const char* label;
        bool append;
    };
    // The slot number decides caption and wording. For the result slot the given name proj.txt is
    // not used: the label names RESULT.TXT, the temporary file that would be lost. Only this slot
    // offers Append.
    const Case cases[] = {
        {0, "Main", "plots.qel", "Main Matrix File Not Saved",
         "Current temporary plots.qel file will be lost.", false},
        {3, "Row", "GRAPHROW.GPH", "Graph Row File Not Saved",
         "Current temporary GRAPHROW.GPH file will be lost.", false},
        {5, "Result", "proj.txt", "Results File Not Saved", "Current temporary RESULT.TXT file will be lost.",
         true},
    };
    for (const Case& c : cases) {
        TModifiedForm form(MakeModifiedDialogText(c.slot, c.name, c.file, true, false));
        EXPECT_EQ(form.windowTitle(), c.caption);
        EXPECT_EQ(ControlOf<QLabel>(form, "NotSavedLabel")->text(), c.label);
        EXPECT_EQ(ControlOf<QLabel>(form, "SaveNowLabel")->text(), "Save file now?");
        EXPECT_EQ(ControlOf<QPushButton>(form, "SaveButton")->text(), "&Save");
        EXPECT_EQ(ControlOf<QPushButton>(form, "DiscardButton")->text(), "&Discard");
        // The form is never shown, so isVisible would be false for each button. isHidden is true
        // only for a button that was hidden on purpose.
        EXPECT_EQ(!ControlOf<QPushButton>(form, "AppendButton")->isHidden(), c.append);
    }
}

TEST_F(RunnerTest, ReadOnlyResultFileEndsTheLaunchBeforeTheModule) {
    openMatrix(MainSlot, "plots.qel", "m");
    writeFileBytes(work.file("RESULT.TXT"), "old report");
    // Takes the write permission from everyone, the owner included. The launch must notice this
    // before the module runs, as the module could not write its report, and the old report must
    // stay unchanged.
    fs::permissions(work.file("RESULT.TXT"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().front().contains("is marked as read-only."));
    EXPECT_FALSE(fs::exists(work.file("SEEN.TXT")));
    EXPECT_EQ(readFileBytes(work.file("RESULT.TXT")), "old report");
    EXPECT_FALSE(runner.state().BusyFlag);
}

TEST_F(RunnerTest, ModulesThatWriteTheirOwnInputsGetNoWorkCopies) {
    openMatrix(MainSlot, "plots.qel", "m");
    // Neither library is in the test module folder, so both launches end with the not-found
    // message. What counts is that no WORK.QEL appears although a main matrix is open, since a
    // copy would get in the way of the inputs these modules write.
    for (const char* module : {"TRAITENVLINK", "SETGRADIENT"}) {
        ui.messages.clear();
        runner.DoFunction(QString::fromLatin1(module));
        EXPECT_FALSE(fs::exists(work.file("WORK.QEL"))) << module;
        ASSERT_EQ(errors().size(), 1);
        EXPECT_EQ(errors().front(), QStringLiteral("Could not find ") + QString::fromUtf8(RUNNER_MODULE_DIR) +
                                        QString::fromLatin1(module).toLower() + ".so");
    }
}

TEST_F(RunnerTest, AddInProgramIsWaitedForAndItsGraphFileOpened) {
    // An add-in program whose path contains WK1TOGPH leaves a graph file
    // for the graph row slot, even though no graph was expected.
    const fs::path program = data.file("WK1TOGPH");
    // The pause makes the wait visible: a runner that did not wait for the program would look for
    // the graph file before it was written. The file has a bare name, so it also shows that the
    // program runs in the work folder.
    writeFileBytes(program,
                   "#!/bin/sh\nsleep 0.2\nprintf 'Title\\r\\n       1 points\\r\\n' > WK1TOGPH.GPH\n");
    fs::permissions(program, fs::perms::owner_all);
    runner.state().AddInMode = true;
    runner.DoFunction(QString::fromStdString(program.string()));
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_TRUE(fs::exists(work.file("WK1TOGPH.GPH")));
    EXPECT_EQ(host.openedTexts, std::vector<int>{RowSlot});
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(RowSlot).path,
              work.file("WK1TOGPH.GPH").string());
    // Opening a text leaves this flag alone in the host, so the launch itself marked the graph as
    // an unsaved temporary file.
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(RowSlot).modified);
    EXPECT_FALSE(runner.state().AddInMode);
    EXPECT_TRUE(host.main.isEnabled());
}

TEST_F(RunnerTest, NoModuleIsEverTakenFromTheWorkFolder) {
    // Without a program folder the module name alone would be resolved in
    // the current folder, which is the work folder during a run.
    fs::copy_file(std::string(RUNNER_MODULE_DIR) + "princaxes7.so", work.file("princaxes7.so"));
    // With no folder to put before it, the library name stands alone in the message. The launch
    // must fail even though a working library of that name lies in the work folder.
    runner.setProgramFolder(QString());
    runner.DoFunction(QStringLiteral("PRINCAXES7"));
    ASSERT_EQ(errors().size(), 1);
    EXPECT_EQ(errors().front(), "Could not find princaxes7.so");
    EXPECT_FALSE(fs::exists(work.file("SEEN.TXT")));
}

TEST_F(RunnerTest, DataModificationModuleProposesTheNewMainMatrix) {
    namespace qel = tavrel::qel;
    // Rows SU1 = (1, 3) and SU2 = (4, 0); Hellinger by rows gives
    // (0.5, sqrt(3)/2) and (1, 0).
    std::string matrix;
    // The arguments are column, row and value. Rows 0 and 1 hold the counts and their names, row 2
    // the column types, row 3 the column names, and the data start in row 4 with the label in
    // column 0. So SU1's value for B is at column 2, row 4. The start and end records must enclose
    // all the others.
    qel::appendBof(matrix);
    qel::appendNumber(matrix, 0, 0, 2);
    qel::appendLabel(matrix, 1, 0, "plots");
    qel::appendNumber(matrix, 0, 1, 2);
    qel::appendLabel(matrix, 1, 1, "species");
    qel::appendLabel(matrix, 1, 2, "Q");
    qel::appendLabel(matrix, 2, 2, "Q");
    qel::appendLabel(matrix, 1, 3, "A");
    qel::appendLabel(matrix, 2, 3, "B");
    qel::appendLabel(matrix, 0, 4, "SU1");
    qel::appendNumber(matrix, 1, 4, 1);
    qel::appendNumber(matrix, 2, 4, 3);
    qel::appendLabel(matrix, 0, 5, "SU2");
    qel::appendNumber(matrix, 1, 5, 4);
    qel::appendNumber(matrix, 2, 5, 0);
    qel::appendEof(matrix);
    openMatrix(MainSlot, "plots.qel", matrix);

    OptionValues& ov = tavrel::app::Session::current().options();
    // The options belong to the session and would carry over into later tests. They are put back
    // straight after the launch, before the first check that could end the test.
    const OptionValues kept = ov;
    // Together with row-wise relativizing this selects the transformation that the report names
    // "Hellinger by rows." Each value becomes the root of its share of the row total: SU1 has
    // total 4, so 1 becomes sqrt(1/4) = 0.5.
    ov.TransOption = 17;
    ov.RelativizeOptions.RowCol = 0;
    ov.MatrixOption = 0;
    // Uses the program's own modules in place of the small test ones, so the calculation itself is
    // tested as well.
    runner.setProgramFolder(QString::fromUtf8(TAVREL_PROGRAM_DIR));
    runner.DoFunction(QStringLiteral("DATAMODIFY7"));
    ov = kept;

    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_NE(readFileBytes(work.file("RESULT.TXT")).find("Hellinger by rows."), std::string::npos);
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.questions.front(), "Do you wish to use TEMP.QEL as the new Main Matrix?");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(MainSlot).path,
              work.file("WORK.QEL").string());
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(MainSlot).modified);
    const std::string result = readFileBytes(work.file("WORK.QEL"));
    EXPECT_EQ(result, readFileBytes(work.file("TEMP.QEL")));
    // Each expected number is encoded as a whole record, position included, and searched for byte
    // by byte. The three values chosen can be stored exactly; sqrt(3)/2 cannot, and a byte
    // comparison would hang on its last digit.
    for (const auto& [column, row, value] :
         {std::tuple{1u, 4u, 0.5}, std::tuple{1u, 5u, 1.0}, std::tuple{2u, 5u, 0.0}}) {
        std::string record;
        qel::appendNumber(record, column, row, value);
        EXPECT_NE(result.find(record), std::string::npos) << column << "," << row;
    }
    // The user's own file is untouched.
    EXPECT_EQ(readFileBytes(data.file("plots.qel")), matrix);
}

TEST_F(RunnerTest, TheWorkFolderIsCurrentOnlyWhileTheModuleRuns) {
    // The module writes its report by bare name: it lands in the work
    // folder, and the folder that was current before is current again,
    // whether the module succeeded, failed, or could not be called.
    TempDir elsewhere;
    struct Case {
        const char* module;
        bool called;
    };
    // The flag says whether the module was called, not whether it succeeded. HIERJOIN7 fails but
    // was called, so the run counts as completed; DISTWRITER7 has no procedure to call.
    for (const Case& c : {Case{"PRINCAXES7", true}, Case{"HIERJOIN7", true}, Case{"DISTWRITER7", false}}) {
        SCOPED_TRACE(c.module);
        openMatrix(MainSlot, "plots.qel", "m");
        host.useTemp = false;
        fs::current_path(elsewhere.path());
        // Reset by hand, so that a true value left by the round before cannot pass for this one's.
        runner.state().RunCompleted = false;
        runner.DoFunction(QString::fromLatin1(c.module));
        EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.path()));
        EXPECT_EQ(runner.state().RunCompleted, c.called);
        EXPECT_FALSE(fs::exists(elsewhere.file("RESULT.TXT")));
        EXPECT_FALSE(fs::exists(elsewhere.file("TAVREL.ERR")));
        EXPECT_FALSE(runner.state().BusyFlag);
    }
}

TEST_F(RunnerTest, OnlyTheScopedCallSeesTheWorkFolderAsCurrent) {
    // Whatever folder is current (another temporary folder here), the call
    // sees the work folder, and afterwards the folder that was current is
    // current again. A work folder that cannot be entered is reported and
    // the call is not made.
    TempDir elsewhere;
    // Never created, so entering it fails. It has no trailing slash, and the message is expected
    // without one even when the folder was given with it.
    const std::string missing = (work.path() / "gone").string();
    struct Case {
        std::string folder;
        bool entered;
    };
    for (const Case& c : {Case{work.path().string(), true}, Case{work.path().string() + "/", true},
                          Case{missing, false}, Case{missing + "/", false}, Case{"", false}}) {
        SCOPED_TRACE(c.folder);
        ui.messages.clear();
        fs::current_path(elsewhere.path());
        bool called = false;
        fs::path during;
        EXPECT_EQ(CallInWorkFolder(c.folder,
                                   [&] {
                                       called = true;
                                       // Noted inside the call, because the former folder is
                                       // current again by the time the checks run.
                                       during = fs::current_path();
                                       writeFileBytes("BARE.TXT", "x");
                                   }),
                  c.entered);
        EXPECT_EQ(called, c.entered);
        EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.path()));
        EXPECT_FALSE(fs::exists(elsewhere.file("BARE.TXT")));
        if (c.entered) {
            EXPECT_TRUE(fs::equivalent(during, work.path()));
            EXPECT_TRUE(fs::exists(work.file("BARE.TXT")));
            EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
        } else {
            EXPECT_EQ(errors(), QStringList{QStringLiteral("File access error ") +
                                            QString::fromStdString(c.folder.empty() ? c.folder : missing)});
        }
        // Clears the way for the next round, whose check could otherwise pass on this round's
        // file. Removing a file that is not there is no error.
        fs::remove(work.file("BARE.TXT"));
    }
}

TEST_F(RunnerTest, AModuleCalledOutsideARunWritesAndIsReadInTheWorkFolder) {
    // The commands that call a module themselves (a conversion, the
    // distance writer) and then look for its error file: the module's files
    // land in the work folder and the error file is read from there, while
    // the current folder, which holds an error file of its own, stays. An
    // error file an earlier run left in the work folder is gone before the
    // module starts, and when the call is refused before it starts one.
    TempDir elsewhere;
    // Receives the text of an error file in place of the main window, so the test can tell whether
    // one was shown and which.
    struct Display : RunErrorHost {
        QString shown;
        void showRunError(const QString& text) override { shown = text; }
    } display;
    // The display is a local object reached through a shared pointer. It has to be taken out again
    // before the test ends.
    RunErrors() = &display;
    struct Case {
        const char* module;
        const char* report;
        bool errorShown;
    };
    for (const Case& c : {Case{"PRINCAXES7", "Test ordination report\r\n", false},
                          Case{"HIERJOIN7", "Cluster report cut short\r\n", true}}) {
        SCOPED_TRACE(c.module);
        display.shown.clear();
        fs::remove(work.file("RESULT.TXT"));
        // Three different texts, so that what is shown tells its source: the work folder's old
        // error file, the one the module makes from ERRTEXT.IN, or the one in the folder that is
        // current.
        writeFileBytes(work.file("TAVREL.ERR"), "An earlier run's error\r\n");
        writeFileBytes(work.file("ERRTEXT.IN"), "Not enough memory\r\n");
        writeFileBytes(elsewhere.file("TAVREL.ERR"), "Not this one\r\n");
        fs::current_path(elsewhere.path());
        // True means that the module was called. HIERJOIN7 gives true as well, although it leaves
        // an error file, so the caller has to look for that file itself.
        ASSERT_TRUE(runner.RunDll(QString::fromLatin1(c.module)));
        EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.path()));
        EXPECT_EQ(readFileBytes(work.file("RESULT.TXT")), c.report);
        EXPECT_FALSE(fs::exists(elsewhere.file("RESULT.TXT")));
        // For PRINCAXES7 this is false only because the old error file was removed before the
        // call; that module writes none of its own.
        EXPECT_EQ(ShowErrorFileIfPresent(tavrel::app::Session::current().folders().workFolder), c.errorShown);
        EXPECT_EQ(display.shown, c.errorShown ? QStringLiteral("Not enough memory\r\n") : QString());
        EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.path()));
    }
    writeFileBytes(work.file("TAVREL.ERR"), "An earlier run's error\r\n");
    EXPECT_FALSE(runner.RunDll(QStringLiteral("NOSUCHMODULE7")));
    EXPECT_FALSE(fs::exists(work.file("TAVREL.ERR")));
    // The list was not cleared in this test, so the exact match also shows that the rounds above
    // raised no error message of their own: their error text went to the display alone.
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Unknown module NOSUCHMODULE7")});
    RunErrors() = nullptr;
}
