/*
 * Drives the 3D ordination window from graph file to picture through its menu actions, mouse
 * handlers and preferences dialog. A test writes a small graph file, hands its name to the
 * window's model, shows the window and waits for it to activate, then triggers actions and reads
 * the model, the session or the painted pixels. Options, fonts and group coding live in the shared
 * session, so the fixture saves and restores them around each test. Dialog answers are queued in
 * the fake user interface before the action that asks for them. Tests that need a drawn scene skip
 * themselves when the renderer is not ready.
 */
#include "graphs/threed/TOrdination3DForm.h"
#include "base/DialogControls.h"
#include "graphs/threed/TOrdination3DGraphOptionsForm.h"
#include "graphs/threed/core/Ordination3DPreferenceSnapshot.h"

#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "base/CommandActions.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

using namespace graphs;

namespace {

// The name is a borrowed pointer. Literals are fine; for built names the strings must outlive the
// points and must not move.
struct Point3 {
    const char* name;
    float a1, a2, a3;
};

// A graph file: the title line, the count line and one line a point, in
// the current layout (12-character names) or the older one (8).
std::string writeGraphFile(const std::filesystem::path& path, const std::vector<Point3>& points,
                           bool old = false, int emptyLineAfter = -1) {
    // Binary mode keeps the written "\r\n" as it is; text mode on Windows would turn it into
    // "\r\r\n".
    std::ofstream f(path, std::ios::binary);
    f << "Three axes" << std::string(70, ' ') << "\r\n";
    char line[96];
    std::snprintf(line, sizeof line, "%8zu points\r\n", points.size());
    f << line;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point3& p = points[i];
        // The layouts differ in the width of the name field alone; three numbers of 12 columns
        // follow in both. A record has 48 characters in the current layout and 44 in the older
        // one. The format pads short names but does not cut long ones, so a name above 8
        // characters would shift the numbers of an old file.
        std::snprintf(line, sizeof line, old ? "%-8s%12.5f%12.5f%12.5f\r\n" : "%-12s%12.5f%12.5f%12.5f\r\n",
                      p.name, p.a1, p.a2, p.a3);
        f << line;
        // The index counts from zero and the default -1 matches no point. The count line still
        // gives the number of points, so the empty line comes on top of the announced records.
        if (static_cast<int>(i) == emptyLineAfter)
            f << "\r\n";
    }
    return path.string();
}

const std::vector<Point3> kPoints = {{"Plot1", -1.5f, 0.25f, 2.0f},
                                     {"Plot2", 0.5f, -0.75f, -1.0f},
                                     {"Plot3", 1.25f, 1.0f, 0.5f},
                                     {"Plot4", 0, 0, 0}};

// The order of the members matters. The fake must exist before the scoped object that takes it,
// and the two saved copies are taken during construction, before SetUp puts the factory options in
// place.
struct Window3DFixture : ::testing::Test {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    testsupport::TempDir dir;
    TOrdination3DOptions savedOptions = tavrel::app::Session::current().ordination3DOptions();
    Ordination3DPreferenceSnapshot savedAll =
        Ordination3DPreferenceSnapshot::Take(tavrel::app::Session::current().graph());

    void SetUp() override {
        tavrel::app::Session::current().ordination3DOptions() = recordDefaults<TOrdination3DOptions>();
        auto& second = tavrel::app::Session::current().slotTable().record(tavrel::app::SecondSlot);
        // Empties the second matrix slot, so that a test has no grouping column unless it fills
        // the slot itself before opening the window.
        second.fileName.clear();
        second.dataRows = 0;
        second.columnNames.clear();
        second.columnTypes.clear();
        tavrel::app::Session::current().coding().groupVariableName.clear();
    }
    // The framework calls this even when an ASSERT has ended the test early, so a failing test
    // does not pass its options or groups on to the next one.
    void TearDown() override {
        savedAll.Restore(tavrel::app::Session::current().graph());
        tavrel::app::Session::current().ordination3DOptions() = savedOptions;
        auto& second = tavrel::app::Session::current().slotTable().record(tavrel::app::SecondSlot);
        second.fileName.clear();
        second.dataRows = 0;
        second.columnNames.clear();
        second.columnTypes.clear();
        FreeGroupVariableList(tavrel::app::Session::current().graph().coding);
    }
    static void show(TOrdination3DForm& w) {
        w.resize(700, 560);
        w.show();
        // Activated is set while events are processed, so the window gets up to five rounds. A
        // file that is refused uses up all five and leaves the flag false, which is why callers
        // check it themselves.
        for (int i = 0; i < 5 && !w.Model().Activated; ++i)
            QApplication::processEvents();
    }
};

} // namespace

TEST_F(Window3DFixture, OldAndNewLayoutFilesReadAlike) {
    std::vector<std::vector<TGraphRec>> read;
    for (bool old : {false, true}) {
        TOrdination3DForm w(tavrel::app::Session::current().graph(),
                            tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
        // The name has to be set before the window is shown, since the file is read while the
        // window activates.
        w.Model().RowGraphFileName = writeGraphFile(dir.file(old ? "old.gph" : "new.gph"), kPoints, old);
        show(w);
        ASSERT_TRUE(w.Model().Activated) << fake.lastMessage().toStdString();
        // Takes a copy, because the window of the second pass loads its points into the same set.
        read.push_back(tavrel::app::Session::current().points().sets[0].points);
        w.close();
    }
    ASSERT_EQ(read[0].size(), kPoints.size());
    ASSERT_EQ(read[1].size(), kPoints.size());
    for (size_t i = 0; i < kPoints.size(); ++i) {
        EXPECT_EQ(read[0][i].Name, kPoints[i].name);
        EXPECT_EQ(read[1][i].Name, read[0][i].Name);
        EXPECT_EQ(read[1][i].Scores, read[0][i].Scores);
        // Exact comparison is possible because the coordinates are multiples of 0.25, which
        // survive both the five decimals of the file and the conversion to float.
        EXPECT_EQ(read[0][i].Scores[2], kPoints[i].a3);
    }
    EXPECT_TRUE(fake.messages.isEmpty());
}

TEST_F(Window3DFixture, AnEmptyLineAmongThePointsIsReportedWithItsLineNumberAndTheWindowCloses) {
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    // Index 1 puts the empty line after Plot2. The file then runs title, count, Plot1, Plot2,
    // empty line, Plot3, Plot4, while the count line still says 4.
    w.Model().RowGraphFileName = writeGraphFile(dir.file("gap.gph"), kPoints, false, 1);
    show(w);
    EXPECT_FALSE(w.Model().Activated);
    ASSERT_EQ(fake.messages.size(), 1);
    // Three records read before the count ran out: line 3 + 3.
    EXPECT_EQ(fake.lastMessage(), QString::fromStdString(w.Model().RowGraphFileName) +
                                      QStringLiteral(" invalid graph file. \nError in line 6"));
    // The window may still be visible when the error is reported, so it again gets a few rounds of
    // events to close.
    for (int i = 0; i < 5 && w.isVisible(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Window3DFixture, ThirtyThreeCategoriesShowTheMessageAndNoLegend) {
    for (int categories : {32, 33}) {
        SCOPED_TRACE(categories);
        // Both passes share one fake, so messages of the first must not count in the second.
        fake.messages.clear();
        std::vector<Point3> points;
        // Sized once and never grown, because the points keep c_str() pointers into these strings.
        // With push_back a reallocation could leave the earlier pointers dangling.
        std::vector<std::string> names(static_cast<size_t>(categories));
        for (int i = 0; i < categories; ++i) {
            names[static_cast<size_t>(i)] = "P" + std::to_string(i);
            points.push_back(
                {names[static_cast<size_t>(i)].c_str(), float(i % 5), float(i % 7), float(i % 3)});
        }
        auto& second = tavrel::app::Session::current().slotTable().record(tavrel::app::SecondSlot);
        second.fileName = "env.qel";
        // One data row for each point, and the callback below gives a different cell for each row.
        // The number of groups is therefore the number of rows: 32 is accepted, 33 is one too
        // many.
        second.dataRows = categories;
        second.columnNames = {"Site"};
        second.columnTypes = {"C"};
        TOrdination3DForm w(tavrel::app::Session::current().graph(),
                            tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
        w.Model().RowGraphFileName = writeGraphFile(dir.file("groups.gph"), points);
        w.Model().SecondMatrixColumnCells = [categories](int) {
            std::vector<std::string> cells;
            for (int i = 0; i < categories; ++i)
                cells.push_back("S" + std::to_string(i));
            return cells;
        };
        show(w);
        ASSERT_TRUE(w.Model().Activated);
        if (categories == 33) {
            ASSERT_EQ(fake.messages.size(), 1);
            EXPECT_EQ(fake.lastMessage().toStdString(), tooManyCategoriesMessage("Site"));
            // The first pass left a list of 32 codes in the session, so this also shows that no
            // earlier list is still there when the grouping is refused.
            EXPECT_FALSE(tavrel::app::Session::current().coding().groupCodeList.has_value());
        } else {
            EXPECT_TRUE(fake.messages.isEmpty());
            ASSERT_TRUE(tavrel::app::Session::current().coding().groupCodeList.has_value());
            EXPECT_EQ(tavrel::app::Session::current().coding().groupCodeList->size(), 32u);
        }
        w.action(QStringLiteral("ScatterPlot"))->trigger();
        // GraphShown is part of the expected value because there is no skip here: without a
        // working renderer no graph is shown, and then no legend is expected in either pass.
        EXPECT_EQ(w.Model().LegendVisible, categories == 32 && w.Model().GraphShown);
        w.close();
    }
}

TEST_F(Window3DFixture, ScatterplotShowsEachRowPointInItsColourWhereItsLabelIsAnchored) {
    // A large symbol leaves room for rounding: the anchor is rounded to a whole pixel below, and
    // that pixel must still lie on the symbol.
    tavrel::app::Session::current().ordination3DOptions().SymbolRowSize = 10;
    tavrel::app::Session::current().ordination3DOptions().LabelPointsRow = true;
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    ASSERT_TRUE(w.Model().Activated);
    if (!w.Renderer().Ready())
        GTEST_SKIP() << w.Renderer().Error().toStdString();
    EXPECT_FALSE(w.action(QStringLiteral("SaveGraphAs"))->isEnabled() && !w.Model().GraphShown);
    w.action(QStringLiteral("ScatterPlot"))->trigger();
    ASSERT_TRUE(w.Model().GraphShown);
    // Grabbing the box makes it paint, and painting works out the screen points. They are
    // therefore read after this line, not before.
    const QImage picture = w.PaintBox()->grab().toImage();
    ASSERT_EQ(w.RowScreenPoints().size(), kPoints.size());
    const QRgb symbol = QColor(QRgb(0)).rgb(), background = qRgb(255, 255, 255);
    (void)symbol;
    const TColor expected =
        GetOrdination3DColorCode(tavrel::app::Session::current().graph(),
                                 tavrel::app::Session::current().ordination3DOptions(), -1, false);
    // TColor has red in its lowest byte and QRgb has blue there, so the bytes are taken apart and
    // put together again. 0x0000FF as a TColor becomes qRgb(255, 0, 0).
    const QRgb want = qRgb(expected & 0xFF, (expected >> 8) & 0xFF, (expected >> 16) & 0xFF);
    for (size_t i = 0; i < kPoints.size(); ++i) {
        ASSERT_TRUE(w.RowScreenPoints()[i].has_value()) << i;
        const QPoint p(static_cast<int>(std::lround(w.RowScreenPoints()[i]->x())),
                       static_cast<int>(std::lround(w.RowScreenPoints()[i]->y())));
        EXPECT_EQ(picture.pixel(p), want) << kPoints[i].name;
    }
    // A pixel near the lower left corner must stay white; otherwise a box filled with the symbol
    // colour would pass the loop above.
    EXPECT_EQ(picture.pixel(2, picture.height() - 3), background);
}

TEST_F(Window3DFixture, NothingToPlotReturnsToTheEmptyWindow) {
    // Points and labels both have to be off, and no column file is given, so the scene has nothing
    // left to draw.
    tavrel::app::Session::current().ordination3DOptions().PlotPointsRow = false;
    tavrel::app::Session::current().ordination3DOptions().LabelPointsRow = false;
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    ASSERT_TRUE(w.Model().Activated);
    if (!w.Renderer().Ready())
        GTEST_SKIP() << w.Renderer().Error().toStdString();
    w.action(QStringLiteral("ScatterPlot"))->trigger();
    EXPECT_FALSE(w.Model().GraphShown);
    EXPECT_EQ(fake.lastMessage(), QString::fromLatin1(TOrdination3DScene::NothingToPlotMessage));
}

TEST_F(Window3DFixture, PreferenceFilesRoundTripFromTheMenu) {
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    tavrel::app::Session::current().ordination3DOptions().SymbolRowSize = 7;
    tavrel::app::Session::current().ordination3DOptions().ThreeDColor = 2;
    // Given without an extension; the save has to add ".op3", as the check for the file shows.
    const std::string path = dir.file("mine").string();
    fake.fileAnswers.push_back(QString::fromStdString(path));
    w.action(QStringLiteral("SavePreferencesAs"))->trigger();
    ASSERT_TRUE(std::filesystem::exists(path + ".op3"));
    // Puts other values in place first, so the 7 and the 2 found at the end can only come from the
    // file.
    tavrel::app::Session::current().ordination3DOptions() = recordDefaults<TOrdination3DOptions>();
    fake.fileAnswers.push_back(QString::fromStdString(path + ".op3"));
    w.action(QStringLiteral("OpenPreferences"))->trigger();
    EXPECT_EQ(tavrel::app::Session::current().ordination3DOptions().SymbolRowSize, 7);
    EXPECT_EQ(tavrel::app::Session::current().ordination3DOptions().ThreeDColor, 2);
}

namespace {

// Runs `step` on the preferences dialog once it shows.
void whenPreferencesShow(std::function<void(TOrdination3DGraphOptionsForm&)> step, int attempts = 200) {
    // Must be called before the action that opens the dialog, since trigger() does not return
    // until the dialog is closed. The timer looks every 10 ms and gives up silently after 201
    // looks, about two seconds. A test therefore needs a result that shows whether the step ran,
    // and the step has to close the dialog. The step is captured by copy, so it outlives this
    // call.
    QTimer::singleShot(10, [step, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TOrdination3DGraphOptionsForm*>(w); f && f->isVisible()) {
                step(*f);
                return;
            }
        if (attempts > 0)
            whenPreferencesShow(step, attempts - 1);
    });
}

} // namespace

TEST_F(Window3DFixture, ApplyThenCancelRestoresEveryValueAndTheWindowShowsThemAgain) {
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    ASSERT_TRUE(w.Model().Activated);
    // Set before the snapshot, so cancelling has to bring back 16 points, the value in use when
    // the dialog opened.
    tavrel::app::Session::current().ordination3DFonts()[3] = {"Arial", 16, 0};
    const Ordination3DPreferenceSnapshot before =
        Ordination3DPreferenceSnapshot::Take(tavrel::app::Session::current().graph());
    // Queued for the click on the axis titles button below, which takes its font from here instead
    // of asking the user.
    fake.fontAnswers.push_back(QFont(QStringLiteral("Liberation Serif"), 22));
    bool applied = false;
    whenPreferencesShow([&](TOrdination3DGraphOptionsForm& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
        // Off until something has changed; after the edits below it must be on.
        EXPECT_FALSE(ControlOf<QPushButton>(d, "ApplyButton")->isEnabled());
        static_cast<QSpinBox*>(d.control(QStringLiteral("Symbol Row Size")))->setValue(9);
        static_cast<QCheckBox*>(d.control(QStringLiteral("Graph Title")))->setChecked(false);
        static_cast<QComboBox*>(d.control(QStringLiteral("Color Frame")))->setCurrentIndex(7);
        auto* background = d.control(QStringLiteral("ThreeD Color"));
        background->findChildren<QRadioButton*>().at(3)->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("AxisTitlesButton"))->click();
        EXPECT_TRUE(ControlOf<QPushButton>(d, "ApplyButton")->isEnabled());
        ControlOf<QPushButton>(d, "ApplyButton")->click();
        // Read between Apply and Cancel, because the session holds the new values at no other
        // time. The flag is checked after the dialog has closed, and it stays false if the step
        // never ran.
        applied = tavrel::app::Session::current().ordination3DOptions().SymbolRowSize == 9 &&
                  !tavrel::app::Session::current().ordination3DOptions().GraphTitle &&
                  tavrel::app::Session::current().ordination3DOptions().ColorFrame == 7 &&
                  tavrel::app::Session::current().ordination3DOptions().ThreeDColor == 3 &&
                  tavrel::app::Session::current().ordination3DFonts()[3].size == 22;
        // The shared colour-order and shading dialogs change their tables.
        tavrel::app::Session::current().graphOptions().LegendColorOrder[0] = 9;
        tavrel::app::Session::current().colorTables().shade[2] = 0x123456;
        tavrel::app::Session::current().graphOptionExtras().Shades = 4;
        // Cancelling after Apply has to undo what was already applied, and also the shared tables
        // that were changed directly in the session.
        d.reject();
    });
    w.action(QStringLiteral("Preferences"))->trigger();
    EXPECT_TRUE(applied);
    EXPECT_TRUE(Ordination3DPreferenceSnapshot::Take(tavrel::app::Session::current().graph()) == before);
    // 5 is the factory size that SetUp put in place, not the 9 that was applied.
    EXPECT_EQ(tavrel::app::Session::current().ordination3DOptions().SymbolRowSize, 5);
    EXPECT_EQ(tavrel::app::Session::current().ordination3DFonts()[3].size, 16);
}

TEST_F(Window3DFixture, PageDefaultsResetOnlyTheOpenPageAndOkStoresThem) {
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    tavrel::app::Session::current().ordination3DOptions().SymbolRowSize = 8; // Styles
    tavrel::app::Session::current().ordination3DOptions().Backdrop = false;  // Format
    whenPreferencesShow([](TOrdination3DGraphOptionsForm& d) {
        // The button acts on the page that is open, so the page is chosen first. Index 1 is the
        // page with the symbol size; Backdrop sits on another and must keep its false.
        ControlOf<QTabWidget>(d, "PreferencesPageControl")->setCurrentIndex(1);
        ControlOf<QPushButton>(d, "PageDefaultsButton")->click();
        EXPECT_EQ(static_cast<QSpinBox*>(d.control(QStringLiteral("Symbol Row Size")))->value(), 5);
        EXPECT_FALSE(static_cast<QCheckBox*>(d.control(QStringLiteral("Backdrop")))->isChecked());
        d.accept();
    });
    w.action(QStringLiteral("Preferences"))->trigger();
    EXPECT_EQ(tavrel::app::Session::current().ordination3DOptions().SymbolRowSize, 5);
    EXPECT_FALSE(tavrel::app::Session::current().ordination3DOptions().Backdrop);
    // The page that was open is remembered in the model after OK.
    EXPECT_EQ(w.Model().OptionsPage, 1);
}

TEST_F(Window3DFixture, SaveGraphAsWritesTheRenderedSceneWithItsMargin) {
    tavrel::app::Session::current().ordination3DOptions().SymbolRowSize = 10;
    tavrel::app::Session::current().ordination3DOptions().LabelPointsRow = true;
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    ASSERT_TRUE(w.Model().Activated);
    if (!w.Renderer().Ready())
        GTEST_SKIP() << w.Renderer().Error().toStdString();
    w.action(QStringLiteral("ScatterPlot"))->trigger();
    ASSERT_TRUE(w.Model().GraphShown);
    (void)w.PaintBox()->grab(); // a frame places the points
    const std::string path = dir.file("scene.png").string();
    fake.fileAnswers.push_back(QString::fromStdString(path));
    QMenu* file = w.findChild<QMenuBar*>()->actions().at(0)->menu();
    // The menu is never opened on screen, so its signal is sent by hand to bring the enabled
    // states up to date. Triggering an action that is still disabled would do nothing.
    emit file->aboutToShow();
    w.action(QStringLiteral("SaveGraphAs"))->trigger();
    QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull()) << fake.lastMessage().toStdString();
    // The extra 12 pixels are a margin of 6 on each side, so a point at (100, 80) in the box is
    // found at (106, 86) in the file.
    EXPECT_EQ(picture.size(), w.PaintBox()->size() + QSize(12, 12));
    const TColor c =
        GetOrdination3DColorCode(tavrel::app::Session::current().graph(),
                                 tavrel::app::Session::current().ordination3DOptions(), -1, false);
    const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    for (const auto& p : w.RowScreenPoints()) {
        ASSERT_TRUE(p.has_value());
        const QPoint at(static_cast<int>(std::lround(p->x())) + 6, static_cast<int>(std::lround(p->y())) + 6);
        EXPECT_EQ(picture.pixel(at), want);
    }
    // In black and white the scene takes the one foreground colour.
    tavrel::app::Session::current().ordination3DOptions().SaveBW = true;
    const std::string bwPath = dir.file("scene-bw.png").string();
    fake.fileAnswers.push_back(QString::fromStdString(bwPath));
    w.action(QStringLiteral("SaveGraphAs"))->trigger();
    // Converting to RGB32 makes the pixels opaque, so they can be compared with qRgb values
    // whatever format the file was stored in.
    const QImage bw = QImage(QString::fromStdString(bwPath)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(bw.isNull()) << fake.lastMessage().toStdString();
    const QPoint first(static_cast<int>(std::lround(w.RowScreenPoints()[0]->x())) + 6,
                       static_cast<int>(std::lround(w.RowScreenPoints()[0]->y())) + 6);
    EXPECT_EQ(bw.pixel(first), qRgb(0, 0, 0));
    // (1, 1) lies inside the 6-pixel margin, which must be white in black and white output too.
    EXPECT_EQ(bw.pixel(1, 1), qRgb(255, 255, 255));
}

TEST_F(Window3DFixture, ATurnIntoAnotherQuadrantRebuildsOnlyWithTheZAxisOrBackdrop) {
    // With either of these on, a change of quadrant would rebuild the scene, and the first half of
    // the test needs it not to.
    tavrel::app::Session::current().ordination3DOptions().ZAxis = false;
    tavrel::app::Session::current().ordination3DOptions().Backdrop = false;
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    ASSERT_TRUE(w.Model().Activated);
    if (!w.Renderer().Ready())
        GTEST_SKIP() << w.Renderer().Error().toStdString();
    w.action(QStringLiteral("ScatterPlot"))->trigger();
    ASSERT_TRUE(w.Model().GraphShown);
    EXPECT_EQ(w.Model().PreviousQuadrant, 0);
    // Each step turns one degree. From 45, 46 steps lead to 91, just past the border between
    // quadrants 0 and 1 at 90.
    for (int i = 0; i < 46; ++i)
        w.action(QStringLiteral("YClockwise"))->trigger();
    EXPECT_EQ(w.Model().Camera.HorizontalAngle, 91);
    EXPECT_EQ(w.Model().Quadrant, 1);
    EXPECT_EQ(w.Model().PreviousQuadrant, 0); // only repainted
    tavrel::app::Session::current().ordination3DOptions().ZAxis = true;
    // This step goes to 92 and crosses no border. The rebuild comes from the remembered quadrant 0
    // still differing from the current 1, so a turn made while both options were off is caught up
    // on later.
    w.action(QStringLiteral("YClockwise"))->trigger();
    EXPECT_EQ(w.Model().PreviousQuadrant, 1); // the edges were chosen again
    EXPECT_EQ(w.Model().PreviousLabelQuadrant, 1);
}

TEST_F(Window3DFixture, TwoPointsUnderTheMouseGiveOneHintRowsFirst) {
    // Near1 and Near2 are 0.02 apart on axis 1, a few pixels on screen, and Sp1 below has exactly
    // the coordinates of Near1. The other points stretch the box and keep away from the click.
    const std::vector<Point3> rows = {{"Near1", 0.5f, 0.5f, 0.5f},
                                      {"Near2", 0.52f, 0.5f, 0.5f},
                                      {"Far", -1.5f, -1.5f, -1.5f},
                                      {"Other", 1.5f, -1.0f, 1.0f}};
    const std::vector<Point3> columns = {{"Sp1", 0.5f, 0.5f, 0.5f}, {"Sp2", -1.0f, 1.5f, -1.0f}};
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), rows);
    w.Model().ColumnGraphFileName = writeGraphFile(dir.file("cols.gph"), columns);
    show(w);
    ASSERT_TRUE(w.Model().Activated);
    if (!w.Renderer().Ready())
        GTEST_SKIP() << w.Renderer().Error().toStdString();
    w.action(QStringLiteral("ScatterPlot"))->trigger();
    ASSERT_TRUE(w.Model().GraphShown);
    const auto& points = tavrel::app::Session::current().points().sets[0].points;
    // Projects with the window's own camera and box size, so the result is where the window draws
    // these points. A point that cannot be projected comes back empty, hence the check before it
    // is used.
    const auto at = w.Renderer().Project(
        w.Model().Camera, w.PaintBox()->size(),
        {w.Model().Scene.ToGl(points[0].Coordinates), w.Model().Scene.ToGl(points[1].Coordinates)});
    ASSERT_TRUE(at[0] && at[1]);
    ASSERT_LT(std::abs(at[0]->x() - at[1]->x()), 6.0) << "the two points must lie within the hit box";
    const int x = static_cast<int>(std::lround(at[0]->x())), y = static_cast<int>(std::lround(at[0]->y()));
    // The handler is called directly with box coordinates, so the test does not depend on where
    // the window stands on the screen.
    w.Ordination3DPaintBoxMouseDown(Qt::LeftButton, x, y);
    EXPECT_TRUE(w.Model().PointHintShown);
    // A press that hits a point shows its hint and must not also start to turn the graph.
    EXPECT_FALSE(w.Model().Dragging);
    // Rows first, then the column at the same place, an empty line between.
    const std::string& hint = w.Model().PointHint;
    // Entries are separated by two "\r", which gives the empty line. Finding Near1 without them at
    // position 0 proves that it is the first entry.
    const size_t near1 = hint.find("Near1\rAxis 1: "), near2 = hint.find("\r\rNear2\rAxis 1: "),
                 sp1 = hint.find("\r\rSp1\rAxis 1: ");
    EXPECT_EQ(near1, 0u) << hint;
    EXPECT_NE(near2, std::string::npos) << hint;
    EXPECT_NE(sp1, std::string::npos) << hint;
    EXPECT_LT(near2, sp1);
    EXPECT_EQ(hint.find("Far"), std::string::npos);
    w.Ordination3DPaintBoxMouseUp(Qt::LeftButton, x, y);

    // A right click never names a point: it opens the rotation popup.
    w.Ordination3DPaintBoxMouseDown(Qt::RightButton, x, y);
    EXPECT_FALSE(w.Model().PointHintShown);
    w.Ordination3DPaintBoxMouseUp(Qt::RightButton, x, y);
    // The popup opens on release of the right button, so it is checked after the mouse-up and not
    // after the press.
    EXPECT_TRUE(w.RotationPopupMenu()->isVisible());
    w.RotationPopupMenu()->hide();
}

TEST_F(Window3DFixture, RotationSpeedControlsFollowTheDelayBounds) {
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    ASSERT_TRUE(w.Model().Activated);
    if (!w.Renderer().Ready())
        GTEST_SKIP() << w.Renderer().Error().toStdString();
    w.action(QStringLiteral("ScatterPlot"))->trigger();
    ASSERT_TRUE(w.Model().GraphShown);
    auto item = [&](const char* name) {
        return w.RotationPopupMenu()->findChild<QAction*>(QString::fromLatin1(name));
    };
    // The delay runs from 1 to 25. At 1 it cannot get faster and at 25 not slower; 2 and 24 show
    // that both ways are open one step inside the bounds.
    struct Case {
        int delay;
        bool faster, slower;
    } cases[] = {{1, false, true}, {2, true, true}, {24, true, true}, {25, true, false}};
    for (const Case& c : cases) {
        tavrel::app::Session::current().ordination3DOptions().RotationDelay = c.delay;
        // The option was changed behind the window's back, so the controls have to be told to read
        // it again.
        w.UpdateKnobPanel();
        w.RotationPopupMenu()->popup(QPoint(10, 10));
        EXPECT_EQ(item("FasterRotate")->isEnabled(), c.faster) << c.delay;
        EXPECT_EQ(item("SlowerRotate")->isEnabled(), c.slower) << c.delay;
        EXPECT_FALSE(item("StopRotate")->isEnabled());
        w.RotationPopupMenu()->hide();
        QMenu* menu = w.findChild<QMenu*>(QStringLiteral("Orientation"));
        ASSERT_NE(menu, nullptr);
        // The states in the main menu are refreshed when it is about to open; the signal stands in
        // for opening it.
        emit menu->aboutToShow();
        EXPECT_EQ(w.action(QStringLiteral("FasterContinuousRotation"))->isEnabled(), c.faster) << c.delay;
        EXPECT_EQ(w.action(QStringLiteral("SlowerContinuousRotation"))->isEnabled(), c.slower) << c.delay;
    }
    // The popup's slower item at 24 reaches 25 and the timer follows.
    tavrel::app::Session::current().ordination3DOptions().RotationDelay = 24;
    w.RotationPopupMenu()->popup(QPoint(10, 10));
    item("SlowerRotate")->trigger();
    w.RotationPopupMenu()->hide();
    EXPECT_EQ(tavrel::app::Session::current().ordination3DOptions().RotationDelay, 25);
    // One unit of delay is 20 milliseconds, so 25 units give 500, the same number as in the tool
    // tip.
    EXPECT_EQ(w.RotationTimer()->interval(), 500);
    EXPECT_EQ(w.action(QStringLiteral("SlowerContinuousRotation"))->toolTip(),
              QStringLiteral("Slower continuous rotation\nCurrent delay: 500 milliseconds"));
}

TEST_F(Window3DFixture, BothContinuousRotationsStepBothAnglesEachTick) {
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    ASSERT_TRUE(w.Model().Activated);
    EXPECT_TRUE(w.PaintBox()->toolTip().startsWith(
        QStringLiteral("Left click on a point to temporarily show the label\nRight click to set rotation")));
    if (!w.Renderer().Ready())
        GTEST_SKIP() << w.Renderer().Error().toStdString();
    w.action(QStringLiteral("ScatterPlot"))->trigger();
    ASSERT_TRUE(w.Model().GraphShown);
    // "Down" then both continuous: vertical runs downwards, horizontal in
    // its starting direction.
    w.action(QStringLiteral("XClockwise"))->trigger();
    // The vertical angle starts at 340 and a step takes one degree off. The direction of this
    // single step is kept for the continuous rotation that follows.
    EXPECT_EQ(w.Model().Camera.VerticalAngle, 339);
    w.action(QStringLiteral("XContinuously"))->trigger();
    w.action(QStringLiteral("YContinuously"))->trigger();
    EXPECT_TRUE(w.RotationTimer()->isActive());
    // Real ticks would add to the ones made by hand and leave the angles to chance.
    w.RotationTimer()->stop(); // ticks are driven by hand below
    w.TimerTimer();
    w.TimerTimer();
    // Two ticks of one degree on both axes: 339 to 337 and 45 to 47.
    EXPECT_EQ(w.Model().Camera.VerticalAngle, 337);
    EXPECT_EQ(w.Model().Camera.HorizontalAngle, 47);
    // Releasing one leaves the other running.
    w.action(QStringLiteral("XContinuously"))->trigger();
    w.TimerTimer();
    EXPECT_EQ(w.Model().Camera.VerticalAngle, 337);
    EXPECT_EQ(w.Model().Camera.HorizontalAngle, 48);
    // Closing the window stops the rotation.
    w.action(QStringLiteral("YContinuously"))->trigger();
    // The first trigger releases the horizontal rotation and this one starts it again. That is
    // needed because the timer was stopped by hand above and has to be running before the window
    // is closed.
    w.action(QStringLiteral("YContinuously"))->trigger();
    EXPECT_TRUE(w.RotationTimer()->isActive());
    w.close();
    EXPECT_FALSE(w.RotationTimer()->isActive());
    EXPECT_FALSE(w.Model().YContinuousDown);
}

TEST_F(Window3DFixture, ShadingOfNineGroupsWithEightShadesIsQuestionedOnceAShowing) {
    // Nine categories of a grouping column, shaded in one colour.
    auto& second = tavrel::app::Session::current().slotTable().record(tavrel::app::SecondSlot);
    second.fileName = "env.qel";
    second.dataRows = 9;
    second.columnNames = {"Site"};
    second.columnTypes = {"C"};
    std::vector<Point3> points;
    std::vector<std::string> names(9);
    for (int i = 0; i < 9; ++i) {
        names[static_cast<size_t>(i)] = "P" + std::to_string(i);
        points.push_back({names[static_cast<size_t>(i)].c_str(), float(i % 3), float(i % 2), float(i)});
    }
    tavrel::app::Session::current().ordination3DOptions().ColorCode = true;
    tavrel::app::Session::current().ordination3DOptions().GrayScale = true;
    // The number of shades is kept here and put back at the end of the test.
    const int shades = tavrel::app::Session::current().graphOptionExtras().Shades;
    tavrel::app::Session::current().graphOptionExtras().Shades = 8;
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("nine.gph"), points);
    // Nine different cells for nine rows make nine groups, one more than the eight shades set
    // above.
    w.Model().SecondMatrixColumnCells = [](int) {
        std::vector<std::string> cells;
        for (int i = 0; i < 9; ++i)
            cells.push_back("S" + std::to_string(i));
        return cells;
    };
    show(w);
    ASSERT_TRUE(w.Model().Activated);
    int shadingShown = 0;
    bool enabledWithGroups = false;
    // Yes to the question: the shading dialog opens on the Format page and
    // the preferences stay; the second OK closes without asking again.
    fake.buttonAnswers = {platform::Yes};
    whenPreferencesShow([&](TOrdination3DGraphOptionsForm& d) {
        enabledWithGroups = ControlOf<QPushButton>(d, "GroupsSymbolOrderButton")->isEnabled() &&
                            ControlOf<QPushButton>(d, "GrayScaleButton")->isEnabled();
        // Starts on page 2, so finding page 0 later proves that the dialog changed the page
        // itself.
        ControlOf<QTabWidget>(d, "PreferencesPageControl")->setCurrentIndex(2);
        // Set before accept(), because the question is answered and the shading dialog opened
        // within that call. The timer fires while that dialog is running and closes it; without
        // this, accept() would not come back.
        QTimer::singleShot(50, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* g = qobject_cast<TGrayScaleForm*>(top); g && g->isVisible()) {
                    ++shadingShown;
                    g->reject();
                }
        });
        d.accept();
        // The first OK leads to the shading dialog and leaves the preferences open. The second one
        // closes them, even though there are still eight shades for nine groups.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ControlOf<QTabWidget>(d, "PreferencesPageControl")->currentIndex(), 0);
        d.accept();
        EXPECT_FALSE(d.isVisible());
    });
    w.action(QStringLiteral("Preferences"))->trigger();
    EXPECT_TRUE(enabledWithGroups);
    EXPECT_EQ(shadingShown, 1);
    int asked = 0;
    // Adds 1 for each message that mentions shades, so being asked again at the second OK would
    // give 2.
    for (const auto& m : fake.messages)
        asked += m.text.contains(QStringLiteral("shades"), Qt::CaseInsensitive);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w.Model().ShadeCountAsked);
    // Once a showing: the next OK of this showing asks nothing.
    fake.messages.clear();
    whenPreferencesShow([](TOrdination3DGraphOptionsForm& d) { d.accept(); });
    w.action(QStringLiteral("Preferences"))->trigger();
    EXPECT_TRUE(fake.messages.isEmpty());
    tavrel::app::Session::current().graphOptionExtras().Shades = shades;
    w.close();
}

TEST_F(Window3DFixture, WithoutGroupsTheColorsAndShadingButtonsAreOff) {
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    w.Model().RowGraphFileName = writeGraphFile(dir.file("rows.gph"), kPoints);
    show(w);
    // Starts as false, so the test also fails if the dialog never appears and the step does not
    // run.
    bool off = false;
    whenPreferencesShow([&](TOrdination3DGraphOptionsForm& d) {
        // Without a second matrix there are no groups to colour, shade or explain in a legend, so
        // all three controls have to be off together.
        off = !ControlOf<QPushButton>(d, "GroupsSymbolOrderButton")->isEnabled() &&
              !ControlOf<QPushButton>(d, "GrayScaleButton")->isEnabled() &&
              !d.control(QStringLiteral("Show Legend"))->isEnabled();
        d.reject();
    });
    w.action(QStringLiteral("Preferences"))->trigger();
    EXPECT_TRUE(off);
}
