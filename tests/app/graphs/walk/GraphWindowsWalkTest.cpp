// Each graph window reached from the main window as a user reaches it (the
// example data opened, the analysis run or the graph chosen from the Graph
// menu) and looked over: no menu item or tool-bar button that is not built,
// the Help menu's pages, Save Graph As and Print Preview.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "../common/GraphWindowRoutes.h"
#include "../common/GraphWindowWalk.h"

#include "graphs/common/GraphSizePanel.h"
#include "platform/SystemSeams.h"
#include "session/core/Session.h"

#include <gtest/gtest.h>

namespace {

struct WalkCase {
    const graphtest::GraphRoute* route;
    bool sizePanel; // "Graph Screen Size" shows while the border is dragged
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.route->window;
}

class GraphWindowsWalk : public graphtest::GraphRouteFixture<MainFormFixture>,
                         public ::testing::WithParamInterface<WalkCase> {};

} // namespace

TEST_P(GraphWindowsWalk, EveryCommandIsBuiltAndHelpSaveAndPreviewWork) {
    const WalkCase& c = GetParam();
    const char* window = c.route->window;
    installHelpPages({"index.html", "faq.html"});
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    TMainForm& f = start();
    platform::ScopedSystemSeams seams;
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
                panel->SetSettleTime(100000);
                w.resize(w.size() + QSize(24, 16));
                EXPECT_TRUE(panel->Dragging()) << window;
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
                             return graphtest::routeCaseName(*info.param.route);
                         });
