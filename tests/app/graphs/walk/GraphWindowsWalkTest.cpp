// Each graph window reached from the main window as a user reaches it (the
// example data opened, the analysis run or the graph chosen from the Graph
// menu) and looked over: no menu item or tool-bar button that is not built,
// the Help menu's pages, Save Graph As and Print Preview. Then the pop-up
// menus and the menus that windows fill as they go, each command found by
// its name and run through its item.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "../common/GraphWindowRoutes.h"
#include "../common/GraphWindowWalk.h"

#include "graphs/common/GraphSizePanel.h"
#include "graphs/dendrogram/TOrderedMatrixForm.h"
#include "graphs/plots/TNMSChartForm.h"
#include "graphs/plots/TScatterplotForm.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "main/batch/TBatchForm.h"
#include "matrix/TMatrixForm.h"
#include "platform/SystemSeams.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QFrame>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <cstdlib>

namespace {

// Opens graph windows from the main window and checks their commands, tool bars and pop-up menus
// against a fake UI. In the parameterised tests followRoute leads to the window, hands it to the
// first callback and passes other dialogs to the second. The CommandsByName tests set modalAnswer
// themselves: it receives each dialog, does its checks inside when the wanted window comes, and
// returns the dialog's result. File answers, options and dialog answers must be in place before
// the command that uses them is triggered. Session options are shared, so tests set those they
// depend on.
struct WalkCase {
    const graphtest::GraphRoute* route;
    bool sizePanel; // "Graph Screen Size" shows while the border is dragged
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.route->window;
}

namespace fs = std::filesystem;

using WalkFixture = graphtest::GraphRouteFixture<MainFormFixture>;

class GraphWindowsWalk : public WalkFixture, public ::testing::WithParamInterface<WalkCase> {};

} // namespace

TEST_P(GraphWindowsWalk, EveryCommandIsBuiltAndHelpSaveAndPreviewWork) {
    const WalkCase& c = GetParam();
    const char* window = c.route->window;
    // The help pages and the factory options are put in place before start(), so the main window
    // comes up with both already there.
    installHelpPages({"index.html", "faq.html"});
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    TMainForm& f = start();
    platform::ScopedSystemSeams seams;
    // The print preview check then does not depend on whether the machine running the test has a
    // printer.
    platform::systemSeams().printerAvailable = [] { return true; };
    followRoute(
        f, *c.route,
        [&](graphs::GraphWindow& w) {
            graphtest::showGraphWindowDrawn(w);
            graphtest::expectEveryCommandBuilt(w, window);
            graphtest::expectHelpMenuWorks(w, fakeUi, helpPageUrl("index.html"), helpPageUrl("faq.html"),
                                           window);
            graphtest::expectSaveGraphSaves(w, fakeUi, userFiles() / "walk.png", window);
            graphtest::expectPreviewShowsPicture(w, window);
            EXPECT_EQ(w.SizePanel() != nullptr, c.sizePanel) << window;
            if (graphs::GraphSizePanel* panel = w.SizePanel()) {
                // The long settle time keeps the panel from ending the drag by itself before
                // Dragging() is read, however slow the machine is.
                panel->SetSettleTime(100000);
                w.resize(w.size() + QSize(24, 16));
                EXPECT_TRUE(panel->Dragging()) << window;
                // Ends the drag at once instead of waiting for the settle time set above.
                panel->Finish();
            }
        },
        [](QDialog& dialog) {
            // A title dialog, or a support window of the Help menu.
            dialog.accept();
            return dialog.result();
        });
}

INSTANTIATE_TEST_SUITE_P(FromTheMainWindow, GraphWindowsWalk,
                         ::testing::Values(WalkCase{&graphtest::graphRoute("ordination 2D"), true},
                                           WalkCase{&graphtest::graphRoute("box plot"), true},
                                           WalkCase{&graphtest::graphRoute("scatterplot matrix"), true},
                                           WalkCase{&graphtest::graphRoute("scatterplot"), true}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             // gtest wants these names unique and made of letters, digits and
                             // underscores, since they become part of the test's name.
                             return graphtest::routeCaseName(*info.param.route);
                         });

namespace {

class ToolBarsAt800 : public WalkFixture,
                      public ::testing::WithParamInterface<const graphtest::GraphRoute*> {};

// The tool bars of a graph window: QToolBars and the panels under the menu
// bar that hold tool buttons.
QList<QWidget*> toolBarsOf(QWidget& w) {
    // The search goes through all levels of children. The three conditions are joined in one test,
    // so a QToolBar that also has one of the two names is still listed once.
    QList<QWidget*> bars;
    for (QWidget* child : w.findChildren<QWidget*>())
        if (qobject_cast<QToolBar*>(child) || child->objectName() == QLatin1String("ToolBarPanel") ||
            child->objectName() == QLatin1String("RotateToolBar"))
            bars << child;
    return bars;
}

} // namespace

// At 800 pixels wide, every button of a graph window's tool bar shows in
// full inside the window: none is hidden behind an overflow button, cut
// off at the edge or drawn over another; the bar takes a second row rather.
TEST_P(ToolBarsAt800, EveryToolBarButtonShowsWhole) {
    const graphtest::GraphRoute& route = *GetParam();
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    TMainForm& f = start();
    followRoute(
        f, route,
        [&](graphs::GraphWindow& w) {
            w.show();
            // The width is the point of the test; the height only grows to 560 when the window is
            // lower than that.
            w.resize(800, std::max(w.height(), 560));
            // Layouts settle through events, so the positions below are read only after a few
            // rounds of them.
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            // A window whose minimum width is larger than 800 would not shrink to it, and the rest
            // would then measure the wrong case.
            ASSERT_EQ(w.width(), 800) << route.window;
            const QList<QWidget*> bars = toolBarsOf(w);
            ASSERT_FALSE(bars.isEmpty()) << route.window;
            QList<QPair<QString, QRect>> shown;
            for (QWidget* bar : bars) {
                if (!bar->isVisibleTo(&w))
                    continue;
                // Bars and items are all mapped to the window's coordinates, so that rectangles
                // from different bars can be compared with each other.
                const QRect barRect(bar->mapTo(&w, QPoint(0, 0)), bar->size());
                EXPECT_TRUE(w.rect().contains(barRect)) << route.window;
                // No overflow button ("\u00bb") holds buttons that did not fit.
                for (QToolButton* b : bar->findChildren<QToolButton*>()) {
                    // This is the object name Qt gives the extension button of a QToolBar. The
                    // button may exist while everything fits; only its being visible means that
                    // items were left out.
                    if (b->objectName() == QLatin1String("qt_toolbar_ext_button")) {
                        EXPECT_FALSE(b->isVisible())
                            << route.window << ": buttons hidden behind the overflow";
                    }
                }
                // Every command of the bar has a shown button.
                for (QAction* a : bar->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
                    if (a->isSeparator() || !a->isVisible())
                        continue;
                    // An action can be tied to several widgets, such as a menu and a button; one
                    // visible tool button is enough.
                    bool visible = false;
                    for (QObject* o : a->associatedObjects())
                        if (auto* b = qobject_cast<QToolButton*>(o))
                            visible = visible || b->isVisibleTo(&w);
                    EXPECT_TRUE(visible) << route.window << ": " << a->objectName().toStdString();
                }
                for (QWidget* item : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    // Separators stand between the items; they may end a row.
                    const auto* line = qobject_cast<QFrame*>(item);
                    // Hidden and empty items take no room, and vertical lines are separators, so
                    // none of them counts for the edge or overlap checks.
                    if (!item->isVisibleTo(&w) || item->width() <= 0 ||
                        (line && line->frameShape() == QFrame::VLine))
                        continue;
                    const QRect r(item->mapTo(&w, QPoint(0, 0)), item->size());
                    // Items without an object name are reported by their class, so that a failure
                    // still says what was cut off.
                    const QString name = item->objectName().isEmpty()
                                             ? QString::fromLatin1(item->metaObject()->className())
                                             : item->objectName();
                    EXPECT_TRUE(barRect.contains(r)) << route.window << ": " << name.toStdString();
                    // Items of all bars go into one list, so the check below also finds a button
                    // of one bar lying over a button of another.
                    shown.push_back({name, r});
                }
            }
            // Starting j at i + 1 compares each pair once and no item with itself. Items that
            // merely touch pass: of two 10-pixel buttons at x = 0 and x = 10, the first ends at
            // pixel 9.
            for (qsizetype i = 0; i < shown.size(); ++i)
                for (qsizetype j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
                        << route.window << ": " << shown[i].first.toStdString() << " over "
                        << shown[j].first.toStdString();
            // With this variable set to an existing folder, each case also leaves a picture of its
            // window there, named after the route. Without it nothing is written, and the save
            // does not affect the result either way.
            if (std::getenv("TAVREL_TOOLBAR_SHOTS"))
                w.grab().save(QString::fromLocal8Bit(std::getenv("TAVREL_TOOLBAR_SHOTS")) + QLatin1Char('/') +
                              QString::fromStdString(graphtest::routeCaseName(route)) +
                              QStringLiteral(".png"));
        },
        [](QDialog& dialog) {
            dialog.reject();
            return dialog.result();
        });
}

// The pointers are taken when the suite is registered and used when its tests run, so graphRoute
// has to return references to routes that live that long.
INSTANTIATE_TEST_SUITE_P(FromTheMainWindow, ToolBarsAt800,
                         ::testing::Values(&graphtest::graphRoute("ordination 2D"),
                                           &graphtest::graphRoute("3D"), &graphtest::graphRoute("box plot"),
                                           &graphtest::graphRoute("scatterplot matrix"),
                                           &graphtest::graphRoute("scatterplot"),
                                           &graphtest::graphRoute("distributions"),
                                           &graphtest::graphRoute("species-area curves")),
                         [](const ::testing::TestParamInfo<const graphtest::GraphRoute*>& info) {
                             return graphtest::routeCaseName(*info.param);
                         });

namespace {

// Triggers the item of `name` among `actions`' commands; false when the
// item is missing or disabled.
bool runItem(CommandActions& actions, const char* name) {
    // gtest's ASSERT macros return without a value and cannot be used in a function returning
    // bool, so each check is an EXPECT followed by an early return. Callers that cannot go on wrap
    // the call in ASSERT_TRUE.
    QAction* a = actions.action(name);
    EXPECT_NE(a, nullptr) << name;
    if (!a)
        return false;
    // Triggering a disabled action does nothing and reports nothing, so the state is checked first
    // to turn that into a failure.
    EXPECT_TRUE(a->isEnabled()) << name;
    if (!a->isEnabled())
        return false;
    a->trigger();
    return true;
}

} // namespace

class CommandsByName : public WalkFixture {
  protected:
    TMainForm& openExamples(bool second) {
        TMainForm& f = start();
        // The open command asks the fake UI for a file, so the answer is queued first; the same
        // holds for the second matrix below.
        fakeUi.fileAnswers.push_back(
            QString::fromStdString((docs() / "Example Data" / "Community.qel").string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        settle();
        if (second) {
            fakeUi.fileAnswers.push_back(
                QString::fromStdString((docs() / "Example Data" / "Environment.qel").string()));
            f.action(QStringLiteral("OpenSecond"))->trigger();
            settle();
        }
        return f;
    }
    // Shows the window the main window's command `command` opens and hands
    // it to `body`; other dialogs on the way are accepted.
    template <class Window>
    void inWindow(TMainForm& f, const char* command, const std::function<void(Window&)>& body) {
        bool shown = false;
        // This runs in place of the dialog's own modal loop, and the value returned is taken as
        // the dialog's result. Dialogs that are not a Window are accepted so that the command goes
        // on to the one wanted.
        modalAnswer = [&](QDialog& dialog) {
            auto* w = dynamic_cast<Window*>(&dialog);
            if (!w) {
                dialog.accept();
                return dialog.result();
            }
            // If the same kind of window comes up again it is rejected, so the body runs once at
            // most.
            if (shown)
                return int(QDialog::Rejected);
            shown = true;
            w->show();
            settle();
            body(*w);
            w->hide();
            return int(QDialog::Rejected);
        };
        // Brings the enabled states up to date with the data opened so far; a stale disabled
        // action would ignore the trigger.
        f.UpdateMenus();
        QAction* a = f.action(QString::fromLatin1(command));
        // A failed ASSERT leaves only this helper, and the calling test goes on with its next
        // part.
        ASSERT_NE(a, nullptr) << command;
        ASSERT_TRUE(a->isEnabled()) << command;
        a->trigger();
        settle();
        // Catches a command that ended before its window came, in which case the checks in the
        // body would never have run.
        EXPECT_TRUE(shown) << command << ": " << fakeUi.lastMessage().toStdString();
    }
};

TEST_F(CommandsByName, PopUpMenusAndFilledMenusRunTheirCommandsByName) {
    TMainForm& f = openExamples(true);

    // The matrix window's pop-up: "Show Cell Headings" turns the headings
    // over and is ticked with them.
    auto* matrix = dynamic_cast<tavrel::app::TMatrixForm*>(
        tavrel::app::Session::current().slotTable().record(tavrel::app::MainSlot).window);
    ASSERT_NE(matrix, nullptr);
    const bool headings = tavrel::app::ShowCellHeadings();
    // The ticks are set when the pop-up is about to open, so this is called before each reading of
    // them, here and again after the change.
    matrix->FormatPopupMenuPopup();
    EXPECT_EQ(matrix->PopupCommands().action("CellHeadings")->isChecked(), headings);
    EXPECT_FALSE(matrix->PopupCommands().action("RepairEmptyDataCells")->isEnabled());
    runItem(matrix->PopupCommands(), "CellHeadings");
    EXPECT_EQ(tavrel::app::ShowCellHeadings(), !headings);
    matrix->FormatPopupMenuPopup();
    EXPECT_EQ(matrix->PopupCommands().action("CellHeadings")->isChecked(), !headings);
    // The second run turns the headings back, so the setting is the same after this part as before
    // it.
    runItem(matrix->PopupCommands(), "CellHeadings");
    EXPECT_EQ(tavrel::app::ShowCellHeadings(), headings);

    // The NMS stress chart: its File, View and Help items, with the chart
    // pictures that a scaling run leaves in the work folder.
    QImage picture(40, 30, QImage::Format_RGB32);
    // The two pictures differ in size, 40 and 80 pixels wide, so that the width alone tells below
    // which of them is shown or saved.
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString((work() / "NMSChart.bmp").string()), "BMP"));
    ASSERT_TRUE(
        picture.scaled(80, 60).save(QString::fromStdString((work() / "NMSChart2.bmp").string()), "BMP"));
    graphs::TNMSChartForm* chart = f.NmsChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->LoadPicture(QString::fromStdString((work() / "NMSChart.bmp").string())));
    // The chart's menu item is checked only after the menus are updated with the picture loaded.
    f.UpdateMenus();
    ASSERT_TRUE(f.action(QStringLiteral("NMSStressChart"))->isEnabled());
    f.action(QStringLiteral("NMSStressChart"))->trigger();
    EXPECT_TRUE(chart->isVisible());
    EXPECT_TRUE(chart->Commands().action("View100")->isChecked());
    runItem(chart->Commands(), "View200");
    EXPECT_EQ(chart->Picture().width(), 80);
    EXPECT_TRUE(chart->Commands().action("View200")->isChecked());
    EXPECT_FALSE(chart->Commands().action("View100")->isChecked());
    const fs::path saved = userFiles() / "chart.bmp";
    fakeUi.fileAnswers.push_back(QString::fromStdString(saved.string()));
    // The view is at 200 here, yet the saved file must be 40 wide: the command saves the picture
    // of the 100 view, whichever is on screen.
    runItem(chart->Commands(), "SaveToFile100");
    EXPECT_EQ(QImage(QString::fromStdString(saved.string())).width(), 40);
    int helps = 0;
    // The help call is replaced by a counter, which shows that the item calls it exactly once.
    chart->SetHelp([&helps] { ++helps; });
    runItem(chart->Commands(), "ChartHelp");
    EXPECT_EQ(helps, 1);
    runItem(chart->Commands(), "CloseChart");
    EXPECT_FALSE(chart->isVisible());

    // The heat map's outline pop-up: its weights are ticked as chosen, the
    // commands of all outlines wait for one, and drawing starts from it.
    inWindow<graphs::TOrderedMatrixForm>(f, "OrderedMatrix", [&](graphs::TOrderedMatrixForm& w) {
        graphs::OutlineEditor& outlines = w.Outlines();
        bool popped = false;
        // Replacing RunPopup keeps a real menu from opening and waiting for the mouse. The checks
        // run where the menu would be open, with its items already set for this pop-up.
        outlines.RunPopup = [&](QMenu&, QPoint) {
            popped = true;
            // No outline has been drawn yet, so the commands that need one are off.
            EXPECT_FALSE(outlines.action(QStringLiteral("DeleteAllOutlines"))->isEnabled());
            EXPECT_FALSE(outlines.action(QStringLiteral("SelectedOutlineWeight"))->isEnabled());
            runItem(outlines.Commands(), "OutlineWeightPreference4");
        };
        outlines.PopUp(QPoint(0, 0), QStringLiteral("cell"), QPoint(10, 10));
        // The checks sit inside the callback, so this makes sure that it was called at all.
        EXPECT_TRUE(popped);
        // The weight picked in the first pop-up must show in the second: of the nine items only
        // number 4 is ticked.
        outlines.RunPopup = [&](QMenu&, QPoint) {
            for (int weight = 1; weight <= 9; ++weight)
                EXPECT_EQ(
                    outlines.action(QStringLiteral("OutlineWeightPreference") + QString::number(weight))
                        ->isChecked(),
                    weight == 4)
                    << weight;
            // The text passed as the second argument of PopUp becomes the caption of this item,
            // "names" here after "cell" before.
            EXPECT_EQ(outlines.action(QStringLiteral("CellNames"))->text(), QStringLiteral("names"));
            runItem(outlines.Commands(), "StartOutline");
        };
        outlines.PopUp(QPoint(0, 0), QStringLiteral("names"), QPoint(10, 10));
        EXPECT_TRUE(outlines.Armed());
        // StartOutline left the editor armed for drawing; this ends it before the window is
        // hidden.
        outlines.Cancel();
    });

    // The scatterplot's Groups menu lists the grouping variables; choosing
    // one by its item makes it the one in use, and the menu ticks it.
    tavrel::app::Session::current().scatterplotOptions().ColorCode = true;
    inWindow<graphs::TScatterplotForm>(f, "ScatterplotMain", [&](graphs::TScatterplotForm& w) {
        ASSERT_FALSE(w.Model().GroupVariables.empty());
        // Subtracting 1 relies on the check above that the list is not empty. The items are
        // numbered from 0, so with three variables the last one is GroupVariable2.
        const int last = static_cast<int>(w.Model().GroupVariables.size()) - 1;
        const std::string name = "GroupVariable" + std::to_string(last);
        QMenu* groups = w.findChild<QMenu*>(QStringLiteral("GroupsMenu"));
        ASSERT_NE(groups, nullptr);
        // The signal is sent by hand, so the menu is filled without being opened; the item has to
        // exist before it is run by name.
        emit groups->aboutToShow();
        ASSERT_TRUE(runItem(w.CommandTable(), name.c_str()));
        settle();
        EXPECT_EQ(w.Model().GroupVariableIndex, last);
        // Sent again so that the ticks follow the new choice before they are read.
        emit groups->aboutToShow();
        for (QAction* a : groups->actions()) {
            // Only items that carry this property stand for a grouping variable; other entries of
            // the menu are left out of the check.
            if (a->property("groupVariable").isValid()) {
                EXPECT_EQ(a->isChecked(), a->property("groupVariable").toInt() == last)
                    << a->text().toStdString();
            }
        }
    });

    // The batch window's pop-up acts on the row it was opened on.
    modalAnswer = [&](QDialog& dialog) {
        auto* window = qobject_cast<TBatchForm*>(&dialog);
        if (!window) {
            dialog.accept();
            return dialog.result();
        }
        window->show();
        settle();
        // The checks below compare the whole command column, so these three rows must be all that
        // the grid holds.
        window->insertCommands({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")},
                               -1);
        const auto popUpOn = [&](int row, const char* name) {
            const QRect cell =
                ControlOf<QTableWidget>(*window, "Grid")
                    ->visualItemRect(
                        ControlOf<QTableWidget>(*window, "Grid")->item(row, TBatchForm::CommandColumn));
            // The timer is queued before the request because the pop-up blocks until it closes:
            // the timer fires while the menu is open, runs the command on its row and closes it.
            // The name is captured by value, so the callback does not refer to this lambda's
            // parameter.
            QTimer::singleShot(0, window, [&, name] {
                runItem(window->Commands(), name);
                window->PopupMenu()->close();
            });
            // visualItemRect gives viewport coordinates, and the centre of the cell stands for a
            // right click on that row.
            emit ControlOf<QTableWidget>(*window, "Grid")->customContextMenuRequested(cell.center());
        };
        const auto commands = [&] {
            QStringList names;
            for (int row = 0; row < ControlOf<QTableWidget>(*window, "Grid")->rowCount(); ++row)
                names
                    << ControlOf<QTableWidget>(*window, "Grid")->item(row, TBatchForm::CommandColumn)->text();
            return names;
        };
        // Row 0, First, changes places with Second.
        popUpOn(0, "MoveDown");
        EXPECT_EQ(commands(), (QStringList{"Second", "First", "Third"}));
        // Row 2 is now Third, which moves above First.
        popUpOn(2, "MoveUp");
        EXPECT_EQ(commands(), (QStringList{"Second", "Third", "First"}));
        // Row 0 is Second by now, so Third and First remain.
        popUpOn(0, "Remove");
        EXPECT_EQ(commands(), (QStringList{"Third", "First"}));
        // Outside the pop-up the commands have no row to act on.
        EXPECT_EQ(window->Commands().trigger("Remove"), tavrel::app::CommandRun::Ran);
        EXPECT_EQ(commands(), (QStringList{"Third", "First"}));
        // The rows were edited, so the changes are dropped before the window is put away.
        window->discardChanges();
        window->hide();
        return int(QDialog::Rejected);
    };
    f.action(QStringLiteral("NewBatchSet"))->trigger();
    settle();
}

// The 3D graph's rotation commands: the pop-up menu's items run by name
// and follow their rules; with a graph on screen, the tool bar's buttons
// turn it through the Orientation menu's commands.
TEST_F(CommandsByName, TheThreeDRotationCommandsRunByName) {
    TMainForm& f = openExamples(false);
    bool reached = false, rendered = false;
    modalAnswer = [&](QDialog& dialog) {
        // The dialogs of the PCA run come through the same callback and are dealt with first; only
        // what is left can be the 3D window.
        if (graphtest::acceptPcaOnCorrelations(dialog))
            return dialog.result();
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            dialog.accept();
            return dialog.result();
        }
        reached = true;
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        CommandActions& commands = graph->CommandTable();
        // A reference into the window's state, so it follows what the commands do to the delay,
        // and writing to it at the end restores the option.
        int& delay = graph->State().ordination3DOptions.RotationDelay;
        const int delayBefore = delay;
        emit graph->RotationPopupMenu()->aboutToShow();
        // At the upper end of its range the delay cannot grow and the item is off, so this step is
        // taken only when it is allowed.
        if (commands.action("SlowerRotate")->isEnabled()) {
            runItem(commands, "SlowerRotate");
            EXPECT_EQ(delay, delayBefore + 1);
        }
        // The items are enabled afresh when the menu is about to show. After a step up, or already
        // at the top, there must be room to go down.
        emit graph->RotationPopupMenu()->aboutToShow();
        EXPECT_TRUE(commands.action("FasterRotate")->isEnabled()) << delay;
        runItem(commands, "FasterRotate");
        // Stopping needs a rotation.
        graph->Model().YContinuousDown = true;
        emit graph->RotationPopupMenu()->aboutToShow();
        runItem(commands, "StopRotate");
        EXPECT_FALSE(graph->Model().YContinuousDown);
        emit graph->RotationPopupMenu()->aboutToShow();
        EXPECT_FALSE(commands.action("StopRotate")->isEnabled());
        // Puts back the delay that the two commands above changed.
        delay = delayBefore;

        // Without a working renderer rendered stays false, and the checks below then expect the
        // rotation commands to be off instead of being skipped.
        if (graph->Renderer().Ready()) {
            graph->action(QStringLiteral("ScatterPlot"))->trigger();
            rendered = graph->Model().GraphShown;
        }
        // The tool-bar button runs the menu's command and both follow it.
        QAction* button =
            graph->RotateToolBar()->findChild<QAction*>(QStringLiteral("YRotateClockwiseSpeedButton"));
        if (!button) {
            // This callback returns an int, so an ASSERT cannot be used; the failure is recorded
            // and 0, the value of Rejected, ends the dialog.
            ADD_FAILURE() << "no YRotateClockwiseSpeedButton";
            return 0;
        }
        // Brings the commands up to date with the graph just shown, so that button and menu item
        // can both be compared with rendered.
        commands.refresh();
        EXPECT_EQ(button->isEnabled(), rendered);
        EXPECT_EQ(commands.action("YClockwise")->isEnabled(), rendered);
        if (rendered) {
            emit graph->RotationPopupMenu()->aboutToShow();
            // A rotation still running could change the angle by itself, and the check below would
            // no longer prove that the button did it.
            if (commands.action("StopRotate")->isEnabled())
                runItem(commands, "StopRotate");
            const int before = graph->Model().Camera.HorizontalAngle;
            button->trigger();
            EXPECT_NE(graph->Model().Camera.HorizontalAngle, before);
            // Sets both angles to fixed values, 45 and 340, wherever the button had turned the
            // graph before.
            runItem(commands, "BothStart");
            EXPECT_EQ(graph->Model().Camera.HorizontalAngle, 45);
            EXPECT_EQ(graph->Model().Camera.VerticalAngle, 340);
        }
        dialog.reject();
        return 0;
    };
    // The 3D graph's item is enabled only once there are ordination results, so the analysis runs
    // first and the menus are updated after it.
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    f.UpdateMenus();
    ASSERT_TRUE(f.action(QStringLiteral("Graph3D"))->isEnabled());
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    // All the checks above sit in the callback; without this the test would pass even if the 3D
    // window never opened.
    EXPECT_TRUE(reached) << fakeUi.lastMessage().toStdString();
}
