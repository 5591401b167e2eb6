// What the user is told at the end of an import driven through the main
// window: a file whose values no known separator holds apart, workbook
// dates that became numbers, a Lotus worksheet opened as a matrix (and the
// matrix file that opening wrote), and a cancel in the progress window,
// after which no part of the matrix is left in the work folder.
#include "base/DialogControls.h"
#include "MainFormFixture.h"

#include "FakeGauge.h"
#include "main/runner/TAskUseTempForm.h"
#include "main/transfer/TCSVSimpleFormatForm.h"
#include "main/transfer/TExcelSimpleContentsForm.h"
#include "main/transfer/TExcelSimpleFormatForm.h"
#include "main/transfer/TFileTypeForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QLocale>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include "BuildPaths.h"
#include "PathText.h"

namespace app = tavrel::app;
namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const app::TChildParams& slotRecord(int slot) {
    return tavrel::app::Session::current().slotTable().record(slot);
}

// A cell of the main matrix window (header rows and name column counted).
std::string mainCell(std::int64_t row, std::int64_t column) {
    auto* window = dynamic_cast<app::TMatrixForm*>(slotRecord(app::MainSlot).window);
    if (!window || !window->GetCell(column, row))
        return "<none>";
    return window->CellBuffer();
}

// Lotus WK1 records of a 2 x 2 matrix in the full layout.
std::string wk1Matrix() {
    std::string bytes;
    const auto u16 = [&bytes](unsigned v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    };
    const auto head = [&](unsigned opcode, unsigned length, unsigned column, unsigned row) {
        u16(opcode);
        u16(length);
        bytes += '\x71';
        u16(column);
        u16(row);
    };
    const auto number = [&](unsigned row, unsigned column, double v) {
        head(14, 13, column, row);
        char b[8];
        std::memcpy(b, &v, 8);
        bytes.append(b, 8);
    };
    const auto label = [&](unsigned row, unsigned column, const std::string& text) {
        head(15, static_cast<unsigned>(text.size()) + 7, column, row);
        bytes += '\'';
        bytes += text;
        bytes += '\0';
    };
    u16(0);
    u16(2);
    u16(0x0404);
    number(0, 0, 2);
    label(0, 1, "Plots");
    number(1, 0, 2);
    label(1, 1, "Species");
    label(2, 1, "Q");
    label(2, 2, "Q");
    label(3, 1, "Sp1");
    label(3, 2, "Sp2");
    label(4, 0, "P1");
    number(4, 1, 1);
    number(4, 2, 2.5);
    label(5, 0, "P2");
    number(5, 1, 3);
    number(5, 2, 4);
    u16(1);
    u16(0);
    return bytes;
}

} // namespace

class ImportOutcomesTest : public MainFormFixture {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        MainFormFixture::SetUp();
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so",
                      fs::copy_options::overwrite_existing);
        fs::create_directories(userFiles());
        modalAnswer = [this](QDialog& dialog) { return answer(dialog); };
    }

    int answer(QDialog& dialog) {
        modals << QString::fromLatin1(dialog.metaObject()->className());
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog)) {
            types->setFileType(app::FileTypeOfStored(fileType));
            return QDialog::Accepted;
        }
        if (auto* csv = dynamic_cast<TCSVSimpleFormatForm*>(&dialog)) {
            ControlOf<QLineEdit>(*csv, "RowsNameEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*csv, "ColsNameEdit")->setText(QStringLiteral("Species"));
            ControlOf<QButtonGroup>(*csv, "RowNamesSourceRadioGroup")->button(0)->setChecked(true);
            csv->accept();
            return csv->result();
        }
        if (auto* block = dynamic_cast<TExcelSimpleFormatForm*>(&dialog)) {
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
        if (dynamic_cast<TAskUseTempForm*>(&dialog))
            return 1;
        if (dynamic_cast<TModifiedForm*>(&dialog))
            return 7;
        return QDialog::Rejected;
    }

    void trigger(const char* action, const fs::path& file) {
        fakeUi.fileAnswers.push_back(qs(file));
        QAction* a = form->action(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr);
        form->UpdateMenus();
        a->trigger();
        settle();
    }

    QString allMessages() const {
        QString text;
        for (const auto& m : fakeUi.messages)
            text += m.text + QStringLiteral("\n");
        return text;
    }

    std::set<std::string> workFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(work()))
            names.insert(entry.path().filename().string());
        return names;
    }

    int fileType = 5;
    QStringList modals;
};

// R's write.table writes blanks between the values by default: no column
// can be told apart, and the user is told so before any dialog instead of
// being shown an empty list of variables. Blanks inside names of a file
// with a known separator are no such case.
TEST_F(ImportOutcomesTest, ValuesHeldApartByBlanksAloneAreRefusedNamingTheKnownSeparators) {
    start();
    struct Case {
        const char* file;
        const char* bytes;
        bool refused;
    };
    const Case cases[] = {
        {"write-table.txt", "\"Sp1\" \"Sp2\" \"Sp3\"\n\"P1\" 1 2.5 0\n\"P2\" 3 0.125 7\n", true},
        {"blanks.csv", "Plot Sp1 Sp2\nP1 1 2\nP2 3 4\n", true},
        {"named.csv", "Plot;Abies alba;Picea abies\nP 1;1;2\nP 2;3;4\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fakeUi.messages.clear();
        modals.clear();
        const fs::path file = userFiles() / c.file;
        std::ofstream(file, std::ios::binary) << c.bytes;
        trigger("ImportMain", file);
        const QString said = allMessages();
        const bool refused =
            said.contains(QStringLiteral(" was not imported.\nNo field separator that the import "
                                         "knows was found: the values are separated by blanks."));
        EXPECT_EQ(refused, c.refused) << said.toStdString();
        if (c.refused) {
            EXPECT_TRUE(said.contains(QStringLiteral("a comma, a semicolon or a TAB"))) << said.toStdString();
            EXPECT_EQ(modals, QStringList{QStringLiteral("TFileTypeForm")});
            EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));
        } else {
            EXPECT_EQ(slotRecord(app::MainSlot).columnNames,
                      (std::vector<std::string>{"Abies alba", "Picea abies"}));
            EXPECT_EQ(mainCell(5, 2), "4");
        }
    }
}

// Cells the workbook shows as dates or times are imported as the numbers
// it keeps for them; the message at the end names each cell with the date
// it showed. Numbers under formats that show no date are not listed.
TEST_F(ImportOutcomesTest, WorkbookDatesAreNamedByCellInTheImportsNotes) {
    start();
    fileType = 7; // simple Excel
    trigger("ImportMain", fs::path(TAVREL_WORKBOOK_DATA_DIR) / "dated.xlsx");
    ASSERT_NE(slotRecord(app::MainSlot).window, nullptr) << allMessages().toStdString();
    EXPECT_EQ(mainCell(4, 1), "43968");
    EXPECT_EQ(mainCell(5, 1), "43969.5");
    const QString said = allMessages();
    EXPECT_TRUE(said.contains(QStringLiteral(
        "dated.xlsx was imported with these changes:\n\nDates and times became the numbers the workbook "
        "keeps "
        "for them (days counted from 1900):\n   B2: 2020-05-17  ->  43968\n   B3: 2020-05-18 12:00  ->  "
        "43969.5\n   B4: 06:00  ->  0.25\n")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("D2"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("D3"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("D4"))) << said.toStdString();
}

// File > Open of a Lotus worksheet converts it to a matrix file: beside it
// when that name is free, else the work file. Either way the user is told
// where the matrix now is, and a file already beside it keeps its bytes.
TEST_F(ImportOutcomesTest, OpeningALotusWorksheetSaysWhereItsMatrixFileWasWritten) {
    start();
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "matrix file name taken" : "name free");
        fakeUi.messages.clear();
        const fs::path sheet = userFiles() / (taken ? "taken.wk1" : "free.wk1");
        std::ofstream(sheet, std::ios::binary) << wk1Matrix();
        const fs::path beside = userFiles() / (taken ? "taken.qel" : "free.qel");
        if (taken)
            std::ofstream(beside, std::ios::binary) << "the user's own";
        trigger("OpenMain", sheet);
        ASSERT_NE(slotRecord(app::MainSlot).window, nullptr) << allMessages().toStdString();
        EXPECT_EQ(mainCell(5, 2), "4");
        const fs::path written = taken ? work() / "WORK.QEL" : beside;
        EXPECT_EQ(slotRecord(app::MainSlot).path, written.string());
        const QString said = allMessages();
        if (taken) {
            EXPECT_TRUE(said.contains(QStringLiteral("taken.wk1 was converted to the work file ") +
                                      qs(written) + QStringLiteral(", because ") + qs(beside) +
                                      QStringLiteral(" exists already. Save the matrix under a name of your "
                                                     "own to keep it.")))
                << said.toStdString();
            EXPECT_EQ(fileBytes(beside), "the user's own");
            EXPECT_TRUE(slotRecord(app::MainSlot).modified);
        } else {
            EXPECT_TRUE(said.contains(QStringLiteral("free.wk1 was converted to the matrix file ") +
                                      qs(written) + QStringLiteral(", which is now open.")))
                << said.toStdString();
        }
    }
}

// A cancel in the progress window at any point of the import's writing
// ends it with no matrix offered and nothing of it left in the work folder.
TEST_F(ImportOutcomesTest, CancelInTheProgressWindowLeavesNoPartOfTheMatrix) {
    // The program loads this very gauge, so that the test can ask it to
    // cancel.
    const fs::path gaugeFile = root.path() / "prog" / "progressgauge7.so";
    fs::remove(gaugeFile);
    fs::create_symlink(TAVREL_FAKE_GAUGE, gaugeFile);
    testsupport::FakeGauge gauge;
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    start();
    std::string bytes = "Plot,Sp1,Sp2\n";
    for (int r = 1; r <= 200; ++r)
        bytes += "P" + std::to_string(r) + "," + std::to_string(r) + ",0.5\n";
    const fs::path file = userFiles() / "long.csv";
    std::ofstream(file, std::ios::binary) << bytes;
    const std::set<std::string> before = workFiles();
    for (const int call : {1, 2, 50, 150}) {
        SCOPED_TRACE(call);
        gauge.reset(call);
        modals.clear();
        trigger("ImportMain", file);
        EXPECT_FALSE(modals.contains(QStringLiteral("TAskUseTempForm")));
        EXPECT_EQ(slotRecord(app::MainSlot).window, nullptr);
        std::set<std::string> after = workFiles();
        after.erase("RESULT.TXT");
        after.erase("TAVREL7.ini");
        EXPECT_EQ(after, before);
    }
    gauge.reset(0);
}
