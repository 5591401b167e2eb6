// The ways from the main window to each graph window, as a user takes them:
// the example data opened from the File menu, the analysis the window draws
// run with its set-up dialog answered, then the window's command of the
// Graph menu with the window's own set-up dialog answered. Shared by the
// tests that look every graph window over.
#pragma once

#include "../ordination/GraphWindowSteps.h"
#include "base/DialogControls.h"

#include "graphs/common/GraphWindow.h"
#include "graphs/data/TBoxplotSetupForm.h"
#include "graphs/data/TScatterMatrixSetupForm.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "main/window/TGraphMsgForm.h"
#include "main/window/TMainForm.h"
#include "options/RadioGroup.h"
#include "options/TClustrSetupForm.h"
#include "options/TDistributionsForm.h"
#include "options/core/OptionValues.h"
#include "session/core/Session.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace graphtest {

struct GraphRoute {
    const char* window;   // for the messages and the cases' names
    const char* data;     // the example file opened as the main matrix
    const char* analysis; // the main window's command run first, or null
    const char* command;  // the main window's command that shows the window
    // Answers the window's own set-up dialog; false: not that dialog.
    std::function<bool(QDialog&)> setUp;
    // Settings of the analysis made before it runs, if any.
    std::function<void()> prepare;
};

inline void PrintTo(const GraphRoute& r, std::ostream* os) {
    *os << r.window;
}

// A name fit for a test case: the window's name with '_' for the rest.
inline std::string routeCaseName(const GraphRoute& r) {
    std::string name = r.window;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

inline bool answerBoxplotSetUp(QDialog& dialog) {
    auto* setup = dynamic_cast<graphs::TBoxplotSetupForm*>(&dialog);
    if (!setup)
        return false;
    ControlOf<QComboBox>(*setup, "BoxMatrixVarComboBox")->setCurrentIndex(0);
    setup->accept();
    return true;
}

inline bool answerScatterMatrixSetUp(QDialog& dialog) {
    auto* setup = dynamic_cast<graphs::TScatterMatrixSetupForm*>(&dialog);
    if (!setup)
        return false;
    for (int i = 0; i < 3 && i < ControlOf<QListWidget>(*setup, "MainMatrixListBox")->count(); ++i)
        ControlOf<QListWidget>(*setup, "MainMatrixListBox")->item(i)->setSelected(true);
    setup->accept();
    return true;
}

inline bool answerDistributionsSetUp(QDialog& dialog) {
    auto* setup = dynamic_cast<TDistributionsForm*>(&dialog);
    if (!setup)
        return false;
    ControlOf<QComboBox>(*setup, "VariableComboBox")->setCurrentIndex(0);
    setup->accept();
    return true;
}

// The dialogs of the analyses on the way: PCA on correlations, a cluster
// analysis (one-way or two-way) without a distance matrix or groups, the
// graph hint acknowledged; anything else accepted, Getting Started closed.
inline int answerTheAnalysis(QDialog& dialog) {
    if (acceptPcaOnCorrelations(dialog))
        return dialog.result();
    if (auto* cluster = dynamic_cast<TClustrSetupForm*>(&dialog)) {
        ControlOf<QCheckBox>(*cluster, "MainDistanceMatrixCheckBox")->setChecked(false);
        ControlOf<RadioGroup>(*cluster, "DistanceRadioGroup")->setIndex(0);
        ControlOf<RadioGroup>(*cluster, "MethodRadioGroup")->setIndex(3);
        ControlOf<QCheckBox>(*cluster, "GroupCheckBox")->setChecked(false);
    } else if (auto* hint = dynamic_cast<TGraphMsgForm*>(&dialog)) {
        ControlOf<QPushButton>(*hint, "OKButton")->click();
        return dialog.result();
    }
    return answerUnscripted(dialog);
}

// NMS on autopilot, quick and dirty (step down with randomized runs), from
// a fixed seed.
inline void quickNmsAutopilot() {
    tavrel::app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
    o.NMSAutopilot = 1;
    o.NMSSpeed = 0;
    o.NMSRandomOption = 1;
    o.NMSRandomSeeds = "4321";
}

// Every graph window the main window's menus reach, with the way there.
inline const std::vector<GraphRoute>& graphRoutes() {
    static const std::vector<GraphRoute> routes{
        {"ordination 2D", "Community.qel", "PCA", "Graph2D", {}, {}},
        {"3D", "Community.qel", "PCA", "Graph3D", {}, {}},
        {"box plot", "Environment.qel", nullptr, "BoxplotMain", answerBoxplotSetUp, {}},
        {"scatterplot matrix",
         "Environment.qel",
         nullptr,
         "ScatterplotMatrixMain",
         answerScatterMatrixSetUp,
         {}},
        {"scatterplot", "Environment.qel", nullptr, "ScatterplotMain", {}, {}},
        {"dendrogram", "Community.qel", "ClusterAnalysis", "ClusterDendrogram", {}, {}},
        {"two-way dendrogram", "Community.qel", "TwoWayCluster", "TwoWayDendrogram", {}, {}},
        {"ordered matrix", "Community.qel", nullptr, "OrderedMatrix", {}, {}},
        {"distributions", "Environment.qel", nullptr, "DistributionsMain", answerDistributionsSetUp, {}},
        {"species-area curves", "Community.qel", "SpeciesAreaSummary", "SpeciesAreaCurves", {}, {}},
        {"NMS scree plot", "Community.qel", "NMS", "NMSScreePlot", {}, quickNmsAutopilot},
    };
    return routes;
}

inline const GraphRoute& graphRoute(const std::string& window) {
    for (const GraphRoute& r : graphRoutes())
        if (window == r.window)
            return r;
    throw std::invalid_argument("no graph window " + window);
}

// Shows a graph window as a user first sees it, with a plot drawn where the
// window starts blank (a scatterplot of the ordination, the 3D scene).
// False where the window cannot draw here (the 3D scene with no OpenGL).
inline bool showGraphWindowDrawn(graphs::GraphWindow& w) {
    if (auto* ordination = dynamic_cast<graphs::TGraphMainForm*>(&w)) {
        showGraphWindow(*ordination);
        ordination->action(QStringLiteral("SimpleScatterplot"))->trigger();
    } else if (auto* threeD = dynamic_cast<graphs::TOrdination3DForm*>(&w)) {
        threeD->resize(800, 640);
        threeD->show();
        for (int i = 0; i < 10 && !threeD->Model().Activated; ++i)
            QApplication::processEvents();
        if (!threeD->Renderer().Ready())
            return false;
        threeD->action(QStringLiteral("ScatterPlot"))->trigger();
        if (!threeD->Model().GraphShown)
            return false;
    }
    w.show();
    QApplication::processEvents();
    return true;
}

// The steps of a route for a test fixture built on the main-window fixture
// (its program folder, fake Ui and modal answer).
template <class Fixture> class GraphRouteFixture : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        namespace fs = std::filesystem;
        for (const char* name : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, this->examples() / name,
                          fs::copy_options::overwrite_existing);
        const fs::path program = this->root.path() / "prog";
        for (const char* library :
             {"princaxes7.so", "hierjoin7.so", "freqcurves7.so", "accumcurves7.so", "rankscaling7.so"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / library, program / library,
                          fs::copy_options::overwrite_existing);
        fs::copy_file(TAVREL_FAKE_GAUGE, program / "progressgauge7.so", fs::copy_options::overwrite_existing);
    }

    // Takes the route from the started main window `f`: once the graph
    // window shows, `inWindow` runs on it (the window shown again after it
    // closed is closed at once) and every other dialog goes to `other`.
    // Until then the dialogs on the way are answered: the analysis's, the
    // window's set-up dialog, anything else accepted (a title dialog);
    // `onTheWay`, if given, sees each first. False when the window was not
    // reached (the reason is in the failures).
    bool followRoute(TMainForm& f, const GraphRoute& r,
                     const std::function<void(graphs::GraphWindow&)>& inWindow,
                     const std::function<int(QDialog&)>& other,
                     const std::function<void(QDialog&)>& onTheWay = {}) {
        this->fakeUi.fileAnswers.push_back(
            QString::fromStdString((this->docs() / "Example Data" / r.data).string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        this->settle();
        this->modalAnswer = [&](QDialog& dialog) {
            if (onTheWay)
                onTheWay(dialog);
            return answerTheAnalysis(dialog);
        };
        if (r.prepare)
            r.prepare();
        if (r.analysis) {
            QAction* run = f.action(QString::fromLatin1(r.analysis));
            f.UpdateMenus();
            EXPECT_TRUE(run && run->isEnabled()) << r.window << ": " << r.analysis;
            if (!run || !run->isEnabled())
                return false;
            run->trigger();
            this->settle();
        }
        bool reached = false;
        this->modalAnswer = [&](QDialog& dialog) {
            auto* w = dynamic_cast<graphs::GraphWindow*>(&dialog);
            if (reached && !w)
                return other(dialog);
            if (!w) {
                if (onTheWay)
                    onTheWay(dialog);
                if (r.setUp && r.setUp(dialog))
                    return dialog.result();
                return answerUnscripted(dialog);
            }
            if (reached)
                return int(QDialog::Rejected);
            reached = true;
            inWindow(*w);
            w->hide();
            return int(QDialog::Rejected);
        };
        f.UpdateMenus();
        QAction* open = f.action(QString::fromLatin1(r.command));
        EXPECT_TRUE(open && open->isEnabled())
            << r.window << ": " << r.command << ": " << this->fakeUi.lastMessage().toStdString();
        if (!open || !open->isEnabled())
            return false;
        open->trigger();
        this->settle();
        EXPECT_TRUE(reached) << r.window << ": " << this->fakeUi.lastMessage().toStdString();
        return reached;
    }
};

} // namespace graphtest
