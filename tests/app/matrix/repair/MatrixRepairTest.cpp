// The matrix errors window and the repair as the user drives them: the
// window's enable rules and refusals, "Copy to Results", "No errors
// detected.", and whole repairs through the runner and the real
// data-modification module (rows taken out, a failed run leaving the
// slot's file as it was, a changed type offered as the new matrix).
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "main/runner/GaugeLoader.h"
#include "QuietMainWindow.h"
#include "main/project/SlotServices.h"
#include "main/window/RunOutcomePresenter.h"
#include "main/runner/TAnalysisRunner.h"
#include "base/Locale.h"
#include "base/core/FileUtils.h"
#include "main/commands/MatrixRepair.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/TextLinesModel.h"

#include <QListView>
#include "matrix/MatrixWindowHost.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/MatrixErrorListing.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/TChildParams.h"
#include "tavrel/QelFormat.h"

#include "FakeUi.h"
#include "RepairFixtures.h"
#include "TempDir.h"
#include "FakeGauge.h"
#include "session/core/Session.h"
#include "matrix/core/SlotTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include "BuildPaths.h"

using namespace tavrel::app;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;
namespace fs = std::filesystem;
namespace qel = tavrel::qel;

namespace {

// Gives a slot record a non-null window without a real form. After a run has opened a matrix
// through the host, the record points here, so the dynamic_cast to TMatrixForm in list() would
// give null. List a slot before its repair, not after.
struct DummyWindow : SlotWindow {};

// The main window as the runner and the repair see it.
class TestHost : public testsupport::QuietMainWindow {
  public:
    // The gauge loader is pointed at the FakeGauge folder, so the runs use the gauge found there.
    TestHost() : gauge(QString::fromStdString(testsupport::FakeGauge::folder())) {}

    QWidget main;
    GaugeLoader gauge;
    // One entry per offer to take a module's matrix as a slot's own, in the order asked. The tests
    // count these to see how many matrices were offered, and an empty list means that no offer was
    // made.
    QStringList questions;
    std::vector<int> openedMatrices;
    // The answer given to each offer. True lets the slot move to the work folder's matrix, false
    // keeps it on its own file.
    bool useTemp = true;
    // One per slot and owned by the host, so the pointers put into the slot records stay valid as
    // long as the host lives. TearDown clears those pointers before the host is destroyed.
    DummyWindow windows[SlotCount];

    void OpenAText(int slot) override {
        tavrel::app::Session::current().slotTable().record(slot).window = &windows[slot];
    }
    // Does as much as the callers look at: the record gets a window and a file name taken from its
    // path. The file is not read, so a test that wants the new contents scans WORK.QEL itself.
    void OpenAMatrix(int slot) override {
        openedMatrices.push_back(slot);
        TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
        r.window = &windows[slot];
        r.fileName = ExtractFileName(r.path);
    }
    // Called when the runner shows a failed run's error.
    std::function<void()> onRunError;
    // The hook lets a test act in the middle of a failing run, between the failure and the
    // repair's cleaning up. It is tested first because calling an empty std::function throws.
    void BringResultToFront() override {
        if (onRunError)
            onRunError();
    }
    // Records the question and answers at once from useTemp, so no dialog waits for a user.
    bool AskUseTemp(tavrel::app::SlotTable&, tavrel::app::CellNumberFormatting&, int, const QString&,
                    const QString& question) override {
        questions << question;
        return useTemp;
    }
};

class MatrixRepairTest : public ::testing::Test {
  protected:
    // The session is shared by all tests in the process, so what an earlier test left in the
    // slots, the number format and the work folder is reset here before a matrix is opened.
    void SetUp() override {
        runner.SetRunWindow(&host.main, &host.gauge);
        runner.SetEditCheck([this](int slot) { return slotServices.EditedOK(slot); });
        // Number texts are compared literally, so the locale of the machine must not choose the
        // decimal separator.
        QLocale::setDefault(QLocale::c());
        tavrel::app::Session::current().cellNumberFormat() = {};
        // TearDown goes back to this folder. That happens before the TempDir members are
        // destroyed, so the process no longer stands in one of them if a run changed the current
        // folder.
        savedCwd = fs::current_path();
        // Names, paths and flags are cleared as well as the window, and the error list of each
        // slot is freed separately because it is kept in the slot table and not in the record.
        for (TChildParams& r : tavrel::app::Session::current().slotRecords()) {
            r.window = nullptr;
            r.path.clear();
            r.fileName.clear();
            r.rowNames.clear();
            r.columnNames.clear();
            r.modified = r.editing = false;
            tavrel::app::Session::current().slotTable().freeErrors(r.slotNumber);
        }
        // The folder ends with a slash, so that a bare file name can be appended to it.
        tavrel::app::Session::current().folders().workFolder = work.path().string() + "/";
        runner.setProgramFolder(QString::fromUtf8(TAVREL_PROGRAM_DIR));
    }
    void TearDown() override {
        fs::current_path(savedCwd);
        // The forms are destroyed here while the host, the runner and the session still exist. The
        // records may still point at them or at the host's dummy windows, so the loop below clears
        // those pointers before the next test can follow one.
        windows.clear();
        for (TChildParams& r : tavrel::app::Session::current().slotRecords())
            r.window = nullptr;
        MatrixHost() = nullptr;
    }

    // Opens `bytes` as the matrix of `slot` in a real matrix window.
    TMatrixForm& openMatrix(int slot, const std::string& name, const std::string& bytes) {
        const fs::path file = data.file(name);
        writeFileBytes(file, bytes);
        TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
        r.path = file.string();
        r.fileName = name;
        tavrel::app::Session::current().currentSlot() = &r;
        auto form = std::make_unique<TMatrixForm>(tavrel::app::Session::current().slotTable(),
                                                  tavrel::app::Session::current().cellNumberFormat());
        form->PositionWindow();
        form->SetFilePath(QString::fromStdString(file.string()));
        EXPECT_TRUE(form->SetupWindow());
        // The vector owns the form through a pointer, so the returned reference stays good when a
        // later openMatrix makes the vector grow.
        windows.push_back(std::move(form));
        return *windows.back();
    }

    // The listing of the slot's errors, as the repair makes it.
    MatrixErrorListing& list(int slot) {
        auto* window =
            dynamic_cast<TMatrixForm*>(tavrel::app::Session::current().slotTable().record(slot).window);
        cells = std::make_unique<MatrixCellInput>(
            window->Reader(), [window](std::int64_t c) { return window->CategoriesOf(c); },
            tavrel::app::Session::current().cellNumberFormat(), '.');
        // Returning true from start and step means that the listing is never cancelled, so build
        // must succeed.
        struct Quiet : ProgressSink {
            bool start(const std::string&) override { return true; }
            bool step(int) override { return true; }
            void finish() override {}
        } quiet;
        EXPECT_TRUE(listing.build(tavrel::app::Session::current().slotTable().record(slot),
                                  tavrel::app::Session::current().matrixErrors()[slot], *cells, quiet,
                                  "m.qel"));
        return listing;
    }

    // A repair whose window is answered with `method` and OK.
    void repairWith(int slot, int method, const std::function<void(TMatrixErrorForm&)>& fill = {}) {
        MatrixRepair repair(runner, slotServices, host, {&host.main, &host.gauge, false});
        repair.execForm = [&](TMatrixErrorForm& form) {
            form.SetMethod(method);
            if (fill)
                fill(form);
            // The form may refuse to close, so its own result is returned and not a fixed
            // Accepted. A refused choice then reaches the repair as a cancelled window.
            form.accept();
            return form.result();
        };
        repair.RepairEmptyDataCells(slot);
    }

    // Picks out the messages of kind Error, so a plain information message does not make a
    // successful repair look failed.
    QStringList errors() const {
        QStringList out;
        for (const auto& m : ui.messages)
            if (m.kind == platform::MsgKind::Error)
                out << m.text;
        return out;
    }

    // Declared before its scope object and before the host and runner. Members are destroyed in
    // reverse order, so the fake outlives everything here that could still show a message.
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    // The work folder receives the results and the modules' matrices, while data holds the user's
    // own files. Keeping them apart lets a test prove that the original was not written to.
    TempDir work;
    TempDir data;
    fs::path savedCwd;
    // The host, runner, slot services and presenter are built from one another in this order, so
    // moving one of these declarations would hand out a reference to a member not yet constructed.
    TestHost host;
    TAnalysisRunner runner{tavrel::app::Session::current()};
    SlotServices slotServices{host, tavrel::app::Session::current(), runner};
    // No test calls it by name. It is built on the same host, session and runner as the repair, so
    // it has to exist before a run starts.
    RunOutcomePresenter presenter{host, tavrel::app::Session::current(), runner, slotServices, {}};
    std::vector<std::unique_ptr<TMatrixForm>> windows;
    std::unique_ptr<MatrixCellInput> cells;
    MatrixErrorListing listing;
};

TEST_F(MatrixRepairTest, WindowShowsTheListAndFollowsTheEnableRules) {
    openMatrix(MainSlot, "main.qel", repairtest::mixedErrorsMatrix());
    TMatrixErrorForm form(tavrel::app::Session::current().slotTable(), MainSlot, list(MainSlot), {});
    EXPECT_EQ(form.windowTitle(), "Main Matrix Errors");
    // The fixture has three cells with errors, and the heading line makes the fourth row.
    EXPECT_EQ(ControlOf<QListView>(form, "MatrixErrorMemo")->model()->rowCount(), 4);
    EXPECT_EQ(static_cast<TextLinesModel*>(ControlOf<QListView>(form, "ErrorRowsMemo")->model())->joined(),
              "p1\np2\np3");
    // Columns come in the order of their first error and not in file order. The first error is p1
    // in sp2, the second p2 in sp1, and the third, p3 in sp2 again, adds no name.
    EXPECT_EQ(static_cast<TextLinesModel*>(ControlOf<QListView>(form, "ErrorColsMemo")->model())->joined(),
              "sp2\nsp1");
    EXPECT_EQ(form.Method(), 0);
    EXPECT_TRUE(ControlOf<QRadioButton>(form, "RepairItem1")->isEnabled()); // errors in "Q" columns
    // The replacement fields belong to method 2 and stay disabled until it is chosen.
    EXPECT_FALSE(ControlOf<QLineEdit>(form, "QReplacementValueEdit")->isEnabled());
    form.SetMethod(2);
    EXPECT_TRUE(ControlOf<QLineEdit>(form, "QReplacementValueEdit")->isEnabled());
    EXPECT_TRUE(ControlOf<QLineEdit>(form, "CReplacementValueEdit")->isEnabled());
    EXPECT_EQ(ControlOf<QLineEdit>(form, "QReplacementValueEdit")->text(), "0");
    EXPECT_EQ(ControlOf<QLineEdit>(form, "CReplacementValueEdit")->text(), "Missing");

    // The second matrix has the same 4 rows; the traits matrix 3 rows for
    // the 3 columns of the main matrix.
    form.SetMethod(3);
    // No second matrix is open yet, so there is nothing to remove the same rows from.
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "MainAndSecondMatricesCheckBox")->isEnabled());
    openMatrix(SecondSlot, "second.qel", repairtest::removableErrorsMatrix());
    // Cells are appended as column, row, value. Row 0 holds the row count and its label, row 1 the
    // column count, row 2 the types and row 3 the column names. Data starts at row 4 with the row
    // names in column 0, giving sp1 to sp3 with heights 0 to 2.
    std::string traits;
    qel::appendBof(traits);
    qel::appendNumber(traits, 0, 0, 3);
    qel::appendLabel(traits, 1, 0, "species");
    qel::appendNumber(traits, 0, 1, 1);
    qel::appendLabel(traits, 1, 1, "traits");
    qel::appendLabel(traits, 1, 2, "Q");
    qel::appendLabel(traits, 1, 3, "height");
    for (int i = 0; i < 3; ++i) {
        qel::appendLabel(traits, 0, 4 + i, "sp" + std::to_string(i + 1));
        qel::appendNumber(traits, 1, 4 + i, i);
    }
    qel::appendEof(traits);
    openMatrix(TraitsSlot, "traits.qel", traits);
    // Method 3 was already chosen before the other matrices were opened. Going to 4 and back
    // applies the enable rules again with both of them present.
    form.SetMethod(4);
    form.SetMethod(3);
    // Removing rows can extend to the second matrix, whose 4 rows match. Removing columns can
    // extend to the traits matrix, whose 3 rows stand for the 3 columns. Each box is enabled with
    // its own method and disabled with the other.
    EXPECT_TRUE(ControlOf<QCheckBox>(form, "MainAndSecondMatricesCheckBox")->isEnabled());
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "MainAndTraitsMatricesCheckBox")->isEnabled());
    form.SetMethod(4);
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "MainAndSecondMatricesCheckBox")->isEnabled());
    EXPECT_TRUE(ControlOf<QCheckBox>(form, "MainAndTraitsMatricesCheckBox")->isEnabled());
}

TEST_F(MatrixRepairTest, ChangeTypeIsOnlyOfferedForQuantitativeColumns) {
    openMatrix(MainSlot, "main.qel", repairtest::badTypeMatrix());
    TMatrixErrorForm form(tavrel::app::Session::current().slotTable(), MainSlot, list(MainSlot), {});
    // The bad cell is the type itself, so its column does not count as quantitative and there is
    // no Q to change to C.
    EXPECT_FALSE(ControlOf<QRadioButton>(form, "RepairItem1")->isEnabled());
    // The error lies in the type row above the data, so no plot name belongs to it.
    EXPECT_EQ(static_cast<TextLinesModel*>(ControlOf<QListView>(form, "ErrorRowsMemo")->model())->joined(),
              "");
}

TEST_F(MatrixRepairTest, OkRefusesImpossibleRemovalsAndBadReplacements) {
    openMatrix(MainSlot, "main.qel", repairtest::removableErrorsMatrix());
    // Errors in every row and every column.
    tavrel::app::Session::current().slotTable().addError(MainSlot, 4, 3, 1);
    // The arguments are slot, row, column and error code. The fixture already has errors at rows 5
    // and 6 in columns 1 and 2. Row 4 with column 3 and row 7 with column 1 complete all four data
    // rows and all three columns. Both must be added before list() is called, because the form
    // shows the listing as it was built.
    tavrel::app::Session::current().slotTable().addError(MainSlot, 7, 1, 3);
    TMatrixErrorForm form(tavrel::app::Session::current().slotTable(), MainSlot, list(MainSlot), {});
    // A question mark stands for a refusal whose wording is not checked. With method 2, 10000000
    // is refused while -9999999 is accepted, and an empty text is refused. With method 1 the same
    // empty text passes, because no replacement value is used there.
    const struct {
        int method;
        const char* replacement;
        const char* message; // empty: accepted
    } cases[] = {
        {3, "0", "All rows have errors.\r\rCan not remove all rows"},
        {4, "0", "All columns have errors.\r\rCan not remove all columns"},
        {2, "10000000", "?"},
        {2, "", "?"},
        {2, "-9999999", ""},
        {1, "", ""},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        // The form is reused for all cases, so the result of an accepted case would otherwise
        // still be there when a later one is judged.
        form.setResult(QDialog::Rejected);
        form.SetMethod(c.method);
        // Setting the text directly works on a disabled field too and sends no key presses, so the
        // value reaches the check made by accept() unfiltered.
        ControlOf<QLineEdit>(form, "QReplacementValueEdit")->setText(QString::fromLatin1(c.replacement));
        form.accept();
        const std::string expected = c.message;
        if (expected.empty()) {
            EXPECT_EQ(form.result(), QDialog::Accepted) << c.method << " " << c.replacement;
            EXPECT_TRUE(ui.messages.isEmpty());
        } else {
            EXPECT_NE(form.result(), QDialog::Accepted) << c.method << " " << c.replacement;
            // ASSERT and not EXPECT, since front() below must not be called on an empty list.
            ASSERT_EQ(ui.messages.size(), 1);
            if (expected != "?") {
                EXPECT_EQ(ui.messages.front().text.toStdString(), expected);
            }
        }
    }
}

// The quantitative replacement takes only the characters of a number;
// every other printable character is dropped, beyond ASCII too, while the
// categorical replacement takes any text.
TEST_F(MatrixRepairTest, QuantitativeReplacementTakesOnlyNumberKeys) {
    openMatrix(MainSlot, "main.qel", repairtest::removableErrorsMatrix());
    TMatrixErrorForm form(tavrel::app::Session::current().slotTable(), MainSlot, list(MainSlot), {});
    form.SetMethod(2);
    // The separator is taken from the same function for the typed and the expected text, so the
    // first case does not depend on which character it is.
    const QString decimal = QString(QLatin1Char(LocaleDecimalSeparator()));
    // The filter judges single characters and not whole numbers: "a1b" keeps only "1", while the
    // "e" and both signs of the first case are kept. The last case needs a surrogate pair, which
    // is two QChars for one typed character.
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {QStringLiteral("-1") + decimal + QStringLiteral("5e+3"), QStringLiteral("-1") + decimal + "5e+3"},
        {QStringLiteral("a1b"), QStringLiteral("1")},
        {QString::fromUtf8("2\u00e9\u00b13"), QStringLiteral("23")},
        {QString::fromUtf8("4\U0001F600"), QStringLiteral("4")},
    };
    for (const auto& c : cases) {
        for (QLineEdit* edit : {ControlOf<QLineEdit>(form, "QReplacementValueEdit"),
                                ControlOf<QLineEdit>(form, "CReplacementValueEdit")}) {
            edit->clear();
            for (int i = 0; i < c.typed.size(); ++i) {
                // A surrogate pair goes out as one key press with both halves, as a keyboard would
                // deliver it. For "4" followed by the emoji the text has size 3: the first press
                // takes index 0, the second takes 1 and 2, and the loop ends.
                const int take = c.typed[i].isHighSurrogate() ? 2 : 1;
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c.typed.mid(i, take));
                // sendEvent returns after the field has handled the press, so an event on the
                // stack is enough.
                QApplication::sendEvent(edit, &press);
                i += take - 1;
            }
        }
        EXPECT_EQ(ControlOf<QLineEdit>(form, "QReplacementValueEdit")->text(), c.kept)
            << c.typed.toStdString();
        EXPECT_EQ(ControlOf<QLineEdit>(form, "CReplacementValueEdit")->text(), c.typed)
            << c.typed.toStdString();
    }
}

TEST_F(MatrixRepairTest, NoErrorsDetected) {
    openMatrix(MainSlot, "main.qel", repairtest::removableErrorsMatrix());
    // Opening the matrix fills the error list, so it is emptied afterwards and before the listing
    // is built.
    tavrel::app::Session::current().slotTable().freeErrors(MainSlot);
    TMatrixErrorForm form(tavrel::app::Session::current().slotTable(), MainSlot, list(MainSlot), {});
    // With nothing to show, exec gives its message and returns Rejected without waiting for input.
    // If it opened the window, the test would hang here.
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.front().text, "No errors detected.");
    EXPECT_EQ(ui.messages.front().kind, platform::MsgKind::Information);
}

TEST_F(MatrixRepairTest, CopyToResultsWritesTheListAfterTheResultCheck) {
    openMatrix(MainSlot, "main.qel", repairtest::mixedErrorsMatrix());
    // Captured by reference, so the same form sees the check fail on the first click and pass on
    // the second.
    bool checkPasses = false;
    int shown = 0;
    TMatrixErrorForm::ResultServices services;
    services.resultCheck = [&] { return checkPasses; };
    services.showResult = [&] { ++shown; };
    services.workFolder = tavrel::app::Session::current().folders().workFolder;
    TMatrixErrorForm form(tavrel::app::Session::current().slotTable(), MainSlot, list(MainSlot), services);
    const fs::path result = work.file("RESULT.TXT");

    ControlOf<QPushButton>(form, "ResultsButton")->click();
    // A failed result check writes nothing, and the button stays enabled so that the user can try
    // again.
    EXPECT_FALSE(fs::exists(result));
    EXPECT_TRUE(ControlOf<QPushButton>(form, "ResultsButton")->isEnabled());

    checkPasses = true;
    ControlOf<QPushButton>(form, "ResultsButton")->click();
    const std::string text = readFileBytes(result);
    // rfind with start position 0 can match only at the beginning, so this checks how the text
    // starts.
    EXPECT_EQ(text.rfind("\r\n\r\n***", 0), 0u);
    EXPECT_NE(text.find(" Main Matrix Errors ***"), std::string::npos);
    EXPECT_NE(text.find("\r\nTavrel, 7.04\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n" + listing.lines()[0] + "\r\n" + listing.lines()[1] + "\r\n"),
              std::string::npos);
    EXPECT_NE(text.find(" Main Matrix Errors completed "), std::string::npos);
    EXPECT_EQ(shown, 1);
    // A successful copy disables the button, so the same list cannot be written twice from one
    // window.
    EXPECT_FALSE(ControlOf<QPushButton>(form, "ResultsButton")->isEnabled());
}

// While the window is shown modally, "Copy to Results" hides it only for
// the result check: the window comes back still open, and the choice made
// afterwards is the one the repair gets.
TEST_F(MatrixRepairTest, CopyToResultsKeepsTheModalWindowOpen) {
    openMatrix(MainSlot, "main.qel", repairtest::mixedErrorsMatrix());
    bool hiddenDuringCheck = false;
    // The callback is created before the form exists, so it reaches the form through this pointer,
    // which is set once the form has been constructed.
    TMatrixErrorForm* shownForm = nullptr;
    TMatrixErrorForm::ResultServices services;
    services.resultCheck = [&] {
        hiddenDuringCheck = shownForm && !shownForm->isVisible();
        return true;
    };
    services.workFolder = tavrel::app::Session::current().folders().workFolder;
    TMatrixErrorForm form(tavrel::app::Session::current().slotTable(), MainSlot, list(MainSlot), services);
    shownForm = &form;
    bool visibleAfterCopy = false;
    // The timer fires only when exec below has started its event loop, so the click happens while
    // the window is modal.
    QTimer::singleShot(0, &form, [&] {
        ControlOf<QPushButton>(form, "ResultsButton")->click();
        // The second timer runs in a later turn of the loop. Hiding a QDialog normally ends its
        // exec, so getting here with the window visible shows that the modal loop survived the
        // copy.
        QTimer::singleShot(0, &form, [&] {
            visibleAfterCopy = form.isVisible();
            form.SetMethod(2);
            ControlOf<QPushButton>(form, "OKButton")->click();
        });
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_TRUE(hiddenDuringCheck);
    EXPECT_TRUE(visibleAfterCopy);
    EXPECT_TRUE(fs::exists(work.file("RESULT.TXT")));
    EXPECT_FALSE(ControlOf<QPushButton>(form, "ResultsButton")->isEnabled());
}

TEST_F(MatrixRepairTest, RemovingErrorRowsRunsTheModuleOnTheRepairedCopy) {
    // Kept for the comparison at the end, which proves that the user's file has the same bytes
    // after the repair.
    const std::string original = repairtest::removableErrorsMatrix();
    openMatrix(MainSlot, "main.qel", original);
    repairWith(MainSlot, 3);

    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    ASSERT_EQ(host.questions.size(), 1);
    // The offer was accepted, so the slot now points into the work folder.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(MainSlot).path,
              work.file("WORK.QEL").string());
    const QelScanResult result = QelScanner::scanFile(work.file("WORK.QEL"));
    EXPECT_TRUE(result.errors.empty());
    // p2 and p3 held the errors and are gone. The other two rows keep their order, and all three
    // columns remain.
    EXPECT_EQ(result.rowNames, (std::vector<std::string>{"p1", "p4"}));
    EXPECT_EQ(result.columnNames, (std::vector<std::string>{"sp1", "sp2", "habitat"}));
    EXPECT_EQ(readFileBytes(data.file("main.qel")), original);
    // Neither interim file may be left in the work folder once the repair is over.
    EXPECT_FALSE(fs::exists(work.file("Repair.qel")));
    EXPECT_FALSE(fs::exists(work.file("Restore.qel")));
    // The runner outlives the repair, so it must not keep a choice list that was set for this one
    // run.
    EXPECT_EQ(runner.state().ChoiceList, nullptr);
}

TEST_F(MatrixRepairTest, RemovingErrorColumnsKeepsTheOthersWithTheirCategories) {
    openMatrix(MainSlot, "main.qel", repairtest::removableErrorsMatrix());
    repairWith(MainSlot, 4);
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    const QelScanResult result = QelScanner::scanFile(work.file("WORK.QEL"));
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(result.columnNames, std::vector<std::string>{"habitat"});
    EXPECT_EQ(result.rowNames.size(), 4u);
    // habitat was column 3 and is the only one left, so its categories must have moved with it to
    // column 1. The pointer is checked before it is used in the next line.
    ASSERT_NE(result.categoriesOf(1), nullptr);
    EXPECT_EQ(result.categoriesOf(1)->front().name, "wet");
}

TEST_F(MatrixRepairTest, RowsGoFromTheSecondMatrixTooWhenAsked) {
    openMatrix(MainSlot, "main.qel", repairtest::removableErrorsMatrix());
    // Four plots with one quantitative column, values 100 to 103, and no errors of its own. Its
    // row names match those of the main matrix, so rows 2 and 3 go only because the main matrix
    // has errors there.
    std::string second;
    qel::appendBof(second);
    qel::appendNumber(second, 0, 0, 4);
    qel::appendLabel(second, 1, 0, "plots");
    qel::appendNumber(second, 0, 1, 1);
    qel::appendLabel(second, 1, 1, "env");
    qel::appendLabel(second, 1, 2, "Q");
    qel::appendLabel(second, 1, 3, "elev");
    for (int i = 0; i < 4; ++i) {
        qel::appendLabel(second, 0, 4 + i, "p" + std::to_string(i + 1));
        qel::appendNumber(second, 1, 4 + i, 100 + i);
    }
    qel::appendEof(second);
    openMatrix(SecondSlot, "second.qel", second);
    repairWith(MainSlot, 3, [](TMatrixErrorForm& form) {
        // ASSERT leaves only this lambda. The repair would still run with the box unticked, and
        // the count of questions below would then fail too.
        ASSERT_TRUE(ControlOf<QCheckBox>(form, "MainAndSecondMatricesCheckBox")->isEnabled());
        ControlOf<QCheckBox>(form, "MainAndSecondMatricesCheckBox")->setChecked(true);
    });
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    // One offer for each matrix, the main one first.
    ASSERT_EQ(host.questions.size(), 2);
    EXPECT_EQ(host.questions.back(), "Do you wish to use TEMP2.QEL as the new Second Matrix?");
    EXPECT_EQ(QelScanner::scanFile(work.file("WORK.QEL")).rowNames, (std::vector<std::string>{"p1", "p4"}));
    const QelScanResult env = QelScanner::scanFile(work.file("WORK2.QEL"));
    EXPECT_TRUE(env.errors.empty());
    EXPECT_EQ(env.rowNames, (std::vector<std::string>{"p1", "p4"}));
    EXPECT_EQ(readFileBytes(data.file("second.qel")), second);
}

TEST_F(MatrixRepairTest, DecliningTheModulesMatrixKeepsTheSlotsOwnFile) {
    openMatrix(MainSlot, "main.qel", repairtest::removableErrorsMatrix());
    // The module still runs and the offer is still made once, but the slot must stay on its own
    // file and the repair's copy must still be deleted.
    host.useTemp = false;
    repairWith(MainSlot, 3);
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(MainSlot).path,
              data.file("main.qel").string());
    EXPECT_FALSE(fs::exists(work.file("Repair.qel")));
}

TEST_F(MatrixRepairTest, FailedRemovalLeavesTheSlotAsItWas) {
    // The only error is an infinity, which the removal does not take out:
    // the module cannot read the copy it is given and fails.
    std::string bytes = repairtest::removableErrorsMatrix();
    // p1's value 2 in sp2 is exchanged for an infinity by searching for its encoded record. If the
    // fixture no longer held that record, find would return npos and replace would throw, so the
    // test cannot go on with the wrong data.
    std::string inf;
    qel::appendNumber(inf, 2, 4, 2.0);
    std::string withInf;
    qel::appendNumber(withInf, 2, 4, std::numeric_limits<double>::infinity());
    bytes.replace(bytes.find(inf), inf.size(), withInf);
    // The two errors already in the fixture are mended, so that only the infinity remains: the
    // text "x" of p2 in sp1 becomes the number 7.
    std::string label, number;
    qel::appendLabel(label, 1, 5, "x");
    qel::appendNumber(number, 1, 5, 7);
    bytes.replace(bytes.find(label), label.size(), number);
    // The missing cell of p3 in sp2 has no record to replace, so the value 8 is inserted in front
    // of the next cell of the same row.
    std::string lastInRow;
    qel::appendNumber(lastInRow, 3, 6, 1);
    std::string filled;
    qel::appendNumber(filled, 2, 6, 8);
    bytes.insert(bytes.find(lastInRow), filled);
    openMatrix(MainSlot, "main.qel", bytes);
    // Confirms that the edits above left one error; otherwise the run could fail for another
    // reason.
    ASSERT_EQ(tavrel::app::Session::current().matrixErrors()[MainSlot].size(), 1u);

    // Whatever became of the slot's file meanwhile, it is put back.
    int damaged = 0;
    // Overwrites the user's file in the middle of the failed run. The comparison of bytes below
    // can then pass only if the repair writes the old contents back, not merely because nobody
    // touched the file.
    host.onRunError = [&] {
        writeFileBytes(data.file("main.qel"), "damaged");
        ++damaged;
    };
    repairWith(MainSlot, 3);
    // Without this, a hook that was never called would make the restore check meaningless.
    EXPECT_GE(damaged, 1);
    ASSERT_FALSE(errors().isEmpty());
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(MainSlot).path,
              data.file("main.qel").string());
    EXPECT_EQ(readFileBytes(data.file("main.qel")), bytes);
    EXPECT_FALSE(fs::exists(work.file("Repair.qel")));
    EXPECT_FALSE(fs::exists(work.file("Restore.qel")));
    // The option is session state, so a failed run must put it back as well as the files.
    EXPECT_EQ(tavrel::app::Session::current().options().TransOption, 0);
}

TEST_F(MatrixRepairTest, ChangingTypesReportsAndOffersTheRepairedMatrix) {
    openMatrix(MainSlot, "main.qel", repairtest::mixedErrorsMatrix());
    repairWith(MainSlot, 1);
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    const std::string report = readFileBytes(work.file("RESULT.TXT"));
    EXPECT_NE(report.find(" Replaced Data "), std::string::npos);
    // The method's name is followed by a blank line and then directly by the list heading, with no
    // replacement values in between, since this method uses none.
    EXPECT_NE(report.find("\r\nRepair Method: Change Q type to C\r\n\r\nplots       species      Type"),
              std::string::npos);
    EXPECT_NE(report.find(" Replacement Completed "), std::string::npos);
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.questions.front(), "Do you wish to use TEMP.QEL as the new Main Matrix?");
    const QelScanResult result = QelScanner::scanFile(work.file("WORK.QEL"));
    EXPECT_TRUE(result.errors.empty());
    // The fixture's types are QQC. sp1 and sp2 both have errors and become C, and habitat was C
    // before.
    EXPECT_EQ(result.columnTypes, "CCC");
    EXPECT_FALSE(fs::exists(work.file("Repair.qel")));
}

TEST_F(MatrixRepairTest, CancelOrNoneChangesNothing) {
    openMatrix(MainSlot, "main.qel", repairtest::mixedErrorsMatrix());
    MatrixRepair repair(runner, slotServices, host, {&host.main, &host.gauge, false});
    // The window is refused without being touched. repairWith cannot do this, because it always
    // tries to accept, so the repair is set up by hand here.
    repair.execForm = [](TMatrixErrorForm&) { return int(QDialog::Rejected); };
    repair.RepairEmptyDataCells(MainSlot);
    // OK with method 0 must have as little effect as a cancel. The checks come after both attempts
    // and so cover the two together.
    repairWith(MainSlot, 0);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(fs::exists(work.file("RESULT.TXT")));
    EXPECT_FALSE(fs::exists(work.file("Repair.qel")));
    EXPECT_TRUE(host.questions.isEmpty());
}

} // namespace
