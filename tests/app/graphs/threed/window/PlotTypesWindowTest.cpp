// The plot types of the 3D window from its Graph menu: the row-pattern
// check before the grid and vectors dialogs, the grid's runs, manual
// series from a file and the close question for changed series.
#include "graphs/threed/TOrdination3DForm.h"
#include "base/DialogControls.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/SuccessionalVectorFile.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/TGridForm.h"
#include "graphs/ordination/TSuccessionalVectorsForm.h"
#include "graphs/ordination/TVectorLinesForm.h"
#include "graphs/ordination/TVectorsForm.h"
#include "graphs/ordination/core/RowPattern.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace graphs;

namespace {

// Drives a 3D window through its Grid and VectorsPlot menu commands and checks what each leaves in
// the window's model and in the session. A test writes a graph file of a given row count, lets the
// fixture load and show it, queues answers for the dialogs to come, and only then triggers the
// command, because the checks right after the trigger read the finished outcome. Messages, button
// answers and file names go through the fake UI. Options and vector series live in the one session
// shared by all cases, so the fixture resets them before and after each.
std::string writeRows(const std::filesystem::path& path, int rows) {
    // Binary mode keeps each "\r\n" as written on every platform; text mode on Windows would turn
    // it into "\r\r\n".
    std::ofstream f(path, std::ios::binary);
    f << "Rows\r\n";
    char line[96];
    std::snprintf(line, sizeof line, "%8d points\r\n", rows);
    f << line;
    for (int i = 0; i < rows; ++i) {
        // Fixed columns: the name fills 12 characters, then come three 12-wide values. For i = 4
        // this writes R5 with 1, 1 and 2: 4 % 3, 4 / 3 and 0.5 * 4.
        std::snprintf(line, sizeof line, "R%-11d%12.5f%12.5f%12.5f\r\n", i + 1, static_cast<double>(i % 3),
                      static_cast<double>(i / 3), 0.5 * i);
        f << line;
    }
    return path.string();
}

// Runs `answer` on the first visible dialog of type T once it shows; the
// wait ends with `context` (so no answer outlives its case).
template <class T> void whenShown(QObject* context, std::function<void(T&)> answer, int attempts = 200) {
    // Looks again every 10 ms, so the default of 200 retries waits about two seconds. When they
    // run out the answer is simply not called, and the test has to notice that from its own flags
    // or state.
    QTimer::singleShot(10, context, [context, answer, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                // Returning here without a new timer makes each call of whenShown answer one
                // dialog at most.
                answer(*d);
                return;
            }
        if (attempts > 0)
            whenShown<T>(context, answer, attempts - 1);
    });
}

QStringList items(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// The member initialisers copy the session's options before SetUp changes them, which is what lets
// TearDown put them back. The fake stands before the scope that refers to it, so it is built first
// and destroyed last.
struct PlotTypes3D : ::testing::Test {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    testsupport::TempDir dir;
    TOrdination3DOptions saved = tavrel::app::Session::current().ordination3DOptions();
    TGraphSharedSettings savedShared = tavrel::app::Session::current().graphSharedSettings();

    void SetUp() override {
        tavrel::app::Session::current().ordination3DOptions() = recordDefaults<TOrdination3DOptions>();
        tavrel::app::Session::current().graphSharedSettings().VectorTranslation = TranslationNone;
        tavrel::app::Session::current().vectorSeries().clearVectorSeries();
    }
    void TearDown() override {
        tavrel::app::Session::current().ordination3DOptions() = saved;
        tavrel::app::Session::current().graphSharedSettings() = savedShared;
        tavrel::app::Session::current().vectorSeries().clearVectorSeries();
    }
    // The file name has to be in the model before the window shows. Activation arrives through
    // events, and the loop gives up quietly after five rounds, so callers assert Activated
    // themselves.
    void show(TOrdination3DForm& w, int rows) {
        w.Model().RowGraphFileName = writeRows(dir.file("rows.gph"), rows);
        w.resize(600, 480);
        w.show();
        for (int i = 0; i < 5 && !w.Model().Activated; ++i)
            QApplication::processEvents();
    }
};

const QString kNotDivisible = QStringLiteral("Number of rows in the graph file is not evenly divisible.\nYou "
                                             "must have a balanced sampling design for this "
                                             "option.\n\nSelect manual method to define vectors.");

} // namespace

TEST_F(PlotTypes3D, TheRowCountDecidesWhatTheGridAndVectorsOffer) {
    struct Case {
        int rows;
        const char* command;
        QString message; // empty: the dialog shows
        QStringList offered;
    };
    // Six rows offer runs of 2 and 3, while 7 is prime and has no even split. Three rows are prime
    // too but fall under the grid's minimum of 4, so that case also shows that the minimum message
    // comes before the divisibility one.
    const Case cases[] = {
        {6, "Grid", {}, {"2", "3"}},
        {7, "Grid", kNotDivisible, {}},
        {7, "VectorsPlot", kNotDivisible, {}},
        {3,
         "Grid",
         QStringLiteral("Minimum number of entites is 4.\nThe graph file has only 3 entities."),
         {}},
        {1,
         "VectorsPlot",
         QStringLiteral("Minimum number of entites is 2.\nThe graph file has only 1 entities."),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " " + c.command);
        // The fake outlives the loop's windows, so without this the count of one message below
        // would include earlier cases.
        fake.messages.clear();
        TOrdination3DForm w(tavrel::app::Session::current().graph(),
                            tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
        show(w, c.rows);
        ASSERT_TRUE(w.Model().Activated);
        QStringList offered;
        bool dialog = false;
        // If the method dialog shows, the row pattern is chosen, since the row count only matters
        // for that method; the manual one is what the refusal message points to.
        whenShown<TSuccessionalVectorsForm>(&w, [](TSuccessionalVectorsForm& d) {
            ControlOf<QRadioButton>(d, "RowPatternButton")->setChecked(true);
            d.accept();
        });
        whenShown<TGridForm>(&w, [&](TGridForm& d) {
            dialog = true;
            offered = items(*ControlOf<QListWidget>(d, "ObservationsListBox"));
            // Cancelling after reading the list lets the same checks below hold for a refused and
            // a cancelled command.
            d.reject();
        });
        w.action(QString::fromLatin1(c.command))->trigger();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialog);
            EXPECT_EQ(offered, c.offered);
            EXPECT_TRUE(fake.messages.isEmpty());
        } else {
            EXPECT_FALSE(dialog);
            ASSERT_EQ(fake.messages.size(), 1);
            EXPECT_EQ(fake.lastMessage(), c.message);
        }
        // Refused or cancelled: nothing is left switched on.
        EXPECT_FALSE(w.Model().GridDown);
        EXPECT_FALSE(w.Model().VectorsDown);
        EXPECT_FALSE(tavrel::app::Session::current().vectorSeries().rowPatternShown);
        w.close();
    }
}

TEST_F(PlotTypes3D, TheGridJoinsRunsOfTheChosenLengthBothWays) {
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    show(w, 6);
    ASSERT_TRUE(w.Model().Activated);
    whenShown<TGridForm>(&w, [](TGridForm& d) {
        ControlOf<QListWidget>(d, "ObservationsListBox")->setCurrentRow(1); // runs of 3
        d.accept();
    });
    w.action(QStringLiteral("Grid"))->trigger();
    EXPECT_TRUE(w.Model().GridDown);
    EXPECT_TRUE(w.action(QStringLiteral("Grid"))->isChecked());
    // Six rows in runs of 3 give 0-1-2 and 3-4-5; joining equal places across the runs gives 0-3,
    // 1-4 and 2-5.
    const std::vector<std::vector<std::int32_t>> expected = {{0, 1, 2}, {3, 4, 5}, {0, 3}, {1, 4}, {2, 5}};
    auto lines = w.Model().RowPatternLines;
    // Both lists are sorted because the order of the lines does not matter here; the order of rows
    // within a line still does.
    std::sort(lines.begin(), lines.end());
    auto want = expected;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(lines, want);
    // Where the renderer cannot start no graph is shown, yet the lines above must be built all the
    // same.
    EXPECT_EQ(w.Model().GraphShown, w.Renderer().Ready());
    // Off again from the menu.
    w.action(QStringLiteral("Grid"))->trigger();
    EXPECT_FALSE(w.Model().GridDown);
    EXPECT_TRUE(w.Model().RowPatternLines.empty());
    w.close();
}

TEST_F(PlotTypes3D, ManualSeriesComeFromAVecFileAndAChangedSeriesIsOfferedForSavingAtClose) {
    const std::string vec = dir.file("series.vec").string();
    // The count of 6 matches the graph file shown below, and the series hold zero-based row
    // indices.
    ASSERT_TRUE(SuccessionalVectorFile::write(vec, 6, {{0, 2, 4}, {1, 3}}).ok());
    TOrdination3DForm w(tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    show(w, 6);
    ASSERT_TRUE(w.Model().Activated);
    whenShown<TSuccessionalVectorsForm>(&w, [](TSuccessionalVectorsForm& d) {
        ControlOf<QRadioButton>(d, "ManualButton")->setChecked(true);
        d.accept();
    });
    // The path must be waiting in the fake before LoadButton is clicked, as the click asks for a
    // file.
    fake.fileAnswers.push_back(QString::fromStdString(vec));
    whenShown<TVectorLinesForm>(&w, [](TVectorLinesForm& d) {
        ControlOf<QPushButton>(d, "LoadButton")->click();
        d.accept();
    });
    w.action(QStringLiteral("VectorsPlot"))->trigger();
    ASSERT_TRUE(w.Model().VectorsDown) << fake.lastMessage().toStdString();
    EXPECT_TRUE(tavrel::app::Session::current().vectorSeries().manualShown);
    const std::vector<std::vector<std::int32_t>> want = {{0, 2, 4}, {1, 3}};
    EXPECT_EQ(tavrel::app::Session::current().vectorSeries().series, want);
    // A changed series: Cancel keeps the window, Yes saves it first.
    tavrel::app::Session::current().vectorSeries().series[1].push_back(5);
    // The series was changed directly in the session, so the flag that marks it as changed is set
    // by hand.
    tavrel::app::Session::current().vectorSeries().modified = true;
    fake.buttonAnswers = {platform::Cancel};
    w.close();
    EXPECT_TRUE(w.isVisible());
    // This path hides the fixture's options of the same name inside the test; TearDown still sees
    // the member.
    const std::string saved = dir.file("changed.vec").string();
    fake.buttonAnswers = {platform::Yes};
    fake.fileAnswers.push_back(QString::fromStdString(saved));
    w.action(QStringLiteral("CloseGraph"))->trigger(); // File > Close asks the same
    // The close empties the session's series, so the saved file is read back to show that the
    // added row 5 was kept.
    EXPECT_FALSE(tavrel::app::Session::current().vectorSeries().hasVectorSeries());
    EXPECT_FALSE(w.isVisible());
    std::vector<std::vector<std::int32_t>> back;
    ASSERT_TRUE(SuccessionalVectorFile::read(saved, 6, back).ok());
    EXPECT_EQ(back, (std::vector<std::vector<std::int32_t>>{{0, 2, 4}, {1, 3, 5}}));
}
