// The scatterplot as a user reaches it: the example environment opened as
// the main matrix, Graph > Scatterplot > Main Matrix, the first two
// quantitative variables plotted with their points drawn; variable changes
// that cannot be plotted, the range dialog and the first Save Graph.
#include "MainFormFixture.h"
#include "base/DialogControls.h"

#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/ScatterplotCommands.h"
#include "graphs/plots/ScatterplotLabels.h"
#include "graphs/plots/TScatterplotForm.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Runs the scatterplot through the real main window. A test queues the answers for file dialogs,
// sets modalAnswer to handle the modal dialogs, and then triggers the menu item. The checks on the
// plot window sit inside modalAnswer, because that is where the test gets hold of the form. The
// plot options belong to the shared session, so they are saved before each test and put back after
// it.
class ScatterplotFromMainWindow : public MainFormFixture {
  protected:
    // The base set-up comes first, since examples() belongs to the base fixture. Overwriting lets
    // the copy succeed even if the files are already there.
    void SetUp() override {
        MainFormFixture::SetUp();
        for (const char* f : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / f, examples() / f,
                          fs::copy_options::overwrite_existing);
        // This is a copy, not a reference: the tests change the session's options in place.
        saved = tavrel::app::Session::current().scatterplotOptions();
    }
    void TearDown() override {
        // The options go back before the base fixture tears down, so changes such as SymbolsRow =
        // 3 do not reach the next test.
        tavrel::app::Session::current().scatterplotOptions() = saved;
        MainFormFixture::TearDown();
    }
    void open(const char* action, const char* file) {
        // The answer must be queued before the action is triggered, because the action asks for
        // the file while it runs.
        fakeUi.fileAnswers.push_back(QString::fromStdString((docs() / "Example Data" / file).string()));
        form->action(QString::fromLatin1(action))->trigger();
        settle();
    }
    void trigger(const char* name) { triggerMenu(*form, name); }
    // Whether a pixel of `colour` lies within `radius` of `centre`.
    static bool colourNear(const QImage& img, QPoint centre, QColor colour, int radius) {
        // Searches a square of 2 * radius + 1 pixels a side, so 7 by 7 for a radius of 3. Pixels
        // outside the image are skipped, which allows centres at the edge. The colour must match
        // exactly; a blended edge pixel does not count.
        for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
            for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
                if (img.valid(x, y) && img.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
    graphs::TScatterplotOptions saved;
};

// Answers true to each call and displays nothing, so that the matrix writer can be used without a
// progress window.
class QuietProgress : public app::ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

// Collects the names of the "Q" columns of a slot in column order. The tests compare the axis
// boxes with this list, so the expected names come from the session's record and not from the
// plot's own lists. It reads one type per column name, so the record needs at least as many types
// as names.
std::vector<std::string> quantitative(int slot) {
    std::vector<std::string> out;
    const app::TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
    for (std::size_t c = 0; c < r.columnNames.size(); ++c)
        if (r.columnTypes[c] == "Q")
            out.push_back(r.columnNames[c]);
    return out;
}

TEST_F(ScatterplotFromMainWindow, MainMatrixPlotsItsFirstTwoQuantitativeVariables) {
    start();
    open("OpenMain", "Environment.qel");
    const std::vector<std::string> q = quantitative(app::MainSlot);
    // This has to stop the test, because q[0] and q[1] are read further down.
    ASSERT_GE(q.size(), 2u);
    tavrel::app::Session::current().scatterplotOptions().SymbolsRow = 3; // symbol 0 at size 3
    // The expected colour below is worked out against background 0, so the two must agree.
    tavrel::app::Session::current().scatterplotOptions().GraphColor = 0;

    bool shown = false;
    // Called for the modal dialogs that the menu command raises, not just for the plot window. It
    // captures the test's locals by reference, so it may run only while they exist, which holds as
    // long as trigger is called from this test.
    modalAnswer = [&](QDialog& dialog) {
        // The cast gives null for any other dialog, and that is how the plot window is told apart
        // from the title dialog before it.
        auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
        if (!w) {
            dialog.accept(); // the title dialog goes ahead
            return dialog.result();
        }
        shown = true;
        w->show();
        // The widgets and the model are read only after the window has been shown and has settled.
        settle();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Main Matrix Scatterplot"));
        EXPECT_TRUE(w->Model().Loaded);
        EXPECT_EQ(w->AxisComboBox(0)->currentText().toStdString(), q[0]);
        EXPECT_EQ(w->AxisComboBox(1)->currentText().toStdString(), q[1]);
        // One point for each row of the matrix.
        EXPECT_EQ(w->Model().Points.size(),
                  tavrel::app::Session::current().slotTable().record(app::MainSlot).rowNames.size());

        // Every point is drawn in the row colour at its place.
        QImage img(w->GraphSize(), QImage::Format_RGB32);
        QPainter p(&img);
        w->PaintAndDraw(p, img.size(), false);
        // Painting has to end before the pixels of the image are read.
        p.end();
        const int bg = graphs::checkedBackground(0);
        // The symbol colour is a table index resolved against the background, so the expected
        // colour takes the same route as far as a QColor.
        const QColor colour = graphs::toQColor(
            graphs::colorOfIndex(tavrel::app::Session::current().colorTables(),
                                 tavrel::app::Session::current().scatterplotOptions().ColorSymbolsRow, bg));
        // The layout is computed for the size of the image, so the pixel positions from PointPixel
        // fit what was painted.
        const auto layout = w->ComputeLayout(img.size());
        EXPECT_TRUE(layout.valid);
        // EXPECT does not stop the code after a failure, and ASSERT cannot be used in a lambda
        // that returns a value, so the early exit is written out.
        if (!layout.valid)
            return int(QDialog::Rejected);
        for (std::size_t i = 0; i < w->Model().Points.size(); ++i)
            EXPECT_TRUE(colourNear(img, w->PointPixel(layout, i), colour, 3)) << i;
        // The lowest x lies on the left half, the highest on the right.
        EXPECT_LT(layout.axis[0].minimum, layout.axis[0].maximum);

        // A left click on two points drawn on top of each other names both.
        if (w->Model().Points.size() >= 3) {
            // Point 1 takes the coordinates of point 0 on both axes, so one click must hit both.
            // This changes the loaded points and therefore comes after the checks on the original
            // drawing.
            w->Model().Points.values[0][1] = w->Model().Points.values[0][0];
            w->Model().Points.values[1][1] = w->Model().Points.values[1][0];
            // The changed points have to be drawn again before the click.
            w->Redraw();
            QWidget* box = w->findChild<QWidget*>(QStringLiteral("ScatterplotPaintBox"));
            EXPECT_NE(box, nullptr);
            if (box) {
                // The click is given in the coordinates of the paint box, whose size may differ
                // from that of the image above, so the layout is computed again for the box.
                const QPoint at = w->PointPixel(w->ComputeLayout(box->size()), 0);
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), box->mapToGlobal(QPointF(at)),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                // sendEvent delivers the click before it returns, so the hint can be read on the
                // next line.
                QApplication::sendEvent(box, &press);
                const QStringList lines = w->Labels().LastHint.split(QLatin1Char('\n'));
                // The hint has a line for each point hit. At least two are asked for, not exactly
                // two, since other points of the example may lie at the same place.
                EXPECT_GE(lines.size(), 2);
                EXPECT_TRUE(
                    w->Labels().LastHint.contains(QString::fromStdString(w->Model().Points.names[0])));
                EXPECT_TRUE(
                    w->Labels().LastHint.contains(QString::fromStdString(w->Model().Points.names[1])));
            }
        }

        // The first Save Graph asks for a file.
        const fs::path pic = userFiles() / "scatter.png";
        fakeUi.fileAnswers.push_back(QString::fromStdString(pic.string()));
        w->Command(QStringLiteral("SaveGraph"))->trigger();
        // The file exists as soon as the command returns, and its name is kept in the output
        // object.
        EXPECT_TRUE(fs::exists(pic));
        EXPECT_FALSE(w->Output().LastGraphFileName().isEmpty());
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMain");
    // All checks on the plot window are in the lambda, so without this flag the test would pass
    // even if the window never appeared.
    EXPECT_TRUE(shown);
}

TEST_F(ScatterplotFromMainWindow, UnplottableChoicesKeepThePreviousVariable) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        EXPECT_TRUE(w->Model().Loaded);
        if (!w->Model().Loaded)
            return int(QDialog::Rejected);
        // Main with second: the first of the second against the first of the main.
        EXPECT_EQ(w->AxisComboBox(0)->currentText().toStdString(), quantitative(app::SecondSlot)[0]);
        EXPECT_EQ(w->AxisComboBox(1)->currentText().toStdString(), quantitative(app::MainSlot)[0]);
        // A copy, so that it still holds the old values after the model's points are replaced.
        const std::vector<float> before = w->Model().Points.values[0];

        // The separator item: the list and the points stay.
        int sep = -1;
        // The second matrix leads the x list, so its separator stands after at least one variable
        // and its index is above 0. If there is none, sep stays -1 and the test leaves early.
        for (std::size_t i = 0; i < w->Model().Lists.x.size(); ++i)
            if (w->Model().Lists.x[i].separator())
                sep = static_cast<int>(i);
        EXPECT_GT(sep, 0);
        if (sep <= 0)
            return int(QDialog::Rejected);
        w->AxisComboBox(0)->setCurrentIndex(sep);
        // Qt emits activated only for a choice made by the user, so the test passes the new index
        // to ChooseVariable itself.
        w->Commands().ChooseVariable(0, w->AxisComboBox(0)->currentIndex());
        // The box is back at item 0, the initial choice, and no longer shows the separator.
        EXPECT_EQ(w->AxisComboBox(0)->currentIndex(), 0);
        EXPECT_EQ(w->Model().Points.values[0], before);

        // A real choice from the other matrix is taken and kept.
        w->AxisComboBox(0)->setCurrentIndex(sep + 1);
        // The item after the separator is the first quantitative variable of the main matrix.
        w->Commands().ChooseVariable(0, w->AxisComboBox(0)->currentIndex());
        EXPECT_EQ(w->AxisComboBox(0)->currentIndex(), sep + 1);
        // An accepted choice also becomes the remembered item for the axis, unlike the separator,
        // which left everything as it was.
        EXPECT_EQ(w->Model().PreviousItemIndex[0], sep + 1);
        EXPECT_NE(w->Model().Points.values[0], before);
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMainSecond");
    EXPECT_TRUE(shown);
}

TEST_F(ScatterplotFromMainWindow, RangeDialogOkSetsTheWindowsOwnRangeAndCancelWritesNothing) {
    start();
    open("OpenMain", "Environment.qel");
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        EXPECT_FALSE(w->Model().UserRange);
        // The number of points before any range is set; the final checks compare the points in
        // range with it.
        const std::size_t n = w->Model().Points.size();
        // Cancel: nothing changes.
        w->SetDialogRunner([](QDialog& d) {
            // The x minimum in cell (0, 4) is changed before the dialog is rejected. If Cancel
            // still took over the cells, the user range would be on afterwards.
            auto* r = dynamic_cast<graphs::AxisRangeDialog*>(&d);
            EXPECT_NE(r, nullptr);
            if (r)
                ControlOf<QTableWidget>(*r, "RangeStringGrid")->item(0, 4)->setText(QStringLiteral("12345"));
            d.reject();
            return int(QDialog::Rejected);
        });
        w->Command(QStringLiteral("DefineGraphRange"))->trigger();
        EXPECT_FALSE(w->Model().UserRange);
        // OK with the x range cut at the median: the points right of it
        // are left out (two in range are enough to draw).
        std::vector<float> xs = w->Model().Points.values[0];
        std::sort(xs.begin(), xs.end());
        // The upper median: of 20 values this is xs[10], the eleventh smallest. If all differ, 11
        // points stay in range and 9 fall out.
        const float cut = xs[xs.size() / 2];
        // The y range covers all the data, so only the x cut can leave points out.
        const float ylo =
            *std::min_element(w->Model().Points.values[1].begin(), w->Model().Points.values[1].end());
        const float yhi =
            *std::max_element(w->Model().Points.values[1].begin(), w->Model().Points.values[1].end());
        // This runner captures locals of the enclosing lambda by reference, so it may be used only
        // until that lambda returns.
        w->SetDialogRunner([&](QDialog& d) {
            auto* r = dynamic_cast<graphs::AxisRangeDialog*>(&d);
            if (!r)
                return int(QDialog::Rejected);
            // Nine significant digits are enough to read a float back exactly. With fewer, a
            // rounded bound could push out the very point that lies on it.
            ControlOf<QTableWidget>(*r, "RangeStringGrid")
                ->item(0, 4)
                ->setText(QString::number(xs.front(), 'g', 9));
            ControlOf<QTableWidget>(*r, "RangeStringGrid")->item(0, 5)->setText(QString::number(cut, 'g', 9));
            ControlOf<QTableWidget>(*r, "RangeStringGrid")->item(1, 4)->setText(QString::number(ylo, 'g', 9));
            ControlOf<QTableWidget>(*r, "RangeStringGrid")->item(1, 5)->setText(QString::number(yhi, 'g', 9));
            // The result is returned after accept, so the caller sees the dialog as confirmed and
            // takes over the cells.
            d.accept();
            return d.result();
        });
        w->Command(QStringLiteral("DefineGraphRange"))->trigger();
        EXPECT_TRUE(w->Model().UserRange);
        const auto layout = w->ComputeLayout(w->GraphSize());
        EXPECT_TRUE(layout.valid);
        std::size_t in = 0, expected = 0;
        for (std::size_t i = 0; i < n; ++i) {
            in += layout.inRange.empty() ? 0 : layout.inRange[i];
            // Less than or equal, because a point on the bound counts as in range.
            expected += w->Model().Points.values[0][i] <= cut ? 1 : 0;
        }
        EXPECT_EQ(in, expected);
        EXPECT_GE(in, 2u);
        // At least one point must have been left out, or the cut would have proved nothing.
        EXPECT_LT(in, n);
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMain");
    EXPECT_TRUE(shown);
    // Shown again, the window starts from its data range.
    modalAnswer = [&](QDialog& dialog) {
        auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        w->show();
        settle();
        EXPECT_FALSE(w->Model().UserRange);
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMain");
}

TEST_F(ScatterplotFromMainWindow, SecondMatrixGroupedByItsCategoricalVariableShowsALegend) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    // Both options are set before the menu command, so they are in place when the window opens:
    // one for the legend, the other for colouring by category.
    tavrel::app::Session::current().scatterplotOptions().ShowLegend = true;
    tavrel::app::Session::current().scatterplotOptions().ColorCode = true;
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        EXPECT_TRUE(w->Model().Loaded);
        EXPECT_FALSE(w->Model().GroupVariables.empty());
        if (w->Model().GroupVariables.empty())
            return int(QDialog::Rejected);
        // Two categories are the least that show a grouping; 32 is the most that get a legend.
        EXPECT_GE(w->Model().Categories.size(), 2u);
        EXPECT_LE(w->Model().Categories.size(), 32u);
        // Each point carries one group code, so the two lists must have the same length.
        EXPECT_EQ(w->Model().GroupCodes.size(), w->Model().Points.size());
        EXPECT_TRUE(w->LegendShown());
        // Each category's colour is drawn in the legend beside the plot.
        QImage img(w->GraphSize(), QImage::Format_RGB32);
        QPainter p(&img);
        w->PaintAndDraw(p, img.size(), false);
        p.end();
        const auto layout = w->ComputeLayout(img.size());
        // This test leaves the graph colour as it finds it, so the background comes from the
        // option and is not fixed at 0.
        const int bg =
            graphs::checkedBackground(tavrel::app::Session::current().scatterplotOptions().GraphColor);
        for (std::size_t k = 0; k < w->Model().Categories.size(); ++k) {
            // The position of a category in the list is also its colour index.
            const QColor colour = graphs::toQColor(
                graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), static_cast<int>(k), bg));
            bool inLegend = false;
            // The search starts to the right of the plot area, so a symbol drawn in the same
            // colour inside the plot cannot pass for the legend entry. Both loops end at the first
            // match.
            for (int y = 0; y < img.height() && !inLegend; ++y)
                for (int x = layout.plot.right() + 2; x < img.width() && !inLegend; ++x)
                    inLegend = img.pixelColor(x, y) == colour;
            EXPECT_TRUE(inLegend) << k;
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotSecond");
    EXPECT_TRUE(shown);
}

// A second matrix of `rows` rows whose categorical column holds `distinct`
// different texts.
fs::path writeGroups(const fs::path& file, int rows, int distinct) {
    app::QelMemoryMatrix m(rows, 2);
    m.rowEntity = "Plot";
    m.columnEntity = "Variable";
    m.columnNames = {"Depth", "Zone"};
    m.columnTypes = {"Q", "C"};
    for (int r = 0; r < rows; ++r) {
        m.rowNames[static_cast<std::size_t>(r)] = "R" + std::to_string(r + 1);
        m.at(r, 0).setNumber(r);
        // The remainder repeats the texts after `distinct` rows. With 33 rows and 32 texts, rows 0
        // and 32 both hold Z100; with 33 texts the rows run from Z100 to Z132 without a repeat.
        // Adding 100 gives all the texts the same length.
        m.at(r, 1).setText("Z" + std::to_string(r % distinct + 100));
    }
    QuietProgress progress;
    // EXPECT and not ASSERT, because the function returns a value.
    EXPECT_TRUE(app::QelMatrixWriter::write(file, m, progress).ok());
    return file;
}

TEST_F(ScatterplotFromMainWindow, ThirtyTwoCategoriesGetALegendAndThirtyThreeTheMessage) {
    start();
    // Both matrices have 33 rows: the second can group the points only if its rows match them, and
    // 33 different categories need at least 33 rows.
    const fs::path mainFile = writeMatrix(userFiles() / "main33.qel", 33, 2);
    fakeUi.fileAnswers.push_back(QString::fromStdString(mainFile.string()));
    form->action(QStringLiteral("OpenMain"))->trigger();
    settle();
    for (int distinct : {32, 33}) {
        SCOPED_TRACE(distinct);
        const fs::path groups =
            writeGroups(userFiles() / ("groups" + std::to_string(distinct) + ".qel"), 33, distinct);
        // On the second pass the slot still holds the matrix with 32 categories, which is closed
        // before the next one is opened.
        if (!tavrel::app::Session::current().slotTable().record(app::SecondSlot).fileName.empty()) {
            form->action(QStringLiteral("CloseSecond"))->trigger();
            settle();
        }
        fakeUi.fileAnswers.push_back(QString::fromStdString(groups.string()));
        form->action(QStringLiteral("OpenSecond"))->trigger();
        settle();
        ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).rowNames.size(), 33u);
        // Cleared after the files are opened, so that only messages from showing the plot are
        // looked at below.
        fakeUi.messages.clear();
        bool shown = false;
        modalAnswer = [&](QDialog& dialog) {
            auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
            if (!w) {
                dialog.accept();
                return dialog.result();
            }
            shown = true;
            w->show();
            settle();
            // The column is offered for grouping in both passes; only the number of its categories
            // decides about the legend.
            EXPECT_EQ(w->Model().GroupVariables.size(), 1u);
            EXPECT_EQ(w->LegendShown(), distinct == 32);
            // Past the limit the category list is empty, not cut to its first 32 entries.
            EXPECT_EQ(w->Model().Categories.size(), distinct == 32 ? 32u : 0u);
            w->hide();
            return int(QDialog::Rejected);
        };
        // The main matrix alone is plotted, yet the open second matrix supplies the grouping
        // column.
        trigger("ScatterplotMain");
        EXPECT_TRUE(shown);
        // The emptiness check comes first, so lastMessage is read only when there is one. The
        // message is recognised by the limit it names.
        const bool told = !fakeUi.messages.isEmpty() && fakeUi.lastMessage().contains(QStringLiteral("32"));
        EXPECT_EQ(told, distinct == 33) << fakeUi.lastMessage().toStdString();
    }
}

TEST_F(ScatterplotFromMainWindow, SixHundredPointsAreLabelledAndMoreAsk) {
    start();
    struct Case {
        int rows;
        platform::MsgButton answer; // to the question, when asked
        // Whether the question appears, the value of the option afterwards, and whether the labels
        // are drawn. The last two differ for 601 points answered with No.
        bool asked, labelling, shown;
    };
    const Case cases[] = {
        {600, platform::MsgButton::Yes, false, true, true},
        {601, platform::MsgButton::No, true, true, false},   // kept on, but not drawn for so many
        {601, platform::MsgButton::Yes, true, false, false}, // turned off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const fs::path file =
            writeMatrix(userFiles() / ("rows" + std::to_string(c.rows) + ".qel"), c.rows, 2);
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        form->action(QStringLiteral("OpenMain"))->trigger();
        settle();
        // Set again for each case, because answering Yes turns the option off in the session.
        tavrel::app::Session::current().scatterplotOptions().LabelPointsRow = true;
        fakeUi.messages.clear();
        // With 600 points nothing is asked and the queued Yes is left over. Without clearing, it
        // would answer the question of the next case, which expects No.
        fakeUi.buttonAnswers.clear();
        fakeUi.buttonAnswers.push_back(c.answer);
        modalAnswer = [&](QDialog& dialog) {
            auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
            if (!w) {
                dialog.accept();
                return dialog.result();
            }
            w->show();
            settle();
            EXPECT_EQ(w->Model().Points.size(), static_cast<std::size_t>(c.rows));
            // This is about what is drawn, not about the option: 601 points have no labels
            // whichever answer is given.
            EXPECT_EQ(w->LabelsShown(), c.shown);
            w->hide();
            return int(QDialog::Rejected);
        };
        trigger("ScatterplotMain");
        const bool asked = !fakeUi.messages.isEmpty() && fakeUi.lastMessage().contains(QStringLiteral("600"));
        EXPECT_EQ(asked, c.asked) << fakeUi.lastMessage().toStdString();
        // Read after the window has closed, so it is the value that remains in the session.
        EXPECT_EQ(tavrel::app::Session::current().scatterplotOptions().LabelPointsRow, c.labelling);
    }
}

// A column of 0 to 5.463E-08 against one of 7E-05 to 2.8E-04: the points
// stood on one vertical line, the Range dialog's "Data Range" read
// -7.972685E-06 to 8.027315E-06, and a plot range of 0 to 6E-08 by 1E-08
// drew a solid black bar of 1600 ticks while the other axis's ticks all
// read 0.000. The window now shows the data's own range, spreads the points
// and labels every tick with its own value.
TEST_F(ScatterplotFromMainWindow, TinyValuesKeepTheirRangeTheirSpreadAndTheirTickValues) {
    // The matrix is written before start is called, so the directory is created here; it is no
    // error if it already exists.
    fs::create_directories(userFiles());
    const int n = 20;
    app::QelMemoryMatrix m(n, 2);
    m.rowEntity = "Plot";
    m.columnEntity = "Variable";
    m.columnNames[0] = "Tiny";
    m.columnNames[1] = "Small";
    for (int r = 0; r < n; ++r) {
        m.rowNames[r] = "P" + std::to_string(r + 1);
        // Evenly spaced from 0 in row 0 to 5.463e-8 in row 19.
        m.at(r, 0).setNumber(5.463e-8 * r / (n - 1));
        // 7 and 20 share no factor, so (r * 7) % n takes each value from 0 to 19 once, in mixed
        // order: row 1 gives 7, row 3 gives 1. The column thus covers 7e-5 to 2.8e-4 without
        // following the row order.
        m.at(r, 1).setNumber(7e-5 + 2.1e-4 * ((r * 7) % n) / (n - 1));
    }
    QuietProgress progress;
    const fs::path file = userFiles() / "Tiny.qel";
    ASSERT_TRUE(app::QelMatrixWriter::write(file, m, progress).ok());
    start();
    fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
    form->action(QStringLiteral("OpenMain"))->trigger();
    settle();
    // A reference, so the assignments below change the session's own options, which the window
    // uses.
    graphs::TScatterplotOptions& o = tavrel::app::Session::current().scatterplotOptions();
    o.SymbolsRow = 3;
    o.GraphColor = 0;
    o.TickMarks = true;
    o.TickLabels = true;
    // With this off, the labels are not thinned to every second tick by the option.
    o.LabelEveryOtherTick = false;

    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        // The dialog's data range is the data's.
        double dataMin = -1, dataMax = -1;
        w->SetDialogRunner([&](QDialog& d) {
            auto* r = dynamic_cast<graphs::AxisRangeDialog*>(&d);
            if (r) {
                auto* grid = ControlOf<QTableWidget>(*r, "RangeStringGrid");
                // In row 0, the x axis, columns 1 and 2 hold the data range; the plot range to be
                // edited starts at column 4.
                dataMin = grid->item(0, 1)->text().toDouble();
                dataMax = grid->item(0, 2)->text().toDouble();
            }
            d.reject();
            return int(QDialog::Rejected);
        });
        w->Command(QStringLiteral("DefineGraphRange"))->trigger();
        EXPECT_EQ(dataMin, 0.0);
        // The tolerance is far below the data's own extent, so a range widened by 8e-6 on each
        // side would fail here.
        EXPECT_NEAR(dataMax, 5.463e-8, 1e-14);

        // A plot range of 0 to 6E-08 by 1E-08 across, 7E-05 to 2.8E-04 by
        // 5E-05 up.
        w->SetDialogRunner([&](QDialog& d) {
            auto* r = dynamic_cast<graphs::AxisRangeDialog*>(&d);
            if (!r)
                return int(QDialog::Rejected);
            auto* grid = ControlOf<QTableWidget>(*r, "RangeStringGrid");
            // One row per axis, with minimum, maximum and tick interval for columns 4 to 6. The y
            // range is 4.2 intervals long, so its last tick, 0.00027, lies below the maximum.
            const char* cells[2][3] = {{"0", "6E-08", "1E-08"}, {"0.00007", "0.00028", "0.00005"}};
            for (int row = 0; row < 2; ++row)
                for (int c = 0; c < 3; ++c)
                    grid->item(row, 4 + c)->setText(QString::fromLatin1(cells[row][c]));
            d.accept();
            return d.result();
        });
        w->Command(QStringLiteral("DefineGraphRange"))->trigger();
        EXPECT_TRUE(w->Model().UserRange);
        const auto layout = w->ComputeLayout(w->GraphSize());
        EXPECT_TRUE(layout.valid);
        if (!layout.valid)
            return int(QDialog::Rejected);
        const graphs::ScatterplotLayoutResult& c = layout.core;
        // Six intervals across, not sixteen hundred.
        EXPECT_EQ(c.tickCount[0], 6);
        // The tick interval and the first tick of each axis, from which the value of tick k
        // follows: x tick 3 is 0 + 3 * 1e-8.
        const double wanted[2] = {1e-8, 5e-5}, first[2] = {0, 7e-5};
        for (std::size_t a = 0; a < 2; ++a) {
            SCOPED_TRACE(a);
            EXPECT_GE(c.tickTexts[a].size(), 4u);
            std::vector<std::string> labelled;
            // Only ticks at multiples of the label step are checked. The lower limit of 1 keeps
            // the remainder from dividing by zero.
            for (std::size_t k = 0; k < c.tickTexts[a].size(); ++k)
                if (k % static_cast<std::size_t>(std::max(1, c.labelStep[a])) == 0) {
                    labelled.push_back(c.tickTexts[a][k]);
                    // The text may be off by a hundredth of an interval. For x tick 3 that is 3e-8
                    // give or take 1e-10, so a label rounded to 0.000 fails.
                    EXPECT_NEAR(std::stod(c.tickTexts[a][k]), first[a] + wanted[a] * k, 0.01 * wanted[a])
                        << c.tickTexts[a][k];
                }
            // Guards against a label step so large that hardly any label was checked.
            EXPECT_GE(labelled.size(), 3u);
        }
        // The points are drawn across the plot in the row colour.
        QImage img(w->GraphSize(), QImage::Format_RGB32);
        QPainter p(&img);
        w->PaintAndDraw(p, img.size(), false);
        p.end();
        const QColor colour = graphs::toQColor(graphs::colorOfIndex(
            tavrel::app::Session::current().colorTables(), o.ColorSymbolsRow, graphs::checkedBackground(0)));
        // The start values are at the opposite ends, so the first point replaces both.
        int left = img.width(), right = 0;
        for (std::size_t i = 0; i < w->Model().Points.size(); ++i) {
            const QPoint at = w->PointPixel(layout, i);
            EXPECT_TRUE(colourNear(img, at, colour, 3)) << i;
            left = std::min(left, at.x());
            right = std::max(right, at.x());
        }
        // Points on one vertical line would give a difference of 0.
        EXPECT_GT(right - left, 200);
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMain");
    EXPECT_TRUE(shown);
}

} // namespace
