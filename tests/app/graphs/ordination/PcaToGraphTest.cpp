// End to end: a principal components analysis of the example matrix run
// from the analysis command through the real library, then the graph window
// opened on the graph files the run left in the Row and Column slots.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "options/AnalysisCommandsHost.h"
#include "main/runner/GaugeLoader.h"
#include "QuietMainWindow.h"
#include "main/project/SlotServices.h"
#include "main/window/RunOutcomePresenter.h"
#include "main/commands/TAnalysisCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "base/core/FileUtils.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TPCASetupForm.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>
#include "BuildPaths.h"

using namespace tavrel::app;
namespace fs = std::filesystem;

namespace {

// Adds nothing to SlotWindow. The test uses only the addresses of these objects, as the window
// pointers of slot records.
struct DummyWindow : SlotWindow {};

// The main window as the runner and the commands see it: every dialog is
// accepted, the PCA set-up with plain options.
class Host : public testsupport::QuietMainWindow, public AnalysisCommandsHost {
  public:
    // One window per slot, indexed by slot number. Slot records in the session point into this
    // array, and the session outlives the host, so those pointers have to be cleared before the
    // host goes.
    DummyWindow windows[SlotCount];
    // The test gauge, loaded around the run so that the library can bind it.
    GaugeLoader gauge{fs::path(TAVREL_FAKE_GAUGE).parent_path().string().c_str()};
    // Never enters a modal loop: accept() sets the result and the caller gets it back at once, so
    // the run needs no user. The controls are set before accept(), while the dialog is still open
    // to changes; dialogs of other types are accepted as they stand.
    int ExecDialog(QDialog& dialog) override {
        if (auto* pca = dynamic_cast<TPCASetupForm*>(&dialog)) {
            ControlOf<RadioGroup>(*pca, "CrossProductsRadioGroup")->setIndex(0);
            ControlOf<QCheckBox>(*pca, "RandomizationTestCheckBox")->setChecked(false);
        }
        dialog.accept();
        return dialog.result();
    }
    // Needs the path to be in the record already, since the file name is its last component:
    // "/tmp/x/GRAPHROW.GPH" gives "GRAPHROW.GPH".
    void OpenAText(int slot) override {
        TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
        r.fileName = fs::path(r.path).filename().string();
        r.window = &windows[slot];
    }
    void OpenAMatrix(int slot) override {
        tavrel::app::Session::current().slotTable().record(slot).window = &windows[slot];
    }
    char DecimalSeparator() override { return '.'; }
};

} // namespace

TEST(PcaToGraph, TheGraphWindowOpensOnTheRowFileOfARealPca) {
    const fs::path savedCwd = fs::current_path();
    testsupport::TempDir work, data;
    testsupport::FakeUi ui;
    platform::ScopedUi scoped(ui);
    // The session is shared by the whole process, so options and slots are put into a known state
    // before anything is built on them.
    tavrel::app::Session::current().options() = OptionValues::factory();
    for (TChildParams& r : tavrel::app::Session::current().slotRecords()) {
        r.window = nullptr;
        r.path.clear();
        r.fileName.clear();
        r.rowNames.clear();
        r.columnNames.clear();
        r.columnTypes.clear();
        r.dataRows = r.dataColumns = 0;
    }
    tavrel::app::Session::current().folders().workFolder = work.path().string() + "/";
    Host host;
    TAnalysisRunner runner{tavrel::app::Session::current()};
    SlotServices slotServices{host, tavrel::app::Session::current(), runner};
    RunOutcomePresenter presenter{host, tavrel::app::Session::current(), runner, slotServices, {}};
    TAnalysisCommands commands{runner, slotServices, host};
    runner.SetRunWindow(nullptr, &host.gauge);
    // The lambda holds slotServices by reference, so the check may run only while that object is
    // alive.
    runner.SetEditCheck([&slotServices](int slot) { return slotServices.EditedOK(slot); });
    runner.setProgramFolder(QString::fromUtf8(TAVREL_PROGRAM_DIR) + "/");
    // The run works on a copy in a temporary folder, which leaves the examples folder untouched.
    const fs::path example = data.file("Community.qel");
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", example);
    TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
    main.path = example.string();
    main.fileName = "Community.qel";
    main.window = &host.windows[MainSlot];

    // The results are checked on the very next lines, so the whole run has to finish inside this
    // call.
    commands.PCAClick();
    // An error file in the work folder means the run failed; its text becomes the failure message.
    ASSERT_FALSE(fs::exists(work.file("TAVREL.ERR"))) << testsupport::readFileBytes(work.file("TAVREL.ERR"));
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(RowSlot).path,
              work.file("GRAPHROW.GPH").string());
    main.window = nullptr; // no matrix window to read frequencies from

    // A copy, not a reference, so that the changes below can be undone at the end.
    const graphs::TGraphOptions savedOptions = tavrel::app::Session::current().graphOptions();
    tavrel::app::Session::current().graphOptions().SymbolsRow =
        9 * 32 + 1; // filled squares: the centre pixel shows the colour
    // With the column points off, none can cover the row point whose pixel is sampled.
    tavrel::app::Session::current().graphOptions().PlotPointsCol = false;
    {
        // The inner scope destroys the window before the options it was opened with are put back.
        graphs::TGraphMainForm w(tavrel::app::Session::current().graph(),
                                 tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
        w.resize(800, 600);
        w.show();
        // Activation needs the event loop to turn. Five rounds at most, so a window that never
        // activates fails the assertion instead of hanging the test.
        for (int i = 0; i < 5 && !w.Model().Activated; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(w.Model().Activated);
        const auto& rows = tavrel::app::Session::current().points().sets[0].points;
        EXPECT_GT(rows.size(), 2u);
        // The number of points read must match the count declared for the set, so a partly read
        // file fails here.
        EXPECT_EQ(static_cast<int>(rows.size()), tavrel::app::Session::current().points().declaredCount(0));
        w.Widgets().ToolButtons[graphs::TbScatterplot]->click();
        ASSERT_TRUE(w.Surface() && w.Surface()->Visible);
        // Both axes must share one scale, or distances between points in the plot would be
        // distorted.
        EXPECT_FLOAT_EQ(w.Surface()->Layout.hScale, w.Surface()->Layout.vScale);
        const QImage img = w.grab().toImage();
        // Adds the surface's corner to the point's position within it, then maps from client area
        // to window, the frame that grab() uses. With the surface at (10, 20), a point at (100,
        // 50) lies at (110, 70) in the client area.
        const QPoint p =
            w.Widgets().ClientArea->mapTo(&w, w.Surface()->bounds().topLeft() + w.Surface()->pixelOf(0, 0));
        EXPECT_EQ(img.pixel(p), graphs::toQColor(graphs::GetPointGroupColor(
                                                     tavrel::app::Session::current().graph(), 0, false))
                                    .rgb());
        w.close();
    }
    tavrel::app::Session::current().graphOptions() = savedOptions;
    // The window pointers lead into host, which is destroyed when the test returns, so none may
    // stay in the session.
    for (TChildParams& r : tavrel::app::Session::current().slotRecords()) {
        r.window = nullptr;
        r.path.clear();
        r.fileName.clear();
    }
    fs::current_path(savedCwd);
}
