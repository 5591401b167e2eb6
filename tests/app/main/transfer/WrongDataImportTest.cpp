// File > Import through the real main window with the files that used to
// load wrong data without a word: thousands separators beside decimal
// commas, a workbook after another one of a different layout, gaps and R's
// header in a simple CSV, the comma-separated format with header rows
// through the conversion module, and a list with decimal commas. Each
// fixture is written by the test, the imported matrix is read back cell by
// cell, and the user's file is unchanged; where the desktop's language
// could matter, each case runs under an English and a German desktop.
#include "MainFormFixture.h"
#include "base/DialogControls.h"
#include "MatrixBytes.h"

#include "main/transfer/DataConvertTransfer.h"
#include "main/runner/TAskUseTempForm.h"
#include "main/transfer/TCSVSimpleFormatForm.h"
#include "main/transfer/TExcelSimpleContentsForm.h"
#include "main/transfer/TExcelSimpleFormatForm.h"
#include "main/transfer/TFileTypeForm.h"
#include "main/transfer/TImportDatabaseForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/TDupNamesForm.h"
#include "main/project/SlotPanel.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"
#include "workbook/core/CsvWorkbookConversion.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <clocale>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "BuildPaths.h"
#include "PathText.h"

namespace app = tavrel::app;
namespace fs = std::filesystem;
using tavrel::app::TMatrixForm;
using workbooktest::Cells;

namespace {

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

} // namespace

class WrongDataImportTest : public MainFormFixture {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"dataconvert7.so"});
        fs::create_directories(userFiles());
        modalAnswer = [this](QDialog& dialog) { return answer(dialog); };
        // The runner's offer of a module's matrix: taken with OK.
        offerTaker = std::make_unique<QTimer>();
        QObject::connect(offerTaker.get(), &QTimer::timeout, [this] {
            if (auto* offer = qobject_cast<TAskUseTempForm*>(QApplication::activeModalWidget())) {
                notePreview();
                offer->done(1);
            }
        });
        offerTaker->start(20);
    }
    void TearDown() override {
        offerTaker.reset();
        MainFormFixture::TearDown();
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }

    // What the preview beside the offer of an imported matrix shows.
    void notePreview() {
        previewTexts.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<TMatrixForm*>(w);
                preview && preview->isVisible() && preview->windowTitle() == QStringLiteral("TEMP.QEL"))
                previewTexts = shownTexts(*preview);
    }
    // Every cell of a matrix window as the grid shows it.
    static std::map<std::pair<int, int>, QString> shownTexts(TMatrixForm& window) {
        std::map<std::pair<int, int>, QString> texts;
        const QAbstractItemModel* model = window.StringGrid1()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (const QString t = model->data(model->index(r, c), Qt::DisplayRole).toString();
                    !t.isEmpty())
                    texts[{r, c}] = t;
        return texts;
    }

    int answer(QDialog& dialog) {
        modals << QString::fromLatin1(dialog.metaObject()->className());
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog)) {
            types->setFileType(fileType);
            return QDialog::Accepted;
        }
        if (auto* csv = dynamic_cast<TCSVSimpleFormatForm*>(&dialog)) {
            foundField =
                static_cast<char>(ControlOf<QComboBox>(*csv, "FieldSeparatorCombo")->currentData().toInt());
            foundDecimal =
                static_cast<char>(ControlOf<QComboBox>(*csv, "DecimalMarkCombo")->currentData().toInt());
            if (decimalByHand != 0)
                ControlOf<QComboBox>(*csv, "DecimalMarkCombo")
                    ->setCurrentIndex(
                        ControlOf<QComboBox>(*csv, "DecimalMarkCombo")->findData(int(decimalByHand)));
            ControlOf<QLineEdit>(*csv, "RowsNameEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*csv, "ColsNameEdit")->setText(QStringLiteral("Species"));
            ControlOf<QButtonGroup>(*csv, "RowNamesSourceRadioGroup")->button(0)->setChecked(true);
            csv->accept();
            return csv->result();
        }
        if (auto* block = dynamic_cast<TExcelSimpleFormatForm*>(&dialog)) {
            // The cells the dialog offers are taken as they are.
            offeredRowNames = ControlOf<QLineEdit>(*block, "RowNamesCellEdit")->text();
            offeredColumnNames = ControlOf<QLineEdit>(*block, "ColNamesCellEdit")->text();
            offeredEnd = ControlOf<QLineEdit>(*block, "RowColEndEdit")->text();
            // Or the cells typed as the spreadsheet shows them.
            const char* const edits[3] = {"RowNamesCellEdit", "ColNamesCellEdit", "RowColEndEdit"};
            for (int k = 0; k < typedCells.size() && k < 3; ++k)
                typeInto(*ControlOf<QLineEdit>(*block, edits[k]), typedCells[k]);
            ControlOf<QLineEdit>(*block, "RowsNameEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*block, "ColsNameEdit")->setText(QStringLiteral("Species"));
            ControlOf<QButtonGroup>(*block, "RowNamesSourceRadioGroup")->button(0)->setChecked(true);
            block->accept();
            return block->result();
        }
        if (auto* list = dynamic_cast<TImportDatabaseForm*>(&dialog)) {
            ControlOf<QLineEdit>(*list, "RowsEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*list, "ColsEdit")->setText(QStringLiteral("Species"));
            // Field names from the first line, as the dialog first offers;
            // unticked only after the question, as a user does.
            ControlOf<QCheckBox>(*list, "FirstLineCheckBox")->setChecked(true);
            list->accept();
            if (list->result() != QDialog::Accepted && !listFieldNames) {
                ControlOf<QCheckBox>(*list, "FirstLineCheckBox")->setChecked(false);
                list->accept();
            }
            return list->result();
        }
        if (auto* contents = dynamic_cast<TExcelSimpleContentsForm*>(&dialog)) {
            contents->accept();
            return contents->result();
        }
        if (dynamic_cast<TDupNamesForm*>(&dialog))
            return QDialog::Accepted;
        if (dynamic_cast<TAskUseTempForm*>(&dialog)) {
            notePreview();
            return 1;
        }
        if (dynamic_cast<TModifiedForm*>(&dialog))
            return 7; // the last import's report need not be kept
        return QDialog::Rejected;
    }

    // Writes `bytes` to `name` among the user's files, imports it into the
    // main slot as `type` through File > Import and checks that the file
    // keeps every byte.
    void import(app::TransferFileType type, const std::string& name, const std::string& bytes) {
        const fs::path file = userFiles() / name;
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        importFile(type, file);
        EXPECT_EQ(readBytes(file), bytes) << "the user's file was changed";
    }
    void importFile(app::TransferFileType type, const fs::path& file) {
        fileType = type;
        fakeUi.messages.clear();
        if (!tavrel::app::Session::current().slotTable().record(app::MainSlot).window)
            fs::remove(work() / "TEMP.QEL");
        fs::remove(work() / "TAVREL.ERR");
        fakeUi.fileAnswers.push_back(qs(file));
        QAction* a = form->action(QStringLiteral("ImportMain"));
        ASSERT_NE(a, nullptr);
        form->UpdateMenus();
        a->trigger();
        settle();
    }

    // The main slot's matrix file, cell by cell (numbers in the shortest
    // text that reads back to the same double); empty without a matrix.
    Cells mainCells() const {
        const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
        if (!main.window || main.path.empty())
            return {};
        return workbooktest::decodeMatrix(readBytes(main.path));
    }
    // Closes the main matrix, so that the next import is the only one.
    void closeMain() {
        if (!tavrel::app::Session::current().slotTable().record(app::MainSlot).window)
            return;
        QAction* a = form->action(QStringLiteral("CloseMain"));
        ASSERT_NE(a, nullptr);
        form->UpdateMenus();
        a->trigger();
        settle();
        ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    }

    // Clears the edit and types `text` key by key.
    static void typeInto(QLineEdit& edit, const QString& text) {
        edit.clear();
        for (const QChar c : text) {
            const int key =
                c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_0 + (c.unicode() - '0');
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&edit, &press);
        }
    }

    QString allMessages() const {
        QString text;
        for (const auto& m : fakeUi.messages)
            text += m.text + QStringLiteral("\n");
        return text;
    }

    app::TransferFileType fileType = app::TransferFileType::SimpleCsv;
    char decimalByHand = 0;
    char foundField = 0, foundDecimal = 0;
    QString offeredRowNames, offeredColumnNames, offeredEnd;
    QStringList typedCells; // row names, column names, end
    QStringList modals;
    std::unique_ptr<QTimer> offerTaker;
    std::map<std::pair<int, int>, QString> previewTexts;
    // False: the list dialog's "Read field names from first line" is
    // unticked when its question is declined.
    bool listFieldNames = true;
};

// Row r (from 0 for the first data row) and column c (from 1) of the data.
std::pair<std::int64_t, std::int64_t> data(std::int64_t r, std::int64_t c) {
    return {r + 4, c};
}

TEST_F(WrongDataImportTest, ThousandsSeparatorsBesideDecimalCommasAreReadAsThousands) {
    start();
    struct Case {
        const char* what;
        const char* bytes;
        char byHand;
        std::vector<std::string> expected; // row by row
    };
    const Case cases[] = {
        {"found in the file", "Plot;A;B\nP1;1,5;12.000\nP3;0,5;1.500\n", 0, {"1.5", "12000", "0.5", "1500"}},
        {"comma chosen by hand",
         "Plot;A;B\nP1;12.000;1.234,5\nP2;1.500;7\n",
         ',',
         {"12000", "1234.5", "1500", "7"}},
        {"points only, point found", "Plot;A\nP1;0.125\nP2;2.5\n", 0, {"0.125", "2.5"}},
    };
    for (const QLocale& locale : {English, German}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " under " + locale.name().toStdString());
            decimalByHand = c.byHand;
            import(app::TransferFileType::SimpleCsv, "thousands.csv", c.bytes);
            if (c.byHand == 0) {
                EXPECT_EQ(foundDecimal, c.expected.size() == 4 ? ',' : '.');
            }
            const Cells cells = mainCells();
            ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
            const std::size_t columns = c.expected.size() / 2;
            for (std::size_t r = 0; r < 2; ++r)
                for (std::size_t k = 0; k < columns; ++k)
                    EXPECT_EQ(cells.at(data(r, k + 1)), c.expected[r * columns + k]) << r << "," << k;
        }
    }
}

TEST_F(WrongDataImportTest, SimpleCsvGapsAndRHeaderBuildTheRightMatrixOrAreRefusedWithLineAndCell) {
    start();
    struct Case {
        const char* what;
        const char* bytes;
        Cells expected;      // the whole matrix, or
        const char* refusal; // the message naming the line and cell
    };
    const Case cases[] = {
        {"empty cell in the first data row", ",A,B,C\nP1,1,,3\nP2,4,5,6\n",
         Cells{{{0, 0}, "2"},
               {{0, 1}, "Plots"},
               {{1, 0}, "3"},
               {{1, 1}, "Species"},
               {{2, 1}, "Q"},
               {{2, 2}, "Q"},
               {{2, 3}, "Q"},
               {{3, 1}, "A"},
               {{3, 2}, "B"},
               {{3, 3}, "C"},
               {{4, 0}, "P1"},
               {{4, 1}, "1"},
               {{4, 3}, "3"},
               {{5, 0}, "P2"},
               {{5, 1}, "4"},
               {{5, 2}, "5"},
               {{5, 3}, "6"}},
         nullptr},
        {"R's write.table header", "\"A\",\"B\",\"C\"\n\"P1\",1,2,3\n\"P2\",4,5,6\n",
         Cells{{{0, 0}, "2"},
               {{0, 1}, "Plots"},
               {{1, 0}, "3"},
               {{1, 1}, "Species"},
               {{2, 1}, "Q"},
               {{2, 2}, "Q"},
               {{2, 3}, "Q"},
               {{3, 1}, "A"},
               {{3, 2}, "B"},
               {{3, 3}, "C"},
               {{4, 0}, "P1"},
               {{4, 1}, "1"},
               {{4, 2}, "2"},
               {{4, 3}, "3"},
               {{5, 0}, "P2"},
               {{5, 1}, "4"},
               {{5, 2}, "5"},
               {{5, 3}, "6"}},
         nullptr},
        {"quoted name holding a line break", "Plot,\"Carex\nnigra\",B\nP1,1,2\n",
         Cells{{{0, 0}, "1"},
               {{0, 1}, "Plots"},
               {{1, 0}, "2"},
               {{1, 1}, "Species"},
               {{2, 1}, "Q"},
               {{2, 2}, "Q"},
               {{3, 1}, "Carex nigra"},
               {{3, 2}, "B"},
               {{4, 0}, "P1"},
               {{4, 1}, "1"},
               {{4, 2}, "2"}},
         nullptr},
        {"empty column name above values",
         ",A,,C\nP1,1,2,3\n",
         {},
         "gaps.csv was not imported.\nLine 1, cell 3: the column has no name, but line 2 holds a value in "
         "it."},
        {"empty row name",
         "Plot,A\nP1,1\n\n,2\n",
         {},
         "gaps.csv was not imported.\nLine 4, cell 1: the row has no name."},
        {"quote never closed",
         "Plot,A\nP1,\"1\nP2,2\n",
         {},
         "gaps.csv was not imported.\nLine 2, cell 2: the quoted field is not closed before the end of the "
         "file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeMain();
        import(app::TransferFileType::SimpleCsv, "gaps.csv", c.bytes);
        if (c.refusal) {
            EXPECT_EQ(fakeUi.lastMessage(), QString::fromUtf8(c.refusal));
            EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));
            EXPECT_TRUE(mainCells().empty());
        } else {
            EXPECT_EQ(mainCells(), c.expected) << allMessages().toStdString();
        }
    }
}

TEST_F(WrongDataImportTest, EachWorkbookGetsItsOwnLayoutAndNumberNamesAreQuestioned) {
    start();
    const auto book = [this](const char* name, const char* csvText) {
        const fs::path csv = userFiles() / (std::string(name) + ".csv");
        std::ofstream(csv, std::ios::binary) << csvText;
        const fs::path xlsx = userFiles() / (std::string(name) + ".xlsx");
        std::string error;
        EXPECT_TRUE(app::CsvToWorkbook(csv.string(), xlsx.string(), ',', '.', error)) << error;
        return xlsx;
    };
    // A title above the block: names from B2, plots from A3.
    importFile(app::TransferFileType::SimpleExcel,
               book("titled", "Survey 2024\n,Acer,Betula\nP1,1,2\nP2,3,4\n"));
    EXPECT_EQ(offeredColumnNames, QStringLiteral("B2"));
    EXPECT_EQ(offeredRowNames, QStringLiteral("A3"));
    Cells cells = mainCells();
    ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
    EXPECT_EQ(cells.at({3, 1}), "Acer");
    EXPECT_EQ(cells.at({5, 0}), "P2");
    EXPECT_EQ(cells.at({5, 2}), "4");

    // The next workbook starts in A1: its own layout, not the last one's.
    importFile(app::TransferFileType::SimpleExcel,
               book("plain", "Plot,Carex,Juncus,Poa\nP1,1,2,3\nP2,4,5,6\n"));
    EXPECT_EQ(offeredColumnNames, QStringLiteral("B1"));
    EXPECT_EQ(offeredRowNames, QStringLiteral("A2"));
    cells = mainCells();
    ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
    EXPECT_EQ(cells.at({0, 0}), "2");
    EXPECT_EQ(cells.at({3, 1}), "Carex");
    EXPECT_EQ(cells.at({3, 3}), "Poa");
    EXPECT_EQ(cells.at({4, 0}), "P1");
    EXPECT_EQ(cells.at({4, 1}), "1");

    // A sheet without a names row: every name would be a number. Declined,
    // the dialog stays and nothing is imported; taken, the names are used.
    closeMain();
    const fs::path numbers = book("numbers", "P1,1,2,3\nP2,4,5,6\n");
    fakeUi.buttonAnswers.push_back(platform::No);
    importFile(app::TransferFileType::SimpleExcel, numbers);
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.messages.front().text.startsWith(
        QStringLiteral("Every column name in row 1 is a number (1, 2, 3)")))
        << fakeUi.messages.front().text.toStdString();
    EXPECT_TRUE(mainCells().empty());
    fakeUi.buttonAnswers.push_back(platform::Yes);
    importFile(app::TransferFileType::SimpleExcel, numbers);
    cells = mainCells();
    ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
    EXPECT_EQ(cells.at({3, 1}), "1");
    EXPECT_EQ(cells.at({4, 0}), "P2");
}

TEST_F(WrongDataImportTest, CsvWithHeaderRowsReadsLikeTheSimpleCsvOnAnyDesktop) {
    struct Case {
        const char* what;
        std::string bytes;
        Cells data; // names and data cells
    };
    const Case cases[] = {
        {"commas, points, an empty cell and many digits",
         "2,Plots\n2,Species\n,Q,Q\n,sp1,sp2\nP1,123456789.123,\nP2,0.1,3\n",
         Cells{{{3, 1}, "sp1"},
               {{3, 2}, "sp2"},
               {{4, 0}, "P1"},
               {{4, 1}, "123456789.123"},
               {{5, 0}, "P2"},
               {{5, 1}, "0.1"},
               {{5, 2}, "3"}}},
        {"semicolons, decimal commas and thousands",
         "2;Plots\r\n2;Species\r\n;Q;Q\r\n;sp1;sp2\r\nP1;1,5;12.000\r\nP2;0,1;3\r\n",
         Cells{{{3, 1}, "sp1"},
               {{3, 2}, "sp2"},
               {{4, 0}, "P1"},
               {{4, 1}, "1.5"},
               {{4, 2}, "12000"},
               {{5, 0}, "P2"},
               {{5, 1}, "0.1"},
               {{5, 2}, "3"}}},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "1,Plots\n1,Species\n,Q\n,S\xC3\xB8rensen\nP1,2.5\n",
         Cells{{{3, 1}, "S\xF8rensen"}, {{4, 0}, "P1"}, {{4, 1}, "2.5"}}},
    };
    start();
    for (const QLocale& locale : {English, German}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " under " + locale.name().toStdString());
            closeMain();
            import(app::TransferFileType::Csv, "header.csv", c.bytes);
            EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << readBytes(work() / "TAVREL.ERR");
            EXPECT_FALSE(fs::exists(work() / DataConvertTransfer::ConversionCopy));
            Cells cells = mainCells();
            ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
            // Only names and data: the header rows are the module's.
            for (auto it = cells.begin(); it != cells.end();)
                it = it->first.first < 3 ? cells.erase(it) : std::next(it);
            EXPECT_EQ(cells, c.data);
        }
    }
}

TEST_F(WrongDataImportTest, ListWithItsDefaultDelimitersReadsDecimalCommasAndRefusesLongRecords) {
    start();
    for (const QLocale& locale : {English, German}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        closeMain();
        import(app::TransferFileType::List, "list.txt",
               "Plot;Species;Cover\nP1;Carex;3,5\nP1;Juncus;12\nP2;Carex;1.234,5\n");
        EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << readBytes(work() / "TAVREL.ERR");
        const Cells cells = mainCells();
        ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
        EXPECT_EQ(cells.at({3, 1}), "Carex");
        EXPECT_EQ(cells.at({3, 2}), "Juncus");
        EXPECT_EQ(cells.at(data(0, 1)), "3.5");
        EXPECT_EQ(cells.at(data(0, 2)), "12");
        EXPECT_EQ(cells.at(data(1, 1)), "1234.5");
        EXPECT_EQ(cells.at(data(1, 2)), "0");

        // A comma list whose value holds a decimal comma: four fields.
        closeMain();
        import(app::TransferFileType::List, "long.txt", "Plot,Species,Cover\nP1,Carex,3\nP2,Carex,3,5\n");
        EXPECT_TRUE(mainCells().empty());
        const std::string error = readBytes(work() / "TAVREL.ERR") + allMessages().toStdString();
        EXPECT_NE(error.find("line 3"), std::string::npos) << error;
        EXPECT_NE(error.find("The record has 4 fields"), std::string::npos) << error;
    }
}

TEST_F(WrongDataImportTest, SimpleCsvLongRowKeepsTheNamesAboveTheirColumnsAndIsListed) {
    start();
    // One row longer than the others is no R header: the names stay with
    // their columns, the short row has a missing value, and the value
    // beyond the last column is listed.
    import(app::TransferFileType::SimpleCsv, "long.csv",
           "Plot,Sp1,Sp2,Sp3\nP1,1,2.5\nP2,3,0.125,7,99\nP3,0,4,1.75\n");
    const Cells expected{{{0, 0}, "3"},   {{0, 1}, "Plots"}, {{1, 0}, "3"},  {{1, 1}, "Species"},
                         {{2, 1}, "Q"},   {{2, 2}, "Q"},     {{2, 3}, "Q"},  {{3, 1}, "Sp1"},
                         {{3, 2}, "Sp2"}, {{3, 3}, "Sp3"},   {{4, 0}, "P1"}, {{4, 1}, "1"},
                         {{4, 2}, "2.5"}, {{5, 0}, "P2"},    {{5, 1}, "3"},  {{5, 2}, "0.125"},
                         {{5, 3}, "7"},   {{6, 0}, "P3"},    {{6, 1}, "0"},  {{6, 2}, "4"},
                         {{6, 3}, "1.75"}};
    EXPECT_EQ(mainCells(), expected) << allMessages().toStdString();
    EXPECT_TRUE(allMessages().contains(
        QStringLiteral("Rows with more values than there are columns (the values beyond the last column "
                       "were not imported):\n   Row 2 (P2) has 4 values for 3 columns")))
        << allMessages().toStdString();
}

TEST_F(WrongDataImportTest, SimpleExcelRefusesAColumnWithoutANameOfItsOwn) {
    start();
    // B1:C1 merged over "Trees": column C's numbers have no name; A3:A4
    // merged over "P2": row 4 has none.
    const fs::path book = userFiles() / "merged_header.xlsx";
    fs::copy_file(fs::path(TAVREL_WORKBOOK_DATA_DIR) / "merged_header.xlsx", book);
    importFile(app::TransferFileType::SimpleExcel, book);
    EXPECT_EQ(fakeUi.lastMessage(),
              QStringLiteral("merged_header.xlsx was not imported.\nLine 1, cell 3: the column has no name, "
                             "but line 2 holds a value in it."))
        << allMessages().toStdString();
    EXPECT_FALSE(allMessages().contains(QStringLiteral("doesn't match"))) << allMessages().toStdString();
    EXPECT_FALSE(modals.contains(QStringLiteral("TExcelSimpleContentsForm")));
    EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));
    EXPECT_TRUE(mainCells().empty());
}

TEST_F(WrongDataImportTest, SimpleExcelSpeaksOfTheSpreadsheetsOwnCellsBelowEmptyRows) {
    start();
    // A title in A1, rows 2 and 3 empty, the block at C4:E7.
    const fs::path book = userFiles() / "block_below_blank_rows.xlsx";
    fs::copy_file(fs::path(TAVREL_WORKBOOK_DATA_DIR) / "block_below_blank_rows.xlsx", book);
    const Cells expected{{{0, 0}, "3"},  {{0, 1}, "Plots"}, {{1, 0}, "2"},     {{1, 1}, "Species"},
                         {{2, 1}, "Q"},  {{2, 2}, "Q"},     {{3, 1}, "Carex"}, {{3, 2}, "Juncus"},
                         {{4, 0}, "P1"}, {{4, 1}, "1"},     {{4, 2}, "2.5"},   {{5, 0}, "P2"},
                         {{5, 1}, "3"},  {{5, 2}, "0.125"}, {{6, 0}, "P3"},    {{6, 1}, "0"},
                         {{6, 2}, "4"}};
    struct Case {
        const char* what;
        QStringList typed; // row names, column names, end
    };
    const Case cases[] = {{"as offered", {}},
                          {"typed as the spreadsheet shows them", {"c5", "d4", "e7"}},
                          {"the end typed on the last plot's row", {"C5", "D4", "E7"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeMain();
        typedCells = c.typed;
        importFile(app::TransferFileType::SimpleExcel, book);
        EXPECT_EQ(offeredRowNames, QStringLiteral("C5"));
        EXPECT_EQ(offeredColumnNames, QStringLiteral("D4"));
        EXPECT_EQ(offeredEnd, QStringLiteral("E7"));
        EXPECT_EQ(mainCells(), expected) << allMessages().toStdString();
    }
    typedCells.clear();
}

TEST_F(WrongDataImportTest, CsvWithHeaderRowsReadsCategoricalWordsAsCategories) {
    start();
    // A "C" column holding words (one in two spellings of case) and a
    // number, beside a "Q" column.
    import(app::TransferFileType::Csv, "habitat.csv",
           "3,Plots\n2,Variables\n,C,Q\n,Habitat,Depth\nP1,wet,0.5\nP2,dry,1.25\nP3,WET,2\nP4,3,\n");
    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << readBytes(work() / "TAVREL.ERR");
    Cells cells = mainCells();
    ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
    EXPECT_EQ(cells.at({2, 1}), "C");
    EXPECT_EQ(cells.at(data(0, 1)), "wet");
    EXPECT_EQ(cells.at(data(1, 1)), "dry");
    EXPECT_EQ(cells.at(data(2, 1)), "wet"); // the form met first
    EXPECT_EQ(cells.at(data(3, 1)), "3");
    EXPECT_EQ(cells.at(data(0, 2)), "0.5");
    EXPECT_EQ(cells.count(data(3, 2)), 0u); // missing
}

TEST_F(WrongDataImportTest, CondensedImportKeepsTheValuesTheFileWrites) {
    start();
    // Values with a point and values with implied decimals (F5.3).
    import(app::TransferFileType::Condensed, "small.cep",
           "Small\n(I5,3(I5,F5.3))\n    1    10.001    20.003    3    7\n    2    1    4\n    0\n"
           "Sp1     Sp2     Sp3\nPlotA   PlotB\n");
    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << readBytes(work() / "TAVREL.ERR");
    const Cells cells = mainCells();
    ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
    EXPECT_EQ(cells.at(data(0, 1)), "0.001");
    EXPECT_EQ(cells.at(data(0, 2)), "0.003");
    EXPECT_EQ(cells.at(data(0, 3)), "0.007");
    EXPECT_EQ(cells.at(data(1, 1)), "0.004");
}

// Under a German desktop Qt hands the desktop's language to the C library
// as well. The preview of the import and the matrix window then still show
// a category by its name and a number with the same digits as under the C
// locale; only the decimal mark follows the desktop.
TEST_F(WrongDataImportTest, CategoriesAndNumbersShowAlikeUnderEveryDesktopLanguage) {
    start();
    struct Case {
        const char* what;
        app::TransferFileType type;
        const char* bytes;
    };
    const Case cases[] = {
        {"comma-separated with header rows", app::TransferFileType::Csv,
         "3,Plots\n2,Variables\n,C,Q\n,Moisture,Cover\nP1,wet,1\nP2,dry,0.125\nP3,wet,100000\n"},
        {"simple comma-separated", app::TransferFileType::SimpleCsv,
         "Plot,Moisture,Cover\nP1,wet,1\nP2,dry,0.125\nP3,wet,100000\n"},
    };
    struct Desktop {
        const char* cLocale;
        QLocale locale;
        const char* point;
    };
    const Desktop desktops[] = {{"C", English, "."}, {"de_DE.UTF-8", German, ","}};
    for (const Desktop& d : desktops) {
        // Debian's locales-all provides de_DE.UTF-8.
        ASSERT_NE(std::setlocale(LC_ALL, d.cLocale), nullptr) << d.cLocale << " is not installed";
        QLocale::setDefault(d.locale);
        const std::map<std::pair<int, int>, QString> expected{
            {{0, 0}, "3"},
            {{1, 0}, "2"},
            {{4, 1}, "wet"},
            {{5, 1}, "dry"},
            {{6, 1}, "wet"},
            {{4, 2}, "1"},
            {{5, 2}, QStringLiteral("0") + QLatin1String(d.point) + QStringLiteral("125")},
            {{6, 2}, "100000"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " under " + d.cLocale);
            closeMain();
            previewTexts.clear();
            import(c.type, "moisture.csv", c.bytes);
            auto* window = dynamic_cast<TMatrixForm*>(
                tavrel::app::Session::current().slotTable().record(app::MainSlot).window);
            ASSERT_NE(window, nullptr) << allMessages().toStdString();
            const std::map<std::pair<int, int>, QString> shown = shownTexts(*window);
            ASSERT_FALSE(previewTexts.empty());
            for (const auto& [cell, text] : expected) {
                const auto at = [&](const std::map<std::pair<int, int>, QString>& texts) {
                    const auto it = texts.find(cell);
                    return it == texts.end() ? QString() : it->second;
                };
                EXPECT_EQ(at(previewTexts).toStdString(), text.toStdString())
                    << "preview, row " << cell.first << ", column " << cell.second;
                EXPECT_EQ(at(shown).toStdString(), text.toStdString())
                    << "window, row " << cell.first << ", column " << cell.second;
            }
            EXPECT_EQ(mainCells().at(data(1, 2)), "0.125"); // the same value stored
        }
    }
}

// A list without a line of field names, read with the box ticked, would
// lose its first record: a number in the value field of that line is
// questioned first. Declined, the box can be unticked and every record is
// read; taken, the line gives the names; a line of names is not questioned.
TEST_F(WrongDataImportTest, ListFirstLineWithANumberAsValueIsQuestionedBeforeItBecomesFieldNames) {
    start();
    const std::string records = "P1\tSp1\t1.5\nP1\tSp2\t2.25\nP2\tSp1\t3.125\nP2\tSp3\t0.5\n";
    const QString question =
        QStringLiteral("The value field of the first line is a number (P1, Sp1, 1.5): that line may be the "
                       "first record of data rather than the field names.\n\nImport with these field names?");

    // Declined, then the box unticked.
    fakeUi.buttonAnswers.push_back(platform::No);
    listFieldNames = false;
    import(app::TransferFileType::List, "plots.txt", records);
    listFieldNames = true;
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text, question);
    EXPECT_EQ(fakeUi.messages.front().kind, platform::MsgKind::Warning);
    EXPECT_EQ(fakeUi.messages.front().buttons, unsigned(platform::Yes | platform::No));
    Cells cells = mainCells();
    ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
    EXPECT_EQ(cells.at({0, 1}), "Plots");
    EXPECT_EQ(cells.at({3, 1}), "Sp1");
    EXPECT_EQ(cells.at({3, 2}), "Sp2");
    EXPECT_EQ(cells.at({3, 3}), "Sp3");
    EXPECT_EQ(cells.at(data(0, 0)), "P1");
    EXPECT_EQ(cells.at(data(0, 1)), "1.5");
    EXPECT_EQ(cells.at(data(0, 2)), "2.25");
    EXPECT_EQ(cells.at(data(1, 1)), "3.125");
    EXPECT_EQ(cells.at(data(1, 3)), "0.5");

    // Taken: the user knows the file.
    closeMain();
    fakeUi.buttonAnswers.push_back(platform::Yes);
    import(app::TransferFileType::List, "plots.txt", records);
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text, question);
    cells = mainCells();
    ASSERT_FALSE(cells.empty()) << allMessages().toStdString();
    EXPECT_EQ(cells.at({0, 1}), "P1");
    EXPECT_EQ(cells.at({1, 1}), "Sp1");

    struct Case {
        const char* what;
        std::string firstLine;
        const char* listed; // in the question; nullptr: no question
    };
    const Case cases[] = {
        {"a decimal comma between semicolons", "P1;Sp1;1,5\n", "P1, Sp1, 1,5"},
        {"blanks between the fields", "P1  Sp1 2\n", "P1, Sp1, 2"},
        {"quoted names", "\"P1\",\"Sp1\",0.5\n", "P1, Sp1, 0.5"},
        {"field names", "Plot\tSpecies\tCover\n", nullptr},
        {"a name in the value field", "P1\tSp1\tpresent\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeMain();
        fakeUi.buttonAnswers.push_back(platform::No); // a question declined ends the import
        import(app::TransferFileType::List, "first.txt", c.firstLine + "P3\tSp1\t7\n");
        if (c.listed) {
            ASSERT_EQ(fakeUi.messages.size(), 1) << allMessages().toStdString();
            EXPECT_TRUE(fakeUi.messages.front().text.startsWith(
                QStringLiteral("The value field of the first line is a number (%1): ").arg(c.listed)))
                << fakeUi.messages.front().text.toStdString();
            EXPECT_TRUE(mainCells().empty());
        } else {
            EXPECT_TRUE(fakeUi.messages.isEmpty()) << allMessages().toStdString();
            fakeUi.buttonAnswers.clear();
            EXPECT_FALSE(mainCells().empty()) << allMessages().toStdString();
        }
    }
}

// A simple comma-separated file with a cell that is not a number imported
// as the second matrix: the matrix is held, unsaved, in the work folder, and
// the errors window the import opens, the matrix window and the status bar
// name the file the user chose, not the work file.
TEST_F(WrongDataImportTest, AnImportedMatrixWithErrorsIsNamedByTheFileTheUserChose) {
    start();
    QStringList errorsCaptions, errorsFiles, errorsTexts;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* errors = qobject_cast<TMatrixErrorForm*>(&dialog)) {
            errorsCaptions << errors->windowTitle();
            errorsFiles << ControlOf<QLabel>(*errors, "TheFile")->text();
            const QAbstractItemModel* list = ControlOf<QListView>(*errors, "MatrixErrorMemo")->model();
            QString text;
            for (int r = 0; r < list->rowCount(); ++r)
                text += list->data(list->index(r, 0)).toString() + QStringLiteral("\n");
            errorsTexts << text;
            errors->reject();
            return errors->result();
        }
        return answer(dialog);
    };
    const std::string bytes = "Plot,pH,Depth\nP1,5.5,3\nP2,acid,4\n";
    const fs::path file = userFiles() / "bad_env.csv";
    std::ofstream(file, std::ios::binary) << bytes;
    fileType = app::TransferFileType::SimpleCsv;
    fakeUi.fileAnswers.push_back(qs(file));
    form->UpdateMenus();
    form->action(QStringLiteral("ImportSecond"))->trigger();
    settle();
    const app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
    ASSERT_NE(second.window, nullptr) << allMessages().toStdString();
    // The matrix itself is the unsaved work copy.
    EXPECT_EQ(second.path, (work() / "WORK2.QEL").string());
    EXPECT_TRUE(second.modified);
    // The import opened the errors window, which names the chosen file.
    ASSERT_EQ(errorsFiles.size(), 1) << modals.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(errorsFiles.front(), QStringLiteral("bad_env.csv"));
    EXPECT_EQ(errorsCaptions.front(), QStringLiteral("Second Matrix Errors"));
    EXPECT_TRUE(errorsTexts.front().contains(QStringLiteral("acid"))) << errorsTexts.front().toStdString();
    EXPECT_FALSE(errorsTexts.front().contains(QStringLiteral("WORK2"))) << errorsTexts.front().toStdString();
    EXPECT_EQ(dynamic_cast<QWidget*>(second.window)->windowTitle(), QStringLiteral("Second - bad_env.csv"));
    EXPECT_TRUE(form->panel(app::SecondSlot)->text().endsWith(QStringLiteral("bad_env.csv")))
        << form->panel(app::SecondSlot)->text().toStdString();
    EXPECT_FALSE(form->panel(app::SecondSlot)->text().contains(QStringLiteral("WORK2")));
    // Opened again from the Edit menu, the errors window names it too.
    form->UpdateMenus();
    QAction* repair = form->action(QStringLiteral("RepairSecond"));
    ASSERT_NE(repair, nullptr);
    ASSERT_TRUE(repair->isEnabled());
    repair->trigger();
    settle();
    ASSERT_EQ(errorsFiles.size(), 2);
    EXPECT_EQ(errorsFiles.back(), QStringLiteral("bad_env.csv"));
    EXPECT_EQ(readBytes(file), bytes);
}

// A simple comma-separated file with a word under a quantitative column
// imported as the second matrix: the errors window the import opens names
// the cell as the matrix window, Go To Cell and the name lists call it
// (four header rows, blank lines dropped, columns left out), not where the
// user's file holds it, and so does the import's report in the result
// window. Saved as a matrix file, the matrix keeps those names.
TEST_F(WrongDataImportTest, TheImportsErrorsNameTheCellsAsTheMatrixWindowShowsThem) {
    start();
    QStringList errorsTexts;
    QString leftOut; // the variable the user leaves out of the import
    modalAnswer = [&](QDialog& dialog) {
        if (auto* errors = qobject_cast<TMatrixErrorForm*>(&dialog)) {
            const QAbstractItemModel* list = ControlOf<QListView>(*errors, "MatrixErrorMemo")->model();
            QString text;
            for (int r = 0; r < list->rowCount(); ++r)
                text += list->data(list->index(r, 0)).toString() + QStringLiteral("\n");
            errorsTexts << text;
            errors->reject();
            return errors->result();
        }
        if (auto* contents = dynamic_cast<TExcelSimpleContentsForm*>(&dialog);
            contents && !leftOut.isEmpty()) {
            // A click on the variable's Include cell leaves it out.
            auto* grid = ControlOf<QTableWidget>(*contents, "VariablesStringGrid");
            contents->resize(900, 400);
            contents->show();
            QApplication::processEvents();
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->item(2, c)->text() != leftOut)
                    continue;
                grid->scrollToItem(grid->item(0, c));
                const QPoint at = grid->visualItemRect(grid->item(0, c)).center();
                QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(grid->viewport(), &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(grid->viewport(), &release);
            }
            EXPECT_EQ(contents->chosen().size(), 2u) << "the click left no variable out";
            contents->accept();
            return contents->result();
        }
        return answer(dialog);
    };
    // The error line of the word: row and column names, type, cell, value.
    const auto line = [](const char* row, const char* column, const char* cell) {
        return QString::fromLatin1(row).leftJustified(12) + QString::fromLatin1(column).leftJustified(13) +
               QStringLiteral("Q").leftJustified(7) + QString::fromLatin1(cell).leftJustified(9) +
               QStringLiteral("\"acid\"").leftJustified(21) + QStringLiteral("Expecting number");
    };
    struct Case {
        const char* what;
        const char* bytes;
        const char* leftOut;
        const char* file;   // in the user's file
        const char* matrix; // in the matrix window
    };
    const Case cases[] = {
        {"every variable, no blank line",
         "SU,Depth,Slope,pH\nSU01,1,2,5.5\nSU02,1,2,6\nSU03,2,2,6.5\nSU04,2,3,7\nSU05,3,3,acid\n", "", "D6",
         "D9"},
        {"blank lines, a row of separators and a variable left out",
         "SU,Depth,Note,pH\n\nSU01,1,x,5.5\n,,,\n\n\nSU02,2,y,acid\nSU03,3,z,7\n", "Note", "D7", "C6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errorsTexts.clear();
        leftOut = QString::fromLatin1(c.leftOut);
        const fs::path file = userFiles() / "envacid.csv";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        fileType = app::TransferFileType::SimpleCsv;
        fakeUi.fileAnswers.push_back(qs(file));
        form->UpdateMenus();
        form->action(QStringLiteral("ImportSecond"))->trigger();
        settle();
        const app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
        ASSERT_NE(second.window, nullptr) << allMessages().toStdString();
        ASSERT_EQ(errorsTexts.size(), 1) << modals.join(QStringLiteral(", ")).toStdString();
        const char* row = c.leftOut[0] ? "SU02" : "SU05";
        EXPECT_TRUE(errorsTexts.front().contains(line(row, "pH", c.matrix)))
            << errorsTexts.front().toStdString();
        EXPECT_FALSE(errorsTexts.front().contains(line(row, "pH", c.file)));
        // The import's report lists the cell as the errors window does.
        const QString report = QString::fromLatin1(readBytes(work() / "RESULT.TXT"));
        EXPECT_TRUE(report.contains(line(row, "pH", c.matrix))) << report.toStdString();
        // Opened again from the Edit menu while the matrix is still the
        // import: the same cell.
        form->UpdateMenus();
        form->action(QStringLiteral("RepairSecond"))->trigger();
        settle();
        ASSERT_EQ(errorsTexts.size(), 2);
        EXPECT_TRUE(errorsTexts.back().contains(line(row, "pH", c.matrix)))
            << errorsTexts.back().toStdString();
        EXPECT_EQ(readBytes(file), c.bytes);
    }
    // Saved as a matrix file: the same cell.
    const fs::path saved = userFiles() / "envacid.qel";
    fakeUi.fileAnswers.push_back(qs(saved));
    form->UpdateMenus();
    QAction* saveAs = form->action(QStringLiteral("SaveAsSecond"));
    ASSERT_NE(saveAs, nullptr);
    saveAs->trigger();
    settle();
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).path, saved.string())
        << allMessages().toStdString();
    form->UpdateMenus();
    form->action(QStringLiteral("RepairSecond"))->trigger();
    settle();
    ASSERT_EQ(errorsTexts.size(), 3);
    EXPECT_TRUE(errorsTexts.back().contains(line("SU02", "pH", "C6"))) << errorsTexts.back().toStdString();

    // A spreadsheet's block below a title and an empty row, one column in:
    // the cell as the matrix window shows it, not the spreadsheet's D5.
    const fs::path csv = userFiles() / "envacid_sheet.csv";
    const fs::path book = userFiles() / "envacid.xlsx";
    std::ofstream(csv, std::ios::binary) << ",Field data\n\n,SU,Depth,pH\n,SU01,1,5.5\n,SU02,2,acid\n";
    std::string error;
    ASSERT_TRUE(app::CsvToWorkbook(csv.string(), book.string(), ',', '.', error)) << error;
    leftOut.clear();
    fileType = app::TransferFileType::SimpleExcel;
    fakeUi.fileAnswers.push_back(qs(book));
    form->UpdateMenus();
    form->action(QStringLiteral("ImportSecond"))->trigger();
    settle();
    ASSERT_EQ(offeredColumnNames, QStringLiteral("C3")) << "the block is not where the test put it";
    ASSERT_EQ(errorsTexts.size(), 4) << modals.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(errorsTexts.back().contains(line("SU02", "pH", "C6"))) << errorsTexts.back().toStdString();
    EXPECT_FALSE(errorsTexts.back().contains(line("SU02", "pH", "D5")));
}

// A comma-separated file and a workbook whose pH of plot P2 is no number the
// calculations can hold: NaN and the infinities (which a file can only hold
// as words) and 1e300 (a number beyond the calculations' range). Each
// import opens the errors window naming the plot, the column and the cause,
// as opening a matrix file with such a cell does.
TEST_F(WrongDataImportTest, ValuesNoCalculationHoldsAreListedByRowAndColumnOnImport) {
    start();
    QString listed;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* errors = qobject_cast<TMatrixErrorForm*>(&dialog)) {
            const QAbstractItemModel* list = ControlOf<QListView>(*errors, "MatrixErrorMemo")->model();
            for (int r = 0; r < list->rowCount(); ++r)
                listed += list->data(list->index(r, 0)).toString() + QStringLiteral("\n");
            errors->reject();
            return errors->result();
        }
        return answer(dialog);
    };
    struct Case {
        const char* value;
        const char* cause;
    };
    const Case cases[] = {
        {"NaN", "Expecting number"},
        {"inf", "Expecting number"},
        {"-Infinity", "Expecting number"},
        {"1e300", "Beyond the range of the calculations"},
        {"-1e300", "Beyond the range of the calculations"},
    };
    for (const Case& c : cases) {
        const std::string csvText = std::string("Plot,pH,Depth\nP1,5.5,3\nP2,") + c.value + ",4\nP3,6,2\n";
        const fs::path csv = userFiles() / "values.csv";
        std::ofstream(csv, std::ios::binary | std::ios::trunc) << csvText;
        const fs::path xlsx = userFiles() / "values.xlsx";
        fs::remove(xlsx);
        std::string error;
        ASSERT_TRUE(app::CsvToWorkbook(csv.string(), xlsx.string(), ',', '.', error)) << error;
        for (const auto& [type, file] : {std::pair{app::TransferFileType::SimpleCsv, csv},
                                         std::pair{app::TransferFileType::SimpleExcel, xlsx}}) {
            SCOPED_TRACE(std::string(c.value) + " " + file.filename().string());
            closeMain();
            listed.clear();
            importFile(type, file);
            const QStringList lines = listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // The heading and the one cell.
            ASSERT_EQ(lines.size(), 2) << listed.toStdString() << allMessages().toStdString();
            EXPECT_TRUE(lines[1].startsWith(QStringLiteral("P2").leftJustified(12) +
                                            QStringLiteral("pH").leftJustified(13) +
                                            QStringLiteral("Q").leftJustified(7)))
                << lines[1].toStdString();
            EXPECT_TRUE(lines[1].endsWith(QString::fromLatin1(c.cause))) << lines[1].toStdString();
        }
    }
}
