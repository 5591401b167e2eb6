// The NMS scree plot, the stress chart and the distributions plot as a user
// reaches them: the example community scaled by NMS on autopilot through
// the real library, then Graph > NMS Scree Plot and the stress chart at
// 100 % and 200 %, each saved picture read back for the resolution it
// records; stress files opened from the File menu (nine
// dimensionalities, a bad line); a distributions run of an Environment
// variable through the real library, and distributions files opened from
// the File menu (a bad version, one point left, a frame centred on the
// means).
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "../common/DrawnTickTexts.h"
#include "../common/GraphWindowWalk.h"
#include "../ordination/GraphWindowSteps.h"
#include "PickerSteps.h"

#include "freqcurves7/DistribFileWriter.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/GraphWindow.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TTIFCompressionForm.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/PictureTypes.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TStressOptions.h"
#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "graphs/plots/TDistributionFileSpecsForm.h"
#include "graphs/plots/TDistributionsOptionsForm.h"
#include "graphs/plots/TDistributionsPlotForm.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "graphs/plots/TNMSChartForm.h"
#include "graphs/plots/TStressGraphForm.h"
#include "graphs/plots/TStressOptionsForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"
#include "platform/TitleFit.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "graphs/common/AxisRangeDialog.h"
#include "QuietProgress.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenuBar>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <utility>
#include "session/core/Session.h"
#include "BuildPaths.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Runs the plots from end to end through the main window. A test queues file names, sets
// modalAnswer and triggers a menu command; the graph window then reaches modalAnswer, which checks
// it, works its commands and closes it before the trigger returns. Dialogs opened from that window
// enter the same callback again, and it tells them apart by their type. What the callback learns
// goes into locals captured by reference, which are checked after the trigger. SetUp saves the
// session's stress and distributions options, and TearDown puts them back, because the preferences
// dialogs write to them.
class PlotFilesFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // Overwriting lets the copy go through when a file of that name is already there; without
        // the option copy_file would throw.
        for (const char* example : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / example, userFiles() / example,
                          fs::copy_options::overwrite_existing);
        const fs::path prog = root.path() / "prog";
        // The modules go into the program folder under the test's own root, so the runs do not
        // load them from the build's folder.
        for (const char* module : {"progressgauge7.so", "rankscaling7.so", "freqcurves7.so", "hierjoin7.so"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, prog / module,
                          fs::copy_options::overwrite_existing);
        // Factory options come first, so that a run does not depend on what was set before this
        // test.
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        // Both members are copies, not references, so later changes to the session leave them as
        // they are here.
        savedStress = tavrel::app::Session::current().stressOptions();
        savedDistributions = tavrel::app::Session::current().distributionsPlotOptions();
    }
    void TearDown() override {
        // Restored before the base teardown runs, the reverse of the order in SetUp.
        tavrel::app::Session::current().stressOptions() = savedStress;
        tavrel::app::Session::current().distributionsPlotOptions() = savedDistributions;
        MainFormFixture::TearDown();
    }
    void open(TMainForm& f, const char* item, const char* example) {
        // The name has to be queued before the trigger, because the file dialog is answered while
        // the command runs.
        fakeUi.fileAnswers.push_back(qs(userFiles() / example));
        f.action(QString::fromLatin1(item))->trigger();
        settle();
    }
    void trigger(TMainForm& f, const char* name) { triggerMenu(f, name); }
    // NMS by the autopilot's quickest setting from a fixed seed.
    static void quickNmsWithSeed(const char* seed) {
        // A fixed seed makes the random starts repeatable, and a different seed gives another run
        // of the same data. The options have to be set before NMS is triggered, as the set-up
        // dialog is simply accepted with what they hold.
        app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
        o.NMSAutopilot = 1;
        o.NMSSpeed = 0;
        o.NMSRandomOption = 1;
        o.NMSRandomSeeds = seed;
    }
    // The graph window the main window opens next is shown at `size` and
    // `steps` run on it before it closes; any other dialog goes ahead.
    void inTheGraphWindow(QSize size, std::function<void(graphs::GraphWindow&)> steps) {
        // The steps are moved into the callback because it outlives this call. Locals that the
        // steps capture by reference must therefore still be in scope when the caller triggers the
        // command that opens the window.
        modalAnswer = [this, size, steps = std::move(steps)](QDialog& d) {
            auto* w = dynamic_cast<graphs::GraphWindow*>(&d);
            if (!w) {
                d.accept();
                return d.result();
            }
            w->resize(size);
            w->show();
            settle();
            steps(*w);
            // The callback showed the window itself, so it hides it again before it gives the
            // dialog's result.
            w->hide();
            return int(QDialog::Rejected);
        };
    }
    // Pixels of one colour in the window's drawing at 640 x 480.
    template <class Window> static int pixelsOf(Window& w, graphs::TColor colour) {
        // The window is drawn afresh into an image, whatever its size on the screen. Some callers
        // ignore the count and use this only to get a new layout at 640 x 480.
        QImage img(640, 480, QImage::Format_RGB32);
        QPainter p(&img);
        w.PaintAndDraw(p, img.size(), false);
        p.end();
        const QColor c = graphs::toQColor(colour);
        int n = 0;
        // The match is exact, so pixels blended with the background at the edge of a line or
        // symbol are not counted. Callers therefore ask for a minimum and not for an exact number.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    }
    fs::path writeFile(const std::string& name, const std::string& bytes) {
        const fs::path p = userFiles() / name;
        // Binary mode keeps CR LF and LF as they were given. The unnamed stream closes at the end
        // of the statement, so the file is complete when the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    graphs::TStressOptions savedStress;
    graphs::TDistributionsPlotOptions savedDistributions;
};

// The X and Y resolution tags of a TIFF file in dots per inch, read with
// libtiff; zeros when the file or a tag is missing or the unit is not inches.
std::pair<double, double> tiffResolution(const fs::path& path) {
    TIFF* tif = TIFFOpen(path.string().c_str(), "r");
    if (!tif)
        return {0, 0};
    float x = 0, y = 0;
    std::uint16_t unit = 0;
    // The defaulted call fills in inches when the file has no unit tag, while the two resolutions
    // have to be present. Zeros can never equal an expected resolution, so a failure here shows up
    // in the caller's comparison.
    const bool ok = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) == 1 &&
                    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) == 1 &&
                    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit) == 1 && unit == RESUNIT_INCH;
    TIFFClose(tif);
    return ok ? std::make_pair(static_cast<double>(x), static_cast<double>(y)) : std::make_pair(0.0, 0.0);
}

TEST_F(PlotFilesFromMainWindow, NmsAutopilotThenScreePlotAndStressChart) {
    TMainForm& f = start();
    // Nothing has been run or opened yet, so there is no scree plot to show.
    EXPECT_FALSE(f.action(QStringLiteral("NMSScreePlot"))->isEnabled());
    open(f, "OpenMain", "Community.qel");
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName.empty());
    app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
    o.NMSAutopilot = 1;
    o.NMSSpeed = 0; // quick and dirty: step down with randomized runs
    o.NMSRandomOption = 1;
    o.NMSRandomSeeds = "4321";
    bool screeShown = false;
    modalAnswer = [&](QDialog& d) {
        // The question about unsaved changes is tested for first, because the fallback further
        // down would accept it like a set-up dialog.
        if (auto* modified = qobject_cast<TModifiedForm*>(&d)) {
            ControlOf<QPushButton>(*modified, "DiscardButton")->click();
            return d.result();
        }
        auto* w = dynamic_cast<graphs::TStressGraphForm*>(&d);
        if (!w) {
            d.accept();
            return d.result();
        }
        screeShown = true;
        w->resize(640, 480);
        w->show();
        settle();
        EXPECT_TRUE(w->Loaded()) << fakeUi.lastMessage().toStdString();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("NMS Scree Plot - STRESS.STR"));
        const graphs::StressData& data = w->Data();
        // The randomized runs asked for in the options have to reach the file: Both says that it
        // holds real and randomized stress.
        EXPECT_TRUE(data.Both);
        EXPECT_GE(data.DimensionCount, 2);
        // One record per dimensionality: the list must be as long as the header's count says.
        EXPECT_EQ(static_cast<int>(data.Records.size()), data.DimensionCount);
        // Stress falls as dimensions are added, and randomized data do worse
        // than the real data in one dimension.
        if (data.Records.size() >= 2) {
            EXPECT_LT(data.Records.back().RealStress, data.Records.front().RealStress);
            EXPECT_GE(data.Records.front().RandomMean, data.Records.front().RealStress);
        }
        // The real-data line in its factory colour (index 4) is drawn.
        EXPECT_GT(pixelsOf(*w, graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), 4, 0)),
                  40);
        // Saved at 200 %, the picture says it was drawn at twice the
        // screen's resolution.
        tavrel::app::Session::current().outputSettings().GraphResolution = 200;
        const fs::path tiff = userFiles() / "scree.tif";
        fakeUi.fileAnswers.push_back(qs(tiff));
        // The compression dialog opens while the save command is running, and code after the
        // trigger would come too late to close it. Its answer is therefore arranged beforehand.
        graphtest::answerWhenShown<graphs::TTIFCompressionForm>(
            [](graphs::TTIFCompressionForm& d) { d.accept(); });
        w->action(QStringLiteral("SaveGraphAs"))->trigger();
        // On a screen of 96 dots per inch, both tags must read 192.
        EXPECT_EQ(tiffResolution(tiff), std::make_pair(2.0 * graphs::ScreenPpi(), 2.0 * graphs::ScreenPpi()));
        // Set back to 100 because the setting belongs to the session and would outlast this
        // window.
        tavrel::app::Session::current().outputSettings().GraphResolution = 100;
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger(f, "NMS");
    // TAVREL.ERR in the work folder is taken as the sign of a failed run. It is checked before the
    // results, so that a failure reports the program's message and not a missing file.
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fs::exists(work() / "STRESS.STR"));
    trigger(f, "NMSScreePlot");
    EXPECT_TRUE(screeShown);

    // The stress chart: shown after the run, with the gauge's pictures.
    ASSERT_TRUE(fs::exists(work() / "NMSChart.bmp"));
    QAction* item = f.action(QStringLiteral("NMSStressChart"));
    f.UpdateMenus();
    EXPECT_TRUE(item->isEnabled());
    // The chart is not handed to modalAnswer: it stays open beside the main window, so it has to
    // be looked for among the application's top-level widgets.
    graphs::TNMSChartForm* chart = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<graphs::TNMSChartForm*>(w))
            chart = c;
    ASSERT_NE(chart, nullptr);
    // It opens clear of the main window's menu bar, which stays usable.
    EXPECT_TRUE(chart->isVisible());
    // The search is limited to direct children, so that a menu bar deeper inside the main window
    // is not taken for its own.
    const QMenuBar* bar = f.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    // frameGeometry of a top-level window is in screen coordinates, so the bar's rectangle is
    // mapped to the screen before the two are compared.
    const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    EXPECT_FALSE(chart->frameGeometry().intersects(barOnScreen))
        << chart->frameGeometry().top() << " " << barOnScreen.bottom();
    // Hidden first, so that its being visible after the trigger is the command's doing.
    chart->hide();
    item->trigger();
    EXPECT_TRUE(chart->isVisible());
    const QImage full(qs(work() / "NMSChart.bmp")), twice(qs(work() / "NMSChart2.bmp"));
    EXPECT_EQ(chart->Picture().size(), full.size());
    // Argument 1 picks the 200 % view and 0 the 100 % view, as the picture sizes checked here and
    // near the end show.
    chart->ViewPercentClick(1);
    EXPECT_EQ(chart->Picture().size(), twice.size());
    EXPECT_EQ(twice.width(), 2 * full.width());
    // Viewed at 200 %, "@ 100%" saves the full-size picture, not the one shown.
    const fs::path saved = userFiles() / "chart.bmp";
    fakeUi.fileAnswers.push_back(qs(saved));
    chart->findChild<QAction*>(QStringLiteral("SaveToFile100"))->trigger();
    EXPECT_EQ(QImage(qs(saved)).size(), full.size());
    EXPECT_EQ(chart->ChartSaveType(), 3);
    // Every kind of picture records the resolution the gauge drew it at:
    // the screen's at 100 %, twice that at 200 %.
    const double screen = graphs::ScreenPpi();
    // Each case names the save command, the file, whose extension sets the kind of picture, and
    // the resolution that has to be found in it. The view stays at 200 % throughout, so the 100 %
    // case also shows that the command and not the view decides.
    struct Save {
        const char* command;
        const char* file;
        double dpi;
    };
    for (const Save& c :
         {Save{"SaveToFile100", "chart100.tif", screen}, Save{"SaveToFile200", "chart200.tif", 2 * screen},
          Save{"SaveToFile200", "chart200.jpg", 2 * screen},
          Save{"SaveToFile200", "chart200.bmp", 2 * screen}}) {
        SCOPED_TRACE(c.file);
        const fs::path picture = userFiles() / c.file;
        fakeUi.fileAnswers.push_back(qs(picture));
        chart->findChild<QAction*>(QString::fromLatin1(c.command))->trigger();
        ASSERT_TRUE(fs::exists(picture)) << fakeUi.lastMessage().toStdString();
        // TIFF files are checked through their own tags with libtiff, where the values must match
        // exactly; the other kinds are read by Qt.
        if (picture.extension() == ".tif") {
            EXPECT_EQ(tiffResolution(picture), std::make_pair(c.dpi, c.dpi));
            continue;
        }
        const QImage read(qs(picture));
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.size(), twice.size());
        // Qt keeps the resolution in whole dots per metre, so some precision is lost: 192 dots per
        // inch become 7559 per metre, which gives 191.9986 on the way back. The tolerance of 0.05
        // covers that rounding.
        EXPECT_NEAR(read.dotsPerMeterX() * 0.0254, c.dpi, 0.05);
        EXPECT_NEAR(read.dotsPerMeterY() * 0.0254, c.dpi, 0.05);
    }
    // A picture that cannot be written (its folder is a file) says why the
    // system refused, whatever its kind, and leaves nothing behind.
    const fs::path notAFolder = userFiles() / "full";
    // A plain file where a folder is needed makes the write fail with the same system error
    // whatever rights the user running the test has, which a read-only folder would not do.
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    for (const char* name : {"chart.bmp", "chart.jpg", "chart.gif", "chart.tif"}) {
        SCOPED_TRACE(name);
        const fs::path picture = notAFolder / name;
        fakeUi.fileAnswers.push_back(qs(picture));
        // Cleared for each kind, so that the message checked below cannot be one left by the kind
        // before.
        fakeUi.messages.clear();
        chart->findChild<QAction*>(QStringLiteral("SaveToFile100"))->trigger();
        EXPECT_EQ(fakeUi.lastMessage().toStdString(),
                  "Could not write " + picture.string() + ":\rNot a directory.");
        // Reading the plain file back shows that the failed save neither replaced nor emptied it.
        EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
    }
    chart->ViewPercentClick(0);
    EXPECT_EQ(chart->Picture().size(), full.size());
    // The chart is used again after this call, so closing must hide the window and leave the
    // object alive. The message tells the user which command brings it back.
    chart->Close1Click();
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Select Graph | NMS Stress by Iteration Graph to reopen"));
    EXPECT_FALSE(chart->isVisible());
    stop();
}

std::string stressRow(const char* real) {
    const std::string r(real);
    // The real stress is right-aligned in nine characters: "30.000" gets three blanks in front.
    // The text may have at most nine characters, since the unsigned subtraction would otherwise
    // wrap to a huge count. The other two fields are the same in every row.
    return std::string(9 - r.size(), ' ') + r + "    1.000    2.000";
}

// A scree file of real data only, for one to three axes.
std::string threeAxesStress() {
    // The header is four lines long, and its count of 3 has to agree with the number of rows the
    // loop adds.
    std::string three = "Stress\r\nReal\r\nThree axes\r\n   3\r\n";
    for (const char* v : {"30.000", "20.000", "15.000"})
        three += stressRow(v) + "\r\n";
    return three;
}

// The scree plot and the dendrogram of a project are drawn from files the
// next NMS or cluster run rewrites in the work folder. Reopened at once, the
// project shows its own; reopened after both analyses ran on other data,
// it shows neither as its own, and says why. A tree drawn while another
// matrix is the main one says so in its title.
TEST_F(PlotFilesFromMainWindow, AProjectShowsOnlyItsOwnScreePlotAndDendrogram) {
    TMainForm& f = start();
    open(f, "OpenMain", "Community.qel");
    quickNmsWithSeed("4321");
    std::vector<double> firstStress; // of each scree plot shown
    QStringList dendrograms;         // the title of each dendrogram shown
    modalAnswer = [&](QDialog& d) {
        // Another matrix is opened over a changed one in this test, so the question about unsaved
        // changes can come up in the middle of it.
        if (auto* modified = qobject_cast<TModifiedForm*>(&d)) {
            ControlOf<QPushButton>(*modified, "DiscardButton")->click();
            return d.result();
        }
        if (auto* scree = dynamic_cast<graphs::TStressGraphForm*>(&d)) {
            scree->show();
            settle();
            const graphs::StressData& data = scree->Data();
            // A plot without records is stored as -1, so the list still grows by one for each
            // window shown and the size checks below keep counting windows.
            firstStress.push_back(data.Records.empty() ? -1.0 : data.Records.front().RealStress);
            scree->hide();
            return int(QDialog::Rejected);
        }
        if (auto* tree = dynamic_cast<graphs::TDendrogramGraphForm*>(&d)) {
            tree->show();
            settle();
            dendrograms << platform::fullTitle(*tree);
            tree->hide();
            return int(QDialog::Rejected);
        }
        d.accept();
        return d.result();
    };
    // Both runs write into the same work folder, so a second call replaces the files of the first.
    // An ASSERT that fails in here leaves the lambda and not the test.
    const auto analyse = [&] {
        trigger(f, "NMS");
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        trigger(f, "ClusterAnalysis");
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    };
    analyse();
    trigger(f, "NMSScreePlot");
    // One scree plot has been shown so far, and its first stress is the value the later ones are
    // compared with.
    ASSERT_EQ(firstStress.size(), 1u);
    const fs::path project = userFiles() / "Community study.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    // Cleared so that the message read after the save was given by the save.
    fakeUi.messages.clear();
    trigger(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    // The save says that the project keeps only the work folder's files of
    // both graphs, and how to keep them.
    const QString saved = fakeUi.lastMessage();
    EXPECT_TRUE(saved.contains(QStringLiteral("names these graphs by their files in the work folder")) &&
                saved.contains(QStringLiteral("NMS Scree Plot")) &&
                saved.contains(QStringLiteral("Cluster Dendrogram")) &&
                saved.contains(QStringLiteral("Save Data For Graph As")))
        << saved.toStdString();

    // The menus are updated as the last step, because the callers read the enabled state of the
    // commands directly afterwards.
    const auto reopen = [&] {
        fakeUi.messages.clear();
        fakeUi.fileAnswers.push_back(qs(project));
        trigger(f, "OpenProject");
        f.UpdateMenus();
    };
    // At once: the project's own graphs, and nothing to say.
    reopen();
    EXPECT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();
    trigger(f, "NMSScreePlot");
    trigger(f, "ClusterDendrogram");
    ASSERT_EQ(firstStress.size(), 2u);
    // The same file is read a second time, so the two values must be equal to the last bit and no
    // tolerance is needed.
    EXPECT_EQ(firstStress[1], firstStress[0]);
    ASSERT_EQ(dendrograms.size(), 1);

    // Both analyses of another table (the scree window made above stays
    // with the main window), then the project again.
    fakeUi.fileAnswers.push_back(qs(writeMatrix(userFiles() / "Other.qel", 9, 4)));
    trigger(f, "OpenMain");
    settle();
    analyse();
    trigger(f, "NMSScreePlot");
    ASSERT_EQ(firstStress.size(), 3u);
    // The new run must really have replaced the stress file. If both tables gave the same stress,
    // the refusal checked at the end would prove nothing.
    EXPECT_NE(firstStress[2], firstStress[0]);
    // Drawn over another main matrix, the tree says it is not of that one.
    open(f, "OpenMain", "Community.qel");
    trigger(f, "ClusterDendrogram");
    ASSERT_EQ(dendrograms.size(), 2);
    EXPECT_FALSE(dendrograms[0].contains(QStringLiteral("not the rows"))) << dendrograms[0].toStdString();
    // The 9 comes from the nine rows of Other.qel, the table the tree was made from, while the
    // name at the end is that of the matrix open now.
    EXPECT_TRUE(dendrograms[1].endsWith(
        QStringLiteral(" (9 items: not the rows or columns of the main matrix Community.qel)")))
        << dendrograms[1].toStdString();
    reopen();
    EXPECT_FALSE(f.action(QStringLiteral("NMSScreePlot"))->isEnabled());
    EXPECT_FALSE(f.action(QStringLiteral("ClusterDendrogram"))->isEnabled());
    const QString told = fakeUi.lastMessage();
    EXPECT_TRUE(told.contains(QStringLiteral("NMS Scree Plot")) &&
                told.contains(QStringLiteral("Cluster Dendrogram")))
        << told.toStdString();
    // The counts have not moved since before the project was reopened, so opening it showed
    // neither graph on its own.
    EXPECT_EQ(firstStress.size(), 3u);
    EXPECT_EQ(dendrograms.size(), 2);
}

// NMS run again on the project's own matrix (another seed) after the
// project was saved: reopened, the project does not show the newer scree
// plot as the one it saved, and the message says the graph was rewritten
// without claiming the later run was of other data.
TEST_F(PlotFilesFromMainWindow, AGraphRewrittenByALaterRunOfTheSameDataIsNotCalledOtherData) {
    TMainForm& f = start();
    open(f, "OpenMain", "Community.qel");
    quickNmsWithSeed("4321");
    // No graph window is expected in this test, so discarding changes and accepting everything
    // else is enough.
    modalAnswer = [&](QDialog& d) {
        if (auto* modified = qobject_cast<TModifiedForm*>(&d)) {
            ControlOf<QPushButton>(*modified, "DiscardButton")->click();
            return d.result();
        }
        d.accept();
        return d.result();
    };
    trigger(f, "NMS");
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    const fs::path project = userFiles() / "Community study.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    // The matrix stays the same and the seed changes. The stress file is thus rewritten after the
    // project was saved, although the data behind it are still the project's.
    quickNmsWithSeed("1234");
    trigger(f, "NMS");
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();

    // Messages from the two runs and the save are dropped, so that the last one can be attributed
    // to opening the project.
    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(qs(project));
    trigger(f, "OpenProject");
    f.UpdateMenus();
    // With the file rewritten, the command has to be off even though a readable stress file is in
    // the work folder.
    EXPECT_FALSE(f.action(QStringLiteral("NMSScreePlot"))->isEnabled());
    const QString told = fakeUi.lastMessage();
    EXPECT_TRUE(told.contains(QStringLiteral("NMS Scree Plot"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("other data"))) << told.toStdString();
}

TEST_F(PlotFilesFromMainWindow, StressFilesOpenedFromTheFileMenu) {
    TMainForm& f = start();
    // Nine dimensionalities, CR LF lines.
    std::string nine = "Stress\r\nReal\r\nNine axes\r\n   9\r\n";
    // The values fall with each dimension, and the largest, 45, is the one that decides the top of
    // the stress axis.
    const char* stresses[9] = {"45.000", "30.000", "21.000", "15.500", "12.000",
                               "10.000", "9.000",  "8.500",  "8.000"};
    for (const char* s : stresses)
        nine += stressRow(s) + "\r\n";
    const fs::path good = writeFile("nine.str", nine);
    const fs::path bad = writeFile("bad.str", "Stress\nReal\nT\n   3\n" + stressRow("30.000") + "\n" +
                                                  stressRow("20.000") + "\n   x.000\n");
    tavrel::app::Session::current().stressOptions().RealDataLinesPlot =
        false; // symbols only: one per dimensionality
    // The two files are opened one after the other through one callback, and this counter tells it
    // which is showing: 1 for nine.str, 2 for bad.str.
    int shown = 0;
    bool prefsShown = false;
    modalAnswer = [&](QDialog& d) {
        // This branch is entered from within the window's branch below, when that one triggers
        // Preferences.
        if (auto* prefs = dynamic_cast<graphs::TStressOptionsForm*>(&d)) {
            prefsShown = true;
            prefs->show();
            EXPECT_FALSE(ControlOf<QCheckBox>(*prefs, "Randomized Lines Plot")->isEnabled());
            // The field starts at the axis maximum of the drawing, 45 rounded up to 50, and not at
            // the largest stress itself.
            EXPECT_EQ(ControlOf<QLineEdit>(*prefs, "StressEdit")->text(), QStringLiteral("50.00000000"));
            ControlOf<QCheckBox>(*prefs, "Real Data Symbols Plot")->setChecked(false);
            // The form checks its fields in accept() and stays open when it refuses them, so its
            // visibility afterwards tells a refusal from a success.
            prefs->accept();
            EXPECT_TRUE(prefs->isVisible());
            EXPECT_EQ(fakeUi.lastMessage(),
                      QStringLiteral("Nothing to plot. Please check one of the Curves To Plot."));
            ControlOf<QCheckBox>(*prefs, "Real Data Symbols Plot")->setChecked(true);
            // Below the largest real stress is refused.
            ControlOf<QLineEdit>(*prefs, "StressEdit")->setText(QStringLiteral("40"));
            prefs->accept();
            EXPECT_TRUE(prefs->isVisible());
            // All Fonts, font and style only: OK stores Courier bold in
            // every font and keeps each one's size.
            const graphs::FontsOf<graphs::TStressOptions> fontsBefore =
                tavrel::app::Session::current().stressFonts();
            bool partsShown = false;
            // The click on All Fonts does not return until the parts form is closed. A timer of
            // zero, set beforehand, fires inside that form's event loop, finds the form among the
            // top-level widgets and accepts it.
            QTimer::singleShot(0, [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* parts = qobject_cast<graphs::TAllFontsForm*>(top);
                        parts && parts->isVisible()) {
                        partsShown = true;
                        parts->accept();
                    }
            });
            // The size of 30 is there to be ignored: the size part is left unticked, so a font
            // that came back with 30 would fail the comparison with its earlier size.
            QFont courier(QStringLiteral("Courier"), 30);
            courier.setBold(true);
            fakeUi.fontAnswers.push_back(courier);
            ControlOf<QPushButton>(*prefs, "AllFontsButton")->click();
            EXPECT_TRUE(partsShown);
            // 100 lies above the largest real stress, 45, so this time the form takes it and
            // closes.
            ControlOf<QLineEdit>(*prefs, "StressEdit")->setText(QStringLiteral("100"));
            prefs->accept();
            EXPECT_FALSE(prefs->isVisible());
            for (std::size_t i = 0; i < fontsBefore.size(); ++i) {
                const graphs::TGraphFont& f = tavrel::app::Session::current().stressFonts()[i];
                EXPECT_EQ(QString::fromStdString(f.name), QStringLiteral("Courier")) << i;
                EXPECT_EQ(f.size, fontsBefore[i].size) << i;
                // The lowest bit of the style is the one that bold sets.
                EXPECT_EQ(f.style & 1, 1) << i;
            }
            // TearDown restores the options and does not name the fonts, so these are put back
            // here.
            tavrel::app::Session::current().stressFonts() = fontsBefore;
            return prefs->result();
        }
        auto* w = dynamic_cast<graphs::TStressGraphForm*>(&d);
        if (!w) {
            d.accept();
            return d.result();
        }
        ++shown;
        w->resize(640, 480);
        w->show();
        settle();
        if (shown == 1) {
            EXPECT_TRUE(w->Loaded());
            EXPECT_EQ(w->Data().DimensionCount, 9);
            EXPECT_EQ(w->Data().Records.size(), 9u);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("NMS Scree Plot - nine.str"));
            (void)pixelsOf(*w, 0);
            // The drawing just made at 640 x 480 is what fills this layout; its pixel count is not
            // needed.
            const auto& l = w->LastLayout();
            // Nine positions across the frame; the axis rounded 45 to 50 by
            // 5 at the first layout, and 50 by 10 from then on.
            EXPECT_EQ(l.TickInterval, 10);
            // A top of 50 in steps of 10 gives five intervals.
            EXPECT_EQ(l.IntervalCount, 5);
            EXPECT_FLOAT_EQ(w->ScaleMaximum(), 50);
            // Nine positions have eight steps between the first and the last. One pixel is allowed
            // because each position is rounded to a whole pixel.
            EXPECT_NEAR(l.x(8) - l.x(0), 8 * l.XStep, 1);
            EXPECT_GT(l.x(8), l.x(7));
            // Each of the nine real-data symbols (factory colour index 2).
            EXPECT_GT(pixelsOf(*w, graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), 2, 0)),
                      9 * 4);
            // Every command is built (the window has no tool bar).
            graphtest::expectEveryCommandBuilt(*w, "scree plot", false);
            // Resizing shows the graph's size on the screen and in pictures.
            w->resize(660, 500);
            settle();
            EXPECT_TRUE(w->ResizingPanel()->isVisible());
            const QSize g = w->GraphSize();
            // The label gives a size 12 pixels larger than the graph in both directions: a graph
            // of 600 x 400 reads "612 x 412 pixels".
            EXPECT_EQ(w->ResizingPanel()->findChild<QLabel*>(QStringLiteral("ResizingLabel2"))->text(),
                      QStringLiteral("%1 x %2 pixels").arg(g.width() + 12).arg(g.height() + 12));
            // The legend is dragged by the mouse and keeps its new place.
            QWidget* box = w->findChild<QWidget*>(QStringLiteral("StressPaintBox"));
            // repaint() draws at once, so the legend has its place before its bounds are read;
            // update() would only queue the drawing.
            box->repaint();
            const QRect before = w->LegendBox().bounds();
            EXPECT_TRUE(w->LegendBox().Visible);
            const QPointF from = QPointF(before.center()), to = from + QPointF(-40, 30);
            // The events are built as Qt sends them: the press names the left button and holds it,
            // the move names none but still holds it, and the release names it and holds none. A
            // move without the held button would not count as dragging.
            QMouseEvent press(QEvent::MouseButtonPress, from, box->mapToGlobal(from), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QMouseEvent move(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, to, box->mapToGlobal(to), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers at once, so the three are handled in this order and the result
            // can be read on the next line.
            QApplication::sendEvent(box, &press);
            QApplication::sendEvent(box, &move);
            QApplication::sendEvent(box, &release);
            EXPECT_TRUE(w->LegendBox().Moved);
            box->repaint();
            // The position is read after another repaint, so it also shows that laying out the
            // graph again does not put the legend back.
            EXPECT_EQ(w->LegendBox().Left, before.left() - 40);
            EXPECT_EQ(w->LegendBox().Top, before.top() + 30);
            // Preferences: a "Real" file disables the randomized curves; no
            // curve left is refused; a top of 100 gives 0 to 100 by 10.
            w->Command(QStringLiteral("Preferences"))->trigger();
            EXPECT_TRUE(prefsShown);
            EXPECT_FALSE(w->LegendBox().Moved); // back in its corner
            (void)pixelsOf(*w, 0);
            EXPECT_FLOAT_EQ(w->ScaleMaximum(), 100);
            // A top of 100 in steps of 10 gives ten intervals.
            EXPECT_EQ(w->LastLayout().TickInterval, 10);
            EXPECT_EQ(w->LastLayout().IntervalCount, 10);
        } else {
            // The second file cannot be read; its window still reaches the callback, but with
            // nothing loaded.
            EXPECT_FALSE(w->Loaded());
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    fakeUi.fileAnswers.push_back(qs(good));
    trigger(f, "OpenScree");
    EXPECT_EQ(shown, 1);
    // A stress file opened from the File menu enables the scree plot command too, although no NMS
    // run was made.
    f.UpdateMenus();
    EXPECT_TRUE(f.action(QStringLiteral("NMSScreePlot"))->isEnabled());
    fakeUi.fileAnswers.push_back(qs(bad));
    trigger(f, "OpenScree");
    EXPECT_EQ(shown, 2);
    // The message begins with the file's folder, which differs from run to run, so only its end is
    // compared.
    EXPECT_TRUE(fakeUi.lastMessage().endsWith(QStringLiteral("bad.str invalid stress file. Error in line 7")))
        << fakeUi.lastMessage().toStdString();
    stop();
}

TEST_F(PlotFilesFromMainWindow, DistributionsOfAnEnvironmentVariableShowTheirCurves) {
    TMainForm& f = start();
    open(f, "OpenMain", "Community.qel");
    open(f, "OpenSecond", "Environment.qel");
    // The second matrix has to be open before the run, since the variable named next is one of its
    // columns.
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).fileName.empty());
    // The variable is chosen in the options beforehand, which lets the callback accept the set-up
    // dialog as it stands.
    tavrel::app::Session::current().options().DistributionsOptions.DistributionVariable = "Elevation";
    bool shown = false;
    modalAnswer = [&](QDialog& d) {
        if (auto* modified = qobject_cast<TModifiedForm*>(&d)) {
            ControlOf<QPushButton>(*modified, "DiscardButton")->click();
            return d.result();
        }
        auto* w = dynamic_cast<graphs::TDistributionsPlotForm*>(&d);
        if (!w) {
            d.accept(); // the set-up and title dialogs go ahead
            return d.result();
        }
        shown = true;
        w->resize(700, 520);
        w->show();
        settle();
        EXPECT_TRUE(w->Plot().Loaded) << fakeUi.lastMessage().toStdString();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Distributions Plot - Distrib.gr"));
        // The library writes several curves of one variable, and the list offers one entry for
        // each. Item 1 is selected further on, so there have to be enough of them.
        EXPECT_GE(w->YAxisComboBox()->count(), 3);
        EXPECT_EQ(w->YAxisComboBox()->itemText(0), QStringLiteral("Kernel 1"));
        EXPECT_EQ(w->Plot().PlotMode, 1); // the library asks for the overlaid curves
        EXPECT_GE(w->Plot().SelectedDistributions.size(), 3u);
        // An empty reason means that the layout found something to plot.
        EXPECT_TRUE(w->LastLayout().nothingReason.isEmpty());
        // The first curve in the first category colour of the legend.
        EXPECT_GT(pixelsOf(*w, graphs::colorOfIndex(
                                   tavrel::app::Session::current().colorTables(),
                                   tavrel::app::Session::current().graphOptions().LegendColorOrder[0], 0)),
                  40);
        // Single mode, then the next distribution.
        w->Command(QStringLiteral("PlotSingle"))->trigger();
        // PlotMode is 1 while the curves lie over each other, 0 for a single one, and 2 in the
        // tests further on that overlay several files.
        EXPECT_EQ(w->Plot().PlotMode, 0);
        w->Command(QStringLiteral("Next"))->trigger();
        // Next moves from the first entry, index 0, to the second, and the drawing then uses the
        // single curve's own colour instead of the legend's.
        EXPECT_EQ(w->YAxisComboBox()->currentIndex(), 1);
        EXPECT_GT(pixelsOf(*w, graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), 4, 0)),
                  40);
        // The swap button turns the axes over and back again, the Axes
        // menu sets it either way, and the value labels follow.
        graphtest::expectEveryCommandBuilt(*w, "distributions");
        auto* swap = w->findChild<QToolButton*>(QStringLiteral("SwapAxisSpeedButton"));
        auto* xLabel = w->findChild<QLabel*>(QStringLiteral("XScatterLabel"));
        auto* yLabel = w->findChild<QLabel*>(QStringLiteral("YScatterLabel"));
        // The callback returns a value, so it cannot ASSERT. The failure is recorded here and the
        // condition below keeps a null pointer from being used.
        EXPECT_TRUE(swap && xLabel && yLabel);
        if (swap && xLabel && yLabel) {
            const QString variable = QString::fromStdString(w->Plot().Header.XVariableName);
            EXPECT_EQ(xLabel->text(), QStringLiteral("X: ") + variable);
            EXPECT_EQ(yLabel->text(), QStringLiteral("Y:"));
            // A click on the button turns the axes over each time, while each menu command sets
            // one fixed arrangement. The four steps end with the axes not swapped, as they began.
            const struct {
                std::function<void()> act;
                bool swapped;
            } steps[] = {
                {[swap] { swap->click(); }, true},
                {[swap] { swap->click(); }, false},
                {[w] { w->Command(QStringLiteral("YvsX"))->trigger(); }, true},
                {[w] { w->Command(QStringLiteral("XvsY"))->trigger(); }, false},
            };
            for (const auto& step : steps) {
                step.act();
                // XAxisSlot tells which value lies across: 0 for the variable and 1 for the height
                // of the curve. The first label stays with the variable, so its letter changes
                // from X to Y when the axes are swapped.
                EXPECT_EQ(w->Plot().XAxisSlot, step.swapped ? 1 : 0);
                EXPECT_EQ(swap->isChecked(), step.swapped);
                EXPECT_EQ(xLabel->text(),
                          (step.swapped ? QStringLiteral("Y: ") : QStringLiteral("X: ")) + variable);
                EXPECT_EQ(yLabel->text(), step.swapped ? QStringLiteral("X:") : QStringLiteral("Y:"));
            }
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger(f, "DistributionsSecond");
    // Checked before the flag, so that a failed run shows the program's message and not just that
    // no window opened.
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fs::exists(work() / "Distrib.gr"));
    EXPECT_TRUE(shown);
    stop();
}

// A distributions file written by freqcurves7's own writer.
fs::path libraryFile(const fs::path& p, const std::vector<std::vector<float>>& rows,
                     const char* curve = "Kernel 1", bool discrete = false) {
    // The writer is used in a fixed order: open, lead, header, rows, close. The header states the
    // number of rows, so they must all be known before it is written. Each row is an x and one
    // curve value, and needs both because the address of its second element is passed on. Failures
    // are recorded with EXPECT, as the function has to return a path.
    freqcurves::DistribFileWriter w;
    EXPECT_TRUE(w.open(p.string()));
    EXPECT_TRUE(w.writeLead());
    EXPECT_TRUE(
        w.writeHeader("Hand-worked", static_cast<std::int32_t>(rows.size()), discrete, {"Elevation", curve}));
    // Rows are numbered from 1 because the counter is raised before it is used. That number comes
    // back later as the point's "Sequence".
    int n = 0;
    for (const auto& r : rows)
        EXPECT_TRUE(w.writeRow(++n, r[0], &r[1], 1));
    EXPECT_TRUE(w.close());
    return p;
}

TEST_F(PlotFilesFromMainWindow, DistributionsFilesOpenedFromTheFileMenu) {
    TMainForm& f = start();
    // Marks a missing value. Of the three rows in one.gr, two lack either x or y, which leaves the
    // single point (1, 2), too few to plot.
    const float M = -99.9999f;
    const fs::path onePoint = libraryFile(userFiles() / "one.gr", {{1, 2}, {M, 3}, {3, M}});
    // Hand-worked means: x (1 + 2 + 3 + 6) / 4 = 3, y (2 + 4 + 4 + 10) / 4 = 5.
    const fs::path four = libraryFile(userFiles() / "four.gr", {{1, 2}, {2, 4}, {3, 4}, {6, 10}});
    // Ten characters replace ten zero bytes, so the length stays 200. The file is readable and
    // long enough for its version to be looked at, but that version is not one the window takes.
    std::string badBytes(200, '\0');
    badBytes.replace(0, 10, "Graphs v.9");
    badBytes[36] = 4;
    const fs::path bad = writeFile("bad.gr", badBytes);
    tavrel::app::Session::current().distributionsPlotOptions().FrameType = 2; // "Centered XY"
    // The files are opened in the order one.gr, four.gr, bad.gr, and the counter selects the
    // checks that belong to each.
    int shown = 0;
    bool prefsShown = false, labelDialogShown = false;
    modalAnswer = [&](QDialog& d) {
        if (auto* labels = dynamic_cast<graphs::TPtLabelForm*>(&d)) {
            labelDialogShown = true;
            EXPECT_EQ(ControlOf<QLabel>(*labels, "StandsLabel")->text(), QStringLiteral("Sequence"));
            // Four rows in the file give four entries to choose from.
            EXPECT_EQ(ControlOf<QListWidget>(*labels, "StandsListBox")->count(), 4);
            EXPECT_TRUE(ControlOf<QListWidget>(*labels, "StandsListBox")
                            ->item(3)
                            ->isSelected()); // switched on before
            // Moves the selection from the last point to the first. After OK the window must
            // therefore have switched one label off and the other on.
            ControlOf<QListWidget>(*labels, "StandsListBox")->clearSelection();
            ControlOf<QListWidget>(*labels, "StandsListBox")->item(0)->setSelected(true);
            labels->accept();
            return d.result();
        }
        if (auto* prefs = dynamic_cast<graphs::TDistributionsOptionsForm*>(&d)) {
            prefsShown = true;
            prefs->show();
            // The library's files open in the multiple mode: the group
            // controls are there to set.
            EXPECT_TRUE(ControlOf<QCheckBox>(*prefs, "Color Code")->isEnabled());
            // Points and lines are both taken away, so no curve remains to be drawn and the form
            // must stay open with a message.
            ControlOf<QCheckBox>(*prefs, "Distributions Points")->setChecked(false);
            ControlOf<QCheckBox>(*prefs, "Distributions Lines")->setChecked(false);
            prefs->accept();
            EXPECT_TRUE(prefs->isVisible());
            EXPECT_EQ(
                fakeUi.lastMessage(),
                QStringLiteral(
                    "Nothing to plot. Please check Plot Points and/or Label Points and/or Plot Lines."));
            ControlOf<QCheckBox>(*prefs, "Distributions Points")->setChecked(true);
            // All Fonts with every part ticked: Apply puts Courier 30 bold
            // in all the fonts.
            bool partsShown = false;
            // As in the scree plot's test, the parts form is closed by a timer that fires while
            // the click on All Fonts is still waiting for it.
            QTimer::singleShot(0, [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* parts = qobject_cast<graphs::TAllFontsForm*>(top);
                        parts && parts->isVisible()) {
                        partsShown = true;
                        // With the size part ticked as well, the 30 of the chosen font replaces
                        // the size of each font, where the scree plot's test kept the sizes.
                        ControlOf<QCheckBox>(*parts, "SizeCheckBox")->setChecked(true);
                        parts->accept();
                    }
            });
            QFont courier(QStringLiteral("Courier"), 30);
            courier.setBold(true);
            fakeUi.fontAnswers.push_back(courier);
            ControlOf<QPushButton>(*prefs, "AllFontsButton")->click();
            EXPECT_TRUE(partsShown);
            // Apply stores the settings in the session while the form stays open, so they can be
            // read from the session straight away.
            ControlOf<QPushButton>(*prefs, "ApplyButton")->click();
            EXPECT_FALSE(tavrel::app::Session::current().distributionsPlotOptions().DistributionsLines);
            for (const graphs::TGraphFont& f : tavrel::app::Session::current().distributionsPlotFonts()) {
                EXPECT_EQ(QString::fromStdString(f.name), QStringLiteral("Courier"));
                EXPECT_EQ(f.size, 30);
                EXPECT_EQ(f.style & 1, 1);
            }
            // Cancel comes after Apply on purpose: what Apply stored has to be taken back, which
            // the window's branch checks once the form has closed.
            prefs->reject();
            return prefs->result();
        }
        auto* w = dynamic_cast<graphs::TDistributionsPlotForm*>(&d);
        if (!w) {
            d.accept();
            return d.result();
        }
        ++shown;
        w->resize(700, 520);
        w->show();
        settle();
        if (shown == 1) {
            // The file itself is valid, so the window opens and both the message and the layout
            // give the reason why nothing is drawn.
            EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Nothing to plot. Too many missing values."));
            EXPECT_EQ(w->LastLayout().nothingReason, QStringLiteral("Too many missing values."));
        } else if (shown == 2) {
            EXPECT_TRUE(w->LastLayout().nothingReason.isEmpty());
            // Only the complete points enter the means, and four.gr has no missing value, so each
            // mean is taken over all four rows.
            EXPECT_FLOAT_EQ(w->Plot().MeanValue[0], 3.0f);
            EXPECT_FLOAT_EQ(w->Plot().MeanValue[1], 5.0f);
            const auto& l = w->LastLayout();
            // With this frame type the axes cross at the means, so the centre is the pixel of (3,
            // 5). The two checks that follow place it between the smallest and the largest x.
            EXPECT_EQ(l.centreX, l.x(3.0));
            EXPECT_EQ(l.centreY, l.y(5.0));
            EXPECT_GT(l.centreX, l.x(1.0));
            EXPECT_LT(l.centreX, l.x(6.0));
            // The vertical axis line runs through the crossing.
            QImage img(w->GraphSize(), QImage::Format_RGB32);
            // The image has the size of the graph on the screen, so the coordinates of the layout
            // hold for its pixels too.
            QPainter p(&img);
            w->PaintAndDraw(p, img.size(), false);
            p.end();
            // Sampled a third of the plot's height above its bottom edge.
            EXPECT_EQ(img.pixelColor(l.centreX, l.plotBottom - l.plotHeight / 3), QColor(Qt::black));
            // A left press on the point (6, 10) tells its row and values; a
            // right press switches its label on.
            QWidget* box = w->findChild<QWidget*>(QStringLiteral("DistributionsPlotPaintBox"));
            const QPointF at(l.x(6.0), l.y(10.0));
            // The two presses fall on the same spot, and the position comes from the layout, so it
            // follows the size of the window.
            for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
                QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), button, button,
                                  Qt::NoModifier);
                QApplication::sendEvent(box, &press);
            }
            // The point is the fourth row of the file, so the hint gives sequence 4 and its values
            // 6 and 10.
            EXPECT_EQ(w->LastHint(), QStringLiteral("Sequence 4\n6, 10"));
            // There is one flag per point; the size is tested again before an element is read,
            // since a failed EXPECT does not stop the callback.
            EXPECT_EQ(w->Plot().LabelShown.size(), w->Plot().Points.size());
            if (w->Plot().LabelShown.size() == 4) {
                EXPECT_TRUE(w->Plot().LabelShown[3]);
            }
            // A right press on empty space offers every point's label.
            const QPointF empty(2, 2);
            QMouseEvent right(QEvent::MouseButtonPress, empty, box->mapToGlobal(empty), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            // The label dialog is handled by this same callback before sendEvent returns, so the
            // outcome can be checked on the next lines.
            QApplication::sendEvent(box, &right);
            EXPECT_TRUE(labelDialogShown);
            if (w->Plot().LabelShown.size() == 4) {
                EXPECT_TRUE(w->Plot().LabelShown[0]);
                EXPECT_FALSE(w->Plot().LabelShown[3]);
            }
            // Preferences: nothing left to plot is refused; Apply then
            // Cancel puts the options back as they were.
            w->Command(QStringLiteral("Preferences"))->trigger();
            // The form unticked the lines, applied that and was then cancelled, so the lines have
            // to be on again and the frame type has to be as it was.
            EXPECT_TRUE(prefsShown);
            EXPECT_EQ(tavrel::app::Session::current().distributionsPlotOptions().FrameType, 2);
            EXPECT_TRUE(tavrel::app::Session::current().distributionsPlotOptions().DistributionsLines);
        } else {
            EXPECT_FALSE(w->Plot().Loaded);
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    // One trigger per file: the window of each has closed before the next opens, which keeps the
    // counter in step with the list.
    for (const fs::path& p : {onePoint, four, bad}) {
        fakeUi.fileAnswers.push_back(qs(p));
        trigger(f, "OpenDistributions");
    }
    EXPECT_EQ(shown, 3);
    // bad.gr is opened last, so its refusal is the last message.
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("bad.gr is not a supported graph file."));
    stop();
}

// Options > Preferences of the distributions plot: the symbol, its colour,
// the line weights and the line colour come from the pop-up pickers, the
// group box has "Symbols and Colors", and one-colour shading with colour
// coding asks once per showing whether to make one shade per series.
TEST_F(PlotFilesFromMainWindow, DistributionsPreferencesPickAndAskAboutShades) {
    TMainForm& f = start();
    const fs::path four = libraryFile(userFiles() / "four.gr", {{1, 2}, {2, 4}, {3, 4}, {6, 10}});
    // The record defaults give the pickers known starting values, such as the symbol 225 checked
    // when the form opens.
    tavrel::app::Session::current().distributionsPlotOptions() =
        graphs::recordDefaults<graphs::TDistributionsPlotOptions>();
    tavrel::app::Session::current().graphOptionExtras().Shades = 8;
    using Form = graphs::TDistributionsOptionsForm;
    std::vector<int> results;
    // Questions are counted by how much the list of messages grows, since each one is recorded
    // there.
    int questions = 0;
    modalAnswer = [&](QDialog& d) {
        if (auto* prefs = dynamic_cast<Form*>(&d)) {
            prefs->show();
            graphs::PreferencePickers& pickers = *ControlOf<graphs::PreferencePickers>(*prefs, "Pickers");
            EXPECT_TRUE(ControlOf<QPushButton>(*prefs, "SymbolsAndColorsButton")->isEnabled());
            EXPECT_EQ(pickers.value(Form::SymbolPicker), 225);
            // A symbol value is made of two numbers as a * 32 + b: here 3 * 32 + 5 = 101. The same
            // sum is expected in the options and in the saved file.
            testsupport::pick(pickers, Form::SymbolPicker, 3 * 32 + 5);
            testsupport::pick(pickers, Form::SymbolColorPicker, 9);
            testsupport::pick(pickers, Form::LinesPicker, 6);
            testsupport::pick(pickers, Form::LineColorPicker, 12);
            // The line colour sample shows colour 12 on the chosen ground.
            EXPECT_EQ(
                pickers.entry(Form::LineColorPicker).sample->pixmap().toImage().pixelColor(3, 3),
                graphs::toQColor(graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), 12, 0)));
            ControlOf<QCheckBox>(*prefs, "Gray Scale")->setChecked(true);
            // The answer is queued before Apply is clicked, because the question comes up during
            // that click.
            fakeUi.buttonAnswers.push_back(platform::No);
            const auto before = fakeUi.messages.size();
            ControlOf<QPushButton>(*prefs, "ApplyButton")->click();
            questions += static_cast<int>(fakeUi.messages.size() - before);
            // Asked once per showing: OK stores without asking again.
            ControlOf<QCheckBox>(*prefs, "Show Legend Frame")->setChecked(false);
            // The legend frame was unticked after Apply, so finding it off in the session later
            // shows that OK stored the settings a second time.
            prefs->accept();
            // One message was already counted, hence the minus 1. Asked once, this adds 1 - 1 = 0
            // and the total stays 1; asked again by OK, it would add 2 - 1 and the total would be
            // 2.
            questions += static_cast<int>(fakeUi.messages.size() - before) - 1;
            results.push_back(prefs->result());
            return prefs->result();
        }
        auto* w = dynamic_cast<graphs::TDistributionsPlotForm*>(&d);
        if (!w) {
            d.accept();
            return d.result();
        }
        w->resize(700, 520);
        w->show();
        settle();
        EXPECT_TRUE(w->Plot().Loaded);
        w->Command(QStringLiteral("Preferences"))->trigger();
        // The picks go to an option file (".op8" added to a bare name) and
        // come back from it.
        fakeUi.fileAnswers.push_back(qs(userFiles() / "picked"));
        // The answer is the bare name "picked", so the extension in the next check was put on by
        // the window.
        w->Command(QStringLiteral("SavePreferencesAs"))->trigger();
        EXPECT_TRUE(fs::exists(userFiles() / "picked.op8"));
        // The symbol is changed between saving and opening, so the 101 found afterwards can only
        // have come from the file.
        tavrel::app::Session::current().distributionsPlotOptions().Symbols = 225;
        fakeUi.fileAnswers.push_back(qs(userFiles() / "picked.op8"));
        w->Command(QStringLiteral("OpenPreferences"))->trigger();
        EXPECT_EQ(tavrel::app::Session::current().distributionsPlotOptions().Symbols, 3 * 32 + 5);
        w->hide();
        return int(QDialog::Rejected);
    };
    fakeUi.fileAnswers.push_back(qs(four));
    trigger(f, "OpenDistributions");
    // Exactly one entry means that the preferences were shown once, and its value that they were
    // closed with OK.
    EXPECT_EQ(results, std::vector<int>{QDialog::Accepted});
    EXPECT_EQ(questions, 1);
    const graphs::TDistributionsPlotOptions& o = tavrel::app::Session::current().distributionsPlotOptions();
    EXPECT_EQ(o.Symbols, 3 * 32 + 5);
    EXPECT_EQ(o.ColorSymbols, 9);
    EXPECT_EQ(o.WeightLines, 6);
    EXPECT_EQ(o.ColorDistributionsLines, 12);
    EXPECT_TRUE(o.GrayScale);
    EXPECT_FALSE(o.ShowLegendFrame);
    // The reference o points at these same options, so the checks have to come before they are
    // reset.
    tavrel::app::Session::current().distributionsPlotOptions() =
        graphs::recordDefaults<graphs::TDistributionsPlotOptions>();
    stop();
}

// Options > Preferences of the NMS scree plot: weights, symbols and colours
// from the pop-up pickers; with a "Real" file the randomized ones are off.
TEST_F(PlotFilesFromMainWindow, ScreePlotPreferencesPickWeightsSymbolsAndColours) {
    TMainForm& f = start();
    const fs::path file = writeFile("three.str", threeAxesStress());
    tavrel::app::Session::current().stressOptions() = graphs::recordDefaults<graphs::TStressOptions>();
    using Form = graphs::TStressOptionsForm;
    // Neither Accepted (1) nor Rejected (0), so preferences that were never shown cannot pass for
    // a result.
    int result = -1;
    modalAnswer = [&](QDialog& d) {
        if (auto* prefs = dynamic_cast<Form*>(&d)) {
            prefs->show();
            graphs::PreferencePickers& pickers = *ControlOf<graphs::PreferencePickers>(*prefs, "Pickers");
            // The file holds real data alone, so the four pickers of the randomized curves have
            // nothing to act on and must be disabled.
            for (int i : {Form::RandomizedLinePicker, Form::RandomizedSymbolPicker,
                          Form::RandomizedLineColorPicker, Form::RandomizedSymbolColorPicker})
                EXPECT_FALSE(pickers.entry(i).button->isEnabled()) << i;
            testsupport::pick(pickers, Form::RealLinePicker, 5);
            // 20 * 32 + 7 = 647, a symbol value too large for one byte, which has to come through
            // the picker and the options whole.
            testsupport::pick(pickers, Form::RealSymbolPicker, 20 * 32 + 7);
            testsupport::pick(pickers, Form::RealSymbolColorPicker, 17);
            testsupport::pick(pickers, Form::RealLineColorPicker, 30);
            prefs->accept();
            result = prefs->result();
            return result;
        }
        auto* w = dynamic_cast<graphs::TStressGraphForm*>(&d);
        if (!w) {
            d.accept();
            return d.result();
        }
        w->resize(640, 480);
        w->show();
        settle();
        EXPECT_TRUE(w->Loaded());
        w->Command(QStringLiteral("Preferences"))->trigger();
        w->hide();
        return int(QDialog::Rejected);
    };
    fakeUi.fileAnswers.push_back(qs(file));
    trigger(f, "OpenScree");
    EXPECT_EQ(result, QDialog::Accepted);
    // Read from the session after the window has closed, so the picks have outlived both the form
    // and the window.
    const graphs::TStressOptions& o = tavrel::app::Session::current().stressOptions();
    EXPECT_EQ(o.WeightRealDataLine, 5);
    EXPECT_EQ(o.RealDataSymbol, 20 * 32 + 7);
    EXPECT_EQ(o.RealDataSymbolColor, 17);
    EXPECT_EQ(o.RealDataLineColor, 30);
    // OK stores the whole record, so a setting whose picker was disabled must keep its value and
    // not be cleared.
    EXPECT_EQ(o.WeightRandomizedLine, graphs::recordDefaults<graphs::TStressOptions>().WeightRandomizedLine);
    tavrel::app::Session::current().stressOptions() = graphs::recordDefaults<graphs::TStressOptions>();
    stop();
}

// File > Save Preferences As of the scree plot and the distributions plot
// to a folder that is a file: the message says why the system refused, and
// no file is left.
TEST_F(PlotFilesFromMainWindow, PreferencesThatCannotBeWrittenSayWhy) {
    TMainForm& f = start();
    const fs::path notAFolder = userFiles() / "full";
    // The plain file stands where the folder of the preferences should be, so both saves fail in
    // the same way.
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    struct Case {
        const char* open;
        fs::path data;
        const char* preferences;
    };
    // The two plots differ in the menu command, the data file and the extension of their
    // preferences. The data files are written while this table is set up.
    const Case cases[] = {
        {"OpenScree", writeFile("three.str", threeAxesStress()), "scree.op6"},
        {"OpenDistributions", libraryFile(userFiles() / "four.gr", {{1, 2}, {2, 4}, {3, 4}, {6, 10}}),
         "distributions.op8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        const fs::path target = notAFolder / c.preferences;
        bool saved = false;
        // Set anew for each case, because the callback refers to this pass's target and flag. Both
        // are still in scope when the trigger below runs it.
        inTheGraphWindow(QSize(640, 480), [&](graphs::GraphWindow& w) {
            // This line runs inside the trigger further down, after the data file's name has been
            // used, so the answer queued here is the one the save dialog gets.
            fakeUi.fileAnswers.push_back(qs(target));
            fakeUi.messages.clear();
            w.action(QStringLiteral("SavePreferencesAs"))->trigger();
            saved = true;
        });
        fakeUi.fileAnswers.push_back(qs(c.data));
        trigger(f, c.open);
        // The steps must have run; otherwise the message compared next would not be the one the
        // save gave.
        ASSERT_TRUE(saved);
        EXPECT_EQ(fakeUi.lastMessage().toStdString(),
                  "Could not write " + target.string() + ":\rNot a directory.");
        EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
    }
    stop();
}

TEST_F(PlotFilesFromMainWindow, DistributionsFromSeveralFilesKeepTheirSeries) {
    TMainForm& f = start();
    // The four files differ in what matters for overlaying. The second has a curve of another
    // name, the third has the first one's curve again, and the fourth is discrete while the others
    // are continuous.
    const fs::path first = libraryFile(userFiles() / "first.gr", {{1, 2}, {2, 4}, {3, 3}});
    const fs::path other = libraryFile(userFiles() / "other.gr", {{1, 5}, {2, 6}}, "Normal");
    const fs::path third = libraryFile(userFiles() / "third.gr", {{1, 7}, {2, 8}});
    const fs::path counts = libraryFile(userFiles() / "counts.gr", {{0, 3}, {1, 5}}, "Observed", true);
    bool filesShown = false, reordered = false;
    modalAnswer = [&](QDialog& d) {
        if (auto* order = dynamic_cast<graphs::TReorderCategoriesForm*>(&d)) {
            reordered = true;
            // Two of the three files have a series to show, so two entries can be put in order.
            // The second is moved above the first.
            EXPECT_EQ(ControlOf<QListWidget>(*order, "SortCategoriesListBox")->count(), 2);
            order->moveEntry(1, 0);
            d.accept();
            return d.result();
        }
        if (auto* specs = dynamic_cast<graphs::TDistributionFileSpecsForm*>(&d)) {
            filesShown = true;
            EXPECT_FALSE(specs->AddFile(qs(userFiles() / "FIRST.GR"))); // the same file in other letters
            EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("FIRST.GR is all ready in the list."));
            // Both types are named in the message so that the user can see which file disagrees.
            // The refused file must not join the list.
            EXPECT_FALSE(specs->AddFile(qs(counts)));
            EXPECT_EQ(fakeUi.lastMessage(),
                      QStringLiteral("first.gr is Continuous Type.\rcounts.gr is Discrete "
                                     "Type.\rTypes must be the same."));
            // After the two refusals the list is first.gr, other.gr, third.gr, which gives them
            // the series numbers 0, 1 and 2.
            EXPECT_TRUE(specs->AddFile(qs(other)));
            EXPECT_TRUE(specs->AddFile(qs(third)));
            d.accept();
            return d.result();
        }
        auto* w = dynamic_cast<graphs::TDistributionsPlotForm*>(&d);
        if (!w) {
            d.accept();
            return d.result();
        }
        w->resize(700, 520);
        w->show();
        settle();
        // The command opens the file list, which this callback fills from its branch above; the
        // files are plotted by the time the trigger returns.
        w->Command(QStringLiteral("PlotFiles"))->trigger();
        EXPECT_EQ(w->Plot().PlotMode, 2);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Distributions Plot - first.gr - other.gr - third.gr"));
        // other.gr has no "Kernel 1": its series is absent from the legend,
        // and third.gr keeps series 2.
        const auto entries = w->LegendEntries();
        // A series number is the file's place in the list and not its place in the legend. The gap
        // at 1 therefore stays, and third.gr keeps its number when a file before it has nothing to
        // show.
        EXPECT_EQ(entries.size(), 2u);
        if (entries.size() == 2) {
            EXPECT_EQ(entries[0], std::make_pair(0, QStringLiteral("first")));
            EXPECT_EQ(entries[1], std::make_pair(2, QStringLiteral("third")));
        }
        // The legend is dragged by the mouse and keeps its new place.
        QWidget* box = w->findChild<QWidget*>(QStringLiteral("DistributionsPlotPaintBox"));
        // The legend gets its place while the graph is drawn, so it is drawn once before its
        // bounds are read.
        box->repaint();
        const QRect before = w->LegendBox()->bounds();
        EXPECT_TRUE(w->LegendBox()->Visible);
        const QPointF from = QPointF(before.center()), to = from + QPointF(-50, 20);
        QMouseEvent press(QEvent::MouseButtonPress, from, box->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, box->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // Press, move and release are handled at once and in this order. The repaint after them
        // lays the graph out again before the place is compared.
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &move);
        QApplication::sendEvent(box, &release);
        box->repaint();
        EXPECT_TRUE(w->LegendBox()->Moved);
        EXPECT_EQ(w->LegendBox()->Left, before.left() - 50);
        EXPECT_EQ(w->LegendBox()->Top, before.top() + 20);
        // Reorder Categories puts third.gr first in the legend.
        w->Command(QStringLiteral("ReorderCategories"))->trigger();
        EXPECT_TRUE(reordered);
        const auto after = w->LegendEntries();
        EXPECT_EQ(after.size(), 2u);
        if (after.size() == 2) {
            // The order of the legend has changed but the numbers have not: the entry now in front
            // is still series 2.
            EXPECT_EQ(after[0].first, 2);
        }
        // Three points of first.gr and two of third.gr make five; other.gr adds none.
        EXPECT_EQ(w->Plot().Points.size(), 5u);
        if (!w->Plot().Points.empty()) {
            // Reordering affects the legend and not the points, so the last one is still the last
            // row of third.gr, (2, 8).
            EXPECT_EQ(w->Plot().Points.back().Series, 2);
            EXPECT_FLOAT_EQ(w->Plot().Points.back().Value[1], 8.0f);
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    fakeUi.fileAnswers.push_back(qs(first));
    trigger(f, "OpenDistributions");
    EXPECT_TRUE(filesShown);
    stop();
}

TEST_F(PlotFilesFromMainWindow, TakingDistribGrOffTheOverlaidFilesAsksToSaveIt) {
    TMainForm& f = start();
    // The file bears the name that the distributions run gives its own output, and the question
    // before removal depends on that name. It lies in the user's folder here, not in the work
    // folder.
    const fs::path work = libraryFile(userFiles() / "Distrib.gr", {{1, 2}, {2, 4}});
    const fs::path other = libraryFile(userFiles() / "other.gr", {{1, 5}, {2, 6}});
    const fs::path copy = userFiles() / "kept.gr";
    bool asked = false;
    modalAnswer = [&](QDialog& d) {
        if (auto* specs = dynamic_cast<graphs::TDistributionFileSpecsForm*>(&d)) {
            EXPECT_TRUE(specs->AddFile(qs(other)));
            // Cleared first, so that the one entry selected for removal is Distrib.gr.
            ControlOf<QListWidget>(*specs, "FileSpecListBox")->clearSelection();
            ControlOf<QListWidget>(*specs, "FileSpecListBox")->item(0)->setSelected(true);
            // Cancel keeps it; Yes saves a copy first, which joins the saved files.
            fakeUi.buttonAnswers.push_back(platform::Cancel);
            specs->RemoveClick();
            // Cancel stops the removal itself and not only the saving, so both files are still
            // listed.
            EXPECT_EQ(specs->Files().size(), 2);
            EXPECT_EQ(fakeUi.lastMessage(),
                      QStringLiteral("Before removing Distrib.gr, do you wish to save that file?"));
            asked = true;
            ControlOf<QListWidget>(*specs, "FileSpecListBox")->item(0)->setSelected(true);
            // Two answers are needed: Yes to the question, then the name for the copy. Both are
            // queued before the click that asks for them.
            fakeUi.buttonAnswers.push_back(platform::Yes);
            fakeUi.fileAnswers.push_back(qs(copy));
            specs->RemoveClick();
            // The original has left the list and the copy has not taken its place there; the copy
            // is found in the history list instead.
            EXPECT_EQ(specs->Files(), QStringList{qs(other)});
            EXPECT_TRUE(specs->FirstFileRemoved());
            EXPECT_TRUE(fs::exists(copy));
            EXPECT_EQ(ControlOf<QListWidget>(*specs, "HistoryListBox")->item(0)->text(),
                      QStringLiteral("kept.gr"));
            d.accept();
            return d.result();
        }
        auto* w = dynamic_cast<graphs::TDistributionsPlotForm*>(&d);
        if (!w) {
            d.accept();
            return d.result();
        }
        w->resize(700, 520);
        w->show();
        settle();
        w->Command(QStringLiteral("PlotFiles"))->trigger();
        // One file remains, and the plot is still in the mode for files.
        EXPECT_EQ(w->Plot().PlotMode, 2);
        EXPECT_EQ(w->Plot().FileName, qs(other)); // the first file remaining is the open one
        w->hide();
        return int(QDialog::Rejected);
    };
    fakeUi.fileAnswers.push_back(qs(work));
    trigger(f, "OpenDistributions");
    EXPECT_TRUE(asked);
    stop();
}

// The titles of the scree plot and the distributions plot are labels the
// user drags: each keeps its new place through a new layout, and pictures
// have its text there and none where it was.
namespace {

void dragOn(QWidget* box, QPoint from, QPoint by) {
    // One helper sends all three kinds of event, with the global position worked out from the
    // local one so that the two agree.
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The drag goes half way first: an offset of (40, -30) passes through (20, -15). The label
    // must end at the full offset from its start, so steps may not add up twice.
    send(QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
}

int inkIn(const QImage& image, QRect r) {
    int n = 0;
    // Cut to the image, because reading a pixel outside it is invalid in Qt. A rectangle wholly
    // outside gives 0.
    r = r.intersected(image.rect());
    // bottom() and right() of a QRect are its last row and column, hence the comparison with <=.
    // Everything but pure white counts as ink, so the graph has to be drawn on a white background.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// Drags each title of `titles` on `box` by its offset and checks its place
// through a new layout and in a saved picture.
void dragTitles(graphs::GraphWindow& w, graphs::PlotTitleLabels& titles, QWidget* box, const fs::path& png,
                const std::vector<std::pair<graphs::PlotTitleLabels::Which, QPoint>>& moves) {
    // The saved picture has a margin around the graph, so a label at (x, y) on the screen lies at
    // (x + margin, y + margin) in the file.
    const int margin = w.Output().Source().margin;
    for (const auto& [which, by] : moves) {
        graphs::TMyLabel& label = titles.Label(which);
        EXPECT_TRUE(label.Visible) << which;
        // A hidden title has no useful bounds to drag, so the failure is recorded and the next
        // title is tried.
        if (!label.Visible)
            continue;
        // A copy of the place before the drag; both the new place and the old one are worked out
        // from it.
        const QRect before = label.bounds();
        dragOn(box, before.center(), by);
        EXPECT_TRUE(label.Moved) << which;
        EXPECT_EQ(label.bounds(), before.translated(by)) << which;
        box->repaint(); // a new layout keeps the dragged place
        EXPECT_EQ(label.bounds(), before.translated(by)) << which;
        // The same file is written again for each title, so the picture read back shows the state
        // after the latest drag.
        ASSERT_TRUE(w.Output().SaveTo(QString::fromStdString(png.string()), graphs::PictureType::Png));
        const QImage image(QString::fromStdString(png.string()));
        EXPECT_GT(inkIn(image, label.bounds().translated(margin, margin)), 0) << which;
        // The old place has to be empty. That holds only if the offset carries the text clear of
        // its old rectangle and no curve, axis or other title crosses it, which a new offset in
        // the callers must respect.
        EXPECT_EQ(inkIn(image, before.translated(margin, margin)), 0) << which;
    }
}

} // namespace

TEST_F(PlotFilesFromMainWindow, TheScreeAndDistributionsPlotTitlesAreDragged) {
    TMainForm& f = start();
    const fs::path str = writeFile("three.str", threeAxesStress());
    const fs::path gr = libraryFile(userFiles() / "four.gr", {{1, 2}, {2, 4}, {3, 4}, {6, 10}});
    tavrel::app::Session::current().stressOptions().StressTitle = true;
    tavrel::app::Session::current().stressOptions().DimensionsAxisTitle = true;
    tavrel::app::Session::current().stressOptions().StressAxisTitle = true;
    // A graph colour of 0 gives the white background that inkIn relies on; on another ground every
    // pixel would count as ink.
    tavrel::app::Session::current().stressOptions().GraphColor = 0;
    tavrel::app::Session::current().distributionsPlotOptions().GraphTitle = true;
    tavrel::app::Session::current().distributionsPlotOptions().AxisTitles = true;
    tavrel::app::Session::current().distributionsPlotOptions().FrameType = 0;
    tavrel::app::Session::current().distributionsPlotOptions().GraphColor = 0;
    const fs::path png = userFiles() / "titles.png";
    int shown = 0;
    modalAnswer = [&](QDialog& d) {
        if (auto* w = dynamic_cast<graphs::TStressGraphForm*>(&d)) {
            ++shown;
            w->resize(640, 480);
            w->show();
            settle();
            EXPECT_TRUE(w->Loaded());
            QWidget* box = w->findChild<QWidget*>(QStringLiteral("StressPaintBox"));
            box->repaint();
            // The title is the third line of the stress file.
            EXPECT_EQ(w->Titles().Label(graphs::PlotTitleLabels::Title).text(), QStringLiteral("Three axes"));
            EXPECT_EQ(w->Titles().Label(graphs::PlotTitleLabels::Up).text(), QStringLiteral("Stress"));
            dragTitles(*w, w->Titles(), box, png,
                       {{graphs::PlotTitleLabels::Title, QPoint(60, 40)},
                        {graphs::PlotTitleLabels::Across, QPoint(-80, -60)},
                        {graphs::PlotTitleLabels::Up, QPoint(60, 0)}});
            // The title edited in place keeps its text through a new layout.
            graphs::TMyLabel& title = w->Titles().Label(graphs::PlotTitleLabels::Title);
            // The title was dragged a moment ago, so the double click goes to where it lies now.
            const QPointF at(title.bounds().center());
            QMouseEvent dbl(QEvent::MouseButtonDblClick, at, box->mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &dbl);
            // The double click opens an edit box over the label, and the drag controller is asked
            // for the one that belongs to this paint box.
            QLineEdit* edit = graphs::LabelDragController::instance().editBox(box);
            EXPECT_NE(edit, nullptr);
            if (edit) {
                edit->setText(QStringLiteral("Scree of the upland plots"));
                // Return ends the editing and hands the text to the label. The repaint afterwards
                // makes a new layout, which might otherwise bring back the title read from the
                // file.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(edit, &enter);
            }
            box->repaint();
            EXPECT_EQ(title.text(), QStringLiteral("Scree of the upland plots"));
            w->hide();
            return int(QDialog::Rejected);
        }
        if (auto* w = dynamic_cast<graphs::TDistributionsPlotForm*>(&d)) {
            ++shown;
            w->resize(700, 520);
            w->show();
            settle();
            EXPECT_TRUE(w->LastLayout().nothingReason.isEmpty());
            QWidget* box = w->findChild<QWidget*>(QStringLiteral("DistributionsPlotPaintBox"));
            box->repaint();
            EXPECT_EQ(w->Titles()->Label(graphs::PlotTitleLabels::Title).text(),
                      QStringLiteral("Hand-worked"));
            dragTitles(*w, *w->Titles(), box, png,
                       {{graphs::PlotTitleLabels::Title, QPoint(-60, 40)},
                        {graphs::PlotTitleLabels::Across, QPoint(80, -60)},
                        {graphs::PlotTitleLabels::Up, QPoint(70, 0)}});
            // A right press on a title opens no label dialog.
            const QPointF at(w->Titles()->Label(graphs::PlotTitleLabels::Title).bounds().center());
            QMouseEvent right(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            // The press lands on a title and not on empty space, so it must not offer the points'
            // labels. If it did, the dialog would come to this callback and be reported by the
            // branch near its end.
            QApplication::sendEvent(box, &right);
            // A right press on the point (3, 4) shows its label above it;
            // dragged, the label keeps its distance from the point through a
            // new layout and is saved where it lies.
            const auto& l = w->LastLayout();
            const QPointF point(l.x(3.0), l.y(4.0));
            QMouseEvent onPoint(QEvent::MouseButtonPress, point, box->mapToGlobal(point), Qt::RightButton,
                                Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(box, &onPoint);
            box->repaint();
            EXPECT_EQ(w->PointLabels().size(), w->Plot().Points.size());
            // Points count from 0, so index 2 is the third row, (3, 4). A list that is too short
            // gives null, which is recorded and then skipped.
            graphs::TMyLabel* label = w->PointLabels().size() > 2 ? w->PointLabels()[2].get() : nullptr;
            EXPECT_NE(label, nullptr);
            if (label) {
                EXPECT_TRUE(label->Visible);
                // The label's text is the point's sequence number, which for this row happens to
                // equal its x.
                EXPECT_EQ(label->text(), QStringLiteral("3"));
                // Before it is dragged the label starts at the point's own x, so the distance of
                // 40 measured later comes from the drag alone.
                EXPECT_EQ(label->Left, l.x(3.0));
                const QRect before = label->bounds();
                dragOn(box, before.center(), QPoint(40, -30));
                // A larger window moves the point to another pixel. A label that kept its absolute
                // place would then fail the check of its distance.
                w->resize(720, 540);
                settle();
                box->repaint();
                const auto& now = w->LastLayout();
                // The point's new x plus the 40 pixels it was dragged; the distance is kept in
                // pixels and is not scaled with the window.
                EXPECT_EQ(label->Left, now.x(3.0) + 40);
                EXPECT_EQ(label->Offsets(1), QPoint(40, -30));
                EXPECT_TRUE(
                    w->Output().SaveTo(QString::fromStdString(png.string()), graphs::PictureType::Png));
                const int margin = w->Output().Source().margin;
                EXPECT_GT(inkIn(QImage(QString::fromStdString(png.string())),
                                label->bounds().translated(margin, margin)),
                          0);
            }
            w->hide();
            return int(QDialog::Rejected);
        }
        if (dynamic_cast<graphs::TPtLabelForm*>(&d))
            ADD_FAILURE() << "a press on a title opened the label dialog";
        d.accept();
        return d.result();
    };
    fakeUi.fileAnswers.push_back(qs(str));
    trigger(f, "OpenScree");
    fakeUi.fileAnswers.push_back(qs(gr));
    trigger(f, "OpenDistributions");
    // Both windows must have been reached, since the checks above are made only inside their
    // branches.
    EXPECT_EQ(shown, 2);
    stop();
}

// Distributions of values far from 1 in size, opened from the File menu
// with every tick labelled ("Label every other tick" off): the texts the
// drawing writes along each axis keep 4 pixels apart and each reads the
// value of the tick it stands at. In a window 520 wide the bottom axis's
// texts ran into each other at 1E-06 ("-0.000008", "-0.000006" ...) and
// came within 4 pixels at 1E-09 ("-8E-09", "-6E-09" ...).
TEST_F(PlotFilesFromMainWindow, TickLabelsOfAnySizeKeepApartAndReadTheirTicks) {
    TMainForm& f = start();
    for (const double scale : {1e-9, 1e-6}) {
        SCOPED_TRACE(scale);
        // The reference leads to the session's own options, so the settings are in force when the
        // file is opened below.
        graphs::TDistributionsPlotOptions& o = tavrel::app::Session::current().distributionsPlotOptions();
        o.TickMarks = true;
        o.TickLabels = true;
        o.LabelEveryOtherTick = false;
        o.FrameType = 1;
        std::vector<std::vector<float>> rows;
        // The x values run from -7.3 to -7.3 + 0.8 * 19 = 7.9 times the scale, and y from about 0
        // to 2 times the scale. The bottom axis thus crosses zero and has labels with a minus
        // sign, which are the wider ones.
        for (int i = 0; i < 20; ++i)
            rows.push_back({static_cast<float>(scale * (-7.3 + 0.8 * i)),
                            static_cast<float>(scale * (1.0 + std::sin(0.7 * i)))});
        const fs::path file = libraryFile(userFiles() / (scale < 1e-7 ? "nano.gr" : "micro.gr"), rows);
        bool shown = false;
        // Filled inside the callback and checked after the window has closed.
        graphtest::AxisLabels x, y;
        inTheGraphWindow(QSize(520, 420), [&](graphs::GraphWindow& g) {
            auto* w = dynamic_cast<graphs::TDistributionsPlotForm*>(&g);
            if (!w)
                return;
            shown = true;
            const QSize size = w->GraphSize();
            // Drawing on this device records the texts and where they were written, so the labels
            // can be read as text and not from pixels.
            graphtest::TextRecordingDevice device(size);
            {
                // The painter lives in a block of its own, so it has finished with the device
                // before the recorded texts are used.
                QPainter p(&device);
                w->PaintAndDraw(p, size, false);
            }
            // Laid out at the size just drawn, so the ticks worked out from it are those the texts
            // were written for.
            const auto l = w->LayOut(size);
            std::vector<graphtest::Tick> across, up;
            // Both ends carry a tick, hence <= and one more tick than intervals. Tick k stands at
            // its share of the axis length, rounded to a pixel: on an axis 400 pixels long with 4
            // intervals they lie 0, 100, 200, 300 and 400 from the left.
            for (int k = 0; k <= l.xTickCount; ++k)
                across.push_back(
                    {l.plotLeft + std::nearbyint(k * (l.xMax - l.xMin) * l.xScale / l.xTickCount),
                     l.xMin + k * static_cast<double>(l.xInterval)});
            // Pixels count downward while values grow upward, so the distance is subtracted from
            // the bottom of the plot.
            for (int k = 0; k <= l.yTickCount; ++k)
                up.push_back({l.plotBottom - std::nearbyint(k * (l.yMax - l.yMin) * l.yScale / l.yTickCount),
                              l.yMin + k * static_cast<double>(l.yInterval)});
            // Texts whose centre lies more than 4 pixels below the plot are taken for the bottom
            // axis, and those as far to its left for the vertical one.
            x = graphtest::readAxis(
                device.texts(), [&](const QRectF& r) { return r.center().y() > l.plotBottom + 4; }, true,
                across);
            y = graphtest::readAxis(
                device.texts(), [&](const QRectF& r) { return r.center().x() < l.plotLeft - 4; }, false, up);
        });
        fakeUi.fileAnswers.push_back(qs(file));
        trigger(f, "OpenDistributions");
        ASSERT_TRUE(shown) << fakeUi.lastMessage().toStdString();
        for (const graphtest::AxisLabels* a : {&x, &y}) {
            SCOPED_TRACE(a == &x ? "across" : "up");
            std::string texts;
            for (const std::string& t : a->texts)
                texts += t + " ";
            // An axis with no labels would pass the two checks below, so at least three are asked
            // for.
            EXPECT_GE(a->texts.size(), 3u) << texts;
            EXPECT_EQ(a->touching, 0) << texts;
            EXPECT_EQ(a->misread, 0) << texts;
        }
    }
    stop();
}

} // namespace

// The distributions of a variable that runs from 0 to 8 (and from 0 to
// 8E-06): the Range dialog shows the data's own ends, and the axis ends on
// the last tick at the maximum rather than a whole interval past it. The
// grid of the curves was a sum of single steps whose last point was
// 7.999995, and 8.000004E-06 pushed the axis on to 0.000010.
TEST_F(PlotFilesFromMainWindow, DistributionsRangeDialogShowsTheDataItsVariableSpans) {
    TMainForm& f = start();
    struct Case {
        double scale;
        const char *minimum, *maximum;
    };
    // The variable has the same nine values in both cases, once as they are and once in
    // millionths, and the texts are those the Range dialog must show for its ends.
    for (const Case c : {Case{1.0, "0", "8"}, Case{1e-6, "0", "8E-06"}}) {
        SCOPED_TRACE(c.scale);
        app::QelMemoryMatrix m(9, 2);
        m.rowEntity = "Plot";
        m.columnEntity = "Variable";
        m.columnNames[0] = "Depth";
        m.columnNames[1] = "Cover";
        for (int r = 0; r < 9; ++r) {
            m.rowNames[r] = "R" + std::to_string(r + 1);
            // 5 and 9 have no common factor, so the remainders take each value from 0 to 8 once:
            // 0, 5, 1, 6, 2, 7, 3, 8, 4. The smallest stands in the first row and the largest in
            // the eighth, so neither end depends on the last row.
            m.at(r, 0).setNumber(c.scale * ((r * 5) % 9)); // 0..8 in another order
            m.at(r, 1).setNumber(r + 1);
        }
        QuietProgress progress;
        ASSERT_TRUE(app::QelMatrixWriter::write(userFiles() / "Depths.qel", m, progress).ok());
        open(f, "OpenMain", "Depths.qel");
        // Set after the matrix is open and before the run, whose set-up dialog is accepted as it
        // stands.
        tavrel::app::Session::current().options().DistributionsOptions.DistributionVariable = "Depth";
        QString shownMinimum, shownMaximum;
        double axisMaximum = 0;
        bool shown = false;
        modalAnswer = [&](QDialog& d) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&d)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return d.result();
            }
            // This dialog is opened from the window's branch below. The texts are copied out here
            // because the comparison is made after it has gone.
            if (auto* range = dynamic_cast<graphs::AxisRangeDialog*>(&d)) {
                auto* grid = ControlOf<QTableWidget>(*range, "RangeStringGrid");
                shownMinimum = grid->item(0, 1)->text();
                shownMaximum = grid->item(0, 2)->text();
                // Cancelled, so that looking at the range does not change it.
                d.reject();
                return int(QDialog::Rejected);
            }
            auto* w = dynamic_cast<graphs::TDistributionsPlotForm*>(&d);
            if (!w) {
                d.accept();
                return d.result();
            }
            shown = true;
            w->resize(700, 520);
            w->show();
            settle();
            w->Command(QStringLiteral("PlotSingle"))->trigger();
            settle();
            // The axis is read before the Range dialog opens, so it is the one the window chose by
            // itself.
            axisMaximum = w->LastLayout().xMax;
            w->Command(QStringLiteral("DefineGraphRange"))->trigger();
            w->hide();
            return int(QDialog::Rejected);
        };
        trigger(f, "DistributionsMain");
        ASSERT_TRUE(shown) << fakeUi.lastMessage().toStdString();
        EXPECT_EQ(shownMinimum.toStdString(), c.minimum);
        EXPECT_EQ(shownMaximum.toStdString(), c.maximum);
        // The tolerance is a millionth of the scale. An end of 7.999995 misses 8 by five
        // millionths and would fail, and so would an axis that went on to the next interval.
        EXPECT_NEAR(axisMaximum, 8 * c.scale, 1e-6 * c.scale);
    }
    stop();
}
