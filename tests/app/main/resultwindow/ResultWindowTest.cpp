// The result and graph text windows: loading (whole or streamed, cut short
// at the size limit), the split layout of the graph files, find and
// replace, copy, closing with an unsaved result, and printing to a PDF.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "main/runner/GaugeLoader.h"
#include "main/commands/MatrixSlotOutput.h"
#include "main/transfer/ResultLogWriter.h"
#include "main/project/ResultSearch.h"
#include "main/hosts/MenuRefresh.h"
#include "QuietMainWindow.h"
#include "main/project/SlotServices.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/commands/TFontForm.h"
#include "main/project/TTextForm.h"
#include "main/commands/TextSlotPrinting.h"
#include "base/core/FileUtils.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "tavrel/QelFormat.h"

#include "FakeGauge.h"
#include "FakeUi.h"
#include "TempDir.h"
#include "session/core/Session.h"
#include "matrix/core/SlotTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace tavrel::app;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

// Counts the page objects in the raw bytes of a PDF. The lookahead (?!s) leaves out "/Type
// /Pages", the page tree node, which would otherwise add to the count. Latin-1 turns each byte
// into exactly one character, so binary stretches of the file cannot upset the conversion. The
// count relies on the page dictionaries standing uncompressed in the file.
int pdfPages(const std::string& bytes) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(bytes.data(), static_cast<int>(bytes.size())).count(page));
}

// The tests share the one current session and the static settings of the window classes, so state
// outlives a single test. SetUp clears the slot records before a test and TearDown puts the
// changed settings back after it. A test that alters another static or session value has to
// restore it itself, or extend these two.
class ResultWindowTest : public ::testing::Test {
  protected:
    // The window pointers are dropped because a form of an earlier test is gone by now while its
    // record would still point to it. GraphFilesSplitByDirectionOrShowOne also calls this between
    // its cases. Column widths, fonts and folders are not reset here.
    void SetUp() override {
        for (TChildParams& r : tavrel::app::Session::current().slotRecords()) {
            r.window = nullptr;
            r.path.clear();
            r.fileName.clear();
            r.modified = r.editing = false;
            r.width = r.height = 0;
        }
    }
    // These accessors return references to static values, so a test's tiny limits would stay in
    // force for the next test. A new test that changes another such setting needs its line here.
    void TearDown() override {
        TTextForm::StreamBytes() = 51'200'000;
        TTextForm::MaxReadBytes() = 204'800'000;
        TTextForm::SplitDirection() = 1;
        ResultSearch::NotFoundBeep() = false;
    }

    // A text window showing `bytes` as the file of `slot`.
    std::unique_ptr<TTextForm> open(int slot, const std::string& name, const std::string& bytes,
                                    TTextForm* into = nullptr) {
        writeFileBytes(dir.file(name), bytes);
        TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
        // The record has to be filled and made current before SetupWindow runs, since the form is
        // handed no file name, only the slot table and the half to load.
        r.path = dir.file(name).string();
        r.fileName = name;
        tavrel::app::Session::current().currentSlot() = &r;
        // With `into` given, the file is loaded into that existing window and the returned pointer
        // is null. The caller then keeps using its own form and can ignore the result.
        std::unique_ptr<TTextForm> form(into ? nullptr
                                             : new TTextForm(tavrel::app::Session::current().slotTable()));
        TTextForm* target = into ? into : form.get();
        // The gauge is set before SetupWindow, because loading a large file already reports its
        // progress there.
        target->setGauge(&gauge);
        target->resize(800, 600);
        target->PositionWindow();
        // The column graph goes to half 1. The row graph and the result use half 0.
        const int half = slot == ColumnSlot ? 1 : 0;
        EXPECT_TRUE(target->SetupWindow(half));
        return form;
    }

    // The order of these members matters. They are destroyed from last to first, so scopedUi goes
    // before the ui it refers to, and the folder with the test files goes last.
    TempDir dir;
    testsupport::FakeUi ui;
    platform::ScopedUi scopedUi{ui};
    GaugeLoader gauge{QString::fromStdString(testsupport::FakeGauge::folder())};
};

const std::string Report = "Alpha beta\r\nbeta gamma BETA\r\nbetamax\r\n";

} // namespace

TEST_F(ResultWindowTest, ResultLoadsWholeWithCaption) {
    auto form = open(ResultSlot, "RESULT.TXT", Report);
    EXPECT_EQ(form->half(0)->toPlainText(), "Alpha beta\nbeta gamma BETA\nbetamax\n");
    EXPECT_EQ(form->windowTitle(), "Result - RESULT.TXT");
    EXPECT_FALSE(form->Truncated(0));
    // Loading also enters the form in its slot record, which is how other code can find the open
    // window.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(ResultSlot).window, form.get());
}

TEST_F(ResultWindowTest, FindWalksForwardWithWholeWordsAndCase) {
    auto form = open(ResultSlot, "RESULT.TXT", Report);
    QPlainTextEdit& edit = *form->half(0);
    // The two flags are match case, then whole words. The order shows in ReplaceAndReplaceAll,
    // where false, true hits "BETA" but leaves "betamax" alone.
    ResultSearch::Request find{QStringLiteral("beta"), {}, true, true, ResultSearch::Action::Find};
    ASSERT_EQ(ResultSearch::Run(edit, find), 1);
    EXPECT_EQ(edit.textCursor().selectionStart(), 6);
    // The same request is run again without moving the cursor. The search goes on behind the last
    // hit, so it advances from position 6 to 11.
    ASSERT_EQ(ResultSearch::Run(edit, find), 1);
    EXPECT_EQ(edit.textCursor().selectionStart(), 11);
    // "BETA" differs in case and "betamax" is no whole word: nothing more.
    ResultSearch::NotFoundBeep() = true;
    // The search does not wrap round to the start: two matches lie before the cursor, yet the
    // result is 0. The failed search gives a message, and one beep because NotFoundBeep was
    // switched on.
    EXPECT_EQ(ResultSearch::Run(edit, find), 0);
    EXPECT_EQ(ui.lastMessage(), "\"beta\" not found");
    EXPECT_EQ(ui.beeps, 1);
}

TEST_F(ResultWindowTest, ReplaceAndReplaceAll) {
    auto form = open(ResultSlot, "RESULT.TXT", Report);
    QPlainTextEdit& edit = *form->half(0);
    ResultSearch::Request replace{QStringLiteral("gamma"), QStringLiteral("G"), false, false,
                                  ResultSearch::Action::Replace};
    // A single Replace call both finds the next match and replaces it; no Find has to come first.
    EXPECT_EQ(ResultSearch::Run(edit, replace), 1);
    EXPECT_EQ(edit.toPlainText(), "Alpha beta\nbeta G BETA\nbetamax\n");

    edit.moveCursor(QTextCursor::Start);
    ResultSearch::Request all{QStringLiteral("beta"), QStringLiteral("beta beta"), false, true,
                              ResultSearch::Action::ReplaceAll};
    EXPECT_EQ(ResultSearch::Run(edit, all), 3);
    EXPECT_EQ(edit.toPlainText(), "Alpha beta beta\nbeta beta G beta beta\nbetamax\n");
    EXPECT_FALSE(edit.textCursor().hasSelection());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(form->TextChanged(0));
    form->SetCaption();
    EXPECT_EQ(form->windowTitle(), "Result - RESULT.TXT - Modified");
}

TEST_F(ResultWindowTest, ReplaceAllWithoutTheTextOnlyTellsNotFound) {
    auto form = open(ResultSlot, "RESULT.TXT", Report);
    ResultSearch::Request all{QStringLiteral("delta"), QStringLiteral("x"), false, false,
                              ResultSearch::Action::ReplaceAll};
    EXPECT_EQ(ResultSearch::Run(*form->half(0), all), 0);
    // ReplaceAll reports a missing text once, and the document must not count as changed when
    // nothing was replaced.
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage(), "\"delta\" not found");
    EXPECT_FALSE(form->TextChanged(0));
}

TEST_F(ResultWindowTest, StreamingStartsExactlyAtTheThreshold) {
    testsupport::FakeGauge records;
    ASSERT_TRUE(records.loaded()) << records.error();
    // The limit is lowered to 64 bytes so that a one-line file can reach it. 62 letters plus CR LF
    // make exactly 64, and substr(1) makes 63.
    TTextForm::StreamBytes() = 64;
    const std::string atThreshold = std::string(62, 'x') + "\r\n";
    {
        // At 63 bytes the file is read whole, which shows in the gauge receiving no text. The
        // inner block destroys this form before the same slot is opened again.
        auto form = open(ResultSlot, "RESULT.TXT", atThreshold.substr(1));
        EXPECT_TRUE(records.texts().empty());
    }
    records.reset();
    // At 64 bytes the file is streamed, so the limit itself already belongs to the streaming side.
    auto form = open(ResultSlot, "RESULT.TXT", atThreshold);
    ASSERT_EQ(records.texts().size(), 1u);
    EXPECT_EQ(records.texts().front(), "Reading RESULT.TXT");
    EXPECT_EQ(form->half(0)->toPlainText().toStdString(), std::string(62, 'x') + "\n");
    // A streamed document has its undo history switched off, unlike what an editor has by default.
    EXPECT_FALSE(form->half(0)->document()->isUndoRedoEnabled());
    EXPECT_FALSE(form->Truncated(0));
    EXPECT_FALSE(records.permilles().empty());
    // Progress is counted in thousandths, so 1000 means finished. Afterwards the gauge library
    // must be unloaded again.
    EXPECT_EQ(records.permilles().back(), 1000);
    EXPECT_FALSE(gauge.isLoaded());
}

TEST_F(ResultWindowTest, OversizedResultIsCutShortAndReadOnly) {
    TTextForm::StreamBytes() = 100;
    TTextForm::MaxReadBytes() = 1000;
    std::string big;
    // Each line is 19 characters plus CR LF, 21 bytes. The loop stops after 120 lines, at 2520
    // bytes, well above both limits.
    while (big.size() < 2500)
        big += "0123456789abcdefghi\r\n";
    auto form = open(ResultSlot, "RESULT.TXT", big);
    EXPECT_TRUE(form->Truncated(0));
    EXPECT_TRUE(form->half(0)->isReadOnly());
    // ResultSearch::Run is given only the edit control and not the form, so the cut-short state
    // travels as a property on the control itself.
    EXPECT_TRUE(form->half(0)->property(ResultSearch::CutShortProperty).toBool());
    // The first 1000 bytes hold 47 full lines (987 bytes) and 13 bytes of the next. Each of the 47
    // line ends shrinks from two bytes to one character, which leaves 953.
    EXPECT_EQ(form->half(0)->toPlainText().size(), 1000 - 1000 / 21); // CR LF read as one break
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage(),
              "RESULT.TXT\rFile size: \t  0 MB\rMaximum size: \t200 MB\rBytes read: \t  0 MB");
    // Replacing in a cut-short view would lose the rest of the file.
    ResultSearch::Request all{QStringLiteral("abc"), QStringLiteral("X"), false, false,
                              ResultSearch::Action::ReplaceAll};
    // "abc" occurs in the loaded lines, so an unchanged text shows that the replacement was
    // refused, not that nothing matched.
    ResultSearch::Run(*form->half(0), all);
    EXPECT_FALSE(form->TextChanged(0));
}

TEST_F(ResultWindowTest, GraphFilesSplitByDirectionOrShowOne) {
    struct Case {
        int split;
        int choice; // 2 both, 1 column only, 0 row only
        bool rowShown, columnShown;
        bool sideBySide;
    };
    // With both halves shown, split 1 puts them side by side and split 0 one above the other. In
    // the last two rows only one half is visible, so their sideBySide value is not checked.
    const Case cases[] = {
        {1, 2, true, true, true},
        {0, 2, true, true, false},
        {1, 0, true, false, false},
        {1, 1, false, true, false},
    };
    for (const Case& c : cases) {
        TTextForm::SplitDirection() = c.split;
        auto form = open(RowSlot, "GRAPHROW.GPH", "Title\r\n   1 points\r\n");
        // The services are set before the column file is opened, as that second load is what lays
        // out the halves by the user's choice. The callback keeps a reference to c, which outlives
        // the form of this round.
        TTextForm::Services services;
        services.graphFilesChoice = [&c] { return c.choice; };
        form->setServices(services);
        // isVisible() is true only when the parent windows are shown too, so without this call the
        // checks below would fail for both halves.
        form->show();
        open(ColumnSlot, "GRAPHCOL.GPH", "Title\r\n   2 points\r\n", form.get());
        EXPECT_EQ(form->half(0)->isVisible(), c.rowShown) << c.split << c.choice;
        EXPECT_EQ(form->half(1)->isVisible(), c.columnShown) << c.split << c.choice;
        if (c.rowShown && c.columnShown) {
            const QRect a = form->half(0)->geometry(), b = form->half(1)->geometry();
            // Each layout is tested as an equality with the expected flag, so a side-by-side
            // result also fails the stacked case and the other way round.
            EXPECT_EQ(c.sideBySide, a.top() == b.top() && b.left() >= a.right());
            EXPECT_EQ(!c.sideBySide, a.left() == b.left() && b.top() >= a.bottom());
            EXPECT_EQ(form->windowTitle(), "Graph - Rows: GRAPHROW.GPH - Columns: GRAPHCOL.GPH");
        }
        form->close();
        // The records still carry this round's file names and may point to its form, which is
        // destroyed at the end of the loop body. They are cleared before the next case opens.
        SetUp();
    }
}

TEST_F(ResultWindowTest, ClosingWithAnUnsavedResultAsksAndCancelKeepsItOpen) {
    auto form = open(ResultSlot, "RESULT.TXT", Report);
    std::vector<int> asked;
    bool answer = false;
    TTextForm::Services services;
    // The callback decides whether closing may go on: false keeps the window open. It is asked
    // with the slot number, and it is asked here although the text was not edited.
    services.modifiedOk = [&](int slot) {
        asked.push_back(slot);
        return answer;
    };
    form->setServices(services);
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(asked, std::vector<int>{ResultSlot});
    answer = true;
    ASSERT_TRUE(form->FormCloseQuery());
    // Closing frees the slot: the window pointer and the file name are cleared, while the path is
    // cut back to its folder with the trailing slash.
    form->FormClose();
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(ResultSlot).window, nullptr);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(ResultSlot).path, dir.path().string() + "/");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(ResultSlot).fileName, "");
}

TEST_F(ResultWindowTest, CopyAndSelectAllUseTheFocusedHalf) {
    auto form = open(ResultSlot, "RESULT.TXT", Report);
    QTextCursor c = form->half(0)->textCursor();
    c.setPosition(0);
    c.setPosition(16, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only when the cursor is set back.
    form->half(0)->setTextCursor(c);
    form->CopySelection();
    EXPECT_EQ(ui.clipboard, "Alpha beta\r\nbeta ");
    form->SelectAll();
    form->CopySelection();
    EXPECT_EQ(ui.clipboard, "Alpha beta\r\nbeta gamma BETA\r\nbetamax\r\n");
}

TEST_F(ResultWindowTest, PrintsASelectionToAOnePagePdf) {
    std::string longReport;
    for (int i = 1; i <= 400; ++i)
        longReport += "Line " + std::to_string(i) + " of the result\r\n";
    auto form = open(ResultSlot, "RESULT.TXT", longReport);
    QTextCursor c = form->half(0)->textCursor();
    c.setPosition(0);
    c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 3);
    form->half(0)->setTextCursor(c);
    EXPECT_EQ(TextSlotPrintLines(*form, 0, true),
              (QStringList{"Line 1 of the result", "Line 2 of the result", "Line 3 of the result", ""}));

    testsupport::FakeGauge records;
    struct Job {
        bool selection;
        const char* file;
    };
    for (const Job& job : {Job{true, "selection.pdf"}, Job{false, "all.pdf"}}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file(job.file).string()));
        // One recorder serves both jobs, so it is emptied before each; otherwise the texts of the
        // first job would still be in the list for the second.
        records.reset();
        ASSERT_TRUE(PrintTextSlot(printer, *form, 0, job.selection, 6,
                                  QFont(QStringLiteral("Courier New"), 8), &gauge));
        EXPECT_EQ(records.texts(), std::vector<std::string>{"Printing RESULT.FIL"});
        EXPECT_EQ(records.permilles().back(), 1000);
    }
    // The page counts are read after the loop, when both printers have been destroyed and their
    // files are complete. The same 400-line report gives one page for the selection and several
    // for the whole text.
    EXPECT_EQ(pdfPages(readFileBytes(dir.file("selection.pdf"))), 1);
    EXPECT_GT(pdfPages(readFileBytes(dir.file("all.pdf"))), 1);
    EXPECT_FALSE(gauge.isLoaded());
}

TEST_F(ResultWindowTest, CancelledPrintStopsAndFails) {
    auto form = open(ResultSlot, "RESULT.TXT", Report);
    testsupport::FakeGauge records(2); // UPDATE is call 1, the first GAUGE call 2
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("x.pdf").string()));
    EXPECT_FALSE(PrintTextSlot(printer, *form, 0, false, 5, QFont(), &gauge));
    // The first progress call already cancels, and no further one follows, so printing stops at
    // once instead of running on to the end.
    EXPECT_EQ(records.permilles().size(), 1u);
}

TEST_F(ResultWindowTest, TransferBlocksAreWrittenAndShown) {
    // Stands in for the main window and only counts the requests, so no real result window is
    // opened. It is declared before the services that are given it and so outlives them.
    struct Host : testsupport::QuietMainWindow {
        int shown = 0;
        int menus = 0;
        void OpenAText(int slot) override {
            if (slot == ResultSlot)
                ++shown;
        }
        void UpdateMenus() override { ++menus; }
    } host;
    TAnalysisRunner runner(tavrel::app::Session::current());
    SlotServices slotServices(host, tavrel::app::Session::current(), runner);
    // The result file is written to the session's work folder. The trailing slash matches the form
    // in which the folder is kept elsewhere.
    tavrel::app::Session::current().folders().workFolder = dir.path().string() + "/";
    TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
    main.fileName = "plots.qel";
    tavrel::app::Session::current().currentSlot() = &main;
    tavrel::app::Session::current().options().ImportName = "/data/sites.CSV";
    ResultLogWriter log(runner, slotServices, host);
    ASSERT_TRUE(log.WriteImportResults(QStringLiteral("CSV Simple")));
    ASSERT_TRUE(log.WriteQelResults(QStringLiteral("/data/new.qel")));
    // The file is read once, after both writes, so the import block has to survive the second one.
    // Each write also asks the host once to show the result slot and once to update the menus.
    const std::string text = readFileBytes(dir.file("RESULT.TXT"));
    EXPECT_NE(text.find(" Importing .csv Format File "), std::string::npos);
    EXPECT_NE(text.find("     Saving from plots.qel Matrix\r\n"), std::string::npos);
    EXPECT_EQ(host.shown, 2);
    EXPECT_EQ(host.menus, 2);
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(ResultSlot).modified);
}

// The dialog stores into the fonts and slot records it is given, not into
// those of the session in force.
TEST(FontFormTest, StoresIntoTheFontsAndSlotsItIsGiven) {
    testsupport::FakeUi ui;
    platform::ScopedUi scoped(ui);
    tavrel::app::Session::current().childFonts() = TChildFontSet();
    // The session and the separate table both start at 140, which differs from the default of 105.
    // A store into the wrong one would show.
    tavrel::app::Session::current().slotTable().record(MainSlot).defaultColWidth = 140;
    TChildFontSet own;
    SlotTable table;
    table.record(MainSlot).defaultColWidth = 140;
    {
        TFontForm form(own, table);
        // The dialog opens on the page last used, which is remembered between forms, and
        // PageDefaultsClick works on the page in view. Choosing page 0 here makes the test
        // independent of the order of tests.
        ControlOf<QTabWidget>(form, "PageControl")->setCurrentIndex(0);
        form.PageDefaultsClick();
        ui.fontAnswers = {QFont(QStringLiteral("DejaVu Sans Mono"), 12)};
        // The font is chosen after the defaults were applied; the other way round, the defaults
        // would overwrite size 12. The fake user interface supplies the answer queued in
        // fontAnswers.
        form.FontButtonClick(0, 0);
        form.accept();
    }
    EXPECT_EQ(own.screenMatrices.size, 12);
    EXPECT_EQ(table.record(MainSlot).defaultColWidth, 105);
    EXPECT_EQ(tavrel::app::Session::current().childFonts(), TChildFontSet());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(MainSlot).defaultColWidth, 140);
    // This test has no fixture to clean up after it, so the session's column width is put back to
    // the default by hand.
    tavrel::app::Session::current().slotTable().record(MainSlot).defaultColWidth = 105;
}

TEST(FontFormTest, WorksOnACopyAndStoresOnOk) {
    testsupport::FakeUi ui;
    platform::ScopedUi scoped(ui);
    tavrel::app::Session::current().childFonts() = TChildFontSet();
    tavrel::app::Session::current().slotTable().record(MainSlot).defaultColWidth = 140;
    {
        TFontForm form(tavrel::app::Session::current().childFonts(),
                       tavrel::app::Session::current().slotTable());
        EXPECT_EQ(ControlOf<QLabel>(form, "NameLabel01")->text(), "Courier New");
        EXPECT_EQ(ControlOf<QLabel>(form, "SizeLabel10")->text(), "Size: 8");
        QFont chosen(QStringLiteral("DejaVu Sans Mono"), 14);
        ui.fontAnswers = {chosen};
        ControlOf<QTabWidget>(form, "PageControl")->setCurrentIndex(1);
        form.FontButtonClick(1, 1);
        EXPECT_EQ(form.working().printerText.size, 14);
        EXPECT_EQ(ControlOf<QLabel>(form, "SizeLabel11")->text(), "Size: 14");
        // The check boxes of the two pages are tied together: clearing one clears the other.
        ControlOf<QCheckBox>(form, "FixedPitch1")->setChecked(false);
        EXPECT_FALSE(ControlOf<QCheckBox>(form, "FixedPitch0")->isChecked());
        form.reject();
    }
    EXPECT_EQ(tavrel::app::Session::current().childFonts(), TChildFontSet()); // Cancel keeps the old fonts
    // The page is remembered even when the dialog is cancelled, and the next form opens on it.
    // Only the fonts are held back until OK.
    EXPECT_EQ(TFontForm::LastPage(), 1);
    {
        TFontForm form(tavrel::app::Session::current().childFonts(),
                       tavrel::app::Session::current().slotTable());
        EXPECT_EQ(ControlOf<QTabWidget>(form, "PageControl")->currentIndex(), 1);
        ui.fontAnswers = {QFont(QStringLiteral("DejaVu Sans Mono"), 12)};
        form.FontButtonClick(0, 0);
        form.accept();
    }
    EXPECT_EQ(tavrel::app::Session::current().childFonts().screenMatrices.size, 12);
    // Accepting a new font leaves the cell sizes alone; they change only through
    // PageDefaultsClick.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(MainSlot).defaultColWidth, 140);
    {
        TFontForm form(tavrel::app::Session::current().childFonts(),
                       tavrel::app::Session::current().slotTable());
        ControlOf<QTabWidget>(form, "PageControl")->setCurrentIndex(0);
        int applied = 0;
        form.cellSizeApplied = [&] { ++applied; };
        form.PageDefaultsClick();
        // The default cell sizes take effect on the click: the callback has run and the slot
        // records are changed before accept(). The fonts reset by the same click wait in the
        // working copy until OK.
        EXPECT_EQ(applied, 1);
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(MainSlot).defaultColWidth, 105);
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(TraitsSlot).defaultRowHeight, 20);
        form.accept();
    }
    // The size 12 stored by the second form is gone again, since the page defaults reset it in the
    // copy and accept() stored that. The session is left with its default fonts.
    EXPECT_EQ(tavrel::app::Session::current().childFonts(), TChildFontSet());
}

namespace {

// Rows p1 = (1.5, 10, 7) and p2 = (-2.25, 20, 8) of columns height, cover, age.
std::string smallMatrix() {
    namespace qel = tavrel::qel;
    // Cells are given as column, row, value, both counted from 0. Rows 0 and 1 hold the counts
    // with their labels, row 2 a "Q" for each column and row 3 the column names. Data starts at
    // row 4, with the row name in column 0.
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, 2);
    qel::appendLabel(b, 1, 0, "plots");
    qel::appendNumber(b, 0, 1, 3);
    qel::appendLabel(b, 1, 1, "variables");
    for (std::uint32_t c = 1; c <= 3; ++c)
        qel::appendLabel(b, c, 2, "Q");
    qel::appendLabel(b, 1, 3, "height");
    qel::appendLabel(b, 2, 3, "cover");
    qel::appendLabel(b, 3, 3, "age");
    qel::appendLabel(b, 0, 4, "p1");
    qel::appendNumber(b, 1, 4, 1.5);
    qel::appendNumber(b, 2, 4, 10);
    qel::appendNumber(b, 3, 4, 7);
    qel::appendLabel(b, 0, 5, "p2");
    qel::appendNumber(b, 1, 5, -2.25);
    qel::appendNumber(b, 2, 5, 20);
    qel::appendNumber(b, 3, 5, 8);
    qel::appendEof(b);
    return b;
}

} // namespace

TEST_F(ResultWindowTest, MatrixSelectionPrintsAndCopiesOnlyItsColumns) {
    // The number texts compared below depend on the decimal sign. This default holds for the whole
    // process, so it stays in force for later tests as well.
    QLocale::setDefault(QLocale::c());
    writeFileBytes(dir.file("m.qel"), smallMatrix());
    TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
    main.path = dir.file("m.qel").string();
    main.fileName = "m.qel";
    tavrel::app::Session::current().currentSlot() = &main;
    TMatrixForm form(tavrel::app::Session::current().slotTable(),
                     tavrel::app::Session::current().cellNumberFormat());
    form.PositionWindow();
    form.SetFilePath(QString::fromStdString(main.path));
    ASSERT_TRUE(form.SetupWindow());

    // The range is in file coordinates, headers included: 3 columns behind the name column give
    // last column 3, and 4 header rows with 2 data rows give last row 5.
    const MatrixRange whole = WholeMatrixRange(main);
    EXPECT_EQ(whole.lastColumn, 3);
    EXPECT_EQ(whole.lastRow, 5);

    // The order is first column, last column, first row, last row.
    MatrixRange block{2, 3, 5, 5}; // cover and age of p2
    const QStringList lines = MatrixPrintLines(form, block);
    // The four header lines are printed with any selection, here plus the single row p2. The name
    // column comes along too, although the block starts at column 2.
    ASSERT_EQ(lines.size(), 5);
    // The name column is padded to 12 characters and the others to 11. The count stays that of the
    // whole matrix, 2, though one row is selected, and its label stands next to it even though
    // column 1 is outside the block.
    EXPECT_EQ(lines[0], "2           \tplots      ");
    EXPECT_EQ(lines[3], "            \tcover      \tage        ");
    EXPECT_EQ(lines[4], "p2          \t20         \t8          ");
    // The copied text has the same lines without padding, each ended by CR LF. The header rows
    // have no name in column 0, so they start with a bare tab that keeps the columns aligned.
    EXPECT_EQ(MatrixCopyText(form, block),
              "2\tplots\r\n3\tvariables\r\n\tQ\tQ\r\n\tcover\tage\r\np2\t20\t8\r\n");

    testsupport::FakeGauge records;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("m.pdf").string()));
    ASSERT_TRUE(PrintMatrixSlot(printer, form, whole, QStringLiteral("m.qel"), QFont(), &gauge));
    EXPECT_EQ(records.texts(), std::vector<std::string>{"Printing m.qel"});
    EXPECT_EQ(records.permilles().size(), 6u); // 2 rows + 4 header lines
    EXPECT_EQ(pdfPages(readFileBytes(dir.file("m.pdf"))), 1);
}
