// The preference dialogs of the 2D, 3D, dendrogram and two-way dendrogram
// windows, each opened from its window's Preferences command after the
// window was reached from the main window as a user reaches it: a changed
// setting is Applied (and is in force), then Cancel puts it back; Enter
// closes the dialog with OK whichever button has the focus.
#include "base/DialogControls.h"
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "../common/GraphWindowRoutes.h"

#include "graphs/common/GraphPreferencesDialog.h"
#include "graphs/common/GraphWindow.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "graphs/dendrogram/TDendrogramTwoWayGraphForm.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Drives each graph window's preferences dialog twice and checks what happens to one session
// setting. The fixture keeps copies of the three option records, and each test case names the
// commands that lead to its window plus a function that reaches the live setting. The test runs
// the analysis, triggers the graph command, and does the rest inside modalAnswer while that window
// is up. A dialog arrives either through modalAnswer or through a timer poll, and both hand it to
// the same steps. Results go into local flags that are checked once the window has closed.
struct CancelCase {
    const char* window;   // for the messages
    const char* analysis; // the main window's command that runs the library
    const char* graph;    // the main window's command that shows the window
    // The setting the "Graph title" box of the dialog edits.
    std::function<bool&()> title;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.window;
}

// Returns a reference into the session, so the test can both preset the setting and see at once
// what Apply, Cancel or OK wrote.
bool& ordinationTitle() {
    return tavrel::app::Session::current().graphOptions().GraphTitle;
}
bool& threeDTitle() {
    return tavrel::app::Session::current().ordination3DOptions().GraphTitle;
}
bool& clusterTitle() {
    return tavrel::app::Session::current().dendrogramOptions().ClusterTitle;
}

// Runs `step` on the preferences dialog once it shows, while `active`.
void whenPreferencesShow(std::function<void(graphs::GraphPreferencesDialog&)> step,
                         std::shared_ptr<const bool> active, int attempts = 200) {
    // Each try re-arms a 10 ms timer, so 200 further attempts give the dialog at least two seconds
    // to appear. The flag is read first, so a poll left over from one showing cannot act on the
    // next.
    QTimer::singleShot(10, [step, active, attempts] {
        if (!*active)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<graphs::GraphPreferencesDialog*>(w); d && d->isVisible()) {
                // Returning without re-arming means one poll handles at most one showing.
                step(*d);
                return;
            }
        if (attempts > 0)
            whenPreferencesShow(step, active, attempts - 1);
    });
}

// Finds the box by its caption, because the same steps serve dialogs of several windows. Gives
// null if no box has that text.
QCheckBox* graphTitleBox(QDialog& d) {
    for (QCheckBox* c : d.findChildren<QCheckBox*>())
        if (c->text() == QStringLiteral("Graph title"))
            return c;
    return nullptr;
}

class PreferencesCancel : public MainFormFixture, public ::testing::WithParamInterface<CancelCase> {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so", "hierjoin7.so"});
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        // The copies are taken before the test changes anything, and TearDown writes them back
        // before the base fixture shuts down. This matters because the second showing ends with
        // the setting changed.
        savedGraph = tavrel::app::Session::current().graphOptions();
        saved3D = tavrel::app::Session::current().ordination3DOptions();
        savedCluster = tavrel::app::Session::current().dendrogramOptions();
    }
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedGraph;
        tavrel::app::Session::current().ordination3DOptions() = saved3D;
        tavrel::app::Session::current().dendrogramOptions() = savedCluster;
        MainFormFixture::TearDown();
    }
    graphs::TGraphOptions savedGraph;
    graphs::TOrdination3DOptions saved3D;
    graphs::TDendrogramOptions savedCluster;
};

} // namespace

TEST_P(PreferencesCancel, ApplyThenCancelPutsTheSettingBackAndEnterMeansOk) {
    const CancelCase& c = GetParam();
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    TMainForm& f = start();
    f.ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    // Answers the analysis dialogs only. It is replaced below, before the graph window opens.
    modalAnswer = graphtest::answerTheAnalysis;
    f.action(QString::fromLatin1(c.analysis))->trigger();
    settle();
    f.UpdateMenus();
    QAction* graph = f.action(QString::fromLatin1(c.graph));
    ASSERT_TRUE(graph && graph->isEnabled()) << c.window << ": " << fakeUi.lastMessage().toStdString();

    // A known start: one click on the box must then turn the setting off, which is what the steps
    // look for.
    c.title() = true;
    bool shown = false, noOpenGl = false, reached = false, applied = false, restored = false;
    // The first showing: a change applied, then Cancel. The second: a
    // change, and Enter while Cancel has the focus closes with OK.
    int showings = 0;
    bool enterIsOk = false;
    const std::function<void(graphs::GraphPreferencesDialog&)> steps =
        [&](graphs::GraphPreferencesDialog& d) {
            // Counts calls over both showings: 0 takes the Apply and Cancel path, 1 the Enter
            // path.
            const int showing = showings++;
            QCheckBox* title = graphTitleBox(d);
            // A failed ASSERT leaves only this lambda, which is why it returns void; the flags
            // then stay false and fail the checks at the end.
            ASSERT_NE(title, nullptr) << c.window;
            // At the second showing this also proves that the cancelled change did not come back
            // into the dialog.
            EXPECT_TRUE(title->isChecked()) << c.window;
            EXPECT_FALSE(ControlOf<QPushButton>(d, "ApplyButton")->isEnabled()) << c.window;
            title->click();
            EXPECT_TRUE(ControlOf<QPushButton>(d, "ApplyButton")->isEnabled()) << c.window;
            if (showing == 0) {
                reached = true;
                ControlOf<QPushButton>(d, "ApplyButton")->click();
                // Reads the session and not the box, so it is true only if Apply wrote the change
                // before the dialog closed.
                applied = !c.title();
                EXPECT_FALSE(ControlOf<QPushButton>(d, "ApplyButton")->isEnabled()) << c.window;
                ControlOf<QPushButton>(d, "CancelButton")->click();
                restored = c.title();
                EXPECT_EQ(d.result(), QDialog::Rejected) << c.window;
            } else {
                // With the focus on Cancel, a Return key handled by the focused button would
                // reject the dialog. Accepted together with a title now false shows that OK ran
                // and stored the change.
                ControlOf<QPushButton>(d, "CancelButton")->setFocus();
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(ControlOf<QPushButton>(d, "CancelButton"), &enter);
                enterIsOk = d.result() == QDialog::Accepted && !c.title();
            }
        };
    modalAnswer = [&](QDialog& dialog) {
        // The cluster windows run their dialogs through the main window.
        if (auto* d = dynamic_cast<graphs::GraphPreferencesDialog*>(&dialog)) {
            // Shown without a modal loop: the steps close the dialog synchronously, and its result
            // is then handed back as the answer.
            d->show();
            steps(*d);
            return d->result();
        }
        auto* w = dynamic_cast<graphs::GraphWindow*>(&dialog);
        if (!w)
            return graphtest::answerUnscripted(dialog);
        if (shown) // a window shown again after closing
            return int(QDialog::Rejected);
        shown = true;
        if (auto* ordination = dynamic_cast<graphs::TGraphMainForm*>(w)) {
            graphtest::showGraphWindow(*ordination);
            ordination->action(QStringLiteral("SimpleScatterplot"))->trigger();
        } else if (auto* threeD = dynamic_cast<graphs::TOrdination3DForm*>(w)) {
            threeD->resize(800, 640);
            threeD->show();
            // Activation needs events to be handled, so up to ten rounds are allowed before the
            // renderer is asked whether it is ready.
            for (int i = 0; i < 10 && !threeD->Model().Activated; ++i)
                QApplication::processEvents();
            noOpenGl = !threeD->Renderer().Ready();
            if (noOpenGl)
                return int(QDialog::Rejected);
            threeD->action(QStringLiteral("ScatterPlot"))->trigger();
        } else {
            w->resize(700, 500);
            w->show();
        }
        settle();
        // The ordination windows show the dialog themselves.
        for (int showing = 0; showing < 2; ++showing) {
            // A fresh flag for each showing. When modalAnswer takes the dialog, the poll finds
            // nothing visible and would keep trying, so the flag ends it before the next showing.
            const auto waiting = std::make_shared<bool>(true);
            // Armed before the trigger, since a dialog with its own event loop keeps trigger()
            // from returning until it is closed.
            whenPreferencesShow(steps, waiting);
            w->action(QStringLiteral("Preferences"))->trigger();
            settle();
            *waiting = false;
            if (showing == 0) {
                // Checked after the first showing only; the second ends in OK and leaves the
                // setting false.
                EXPECT_TRUE(c.title()) << c.window;
            }
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    graph->trigger();
    settle();
    ASSERT_TRUE(shown) << c.window << ": " << fakeUi.lastMessage().toStdString();
    if (noOpenGl)
        GTEST_SKIP() << "no OpenGL context here";
    EXPECT_TRUE(reached) << c.window;
    EXPECT_TRUE(applied) << c.window;
    EXPECT_TRUE(restored) << c.window;
    // Exactly two: each showing was handled once, by one of the two routes and not by both.
    EXPECT_EQ(showings, 2) << c.window;
    EXPECT_TRUE(enterIsOk) << c.window;
}

INSTANTIATE_TEST_SUITE_P(
    FromTheGraphWindows, PreferencesCancel,
    ::testing::Values(CancelCase{"ordination 2D", "PCA", "Graph2D", ordinationTitle},
                      CancelCase{"3D", "PCA", "Graph3D", threeDTitle},
                      CancelCase{"dendrogram", "ClusterAnalysis", "ClusterDendrogram", clusterTitle},
                      CancelCase{"two-way dendrogram", "TwoWayCluster", "TwoWayDendrogram", clusterTitle}),
    [](const ::testing::TestParamInfo<CancelCase>& info) {
        // Test names may hold only letters, digits and underscores, so "two-way dendrogram"
        // becomes "two_way_dendrogram".
        std::string name = info.param.window;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
