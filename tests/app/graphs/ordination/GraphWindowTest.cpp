/*
 * Drives the ordination graph window from the outside: slots are pointed at graph files, the
 * window is shown, and results are read back from its widgets, its model, the shared session and
 * the pixels it paints. The session is one object for the whole process, so WindowFixture gives
 * each test known options and slots and undoes them afterwards. Slots and the second matrix's
 * reader are set before showAndActivate, because showing the window is what loads them, and
 * plotScatter then produces the drawing surface. A modal dialog blocks the call that opens it, so
 * its answer is queued beforehand, in the fake user interface or with a timer.
 */
#include "graphs/ordination/TGraphMainForm.h"
#include "base/DialogControls.h"

#include "graphs/common/LabelDragController.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TCustomizeToolBarForm.h"
#include "graphs/ordination/TRepeatRotateForm.h"
#include "graphs/ordination/ToolBarListBox.h"
#include "graphs/ordination/TRotateAForm.h"
#include "graphs/ordination/TRotateByForm.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "options/RadioGroup.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include "BuildPaths.h"

using namespace graphs;

namespace {

// Joins the name to the test data directory fixed at build time. It does not look whether the file
// exists, which the missing-file tests rely on when they ask for NOSUCH.GPH.
std::string fixture(const char* name) {
    return std::string(TAVREL_TEST_DATA_DIR) + "/" + name;
}

// Keeps a slot's path and file name in step: "/d/A.GPH" gives the name "A.GPH". An empty path
// empties both, which is how the tests say that a slot holds no file. The record's other fields
// stay as they were.
void setSlot(int slot, const std::string& path) {
    // The reference matters: with a plain auto the two assignments would change a copy and the
    // session would keep its old record.
    auto& r = tavrel::app::Session::current().slotTable().record(slot);
    r.path = path;
    // Without any slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole string
    // becomes the file name.
    r.fileName = path.empty() ? std::string() : path.substr(path.find_last_of('/') + 1);
}

// A graph file of n points on two axes; points `same` and `same + 1` share
// one position.
std::string writeGraphFile(const std::filesystem::path& path, int n, int same = -1) {
    // Binary mode writes the "\r\n" endings as they stand; in text mode Windows would turn them
    // into "\r\r\n".
    std::ofstream f(path, std::ios::binary);
    // A title line of 80 characters: the 9 of "generated" and 71 spaces.
    f << std::string("generated").append(71, ' ') << "\r\n";
    char line[64];
    std::snprintf(line, sizeof line, "%8d points\r\n", n);
    f << line;
    for (int i = 0; i < n; ++i) {
        // With same = 2, point 3 gets point 2's x, 2 % 37 = 2. The test same >= 0 is needed
        // because the default of -1 makes same + 1 equal to 0, which would otherwise match the
        // first point.
        const float x =
            (i == same + 1 && same >= 0) ? static_cast<float>(same % 37) : static_cast<float>(i % 37);
        // Points fill a grid 37 wide, row by row, so i = 40 lands on (3, 1). The division is done
        // on integers before the cast, which keeps y a whole number.
        const float y =
            (i == same + 1 && same >= 0) ? static_cast<float>(same / 37) : static_cast<float>(i / 37);
        char name[16];
        std::snprintf(name, sizeof name, "P%d", i + 1);
        // One record is a 12 character name and two 12 character numbers, 38 characters with the
        // line ending, so it fits the 64 byte buffer.
        std::snprintf(line, sizeof line, "%-12s%12.5f%12.5f\r\n", name, x, y);
        f << line;
    }
    // The stream is flushed and closed as f goes out of scope here, so the caller can pass the
    // path straight to a slot.
    return path.string();
}

// Google Test builds a new fixture object for each test, so the saved copies below are taken anew,
// before SetUp overwrites the session. Members are destroyed in reverse order: scoped, which was
// given fake, goes before it, and the two must keep this order.
struct WindowFixture : ::testing::Test {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    // A copy, not a reference: SetUp assigns to the very object this is read from, and TearDown
    // needs the old values.
    TGraphOptions savedOptions = tavrel::app::Session::current().graphOptions();
    TGraphOptionExtras savedExtras = tavrel::app::Session::current().graphOptionExtras();
    std::vector<int> savedToolBar = CustomToolBarList();

    // Runs after the members have been initialised and before the test body. A test that wants
    // other options or files changes them in its body, before it shows the window.
    void SetUp() override {
        tavrel::app::Session::current().graphOptions() = GraphOptionDefaults();
        // The two symbol settings must follow the assignment of the defaults, which replaces the
        // whole options object and would wipe them out.
        tavrel::app::Session::current().graphOptions().SymbolsRow = 9 * 32 + 1;
        tavrel::app::Session::current().graphOptions().SymbolsCol = 9 * 32 + 1;
        tavrel::app::Session::current().graphOptionExtras() = GraphOptionExtraDefaults();
        setSlot(tavrel::app::RowSlot, fixture("GRAPHROW.GPH"));
        setSlot(tavrel::app::ColumnSlot, fixture("GRAPHCOL.GPH"));
        // Tests start without a second matrix; those that need one create a SecondMatrix, which
        // fills this slot.
        setSlot(tavrel::app::SecondSlot, "");
        // The abort state lives in the session and not in a window, so a value left by an earlier
        // Escape would still be there.
        tavrel::app::Session::current().graphDrawState().gaugeAbortState = 0;
    }
    // Options, extras and toolbar list get their saved values back, while the row and column slots
    // are emptied rather than restored. The second slot is left to the destructor of SecondMatrix.
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedOptions;
        tavrel::app::Session::current().graphOptionExtras() = savedExtras;
        // CustomToolBarList returns a reference to the shared list, so assigning to the call
        // replaces the list that later windows use.
        CustomToolBarList() = savedToolBar;
        setSlot(tavrel::app::RowSlot, "");
        setSlot(tavrel::app::ColumnSlot, "");
    }

    // Activation arrives through the event loop, so events are pumped until the model reports it.
    // The loop gives up after five rounds, so a window that refuses to open cannot hang the run;
    // callers that depend on activation assert it themselves.
    static void showAndActivate(TGraphMainForm& w) {
        w.resize(800, 600);
        w.show();
        for (int i = 0; i < 5 && !w.Model().Activated; ++i)
            QApplication::processEvents();
    }
    // Goes through the toolbar button, so the wiring from button to command is covered too. Qt
    // ignores click() on a disabled button, in which case no plot is made and the checks on
    // Surface() fail.
    static void plotScatter(TGraphMainForm& w) { w.Widgets().ToolButtons[TbScatterplot]->click(); }
};

} // namespace

// Checks the drawing by its pixels: the window is rendered to an image and the colour at each
// computed point position is compared with the colour the session assigns to that group.
TEST_F(WindowFixture, OpensOnTheGraphFilesAndShowsThePoints) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    // An assertion that stops the test, since the lines below index into points that exist only
    // once the window has loaded its files.
    ASSERT_TRUE(w.Model().Activated);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Graph Ordination 2D"));
    ASSERT_EQ(tavrel::app::Session::current().points().sets[0].points.size(), 3u);
    ASSERT_TRUE(tavrel::app::Session::current().points().hasColumns);
    plotScatter(w);
    // Surface() is dereferenced from here on, so a missing surface has to end the test instead of
    // crashing it.
    ASSERT_TRUE(w.Surface());
    ASSERT_TRUE(w.Surface()->Visible);
    // The image covers the whole window, toolbar included, so plot positions have to be converted
    // to window coordinates before a pixel is looked up.
    const QImage img = w.grab().toImage();
    const TScatterPlot& s = *w.Surface();
    // Equal scales mean that one unit has the same length on both axes, so distances in the
    // ordination are not distorted.
    EXPECT_FLOAT_EQ(s.Layout.hScale, s.Layout.vScale);
    const QRgb rowColor =
        toQColor(GetPointGroupColor(tavrel::app::Session::current().graph(), 0, false)).rgb();
    for (int i = 0; i < 3; ++i) {
        // Three steps of coordinates: pixelOf is relative to the surface, adding the surface's
        // corner makes it relative to the client area, and mapTo carries it over to the window.
        const QPoint p = w.Widgets().ClientArea->mapTo(&w, s.bounds().topLeft() + s.pixelOf(0, i));
        EXPECT_EQ(img.pixel(p), rowColor) << i;
    }
    const QRgb colColor =
        toQColor(GetCategoryColor(tavrel::app::Session::current().graph(),
                                  tavrel::app::Session::current().graphOptions().ColorSymbolsCol, false))
            .rgb();
    // The first argument of pixelOf picks the set, 0 for rows and 1 for columns; this is the
    // second column point.
    const QPoint c = w.Widgets().ClientArea->mapTo(&w, s.bounds().topLeft() + s.pixelOf(1, 1));
    EXPECT_EQ(img.pixel(c), colColor);
}

// The column slot still names a good file from SetUp, so the row file alone must be enough to
// close the window.
TEST_F(WindowFixture, AMissingGraphFileClosesTheWindow) {
    setSlot(tavrel::app::RowSlot, fixture("NOSUCH.GPH"));
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    // The close may come through the event loop, and the helper may have used up its rounds
    // waiting for an activation, so further rounds are run before visibility is checked.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    // The message box lands in the fake's list instead of on the screen, where it would block the
    // test.
    EXPECT_FALSE(fake.messages.isEmpty());
}

TEST_F(WindowFixture, AWindowGivenItsOwnSlotTableReadsTheGraphFilesThatTableNames) {
    // The session's slots name no readable file; the window's own table
    // names the fixtures, and the window opens on them.
    setSlot(tavrel::app::RowSlot, fixture("NOSUCH.GPH"));
    tavrel::app::Session& session = tavrel::app::Session::current();
    // Declared before the window and so destroyed after it. That order is required, because the
    // window's parts refer to this object and do not copy it, as the address comparison below
    // shows.
    tavrel::app::SlotTable table;
    for (int slot : {int(tavrel::app::RowSlot), int(tavrel::app::ColumnSlot)}) {
        const std::string path = fixture(slot == tavrel::app::RowSlot ? "GRAPHROW.GPH" : "GRAPHCOL.GPH");
        table.record(slot).path = path;
        // Sets both fields as setSlot does; that helper cannot be used here because it writes to
        // the session's own table.
        table.record(slot).fileName = path.substr(path.find_last_of('/') + 1);
    }
    // The initialisers follow the order of the struct's members. The table is the one local part;
    // the others come from the session, so a difference in behaviour can only stem from the table.
    GraphSessionParts parts{table,
                            session.theMatrixSingles(),
                            session.options(),
                            session.settings(),
                            session.childFonts(),
                            session.folders(),
                            session.cellNumberFormat(),
                            session.places().printPreview};
    TGraphMainForm w(session.graph(), parts);
    showAndActivate(w);
    ASSERT_TRUE(w.Model().Activated);
    EXPECT_TRUE(fake.messages.isEmpty());
    // Compares addresses, not contents: a window holding an equal copy of the table would fail
    // here.
    EXPECT_EQ(&w.Parts().table, &table);
    // The points still arrive in the session's graph, since that is the graph passed to the
    // constructor; a separate slot table does not mean separate points.
    EXPECT_EQ(session.graph().points.sets[0].points.size(), 3u);
    EXPECT_TRUE(session.graph().points.hasColumns);
    // Nothing was written into the session's records.
    EXPECT_EQ(session.slotTable().record(tavrel::app::RowSlot).path, fixture("NOSUCH.GPH"));
    w.close();
}

// Separates what belongs to one showing from what outlives it, by changing rotation, reflection
// and axis pair, closing, and showing the same window object again.
TEST_F(WindowFixture, SecondShowingRereadsFilesAndResetsRotationsButKeepsTheAxisPair) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    // The buttons count from 0 and the pairs from 1, so button 1 selects pair 2, which is what
    // currentPair() reports further down.
    w.Widgets().AxisButtons[1]->click(); // plot 1 vs 3
    // Rotation takes radians; 57.2957795131 is 180 / pi, so this turns the plot by 30 degrees.
    w.Model().Axes.rotate(30 / 57.2957795131);
    w.Widgets().ReflectButtons[1]->click(); // horizontally: axis 1
    EXPECT_TRUE(w.Model().Axes.reflected(1));
    w.close();
    // Closing empties the shared point sets. The three points found after the second showing must
    // therefore have been read from the file again.
    EXPECT_TRUE(tavrel::app::Session::current().points().sets[0].points.empty());
    showAndActivate(w);
    ASSERT_TRUE(w.Model().Activated);
    EXPECT_EQ(tavrel::app::Session::current().points().sets[0].points.size(), 3u);
    // The argument is the number of the pair. Pair 2 was the current one when the turn was made,
    // so its angle is the one that has to be back at zero.
    EXPECT_EQ(w.Model().Axes.rotation(2), 0);
    EXPECT_FALSE(w.Model().Axes.reflected(1));
    EXPECT_EQ(w.Model().Axes.currentPair(), 2);
    EXPECT_TRUE(w.Widgets().AxisButtons[1]->isChecked());
    // Goes back to 1 vs 2, as the checks above have just shown that a changed pair outlives a
    // close.
    w.Widgets().AxisButtons[0]->click();
}

// Three separate stores go into one preferences file: the options, their extras and the toolbar
// list. Each is changed, saved, reset and read back, so a store left out of either direction shows
// up.
TEST_F(WindowFixture, OptionFileRoundTripsThroughSaveAndOpen) {
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("Mine.op2").string());
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    tavrel::app::Session::current().graphOptions().TickMarks = true;
    tavrel::app::Session::current().graphOptions().FrameType = 1;
    tavrel::app::Session::current().graphOptions().LegendSymbolOrder[3] = 9;
    tavrel::app::Session::current().graphOptionExtras().VariableCutoff = ".400";
    CustomToolBarList() = {2, 0, 5};
    // A copy by value. The options are reset below, and a reference would make the final
    // comparison check the object against itself.
    const TGraphOptions saved = tavrel::app::Session::current().graphOptions();
    // The answer must be queued before the command runs, because the file dialog is asked for
    // inside that call.
    fake.fileAnswers.push_back(path);
    w.PreferenceCmds().SavePreferencesAsClick();
    ASSERT_EQ(fake.fileCaptions.back(), QStringLiteral("Save Preferences File As"));

    // All three stores go back to their defaults, so the expected values can come from nowhere but
    // the file.
    tavrel::app::Session::current().graphOptions() = GraphOptionDefaults();
    tavrel::app::Session::current().graphOptionExtras() = GraphOptionExtraDefaults();
    CustomToolBarList() = DefaultToolBarList();
    fake.fileAnswers.push_back(path);
    w.PreferenceCmds().OpenPreferencesClick();
    EXPECT_EQ(fake.fileCaptions.back(), QStringLiteral("Open Preferences File"));
    EXPECT_EQ(tavrel::app::Session::current().graphOptions(), saved);
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().VariableCutoff, ".400");
    EXPECT_EQ(CustomToolBarList(), (std::vector<int>{2, 0, 5}));
    // Looks at the button and not at the session, to show that opening a file also refreshes the
    // controls.
    EXPECT_EQ(w.Widgets().CutoffButton->text(), QStringLiteral(".400"));
}

// One point more than the limit of 600 brings up the question. Answering No makes no labels but
// leaves the option on, so the same question comes again at the next update.
TEST_F(WindowFixture, SixHundredAndOneLabelsAskAndNoKeepsLabellingWithoutLabels) {
    testsupport::TempDir dir;
    setSlot(tavrel::app::RowSlot, writeGraphFile(dir.file("BIG.GPH"), 601));
    // Without a column file the 601 row points are the only ones to be labelled.
    setSlot(tavrel::app::ColumnSlot, "");
    tavrel::app::Session::current().graphOptions().LabelPointsRow = true;
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    // Queued before the plot is made, as the question is put while plotting.
    fake.buttonAnswers.push_back(platform::No);
    plotScatter(w);
    ASSERT_FALSE(fake.messages.isEmpty());
    EXPECT_TRUE(fake.messages[0].text.startsWith(QStringLiteral("601 points (")));
    EXPECT_TRUE(fake.messages[0].text.contains(
        QStringLiteral("exceeds the maximum number (600) that can be labeled.")));
    EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("Do you want to turn off (")));
    EXPECT_TRUE(tavrel::app::Session::current().graphOptions().LabelPointsRow);
    // No label object may exist for any point; hidden labels would not be enough.
    for (const TGraphRec& p : tavrel::app::Session::current().points().sets[0].points)
        ASSERT_FALSE(p.Label);

    // Yes turns row labelling off.
    fake.buttonAnswers.push_back(platform::Yes);
    // Applying the preferences runs the label check again, and this time the queued Yes switches
    // the option off.
    w.PreferenceCmds().UpdatePreferences();
    EXPECT_FALSE(tavrel::app::Session::current().graphOptions().LabelPointsRow);
}

// The other side of the limit: 600 is still allowed, so a comparison with >= in place of > would
// fail here.
TEST_F(WindowFixture, SixHundredLabelsAreMadeWithoutAQuestion) {
    testsupport::TempDir dir;
    setSlot(tavrel::app::RowSlot, writeGraphFile(dir.file("FULL.GPH"), 600));
    setSlot(tavrel::app::ColumnSlot, "");
    tavrel::app::Session::current().graphOptions().LabelPointsRow = true;
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    EXPECT_TRUE(fake.messages.isEmpty());
    w.grab(); // drawing shows the labels the layout hid
    // The last point is checked because a loop that stopped short of the limit would leave this
    // one without a label.
    ASSERT_TRUE(tavrel::app::Session::current().points().sets[0].points.back().Label);
    EXPECT_TRUE(tavrel::app::Session::current().points().sets[0].points.back().Label->Visible);
}

// Points 2 and 3 are written at the same position, (2, 0). A click there must act on both and not
// stop at the first match.
TEST_F(WindowFixture, TwoOverlappingPointsBothToggleAndBothShowInTheHint) {
    testsupport::TempDir dir;
    setSlot(tavrel::app::RowSlot, writeGraphFile(dir.file("TWIN.GPH"), 5, 2));
    setSlot(tavrel::app::ColumnSlot, "");
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    ASSERT_TRUE(w.Surface() && w.Surface()->Visible);
    const QPoint p = w.Surface()->pixelOf(0, 2);
    // Confirms the setup: if the two points were drawn apart, the single click would no longer
    // test an overlap.
    ASSERT_EQ(p, w.Surface()->pixelOf(0, 3));
    auto& pts = tavrel::app::Session::current().points().sets[0].points;
    // One pixel beside the centre, so the hit test has to allow some distance from the exact
    // position.
    w.PaintBoxMouseDown(Qt::RightButton, p.x() + 1, p.y());
    ASSERT_TRUE(pts[2].Label && pts[3].Label);
    EXPECT_TRUE(pts[2].Label->Visible);
    EXPECT_TRUE(pts[3].Label->Visible);
    // The neighbour at (1, 0) has no label object at all, which shows that labels are made when
    // first asked for.
    EXPECT_FALSE(pts[1].Label);
    // Marks the row labels as chosen by hand. The test of the label dialog shows that such labels
    // survive a new layout.
    EXPECT_TRUE(w.Surface()->LabelsKept[0]);
    // A second right click hides the labels without deleting them, so the pointers can still be
    // followed below.
    w.PaintBoxMouseDown(Qt::RightButton, p.x(), p.y());
    EXPECT_FALSE(pts[2].Label->Visible);
    EXPECT_FALSE(pts[3].Label->Visible);

    w.PaintBoxMouseDown(Qt::LeftButton, p.x(), p.y());
    // The hint lists the hit points with a blank line between them. Names count from 1, so the
    // points at indexes 2 and 3 are P3 and P4.
    EXPECT_EQ(w.PointHint(), QStringLiteral("P3\nX: 2, Y: 0\n\nP4\nX: 2, Y: 0"));
    // A left click on empty space builds no hint; the release restores the standard one.
    w.PaintBoxMouseDown(Qt::LeftButton, 1, 1);
    EXPECT_TRUE(w.PointHint().isEmpty());
    w.PaintBoxMouseUp(Qt::LeftButton, 1, 1);
    EXPECT_TRUE(w.SurfaceHint().startsWith(
        QStringLiteral("Left click on a point to temporarily show the label\rRight click")));
}

TEST_F(WindowFixture, RightClickWithRowLabelsOnSkipsRowsAndTheHintSaysSo) {
    tavrel::app::Session::current().graphOptions().LabelPointsRow = true;
    // With column points off, a row point is all that the click can meet.
    tavrel::app::Session::current().graphOptions().PlotPointsCol = false;
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    const QPoint p = w.Surface()->pixelOf(0, 0);
    auto& pts = tavrel::app::Session::current().points().sets[0].points;
    // The starting state is recorded and not assumed, since layout may hide a label; what counts
    // is that the click does not change it.
    const bool before = pts[0].Label->Visible;
    w.PaintBoxMouseDown(Qt::RightButton, p.x(), p.y());
    EXPECT_EQ(pts[0].Label->Visible, before);
    // The click lies exactly on a point, yet counts as no hit, because row points are passed over
    // while row labelling is on.
    EXPECT_FALSE(w.Surface()->PointHit);
    EXPECT_TRUE(w.SurfaceHint().contains(QStringLiteral("Turn off Label Points in Preferences")));
}

// Steps through a list whose middle entry is a separator: 0 goes to 2, stays at 2, returns to 0
// and stays at 0.
TEST_F(WindowFixture, NextAndPreviousOverlaySkipTheSeparatorAndStopAtTheEnds) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    // The separator is an ordinary entry of twelve em dashes, so the stepping code has to
    // recognise it by its text.
    const QString separator = QString(12, QChar(0x2014));
    w.Widgets().OverlayVarComboBox->addItems({QStringLiteral("A"), separator, QStringLiteral("B")});
    w.Widgets().OverlayVarComboBox->setCurrentIndex(0);
    // Switched on directly, so the stepping can be tested without loading an overlay variable.
    w.Surface()->OverlayMode = true;
    w.OverlayList().OverlaySpinButtonDownClick();
    EXPECT_EQ(w.Widgets().OverlayVarComboBox->currentIndex(), 2);
    EXPECT_EQ(w.Model().OverlayIndex, 2);
    // At the last entry another step changes nothing, and the Next button is disabled in place of
    // wrapping round to the start.
    w.OverlayList().OverlaySpinButtonDownClick();
    EXPECT_EQ(w.Widgets().OverlayVarComboBox->currentIndex(), 2);
    EXPECT_FALSE(w.Widgets().NextOverlayButton->isEnabled());
    // The P key has to do the same as the Previous button, including the jump over the separator
    // from 2 to 0.
    QKeyEvent p(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    QApplication::sendEvent(&w, &p);
    EXPECT_EQ(w.Widgets().OverlayVarComboBox->currentIndex(), 0);
    w.OverlayList().OverlaySpinButtonUpClick();
    EXPECT_EQ(w.Widgets().OverlayVarComboBox->currentIndex(), 0);
}

TEST_F(WindowFixture, EscapeRequestsAnAbortAndKeepsTheWindowOpen) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
    // sendEvent delivers the key at once, but a close could be queued behind it. Handling the
    // pending events first gives such a close its chance to show up.
    QApplication::processEvents();
    EXPECT_EQ(tavrel::app::Session::current().graphDrawState().gaugeAbortState, 1);
    EXPECT_TRUE(w.isVisible());
    tavrel::app::Session::current().graphDrawState().gaugeAbortState = 0;
}

TEST_F(WindowFixture, ToolBarFollowsTheListsAndHideToolBar) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    // Maximized: every item has its place; the retract button is the one enabled.
    EXPECT_TRUE(w.Widgets().ToolButtons[TbPrint]->isVisibleTo(&w));
    EXPECT_TRUE(w.Widgets().RetractButton->isEnabled());
    EXPECT_FALSE(w.Widgets().ExpandButton->isEnabled());
    // A customized list holding item 4 before item 3 puts the overlay panel after item 3.
    CustomToolBarList() = {4, 0, 3, 0, 24};
    w.Widgets().ExpandButton->setEnabled(true);
    w.Widgets().RetractButton->click();
    // Print is missing from the customized list and so disappears. isVisibleTo asks about
    // visibility relative to the window, whatever the state of the window itself.
    EXPECT_FALSE(w.Widgets().ToolButtons[TbPrint]->isVisibleTo(&w));
    // The panel's left edge must be the right edge of the main overlay button, so the two stand
    // together without a gap.
    EXPECT_EQ(w.Widgets().OverlayPanel->x(),
              w.Widgets().ToolButtons[TbOverlayMain]->x() + w.Widgets().ToolButtons[TbOverlayMain]->width());
    tavrel::app::Session::current().graphOptions().HideToolBar = true;
    // The option is a plain value in the session; place() reads it and lays out the bar.
    w.ToolBar().place();
    // Other code uses the bar's height as an offset, as the added text label does, so a hidden bar
    // has to report 0.
    EXPECT_EQ(w.ToolBar().barHeight(), 0);
    EXPECT_FALSE(w.Widgets().ToolBarPanel->isVisibleTo(&w));
}

// SetUp leaves the second slot empty, which is all this test needs. The buttons stay in the bar
// but disabled, and the tooltip gives the reason.
TEST_F(WindowFixture, WithoutASecondMatrixTheJointPlotIsDisabledAndSaysWhy) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    EXPECT_FALSE(w.Widgets().ToolButtons[TbJointPlot]->isEnabled());
    EXPECT_FALSE(w.Widgets().ToolButtons[TbOverlaySecond]->isEnabled());
    EXPECT_EQ(w.Widgets().ToolButtons[TbJointPlot]->toolTip(),
              QStringLiteral("Joint plot (biplot) requires second matrix"));
}

namespace {

// A second matrix with one categorical column "Grp" whose cells the hook gives.
struct SecondMatrix {
    // Fills the session's second slot for as long as the object lives. Tests declare it before the
    // window, so the window is destroyed first and the slot stays filled while the window exists.
    explicit SecondMatrix(std::vector<std::string> cells) {
        auto& r = tavrel::app::Session::current().slotTable().record(tavrel::app::SecondSlot);
        r.fileName = "second.qel";
        // The cells reach the window through the hook set by install, so this path does not have
        // to lead to a file.
        r.path = "/nowhere/second.qel";
        // The size has to be read before the vector is moved into cells_ at the end of the
        // constructor.
        r.dataRows = static_cast<std::int32_t>(cells.size());
        r.dataColumns = 1;
        r.columnNames = {"Grp"};
        r.columnTypes = {"C"};
        cells_ = std::move(cells);
    }
    // The reader the main window installs on the graph window it opens.
    void install(TGraphMainForm& w) const {
        // The lambda carries its own copy of the cells and so does not depend on this object's
        // lifetime. It ignores the column index because there is one column. Tests install it
        // before showing the window, so the cells can be had when the plot is grouped.
        w.Model().SecondMatrixColumnCells = [cells = cells_](int) { return cells; };
    }
    // Takes the slot's name and column lists away again, so later tests find no second matrix. The
    // path is emptied by the next SetUp.
    ~SecondMatrix() {
        auto& r = tavrel::app::Session::current().slotTable().record(tavrel::app::SecondSlot);
        r.fileName.clear();
        r.columnNames.clear();
        r.columnTypes.clear();
        // The chosen grouping variable is kept in the session as well; left in place, it would
        // name a column that no longer exists.
        tavrel::app::Session::current().coding().groupVariableName.clear();
    }
    std::vector<std::string> cells_;
};

} // namespace

// Categories are sorted as text, so "10" comes before "2" because '1' sorts before '2', and "A"
// comes last. The codes are then 10 = 0, 2 = 1 and A = 2, and they pick both the legend row and
// the point colour.
TEST_F(WindowFixture, GroupingVariableCodesColoursAndListsCategoriesInTextOrder) {
    SecondMatrix second({"A", "10", "2"});
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    ASSERT_TRUE(w.Surface());
    ASSERT_TRUE(w.Surface()->Legend.Visible);
    ASSERT_EQ(w.Surface()->LegendEntries.size(), 3u);
    EXPECT_EQ(w.Surface()->LegendEntries[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(w.Surface()->LegendEntries[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Surface()->LegendEntries[2]->text(), QStringLiteral("A"));
    EXPECT_EQ(w.Surface()->LegendTitle->text(), QStringLiteral("Grp"));
    // Entries stand one under the other in category order.
    EXPECT_LT(w.Surface()->LegendEntries[0]->Top, w.Surface()->LegendEntries[1]->Top);
    // Row 0 is in category "A" (2), row 1 in "10" (0): their colours differ.
    const QImage img = w.grab().toImage();
    const TScatterPlot& s = *w.Surface();
    const QPoint p0 = w.Widgets().ClientArea->mapTo(&w, s.bounds().topLeft() + s.pixelOf(0, 0));
    const QPoint p1 = w.Widgets().ClientArea->mapTo(&w, s.bounds().topLeft() + s.pixelOf(0, 1));
    EXPECT_EQ(img.pixel(p0),
              toQColor(GetRowGroupColor(tavrel::app::Session::current().graph(), 2, false)).rgb());
    EXPECT_EQ(img.pixel(p1),
              toQColor(GetRowGroupColor(tavrel::app::Session::current().graph(), 0, false)).rgb());
    // Without this the two colour checks would also pass if both categories had the same colour.
    EXPECT_NE(img.pixel(p0), img.pixel(p1));
}

// One category above the limit of 32. The plot is still made, but the user is told which variable
// is too large and no legend is shown.
TEST_F(WindowFixture, ThirtyThreeCategoriesAreReportedAndGiveNoLegend) {
    testsupport::TempDir dir;
    // 33 points to match the 33 cells, so that each row has a category of its own.
    setSlot(tavrel::app::RowSlot, writeGraphFile(dir.file("MANY.GPH"), 33));
    setSlot(tavrel::app::ColumnSlot, "");
    std::vector<std::string> cells;
    for (int i = 0; i < 33; ++i)
        cells.push_back("c" + std::to_string(i));
    SecondMatrix second(cells);
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    ASSERT_FALSE(fake.messages.isEmpty());
    EXPECT_TRUE(fake.messages.back().text.contains(QStringLiteral("Maximum displayable categories is 32")));
    EXPECT_TRUE(fake.messages.back().text.contains(QStringLiteral("Grp")));
    EXPECT_FALSE(w.Surface()->Legend.Visible);
}

TEST_F(WindowFixture, FreeTextLabelOpensForEditingAndDeleteRemovesIt) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    w.Labels().TextSpeedButtonClick();
    ASSERT_EQ(w.Surface()->TextLabels.size(), 1u);
    // A borrowed pointer: the surface's list owns the label, and TextDeleteClick below destroys
    // it, so it must not be followed after that call.
    TMyLabel* label = w.Surface()->TextLabels[0].get();
    EXPECT_EQ(label->text(), QStringLiteral("Enter text and then drag to position"));
    EXPECT_EQ(label->Left, 3);
    // A new label starts 3 pixels in from the left and 3 below the toolbar, so that the bar does
    // not cover it.
    EXPECT_EQ(label->Top, w.ToolBar().barHeight() + 3);
    // The controller is one object for the program and tracks the label being edited per drawing
    // area, so the area has to be passed in.
    EXPECT_EQ(LabelDragController::instance().editedLabel(w.Widgets().ClientArea), label);
    EXPECT_TRUE(w.SurfaceHint().endsWith(
        QStringLiteral("\rRight click added text labels to edit, change font/color, or delete")));
    // Finish the edit before deleting.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return goes to the edit box and not to the window, since the box is what ends the edit.
    QApplication::sendEvent(LabelDragController::instance().editBox(w.Widgets().ClientArea), &enter);
    w.Labels().TextDeleteClick(label);
    EXPECT_TRUE(w.Surface()->TextLabels.empty());
    EXPECT_FALSE(w.SurfaceHint().contains(QStringLiteral("added text labels")));
}

TEST_F(WindowFixture, ToolbarCommandsRunTheirFeatureOrStayDisabledWithoutOne) {
    // Stands outside the inner block because the handler below holds a reference to it, and the
    // window with its handlers is destroyed at the end of that block.
    int calls = 0;
    {
        TGraphMainForm w(tavrel::app::Session::current().graph(),
                         tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
        // Replaces the Grid command's handler with a counter. This is done before the window is
        // shown, so the button states worked out later already take it into account.
        w.CommandTable().forToolItem(TbGrid)->handler = [&calls] { ++calls; };
        showAndActivate(w);
        plotScatter(w);
        EXPECT_TRUE(w.Widgets().ToolButtons[TbGrid]->isEnabled());
        // Having no handler is what keeps this button disabled; compare Grid, which has one.
        EXPECT_FALSE(w.Widgets().ToolButtons[TbHilltops]->isEnabled());
        // A single click both runs the handler and leaves the button down. The menu item below
        // must do the same and bring it up again.
        w.Widgets().ToolButtons[TbGrid]->click();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(w.Widgets().ToolButtons[TbGrid]->isChecked());
        // The menu item runs the same command and toggles the button.
        w.action(QStringLiteral("Grid"))->trigger();
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(w.Widgets().ToolButtons[TbGrid]->isChecked());
    }
}

TEST_F(WindowFixture, RightClickOnEmptySpaceOffersTheLabelPointsDialog) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    // The mouse release further down does not return until the dialog closes. A zero timer fires
    // inside the dialog's own event loop, so this code runs while the dialog is open.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TPtLabelForm*>(QApplication::activeModalWidget());
        // Inside a lambda a failed ASSERT leaves just the lambda, and the test carries on after
        // it.
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(ControlOf<QListWidget>(*form, "StandsListBox")->count(), 3);
        EXPECT_EQ(ControlOf<QListWidget>(*form, "SpeciesListBox")->count(), 2);
        // One row and one column are chosen, at different indexes, so that a mix-up of the two
        // lists would label the wrong point.
        ControlOf<QListWidget>(*form, "StandsListBox")->item(1)->setSelected(true);
        ControlOf<QListWidget>(*form, "SpeciesListBox")->item(0)->setSelected(true);
        form->accept();
    });
    // The corner pixel lies away from all points, so the click counts as empty space; the press
    // and the release are both needed, as in a real click.
    w.PaintBoxMouseDown(Qt::RightButton, 1, 1);
    w.PaintBoxMouseUp(Qt::RightButton, 1, 1);
    auto& rows = tavrel::app::Session::current().points().sets[0].points;
    auto& cols = tavrel::app::Session::current().points().sets[1].points;
    ASSERT_TRUE(rows[1].Label);
    EXPECT_TRUE(rows[1].Label->Visible);
    // A row that was not selected gets no label object.
    EXPECT_FALSE(rows[0].Label);
    ASSERT_TRUE(cols[0].Label);
    EXPECT_TRUE(cols[0].Label->Visible);
    EXPECT_TRUE(w.Surface()->LabelsKept[0]);
    // Kept labels survive the next layout.
    w.FormResize();
    EXPECT_TRUE(rows[1].Label->Visible);
}

// Positions are set directly in place of a mouse drag, together with the Moved flag that a layout
// reads to tell a placed legend from one at its standard place.
TEST_F(WindowFixture, ALegendDraggedOutsideReturnsAndOneInsideStays) {
    SecondMatrix second({"A", "10", "2"});
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    TLegendPlot& legend = w.Surface()->Legend;
    ASSERT_TRUE(legend.Visible);
    const QPoint home(legend.Left, legend.Top);
    legend.Moved = true;
    // Far beyond a window 800 pixels wide, so the next layout has to put the legend back.
    legend.Left = 5000;
    w.FormResize();
    EXPECT_EQ(QPoint(legend.Left, legend.Top), home);
    // The flag is set again for the second half, as the layout has just returned the legend to its
    // home.
    legend.Moved = true;
    legend.Left -= 3;
    w.FormResize();
    EXPECT_EQ(legend.Left, home.x() - 3);
}

TEST_F(WindowFixture, ButtonsOfOneGroupExcludeEachOther) {
    {
        TGraphMainForm w(tavrel::app::Session::current().graph(),
                         tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
        // An empty handler takes the place of the real command, whose modal dialog would otherwise
        // block this click.
        w.CommandTable().forToolItem(TbTickMarks)->handler = [] {};
        showAndActivate(w);
        plotScatter(w);
        w.Widgets().ToolButtons[TbSwapXY]->click();
        EXPECT_TRUE(w.Widgets().ToolButtons[TbSwapXY]->isChecked());
        // The two buttons share a group, so pressing this one has to release the swap button as
        // well.
        w.Widgets().ToolButtons[TbTickMarks]->click();
        EXPECT_TRUE(w.Widgets().ToolButtons[TbTickMarks]->isChecked());
        EXPECT_FALSE(w.Widgets().ToolButtons[TbSwapXY]->isChecked());
        // Every group allows all its buttons up.
        w.Widgets().ToolButtons[TbTickMarks]->click();
        EXPECT_FALSE(w.Widgets().ToolButtons[TbTickMarks]->isChecked());
        w.AxisControls().SwapClick(false); // the swap is remembered for the next window
    }
}

TEST_F(WindowFixture, OneAxisModesDisableProportionOfMaxAndTheReflectionThatDoesNotApply) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    EXPECT_TRUE(w.Widgets().ScalingButtons[1]->isEnabled());
    EXPECT_TRUE(w.Widgets().ScalingButtons[1]->isChecked()); // the factory scaling
    // With axis 1 lying horizontally there is no vertical axis to reflect, so that button goes
    // off; the vertical mode below reverses the two.
    w.action(QStringLiteral("Axis1OnlyHorizontal"))->trigger();
    EXPECT_EQ(w.Model().Axes.mode(), OneAxisHorizontal);
    EXPECT_FALSE(w.Widgets().ScalingButtons[1]->isEnabled());
    EXPECT_TRUE(w.Widgets().ScalingButtons[2]->isEnabled());
    EXPECT_FALSE(w.Widgets().ReflectButtons[0]->isEnabled()); // vertically
    EXPECT_TRUE(w.Widgets().ReflectButtons[1]->isEnabled());
    w.action(QStringLiteral("Axis1OnlyVertical"))->trigger();
    EXPECT_TRUE(w.Widgets().ReflectButtons[0]->isEnabled());
    EXPECT_FALSE(w.Widgets().ReflectButtons[1]->isEnabled());
    // "2 Only Horizontal" clears the reflection of axis 3, the one vertical.
    w.Widgets().AxisButtons[2]->click(); // 2 vs 3
    // Button 0 reflects vertically. In the pair 2 vs 3 the vertical axis is 3, so that is the
    // reflection the next lines follow.
    w.Widgets().ReflectButtons[0]->click();
    EXPECT_TRUE(w.Model().Axes.reflected(3));
    w.action(QStringLiteral("Axis2OnlyHorizontal"))->trigger();
    EXPECT_FALSE(w.Model().Axes.reflected(3));
    // Leaves the window on 1 vs 2, the pair it began with.
    w.Widgets().AxisButtons[0]->click();
}

TEST_F(WindowFixture, LabelsFromTheGroupingVariableReplaceThePointNames) {
    SecondMatrix second({"A", "10", "2"});
    tavrel::app::Session::current().graphOptions().LabelPointsRow = true;
    // With this setting the label text is taken from the cells of the grouping variable, so row 0
    // reads "A" in place of its point name.
    tavrel::app::Session::current().graphOptions().LabelsFrom = 2;
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    auto& rows = tavrel::app::Session::current().points().sets[0].points;
    ASSERT_TRUE(rows[0].Label);
    EXPECT_EQ(rows[0].Label->text(), QStringLiteral("A"));
    EXPECT_EQ(rows[1].Label->text(), QStringLiteral("10"));
}

namespace {

// A graph file of the given points with one score per axis given.
std::string writeFile(const std::filesystem::path& path, const std::vector<std::vector<float>>& rows,
                      const char* kind = "points") {
    // Same layout as writeGraphFile, but with given scores and any number of axes. Binary mode
    // again keeps the line endings as written.
    std::ofstream f(path, std::ios::binary);
    f << std::string("generated").append(71, ' ') << "\r\n";
    char line[96];
    // The word after the count tells what the entries are; a column file with "lines" here is
    // drawn as lines.
    std::snprintf(line, sizeof line, "%8d %s\r\n", static_cast<int>(rows.size()), kind);
    f << line;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::snprintf(line, sizeof line, "%-12s", ("P" + std::to_string(i + 1)).c_str());
        f << line;
        // Each score takes 12 characters, so the length of a record gives the number of axes: one
        // score makes a one-axis file, two a two-axis file.
        for (float v : rows[i]) {
            std::snprintf(line, sizeof line, "%12.5f", v);
            f << line;
        }
        f << "\r\n";
    }
    return path.string();
}

// Delivers one mouse event synchronously. Here button is the one that changed and buttons those
// held down during the event, so a drag's move has no button but the left one held, and its
// release has the left button and none held.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Retypes a label as a user would: double click to open the editor, set the text, press Return to
// store it. A failed ASSERT returns from this helper alone, and the calling test goes on.
void editLabel(QWidget* area, TMyLabel* label, const QString& text) {
    area->window()->grab(); // painting shows the titles
    ASSERT_TRUE(label->Visible);
    mouse(area, QEvent::MouseButtonDblClick, label->bounds().center(), Qt::LeftButton, Qt::LeftButton);
    QLineEdit* box = LabelDragController::instance().editBox(area);
    ASSERT_NE(box, nullptr);
    box->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return commits the text. Without it the editor would stay open and the label would keep its
    // old wording.
    QApplication::sendEvent(box, &enter);
}

} // namespace

TEST_F(WindowFixture, ATwoAxisFileOffersOnlyOneVsTwoAndSpreadsThePoints) {
    testsupport::TempDir dir;
    setSlot(tavrel::app::RowSlot, writeFile(dir.file("TWO.GPH"), {{0, 0}, {1, 2}, {2, 1}}));
    setSlot(tavrel::app::ColumnSlot, "");
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    EXPECT_TRUE(w.Widgets().AxisButtons[0]->isEnabled());
    EXPECT_FALSE(w.Widgets().AxisButtons[1]->isEnabled());
    EXPECT_FALSE(w.Widgets().AxisButtons[2]->isEnabled());
    // Toolbar buttons are up to date after plotting; the menu actions get their enabled state from
    // this call.
    w.CommandTable().refresh();
    EXPECT_FALSE(w.action(QStringLiteral("AxesPair2"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("AxesPair3"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("Axis3VsRank"))->isEnabled());
    // Called directly, past the disabled button, to show that the command itself also turns down a
    // pair the file cannot supply.
    w.AxisControls().AxisPairClick(3);
    EXPECT_EQ(w.Model().Axes.currentPair(), 1);
    // Three different heights: the points are not drawn on one line.
    const TScatterPlot& s = *w.Surface();
    EXPECT_NE(s.pixelOf(0, 1).y(), s.pixelOf(0, 2).y());
    EXPECT_NE(s.pixelOf(0, 0).y(), s.pixelOf(0, 1).y());
}

TEST_F(WindowFixture, AOneAxisFileIsShownOnOneAxisAndJitteredWhenChosen) {
    testsupport::TempDir dir;
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back({static_cast<float>(i)});
    setSlot(tavrel::app::RowSlot, writeFile(dir.file("ONE.GPH"), rows));
    setSlot(tavrel::app::ColumnSlot, "");
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    ASSERT_TRUE(w.Surface() && w.Surface()->Visible);
    // The window picks this mode by itself, since a file with one score per point has nothing to
    // place on a vertical axis.
    EXPECT_EQ(w.Model().Axes.mode(), OneAxisHorizontal);
    EXPECT_FALSE(w.Widgets().AxisButtons[0]->isEnabled());
    EXPECT_FALSE(w.Surface()->AxisTitleY->Visible);
    // A reference to the live surface, so the positions read after the jitter is switched on are
    // the new ones.
    const TScatterPlot& s = *w.Surface();
    // Before jittering all points lie on one line; the first and the last stand for the rest.
    EXPECT_EQ(s.pixelOf(0, 0).y(), s.pixelOf(0, 19).y());
    w.CommandTable().refresh();
    QAction* jitter = w.action(QStringLiteral("OneAxisJittered"));
    ASSERT_TRUE(jitter->isEnabled());
    jitter->trigger();
    EXPECT_TRUE(w.Model().Axes.jittered());
    std::set<int> heights;
    for (int i = 0; i < 20; ++i)
        heights.insert(s.pixelOf(0, i).y());
    // The set merges equal heights, so more than one entry means the points have left the common
    // line. The amount of spread is deliberately not checked.
    EXPECT_GT(heights.size(), 1u);
}

TEST_F(WindowFixture, AColumnFileOfLinesIsDrawnAsLines) {
    testsupport::TempDir dir;
    setSlot(tavrel::app::ColumnSlot, writeFile(dir.file("LINES.GPH"), {{0.5f, 0.5f, 0.1f}}, "lines"));
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    // No command was given: the word "lines" in the file's header alone sets the way column
    // entries are drawn.
    EXPECT_EQ(w.Model().SpeciesAs, SpeciesAsLines);
    w.CommandTable().refresh();
    EXPECT_TRUE(w.action(QStringLiteral("SpeciesAsLines"))->isChecked());
}

TEST_F(WindowFixture, EditedTitlesAreStoredAndSurviveAChangeOfScaling) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    TScatterPlot& s = *w.Surface();
    editLabel(w.Widgets().ClientArea, s.AxisTitleX.get(), QStringLiteral("Moisture gradient"));
    editLabel(w.Widgets().ClientArea, s.AxisTitleY.get(), QStringLiteral("Elevation"));
    // The title's width as laid out before the edit, kept to show that the longer text is measured
    // again.
    const int shortTitle = s.Layout.title.width;
    editLabel(w.Widgets().ClientArea, s.TitleLabel.get(),
              QStringLiteral("Vegetation of the test plots, first survey"));
    EXPECT_EQ(w.Model().GraphTitle, "Vegetation of the test plots, first survey");
    EXPECT_GT(s.Layout.title.width, shortTitle); // measured as edited
    // A change of scaling lays the plot out afresh, a point at which standard titles could
    // overwrite the edited ones.
    w.action(QStringLiteral("Scaling0"))->trigger();
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().AxisScaling, 0);
    EXPECT_EQ(s.AxisTitleX->text(), QStringLiteral("Moisture gradient"));
    EXPECT_EQ(s.AxisTitleY->text(), QStringLiteral("Elevation"));
    EXPECT_EQ(s.TitleLabel->text(), QStringLiteral("Vegetation of the test plots, first survey"));
    // Each axis keeps its own title: 1 vs 3 shows axis 3's, back to 1 vs 2
    // shows the edited one again.
    w.Widgets().AxisButtons[1]->click();
    EXPECT_EQ(s.AxisTitleY->text(), QStringLiteral("Axis 3"));
    // Axis 1 is the horizontal axis in both pairs, so its edited title stays while the vertical
    // one changes.
    EXPECT_EQ(s.AxisTitleX->text(), QStringLiteral("Moisture gradient"));
    w.Widgets().AxisButtons[0]->click();
    EXPECT_EQ(s.AxisTitleY->text(), QStringLiteral("Elevation"));
}

TEST_F(WindowFixture, DraggingALegendEntryMovesTheWholeLegend) {
    SecondMatrix second({"A", "10", "2"});
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    TScatterPlot& s = *w.Surface();
    ASSERT_TRUE(s.Legend.Visible);
    TMyLabel* entry = s.LegendEntries[1].get();
    // The owner box is the link that makes a grab on one label carry the whole legend along.
    EXPECT_EQ(entry->OwnerBox, &s.Legend);
    EXPECT_EQ(s.LegendTitle->OwnerBox, &s.Legend);
    const QPoint legendAt(s.Legend.Left, s.Legend.Top);
    const QPoint entryAt(entry->Left, entry->Top);
    const QPoint titleAt(s.LegendTitle->Left, s.LegendTitle->Top);
    const QPoint from = entry->bounds().center();
    mouse(w.Widgets().ClientArea, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(w.Widgets().ClientArea, QEvent::MouseMove, from + QPoint(-10, 5), Qt::NoButton, Qt::LeftButton);
    // Moves are measured from the point where the button went down, not from the last move: after
    // (-10, 5) and (-20, 10) the legend has moved by (-20, 10) and not by (-30, 15).
    mouse(w.Widgets().ClientArea, QEvent::MouseMove, from + QPoint(-20, 10), Qt::NoButton, Qt::LeftButton);
    mouse(w.Widgets().ClientArea, QEvent::MouseButtonRelease, from + QPoint(-20, 10), Qt::LeftButton,
          Qt::NoButton);
    EXPECT_EQ(QPoint(s.Legend.Left, s.Legend.Top), legendAt + QPoint(-20, 10));
    EXPECT_EQ(QPoint(entry->Left, entry->Top), entryAt + QPoint(-20, 10));
    EXPECT_EQ(QPoint(s.LegendTitle->Left, s.LegendTitle->Top), titleAt + QPoint(-20, 10));
    // The output takes the legend in.
    EXPECT_EQ(w.GetGraphWidth(), s.Layout.graphWidth);
}

TEST_F(WindowFixture, AnAddedScreenItemIsPaintedHitAndDraggedLikeTheLegend) {
    SecondMatrix second({"A", "10", "2"});
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    TScatterPlot& s = *w.Surface();
    ASSERT_TRUE(s.Legend.Visible);
    // A box below the legend, with one label that moves along with it.
    TLegendPlot box;
    box.Left = s.Legend.Left;
    // Placed 20 pixels below the legend, so a press inside the box cannot land on the legend.
    box.Top = s.Legend.Top + s.Legend.Height + 20;
    box.Width = 40;
    box.Height = 30;
    box.Visible = true;
    TMyLabel caption;
    caption.setText(QStringLiteral("Strip"));
    caption.Left = box.Left + 2;
    caption.Top = box.Top + 2;
    std::vector<QPoint> paintedAt;
    ScreenItem item;
    item.box = &box;
    // Nothing is drawn; the painter's corner is written down, so the test can tell both whether
    // and where painting took place.
    item.paint = [&](QPainter&, bool, QPoint corner) { paintedAt.push_back(corner); };
    // Names the labels that travel with the box. They are asked for through a function, so the
    // item need not keep a list of its own.
    item.companions = [&] { return std::vector<TMyLabel*>{&caption}; };
    // Moving the item hands over its callbacks, but these still refer to the box, the caption and
    // the vector on this stack.
    w.AddScreenItem(std::move(item));
    ASSERT_EQ(s.ScreenItems.size(), 2u);
    EXPECT_EQ(s.ScreenItems.front().box, &s.Legend); // the legend stays first

    // The screen paints it at its place.
    w.Widgets().ClientArea->grab();
    ASSERT_FALSE(paintedAt.empty());
    EXPECT_EQ(paintedAt.back(), QPoint(box.Left, box.Top));

    // A drag from inside it moves it and its label, and not the legend.
    const QPoint legendAt(s.Legend.Left, s.Legend.Top);
    const QPoint boxAt(box.Left, box.Top);
    const QPoint captionAt(caption.Left, caption.Top);
    // 8 pixels below the centre, to keep clear of the caption near the top edge and start the drag
    // on the box itself.
    const QPoint from = box.bounds().center() + QPoint(0, 8);
    mouse(w.Widgets().ClientArea, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(w.Widgets().ClientArea, QEvent::MouseMove, from + QPoint(5, 3), Qt::NoButton, Qt::LeftButton);
    mouse(w.Widgets().ClientArea, QEvent::MouseMove, from + QPoint(10, 6), Qt::NoButton, Qt::LeftButton);
    mouse(w.Widgets().ClientArea, QEvent::MouseButtonRelease, from + QPoint(10, 6), Qt::LeftButton,
          Qt::NoButton);
    EXPECT_EQ(QPoint(box.Left, box.Top), boxAt + QPoint(10, 6));
    EXPECT_EQ(QPoint(caption.Left, caption.Top), captionAt + QPoint(10, 6));
    EXPECT_EQ(QPoint(s.Legend.Left, s.Legend.Top), legendAt);

    // Hidden, it is not painted.
    box.Visible = false;
    // Earlier entries are dropped, so that anything found afterwards was painted while the box was
    // hidden.
    paintedAt.clear();
    w.Widgets().ClientArea->grab();
    EXPECT_TRUE(paintedAt.empty());
    // The item goes with the surface; the box must outlive the window's use.
    w.close();
}

TEST_F(WindowFixture, EveryCommandIsInTheTableAndNoneIsEnabledWithoutAHandler) {
    SecondMatrix second({"A", "10", "2"});
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    w.ToolBar().update();
    // Every menu item of the window is a command of the table.
    for (QMenu* m : w.Widgets().MainMenu->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (!a->isSeparator() && !a->menu()) {
                // Separators and entries that open a submenu are left out, as neither is a
                // command.
                EXPECT_NE(w.CommandTable().find(a->objectName()), nullptr) << a->text().toStdString();
            }
    // Every toolbar button is one too.
    for (int item = 1; item < TbItemCount; ++item)
        if (w.Widgets().ToolButtons[item]) {
            // Counting starts at 1 because item 0 is the separator, and items for which the window
            // made no button are skipped.
            EXPECT_NE(w.CommandTable().forToolItem(item), nullptr) << item;
        }
    // Enabled with no handler: none. A command of a later version says so
    // from its menu item, and its button is disabled.
    QStringList enabledWithoutHandler;
    for (const auto& c : w.CommandTable().table().entries()) {
        if (c->handler)
            continue;
        const QString name = QString::fromStdString(c->name);
        // A toolItem of 0 means the command has no button, so the array is not consulted for it.
        if (c->toolItem && w.Widgets().ToolButtons[c->toolItem] &&
            w.Widgets().ToolButtons[c->toolItem]->isEnabled())
            enabledWithoutHandler << name;
        QAction* item = w.CommandTable().action(c->name);
        if (item && item->isEnabled()) {
            // Cleared first, so that a message found after the trigger belongs to this command and
            // not to the one before.
            fake.messages.clear();
            item->trigger();
            // The empty check comes first and keeps lastMessage() from being asked when there is
            // none. An enabled item passes only if its last word is the not-available text.
            if (fake.messages.isEmpty() || fake.lastMessage() != CommandActions::notAvailableText())
                enabledWithoutHandler << name;
        }
    }
    // Names are collected and reported together, so one failing run lists all the commands
    // concerned.
    EXPECT_TRUE(enabledWithoutHandler.isEmpty()) << enabledWithoutHandler.join(", ").toStdString();
}

TEST_F(WindowFixture, CategoryLabelsStandOnTheirCentroidsAndFollowTheLegend) {
    SecondMatrix second({"A", "A", "B"});
    tavrel::app::Session::current().graphOptions().GroupCentroids = true;
    tavrel::app::Session::current().graphOptions().GroupCentroidLabels = true;
    tavrel::app::Session::current().graphOptions().QuadrantLabeling = false;
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    // Painting is what makes the labels visible, so it has to come before the visibility checks.
    w.grab();
    TScatterPlot& s = *w.Surface();
    ASSERT_EQ(s.CategoryLabels.size(), 2u);
    TMyLabel* a = s.CategoryLabels[0].get();
    EXPECT_EQ(a->text(), QStringLiteral("A"));
    EXPECT_EQ(a->Tag, 0); // the first row of "A"
    // Tag holds the index of the category's first row: "B" appears first in row 2.
    EXPECT_EQ(s.CategoryLabels[1]->Tag, 2);
    // "A" has rows (0,0) and (2,1): its centroid (1, 0.5); "B" has one
    // member and no centroid while rows are plotted.
    ASSERT_TRUE(a->Visible);
    EXPECT_FALSE(s.CategoryLabels[1]->Visible);
    // The setting packs more than the size into one number; the remainder after division by 32 is
    // the size used here.
    const int size = tavrel::app::Session::current().graphOptions().GroupCentroidsSymbol % 32;
    EXPECT_EQ(a->Left, s.Layout.left + s.Layout.px(1.0f));
    // The label's bottom edge, Top + Height, ends up 2 pixels above the top of the symbol, so the
    // text does not cover the centroid.
    EXPECT_EQ(a->Top, s.Layout.top + s.Layout.py(0.5f) - size - 2 - a->Height);
    // Retyping the legend entry renames the centroid's label.
    editLabel(w.Widgets().ClientArea, s.LegendEntries[0].get(), QStringLiteral("Grazed"));
    EXPECT_EQ(s.LegendEntries[0]->text(), QStringLiteral("Grazed"));
    EXPECT_EQ(a->text(), QStringLiteral("Grazed"));
}

TEST_F(WindowFixture, ANewPlotForgetsWhereCategoryAndPointLabelsWereDragged) {
    SecondMatrix second({"A", "A", "B"});
    tavrel::app::Session::current().graphOptions().LabelPointsRow = true;
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    TScatterPlot& s = *w.Surface();
    ASSERT_FALSE(s.CategoryLabels.empty());
    ASSERT_TRUE(tavrel::app::Session::current().points().sets[0].points[0].Label);
    // Offsets returns a reference, so this stores a displacement as a drag would. Different
    // arguments are used for the two labels, so the reset has to reach more than one stored
    // position.
    s.CategoryLabels[0]->Offsets(1) = QPoint(5, 7);
    tavrel::app::Session::current().points().sets[0].points[0].Label->Offsets(2) = QPoint(-3, 2);
    // The surface object is reused, so s stays usable, while the displacements stored in its
    // labels go back to (0, 0).
    w.CreateScatterPlot(0);
    EXPECT_EQ(s.CategoryLabels[0]->Offsets(1), QPoint());
    EXPECT_EQ(tavrel::app::Session::current().points().sets[0].points[0].Label->Offsets(2), QPoint());
}

TEST_F(WindowFixture, TheHideDialogListsTheLegendsTexts) {
    SecondMatrix second({"A", "A", "B"});
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    // The rename shows where the dialog gets its list: from the legend's current texts and not
    // from the cells, which still say "B".
    editLabel(w.Widgets().ClientArea, w.Surface()->LegendEntries[1].get(), QStringLiteral("Browsed"));
    QStringList listed;
    QTimer::singleShot(0, [&listed] {
        auto* form = qobject_cast<THideCategoriesForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        for (int i = 0; i < ControlOf<QListWidget>(*form, "HideCategoriesListBox")->count(); ++i)
            listed << ControlOf<QListWidget>(*form, "HideCategoriesListBox")->item(i)->text();
        // Closes the dialog without hiding anything. It must be closed here, or the trigger below
        // would never return.
        form->reject();
    });
    w.CommandTable().refresh();
    QAction* hide = w.action(QStringLiteral("HideCategories"));
    ASSERT_TRUE(hide->isEnabled());
    // Returns once the dialog has closed, so the list captured by reference is complete when it is
    // compared.
    hide->trigger();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("A"), QStringLiteral("Browsed")}));
}

TEST_F(WindowFixture, TheLegendsOrderDialogGetsTheBackgroundGreyScaleAndCategories) {
    SecondMatrix second({"A", "A", "B"});
    tavrel::app::Session::current().graphOptions().GraphColor = 2;
    tavrel::app::Session::current().graphOptions().GrayScale = true;
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    second.install(w);
    showAndActivate(w);
    plotScatter(w);
    // Records that the timer's code got as far as a dialog of the right type; without it the test
    // could pass with none of the checks inside having run.
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* form = qobject_cast<TLegendSymbolOrderForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen = true;
        EXPECT_EQ(form->backgroundSetting(), 2);
        EXPECT_TRUE(form->shadeMode());
        ASSERT_NE(form->categoryNames(), nullptr);
        EXPECT_EQ(*form->categoryNames(), (std::vector<std::string>{"A", "B"}));
        form->reject();
    });
    // A double click on the legend itself, beside its entries.
    const TLegendPlot& legend = w.Surface()->Legend;
    // 2 pixels from the left and 3 above the bottom: inside the box but off its texts, since a
    // double click on an entry would open the text editor instead.
    mouse(w.Widgets().ClientArea, QEvent::MouseButtonDblClick,
          QPoint(legend.Left + 2, legend.Top + legend.Height - 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(seen);
}

namespace {

// Answers the first visible dialog of type T once it shows; the answer may
// leave it open, and is then asked again (up to `times` times).
template <class T> void answerWhenShown(std::function<bool(T&)> answer, int attempts = 300) {
    // Polls with single-shot timers of 5 ms, each queueing the next, so it works both before and
    // during a dialog's event loop. 300 repeats come to about 1.5 seconds at the least, after
    // which it gives up. Variables that the answer captures by reference must live that long.
    QTimer::singleShot(5, [answer, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                // A false answer means the dialog refused to close. The same function is asked
                // again on a later round and uses the same supply of attempts.
                if (!answer(*d) && attempts > 0)
                    answerWhenShown<T>(answer, attempts - 1);
                // Ends the round after the first match, so that one answer is not given to two
                // dialogs and the retry below is not queued as well.
                return;
            }
        if (attempts > 0)
            answerWhenShown<T>(answer, attempts - 1);
    });
}

} // namespace

TEST_F(WindowFixture, TickDialogRefusesAZeroOrMissingIncrementAndKeepsTheButtonDownForUserTicks) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    // Counts the rounds and lives outside the lambda, because the answer function is copied for
    // each retry and a counter inside it would not be shared between the copies.
    int step = 0;
    QStringList focused;
    answerWhenShown<TTickIntervalForm>([&](TTickIntervalForm& d) {
        // Each refused accept leaves the dialog open and brings the next case: both fields empty,
        // then a zero, then a usable value.
        switch (step++) {
        case 0:
            ControlOf<RadioGroup>(d, "MethodRadioGroup")->setIndex(1);
            EXPECT_TRUE(ControlOf<QLineEdit>(d, "XIncrementEdit")->isEnabled());
            ControlOf<QCheckBox>(d, "TickMarksCheckBox")->setChecked(false);
            EXPECT_FALSE(ControlOf<QCheckBox>(d, "TickLabelsCheckBox")->isEnabled());
            ControlOf<QCheckBox>(d, "TickMarksCheckBox")->setChecked(true);
            // Both increments are empty, so the dialog reports it and stays open; returning false
            // has the function called again.
            d.accept(); // both empty
            return false;
        case 1:
            ControlOf<QLineEdit>(d, "XIncrementEdit")->setText(QStringLiteral("0"));
            d.accept(); // zero
            focused << (d.focusWidget() == ControlOf<QLineEdit>(d, "XIncrementEdit") ? QStringLiteral("X")
                                                                                     : QString());
            return false;
        default:
            ControlOf<QLineEdit>(d, "XIncrementEdit")->clear();
            // One increment is enough: X is cleared and left empty while Y gets 0.5.
            ControlOf<QLineEdit>(d, "YIncrementEdit")->setText(QStringLiteral("0.5"));
            d.accept();
            return true;
        }
    });
    // Does not return until the dialog has been accepted in the third round, so the messages can
    // be checked right after it.
    w.action(QStringLiteral("TickMarks"))->trigger();
    ASSERT_GE(fake.messages.size(), 2);
    // The two refusals are the last messages, in the order they were provoked, which is why they
    // are counted from the end.
    EXPECT_EQ(fake.messages[fake.messages.size() - 2].text,
              QStringLiteral("Please select at least one axis increment."));
    EXPECT_EQ(fake.messages.back().text, QStringLiteral("Increment can't be zero."));
    EXPECT_EQ(w.Model().TickMethod, 1);
    EXPECT_EQ(w.Model().YIncrement, "0.5");
    EXPECT_TRUE(w.Widgets().ToolButtons[TbTickMarks]->isChecked());
    // The vertical axis now steps by 0.5; a change of scaling turns it off.
    EXPECT_FLOAT_EQ(w.Surface()->Layout.tickInterval[1], 0.5f);
    w.action(QStringLiteral("Scaling0"))->trigger();
    EXPECT_EQ(w.Model().TickMethod, 0);
    EXPECT_FALSE(w.Widgets().ToolButtons[TbTickMarks]->isChecked());
}

TEST_F(WindowFixture, RotateButtonOffersItsChoicesAndRunsTheChosenRotation) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    plotScatter(w);
    w.ToolBar().update();
    // Starts as true, so the false expected later also proves that the answer function ran.
    bool originalEnabled = true;
    answerWhenShown<TRotateByForm>([&](TRotateByForm& d) {
        // Not rotated yet: "Original vectors" is disabled, "Angle" chosen.
        const auto buttons = ControlOf<RadioGroup>(d, "RotateByRadioGroup")->findChildren<QAbstractButton*>();
        originalEnabled = buttons[0]->isEnabled();
        EXPECT_EQ(ControlOf<RadioGroup>(d, "RotateByRadioGroup")->index(), 1);
        d.accept();
        // Queued from within the first answer, because the angle dialog does not open until this
        // one has closed. The polling bridges the gap between the two.
        answerWhenShown<TRotateAForm>([](TRotateAForm& a) {
            ControlOf<QSpinBox>(a, "AngleSpinEdit")->setValue(-200);
            a.accept();
            return true;
        });
        return true;
    });
    ASSERT_TRUE(w.Widgets().ToolButtons[TbRotate]->isEnabled());
    w.Widgets().ToolButtons[TbRotate]->click();
    EXPECT_FALSE(originalEnabled);
    // The angle is kept as typed; -200 is not turned into 160.
    EXPECT_EQ(w.Model().Axes.rotation(1), -200);
    // The continuous dialog turns by its step per click.
    answerWhenShown<TRepeatRotateForm>([](TRepeatRotateForm& d) {
        ControlOf<QSpinBox>(d, "StepSpinEdit")->setValue(-170);
        ControlOf<QPushButton>(d, "NextButton")->click(); // -370 wraps once to -10
        EXPECT_EQ(ControlOf<QLabel>(d, "TotalDegreesLabel")->text(), QStringLiteral("Total degrees: -10"));
        ControlOf<QPushButton>(d, "DoneButton")->click();
        return true;
    });
    // The dialog works on the window's own rotation, so the total shown in it is what the model
    // holds once it closes.
    w.action(QStringLiteral("RotateContinuous"))->trigger();
    EXPECT_EQ(w.Model().Axes.rotation(1), -10);
    w.action(QStringLiteral("NoRotation"))->trigger();
    EXPECT_EQ(w.Model().Axes.rotation(1), 0);
}

// The expected order comes from two drops on {2, 7}. Adding 0, 7 and 9 at the end gives {2, 7, 0,
// 9}, as the second Grid is refused, and moving 2 to the end then gives {7, 0, 9, 2}.
TEST_F(WindowFixture, CustomizeToolbarRefusesADuplicateGridAndAsksToMinimize) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    showAndActivate(w);
    // Set explicitly, so the last check shows that answering No left it alone.
    tavrel::app::Session::current().graphOptions().MinToolBar = false;
    CustomToolBarList() = {2, 7};
    // The duplicate Grid is told (OK), then "Do you want to minimize ...?"
    fake.buttonAnswers = {platform::Ok, platform::No};
    std::vector<int> seen;
    answerWhenShown<TCustomizeToolBarForm>([&](TCustomizeToolBarForm& d) {
        // Items 0 (separator), 7 (Grid) and 9 selected in the available list.
        for (int row : {0, 7, 9})
            ControlOf<ToolBarListBox>(d, "AvailableListBox")->item(row)->setSelected(true);
        // A drop position of -1 means after the last entry.
        d.DropOnCustomized(ControlOf<ToolBarListBox>(d, "AvailableListBox"), -1);
        // Grid is marked as used only while it is not selected.
        ControlOf<ToolBarListBox>(d, "AvailableListBox")->clearSelection();
        // An empty QBrush means no marking. The separator stays unmarked though it is in the list,
        // because it may be used more than once.
        EXPECT_NE(ControlOf<ToolBarListBox>(d, "AvailableListBox")->item(7)->background(), QBrush());
        EXPECT_EQ(ControlOf<ToolBarListBox>(d, "AvailableListBox")->item(0)->background(), QBrush());
        // Drag the first entry (Simple scatterplot) below the last.
        ControlOf<ToolBarListBox>(d, "CustomizedListBox")->clearSelection();
        // The selection was cleared first, so entry 0 is the only one that this drop moves.
        ControlOf<ToolBarListBox>(d, "CustomizedListBox")->item(0)->setSelected(true);
        d.DropOnCustomized(ControlOf<ToolBarListBox>(d, "CustomizedListBox"), -1);
        // Taken before accept(), so the comparison below shows that the list in the dialog and the
        // list stored afterwards agree.
        seen = d.items();
        d.accept();
        return true;
    });
    w.action(QStringLiteral("CustomizeToolbar"))->trigger();
    EXPECT_EQ(seen, (std::vector<int>{7, 0, 9, 2}));
    EXPECT_EQ(CustomToolBarList(), seen);
    bool duplicateShown = false;
    for (const auto& m : fake.messages)
        if (m.text == QStringLiteral("Grid\r\rCustomized Toolbar already has this button"))
            duplicateShown = true;
    EXPECT_TRUE(duplicateShown);
    // The question is the last message, so it is put after the dialog's work and not at the moment
    // of the duplicate.
    EXPECT_EQ(fake.messages.back().text,
              QStringLiteral("Do you want to minimize to display your customized toolbar?"));
    // No keeps the maximized toolbar: Grid shows, but so does Print.
    EXPECT_FALSE(tavrel::app::Session::current().graphOptions().MinToolBar);
    EXPECT_TRUE(w.Widgets().ToolButtons[TbPrint]->isVisibleTo(&w));
}
