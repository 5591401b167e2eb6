// Successional vectors and the grid in the ordination graph window, reached
// through its Graph menu: the row-pattern and grid dialogs with the block
// lengths the row count allows, the refusal of a grid on a prime row count,
// the manual series with their file, and the lines drawn.
#include "graphs/ordination/TGraphMainForm.h"
#include "base/DialogControls.h"

#include "graphs/common/GdiCanvas.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/SuccessionalVectorFile.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/TGridForm.h"
#include "graphs/ordination/TSuccessionalVectorsForm.h"
#include "graphs/ordination/TVectorLinesForm.h"
#include "graphs/ordination/TVectorsForm.h"
#include "matrix/core/TChildParams.h"

#include "FakeUi.h"
#include "ListDragSteps.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace graphs;
using namespace listdrag;

namespace {

void setSlot(int slot, const std::string& path) {
    auto& r = tavrel::app::Session::current().slotTable().record(slot);
    r.path = path;
    r.fileName = path.empty() ? std::string() : path.substr(path.find_last_of('/') + 1);
}

// n points on a grid four wide: point i at (i mod 4, i div 4 x 1.5).
std::string writeRows(const std::filesystem::path& path, int n) {
    std::ofstream f(path, std::ios::binary);
    f << "grid rows\r\n";
    char line[64];
    std::snprintf(line, sizeof line, "%8d points\r\n", n);
    f << line;
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%d", i + 1);
        std::snprintf(line, sizeof line, "%-12s%12.5f%12.5f\r\n", name, static_cast<double>(i % 4),
                      1.5 * (i / 4));
        f << line;
    }
    return path.string();
}

// Runs `answer` on the first visible dialog of type T once it shows.
template <class T> void whenShown(std::function<void(T&)> answer, int attempts = 200) {
    QTimer::singleShot(10, [answer, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                answer(*d);
                return;
            }
        if (attempts > 0)
            whenShown<T>(answer, attempts - 1);
    });
}

QStringList items(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

struct VectorWindow : ::testing::Test {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    testsupport::TempDir dir;
    TGraphOptions savedOptions = tavrel::app::Session::current().graphOptions();
    TGraphOptionExtras savedExtras = tavrel::app::Session::current().graphOptionExtras();
    TGraphSharedSettings savedShared = tavrel::app::Session::current().graphSharedSettings();

    void open(TGraphMainForm& w, int rows) {
        tavrel::app::Session::current().graphOptions() = GraphOptionDefaults();
        tavrel::app::Session::current().graphOptions().ColorVectors = 2;
        tavrel::app::Session::current().graphOptions().ColorGrids = 2;
        tavrel::app::Session::current().graphOptions().WeightVectors = 3;
        tavrel::app::Session::current().graphOptions().WeightGrids = 3;
        setSlot(tavrel::app::RowSlot, writeRows(dir.file("GRAPHROW.GPH"), rows));
        setSlot(tavrel::app::ColumnSlot, "");
        setSlot(tavrel::app::SecondSlot, "");
        tavrel::app::Session::current().vectorSeries() = VectorSeriesState{};
        tavrel::app::Session::current().coding().vectors = VectorCodingFlags{};
        tavrel::app::Session::current().graphSharedSettings() = TGraphSharedSettings{};
        w.resize(800, 600);
        w.show();
        for (int i = 0; i < 5 && !w.Model().Activated; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(w.Model().Activated);
    }
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedOptions;
        tavrel::app::Session::current().graphOptionExtras() = savedExtras;
        tavrel::app::Session::current().graphSharedSettings() = savedShared;
        setSlot(tavrel::app::RowSlot, "");
        tavrel::app::Session::current().vectorSeries() = VectorSeriesState{};
        tavrel::app::Session::current().coding().vectors = VectorCodingFlags{};
    }
    // The line colour halfway between two rows' pixels on the screen.
    static bool lineBetween(TGraphMainForm& w, int a, int b) {
        const QImage screen = w.Widgets().ClientArea->grab().toImage();
        TScatterPlot& s = *w.Surface();
        const QPoint mid = (s.pixelOf(0, a) + s.pixelOf(0, b)) / 2 + s.bounds().topLeft();
        const QRgb colour =
            toQColor(GetCategoryColor(tavrel::app::Session::current().graph(), 2, false)).rgb();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (screen.pixel(mid + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    }
};

} // namespace

TEST_F(VectorWindow, SevenRowsRefuseTheGridWithTheBalancedDesignMessage) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 7);
    w.action(QStringLiteral("Grid"))->trigger();
    EXPECT_TRUE(fake.lastMessage().startsWith(
        QStringLiteral("Number of rows in the graph file is not evenly divisible.")))
        << fake.lastMessage().toStdString();
    EXPECT_FALSE(w.Widgets().ToolButtons[TbGrid]->isChecked());
    EXPECT_FALSE(tavrel::app::Session::current().vectorSeries().rowPatternShown);
    w.close();
}

// Twelve rows: by sample unit 2, 3, 4, 6 and 12; by time 1, 2, 3, 4, 6.
// By time with 4 units per time, unit s is rows s, s + 4, s + 8: the
// vertical lines of the grid of points are drawn, the horizontal ones not.
TEST_F(VectorWindow, RowPatternVectorsOfferTheDivisorsAndDrawTheSeriesByTime) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 12);
    QStringList byUnit, byTime;
    whenShown<TSuccessionalVectorsForm>([&](TSuccessionalVectorsForm& d) {
        ControlOf<QRadioButton>(d, "RowPatternButton")->setChecked(true);
        whenShown<TVectorsForm>([&](TVectorsForm& v) {
            ControlOf<QRadioButton>(v, "SampleUnitButton")->setChecked(true);
            byUnit = items(*ControlOf<QListWidget>(v, "ObservationsListBox"));
            ControlOf<QRadioButton>(v, "TimeButton")->setChecked(true);
            byTime = items(*ControlOf<QListWidget>(v, "ObservationsListBox"));
            EXPECT_EQ(ControlOf<QLabel>(v, "ObservationsLabel")->text(),
                      QStringLiteral("Number of sample units per time"));
            ControlOf<QListWidget>(v, "ObservationsListBox")->setCurrentRow(3); // 4
            v.accept();
        });
        d.accept();
    });
    w.action(QStringLiteral("SuccessionalVectors"))->trigger();
    EXPECT_EQ(byUnit, (QStringList{"2", "3", "4", "6", "12"}));
    EXPECT_EQ(byTime, (QStringList{"1", "2", "3", "4", "6"}));
    ASSERT_TRUE(w.Surface() && w.Surface()->Visible);
    EXPECT_TRUE(w.Widgets().ToolButtons[TbSuccessionalVectors]->isChecked());
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().rowGroupSize, 4);
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().rowGrouping, GroupedByTime);
    EXPECT_TRUE(lineBetween(w, 0, 4));
    EXPECT_TRUE(lineBetween(w, 5, 9));
    EXPECT_FALSE(lineBetween(w, 0, 1));

    // Off from the menu again: nothing drawn.
    w.action(QStringLiteral("SuccessionalVectors"))->trigger();
    EXPECT_FALSE(tavrel::app::Session::current().vectorSeries().rowPatternShown);
    EXPECT_FALSE(lineBetween(w, 0, 4));

    // The grid of 12 rows in lines of 4 joins both ways.
    whenShown<TGridForm>([&](TGridForm& g) {
        EXPECT_EQ(items(*ControlOf<QListWidget>(g, "ObservationsListBox")),
                  (QStringList{"2", "3", "4", "6"}));
        ControlOf<QListWidget>(g, "ObservationsListBox")->setCurrentRow(2);
        g.accept();
    });
    w.action(QStringLiteral("Grid"))->trigger();
    EXPECT_TRUE(w.Widgets().ToolButtons[TbGrid]->isChecked());
    EXPECT_TRUE(lineBetween(w, 0, 1));
    EXPECT_TRUE(lineBetween(w, 0, 4));
    // The grid leaves "Time" in the settings: the vectors dialog preselects it.
    EXPECT_EQ(tavrel::app::Session::current().graphSharedSettings().RowGrouping, 1);
    w.close();
}

// Twenty rows, 2 observations per sample unit chosen (ten 2-step vectors),
// then the rows said to be grouped by time: the list now counts sample
// units per time and 10 is chosen, so the vectors stay ten of 2 steps,
// unit s joining rows s and s + 10 (not s + 2), and switching back brings
// 2 back.
// Before, 2 stayed chosen and made two 10-step chains without a word.
TEST_F(VectorWindow, SwitchingTheGroupingKeepsTheVectorsChosen) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 20);
    QStringList chosen;
    auto current = [](TVectorsForm& v) {
        QListWidgetItem* item = ControlOf<QListWidget>(v, "ObservationsListBox")->currentItem();
        return item ? item->text() : QString();
    };
    whenShown<TSuccessionalVectorsForm>([&](TSuccessionalVectorsForm& d) {
        ControlOf<QRadioButton>(d, "RowPatternButton")->setChecked(true);
        whenShown<TVectorsForm>([&](TVectorsForm& v) {
            ControlOf<QRadioButton>(v, "SampleUnitButton")->setChecked(true);
            auto* list = ControlOf<QListWidget>(v, "ObservationsListBox");
            list->setCurrentRow(static_cast<int>(items(*list).indexOf(QStringLiteral("2"))));
            chosen << current(v);
            ControlOf<QRadioButton>(v, "TimeButton")->setChecked(true);
            chosen << current(v);
            ControlOf<QRadioButton>(v, "SampleUnitButton")->setChecked(true);
            chosen << current(v);
            ControlOf<QRadioButton>(v, "TimeButton")->setChecked(true);
            chosen << current(v);
            v.accept();
        });
        d.accept();
    });
    w.action(QStringLiteral("SuccessionalVectors"))->trigger();
    EXPECT_EQ(chosen, (QStringList{"2", "10", "2", "10"}));
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().rowGroupSize, 10);
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().rowGrouping, GroupedByTime);
    // Row i stands at (i mod 4, 1.5 (i div 4)): the midpoints looked at
    // lie on no other row and on no other vector.
    EXPECT_TRUE(lineBetween(w, 2, 12));
    EXPECT_TRUE(lineBetween(w, 3, 13));
    EXPECT_FALSE(lineBetween(w, 2, 4));
    EXPECT_FALSE(lineBetween(w, 3, 5));
    w.close();
}

// Manual series from a file: a foreign ID and a file of another row count
// are refused and change nothing; a good file loads, draws, saves back the
// same and the window's close asks nothing when the series are unchanged.
TEST_F(VectorWindow, ManualSeriesOpenFromAFileAreDrawnAndSaveBack) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 12);
    const std::string good = dir.file("good.vec").string();
    ASSERT_TRUE(SuccessionalVectorFile::write(good, 12, {{0, 5, 10}, {3}}).ok());
    const std::string foreign = dir.file("foreign.vec").string();
    {
        std::ofstream f(foreign, std::ios::binary);
        f << "[Header]\r\nID=tavrel successional vectors\r\nRow Points=12\r\nSeries Count=0\r\n";
    }
    const std::string other = dir.file("other.vec").string();
    ASSERT_TRUE(SuccessionalVectorFile::write(other, 7, {{0, 1}}).ok());
    const std::string saved = dir.file("saved.vec").string();
    fake.fileAnswers = {QString::fromStdString(foreign), QString::fromStdString(other),
                        QString::fromStdString(good), QString::fromStdString(saved)};
    QStringList messages;
    QStringList seriesItems;
    whenShown<TSuccessionalVectorsForm>([&](TSuccessionalVectorsForm& d) {
        ControlOf<QRadioButton>(d, "ManualButton")->setChecked(true);
        whenShown<TVectorLinesForm>([&](TVectorLinesForm& m) {
            // With no series, one empty series to start in.
            EXPECT_EQ(items(*ControlOf<QListWidget>(m, "LinesListBox")), (QStringList{"Series 1"}));
            ControlOf<QPushButton>(m, "LoadButton")->click();
            messages << fake.lastMessage();
            ControlOf<QPushButton>(m, "LoadButton")->click();
            messages << fake.lastMessage();
            EXPECT_TRUE(tavrel::app::Session::current().vectorSeries().series.size() == 1 &&
                        tavrel::app::Session::current().vectorSeries().series[0].empty());
            ControlOf<QPushButton>(m, "LoadButton")->click();
            seriesItems = items(*ControlOf<QListWidget>(m, "LinesListBox"));
            ControlOf<QListWidget>(m, "LinesListBox")->setCurrentRow(0);
            EXPECT_EQ(items(*ControlOf<QListWidget>(m, "LinePointsListBox")),
                      (QStringList{"P1", "P6", "P11"}));
            EXPECT_TRUE(ControlOf<QPushButton>(m, "SaveButton")->isEnabled());
            ControlOf<QPushButton>(m, "SaveButton")->click();
            m.accept();
        });
        d.accept();
    });
    w.action(QStringLiteral("SuccessionalVectors"))->trigger();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("foreign.vec is not a successional vectors file")))
        << messages[0].toStdString();
    EXPECT_EQ(messages[1], QStringLiteral("Number of graph rows of 12 do not equal the file rows of 7"));
    EXPECT_EQ(seriesItems, (QStringList{"Series 1", "Series 2"}));
    std::vector<std::vector<std::int32_t>> back;
    ASSERT_TRUE(SuccessionalVectorFile::read(saved, 12, back).ok());
    EXPECT_EQ(back, (std::vector<std::vector<std::int32_t>>{{0, 5, 10}, {3}}));
    EXPECT_TRUE(tavrel::app::Session::current().vectorSeries().manualShown);
    EXPECT_TRUE(lineBetween(w, 0, 5));
    EXPECT_TRUE(lineBetween(w, 5, 10));
    EXPECT_FALSE(lineBetween(w, 0, 1));
    const int asked = static_cast<int>(fake.messages.size());
    w.close();
    EXPECT_EQ(static_cast<int>(fake.messages.size()), asked);
    EXPECT_TRUE(tavrel::app::Session::current().vectorSeries().series.empty());
}

// "To origin" by sample unit in blocks of 4: every step of the grid of
// points is one unit to the right, so every translated point lies at (1, 0)
// and the block starts at the origin; the vectors run from the centre. The
// dialog first turns the scaling to raw scores. Switching off and answering
// No to "Leave the points translated?" brings the scores back.
TEST_F(VectorWindow, TranslatedRowPatternStepsStartAtTheOrigin) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 12);
    tavrel::app::Session::current().graphOptions().PlotPointsCol = false;
    tavrel::app::Session::current().graphOptions().LabelPointsCol = false;
    tavrel::app::Session::current().graphOptionExtras().AxisScaling = 1;
    whenShown<TSuccessionalVectorsForm>([&](TSuccessionalVectorsForm& d) {
        ControlOf<QRadioButton>(d, "RowPatternButton")->setChecked(true);
        whenShown<TVectorsForm>([&](TVectorsForm& v) {
            ControlOf<QRadioButton>(v, "SampleUnitButton")->setChecked(true);
            ControlOf<QListWidget>(v, "ObservationsListBox")->setCurrentRow(2); // 4
            ControlOf<QGroupBox>(v, "TranslationRadioGroup")
                ->findChild<QRadioButton*>(QStringLiteral("Translation1"))
                ->setChecked(true);
            v.accept();
        });
        d.accept();
    });
    fake.buttonAnswers = {platform::Yes};
    w.action(QStringLiteral("SuccessionalVectors"))->trigger();
    EXPECT_EQ(fake.lastMessage(),
              QStringLiteral("Vector translation requires scaling from raw scores.\nDo you wish "
                             "that setting made for you now and continue?"));
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().AxisScaling, 0);
    ASSERT_TRUE(tavrel::app::Session::current().coding().vectors.vectorsTranslated);
    const auto& rows = tavrel::app::Session::current().points().sets[0].points;
    for (int i = 0; i < 12; ++i) {
        const std::array<float, 3> expected =
            i % 4 == 0 ? std::array<float, 3>{0, 0, 0} : std::array<float, 3>{1, 0, 0};
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].Coordinates, expected) << i;
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].VectorEnd, i % 4 != 0) << i;
    }
    // The centre is the origin: halfway from it to (1, 0) lies on a vector.
    TScatterPlot& s = *w.Surface();
    EXPECT_EQ(QPoint(s.Layout.centrePixelX, s.Layout.centrePixelY), s.pixelOf(0, 0));
    EXPECT_TRUE(lineBetween(w, 0, 1));

    fake.buttonAnswers = {platform::No};
    w.action(QStringLiteral("SuccessionalVectors"))->trigger();
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Leave the points translated?"));
    EXPECT_FALSE(tavrel::app::Session::current().coding().vectors.vectorsTranslated);
    EXPECT_EQ(tavrel::app::Session::current().graphSharedSettings().VectorTranslation, TranslationNone);
    EXPECT_EQ(rows[5].Coordinates[0], 1.0f);
    EXPECT_EQ(rows[5].Coordinates[1], 1.5f);
    w.close();
}

// In the manual dialog: one point in a new series is not yet a vector; the
// block of points 2 and 4 dragged onto point 0 gives 2, 4, 0, 1, 3; OK with
// only one-point series is refused.
TEST_F(VectorWindow, ManualDialogBuildsAndReordersASeries) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 12);
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("P%1").arg(i);
    TVectorLinesForm m(w.State(), names, {}, {}, &w);
    ControlOf<QListWidget>(m, "AvailablePointsListBox")->item(0)->setSelected(true);
    m.AddButtonClick();
    EXPECT_FALSE(tavrel::app::Session::current().vectorSeries().modified);
    m.accept();
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Requires at least two points in one series."));
    ControlOf<QListWidget>(m, "AvailablePointsListBox")->clearSelection();
    for (int i = 1; i <= 4; ++i)
        ControlOf<QListWidget>(m, "AvailablePointsListBox")->item(i)->setSelected(true);
    m.AddButtonClick();
    EXPECT_TRUE(tavrel::app::Session::current().vectorSeries().modified);
    ASSERT_EQ(tavrel::app::Session::current().vectorSeries().series.size(), 1u);
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().series[0],
              (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    ControlOf<QListWidget>(m, "LinePointsListBox")->clearSelection();
    ControlOf<QListWidget>(m, "LinePointsListBox")->item(2)->setSelected(true);
    ControlOf<QListWidget>(m, "LinePointsListBox")->item(4)->setSelected(true);
    m.MovePoints(2, 0);
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().series[0],
              (std::vector<std::int32_t>{2, 4, 0, 1, 3}));
    EXPECT_EQ(items(*ControlOf<QListWidget>(m, "LinePointsListBox")),
              (QStringList{"P3", "P5", "P1", "P2", "P4"}));
    // Deleting the first of two series selects the new first, renumbered.
    m.AddSeriesClick();
    ControlOf<QListWidget>(m, "LinesListBox")->setCurrentRow(0);
    m.DeleteSeriesClick();
    EXPECT_EQ(items(*ControlOf<QListWidget>(m, "LinesListBox")), (QStringList{"Series 1"}));
    EXPECT_EQ(ControlOf<QListWidget>(m, "LinesListBox")->currentRow(), 0);
    w.close();
}

// Manual series 1-6-11 and 4 shown translated to the origin, rows coded
// by their number mod 3: rows 6 and 11 end vectors (categories 2 and 1), so
// those two categories are selected and category 0 leaves the legend.
TEST_F(VectorWindow, TranslatedManualVectorsSelectTheGroupsOfTheirEnds) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 12);
    const std::string good = dir.file("good.vec").string();
    ASSERT_TRUE(SuccessionalVectorFile::write(good, 12, {{0, 5, 10}, {3}}).ok());
    fake.fileAnswers = {QString::fromStdString(good)};
    tavrel::app::Session::current().graphSharedSettings().VectorTranslation = TranslationToOrigin;
    std::vector<std::int32_t> codes(12);
    for (int i = 0; i < 12; ++i)
        codes[static_cast<std::size_t>(i)] = i % 3;
    tavrel::app::Session::current().coding().groupCodeList = codes;
    whenShown<TSuccessionalVectorsForm>([&](TSuccessionalVectorsForm& d) {
        ControlOf<QRadioButton>(d, "ManualButton")->setChecked(true);
        whenShown<TVectorLinesForm>([&](TVectorLinesForm& m) {
            ControlOf<QPushButton>(m, "LoadButton")->click();
            m.accept();
        });
        d.accept();
    });
    w.action(QStringLiteral("SuccessionalVectors"))->trigger();
    ASSERT_TRUE(tavrel::app::Session::current().vectorSeries().manualShown);
    ASSERT_TRUE(tavrel::app::Session::current().coding().vectors.vectorsTranslated);
    ASSERT_TRUE(tavrel::app::Session::current().coding().selectedObservationList.has_value());
    EXPECT_EQ(*tavrel::app::Session::current().coding().selectedObservationList,
              (std::vector<std::int32_t>{2, 1}));
    EXPECT_TRUE(IsCategoryHidden(tavrel::app::Session::current().graph().coding, 0));
    EXPECT_FALSE(IsCategoryHidden(tavrel::app::Session::current().graph().coding, 1));
    tavrel::app::Session::current().coding().groupCodeList.reset();
    FreeSelectedObservations(tavrel::app::Session::current().graph().coding);
}

// Dragging between the lists: available points dropped on a series point go
// in before it in their list order, dropped below the last one go at the
// end; a block of series points dragged onto another point moves there,
// not onto the point it started from; series points dragged back to the
// available points leave the series. Available points never drop on their
// own list.
TEST_F(VectorWindow, PointsAreDraggedIntoAndWithinASeries) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 12);
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("P%1").arg(i);
    TVectorLinesForm m(w.State(), names, {}, {}, &w);
    m.resize(700, 500);
    m.show();
    QApplication::processEvents();
    QListWidget& available = *ControlOf<QListWidget>(m, "AvailablePointsListBox");
    QListWidget& points = *ControlOf<QListWidget>(m, "LinePointsListBox");

    selectRows(available, {0, 1});
    EXPECT_TRUE(dropOn(points, dragFrom(available, 0), belowLast(points)));
    selectRows(available, {4, 2});
    EXPECT_TRUE(dropOn(points, dragFrom(available, 4), itemCentre(points, 1)));
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().series[0],
              (std::vector<std::int32_t>{0, 2, 4, 1}));
    EXPECT_EQ(items(points), (QStringList{"P1", "P3", "P5", "P2"}));
    // The dropped points are the ones selected now.
    EXPECT_EQ(points.selectedItems().size(), 2);
    EXPECT_TRUE(points.item(1)->isSelected() && points.item(2)->isSelected());
    EXPECT_TRUE(tavrel::app::Session::current().vectorSeries().modified);
    selectRows(available, {7});
    EXPECT_FALSE(dropOn(available, dragFrom(available, 7), itemCentre(available, 3)));

    // P3 and P5 dragged from P3 onto P3 itself, or onto selected P5: refused.
    selectRows(points, {1, 2});
    EXPECT_FALSE(dropOn(points, dragFrom(points, 1), itemCentre(points, 1)));
    EXPECT_FALSE(dropOn(points, dragFrom(points, 1), itemCentre(points, 2)));
    EXPECT_TRUE(dropOn(points, dragFrom(points, 1), belowLast(points)));
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().series[0],
              (std::vector<std::int32_t>{0, 1, 2, 4}));

    selectRows(points, {0, 3});
    EXPECT_TRUE(dropOn(available, dragFrom(points, 0), itemCentre(available, 9)));
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().series[0], (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(available.count(), 12);
    m.reject();
    w.close();
}

// "Clear All" asks first. Cancel then puts every series back as it was
// when the dialog opened, modified flag included; Yes, a new series and OK
// keep only the new series.
TEST_F(VectorWindow, ClearAllAsksAndCancelBringsEverySeriesBack) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 12);
    const std::vector<std::vector<std::int32_t>> before{{0, 5, 10}, {3, 4}};
    const QStringList names{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11", "P12"};
    struct Case {
        platform::MsgButton answer;
        std::vector<std::vector<std::int32_t>> cleared; // the series after the answer
        bool ok;                                        // then points 7 and 8 added and OK
        std::vector<std::vector<std::int32_t>> closed;  // the series after the dialog
    } cases[] = {
        {platform::No, before, false, before},
        {platform::Yes, {{}}, false, before},
        {platform::Yes, {{}}, true, {{6, 7}}},
    };
    for (const Case& c : cases) {
        tavrel::app::Session::current().vectorSeries().series = before;
        tavrel::app::Session::current().vectorSeries().modified = true;
        TVectorLinesForm m(w.State(), names, {}, {}, &w);
        fake.buttonAnswers = {c.answer};
        ControlOf<QPushButton>(m, "ClearAllButton")->click();
        EXPECT_EQ(fake.lastMessage(), QStringLiteral("Do you wish to remove all vectors?"));
        EXPECT_EQ(tavrel::app::Session::current().vectorSeries().series, c.cleared);
        EXPECT_EQ(ControlOf<QListWidget>(m, "LinesListBox")->count(), static_cast<int>(c.cleared.size()));
        if (c.ok) {
            selectRows(*ControlOf<QListWidget>(m, "AvailablePointsListBox"), {6, 7});
            m.AddButtonClick();
            m.accept();
            EXPECT_EQ(m.result(), QDialog::Accepted);
        } else {
            m.reject();
            EXPECT_TRUE(tavrel::app::Session::current().vectorSeries().modified);
        }
        EXPECT_EQ(tavrel::app::Session::current().vectorSeries().series, c.closed);
    }
    w.close();
}

// "Translate all three axes" is offered with three axes and a translation
// chosen, and never by the three-dimensional graph, which always translates
// all three. OK keeps the box; Cancel leaves the setting alone.
TEST_F(VectorWindow, TranslateAllThreeAxesIsOfferedWithThreeAxesAndATranslation) {
    TGraphMainForm w(tavrel::app::Session::current().graph(),
                     tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    open(w, 12);
    tavrel::app::Session::current().vectorSeries().series = {{0, 1}};
    const struct {
        VectorDialogOwner owner;
        int axes;
        int translation;
        bool enabled;
    } cases[] = {
        {VectorDialogOwner::Graph2D, 3, TranslationToOrigin, true},
        {VectorDialogOwner::Graph2D, 3, TranslationNone, false},
        {VectorDialogOwner::Graph2D, 2, TranslationToUnitLength, false},
        {VectorDialogOwner::Graph3D, 3, TranslationToOrigin, false},
    };
    const int axes = tavrel::app::Session::current().points().axisCount;
    for (const auto& c : cases) {
        tavrel::app::Session::current().points().axisCount = c.axes;
        tavrel::app::Session::current().graphSharedSettings().TranslateAllAxes = false;
        tavrel::app::Session::current().graphSharedSettings().VectorTranslation = c.translation;
        TVectorLinesForm m(w.State(), {"P1", "P2"}, {}, {}, &w, c.owner);
        EXPECT_EQ(ControlOf<QCheckBox>(m, "TranslateAllAxesCheckBox")->text(),
                  QStringLiteral("Translate all three axes"));
        EXPECT_EQ(ControlOf<QCheckBox>(m, "TranslateAllAxesCheckBox")->isEnabled(), c.enabled)
            << c.axes << " " << c.translation;
        EXPECT_EQ(ControlOf<QCheckBox>(m, "TranslateAllAxesCheckBox")->isChecked(),
                  c.owner == VectorDialogOwner::Graph3D);
    }
    // Choosing "None" takes the offer back; OK stores the box.
    tavrel::app::Session::current().points().axisCount = 3;
    tavrel::app::Session::current().graphSharedSettings().TranslateAllAxes = false;
    tavrel::app::Session::current().graphSharedSettings().VectorTranslation = TranslationToOrigin;
    tavrel::app::Session::current().graphOptionExtras().AxisScaling = 0;
    tavrel::app::Session::current().graphOptions().PlotPointsCol =
        tavrel::app::Session::current().graphOptions().LabelPointsCol = false;
    TVectorLinesForm m(w.State(), {"P1", "P2"}, {}, {}, &w);
    ControlOf<QGroupBox>(m, "TranslationRadioGroup")
        ->findChild<QRadioButton*>(QStringLiteral("Translation0"))
        ->setChecked(true);
    EXPECT_FALSE(ControlOf<QCheckBox>(m, "TranslateAllAxesCheckBox")->isEnabled());
    ControlOf<QGroupBox>(m, "TranslationRadioGroup")
        ->findChild<QRadioButton*>(QStringLiteral("Translation2"))
        ->setChecked(true);
    ASSERT_TRUE(ControlOf<QCheckBox>(m, "TranslateAllAxesCheckBox")->isEnabled());
    ControlOf<QCheckBox>(m, "TranslateAllAxesCheckBox")->setChecked(true);
    m.accept();
    EXPECT_TRUE(tavrel::app::Session::current().graphSharedSettings().TranslateAllAxes);
    EXPECT_EQ(tavrel::app::Session::current().graphSharedSettings().VectorTranslation,
              TranslationToUnitLength);
    EXPECT_EQ(ControlOf<QLabel>(m, "InstructionsLabel")->text().split(QLatin1Char('\n')),
              (QStringList{"Drag Available Points", "to Series Points.", "", "Click Add Series to",
                           "start a new series.", "", "Minimum of two points", "required per series."}));
    tavrel::app::Session::current().points().axisCount = axes;
    w.close();
}
