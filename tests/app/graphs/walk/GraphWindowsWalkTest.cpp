// Each graph window reached from the main window as a user reaches it (the
// example data opened, the analysis run or the graph chosen from the Graph
// menu) and looked over: no menu item or tool-bar button that is not built,
// the Help menu's pages, Save Graph As and Print Preview.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "../common/GraphWindowWalk.h"
#include "../ordination/GraphWindowSteps.h"

#include "graphs/common/GraphSizePanel.h"
#include "graphs/data/TBoxplotSetupForm.h"
#include "graphs/data/TScatterMatrixSetupForm.h"
#include "platform/SystemSeams.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include "session/core/Session.h"

namespace fs = std::filesystem;

namespace {

struct WalkCase {
    const char* window;  // for the messages
    const char* command; // the main window's command that shows it
    bool runsPca;        // a principal components run comes first
    bool sizePanel;      // "Graph Screen Size" shows while the border is dragged
    // Answers the window's set-up dialog; false: not that dialog.
    std::function<bool(QDialog&)> setUp;
};

class GraphWindowsWalk : public MainFormFixture, public ::testing::WithParamInterface<WalkCase> {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        for (const char* name : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, examples() / name,
                          fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "princaxes7.so", root.path() / "prog" / "princaxes7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
};

bool answerBoxplotSetUp(QDialog& dialog) {
    auto* setup = dynamic_cast<graphs::TBoxplotSetupForm*>(&dialog);
    if (!setup)
        return false;
    setup->BoxMatrixVarComboBox->setCurrentIndex(0);
    setup->accept();
    return true;
}

bool answerScatterMatrixSetUp(QDialog& dialog) {
    auto* setup = dynamic_cast<graphs::TScatterMatrixSetupForm*>(&dialog);
    if (!setup)
        return false;
    for (int i = 0; i < 3 && i < setup->MainMatrixListBox->count(); ++i)
        setup->MainMatrixListBox->item(i)->setSelected(true);
    setup->accept();
    return true;
}

} // namespace

TEST_P(GraphWindowsWalk, EveryCommandIsBuiltAndHelpSaveAndPreviewWork) {
    const WalkCase& c = GetParam();
    installHelpPages({"index.html", "faq.html"});
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(QString::fromStdString(
        (docs() / "Example Data" / (c.runsPca ? "Community.qel" : "Environment.qel")).string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    settle();

    bool walked = false;
    modalAnswer = [&](QDialog& dialog) {
        if (c.runsPca && graphtest::acceptPcaOnCorrelations(dialog))
            return dialog.result();
        if (c.setUp && c.setUp(dialog))
            return dialog.result();
        auto* w = dynamic_cast<graphs::GraphWindow*>(&dialog);
        if (!w) {
            // A title dialog, or a support window of the Help menu.
            dialog.accept();
            return dialog.result();
        }
        if (walked) // a window shown again after closing
            return int(QDialog::Rejected);
        walked = true;
        if (auto* ordination = dynamic_cast<graphs::TGraphMainForm*>(w)) {
            graphtest::showGraphWindow(*ordination);
            ordination->action(QStringLiteral("SimpleScatterplot"))->trigger();
        }
        w->show();
        settle();
        graphtest::expectEveryCommandBuilt(*w, c.window);
        graphtest::expectHelpMenuWorks(*w, fakeUi, helpPageUrl("index.html"), helpPageUrl("faq.html"),
                                       c.window);
        graphtest::expectSaveGraphSaves(*w, fakeUi, userFiles() / "walk.png", c.window);
        graphtest::expectPreviewShowsPicture(*w, c.window);
        EXPECT_EQ(w->SizePanel() != nullptr, c.sizePanel) << c.window;
        if (graphs::GraphSizePanel* panel = w->SizePanel()) {
            panel->SetSettleTime(100000);
            w->resize(w->size() + QSize(24, 16));
            EXPECT_TRUE(panel->Dragging()) << c.window;
            panel->Finish();
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    platform::ScopedSystemSeams seams;
    platform::systemSeams().printerAvailable = [] { return true; };
    if (c.runsPca) {
        f.action(QStringLiteral("PCA"))->trigger();
        settle();
    }
    f.UpdateMenus();
    QAction* open = f.action(QString::fromLatin1(c.command));
    ASSERT_NE(open, nullptr) << c.command;
    ASSERT_TRUE(open->isEnabled()) << c.command;
    open->trigger();
    settle();
    EXPECT_TRUE(walked) << c.window << ": " << fakeUi.lastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(FromTheMainWindow, GraphWindowsWalk,
                         ::testing::Values(WalkCase{"ordination 2D", "Graph2D", true, true, {}},
                                           WalkCase{"box plot", "BoxplotMain", false, true,
                                                    answerBoxplotSetUp},
                                           WalkCase{"scatterplot matrix", "ScatterplotMatrixMain", false,
                                                    true, answerScatterMatrixSetUp},
                                           WalkCase{"scatterplot", "ScatterplotMain", false, true, {}}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             std::string name = info.param.window;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });
