// Manual successional vectors as a user reaches them: the example data
// opened from the File menu, a principal components analysis run from the
// Analysis menu, "Graph Ordination" from the Graph menu, then the graph's
// successional vectors command with the manual method.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "GraphWindowSteps.h"
#include "ListDragSteps.h"

#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TSuccessionalVectorsForm.h"
#include "graphs/ordination/TVectorLinesForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;
using Series = std::vector<std::vector<std::int32_t>>;

namespace {

class VectorsFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", examples() / "Community.qel",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "princaxes7.so", root.path() / "prog" / "princaxes7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
    void TearDown() override {
        tavrel::app::Session::current().vectorSeries() = graphs::VectorSeriesState{};
        MainFormFixture::TearDown();
    }
};

// Runs `answer` on the first visible window of type T once it shows.
template <class T> void whenShown(std::function<void(T&)> answer, int attempts = 300) {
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

// The graph's vectors command with the manual method; `inDialog` works in
// the manual vectors dialog and closes it.
void manualVectors(graphs::TGraphMainForm& graph, std::function<void(graphs::TVectorLinesForm&)> inDialog) {
    whenShown<graphs::TSuccessionalVectorsForm>([inDialog](graphs::TSuccessionalVectorsForm& method) {
        ControlOf<QRadioButton>(method, "ManualButton")->setChecked(true);
        whenShown<graphs::TVectorLinesForm>(inDialog);
        method.accept();
    });
    graph.action(QStringLiteral("SuccessionalVectors"))->trigger();
    QApplication::processEvents();
}

} // namespace

// Points dragged from "Available Points" make a series the graph then
// shows; "Clear All" and Cancel leave that series as it was; "Clear All",
// Yes, a new series and OK replace it.
TEST_F(VectorsFromMainWindow, ManualSeriesAreDraggedInAndClearAllIsUndoneByCancel) {
    tavrel::app::Session::current().options() = app::OptionValues::factory();
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(
        QString::fromStdString((docs() / "Example Data" / "Community.qel").string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    settle();
    Series first, afterCancel, last;
    QStringList firstNames;
    bool graphShown = false, manualShown = false;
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
        graphtest::showGraphWindow(*graph);
        // Rows 1, 2 and 3 dragged into the empty first series.
        manualVectors(*graph, [&](graphs::TVectorLinesForm& m) {
            QListWidget& available = *ControlOf<QListWidget>(m, "AvailablePointsListBox");
            listdrag::selectRows(available, {0, 1, 2});
            EXPECT_TRUE(listdrag::dropOn(
                *ControlOf<QListWidget>(m, "LinePointsListBox"), listdrag::dragFrom(available, 0),
                listdrag::belowLast(*ControlOf<QListWidget>(m, "LinePointsListBox"))));
            for (int i = 0; i < ControlOf<QListWidget>(m, "LinePointsListBox")->count(); ++i)
                firstNames << ControlOf<QListWidget>(m, "LinePointsListBox")->item(i)->text();
            m.accept();
        });
        first = tavrel::app::Session::current().vectorSeries().series;
        manualShown = tavrel::app::Session::current().vectorSeries().manualShown;
        graph->action(QStringLiteral("SuccessionalVectors"))->trigger(); // off again

        fakeUi.buttonAnswers = {platform::Yes};
        manualVectors(*graph, [](graphs::TVectorLinesForm& m) {
            ControlOf<QPushButton>(m, "ClearAllButton")->click();
            EXPECT_EQ(ControlOf<QListWidget>(m, "LinePointsListBox")->count(), 0);
            m.reject();
        });
        afterCancel = tavrel::app::Session::current().vectorSeries().series;

        fakeUi.buttonAnswers = {platform::Yes};
        manualVectors(*graph, [](graphs::TVectorLinesForm& m) {
            ControlOf<QPushButton>(m, "ClearAllButton")->click();
            QListWidget& available = *ControlOf<QListWidget>(m, "AvailablePointsListBox");
            listdrag::selectRows(available, {5, 6});
            EXPECT_TRUE(listdrag::dropOn(
                *ControlOf<QListWidget>(m, "LinePointsListBox"), listdrag::dragFrom(available, 5),
                listdrag::belowLast(*ControlOf<QListWidget>(m, "LinePointsListBox"))));
            m.accept();
        });
        last = tavrel::app::Session::current().vectorSeries().series;
        // The window asks about the unsaved series on closing: No.
        fakeUi.buttonAnswers = {platform::No};
        graph->close();
        return int(QDialog::Rejected);
    };
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::RowSlot).fileName.empty())
        << fakeUi.lastMessage().toStdString();
    f.UpdateMenus();
    f.action(QStringLiteral("Graph2D"))->trigger();
    settle();
    ASSERT_TRUE(graphShown);
    EXPECT_EQ(first, (Series{{0, 1, 2}}));
    EXPECT_EQ(firstNames.size(), 3);
    EXPECT_TRUE(manualShown);
    EXPECT_EQ(afterCancel, first);
    EXPECT_EQ(last, (Series{{5, 6}}));
}
