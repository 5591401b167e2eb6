// Batch commands from the main window's File menu: recording a PCA and a
// PerMANOVA as the user starts them, building a set in the batch window,
// and playing it back through the real libraries; the replayed reports
// equal those of the direct runs, and the options in force come back.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"
#include "options/core/OptionsFileWriter.h"
#include "options/core/OptionsFileReader.h"

#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "main/batch/BatchCommands.h"
#include "main/batch/TAbortForm.h"
#include "main/batch/TBatchForm.h"
#include "main/batch/TBatchPropertiesForm.h"
#include "main/transfer/TFileTypeForm.h"
#include "main/batch/TGleanForm.h"
#include "modify/TTransForm.h"
#include "options/TClustrGroupForm.h"
#include "options/TClustrSetupForm.h"
#include "options/TPCASetupForm.h"
#include "options/RadioGroup.h"
#include "matrix/core/QelScanner.h"
#include "main/project/TModifiedForm.h"
#include "main/project/TTextForm.h"
#include "base/Locale.h"
#include "main/core/BatchCommandWriter.h"
#include "main/core/BatchSetFile.h"
#include "main/core/LaunchState.h"
#include "main/core/OptionsFileStore.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "base/core/IniFile.h"
#include "tavrel/Cp1252.h"
#include "platform/QtUi.h"

#include "TempDir.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QScreen>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Report lines that carry the clock: dates and times differ between runs.
std::string maskDates(const std::string& text) {
    QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QRegularExpression(QStringLiteral("[^\\n]*\\d{1,2}:\\d{2}[^\\n]*")),
              QStringLiteral("<date line>"));
    return s.toStdString();
}

class BatchPlayback : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR,
                         {"princaxes7.so", "distvariance7.so", "batchharvest7.so", "hierjoin7.so"});
        modalAnswer = [this](QDialog& dialog) {
            if (auto* properties = qobject_cast<TBatchPropertiesForm*>(&dialog);
                properties && propertiesDialog) {
                ++propertiesShown;
                return propertiesDialog(*properties);
            }
            if (auto* properties = qobject_cast<TBatchPropertiesForm*>(&dialog)) {
                ++propertiesShown;
                auto shown = properties->values();
                shown.resultsFile = resultsFile.string();
                // As a user would: without a second matrix its option is
                // "Not applicable".
                if (shown.secondMatrix.empty())
                    shown.secondOption = 2;
                properties->showValues(shown);
            }
            // A fresh RESULT.TXT before the next command: discarded.
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return modified->result();
            }
            if (auto* pca = qobject_cast<TPCASetupForm*>(&dialog)) {
                auto* crossProducts = ControlOf<RadioGroup>(*pca, "CrossProductsRadioGroup");
                pcaCrossProductsShown.push_back(crossProducts->index());
                if (pcaCrossProducts >= 0)
                    crossProducts->setIndex(pcaCrossProducts);
            }
            if (auto* glean = qobject_cast<TGleanForm*>(&dialog); glean && gleanDialog)
                return gleanDialog(*glean);
            if (auto* window = qobject_cast<TBatchForm*>(&dialog)) {
                ++batchWindowShows;
                // The window back after a play the user gave up is closed,
                // as the user would close it.
                if (batchWindow && batchWindowShows == 1)
                    return batchWindow(*window);
                return static_cast<int>(QDialog::Rejected);
            }
            dialog.accept();
            return dialog.result();
        };
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", userFiles() / "Community.qel");
        writeGroups();
    }

    // Groups.qel holds the one grouping variable `factor`.
    void writeGroups(const char* factor = "G") {
        app::QelMemoryMatrix m(6, 1);
        m.rowEntity = "Plot";
        m.columnEntity = "Factor";
        m.columnNames[0] = factor;
        const char* names[6] = {"P1", "P2", "P3", "P4", "P5", "P6"};
        app::QelMemoryMatrix cover(6, 2);
        cover.rowEntity = "Plot";
        cover.columnEntity = "Species";
        cover.columnNames[0] = "Sp1";
        cover.columnNames[1] = "Sp2";
        const double values[6][2] = {{1, 4}, {2, 5}, {1, 6}, {7, 1}, {8, 2}, {6, 1}};
        for (int r = 0; r < 6; ++r) {
            m.rowNames[r] = names[r];
            cover.rowNames[r] = names[r];
            m.at(r, 0).setNumber(r < 3 ? 1 : 2);
            cover.at(r, 0).setNumber(values[r][0]);
            cover.at(r, 1).setNumber(values[r][1]);
        }
        QuietProgress progress;
        ASSERT_TRUE(app::QelMatrixWriter::write(userFiles() / "Groups.qel", m, progress).ok());
        ASSERT_TRUE(app::QelMatrixWriter::write(userFiles() / "Cover.qel", cover, progress).ok());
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
        batchWindowShows = 0;
        item->trigger();
        settle();
    }
    fs::path batchFolder() const { return fs::path(form->batchFolder().toStdString()); }
    std::string result() const { return readAll(work() / "RESULT.TXT"); }

    // A PCA recorded afresh as "Pca" in the batch folder, its properties
    // dialog left to `propertiesDialog`.
    void recordPcaAfresh() {
        fs::remove(batchFolder() / "Pca.7bch");
        run("RecordBatchCommand");
        fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Pca").string()));
        fakeUi.buttonAnswers.clear();
        run("PCA");
    }
    // Records `command` under `name` in the batch folder; returns the text
    // of the direct run's RESULT.TXT made just before.
    std::string runThenRecord(const char* command, const char* name) {
        run(command);
        const std::string direct = result();
        EXPECT_FALSE(direct.empty()) << command;
        run("RecordBatchCommand");
        EXPECT_TRUE(form->runner().state().BatchRecording);
        EXPECT_FALSE(form->action(QStringLiteral("RecordBatchCommand"))->isEnabled());
        fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / name).string()));
        fakeUi.messages.clear();
        run(command);
        EXPECT_FALSE(form->runner().state().BatchRecording);
        EXPECT_EQ(fakeUi.lastMessage(), QString::fromLatin1(name) + QStringLiteral(" recording completed"));
        return direct;
    }

    void setPerManovaOptions() {
        app::TPerMANOVAOptions& o = tavrel::app::Session::current().options().PerMANOVAOptions;
        o.PerMANOVADesign = 0;
        o.PerMANOVADistance = 3;
        o.PerMANOVAFactor1 = "G";
        o.PerMANOVARandomizationTest = 1;
        o.PerMANOVARandomizationRuns = "99";
        o.PerMANOVARandomOption = 1;
        o.PerMANOVARandomSeeds = "57";
    }

    // Records a PCA of Community.qel (with a seed of the user's) as
    // "Pca" and a PerMANOVA of Cover.qel by Groups.qel as "PerManova".
    void recordPcaAndPerManova() {
        open(app::MainSlot, userFiles() / "Community.qel");
        tavrel::app::Session::current().options().PcaOptions.PcaRandomOption = 1;
        tavrel::app::Session::current().options().PcaOptions.PcaRandomSeeds = "4711";
        runThenRecord("PCA", "Pca.7bch");
        open(app::MainSlot, userFiles() / "Cover.qel");
        open(app::SecondSlot, userFiles() / "Groups.qel");
        setPerManovaOptions();
        runThenRecord("PerMANOVA", "PerManova.7bch");
    }

    // Plays a set that loops twice over "Pca" and "PerManova", then runs
    // the commands `after` once, old results deleted unless `deleteOld` is
    // false.
    void playTwice(const std::vector<const char*>& after, bool deleteOld = true) {
        app::BatchSet set;
        set.deleteResults = deleteOld;
        auto add = [&set](const char* command, const char* begin, int iterations, const char* end) {
            app::BatchSetRow r;
            r.command = command;
            r.loopBegin = begin;
            r.iterations = iterations;
            r.loopEnd = end;
            set.rows.push_back(r);
        };
        add("Pca", "Begin >", 2, "");
        add("PerManova", "", 1, "< End");
        for (const char* command : after)
            add(command, "", 1, "");
        const fs::path setFile = batchFolder() / "Twice.7set";
        ASSERT_TRUE(app::WriteBatchSetFile(setFile.string(), set));
        batchWindow = [](TBatchForm& window) {
            ControlOf<QPushButton>(window, "RunButton")->click();
            return window.result();
        };
        fakeUi.fileAnswers.push_back(QString::fromStdString(setFile.string()));
        fakeUi.buttonAnswers = {platform::Yes};
        run("OpenBatchSet");
    }

    // Plays a set of `commands`, each once, with old results deleted, from
    // File > Open Batch Set and the batch window's Run button.
    void playSet(const std::vector<const char*>& commands) {
        app::BatchSet set;
        set.deleteResults = true;
        for (const char* command : commands) {
            app::BatchSetRow r;
            r.command = command;
            set.rows.push_back(r);
        }
        const fs::path setFile = batchFolder() / "Stops.7set";
        ASSERT_TRUE(app::WriteBatchSetFile(setFile.string(), set));
        batchWindow = [](TBatchForm& window) {
            ControlOf<QPushButton>(window, "RunButton")->click();
            return window.result();
        };
        fakeUi.messages.clear();
        fakeUi.fileAnswers.push_back(QString::fromStdString(setFile.string()));
        run("OpenBatchSet");
    }

    // Groups > Cluster Analysis of the main matrix with "Add group
    // membership variable to second matrix" (two groups, "Clusters"), the
    // new second matrix taken: an unsaved working copy of the second slot.
    void clusterIntoSecond() {
        const auto answer = modalAnswer;
        modalAnswer = [answer](QDialog& dialog) {
            if (auto* setup = qobject_cast<TClustrSetupForm*>(&dialog)) {
                ControlOf<QCheckBox>(*setup, "MainDistanceMatrixCheckBox")->setChecked(false);
                ControlOf<RadioGroup>(*setup, "DistanceRadioGroup")->setIndex(0);
                ControlOf<RadioGroup>(*setup, "MethodRadioGroup")->setIndex(3);
                ControlOf<QCheckBox>(*setup, "GroupCheckBox")->setChecked(true);
            } else if (auto* group = qobject_cast<TClustrGroupForm*>(&dialog)) {
                ControlOf<QLineEdit>(*group, "GroupLevelEdit")->setText(QStringLiteral("2"));
                ControlOf<QLineEdit>(*group, "GroupNameEdit")->setText(QStringLiteral("Clusters"));
            }
            return answer(dialog);
        };
        run("ClusterAnalysis");
        modalAnswer = answer;
    }
    // The columns of a matrix file as it is on disk.
    static std::vector<std::string> columnsOf(const std::string& file) {
        return app::QelScanner::scanFile(file).columnNames;
    }
    // The glean dialog of File > Glean Batch Results answered with the runs
    // of `analysis` in `file`, browsed to as a user picks it.
    void gleanRunsOf(const char* analysis, const fs::path& file) {
        gleanDialog = [this, analysis, file](TGleanForm& dialog) {
            for (QAbstractButton* b : ControlOf<QButtonGroup>(dialog, "AnalysisRadioGroup")->buttons())
                b->setChecked(b->text() == QLatin1String(analysis));
            fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
            ControlOf<QPushButton>(dialog, "StatisticsFromBrowseBtn")->click();
            dialog.accept();
            return dialog.result();
        };
    }
    // From now on the unsaved results question is answered with `button` of
    // the dialog, every other unsaved-file question as before; each is counted.
    void answerTheResultsQuestionWith(const char* button) {
        const auto others = modalAnswer;
        modalAnswer = [this, others, button](QDialog& dialog) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                modifiedForms << dialog.windowTitle();
                if (dialog.windowTitle() == QStringLiteral("Results File Not Saved")) {
                    ControlOf<QPushButton>(*modified, button)->click();
                    return modified->result();
                }
            }
            return others(dialog);
        };
    }
    // The texts of the modal windows shown from now on, by class.
    void countModifiedForms() {
        const auto answer = modalAnswer;
        modalAnswer = [this, answer](QDialog& dialog) {
            if (qobject_cast<TModifiedForm*>(&dialog))
                modifiedForms << dialog.windowTitle();
            return answer(dialog);
        };
    }

    fs::path resultsFile;
    QStringList modifiedForms;
    int propertiesShown = 0;
    // The PCA set-up's cross-products choice made as the user would (left
    // as shown when negative), and what the dialog showed each time.
    int pcaCrossProducts = -1;
    std::vector<int> pcaCrossProductsShown;
    // The batch window's showings in the menu command that runs.
    int batchWindowShows = 0;
    std::function<int(TBatchForm&)> batchWindow;
    std::function<int(TBatchPropertiesForm&)> propertiesDialog;
    std::function<int(TGleanForm&)> gleanDialog;
};

} // namespace

// File | Record Batch Command, then Ordination | PCA: the command file is
// the options text followed by the keys in order, with the module stored
// as "PRINCAXES"; nothing ran.
TEST_F(BatchPlayback, RecordingAPcaWritesTheCommandFile) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    fs::remove(work() / "RESULT.TXT");
    run("RecordBatchCommand");
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Pca").string()));
    run("PCA");
    EXPECT_EQ(propertiesShown, 1);
    EXPECT_FALSE(fs::exists(work() / "RESULT.TXT")) << "the module must not run while recording";
    const std::string text = readAll(batchFolder() / "Pca.7bch");
    const std::size_t section = text.find("[Batches]\r\n");
    ASSERT_NE(section, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, section), app::formatOptionsFile(tavrel::app::Session::current().options(),
                                                              app::LocaleDecimalSeparator()));
    app::IniFile ini;
    ini.parse(text);
    EXPECT_EQ(ini.keys("Batches"),
              (std::vector<std::string>{
                  "Batch Version", "Recording Type", "Run", "Main Option", "Second Option", "Results Option",
                  "Main Matrix", "Second Matrix", "Results File", "Glean From", "Glean Analysis", "Dll",
                  "Main or Second", "Excel File", "Sheet", "Graph Created", "Have Choices"}));
    EXPECT_EQ(ini.readString("Batches", "Dll"), "PRINCAXES");
    EXPECT_EQ(ini.readString("Batches", "Main Matrix"), (userFiles() / "Community.qel").string());
    EXPECT_EQ(ini.readString("Batches", "Results File"), resultsFile.string());
    // No temporary file is left in the batch folder.
    for (const auto& e : fs::directory_iterator(batchFolder()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Recording a PCA on correlation leaves the user's own choice for
// interactive work, variance/covariance, in the PCA dialog, in the next
// run's options file and in the options written at the end; the command
// file keeps the recorded choice.
TEST_F(BatchPlayback, RecordingAPcaKeepsTheInteractiveOptions) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    constexpr int correlation = 0, covariance = 1;
    pcaCrossProducts = covariance;
    run("PCA");
    run("RecordBatchCommand");
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Pca").string()));
    pcaCrossProducts = correlation;
    run("PCA");
    ASSERT_EQ(propertiesShown, 1);
    ASSERT_FALSE(form->runner().state().BatchRecording);

    app::OptionValues recorded;
    ASSERT_TRUE(app::ReadOptionsFile(recorded, (batchFolder() / "Pca.7bch").string(),
                                     app::OptionsReadContext{'.', false}) == app::OptionsReadOutcome::Read);
    EXPECT_EQ(recorded.PcaOptions.PCAOption, correlation);

    pcaCrossProducts = -1;
    fs::remove(work() / "TAVREL7.OPT");
    run("PCA");
    EXPECT_EQ(pcaCrossProductsShown, (std::vector<int>{correlation, covariance, covariance}));
    app::OptionValues nextRun;
    ASSERT_TRUE(app::ReadOptionsFile(nextRun, (work() / "TAVREL7.OPT").string(),
                                     app::OptionsReadContext{'.', false}) == app::OptionsReadOutcome::Read);
    EXPECT_EQ(nextRun.PcaOptions.PCAOption, covariance);
    EXPECT_NE(result().find("VARIANCE-COVARIANCE"), std::string::npos) << result();
}

// Giving up a recording at its properties dialog gives the options back too.
TEST_F(BatchPlayback, ARecordingGivenUpKeepsTheInteractiveOptions) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    tavrel::app::Session::current().options().PcaOptions.PCAOption = 1;
    propertiesDialog = [](TBatchPropertiesForm&) { return static_cast<int>(QDialog::Rejected); };
    run("RecordBatchCommand");
    pcaCrossProducts = 0;
    run("PCA");
    ASSERT_EQ(propertiesShown, 1);
    EXPECT_FALSE(form->runner().state().BatchRecording);
    EXPECT_EQ(tavrel::app::Session::current().options().PcaOptions.PCAOption, 1);
}

// A command name too long for the folder: Qt's own save dialog greys Save,
// and a line in it says why; a name one character shorter saves.
TEST_F(BatchPlayback, ATooLongCommandNameSaysWhySaveIsGreyed) {
    resultsFile = userFiles() / "r.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    run("RecordBatchCommand");
    platform::QtUi real;
    fakeUi.fileDialogs = &real;
    struct Seen {
        bool saveEnabled = false, noted = false;
        QString note;
    };
    std::vector<Seen> seen;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                dialog = d;
        if (!dialog)
            return;
        watch.stop();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(name && buttons);
        // With ".7bch" added: 256 characters, then 255.
        for (int length : {251, 250}) {
            name->setText(QString(length, QLatin1Char('a')));
            QCoreApplication::processEvents();
            auto* note = dialog->findChild<QLabel*>(QStringLiteral("NameLengthNote"));
            seen.push_back({buttons->button(QDialogButtonBox::Save)->isEnabled(), note && note->isVisible(),
                            note ? note->text() : QString()});
        }
        dialog->reject();
    });
    watch.start();
    fakeUi.buttonAnswers = {platform::Cancel, platform::Cancel};
    run("PCA");
    watch.stop();
    fakeUi.fileDialogs = nullptr;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].saveEnabled);
    EXPECT_TRUE(seen[0].noted);
    EXPECT_TRUE(seen[0].note.contains(QStringLiteral("has 256 characters"))) << seen[0].note.toStdString();
    EXPECT_TRUE(seen[0].note.contains(QStringLiteral("at most 255"))) << seen[0].note.toStdString();
    EXPECT_TRUE(seen[1].saveEnabled);
    EXPECT_FALSE(seen[1].noted);
}

// A command file chosen outside the batch folder is refused; cancelling the
// message writes nothing and ends the recording.
TEST_F(BatchPlayback, ACommandOutsideTheBatchFolderIsRefused) {
    resultsFile = userFiles() / "r.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    run("RecordBatchCommand");
    fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Pca.7bch").string()));
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / ".." / "Pca.7bch").string()));
    fakeUi.buttonAnswers = {platform::Ok, platform::Cancel};
    run("PCA");
    EXPECT_FALSE(fs::exists(userFiles() / "Pca.7bch"));
    EXPECT_FALSE(fs::exists(batchFolder() / ".." / "Pca.7bch"));
    int refusals = 0;
    for (const auto& m : fakeUi.messages)
        refusals += m.text.startsWith(QStringLiteral("Batch commands must be saved in "));
    EXPECT_EQ(refusals, 2);
    EXPECT_FALSE(form->runner().state().BatchRecording);
    EXPECT_TRUE(form->action(QStringLiteral("RecordBatchCommand"))->isEnabled());
}

// A PCA and a PerMANOVA recorded, put in a set in the batch window and
// played: each replays to the same report as its direct run, the results
// file gets one "Batch Set:" block holding both, and the options in memory
// and in TAVREL7.OPT are those of before the play.
TEST_F(BatchPlayback, RecordedPcaAndPerManovaReplayToTheSameReports) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    // A seed of the user's, so that the replay draws the same randomizations.
    tavrel::app::Session::current().options().PcaOptions.PcaRandomOption = 1;
    tavrel::app::Session::current().options().PcaOptions.PcaRandomSeeds = "4711";
    const std::string pca = runThenRecord("PCA", "Pca.7bch");
    open(app::MainSlot, userFiles() / "Cover.qel");
    open(app::SecondSlot, userFiles() / "Groups.qel");
    setPerManovaOptions();
    const std::string permanova = runThenRecord("PerMANOVA", "PerManova.7bch");
    ASSERT_NE(permanova.find("PerMANOVA"), std::string::npos) << permanova;

    // Options that differ from both recordings: play must not leave the
    // recorded ones behind.
    tavrel::app::Session::current().options().PerMANOVAOptions.PerMANOVARandomSeeds = "12345";
    ASSERT_TRUE(app::WriteProgramOptionsFile(app::Session::current().options(),
                                             (work() / "TAVREL7.OPT").string(), '.')
                    .empty());
    const app::OptionValues before = tavrel::app::Session::current().options();
    const std::string optionsFileBefore = readAll(work() / "TAVREL7.OPT");

    // An old results file is listed and its deletion confirmed once.
    std::ofstream(resultsFile, std::ios::binary) << "old";
    const fs::path setFile = batchFolder() / "Both.7set";
    batchWindow = [&](TBatchForm& window) {
        EXPECT_EQ(ControlOf<QListWidget>(window, "CommandListBox")->count(), 2);
        ControlOf<QListWidget>(window, "CommandListBox")->sortItems();
        ControlOf<QListWidget>(window, "CommandListBox")->selectAll();
        ControlOf<QPushButton>(window, "AddButton")->click();
        EXPECT_EQ(ControlOf<QTableWidget>(window, "Grid")->rowCount(), 2);
        EXPECT_EQ(ControlOf<QLabel>(window, "BatchSetLabel")->text(),
                  QStringLiteral("New Batch Set (Modified)"));
        fakeUi.fileAnswers.push_back(QString::fromStdString(setFile.string()));
        ControlOf<QPushButton>(window, "RunButton")->click();
        return window.result();
    };
    fakeUi.messages.clear();
    // The direct runs left their results and graph files unsaved: they are
    // let go at the one question before the play.
    fakeUi.buttonAnswers = {platform::No};
    run("NewBatchSet");
    ASSERT_TRUE(fs::exists(setFile));
    int overwriteQuestions = 0;
    for (const auto& m : fakeUi.messages) {
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
        overwriteQuestions += m.text.contains(QString::fromStdString(resultsFile.string()));
    }
    EXPECT_EQ(overwriteQuestions, 1);

    // The last command's RESULT.TXT is the PerMANOVA report of the direct run.
    EXPECT_EQ(maskDates(result()), maskDates(permanova));
    const std::string appended = readAll(resultsFile);
    EXPECT_EQ(appended.find("old"), std::string::npos);
    EXPECT_EQ(appended.find("Batch Set:"), 2u);
    EXPECT_EQ(appended.find("Batch Set:", 3), std::string::npos) << "one block for one results file";
    const std::string expected =
        "\r\nBatch Set:\r\n" + (batchFolder() / "Pca.7bch").string() + "\r\n" + pca + permanova;
    EXPECT_EQ(maskDates(appended), maskDates(expected));

    EXPECT_TRUE(tavrel::app::Session::current().options() == before);
    EXPECT_EQ(readAll(work() / "TAVREL7.OPT"), optionsFileBefore);
    EXPECT_FALSE(app::BatchPlaying());
    EXPECT_EQ(form->batchCommands().abortWindow(), nullptr);
}

// A set of a PCA, a PerMANOVA whose grouping variable is gone from its
// grouping matrix, and a second PCA, played from the batch window after the
// user closed the graph slots: the first PCA's graph opens into them again
// and its report is appended; the PerMANOVA's failure is shown and ends the
// play there (abort strip gone, gauge unloaded), so the PCA after it never
// writes its results file.
TEST_F(BatchPlayback, APlayedRunFillsTheGraphSlotsAndAFailedStepStopsTheSet) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    recordPcaAndPerManova();
    open(app::MainSlot, userFiles() / "Community.qel");
    resultsFile = userFiles() / "After.txt";
    runThenRecord("PCA", "After.7bch");
    app::SlotTable& table = tavrel::app::Session::current().slotTable();
    for (int slot : {app::RowSlot, app::ColumnSlot})
        form->CloseAClick(slot);
    settle();
    ASSERT_EQ(table.record(app::RowSlot).window, nullptr);
    fs::remove(work() / "GRAPHROW.GPH");
    writeGroups("H");
    playSet({"Pca", "PerManova", "After"});

    const app::TChildParams& row = table.record(app::RowSlot);
    EXPECT_NE(row.window, nullptr) << "the played PCA's graph is open again";
    EXPECT_EQ(row.path, (work() / "GRAPHROW.GPH").string());
    const std::string appended = readAll(userFiles() / "Batch results.txt");
    EXPECT_EQ(appended.find("\r\nBatch Set:\r\n" + (batchFolder() / "Pca.7bch").string() + "\r\n"), 0u)
        << appended;
    EXPECT_NE(appended.find("PRINCIPAL COMPONENTS"), std::string::npos) << appended;
    EXPECT_EQ(appended.find("PerMANOVA"), std::string::npos) << "a failed command appends nothing";
    EXPECT_FALSE(fs::exists(userFiles() / "After.txt")) << "the command after the failure ran";
    int errors = 0;
    for (const auto& m : fakeUi.messages)
        errors += m.kind == platform::MsgKind::Error;
    EXPECT_EQ(errors, 1) << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fs::exists(work() / "TAVREL.ERR"));
    EXPECT_FALSE(app::BatchPlaying());
    EXPECT_EQ(form->batchCommands().abortWindow(), nullptr);
    EXPECT_FALSE(form->gauge().isLoaded());
}

// A set whose rows loop: 1 Begin x2, 2 Begin x3, 3 End, 4 End with the
// same PCA command: the results file gets 2 x 3 + 2 + ... reports, one per
// row run, counted by the report's banner.
TEST_F(BatchPlayback, NestedLoopsRunTheirRowsSixAndTwoTimes) {
    resultsFile = userFiles() / "Loop results.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    runThenRecord("PCA", "Inner.7bch");
    resultsFile = userFiles() / "Outer results.txt";
    runThenRecord("PCA", "Outer.7bch");
    app::BatchSet set;
    set.deleteResults = true;
    auto add = [&set](const char* command, const char* begin, int iterations, const char* end) {
        app::BatchSetRow r;
        r.command = command;
        r.loopBegin = begin;
        r.iterations = iterations;
        r.loopEnd = end;
        set.rows.push_back(r);
    };
    add("Outer", "Begin >", 2, "");
    add("Inner", "Begin >", 3, "");
    add("Inner", "", 1, "< End");
    add("Outer", "", 1, "< End");
    const fs::path setFile = batchFolder() / "Loops.7set";
    ASSERT_TRUE(app::WriteBatchSetFile(setFile.string(), set));
    batchWindow = [](TBatchForm& window) {
        ControlOf<QPushButton>(window, "RunButton")->click();
        return window.result();
    };
    fakeUi.fileAnswers.push_back(QString::fromStdString(setFile.string()));
    fakeUi.buttonAnswers = {platform::Yes};
    run("OpenBatchSet");
    auto reports = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("PRINCIPAL COMPONENTS"); at != std::string::npos;
             at = text.find("PRINCIPAL COMPONENTS", at + 1))
            ++n;
        return n;
    };
    const std::size_t once = reports(result());
    ASSERT_GT(once, 0u);
    EXPECT_EQ(reports(readAll(userFiles() / "Loop results.txt")), 6 * 2 * once);
    EXPECT_EQ(reports(readAll(userFiles() / "Outer results.txt")), 2 * 2 * once);
}

// A command whose module key names no module of the program's table: the
// whole set is refused before anything runs.
TEST_F(BatchPlayback, AModuleOutsideTheTableIsRefused) {
    resultsFile = userFiles() / "r.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    runThenRecord("PCA", "Pca.7bch");
    app::IniFile ini;
    ASSERT_TRUE(ini.load((batchFolder() / "Pca.7bch").string()));
    ini.writeString("Batches", "Dll", "../../tmp/libevil");
    ASSERT_TRUE(ini.save((batchFolder() / "Pca.7bch").string()));
    app::BatchSet set;
    set.rows.resize(1);
    set.rows[0].command = "Pca";
    ASSERT_TRUE(app::WriteBatchSetFile((batchFolder() / "One.7set").string(), set));
    fs::remove(work() / "RESULT.TXT");
    batchWindow = [](TBatchForm& window) {
        ControlOf<QPushButton>(window, "RunButton")->click();
        return window.result();
    };
    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "One.7set").string()));
    run("OpenBatchSet");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.lastMessage(),
              QStringLiteral("The batch command Pca names a module that is not part of this "
                             "program: ../../tmp/libevil"));
    EXPECT_FALSE(fs::exists(work() / "RESULT.TXT"));
}

// The batch window refuses to run a set with nothing marked, and one whose
// loop marks do not pair.
TEST_F(BatchPlayback, TheBatchWindowChecksTheMarksBeforeRunning) {
    start();
    std::ofstream(batchFolder() / "A.7bch", std::ios::binary) << "[Batches]\r\nDll=PRINCAXES\r\n";
    QStringList shown;
    batchWindow = [&](TBatchForm& window) {
        ControlOf<QListWidget>(window, "CommandListBox")->selectAll();
        ControlOf<QPushButton>(window, "AddButton")->click();
        ControlOf<QPushButton>(window, "AddButton")->click();
        ControlOf<QTableWidget>(window, "Grid")
            ->item(0, TBatchForm::LoopBeginColumn)
            ->setText(QStringLiteral("Begin >"));
        ControlOf<QPushButton>(window, "RunButton")->click();
        shown << fakeUi.lastMessage();
        ControlOf<QTableWidget>(window, "Grid")->item(0, TBatchForm::RunColumn)->setText(QString());
        ControlOf<QTableWidget>(window, "Grid")->item(1, TBatchForm::RunColumn)->setText(QString());
        ControlOf<QPushButton>(window, "RunButton")->click();
        shown << fakeUi.lastMessage();
        EXPECT_FALSE(window.isVisible() && window.result() == TBatchForm::RunResult);
        return static_cast<int>(QDialog::Rejected);
    };
    run("NewBatchSet");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Loop Begin: 1\nLoop End:   0")))
        << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("Nothing selected to run"));
}

// Glean Batch Results over a file that holds no report: the gleaning
// library answers with its message, and the analysis stays chosen.
TEST_F(BatchPlayback, GleaningAFileWithoutReportsTellsWhy) {
    start();
    std::ofstream(userFiles() / "Batch results.txt") << "x";
    tavrel::app::Session::current().options().GleanStatisticsFrom =
        (userFiles() / "Batch results.txt").string();
    tavrel::app::Session::current().options().GleanAnalysis = "NMS";
    fakeUi.messages.clear();
    run("GleanBatchResults");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    bool told = false;
    for (const auto& m : fakeUi.messages) {
        told = told || m.text.contains(QStringLiteral("File empty or not gleanable with selected options,"));
        EXPECT_FALSE(m.text.contains(QStringLiteral("Could not find"))) << m.text.toStdString();
    }
    EXPECT_TRUE(told) << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(tavrel::app::Session::current().options().GleanAnalysis, "NMS");
}

// A full path typed into "Glean Statistics From" is taken as Browse's choice
// is; a typed name of no file says so, and the dialog stays.
TEST_F(BatchPlayback, AGleanFileTypedIntoTheDialogIsTaken) {
    start();
    const fs::path typed = userFiles() / "Typed results.txt";
    std::ofstream(typed) << "x";
    int shown = 0;
    gleanDialog = [&](TGleanForm& dialog) {
        ++shown;
        auto* from = ControlOf<QLineEdit>(dialog, "StatisticsFromEdit");
        from->setText(QString::fromStdString((userFiles() / "missing.txt").string()));
        dialog.accept();
        EXPECT_EQ(dialog.result(), 0) << "a missing file is refused";
        from->setText(QString::fromStdString(typed.string()));
        for (QAbstractButton* b : ControlOf<QButtonGroup>(dialog, "AnalysisRadioGroup")->buttons())
            b->setChecked(b->text() == QLatin1String("NMS"));
        dialog.accept();
        return dialog.result();
    };
    fakeUi.messages.clear();
    run("GleanBatchResults");
    EXPECT_EQ(shown, 1);
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.messages.front().text.contains(QStringLiteral("missing.txt\rFile not found.")))
        << fakeUi.messages.front().text.toStdString();
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("Choose a Glean Results File"))) << m.text.toStdString();
    EXPECT_EQ(tavrel::app::Session::current().options().GleanStatisticsFrom, typed.string());
}

// The entry cleared: no file is named, and OK asks for one rather than
// glean the file the entry showed before.
TEST_F(BatchPlayback, AClearedGleanEntryAsksForAFile) {
    start();
    const fs::path before = userFiles() / "Batch results.txt";
    std::ofstream(before) << "x";
    tavrel::app::Session::current().options().GleanStatisticsFrom = before.string();
    tavrel::app::Session::current().options().GleanAnalysis = "NMS";
    int accepted = -1;
    gleanDialog = [&](TGleanForm& dialog) {
        dialog.show(); // as the user sees it, the entry filled
        auto* from = ControlOf<QLineEdit>(dialog, "StatisticsFromEdit");
        EXPECT_EQ(from->text(), QStringLiteral("Batch results.txt"));
        from->clear();
        dialog.accept();
        accepted = dialog.result();
        return dialog.result();
    };
    fakeUi.messages.clear();
    run("GleanBatchResults");
    EXPECT_EQ(accepted, 0) << "the dialog stays";
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text, QStringLiteral("Choose a Glean Results File"));
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("gleanable"))) << m.text.toStdString();
}

// A set that plays a PCA and a PerMANOVA twice (one loop over both rows),
// then File | Glean Batch Results for each analysis as the user chooses it
// in the dialog: a table of two rows, the runs 1 and 3 for the PCA and 2
// and 4 for the PerMANOVA, with the figures of the appended reports.
TEST_F(BatchPlayback, GleaningAPlayedSetGivesARowForEachRunOfTheAnalysis) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    recordPcaAndPerManova();
    playTwice({});
    const std::string appended = readAll(resultsFile);
    ASSERT_FALSE(appended.empty());

    // The figures the rows must carry, read straight off the appended text:
    // the PCA's first eigenvalue (its variance table's row 1 has five
    // fields) and the PerMANOVA's F of factor G (its test table's row has
    // six: source, d.f., SS, MS, F, p).
    auto fieldOfRows = [&appended](const std::string& start, std::size_t count, std::size_t field) {
        std::vector<std::string> found;
        std::size_t at = 0;
        while ((at = appended.find("\n" + start, at)) != std::string::npos) {
            ++at;
            std::istringstream in(appended.substr(at, appended.find('\r', at) - at));
            std::vector<std::string> fields;
            for (std::string f; in >> f;)
                fields.push_back(f);
            if (fields.size() == count)
                found.push_back(fields[field]);
        }
        return found;
    };
    const auto eigenvalues = fieldOfRows("  1   ", 5, 1);
    const auto fs = fieldOfRows("G   ", 6, 4);
    ASSERT_EQ(eigenvalues.size(), 2u) << appended;
    ASSERT_EQ(fs.size(), 2u) << appended;

    struct Case {
        const char* analysis;
        const char* firstRun;
        const char* secondRun;
        std::string figure;
    };
    const std::vector<Case> cases = {
        {"PCA", "    1  Pca ", "    3  Pca ", eigenvalues[0]},
        {"perMANOVA", "    2  Pca ", "    4  Pca ", fs[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.analysis);
        int shown = 0;
        gleanDialog = [&](TGleanForm& dialog) {
            ++shown;
            for (QAbstractButton* b : ControlOf<QButtonGroup>(dialog, "AnalysisRadioGroup")->buttons())
                if (b->text() == QString::fromLatin1(c.analysis))
                    b->setChecked(true);
            fakeUi.fileAnswers.push_back(QString::fromStdString(resultsFile.string()));
            ControlOf<QPushButton>(dialog, "StatisticsFromBrowseBtn")->click();
            dialog.accept();
            return dialog.result();
        };
        fakeUi.messages.clear();
        run("GleanBatchResults");
        EXPECT_EQ(shown, 1);
        for (const auto& m : fakeUi.messages)
            EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
        const std::string table = result();
        EXPECT_NE(table.find("       2 runs gleaned, one row a run."), std::string::npos) << table;
        std::vector<std::string> rows;
        std::istringstream in(table);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(c.firstRun, 0) == 0 || line.rfind(c.secondRun, 0) == 0)
                rows.push_back(line);
        ASSERT_EQ(rows.size(), 2u) << table;
        EXPECT_NE(rows[0].find(" " + c.figure + " "), std::string::npos) << rows[0] << " / " << c.figure;
        EXPECT_NE(rows[1].find(" " + c.figure + " "), std::string::npos) << rows[1] << " / " << c.figure;
        EXPECT_EQ(tavrel::app::Session::current().options().GleanAnalysis, c.analysis);
    }
}

// A glean recorded after the two analyses and played at the end of the
// set: its own results file gets a "Batch Set:" block naming it and the
// table of the PerMANOVA's two runs.
TEST_F(BatchPlayback, ARecordedGleanPlayedAfterTheLoopTabulatesItsRuns) {
    resultsFile = userFiles() / "Batch results.txt";
    const fs::path gleaned = userFiles() / "Glean table.txt";
    start();
    recordPcaAndPerManova();
    const fs::path appendedTo = resultsFile;
    resultsFile = gleaned;
    modalAnswer = [&, inner = modalAnswer](QDialog& dialog) {
        if (auto* properties = qobject_cast<TBatchPropertiesForm*>(&dialog);
            properties && ControlOf<QStackedWidget>(*properties, "Pages")->currentIndex() == 1) {
            auto shown = properties->values();
            shown.gleanFrom = appendedTo.string();
            shown.gleanAnalysis = "perMANOVA";
            properties->showValues(shown);
        }
        return inner(dialog);
    };
    run("RecordBatchCommand");
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Glean.7bch").string()));
    run("GleanBatchResults");
    ASSERT_TRUE(fs::exists(batchFolder() / "Glean.7bch"));

    fakeUi.messages.clear();
    playTwice({"Glean"});
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
    const std::string table = readAll(gleaned);
    EXPECT_EQ(table.find("\r\nBatch Set:\r\n" + (batchFolder() / "Glean.7bch").string() + "\r\n"), 0u)
        << table;
    EXPECT_NE(table.find("Analysis: perMANOVA"), std::string::npos) << table;
    EXPECT_NE(table.find("       2 runs gleaned, one row a run."), std::string::npos) << table;
    EXPECT_NE(table.find("\n    2  Pca "), std::string::npos) << table;
    EXPECT_NE(table.find("\n    4  Pca "), std::string::npos) << table;
}

// The abort strip's button while a recording is armed: the recording ends
// and the next analysis runs as usual.
TEST_F(BatchPlayback, AbortEndsARecordingWithoutWriting) {
    resultsFile = userFiles() / "r.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    run("RecordBatchCommand");
    TAbortForm* strip = form->batchCommands().abortWindow();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->message(), QStringLiteral("Recording"));
    ControlOf<QPushButton>(*strip, "AbortButton")->pressed();
    settle();
    EXPECT_FALSE(form->runner().state().BatchRecording);
    EXPECT_EQ(form->batchCommands().abortWindow(), nullptr);
    EXPECT_TRUE(form->action(QStringLiteral("RecordBatchCommand"))->isEnabled());
    fs::remove(work() / "RESULT.TXT");
    run("PCA");
    EXPECT_EQ(propertiesShown, 0);
    EXPECT_TRUE(fs::exists(work() / "RESULT.TXT"));
    EXPECT_TRUE(app::ListBatchCommands(batchFolder().string()).empty());
}

// A command file that cannot be written (its name is taken by a folder)
// says why the system refused, and nothing of it is left in the batch
// folder: no half-written command, no temporary file.
TEST_F(BatchPlayback, ACommandFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    resultsFile = userFiles() / "r.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    const fs::path taken = fs::canonical(batchFolder()) / "Pca.7bch";
    fs::create_directory(taken);
    testsupport::writeFileBytes(taken / "inside.txt", "kept");
    run("RecordBatchCommand");
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Pca").string()));
    fakeUi.messages.clear();
    run("PCA");
    EXPECT_EQ(fakeUi.lastMessage().toStdString(), "Could not write " + taken.string() + ":\rIs a directory.");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.back().kind, platform::MsgKind::Error);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(batchFolder()))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Pca.7bch"});
    EXPECT_EQ(testsupport::readFileBytes(taken / "inside.txt"), "kept");
    EXPECT_FALSE(form->runner().state().BatchRecording);
}

// A row's Edit button in the batch window opens the command's properties;
// OK writes what they show back into the command file and marks the set
// changed.
TEST_F(BatchPlayback, EditingARowsPropertiesRewritesItsCommandFile) {
    resultsFile = userFiles() / "first.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    runThenRecord("PCA", "Pca.7bch");
    const std::string optionsPart = readAll(batchFolder() / "Pca.7bch");
    resultsFile = userFiles() / "second.txt";
    bool modified = false;
    batchWindow = [&](TBatchForm& window) {
        ControlOf<QListWidget>(window, "CommandListBox")->selectAll();
        ControlOf<QPushButton>(window, "AddButton")->click();
        window.discardChanges();
        qobject_cast<QPushButton*>(
            ControlOf<QTableWidget>(window, "Grid")->cellWidget(0, TBatchForm::EditColumn))
            ->click();
        modified = window.isModified();
        return static_cast<int>(QDialog::Rejected);
    };
    run("NewBatchSet");
    EXPECT_TRUE(modified);
    app::IniFile ini;
    ASSERT_TRUE(ini.load((batchFolder() / "Pca.7bch").string()));
    EXPECT_EQ(ini.readString("Batches", "Results File"), resultsFile.string());
    EXPECT_EQ(ini.readString("Batches", "Dll"), "PRINCAXES");
    // The options part is left as it was.
    const std::string now = readAll(batchFolder() / "Pca.7bch");
    EXPECT_EQ(now.substr(0, now.find("[Batches]")), optionsPart.substr(0, optionsPart.find("[Batches]")));
}

// Save As of a batch set that the system refuses, into a folder that is a
// file or over a folder of that name: "File access error <set>" adds why,
// and what stands in the way is left as it was.
TEST_F(BatchPlayback, ABatchSetThatCannotBeSavedSaysWhy) {
    resultsFile = userFiles() / "first.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    runThenRecord("PCA", "Pca.7bch");
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    const fs::path taken = userFiles() / "Taken.7set";
    fs::create_directory(taken);
    testsupport::writeFileBytes(taken / "inside.txt", "kept");
    const struct {
        fs::path set;
        const char* reason;
    } cases[] = {{notAFolder / "Set.7set", "Not a directory."}, {taken, "Is a directory."}};
    std::vector<std::string> messages;
    batchWindow = [&](TBatchForm& window) {
        ControlOf<QListWidget>(window, "CommandListBox")->selectAll();
        ControlOf<QPushButton>(window, "AddButton")->click();
        for (const auto& c : cases) {
            fakeUi.fileAnswers.push_back(QString::fromStdString(c.set.string()));
            fakeUi.messages.clear();
            ControlOf<QPushButton>(window, "SaveAsButton")->click();
            messages.push_back(fakeUi.lastMessage().toStdString());
        }
        window.discardChanges();
        return static_cast<int>(QDialog::Rejected);
    };
    run("NewBatchSet");
    ASSERT_EQ(messages.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(messages[i], "File access error " + cases[i].set.string() + ":\r" + cases[i].reason);
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
    EXPECT_EQ(testsupport::readFileBytes(taken / "inside.txt"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(taken), fs::directory_iterator()), 1);
}

// A played command whose results file cannot be written (its folder has
// become a file since the recording): the message names the file and the
// system's reason before saying where the play stopped, and the file in
// the way is left as it was.
TEST_F(BatchPlayback, AResultsFileThatCannotBeWrittenSaysWhy) {
    const fs::path folder = userFiles() / "out";
    fs::create_directory(folder);
    resultsFile = folder / "pca.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    runThenRecord("PCA", "Pca.7bch");
    fs::remove_all(folder);
    testsupport::writeFileBytes(folder, "a file, not a folder");
    fakeUi.buttonAnswers = {platform::Yes};
    playSet({"Pca"});
    QStringList errors;
    for (const auto& m : fakeUi.messages)
        if (m.kind == platform::MsgKind::Error)
            errors << m.text;
    ASSERT_EQ(errors.size(), 1) << errors.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("File access error ") +
                                          QString::fromStdString(resultsFile.string()) +
                                          QStringLiteral(":\rNot a directory.\r\rBatch set ")))
        << errors.front().toStdString();
    EXPECT_EQ(testsupport::readFileBytes(folder), "a file, not a folder");
}

// File | Save As of the main matrix while recording is recorded, not done;
// playing it saves the main matrix to the file chosen in its properties,
// after asking once about replacing that file.
TEST_F(BatchPlayback, ARecordedSaveAsCopiesTheMatrixWhenPlayed) {
    resultsFile = userFiles() / "r.txt";
    const fs::path target = userFiles() / "Copy.qel";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    modalAnswer = [&, inner = modalAnswer](QDialog& dialog) {
        if (auto* properties = qobject_cast<TBatchPropertiesForm*>(&dialog)) {
            EXPECT_EQ(properties->values().recordingType, 2);
            auto shown = properties->values();
            shown.excelFile = target.string();
            shown.resultsOption = 1;
            properties->showValues(shown);
        }
        return inner(dialog);
    };
    run("RecordBatchCommand");
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Save.7bch").string()));
    run("SaveAsMain");
    EXPECT_FALSE(fs::exists(target)) << "recorded, not saved";
    app::IniFile ini;
    ASSERT_TRUE(ini.load((batchFolder() / "Save.7bch").string()));
    EXPECT_EQ(ini.readInteger("Batches", "Recording Type", -1), 2);
    EXPECT_EQ(ini.readString("Batches", "Dll"), "");
    EXPECT_EQ(ini.readString("Batches", "Excel File"), target.string());

    std::ofstream(target, std::ios::binary) << "old";
    app::BatchSet set;
    set.rows.resize(1);
    set.rows[0].command = "Save";
    ASSERT_TRUE(app::WriteBatchSetFile((batchFolder() / "Save.7set").string(), set));
    batchWindow = [](TBatchForm& window) {
        ControlOf<QPushButton>(window, "RunButton")->click();
        return window.result();
    };
    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Save.7set").string()));
    fakeUi.buttonAnswers = {platform::Yes};
    run("OpenBatchSet");
    EXPECT_EQ(readAll(target), readAll(userFiles() / "Community.qel"));
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.messages.front().text.contains(QString::fromStdString(target.string())));
}

// Sets that cannot be played: nothing runs and the user is told why.
TEST_F(BatchPlayback, UnplayableSetsAreRefusedWithTheirReason) {
    start();
    const std::string folder = batchFolder().string();
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"[Batches]\r\nBatch Version=7.04\r\nCount=1\r\nCommand1=Missing\r\n",
         "File access error " + folder + "Missing.7bch"},
        {"[Batches]\r\nBatch Version=6.10\r\nCount=1\r\nCommand1=Missing\r\n",
         "Set.7set is a version 6 batch set and can not be opened in version 7"},
        {"[Batches]\r\nBatch Version=7.04\r\nCount=1\r\nCommand1=../Pca\r\n",
         "'../Pca' is not a valid entry in Set.7set"},
    };
    for (const auto& c : cases) {
        std::ofstream(batchFolder() / "Set.7set", std::ios::binary) << c.text;
        form->sharedSettings().batchSetFile = (batchFolder() / "Set.7set").string();
        fakeUi.messages.clear();
        form->batchCommands().PlayABatch(true);
        ASSERT_EQ(fakeUi.messages.size(), 1) << c.text;
        EXPECT_EQ(fakeUi.messages.front().text.toStdString(), c.message);
        EXPECT_FALSE(app::BatchPlaying());
        EXPECT_EQ(form->batchCommands().abortWindow(), nullptr);
    }
}

// Gleaning while recording skips its own dialog and records a glean
// command for the outside module.
TEST_F(BatchPlayback, RecordingAGleanStoresItsModuleAndAnalysis) {
    resultsFile = userFiles() / "r.txt";
    const fs::path from = userFiles() / "Batch results.txt";
    std::ofstream(from) << "x";
    start();
    modalAnswer = [&, inner = modalAnswer](QDialog& dialog) {
        EXPECT_EQ(qobject_cast<TGleanForm*>(&dialog), nullptr)
            << "the glean dialog is skipped while recording";
        if (auto* properties = qobject_cast<TBatchPropertiesForm*>(&dialog)) {
            EXPECT_EQ(ControlOf<QStackedWidget>(*properties, "Pages")->currentIndex(), 1);
            auto shown = properties->values();
            shown.gleanFrom = from.string();
            shown.gleanAnalysis = "Mantel Test";
            properties->showValues(shown);
        }
        return inner(dialog);
    };
    run("RecordBatchCommand");
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Glean.7bch").string()));
    run("GleanBatchResults");
    app::IniFile ini;
    ASSERT_TRUE(ini.load((batchFolder() / "Glean.7bch").string()));
    EXPECT_EQ(ini.readInteger("Batches", "Recording Type", -1), 1);
    EXPECT_EQ(ini.readString("Batches", "Dll"), "BATCHHARVEST");
    EXPECT_EQ(ini.readString("Batches", "Glean From"), from.string());
    EXPECT_EQ(ini.readString("Batches", "Glean Analysis"), "Mantel Test");
    EXPECT_FALSE(form->runner().state().BatchRecording);
}

// Cancelling the properties while recording asks whether to discard the
// command: No keeps the dialog, Yes ends the recording with nothing written.
TEST_F(BatchPlayback, CancellingTheRecordedPropertiesAsksFirst) {
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    std::vector<bool> stillOpen;
    modalAnswer = [&, inner = modalAnswer](QDialog& dialog) {
        if (qobject_cast<TBatchPropertiesForm*>(&dialog)) {
            dialog.setResult(-1);
            dialog.reject();
            stillOpen.push_back(dialog.result() == -1);
            dialog.reject();
            stillOpen.push_back(dialog.result() == -1);
            return dialog.result();
        }
        return inner(dialog);
    };
    fakeUi.buttonAnswers = {platform::No, platform::Yes};
    run("RecordBatchCommand");
    fakeUi.messages.clear();
    run("PCA");
    EXPECT_EQ(stillOpen, (std::vector<bool>{true, false}));
    ASSERT_EQ(fakeUi.messages.size(), 2);
    EXPECT_EQ(fakeUi.messages[0].text, QStringLiteral("Do you wish to discard the command?"));
    EXPECT_TRUE(app::ListBatchCommands(batchFolder().string()).empty());
    EXPECT_FALSE(form->runner().state().BatchRecording);
    EXPECT_EQ(form->batchCommands().abortWindow(), nullptr);
}

namespace {

// A workbook of two sheets in the full matrix layout: "Few" holds 2 plots x
// 1 species, "Many" 3 plots x 2 species with other names.
void writeTwoSheetWorkbook(const fs::path& file) {
    lxw_workbook* book = workbook_new(file.string().c_str());
    ASSERT_NE(book, nullptr);
    struct Sheet {
        const char* name;
        std::vector<std::string> species;
        std::vector<std::string> plots;
    };
    const Sheet sheets[2] = {{"Few", {"Abies"}, {"F1", "F2"}},
                             {"Many", {"Betula", "Carex"}, {"M1", "M2", "M3"}}};
    for (const Sheet& s : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, s.name);
        const auto rows = static_cast<double>(s.plots.size());
        const auto columns = static_cast<double>(s.species.size());
        worksheet_write_number(sheet, 0, 0, rows, nullptr);
        worksheet_write_string(sheet, 0, 1, "Plots", nullptr);
        worksheet_write_number(sheet, 1, 0, columns, nullptr);
        worksheet_write_string(sheet, 1, 1, "Species", nullptr);
        for (std::size_t c = 0; c < s.species.size(); ++c) {
            worksheet_write_string(sheet, 2, static_cast<lxw_col_t>(c + 1), "Q", nullptr);
            worksheet_write_string(sheet, 3, static_cast<lxw_col_t>(c + 1), s.species[c].c_str(), nullptr);
        }
        for (std::size_t r = 0; r < s.plots.size(); ++r) {
            worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 4), 0, s.plots[r].c_str(), nullptr);
            for (std::size_t c = 0; c < s.species.size(); ++c)
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r + 4), static_cast<lxw_col_t>(c + 1),
                                       static_cast<double>(r * 10 + c + 1), nullptr);
        }
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// Sends a drag that enters, moves over and drops `data` at `at` in the
// viewport of `view`, as the window system does for a drag and drop.
void dropOn(QAbstractItemView* view, QMimeData* data, QPoint at) {
    QWidget* target = view->viewport();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    delete data;
}

// What a drag of these commands out of the list carries.
QMimeData* dragCommands(QListWidget* list, const QStringList& names) {
    QModelIndexList indexes;
    for (int i = 0; i < list->count(); ++i)
        if (names.contains(list->item(i)->text()))
            indexes << list->model()->index(i, 0);
    return list->model()->mimeData(indexes);
}

// What a drag of a grid row's command cell carries.
QMimeData* dragRow(QTableWidget* grid, int row) {
    return grid->model()->mimeData({grid->model()->index(row, TBatchForm::CommandColumn)});
}

QPoint rowPoint(QTableWidget* grid, int row) {
    return grid->visualRect(grid->model()->index(row, TBatchForm::CommandColumn)).center();
}

} // namespace

// File | Record Batch Command, then File | Import of the second sheet of a
// workbook: the command stores the sheet chosen in its properties and,
// played, imports that sheet; a workbook that lost the sheet stops the
// play with a message naming the command, the file and the sheet.
TEST_F(BatchPlayback, ARecordedWorkbookImportReplaysItsSheet) {
    resultsFile = userFiles() / "import results.txt";
    const fs::path book = userFiles() / "Two sheets.xlsx";
    writeTwoSheetWorkbook(book);
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    modalAnswer = [&, inner = modalAnswer](QDialog& dialog) {
        if (auto* types = qobject_cast<TFileTypeForm*>(&dialog)) {
            types->setFileType(app::TransferFileType::Excel);
            return static_cast<int>(QDialog::Accepted);
        }
        if (auto* properties = qobject_cast<TBatchPropertiesForm*>(&dialog)) {
            EXPECT_EQ(properties->values().recordingType, app::BatchImportExcel);
            EXPECT_EQ(ControlOf<QListWidget>(*properties, "SheetListBox")->count(), 2);
            ControlOf<QListWidget>(*properties, "SheetListBox")->setCurrentRow(1);
        }
        return inner(dialog);
    };
    run("RecordBatchCommand");
    fakeUi.fileAnswers.push_back(QString::fromStdString(book.string()));
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Import.7bch").string()));
    run("ImportMain");
    app::IniFile ini;
    ASSERT_TRUE(ini.load((batchFolder() / "Import.7bch").string()));
    EXPECT_EQ(ini.readInteger("Batches", "Recording Type", -1), 3);
    EXPECT_EQ(ini.readInteger("Batches", "Sheet", -1), 2);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              (userFiles() / "Community.qel").string());

    app::BatchSet set;
    set.rows.resize(1);
    set.rows[0].command = "Import";
    const fs::path setFile = batchFolder() / "Import.7set";
    ASSERT_TRUE(app::WriteBatchSetFile(setFile.string(), set));
    batchWindow = [](TBatchForm& window) {
        ControlOf<QPushButton>(window, "RunButton")->click();
        return window.result();
    };
    auto play = [&] {
        fakeUi.fileAnswers.push_back(QString::fromStdString(setFile.string()));
        fakeUi.buttonAnswers = {platform::Yes};
        run("OpenBatchSet");
    };
    play();
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    EXPECT_EQ(main.path, (work() / "WORK.QEL").string());
    EXPECT_EQ(main.dataRows, 3);
    EXPECT_EQ(main.dataColumns, 2);
    EXPECT_EQ(main.columnNames, (std::vector<std::string>{"Betula", "Carex"}));
    EXPECT_EQ(main.rowNames, (std::vector<std::string>{"M1", "M2", "M3"}));

    // The workbook now has one sheet less than the command asks for.
    app::IniFile edited;
    ASSERT_TRUE(edited.load((batchFolder() / "Import.7bch").string()));
    edited.writeInteger("Batches", "Sheet", 3);
    ASSERT_TRUE(edited.save((batchFolder() / "Import.7bch").string()));
    fakeUi.messages.clear();
    play();
    bool said = false;
    for (const auto& m : fakeUi.messages)
        said = said || (m.kind == platform::MsgKind::Error && m.text.contains(QStringLiteral("Import")) &&
                        m.text.contains(QString::fromStdString(book.string())) &&
                        m.text.contains(QStringLiteral("no sheet 3")));
    EXPECT_TRUE(said) << fakeUi.lastMessage().toStdString();
    EXPECT_FALSE(app::BatchPlaying());
    EXPECT_EQ(main.columnNames, (std::vector<std::string>{"Betula", "Carex"}));
}

// A set built in the batch window by dragging: two commands dragged in from
// the list, the second dragged above the first, a third dragged in and out
// again. Played, the commands run in the dragged order; each played Save As
// logs its save in the results file and leaves the slot on its copy.
TEST_F(BatchPlayback, ASetBuiltByDraggingPlaysInTheDraggedOrder) {
    resultsFile = userFiles() / "saves.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    fs::path target;
    modalAnswer = [&, inner = modalAnswer](QDialog& dialog) {
        if (auto* properties = qobject_cast<TBatchPropertiesForm*>(&dialog)) {
            auto shown = properties->values();
            shown.excelFile = target.string();
            shown.resultsOption = 0;
            properties->showValues(shown);
        }
        return inner(dialog);
    };
    for (const char* name : {"SaveA", "SaveB"}) {
        target = userFiles() / (std::string(name) + ".qel");
        run("RecordBatchCommand");
        fakeUi.fileAnswers.push_back(
            QString::fromStdString((batchFolder() / (std::string(name) + ".7bch")).string()));
        run("SaveAsMain");
    }
    ASSERT_EQ(app::ListBatchCommands(batchFolder().string()).size(), 2u);

    QStringList builtOrder;
    batchWindow = [&](TBatchForm& window) {
        QListWidget* list = ControlOf<QListWidget>(window, "CommandListBox");
        QTableWidget* grid = ControlOf<QTableWidget>(window, "Grid");
        window.show(); // laid out, so that rows have their places
        settle();
        // The list in name order; both commands dropped below the (empty)
        // set, in list order.
        if (ControlOf<QPushButton>(window, "SortButton")->text() == QLatin1String("Sort"))
            ControlOf<QPushButton>(window, "SortButton")->click();
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("SaveA"));
        dropOn(grid, dragCommands(list, {QStringLiteral("SaveA"), QStringLiteral("SaveB")}), QPoint(5, 5000));
        EXPECT_EQ(grid->rowCount(), 2);
        // SaveB's command cell dragged onto the first row.
        EXPECT_EQ(grid->rowAt(rowPoint(grid, 0).y()), 0);
        dropOn(grid, dragRow(grid, 1), rowPoint(grid, 0));
        EXPECT_EQ(grid->item(0, TBatchForm::CommandColumn)->text(), QStringLiteral("SaveB"));
        // SaveA once more, dropped onto the first row, then dragged back out.
        dropOn(grid, dragCommands(list, {QStringLiteral("SaveA")}), rowPoint(grid, 0));
        EXPECT_EQ(grid->item(0, TBatchForm::CommandColumn)->text(), QStringLiteral("SaveA"));
        fakeUi.buttonAnswers = {platform::Yes}; // "Remove from batch set: SaveA"
        dropOn(list, dragRow(grid, 0), QPoint(5, 5));
        for (int r = 0; r < grid->rowCount(); ++r)
            builtOrder << grid->item(r, TBatchForm::CommandColumn)->text();
        EXPECT_TRUE(window.isModified());
        fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Dragged.7set").string()));
        fakeUi.buttonAnswers = {platform::Yes}; // the files the play replaces
        ControlOf<QPushButton>(window, "RunButton")->click();
        return window.result();
    };
    fakeUi.messages.clear();
    run("NewBatchSet");
    EXPECT_EQ(builtOrder, (QStringList{QStringLiteral("SaveB"), QStringLiteral("SaveA")}));
    app::BatchSet saved;
    ASSERT_EQ(app::ReadBatchSetFile((batchFolder() / "Dragged.7set").string(), saved).status,
              app::BatchSetReadStatus::Read);
    ASSERT_EQ(saved.rows.size(), 2u);
    EXPECT_EQ(saved.rows[0].command, "SaveB");
    EXPECT_EQ(saved.rows[1].command, "SaveA");

    // Played in that order: B's copy first, then A's.
    ASSERT_TRUE(fs::exists(userFiles() / "SaveA.qel"));
    ASSERT_TRUE(fs::exists(userFiles() / "SaveB.qel"));
    const std::string log = readAll(resultsFile);
    const std::size_t b = log.find("Output file: " + (userFiles() / "SaveB.qel").string());
    const std::size_t a = log.find("Output file: " + (userFiles() / "SaveA.qel").string());
    ASSERT_NE(b, std::string::npos) << log;
    ASSERT_NE(a, std::string::npos) << log;
    EXPECT_LT(b, a);
    EXPECT_NE(log.find("Saving Data"), std::string::npos);
    // The slot goes on with the last copy, as after an interactive Save As.
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    EXPECT_EQ(main.path, (userFiles() / "SaveA.qel").string());
    EXPECT_EQ(main.fileName, "SaveA.qel");
    auto* window = dynamic_cast<QWidget*>(main.window);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("SaveA")))
        << window->windowTitle().toStdString();
}

// Groups > Cluster Analysis adds a group column to the second matrix, which
// the user takes and does not save; a set whose PerMANOVA reopens the
// second matrix from its file is then played from File > New Batch Set.
// The one question before the play names the unsaved second matrix and the
// unsaved results: Cancel plays nothing and leaves the new column where it
// is; Yes saves it under a name of the user's, then plays.
TEST_F(BatchPlayback, PlayingASetAsksAboutTheUnsavedMatrixItReplaces) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    recordPcaAndPerManova();
    clusterIntoSecond();
    const app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
    ASSERT_EQ(second.path, (work() / "WORK2.QEL").string()) << fakeUi.lastMessage().toStdString();
    ASSERT_TRUE(second.modified);
    ASSERT_EQ(columnsOf(second.path).size(), 2u);
    const std::string clusterReport = result();

    // The graph files of the PCA are let go, so that the matrix and the
    // results are what is unsaved.
    run("CloseGraphRow");
    run("CloseGraphCol");

    const fs::path setFile = batchFolder() / "Both.7set";
    std::vector<fs::path> savedAs;
    batchWindow = [&](TBatchForm& window) {
        ControlOf<QListWidget>(window, "CommandListBox")->sortItems();
        ControlOf<QListWidget>(window, "CommandListBox")->selectAll();
        ControlOf<QPushButton>(window, "AddButton")->click();
        fakeUi.fileAnswers.push_back(QString::fromStdString(setFile.string()));
        for (const fs::path& file : savedAs)
            fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        ControlOf<QPushButton>(window, "RunButton")->click();
        return window.result();
    };
    auto question = [this]() -> const testsupport::ShownMessage* {
        for (const auto& m : fakeUi.messages)
            if (m.text.startsWith(QStringLiteral("Playing this batch set")) ||
                m.text.contains(QStringLiteral("\nPlaying this batch set")))
                return &m;
        return nullptr;
    };

    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Cancel};
    run("NewBatchSet");
    const testsupport::ShownMessage* asked = question();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->text.contains(QStringLiteral("\nSecond Matrix: WORK2.QEL")))
        << asked->text.toStdString();
    EXPECT_TRUE(asked->text.contains(QStringLiteral("\nResults: RESULT.TXT"))) << asked->text.toStdString();
    EXPECT_FALSE(asked->text.contains(QStringLiteral("Main Matrix:")))
        << "the main matrix has nothing unsaved";
    EXPECT_EQ(asked->buttons, unsigned(platform::Yes | platform::No | platform::Cancel));
    // Nothing played: the new column, the unsaved results and their report stay.
    EXPECT_EQ(second.path, (work() / "WORK2.QEL").string());
    EXPECT_TRUE(second.modified);
    EXPECT_EQ(columnsOf(second.path).size(), 2u);
    EXPECT_EQ(result(), clusterReport);
    EXPECT_FALSE(fs::exists(resultsFile));

    // Yes: each listed file is saved under the name the user gives, then
    // the set plays and replaces them.
    const fs::path keptMatrix = userFiles() / "Groups with clusters.qel";
    const fs::path keptResults = userFiles() / "Cluster report.txt";
    savedAs = {keptMatrix, keptResults};
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Yes};
    run("NewBatchSet");
    ASSERT_NE(question(), nullptr);
    ASSERT_TRUE(fs::exists(keptMatrix));
    EXPECT_EQ(columnsOf(keptMatrix.string()).size(), 2u);
    EXPECT_EQ(maskDates(readAll(keptResults)), maskDates(clusterReport));
    EXPECT_TRUE(fs::exists(resultsFile)) << "the set played";
    EXPECT_EQ(second.path, (userFiles() / "Groups.qel").string());
}

// Groups > Cluster Analysis adds its group column to the second matrix: a
// working copy (WORK2.QEL) the user has not saved. File > Record Batch
// Command first asks to save it. Cancel starts no recording and leaves the
// copy as it is; Yes saves it under a name of the user's, and the recorded
// PerMANOVA by the new column names that file as its second matrix, the
// matrix the user sees, not the file the slot held before the run nor the
// second matrix of an earlier recording.
TEST_F(BatchPlayback, RecordingAsksToSaveAnUnsavedWorkingCopyFirst) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    form->sharedSettings().histories["Batch Second Matrix History"] = {(userFiles() / "Groups.qel").string()};
    open(app::MainSlot, userFiles() / "Cover.qel");
    open(app::SecondSlot, userFiles() / "Groups.qel");
    clusterIntoSecond();
    const app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
    ASSERT_EQ(second.path, (work() / "WORK2.QEL").string()) << fakeUi.lastMessage().toStdString();
    ASSERT_TRUE(second.modified);
    const std::string copy = readAll(second.path);
    auto question = [this]() -> const testsupport::ShownMessage* {
        for (const auto& m : fakeUi.messages)
            if (m.text.contains(QStringLiteral("unsaved working copies")))
                return &m;
        return nullptr;
    };

    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Cancel};
    run("RecordBatchCommand");
    const testsupport::ShownMessage* asked = question();
    ASSERT_NE(asked, nullptr) << "recording asked nothing about the working copy";
    EXPECT_TRUE(asked->text.contains(QStringLiteral("\nSecond Matrix: WORK2.QEL")))
        << asked->text.toStdString();
    EXPECT_FALSE(asked->text.contains(QStringLiteral("Main Matrix:")))
        << "the main matrix has nothing unsaved";
    EXPECT_EQ(asked->buttons, unsigned(platform::Yes | platform::Cancel));
    EXPECT_FALSE(form->runner().state().BatchRecording);
    EXPECT_EQ(second.path, (work() / "WORK2.QEL").string());
    EXPECT_TRUE(second.modified);
    EXPECT_EQ(readAll(second.path), copy);

    const fs::path kept = userFiles() / "Groups with clusters.qel";
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Yes};
    fakeUi.fileAnswers = {QString::fromStdString(kept.string())};
    run("RecordBatchCommand");
    ASSERT_NE(question(), nullptr);
    ASSERT_TRUE(form->runner().state().BatchRecording);
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(readAll(kept), copy);
    EXPECT_EQ(second.path, kept.string());
    EXPECT_FALSE(second.modified);

    setPerManovaOptions();
    tavrel::app::Session::current().options().PerMANOVAOptions.PerMANOVAFactor1 = "Clusters";
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "ByClusters").string()));
    fakeUi.messages.clear();
    run("PerMANOVA");
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("ByClusters.7bch recording completed"));
    app::IniFile ini;
    ini.parse(readAll(batchFolder() / "ByClusters.7bch"));
    EXPECT_EQ(ini.readString("Batches", "Second Matrix"), kept.string());
}

// With the report of a PCA unsaved in the result window, three commands
// that cannot use the question about it ask none: Modify > Log of a matrix
// holding zeros and Glean Batch Results of a file holding runs of another
// analysis are refused at once with the modules' own messages, and File >
// Record Batch Command writes no result or graph file. The report stays as
// it was, still unsaved.
TEST_F(BatchPlayback, ChecksThatNeedNoRunComeBeforeTheUnsavedResultsQuestion) {
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    run("PCA");
    const app::TChildParams& results = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    ASSERT_TRUE(results.modified);
    const std::string report = result();
    // A results file that holds this PCA and nothing else.
    const fs::path pcaOnly = userFiles() / "Pca results.txt";
    fs::copy_file(work() / "RESULT.TXT", pcaOnly);
    countModifiedForms();

    struct Step {
        const char* name;
        std::function<void()> does;
        QString refusal; // the message given, empty for none
    };
    const Step steps[] = {
        {"log of zeros",
         [&] {
             const auto answer = modalAnswer;
             modalAnswer = [answer](QDialog& dialog) {
                 if (auto* columns = qobject_cast<TTransForm*>(&dialog))
                     ControlOf<QPushButton>(*columns, "AllColumnsButton")->click();
                 return answer(dialog);
             };
             tavrel::app::Session::current().options().LogOptions.LogForm = 0;
             run("LogTransformationMain");
             modalAnswer = answer;
         },
         QStringLiteral("Cannot log-transform zeros or negative numbers.")},
        {"glean of another analysis",
         [&] {
             gleanRunsOf("NMS", pcaOnly);
             run("GleanBatchResults");
             gleanDialog = nullptr;
         },
         QStringLiteral("File empty or not gleanable with selected options,")},
        {"record batch command",
         [&] {
             run("RecordBatchCommand");
             EXPECT_TRUE(form->runner().state().BatchRecording);
             form->batchCommands().AbortRecording();
         },
         QString()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fakeUi.messages.clear();
        modifiedForms.clear();
        step.does();
        EXPECT_TRUE(modifiedForms.isEmpty()) << modifiedForms.join(QLatin1Char(',')).toStdString();
        if (step.refusal.isEmpty()) {
            EXPECT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();
        } else {
            ASSERT_EQ(fakeUi.messages.size(), 1) << fakeUi.lastMessage().toStdString();
            EXPECT_EQ(fakeUi.messages[0].text, step.refusal);
            EXPECT_EQ(fakeUi.messages[0].kind, platform::MsgKind::Error);
        }
        EXPECT_TRUE(results.modified);
        EXPECT_EQ(result(), report);
    }
    // A log of data it can take still asks about the results first.
    {
        const auto answer = modalAnswer;
        modalAnswer = [answer](QDialog& dialog) {
            if (auto* columns = qobject_cast<TTransForm*>(&dialog))
                ControlOf<QPushButton>(*columns, "AllColumnsButton")->click();
            return answer(dialog);
        };
        tavrel::app::Session::current().options().LogOptions.LogForm = 1;
        modifiedForms.clear();
        run("LogTransformationMain");
        modalAnswer = answer;
        EXPECT_EQ(modifiedForms.size(), 1) << "log(x + 1) of abundances is no refusal";
    }
}

// With a report unsaved in the result window, File > Record Batch Command
// and then an analysis records it without asking about the report, as
// recording replaces no file: a Cancel there would drop the command. The
// report stays as it was, still unsaved.
TEST_F(BatchPlayback, RecordingAnAnalysisAsksNothingAboutTheUnsavedResults) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    open(app::MainSlot, userFiles() / "Cover.qel");
    open(app::SecondSlot, userFiles() / "Groups.qel");
    setPerManovaOptions();
    run("PerMANOVA");
    const app::TChildParams& results = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    ASSERT_TRUE(results.modified);
    const std::string report = result();
    answerTheResultsQuestionWith("Button2"); // Cancel, were it asked

    for (const char* command : {"PerMANOVA", "PCA"}) {
        SCOPED_TRACE(command);
        modifiedForms.clear();
        run("RecordBatchCommand");
        const std::string name = std::string(command) + ".7bch";
        fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / name).string()));
        fakeUi.messages.clear();
        run(command);
        EXPECT_TRUE(modifiedForms.isEmpty()) << modifiedForms.join(QLatin1Char(',')).toStdString();
        EXPECT_FALSE(form->runner().state().BatchRecording);
        EXPECT_EQ(fakeUi.lastMessage().toStdString(), name + " recording completed");
        EXPECT_TRUE(fs::exists(batchFolder() / name));
        EXPECT_TRUE(results.modified);
        EXPECT_EQ(result(), report);
    }
}

// File > Glean Batch Results leaves its table unsaved in RESULT.TXT. File >
// Save As > Project asks about it as it asks about a matrix or a graph
// file; saved there, the project names the saved table, which a reopening
// brings back. The unsaved report of a later run is asked about at File >
// Exit.
TEST_F(BatchPlayback, SavingTheProjectAndExitingAskAboutTheUnsavedResults) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    recordPcaAndPerManova();
    playTwice({});
    gleanRunsOf("PCA", resultsFile);
    run("GleanBatchResults");
    const app::TChildParams& results = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    ASSERT_TRUE(results.modified);
    const std::string table = result();
    ASSERT_NE(table.find("runs gleaned"), std::string::npos) << table;

    // The results question is answered Save, every other one Discard.
    const fs::path gleaned = userFiles() / "Gleaned.txt";
    answerTheResultsQuestionWith("SaveButton");
    const fs::path project = userFiles() / "Gleaning.7prj";
    fakeUi.fileAnswers = {QString::fromStdString(project.string()), QString::fromStdString(gleaned.string())};
    run("SaveAsProject");
    EXPECT_TRUE(modifiedForms.contains(QStringLiteral("Results File Not Saved")))
        << modifiedForms.join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(fs::exists(gleaned));
    EXPECT_EQ(readAll(gleaned), table);
    EXPECT_NE(readAll(project).find("[Result Window]\r\nFile=" + gleaned.string() + "\r\n"),
              std::string::npos)
        << readAll(project);
    EXPECT_FALSE(results.modified);

    // A later run's report, unsaved, is asked about at Exit.
    run("PCA");
    ASSERT_TRUE(results.modified);
    modifiedForms.clear();
    fakeUi.buttonAnswers = {platform::No}; // the project's own save question, if asked
    fakeUi.fileAnswers = {QString::fromStdString((userFiles() / "Later.txt").string())};
    run("Exit");
    EXPECT_TRUE(modifiedForms.contains(QStringLiteral("Results File Not Saved")));
    EXPECT_TRUE(fs::exists(userFiles() / "Later.txt"));
}

// The batch window's grid shows every column whole: each header and the
// Edit buttons fit their columns, and all six columns fit the grid, so
// none scrolls out of view, with a long command name as well.
TEST_F(BatchPlayback, TheBatchGridShowsEveryColumnWhole) {
    resultsFile = userFiles() / "r.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    runThenRecord("PCA", "Principal components of the community.7bch");
    bool shown = false;
    batchWindow = [&](TBatchForm& window) {
        shown = true;
        window.show();
        settle();
        ControlOf<QListWidget>(window, "CommandListBox")->selectAll();
        ControlOf<QPushButton>(window, "AddButton")->click();
        settle();
        if (const QString folder = qEnvironmentVariable("TAVREL_SHOTS"); !folder.isEmpty())
            window.grab().save(folder + QStringLiteral("/batch-window.png"));
        auto* grid = ControlOf<QTableWidget>(window, "Grid");
        const QFontMetrics header(grid->horizontalHeader()->font());
        int total = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString title =
                grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString();
            EXPECT_GE(grid->columnWidth(c), header.horizontalAdvance(title) + 8) << title.toStdString();
            total += grid->columnWidth(c);
        }
        const QWidget* edit = grid->cellWidget(0, TBatchForm::EditColumn);
        EXPECT_NE(edit, nullptr);
        if (edit) {
            EXPECT_GE(grid->columnWidth(TBatchForm::EditColumn), edit->sizeHint().width());
        }
        const QFontMetrics cells(grid->font());
        EXPECT_GE(grid->columnWidth(TBatchForm::CommandColumn),
                  cells.horizontalAdvance(grid->item(0, TBatchForm::CommandColumn)->text()));
        // Nothing to scroll across: the first column starts at the left.
        EXPECT_LE(total, grid->viewport()->width());
        EXPECT_EQ(grid->columnViewportPosition(TBatchForm::EditColumn), 0);
        EXPECT_LE(grid->horizontalScrollBar()->maximum(), 0);
        window.discardChanges();
        return static_cast<int>(QDialog::Rejected);
    };
    run("NewBatchSet");
    EXPECT_TRUE(shown);
}

// A results file named by typing in Batch Properties is taken as Browse's
// choice would be: a name without a folder goes beside the file shown, the
// file is made, and OK passes; a reserved name is refused with its
// question and the dialog stays open.
TEST_F(BatchPlayback, ATypedResultsFileIsTakenAsBrowsesChoiceIs) {
    resultsFile = userFiles() / "first.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    struct Case {
        const char* typed;
        bool taken;
    };
    const Case cases[] = {{"typed results.txt", true}, {"RESULT.TXT", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bool closed = false;
        QStringList messages;
        propertiesDialog = [&](TBatchPropertiesForm& properties) {
            auto shown = properties.values();
            shown.secondOption = 2;
            shown.resultsFile = resultsFile.string();
            properties.showValues(shown);
            if (const QString folder = qEnvironmentVariable("TAVREL_SHOTS"); !folder.isEmpty()) {
                properties.show();
                settle();
            }
            auto* edit = ControlOf<QLineEdit>(properties, "ResultsFileEdit");
            EXPECT_FALSE(edit->isReadOnly());
            edit->setText(QString::fromLatin1(c.typed));
            // The reserved name's question: Cancel keeps the dialog open.
            fakeUi.buttonAnswers = {platform::Cancel};
            fakeUi.messages.clear();
            properties.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            for (const auto& m : fakeUi.messages)
                messages << m.text;
            closed = properties.result() == QDialog::Accepted;
            if (const QString folder = qEnvironmentVariable("TAVREL_SHOTS"); !folder.isEmpty() && closed)
                properties.grab().save(folder + QStringLiteral("/batch-properties.png"));
            if (!closed)
                properties.reject();
            return properties.result();
        };
        recordPcaAfresh();
        EXPECT_EQ(closed, c.taken) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(messages.contains(QStringLiteral("Choose a Results File")));
        if (c.taken) {
            const fs::path typed = userFiles() / c.typed;
            EXPECT_TRUE(fs::exists(typed));
            app::IniFile ini;
            ASSERT_TRUE(ini.load((batchFolder() / "Pca.7bch").string()));
            EXPECT_EQ(ini.readString("Batches", "Results File"), typed.string());
        } else {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages.front().startsWith(QStringLiteral("RESULT.TXT is a reserved name")))
                << messages.front().toStdString();
        }
        if (form->runner().state().BatchRecording)
            form->batchCommands().AbortRecording();
        settle();
    }
}

// Recording a PCA whose second matrix is reopened before each run: the
// second matrix's file typed into its box (as a user types a name rather
// than browsing for it) is taken when the focus leaves the box, and the
// command file names it; a typed name of no file is refused with the
// reason at OK, and the dialog stays open.
TEST_F(BatchPlayback, ATypedMatrixFileIsTakenOrRefusedWithItsReason) {
    resultsFile = userFiles() / "first.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    const fs::path groups = userFiles() / "Groups.qel";
    struct Case {
        std::string typed;
        bool tabOut; // the focus leaves the box before OK
        bool taken;
    };
    const Case cases[] = {{groups.string(), true, true}, {"Nowhere.qel", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bool closed = false;
        std::string afterTab;
        QStringList messages;
        propertiesDialog = [&](TBatchPropertiesForm& properties) {
            auto shown = properties.values();
            shown.secondOption = 0;
            shown.secondMatrix.clear();
            shown.resultsFile = resultsFile.string();
            properties.showValues(shown);
            properties.show();
            properties.activateWindow();
            settle();
            auto* edit = ControlOf<QLineEdit>(properties, "SecondMatrixEdit");
            EXPECT_TRUE(edit->isEnabled());
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromStdString(c.typed));
            fakeUi.messages.clear();
            if (c.tabOut) {
                QTest::keyClick(edit, Qt::Key_Tab);
                afterTab = properties.values().secondMatrix;
            }
            properties.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            for (const auto& m : fakeUi.messages)
                messages << m.text;
            closed = properties.result() == QDialog::Accepted;
            if (!closed) {
                fakeUi.buttonAnswers = {platform::Yes}; // discard the command
                properties.reject();
            }
            return properties.result();
        };
        recordPcaAfresh();
        EXPECT_EQ(closed, c.taken) << messages.join(QLatin1Char('\n')).toStdString();
        if (c.taken) {
            EXPECT_EQ(afterTab, groups.string()) << "the name typed was not taken as the focus left";
            app::IniFile ini;
            ASSERT_TRUE(ini.load((batchFolder() / "Pca.7bch").string()));
            EXPECT_EQ(ini.readString("Batches", "Second Matrix"), groups.string());
        } else {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages.front().endsWith(QStringLiteral("/Nowhere.qel not found")))
                << messages.front().toStdString();
            EXPECT_FALSE(fs::exists(batchFolder() / "Pca.7bch"));
        }
        if (form->runner().state().BatchRecording)
            form->batchCommands().AbortRecording();
        settle();
    }
}

// The "Recording" strip sits where it hides none of the main window's
// menus.
TEST_F(BatchPlayback, TheRecordingStripHidesNoMenu) {
    resultsFile = userFiles() / "r.txt";
    TMainForm& f = start();
    for (int width : {1280, 700}) {
        SCOPED_TRACE(width);
        f.resize(width, 700);
        settle();
        run("RecordBatchCommand");
        TAbortForm* strip = form->batchCommands().abortWindow();
        ASSERT_NE(strip, nullptr);
        settle();
        const QRect placed = strip->frameGeometry();
        const QMenuBar* bar = f.menuBar();
        for (QAction* menu : bar->actions()) {
            if (!menu->isVisible())
                continue;
            const QRect item = bar->actionGeometry(menu).translated(bar->mapToGlobal(QPoint(0, 0)));
            EXPECT_FALSE(placed.intersects(item)) << menu->text().toStdString();
        }
        // The strip stays on the main window.
        EXPECT_TRUE(f.frameGeometry().contains(placed.center()));
        if (const QString folder = qEnvironmentVariable("TAVREL_SHOTS"); !folder.isEmpty() && width == 1280)
            if (QScreen* screen = f.screen())
                screen->grabWindow(0).save(folder + QStringLiteral("/recording-strip.png"));
        ControlOf<QPushButton>(*strip, "AbortButton")->pressed();
        settle();
    }
}

// A set whose commands keep their reports in "Batch results.txt" but whose
// last command keeps none, played while the result window shows an older
// results file: the set's file is now the named results file, under its
// own name. Its runs gleaned and the table appended to the named results
// file at File > Save As > Project, the project names that file; File >
// Exit asks nothing more, and the project reopened shows the set's results
// with the table, the older file untouched.
TEST_F(BatchPlayback, TheSetsResultsFileStaysNamedAfterALastCommandThatKeepsNone) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    recordPcaAndPerManova();
    open(app::MainSlot, userFiles() / "Community.qel");
    {
        const auto answer = modalAnswer;
        modalAnswer = [answer](QDialog& dialog) {
            const int result = answer(dialog);
            if (auto* properties = qobject_cast<TBatchPropertiesForm*>(&dialog)) {
                auto shown = properties->values();
                shown.resultsOption = 1;
                properties->showValues(shown);
            }
            return result;
        };
        runThenRecord("PCA", "PcaOwn.7bch");
        modalAnswer = answer;
    }
    const fs::path older = userFiles() / "Older results.txt";
    std::ofstream(older, std::ios::binary) << "Older results\r\n";
    open(app::ResultSlot, older);
    const app::TChildParams& results = tavrel::app::Session::current().slotTable().record(app::ResultSlot);

    playTwice({"PcaOwn"});
    EXPECT_EQ(results.path, resultsFile.string());
    EXPECT_EQ(results.fileName, "Batch results.txt");
    EXPECT_TRUE(results.modified) << "the last run's report is kept nowhere yet";

    gleanRunsOf("PCA", resultsFile);
    run("GleanBatchResults"); // the last run's report discarded
    const std::string table = result();
    ASSERT_NE(table.find("runs gleaned"), std::string::npos) << table;
    const std::string played = readAll(resultsFile);

    // The results question is answered Append, every other one Discard.
    answerTheResultsQuestionWith("AppendButton");
    const fs::path project = userFiles() / "Gleaning.7prj";
    fakeUi.messages.clear();
    fakeUi.fileAnswers = {QString::fromStdString(project.string())};
    fakeUi.buttonAnswers = {platform::Yes};
    run("SaveAsProject");
    EXPECT_TRUE(modifiedForms.contains(QStringLiteral("Results File Not Saved")));
    const QString appendQuestion = QStringLiteral("Do you wish to append RESULT.TXT to\r") +
                                   QString::fromStdString(resultsFile.string()) + QStringLiteral("?");
    EXPECT_TRUE(std::any_of(fakeUi.messages.begin(), fakeUi.messages.end(), [&](const auto& m) {
        return m.text == appendQuestion;
    })) << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(readAll(older), "Older results\r\n");
    EXPECT_TRUE(readAll(resultsFile) == played + table) << "the table follows the set's reports";
    EXPECT_NE(readAll(project).find("[Result Window]\r\nFile=" + resultsFile.string() + "\r\n"),
              std::string::npos);

    modifiedForms.clear();
    fakeUi.buttonAnswers = {platform::No}; // the project's own save question, if asked
    run("Exit");
    EXPECT_TRUE(modifiedForms.isEmpty()) << modifiedForms.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(form->isVisible());

    start();
    fakeUi.fileAnswers = {QString::fromStdString(project.string())};
    run("OpenProject");
    EXPECT_EQ(results.path, resultsFile.string());
    auto* shown = dynamic_cast<TTextForm*>(results.window);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->half(0)->toPlainText().toStdString().find("runs gleaned"), std::string::npos);
}

// A set whose last command keeps its report: the result window shows the
// set's results file, which holds every report, so nothing is unsaved.
// File > Append Results is off (appending would add the last report a
// second time) and File > Exit asks nothing about the results (the graph
// files of the runs are asked about and discarded).
TEST_F(BatchPlayback, AfterASetThatKeptItsLastReportNothingIsLeftToAppend) {
    resultsFile = userFiles() / "Batch results.txt";
    start();
    recordPcaAndPerManova();
    playTwice({});
    const app::TChildParams& results = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    auto* shown = dynamic_cast<TTextForm*>(results.window);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->filePath(0).toStdString(), resultsFile.string());
    EXPECT_EQ(results.path, resultsFile.string());
    EXPECT_EQ(results.fileName, "Batch results.txt");
    EXPECT_FALSE(results.modified);
    const std::string played = readAll(resultsFile);
    form->UpdateMenus();
    EXPECT_FALSE(form->action(QStringLiteral("AppendResults"))->isEnabled());

    countModifiedForms();
    fakeUi.buttonAnswers = {platform::No}; // the project's own save question, if asked
    run("Exit");
    EXPECT_FALSE(modifiedForms.contains(QStringLiteral("Results File Not Saved")))
        << modifiedForms.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(readAll(resultsFile) == played) << "the results file is as the set left it";
}

// A modified project, No at its save question before a play, then No at
// "Play the batch set?": nothing is played, the batch window is back for
// the set, and the project keeps its changes, so the next play (or close)
// asks about them again.
TEST_F(BatchPlayback, APlayGivenUpKeepsTheProjectsChanges) {
    resultsFile = userFiles() / "r.txt";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    runThenRecord("PCA", "Pca.7bch");
    const fs::path project = userFiles() / "study.7prj";
    fakeUi.fileAnswers = {QString::fromStdString(project.string())};
    run("SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    open(app::MainSlot, userFiles() / "Cover.qel");
    ASSERT_TRUE(form->projectModified());
    testsupport::writeFileBytes(resultsFile, "earlier results\r\n");
    const std::string projectBefore = readAll(project);
    const std::string resultsBefore = readAll(resultsFile);
    const QString question =
        QString::fromStdString(project.string()) + QStringLiteral(" has been modified.\rSave project?");
    const auto asked = [&] {
        for (const auto& m : fakeUi.messages)
            if (m.text == question)
                return true;
        return false;
    };

    fakeUi.buttonAnswers = {platform::No, platform::No};
    playSet({"Pca"});
    EXPECT_TRUE(asked());
    EXPECT_TRUE(fakeUi.lastMessage().endsWith(QStringLiteral("Play the batch set?")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(batchWindowShows, 2) << "No at the play question closed the batch window";
    EXPECT_TRUE(readAll(resultsFile) == resultsBefore) << "the set was played";
    EXPECT_TRUE(form->projectModified()) << "the play given up let the project's changes go";
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Modified")))
        << form->windowTitle().toStdString();
    EXPECT_TRUE(readAll(project) == projectBefore);

    fakeUi.buttonAnswers = {platform::No, platform::No};
    playSet({"Pca"});
    EXPECT_TRUE(asked()) << "the second play forgot the project's changes";
}

// A play that stops at a failed command (a recorded Save As whose target
// cannot be written, as on a full disk) keeps a No at "Save project?" as a
// play given up does: the project stays modified and unwritten, the main
// matrix window keeps its file, and Exit asks about the project (Cancel
// keeps the program open).
TEST_F(BatchPlayback, APlayStoppedByAFailedCommandKeepsTheProjectsChanges) {
    resultsFile = userFiles() / "r.txt";
    fs::create_directories(userFiles() / "full");
    const fs::path target = userFiles() / "full" / "Copy.qel";
    start();
    open(app::MainSlot, userFiles() / "Community.qel");
    modalAnswer = [&, inner = modalAnswer](QDialog& dialog) {
        if (auto* properties = qobject_cast<TBatchPropertiesForm*>(&dialog)) {
            auto shown = properties->values();
            shown.excelFile = target.string();
            shown.resultsOption = 1;
            properties->showValues(shown);
        }
        return inner(dialog);
    };
    run("RecordBatchCommand");
    fakeUi.fileAnswers.push_back(QString::fromStdString((batchFolder() / "Save.7bch").string()));
    run("SaveAsMain");
    ASSERT_TRUE(fs::exists(batchFolder() / "Save.7bch"));
    // The target's folder is now a plain file: the save fails as on a full
    // disk.
    fs::remove_all(userFiles() / "full");
    testsupport::writeFileBytes(userFiles() / "full", "not a folder");

    const fs::path project = userFiles() / "study.7prj";
    fakeUi.fileAnswers = {QString::fromStdString(project.string())};
    run("SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    open(app::MainSlot, userFiles() / "Cover.qel");
    ASSERT_TRUE(form->projectModified());
    const std::string projectBefore = readAll(project);
    const QString question =
        QString::fromStdString(project.string()) + QStringLiteral(" has been modified.\rSave project?");
    const auto asked = [&] {
        for (const auto& m : fakeUi.messages)
            if (m.text == question)
                return true;
        return false;
    };

    // No at the project's question (the play's own question, if any, is
    // answered Yes).
    fakeUi.buttonAnswers = {platform::No};
    playSet({"Save"});
    ASSERT_TRUE(asked());
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("stopped: command Save failed.")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              (userFiles() / "Cover.qel").string());
    EXPECT_TRUE(form->projectModified()) << "the failed play let the project's changes go";
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Modified")))
        << form->windowTitle().toStdString();
    EXPECT_TRUE(readAll(project) == projectBefore);

    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Cancel};
    run("Exit");
    EXPECT_TRUE(asked()) << "Exit did not ask about the modified project";
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(readAll(project) == projectBefore);
}

// A set appended to a results file that already holds earlier results
// opens it at its own block, not at the file's first line.
TEST_F(BatchPlayback, TheResultWindowOpensAtTheNewestBatchSetBlock) {
    resultsFile = userFiles() / "Batch results.txt";
    {
        std::ofstream old(resultsFile, std::ios::binary);
        for (int i = 1; i <= 300; ++i)
            old << "earlier result line " << i << "\r\n";
    }
    start();
    recordPcaAndPerManova();
    playTwice({}, false);
    ASSERT_NE(readAll(resultsFile).find("earlier result line 300\r\n\r\nBatch Set:\r\n"), std::string::npos);
    auto* shown =
        dynamic_cast<TTextForm*>(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window);
    ASSERT_NE(shown, nullptr);
    QPlainTextEdit* text = shown->half(0);
    EXPECT_EQ(text->document()->findBlockByNumber(301).text(), QStringLiteral("Batch Set:"));
    EXPECT_EQ(text->verticalScrollBar()->value(), 300) << "the line above the newest block at the top";
    EXPECT_EQ(text->cursorForPosition(QPoint(4, 4)).block().blockNumber(), 300);
}

// A PerMANOVA recorded to clusres.txt and a PCA to sumfres.txt, both files
// holding earlier results, played with "Delete old results file before
// first append" while the result window shows sumfres.txt. The set stops at
// its first command, whether the PerMANOVA fails (its grouping variable is
// gone, or its grouping matrix was moved away) or the PCA cannot reopen its
// moved matrix: neither results file is deleted or emptied, both keep their
// bytes, the result window's file is still there, and one message names the
// failed command, with its reason, and the command that did not run.
TEST_F(BatchPlayback, AFailedCommandLeavesTheEarlierResultsFilesAndSaysWhereThePlayStopped) {
    struct Case {
        const char* name;
        std::vector<const char*> commands;
        const char* movedAway; // the file moved away before the play, if any
        const char* reasonStart;
        const char* reasonHas;
    };
    const Case cases[] = {
        {"module error", {"PerManova", "Pca"}, nullptr, "", ""},
        {"moved matrix", {"Pca", "PerManova"}, "Community.qel", "File access error ", "Community.qel"},
        {"moved grouping matrix",
         {"PerManova", "Pca"},
         "Groups.qel",
         "",
         "Groups.qel\rwas moved or deleted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        const fs::path clusres = userFiles() / "clusres.txt";
        const fs::path sumfres = userFiles() / "sumfres.txt";
        open(app::MainSlot, userFiles() / "Cover.qel");
        open(app::SecondSlot, userFiles() / "Groups.qel");
        setPerManovaOptions();
        resultsFile = clusres;
        runThenRecord("PerMANOVA", "PerManova.7bch");
        open(app::MainSlot, userFiles() / "Community.qel");
        resultsFile = sumfres;
        runThenRecord("PCA", "Pca.7bch");
        for (int slot : {app::RowSlot, app::ColumnSlot, app::ResultSlot})
            form->CloseAClick(slot);
        settle();
        open(app::MainSlot, userFiles() / "Cover.qel");

        std::string earlier;
        for (int i = 0; earlier.size() < 3782; ++i)
            earlier += "earlier result line " + std::to_string(i) + "\r\n";
        testsupport::writeFileBytes(clusres, earlier.substr(0, 3782));
        testsupport::writeFileBytes(sumfres, earlier.substr(0, 3516));
        const std::string clusBefore = readAll(clusres);
        const std::string sumfBefore = readAll(sumfres);
        open(app::ResultSlot, sumfres);
        const fs::path moved = userFiles() / "moved";
        if (c.movedAway) {
            fs::create_directories(moved);
            fs::rename(userFiles() / c.movedAway, moved / c.movedAway);
        } else {
            writeGroups("H");
        }

        fakeUi.buttonAnswers = {platform::Yes};
        playSet(c.commands);

        EXPECT_TRUE(readAll(clusres) == clusBefore) << "clusres.txt was changed";
        EXPECT_TRUE(readAll(sumfres) == sumfBefore) << "sumfres.txt was changed";
        const app::TChildParams& results =
            tavrel::app::Session::current().slotTable().record(app::ResultSlot);
        if (results.window && !results.fileName.empty()) {
            EXPECT_TRUE(fs::is_regular_file(results.path)) << results.path;
        }

        QStringList errors;
        for (const auto& m : fakeUi.messages)
            if (m.kind == platform::MsgKind::Error)
                errors << m.text;
        ASSERT_EQ(errors.size(), 1) << errors.join(QStringLiteral("\n---\n")).toStdString();
        const QString expectedEnd =
            QStringLiteral("Batch set Stops stopped: command ") + QString::fromLatin1(c.commands[0]) +
            QStringLiteral(" failed.\rThese commands did not run:\r") + QString::fromLatin1(c.commands[1]);
        EXPECT_TRUE(errors.front().endsWith(expectedEnd)) << errors.front().toStdString();
        EXPECT_TRUE(errors.front().startsWith(QString::fromLatin1(c.reasonStart)))
            << errors.front().toStdString();
        EXPECT_TRUE(errors.front().contains(QString::fromLatin1(c.reasonHas)))
            << errors.front().toStdString();
        EXPECT_GT(errors.front().size(), expectedEnd.size() + 2) << "the reason is not told";
        EXPECT_FALSE(errors.front().contains(QStringLiteral("\r\r\r"))) << "more than one empty line";
        EXPECT_FALSE(app::BatchPlaying());
        EXPECT_EQ(form->batchCommands().abortWindow(), nullptr);

        if (c.movedAway)
            fs::rename(moved / c.movedAway, userFiles() / c.movedAway);
        writeGroups();
        fakeUi.buttonAnswers = {platform::No};
        countModifiedForms();
        run("Exit");
        ASSERT_FALSE(form->isVisible());
        fs::remove_all(batchFolder());
        fs::remove(clusres);
        fs::remove(sumfres);
    }
}

// A play of "Pca" then "PerManova" with the real progress window, stopped
// while the PCA's module runs (its progress window up, the main window
// taking no input): by the abort strip's Abort, which stays pressable and
// lets the PCA finish, and by the progress window's Cancel, which stops the
// PCA. Either way the play says it was stopped, not that a command failed,
// and the PerMANOVA does not run.
TEST_F(BatchPlayback, APlayIsStoppedDuringAModuleByAbortOrCancel) {
    fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "progressgauge7.so",
                  root.path() / "prog" / "progressgauge7.so", fs::copy_options::overwrite_existing);
    resultsFile = userFiles() / "Batch results.txt";
    start();
    recordPcaAndPerManova();
    open(app::MainSlot, userFiles() / "Community.qel");
    const struct {
        const char* name;
        const char* windowName; // where the button is pressed
        const char* button;
        const char* told;
        bool pcaReported;
    } cases[] = {
        {"abort strip", "AbortForm", "AbortButton",
         "Batch set Stops was stopped.\rThese commands did not run:\rPerManova", true},
        {"progress window", "ProgressDialog", "CancelButton",
         "Program interrupted by user.\r\rBatch set Stops was stopped during command Pca.\r"
         "These commands did not run:\rPerManova",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(resultsFile);
        bool pressed = false, enabled = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (pressed || form->isEnabled())
                return; // no module runs
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String(c.windowName) || !w->isVisible())
                    continue;
                auto* button = w->findChild<QPushButton*>(QString::fromLatin1(c.button));
                if (!button)
                    continue;
                pressed = true;
                enabled = button->isEnabled();
                button->click();
            }
        });
        watch.start();
        fakeUi.buttonAnswers = {platform::Yes};
        playSet({"Pca", "PerManova"});
        watch.stop();

        ASSERT_TRUE(pressed);
        EXPECT_TRUE(enabled) << c.button << " was greyed while the module ran";
        const std::string appended = readAll(resultsFile);
        EXPECT_EQ(appended.find("PRINCIPAL COMPONENTS") != std::string::npos, c.pcaReported) << appended;
        EXPECT_EQ(appended.find("PerMANOVA"), std::string::npos) << "the command after the stop ran";
        for (const auto& m : fakeUi.messages)
            EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
        EXPECT_EQ(fakeUi.lastMessage(), QString::fromLatin1(c.told));
        EXPECT_FALSE(app::BatchPlaying());
        EXPECT_EQ(form->batchCommands().abortWindow(), nullptr);
    }
}

// A PCA of a matrix in the folder "Gemeinde Größe été – un nom", recorded as
// "PCA für Gemeinschaft – très longue commande de lot", put in a set in the
// batch window, saved, reopened from File > Open Batch Set and played: the
// set keeps the name as the data files' code page spells it and the play
// finds the command file the file system spells in UTF-8. A name the set
// cannot keep is refused as it is typed, with the reason. RESULT.TXT and
// the results file hold the paths in the same code page as the rest of
// their text, and the result window shows the folder as it was typed.
TEST_F(BatchPlayback, ACommandNamedWithAccentsAndADashIsRecordedSavedReopenedAndPlayed) {
    const QString folderName = QStringLiteral("Gemeinde Gr\u00f6\u00dfe \u00e9t\u00e9 \u2013 un nom");
    const fs::path data = userFiles() / folderName.toStdString();
    fs::create_directories(data);
    fs::copy_file(userFiles() / "Community.qel", data / "Community.qel");
    resultsFile = data / "Batch results.txt";
    start();
    open(app::MainSlot, data / "Community.qel");

    const QString name = QStringLiteral("PCA f\u00fcr Gemeinschaft \u2013 tr\u00e8s longue commande de lot");
    const QString foreign = QStringLiteral("PCA \u65e5\u672c");
    const QString folder = QString::fromStdString(batchFolder().string()) + QLatin1Char('/');
    run("RecordBatchCommand");
    fakeUi.fileAnswers = {folder + foreign, folder + name};
    fakeUi.buttonAnswers = {platform::Ok};
    fakeUi.messages.clear();
    run("PCA");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    const QString refusal = fakeUi.messages.front().text;
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("The batch command cannot be named ") + foreign))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Windows-1252"))) << refusal.toStdString();
    EXPECT_FALSE(fs::exists(batchFolder() / (foreign + QStringLiteral(".7bch")).toStdString()));
    EXPECT_EQ(fakeUi.lastMessage(), name + QStringLiteral(".7bch recording completed"));
    const fs::path command = batchFolder() / (name + QStringLiteral(".7bch")).toStdString();
    ASSERT_TRUE(fs::exists(command));

    // The set, built and saved in the batch window.
    const fs::path setFile = batchFolder() / "Accents.7set";
    batchWindow = [&](TBatchForm& window) {
        auto* list = ControlOf<QListWidget>(window, "CommandListBox");
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        for (QListWidgetItem* item : found)
            item->setSelected(true);
        ControlOf<QPushButton>(window, "AddButton")->click();
        fakeUi.fileAnswers.push_back(QString::fromStdString(setFile.string()));
        ControlOf<QPushButton>(window, "SaveAsButton")->click();
        window.reject();
        return window.result();
    };
    run("NewBatchSet");
    ASSERT_TRUE(fs::exists(setFile));
    EXPECT_NE(readAll(setFile).find("Command1=" + tavrel::cp1252::fromUtf8(name.toStdString()) + "\r\n"),
              std::string::npos)
        << readAll(setFile);

    // Reopened and played.
    batchWindow = [&](TBatchForm& window) {
        auto* grid = ControlOf<QTableWidget>(window, "Grid");
        EXPECT_EQ(grid->rowCount(), 1);
        if (grid->rowCount() == 1) {
            EXPECT_EQ(grid->item(0, TBatchForm::CommandColumn)->text(), name);
        }
        ControlOf<QPushButton>(window, "RunButton")->click();
        return window.result();
    };
    fs::remove(work() / "RESULT.TXT");
    fakeUi.fileAnswers = {QString::fromStdString(setFile.string())};
    fakeUi.buttonAnswers.clear();
    fakeUi.messages.clear();
    run("OpenBatchSet");
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
    const std::string report = result();
    ASSERT_NE(report.find("PRINCIPAL COMPONENTS"), std::string::npos) << report;

    // One code page in each file: the paths are spelled as the rest.
    const std::string mainPath = (data / "Community.qel").string();
    EXPECT_NE(report.find(tavrel::cp1252::fromUtf8(mainPath)), std::string::npos) << report;
    EXPECT_EQ(report.find(mainPath), std::string::npos) << "a UTF-8 path in a Windows-1252 report";
    const std::string appended = readAll(resultsFile);
    EXPECT_NE(appended.find("Batch Set:\r\n" + tavrel::cp1252::fromUtf8(command.string()) + "\r\n"),
              std::string::npos)
        << appended;
    EXPECT_NE(appended.find(tavrel::cp1252::fromUtf8(mainPath)), std::string::npos);

    // The result window shows the folder as the user typed it.
    auto* shown =
        dynamic_cast<TTextForm*>(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window);
    ASSERT_NE(shown, nullptr);
    const QString text = shown->half(0)->toPlainText();
    EXPECT_TRUE(text.contains(folderName)) << text.left(2000).toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Gr\u00c3\u00b6"))) << "mojibake";
}
