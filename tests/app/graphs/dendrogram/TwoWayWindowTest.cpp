// The two-way dendrogram and the ordered-matrix windows on files and a
// matrix of their own, driven through their menus, the mouse and the keys.
#include "base/DialogControls.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/core/FileDateText.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/common/TSelectBoxForm.h"
#include "graphs/dendrogram/HeatMapMovables.h"
#include "graphs/dendrogram/HeatMapView.h"
#include "graphs/dendrogram/TDendrogramTwoWayGraphForm.h"
#include "graphs/dendrogram/TDendrogramTwoWayOptionsForm.h"
#include "graphs/dendrogram/TOrderedMatrixForm.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "tavrel/DendrogramFiles.h"
#include "session/core/Session.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace graphs;
namespace fs = std::filesystem;
namespace dd = tavrel::dendro;

namespace {

// Mouse and key events as the user makes them.
void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // Moves are sent with no button held, even in the middle of a drag. The drags over cells and
    // names must therefore go by the press they saw earlier; a test that needs the held button
    // builds its own event.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    // A move has no button that caused it, so Qt expects NoButton there whatever the caller
    // passed.
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effect can be checked on the next line.
    QApplication::sendEvent(w, &e);
}
void mousePress(QWidget* w, Qt::MouseButton b, QPoint at) {
    mouse(w, QEvent::MouseButtonPress, b, at);
}
void mouseRelease(QWidget* w, Qt::MouseButton b, QPoint at) {
    mouse(w, QEvent::MouseButtonRelease, b, at);
}
void mouseMove(QWidget* w, QPoint at) {
    mouse(w, QEvent::MouseMove, Qt::NoButton, at);
}
void mouseClick(QWidget* w, Qt::MouseButton b, QPoint at) {
    mousePress(w, b, at);
    mouseRelease(w, b, at);
}
// Only the press is sent, without a release. The receiver is the widget named, whether or not it
// has the focus.
void keyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

// Rows R1..R4 (R1+R2 at 1, R3+R4 at 2, all at 4), columns C1..C3.
std::string twoWayFile(const std::string& date) {
    // The date line is what the window compares with the main matrix's file; today() gives one
    // that matches, any other text brings up the question.
    std::string s = "Dendtwowayprep\r\n" + date + "\r\nTwo-way test\r\n" + dd::intField(4) +
                    "\r\nR1\r\nR2\r\nR3\r\nR4\r\n";
    // Fusions name a cluster by its first item, counted from 1: the third line joins 1 and 3, that
    // is R1+R2 with R3+R4. Four rows take three such lines and three columns take two.
    s += dd::intField(1) + dd::intField(2) + dd::windowValueField(1) + "\r\n";
    s += dd::intField(3) + dd::intField(4) + dd::windowValueField(2) + "\r\n";
    s += dd::intField(1) + dd::intField(3) + dd::windowValueField(4) + "\r\n";
    s += dd::intField(2) + "\r\n" + dd::intField(3) + "\r\n" + dd::intField(4) + "\r\n" + dd::intField(-1) +
         "\r\n";
    s += "Columns\r\n" + dd::intField(3) + "\r\nC1\r\nC2\r\nC3\r\n";
    s += dd::intField(1) + dd::intField(2) + dd::windowValueField(0.5) + "\r\n";
    s += dd::intField(1) + dd::intField(3) + dd::windowValueField(1.5) + "\r\n";
    s += dd::intField(2) + "\r\n" + dd::intField(3) + "\r\n" + dd::intField(-1) + "\r\n";
    return s;
}

// Runs a two-way window without a user: the host callbacks hand it a file, a matrix and a history
// from the fixture, the fake interface answers message boxes and file and colour choosers, and the
// popup handler picks a menu entry by name. A test normally sets options and a file first, then
// shows the window, which reads the file, and after that sends events and looks at the model, the
// layout or a rendered picture.
class HeatMapWindows : public ::testing::Test {
  protected:
    // The options and fonts belong to the session, which all tests of the process share. They are
    // put back to their defaults first, or a coding or colour set by one test would carry over
    // into the next.
    void SetUp() override {
        tavrel::app::Session::current().dendrogramOptions() = recordDefaults<TDendrogramOptions>();
        tavrel::app::Session::current().dendrogramFonts() = fontDefaults<TDendrogramOptions>();
        // Column 0 rises down the rows; the others vary.
        const float cells[4][3] = {{1, 0, 2}, {3, 4, 0}, {5, 1, 2}, {7, 2, 9}};
        // Four rows by three columns. Column 0 holds distinct rising values so that its ranks are
        // 0 to 3 from the top down, and the 0 and the 9 in the others are the ends of the whole
        // matrix.
        matrix.begin(0, 4, 3);
        for (int r = 0; r < 4; ++r) {
            matrix.allocateRow(r, ~0ull);
            for (int c = 0; c < 3; ++c)
                matrix.row(r)[c] = cells[r][c];
        }
        // The matrix file has to exist on disk because its date is read from there; its content is
        // not what the window shows, the cells come from the member matrix.
        mainPath = dir.path() / "main.qel";
        testsupport::writeFileBytes(mainPath, "matrix");
        // The callbacks look at the members when they are called, so a test can change the file or
        // the matrix between two showings without connecting anything again.
        window.Host().CurrentFile = [this] { return current; };
        window.Host().SetCurrentFile = [this](const QString& p) { current = p; };
        window.Host().LoadMainMatrix = [this] { return &matrix; };
        window.Host().MainMatrixPath = [this] { return QString::fromStdString(mainPath.string()); };
        window.Host().AddToHistory = [this](const QString& p) { history << p; };
        // Stands in for running the popup: it counts the call, then triggers the chosen entry and
        // returns, so the test does not wait on an open menu.
        window.SetRunPopup([this](QMenu& menu, QPoint) {
            // Counted before the early return, so that a menu opened without a choice counts too.
            popups++;
            if (popupChoice.isEmpty())
                return;
            QAction* a = menu.findChild<QAction*>(popupChoice);
            // ASSERT leaves only this handler and not the test around it. A wrong entry name is
            // still reported as a failure, and the test goes on without the action.
            ASSERT_NE(a, nullptr) << popupChoice.toStdString();
            // A disabled entry is passed over as it would be for a user, so a test that relies on
            // it fails in its own checks.
            if (a->isEnabled())
                a->trigger();
        });
        window.resize(1200, 1000);
    }
    // Makes the file current without telling the window. It is read at the next showing, so this
    // has to come before show().
    void useFile(const std::string& text, const char* name = "test.twd") {
        const fs::path path = dir.path() / name;
        testsupport::writeFileBytes(path, text);
        current = QString::fromStdString(path.string());
    }
    // Taken from the main matrix file itself through the function for file dates, so that the text
    // matches in format as well as in time.
    std::string today() const { return GetFileDateText(mainPath.string()); }
    // Showing starts the read. Events are run afterwards so that work put in the queue by the
    // showing is done before the test looks at the result.
    void showWindow() {
        window.show();
        QApplication::processEvents();
    }
    // In a scroll area the mouse events go to the viewport and not to the view around it.
    QWidget* canvas() const { return window.View()->viewport(); }
    // Layout places are counted from the corner of the drawing and mouse places from the corner of
    // the visible part; the scroll offset is the difference.
    QPoint onScreen(QPoint drawing) const { return drawing - window.View()->scroll(); }
    // Paints the whole drawing, also the part scrolled out of view, on white at its own size.
    // Pixels can then be read at layout coordinates without the scroll offset. Painting also sets
    // the node places that the mouse test needs.
    QImage render() {
        const TwoWayLayout& l = window.Layout();
        QImage image(l.width, l.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        window.PaintAndDraw(p, false, false, QRect(0, 0, l.width, l.height));
        return image;
    }
    // The popup handler runs inside the click, so the chosen action has taken effect by the time
    // this returns.
    void rightClickCell(int column, int row) {
        mouseMove(canvas(), onScreen(window.CellCentre(column, row)));
        mouseClick(canvas(), Qt::RightButton, onScreen(window.CellCentre(column, row)));
    }

    // Members are destroyed in reverse order, so the window goes before the matrix, the fake
    // interface and the folder it works with. Moving it above them would leave it with dangling
    // references while it is being destroyed.
    testsupport::TempDir dir;
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    tavrel::app::MatrixSingles matrix;
    fs::path mainPath;
    TDendrogramTwoWayGraphForm window{tavrel::app::Session::current().graph(),
                                      tavrel::app::Session::current().folders(),
                                      tavrel::app::Session::current().places().printPreview};
    // Written by the window too: saving under a new name changes it and a failed read clears it.
    QString current;
    QStringList history;
    // Object name of the action to trigger and not its visible text; empty means the menu only
    // opens.
    QString popupChoice;
    int popups = 0;
};

// Follows the numbers from the matrix to the pixels: the same grey levels as in the coding test
// for 1, 3, 5, 7, now read from the middle of the cells.
TEST_F(HeatMapWindows, CellsAreShadedByTheirRankWithinTheColumn) {
    useFile(twoWayFile(today()));
    tavrel::app::Session::current().dendrogramOptions().MatrixCoding = 1; // percentiles by columns
    showWindow();
    ASSERT_TRUE(window.Loaded());
    EXPECT_TRUE(fake.messages.isEmpty()) << fake.lastMessage().toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cluster Analysis Two-way Dendrogram - test.twd"));
    EXPECT_EQ(window.Model().parts[0].count(), 4);
    EXPECT_EQ(window.Model().parts[1].count(), 3);
    const QImage image = render();
    // Column C1 holds 1, 3, 5, 7 down the rows: ranks 0..3 of n - 1 = 3.
    const int grey[4] = {255, 188, 122, 55};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(image.pixel(window.CellCentre(0, row)), qRgb(grey[row], grey[row], grey[row])) << row;
    // Relative by matrix: 9 is the darkest, 0 the lightest.
    tavrel::app::Session::current().dendrogramOptions().MatrixCoding = 4;
    tavrel::app::Session::current().dendrogramOptions().MatrixCodingColor = 1; // red
    const QImage red = render();
    // Cell (2, 3) holds the 9: 9 / 9 * 200 = 200 off 255 leaves 55 in green and blue. Cell (1, 0)
    // holds a 0 and stays white.
    EXPECT_EQ(red.pixel(window.CellCentre(2, 3)), qRgb(255, 55, 55));
    EXPECT_EQ(red.pixel(window.CellCentre(1, 0)), qRgb(255, 255, 255));
    // The pictures of the output service are the drawing at the resolution asked.
    const QImage twice = window.Output().RenderImage(200, false);
    EXPECT_EQ(twice.size(), QSize(window.Layout().width * 2, window.Layout().height * 2));
}

// Makes one flip and one outline with the mouse, saves under a new name, and has the window read
// that file by hiding and showing it. What is checked last comes from the file and not from the
// earlier state.
TEST_F(HeatMapWindows, SavingThenReloadingKeepsFlipsAndOutlines) {
    useFile(twoWayFile(today()));
    showWindow();
    ASSERT_TRUE(window.Loaded());
    render(); // the nodes of the last drawing are where the mouse finds them
    // Flip the first fusion of the rows (R1 with R2) from the mouse.
    const FusionRecord& f = window.Model().parts[0].tree.fusions()[0];
    // NodeX counts from the row leaves towards the left, so it is subtracted; NodeY is already a
    // height in the drawing. The place is worked out before the click because the flip changes the
    // tree that f refers to.
    const QPoint node(window.Layout().rowLeavesX - f.NodeX, f.NodeY);
    mouseMove(canvas(), onScreen(node));
    mouseClick(canvas(), Qt::RightButton, onScreen(node));
    // Place 0 now holds item 1, which is R2. itemAt goes from a place on the screen to an item of
    // the file.
    EXPECT_EQ(window.Model().parts[0].itemAt(0), 1);
    EXPECT_EQ(window.Model().parts[0].itemAt(1), 0);
    // An outline from the pop-up menu and a drag over the cells.
    popupChoice = QStringLiteral("StartOutline");
    // The first right click only arms the outline; the band itself starts with the next left
    // press.
    rightClickCell(0, 0);
    ASSERT_TRUE(window.OutlineArmed());
    // Dragged from the bottom right to the top left on purpose. The file must give the corners
    // back in order, as 1, 1, 2, 3.
    mousePress(canvas(), Qt::LeftButton, onScreen(window.CellCentre(2, 3)));
    mouseMove(canvas(), onScreen(window.CellCentre(1, 1)));
    mouseRelease(canvas(), Qt::LeftButton, onScreen(window.CellCentre(1, 1)));
    ASSERT_EQ(window.Model().outlines.size(), 1u);
    const fs::path saved = dir.path() / "saved.twd";
    // The answer has to be waiting before the action runs, since the file chooser is asked inside
    // trigger().
    fake.fileAnswers.push_back(QString::fromStdString(saved.string()));
    window.action(QStringLiteral("SaveDataAs"))->trigger();
    // A successful save makes the new file current and adds it to the history once, which is why
    // the next showing reads saved.twd and not test.twd.
    EXPECT_EQ(current, QString::fromStdString(saved.string()));
    EXPECT_EQ(history, QStringList{current});
    // A window that is already visible ignores show(), so it is hidden first to start another
    // read.
    window.hide();
    showWindow();
    ASSERT_TRUE(window.Loaded());
    EXPECT_EQ(window.Model().parts[0].itemAt(0), 1);
    ASSERT_EQ(window.Model().outlines.size(), 1u);
    const OutlineRecord& o = window.Model().outlines[0];
    EXPECT_EQ((std::vector<int>{o.StartColumn, o.StartRow, o.EndColumn, o.EndRow}),
              (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(o.Color, static_cast<TColor>(tavrel::app::Session::current().dendrogramOptions().BoxDrawColor));
    // The saved file carries the matrix's date on, so reading it back raises no question about
    // another date.
    EXPECT_EQ(window.Model().dateText, today());
}

// The folder in the answer does not exist, so the write cannot succeed. Neither the current file
// nor the history may change then, or the next showing would look for a file that was never
// written.
TEST_F(HeatMapWindows, AFailedSaveKeepsThePreviousFileCurrent) {
    useFile(twoWayFile(today()));
    showWindow();
    const QString before = current;
    fake.fileAnswers.push_back(QString::fromStdString((dir.path() / "no such folder" / "x.twd").string()));
    window.action(QStringLiteral("SaveDataAs"))->trigger();
    EXPECT_EQ(current, before);
    EXPECT_TRUE(fake.lastMessage().startsWith(QStringLiteral("File access error ")))
        << fake.lastMessage().toStdString();
    EXPECT_TRUE(history.isEmpty());
}

// The text has the right first line but ends too early. Such a file is dropped: the window closes
// and the current file is cleared, unlike after Escape, which keeps it.
TEST_F(HeatMapWindows, AFailedReadClosesTheWindow) {
    useFile("Dendtwowayprep\r\nbroken\r\n");
    window.show();
    QApplication::processEvents();
    // A second round of events, for a close that was itself put in the queue during the first.
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Loaded());
    EXPECT_TRUE(fake.lastMessage().endsWith(QStringLiteral(" invalid two-way dendrogram file.")));
    EXPECT_TRUE(current.isEmpty());
}

// Stopping is the user's own choice, so it gives no message and keeps the file. The second showing
// has no key waiting and reads to the end.
TEST_F(HeatMapWindows, EscapeStopsTheReadWithoutAMessage) {
    const std::string file = twoWayFile(today());
    useFile(file);
    // The key waits in the queue until the reader asks whether to stop.
    QApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(window.Loaded());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(fake.messages.isEmpty()) << fake.lastMessage().toStdString();
    // The file stays current and reads in full at the next showing.
    EXPECT_FALSE(current.isEmpty());
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.Loaded());
}

// The date 12345 cannot equal the matrix file's. With No the window stays unloaded but the file
// remains current: the second showing reads it again without useFile.
TEST_F(HeatMapWindows, AMatrixOfAnotherDateAsksBeforeShowing) {
    useFile(twoWayFile("12345"));
    fake.buttonAnswers.push_back(platform::No);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(window.Loaded());
    ASSERT_FALSE(fake.messages.isEmpty());
    EXPECT_EQ(fake.messages.back().kind, platform::MsgKind::Warning);
    EXPECT_TRUE(fake.lastMessage().startsWith(QStringLiteral("Main matrix file date does not match")));
    // Yes goes on with the file.
    fake.buttonAnswers.push_back(platform::Yes);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.Loaded());
}

// A difference in size is refused outright with a message, while a difference in date can be
// overruled: rows that do not pair up with the tree could not be drawn.
TEST_F(HeatMapWindows, AMatrixOfOtherRowsIsRefused) {
    useFile(twoWayFile(today()));
    // Replaces the 4 by 3 matrix before the window asks for it. No rows are allocated, since the
    // message depends on the counts alone.
    matrix.begin(0, 5, 3);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(window.Loaded());
    EXPECT_EQ(fake.lastMessage(),
              QStringLiteral("Rows of main matrix of 5 does not match rows of dendrogram graph file."));
}

// Two drags that start with the same left press: on the names it shifts the rows, and on the cells
// of an armed window it draws a band.
TEST_F(HeatMapWindows, DraggingRowNamesShiftsWholeSpacingsAndEscapeCancelsTheBand) {
    useFile(twoWayFile(today()));
    showWindow();
    // A copy and not a reference, because the drag recomputes the layout and the old top of the
    // rows is needed for comparison.
    const TwoWayLayout l = window.Layout();
    const QPoint start(l.rowLeavesX + 4, l.rowRegionTop + 3 * l.L);
    mousePress(canvas(), Qt::LeftButton, onScreen(start));
    // With a spacing of 12 this is 30 pixels up, two and a half rows: two are shifted, and the
    // half stays pending until the release drops it.
    mouseMove(canvas(), onScreen(start - QPoint(0, l.L * 5 / 2)));
    EXPECT_EQ(window.Model().firstVisible[0], 2);
    mouseRelease(canvas(), Qt::LeftButton, onScreen(start - QPoint(0, l.L * 5 / 2)));
    EXPECT_EQ(window.Layout().rowTop, l.rowTop - 2 * l.L);
    // Ctrl+Home brings the rows back.
    keyClick(&window, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(window.Model().firstVisible[0], 0);

    popupChoice = QStringLiteral("StartOutline");
    rightClickCell(0, 0);
    mousePress(canvas(), Qt::LeftButton, onScreen(window.CellCentre(0, 0)));
    mouseMove(canvas(), onScreen(window.CellCentre(2, 2)));
    EXPECT_TRUE(window.OutlineDrawing());
    // Escape has to clear both states. If the window stayed armed, the next left press would start
    // a band nobody asked for; the release that follows must add nothing either.
    keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.OutlineDrawing());
    EXPECT_FALSE(window.OutlineArmed());
    EXPECT_TRUE(window.isVisible()); // Escape ends the band, not the window
    mouseRelease(canvas(), Qt::LeftButton, onScreen(window.CellCentre(2, 2)));
    EXPECT_TRUE(window.Model().outlines.empty());
}

// A name is edited in a field over the drawing: Enter stores it in the tree and Escape drops it.
// Outlines by name look at the names as they are now, so the old name finds nothing.
TEST_F(HeatMapWindows, NamesAreEditedInPlaceAndAnEditedRowIsNotFoundForAnOutline) {
    useFile(twoWayFile(today()));
    showWindow();
    const TwoWayLayout l = window.Layout();
    // Double click the third row's name: Enter stores the new one.
    const QPoint rowName(l.rowLeavesX + l.nameOffset + 2, l.rowTop + 2 * l.L + 2);
    mouse(canvas(), QEvent::MouseButtonDblClick, Qt::LeftButton, onScreen(rowName));
    ASSERT_TRUE(window.NameEdit()->isVisible());
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("R3"));
    window.NameEdit()->setText(QStringLiteral("Renamed"));
    // The key goes to the field itself, as it would while the field has the focus.
    keyClick(window.NameEdit(), Qt::Key_Return);
    EXPECT_FALSE(window.NameEdit()->isVisible());
    EXPECT_EQ(window.Model().parts[0].tree.rows()[2].Name, "Renamed");
    // Escape leaves a column's name as it was (the longer row name moved the columns).
    const TwoWayLayout& now = window.Layout();
    EXPECT_GT(now.columnLeft, l.columnLeft);
    // One spacing to the right of the first column is C2, just below the column leaves.
    const QPoint columnName(now.columnLeft + now.L + 2, now.columnLeavesY + 4);
    mouse(canvas(), QEvent::MouseButtonDblClick, Qt::LeftButton, onScreen(columnName));
    ASSERT_TRUE(window.NameEdit()->isVisible());
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("C2"));
    window.NameEdit()->setText(QStringLiteral("Gone"));
    keyClick(window.NameEdit(), Qt::Key_Escape);
    EXPECT_EQ(window.Model().parts[1].tree.rows()[1].Name, "C2");
    // Escape in the field ends the edit only; it must not travel on and close the window.
    EXPECT_TRUE(window.isVisible());
    // The old name no longer names a row: no outline for it.
    EXPECT_EQ(window.Model().outlineWhole(TwoWayDendrogram::Rows, {"R3", "R4"}, 0xff, 2), 1);
    ASSERT_EQ(window.Model().outlines.size(), 1u);
    EXPECT_EQ(window.Model().outlines[0].StartRow, 3);
    EXPECT_EQ(window.Model().outlines[0].EndColumn, 2);
}

// The arrows tell where the drawing moves: Up pushes the top row out of view and Down brings one
// back, and Left and Right do the same for the columns. Each step starts from the shift the last
// one left.
TEST_F(HeatMapWindows, CtrlKeysShiftRowsAndColumnsWithinTheirEnds) {
    useFile(twoWayFile(today()));
    showWindow();
    // Four rows and three columns end at first places 3 and 2, which keeps one of each in view.
    // End looks at the rows: from 3, 0 it changes nothing and leaves the columns at 0, while from
    // 0, 0 it takes both to their ends.
    struct Step {
        int key;
        int rows, columns; // first visible row and column afterwards
    } steps[] = {
        {Qt::Key_Down, 0, 0}, // nothing shifted yet: nothing to bring back
        {Qt::Key_Up, 1, 0},   {Qt::Key_Up, 2, 0},    {Qt::Key_Up, 3, 0},
        {Qt::Key_Up, 3, 0},  // the last row is already the first shown
        {Qt::Key_End, 3, 0}, // the rows are at their end: no change
        {Qt::Key_Left, 3, 1}, {Qt::Key_Right, 3, 0}, {Qt::Key_Right, 3, 0},
        {Qt::Key_Home, 0, 0}, {Qt::Key_End, 3, 2},
    };
    int n = 0;
    for (const Step& s : steps) {
        // Sent to the window and not to the viewport, as the shift keys are handled by the form.
        keyClick(&window, s.key, Qt::ControlModifier);
        EXPECT_EQ(window.Model().firstVisible[0], s.rows) << "step " << n;
        EXPECT_EQ(window.Model().firstVisible[1], s.columns) << "step " << n;
        ++n;
    }
}

// Outlines are put straight into the model here, so the test is about selecting them and not about
// drawing them.
TEST_F(HeatMapWindows, ARightClickOnOverlappingOutlinesSelectsTheLaterOne) {
    useFile(twoWayFile(today()));
    showWindow();
    window.Model().addOutline(0, 0, 2, 3, 0x0000ff, 2);
    window.Model().addOutline(1, 1, 2, 2, 0x00ff00, 3);
    popupChoice = QStringLiteral("DeleteSelectedOutline");
    // Cell (1, 2) lies in both outlines. The later one is selected and deleted by the same click,
    // because the menu acts on the selection made just before it opens.
    rightClickCell(1, 2);
    EXPECT_EQ(popups, 1);
    ASSERT_EQ(window.Model().outlines.size(), 1u);
    EXPECT_EQ(window.Model().outlines[0].Color, 0x0000ffu);
    // A cell under the first outline only selects it; one under none selects nothing.
    popupChoice.clear();
    // Covers the single cell (2, 0), clear of the cell clicked next. It is the outline that is
    // left over when the first one is erased below.
    window.Model().addOutline(2, 0, 2, 0, 0xff0000, 1);
    rightClickCell(0, 0);
    EXPECT_EQ(window.SelectedOutline(), 0);
    EXPECT_TRUE(window.action(QStringLiteral("DeleteSelectedOutline"))->isEnabled());
    // Taken out behind the window's back, so the next click has to look the selection up again
    // instead of keeping index 0.
    window.Model().outlines.erase(window.Model().outlines.begin());
    rightClickCell(0, 0);
    EXPECT_EQ(window.SelectedOutline(), -1);
    // Deleting the selected outline needs a selection, deleting all needs only that one exists:
    // the outline on (2, 0) is still there.
    EXPECT_FALSE(window.action(QStringLiteral("DeleteSelectedOutline"))->isEnabled());
    EXPECT_TRUE(window.action(QStringLiteral("DeleteAllOutlines"))->isEnabled());
}

// The dialog changes the line spacing in the window while it is open, so that the user sees it;
// Cancel must undo that along with the values that were never applied.
TEST_F(HeatMapWindows, EqualLengthTakesTheLargerAndCancelRestoresALiveSpacing) {
    useFile(twoWayFile(today()));
    showWindow();
    int spacingWhileOpen = 0;
    // Takes the place of running the dialog: the controls are worked by code and the form's result
    // goes back to the window as if the user had closed it.
    window.SetRunDialog([&](QDialog& d) {
        auto* form = dynamic_cast<TDendrogramTwoWayOptionsForm*>(&d);
        EXPECT_NE(form, nullptr);
        // Returns instead of asserting, because ASSERT cannot be used in a function that returns a
        // value.
        if (!form)
            return 0;
        ControlOf<QSpinBox>(*form, "RowsLengthSpin")->setValue(250);
        ControlOf<QSpinBox>(*form, "ColumnsLengthSpin")->setValue(400);
        // Checking the box levels both lengths up to the larger one, here from 250 to 400, and not
        // to the one edited last.
        ControlOf<QCheckBox>(*form, "EqualLengthCheckBox")->setChecked(true);
        EXPECT_EQ(ControlOf<QSpinBox>(*form, "RowsLengthSpin")->value(), 400);
        EXPECT_EQ(ControlOf<QSpinBox>(*form, "ColumnsLengthSpin")->value(), 400);
        ControlOf<QSpinBox>(*form, "LineSpacingSpin")->setValue(20);
        // Read before Cancel, while the new spacing is still in force; afterwards only this copy
        // shows that it had reached the layout.
        spacingWhileOpen = window.Layout().L;
        ControlOf<QPushButton>(*form, "CancelButton")->click();
        return form->result();
    });
    window.action(QStringLiteral("Preferences"))->trigger();
    EXPECT_EQ(spacingWhileOpen, 20);
    // 12 and 300 are the defaults set in SetUp, so all three changes made in the dialog are gone.
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().LineSpacing, 12);
    EXPECT_EQ(window.Layout().L, 12);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().DendrogramLengthRows, 300);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().DendrogramLengthCols, 300);
}

// OK reports Accepted only when something was changed. Otherwise the dialog ends as Rejected,
// which the second call shows with the settings the first one stored.
TEST_F(HeatMapWindows, OkStoresTheCodingAndOkWithoutChangesEndsAsCancel) {
    useFile(twoWayFile(today()));
    showWindow();
    // Starts at -1, which is neither result, so a dialog that never ran would show. There is room
    // for the two calls made below.
    int results[2] = {-1, -1};
    int call = 0;
    window.SetRunDialog([&](QDialog& d) {
        auto* form = dynamic_cast<TDendrogramTwoWayOptionsForm*>(&d);
        EXPECT_NE(form, nullptr);
        if (!form)
            return 0;
        if (call == 0) {
            ControlOf<QRadioButton>(*form, "CodingRadio[0]")->setChecked(true); // presence-absence
            EXPECT_TRUE(ControlOf<QPushButton>(*form, "PresenceColorButton")->isEnabled());
            // Queued before the click, as the colour chooser is asked during it.
            fake.colorAnswers.push_back(QColor(0, 128, 0));
            ControlOf<QPushButton>(*form, "PresenceColorButton")->click();
        }
        ControlOf<QPushButton>(*form, "OkButton")->click();
        results[call++] = form->result();
        return form->result();
    });
    window.action(QStringLiteral("Preferences"))->trigger();
    EXPECT_EQ(results[0], QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().MatrixCoding, 0);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().PresenceColor, 0x008000);
    // Present cells take the colour (red low byte: 0x00BBGGRR).
    const QImage image = render();
    // Cell (0, 0) holds 1, and any value other than 0 would do: presence does not grade the
    // colour.
    EXPECT_EQ(image.pixel(window.CellCentre(0, 0)), qRgb(0, 128, 0));
    window.action(QStringLiteral("Preferences"))->trigger();
    EXPECT_EQ(results[1], QDialog::Rejected);
}

// ---- The ordered matrix ----------------------------------------------------------------------

std::string graphFile(const std::vector<std::pair<std::string, std::pair<float, float>>>& points) {
    std::string s = "Ordination of rows\r\n     " + std::to_string(points.size()) + " points\r\n";
    for (const auto& p : points) {
        // Two bytes of line end and three fields of 12 make 38 characters with the terminator
        // still to fit; snprintf would cut a longer line instead of writing past the end.
        char line[64];
        std::snprintf(line, sizeof line, "%-12s%12.4f%12.4f\r\n", p.first.c_str(),
                      static_cast<double>(p.second.first), static_cast<double>(p.second.second));
        s += line;
    }
    return s;
}

// Connects an ordered-matrix window to a matrix and a row graph path. Both are held by reference:
// they must outlive the window, and a path changed later is picked up at its next showing. The
// column path is empty, so the columns keep the matrix's own order.
void connectHost(TOrderedMatrixForm& om, tavrel::app::MatrixSingles& matrix, QString& rowGraph) {
    om.Host().LoadMainMatrix = [&matrix] { return &matrix; };
    om.Host().MainRowNames = [] { return std::vector<std::string>{"R1", "R2", "R3", "R4"}; };
    om.Host().MainColumnNames = [] { return std::vector<std::string>{"C1", "C2", "C3"}; };
    om.Host().RowEntity = [] { return QStringLiteral("Plots"); };
    om.Host().ColumnEntity = [] { return QStringLiteral("Species"); };
    om.Host().RowGraphPath = [&rowGraph] { return rowGraph; };
    om.Host().ColumnGraphPath = [] { return QString(); };
    om.resize(800, 700);
}

// The outline chooser offers the main matrix's names when one is open and
// the window's own otherwise: each name once either way.
TEST_F(HeatMapWindows, TheOutlineChooserListsEachNameOnce) {
    useFile(twoWayFile(today()));
    showWindow();
    tavrel::app::TChildParams mainRecord;
    mainRecord.fileName = "main.qel";
    mainRecord.rowNames = {"R1", "R2", "R3", "R4"};
    mainRecord.columnNames = {"C1", "C2", "C3"};
    const tavrel::app::TChildParams* open = nullptr;
    QStringList rows, columns;
    // Collects what the dialog lists and then rejects it, so no outline is added between the
    // cases. The lists are emptied first, so names from an earlier case cannot pass for new ones.
    const auto listed = [&](QDialog& d) {
        auto* form = dynamic_cast<TSelectBoxForm*>(&d);
        EXPECT_NE(form, nullptr);
        rows.clear();
        columns.clear();
        if (!form)
            return int(QDialog::Rejected);
        for (int i = 0; i < ControlOf<QListWidget>(*form, "RowsListBox")->count(); ++i)
            rows << ControlOf<QListWidget>(*form, "RowsListBox")->item(i)->text();
        for (int i = 0; i < ControlOf<QListWidget>(*form, "ColsListBox")->count(); ++i)
            columns << ControlOf<QListWidget>(*form, "ColsListBox")->item(i)->text();
        return int(QDialog::Rejected);
    };
    const QStringList rowNames{"R1", "R2", "R3", "R4"}, columnNames{"C1", "C2", "C3"};
    // The callback reads the pointer when asked, so the loop switches between the two cases by
    // changing it alone.
    window.Host().MainRecord = [&] { return open; };
    window.SetRunDialog(listed);
    popupChoice = QStringLiteral("OutlineWhole");
    // Both entries are cast to the same pointer type, since a braced list needs one type for all
    // its members.
    for (const tavrel::app::TChildParams* mainOpen :
         {static_cast<const tavrel::app::TChildParams*>(nullptr),
          static_cast<const tavrel::app::TChildParams*>(&mainRecord)}) {
        open = mainOpen;
        rightClickCell(0, 0);
        EXPECT_EQ(rows, rowNames) << (mainOpen ? "main open" : "no main");
        EXPECT_EQ(columns, columnNames) << (mainOpen ? "main open" : "no main");
    }

    // The ordered-matrix window's chooser likewise.
    const fs::path gph = dir.path() / "GRAPHROW.GPH";
    testsupport::writeFileBytes(
        gph, graphFile({{"R1", {0.5f, 2}}, {"R2", {2, -3}}, {"R3", {-1, 0}}, {"R4", {1, 1}}}));
    QString rowGraph = QString::fromStdString(gph.string());
    TOrderedMatrixForm om(tavrel::app::Session::current().graph(), tavrel::app::Session::current().folders(),
                          tavrel::app::Session::current().places().printPreview);
    connectHost(om, matrix, rowGraph);
    om.Host().MainRecord = [&] { return open; };
    om.SetRunDialog(listed);
    om.SetRunPopup([](QMenu& menu, QPoint) {
        if (QAction* a = menu.findChild<QAction*>(QStringLiteral("OutlineWhole")); a && a->isEnabled())
            a->trigger();
    });
    om.show();
    QApplication::processEvents();
    ASSERT_TRUE(om.Loaded());
    const int L = tavrel::app::Session::current().dendrogramOptions().LineSpacing;
    // Half a spacing in from the grid's corner is the middle of the first cell, moved from drawing
    // to viewport coordinates.
    const QPoint firstCell = om.GridOrigin() + QPoint(L / 2, L / 2) - om.View()->scroll();
    for (const tavrel::app::TChildParams* mainOpen :
         {static_cast<const tavrel::app::TChildParams*>(nullptr),
          static_cast<const tavrel::app::TChildParams*>(&mainRecord)}) {
        open = mainOpen;
        // Emptied here as well: if the popup or the dialog did not open, the old names would
        // otherwise let the case pass.
        rows.clear();
        mouseClick(om.View()->viewport(), Qt::RightButton, firstCell);
        // The rows are ranked by the graph file here, so the test checks for four different names
        // and leaves their order open.
        EXPECT_EQ(rows.size(), 4) << (mainOpen ? "main open" : "no main");
        EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), rows.size());
        EXPECT_EQ(columns, columnNames) << (mainOpen ? "main open" : "no main");
    }
}

// Goes through the life of an outline in the ordered matrix: drawn, kept apart for each axis,
// deleted, painted and cancelled. An outline marks places on the screen, and another axis puts
// other rows there.
TEST_F(HeatMapWindows, OrderedMatrixOutlinesBelongToTheirAxis) {
    const fs::path gph = dir.path() / "GRAPHROW.GPH";
    testsupport::writeFileBytes(
        gph, graphFile({{"R1", {0.5f, 2}}, {"R2", {2, -3}}, {"R3", {-1, 0}}, {"R4", {1, 1}}}));
    QString rowGraph = QString::fromStdString(gph.string());
    TOrderedMatrixForm om(tavrel::app::Session::current().graph(), tavrel::app::Session::current().folders(),
                          tavrel::app::Session::current().places().printPreview);
    connectHost(om, matrix, rowGraph);
    QString choice;
    om.SetRunPopup([&](QMenu& menu, QPoint) {
        if (QAction* a = menu.findChild<QAction*>(choice); a && a->isEnabled())
            a->trigger();
    });
    om.show();
    QApplication::processEvents();
    ASSERT_TRUE(om.Loaded());
    QWidget* box = om.View()->viewport();
    const int L = tavrel::app::Session::current().dendrogramOptions().LineSpacing;
    const auto centre = [&](int column, int row) {
        return om.GridOrigin() + QPoint(L * column + L / 2, L * row + L / 2) - om.View()->scroll();
    };
    // Dragged from the bottom-right cell up to the top-left one, released
    // beyond the grid: kept as dragged, ending at the cell last reached.
    choice = QStringLiteral("StartOutline");
    mouseClick(box, Qt::RightButton, centre(2, 3));
    mousePress(box, Qt::LeftButton, centre(2, 3));
    // Three cells beyond the corner on both sides: the place is held at the last cell reached, (0,
    // 0), and the release out there still completes the outline.
    mouseMove(box, centre(0, 0) - QPoint(3 * L, 3 * L));
    mouseRelease(box, Qt::LeftButton, centre(0, 0) - QPoint(3 * L, 3 * L));
    ASSERT_EQ(om.OutlineList(1).size(), 1u);
    // Copied, because the list it comes from goes on changing. Unlike the two-way model's
    // addOutline, the corners are not put in order here.
    const OutlineRecord o = om.OutlineList(1)[0];
    EXPECT_EQ((std::vector<int>{o.StartColumn, o.StartRow, o.EndColumn, o.EndRow}),
              (std::vector<int>{2, 3, 0, 0}));
    // Axis 2 has a list of its own; axis 1's comes back.
    om.action(QStringLiteral("Axis2"))->trigger();
    EXPECT_TRUE(om.Outlines().Outlines->empty());
    choice = QStringLiteral("DeleteAllOutlines");
    // Delete all is chosen while axis 2 is shown, with its empty list. Axis 1 must still have its
    // outline after switching back.
    mouseClick(box, Qt::RightButton, centre(0, 0));
    om.action(QStringLiteral("Axis1"))->trigger();
    EXPECT_EQ(om.Outlines().Outlines->size(), 1u);
    // The outline is drawn in its colour inside the outlined cells.
    QImage image(om.DrawingSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        om.PaintAndDraw(p, false, false, QRect(QPoint(0, 0), om.DrawingSize()));
    }
    // One pixel below the top edge of the grid, in the middle of the first cell: on the outline's
    // line and not in the fill of the cell.
    EXPECT_EQ(image.pixel(om.GridOrigin() + QPoint(L / 2, 1)), qRgb(255, 0, 0));
    // Escape while drawing adds nothing.
    choice = QStringLiteral("StartOutline");
    mouseClick(box, Qt::RightButton, centre(1, 1));
    mousePress(box, Qt::LeftButton, centre(1, 1));
    // The band is given up between press and release, so the release finds nothing to complete and
    // the count stays at 1.
    keyClick(&om, Qt::Key_Escape);
    mouseRelease(box, Qt::LeftButton, centre(1, 2));
    EXPECT_EQ(om.Outlines().Outlines->size(), 1u);
    EXPECT_TRUE(om.isVisible());
    // A double click on the first row's name (R3 under axis 1) edits it in place.
    const QPoint name = om.GridOrigin() + QPoint(-8, L / 2) - om.View()->scroll();
    mouse(box, QEvent::MouseButtonDblClick, Qt::LeftButton, name);
    ASSERT_TRUE(om.NameEdit()->isVisible());
    EXPECT_EQ(om.NameEdit()->text(), QStringLiteral("R3"));
    om.NameEdit()->setText(QStringLiteral("Third"));
    // The keypad's Enter, where the two-way test uses Return: either one stores the name.
    keyClick(om.NameEdit(), Qt::Key_Enter);
    // RowName takes the row of the matrix and not the place on the screen: R3 is item 2 though it
    // is shown first.
    EXPECT_EQ(om.RowName(2), "Third");
    EXPECT_FALSE(om.NameEdit()->isVisible());
    // With nothing to cancel, Escape closes the window like every graph window.
    keyClick(&om, Qt::Key_Escape);
    EXPECT_FALSE(om.isVisible());
}

// Rows are sorted by rising score on the chosen axis. The same window is shown three times, with
// no graph file, a fitting one and one of the wrong size, and reads its files anew each time.
TEST_F(HeatMapWindows, TheOrderedMatrixRanksRowsByTheChosenAxis) {
    TOrderedMatrixForm om(tavrel::app::Session::current().graph(), tavrel::app::Session::current().folders(),
                          tavrel::app::Session::current().places().printPreview);
    QString rowGraph;
    connectHost(om, matrix, rowGraph);
    // Without graph files: the matrix's own order.
    om.show();
    QApplication::processEvents();
    ASSERT_TRUE(om.Loaded());
    EXPECT_EQ(om.windowTitle(), QStringLiteral("Ordered Main Matrix - Plots | Species"));
    // 4 stands for no axis. Without a graph file there are no scores, so Axis 1 cannot be chosen.
    EXPECT_EQ(om.OrderAxis(), 4);
    EXPECT_FALSE(om.action(QStringLiteral("Axis1"))->isEnabled());
    EXPECT_EQ(om.RowItemAt(0), 0);
    om.hide();
    // A row graph file: axis 1 puts R3 (-1) first, axis 2 R2 (-3).
    const fs::path gph = dir.path() / "GRAPHROW.GPH";
    testsupport::writeFileBytes(
        gph, graphFile({{"R1", {0.5f, 2}}, {"R2", {2, -3}}, {"R3", {-1, 0}}, {"R4", {1, 1}}}));
    // The path is read through the host's reference, so setting it while the window is hidden is
    // enough for the next showing.
    rowGraph = QString::fromStdString(gph.string());
    om.show();
    QApplication::processEvents();
    ASSERT_TRUE(om.Loaded()) << fake.lastMessage().toStdString();
    EXPECT_EQ(om.windowTitle(), QStringLiteral("Ordered Main Matrix - GRAPHROW.GPH - Axis 1"));
    // Scores on axis 1: R3 -1, R1 0.5, R4 1, R2 2. As items counted from 0 this gives 2, 0, 3, 1.
    EXPECT_EQ((std::vector<int>{om.RowItemAt(0), om.RowItemAt(1), om.RowItemAt(2), om.RowItemAt(3)}),
              (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(om.ColumnItemAt(0), 0);
    om.action(QStringLiteral("Axis2"))->trigger();
    // Scores on axis 2: R2 -3, R3 0, R4 1, R1 2, which gives 1, 2, 3, 0.
    EXPECT_EQ((std::vector<int>{om.RowItemAt(0), om.RowItemAt(1), om.RowItemAt(2), om.RowItemAt(3)}),
              (std::vector<int>{1, 2, 3, 0}));
    // The file holds two scores for each point, so there is no third axis to rank by.
    EXPECT_FALSE(om.action(QStringLiteral("Axis3"))->isEnabled());
    // Percentiles by columns with 4 rows: 255, 205, 155, 105 in rank order;
    // under axis 2 the rows read R2 (3), R3 (5), R4 (7), R1 (1).
    tavrel::app::Session::current().dendrogramOptions().MatrixCoding = 1;
    const QSize size = om.DrawingSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        om.PaintAndDraw(p, false, false, QRect(QPoint(0, 0), size));
    }
    const int L = tavrel::app::Session::current().dendrogramOptions().LineSpacing;
    // The shade belongs to the value and moves with its row. R2 holds 3, rank 1 of 4, so 255 - 50
    // = 205 comes first and R1's 255 last.
    const int grey[4] = {205, 155, 105, 255};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image.pixel(om.GridOrigin() + QPoint(L / 2, L * i + L / 2)),
                  qRgb(grey[i], grey[i], grey[i]))
            << i;
    // A saved picture is scaled once: twice the drawing at 200%.
    EXPECT_EQ(om.Output().RenderImage(200, false).size(), size * 2);
    // The hint takes a place in the drawing and goes through the ranking: the first cell under
    // axis 2 shows R2 with its value 3.
    EXPECT_EQ(om.CellHint(om.GridOrigin() + QPoint(L / 2, L / 2)), QStringLiteral("R2, C1\n3"));
    om.hide();
    // A graph file of another row count is refused and the window closes.
    testsupport::writeFileBytes(gph, graphFile({{"R1", {0.5f, 2}}, {"R2", {2, -3}}}));
    om.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(om.Loaded());
    EXPECT_FALSE(om.isVisible());
    EXPECT_EQ(fake.lastMessage(),
              QStringLiteral("Rows of main matrix of 4 does not match rows of graph file."));
}

} // namespace

namespace {
// A second matrix naming the rows R1..R4, with the grouping column "Site".
void useSecondMatrix(TDendrogramTwoWayGraphForm& w, std::vector<std::string> names) {
    w.Host().SecondOpen = [] { return true; };
    w.Host().SecondRowNames = [names] { return names; };
    w.Host().SecondCategoricalColumns = [] { return std::vector<std::pair<std::string, int>>{{"Site", 2}}; };
    w.Host().SecondColumnCells = [](int column) {
        return column == 2 ? std::vector<std::string>{"B", "A", "B", "C"} : std::vector<std::string>{};
    };
}
} // namespace

// Row names take colours and symbols from a grouping column of the second matrix. The host and the
// options are set before showing, because the groups are worked out as the file is read.
TEST_F(HeatMapWindows, RowsAreCodedByTheGroupsOfTheSecondMatrix) {
    useFile(twoWayFile(today()));
    useSecondMatrix(window, {"R1", "R2", "R3", "R4"});
    tavrel::app::Session::current().dendrogramOptions().ColorCode = true;
    tavrel::app::Session::current().dendrogramOptions().SymbolCode = true;
    tavrel::app::Session::current().dendrogramOptions().ShowLegend = true;
    showWindow();
    ASSERT_TRUE(window.Loaded());
    const DendrogramRowStyle& s = window.RowStyle();
    // The categories are in sorted order and not in order of appearance, as the first cell is a B.
    ASSERT_EQ(s.categories, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(s.itemColor.size(), 4u);
    // Items 0 and 2 share site B; item 1 (A) and item 3 (C) differ from it.
    EXPECT_EQ(s.itemColor[0], s.itemColor[2]);
    EXPECT_EQ(s.itemSymbol[0], s.itemSymbol[2]);
    EXPECT_NE(s.itemColor[0], s.itemColor[1]);
    EXPECT_NE(s.itemColor[3], s.itemColor[1]);
    // Symbols push the names right; the legend sits inside the drawing.
    EXPECT_EQ(window.Layout().nameOffset, 2 * window.Layout().symbolSize + 12);
    const QRect legend = window.GroupLegendRect();
    EXPECT_FALSE(legend.isEmpty());
    // The row name of site A is drawn in its category colour.
    const QImage image = render();
    const TColor a = s.categoryColor[0];
    bool found = false;
    // Site A is R2, which is shown second, hence one spacing below the first row.
    const int y0 = window.Layout().rowTop + window.Layout().L * 1;
    // Looks for one pixel of exactly this colour in the strip between the leaves and the columns.
    // Smoothed letter edges have mixed colours, so a single full match is what can be asked for.
    for (int y = y0; y < y0 + window.Layout().L && !found; ++y)
        for (int x = window.Layout().rowLeavesX; x < window.Layout().columnRegionLeft && !found; ++x)
            found = image.pixel(x, y) == toQColor(a).rgb();
    EXPECT_TRUE(found);

    // Groups | Select Grouping Variable with both codings off: plain rows.
    QAction* select = window.action(QStringLiteral("SelectGroup"));
    ASSERT_NE(select, nullptr);
    window.SetRunDialog([](QDialog& d) {
        auto* form = dynamic_cast<TColorGroupForm*>(&d);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        ControlOf<QCheckBox>(*form, "ColorCodeCheckBox")->setChecked(false);
        ControlOf<QCheckBox>(*form, "SymbolCodeCheckBox")->setChecked(false);
        return int(QDialog::Accepted);
    });
    // Runs the dialog handler set above. Accepting with both boxes off has to clear the styles,
    // give back the room for the symbols and remove the legend.
    select->trigger();
    EXPECT_TRUE(window.RowStyle().itemColor.empty());
    EXPECT_EQ(window.Layout().nameOffset, 6);
    EXPECT_TRUE(window.GroupLegendRect().isEmpty());
}

// Coding goes by row, so it is only allowed when the names agree all the way down. Here the second
// one differs.
TEST_F(HeatMapWindows, RowNamesThatDifferFromTheSecondMatrixAreNotCoded) {
    useFile(twoWayFile(today()));
    useSecondMatrix(window, {"R1", "X2", "R3", "R4"});
    tavrel::app::Session::current().dendrogramOptions().ColorCode = true;
    showWindow();
    ASSERT_TRUE(window.Loaded()); // the mismatch never fails the read
    // Rows are numbered as they appear with the first name on row 5, so R2, the second name, is
    // row 6.
    EXPECT_EQ(fake.lastMessage(),
              QStringLiteral(
                  "Row 6: Main matrix \"R2\" does not match Second matrix \"X2\".\r\rCan not color code or "
                  "symbol code dendrogram."));
    EXPECT_TRUE(window.RowStyle().itemColor.empty());
    auto* groups = window.findChild<QMenu*>(QStringLiteral("Groups"));
    ASSERT_NE(groups, nullptr);
    // Without matching rows there is nothing to group, so the whole menu is switched off and not
    // just its entries.
    EXPECT_FALSE(groups->menuAction()->isEnabled());
}

// The ordered matrix codes its rows (here ranked by a row graph file) by the
// second matrix's groups when the names match row for row; otherwise it says
// which row differs and opens without coding.
TEST_F(HeatMapWindows, TheOrderedMatrixCodesRowsOnlyWhenTheSecondMatrixNamesThem) {
    const fs::path gph = dir.path() / "GRAPHROW.GPH";
    testsupport::writeFileBytes(
        gph, graphFile({{"R1", {0.5f, 2}}, {"R2", {2, -3}}, {"R3", {-1, 0}}, {"R4", {1, 1}}}));
    QString rowGraph = QString::fromStdString(gph.string());
    tavrel::app::Session::current().dendrogramOptions().ColorCode = true;
    tavrel::app::Session::current().dendrogramOptions().SymbolCode = true;
    tavrel::app::Session::current().dendrogramOptions().ShowLegend = true;
    // The names of the second matrix, whether the rows get coded, and the message expected; an
    // empty message means that none is shown.
    struct Case {
        std::vector<std::string> second;
        bool coded;
        QString message;
    };
    const Case cases[] = {
        {{"R1", "R2", "R3", "R4"}, true, QString()},
        {{"X1", "R2", "R3", "R4"},
         false,
         QStringLiteral(
             "Row 5: Main matrix \"R1\" does not match Second matrix \"X1\".\r\rCan not color code "
             "or symbol code dendrogram.")},
        {{"R1", "R2", "R3"}, false, QString()}, // other row count: nothing to compare
    };
    for (const Case& c : cases) {
        // Each case has a window of its own, so no style or message state is left from the one
        // before. It is destroyed within the pass, which keeps the references to c good for as
        // long as they are used.
        TOrderedMatrixForm om(tavrel::app::Session::current().graph(),
                              tavrel::app::Session::current().folders(),
                              tavrel::app::Session::current().places().printPreview);
        connectHost(om, matrix, rowGraph);
        om.Host().SecondOpen = [] { return true; };
        om.Host().SecondRowNames = [&c] { return c.second; };
        om.Host().SecondCategoricalColumns = [] {
            return std::vector<std::pair<std::string, int>>{{"Site", 2}};
        };
        om.Host().SecondColumnCells = [](int) { return std::vector<std::string>{"B", "A", "B", "C"}; };
        // The fake interface keeps messages for the whole test; without this the third case, which
        // expects none, would see the second one's.
        fake.messages.clear();
        om.show();
        QApplication::processEvents();
        ASSERT_TRUE(om.Loaded()) << c.second[0];
        EXPECT_EQ(om.RowsMatchSecond(), c.coded) << c.second[0];
        EXPECT_EQ(fake.messages.empty() ? QString() : fake.lastMessage(), c.message);
        EXPECT_EQ(om.findChild<QMenu*>(QStringLiteral("Groups"))->menuAction()->isEnabled(), c.coded);
        EXPECT_EQ(om.Movables().GroupLegend().Visible, c.coded);
        if (!c.coded) {
            EXPECT_TRUE(om.RowStyle().itemColor.empty());
            continue;
        }
        // Axis 1 shows R3 first: it takes the colour of the second matrix's
        // third row (B), drawn as its symbol left of its name.
        const DendrogramRowStyle& s = om.RowStyle();
        ASSERT_EQ(s.categories, (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(om.RowItemAt(0), 2);
        // Styles are kept by matrix row. Item 2 is R3 from site B, the second category, so it has
        // that colour wherever the ranking puts it.
        EXPECT_EQ(s.itemColor[2], s.categoryColor[1]);
        QImage image(om.DrawingSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            om.PaintAndDraw(p, false, true, QRect(QPoint(0, 0), om.DrawingSize()));
        }
        const int L = tavrel::app::Session::current().dendrogramOptions().LineSpacing;
        // Counts the pixels of exactly that colour to the left of the grid, at the height of the
        // first row only, so another row of site B cannot be the one found.
        int ink = 0;
        for (int x = 0; x < om.GridOrigin().x(); ++x)
            for (int y = om.GridOrigin().y(); y < om.GridOrigin().y() + L; ++y)
                ink += image.pixel(x, y) == toQColor(s.categoryColor[1]).rgb();
        EXPECT_GT(ink, 0);
        // Groups > Reorder Categories is offered with more than one category.
        om.findChild<QMenu*>(QStringLiteral("Groups"))->aboutToShow();
        EXPECT_TRUE(om.action(QStringLiteral("ReorderCategories"))->isEnabled());
        om.hide();
    }
}

// Ranked rows get the vertical axis title right of the grid, named after
// the axis (or the row entity under "None"); it is dragged like the title
// and drawn where it lies in pictures.
TEST_F(HeatMapWindows, TheOrderedMatrixNamesTheRankedAxis) {
    const fs::path gph = dir.path() / "GRAPHROW.GPH";
    testsupport::writeFileBytes(
        gph, graphFile({{"R1", {0.5f, 2}}, {"R2", {2, -3}}, {"R3", {-1, 0}}, {"R4", {1, 1}}}));
    QString rowGraph = QString::fromStdString(gph.string());
    tavrel::app::Session::current().dendrogramOptions().AxisTitles = true;
    TOrderedMatrixForm om(tavrel::app::Session::current().graph(), tavrel::app::Session::current().folders(),
                          tavrel::app::Session::current().places().printPreview);
    connectHost(om, matrix, rowGraph);
    om.show();
    QApplication::processEvents();
    ASSERT_TRUE(om.Loaded());
    // A reference to the window's own label, so the text and place read below are always the
    // present ones.
    TMyVerticalLabel& up = om.YAxisLabel();
    EXPECT_TRUE(up.Visible);
    EXPECT_FALSE(om.XAxisLabel().Visible); // the columns keep the matrix's order
    // The window opens under axis 1, so that one comes last: each step is a real change and the
    // text cannot be left over from the opening.
    const struct {
        const char* axis;
        QString text;
    } table[] = {{"Axis2", QStringLiteral("Axis 2 Rank")},
                 {"AxisNone", QStringLiteral("Plots")},
                 {"Axis1", QStringLiteral("Axis 1 Rank")}};
    for (const auto& row : table) {
        om.action(QString::fromLatin1(row.axis))->trigger();
        EXPECT_EQ(up.text(), row.text) << row.axis;
    }
    // Right of the last column, within the drawing.
    const int L = tavrel::app::Session::current().dendrogramOptions().LineSpacing;
    // The label keeps its place in viewport coordinates, while the grid and the size are in
    // drawing coordinates; the scroll offset brings them together.
    const QPoint at = QPoint(up.Left, up.Top) + om.View()->scroll();
    EXPECT_GT(at.x(), om.GridOrigin().x() + 2 * L);
    EXPECT_LE(at.x() + up.Width, om.DrawingSize().width());
    // Dragged down by 10 pixels; the picture has its ink there.
    QWidget* surface = om.View()->viewport();
    const QRect before = up.bounds();
    mousePress(surface, Qt::LeftButton, before.center());
    // Built by hand because this move has to carry the held left button, which the mouseMove
    // helper leaves out.
    QMouseEvent move(QEvent::MouseMove, QPointF(before.center() + QPoint(0, 10)),
                     surface->mapToGlobal(QPointF(before.center() + QPoint(0, 10))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    mouseRelease(surface, Qt::LeftButton, before.center() + QPoint(0, 10));
    // The label moves by the distance dragged and does not jump to the pointer. Moved records that
    // the user has placed it.
    EXPECT_EQ(up.bounds(), before.translated(0, 10));
    EXPECT_TRUE(up.Moved);
    QImage image(om.DrawingSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        om.PaintAndDraw(p, false, true, QRect(QPoint(0, 0), om.DrawingSize()));
    }
    int ink = 0;
    const QRect place = up.bounds().translated(om.View()->scroll());
    // Any pixel that is not white counts as ink, in whatever colour the title is drawn. valid()
    // leaves out places beyond the edge of the picture, which pixel() must not be asked for.
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            ink += image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 0);
}

// A double click on the group legend opens its symbols and colours in both
// heat-map windows; the matrix-coding legend has no such dialog.
TEST_F(HeatMapWindows, ADoubleClickOnTheGroupLegendOpensItsSymbolsAndColours) {
    useFile(twoWayFile(today()));
    useSecondMatrix(window, {"R1", "R2", "R3", "R4"});
    tavrel::app::Session::current().dendrogramOptions().ColorCode = true;
    tavrel::app::Session::current().dendrogramOptions().ShowLegend = true;
    tavrel::app::Session::current().dendrogramOptions().ShowMatrixCodingLegend = true;
    int opened = 0;
    // Counts only the dialog for symbols and colours and rejects whatever opens, so the legends
    // and styles stay as they were.
    const auto count = [&opened](QDialog& d) {
        if (dynamic_cast<TLegendSymbolOrderForm*>(&d))
            ++opened;
        return int(QDialog::Rejected);
    };
    const auto doubleClick = [](QWidget* surface, QPoint at) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at), surface->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    };
    window.SetRunDialog(count);
    showWindow();
    ASSERT_TRUE(window.Loaded());
    ASSERT_TRUE(window.Movables().GroupLegend().Visible);
    ASSERT_TRUE(window.Movables().CodingLegend().Visible);
    // The legend's centre is already in viewport coordinates and needs no scroll offset. This
    // click comes first, while the count is still 0, so a dialog opened by the wrong legend would
    // show.
    doubleClick(canvas(), window.Movables().CodingLegend().bounds().center());
    EXPECT_EQ(opened, 0);
    doubleClick(canvas(), window.Movables().GroupLegend().bounds().center());
    EXPECT_EQ(opened, 1);

    const fs::path gph = dir.path() / "GRAPHROW.GPH";
    testsupport::writeFileBytes(
        gph, graphFile({{"R1", {0.5f, 2}}, {"R2", {2, -3}}, {"R3", {-1, 0}}, {"R4", {1, 1}}}));
    QString rowGraph = QString::fromStdString(gph.string());
    TOrderedMatrixForm om(tavrel::app::Session::current().graph(), tavrel::app::Session::current().folders(),
                          tavrel::app::Session::current().places().printPreview);
    connectHost(om, matrix, rowGraph);
    om.Host().SecondOpen = [] { return true; };
    om.Host().SecondRowNames = [] { return std::vector<std::string>{"R1", "R2", "R3", "R4"}; };
    om.Host().SecondCategoricalColumns = [] { return std::vector<std::pair<std::string, int>>{{"Site", 2}}; };
    om.Host().SecondColumnCells = [](int) { return std::vector<std::string>{"B", "A", "B", "C"}; };
    om.SetRunDialog(count);
    om.show();
    QApplication::processEvents();
    ASSERT_TRUE(om.Loaded());
    ASSERT_TRUE(om.Movables().GroupLegend().Visible);
    // The same handler serves the second window, so one more dialog makes two.
    doubleClick(om.View()->viewport(), om.Movables().GroupLegend().bounds().center());
    EXPECT_EQ(opened, 2);
    // A double click there is the legend's: no name opens for editing.
    EXPECT_FALSE(om.NameEdit()->isVisible());
}

// Free text labels follow the text labels' font when the preferences
// change; they keep the colour the user gave them unless the background
// changed, when they take its foreground colour.
TEST_F(HeatMapWindows, TextLabelsFollowTheirFontAndTheBackground) {
    useFile(twoWayFile(today()));
    showWindow();
    ASSERT_TRUE(window.Loaded());
    window.action(QStringLiteral("AddTextLabel"))->trigger();
    ASSERT_EQ(window.Movables().TextLabels().Labels().size(), 1u);
    // The list holds pointers, so the reference stays with the same label while the preferences
    // are applied again.
    TMyLabel& label = *window.Movables().TextLabels().Labels().front();
    fake.colorAnswers.push_back(QColor(Qt::red));
    window.Movables().TextLabels().ChooseColor(&label);
    ASSERT_EQ(label.FontColor, QColor(Qt::red));
    // The steps build on each other. The first changes only the size and expects the user's red;
    // the second also changes the background, and red gives way to its foreground colour.
    const struct {
        int size, graphColor;
        QColor expected;
    } steps[] = {{20, 0, QColor(Qt::red)},
                 {14, 2, toQColor(foregroundColor(tavrel::app::Session::current().colorTables(), 2))}};
    for (const auto& step : steps) {
        tavrel::app::Session::current().dendrogramFonts()[5].size = step.size;
        tavrel::app::Session::current().dendrogramOptions().GraphColor = step.graphColor;
        // Changing the session's values does nothing to the label by itself; this call carries
        // them over, as closing the preferences would.
        window.UpdatePreferences();
        EXPECT_EQ(label.Font, makeGraphFont(tavrel::app::Session::current().dendrogramFonts()[5]))
            << step.size;
        EXPECT_EQ(label.FontColor, step.expected) << step.size;
    }
}
