// Runs started from the main menu with real libraries. The result window:
// on a first start it takes the bottom-right place of the default layout,
// and after every reload (TWINSPAN, CCA, a run that fails) its text fills
// the window rather than being pushed into a corner of it. The NMS stress
// chart: shown after a scaling run of several runs, and its Graph menu
// item enabled while it holds the picture.
// First: its member named slots must come before Qt's keyword macro.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "DiscardEditsAnswer.h"

#include "graphs/common/core/TGraphOptions.h"
#include "graphs/plots/TNMSChartForm.h"
#include "NmsChartPainter.h"
#include "main/project/TModifiedForm.h"
#include "main/project/TTextForm.h"
#include "main/core/MainWindowLayout.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include "session/core/Session.h"
#include "BuildPaths.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class RunsFromTheMenuTest : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // A program folder with the real gauge, TWINSPAN, CCA and NMS
        // libraries, and PerMANOVA and distance-matrix libraries that fail.
        const fs::path prog = root.path() / "prog";
        for (const char* module : {"progressgauge7.so", "divisplit7.so", "constrord7.so", "rankscaling7.so"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, prog / module);
        for (const char* module : {"distvariance7.so", "distwriter7.so"})
            fs::copy_file(fs::path(STARTUP_MODULE_DIR) / module, prog / module);
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        tavrel::app::Session::current().options().CcaOptions.CcaRandomizationTest = 0;
        tavrel::app::Session::current().options().PerMANOVAOptions.PerMANOVARandomizationTest = 0;
        // The factor the PerMANOVA set-up offers selected.
        tavrel::app::Session::current().options().PerMANOVAOptions.PerMANOVAFactor1 = "Grazing";
        // Every set-up and title dialog is taken as it is; the report of
        // the previous run is discarded.
        modalAnswer = testsupport::discardEditsAcceptTheRest;
    }

    void openExample(TMainForm& f, const char* menuItem, const char* example) {
        const fs::path file = userFiles() / example;
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / example, file, fs::copy_options::overwrite_existing);
        fakeUi.fileAnswers.push_back(qs(file));
        f.action(QString::fromLatin1(menuItem))->trigger();
        ASSERT_NE(tavrel::app::Session::current()
                      .slotTable()
                      .record(menuItem[4] == 'M' ? app::MainSlot : app::SecondSlot)
                      .window,
                  nullptr)
            << fakeUi.lastMessage().toStdString();
    }

    // The text window fills its frame's content area and the text view
    // fills the text window.
    static void expectTextFillsItsWindow(QMdiSubWindow* sub) {
        ASSERT_NE(sub, nullptr);
        auto* text = qobject_cast<TTextForm*>(sub->widget());
        ASSERT_NE(text, nullptr);
        const QRect content = sub->contentsRect();
        EXPECT_GE(text->x(), 0);
        EXPECT_LE(text->x(), content.left() + 2);
        EXPECT_LE(text->y(), content.top() + 40); // below the title bar, not in a corner
        EXPECT_GE(text->width(), content.width() - 4);
        EXPECT_GE(text->height(), content.height() - 40);
        EXPECT_TRUE(text->half(0)->isVisible());
        EXPECT_EQ(text->half(0)->geometry(), text->rect());
        EXPECT_FALSE(text->half(0)->toPlainText().isEmpty());
    }

    // NMS in two dimensions of three short real runs from random starts,
    // without the autopilot or the randomization test: a stress chart.
    static app::TNmsOptions& threeShortRuns() {
        app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
        o.NMSAutopilot = 0;
        o.NmsRandomizationTest = 0;
        o.Coordinates = 0;
        o.Axes = "2";
        o.MaxIterations = "50";
        o.NMSRealRuns = "3";
        o.NMSStepDown = 0;
        return o;
    }

    static QMdiSubWindow* resultFrame() {
        auto* text = dynamic_cast<QWidget*>(
            tavrel::app::Session::current().slotTable().record(app::ResultSlot).window);
        for (QWidget* w = text; w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
                return sub;
        return nullptr;
    }
};

} // namespace

TEST_F(RunsFromTheMenuTest, AfterTwinspanCcaAndAFailedRunTheResultTextFillsItsWindow) {
    TMainForm& f = start();
    openExample(f, "OpenMain", "Community.qel");
    openExample(f, "OpenSecond", "Environment.qel");

    f.action(QStringLiteral("TWINSPAN"))->trigger();
    ASSERT_TRUE(fs::exists(work() / "RESULT.TXT"));
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR"));
    QMdiSubWindow* sub = resultFrame();
    ASSERT_NE(sub, nullptr);
    // A first start: the bottom-right quarter of the client area.
    const QSize client = f.mdiArea()->viewport()->size();
    const app::LayoutRect place = app::TextLayout(client.width(), client.height())[1];
    EXPECT_EQ(sub->geometry(), QRect(place.left, place.top, place.width, place.height));
    EXPECT_EQ(place.left, client.width() / 2);
    EXPECT_EQ(place.top + place.height, client.height());
    expectTextFillsItsWindow(sub);
    const QRect first = sub->geometry();

    tavrel::app::Session::current().graphOptionExtras().VarianceDistance = 0;
    f.action(QStringLiteral("CCA"))->trigger();
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    // The graph's percent of variance proposes the distance of the run.
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().VarianceDistance, 6); // chi-squared
    EXPECT_EQ(resultFrame(), sub);
    EXPECT_EQ(sub->geometry(), first);
    expectTextFillsItsWindow(sub);

    f.action(QStringLiteral("PerMANOVA"))->trigger();
    ASSERT_TRUE(fs::exists(work() / "TAVREL.ERR"));
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("Only one group")))
        << fakeUi.lastMessage().toStdString();
    ASSERT_EQ(resultFrame(), sub);
    EXPECT_EQ(sub->geometry(), first);
    expectTextFillsItsWindow(sub);
    EXPECT_TRUE(qobject_cast<TTextForm*>(sub->widget())
                    ->half(0)
                    ->toPlainText()
                    .contains(QStringLiteral("Stopped early")));

    // A reloaded result window keeps the place the user gave it.
    sub->setGeometry(10, 20, 300, 200);
    f.action(QStringLiteral("TWINSPAN"))->trigger();
    ASSERT_EQ(resultFrame(), sub);
    EXPECT_EQ(sub->geometry(), QRect(10, 20, 300, 200));
    expectTextFillsItsWindow(sub);
    stop();
}

TEST_F(RunsFromTheMenuTest, AScalingRunShowsTheStressChartAndEnablesItsMenuItem) {
    TMainForm& f = start();
    EXPECT_FALSE(f.action(QStringLiteral("NMSStressChart"))->isEnabled());
    openExample(f, "OpenMain", "Community.qel");
    app::TNmsOptions& o = threeShortRuns();
    f.action(QStringLiteral("NMS"))->trigger();
    settle();
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    ASSERT_TRUE(fs::exists(work() / "NMSChart.bmp"));
    QAction* item = f.action(QStringLiteral("NMSStressChart"));
    EXPECT_TRUE(item->isEnabled());
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("NMS Stress by Iteration Graph"))
            window = w;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->hide();
    item->trigger();
    EXPECT_TRUE(window->isVisible());
    // The View menu's 200 % shows the double-size picture.
    auto* chart = qobject_cast<graphs::TNMSChartForm*>(window);
    ASSERT_NE(chart, nullptr);
    const QSize normal = chart->Picture().size();
    chart->ViewPercentClick(1);
    EXPECT_EQ(chart->Zoom(), 1);
    EXPECT_EQ(chart->Picture().width(), 2 * normal.width());
    chart->ViewPercentClick(0);
    EXPECT_EQ(chart->Picture().size(), normal);

    // A run that leaves no chart hides the window and disables the item.
    o.NMSRealRuns = "1";
    f.action(QStringLiteral("NMS"))->trigger();
    settle();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(item->isEnabled());
    stop();
}

// "Plot stress vs iteration" unticked: the run keeps its chart for the
// Graph menu but does not open the window; ticked again, it does.
TEST_F(RunsFromTheMenuTest, TheStressChartOpensOnlyWhenPlottingStressWasAskedFor) {
    TMainForm& f = start();
    openExample(f, "OpenMain", "Community.qel");
    app::TNmsOptions& o = threeShortRuns();
    QAction* item = f.action(QStringLiteral("NMSStressChart"));
    for (const bool plot : {false, true}) {
        SCOPED_TRACE(plot);
        o.NMSStress = plot ? 1 : 0;
        triggerMenu(f, "NMS");
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        ASSERT_TRUE(fs::exists(work() / "NMSChart.bmp"));
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QStringLiteral("NMS Stress by Iteration Graph"))
                window = w;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isVisible(), plot);
        EXPECT_TRUE(item->isEnabled());
        window->hide();
        item->trigger();
        EXPECT_TRUE(window->isVisible());
        window->hide();
    }
    stop();
}

namespace {

// Whether the legend of `chart` shows `text`: the text drawn as the chart
// draws an entry's text, found anywhere along the legend's row.
bool legendShows(const QImage& chart, const QString& text) {
    QImage entry(chart.size(), QImage::Format_RGB32);
    entry.fill(Qt::white);
    {
        QPainter p(&entry);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        double x = 0;
        // A white sample line: only the text marks the picture.
        progressgauge::NmsChartPainter::paintLegendEntry(p, x, {QColor(Qt::white)}, 1.0, text);
    }
    QRect box;
    for (int y = 0; y < entry.height(); ++y)
        for (int x = 0; x < entry.width(); ++x)
            if (entry.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    if (box.isEmpty())
        return false;
    for (int dx = -box.left(); dx + box.right() < chart.width(); ++dx) {
        bool same = true;
        for (int y = box.top(); same && y <= box.bottom(); ++y)
            for (int x = box.left(); same && x <= box.right(); ++x)
                same = chart.pixel(x + dx, y) == entry.pixel(x, y);
        if (same)
            return true;
    }
    return false;
}

} // namespace

// Stepping down from two dimensions, each run makes two dimension runs:
// the saved stress chart's legend counts the runs, three real and two
// randomized, not the six and four dimension runs.
TEST_F(RunsFromTheMenuTest, TheStressChartLegendCountsTheRunsMade) {
    TMainForm& f = start();
    openExample(f, "OpenMain", "Community.qel");
    app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
    o.NMSAutopilot = 0;
    o.Coordinates = 0;
    o.Axes = "2";
    o.MaxIterations = "20";
    o.NMSRealRuns = "3";
    o.NMSStepDown = 1;
    o.NmsRandomizationTest = 1;
    o.NmsRandomizationRuns = "2";
    f.action(QStringLiteral("NMS"))->trigger();
    settle();
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    const QImage chart = QImage(qs(work() / "NMSChart.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(chart.isNull());
    EXPECT_TRUE(legendShows(chart, QStringLiteral("Real data: run 3 of 3")));
    EXPECT_TRUE(legendShows(chart, QStringLiteral("Randomized data: run 2 of 2")));
    // Nor is a text found that the legend does not show.
    EXPECT_FALSE(legendShows(chart, QStringLiteral("Real data: run 6 of 6")));
    stop();
}

TEST_F(RunsFromTheMenuTest, AFailedConversionStepShowsItsReportAndError) {
    TMainForm& f = start();
    openExample(f, "OpenMain", "Community.qel");
    openExample(f, "OpenSecond", "Environment.qel");
    f.action(QStringLiteral("FuzzySet"))->trigger();
    ASSERT_TRUE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("Only one group")))
        << fakeUi.lastMessage().toStdString();
    QMdiSubWindow* sub = resultFrame();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(qobject_cast<TTextForm*>(sub->widget())
                    ->half(0)
                    ->toPlainText()
                    .contains(QStringLiteral("DISTWRITER7 report")));
    stop();
}
