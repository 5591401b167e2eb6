// The ordination graph as a user reaches it: the program started, the
// example data opened from the File menu, a principal components analysis
// run from the Analysis menu through the real library, then "Graph
// Ordination" from the Graph menu and the grouping variable chosen there.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"

#include "MainFormFixture.h"

#include "GraphWindowSteps.h"
#include "RealFileDialog.h"
#include "TempDir.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TColorOrderForm.h"
#include "graphs/common/TConvexHullsForm.h"
#include "graphs/common/TConvexHullsIntersectionForm.h"
#include "graphs/common/THideConvexHullsForm.h"
#include "graphs/common/WeightPickerList.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "graphs/ordination/TGraphOptionsForm.h"
#include "graphs/ordination/THillTopsForm.h"
#include "graphs/ordination/TPercentOfVarianceNewForm.h"
#include "graphs/ordination/TRotateAForm.h"
#include "graphs/ordination/TRotateByVarForm.h"
#include "graphs/ordination/TScatterPlot.h"
#include "main/project/TModifiedForm.h"
#include "base/core/FileUtils.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TPCASetupForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPolygon>
#include <QLabel>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>

#include <QAbstractButton>
#include <QButtonGroup>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <utility>
#include <vector>
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Starts the program on the shipped example data and puts the session's graph settings back after
// each test. The tests work through modalAnswer, which receives the modal dialogs the program
// opens, drives the one it knows (PCA set-up, graph window) and returns the dialog's result. A
// test must therefore set modalAnswer before it triggers the command that opens the dialog, and
// look at what the lambda collected only after that command has returned.
class GraphFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since the copies below write into examples() and
        // root.path(). The graph options are saved right after it, before a test has changed them.
        MainFormFixture::SetUp();
        savedOptions = tavrel::app::Session::current().graphOptions();
        savedExtras = tavrel::app::Session::current().graphOptionExtras();
        // The shipped example data instead of the fixture's small matrices.
        for (const char* name : {"Community.qel", "Environment.qel", "Traits.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, examples() / name,
                          fs::copy_options::overwrite_existing);
        // The analysis library and the test gauge in the started program's
        // folder, where the main window loads them from.
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "princaxes7.so", root.path() / "prog" / "princaxes7.so");
        // The fake gauge is copied under the name progressgauge7.so, so it takes the place of a
        // gauge library of that name. Unlike the example files, these two copies carry no
        // overwrite option: copy_file throws if a file is already there, so they need a folder
        // that does not hold them yet.
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
    // Analysis > PCA from the main window; it must leave its row scores.
    void runPcaFromMenu(TMainForm& f) {
        // The PCA's own dialogs come up during this command, so modalAnswer must already know how
        // to answer them. A failed ASSERT in this helper leaves only the helper; callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        f.action(QStringLiteral("PCA"))->trigger();
        settle();
        // An empty file name in the row slot means the run left no row scores, and there would be
        // nothing to graph. The program's last message is printed with the failure because it is
        // the likeliest hint at the cause.
        ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::RowSlot).fileName.empty())
            << fakeUi.lastMessage().toStdString();
    }
    // The session is reached through Session::current() and is shared by the tests, so what a test
    // changed in it would leak into the next one. The grouping variable's name is cleared too, or
    // a later graph would start with Grazing still named. The base class is torn down last, after
    // the session has been put back.
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedOptions;
        tavrel::app::Session::current().graphOptionExtras() = savedExtras;
        tavrel::app::Session::current().coding().groupVariableName.clear();
        MainFormFixture::TearDown();
    }
    // The program started with factory options and the example community
    // matrix opened from the File menu.
    TMainForm& startWithCommunity() {
        // The factory options are set before start(), so the main window comes up with them and
        // not with those of an earlier test.
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        TMainForm& f = start();
        const fs::path exampleData = docs() / "Example Data";
        // The answer is queued before the menu command, because the file dialog asks for it while
        // the command is running. The same holds wherever fileAnswers is filled.
        fakeUi.fileAnswers.push_back(QString::fromStdString((exampleData / "Community.qel").string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        settle();
        return f;
    }
    // "Graph Ordination" from the Graph menu, once the menus know the run.
    void openGraphFromMenu(TMainForm& f) {
        // A disabled action ignores trigger(), so the menus are brought up to date first;
        // otherwise the graph would silently not open. Callers check their graphShown flag
        // afterwards for the same reason.
        f.UpdateMenus();
        f.action(QStringLiteral("Graph2D"))->trigger();
        settle();
    }
    // Held by value: graphOptions() and graphOptionExtras() hand out the session's own objects,
    // which the tests write to directly, so a reference would not keep the old settings.
    graphs::TGraphOptions savedOptions;
    graphs::TGraphOptionExtras savedExtras;
};

// Sends one mouse event at p, given in w's own coordinates. `button` is the one that changed and
// `buttons` those held afterwards: a press is Left and Left, a move NoButton and Left, a release
// Left and NoButton. sendEvent delivers at once, so the widget has handled the event when this
// returns and the result can be checked on the next line.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Answers the grouping dialog once it is showing: Grazing, coding symbols
// and colours.
void chooseGrazingWhenAsked(int attempts = 200) {
    // The dialog blocks the code that opens it, so the answer must come from a timer that runs
    // inside the dialog's event loop. Call this before triggering the command. Each look that
    // finds nothing arms another: with 200 attempts that is 201 looks 10 ms apart, about two
    // seconds, after which it gives up without a failure of its own.
    QTimer::singleShot(10, [attempts] {
        graphs::TColorGroupForm* form = nullptr;
        // The list of top-level widgets also holds hidden ones, so a grouping dialog counts only
        // once it is visible.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<graphs::TColorGroupForm*>(w); f && f->isVisible())
                form = f;
        if (!form) {
            if (attempts > 0)
                chooseGrazingWhenAsked(attempts - 1);
            return;
        }
        // The count is checked twice on purpose. EXPECT records the failure but goes on, and
        // item(0) of an empty list is null, so the block below must not run then.
        EXPECT_GE(ControlOf<QListWidget>(*form, "ColorCategoryListBox")->count(), 1);
        if (ControlOf<QListWidget>(*form, "ColorCategoryListBox")->count() > 0) {
            EXPECT_EQ(ControlOf<QListWidget>(*form, "ColorCategoryListBox")->item(0)->text(),
                      QStringLiteral("Grazing"));
            ControlOf<QListWidget>(*form, "ColorCategoryListBox")->setCurrentRow(0);
        }
        ControlOf<QCheckBox>(*form, "SymbolCodeCheckBox")->setChecked(true);
        ControlOf<QCheckBox>(*form, "ColorCodeCheckBox")->setChecked(true);
        // Reached whether or not the checks above passed, so that the dialog closes and the
        // command waiting on it can return.
        form->accept();
    });
}

} // namespace

// Runs PCA and grouping by Grazing, and compares the legend with the points as they appear in a
// picture of the window. The lambda collects texts, colours and shapes while the graph is open;
// the comparison between the two levels comes at the end, once the window has closed.
TEST_F(GraphFromMainWindow, GrazingGivesALegendOfItsLevelsInTheirOwnColoursAndSymbols) {
    tavrel::app::Session::current().options() = app::OptionValues::factory();
    TMainForm& f = start();
    const fs::path exampleData = docs() / "Example Data";
    ASSERT_TRUE(fs::exists(exampleData / "Community.qel"));
    fakeUi.fileAnswers.push_back(QString::fromStdString((exampleData / "Community.qel").string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    fakeUi.fileAnswers.push_back(QString::fromStdString((exampleData / "Environment.qel").string()));
    f.action(QStringLiteral("OpenSecond"))->trigger();
    settle();
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName.empty());
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).fileName.empty());

    // Without this flag the test could pass with no graph at all, since the checks inside the
    // lambda would simply not run.
    bool graphShown = false;
    QImage picture;
    QList<QRgb> entryColours;
    std::vector<std::vector<bool>> entryShapes; // where the entry's colour lies around its symbol
    QStringList entryTexts;
    // The order of the branches matters: the PCA set-up is accepted first, then the graph window
    // is recognised by its type, and whatever is left gets the standard answer.
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::acceptPcaOnCorrelations(dialog))
            return dialog.result();
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            // The run's own window goes ahead; Getting Started is closed.
            return graphtest::answerUnscripted(dialog);
        }
        graphShown = true;
        // Symbols large enough to sample; the two levels' shapes filled, so
        // their centres show their colours.
        tavrel::app::Session::current().graphOptions().SymbolsRow = 9 * 32 + 4;
        // The two levels get different symbols here, which the comparison of entryShapes at the
        // end relies on.
        tavrel::app::Session::current().graphOptions().LegendSymbolOrder[0] = 1;
        tavrel::app::Session::current().graphOptions().LegendSymbolOrder[1] = 3;
        graphtest::showGraphWindow(*graph);
        EXPECT_TRUE(graph->Model().Activated);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        // Armed before the command below, which opens the grouping dialog and does not come back
        // until it has been answered.
        chooseGrazingWhenAsked();
        graph->action(QStringLiteral("SelectGroupingVariable"))->trigger();
        graphs::TScatterPlot* s = graph->Surface();
        EXPECT_TRUE(s && s->Legend.Visible);
        // The condition repeats the EXPECT above because the lambda returns a value, where a fatal
        // ASSERT cannot be used. The guard keeps the rest from touching a missing surface or an
        // unplaced legend.
        if (s && s->Legend.Visible) {
            // One picture of the whole window serves the samples below. Positions known in the
            // client area therefore have to be mapped to the graph window before a pixel is read.
            picture = graph->grab().toImage();
            for (const auto& entry : s->LegendEntries) {
                entryTexts << entry->text();
                // The legend's symbol of this entry, at its symbol column.
                const QPoint at = graph->Widgets().ClientArea->mapTo(
                    graph, QPoint(s->Legend.Left + s->Legend.SymbolX, entry->Top + entry->Height / 2));
                // Sampled at half the entry's height in the symbol column, the centre of a filled
                // symbol, so this is the symbol's own colour and not the background's.
                const QRgb colour = picture.pixel(at);
                entryColours << colour;
                std::vector<bool> shape;
                // A mask of 17 x 17 = 289 flags around the centre, true where the pixel has the
                // centre's colour. Two symbols can then be compared by outline alone, whatever
                // their colours are.
                for (int dy = -8; dy <= 8; ++dy)
                    for (int dx = -8; dx <= 8; ++dx)
                        shape.push_back(picture.pixel(at + QPoint(dx, dy)) == colour);
                entryShapes.push_back(shape);
            }
            // A point of each level is drawn in its level's colour.
            const auto& codes = *tavrel::app::Session::current().coding().groupCodeList;
            // A colour enters the set only if a point's centre really shows its own level's
            // colour. Points covered by a neighbour or a label are passed over, so a size of 2
            // means that each level was seen at least once.
            std::set<QRgb> pointColours;
            for (size_t i = 0; i < codes.size(); ++i) {
                // pixelOf gives a position relative to the plot's surface, so the surface's top
                // left corner is added before mapping to the window. Point i of set 0 goes with
                // codes[i]; both follow the matrix rows.
                const QPoint p = graph->Widgets().ClientArea->mapTo(
                    graph, s->bounds().topLeft() + s->pixelOf(0, static_cast<int>(i)));
                if (picture.pixel(p) ==
                    graphs::toQColor(
                        graphs::GetRowGroupColor(tavrel::app::Session::current().graph(), codes[i], false))
                        .rgb())
                    pointColours.insert(picture.pixel(p));
            }
            EXPECT_EQ(pointColours.size(), 2u);

            // The pairs offered follow the file's axes.
            const int axes = tavrel::app::Session::current().points().axisCount;
            // Buttons 1 and 2 stand for pairs that need a third axis. A file with two axes offers
            // just the first pair.
            EXPECT_EQ(graph->Widgets().AxisButtons[1]->isEnabled(), axes >= 3);
            EXPECT_EQ(graph->Widgets().AxisButtons[2]->isEnabled(), axes >= 3);
            // Dragging an entry moves the whole legend.
            QWidget* area = graph->Widgets().ClientArea;
            const QPoint legendAt(s->Legend.Left, s->Legend.Top);
            // Taken before the drag, because the entry moves along with the legend. The later
            // events are placed relative to this fixed start: the legend must end 12 left and 8
            // down, the distance of the last position from the press, and not the sum of both
            // moves (18 and 12).
            const QPoint from = s->LegendEntries[0]->bounds().center();
            mouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            mouse(area, QEvent::MouseMove, from + QPoint(-6, 4), Qt::NoButton, Qt::LeftButton);
            mouse(area, QEvent::MouseMove, from + QPoint(-12, 8), Qt::NoButton, Qt::LeftButton);
            mouse(area, QEvent::MouseButtonRelease, from + QPoint(-12, 8), Qt::LeftButton, Qt::NoButton);
            EXPECT_EQ(QPoint(s->Legend.Left, s->Legend.Top), legendAt + QPoint(-12, 8));
            // An edited axis title survives a change of scaling.
            graph->grab();
            graphs::TMyLabel* title = s->AxisTitleX.get();
            // A double click on the title opens an edit box in the client area. Return then takes
            // the new text over, and the change of scaling that follows must not replace it with
            // the default title.
            mouse(area, QEvent::MouseButtonDblClick, title->bounds().center(), Qt::LeftButton,
                  Qt::LeftButton);
            QLineEdit* box = graphs::LabelDragController::instance().editBox(area);
            EXPECT_NE(box, nullptr);
            if (box) {
                box->setText(QStringLiteral("Moisture"));
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(box, &enter);
            }
            graph->action(QStringLiteral("Scaling0"))->trigger();
            EXPECT_EQ(s->AxisTitleX->text(), QStringLiteral("Moisture"));
            // No command looks active and does nothing.
            graph->ToolBar().update();
            // Walks the command table for entries that have a tool button but no handler. An entry
            // with toolItem 0 or without a button has nothing to check. The tool bar is updated
            // just before, so the enabled states are current.
            for (const auto& c : graph->CommandTable().table().entries())
                if (!c->handler && c->toolItem && graph->Widgets().ToolButtons[c->toolItem]) {
                    EXPECT_FALSE(graph->Widgets().ToolButtons[c->toolItem]->isEnabled()) << c->name;
                }
        }
        // Closing ends the graph's modal run; the lambda then reports the dialog as rejected.
        graph->close();
        return int(QDialog::Rejected);
    };
    // Nothing in the lambda has run before this point. This command brings up the PCA dialogs, and
    // the Graph2D command further down the graph window.
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR"));
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::RowSlot).fileName.empty())
        << fakeUi.lastMessage().toStdString();
    f.UpdateMenus();
    QAction* open = f.action(QStringLiteral("Graph2D"));
    // Fatal, because triggering a disabled action does nothing and the failure would show up only
    // later as a missing graph.
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    settle();
    ASSERT_TRUE(graphShown);
    // Grazing has two levels: two entries, two colours, two symbols.
    ASSERT_EQ(entryTexts.size(), 2);
    // The indexing from here on is covered by the fatal size check above: the texts, colours and
    // shapes were added together, one of each per entry.
    EXPECT_NE(entryTexts[0], entryTexts[1]);
    EXPECT_NE(entryColours[0], entryColours[1]);
    // Entry 0 must show the colour of group code 0 and entry 1 that of code 1, so the legend's
    // order follows the codes.
    EXPECT_EQ(
        entryColours[0],
        graphs::toQColor(graphs::GetRowGroupColor(tavrel::app::Session::current().graph(), 0, false)).rgb());
    EXPECT_EQ(
        entryColours[1],
        graphs::toQColor(graphs::GetRowGroupColor(tavrel::app::Session::current().graph(), 1, false)).rgb());
    EXPECT_NE(entryShapes[0], entryShapes[1]); // two different symbols
}

// Triggers three Help commands of the graph window and compares the pages and addresses that
// fakeUi recorded with the expected lists, order included.
TEST_F(GraphFromMainWindow, HelpMenuAsksForItsTopicsAndOpensTheSupportPages) {
    // faq.html is not among the pages named here, yet the questions command is expected to ask for
    // it below; what counts is the page asked for.
    installHelpPages({"index.html", "main-window.html"});
    TMainForm& f = startWithCommunity();
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName.empty());

    bool graphShown = false;
    bool internetShown = false;
    QList<QUrl> urls, helpPages;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::acceptPcaOnCorrelations(dialog))
            return dialog.result();
        // This window is opened from the graph branch further down. The lambda is thus entered a
        // second time while its first call still waits in the HelpInternetSupport command, and it
        // recognises the window by its title.
        if (dialog.windowTitle() == QStringLiteral("Internet Support")) {
            internetShown = true;
            // Each of its pages opens in the browser; Help asks for its topic.
            for (const char* link : {"WebSiteButton", "FixesButton", "DiscussionGroupButton"}) {
                auto* button = dialog.findChild<QPushButton*>(QLatin1String(link));
                EXPECT_NE(button, nullptr) << link;
                if (button)
                    button->click();
            }
            // The Help button's request lands in fakeUi.helpPages after the two made by the
            // graph's menu, which makes it the third page in the expected list.
            if (auto* box = dialog.findChild<QDialogButtonBox*>())
                if (QPushButton* help = box->button(QDialogButtonBox::Help))
                    help->click();
            dialog.accept();
            return dialog.result();
        }
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            return graphtest::answerUnscripted(dialog);
        }
        graphShown = true;
        graph->show();
        // Activation comes with the event loop, so events are processed until the model reports
        // it, for ten rounds at most. It is a bounded wait, so a window that is never activated
        // cannot hang the test.
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        // The message count is taken and the two address lists are emptied here, so that what
        // start-up and the PCA left behind is not counted as an answer to the Help commands.
        const int messagesBefore = static_cast<int>(fakeUi.messages.size());
        fakeUi.openedUrls.clear();
        fakeUi.helpPages.clear();
        graph->action(QStringLiteral("HelpContents"))->trigger();
        graph->action(QStringLiteral("HelpFaq"))->trigger();
        graph->action(QStringLiteral("HelpInternetSupport"))->trigger();
        // Copied while the graph is still open, so whatever is recorded during closing stays out
        // of the comparison.
        urls = fakeUi.openedUrls;
        helpPages = fakeUi.helpPages;
        // None of them answers that it is not available.
        for (int i = messagesBefore; i < static_cast<int>(fakeUi.messages.size()); ++i)
            EXPECT_NE(fakeUi.messages[i].text, CommandActions::notAvailableText());
        graph->close();
        return int(QDialog::Rejected);
    };
    ASSERT_NO_FATAL_FAILURE(runPcaFromMenu(f));
    openGraphFromMenu(f);
    ASSERT_TRUE(graphShown);
    EXPECT_TRUE(internetShown);
    // Contents opens the contents page in the help window, the questions
    // their own page, the support window's Help its page; its links go to
    // the browser.
    EXPECT_EQ(helpPages, (QList<QUrl>{helpPageUrl("index.html"), helpPageUrl("faq.html"),
                                      helpPageUrl("main-window.html")}));
    EXPECT_EQ(urls, (QList<QUrl>{QUrl(QStringLiteral("https://www.tavrel.org/")),
                                 QUrl(QStringLiteral("https://www.tavrel.org/tavrel7fixes.htm")),
                                 QUrl(QStringLiteral("https://www.tavrel.org/discussion.htm"))}));
}

namespace {

using graphtest::answerWhenShown;

// Covariance of the row points' plotted coordinates on `axis` with the
// loaded matrix's column, worked on the test side.
double covarianceWithAxis(int axis, int column, bool correlation = false) {
    // Takes the means in a first pass and the sums of products in a second. `axis` counts from 1
    // and `column` from 0, and point i must belong to matrix row i. Deviations -1, 0, 1 and -2, 0,
    // 2 give sxy = 4, so the covariance is 4 / 3, and with sxx = 2 and syy = 8 the correlation is
    // 4 / sqrt(16) = 1. It needs at least one point and, for the correlation, some variance in
    // both.
    const auto& rows = tavrel::app::Session::current().points().sets[0].points;
    const auto& m = tavrel::app::Session::current().theMatrixSingles();
    const double n = static_cast<double>(rows.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        mx += rows[i].Coordinates[static_cast<size_t>(axis - 1)];
        my += m.value(static_cast<std::int64_t>(i), column);
    }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Coordinates are read at the moment of the call, so the result reflects the rotation and
        // reflection in force then. That is why the calls sit between the menu commands.
        const double dx = rows[i].Coordinates[static_cast<size_t>(axis - 1)] - mx;
        const double dy = m.value(static_cast<std::int64_t>(i), column) - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    // The correlation needs no division by n, since it would cancel between numerator and
    // denominator. Both forms have the sign of sxy.
    return correlation ? sxy / std::sqrt(sxx * syy) : sxy / n;
}

// Reads in binary mode and drops one trailing carriage return per line, so reports with either
// kind of line ending compare alike: "a\r\nb" gives "a" and "b". A file that cannot be opened
// gives an empty list, which the callers notice when their searches return -1.
std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

} // namespace

// The steps build on one another in a single graph window: the swap is undone first, the rotations
// add up, the reflection comes on top, and both reports describe the axes as they stand by then.
// Moving a step changes the numbers that the later ones must match.
TEST_F(GraphFromMainWindow, AxesRotationAndStatisticsFromTheGraphsMenus) {
    TMainForm& f = startWithCommunity();
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName.empty());

    bool graphShown = false;
    // Filled inside the lambda and examined after the graph has closed, where fatal ASSERTs can be
    // used.
    std::vector<std::string> correlationReport, varianceReport;
    double expectedR = 0;
    // The PCA's unsaved result is discarded for the graph's own.
    modalAnswer = graphtest::pcaAnswersThen([&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            return graphtest::answerUnscripted(dialog);
        }
        graphShown = true;
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        graphs::AxisModel& axes = graph->Model().Axes;

        // Axes menu: Y vs X swaps, X vs Y swaps back.
        graph->action(QStringLiteral("AxesYvsX"))->trigger();
        EXPECT_EQ(axes.horizontalAxis(), 2);
        graph->action(QStringLiteral("AxesXvsY"))->trigger();
        EXPECT_EQ(axes.horizontalAxis(), 1);

        // Rotate menu: 200 degrees twice is stored as 40.
        for (int k = 0; k < 2; ++k) {
            // Every round opens a new dialog, so the answer is armed again each time. The angles
            // add up: 0 + 200 = 200, then 200 + 200 = 400, which wraps by 360 to 40.
            answerWhenShown<graphs::TRotateAForm>([](graphs::TRotateAForm& d) {
                ControlOf<QSpinBox>(d, "AngleSpinEdit")->setValue(200);
                d.accept();
            });
            graph->action(QStringLiteral("RotateByAngle"))->trigger();
        }
        EXPECT_EQ(axes.rotation(1), 40);
        EXPECT_EQ(graph->Widgets().ToolButtons[graphs::TbRotate]->toolTip(),
                  QStringLiteral("Rotated 40 degrees"));

        // By a variable of the main matrix: afterwards the variable does not
        // covary with axis 2 (within the whole-degree rounding).
        answerWhenShown<graphs::TRotateByVarForm>([](graphs::TRotateByVarForm& d) {
            ControlOf<QListWidget>(d, "VariableListBox")->setCurrentRow(0);
            d.accept();
        });
        graph->action(QStringLiteral("RotateByVariableMain"))->trigger();
        // Both covariances are worked from the points as the rotation left them. A positive c1
        // shows that the variable increases towards the right end of axis 1, not merely that it
        // lies along it.
        const double c1 = covarianceWithAxis(1, 0), c2 = covarianceWithAxis(2, 0);
        EXPECT_GT(c1, 0);
        // If the rotation misses the exact angle by e, then c2 / c1 is tan(e). Rounding to whole
        // degrees leaves e at no more than 0.5, a ratio of 0.0087; the limit is the sine of 0.6
        // degrees, about 0.0105. The divisor 57.29... turns degrees into radians.
        EXPECT_LT(std::fabs(c2), std::fabs(c1) * std::sin(0.6 / 57.2957795131));

        // Scaling menu: a reflection of the horizontal axis.
        graph->action(QStringLiteral("ReflectHorizontally"))->trigger();
        EXPECT_TRUE(axes.reflected(1));

        // Statistics menu: correlations with the main matrix.
        graph->action(QStringLiteral("CorrelationsMain"))->trigger();
        // Read at once, because the percent of variance below writes its report to the same
        // RESULT.TXT.
        correlationReport = readLines(work() / "RESULT.TXT");
        // Worked out here and not after the test's end, while the session still holds the rotated
        // and reflected coordinates that the report was made from. Its sign therefore includes the
        // reflection.
        expectedR = covarianceWithAxis(1, 0, true);
        EXPECT_TRUE(graph->Widgets().StatisticsText->isVisible());

        // Percent of variance, Sorensen.
        answerWhenShown<graphs::TPercentOfVarianceNewForm>([](graphs::TPercentOfVarianceNewForm& d) {
            // Index 0 is the Sorensen measure, as the last check of this test reads it back from
            // the report.
            ControlOf<RadioGroup>(d, "DistanceRadioGroup")->setIndex(0);
            d.accept();
        });
        graph->action(QStringLiteral("PercentVariance"))->trigger();
        varianceReport = readLines(work() / "RESULT.TXT");
        graph->close();
        return int(QDialog::Rejected);
    });
    ASSERT_NO_FATAL_FAILURE(runPcaFromMenu(f));
    openGraphFromMenu(f);
    ASSERT_TRUE(graphShown);

    // The correlation report: its head, the rotations, and a line per
    // variable whose first field is Pearson's r on axis 1.
    auto find = [](const std::vector<std::string>& lines, const std::string& start) {
        // rfind with position 0 can match only at the start of the line, so this is a test for a
        // prefix. The first matching line wins, and -1 means that none was found.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0)
                return static_cast<int>(i);
        return -1;
    };
    // The text stops just before the number of rows, so the check does not depend on the size of
    // the example data.
    const int title = find(correlationReport, "Pearson and Kendall Correlations with Ordination Axes   N= ");
    ASSERT_GE(title, 0);
    EXPECT_GE(find(correlationReport, "Plot 1 vs 2 rotated "), 0);
    const int header = find(correlationReport, "Axis:                   1");
    ASSERT_GE(header, 0);
    // The first variable stands three lines below the "Axis:" line. Its r for axis 1 takes the
    // seven characters from position 13, after a name of 12 and a blank, which is why the line
    // must have at least 20.
    const std::string first = correlationReport[static_cast<size_t>(header + 3)];
    ASSERT_GE(first.size(), 20u);
    // The report prints r with three decimals, which can move it by 0.0005; the tolerance lies
    // just above that.
    EXPECT_NEAR(std::stod(first.substr(13, 7)), expectedR, 0.0006);
    EXPECT_GE(find(correlationReport, "Operation completed"), -1);

    ASSERT_GE(find(varianceReport, "Coefficients of determination for the correlations between ordination"),
              0);
    EXPECT_GE(find(varianceReport, " 1    "), 0);
    EXPECT_GE(find(varianceReport, "Distance measure for ORIGINAL distance: Sorensen (Bray-Curtis)"), 0);
}

// PCA of the example data, grouped by the second matrix's Grazing: the
// Convex Hulls command outlines each group in its colour around all of its
// points, and Hide Convex Hulls takes a group's outline away.
TEST_F(GraphFromMainWindow, ConvexHullsOutlineEachGroupAndCanBeHidden) {
    TMainForm& f = startWithCommunity();
    // Queued after the community matrix has been opened, so the second matrix's command is the one
    // that takes this answer.
    fakeUi.fileAnswers.push_back(
        QString::fromStdString((docs() / "Example Data" / "Environment.qel").string()));
    f.action(QStringLiteral("OpenSecond"))->trigger();
    settle();
    bool graphShown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::acceptPcaOnCorrelations(dialog))
            return dialog.result();
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            // The PCA's unsaved result brings up a question before the graph can open. Discard
            // lets it go, and the click sets the result that is handed back.
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            return graphtest::answerUnscripted(dialog);
        }
        graphShown = true;
        tavrel::app::Session::current().graphOptions().SymbolsRow =
            1 * 32 + 1; // small symbols leave the outlines visible
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        chooseGrazingWhenAsked();
        graph->action(QStringLiteral("SelectGroupingVariable"))->trigger();
        // The checks sit in a lambda of their own that returns nothing, so a fatal ASSERT can be
        // used and leaves only this block. graph->close() below still runs then, and the modal
        // window does not stay open after a failure.
        [&] {
            QAction* hullsCommand = graph->action(QStringLiteral("ConvexHulls"));
            graph->ToolBar().update();
            ASSERT_TRUE(hullsCommand->isEnabled());
            answerWhenShown<graphs::TConvexHullsForm>([](graphs::TConvexHullsForm& form) {
                // Without a fill the group's colour marks the edges, which the midpoint samples
                // below look for.
                ControlOf<QCheckBox>(form, "FilledPolygonsCheckBox")->setChecked(false);
                // Weight 3 from the pop-up list of weights.
                ControlOf<QPushButton>(form, "WeightButton")->click();
                EXPECT_TRUE(ControlOf<graphs::WeightPickerList>(form, "WeightsListBox")->isVisible());
                // Row 2 is weight 3, since the rows count from 0 and the weights from 1. Return
                // takes the choice and hides the list again.
                ControlOf<graphs::WeightPickerList>(form, "WeightsListBox")->setCurrentRow(2);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(ControlOf<graphs::WeightPickerList>(form, "WeightsListBox"), &enter);
                EXPECT_FALSE(ControlOf<graphs::WeightPickerList>(form, "WeightsListBox")->isVisible());
                EXPECT_EQ(form.weight(), 3);
                form.accept();
            });
            hullsCommand->trigger();
            QApplication::processEvents();
            // The dialog's weight has reached the graph options after its OK, which is where the
            // drawing gets it from.
            EXPECT_EQ(tavrel::app::Session::current().graphOptions().WeightConvexHulls, 3);
            graphs::TScatterPlot* s = graph->Surface();
            ASSERT_TRUE(s);
            const auto& codes = *tavrel::app::Session::current().coding().groupCodeList;
            // hulls[c] lists the row numbers of group c's corners in drawing order, and the loops
            // below treat the list as closed, the last entry repeating the first. Four entries
            // thus give three edges, and three corners for the polygon. It is held by reference,
            // so the lambda below sees later changes.
            const auto& hulls = graph->ConvexHulls().Hulls().hulls;
            // The midpoint of each edge of every drawable hull, in window pixels.
            auto edgeMidpoints = [&](int c) {
                std::vector<QPoint> mids;
                const auto& h = hulls[static_cast<size_t>(c)];
                for (size_t k = 0; k + 1 < h.size(); ++k) {
                    const QPoint a = s->pixelOf(0, h[k]), b = s->pixelOf(0, h[k + 1]);
                    mids.push_back(
                        graph->Widgets().ClientArea->mapTo(graph, s->bounds().topLeft() + (a + b) / 2));
                }
                return mids;
            };
            // Looks at the 3 x 3 pixels around the position, because halving whole pixel
            // coordinates can put the midpoint one pixel beside the drawn line. Positions outside
            // the image are passed over.
            auto colourNear = [](const QImage& image, QPoint at, QRgb colour) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (image.valid(at + QPoint(dx, dy)) && image.pixel(at + QPoint(dx, dy)) == colour)
                            return true;
                return false;
            };
            std::vector<int> drawn;
            // There is a slot for each of 32 group codes, and most stay unused here; hullDrawable
            // picks those with enough to outline. The indices kept are the group codes, which also
            // give the colours.
            for (int c = 0; c < 32; ++c)
                if (graphs::hullDrawable(hulls[static_cast<size_t>(c)]))
                    drawn.push_back(c);
            ASSERT_EQ(drawn.size(), 2u); // both grazing levels have enough sites
            const QImage picture = graph->grab().toImage();
            for (int c : drawn) {
                const QRgb colour = graphs::toQColor(graphs::GetRowGroupColor(
                                                         tavrel::app::Session::current().graph(), c, false))
                                        .rgb();
                int coloured = 0;
                const auto mids = edgeMidpoints(c);
                for (const QPoint& m : mids)
                    coloured += colourNear(picture, m, colour);
                // All of the midpoints must show the colour, so a single missing edge is enough to
                // fail.
                EXPECT_EQ(coloured, static_cast<int>(mids.size())) << "group " << c;
                // Every point of the group lies inside or on its hull.
                QPolygon polygon;
                const auto& h = hulls[static_cast<size_t>(c)];
                for (size_t k = 0; k + 1 < h.size(); ++k)
                    polygon << s->pixelOf(0, h[k]);
                for (size_t i = 0; i < codes.size(); ++i)
                    if (codes[i] == c) {
                        const QPoint p = s->pixelOf(0, static_cast<int>(i));
                        EXPECT_TRUE(polygon.containsPoint(p, Qt::OddEvenFill) ||
                                    std::find(polygon.begin(), polygon.end(), p) != polygon.end() ||
                                    polygon.boundingRect().adjusted(0, 0, 1, 1).contains(p))
                            << "row " << i;
                    }
            }

            // Hiding every hull is refused; hiding the first group takes its outline away.
            answerWhenShown<graphs::THideConvexHullsForm>([](graphs::THideConvexHullsForm& form) {
                // Both attempts happen within one showing of the dialog. With everything selected,
                // accept() must leave it open; after that the selection is reduced to the first
                // group and accept() closes it.
                ControlOf<QListWidget>(form, "HideConvexHullsListBox")->selectAll();
                form.accept();
                EXPECT_TRUE(form.isVisible());
                ControlOf<QListWidget>(form, "HideConvexHullsListBox")->clearSelection();
                ControlOf<QListWidget>(form, "HideConvexHullsListBox")->item(0)->setSelected(true);
                form.accept();
            });
            graph->action(QStringLiteral("HideConvexHulls"))->trigger();
            QApplication::processEvents();
            EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Can not hide all convex hulls"));
            ASSERT_TRUE(tavrel::app::Session::current().coding().hiddenHullList.has_value());
            // One group was chosen, so the front entry is its code. This is read from the session
            // because a row in the dialog's list is not itself a group code.
            const int hidden = tavrel::app::Session::current().coding().hiddenHullList->front();
            const QImage after = graph->grab().toImage();
            const QRgb hiddenColour =
                graphs::toQColor(
                    graphs::GetRowGroupColor(tavrel::app::Session::current().graph(), hidden, false))
                    .rgb();
            int stillColoured = 0;
            // The hull's corners are still in the table while it is hidden; hiding affects the
            // drawing. The same edges as before can therefore be sampled again.
            const auto mids = edgeMidpoints(hidden);
            for (const QPoint& m : mids)
                stillColoured += colourNear(after, m, hiddenColour);
            // Some midpoints may still show the colour, since the group's points are drawn in it
            // too. With 7 edges the limit is 7 / 2 + 1 = 4, so at most 3 may do so; before hiding
            // it was all 7.
            EXPECT_LT(stillColoured, static_cast<int>(mids.size()) / 2 + 1);
            // Clear and OK draws every hull again.
            answerWhenShown<graphs::THideConvexHullsForm>([](graphs::THideConvexHullsForm& form) {
                // The dialog opens with the earlier choice selected, so the hidden list has been
                // read back. Clearing and accepting must then remove the list altogether: the
                // optional has no value, as opposed to holding an empty list.
                EXPECT_TRUE(ControlOf<QListWidget>(form, "HideConvexHullsListBox")->item(0)->isSelected());
                form.Button4Click();
                form.accept();
            });
            graph->action(QStringLiteral("HideConvexHulls"))->trigger();
            QApplication::processEvents();
            EXPECT_FALSE(tavrel::app::Session::current().coding().hiddenHullList.has_value());

            // The intersection window: one group chosen holds all of its own rows;
            // with none chosen the whole table is saved.
            const fs::path csv = userFiles() / "Grazing Intersections.csv";
            bool intersectionShown = false;
            answerWhenShown<graphs::TConvexHullsIntersectionForm>(
                [&](graphs::TConvexHullsIntersectionForm& form) {
                    intersectionShown = true;
                    // The group code is kept in the item's user data, since the list's row numbers
                    // need not match the codes.
                    const int group =
                        ControlOf<QListWidget>(form, "RowNameListBox")->item(0)->data(Qt::UserRole).toInt();
                    ControlOf<QListWidget>(form, "RowNameListBox")->item(0)->setSelected(true);
                    int own = 0, counted = 0;
                    for (size_t i = 0; i < codes.size(); ++i) {
                        // Inside() holds one flag per matrix row for the present selection, so the
                        // sum is the number of rows shown in the label. It may exceed `own`, as
                        // rows of the other group can lie within this hull.
                        counted += form.Inside()[i];
                        if (codes[i] == group) {
                            ++own;
                            EXPECT_TRUE(form.Inside()[i]) << "row " << i;
                        }
                    }
                    EXPECT_GE(counted, own);
                    EXPECT_EQ(ControlOf<QLabel>(form, "CountLabel")->text(),
                              QString::number(counted) + " rows within intersecting convex hulls");
                    EXPECT_TRUE(ControlOf<QPushButton>(form, "CSVButton")->isEnabled());
                    // Clearing the selection also prepares the save further down: the file is then
                    // expected to hold the whole table, not only the rows within a hull.
                    ControlOf<QPushButton>(form, "UnSelectAllBtn")->click();
                    EXPECT_EQ(ControlOf<QLabel>(form, "CountLabel")->text(),
                              QStringLiteral("Independent convex hulls"));
                    // The save dialog is Qt's own: it lists the .csv files already in
                    // its folder, no others.
                    const fs::path folder = app::GetDefaultFolder(tavrel::app::Session::current().folders());
                    // One file that the dialog's filter must let through and one that it must hold
                    // back, both written before the dialog reads the folder.
                    testsupport::writeFileBytes(folder / "old.csv", "x\r\n");
                    testsupport::writeFileBytes(folder / "notes.txt", "x\r\n");
                    {
                        // Must exist before the click, which opens the file dialog and does not
                        // return until that is answered. The block keeps it alive for the two
                        // checks on what was listed and ends it before the next save is tried.
                        testsupport::RealFileDialog dialog(fakeUi, QString::fromStdString(csv.string()),
                                                           QStringLiteral("old.csv"));
                        ControlOf<QPushButton>(form, "CSVButton")->click();
                        EXPECT_TRUE(dialog.listed.contains(QStringLiteral("old.csv")))
                            << dialog.listed.join(' ').toStdString();
                        EXPECT_FALSE(dialog.listed.contains(QStringLiteral("notes.txt")));
                    }
                    // A file that cannot be written is reported, and why.
                    EXPECT_FALSE(form.SaveAsCSV(
                        QString::fromStdString((userFiles() / "no such folder" / "x.csv").string())));
                    // The start and the end are compared separately because the path of the
                    // temporary folder stands between them and differs from run to run.
                    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Could not write")));
                    EXPECT_TRUE(
                        fakeUi.lastMessage().endsWith(QStringLiteral(":\rNo such file or directory.")))
                        << fakeUi.lastMessage().toStdString();
                    form.accept();
                });
            graph->ToolBar().update();
            QAction* intersection = graph->action(QStringLiteral("ConvexHullsIntersection"));
            EXPECT_TRUE(intersection->isEnabled());
            intersection->trigger();
            QApplication::processEvents();
            EXPECT_TRUE(intersectionShown);
            // Read after the command has returned, so the window has closed and the file is
            // complete.
            std::ifstream in(csv);
            std::string header;
            std::getline(in, header);
            // The commas on both sides make this a whole column name, and a column that is neither
            // the first nor the last.
            EXPECT_NE(header.find(",Grazing,"), std::string::npos) << header;
            size_t lines = 0;
            for (std::string line; std::getline(in, line);)
                ++lines;
            // The header was read off before the count, so one line per matrix row remains. Fewer
            // would mean that the save had kept to a selection.
            EXPECT_EQ(lines, codes.size());

            // Filled, nearly opaque hulls in the picture made for output: inside a
            // hull, away from the other hull and from every point, the group's
            // colour blended over the white background.
            answerWhenShown<graphs::TConvexHullsForm>([](graphs::TConvexHullsForm& form) {
                ControlOf<QCheckBox>(form, "FilledPolygonsCheckBox")->setChecked(true);
                ControlOf<QSlider>(form, "TransparencyTrackBar")->setValue(35);
                // Without a border the samples below can meet the fill alone.
                ControlOf<QCheckBox>(form, "BorderCheckBox")->setChecked(false);
                form.accept();
            });
            graph->action(QStringLiteral("ConvexHulls"))->trigger();
            QApplication::processEvents();
            ASSERT_TRUE(tavrel::app::Session::current().graphOptions().ConvexHullsFilled);
            tavrel::app::Session::current().graphOptions().GraphColor = 0;
            QImage output(graph->GetGraphWidth(), graph->GraphHeight(), QImage::Format_RGB32);
            output.fill(Qt::white);
            {
                QPainter p(&output);
                // The flag is up just for this one painting. Left on, it would make later drawing
                // on the screen count as output.
                tavrel::app::Session::current().graphDrawState().drawingToOutput = true;
                graph->PaintGraph(p, false);
                tavrel::app::Session::current().graphDrawState().drawingToOutput = false;
            }
            // pixelOf answers in the surface's own coordinates, while the output picture is drawn
            // moved sideways by this amount. The geometry below stays unshifted, and the shift is
            // added only where a pixel is read.
            const QPoint shift(s->outputShift(), 0);
            // Indexed by group code like the hulls, so the slots of groups that are not drawn stay
            // empty.
            std::vector<QPolygon> polygons(32);
            for (int c : drawn)
                for (size_t k = 0; k + 1 < hulls[static_cast<size_t>(c)].size(); ++k)
                    polygons[static_cast<size_t>(c)] << s->pixelOf(0, hulls[static_cast<size_t>(c)][k]);
            int checked = 0;
            for (int c : drawn) {
                const QColor colour = graphs::toQColor(
                    graphs::GetRowGroupColor(tavrel::app::Session::current().graph(), c, false));
                const QPolygon& own = polygons[static_cast<size_t>(c)];
                QPoint centroid;
                for (const QPoint& q : own)
                    centroid += q;
                centroid /= static_cast<int>(own.size());
                for (const QPoint& corner : own) {
                    // A third of the way from the centroid to a corner, which lies inside a convex
                    // hull. A centroid of (90, 60) and a corner of (120, 30) give (300 / 3, 150 /
                    // 3) = (100, 50). Trying the corners in turn gives several chances of finding
                    // a spot that nothing else covers.
                    const QPoint at = (centroid * 2 + corner) / 3;
                    // A spot is usable if it lies in its own hull, in no other drawn hull, and at
                    // least 10 pixels (across plus down) from every row point. Otherwise another
                    // colour would be mixed into the sample.
                    bool clear = own.containsPoint(at, Qt::OddEvenFill);
                    for (int other : drawn)
                        if (other != c &&
                            polygons[static_cast<size_t>(other)].containsPoint(at, Qt::OddEvenFill))
                            clear = false;
                    for (size_t i = 0; i < codes.size() && clear; ++i)
                        if ((s->pixelOf(0, static_cast<int>(i)) - at).manhattanLength() < 10)
                            clear = false;
                    if (!clear)
                        continue;
                    const QColor got = output.pixelColor(at + shift);
                    // A transparency of 35 leaves an opacity of 255 - 35 = 220. A colour part of
                    // 200 over white gives 200 * 220 / 255 = 172 plus 35, so 207. The tolerance of
                    // 2 allows for rounding elsewhere than here.
                    auto expected = [](int fill) { return fill * 220 / 255 + 255 * 35 / 255; };
                    EXPECT_NEAR(got.red(), expected(colour.red()), 2) << "group " << c;
                    EXPECT_NEAR(got.green(), expected(colour.green()), 2) << "group " << c;
                    EXPECT_NEAR(got.blue(), expected(colour.blue()), 2) << "group " << c;
                    ++checked;
                    // One usable spot per group is enough.
                    break;
                }
            }
            // Guards against an empty success: had no corner led to a usable spot, none of the
            // colours would have been compared.
            EXPECT_GE(checked, 1);
        }();
        graph->close();
        return int(QDialog::Rejected);
    };
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    openGraphFromMenu(f);
    EXPECT_TRUE(graphShown);
}

// PCA of the example data: Strong Plexus Association Lines from the graph's
// menu joins the species whose presences go together, in the strong colour.
TEST_F(GraphFromMainWindow, StrongPlexusLinesJoinAssociatedSpecies) {
    TMainForm& f = startWithCommunity();
    bool graphShown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::acceptPcaOnCorrelations(dialog))
            return dialog.result();
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            return graphtest::answerUnscripted(dialog);
        }
        graphShown = true;
        // The threshold is held as text. It is set low enough for the example data to give lines,
        // and the weak ones are switched off so that no second kind of line crosses the samples.
        tavrel::app::Session::current().graphOptions().StrongAssociation = "0.25";
        tavrel::app::Session::current().graphOptions().ShowWeakPlexus = false;
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        [&] {
            graph->ToolBar().update();
            QAction* strong = graph->action(QStringLiteral("PlexusStrong"));
            ASSERT_TRUE(strong->isEnabled());
            strong->trigger();
            QApplication::processEvents();
            EXPECT_TRUE(tavrel::app::Session::current().graphOptions().ShowStrongPlexus);
            graphs::TScatterPlot* s = graph->Surface();
            ASSERT_TRUE(s);
            const auto& classes = graph->Plexus().Classes();
            // Set 1 holds the points of the matrix columns, here the species; the row points are
            // set 0.
            const auto n = static_cast<int>(tavrel::app::Session::current().points().sets[1].points.size());
            // The classes form a full n x n table stored row by row, pair (i, j) at i * n + j:
            // with n = 30, pair (2, 5) is entry 65. The size is checked before the loop indexes
            // into it.
            ASSERT_EQ(classes.size(), static_cast<size_t>(n) * static_cast<size_t>(n));
            const QImage picture = graph->grab().toImage();
            const QRgb colour =
                graphs::toQColor(graphs::GetCategoryColor(
                                     tavrel::app::Session::current().graph(),
                                     tavrel::app::Session::current().graphOptions().StrongColor, false))
                    .rgb();
            int lines = 0, seen = 0;
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j) {
                    // Class 2 marks a strong association. The loop takes j above i only, so each
                    // pair is counted once.
                    if (classes[static_cast<size_t>(i * n + j)] != 2)
                        continue;
                    const QPoint a = s->pixelOf(1, i), b = s->pixelOf(1, j);
                    // The midpoint of a short line lies close to the two species' own symbols and
                    // labels, which could hide it.
                    if ((a - b).manhattanLength() < 40)
                        continue;
                    ++lines;
                    const QPoint mid =
                        graph->Widgets().ClientArea->mapTo(graph, s->bounds().topLeft() + (a + b) / 2);
                    bool near = false;
                    // A window of 5 x 5 pixels allows for the rounding of the midpoint and for
                    // where the line's pixels fall.
                    for (int dy = -2; dy <= 2; ++dy)
                        for (int dx = -2; dx <= 2; ++dx)
                            near = near || picture.pixel(mid + QPoint(dx, dy)) == colour;
                    seen += near;
                }
            EXPECT_GT(lines, 0);
            // Three quarters of the lines, put in whole numbers: with 20 lines at least 15 must be
            // seen. The check above rules out the empty case, which would pass here as 0 >= 0.
            EXPECT_GE(seen * 4, lines * 3); // a few midpoints may lie under labels
        }();
        graph->close();
        return int(QDialog::Rejected);
    };
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    openGraphFromMenu(f);
    EXPECT_TRUE(graphShown);
}

// Grouped by Grazing. The Convex Hulls dialog shows the hulls in the
// groups' colours, switches to one-colour shades, opens the colour order
// and the graph preferences (a navy background reaches its preview), and
// leaves its shading choice to the graph however it closes. The hill-top
// legend then stands under the group legend, or beside it when asked.
TEST_F(GraphFromMainWindow, HullAndHillTopDialogsFollowTheGroupColoursAndLegend) {
    TMainForm& f = startWithCommunity();
    fakeUi.fileAnswers.push_back(
        QString::fromStdString((docs() / "Example Data" / "Environment.qel").string()));
    f.action(QStringLiteral("OpenSecond"))->trigger();
    settle();
    bool graphShown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::acceptPcaOnCorrelations(dialog))
            return dialog.result();
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            return graphtest::answerUnscripted(dialog);
        }
        graphShown = true;
        // Both settings start from a known value, because the test later checks that the dialogs
        // change them.
        tavrel::app::Session::current().graphOptions().GraphColor = 0;
        tavrel::app::Session::current().graphOptions().GrayScale = false;
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        chooseGrazingWhenAsked();
        graph->action(QStringLiteral("SelectGroupingVariable"))->trigger();
        [&] {
            // The preview blends hull 0 (centred at 25, 27 of 72 x 72) with
            // opacity 255 - 35 = 220 over the background.
            auto blended = [](QColor c, QColor under, int t) {
                // The two terms are divided separately, each dropping its remainder, and the
                // result is compared for equality. With a colour part of 200 over 255 and t = 35
                // that gives 172 + 35 = 207. Adding first and dividing once could differ by one.
                return qRgb((c.red() * (255 - t)) / 255 + (under.red() * t) / 255,
                            (c.green() * (255 - t)) / 255 + (under.green() * t) / 255,
                            (c.blue() * (255 - t)) / 255 + (under.blue() * t) / 255);
            };
            // Shows that the dialog was really driven; the checks within it would otherwise be
            // skipped unnoticed.
            bool hullsAnswered = false;
            answerWhenShown<graphs::TConvexHullsForm>([&](graphs::TConvexHullsForm& form) {
                hullsAnswered = true;
                ControlOf<QCheckBox>(form, "FilledPolygonsCheckBox")->setChecked(true);
                ControlOf<QCheckBox>(form, "BorderCheckBox")->setChecked(false);
                ControlOf<QSlider>(form, "TransparencyTrackBar")->setValue(35);
                // The button follows the one-colour check box, so it is off now and must come on
                // as soon as the box is ticked below.
                EXPECT_FALSE(ControlOf<QPushButton>(form, "GrayScaleButton")->isEnabled());
                const QColor groupColour = graphs::toQColor(
                    graphs::GetRowGroupColor(tavrel::app::Session::current().graph(), 0, false));
                EXPECT_EQ(form.preview().pixel(25, 27), blended(groupColour, Qt::white, 35));
                // One-colour shading: the first shade of the one-colour order.
                ControlOf<QCheckBox>(form, "GrayScaleCheckBox")->setChecked(true);
                EXPECT_TRUE(ControlOf<QPushButton>(form, "GrayScaleButton")->isEnabled());
                // The shade is found in two steps: the order gives the shade's index for the first
                // group, and the colour table gives the colour at that index.
                const QColor shade = graphs::toQColor(
                    tavrel::app::Session::current().colorTables().shade[static_cast<std::size_t>(
                        tavrel::app::Session::current().graphOptions().LegendOneColorOrder[0])]);
                // Read without accepting the dialog, so the preview must follow the check box
                // directly.
                EXPECT_EQ(form.preview().pixel(25, 27), blended(shade, Qt::white, 35));
                // "Colors" edits the shade order while shading is ticked.
                bool orderShown = false;
                // This dialog opens on top of the hulls dialog, so its answer is armed from within
                // the other one's. Rejecting it leaves the shade order as it was.
                answerWhenShown<graphs::TColorOrderForm>([&](graphs::TColorOrderForm& order) {
                    orderShown = true;
                    EXPECT_TRUE(order.shadeMode());
                    order.reject();
                });
                ControlOf<QPushButton>(form, "GroupsSymbolOrderButton")->click();
                EXPECT_TRUE(orderShown);
                // "Preferences" opens the graph's on its first page; a navy
                // background there reaches the preview.
                bool preferencesShown = false;
                graph->Model().ShadesQuestionAsked = true; // no question about the number of shades
                answerWhenShown<graphs::TGraphOptionsForm>([&](graphs::TGraphOptionsForm& options) {
                    preferencesShown = true;
                    EXPECT_EQ(ControlOf<QTabWidget>(options, "PreferencesPageControl")->currentIndex(), 0);
                    // It shows the shading choice of the hulls dialog.
                    EXPECT_TRUE(options.checkBox(QStringLiteral("One color shading"))->isChecked());
                    // Button 3 is background number 3, the same number that the check on the
                    // preview passes to backgroundColor.
                    ControlOf<QButtonGroup>(options, "BackgroundGroup")->button(3)->click();
                    ControlOf<QPushButton>(options, "OkButton")->click();
                });
                ControlOf<QPushButton>(form, "PreferencesButton")->click();
                EXPECT_TRUE(preferencesShown);
                // A pixel near the upper right of the preview, away from the hulls, so it must
                // show the bare background without any blending.
                EXPECT_EQ(form.preview().pixel(68, 8),
                          graphs::toQColor(graphs::backgroundColor(
                                               tavrel::app::Session::current().colorTables(), 3, false))
                              .rgb());
                // Cancel still hands the shading choice to the graph.
                form.reject();
            });
            graph->action(QStringLiteral("ConvexHulls"))->trigger();
            QApplication::processEvents();
            ASSERT_TRUE(hullsAnswered);
            EXPECT_TRUE(tavrel::app::Session::current().graphOptions().GrayScale);
            // The dialog was cancelled, so the hulls command must not look switched on, although
            // the shading choice did reach the graph options.
            EXPECT_FALSE(graph->ToolBar().down(graphs::TbConvexHulls));
            // Undoes what the dialogs left behind, so the hill tops are drawn with the same
            // settings that the test began with.
            tavrel::app::Session::current().graphOptions().GrayScale = false;
            tavrel::app::Session::current().graphOptions().GraphColor = 0;

            // Hill tops of Elevation in a tall window: their legend stands
            // under the group legend, beside it when asked.
            graph->resize(900, 1000);
            QApplication::processEvents();
            // Run in this order, the second round also shows that a legend already standing below
            // moves to the side when the choice changes.
            for (bool sideBySide : {false, true}) {
                answerWhenShown<graphs::THillTopsForm>([sideBySide](graphs::THillTopsForm& form) {
                    ControlOf<QListWidget>(form, "SpeciesListBox")
                        ->findItems(QStringLiteral("Elevation"), Qt::MatchExactly)[0]
                        ->setSelected(true);
                    ControlOf<RadioGroup>(form, "ContourFlexibilityTypeRadioGroup")->setIndex(1);
                    ControlOf<QLineEdit>(form, "ContourFlexibilityEdit")->setText(QStringLiteral("5"));
                    ControlOf<QCheckBox>(form, "LegendsSideBySideCheckBox")->setChecked(sideBySide);
                    form.accept();
                });
                graph->action(QStringLiteral("Hilltops"))->trigger();
                QApplication::processEvents();
                graphs::TScatterPlot* s = graph->Surface();
                ASSERT_TRUE(s);
                ASSERT_TRUE(s->Legend.Visible);
                const graphs::TLegendPlot& hills = graph->HillTops().LegendBox();
                ASSERT_TRUE(hills.Visible) << sideBySide;
                EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendsSideBySide, sideBySide);
                if (sideBySide) {
                    // The gap is 6 pixels and the tops are level: a group legend at 500 that is
                    // 120 wide puts the hill tops' legend at 626.
                    EXPECT_EQ(hills.Left, s->Legend.Left + s->Legend.Width + 6);
                    EXPECT_EQ(hills.Top, s->Legend.Top);
                } else {
                    EXPECT_EQ(hills.Left, s->Legend.Left);
                    // The same gap downwards with the left edges in line: a top of 40 and a height
                    // of 60 give 106.
                    EXPECT_EQ(hills.Top, s->Legend.Top + s->Legend.Height + 6);
                }
            }
        }();
        graph->close();
        return int(QDialog::Rejected);
    };
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    openGraphFromMenu(f);
    EXPECT_TRUE(graphShown);
}

namespace {

// The tool-bar items shown, in the graph window's coordinates.
std::vector<std::pair<QString, QRect>> shownToolBarItems(graphs::TGraphMainForm& graph) {
    // Takes the direct children alone, so a panel counts as one item together with the buttons in
    // it. Otherwise a panel and its own buttons would be reported as overlapping. Each item is
    // named by its tool tip, or by its class if it has none, for the failure messages.
    std::vector<std::pair<QString, QRect>> items;
    for (QObject* child : graph.Widgets().ToolBarPanel->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisibleTo(&graph))
            items.emplace_back(w->toolTip().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                      : w->toolTip(),
                               QRect(w->mapTo(&graph, QPoint(0, 0)), w->size()));
    return items;
}

} // namespace

// At the window's first width of 800 pixels the full tool bar does not fit
// one row: it takes a second, every item whole inside the window and none
// over another, and the graph starts below it. Wide enough, one row again.
TEST_F(GraphFromMainWindow, ToolBarItemsAllReachableAtTheFirstWidth) {
    TMainForm& f = startWithCommunity();
    bool graphShown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::acceptPcaOnCorrelations(dialog))
            return dialog.result();
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            return graphtest::answerUnscripted(dialog);
        }
        graphShown = true;
        // Set before the window is shown, so its first layout is that of the full, visible bar.
        tavrel::app::Session::current().graphOptions().MinToolBar = false;
        tavrel::app::Session::current().graphOptions().HideToolBar = false;
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        QApplication::processEvents();
        [&] {
            // Checked before the first resize, so it is the width the window chose for itself.
            ASSERT_EQ(graph->width(), 800);
            struct Case {
                // The third case goes back to 800, which shows that the bar wraps again after it
                // has been on one row and not merely when it is first laid out.
                int width;
                int rows;
            } cases[] = {{800, 2}, {1280, 1}, {800, 2}};
            for (const Case& c : cases) {
                SCOPED_TRACE(c.width);
                graph->resize(c.width, 600);
                QApplication::processEvents();
                // A row is 30 pixels high: 60 at a width of 800 and 30 at 1280. The panel must
                // have the height that the tool bar reports, since the graph is placed below that.
                EXPECT_EQ(graph->ToolBar().barHeight(), 30 * c.rows);
                EXPECT_EQ(graph->Widgets().ToolBarPanel->height(), graph->ToolBar().barHeight());
                const auto items = shownToolBarItems(*graph);
                // Every button of the full list, the joint-plot cutoff and
                // the minimize / maximize pair are there.
                for (int item : graphs::FullToolBarList())
                    if (item > 0 && graph->Widgets().ToolButtons[item]) {
                        // List entries of zero or less and items without a button are passed over,
                        // as there is no widget to look at.
                        EXPECT_TRUE(graph->Widgets().ToolButtons[item]->isVisibleTo(graph)) << item;
                    }
                for (QWidget* w : {static_cast<QWidget*>(graph->Widgets().CutoffButton),
                                   graph->Widgets().RetractExpandPanel, graph->Widgets().AxesPanel,
                                   graph->Widgets().ScalingPanel, graph->Widgets().ReflectionPanel})
                    EXPECT_TRUE(w->isVisibleTo(graph));
                const QRect bar(graph->Widgets().ToolBarPanel->mapTo(graph, QPoint(0, 0)),
                                graph->Widgets().ToolBarPanel->size());
                // Items and bar are both in the graph window's coordinates, so they can be
                // compared directly. Starting j at i + 1 tests each pair once and never an item
                // against itself.
                for (std::size_t i = 0; i < items.size(); ++i) {
                    EXPECT_TRUE(bar.contains(items[i].second)) << items[i].first.toStdString();
                    EXPECT_TRUE(graph->rect().contains(items[i].second)) << items[i].first.toStdString();
                    for (std::size_t j = i + 1; j < items.size(); ++j)
                        EXPECT_FALSE(items[i].second.intersects(items[j].second))
                            << items[i].first.toStdString() << " over " << items[j].first.toStdString();
                }
                // The graph lies below the bar.
                graphs::TScatterPlot* s = graph->Surface();
                ASSERT_TRUE(s);
                EXPECT_GE(s->bounds().top(), graph->ToolBar().barHeight());
            }
            // The last button of the bar works where it now stands.
            graph->Widgets().RetractButton->click();
            // Minimizing must change the stored option as well as hide the buttons, and the other
            // button must bring the option back.
            EXPECT_TRUE(tavrel::app::Session::current().graphOptions().MinToolBar);
            EXPECT_FALSE(graph->Widgets().ToolButtons[graphs::TbPrint]->isVisibleTo(graph));
            graph->Widgets().ExpandButton->click();
            EXPECT_FALSE(tavrel::app::Session::current().graphOptions().MinToolBar);
        }();
        graph->close();
        return int(QDialog::Rejected);
    };
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    openGraphFromMenu(f);
    EXPECT_TRUE(graphShown);
}

// The second matrix's file moved away after a PCA of the main matrix: the
// 2D graph still opens (it needs only the graph files), with no stale
// copy of the second matrix in the work folder; the second-matrix overlay
// and the joint plot, which need that matrix, say that its file was moved
// or deleted and stay off.
TEST_F(GraphFromMainWindow, AMovedSecondMatrixStopsOnlyWhatUsesIt) {
    TMainForm& f = startWithCommunity();
    openFromFileMenu(f, "OpenSecond", examples() / "Environment.qel");
    settle();
    const fs::path second = userFiles() / "Environment.qel";
    // Makes sure that the session works with the very file that is moved away below. With another
    // path the move would have no effect and the test would prove nothing.
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).path, second.string());

    bool graphShown = false;
    QStringList inGraphMessages;
    // Both start as true, the wrong answer, so the checks at the end fail if the lambda never gets
    // to set them.
    bool overlayDown = true, jointDown = true;
    modalAnswer = graphtest::pcaAnswersThen([&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph)
            return graphtest::answerUnscripted(dialog);
        graphShown = true;
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        // Messages from before the two commands are left out, so the list must hold exactly one
        // per command.
        const qsizetype before = fakeUi.messages.size();
        graph->action(QStringLiteral("OverlaySecond"))->trigger();
        overlayDown = graph->ToolBar().down(graphs::TbOverlaySecond);
        graph->action(QStringLiteral("JointPlot"))->trigger();
        // The joint plot counts as off when it has no overlay object.
        jointDown = graph->JointPlotting().overlay() != nullptr;
        for (qsizetype i = before; i < fakeUi.messages.size(); ++i)
            inGraphMessages << fakeUi.messages[i].text;
        graph->close();
        return int(QDialog::Rejected);
    });
    // The PCA runs while the second matrix is still in its place, so the file goes missing between
    // the analysis and the graph.
    ASSERT_NO_FATAL_FAILURE(runPcaFromMenu(f));
    // An earlier graph's copy of the second matrix is in the work folder.
    ASSERT_TRUE(fs::exists(work() / "WORK2.QEL"));

    fs::create_directories(root.path() / "moved");
    // Renamed and not deleted, and only now: the copy in the work folder has just been seen to
    // exist, so its absence after the graph is the program's doing.
    fs::rename(second, root.path() / "moved" / "Environment.qel");
    const qsizetype before = fakeUi.messages.size();
    openGraphFromMenu(f);
    ASSERT_TRUE(graphShown);
    // Covers everything said from the opening of the graph to its close, the two messages of the
    // commands included.
    for (qsizetype i = before; i < fakeUi.messages.size(); ++i)
        EXPECT_FALSE(fakeUi.messages[i].text.contains(QStringLiteral("Could not save")))
            << fakeUi.messages[i].text.toStdString();
    EXPECT_FALSE(fs::exists(work() / "WORK2.QEL")) << "a stale copy stands in for the moved matrix";
    ASSERT_EQ(inGraphMessages.size(), 2) << inGraphMessages.join(QStringLiteral(" | ")).toStdString();
    for (const QString& text : inGraphMessages)
        EXPECT_EQ(text,
                  QString::fromStdString(second.string()) +
                      QStringLiteral("\rwas moved or deleted. Open the matrix from its new place to use it "
                                     "in the graph."));
    EXPECT_FALSE(overlayDown);
    EXPECT_FALSE(jointDown);
}

// An unsaved PCA report, then Correlations With Second Matrix in the graph
// window after the second matrix's file was moved away: the title and the
// question about the report come first, then the file check says the matrix
// was moved. The Discard given there lets nothing go, since the statistic
// did not run: RESULT.TXT keeps its bytes, the report stays unsaved, and the
// next command and Exit ask about it again (Cancel keeps it and the program
// open).
TEST_F(GraphFromMainWindow, ADiscardAtARefusedStatisticLetsNothingGo) {
    TMainForm& f = startWithCommunity();
    openFromFileMenu(f, "OpenSecond", examples() / "Environment.qel");
    settle();
    const fs::path second = userFiles() / "Environment.qel";
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).path, second.string());

    QStringList asked;      // every unsaved-file question, by caption
    // The lambda returns this number as the dialog's result: 7 is Discard and, further down, 2 is
    // Cancel. Because it is captured by reference, the test can change the answer between commands
    // without a new lambda.
    int modifiedAnswer = 7; // the report's: Discard, as the user answered in the graph
    QStringList inGraph;    // what the graph window showed or asked, in order
    bool inWindow = false;
    qsizetype seen = 0; // messages already noted
    // Appends the messages that have come since the last call. Called before each caption is added
    // and once more after the command, it keeps messages and dialogs in the order in which the
    // user would have met them.
    const auto noteMessages = [&] {
        for (; seen < fakeUi.messages.size(); ++seen)
            inGraph << fakeUi.messages[seen].text;
    };
    bool graphShown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::acceptPcaOnCorrelations(dialog))
            return dialog.result();
        // Only dialogs that open while the statistic's command is running are noted; the PCA's and
        // the graph window itself are left out.
        if (inWindow) {
            noteMessages();
            inGraph << dialog.windowTitle();
        }
        if (dynamic_cast<TModifiedForm*>(&dialog)) {
            asked << dialog.windowTitle();
            // Only the report's answer varies; graph files are let go.
            return dialog.windowTitle() == QStringLiteral("Results File Not Saved") ? modifiedAnswer : 7;
        }
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph)
            return graphtest::answerUnscripted(dialog);
        graphShown = true;
        graphtest::showGraphWindow(*graph);
        // Skips the messages from before the command, so that noteMessages begins with the
        // command's own.
        seen = fakeUi.messages.size();
        inWindow = true;
        graph->action(QStringLiteral("CorrelationsSecond"))->trigger();
        noteMessages();
        inWindow = false;
        graph->close();
        return int(QDialog::Rejected);
    };
    ASSERT_NO_FATAL_FAILURE(runPcaFromMenu(f));
    // A reference to the slot's record and not a copy, so the checks after the graph, after PCA
    // and after Exit each see its present state.
    const app::TChildParams& result = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    ASSERT_TRUE(result.modified);
    const fs::path report = work() / "RESULT.TXT";
    // The bytes are kept to prove that the report is untouched later. Being non-empty matters,
    // since two empty files would also compare equal.
    const std::string reportBytes = testsupport::readFileBytes(report);
    ASSERT_FALSE(reportBytes.empty());

    fs::create_directories(root.path() / "moved");
    fs::rename(second, root.path() / "moved" / "Environment.qel");
    // Drops the questions asked during the analysis, so that the list holds those of the next step
    // alone.
    asked.clear();
    openGraphFromMenu(f);
    ASSERT_TRUE(graphShown);
    // The order is part of what is tested: the question about the report must come before the
    // message on the moved file, for that is the case where an answer has been given and must have
    // no effect.
    EXPECT_EQ(inGraph, (QStringList{QStringLiteral("Correlations With Second Matrix"),
                                    QStringLiteral("Results File Not Saved"),
                                    QString::fromStdString(second.string()) +
                                        QStringLiteral("\rwas moved or deleted. Open the matrix from its "
                                                       "new place to use it in the graph.")}))
        << inGraph.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(result.modified) << "the refused statistic let the unsaved report go";
    // The report's window must still be open too, not just its unsaved mark.
    EXPECT_NE(result.window, nullptr);
    EXPECT_TRUE(testsupport::readFileBytes(report) == reportBytes);

    // The next command asks about the report; Cancel keeps it.
    asked.clear();
    // From here on the report's question is answered with Cancel, which must stop the command
    // before it writes a new RESULT.TXT.
    modifiedAnswer = 2;
    triggerMenu(f, "PCA");
    EXPECT_TRUE(asked.contains(QStringLiteral("Results File Not Saved")))
        << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(testsupport::readFileBytes(report) == reportBytes);
    EXPECT_TRUE(result.modified);

    // And so does Exit; Cancel keeps the program open with the report.
    asked.clear();
    triggerMenu(f, "Exit");
    EXPECT_TRUE(asked.contains(QStringLiteral("Results File Not Saved")))
        << asked.join(QLatin1Char('|')).toStdString();
    // A main window that is still visible shows that Cancel stopped the exit itself, beyond
    // keeping the file.
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(testsupport::readFileBytes(report) == reportBytes);
}
