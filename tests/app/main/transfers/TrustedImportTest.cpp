// File > Import driven through the main window with the files that today's
// tools write: UTF-8 with and without a byte-order mark, semicolons with
// decimal commas, no name column, ragged rows, a renamed binary, names
// that the 12-character cut joins, and an ordinary sheet offered under the
// header layout. The user's file is never changed.
#include "base/DialogControls.h"
#include "MainFormFixture.h"

#include "main/runner/TAskUseTempForm.h"
#include "main/transfer/TCSVSimpleFormatForm.h"
#include "main/transfer/TExcelSimpleContentsForm.h"
#include "main/transfer/TExcelSimpleFormatForm.h"
#include "main/transfer/TFileTypeForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/TDupNamesForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "workbook/core/CsvWorkbookConversion.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <fstream>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"
#include "PathText.h"

namespace app = tavrel::app;
namespace fs = std::filesystem;

namespace {

// Returns the SHA-256 digest of the whole file, so equal results before and after an import mean
// equal bytes. A file that cannot be opened gives an empty array, while an empty file that opens
// still gives 32 bytes.
QByteArray checksum(const fs::path& file) {
    QFile f(qs(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

std::vector<std::vector<std::string>> importedCells(int slot) {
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

// Each test writes a source file, triggers the import action and lets answer() play the user in
// every modal dialog that comes up. Tests steer it beforehand through fileType and generateNames,
// and afterwards read what it noted in modals, foundField, foundDecimal, duplicateCount and
// preview, next to the messages and the grid.
class TrustedImportTest : public MainFormFixture {
  protected:
    void SetUp() override {
        // The default locale is process-wide and decides how numbers are shown, so it is fixed
        // before the base fixture sets anything up.
        QLocale::setDefault(QLocale::c());
        MainFormFixture::SetUp();
        // Needs the base SetUp to have run, since copy_file does not create the "prog" directory
        // and throws when it is missing. An existing library of that name is replaced.
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so",
                      fs::copy_options::overwrite_existing);
        fs::create_directories(userFiles());
        modalAnswer = [this](QDialog& dialog) { return answer(dialog); };
    }
    void TearDown() override {
        MainFormFixture::TearDown();
        // Repeated here because a failed ASSERT leaves a test before its own reset, and a German
        // default would then leak into the next test.
        QLocale::setDefault(QLocale::c());
    }

    // Plays the user for one modal dialog: the class name is appended to modals first, so even a
    // dialog with no branch below leaves a trace and the order can be checked. The return value
    // stands for the dialog's result.
    int answer(QDialog& dialog) {
        modals << QString::fromLatin1(dialog.metaObject()->className());
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog)) {
            // Converts the stored number in fileType to the type the dialog works with; a test
            // must set the field before it triggers the import.
            types->setFileType(app::FileTypeOfStored(fileType));
            return QDialog::Accepted;
        }
        if (auto* csv = dynamic_cast<TCSVSimpleFormatForm*>(&dialog)) {
            // Both combo boxes are read before anything is accepted and are never set here, so the
            // fields hold what the dialog itself proposed for the file. The item data is a
            // character code.
            foundField =
                static_cast<char>(ControlOf<QComboBox>(*csv, "FieldSeparatorCombo")->currentData().toInt());
            foundDecimal =
                static_cast<char>(ControlOf<QComboBox>(*csv, "DecimalMarkCombo")->currentData().toInt());
            ControlOf<QLineEdit>(*csv, "RowsNameEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*csv, "ColsNameEdit")->setText(QStringLiteral("Species"));
            // Button 1 makes the program generate row names, button 0 takes them from the file.
            ControlOf<QButtonGroup>(*csv, "RowNamesSourceRadioGroup")
                ->button(generateNames ? 1 : 0)
                ->setChecked(true);
            // Filled in either way, but it matters only for generated names: "Plot" plus eight
            // digits gives "Plot00000001", exactly 12 characters.
            ControlOf<QLineEdit>(*csv, "RowNamesPrefixEdit")->setText(QStringLiteral("Plot"));
            csv->accept();
            // Passes on what accept() left as the result instead of assuming the dialog agreed.
            return csv->result();
        }
        if (auto* block = dynamic_cast<TExcelSimpleFormatForm*>(&dialog)) {
            ControlOf<QLineEdit>(*block, "RowsNameEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*block, "ColsNameEdit")->setText(QStringLiteral("Species"));
            ControlOf<QButtonGroup>(*block, "RowNamesSourceRadioGroup")->button(0)->setChecked(true);
            // Matches a sheet whose corner label is in A1: the row names start below it in A2 and
            // the column names beside it in B1.
            ControlOf<QLineEdit>(*block, "RowNamesCellEdit")->setText(QStringLiteral("A2"));
            ControlOf<QLineEdit>(*block, "ColNamesCellEdit")->setText(QStringLiteral("B1"));
            block->accept();
            return block->result();
        }
        if (auto* contents = dynamic_cast<TExcelSimpleContentsForm*>(&dialog)) {
            contents->accept();
            return contents->result();
        }
        if (auto* dup = dynamic_cast<TDupNamesForm*>(&dialog)) {
            // Keeps the count shown in the dialog, then accepts so that the import goes on.
            duplicateCount = QString::fromStdString(dup->Grid().countText);
            return QDialog::Accepted;
        }
        if (dynamic_cast<TAskUseTempForm*>(&dialog)) {
            // The preview of the offered matrix, as the user sees it now.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = dynamic_cast<app::TMatrixForm*>(w);
                    m && m->windowTitle() == QStringLiteral("TEMP.QEL"))
                    preview = m->isVisible() ? m->size() : QSize();
            // An offered matrix that is hidden at this moment leaves preview invalid, with a width
            // and height of -1, so a size check fails.
            return 1;
        }
        if (dynamic_cast<TModifiedForm*>(&dialog))
            return 7;
        // A dialog no branch knows is dismissed, so it cannot leave the test waiting for input.
        return QDialog::Rejected;
    }

    // Runs one import from start to end. The path is queued before the trigger, because the file
    // question is asked while the action runs. An ASSERT in here ends only this helper, not the
    // calling test.
    void importMain(const fs::path& file) {
        fakeUi.fileAnswers.push_back(qs(file));
        QAction* a = form->action(QStringLiteral("ImportMain"));
        ASSERT_NE(a, nullptr);
        // A disabled QAction ignores trigger(), so the menu state is brought up to date first.
        form->UpdateMenus();
        a->trigger();
        settle();
    }

    // Imports `bytes` written to `file` as a simple CSV and checks the file
    // is as it was.
    void importCsv(const fs::path& file, const std::string& bytes) {
        // Binary mode keeps line ends and byte-order marks exactly as given. The temporary stream
        // closes at the end of the statement, so the checksum below sees the complete file.
        std::ofstream(file, std::ios::binary) << bytes;
        const QByteArray before = checksum(file);
        // Overrides whatever type a test had set; other formats have to go through importMain
        // directly.
        fileType = 5;
        importMain(file);
        EXPECT_EQ(checksum(file), before) << file;
    }

    // Returns the whole result file, or an empty string when it cannot be opened. The extra
    // parentheses stop the line from being parsed as a function declaration.
    std::string resultText() {
        std::ifstream in(work() / "RESULT.TXT", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Joins the messages in order, each closed by a newline, so a search text ending in "\n" can
    // also match the last line of a message.
    QString allMessages() const {
        QString text;
        for (const auto& m : fakeUi.messages)
            text += m.text + QStringLiteral("\n");
        return text;
    }

    int fileType = 5;
    bool generateNames = false;
    char foundField = 0, foundDecimal = 0;
    // Grows over all imports of a test; clear it before checking the dialogs of a single one.
    QStringList modals;
    QString duplicateCount;
    // Stays invalid unless the offered matrix was seen visible, so the size checks also fail if
    // the question never came.
    QSize preview;
};

TEST_F(TrustedImportTest, Utf8FilesWithAndWithoutByteOrderMarkBecomeWindows1252Names) {
    start();
    for (const bool bom : {true, false}) {
        SCOPED_TRACE(bom ? "with byte-order mark" : "without");
        // Both rounds share one session, so the first round's messages must not satisfy the second
        // round's checks.
        fakeUi.messages.clear();
        // A hex escape runs on through every following hex digit. The letters after these escapes
        // are not hex digits; a name continuing with a to f would need the literal split.
        const std::string text =
            std::string(bom ? "\xEF\xBB\xBF" : "") +
            "Plot,S\xC3\xB8rensen's mass,Carex \xC3\x97 elytroides,\xC5\x81\xC4\x85ka-3\r\n"
            "P1,1,2,3\r\nP2,4,5,6\r\n";
        importCsv(userFiles() / (bom ? "bom.csv" : "plain.csv"), text);
        const auto cells = importedCells(app::MainSlot);
        ASSERT_EQ(cells.size(), 6u) << allMessages().toStdString();
        // The cut counts characters after conversion to 8-bit text: "Sørensen's m" is 12
        // characters, with ø as the single byte F8, though UTF-8 needs 13 bytes for it.
        EXPECT_EQ(cells[3][1], "S\xF8rensen's m");
        EXPECT_EQ(cells[3][2], "Carex \xD7 elyt");
        // Windows-1252 has neither of the first two letters, so each becomes one question mark.
        // The name is six characters long and is not cut.
        EXPECT_EQ(cells[3][3], "??ka-3");
        EXPECT_EQ(cells[5][3], "6");
        // One message names what the 8-bit text could not carry.
        const QString said = allMessages();
        EXPECT_TRUE(said.contains(QStringLiteral("Names with characters that 8-bit text cannot carry:")));
        EXPECT_TRUE(said.contains(QString::fromUtf8("\xC5\x81\xC4\x85ka-3  ->  ??ka-3")))
            << said.toStdString();
        // A name Windows-1252 carries whole is only cut, and listed so.
        EXPECT_GT(said.indexOf(QString::fromUtf8("S\xC3\xB8rensen's mass  ->  S\xC3\xB8rensen's m")),
                  said.indexOf(QStringLiteral("Names cut to 12 characters:")));
        // indexOf gives -1 for a missing text, and the comparison above would accept a missing
        // heading; this line rules that out.
        EXPECT_GE(said.indexOf(QStringLiteral("Names cut to 12 characters:")), 0);
        EXPECT_NE(resultText().find("Import completed"), std::string::npos);
    }
}

TEST_F(TrustedImportTest, SemicolonAndCommaFilesImportAlikeOnEnglishAndGermanDesktops) {
    start();
    struct Case {
        QLocale locale;
        const char* file;
        const char* bytes;
        char field, decimal;
    };
    // The same bytes are imported under both locales, so the separator and decimal mark must come
    // from the file and not from the desktop.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "semi.csv", "Plot;sp1;sp2\nP1;2,5;1\nP2;0,25;3\n",
         ';', ','},
        {QLocale(QLocale::German, QLocale::Germany), "semi.csv", "Plot;sp1;sp2\nP1;2,5;1\nP2;0,25;3\n", ';',
         ','},
        {QLocale(QLocale::English, QLocale::UnitedStates), "comma.csv", "Plot,sp1,sp2\nP1,2.5,1\nP2,0.25,3\n",
         ',', '.'},
        {QLocale(QLocale::German, QLocale::Germany), "comma.csv", "Plot,sp1,sp2\nP1,2.5,1\nP2,0.25,3\n", ',',
         '.'},
    };
    std::vector<std::vector<double>> values;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.locale.name().toStdString());
        // Set before the import, as the new window writes its numbers with this locale.
        QLocale::setDefault(c.locale);
        importCsv(userFiles() / c.file, c.bytes);
        EXPECT_EQ(foundField, c.field);
        EXPECT_EQ(foundDecimal, c.decimal);
        const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
        ASSERT_EQ(main.dataRows, 2) << allMessages().toStdString();
        ASSERT_EQ(main.dataColumns, 2);
        // The window shows numbers in the desktop's notation.
        std::vector<double> v;
        const auto cells = importedCells(app::MainSlot);
        for (std::size_t r = 4; r < cells.size(); ++r)
            for (std::size_t c = 1; c < cells[r].size(); ++c) {
                std::string text = cells[r][c];
                std::replace(text.begin(), text.end(), ',', '.');
                v.push_back(std::stod(text));
            }
        values.push_back(v);
        EXPECT_EQ(main.columnNames, (std::vector<std::string>{"sp1", "sp2"}));
        EXPECT_EQ(main.rowNames, (std::vector<std::string>{"P1", "P2"}));
    }
    QLocale::setDefault(QLocale::c());
    // Row by row: P1 gives 2.5 and 1, P2 gives 0.25 and 3.
    const std::vector<double> expected = {2.5, 1, 0.25, 3};
    for (const auto& v : values)
        EXPECT_EQ(v, expected);
}

TEST_F(TrustedImportTest, FileWithoutNameColumnKeepsEveryColumnWithGeneratedNames) {
    start();
    generateNames = true;
    importCsv(userFiles() / "nonames.csv", "sp1,sp2,sp3\n1,2,3\n4,5,6\n");
    const auto cells = importedCells(app::MainSlot);
    ASSERT_EQ(cells.size(), 6u) << allMessages().toStdString();
    // Three data columns plus the name column. Had sp1 been used up as row names, only three cells
    // would be left.
    ASSERT_EQ(cells[3].size(), 4u);
    EXPECT_EQ(cells[3][1], "sp1");
    EXPECT_EQ(cells[3][3], "sp3");
    EXPECT_EQ(cells[4][0], "Plot00000001");
    EXPECT_EQ(cells[4][1], "1");
    EXPECT_EQ(cells[5][3], "6");
    // The offered matrix was shown in front, large enough to read.
    EXPECT_GE(preview.width(), 480);
    EXPECT_GE(preview.height(), 320);
}

TEST_F(TrustedImportTest, LongRowsAndRowsOfSeparatorsAreReported) {
    start();
    // Lines two and four of the data hold only separators, one of them with blanks as well, and P2
    // has one value too many.
    importCsv(userFiles() / "ragged.csv", "Plot,sp1,sp2\nP1,1,2\n,,\nP2,3,4,5\n , ,\nP3,6,7\n");
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    ASSERT_EQ(main.dataRows, 3) << allMessages().toStdString();
    EXPECT_EQ(main.rowNames, (std::vector<std::string>{"P1", "P2", "P3"}));
    const auto cells = importedCells(app::MainSlot);
    EXPECT_EQ(cells[6][2], "7");
    const QString said = allMessages();
    // The number counts kept rows: P2 is the third data line of the file but row 2 of the matrix,
    // because the separator line before it was skipped.
    EXPECT_TRUE(said.contains(QStringLiteral("Row 2 (P2) has 3 values for 2 columns"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("2 rows holding nothing but separators were skipped.")));
}

TEST_F(TrustedImportTest, RenamedBinaryIsRefusedBeforeAnyDialogAndTheOpenMatrixStays) {
    start();
    // An open matrix gives the main slot a path that must survive the refused imports below.
    const fs::path matrix = writeMatrix(userFiles() / "Open.qel", 3, 2);
    fakeUi.fileAnswers.push_back(qs(matrix));
    form->action(QStringLiteral("OpenMain"))->trigger();
    settle();
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path, matrix.string());
    // The PNG signature and the start of a 16 x 16 header: all 24 bytes come from the literal.
    std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24);
    picture += std::string(200, '\0');
    const fs::path file = userFiles() / "picture.csv";
    std::ofstream(file, std::ios::binary) << picture;
    const QByteArray before = checksum(file);
    // Drops the dialogs noted while the matrix was opened, since the whole list is compared below.
    modals.clear();
    fileType = 5;
    importMain(file);
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("picture.csv is not a text file."));
    // Only the file-type dialog came before the refusal.
    EXPECT_EQ(modals, QStringList{QStringLiteral("TFileTypeForm")});
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path, matrix.string());
    // No temporary matrix was written, so the refusal came before any conversion result.
    EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));
    EXPECT_EQ(checksum(file), before);

    // The module's comma-separated format refuses it the same way.
    fakeUi.messages.clear();
    fileType = 4;
    importMain(file);
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("picture.csv is not a text file."));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path, matrix.string());
    EXPECT_EQ(checksum(file), before);
}

TEST_F(TrustedImportTest, NamesJoinedByTheCutAreListedAndMadeUniqueAndRealDuplicatesAreChecked) {
    start();
    // Both long names cut to "Carex elytro", and the third column already owns "Carex elyt~2". The
    // second name therefore has to skip to "~3", shortened to ten characters before the suffix so
    // that it stays at 12. P1 appears twice as a real duplicate.
    importCsv(userFiles() / "long.csv",
              "Plot,Carex elytroides A,Carex elytroides B,Carex elyt~2\nP1,1,2,3\nP1,4,5,6\n");
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    ASSERT_EQ(main.dataColumns, 3) << allMessages().toStdString();
    EXPECT_EQ(main.columnNames, (std::vector<std::string>{"Carex elytro", "Carex elyt~3", "Carex elyt~2"}));
    const QString said = allMessages();
    EXPECT_TRUE(said.contains(QStringLiteral("Names cut to 12 characters:")));
    EXPECT_TRUE(said.contains(QStringLiteral("Carex elytroides A  ->  Carex elytro\n")));
    EXPECT_TRUE(said.contains(QStringLiteral("Carex elytroides B  ->  Carex elyt~3  (made unique)")))
        << said.toStdString();
    // The row names equal in the file itself: the duplicate check's list,
    // before the import is reported completed.
    EXPECT_EQ(duplicateCount, QStringLiteral("1 duplicates found"));
    // A missing dialog would have index -1 and pass this comparison; the count checked above shows
    // that the dialog did come.
    EXPECT_LT(modals.indexOf(QStringLiteral("TDupNamesForm")),
              modals.indexOf(QStringLiteral("TAskUseTempForm")));
    EXPECT_NE(resultText().find("Import completed"), std::string::npos);
}

TEST_F(TrustedImportTest, OrdinarySheetUnderTheHeaderLayoutIsSaidInOneSentenceAndOfferedSimple) {
    start();
    const fs::path csv = userFiles() / "sheet.csv";
    std::ofstream(csv, std::ios::binary) << "Plot,sp1,sp2\nP1,1,2\nP2,3,4\n";
    const fs::path book = userFiles() / "sheet.xlsx";
    std::string error;
    // Builds the workbook from the plain CSV, so the sheet starts directly with its column names
    // and has no header rows.
    ASSERT_TRUE(app::CsvToWorkbook(csv.string(), book.string(), ',', '.', error)) << error;
    const QByteArray before = checksum(book);

    // Declined: nothing is imported and nothing else is said.
    fileType = 6;
    // Queued before the import, because the question is answered while the action runs.
    fakeUi.buttonAnswers.push_back(platform::No);
    importMain(book);
    ASSERT_EQ(fakeUi.messages.size(), 1);
    const QString sentence = fakeUi.messages.front().text;
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("sheet.xlsx has no Tavrel header rows")))
        << sentence.toStdString();
    EXPECT_TRUE(sentence.contains(QStringLiteral("Import it as a simple spreadsheet")));
    // With no matrix opened earlier in this test, an empty window pointer shows that declining
    // left the slot unused.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);

    // Taken: the simple layout's dialogs and the matrix.
    fakeUi.messages.clear();
    // fileType is still 6, so the same question comes again and only the answer differs.
    fakeUi.buttonAnswers.push_back(platform::Yes);
    importMain(book);
    EXPECT_TRUE(modals.contains(QStringLiteral("TExcelSimpleFormatForm")));
    const auto cells = importedCells(app::MainSlot);
    ASSERT_EQ(cells.size(), 6u) << allMessages().toStdString();
    EXPECT_EQ(cells[3][1], "sp1");
    EXPECT_EQ(cells[5][0], "P2");
    EXPECT_EQ(cells[5][2], "4");
    // The digest was taken before the declined import, so this covers both runs.
    EXPECT_EQ(checksum(book), before);
}
