// File > Print, Edit > Search Results, Copy and Select All, driven through
// the main menu of the running program.
#include "MainMenuSupport.h"
#include "base/DialogControls.h"

#include "main/project/TFindReplaceDialog.h"
#include "main/commands/TFontForm.h"
#include "main/project/TTextForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>

#include <map>
#include "session/core/Session.h"

namespace app = tavrel::app;

namespace {

// The streams of a PDF file, inflated where they are compressed.
QList<QByteArray> pdfStreams(const QByteArray& pdf) {
    // Scans the raw bytes for the stream keywords and never reads the object table. A stream with
    // no "endstream" ends the scan, and the streams found before it are still returned.
    QList<QByteArray> streams;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        qsizetype begin = at + 6;
        // In a PDF the data starts after the line break that follows the keyword, so that break is
        // skipped. Left in, it would stand before the zlib header and the stream would not
        // inflate.
        if (pdf.mid(begin, 2) == "\r\n")
            begin += 2;
        else if (begin < pdf.size() && pdf.at(begin) == '\n')
            begin += 1;
        else {
            at = begin; // "endstream"
            continue;
        }
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        const QByteArray packed = pdf.mid(begin, end - begin);
        // qUncompress wants the expected size in front.
        const quint32 guess = static_cast<quint32>(packed.size()) * 64 + 4096;
        // The size goes in front as four bytes, high byte first. For 100 packed bytes the guess is
        // 100 * 64 + 4096 = 10496, hex 2900, so the prefix is 00 00 29 00.
        QByteArray sized(4, '\0');
        sized[0] = char(guess >> 24);
        sized[1] = char(guess >> 16);
        sized[2] = char(guess >> 8);
        sized[3] = char(guess);
        // A character map that is already plain text begins with "/CIDInit" and is not inflated.
        // For other streams an empty result means that inflating failed, and the bytes are then
        // kept as they are.
        const QByteArray inflated =
            packed.startsWith("/CIDInit") ? QByteArray() : qUncompress(sized + packed);
        streams << (inflated.isEmpty() ? packed : inflated);
        // Steps over the 9 letters of "endstream". Otherwise the "stream" inside it, with a line
        // break after it, would be taken for the start of a new stream.
        at = end + 9;
    }
    return streams;
}

// The lines of text a PDF file written by Qt shows: Qt writes each line as
// glyph numbers ("<0001> Tj") and maps them back to characters in the
// font's ToUnicode map.
QStringList pdfLines(const QString& path) {
    QFile file(path);
    // A file that can't be opened gives no lines, so a caller that expects text fails on its
    // comparison.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> streams = pdfStreams(file.readAll());
    // Filled from all the streams before the text is read, because a font's map may stand later in
    // the file than the page that uses it.
    std::map<int, QChar> glyphs;
    static const QRegularExpression array(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const QByteArray& stream : streams) {
        QString text = QString::fromLatin1(stream);
        if (!text.contains(QStringLiteral("beginbfrange")))
            continue;
        // The list form names a character for each code from the first one on: "<0003> <0005>
        // [<0041> <0042> <0043>]" maps 3 to A, 4 to B and 5 to C. The length of the list decides
        // how many codes are set; the last code is not read.
        for (auto m = array.globalMatch(text); m.hasNext();) {
            const auto r = m.next();
            int code = r.captured(1).toInt(nullptr, 16);
            for (auto h = hex.globalMatch(r.captured(3)); h.hasNext();)
                glyphs[code++] = QChar(h.next().captured(1).toInt(nullptr, 16));
        }
        // The list forms have to go first, since three entries in a row inside the brackets would
        // also match the range pattern.
        text.remove(array); // what is left are the plain ranges
        for (auto m = range.globalMatch(text); m.hasNext();) {
            const auto r = m.next();
            const int first = r.captured(1).toInt(nullptr, 16), last = r.captured(2).toInt(nullptr, 16);
            // A plain range counts up from one character: "<0010> <0012> <0061>" maps 16 to a, 17
            // to b and 18 to c.
            for (int k = first; k <= last; ++k)
                glyphs[k] = QChar(r.captured(3).toInt(nullptr, 16) + k - first);
        }
    }
    QStringList lines;
    static const QRegularExpression shown(QStringLiteral("<([0-9A-Fa-f]+)>\\s*Tj"));
    for (const QByteArray& stream : streams) {
        const QString text = QString::fromLatin1(stream);
        if (!text.contains(QStringLiteral("BT")))
            continue;
        // BT opens a text object in a PDF, and the glyphs shown up to the next BT are joined into
        // one line. The piece before the first BT normally shows none and is dropped as empty.
        for (const QString& block : text.split(QStringLiteral("BT"))) {
            QString line;
            for (auto m = shown.globalMatch(block); m.hasNext();) {
                const auto it = glyphs.find(m.next().captured(1).toInt(nullptr, 16));
                // A glyph without a mapping becomes a question mark, so a gap in the map shows up
                // in the compared text instead of shortening it.
                line += it == glyphs.end() ? QChar(u'?') : it->second;
            }
            // The blank glyph maps to a tab in Qt's map.
            line.replace(QLatin1Char('\t'), QLatin1Char(' '));
            // Emptiness is tested before trimming, so a line made up of blanks stays in the list
            // as an empty string and counts in its size.
            if (!line.isEmpty())
                lines << line.trimmed();
        }
    }
    return lines;
}

// The slots hold the inner widget, while the MDI area activates the frame around it, hence the
// search. If no frame holds the window, the active one stays as it was.
void makeCurrent(TMainForm& f, QWidget* window) {
    for (QMdiSubWindow* sub : f.mdiArea()->subWindowList())
        if (sub->widget() == window)
            f.mdiArea()->setActiveSubWindow(sub);
}

} // namespace

using ResultCommandsTest = MainMenuFixture;

TEST_F(ResultCommandsTest, PrintResultWritesTheResultTextToThePrinter) {
    start();
    openThroughMenu(app::ResultSlot, slotFile(app::ResultSlot));
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window, nullptr);
    trigger("PrintResult");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf().string())));
    // The file name, then the lines.
    EXPECT_EQ(pdfLines(QString::fromStdString(pdf().string())),
              (QStringList{"Summary.txt", "alpha beta", "gamma delta", "epsilon zeta"}));
    EXPECT_FALSE(form->Busy());
}

TEST_F(ResultCommandsTest, PrintingASelectedBlockPrintsOnlyItsColumns) {
    start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    auto* matrix = dynamic_cast<app::TMatrixForm*>(
        tavrel::app::Session::current().slotTable().record(app::MainSlot).window);
    ASSERT_NE(matrix, nullptr);
    QTableView* grid = matrix->StringGrid1();
    // Both corners belong to the selection: two rows by one column. Model rows 0 to 3 are the
    // header rows and column 0 holds the row names, so index (4, 1) is R1, C1.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(4, 1), grid->model()->index(5, 1)),
                                   QItemSelectionModel::ClearAndSelect);
    makeCurrent(*form, matrix);
    // Has to be set before the trigger, as the printed file is read right after it.
    chooseSelection = true;
    trigger("PrintMain");
    const QStringList lines = pdfLines(QString::fromStdString(pdf().string()));
    // The file name, the two count rows (first column only), the type and
    // name rows and rows R1, R2, all cut to column C1.
    ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Main.qel"));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("C1"))) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("R1"))) << lines[5].toStdString();
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("R2"))) << lines[6].toStdString();
    // The nearest neighbours of the block, column C2 and row R3, must not appear on any line, the
    // header rows included.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("C2")) || line.contains(QStringLiteral("R3")))
            << line.toStdString();
}

TEST_F(ResultCommandsTest, SearchResultsFindsAWord) {
    start();
    openThroughMenu(app::ResultSlot, slotFile(app::ResultSlot));
    auto* result =
        dynamic_cast<TTextForm*>(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window);
    ASSERT_NE(result, nullptr);
    // Stays -1 if no dialog opens or it is of another type, which keeps that apart from a search
    // that finds nothing.
    int found = -1;
    modalAnswer = [&](QDialog& dialog) {
        auto* find = dynamic_cast<TFindReplaceDialog*>(&dialog);
        // EXPECT, not ASSERT: a failed ASSERT returns without a value, which a lambda returning
        // int can't do. The null test below therefore has to guard the use of the pointer.
        EXPECT_NE(find, nullptr) << dialog.windowTitle().toStdString();
        if (find) {
            // Named as the command and its help page name it.
            EXPECT_EQ(find->windowTitle(), QStringLiteral("Find and Replace"));
            ControlOf<QLineEdit>(*find, "FindEdit")->setText(QStringLiteral("delta"));
            found = find->findNext();
        }
        dialog.reject();
        return int(QDialog::Rejected);
    };
    trigger("SearchResults");
    EXPECT_EQ(found, 1);
    // Checked after the dialog has closed: the hit must still be selected in the text window
    // itself.
    EXPECT_EQ(result->half(0)->textCursor().selectedText(), QStringLiteral("delta"));
}

// A folder in the place of the file a save would write is said to be a
// folder: no other program holds it, and nothing asks the user to close it.
TEST_F(ResultCommandsTest, SavingOntoAFolderSaysItIsAFolder) {
    start();
    openThroughMenu(app::SecondSlot, slotFile(app::SecondSlot));
    const std::filesystem::path folder = userFiles() / "S8Second.qel";
    std::filesystem::create_directories(folder);
    // Clears what opening the file may have reported, so that the first message below comes from
    // the save.
    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(QString::fromStdString(folder.string()));
    trigger("SaveAsSecond");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("locked"))) << m.text.toStdString();
    EXPECT_TRUE(fakeUi.messages.front().text.contains(QStringLiteral("is a folder, not a file")))
        << fakeUi.messages.front().text.toStdString();
    // The refused save must leave the folder in place, neither removed nor replaced by a file.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(ResultCommandsTest, CopyingAThreeByTwoSelectionGivesThreeTabDelimitedLines) {
    start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    auto* matrix = dynamic_cast<app::TMatrixForm*>(
        tavrel::app::Session::current().slotTable().record(app::MainSlot).window);
    ASSERT_NE(matrix, nullptr);
    QTableView* grid = matrix->StringGrid1();
    // Data rows R2..R4 (file rows 5..7), columns C2..C3.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(5, 2), grid->model()->index(7, 3)),
                                   QItemSelectionModel::ClearAndSelect);
    makeCurrent(*form, matrix);
    trigger("Copy");
    // The final CR LF leaves one empty piece at the end: "a\r\nb\r\n" splits into "a", "b" and "".
    // It is checked and then removed, so the count below covers real lines.
    QStringList lines = fakeUi.clipboard.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.back(), QString()); // every line ends with CR LF
    lines.removeLast();
    // The four header rows, then the block's three rows.
    ASSERT_EQ(lines.size(), 7) << fakeUi.clipboard.toStdString();
    const QStringList names = lines[3].split(QLatin1Char('\t'));
    EXPECT_EQ(names.mid(1), (QStringList{"C2", "C3"}));
    for (int k = 0; k < 3; ++k) {
        // For k = 0 the line is R2, with 1 * 10 + 1 = 11 and 12; for k = 2 it is R4, with 31 and
        // 32. The three fields are the row name and the two selected columns.
        const QStringList fields = lines[4 + k].split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 3) << lines[4 + k].toStdString();
        EXPECT_EQ(fields[0].trimmed(), QStringLiteral("R%1").arg(k + 2));
        // Cell (r, c) holds r * 10 + c, 0-based.
        EXPECT_DOUBLE_EQ(fields[1].toDouble(), (k + 1) * 10 + 1);
        EXPECT_DOUBLE_EQ(fields[2].toDouble(), (k + 1) * 10 + 2);
    }
}

TEST_F(ResultCommandsTest, SelectAllThenCopyTakesTheWholeMatrixAndTheTextWindowItsText) {
    start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    auto* matrix = dynamic_cast<app::TMatrixForm*>(
        tavrel::app::Session::current().slotTable().record(app::MainSlot).window);
    ASSERT_NE(matrix, nullptr);
    makeCurrent(*form, matrix);
    trigger("SelectAll");
    trigger("Copy");
    QStringList lines = fakeUi.clipboard.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Four header rows and five data rows; a data line has the row name and four values. The empty
    // piece after the last CR LF is already skipped by the split.
    ASSERT_EQ(lines.size(), 4 + 5);
    EXPECT_EQ(lines.back().split(QLatin1Char('\t')).size(), 1 + 4);

    openThroughMenu(app::ResultSlot, slotFile(app::ResultSlot));
    auto* result =
        dynamic_cast<TTextForm*>(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window);
    makeCurrent(*form, result);
    result->half(0)->setFocus();
    trigger("SelectAll");
    trigger("Copy");
    // This is the last line of the result text, so the selection reached the end. The clipboard
    // held the matrix before, so finding it also shows that the second copy replaced the first.
    EXPECT_TRUE(fakeUi.clipboard.contains(QStringLiteral("epsilon zeta"))) << fakeUi.clipboard.toStdString();
}

TEST_F(ResultCommandsTest, FontItemsOfTheMatrixAndTextPopupsShowTheFontsDialog) {
    start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    openThroughMenu(app::ResultSlot, slotFile(app::ResultSlot));
    auto* matrix = dynamic_cast<app::TMatrixForm*>(
        tavrel::app::Session::current().slotTable().record(app::MainSlot).window);
    auto* result =
        dynamic_cast<TTextForm*>(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window);
    ASSERT_TRUE(matrix && result);

    // The matrix popup's Font: the dialog, and after OK the new screen
    // text font in the text window.
    modalAnswer = [&](QDialog& dialog) {
        auto* fonts = dynamic_cast<TFontForm*>(&dialog);
        EXPECT_NE(fonts, nullptr) << dialog.windowTitle().toStdString();
        if (!fonts)
            return int(QDialog::Rejected);
        // The answer is queued before the click, because the click is what asks for a font.
        fakeUi.fontAnswers.push_back(QFont(QStringLiteral("DejaVu Sans Mono"), 17));
        fonts->FontButtonClick(0, 1); // Screen page, text font
        dialog.accept();
        return int(QDialog::Accepted);
    };
    // Emptied before each command, so the comparison with a one-entry list also proves that
    // exactly one dialog was shown.
    shownModals.clear();
    matrix->FormatPopupMenu()->findChild<QAction*>(QStringLiteral("Font1"))->trigger();
    settle();
    EXPECT_EQ(shownModals, QStringList{QStringLiteral("Fonts")});
    // The command came from the matrix popup, yet the size is read in the text window: the screen
    // text font is shared beyond the window that opened the dialog.
    EXPECT_EQ(result->half(0)->font().pointSize(), 17);

    // The text popup's Font reaches the same dialog.
    shownModals.clear();
    // Drops the handler above, which would queue another font and accept the dialog again.
    modalAnswer = nullptr;
    // Tested first, since the next line calls it and an empty callable can't be called.
    ASSERT_TRUE(bool(result->services().fontDialog));
    result->services().fontDialog();
    EXPECT_EQ(shownModals, QStringList{QStringLiteral("Fonts")});

    // The matrix popup's Number Format opens its dialog.
    shownModals.clear();
    matrix->FormatPopupMenu()->findChild<QAction*>(QStringLiteral("NumberFormat"))->trigger();
    settle();
    EXPECT_EQ(shownModals, QStringList{QStringLiteral("Number Format For Data Matrices")});
}
