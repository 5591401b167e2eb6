// The three-dimensional graph as a user reaches it: the program started,
// the example community opened from the File menu, NMS run on three axes
// from the Ordination menu through the real library, then "&3D" from the
// Graph menu and a scatterplot chosen in the window.
// The options header uses the name "slots", a Qt macro: it comes first.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "main/TModifiedForm.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class ThreeDFromMainWindow : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        const fs::path prog = root.path() / "prog";
        for (const char* module : {"progressgauge7.so", "rankscaling7.so"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, prog / module);
        app::optionValues() = app::OptionValues::factory();
        saved = graphs::Ordination3DOptions();
        graphs::Ordination3DOptions() = graphs::Ordination3DOptionDefaults();
    }
    void TearDown() override {
        graphs::Ordination3DOptions() = saved;
        MainFormFixture::TearDown();
    }
    void openCommunity(TMainForm& f) {
        const fs::path file = userFiles() / "Community.qel";
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", file, fs::copy_options::overwrite_existing);
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        ASSERT_NE(app::SlotRecord(app::MainSlot).window, nullptr) << fakeUi.lastMessage().toStdString();
    }
    void runNms(TMainForm& f, const char* axes) {
        app::TNmsOptions& o = app::optionValues().NmsOptions;
        o.NMSAutopilot = 0;
        o.NmsRandomizationTest = 0;
        o.Coordinates = 0;
        o.Axes = axes;
        o.MaxIterations = "50";
        o.NMSRealRuns = "1";
        o.NMSStepDown = 0;
        f.action(QStringLiteral("NMS"))->trigger();
        settle();
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        f.UpdateMenus();
    }
    graphs::TOrdination3DOptions saved;
};

} // namespace

TEST_F(ThreeDFromMainWindow, ANmsOnThreeAxesShowsItsPointsInTheGraph) {
    TMainForm& f = start();
    openCommunity(f);
    bool shown = false, rendered = false;
    std::size_t points = 0, coloured = 0, outside = 0;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                modified->DiscardButton->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        graphs::Ordination3DOptions().SymbolRowSize = 10;
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Activated; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(graph->Activated);
        if (!graph->Renderer().Ready())
            return 0;
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->GraphShown;
        if (!rendered)
            return 0;
        // The labels are off, so the frame projects the points on purpose.
        graphs::Ordination3DOptions().LabelPointsRow = true;
        const QImage picture = graph->Ordination3DPaintBox->grab().toImage();
        const graphs::TColor c = graphs::GetOrdination3DColorCode(graphs::Ordination3DOptions(), -1, false);
        const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        points = graph->RowScreenPoints.size();
        for (const auto& p : graph->RowScreenPoints) {
            if (!p) {
                ++outside;
                continue;
            }
            // The symbol's colour at its projected centre or right beside
            // it: a frame line or a neighbour's label may cross the centre.
            const QPoint at(static_cast<int>(std::lround(p->x())), static_cast<int>(std::lround(p->y())));
            bool seen = false;
            for (int dy = -2; dy <= 2 && !seen; ++dy)
                for (int dx = -2; dx <= 2 && !seen; ++dx)
                    seen = picture.valid(at + QPoint(dx, dy)) && picture.pixel(at + QPoint(dx, dy)) == want;
            coloured += seen;
        }
        dialog.reject();
        return 0;
    };
    // Two axes: the graph does not open and says why.
    runNms(f, "2");
    ASSERT_NE(app::SlotRecord(app::RowSlot).window, nullptr);
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(fakeUi.lastMessage().endsWith(QStringLiteral("3 axes are required for 3D ordination graphing.")))
        << fakeUi.lastMessage().toStdString();

    runNms(f, "3");
    ASSERT_TRUE(f.action(QStringLiteral("Graph3D"))->isEnabled());
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    ASSERT_TRUE(shown) << fakeUi.lastMessage().toStdString();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here";
    EXPECT_EQ(points, std::size_t(app::SlotRecord(app::MainSlot).dataRows));
    EXPECT_EQ(outside, 0u);
    EXPECT_EQ(coloured, points);
    stop();
}
