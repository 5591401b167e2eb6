// Transfers through dataconvert7 and listdigest7 from the real main window
// (constructed and shown as the program starts), with the libraries copied
// into the started program's folder: the user answers the file dialogs and
// the format's settings dialogs, the module runs, and the imported matrix
// is taken into the slot.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "FakeGauge.h"
#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "calc/MatrixReader.h"
#include "main/transfer/DataConvertTransfer.h"
#include "main/transfer/TFileTypeForm.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TCompactDataTypeForm.h"
#include <QCheckBox>
#include "main/project/TModifiedForm.h"
#include "main/transfer/TCSVSimpleFormatForm.h"
#include "main/transfer/TTreeDataForm.h"
#include "modify/TDeleteSForm.h"
#include "main/core/ImportedSourceFiles.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "tavrel/QelFormat.h"
#include "tavrel/Cp1252.h"

#include "TempDir.h"

#include "main/runner/TAskUseTempForm.h"

#include "workbook/core/SheetGrid.h"
#include "workbook/core/WorkbookReader.h"
#include "calc/CategoryRecords.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <string>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

void writeNumbers(const fs::path& file, const std::vector<std::string>& rowNames,
                  const std::vector<std::string>& columnNames, const std::vector<std::vector<double>>& rows) {
    app::QelMemoryMatrix m(static_cast<int>(rows.size()), static_cast<int>(columnNames.size()));
    m.rowEntity = "Plot";
    m.columnEntity = "Species";
    for (std::size_t c = 0; c < columnNames.size(); ++c)
        m.columnNames[c] = columnNames[c];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        m.rowNames[r] = rowNames[r];
        for (std::size_t c = 0; c < columnNames.size(); ++c)
            m.at(static_cast<std::int64_t>(r), static_cast<std::int64_t>(c)).setNumber(rows[r][c]);
    }
    QuietProgress progress;
    ASSERT_TRUE(app::QelMatrixWriter::write(file, m, progress).ok());
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

class DataConvertTransferTest : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"dataconvert7.so", "listdigest7.so", "datamodify7.so"});
        // Settings dialogs and the offer of the imported matrix are accepted.
        modalAnswer = [](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        };
        // The runner's offer of the imported matrix is a window of its own:
        // the user takes it with OK.
        offerTaker = std::make_unique<QTimer>();
        QObject::connect(offerTaker.get(), &QTimer::timeout, [] {
            if (auto* offer = qobject_cast<TAskUseTempForm*>(QApplication::activeModalWidget()))
                offer->done(1);
        });
        offerTaker->start(20);
    }
    void TearDown() override {
        offerTaker.reset();
        QLocale::setDefault(QLocale::c());
        app::ImportedSourceFiles() = {};
        MainFormFixture::TearDown();
    }
    void open(int slot, const fs::path& file) {
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }
    calc::CalcMatrix slotMatrix(int slot) {
        calc::CalcMatrix m;
        EXPECT_EQ(
            calc::READMATRIX(tavrel::app::Session::current().slotTable().record(slot).path, 1, 1, 0, 0, 0, m),
            0);
        return m;
    }
    // Answers the file-type dialog with the type `type` points to, lets the
    // last transfer's report go, and accepts every other dialog after
    // `fill` has set it.
    void answerTransfers(const app::TransferFileType* type, std::function<void(QDialog&)> fill = {}) {
        modalAnswer = [type, fill](QDialog& dialog) {
            if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog))
                types->setFileType(*type);
            if (dynamic_cast<TModifiedForm*>(&dialog))
                return 7;
            if (fill)
                fill(dialog);
            dialog.accept();
            return dialog.result();
        };
    }
    // Triggers the main-menu command `name` as a click would.
    void trigger(const char* name) { triggerMenu(*form, name); }
    std::unique_ptr<QTimer> offerTaker;
    bool errorFileExists() const { return fs::exists(work() / "TAVREL.ERR"); }
    std::string bytes(const fs::path& p) const { return testsupport::readFileBytes(p); }
};

// A German spreadsheet's CSV (";" between fields, "," decimals) imported
// under de_DE: the module reads a converted copy, the user's file keeps
// every byte, no copy is left, and the slot holds the matrix.
TEST_F(DataConvertTransferTest, CsvImportUnderGermanLocaleLeavesTheUsersFileUntouched) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const fs::path csv = userFiles() / "Aufnahme.csv";
    const std::string original = "2;Plot;\r\n2;Species;\r\n;Q;Q\r\n;-5;+sp\r\nA1;1,5;0\r\nA2;0;2,25\r\n";
    testsupport::writeFileBytes(csv, original);
    start();
    fakeUi.fileAnswers.push_back(QString::fromStdString(csv.string()));
    ASSERT_TRUE(DataConvertTransfer::Run(*form, app::MainSlot, app::TransferFileType::Csv, true));
    settle();

    EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    EXPECT_EQ(bytes(csv), original);
    EXPECT_FALSE(fs::exists(work() / DataConvertTransfer::ConversionCopy));
    EXPECT_EQ(tavrel::app::Session::current().options().ImportName, csv.string());
    EXPECT_EQ(app::ImportedSourceFiles()[0], csv.string());
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    const calc::CalcMatrix m = slotMatrix(app::MainSlot);
    ASSERT_EQ(m.nent, 2);
    ASSERT_EQ(m.natt, 2);
    EXPECT_EQ(trim(m.colNames[0]), "-5");
    EXPECT_EQ(trim(m.colNames[1]), "+sp");
    EXPECT_EQ(m.at(0, 0), 1.5f);
    EXPECT_EQ(m.at(1, 1), 2.25f);

    // Save As then proposes the imported file's name, once.
    EXPECT_EQ(app::TakeProposedSaveName(app::MainSlot, "fallback"), (userFiles() / "Aufnahme.qel").string());
    EXPECT_EQ(app::TakeProposedSaveName(app::MainSlot, "fallback"), "fallback");
}

// The export of the same matrix under de_DE is converted to the locale's
// separators after the run; the file read back through the import gives
// the values again.
TEST_F(DataConvertTransferTest, CsvExportUnderGermanLocaleIsWrittenInTheLocalesSeparators) {
    const fs::path matrix = userFiles() / "Plots.qel";
    writeNumbers(matrix, {"-5", "+sp"}, {"ACRU", "B,e"}, {{1.5, 0}, {0, 2.25}});
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    start();
    open(app::MainSlot, matrix);
    const fs::path out = userFiles() / "Plots.csv";
    fakeUi.fileAnswers.push_back(QString::fromStdString(out.string()));
    ASSERT_TRUE(DataConvertTransfer::Run(*form, app::MainSlot, app::TransferFileType::Csv, false));
    settle();
    EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    const std::string text = bytes(out);
    EXPECT_NE(text.find("-5;1,5;0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("+sp;0;2,25\r\n"), std::string::npos) << text;
}

// A compact import of a tree list shows its three dialogs in order and runs
// listdigest7; a quantitative one shows only the first.
TEST_F(DataConvertTransferTest, TreeListDialogsComeInOrder) {
    const fs::path data = userFiles() / "trees.txt";
    const fs::path species = userFiles() / "species.txt";
    testsupport::writeFileBytes(data, "P1\r\n1 20 2 30 /\r\nP2\r\n2 12 /\r\n");
    testsupport::writeFileBytes(species, "1 ACRU Acer rubrum\r\n2 PIST Pinus strobus\r\n");
    start();
    app::OptionValues& ov = tavrel::app::Session::current().options();
    ov.ImportOptions.ImportDataType = 0;
    ov.ImportOptions.ImportRowName = "Plot";
    ov.ImportOptions.ImportColName = "Species";
    ov.TreeDataOptions.QuadratSize = "0.04";
    shownModals.clear();
    fakeUi.fileAnswers = {QString::fromStdString(data.string()), QString::fromStdString(species.string())};
    ASSERT_TRUE(DataConvertTransfer::Run(*form, app::MainSlot, app::TransferFileType::Compact, true));
    settle();
    ASSERT_GE(shownModals.size(), 3);
    EXPECT_EQ(shownModals.mid(0, 3),
              (QStringList{"Compact Format Setup", "Tree Data", "Main Matrix Tree Data"}));
    EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_EQ(slotMatrix(app::MainSlot).natt, 2);

    ov.ImportOptions.ImportDataType = 1;
    testsupport::writeFileBytes(data, "P1\r\n1 20 2 30 /\r\n");
    shownModals.clear();
    fakeUi.fileAnswers = {QString::fromStdString(data.string()), QString::fromStdString(species.string())};
    ASSERT_TRUE(DataConvertTransfer::Run(*form, app::MainSlot, app::TransferFileType::Compact, true));
    settle();
    ASSERT_FALSE(shownModals.isEmpty());
    EXPECT_EQ(shownModals.front(), "Compact Format Setup");
    EXPECT_FALSE(shownModals.contains("Tree Data"));
}

TEST_F(DataConvertTransferTest, ImportFileAndSpeciesFileCanNotBeTheSame) {
    const fs::path data = userFiles() / "both.txt";
    testsupport::writeFileBytes(data, "P1\r\n1 2 /\r\n");
    start();
    shownModals.clear();
    fakeUi.messages.clear();
    fakeUi.fileAnswers = {QString::fromStdString(data.string()), QString::fromStdString(data.string())};
    EXPECT_FALSE(DataConvertTransfer::Run(*form, app::MainSlot, app::TransferFileType::Compact, true));
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Import file and species file can not be the same\n\n") +
                                        QString::fromStdString(data.string()));
    EXPECT_TRUE(shownModals.isEmpty());
}

// Condensed export of a matrix with a 9-character row name stops at the
// name check before the save dialog; with 8 characters the file is written
// and reads back through the import into the second slot.
TEST_F(DataConvertTransferTest, CondensedExportChecksNameLengthsFirstAndRoundTrips) {
    const fs::path longNames = userFiles() / "Long.qel";
    writeNumbers(longNames, {"NineChars", "B"}, {"S1", "S2"}, {{1, 0}, {0, 2}});
    start();
    open(app::MainSlot, longNames);
    fakeUi.fileCaptions.clear();
    modalAnswer = [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
    fakeUi.buttonAnswers = {platform::No, platform::Cancel};
    EXPECT_FALSE(DataConvertTransfer::Run(*form, app::MainSlot, app::TransferFileType::Condensed, false));
    EXPECT_TRUE(fakeUi.fileCaptions.isEmpty());

    const fs::path shortNames = userFiles() / "Short.qel";
    writeNumbers(shortNames, {"-5", "+sp"}, {"EightChr", "S2"}, {{1.25, 0}, {0, 2}});
    // The first export's report may go unsaved.
    modalAnswer = [](QDialog& dialog) {
        if (dialog.windowTitle() == QStringLiteral("Results File Not Saved")) {
            dialog.done(7);
            return 7;
        }
        dialog.accept();
        return dialog.result();
    };
    form->CloseAClick(app::MainSlot);
    settle();
    open(app::MainSlot, shortNames);
    const fs::path out = userFiles() / "deco.txt";
    fakeUi.fileAnswers = {QString::fromStdString(out.string())};
    ASSERT_TRUE(DataConvertTransfer::Run(*form, app::MainSlot, app::TransferFileType::Condensed, false));
    settle();
    ASSERT_TRUE(fs::exists(out)) << bytes(work() / "TAVREL.ERR");

    fakeUi.fileAnswers = {QString::fromStdString(out.string())};
    ASSERT_TRUE(DataConvertTransfer::Run(*form, app::SecondSlot, app::TransferFileType::Condensed, true));
    settle();
    std::string listing;
    for (const auto& e : fs::directory_iterator(work()))
        listing += e.path().filename().string() + " ";
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr)
        << listing << bytes(work() / "TMPERR.TXT") << shownModals.join("|").toStdString() << "|"
        << fakeUi.lastMessage().toStdString();
    const calc::CalcMatrix m = slotMatrix(app::SecondSlot);
    ASSERT_EQ(m.nent, 2);
    EXPECT_EQ(trim(m.rowNames[0]), "-5");
    EXPECT_EQ(trim(m.colNames[0]), "EightChr");
    EXPECT_EQ(m.at(0, 0), 1.25f);
}

} // namespace

// From the menus as a user goes: File > Export > Main Matrix as a CSV file
// with header rows, then File > Import > Second Matrix of that file, both
// through the conversion module: the second slot holds the same matrix.
TEST_F(DataConvertTransferTest, CsvExportAndImportThroughTheFileMenus) {
    const fs::path matrix = userFiles() / "Plots.qel";
    writeNumbers(matrix, {"-5", "+sp", "P, 3"}, {"ACRU", "Q\"x"}, {{1.5, 0}, {0, 2.25}, {7, 12345.5}});
    start();
    open(app::MainSlot, matrix);
    int fileType = 4;
    modalAnswer = [&fileType](QDialog& dialog) {
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog))
            types->setFileType(app::FileTypeOfStored(fileType));
        if (dynamic_cast<TModifiedForm*>(&dialog))
            return 7; // the last transfer's report need not be kept
        dialog.accept();
        return dialog.result();
    };
    const fs::path csv = userFiles() / "Plots.csv";
    fakeUi.fileAnswers.push_back(QString::fromStdString(csv.string()));
    trigger("ExportMain");
    EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    ASSERT_TRUE(fs::exists(csv));
    EXPECT_NE(bytes(csv).find("\"P, 3\",7,12345.5\r\n"), std::string::npos) << bytes(csv);

    fakeUi.fileAnswers.push_back(QString::fromStdString(csv.string()));
    trigger("ImportSecond");
    EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr)
        << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(app::ImportedSourceFiles()[1], csv.string());
    const calc::CalcMatrix back = slotMatrix(app::SecondSlot);
    ASSERT_EQ(back.nent, 3);
    ASSERT_EQ(back.natt, 2);
    EXPECT_EQ(trim(back.rowNames[2]), "P, 3");
    EXPECT_EQ(trim(back.colNames[1]), "Q\"x");
    EXPECT_EQ(back.at(0, 0), 1.5f);
    EXPECT_EQ(back.at(1, 1), 2.25f);
    EXPECT_EQ(back.at(2, 1), 12345.5f);
}

// File > Export of a matrix with a categorical column as comma-separated
// values, simple or with the header rows, writes each category's name, as
// the workbook exports do, so that spreadsheets and R read the categories
// back and an import of the file has them again; a code without a name
// stays a number.
TEST_F(DataConvertTransferTest, CsvExportsFromTheFileMenuWriteCategoryNames) {
    std::string qelBytes;
    namespace qel = tavrel::qel;
    qel::appendBof(qelBytes);
    qel::appendNumber(qelBytes, 0, 0, 4);
    qel::appendLabel(qelBytes, 1, 0, "Plots");
    qel::appendNumber(qelBytes, 0, 1, 2);
    qel::appendLabel(qelBytes, 1, 1, "Variables");
    qel::appendLabel(qelBytes, 1, 2, "C");
    qel::appendLabel(qelBytes, 2, 2, "Q");
    qel::appendLabel(qelBytes, 1, 3, "Grazing");
    qel::appendLabel(qelBytes, 2, 3, "Elevation");
    const double grazing[4] = {1, 2, 1, 3};
    const double elevation[4] = {120.5, 80, 95, 0.25};
    for (std::uint32_t r = 0; r < 4; ++r) {
        qel::appendLabel(qelBytes, 0, r + 4, "P" + std::to_string(r + 1));
        qel::appendNumber(qelBytes, 1, r + 4, grazing[r]);
        qel::appendNumber(qelBytes, 2, r + 4, elevation[r]);
    }
    qel::appendCategory(qelBytes, 1, 1, "Ungrazed");
    qel::appendCategory(qelBytes, 1, 2, "Grazed");
    qel::appendEof(qelBytes);
    const fs::path matrix = userFiles() / "Grazing.qel";
    testsupport::writeFileBytes(matrix, qelBytes);

    struct Case {
        const char* what;
        int slot;
        const char* command;
        app::TransferFileType type;
        const char* text;
    };
    const char* const named = ",Grazing,Elevation\r\nP1,Ungrazed,120.5\r\nP2,Grazed,80\r\nP3,Ungrazed,95\r\n"
                              "P4,3,0.25\r\n";
    const Case cases[] = {
        {"main matrix, simple", app::MainSlot, "ExportMain", app::TransferFileType::SimpleCsv, named},
        {"traits matrix, simple", app::TraitsSlot, "ExportTraits", app::TransferFileType::SimpleCsv, named},
        {"main matrix, with header rows", app::MainSlot, "ExportMain", app::TransferFileType::Csv,
         "4,Plots,\r\n2,Variables,\r\n,C,Q\r\n,Grazing,Elevation\r\nP1,Ungrazed,120.5\r\nP2,Grazed,80\r\n"
         "P3,Ungrazed,95\r\nP4,3,0.25\r\n"},
    };
    start();
    app::TransferFileType fileType = app::TransferFileType::SimpleCsv;
    answerTransfers(&fileType);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!tavrel::app::Session::current().slotTable().record(c.slot).window)
            open(c.slot, matrix);
        fileType = c.type;
        const fs::path csv = userFiles() / "Grazing.csv";
        fs::remove(csv);
        fakeUi.fileAnswers.push_back(QString::fromStdString(csv.string()));
        trigger(c.command);
        EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
        EXPECT_EQ(bytes(csv), c.text);
    }
    // The file with header rows imported again: Grazing holds the names.
    const fs::path csv = userFiles() / "Grazing.csv";
    fileType = app::TransferFileType::Csv;
    fakeUi.fileAnswers.push_back(QString::fromStdString(csv.string()));
    form->UpdateMenus();
    form->action(QStringLiteral("ImportSecond"))->trigger();
    settle();
    EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr)
        << fakeUi.lastMessage().toStdString();
    const std::string back = tavrel::app::Session::current().slotTable().record(app::SecondSlot).path;
    const calc::CategoryNames names = calc::READCATEGORIES(back, 2);
    ASSERT_EQ(names.count(0), 1u);
    EXPECT_EQ(names.at(0), (std::vector<std::string>{"Ungrazed", "Grazed", "3"}));
}

// The table of values that single precision cannot hold, as a
// matrix file holds them (doubles), exported from the File menu in every
// kind that can carry the digits: each value reads back from the file
// exactly as the matrix holds it.
TEST_F(DataConvertTransferTest, ExportsWriteEachValueAsTheMatrixHoldsIt) {
    const std::vector<std::vector<double>> values{{0.1234567890123, 16777217, 123456789.123},
                                                  {0.3333333333333333, 9007199254740992, 0.30000000000000004},
                                                  {99999.99999, 1.0000001, 5123456.78}};
    const fs::path matrix = userFiles() / "Exact.qel";
    writeNumbers(matrix, {"P1", "P2", "P3"}, {"Sp1", "Sp2", "Sp3"}, values);
    const char* const simpleLines = ",Sp1,Sp2,Sp3\r\nP1,0.1234567890123,16777217,123456789.123\r\n"
                                    "P2,0.3333333333333333,9007199254740992,0.30000000000000004\r\n"
                                    "P3,99999.99999,1.0000001,5123456.78\r\n";
    struct Case {
        const char* what;
        app::TransferFileType type;
        const char* file;
        std::string text; // the whole file where it is plain text
    };
    const Case cases[] = {
        {"simple CSV", app::TransferFileType::SimpleCsv, "Exact.csv", simpleLines},
        {"CSV with header rows", app::TransferFileType::Csv, "ExactHeader.csv",
         std::string("3,Plot,,\r\n3,Species,,\r\n,Q,Q,Q\r\n") + simpleLines},
        {"list, real numbers", app::TransferFileType::List, "Exact.txt",
         "Plot,Species,Value\r\nP1,Sp1,0.1234567890123\r\nP1,Sp2,16777217\r\nP1,Sp3,123456789.123\r\n"
         "P2,Sp1,0.3333333333333333\r\nP2,Sp2,9007199254740992\r\nP2,Sp3,0.30000000000000004\r\n"
         "P3,Sp1,99999.99999\r\nP3,Sp2,1.0000001\r\nP3,Sp3,5123456.78\r\n"},
        {"workbook with header rows", app::TransferFileType::Excel, "Exact.xlsx", ""},
        {"simple workbook", app::TransferFileType::SimpleExcel, "ExactSimple.xlsx", ""},
    };
    start();
    open(app::MainSlot, matrix);
    app::TransferFileType fileType = app::TransferFileType::SimpleCsv;
    answerTransfers(&fileType, [](QDialog& dialog) {
        if (dialog.objectName() == QStringLiteral("TExportDatabaseForm")) {
            dialog.findChild<QCheckBox*>(QStringLiteral("QuotedStringsCheckBox"))->setChecked(false);
            dialog.findChild<QButtonGroup*>(QStringLiteral("Numbers"))->buttons().at(1)->click();   // real
            dialog.findChild<QButtonGroup*>(QStringLiteral("Delimiter"))->buttons().at(1)->click(); // comma
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fileType = c.type;
        const fs::path out = userFiles() / c.file;
        fakeUi.fileAnswers.push_back(QString::fromStdString(out.string()));
        form->UpdateMenus();
        form->action(QStringLiteral("ExportMain"))->trigger();
        settle();
        EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
        ASSERT_TRUE(fs::exists(out)) << fakeUi.lastMessage().toStdString();
        // Every number the file holds, as its readers take it.
        std::vector<double> read;
        if (c.text.empty()) {
            app::WorkbookReader workbook;
            ASSERT_TRUE(workbook.open(out.string())) << workbook.error();
            app::SheetGrid grid;
            ASSERT_TRUE(workbook.readSheet(0, grid));
            for (std::int64_t r = 0; r <= grid.lastRow(); ++r)
                for (std::int64_t k = 0; k <= grid.lastColumn(); ++k) {
                    const std::string_view t = grid.text(r, k);
                    double v = 0;
                    if (!t.empty() &&
                        std::from_chars(t.data(), t.data() + t.size(), v).ptr == t.data() + t.size())
                        read.push_back(v);
                }
        } else {
            const std::string text = bytes(out);
            EXPECT_EQ(text, c.text);
            std::size_t from = 0;
            while (from < text.size()) {
                const std::size_t to = std::min(text.find_first_of(",\r\n", from), text.size());
                double v = 0;
                if (to > from &&
                    std::from_chars(text.data() + from, text.data() + to, v).ptr == text.data() + to)
                    read.push_back(v);
                from = to + 1;
            }
        }
        for (const auto& row : values)
            for (double v : row) {
                // The workbook library writes 16 significant digits
                // ("%.16G"): 0.30000000000000004, which needs 17, comes
                // back as 0.3.
                double want = v;
                if (c.text.empty()) {
                    char sixteen[40];
                    std::snprintf(sixteen, sizeof sixteen, "%.16G", v);
                    want = std::strtod(sixteen, nullptr);
                }
                EXPECT_NE(std::find(read.begin(), read.end(), want), read.end())
                    << std::setprecision(17) << v;
            }
    }

    // The condensed format's fixed fields (F10.d) cannot hold these digits:
    // the values are rounded to the decimals the largest leaves room for,
    // and the report says how many changed. A small value that one decimal
    // would show with a single digit keeps four in exponent form, which
    // F10.1 input takes.
    const fs::path rounded = userFiles() / "Rounded.qel";
    writeNumbers(rounded, {"P1", "P2"}, {"Sp1", "Sp2"}, {{0.1234567890123, 2}, {5123456.78, 0.5}});
    form->CloseAClick(app::MainSlot);
    settle();
    open(app::MainSlot, rounded);
    fileType = app::TransferFileType::Condensed;
    const fs::path condensed = userFiles() / "Rounded.txt";
    fakeUi.fileAnswers.push_back(QString::fromStdString(condensed.string()));
    form->UpdateMenus();
    form->action(QStringLiteral("ExportMain"))->trigger();
    settle();
    EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    const std::string text = bytes(condensed);
    EXPECT_NE(text.find("    1    1 .1235E+00    2       2.0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    2    1 5123456.8    2       0.5\r\n"), std::string::npos) << text;
    const std::string report = bytes(work() / "RESULT.TXT");
    EXPECT_NE(report.find("Warning:       2 value(s) rounded to 1 decimal(s) by the fixed fields of the "
                          "condensed format."),
              std::string::npos)
        << report;
}

// A spreadsheet of site variables as R's write.csv leaves it, imported
// from the File menu, two columns deleted (Modify Data > Delete Columns),
// then exported from the File menu as CSV and as a workbook: the
// deletion's module writes the values it keeps as the user gave them (no
// single's 16777216 for 16777217), and the exports write each as its short
// figure (0.97, not 0.9700000286102295); whole numbers keep every digit.
TEST_F(DataConvertTransferTest, ExportAfterAModificationWritesSinglePrecisionValuesShort) {
    const fs::path sites = userFiles() / "Sites.csv";
    testsupport::writeFileBytes(sites, "\"\",\"labels\",\"av\",\"slope\",\"depth\",\"elev\"\r\n"
                                       "\"1\",50001,0.97,0.01,2.2,8720\r\n"
                                       "\"2\",50002,0.31,0.1,1.3,16777217\r\n"
                                       "\"3\",50003,0.04,0.33,0.7,123456792\r\n");
    start();
    app::TransferFileType simple = app::TransferFileType::SimpleCsv;
    answerTransfers(&simple, [](QDialog& dialog) {
        if (auto* csv = dynamic_cast<TCSVSimpleFormatForm*>(&dialog)) {
            ControlOf<QLineEdit>(*csv, "RowsNameEdit")->setText(QStringLiteral("Sites"));
            ControlOf<QLineEdit>(*csv, "ColsNameEdit")->setText(QStringLiteral("Variables"));
            ControlOf<QButtonGroup>(*csv, "RowNamesSourceRadioGroup")->button(0)->setChecked(true);
        }
        if (auto* columns = dynamic_cast<TDeleteSForm*>(&dialog)) {
            auto* list = ControlOf<QListWidget>(*columns, "SpeciesListBox");
            for (int r = 0; r < list->count(); ++r)
                list->item(r)->setSelected(list->item(r)->text() == QStringLiteral("labels") ||
                                           list->item(r)->text() == QStringLiteral("depth"));
        }
    });
    fakeUi.fileAnswers.push_back(QString::fromStdString(sites.string()));
    trigger("ImportMain");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr)
        << fakeUi.lastMessage().toStdString();
    trigger("DeleteColumnsYouSpecifyMain");
    ASSERT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    ASSERT_EQ(slotMatrix(app::MainSlot).natt, 3);
    const fs::path out = userFiles() / "Kept.csv";
    fakeUi.fileAnswers.push_back(QString::fromStdString(out.string()));
    trigger("ExportMain");
    ASSERT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    EXPECT_EQ(bytes(out), ",av,slope,elev\r\n"
                          "1,0.97,0.01,8720\r\n"
                          "2,0.31,0.1,16777217\r\n"
                          "3,0.04,0.33,123456792\r\n");

    // The simple workbook export holds the same numbers.
    simple = app::TransferFileType::SimpleExcel;
    const fs::path book = userFiles() / "Kept.xlsx";
    fakeUi.fileAnswers.push_back(QString::fromStdString(book.string()));
    trigger("ExportMain");
    app::WorkbookReader workbook;
    ASSERT_TRUE(workbook.open(book.string())) << workbook.error();
    app::SheetGrid grid;
    ASSERT_TRUE(workbook.readSheet(0, grid));
    const double expected[3][3] = {{0.97, 0.01, 8720}, {0.31, 0.1, 16777217}, {0.04, 0.33, 123456792}};
    for (std::int64_t r = 0; r < 3; ++r)
        for (std::int64_t k = 0; k < 3; ++k) {
            const std::string_view t = grid.text(r + 1, k + 1);
            double v = 0;
            EXPECT_EQ(std::from_chars(t.data(), t.data() + t.size(), v).ptr, t.data() + t.size()) << t;
            EXPECT_EQ(v, expected[r][k]) << t;
        }
}

// Summary > Compact-Format Data Summary: the set-up names the data and
// species files and the summaries; the compact-data module writes its
// summary into RESULT.TXT.
TEST_F(DataConvertTransferTest, CompactSummaryFromTheSummaryMenu) {
    const fs::path data = userFiles() / "plots.txt";
    const fs::path species = userFiles() / "species.txt";
    testsupport::writeFileBytes(data, "P1\r\n1 20 2 30 /\r\nP2\r\n2 12 /\r\n");
    testsupport::writeFileBytes(species, "1 ACRU Acer rubrum\r\n2 PIST Pinus strobus\r\n");
    start();
    QStringList shown;
    modalAnswer = [&](QDialog& dialog) {
        shown << dialog.windowTitle();
        if (auto* setup = dynamic_cast<TCompactDataTypeForm*>(&dialog)) {
            ControlOf<FileChoice>(*setup, "Compact")->Pick(data.string());
            ControlOf<FileChoice>(*setup, "Species")->Pick(species.string());
            ControlOf<RadioGroup>(*setup, "DataTypeRadioGroup")->setIndex(1);
            ControlOf<QLineEdit>(*setup, "RowNameEdit")->setText(QStringLiteral("  Plot  "));
            ControlOf<QLineEdit>(*setup, "ColNameEdit")->setText(QStringLiteral("Species"));
            ControlOf<QCheckBox>(*setup, "StatisticalCheckBox")->setChecked(true);
        }
        dialog.accept();
        return dialog.result();
    };
    trigger("CompactFormatSummary");
    EXPECT_TRUE(shown.contains(QStringLiteral("Compact Format Setup"))) << shown.join(", ").toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Tree Data")));
    EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    const app::OptionValues& ov = tavrel::app::Session::current().options();
    EXPECT_EQ(ov.ImportName, data.string());
    EXPECT_EQ(ov.SpeciesFile, species.string());
    EXPECT_EQ(ov.CompactImportOptions.CompactRowName, "Plot");
    EXPECT_EQ(ov.CompactImportOptions.Statistical, 1);
    EXPECT_EQ(ov.SummaryType, 2);
    const std::string result = bytes(work() / "RESULT.TXT");
    EXPECT_NE(result.find("ACRU"), std::string::npos) << result;
}

// A row name of blanks only is refused, and the entry is left empty.
TEST_F(DataConvertTransferTest, CompactSummaryRefusesABlankRowName) {
    const fs::path data = userFiles() / "plots.txt";
    testsupport::writeFileBytes(data, "P1\r\n1 20 /\r\n");
    start();
    TCompactDataTypeForm setup(tavrel::app::Session::current().options(), form->commandsHost(), form.get());
    ControlOf<FileChoice>(setup, "Compact")->Pick(data.string());
    ControlOf<FileChoice>(setup, "Species")->Pick(data.string());
    ControlOf<QLineEdit>(setup, "RowNameEdit")->setText(QStringLiteral("   "));
    ControlOf<QLineEdit>(setup, "ColNameEdit")->setText(QStringLiteral("Species"));
    fakeUi.messages.clear();
    setup.accept();
    EXPECT_NE(setup.result(), QDialog::Accepted);
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Name for rows: Entry is blank"));
    EXPECT_EQ(ControlOf<QLineEdit>(setup, "RowNameEdit")->text(), QString());
}

// Summary > Compact Format with the name for columns left blank, from the
// main window's menu: the refusal names the entry of the two it is about.
TEST_F(DataConvertTransferTest, CompactSummaryNamesTheBlankEntry) {
    const fs::path data = userFiles() / "plots.txt";
    testsupport::writeFileBytes(data, "P1\r\n1 20 /\r\n");
    start();
    bool refused = false;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<TCompactDataTypeForm*>(&dialog)) {
            ControlOf<FileChoice>(*setup, "Compact")->Pick(data.string());
            ControlOf<FileChoice>(*setup, "Species")->Pick(data.string());
            ControlOf<QLineEdit>(*setup, "RowNameEdit")->setText(QStringLiteral("Plot"));
            ControlOf<QLineEdit>(*setup, "ColNameEdit")->setText(QStringLiteral("  "));
            dialog.accept();
            refused = dialog.result() != QDialog::Accepted;
        }
        dialog.reject();
        return dialog.result();
    };
    fakeUi.messages.clear();
    trigger("CompactFormatSummary");
    EXPECT_TRUE(refused);
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Name for columns: Entry is blank"));
}

// File > Import > Main Matrix of a CSV file with header rows whose long
// names the 12-character cut joins: the module keeps them apart, and one
// message lists each cut name with what it became when the import ends;
// the user's file keeps every byte.
TEST_F(DataConvertTransferTest, NamesCutByTheModuleAreListedInAMessageWhenTheImportEnds) {
    const fs::path csv = userFiles() / "Long names.csv";
    const std::string original = "2,Plot\r\n3,Species\r\n,Q,Q,Q\r\n,Carex elytroides A,Carex elytroides "
                                 "B,Poa\r\nS1,1,2,3\r\nS2,4,5,6\r\n";
    testsupport::writeFileBytes(csv, original);
    start();
    modalAnswer = [](QDialog& dialog) {
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog))
            types->setFileType(app::TransferFileType::Csv);
        dialog.accept();
        return dialog.result();
    };
    fakeUi.fileAnswers.push_back(QString::fromStdString(csv.string()));
    form->action(QStringLiteral("ImportMain"))->trigger();
    settle();
    EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
    EXPECT_EQ(bytes(csv), original);
    QString said;
    for (const auto& m : fakeUi.messages)
        said += m.text + QStringLiteral("\n");
    EXPECT_TRUE(said.contains(QStringLiteral("Long names.csv was imported with these changes:")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Carex elytroides A  ->  Carex elytro\n")));
    EXPECT_TRUE(said.contains(QStringLiteral("Carex elytroides B  ->  Carex elyt~2  (made unique)")));
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    const calc::CalcMatrix m = slotMatrix(app::MainSlot);
    ASSERT_EQ(m.natt, 3);
    EXPECT_EQ(trim(m.colNames[1]), "Carex elyt~2");
}

// A cancel in the progress window while the conversion module imports: the
// module's word "Program interrupted by user." is shown, nothing is offered
// and no part of the matrix it was writing is left in the work folder,
// wherever in the reading or writing the cancel came.
TEST_F(DataConvertTransferTest, CancelledModuleImportSaysSoAndLeavesNoPartOfTheMatrix) {
    // The program loads this very gauge, so that the test can ask it to
    // cancel.
    const fs::path gaugeFile = root.path() / "prog" / "progressgauge7.so";
    fs::remove(gaugeFile);
    fs::create_symlink(TAVREL_FAKE_GAUGE, gaugeFile);
    testsupport::FakeGauge gauge;
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    std::string text = "300,Plot,\r\n2,Species,\r\n,Q,Q\r\n,Sp1,Sp2\r\n";
    for (int r = 1; r <= 300; ++r)
        text += "P" + std::to_string(r) + "," + std::to_string(r) + ",0.5\r\n";
    const fs::path csv = userFiles() / "Long.csv";
    testsupport::writeFileBytes(csv, text);
    start();
    modalAnswer = [](QDialog& dialog) {
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog))
            types->setFileType(app::TransferFileType::Csv);
        if (dynamic_cast<TModifiedForm*>(&dialog))
            return 7; // the last transfer's report need not be kept
        dialog.accept();
        return dialog.result();
    };
    app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    const auto importMain = [&] {
        fakeUi.messages.clear();
        fakeUi.fileAnswers.push_back(QString::fromStdString(csv.string()));
        QAction* a = form->action(QStringLiteral("ImportMain"));
        ASSERT_NE(a, nullptr);
        form->UpdateMenus();
        a->trigger();
        settle();
    };
    const auto closeMain = [&] {
        main.modified = false;
        form->CloseAClick(app::MainSlot);
        settle();
        fs::remove(work() / "TEMP.QEL");
    };
    // The calls of a whole import.
    gauge.reset(0);
    importMain();
    ASSERT_NE(main.window, nullptr) << fakeUi.lastMessage().toStdString();
    const int total = gauge.calls(FAKEGAUGE_UPDATE) + gauge.calls(FAKEGAUGE_GAUGE);
    ASSERT_GT(total, 12);
    closeMain();
    std::vector<int> calls = {1, 2, 3, total / 2};
    for (int call = total - 10; call <= total; ++call)
        calls.push_back(call);
    int interrupted = 0;
    for (const int call : calls) {
        SCOPED_TRACE(call);
        gauge.reset(call);
        importMain();
        if (main.window) {
            closeMain();
            continue;
        }
        EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));
        EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("Program interrupted by user.")))
            << fakeUi.lastMessage().toStdString();
        ++interrupted;
    }
    gauge.reset(0);
    EXPECT_GT(interrupted, 2);
}

// Folders named with accented letters, and with characters Windows-1252
// cannot spell, from the File menu: every export through the conversion
// module writes the chosen file (the compact species file too), every
// import through it reads the chosen file back into the second slot (and
// Save As then proposes its name there), and the work folder keeps no copy
// of any of these files once the transfer is over.
TEST_F(DataConvertTransferTest, TransfersInFoldersNamedBeyondPlainLetters) {
    const fs::path matrix = userFiles() / "Plots.qel";
    writeNumbers(matrix, {"P1", "P2"}, {"Sp1", "Sp2"}, {{1.5, 0}, {0, 2.25}});
    struct Case {
        const char* what;
        app::TransferFileType type;
        const char* file;
        const char* species; // the compact format's species file
        const char* text;    // the export's whole file
    };
    const Case cases[] = {
        {"CSV with header rows", app::TransferFileType::Csv, "Plots.csv", nullptr,
         "2,Plot,\r\n2,Species,\r\n,Q,Q\r\n,Sp1,Sp2\r\nP1,1.5,0\r\nP2,0,2.25\r\n"},
        {"simple CSV", app::TransferFileType::SimpleCsv, "Simple.csv", nullptr,
         ",Sp1,Sp2\r\nP1,1.5,0\r\nP2,0,2.25\r\n"},
        {"condensed", app::TransferFileType::Condensed, "Deco.txt", nullptr, nullptr},
        {"list", app::TransferFileType::List, "List.txt", nullptr,
         "Plot,Species,Value\r\nP1,Sp1,1.5\r\nP2,Sp2,2.25\r\n"},
        {"compact", app::TransferFileType::Compact, "Compact.txt", "Species.txt", nullptr},
    };
    start();
    open(app::MainSlot, matrix);
    app::OptionValues& ov = tavrel::app::Session::current().options();
    const fs::path folders[] = {userFiles() / fs::path(u8"Gemeinde Größe été – ok"),
                                userFiles() / fs::path(u8"Данные 数据 Ωmega")};
    app::TransferFileType fileType = app::TransferFileType::Csv;
    answerTransfers(&fileType, [](QDialog& dialog) {
        if (dialog.objectName() == QStringLiteral("TExportDatabaseForm") &&
            dialog.findChild<QButtonGroup*>(QStringLiteral("Delimiter"))) {
            if (auto* quoted = dialog.findChild<QCheckBox*>(QStringLiteral("QuotedStringsCheckBox")))
                quoted->setChecked(false);
            if (auto* omit = dialog.findChild<QCheckBox*>(QStringLiteral("OmitZerosCheckBox")))
                omit->setChecked(true);
            dialog.findChild<QButtonGroup*>(QStringLiteral("Numbers"))->buttons().at(1)->click();   // real
            dialog.findChild<QButtonGroup*>(QStringLiteral("Delimiter"))->buttons().at(1)->click(); // comma
        }
    });
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        fs::create_directories(folder);
        // No file of the work folder holds the bytes of `file`.
        const auto noCopyIn = [&](const fs::path& file) {
            const std::string kept = bytes(file);
            for (const auto& e : fs::directory_iterator(work()))
                if (e.is_regular_file()) {
                    EXPECT_NE(bytes(e.path()), kept) << "copy of " << file << " left as " << e.path();
                }
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("export, ") + c.what);
            fileType = c.type;
            const fs::path out = folder / c.file;
            fakeUi.messages.clear();
            fakeUi.fileAnswers.push_back(QString::fromStdString(out.string()));
            if (c.species)
                fakeUi.fileAnswers.push_back(QString::fromStdString((folder / c.species).string()));
            trigger("ExportMain");
            EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
            ASSERT_TRUE(fs::exists(out)) << fakeUi.lastMessage().toStdString();
            if (c.text) {
                EXPECT_EQ(bytes(out), c.text);
            }
            EXPECT_NE(bytes(out).find("2.25"), std::string::npos) << bytes(out);
            // The report names the chosen file in the results' code page.
            const std::string report = bytes(work() / "RESULT.TXT");
            EXPECT_NE(report.find("   " + tavrel::cp1252::fromUtf8(out.string()) + "\r\n"), std::string::npos)
                << report;
            EXPECT_EQ(report.find(".tmp"), std::string::npos) << report;
            noCopyIn(out);
            if (c.species) {
                EXPECT_NE(bytes(folder / c.species).find("Sp2"), std::string::npos)
                    << bytes(folder / c.species);
                noCopyIn(folder / c.species);
            }
        }
        for (const Case& c : cases) {
            if (c.type == app::TransferFileType::SimpleCsv)
                continue; // read by the program itself
            SCOPED_TRACE(std::string("import, ") + c.what);
            fileType = c.type;
            app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
            if (second.window) {
                second.modified = false;
                form->CloseAClick(app::SecondSlot);
                settle();
            }
            ov.ImportOptions.ImportDataType = 1;
            ov.ImportOptions.ImportRowName = "Plot";
            ov.ImportOptions.ImportColName = "Species";
            fakeUi.messages.clear();
            fakeUi.fileAnswers.push_back(QString::fromStdString((folder / c.file).string()));
            if (c.species)
                fakeUi.fileAnswers.push_back(QString::fromStdString((folder / c.species).string()));
            trigger("ImportSecond");
            EXPECT_FALSE(errorFileExists()) << bytes(work() / "TAVREL.ERR");
            ASSERT_NE(second.window, nullptr) << fakeUi.lastMessage().toStdString();
            const calc::CalcMatrix m = slotMatrix(app::SecondSlot);
            ASSERT_EQ(m.nent, 2);
            ASSERT_EQ(m.natt, 2);
            EXPECT_EQ(trim(m.rowNames[1]), "P2");
            EXPECT_EQ(trim(m.colNames[1]), "Sp2");
            EXPECT_EQ(m.at(0, 0), 1.5f);
            EXPECT_EQ(m.at(1, 1), 2.25f);
            EXPECT_EQ(m.at(0, 1), 0.0f);
            const std::string report = bytes(work() / "RESULT.TXT");
            EXPECT_NE(report.find(tavrel::cp1252::fromUtf8((folder / c.file).string()) + "\r\n"),
                      std::string::npos)
                << report;
            EXPECT_EQ(report.find(".tmp"), std::string::npos) << report;
            EXPECT_EQ(app::TakeProposedSaveName(app::SecondSlot, ""),
                      (folder / fs::path(c.file).replace_extension(".qel")).string());
            noCopyIn(folder / c.file);
            if (c.species)
                noCopyIn(folder / c.species);
        }
    }

    // Under a desktop that writes decimal commas, the export is converted
    // to its separators before it takes the chosen file's place.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fileType = app::TransferFileType::SimpleCsv;
    const fs::path german = folders[1] / "Deutsch.csv";
    fakeUi.fileAnswers.push_back(QString::fromStdString(german.string()));
    trigger("ExportMain");
    EXPECT_EQ(bytes(german), ";Sp1;Sp2\r\nP1;1,5;0\r\nP2;0;2,25\r\n");
    QLocale::setDefault(QLocale::c());

    // An export to a folder that goes away while the export runs (a card
    // taken out): the module writes its work file, which cannot be put in
    // the chosen file's place; the message names the chosen file, and no
    // part of the export is left in the work folder.
    const fs::path gone = folders[1] / "Gone";
    fs::create_directories(gone);
    const fs::path out = gone / "Plots.csv";
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(work()))
            if (e.path().filename() != "RESULT.TXT") // the run's report is written anew
                names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    bool removed = false;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog))
            types->setFileType(app::TransferFileType::Csv);
        if (dynamic_cast<TModifiedForm*>(&dialog)) { // asked after the file was chosen
            removed = fs::remove_all(gone) > 0;
            return 7;
        }
        dialog.accept();
        return dialog.result();
    };
    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(QString::fromStdString(out.string()));
    trigger("ExportMain");
    ASSERT_TRUE(removed);
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Could not save ") +
                                                QString::fromStdString(out.string())))
        << fakeUi.lastMessage().toStdString();
    EXPECT_FALSE(fs::exists(gone));
    // The run may clear an earlier run's outputs, and adds nothing.
    const std::vector<std::string> after = listing();
    EXPECT_TRUE(std::includes(before.begin(), before.end(), after.begin(), after.end()))
        << ::testing::PrintToString(after);

    // Cancel at the question about the last report, after the compact
    // import's copies were made: the copies go with the command.
    bool asked = false;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog))
            types->setFileType(app::TransferFileType::Compact);
        if (dynamic_cast<TModifiedForm*>(&dialog)) {
            asked = fs::exists(work() / DataConvertTransfer::ConversionCopy) &&
                    fs::exists(work() / DataConvertTransfer::StandInSpecies);
            return 2;
        }
        dialog.accept();
        return dialog.result();
    };
    fakeUi.fileAnswers = {QString::fromStdString((folders[1] / "Compact.txt").string()),
                          QString::fromStdString((folders[1] / "Species.txt").string())};
    trigger("ImportSecond");
    EXPECT_TRUE(asked);
    EXPECT_FALSE(fs::exists(work() / DataConvertTransfer::ConversionCopy));
    EXPECT_FALSE(fs::exists(work() / DataConvertTransfer::StandInSpecies));
}
