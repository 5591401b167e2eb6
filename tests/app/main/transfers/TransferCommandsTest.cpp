// File > Import and File > Export driven through the main window's menu,
// as a user would: the file-type dialog, the file dialog, the format's own
// dialogs and the offer of the imported matrix.
#include "base/DialogControls.h"
#include "MainFormFixture.h"

#include "main/runner/TAskUseTempForm.h"
#include "main/window/TMatchingNamesMsgForm.h"
#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "platform/TitleFit.h"
#include "main/transfer/TCSVSimpleFormatForm.h"
#include "main/transfer/TExcelSheetForm.h"
#include "main/transfer/TExcelSimpleContentsForm.h"
#include "main/transfer/TExcelSimpleFormatForm.h"
#include "main/transfer/TExportDatabaseForm.h"
#include "main/transfer/TFileTypeForm.h"
#include "main/project/TModifiedForm.h"
#include "main/core/ImportedSourceFiles.h"
#include "main/core/OptionsFileStore.h"
#include "options/core/OptionValues.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "workbook/core/CsvWorkbookConversion.h"
#include "workbook/core/XlsxReader.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <fstream>
#include "session/core/Session.h"
#include "BuildPaths.h"
#include "PathText.h"
#include "RealFileDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace app = tavrel::app;
namespace fs = std::filesystem;

namespace {

class QuietProgress : public app::ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

// The grid of a slot's matrix window, header rows and name column included.
std::vector<std::vector<std::string>> windowCells(int slot) {
    auto* window =
        dynamic_cast<app::TMatrixForm*>(tavrel::app::Session::current().slotTable().record(slot).window);
    std::vector<std::vector<std::string>> cells;
    if (!window)
        return cells;
    const app::TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
    for (std::int64_t row = 0; row <= r.dataRows + 3; ++row) {
        std::vector<std::string> line;
        for (std::int64_t column = 0; column <= r.dataColumns; ++column)
            line.push_back(window->GetCell(column, row) ? window->CellBuffer() : std::string("<none>"));
        cells.push_back(line);
    }
    return cells;
}

} // namespace

class TransferCommandsTest : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so",
                      fs::copy_options::overwrite_existing);
        // The WK1 export turns categorical columns into numbers with it.
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "datamodify7.so",
                      root.path() / "prog" / "datamodify7.so", fs::copy_options::overwrite_existing);
        fs::create_directories(userFiles());
        // A 3 x 2 matrix with one categorical column.
        app::QelMemoryMatrix m(3, 2);
        m.rowEntity = "Plots";
        m.columnEntity = "Species";
        m.columnNames = {"Acer", "Site"};
        m.columnTypes = {"Q", "C"};
        m.rowNames = {"P1", "P2", "101"};
        const char* sites[3] = {"north", "south", "north"};
        const double values[3] = {1.5, 0.25, 3};
        for (int r = 0; r < 3; ++r) {
            m.at(r, 0).setNumber(values[r]);
            m.at(r, 1).setText(sites[r]);
        }
        QuietProgress progress;
        ASSERT_TRUE(app::QelMatrixWriter::write(userFiles() / "Plots.qel", m, progress).ok());
        modalAnswer = [this](QDialog& dialog) { return answer(dialog); };
    }

    // Answers the transfer dialogs: the file type to choose, the simple
    // import's names, and Yes to the offered matrix.
    int answer(QDialog& dialog) {
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog)) {
            preselected << app::StoredFileType(types->fileType());
            types->setFileType(app::FileTypeOfStored(fileType));
            return QDialog::Accepted;
        }
        if (auto* csv = dynamic_cast<TCSVSimpleFormatForm*>(&dialog)) {
            ControlOf<QLineEdit>(*csv, "RowsNameEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*csv, "ColsNameEdit")->setText(QStringLiteral("Species"));
            ControlOf<QButtonGroup>(*csv, "RowNamesSourceRadioGroup")
                ->button(generateNames ? 1 : 0)
                ->setChecked(true);
            ControlOf<QLineEdit>(*csv, "RowNamesPrefixEdit")->setText(QStringLiteral("Plot"));
            csv->accept();
            return csv->result();
        }
        if (auto* block = dynamic_cast<TExcelSimpleFormatForm*>(&dialog)) {
            offeredEnd = ControlOf<QLineEdit>(*block, "RowColEndEdit")->text();
            ControlOf<QLineEdit>(*block, "RowsNameEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*block, "ColsNameEdit")->setText(QStringLiteral("Species"));
            ControlOf<QButtonGroup>(*block, "RowNamesSourceRadioGroup")->button(0)->setChecked(true);
            ControlOf<QLineEdit>(*block, "RowNamesCellEdit")->setText(QStringLiteral("A2"));
            ControlOf<QLineEdit>(*block, "ColNamesCellEdit")->setText(QStringLiteral("B1"));
            block->accept();
            return block->result();
        }
        if (auto* contents = dynamic_cast<TExcelSimpleContentsForm*>(&dialog)) {
            contents->accept();
            return contents->result();
        }
        if (auto* compact = dynamic_cast<TExportDatabaseForm*>(&dialog)) {
            compact->accept();
            return compact->result();
        }
        if (auto* sheets = dynamic_cast<TExcelSheetForm*>(&dialog)) {
            sheets->setSheetIndex(sheetIndex);
            return QDialog::Accepted;
        }
        if (dynamic_cast<TAskUseTempForm*>(&dialog))
            return 1;
        if (dynamic_cast<TModifiedForm*>(&dialog))
            return 7; // the last transfer's report need not be kept
        return QDialog::Rejected;
    }

    void trigger(const char* name) { triggerMenu(*form, name); }

    void openMain(const fs::path& file) {
        fakeUi.fileAnswers.push_back(qs(file));
        trigger("OpenMain");
    }

    std::string resultText() {
        std::ifstream in(work() / "RESULT.TXT", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    int fileType = 6;
    int sheetIndex = 0;
    bool generateNames = false;
    QList<int> preselected;
    QString offeredEnd;
};

TEST_F(TransferCommandsTest, WorkbookExportAndImportThroughTheMenusGiveTheMatrixBack) {
    start();
    openMain(userFiles() / "Plots.qel");
    const auto original = windowCells(app::MainSlot);
    ASSERT_EQ(original.size(), 7u);

    // File > Export > Main Matrix, "Excel Spreadsheet (with Tavrel header)".
    const fs::path book = userFiles() / "Plots export.xlsx";
    fakeUi.fileAnswers.push_back(qs(book));
    trigger("ExportMain");
    ASSERT_TRUE(fs::exists(book)) << fakeUi.lastMessage().toStdString();
    EXPECT_NE(resultText().find("Excel Spreadsheet format"), std::string::npos);
    app::XlsxReader reader;
    app::SheetGrid sheet;
    ASSERT_TRUE(reader.openFile(book.string()) && reader.readSheet(0, sheet));
    EXPECT_EQ(reader.sheetNames().front(), "Plots export");
    EXPECT_EQ(sheet.lastRow(), 6); // A1:C7
    EXPECT_EQ(sheet.lastColumn(), 2);

    // File > Import > Main Matrix of that workbook; the imported matrix is
    // offered and taken.
    fakeUi.fileAnswers.push_back(qs(book));
    trigger("ImportMain");
    EXPECT_EQ(preselected.back(), 6);
    EXPECT_TRUE(fs::exists(work() / "TEMP.QEL"));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              (work() / "WORK.QEL").string());
    EXPECT_EQ(windowCells(app::MainSlot), original);
    EXPECT_NE(resultText().find("Importing .xlsx Format File"), std::string::npos);
    EXPECT_NE(resultText().find("Import file: " + book.string()), std::string::npos);
}

// The cells of Plots.qel as a WK1 file gives them back: the older format
// holds no categories, so the categorical column "Site" arrives as the
// numbers of its categories (north 1, south 2).
std::vector<std::vector<std::string>> withSiteAsNumbers(std::vector<std::vector<std::string>> cells) {
    cells[2][2] = "Q";
    cells[4][2] = "1";
    cells[5][2] = "2";
    cells[6][2] = "1";
    return cells;
}

TEST_F(TransferCommandsTest, Wk1ExportAndImportThroughTheMenus) {
    start();
    openMain(userFiles() / "Plots.qel");
    const auto original = windowCells(app::MainSlot);
    ASSERT_EQ(original[2][2], "C");
    fileType = 0;
    const fs::path wk1 = userFiles() / "Plots.wk1";
    fakeUi.fileAnswers.push_back(qs(wk1));
    trigger("ExportMain");
    ASSERT_TRUE(fs::exists(wk1)) << fakeUi.lastMessage().toStdString();
    EXPECT_NE(resultText().find("Wk1 format"), std::string::npos);
    // The slot has its own file back, categories and all.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              (userFiles() / "Plots.qel").string());
    EXPECT_EQ(windowCells(app::MainSlot), original);
    EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));

    fakeUi.fileAnswers.push_back(qs(wk1));
    trigger("ImportMain");
    EXPECT_EQ(windowCells(app::MainSlot), withSiteAsNumbers(original));
}

// File > Export > Main Matrix into a folder that is a file, as a workbook
// and as WK1: "File access error <file>" says why the system refused, and
// the file in the way is left as it was.
TEST_F(TransferCommandsTest, AnExportThatCannotBeWrittenSaysWhy) {
    start();
    openMain(userFiles() / "Plots.qel");
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    const struct {
        int fileType;
        fs::path target;
        const char* separator; // between the file and its reason
    } cases[] = {{6, notAFolder / "Plots.xlsx", "\r"}, {0, notAFolder / "Plots.wk1", ":\r"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        fileType = c.fileType;
        fakeUi.fileAnswers.push_back(qs(c.target));
        fakeUi.messages.clear();
        trigger("ExportMain");
        const std::string message = fakeUi.lastMessage().toStdString();
        const std::string head = "File access error " + c.target.string() + c.separator;
        EXPECT_EQ(message.substr(0, head.size()), head) << message;
        EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
    }
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
}

TEST_F(TransferCommandsTest, Wk1FileOpenedAsAMatrixIsImported) {
    start();
    openMain(userFiles() / "Plots.qel");
    const auto original = windowCells(app::MainSlot);
    fileType = 0;
    const fs::path wk1 = userFiles() / "Old.wk1";
    fakeUi.fileAnswers.push_back(qs(wk1));
    trigger("ExportMain");
    trigger("CloseMain");
    openMain(wk1);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              (userFiles() / "Old.qel").string());
    EXPECT_EQ(windowCells(app::MainSlot), withSiteAsNumbers(original));
}

// A workbook export typed with the older ".xls" ending is written as
// ".xlsx", with a message saying so before anything is written, and
// imports back.
TEST_F(TransferCommandsTest, AnExportTypedAsXlsIsWrittenAsXlsx) {
    start();
    openMain(userFiles() / "Plots.qel");
    const auto original = windowCells(app::MainSlot);
    fileType = 6;
    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(qs(userFiles() / "x.xls"));
    trigger("ExportMain");
    EXPECT_FALSE(fs::exists(userFiles() / "x.xls"));
    ASSERT_TRUE(fs::exists(userFiles() / "x.xlsx")) << fakeUi.lastMessage().toStdString();
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().kind, platform::MsgKind::Information);
    EXPECT_TRUE(fakeUi.messages.front().text.contains(qs(userFiles() / "x.xlsx")));
    EXPECT_TRUE(fakeUi.messages.front().text.contains(QStringLiteral(".xlsx")));
    EXPECT_NE(resultText().find("Output file: " + (userFiles() / "x.xlsx").string()), std::string::npos);

    fakeUi.fileAnswers.push_back(qs(userFiles() / "x.xlsx"));
    trigger("ImportMain");
    EXPECT_EQ(windowCells(app::MainSlot), original);
}

// The slot named in the menu is the slot a transfer reads or writes, not
// the matrix that was current before the command: File > Export > Second
// Matrix writes the second matrix's cells, and File > Import > Second Matrix
// brings a workbook into the second slot (through TEMP2.QEL) and leaves the
// main matrix alone.
TEST_F(TransferCommandsTest, TheSlotChosenInTheMenuIsTheSlotTransferred) {
    app::QelMemoryMatrix birds(2, 1);
    birds.rowEntity = "Sites";
    birds.columnEntity = "Birds";
    birds.columnNames = {"Wren"};
    birds.columnTypes = {"Q"};
    birds.rowNames = {"S1", "S2"};
    birds.at(0, 0).setNumber(7);
    birds.at(1, 0).setNumber(8);
    QuietProgress progress;
    ASSERT_TRUE(app::QelMatrixWriter::write(userFiles() / "Sites.qel", birds, progress).ok());
    start();
    fakeUi.fileAnswers.push_back(qs(userFiles() / "Sites.qel"));
    trigger("OpenSecond");
    openMain(userFiles() / "Plots.qel");
    const auto plots = windowCells(app::MainSlot);
    const auto sites = windowCells(app::SecondSlot);
    ASSERT_EQ(sites.size(), 6u);
    ASSERT_EQ(tavrel::app::Session::current().currentSlot(),
              &tavrel::app::Session::current().slotTable().record(app::MainSlot));
    fileType = 6;

    // File > Export > Second Matrix while the main matrix is current.
    const fs::path sitesBook = userFiles() / "Sites export.xlsx";
    fakeUi.fileAnswers.push_back(qs(sitesBook));
    trigger("ExportSecond");
    ASSERT_TRUE(fs::exists(sitesBook)) << fakeUi.lastMessage().toStdString();
    app::XlsxReader reader;
    app::SheetGrid sheet;
    ASSERT_TRUE(reader.openFile(sitesBook.string()) && reader.readSheet(0, sheet));
    EXPECT_EQ(sheet.lastRow(), 5); // A1:B6, the header rows and two sites
    EXPECT_EQ(sheet.lastColumn(), 1);
    EXPECT_EQ(sheet.text(3, 1), "Wren"); // the column-names row
    EXPECT_EQ(sheet.text(5, 0), "S2");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).path,
              (userFiles() / "Sites.qel").string());

    // The main matrix as a workbook, then File > Import > Second Matrix of it.
    const fs::path plotsBook = userFiles() / "Plots export.xlsx";
    fakeUi.fileAnswers.push_back(qs(plotsBook));
    trigger("ExportMain");
    ASSERT_TRUE(fs::exists(plotsBook)) << fakeUi.lastMessage().toStdString();
    tavrel::app::Session::current().currentSlot() =
        &tavrel::app::Session::current().slotTable().record(app::MainSlot);
    tavrel::app::Session::current().options().MatrixOption = app::MainSlot;
    fakeUi.fileAnswers.push_back(qs(plotsBook));
    trigger("ImportSecond");
    EXPECT_TRUE(fs::exists(work() / "TEMP2.QEL"));
    EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).path,
              (work() / "WORK2.QEL").string());
    EXPECT_EQ(windowCells(app::SecondSlot), plots);
    EXPECT_EQ(app::ImportedSourceFiles()[app::SecondSlot], plotsBook.string());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              (userFiles() / "Plots.qel").string());
    EXPECT_EQ(windowCells(app::MainSlot), plots);
}

// The species file of a compact import is remembered with the other file
// histories in the settings file: after a restart the dialog starts from it
// and the compact dialogs list it.
TEST_F(TransferCommandsTest, TheCompactSpeciesFileIsRememberedAfterARestart) {
    const fs::path data = userFiles() / "plots.cmp";
    const fs::path species = userFiles() / "species.txt";
    std::ofstream(data) << "P1 1 /\n";
    std::ofstream(species) << "1 Abies  Abies alba\n";
    start();
    fileType = 1; // Compact
    fakeUi.fileAnswers.push_back(qs(data));
    fakeUi.fileAnswers.push_back(qs(species));
    trigger("ImportMain"); // the compact setup dialog is cancelled
    ASSERT_TRUE(fakeUi.fileCaptions.contains(QStringLiteral("Compact Species File")));
    ASSERT_TRUE(stop());

    start();
    const auto& history = form->sharedSettings().histories["Species History"];
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front(), species.string());
    fakeUi.fileProposals.clear();
    fakeUi.fileCaptions.clear();
    fakeUi.fileAnswers.push_back(qs(data));
    trigger("ImportMain");
    const int at = static_cast<int>(fakeUi.fileCaptions.indexOf(QStringLiteral("Compact Species File")));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(fakeUi.fileProposals.value(at).endsWith(QStringLiteral("species.txt")))
        << fakeUi.fileProposals.value(at).toStdString();
}

// The compact export writes a species file beside its data file: that file
// is named in a save dialog, which takes a new name and asks before it
// replaces one, so the user's own species list is never overwritten unasked.
TEST_F(TransferCommandsTest, TheCompactExportNamesItsSpeciesFileInASaveDialog) {
    fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "dataconvert7.so", root.path() / "prog" / "dataconvert7.so",
                  fs::copy_options::overwrite_existing);
    const fs::path own = userFiles() / "Species.txt";
    const std::string ownBytes = " 1 Quercgar  Quercus garryana\r\n 2 Pseumenz  Pseudotsuga menziesii\r\n";
    testsupport::writeFileBytes(own, ownBytes);
    start();
    // Quantitative only, as the format needs.
    openMain(writeMatrix(userFiles() / "Counts.qel", 4, 3));
    fileType = 1; // Compact
    // Qt's own questions in the real dialog (an overwrite question, "File
    // not found") are noted and answered No.
    QStringList qtMessages;
    QTimer boxes;
    boxes.setInterval(20);
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            qtMessages << box->text();
            box->reject();
        }
    });
    boxes.start();
    const QString caption = QStringLiteral("Compact Species File");

    // A new name typed into the species dialog is taken and written.
    {
        fakeUi.fileAnswers.push_back(qs(userFiles() / "exp_compact.txt"));
        testsupport::RealFileDialog dialog(fakeUi, QStringLiteral("exp_compact_species.txt"), {}, caption);
        trigger("ExportMain");
        settle();
        EXPECT_TRUE(dialog.shown);
    }
    EXPECT_TRUE(qtMessages.isEmpty()) << qtMessages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(fs::exists(userFiles() / "exp_compact.txt")) << fakeUi.lastMessage().toStdString();
    const std::string written = testsupport::readFileBytes(userFiles() / "exp_compact_species.txt");
    EXPECT_NE(written.find("C3"), std::string::npos) << written;
    EXPECT_EQ(testsupport::readFileBytes(own), ownBytes);

    // The user's species list named: the dialog asks first, and No leaves
    // the file as it was, byte for byte.
    qtMessages.clear();
    {
        fakeUi.fileAnswers.push_back(qs(userFiles() / "exp_compact2.txt"));
        testsupport::RealFileDialog dialog(fakeUi, QStringLiteral("Species.txt"), {}, caption);
        trigger("ExportMain");
        settle();
        EXPECT_TRUE(dialog.shown);
    }
    ASSERT_EQ(qtMessages.size(), 1);
    EXPECT_TRUE(qtMessages.front().contains(QStringLiteral("Species.txt")))
        << qtMessages.front().toStdString();
    EXPECT_EQ(testsupport::readFileBytes(own), ownBytes);
    EXPECT_FALSE(fs::exists(userFiles() / "exp_compact2.txt"));
    boxes.stop();
}

// The species dialog of a compact import starts beside the data file: the
// last species file, from another folder, is not proposed for it.
TEST_F(TransferCommandsTest, TheCompactImportLooksForItsSpeciesFileBesideTheData) {
    const fs::path elsewhere = userFiles() / "other survey";
    const fs::path here = userFiles() / "this survey";
    fs::create_directories(elsewhere);
    fs::create_directories(here);
    std::ofstream(elsewhere / "Species.txt") << "1 Abies  Abies alba\n";
    std::ofstream(here / "plots.cmp") << "P1 1 /\n";
    start();
    form->sharedSettings().histories["Species History"] = {(elsewhere / "Species.txt").string()};
    fileType = 1; // Compact
    fakeUi.fileAnswers.push_back(qs(here / "plots.cmp"));
    trigger("ImportMain"); // the species dialog is cancelled
    const int at = static_cast<int>(fakeUi.fileCaptions.indexOf(QStringLiteral("Compact Species File")));
    ASSERT_GE(at, 0);
    const QString proposed = fakeUi.fileProposals.value(at);
    EXPECT_TRUE(proposed.startsWith(qs(here))) << proposed.toStdString();
    EXPECT_FALSE(proposed.contains(QStringLiteral("other survey"))) << proposed.toStdString();
}

TEST_F(TransferCommandsTest, SimpleCsvImportThroughTheMenu) {
    start();
    const fs::path csv = userFiles() / "simple.csv";
    std::ofstream(csv, std::ios::binary) << "Plot,sp1,sp2\r\n\r\nP1,1,2\r\nP2,3,\r\n";
    fileType = 5;
    fakeUi.fileAnswers.push_back(qs(csv));
    trigger("ImportMain");
    const auto cells = windowCells(app::MainSlot);
    ASSERT_EQ(cells.size(), 6u) << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(cells[0][1], "Plots");
    EXPECT_EQ(cells[3][1], "sp1");
    EXPECT_EQ(cells[3][2], "sp2");
    EXPECT_EQ(cells[4][0], "P1");
    EXPECT_EQ(cells[5][1], "3");
    EXPECT_NE(resultText().find("CSV Simple format"), std::string::npos);
}

TEST_F(TransferCommandsTest, SimpleWorkbookImportThroughTheMenu) {
    start();
    const fs::path csv = userFiles() / "sheet.csv";
    std::ofstream(csv, std::ios::binary) << "Plot,sp1,sp2,sp3\nP1,1,2,3\n\nP2,4,5,6\nP3,7,8,9\n";
    const fs::path book = userFiles() / "sheet.xlsx";
    std::string error;
    ASSERT_TRUE(app::CsvToWorkbook(csv.string(), book.string(), ',', '.', error)) << error;
    fileType = 7;
    fakeUi.fileAnswers.push_back(qs(book));
    trigger("ImportMain");
    // The block dialog offers the sheet's own last cell; the blank row is
    // left out of the matrix all the same.
    EXPECT_EQ(offeredEnd, QStringLiteral("D5"));
    const auto cells = windowCells(app::MainSlot);
    ASSERT_EQ(cells.size(), 7u) << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(cells[3][3], "sp3");
    EXPECT_EQ(cells[6][0], "P3");
    EXPECT_EQ(cells[6][3], "9");
}

TEST_F(TransferCommandsTest, WorkbookOfAnotherProgramDroppedOnTheMainSlot) {
    start();
    fileType = 6;
    sheetIndex = 0;
    form->slotFiles().HandleDroppedFiles(
        app::MainSlot, {QString::fromUtf8(TAVREL_WORKBOOK_DATA_DIR) + "/other_program.xlsx"});
    settle();
    EXPECT_TRUE(shownModals.contains(QStringLiteral("other_program.xlsx Sheets")));
    const auto cells = windowCells(app::MainSlot);
    ASSERT_EQ(cells.size(), 7u) << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(cells[3][1], "Acer");
    EXPECT_EQ(cells[6][0], "P3");
    EXPECT_EQ(cells[6][2], "north");
}

// An Excel 97-2003 workbook is read by libfreexl in a sandboxed child of the
// running program (which holds its display connection, windows and files):
// the child answers and the sheet chosen becomes the matrix; a workbook that
// the library cannot take is refused with a reason and nothing is offered.
TEST_F(TransferCommandsTest, ExcelNinetySevenWorkbooksAreReadInTheSandboxedChild) {
    start();
    fs::copy_file(fs::path(TAVREL_WORKBOOK_DATA_DIR) / "biff8.xls", userFiles() / "biff8.xls");
    fileType = 6;
    sheetIndex = 0;
    fakeUi.fileAnswers.push_back(qs(userFiles() / "biff8.xls"));
    trigger("ImportMain");
    EXPECT_TRUE(shownModals.contains(QStringLiteral("biff8.xls Sheets")));
    const auto cells = windowCells(app::MainSlot);
    ASSERT_EQ(cells.size(), 6u) << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(cells[3][1], "Acer");
    EXPECT_EQ(cells[4][0], "P1");
    EXPECT_EQ(cells[5][2], "0.25");

    fs::copy_file(fs::path(TAVREL_WORKBOOK_DATA_DIR) / "freexl_stack_overrun.xls",
                  userFiles() / "overrun.xls");
    fakeUi.fileAnswers.push_back(qs(userFiles() / "overrun.xls"));
    trigger("ImportSecond");
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("overrun.xls could not be read: ")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
}

TEST_F(TransferCommandsTest, DamagedWorkbookIsReportedAndNothingIsOffered) {
    start();
    const fs::path bad = userFiles() / "bad.xlsx";
    std::ofstream(bad) << "this is no workbook";
    fileType = 6;
    fakeUi.fileAnswers.push_back(qs(bad));
    trigger("ImportMain");
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("bad.xlsx could not be read")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
}

// The options file a killed program leaves after a run through the format
// converter names the work files it lent the converter, without a folder.
// The next start's File > Export and File > Import start in the folder of
// the data at hand (the last folder the user chose), never at a bare name
// that the dialog would take relative to the folder the program was started
// in (the root folder for a program a desktop starts).
TEST_F(TransferCommandsTest, DialogsStartInTheUsersFolderAfterBareWorkFileNames) {
    {
        app::OptionValues left = tavrel::app::Session::current().options();
        left.ExportName = "WORK.CSV";
        left.ImportName = "TEMP.CSV";
        fs::create_directories(work());
        ASSERT_TRUE(app::WriteProgramOptionsFile(left, (work() / "TAVREL7.OPT").string(), '.').empty());
    }
    start();
    ASSERT_EQ(tavrel::app::Session::current().options().ExportName, "WORK.CSV");
    openMain(userFiles() / "Plots.qel");
    const QString folder = qs(userFiles()) + QLatin1Char('/');
    for (const char* command : {"ExportMain", "ImportMain"}) {
        fakeUi.fileProposals.clear();
        trigger(command); // the file dialog is cancelled
        ASSERT_FALSE(fakeUi.fileProposals.isEmpty()) << command;
        const QString proposal = fakeUi.fileProposals.back();
        EXPECT_TRUE(proposal.startsWith(folder)) << command << ": " << proposal.toStdString();
    }
}

// A simple CSV imported, then a DCA (whose conversion module first writes
// its condensed copy of the matrix): the next File > Import opens on the
// simple CSV format again, with the imported file, as the last transfer
// left them.
TEST_F(TransferCommandsTest, AnAnalysisLeavesTheLastImportsFormat) {
    for (const char* library : {"dataconvert7.so", "detrendord7.so"})
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / library, root.path() / "prog" / library,
                      fs::copy_options::overwrite_existing);
    start();
    const fs::path csv = userFiles() / "simple.csv";
    std::ofstream(csv, std::ios::binary) << "Plot,sp1,sp2,sp3,sp4\r\nP1,1,2,0,5\r\nP2,3,1,4,0\r\n"
                                            "P3,0,6,2,1\r\nP4,2,0,3,3\r\nP5,5,1,0,2\r\nP6,1,4,1,0\r\n";
    fileType = 5;
    fakeUi.fileAnswers.push_back(qs(csv));
    trigger("ImportMain");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr)
        << fakeUi.lastMessage().toStdString();
    // The DCA set-up, its title and the questions are accepted as shown.
    modalAnswer = [this](QDialog& dialog) {
        const int answered = answer(dialog);
        if (answered != QDialog::Rejected)
            return answered;
        dialog.accept();
        return dialog.result();
    };
    trigger("DCA");
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << resultText();
    ASSERT_TRUE(fs::exists(work() / "DECO.FIL")) << "the condensed copy was written";

    preselected.clear();
    fakeUi.fileAnswers.clear();
    trigger("ImportMain");
    ASSERT_EQ(preselected.size(), 1);
    EXPECT_EQ(preselected.front(), 5) << "the simple CSV format of the last import";
    EXPECT_EQ(tavrel::app::Session::current().options().ImportName, csv.string());
}

// A 5-row main matrix and an 8-row second one: the warning names both
// counts. A 5-row second matrix then imported in its place: every warning
// shown says the counts of the matrices open as it shows, and none shows
// while the question whether to take the import waits.
TEST_F(TransferCommandsTest, TheRowNamesWarningSaysTheCountsOfItsMoment) {
    const auto writeRows = [this](const char* file, int rows) {
        app::QelMemoryMatrix m(rows, 1);
        m.rowEntity = "Plots";
        m.columnEntity = "Species";
        m.columnNames = {"Acer"};
        for (int r = 0; r < rows; ++r) {
            m.rowNames[static_cast<std::size_t>(r)] = "P" + std::to_string(r + 1);
            m.at(r, 0).setNumber(r + 1);
        }
        QuietProgress progress;
        EXPECT_TRUE(app::QelMatrixWriter::write(userFiles() / file, m, progress).ok());
        return userFiles() / file;
    };
    start();
    struct Shown {
        QString text;
        std::size_t mainRows, secondRows;
        bool duringQuestion;
    };
    std::vector<Shown> warnings;
    bool questionUp = false;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* warning = dynamic_cast<TMatchingNamesMsgForm*>(&dialog)) {
            app::SlotTable& t = tavrel::app::Session::current().slotTable();
            warnings.push_back({ControlOf<QPlainTextEdit>(*warning, "Memo")->toPlainText(),
                                t.record(app::MainSlot).rowNames.size(),
                                t.record(app::SecondSlot).rowNames.size(), questionUp});
            warning->accept();
            return warning->result();
        }
        if (dynamic_cast<TAskUseTempForm*>(&dialog)) {
            questionUp = true;
            QApplication::processEvents();
            questionUp = false;
            return 1;
        }
        return answer(dialog);
    };
    openMain(writeRows("Five.qel", 5));
    fakeUi.fileAnswers.push_back(qs(writeRows("Eight.qel", 8)));
    trigger("OpenSecond");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("8 rows in Second matrix")));

    const fs::path csv = userFiles() / "five.csv";
    std::ofstream(csv, std::ios::binary) << "Plot,pH\r\nP1,5\r\nP2,6\r\nP3,7\r\nP4,5\r\nP5,6\r\n";
    fileType = 5;
    fakeUi.fileAnswers.push_back(qs(csv));
    trigger("ImportSecond");
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).rowNames.size(), 5u)
        << fakeUi.lastMessage().toStdString();
    for (const Shown& w : warnings) {
        SCOPED_TRACE(w.text.toStdString());
        EXPECT_FALSE(w.duringQuestion);
        if (w.text.contains(QStringLiteral("different numbers of rows"))) {
            EXPECT_TRUE(
                w.text.contains(QString::number(w.mainRows) + QStringLiteral(" rows in Main matrix")));
            EXPECT_TRUE(
                w.text.contains(QString::number(w.secondRows) + QStringLiteral(" rows in Second matrix")));
        }
    }
}

// A simple CSV whose third column holds words, imported with every column
// left as the variables dialog offers it, "Q": the words under a
// quantitative column are listed as errors of the new matrix, each by its
// cell, so that none passes unnoticed into an analysis.
TEST_F(TransferCommandsTest, WordsImportedUnderAQuantitativeColumnAreListed) {
    start();
    const fs::path csv = userFiles() / "traits.csv";
    std::ofstream(csv, std::ios::binary) << "Species,height,habitat\r\nAcer,12,wet\r\nPinus,30,dry\r\n";
    fileType = 5;
    fakeUi.fileAnswers.push_back(qs(csv));
    trigger("ImportMain");
    const app::TChildParams& r = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    ASSERT_NE(r.window, nullptr) << fakeUi.lastMessage().toStdString();
    ASSERT_EQ(r.columnTypes, (std::vector<std::string>{"Q", "Q"}));
    const auto& errors = tavrel::app::Session::current().matrixErrors()[app::MainSlot];
    EXPECT_EQ(errors.size(), 2u) << fakeUi.lastMessage().toStdString();
}

// A cluster analysis of one table, then a simple CSV of other sample units
// imported as the main matrix: the tree's window says it is not of the
// main matrix and names that matrix by the file the user imported, not by
// its work copy.
TEST_F(TransferCommandsTest, ATreeOfOtherDataNamesTheImportedFile) {
    fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "hierjoin7.so", root.path() / "prog" / "hierjoin7.so",
                  fs::copy_options::overwrite_existing);
    start();
    openMain(writeMatrix(userFiles() / "Other.qel", 9, 4));
    QStringList titles;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* tree = dynamic_cast<graphs::TDendrogramGraphForm*>(&dialog)) {
            tree->show();
            QApplication::processEvents();
            titles << platform::fullTitle(*tree);
            tree->hide();
            return int(QDialog::Rejected);
        }
        const int answered = answer(dialog);
        if (answered != QDialog::Rejected)
            return answered;
        dialog.accept();
        return dialog.result();
    };
    trigger("ClusterAnalysis");
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << resultText();

    const fs::path csv = userFiles() / "meadow.csv";
    std::ofstream(csv, std::ios::binary) << "Plot,sp1,sp2\r\nP1,1,2\r\nP2,3,1\r\nP3,0,6\r\n";
    fileType = 5;
    fakeUi.fileAnswers.push_back(qs(csv));
    trigger("ImportMain");
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    ASSERT_EQ(main.rowNames.size(), 3u);
    ASSERT_EQ(main.fileName, "WORK.QEL") << "the slot holds the import's work copy";
    trigger("ClusterDendrogram");
    ASSERT_EQ(titles.size(), 1);
    EXPECT_TRUE(titles[0].endsWith(
        QStringLiteral(" (9 items: not the rows or columns of the main matrix meadow.csv)")))
        << titles[0].toStdString();
}
