// File > Import and Save As driven through the main window with the files
// whose handling used to mislead: UTF-16 text, old line ends of a lone CR,
// several names that 8-bit text turns into the same text, a second matrix
// shorter than the main one, and a Save As that cannot write its target.
// Every imported matrix is read back cell by cell from its window, and the
// user's file is as it was.
#include "MainFormFixture.h"
#include "base/DialogControls.h"

#include "main/runner/TAskUseTempForm.h"
#include "main/transfer/TCSVSimpleFormatForm.h"
#include "main/transfer/TExcelSimpleContentsForm.h"
#include "main/transfer/TFileTypeForm.h"
#include "main/window/TMatchingNamesMsgForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/TDupNamesForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTableView>
#include <QScrollBar>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
#include "BuildPaths.h"
#include "PathText.h"

namespace app = tavrel::app;
namespace fs = std::filesystem;

namespace {

QByteArray checksum(const fs::path& file) {
    QFile f(qs(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// UTF-8 text as UTF-16 with its byte-order mark.
std::string utf16(const std::string& utf8, bool bigEndian) {
    const std::u16string units = QString::fromUtf8(utf8.c_str()).toStdU16String();
    std::string bytes = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    for (const char16_t u : units) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

const app::TChildParams& slotRecord(int slot) {
    return tavrel::app::Session::current().slotTable().record(slot);
}

// The grid of a slot's matrix window, header rows and name column included.
std::vector<std::vector<std::string>> windowCells(int slot) {
    auto* window = dynamic_cast<app::TMatrixForm*>(slotRecord(slot).window);
    std::vector<std::vector<std::string>> cells;
    if (!window)
        return cells;
    const app::TChildParams& r = slotRecord(slot);
    for (std::int64_t row = 0; row <= r.dataRows + 3; ++row) {
        std::vector<std::string> line;
        for (std::int64_t column = 0; column <= r.dataColumns; ++column)
            line.push_back(window->GetCell(column, row) ? window->CellBuffer() : std::string("<none>"));
        cells.push_back(line);
    }
    return cells;
}

int occurrences(const QString& text, const QString& part) {
    return static_cast<int>(text.count(part));
}

} // namespace

class ImportMessagesTest : public MainFormFixture {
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
        if (auto* csv = dynamic_cast<TCSVSimpleFormatForm*>(&dialog); csv && typeNames) {
            // Click into each box and type, as the user does.
            csv->show();
            csv->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(csv));
            for (const auto& [edit, text] :
                 {std::pair{"RowsNameEdit", "stands"}, std::pair{"ColsNameEdit", "variables"}}) {
                auto* box = ControlOf<QLineEdit>(*csv, edit);
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
                QTest::keyClicks(box, QString::fromLatin1(text));
            }
            csv->accept();
            return csv->result();
        }
        if (auto* csv = dynamic_cast<TCSVSimpleFormatForm*>(&dialog)) {
            ControlOf<QLineEdit>(*csv, "RowsNameEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*csv, "ColsNameEdit")->setText(QStringLiteral("Species"));
            ControlOf<QButtonGroup>(*csv, "RowNamesSourceRadioGroup")->button(0)->setChecked(true);
            csv->accept();
            return csv->result();
        }
        if (auto* contents = dynamic_cast<TExcelSimpleContentsForm*>(&dialog)) {
            contents->accept();
            return contents->result();
        }
        if (dynamic_cast<TDupNamesForm*>(&dialog))
            return QDialog::Accepted;
        if (auto* matching = dynamic_cast<TMatchingNamesMsgForm*>(&dialog)) {
            matchingText = ControlOf<QPlainTextEdit>(*matching, "Memo")->toPlainText();
            return QDialog::Accepted;
        }
        if (dynamic_cast<TAskUseTempForm*>(&dialog)) {
            notePreview();
            if (scrollWhileAsked)
                scrollPreviewWhileAsked(dialog);
            return 1;
        }
        if (dynamic_cast<TModifiedForm*>(&dialog))
            return 7;
        return QDialog::Rejected;
    }

    // The preview of the offered matrix as the question finds it.
    void notePreview() {
        previewSeen = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* m = dynamic_cast<app::TMatrixForm*>(w);
            if (!m || !m->windowTitle().endsWith(QStringLiteral("TEMP.QEL")))
                continue;
            previewSeen = true;
            previewVisible = m->isVisible();
            previewIsDialog = m->windowType() == Qt::Dialog;
            previewTransientForMain = m->windowHandle() && form->windowHandle() &&
                                      m->windowHandle()->transientParent() == form->windowHandle();
            previewActive = QApplication::activeWindow() == m;
        }
    }

    // The question shown modally as the program shows it; meanwhile the
    // user presses Ctrl+End in the preview, through the window system as a
    // keyboard does, to see its last columns.
    void scrollPreviewWhileAsked(QDialog& question) {
        app::TMatrixForm* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = dynamic_cast<app::TMatrixForm*>(w); m && m->isVisible())
                preview = m;
        ASSERT_NE(preview, nullptr);
        QTableView* grid = preview->StringGrid1();
        grid->setFocus();
        question.setWindowModality(Qt::ApplicationModal);
        question.show();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeModalWidget(), &question);
        const int before = grid->horizontalScrollBar()->value();
        QTest::keyClick(preview->windowHandle(), Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        previewScrolled = grid->horizontalScrollBar()->value() > before;
        question.hide();
    }

    void importInto(const char* action, const fs::path& file) {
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

    int fileType = 5;
    QStringList modals;
    QString matchingText;
    bool previewSeen = false, previewVisible = false, previewIsDialog = false,
         previewTransientForMain = false, previewActive = false;
    bool scrollWhileAsked = false, previewScrolled = false, typeNames = false;
};

// Files the simple CSV import now reads right, each with the matrix it must
// give and what the message at the end must say (UTF-8 file bytes, the
// matrix's names in Windows-1252).
TEST_F(ImportMessagesTest, EncodingsLineEndsAndJoinedNamesGiveTheRightMatrixAndMessage) {
    start();
    struct Case {
        const char* file;
        std::string bytes;
        std::vector<std::string> columns, rows;
        std::vector<std::vector<std::string>> values;
        std::vector<const char*> said; // each exactly once in the messages
        std::vector<const char*> unsaid;
    };
    const std::string german = "Plot,sp1,B\xC3\xA4r\r\nP1,1,2\r\nP2,3,4.5\r\n";
    const std::string cyrillic = "Plot,\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0," // Москва
                                 "\xD0\x91\xD0\xB5\xD1\x80\xD1\x91\xD0\xB7\xD0\xB0,"      // Берёза
                                 "\xD0\x95\xD0\xBB\xD1\x8C,"                              // Ель
                                 "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n" // Москва again
                                 "\xD0\x9B\xD0\xB8\xD1\x81,1,2,3,4\n"                 // Лис
                                 "\xD0\x92\xD0\xBE\xD0\xBB\xD0\xBA,5,6,7,8\n";        // Волк
    const Case cases[] = {
        {"utf16le.csv",
         utf16(german, false),
         {"sp1", "B\xE4r"},
         {"P1", "P2"},
         {{"1", "2"}, {"3", "4.5"}},
         {},
         {"not a text file"}},
        {"utf16be.csv",
         utf16(german, true),
         {"sp1", "B\xE4r"},
         {"P1", "P2"},
         {{"1", "2"}, {"3", "4.5"}},
         {},
         {"not a text file"}},
        // Old spreadsheet exports: a lone CR ends each line, also the last.
        {"cr.csv",
         "Plot,A,B\rP1,1,2\rP2,3,4\r",
         {"A", "B"},
         {"P1", "P2"},
         {{"1", "2"}, {"3", "4"}},
         {},
         {"Empty"}},
        {"mixed.csv",
         "Plot,A,B\rP1,1,2\nP2,3,4\r\n\rP3,5,6",
         {"A", "B"},
         {"P1", "P2", "P3"},
         {{"1", "2"}, {"3", "4"}, {"5", "6"}},
         {},
         {"Empty"}},
        // Three different names become "??????": each is listed once, and
        // the later ones are kept apart; the file's own duplicate stays.
        {"cyrillic.csv",
         cyrillic,
         {"??????", "??????~2", "???", "??????"},
         {"???", "????"},
         {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}},
         {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0  ->  ??????\n",
          "\xD0\x91\xD0\xB5\xD1\x80\xD1\x91\xD0\xB7\xD0\xB0  ->  ??????~2  (made unique)\n",
          "\xD0\x95\xD0\xBB\xD1\x8C  ->  ???\n", "\xD0\x9B\xD0\xB8\xD1\x81  ->  ???\n",
          "\xD0\x92\xD0\xBE\xD0\xBB\xD0\xBA  ->  ????\n"},
         {}},
        // The same in UTF-16: the conversion and its message alike.
        {"cyrillic16.csv",
         utf16(cyrillic, false),
         {"??????", "??????~2", "???", "??????"},
         {"???", "????"},
         {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}},
         {"\xD0\x91\xD0\xB5\xD1\x80\xD1\x91\xD0\xB7\xD0\xB0  ->  ??????~2  (made unique)\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fakeUi.messages.clear();
        const fs::path file = userFiles() / c.file;
        std::ofstream(file, std::ios::binary) << c.bytes;
        const QByteArray before = checksum(file);
        fileType = 5;
        importInto("ImportMain", file);
        const QString said = allMessages() + QStringLiteral("\n");
        const app::TChildParams& main = slotRecord(app::MainSlot);
        EXPECT_EQ(main.columnNames, c.columns) << said.toStdString();
        EXPECT_EQ(main.rowNames, c.rows);
        const auto cells = windowCells(app::MainSlot);
        ASSERT_EQ(cells.size(), c.rows.size() + 4) << said.toStdString();
        for (std::size_t k = 0; k < c.columns.size(); ++k)
            EXPECT_EQ(cells[3][k + 1], c.columns[k]);
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(cells[r + 4][0], c.rows[r]);
            ASSERT_EQ(cells[r + 4].size(), c.values[r].size() + 1);
            for (std::size_t k = 0; k < c.values[r].size(); ++k)
                EXPECT_EQ(cells[r + 4][k + 1], c.values[r][k]) << "row " << r << " column " << k;
        }
        for (const char* part : c.said)
            EXPECT_EQ(occurrences(said, QString::fromUtf8(part)), 1) << part << "\n" << said.toStdString();
        for (const char* part : c.unsaid)
            EXPECT_FALSE(said.contains(QString::fromUtf8(part))) << said.toStdString();
        EXPECT_EQ(checksum(file), before);
    }
    // A name written twice is listed once.
    EXPECT_EQ(
        occurrences(allMessages(), QString::fromUtf8("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0  ->")),
        1);
}

// UTF-16 that cannot be read as it stands is named as UTF-16, with what to
// do, before any other dialog; nothing is offered and the file is kept.
TEST_F(ImportMessagesTest, Utf16ThatCannotBeReadIsNamedWithTheAdvice) {
    start();
    const std::string text = "Plot,A,B\r\nP1,1,2\r\n";
    std::string noMark;
    for (const char c : text) {
        noMark += c;
        noMark += '\0';
    }
    struct Case {
        const char* file;
        std::string bytes;
        int fileType;
        const char* message;
    };
    const Case cases[] = {
        {"nomark.csv", noMark, 5,
         "nomark.csv is UTF-16 text without a byte-order mark. Save it as UTF-8 text (\"CSV UTF-8\") and "
         "import it again."},
        // The conversion module reads 8-bit and UTF-8 text only.
        {"module.csv", utf16(text, false), 4,
         "module.csv is UTF-16 text. Save it as UTF-8 text (\"CSV UTF-8\") and import it again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fakeUi.messages.clear();
        modals.clear();
        const fs::path file = userFiles() / c.file;
        std::ofstream(file, std::ios::binary) << c.bytes;
        const QByteArray before = checksum(file);
        fileType = c.fileType;
        importInto("ImportMain", file);
        EXPECT_EQ(fakeUi.lastMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(modals, QStringList{QStringLiteral("TFileTypeForm")});
        EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));
        EXPECT_EQ(slotRecord(app::MainSlot).window, nullptr);
        EXPECT_EQ(checksum(file), before);
    }
}

// The offered matrix is in front of the main window while the question is
// asked: a window of its own that is transient for the main window (so any
// window manager keeps it above), shown and active.
TEST_F(ImportMessagesTest, OfferedMatrixIsShownInFrontOfTheMainWindowBeforeTheQuestion) {
    start();
    form->showMaximized();
    settle();
    const fs::path file = userFiles() / "plots.csv";
    std::ofstream(file, std::ios::binary) << "Plot,A,B\nP1,1,2\nP2,3,4\n";
    importInto("ImportMain", file);
    ASSERT_TRUE(previewSeen);
    EXPECT_TRUE(previewVisible);
    EXPECT_TRUE(previewIsDialog);
    EXPECT_TRUE(previewTransientForMain);
    EXPECT_TRUE(previewActive);
    EXPECT_EQ(windowCells(app::MainSlot).size(), 6u);
}

// The names of the last import fill "Rows are" and "Columns are": a click
// into each and typing replaces them ("plotsstands" was what the user got).
TEST_F(ImportMessagesTest, NamesTypedIntoTheFilledBoxesReplaceTheLastImportsNames) {
    start();
    settle();
    form->settings().rowsName = "plots";
    form->settings().colsName = "species";
    const fs::path file = userFiles() / "names.csv";
    std::ofstream(file, std::ios::binary) << "Plot,A,B\nP1,1,2\nP2,3,4\n";
    typeNames = true;
    importInto("ImportMain", file);
    EXPECT_EQ(slotRecord(app::MainSlot).rowEntity, "stands");
    EXPECT_EQ(slotRecord(app::MainSlot).columnEntity, "variables");
}

// After an import the main matrix's window and its status-bar panel name
// the same file, and Export proposes that file's name, not the work file's
// ("WORK.csv", which the save dialog refuses).
TEST_F(ImportMessagesTest, AnImportedMatrixIsNamedAndExportedUnderItsFilesName) {
    start();
    settle();
    const fs::path file = userFiles() / "plots.csv";
    std::ofstream(file, std::ios::binary) << "Plot,A,B\nP1,1,2\nP2,3,4\n";
    importInto("ImportMain", file);
    auto* window = dynamic_cast<app::TMatrixForm*>(slotRecord(app::MainSlot).window);
    ASSERT_NE(window, nullptr);
    auto* panel = form->findChild<QWidget*>(QStringLiteral("MainPanel"));
    ASSERT_NE(panel, nullptr);
    const QString panelText = panel->property("text").toString();
    ASSERT_TRUE(panelText.startsWith(QStringLiteral(" Main:"))) << panelText.toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Main - ") + panelText.mid(6)) << panelText.toStdString();
    EXPECT_EQ(panelText, QStringLiteral(" Main:plots.csv"));

    // File > Export > Main Matrix in each format whose save dialog the
    // program asks itself (simple CSV, Excel with header, Lotus WK1, compact);
    // the dialog is cancelled.
    for (const int type : {5, 6, 0, 1}) {
        fileType = type;
        const auto proposals = fakeUi.fileProposals.size();
        form->UpdateMenus();
        form->action(QStringLiteral("ExportMain"))->trigger();
        settle();
        ASSERT_GT(fakeUi.fileProposals.size(), proposals) << type;
        EXPECT_EQ(QFileInfo(fakeUi.fileProposals.back()).completeBaseName(), QStringLiteral("plots"))
            << type << " " << fakeUi.fileProposals.back().toStdString();
    }
}

// A matrix wider than its preview: while "Do you wish to use TEMP.QEL as
// the new Main Matrix?" waits, the preview still takes the keyboard and
// scrolls to its last columns.
TEST_F(ImportMessagesTest, OfferedMatrixPreviewScrollsWhileTheQuestionWaits) {
    start();
    settle();
    const fs::path file = userFiles() / "wide.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "Plot";
        for (int c = 1; c <= 30; ++c)
            out << ",Sp" << c;
        out << "\n";
        for (int r = 1; r <= 3; ++r) {
            out << "P" << r;
            for (int c = 1; c <= 30; ++c)
                out << "," << r * c;
            out << "\n";
        }
    }
    scrollWhileAsked = true;
    importInto("ImportMain", file);
    ASSERT_TRUE(previewSeen);
    EXPECT_TRUE(previewScrolled);
}

// The same under a real window manager (openbox on a private X server, the
// run that CTest sets up for this test): the preview is stacked above the
// maximized main window and is the active window while the question is
// asked. Elsewhere the test is skipped.
namespace {

// The root window's property `name` as window ids, through xprop.
std::vector<unsigned long> rootWindows(const char* name) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(name)});
    std::vector<unsigned long> ids;
    if (!xprop.waitForFinished(120000))
        return ids;
    const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return ids;
    for (const QString& part : text.mid(hash + 1).split(QLatin1Char(','))) {
        bool ok = false;
        const unsigned long id = part.trimmed().toULong(&ok, 16);
        if (ok)
            ids.push_back(id);
    }
    return ids;
}

// Waits (events running) until `ready` holds, at most two minutes: the
// window manager starts beside the test and, with every core busy with other
// work, may take seconds to manage the first window.
bool waitFor(const std::function<bool()>& ready) {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

long stackPlace(unsigned long id) {
    const std::vector<unsigned long> stack = rootWindows("_NET_CLIENT_LIST_STACKING");
    const auto at = std::find(stack.begin(), stack.end(), id);
    return at == stack.end() ? -1 : static_cast<long>(at - stack.begin());
}

bool isActive(unsigned long id) {
    const std::vector<unsigned long> active = rootWindows("_NET_ACTIVE_WINDOW");
    return !active.empty() && active.front() == id;
}

// What the window manager says, for a failure's message.
std::string windowState(unsigned long id) {
    std::string text =
        "window " + std::to_string(id) + " stacked at " + std::to_string(stackPlace(id)) + "; active:";
    for (unsigned long a : rootWindows("_NET_ACTIVE_WINDOW"))
        text += " " + std::to_string(a);
    return text;
}

} // namespace

TEST_F(ImportMessagesTest, OfferedMatrixStaysAboveTheMaximizedMainWindowUnderOpenbox) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") ||
        qgetenv("TAVREL_WINDOW_MANAGER") != QByteArrayLiteral("openbox"))
        GTEST_SKIP() << "runs on X11 with openbox only";
    ASSERT_TRUE(waitFor([] { return !rootWindows("_NET_SUPPORTING_WM_CHECK").empty(); }))
        << "no window manager";
    start();
    form->showMaximized();
    const unsigned long mainId = form->winId();
    // The main window as the user leaves it: maximized and active. Asked
    // again every second, as a user clicks a window again that a busy window
    // manager has not yet given the focus; what is tested is the preview.
    // A window mapped while the window manager is still starting up can be
    // left unmanaged for good (its request to be mapped is lost among the
    // manager's own start): one the manager has not taken up within three
    // seconds is shown again.
    QElapsedTimer lastAsked, lastShown;
    lastShown.start();
    ASSERT_TRUE(waitFor([&] {
        if (lastShown.elapsed() > 3000 && stackPlace(mainId) < 0) {
            form->hide();
            form->showMaximized();
            lastShown.start();
            lastAsked.invalidate();
        }
        if (!lastAsked.isValid() || lastAsked.elapsed() > 1000) {
            form->raise();
            form->activateWindow();
            lastAsked.start();
        }
        return stackPlace(mainId) >= 0 && isActive(mainId);
    })) << windowState(mainId);
    long previewPlace = -1, mainPlace = -1;
    bool previewActiveThere = false;
    std::string previewState;
    modalAnswer = [&](QDialog& dialog) {
        if (!dynamic_cast<TAskUseTempForm*>(&dialog))
            return answer(dialog);
        QWidget* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<app::TMatrixForm*>(w) && w->isVisible() &&
                w->windowTitle().endsWith(QStringLiteral("TEMP.QEL")))
                preview = w;
        if (!preview)
            return 2;
        const unsigned long previewId = preview->winId();
        // The window manager has had the time to stack it and give it focus.
        waitFor([&] { return stackPlace(previewId) >= 0 && isActive(previewId); });
        previewPlace = stackPlace(previewId);
        mainPlace = stackPlace(mainId);
        previewActiveThere = isActive(previewId);
        previewState = windowState(previewId);
        return 1;
    };
    const fs::path file = userFiles() / "plots.csv";
    std::ofstream(file, std::ios::binary) << "Plot,A,B\nP1,1,2\nP2,3,4\n";
    importInto("ImportMain", file);
    ASSERT_GE(previewPlace, 0) << "the preview was not shown";
    EXPECT_GT(previewPlace, mainPlace) << previewState;
    EXPECT_TRUE(previewActiveThere) << previewState;
    EXPECT_EQ(windowCells(app::MainSlot).size(), 6u);
}

// A second matrix whose rows do not pair with the main matrix's is warned
// about as it is imported: rows in another order, and fewer rows alike.
TEST_F(ImportMessagesTest, SecondMatrixWithFewerRowsIsWarnedAboutAtImportAsRowsInAnotherOrder) {
    start();
    const fs::path mainFile = writeMatrix(userFiles() / "Main.qel", 3, 2);
    fakeUi.fileAnswers.push_back(qs(mainFile));
    form->action(QStringLiteral("OpenMain"))->trigger();
    settle();
    ASSERT_EQ(slotRecord(app::MainSlot).dataRows, 3);
    struct Case {
        const char* file;
        const char* bytes;
        std::vector<std::string> rows;
        const char* warning; // empty: none
        const char* detail;
    };
    const Case cases[] = {
        {"order.csv",
         "Plot,pH\nR2,5\nR1,6\nR3,7\n",
         {"R2", "R1", "R3"},
         "Warning: row names do not match in order or spelling.",
         "R1 in Main matrix"},
        {"fewer.csv",
         "Plot,pH\nR1,5\nR2,6\n",
         {"R1", "R2"},
         "Warning: the Main and Second matrices have different numbers of rows.",
         "2 rows in Second matrix"},
        {"more.csv",
         "Plot,pH\nR1,5\nR2,6\nR3,7\nR4,8\n",
         {"R1", "R2", "R3", "R4"},
         "Warning: the Main and Second matrices have different numbers of rows.",
         "3 rows in Main matrix"},
        {"same.csv", "Plot,pH\nR1,5\nR2,6\nR3,7\n", {"R1", "R2", "R3"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        matchingText.clear();
        const fs::path file = userFiles() / c.file;
        std::ofstream(file, std::ios::binary) << c.bytes;
        const QByteArray before = checksum(file);
        fileType = 5;
        importInto("ImportSecond", file);
        EXPECT_EQ(slotRecord(app::SecondSlot).rowNames, c.rows);
        const auto cells = windowCells(app::SecondSlot);
        ASSERT_EQ(cells.size(), c.rows.size() + 4);
        EXPECT_EQ(cells[4][1], "5");
        if (*c.warning) {
            EXPECT_TRUE(matchingText.startsWith(QString::fromLatin1(c.warning)))
                << matchingText.toStdString();
            EXPECT_TRUE(matchingText.contains(QString::fromLatin1(c.detail))) << matchingText.toStdString();
        } else {
            EXPECT_TRUE(matchingText.isEmpty()) << matchingText.toStdString();
        }
        EXPECT_EQ(checksum(file), before);
    }
}

// A Save As that cannot write its target names the target and the reason,
// not the work file the matrix is copied from, and leaves the slot as it
// was. (Tests may run as root, who may write anywhere: a target whose
// folder is a file fails for everyone; a folder without write permission is
// tried when the test is not root.)
TEST_F(ImportMessagesTest, SaveAsThatCannotWriteNamesTheTargetAndTheReason) {
    start();
    const fs::path file = userFiles() / "plots.csv";
    std::ofstream(file, std::ios::binary) << "Plot,A,B\nP1,1,2\nP2,3,4\n";
    importInto("ImportMain", file);
    ASSERT_NE(slotRecord(app::MainSlot).window, nullptr);
    const std::string workPath = slotRecord(app::MainSlot).path;
    ASSERT_NE(workPath.find("WORK.QEL"), std::string::npos) << workPath;

    const fs::path notAFolder = userFiles() / "notes.txt";
    std::ofstream(notAFolder) << "a file, not a folder\n";
    struct Case {
        fs::path target;
        const char* reason;
    };
    std::vector<Case> cases = {{notAFolder / "new.qel", "Not a directory"}};
    const fs::path locked = userFiles() / "locked";
    fs::create_directories(locked);
    if (::geteuid() != 0) {
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({locked / "new.qel", "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        fakeUi.messages.clear();
        fakeUi.fileAnswers.push_back(qs(c.target));
        QAction* saveAs = form->action(QStringLiteral("SaveAsMain"));
        ASSERT_NE(saveAs, nullptr);
        form->UpdateMenus();
        saveAs->trigger();
        settle();
        const QString said = fakeUi.lastMessage();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Could not save ") + qs(c.target))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.reason))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("WORK.QEL"))) << said.toStdString();
        EXPECT_FALSE(fs::exists(c.target));
        EXPECT_EQ(slotRecord(app::MainSlot).path, workPath);
    }
    fs::permissions(locked, fs::perms::owner_all);
}
