// The matrix window, offscreen: caption, cells read on demand (numbers,
// categories, texts), rows as lines, editing refusals, the in-memory load
// and the local copy of a file on a removable drive.
#include "matrix/MatrixWindowHost.h"
#include "session/core/Session.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/QelByteSink.h"
#include "matrix/core/QelWriter.h"
#include "matrix/core/TChildParams.h"

#include "FakeUi.h"
#include "TempDir.h"

#include "platform/SpecialFolders.h"
#include "platform/SystemSeams.h"
#include "tavrel/QelFormat.h"
#include "matrix/core/SlotTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QScrollBar>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace tavrel::app;
namespace qel = tavrel::qel;

namespace {

// 4 data rows; column 1 quantitative, column 2 categorical (codes 1, 2 and
// a code 3 without a name), column 3 quantitative with a text-only row.
std::string sampleMatrix() {
    // The arguments are the buffer, column, row and value. Rows 0 and 1 hold the counts of data
    // rows and columns with their entity names, row 2 the types, row 3 the column names; data
    // starts at row 4, with row names in column 0. That makes 8 file rows and 4 file columns.
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, 4);
    qel::appendLabel(b, 1, 0, "plots");
    qel::appendNumber(b, 0, 1, 3);
    qel::appendLabel(b, 1, 1, "species");
    qel::appendLabel(b, 1, 2, "Q");
    qel::appendLabel(b, 2, 2, "C");
    qel::appendLabel(b, 3, 2, "Q");
    qel::appendLabel(b, 1, 3, "height");
    qel::appendLabel(b, 2, 3, "soil");
    qel::appendLabel(b, 3, 3, "cover");
    // Longer than the 12 characters GetLine keeps of a row name.
    qel::appendLabel(b, 0, 4, "abcdefghijklmno"); // 15 characters
    qel::appendNumber(b, 1, 4, 1.5);
    qel::appendNumber(b, 2, 4, 1);
    qel::appendNumber(b, 3, 4, 10);
    qel::appendLabel(b, 0, 5, "p2");
    qel::appendNumber(b, 1, 5, -2.25);
    qel::appendNumber(b, 2, 5, 2);
    qel::appendNumber(b, 3, 5, 20);
    qel::appendLabel(b, 0, 6, "p3");
    // A text in a quantitative column: it shows as it is, loads as 0 and bars the column from
    // being turned back to type Q.
    qel::appendLabel(b, 1, 6, "n/a");
    qel::appendNumber(b, 2, 6, 3);
    // Stored as a label, so whether it counts as a number depends on the decimal mark in force:
    // text under C, a number under German.
    qel::appendLabel(b, 3, 6, "1,5");
    qel::appendLabel(b, 0, 7, "p4");
    qel::appendNumber(b, 1, 7, 4);
    qel::appendNumber(b, 2, 7, 1);
    qel::appendNumber(b, 3, 7, 40);
    qel::appendCategory(b, 2, 1, "clay");
    qel::appendCategory(b, 2, 2, "sand");
    qel::appendEof(b);
    return b;
}

// Writes the sample file and fills the main slot's record as though the file had been chosen; a
// test then calls open() to put a window on it. Record, number format and loaded singles live in
// the session and are shared between tests, so SetUp and TearDown reset what the tests change.
class MatrixWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        tavrel::app::Session::current().cellNumberFormat() = {};
        file = dir.file("x.qel");
        testsupport::writeFileBytes(file, sampleMatrix());
        TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
        main.path = file.string();
        main.fileName = "x.qel";
        main.editing = false;
        // Points into the session's own table, which outlives the fixture, not at a copy.
        tavrel::app::Session::current().currentSlot() = &main;
    }
    void TearDown() override {
        tavrel::app::Session::current().theMatrixSingles().free();
        form.reset();
        QLocale::setDefault(QLocale::c());
        tavrel::app::Session::current().slotTable().record(MainSlot).editing = false;
        MatrixHost() = nullptr;
    }
    // Path first, then SetupWindow, which reads the file and fails if it is absent. A test that
    // wants other contents must overwrite the file before calling this. EXPECT is used because a
    // googletest ASSERT cannot stand in a function that returns a value.
    TMatrixForm& open() {
        form = std::make_unique<TMatrixForm>(tavrel::app::Session::current().slotTable(),
                                             tavrel::app::Session::current().cellNumberFormat());
        form->PositionWindow();
        form->SetFilePath(QString::fromStdString(file.string()));
        EXPECT_TRUE(form->SetupWindow());
        return *form;
    }
    // GetCell leaves its text in a buffer of the form, and the copy returned here survives the
    // next read. Column comes first, while the grid handlers take the row first: cell(1, 4) and
    // StringGrid1KeyPress(4, 1, ...) mean the same cell.
    std::string cell(std::int64_t column, std::int64_t row) {
        EXPECT_TRUE(form->GetCell(column, row));
        return form->CellBuffer();
    }

    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    testsupport::TempDir dir;
    std::filesystem::path file;
    // Declared last, so that even without the reset in TearDown the window would go before the
    // scripted ui and the folder.
    std::unique_ptr<TMatrixForm> form;
};

TEST_F(MatrixWindow, CaptionSlotRecordAndGrid) {
    TMatrixForm& f = open();
    EXPECT_EQ(f.windowTitle(), "Main - x.qel");
    const TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
    EXPECT_EQ(main.window, &f);
    EXPECT_EQ(main.dataRows, 4);
    EXPECT_EQ(main.dataColumns, 3);
    EXPECT_EQ(main.columnTypes, (std::vector<std::string>{"Q", "C", "Q"}));
    EXPECT_EQ(main.columnNames, (std::vector<std::string>{"height", "soil", "cover"}));
    // Four header rows and 4 data rows; the name column and 3 data columns.
    EXPECT_EQ(f.FileRows(), 8);
    EXPECT_EQ(f.FileColumns(), 4);
    EXPECT_EQ(f.StringGrid1()->model()->rowCount(), 8);
    EXPECT_EQ(f.StringGrid1()->model()->columnCount(), 4);
    f.show();
    EXPECT_FALSE(f.grab().isNull()); // paints every visible cell through the reader
    // Painting read the visible cells without raising a message.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MatrixWindow, CellsAsShown) {
    open();
    EXPECT_EQ(cell(0, 0), "4");
    EXPECT_EQ(cell(1, 0), "plots");
    EXPECT_EQ(cell(1, 4), "1.5");
    EXPECT_EQ(cell(1, 5), "-2.25");
    // The file holds code 1 here; the category record of column 2 turns it into its name.
    EXPECT_EQ(cell(2, 4), "clay");
    EXPECT_EQ(cell(2, 5), "sand");
    EXPECT_EQ(cell(2, 6), "3"); // a code without a category shows the code
    EXPECT_EQ(cell(1, 6), "n/a");
    // A cell with no record in the file still reads successfully, as an empty text.
    EXPECT_EQ(cell(0, 2), "");
    EXPECT_TRUE(form->IsText(1, 6));
    EXPECT_FALSE(form->IsText(1, 4));
    EXPECT_FALSE(form->IsText(0, 2)); // empty
    // Changed after the window was opened, yet the next read follows it: format 1 with three
    // digits turns 1.5 into 1.500.
    tavrel::app::Session::current().cellNumberFormat() = {1, 3};
    EXPECT_EQ(cell(1, 4), "1.500");
    EXPECT_EQ(cell(0, 0), "4"); // counts keep the general form

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    form->SetupRowCol(); // takes up the locale
    // Back to the general form, so that only the decimal mark differs from the first reading.
    tavrel::app::Session::current().cellNumberFormat() = {};
    EXPECT_EQ(cell(1, 4), "1,5");
    EXPECT_FALSE(form->IsText(3, 6)); // "1,5" is a number with the comma separator
}

TEST_F(MatrixWindow, LinesCutNamesAndFields) {
    open();
    // Arguments are the row, then the first and last column. The name is cut to 12 characters, and
    // each field follows a tab and is padded to 11: 1.5 gets eight spaces, clay seven.
    const std::string line = form->GetLine(4, 1, 2);
    EXPECT_EQ(line, std::string("abcdefghijkl") + "\t1.5        " + "\tclay       ");
    // Here nothing is cut or padded, and code 2 again appears as its category name.
    EXPECT_EQ(form->GetTabDelimitedLine(5, 1, 3), "p2\t-2.25\tsand\t20");
}

TEST_F(MatrixWindow, QuantitativeColumnRefusesLettersWhileEditing) {
    open();
    tavrel::app::Session::current().slotTable().record(MainSlot).editing = true;
    // Row 4 is the first data row and column 1 is of type Q, so a letter that cannot be part of a
    // number is stopped at the key.
    EXPECT_FALSE(form->StringGrid1KeyPress(4, 1, QChar('x')));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage(), "Column is Quantitative variable type and will not accept text values.");
    EXPECT_TRUE(form->StringGrid1KeyPress(4, 1, QChar('5')));
    // Let through because it may belong to an exponent, as in 1e5; the complete text is judged
    // when the cell is left.
    EXPECT_TRUE(form->StringGrid1KeyPress(4, 1, QChar('e')));
    EXPECT_TRUE(form->StringGrid1KeyPress(4, 2, QChar('x'))); // categorical column
    EXPECT_TRUE(form->StringGrid1KeyPress(3, 1, QChar('x'))); // column name
    // Still the one message from the first key, so the accepted keys raised none.
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(form->Modified());
}

// A quantitative cell holds no thousands separators: typed into its editor,
// '.' and ',' both give the desktop's decimal mark, under a German desktop
// and under C, so "0.5" and "0,5" both stay 0.5.
TEST_F(MatrixWindow, QuantitativeCellTakesEitherDecimalMark) {
    struct Case {
        QLocale desktop;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{QLocale(QLocale::German, QLocale::Germany), "0.5", "0,5"},
                          {QLocale(QLocale::German, QLocale::Germany), "0,5", "0,5"},
                          {QLocale::c(), "0,5", "0.5"},
                          {QLocale::c(), "0.5", "0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before open(), so that the window is set up under this locale.
        QLocale::setDefault(c.desktop);
        open();
        tavrel::app::Session::current().slotTable().record(MainSlot).editing = true;
        auto* grid = form->findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        const QModelIndex cellIndex = grid->model()->index(4, 1);
        grid->setCurrentIndex(cellIndex);
        grid->edit(cellIndex);
        QLineEdit* editor = nullptr;
        // The search also reaches children of the overlay tables and may meet other line edits.
        // Only the cell editor carries the matrixRow property; on the others the lookup gives an
        // invalid value.
        for (QLineEdit* e : grid->findChildren<QLineEdit*>())
            if (e->property("matrixRow").isValid())
                editor = e;
        ASSERT_NE(editor, nullptr);
        // The editor may open with the cell's own value, 1.5, and the typed text must stand alone.
        editor->clear();
        // Real key events pass through the editor's key handling, where the mark is exchanged;
        // setText would go around it.
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.lastMessage().toStdString();
        grid->closePersistentEditor(cellIndex);
        // Without this, open() would build the next window while the old one still stood on the
        // same slot.
        form.reset();
    }
}

TEST_F(MatrixWindow, LeavingAnEditedCellChecksIt) {
    open();
    tavrel::app::Session::current().slotTable().record(MainSlot).editing = true;
    // A refused value names its cell as the window shows it; the bound is
    // the single range on either side, as every reader of the file takes it.
    EXPECT_FALSE(form->StringGrid1SelectCell(4, 1, "12x"));
    EXPECT_EQ(ui.lastMessage(), "The value in row 1, column height is not a number: 12x");
    EXPECT_FALSE(form->StringGrid1SelectCell(5, 1, "-3.5e38"));
    EXPECT_EQ(ui.lastMessage(),
              "The value in row 2, column height is beyond the range of the calculations (about 3.4E+38).");
    // Too large even for a double, but reported as out of range and not as text that is no number.
    EXPECT_FALSE(form->StringGrid1SelectCell(4, 3, "1e999"));
    EXPECT_EQ(ui.lastMessage(),
              "The value in row 1, column cover is beyond the range of the calculations (about 3.4E+38).");
    EXPECT_TRUE(form->StringGrid1SelectCell(4, 1, "-3.39e38"));
    // Just inside the largest single value, about 3.4028E+38, so it passes although the message
    // rounds the limit to 3.4E+38.
    EXPECT_TRUE(form->StringGrid1SelectCell(4, 1, "3.4e38"));
    EXPECT_TRUE(form->StringGrid1SelectCell(4, 1, "12.5"));
    // Row 2 holds the variable types, so another rule applies: one of three letters.
    EXPECT_FALSE(form->StringGrid1SelectCell(2, 1, "X"));
    EXPECT_EQ(ui.lastMessage(), "Must be either a 'Q, C, or M' variable type");
    // Column 1 holds the text "n/a": it cannot become quantitative again.
    EXPECT_FALSE(form->StringGrid1SelectCell(2, 1, "q"));
    EXPECT_TRUE(
        ui.lastMessage().startsWith("Column has text values and must be Categorical variable type.\r"));
    EXPECT_TRUE(form->StringGrid1SelectCell(2, 1, "C"));

    // Edited texts take precedence over the file.
    form->SetEditedText(4, 1, " 7 ");
    // The blanks around the 7 are gone, and the text comes from the window's edits, as nothing was
    // written to the file.
    EXPECT_EQ(cell(1, 4), "7");

    // Moving onto a count cell opens the parameters dialog instead.
    struct ParametersHost : MatrixWindowHost {
        int asked = -1;
        bool matrixParameters(int slot) override {
            asked = slot;
            tavrel::app::Session::current().slotTable().record(slot).dataRows = 9;
            return true;
        }
        // The rest as a window without a host does.
        bool saveMatrixAs(int) override { return false; }
        void chooseMatrixFonts() override {}
        void chooseNumberFormat() override {}
        void goToCell() override {}
        void repairMatrix(int) override {}
        void projectModified() override {}
        bool editedCheck(int) override { return true; }
        bool modifiedCheck(int) override { return true; }
        void matrixWindowClosed(int) override {}
        void editMenuUpdate() override {}
        bool copyFile(const QString& from, const QString& to) override { return QFile::copy(from, to); }
    } host;
    MatrixHost() = &host;
    EXPECT_TRUE(form->EnterParameterCell(1, 1));
    EXPECT_EQ(host.asked, MainSlot);
    // The count now comes from the slot record; the file still says 4.
    EXPECT_EQ(cell(0, 0), "9");
    // Row 2 holds types and not counts, so no dialog is due.
    EXPECT_FALSE(form->EnterParameterCell(2, 1));
}

TEST_F(MatrixWindow, CopiesOneRowsRecordsUnchanged) {
    // Collects the written bytes in memory, so they can be compared with records built by hand.
    struct MemorySink : QelByteSink {
        std::string bytes;
        bool write(const char* data, std::size_t size) override {
            bytes.append(data, size);
            return true;
        }
    } sink;
    open();
    QelWriter writer;
    // begin and finish add no bytes of their own: the sink ends up with just the records of the
    // row.
    ASSERT_TRUE(writer.begin(sink));
    // This row mixes labels and numbers. The category goes out as its code 3, and the 1,5 stays a
    // label.
    ASSERT_TRUE(form->WriteWkRow(6, writer));
    ASSERT_TRUE(writer.finish());
    writer.end();
    std::string expected;
    qel::appendLabel(expected, 0, 6, "p3");
    qel::appendLabel(expected, 1, 6, "n/a");
    qel::appendNumber(expected, 2, 6, 3);
    qel::appendLabel(expected, 3, 6, "1,5");
    EXPECT_EQ(sink.bytes, expected);
    // The file's 8 rows are numbered 0 to 7, so 8 is the first one past the end.
    EXPECT_FALSE(form->WriteWkRow(8, writer)); // beyond the file
}

TEST_F(MatrixWindow, LoadsTheMatrixAsSingles) {
    open();
    ASSERT_TRUE(tavrel::app::LoadMatrixSingles(tavrel::app::Session::current().theMatrixSingles(),
                                               tavrel::app::Session::current().slotTable(), MainSlot));
    const MatrixSingles& m = tavrel::app::Session::current().theMatrixSingles();
    EXPECT_EQ(m.dataRows(), 4);
    EXPECT_EQ(m.dataColumns(), 3);
    // Indices are data row, then data column, both from 0: value(1, 0) is file row 5, column 1.
    // The sample values are exact in single precision, so plain equality works.
    EXPECT_EQ(m.value(0, 0), 1.5f);
    EXPECT_EQ(m.value(1, 0), -2.25f);
    EXPECT_EQ(m.value(2, 0), 0.0f); // a text reads as 0
    EXPECT_EQ(m.value(2, 1), 3.0f); // category codes
    EXPECT_EQ(m.value(3, 2), 40.0f);

    // Not enough memory: message, nothing loaded.
    tavrel::app::Session::current().theMatrixSingles().free();
    platform::ScopedSystemSeams seams;
    // Far below the need: 4 rows by 3 columns of 4-byte singles take 48 bytes.
    platform::systemSeams().availableMemory = [] { return std::uint64_t{4}; };
    EXPECT_FALSE(tavrel::app::LoadMatrixSingles(tavrel::app::Session::current().theMatrixSingles(),
                                                tavrel::app::Session::current().slotTable(), MainSlot));
    EXPECT_EQ(ui.lastMessage(), "Not enough memory");
    EXPECT_FALSE(tavrel::app::Session::current().theMatrixSingles().loaded());
}

TEST_F(MatrixWindow, RemovableDriveIsReadThroughALocalCopy) {
    testsupport::TempDir temp;
    platform::ScopedSystemSeams seams;
    platform::ScopedSpecialFolders folders;
    // Reports every path as removable. This and the temporary folder must be in place before
    // open(), which makes the copy.
    platform::systemSeams().driveKind = [](const std::string&) { return platform::DriveKind::Removable; };
    // The slash at the end is needed because the file name is joined on directly.
    const QString tempFolder = QString::fromStdString(temp.path().string()) + "/";
    platform::specialFolders().temporary = [tempFolder] { return tempFolder; };

    open();
    EXPECT_TRUE(form->LocalCopy());
    EXPECT_EQ(form->LocalCopyPath(), tempFolder + "LocalMain.qel");
    EXPECT_TRUE(QFile::exists(tempFolder + "LocalMain.qel"));
    // Read after the copy was made, with the category names still resolved.
    EXPECT_EQ(cell(2, 5), "sand");
    form->DeleteLocal();
    EXPECT_FALSE(QFile::exists(tempFolder + "LocalMain.qel"));
}

TEST_F(MatrixWindow, ClosingReleasesTheSlot) {
    TMatrixForm& f = open();
    f.show();
    ASSERT_TRUE(f.close());
    // The unique_ptr gives up ownership, since destroying the form there as well would delete it
    // twice.
    form.release(); // the window deletes itself
    // No event loop runs here, so the pending deletion has to be delivered by hand. After this
    // line f refers to a destroyed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
    EXPECT_EQ(main.window, nullptr);
    EXPECT_EQ(main.fileName, "");
    // The record keeps the folder with its closing slash and drops only the file name.
    EXPECT_EQ(main.path, dir.path().string() + "/");
    EXPECT_TRUE(main.columnTypes.empty());
}

TEST_F(MatrixWindow, HeaderRowsAndNameColumnStayInPlace) {
    // 60 data rows, 30 columns.
    std::string b;
    // Large enough to scroll both ways in the small window below. The slot record already names
    // this path, so the sample is simply overwritten.
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, 60);
    qel::appendNumber(b, 0, 1, 30);
    for (std::uint32_t c = 1; c <= 30; ++c)
        qel::appendLabel(b, c, 2, "Q");
    for (std::uint32_t c = 1; c <= 30; ++c)
        qel::appendLabel(b, c, 3, "sp" + std::to_string(c));
    for (std::uint32_t r = 4; r < 64; ++r) {
        qel::appendLabel(b, 0, r, "row" + std::to_string(r));
        // Each value tells its own place: row 4, column 1 holds 401.
        for (std::uint32_t c = 1; c <= 30; ++c)
            qel::appendNumber(b, c, r, r * 100 + c);
    }
    qel::appendEof(b);
    testsupport::writeFileBytes(file, b);
    TMatrixForm& f = open();
    f.resize(600, 400);
    f.show();
    QTableView* grid = f.StringGrid1();
    // The fixed parts are drawn by three further tables that are children of the grid.
    const auto overlays = grid->findChildren<QTableView*>();
    ASSERT_EQ(overlays.size(), 3);
    for (QTableView* v : overlays)
        EXPECT_TRUE(v->isVisible());

    // A cell scrolled under the fixed rows or column is brought out.
    grid->verticalScrollBar()->setValue(20);
    grid->horizontalScrollBar()->setValue(10);
    grid->scrollTo(grid->model()->index(22, 11));
    EXPECT_EQ(grid->verticalScrollBar()->value(), 18);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 10);
    // Column 10 lies under the name column, hence 10 - 1 = 9. Row 30 is in view already, so the
    // vertical value does not move.
    grid->scrollTo(grid->model()->index(30, 10));
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 9);
    // Fixed cells themselves need no scrolling.
    grid->scrollTo(grid->model()->index(2, 0));
    EXPECT_EQ(grid->verticalScrollBar()->value(), 18);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 9);
    EXPECT_FALSE(f.grab().isNull());

    // Cell headings: spreadsheet letters over the columns, numbers beside
    // the rows (A heads the name column, 1 is the row of the counts).
    f.FormatPopupMenuClick(8);
    EXPECT_TRUE(ShowCellHeadings());
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "A");
    // Columns 0 to 25 take A to Z, 26 is AA and 27 is AB.
    EXPECT_EQ(grid->model()->headerData(27, Qt::Horizontal, Qt::DisplayRole).toString(), "AB");
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "1");
    // Saves a picture only if the variable names a file, and does so while the headings are on.
    if (const char* out = std::getenv("MATRIX_WINDOW_SHOT"))
        f.grab().save(out);
    // The same command switches the headings off again. The setting is not part of the window, so
    // leaving it on would carry over to other tests.
    f.FormatPopupMenuClick(8);
    EXPECT_FALSE(ShowCellHeadings());
}

TEST_F(MatrixWindow, MissingFileFailsSetup) {
    // Built by hand because open() itself expects setup to succeed. The slot record still names an
    // existing file, so the failure comes from the path given to the form.
    form = std::make_unique<TMatrixForm>(tavrel::app::Session::current().slotTable(),
                                         tavrel::app::Session::current().cellNumberFormat());
    form->PositionWindow();
    form->SetFilePath(QString::fromStdString(dir.file("absent.qel").string()));
    EXPECT_FALSE(form->SetupWindow());
}

} // namespace
