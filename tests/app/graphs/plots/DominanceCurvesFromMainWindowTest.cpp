// Dominance curves as a user reaches them: the example community opened as
// the main matrix, Graph > Dominance Curves runs the analysis with the real
// library, and the scatterplot opens on the dominance matrix it left.
#include "MainFormFixture.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/TScatterplotForm.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Drives the main window from opening a matrix to the plotted curves, then checks the plot against
// that same matrix. The fixture installs the library and the example file, and puts the session's
// scatterplot options back after the test. The test sets modalAnswer before it triggers the menu
// action, because the callback runs inside that trigger. The callback checks the plot window while
// it is open and copies the Sum column into a local vector. After the dialog has closed, that
// vector is compared with totals added up from the reloaded main matrix.
class DominanceCurvesFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"rankcurves7.so"});
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", userFiles() / "Community.qel");
        saved = tavrel::app::Session::current().scatterplotOptions();
    }
    void TearDown() override {
        // The options are put back before the base teardown, the reverse of the order in SetUp.
        tavrel::app::Session::current().scatterplotOptions() = saved;
        MainFormFixture::TearDown();
    }
    graphs::TScatterplotOptions saved;
};

TEST_F(DominanceCurvesFromMainWindow, TheAnalysisOpensTheCurvesOfItsDominanceMatrix) {
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString((userFiles() / "Community.qel").string()));
    settle();
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    ASSERT_NE(main.window, nullptr);
    // The columns of the main matrix are the species, so this count is also the number of points
    // the plot must have.
    const std::size_t species = main.columnNames.size();
    ASSERT_GT(species, 2u);
    tavrel::app::Session::current().scatterplotOptions().PlotPointsRow = true;

    bool shown = false;
    std::vector<float> sums;
    modalAnswer = [&](QDialog& dialog) {
        auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
        if (!w) {
            dialog.accept(); // the title dialog goes ahead
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Dominance Curves Plot"));
        EXPECT_TRUE(w->Model().DominanceMode);
        EXPECT_TRUE(w->Model().Loaded);
        // EXPECT does not leave the callback, and ASSERT cannot be used where a value is returned,
        // so an unloaded model has to return here before its points are indexed.
        if (!w->Model().Loaded)
            return int(QDialog::Rejected);
        // One point per species: rank by abundance against the log of the
        // total, with no groups.
        EXPECT_EQ(w->Model().Points.size(), species);
        EXPECT_EQ(w->AxisComboBox(0)->currentText(), QStringLiteral("RankAbund"));
        EXPECT_EQ(w->AxisComboBox(1)->currentText(), QStringLiteral("LogSum"));
        EXPECT_TRUE(w->Model().GroupVariables.empty());
        EXPECT_FALSE(w->LegendShown());
        // The ranks are 1..species, and the curve never rises with rank.
        std::vector<std::size_t> order(species);
        // After the sort, order[k] is the index of the point with the k-th smallest rank: ranks 3,
        // 1, 2 give the order 1, 2, 0.
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return w->Model().Points.values[0][a] < w->Model().Points.values[0][b];
        });
        for (std::size_t k = 0; k < species; ++k) {
            // Whole numbers of this size are exact in a float, so plain equality works. A tied or
            // skipped rank would fail here.
            EXPECT_EQ(w->Model().Points.values[0][order[k]], static_cast<float>(k + 1));
            if (k > 0) {
                EXPECT_LE(w->Model().Points.values[1][order[k]], w->Model().Points.values[1][order[k - 1]])
                    << k;
            }
        }
        // The "Sum" measure, kept to compare with the matrix's own totals.
        const auto it = std::find(w->Model().Dominance.columnNames.begin(),
                                  w->Model().Dominance.columnNames.end(), "Sum");
        EXPECT_NE(it, w->Model().Dominance.columnNames.end());
        // The offset is taken only from an iterator that was found. Otherwise sums stays empty and
        // the size check after the trigger fails.
        if (it != w->Model().Dominance.columnNames.end())
            sums = w->Model().Dominance.column(it - w->Model().Dominance.columnNames.begin());

        // Every point is drawn at its place in the row colour.
        QImage img(w->GraphSize(), QImage::Format_RGB32);
        QPainter p(&img);
        w->PaintAndDraw(p, img.size(), false);
        p.end();
        const auto layout = w->ComputeLayout(img.size());
        const QColor colour = graphs::toQColor(graphs::colorOfIndex(
            tavrel::app::Session::current().colorTables(),
            tavrel::app::Session::current().scatterplotOptions().ColorSymbolsRow,
            graphs::checkedBackground(tavrel::app::Session::current().scatterplotOptions().GraphColor)));
        // The remainder by 32 serves as the symbol's size and as half the side of the searched
        // square: a size of 5 searches 11 x 11 pixels around the point.
        const int size = tavrel::app::Session::current().scatterplotOptions().SymbolsRow % 32;
        for (std::size_t i = 0; i < species; ++i) {
            const QPoint at = w->PointPixel(layout, i);
            bool found = false;
            for (int y = at.y() - size; y <= at.y() + size && !found; ++y)
                for (int x = at.x() - size; x <= at.x() + size && !found; ++x)
                    found = img.valid(x, y) && img.pixelColor(x, y) == colour;
            EXPECT_TRUE(found) << i;
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    QAction* item = form->action(QStringLiteral("DominanceCurves"));
    ASSERT_NE(item, nullptr);
    // The enabled state is brought up to date first, since triggering a disabled action does
    // nothing.
    form->UpdateMenus();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    settle();
    // Without this, a trigger that opened no plot would pass with none of the callback's checks
    // run.
    ASSERT_TRUE(shown);
    // Sum is each species' total over the plots of the matrix.
    ASSERT_EQ(sums.size(), species);
    ASSERT_TRUE(tavrel::app::LoadMatrixSingles(tavrel::app::Session::current().theMatrixSingles(),
                                               tavrel::app::Session::current().slotTable(), app::MainSlot));
    const app::MatrixSingles& m = tavrel::app::Session::current().theMatrixSingles();
    for (std::size_t c = 0; c < species; ++c) {
        double total = 0;
        for (std::int64_t r = 0; r < m.dataRows(); ++r)
            total += m.value(r, static_cast<std::int64_t>(c));
        // The kept sum is a float, so the tolerance follows the total but does not go below 0.001:
        // a total of 250 allows 0.25, a total of 0.5 allows 0.001.
        EXPECT_NEAR(sums[c], total, 1e-3 * std::max(1.0, total)) << c;
    }
    tavrel::app::Session::current().theMatrixSingles().free();
}

} // namespace
