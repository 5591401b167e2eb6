// The scatterplot's own commands as a user reaches them from the main
// window: Graph > Scatterplot, then the Axes menu and tool bar (swap,
// previous/next variable, jitter), the Groups menu and the hull button
// (hulls, hidden categories, centroids), and Options > Preferences with its
// Apply and Cancel, and the option files of the File menu.
#include "MainFormFixture.h"
#include "base/DialogControls.h"
#include "PickerSteps.h"
#include "session/core/Session.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/core/PictureTypes.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/OrderPickerGrid.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/WeightPickerList.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TConvexHullsForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/ConvexHull.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/ScatterplotCommands.h"
#include "graphs/plots/ScatterplotLabels.h"
#include "graphs/plots/TScatterplotForm.h"
#include "graphs/plots/TScatterplotOptionsForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Each test follows the same path: start(), open() for one or two example matrices, options
// written straight into the session, then inWindow(), which triggers the menu action and runs the
// checks while the window exists. The options belong to the session rather than to a window, so a
// value set before inWindow() is in force when the window opens and can still be read after it
// closes. For the same reason the fixture copies both option records before a test and puts them
// back afterwards.
class ScatterplotCommands : public MainFormFixture {
  protected:
    // The base set-up runs first, since the copies go into the folder examples() returns and the
    // options are read from the current session. overwrite_existing lets a file already in that
    // folder be replaced, where copy_file would otherwise report an error.
    void SetUp() override {
        MainFormFixture::SetUp();
        for (const char* f : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / f, examples() / f,
                          fs::copy_options::overwrite_existing);
        // Copies of the records, not references, so a test may change any option through the
        // session. The fonts are not part of these two copies: a test that changes them has to
        // restore them itself.
        saved = tavrel::app::Session::current().scatterplotOptions();
        savedGraph = tavrel::app::Session::current().graphOptions();
    }
    void TearDown() override {
        // The session's records are assigned back before the base class tears down, while the
        // fixture still works with the session it started with.
        tavrel::app::Session::current().scatterplotOptions() = saved;
        tavrel::app::Session::current().graphOptions() = savedGraph;
        MainFormFixture::TearDown();
    }
    // The file name is queued before the action is triggered, because the action asks for it
    // through fakeUi while trigger() is still running. Queued afterwards, it would come too late.
    void open(const char* action, const char* file) {
        fakeUi.fileAnswers.push_back(QString::fromStdString((docs() / "Example Data" / file).string()));
        form->action(QString::fromLatin1(action))->trigger();
        settle();
    }
    // Opens the scatterplot of `command` and runs `body` in the window.
    void inWindow(const char* command, const std::function<void(graphs::TScatterplotForm&)>& body) {
        // Set once the scatterplot window has really come up. Without the check at the end, an
        // action that opened nothing would leave the body unrun and the test would pass without
        // having tested anything.
        bool shown = false;
        // Answers the dialogs that come up while the action runs. The scatterplot window is shown,
        // handed to the body and closed again; a dialog of another type is accepted so that the
        // way to the scatterplot goes on.
        modalAnswer = [&](QDialog& dialog) {
            auto* w = dynamic_cast<graphs::TScatterplotForm*>(&dialog);
            if (!w) {
                dialog.accept();
                return dialog.result();
            }
            shown = true;
            w->show();
            settle();
            // A failed load is reported, and the body is then skipped, because the bodies index
            // into the model's points and categories straight away.
            EXPECT_TRUE(w->Model().Loaded);
            if (w->Model().Loaded)
                body(*w);
            // The runners set by the bodies mostly capture the body's local variables by
            // reference. Those are gone once the body has returned, so the runner is removed
            // before the window can use it again. A failed ASSERT inside the body only leaves the
            // body, so this line is still reached.
            w->SetDialogRunner(nullptr);
            w->hide();
            return int(QDialog::Rejected);
        };
        // A missing action ends only this function, not the calling test: a fatal assertion
        // returns from the function it stands in. Lines after inWindow() in a test therefore still
        // run.
        QAction* a = form->action(QString::fromLatin1(command));
        ASSERT_NE(a, nullptr);
        // The menus are brought up to date with the opened matrices first, since trigger() on a
        // disabled QAction has no effect.
        form->UpdateMenus();
        a->trigger();
        settle();
        EXPECT_TRUE(shown);
    }
    // Paints the graph into an image of GraphSize(), so a pixel found with PointPixel() on a
    // layout computed for GraphSize() has the same coordinates in the image. RGB32 keeps every
    // pixel opaque, which lets the colour checks compare exactly.
    static QImage picture(const graphs::TScatterplotForm& w) {
        QImage img(w.GraphSize(), QImage::Format_RGB32);
        QPainter p(&img);
        w.PaintAndDraw(p, img.size(), false);
        return img;
    }
    // Looks for an exact match, so a pixel blended by smoothing does not count as the colour. It
    // stops at the first hit and gives false for an empty image.
    static bool hasColour(const QImage& img, QColor colour) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
    graphs::TScatterplotOptions saved;
    graphs::TGraphOptions savedGraph;
};

// Names of the slot's columns of type "Q", in column order; columnTypes is read with the same
// index as columnNames, so the two must run in parallel. With types Q, another, Q the result holds
// the first and third names. The axis test expects the combo box to list the variables in this
// order.
std::vector<std::string> quantitativeIn(int slot) {
    std::vector<std::string> out;
    const app::TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
    for (std::size_t c = 0; c < r.columnNames.size(); ++c)
        if (r.columnTypes[c] == "Q")
            out.push_back(r.columnNames[c]);
    return out;
}

} // namespace

// Takes the axis commands through swap, next/previous and jitter in one window, undoing each step
// before the next, so that the x and y copied at the start stay the reference throughout.
TEST_F(ScatterplotCommands, AxesSwapStepAndJitter) {
    start();
    open("OpenMain", "Environment.qel");
    const std::vector<std::string> q = quantitativeIn(app::MainSlot);
    ASSERT_GE(q.size(), 3u);
    inWindow("ScatterplotMain", [&](graphs::TScatterplotForm& w) {
        // Copied by value, because choosing another variable replaces the model's arrays, and the
        // old numbers are needed to show that Previous brings them back.
        const std::vector<float> x = w.Model().Points.values[0], y = w.Model().Points.values[1];
        // Y vs X: the second variable runs across, the first up.
        w.Command(QStringLiteral("YvsX"))->trigger();
        // AxisSlot gives, for the horizontal and then the vertical axis, which of the two value
        // arrays it shows: {1, 0} puts values[1] across and values[0] up. The arrays themselves
        // stay where they are.
        EXPECT_EQ(w.Model().AxisSlot, (std::array<int, 2>{1, 0}));
        EXPECT_TRUE(w.Button(QStringLiteral("SwapAxisSpeedButton"))->isChecked());
        auto l = w.ComputeLayout(w.GraphSize());
        ASSERT_TRUE(l.valid);
        // With the axes swapped, the row with the largest y must lie at the right edge of the plot
        // and the row with the largest x at the top, where pixel rows are smallest. One pixel
        // either way is allowed for rounding.
        const auto yMax = std::max_element(y.begin(), y.end()) - y.begin();
        const auto xMax = std::max_element(x.begin(), x.end()) - x.begin();
        EXPECT_GE(w.PointPixel(l, static_cast<std::size_t>(yMax)).x(), l.plot.right() - 1);
        EXPECT_LE(w.PointPixel(l, static_cast<std::size_t>(xMax)).y(), l.plot.top() + 1);
        w.Command(QStringLiteral("XvsY"))->trigger();
        EXPECT_EQ(w.Model().AxisSlot, (std::array<int, 2>{0, 1}));

        // Next X takes the second variable (now the same as Y); Previous
        // goes back; Previous at the first item does nothing.
        w.Button(QStringLiteral("NextXSpeedBtn"))->click();
        EXPECT_EQ(w.AxisComboBox(0)->currentText().toStdString(), q[1]);
        // Equality without a tolerance is right here: the same column is shown again, with no
        // arithmetic on its values.
        EXPECT_EQ(w.Model().Points.values[0], y);
        w.Button(QStringLiteral("PreviousXSpeedBtn"))->click();
        EXPECT_EQ(w.AxisComboBox(0)->currentText().toStdString(), q[0]);
        EXPECT_EQ(w.Model().Points.values[0], x);
        EXPECT_FALSE(w.Button(QStringLiteral("PreviousXSpeedBtn"))->isEnabled());

        // Jitter of 10 %: every point moves by less than half of it, and
        // the axis grows by half of it at each end.
        tavrel::app::Session::current().scatterplotOptions().XJitteringPercent = 10;
        // The percentage is set before the command, which only switches jitter on; the layout
        // computed afterwards has to use the 10.
        w.Command(QStringLiteral("XAxisJittering"))->trigger();
        EXPECT_TRUE(w.Model().XJitterOn);
        l = w.ComputeLayout(w.GraphSize());
        ASSERT_TRUE(l.valid);
        const float lo = *std::min_element(x.begin(), x.end()), hi = *std::max_element(x.begin(), x.end());
        // The full width of the jitter. For values from 0 to 50 it is 5, so a point may move by up
        // to 2.5 either way. The small lower bound keeps the width above zero when all values are
        // equal.
        const float amount = 0.1f * std::max(hi - lo, 1.6e-5f);
        bool moved = false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // The extra 1e-5 absorbs float rounding in the sum of value and shift.
            EXPECT_LE(std::abs(l.core.plotted[0][i] - x[i]), amount / 2 + 1e-5f) << i;
            // A single point may happen to get a shift of zero, so movement is asked of the points
            // together and not of each one.
            moved = moved || l.core.plotted[0][i] != x[i];
            // Only the X axis was jittered, so the other coordinate must come through the layout
            // unchanged to the last bit.
            EXPECT_EQ(l.core.plotted[1][i], y[i]);
        }
        EXPECT_TRUE(moved);
        EXPECT_LT(l.core.xMinimum, lo);
        w.Command(QStringLiteral("XAxisJittering"))->trigger();
        EXPECT_FALSE(w.Model().XJitterOn);
    });
}

// With two matrices open the axis list holds the variables of both, parted by an entry that is no
// variable. Next and Previous must jump over it: with the separator at index 5, Next goes from 4
// to 6 and Previous from 6 back to 4.
TEST_F(ScatterplotCommands, NextAndPreviousStepOverTheSeparator) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    inWindow("ScatterplotMainSecond", [&](graphs::TScatterplotForm& w) {
        // -1 stands for no separator found. The assertion asks for more than 0, which also
        // guarantees that an entry exists before the separator to start from.
        int sep = -1;
        for (std::size_t i = 0; i < w.Model().Lists.x.size(); ++i)
            if (w.Model().Lists.x[i].separator())
                sep = static_cast<int>(i);
        ASSERT_GT(sep, 0);
        // QComboBox sends its activated signal only for a choice made by the user, so after moving
        // the box the test passes the new index to ChooseVariable() itself. The box and the model
        // then agree before the buttons are used.
        w.AxisComboBox(0)->setCurrentIndex(sep - 1);
        w.Commands().ChooseVariable(0, w.AxisComboBox(0)->currentIndex());
        w.Button(QStringLiteral("NextXSpeedBtn"))->click();
        EXPECT_EQ(w.AxisComboBox(0)->currentIndex(), sep + 1);
        w.Button(QStringLiteral("PreviousXSpeedBtn"))->click();
        EXPECT_EQ(w.AxisComboBox(0)->currentIndex(), sep - 1);
    });
}

// Follows the grouping features in one window: hulls on and off, a category hidden, centroids
// switched on. The order matters, as the centroid part runs with the first category still hidden.
TEST_F(ScatterplotCommands, HullsHiddenCategoriesAndCentroids) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    // Set before the window opens, so that the first layout already has coloured points and a
    // legend. Filling is off, which leaves the hulls as outlines, and those are what the pixel
    // check looks for.
    tavrel::app::Session::current().scatterplotOptions().ColorCode = true;
    tavrel::app::Session::current().scatterplotOptions().ShowLegend = true;
    tavrel::app::Session::current().scatterplotOptions().PlotPointsRow = true;
    tavrel::app::Session::current().graphOptions().ConvexHullsFilled = false;
    inWindow("ScatterplotSecond", [&](graphs::TScatterplotForm& w) {
        ASSERT_GE(w.Model().Categories.size(), 2u);
        // The colour table is read for a given background, so the expected colours must be asked
        // for with the same background as the graph uses.
        const int bg =
            graphs::checkedBackground(tavrel::app::Session::current().scatterplotOptions().GraphColor);
        // Uses the category number directly as colour index. That holds while the shared colour
        // order leaves category k at colour k; the test of the category tables below changes that
        // order on purpose.
        const auto colour = [&](int k) {
            return graphs::toQColor(
                graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), k, bg));
        };

        // The hull button opens the dialog; OK keeps hulls on and each hull's
        // edges are drawn in its category's colour, Cancel turns them off.
        w.SetDialogRunner([](QDialog& d) {
            EXPECT_NE(dynamic_cast<graphs::TConvexHullsForm*>(&d), nullptr);
            d.accept();
            return d.result();
        });
        w.Button(QStringLiteral("ConvexHullsSpeedButton"))->click();
        EXPECT_TRUE(w.Model().HullsOn);
        auto l = w.ComputeLayout(w.GraphSize());
        ASSERT_TRUE(l.valid);
        const QImage hulls = picture(w);
        // The hulls are worked out again from the plotted coordinates of the layout, with the same
        // group codes as the window. Their entries are point indices in order around the hull, so
        // entries 0 and 1 are the ends of one edge.
        const graphs::GroupHulls groupHulls =
            graphs::computeGroupHulls(w.Model().GroupCodes, l.core.plotted[0].data(),
                                      l.core.plotted[1].data(), w.Model().Points.size());
        int checked = 0;
        for (std::size_t k = 0; k < w.Model().Categories.size(); ++k) {
            const auto& hull = groupHulls.hulls[k];
            // A category whose hull cannot be drawn has no edge to look for. The count of checked
            // hulls makes sure that not every category was skipped this way.
            if (!graphs::hullDrawable(hull))
                continue;
            // The middle of the first edge.
            const QPoint a = w.PointPixel(l, static_cast<std::size_t>(hull[0]));
            const QPoint b = w.PointPixel(l, static_cast<std::size_t>(hull[1]));
            // QPoint rounds the halves: (10, 10) and (15, 20) give (13, 15) for a true middle of
            // (12.5, 15). The drawn line may pass a pixel beside that, so the 3 x 3 pixels around
            // it are searched.
            const QPoint mid = (a + b) / 2;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = hulls.pixelColor(mid + QPoint(dx, dy)) == colour(static_cast<int>(k));
            EXPECT_TRUE(found) << k;
            ++checked;
        }
        EXPECT_GT(checked, 0);
        // The same button again, this time with a dialog that is cancelled. Both the model and the
        // button must end up off, or the tool bar would show a state the graph does not have.
        w.SetDialogRunner([](QDialog& d) {
            d.reject();
            return d.result();
        });
        w.Button(QStringLiteral("ConvexHullsSpeedButton"))->click();
        EXPECT_FALSE(w.Model().HullsOn);
        EXPECT_FALSE(w.Button(QStringLiteral("ConvexHullsSpeedButton"))->isChecked());

        // Hide the first category: its colour leaves the graph and the legend.
        EXPECT_TRUE(hasColour(picture(w), colour(0)));
        w.SetDialogRunner([](QDialog& d) {
            auto* h = dynamic_cast<graphs::THideCategoriesForm*>(&d);
            EXPECT_NE(h, nullptr);
            // EXPECT does not stop the lambda, so the pointer is tested again before it is used.
            if (h)
                ControlOf<QListWidget>(*h, "HideCategoriesListBox")->item(0)->setSelected(true);
            d.accept();
            return d.result();
        });
        w.Command(QStringLiteral("HideCategories"))->trigger();
        // The hidden state is read from the session's graph coding and not from the window.
        EXPECT_TRUE(graphs::IsCategoryHidden(tavrel::app::Session::current().graph().coding, 0));
        EXPECT_FALSE(hasColour(picture(w), colour(0)));

        // Centroids, switched on in the preferences, sit at the means of
        // each category's values.
        w.SetDialogRunner([](QDialog& d) {
            auto* p = dynamic_cast<graphs::TScatterplotOptionsForm*>(&d);
            EXPECT_NE(p, nullptr);
            if (p)
                ControlOf<QCheckBox>(*p, "Group Centroids")->setChecked(true);
            d.accept();
            return d.result();
        });
        w.Command(QStringLiteral("Preferences"))->trigger();
        EXPECT_TRUE(tavrel::app::Session::current().scatterplotOptions().GroupCentroids);
        l = w.ComputeLayout(w.GraphSize());
        // There is one centroid per category, the hidden one included, so k can index categories
        // and centroids alike.
        ASSERT_EQ(l.core.centroids.size(), w.Model().Categories.size());
        for (std::size_t k = 0; k < w.Model().Categories.size(); ++k) {
            // The expected mean is summed in double over all points of the category, whether it is
            // hidden or not. A category without points would divide zero by zero, and the
            // comparison with the result would fail.
            double sx = 0, sy = 0;
            int n = 0;
            for (std::size_t i = 0; i < w.Model().Points.size(); ++i)
                if (w.Model().GroupCodes[i] == static_cast<int>(k)) {
                    sx += w.Model().Points.values[0][i];
                    sy += w.Model().Points.values[1][i];
                    ++n;
                }
            EXPECT_EQ(l.core.centroids[k].count, n);
            // The tolerance grows with the size of the mean, as float precision does: about 0.0001
            // around a mean of 0, and 0.01 for a mean of 99.
            EXPECT_NEAR(l.core.centroids[k].x, sx / n, 1e-4 * (1 + std::abs(sx / n)));
            EXPECT_NEAR(l.core.centroids[k].y, sy / n, 1e-4 * (1 + std::abs(sy / n)));
        }
    });
}

// The options are changed in three ways here: through the dialog with Apply and Cancel, through a
// dialog whose OK is refused, and through an option file. Each part starts from a known value, so
// that a change can be told from the old state.
TEST_F(ScatterplotCommands, PreferencesApplyCancelAndOptionFiles) {
    start();
    open("OpenMain", "Environment.qel");
    tavrel::app::Session::current().scatterplotOptions().TickMarks = false;
    tavrel::app::Session::current().scatterplotOptions().FrameType = 0;
    inWindow("ScatterplotMain", [&](graphs::TScatterplotForm& w) {
        // Apply puts the ticks in force at once; Cancel takes them back.
        bool appliedSeen = false;
        // Apply must write to the session while the dialog is still open, which is why the option
        // is read inside the runner, before reject(). Read after the command, it would only show
        // the state that Cancel restored.
        w.SetDialogRunner([&](QDialog& d) {
            auto* p = dynamic_cast<graphs::TScatterplotOptionsForm*>(&d);
            EXPECT_NE(p, nullptr);
            if (!p)
                return int(QDialog::Rejected);
            ControlOf<QCheckBox>(*p, "Tick Marks")->setChecked(true);
            EXPECT_TRUE(ControlOf<QPushButton>(*p, "ApplyButton")->isEnabled());
            ControlOf<QPushButton>(*p, "ApplyButton")->click();
            appliedSeen = tavrel::app::Session::current().scatterplotOptions().TickMarks;
            d.reject();
            return d.result();
        });
        w.Command(QStringLiteral("Preferences"))->trigger();
        EXPECT_TRUE(appliedSeen);
        EXPECT_FALSE(tavrel::app::Session::current().scatterplotOptions().TickMarks);

        // Nothing to plot keeps the dialog open with its message.
        w.SetDialogRunner([&](QDialog& d) {
            auto* p = dynamic_cast<graphs::TScatterplotOptionsForm*>(&d);
            if (!p)
                return int(QDialog::Rejected);
            ControlOf<QCheckBox>(*p, "Plot Points Row")->setChecked(false);
            ControlOf<QCheckBox>(*p, "Label Points Row")->setChecked(false);
            // Emptied just before OK, so that the message found next can only come from this
            // attempt.
            fakeUi.messages.clear();
            d.accept();
            // OK is refused if the dialog has not both closed and taken the result Accepted. The
            // reject() further down then ends the dialog, as a user would after the message.
            EXPECT_FALSE(d.isHidden() && d.result() == QDialog::Accepted);
            EXPECT_EQ(fakeUi.lastMessage(),
                      QStringLiteral("Nothing to plot. Please check Plot Points and/or Label Points."));
            d.reject();
            return d.result();
        });
        w.Command(QStringLiteral("Preferences"))->trigger();
        // The unticked boxes were never stored, so plotting of the points is still on in the
        // session.
        EXPECT_TRUE(tavrel::app::Session::current().scatterplotOptions().PlotPointsRow);

        // Save Preferences As, a change, Open Preferences: the saved frame
        // comes back.
        const fs::path file = userFiles() / "mine.op1";
        // Three different values tell the steps apart: 0 at the start, 1 written to the file, 2
        // set after saving. A 1 at the end can only have come back from the file.
        tavrel::app::Session::current().scatterplotOptions().FrameType = 1;
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        w.Command(QStringLiteral("SavePreferencesAs"))->trigger();
        ASSERT_TRUE(fs::exists(file));
        tavrel::app::Session::current().scatterplotOptions().FrameType = 2;
        // The same path is queued a second time, because each of the two commands asks for its own
        // file name.
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        w.Command(QStringLiteral("OpenPreferences"))->trigger();
        EXPECT_EQ(tavrel::app::Session::current().scatterplotOptions().FrameType, 1);
    });
}

// Point labels are dragged off their points and keep that distance through
// a redraw until the variable changes; Add Text Label puts a label to edit
// in place, and both kinds reach the saved picture.
TEST_F(ScatterplotCommands, LabelsAreDraggedAndTextLabelsAdded) {
    start();
    open("OpenMain", "Environment.qel");
    tavrel::app::Session::current().scatterplotOptions().LabelPointsRow = true;
    tavrel::app::Session::current().scatterplotOptions().GraphColor = 0;
    inWindow("ScatterplotMain", [&](graphs::TScatterplotForm& w) {
        QWidget* box = w.findChild<QWidget*>(QStringLiteral("ScatterplotPaintBox"));
        ASSERT_NE(box, nullptr);
        box->grab(); // paints: the labels take their places
        // There is one label per point in the same order, so label 0 belongs to point 0.
        ASSERT_EQ(w.Labels().PointLabels.size(), w.Model().Points.size());
        // The window keeps ownership; this is a plain pointer into its list. It is used again
        // after the redraw and after the change of variable, so the window has to move its
        // existing labels and may not build new ones.
        graphs::TMyLabel* label = w.Labels().PointLabels[0].get();
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->Visible);
        const QPoint before(label->Left, label->Top);
        // A drag of (30, 20) from the label's middle.
        const QPoint from = label->bounds().center();
        // Sends one mouse event straight to the paint box and returns when it has been handled.
        // The buttons argument is the state after the event, which is why the release passes
        // NoButton.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(at), box->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(box, &e);
        };
        // Two moves, at (15, 10) and (30, 20) from the press. The distance counts from the press,
        // so the label must end at 30, 20 and not at the sum of both moves, 45, 30.
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(15, 10), Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(30, 20), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(30, 20), Qt::NoButton);
        EXPECT_EQ(QPoint(label->Left, label->Top), before + QPoint(30, 20));
        // The label stores how far it was dragged from its own place. A later layout adds this to
        // the new position, which is what keeps the distance after the redraw.
        EXPECT_EQ(label->Offsets(1), QPoint(30, 20));
        // Laid out again, the label keeps its distance from its point.
        w.Redraw();
        // Grabbing the box paints it, and the labels are placed during painting, so positions are
        // compared only after this.
        box->grab();
        EXPECT_EQ(QPoint(label->Left, label->Top), before + QPoint(30, 20));
        // The saved picture writes the label where the screen shows it
        // (black text on white, smoothed: some pixel is dark).
        const QImage shown = picture(w);
        // One dark pixel inside the label's rectangle is enough. valid() is asked first, since
        // part of the label may lie beyond the edge of the image.
        bool inked = false;
        for (int y = label->Top; y < label->Top + label->Height && !inked; ++y)
            for (int x = label->Left; x < label->Left + label->Width && !inked; ++x)
                inked = shown.valid(x, y) && shown.pixelColor(x, y).lightness() < 128;
        EXPECT_TRUE(inked);
        // Another variable puts the labels back on their points.
        w.Button(QStringLiteral("NextXSpeedBtn"))->click();
        // QPoint() is (0, 0): the dragged distance is dropped with the change of variable.
        EXPECT_EQ(label->Offsets(1), QPoint());

        // A free text label, edited in place.
        w.Command(QStringLiteral("AddTextLabel"))->trigger();
        ASSERT_EQ(w.Labels().TextLabels.size(), 1u);
        graphs::TMyLabel* text = w.Labels().TextLabels[0].get();
        EXPECT_EQ(text->text(), QStringLiteral("Enter text and then drag to position"));
        // The controller is one shared object, so the edit box is asked for by the paint box on
        // which the editing takes place.
        QLineEdit* edit = graphs::LabelDragController::instance().editBox(box);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isVisible());
        edit->setText(QStringLiteral("Wet sites"));
        // Return ends the editing and hands the text to the label; until then the text is only in
        // the edit box.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        EXPECT_EQ(text->text(), QStringLiteral("Wet sites"));
        // Asking for the label at its own middle must find this very object, as a click there
        // would.
        EXPECT_EQ(w.Labels().TextLabelAt(text->bounds().center()), text);
        // Deleting takes the label out of the list that owned it, so the pointer is not used after
        // this line.
        w.Labels().TextDeleteClick(text);
        EXPECT_TRUE(w.Labels().TextLabels.empty());
    });
}

// With labelling of every point off, a right click on a point toggles its
// label and a right click away from the points opens "Label Points".
TEST_F(ScatterplotCommands, RightClicksLabelPointsOneByOne) {
    start();
    open("OpenMain", "Environment.qel");
    tavrel::app::Session::current().scatterplotOptions().LabelPointsRow = false;
    tavrel::app::Session::current().scatterplotOptions().PlotPointsRow = true;
    inWindow("ScatterplotMain", [&](graphs::TScatterplotForm& w) {
        QWidget* box = w.findChild<QWidget*>(QStringLiteral("ScatterplotPaintBox"));
        ASSERT_NE(box, nullptr);
        // Only the press is sent, so the label has to toggle on the press, without waiting for a
        // release.
        const auto rightClick = [&](QPoint at) {
            QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), box->mapToGlobal(QPointF(at)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(box, &e);
        };
        // Computed for the size of the paint box, because the pixel found from it is used as a
        // mouse position in that box.
        const auto layout = w.ComputeLayout(box->size());
        ASSERT_TRUE(layout.valid);
        const QPoint p0 = w.PointPixel(layout, 0);
        rightClick(p0);
        // With labelling of all points off, a toggled entry means that the label is shown. The
        // second click on the same pixel has to clear it again, which also leaves all rows
        // unmarked for the dialog part.
        EXPECT_TRUE(w.Model().LabelToggled[0]);
        ASSERT_FALSE(w.Labels().PointLabels.empty());
        EXPECT_TRUE(w.Labels().PointLabels[0]->Visible);
        rightClick(p0);
        EXPECT_FALSE(w.Model().LabelToggled[0]);

        // Away from the points: the dialog; the first and third rows marked.
        bool asked = false;
        w.SetDialogRunner([&](QDialog& d) {
            auto* f = dynamic_cast<graphs::TPtLabelForm*>(&d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return int(QDialog::Rejected);
            // Records that the dialog really came up; a click that opened nothing would otherwise
            // be noticed only through the label checks.
            asked = true;
            EXPECT_EQ(ControlOf<QListWidget>(*f, "StandsListBox")->count(),
                      static_cast<int>(w.Model().Points.size()));
            // Both rows have to stay selected together, so the list must allow more than one. Row
            // 1 between them is left alone and shows afterwards that only the chosen rows are
            // toggled.
            ControlOf<QListWidget>(*f, "StandsListBox")->item(0)->setSelected(true);
            ControlOf<QListWidget>(*f, "StandsListBox")->item(2)->setSelected(true);
            d.accept();
            return d.result();
        });
        // A place in the corner of the box, away from the plotted points, so that the click cannot
        // count as one on a point.
        rightClick(QPoint(1, 1));
        EXPECT_TRUE(asked);
        EXPECT_TRUE(w.Model().LabelToggled[0]);
        EXPECT_FALSE(w.Model().LabelToggled[1]);
        EXPECT_TRUE(w.Model().LabelToggled[2]);
        EXPECT_TRUE(w.Labels().PointLabels[2]->Visible);
    });
}

// "Labels From" in the preferences: the second matrix's row names or the
// grouping variable's texts label the points; a category's colour comes
// from its entry of the shared colour order, its symbol from the symbol
// order.
TEST_F(ScatterplotCommands, LabelsFromAndCategoryTables) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    tavrel::app::Session::current().scatterplotOptions().LabelPointsRow = true;
    tavrel::app::Session::current().scatterplotOptions().LabelsFrom = 0;
    tavrel::app::Session::current().scatterplotOptions().ColorCode = true;
    tavrel::app::Session::current().scatterplotOptions().SymbolCode = true;
    tavrel::app::Session::current().scatterplotOptions().GraphColor = 0;
    inWindow("ScatterplotMain", [&](graphs::TScatterplotForm& w) {
        ASSERT_FALSE(w.Model().GroupVariables.empty());
        ASSERT_GE(w.Model().Categories.size(), 2u);
        const app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
        // Source 0, the starting value, labels the points with the row names of their own matrix.
        // The two sources chosen below must each replace these texts.
        EXPECT_EQ(w.Model().LabelTexts, w.Model().Points.names);
        const auto choose = [&](int from) {
            // Takes the number by value, as the runner stays in the window after choose() has
            // returned.
            w.SetDialogRunner([from](QDialog& d) {
                auto* p = dynamic_cast<graphs::TScatterplotOptionsForm*>(&d);
                EXPECT_NE(p, nullptr);
                if (p)
                    ControlOf<RadioGroup>(*p, "LabelsFromRadioGroupBox")->button(from)->click();
                d.accept();
                return d.result();
            });
            w.Command(QStringLiteral("Preferences"))->trigger();
        };
        // The second matrix's row names are compared as a whole list, so both their number and
        // their order must match the points.
        choose(1);
        EXPECT_EQ(tavrel::app::Session::current().scatterplotOptions().LabelsFrom, 1);
        EXPECT_EQ(w.Model().LabelTexts, second.rowNames);
        choose(2);
        // The size is asserted before the loop, which reads a label text for every point.
        ASSERT_EQ(w.Model().LabelTexts.size(), w.Model().Points.size());
        // A point's group code serves directly as index into the categories, so every point must
        // belong to one here.
        for (std::size_t i = 0; i < w.Model().Points.size(); ++i)
            EXPECT_EQ(w.Model().LabelTexts[i],
                      w.Model().Categories[static_cast<std::size_t>(w.Model().GroupCodes[i])])
                << i;

        // Category 0 takes colour 7 and symbol 2 (a square) from the orders.
        tavrel::app::Session::current().scatterplotOptions().LabelPointsRow = false;
        // Changes the shared order tables directly, with no dialog to pass the change on, so the
        // window is asked to redraw before the picture is taken.
        tavrel::app::Session::current().graphOptions().LegendColorOrder[0] = 7;
        tavrel::app::Session::current().graphOptions().LegendSymbolOrder[0] = 2;
        w.Redraw();
        const QImage img = picture(w);
        const auto l = w.ComputeLayout(w.GraphSize());
        const QColor seven =
            graphs::toQColor(graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), 7, 0));
        for (std::size_t i = 0; i < w.Model().Points.size(); ++i) {
            if (w.Model().GroupCodes[i] != 0)
                continue;
            const QPoint at = w.PointPixel(l, i);
            bool found = false;
            // A symbol number holds shape * 32 + size, so the remainder is the size: 394 is shape
            // 12 at size 10 and gives 10. The square of that reach around the point is searched
            // for the colour.
            const int r = tavrel::app::Session::current().scatterplotOptions().SymbolsRow % 32;
            // Every point of category 0 is checked, and one pixel in exactly colour 7 is enough
            // for each. Labels were switched off above so that their text cannot cover the
            // symbols.
            for (int y = at.y() - r; y <= at.y() + r && !found; ++y)
                for (int x = at.x() - r; x <= at.x() + r && !found; ++x)
                    found = img.valid(x, y) && img.pixelColor(x, y) == seven;
            EXPECT_TRUE(found) << i;
        }
    });
}

// The legend's double click opens its symbols and colours; a grouping
// variable chosen with both codings off offers the preferences; the graph
// explains its mouse use in its hint.
TEST_F(ScatterplotCommands, LegendDoubleClickCodingQuestionAndHint) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    tavrel::app::Session::current().scatterplotOptions().ColorCode = true;
    tavrel::app::Session::current().scatterplotOptions().ShowLegend = true;
    tavrel::app::Session::current().scatterplotOptions().ShowHints = true;
    tavrel::app::Session::current().scatterplotOptions().LabelPointsRow = false;
    tavrel::app::Session::current().scatterplotOptions().PlotPointsRow = true;
    inWindow("ScatterplotSecond", [&](graphs::TScatterplotForm& w) {
        QWidget* box = w.findChild<QWidget*>(QStringLiteral("ScatterplotPaintBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->toolTip().contains(QStringLiteral("Right click on a point to toggle label on/off")));
        // The layout is made for the size of the paint box, so the middle of its legend can be
        // used as a mouse position there. If no legend is shown, the test ends here.
        const auto l = w.ComputeLayout(box->size());
        ASSERT_TRUE(l.valid && l.core.legendShown);
        QString opened;
        // Keeps the title of the dialog that opens and cancels it, so that looking at it changes
        // neither symbols nor colours.
        w.SetDialogRunner([&](QDialog& d) {
            opened = d.windowTitle();
            d.reject();
            return d.result();
        });
        const QPoint at(l.core.legend.left + l.core.legend.width / 2,
                        l.core.legend.top + l.core.legend.height / 2);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), box->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &dbl);
        EXPECT_EQ(opened, QStringLiteral("Group Symbols, Colors, and Identifiers"));

        // Both codings are off while a grouping variable is chosen, which is what brings up the
        // question. The answer No is queued before the action is triggered, as the question is
        // asked during trigger().
        tavrel::app::Session::current().scatterplotOptions().ColorCode = false;
        tavrel::app::Session::current().scatterplotOptions().SymbolCode = false;
        fakeUi.messages.clear();
        fakeUi.buttonAnswers.push_back(platform::MsgButton::No);
        // The entries for variables are told from the menu's other items by their groupVariable
        // property. The loop keeps the last such entry; which variable it is does not matter for
        // the question.
        QAction* variable = nullptr;
        for (QAction* a : w.findChild<QMenu*>(QStringLiteral("GroupsMenu"))->actions())
            if (a->property("groupVariable").isValid())
                variable = a;
        ASSERT_NE(variable, nullptr);
        variable->trigger();
        // Only the beginning of the message is compared, so the rest of its wording may change.
        EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Group Coding requires Preferences")));
    });
}

// The legend and the title are dragged and keep their places through a
// redraw; a title edited in place keeps its text; the picture draws both
// where the screen shows them.
TEST_F(ScatterplotCommands, LegendAndTitleAreDragged) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    tavrel::app::Session::current().scatterplotOptions().ColorCode = true;
    tavrel::app::Session::current().scatterplotOptions().ShowLegend = true;
    tavrel::app::Session::current().scatterplotOptions().GraphTitle = true;
    tavrel::app::Session::current().scatterplotOptions().GraphColor = 0;
    inWindow("ScatterplotSecond", [&](graphs::TScatterplotForm& w) {
        QWidget* box = w.findChild<QWidget*>(QStringLiteral("ScatterplotPaintBox"));
        ASSERT_NE(box, nullptr);
        // The first painting gives the legend and the title their places; their bounds are read
        // only after it.
        box->grab();
        // Press, half way, full way, release. The half may be rounded, as for (25, 15), where it
        // becomes (13, 8); that does no harm, because the second move names the end point itself.
        const auto drag = [&](QPoint from, QPoint by) {
            const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
                QMouseEvent e(type, QPointF(at), box->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
                QApplication::sendEvent(box, &e);
            };
            send(QEvent::MouseButtonPress, from, Qt::LeftButton);
            send(QEvent::MouseMove, from + by / 2, Qt::LeftButton);
            send(QEvent::MouseMove, from + by, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
        };
        ASSERT_TRUE(w.Labels().LegendBox->Visible);
        // The bounds are copied before the drag, so the comparisons below measure from the
        // original place and not from the moved one.
        const QRect legend = w.Labels().LegendBox->bounds();
        drag(legend.center(), QPoint(-40, 30));
        EXPECT_TRUE(w.Labels().LegendBox->Moved);
        EXPECT_EQ(w.Labels().LegendBox->bounds().topLeft(), legend.topLeft() + QPoint(-40, 30));
        ASSERT_TRUE(w.Labels().TitleLabel->Visible);
        const QRect title = w.Labels().TitleLabel->bounds();
        drag(title.center(), QPoint(25, 15));
        EXPECT_EQ(w.Labels().TitleLabel->bounds().topLeft(), title.topLeft() + QPoint(25, 15));
        // A full new layout and painting follow both drags. Were the places worked out afresh
        // without regard to the drags, both would jump back here.
        w.Redraw();
        box->grab();
        EXPECT_EQ(w.Labels().LegendBox->bounds().topLeft(), legend.topLeft() + QPoint(-40, 30));
        EXPECT_EQ(w.Labels().TitleLabel->bounds().topLeft(), title.topLeft() + QPoint(25, 15));
        // The picture: the legend's first category colour inside its new box.
        const QImage img = picture(w);
        // Colour 0 on background 0, which matches the GraphColor set above. The search covers only
        // the legend's new box, so the same colour in the plotted points elsewhere does not count.
        const QColor first =
            graphs::toQColor(graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), 0, 0));
        bool found = false;
        const QRect moved = w.Labels().LegendBox->bounds();
        for (int y = moved.top(); y <= moved.bottom() && !found; ++y)
            for (int x = moved.left(); x <= moved.right() && !found; ++x)
                found = img.valid(x, y) && img.pixelColor(x, y) == first;
        EXPECT_TRUE(found);
        // The title edited in place keeps its text.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(w.Labels().TitleLabel->bounds().center()),
                        box->mapToGlobal(QPointF(w.Labels().TitleLabel->bounds().center())), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        // The double click opens the edit box over the title, so the box can only be asked for
        // after this event.
        QApplication::sendEvent(box, &dbl);
        QLineEdit* edit = graphs::LabelDragController::instance().editBox(box);
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("Grazing study"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        // Painted again before the check, since the new title has to survive the next painting and
        // not be replaced by a text made up anew.
        box->grab();
        EXPECT_EQ(w.Labels().TitleLabel->text(), QStringLiteral("Grazing study"));
    });
}

// Centroid labels are movable labels: a dragged one keeps its distance from
// its centroid through a new layout and lands there in the saved picture.
// A legend dragged into the plot takes its own space out of the picture.
TEST_F(ScatterplotCommands, CentroidLabelsAreDraggedAndALegendInThePlotNarrowsThePicture) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    // A reference to the session's own record: what is set here takes effect in the window, and
    // the symbol size read from it further down is the one in force.
    graphs::TScatterplotOptions& o = tavrel::app::Session::current().scatterplotOptions();
    o.ColorCode = true;
    o.ShowLegend = true;
    o.GroupCentroids = true;
    o.GroupCentroidLabels = true;
    // The label position worked out below, directly above the centroid and starting at its middle,
    // is the one for this setting.
    o.QuadrantLabeling = false;
    o.GraphColor = 0;
    const fs::path png = userFiles() / "scatter.png";
    inWindow("ScatterplotSecond", [&](graphs::TScatterplotForm& w) {
        QWidget* box = w.findChild<QWidget*>(QStringLiteral("ScatterplotPaintBox"));
        ASSERT_NE(box, nullptr);
        box->grab();
        const auto drag = [&](QPoint from, QPoint by) {
            const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
                QMouseEvent e(type, QPointF(at), box->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
                QApplication::sendEvent(box, &e);
            };
            send(QEvent::MouseButtonPress, from, Qt::LeftButton);
            send(QEvent::MouseMove, from + by / 2, Qt::LeftButton);
            send(QEvent::MouseMove, from + by, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
        };
        ASSERT_FALSE(w.Labels().CentroidLabels.empty());
        graphs::TMyLabel* label = nullptr;
        std::size_t k = 0;
        // The loop's ++k still runs after a label has been found, before the condition ends the
        // loop. A label at index 2 therefore leaves k at 3, and the --k below puts it back to 2.
        // The assertion in between makes sure that k is at least 1 by then.
        for (; k < w.Labels().CentroidLabels.size() && !label; ++k)
            if (w.Labels().CentroidLabels[k] && w.Labels().CentroidLabels[k]->Visible)
                label = w.Labels().CentroidLabels[k].get();
        ASSERT_NE(label, nullptr);
        --k;
        EXPECT_EQ(label->text().toStdString(), w.Model().Categories[k]);
        // Laid out with its bottom above the centroid symbol.
        graphs::TScatterplotForm::Layout l = w.ComputeLayout(w.GraphSize());
        // c refers into l, which is assigned again further down; the centre is a copy and does not
        // depend on it. px() and py() count from the corner of the graph, so left and top are
        // added to get pixels of the box.
        const graphs::ScatterCentroid& c = l.core.centroids[k];
        const QPoint centre(l.core.left + l.core.px(c.x), l.core.top + l.core.py(c.y));
        // The remainder by 32 is the symbol's size, and 2 pixels of gap follow. For symbol 1000
        // the size is 8, so the label's bottom edge lies 10 pixels above the centre.
        EXPECT_EQ(label->Top + label->Height, centre.y() - o.GroupCentroidsSymbol % 32 - 2);
        EXPECT_EQ(label->Left, centre.x());
        const QPoint start(label->Left, label->Top);
        drag(label->bounds().center(), QPoint(30, -20));
        EXPECT_EQ(QPoint(label->Left, label->Top), start + QPoint(30, -20));
        // A new layout keeps the distance it was dragged.
        w.Redraw();
        box->grab();
        EXPECT_EQ(QPoint(label->Left, label->Top), start + QPoint(30, -20));
        // The saved picture (the graph framed by 6 pixels) has its text there.
        ASSERT_TRUE(w.Output().SaveTo(QString::fromStdString(png.string()), graphs::PictureType::Png));
        // Read back from disk, so the check covers the written file and not only the drawing on
        // the screen.
        QImage image(QString::fromStdString(png.string()));
        l = w.ComputeLayout(w.GraphSize());
        // From box to picture coordinates: the graph's corner is subtracted and the frame of 6
        // added. With the graph starting at 50, a label at 80 on the screen is at 36 in the
        // picture.
        const QRect inPicture = label->bounds().translated(6 - l.core.left, 6 - l.core.top);
        // Counts the pixels in the label's place that are not pure white. Pixels outside the image
        // are skipped by valid().
        int ink = 0;
        for (int y = inPicture.top(); y <= inPicture.bottom(); ++y)
            for (int x = inPicture.left(); x <= inPicture.right(); ++x)
                ink += image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(ink, 0);

        // The legend at its own place: the picture is the graph and its
        // legend. Dragged into the plot, the picture loses the legend's
        // width + 6; dragged just a little left, it loses that little.
        ASSERT_TRUE(w.Labels().LegendBox->Visible);
        // The width with the legend at its own place, kept as the reference for both drags below.
        // It is the graph's width plus the frame of 6 on either side.
        const QSize full = w.PictureSize();
        EXPECT_EQ(full.width(), l.core.graphWidth + 12);
        const QRect legend = w.Labels().LegendBox->bounds();
        drag(legend.center(), QPoint(-10, 0));
        // The legend reaches furthest to the right, so its right edge sets the width of the
        // picture: 10 pixels to the left make it 10 narrower.
        EXPECT_EQ(w.PictureSize().width(), full.width() - 10);
        // A place inside the plot area, 20 and 10 pixels in from its margins, meant for the
        // legend's top left corner. The drag is therefore measured from that corner, though the
        // mouse takes the legend by its middle.
        const QPoint inPlot(l.core.left + l.core.leftMargin + 20, l.core.top + l.core.topMargin + 10);
        drag(w.Labels().LegendBox->bounds().center(), inPlot - w.Labels().LegendBox->bounds().topLeft());
        EXPECT_EQ(w.Labels().LegendBox->bounds().topLeft(), inPlot);
        // Measured against the width before both drags, so the earlier 10 pixels do not add up
        // with this. A full width of 600 with a legend of 100 becomes 494; the height stays as it
        // was.
        EXPECT_EQ(w.PictureSize(), QSize(full.width() - legend.width() - 6, full.height()));
        ASSERT_TRUE(w.Output().SaveTo(QString::fromStdString(png.string()), graphs::PictureType::Png));
        EXPECT_EQ(QImage(QString::fromStdString(png.string())).width(), full.width() - legend.width() - 6);
    });
}

// Select Grouping Variable: the chosen variable codes the points with the
// coding of the dialog's boxes; the other graphs' variable list is left as
// it was.
TEST_F(ScatterplotCommands, SelectGroupingVariableDialog) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    tavrel::app::Session::current().scatterplotOptions().ColorCode = true;
    tavrel::app::Session::current().scatterplotOptions().SymbolCode = false;
    // Emptied first, so that finding it still empty at the end shows that this dialog did not fill
    // it.
    tavrel::app::Session::current().coding().groupVariableList.reset();
    inWindow("ScatterplotSecond", [&](graphs::TScatterplotForm& w) {
        ASSERT_FALSE(w.Model().GroupVariables.empty());
        // Index of the last variable. The list box in the dialog has one row per variable in the
        // same order, so the number serves as row there and as GroupVariableIndex afterwards.
        const int last = static_cast<int>(w.Model().GroupVariables.size()) - 1;
        w.SetDialogRunner([&](QDialog& d) {
            auto* f = dynamic_cast<graphs::TColorGroupForm*>(&d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return int(QDialog::Rejected);
            EXPECT_EQ(ControlOf<QListWidget>(*f, "ColorCategoryListBox")->count(),
                      static_cast<int>(w.Model().GroupVariables.size()));
            ControlOf<QListWidget>(*f, "ColorCategoryListBox")->setCurrentRow(last);
            // Symbol coding was off when the window opened, so finding it on in the session
            // afterwards shows that the dialog's box was stored.
            ControlOf<QCheckBox>(*f, "SymbolCodeCheckBox")->setChecked(true);
            d.accept();
            return d.result();
        });
        w.Command(QStringLiteral("SelectGroupingVariable"))->trigger();
        EXPECT_EQ(w.Model().GroupVariableIndex, last);
        EXPECT_TRUE(tavrel::app::Session::current().scatterplotOptions().SymbolCode);
        EXPECT_FALSE(tavrel::app::Session::current().coding().groupVariableList.has_value());
        // The points must have been coded again for the new variable, one code for each point.
        EXPECT_EQ(w.Model().GroupCodes.size(), w.Model().Points.size());
    });
}

// Options > Preferences: the line weights and the row symbols' colour come
// from their pop-up pickers (Escape leaves a value as it was), "All Fonts"
// sets the ticked parts of one font in every font, and OK stores them.
TEST_F(ScatterplotCommands, PreferencePickersAndAllFontsStoreTheirValues) {
    start();
    open("OpenMain", "Environment.qel");
    // A copy for two uses: the sizes are compared with it at the end, and the fonts are restored
    // from it, as the fixture saves only the options.
    const graphs::FontsOf<graphs::TScatterplotOptions> fontsBefore =
        tavrel::app::Session::current().scatterplotFonts();
    // Known starting values, each different from the one picked later, except the legend frame,
    // which has to stay at 1 after Escape.
    tavrel::app::Session::current().scatterplotOptions().WeightFrame = 2;
    tavrel::app::Session::current().scatterplotOptions().WeightTicks = 2;
    tavrel::app::Session::current().scatterplotOptions().WeightLegendFrame = 1;
    tavrel::app::Session::current().scatterplotOptions().ColorSymbolsRow = 4;
    tavrel::app::Session::current().scatterplotOptions().GrayScale = false;
    // Sends press and release, as a real key does. The press may already have closed the picker,
    // so the release also shows that nothing else reacts to the key, such as the dialog closing on
    // Escape.
    const auto key = [](QWidget* target, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    };
    const auto mouse = [](QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    inWindow("ScatterplotMain", [&](graphs::TScatterplotForm& w) {
        bool shown = false;
        w.SetDialogRunner([&](QDialog& d) {
            auto* prefs = dynamic_cast<graphs::TScatterplotOptionsForm*>(&d);
            EXPECT_NE(prefs, nullptr);
            if (!prefs)
                return int(QDialog::Rejected);
            shown = true;
            // The runner replaces the modal loop that would have shown the dialog, so it is shown
            // here. Without this the isVisible() checks on the pickers would fail, since a child
            // of a hidden window is not visible.
            prefs->show();
            settle();
            ControlOf<QTabWidget>(*prefs, "PreferencesPageControl")->setCurrentIndex(1);
            // "Frame": the list opens on the current weight (2); a click on
            // "6" takes it.
            ControlOf<QPushButton>(*prefs, "WeightButtons[0]")->click();
            // One list serves all the weight buttons, so this pointer is used again for the other
            // two weights below.
            graphs::WeightPickerList* list = ControlOf<graphs::WeightPickerList>(*prefs, "WeightsListBox");
            EXPECT_TRUE(list->isVisible());
            EXPECT_EQ(list->count(), 9);
            // The weights start at 1 and the rows at 0, so weight 2 is row 1, and the click on
            // item 5 takes weight 6.
            EXPECT_EQ(list->currentRow(), 1);
            const QPoint six = list->visualItemRect(list->item(5)).center();
            // Item views take their mouse events on the viewport, and visualItemRect() is given in
            // its coordinates, so the events go there and not to the list itself.
            mouse(list->viewport(), QEvent::MouseButtonPress, six, Qt::LeftButton, Qt::LeftButton);
            mouse(list->viewport(), QEvent::MouseButtonRelease, six, Qt::LeftButton, Qt::NoButton);
            EXPECT_FALSE(list->isVisible());
            EXPECT_EQ(prefs->Weight(0), 6);
            EXPECT_TRUE(ControlOf<QPushButton>(*prefs, "ApplyButton")->isEnabled());
            // "Legend Frame": Escape keeps 1 and the dialog stays.
            ControlOf<QPushButton>(*prefs, "WeightButtons[2]")->click();
            // Down moves the list on from 1; Escape must throw that step away and close the list
            // alone, not the dialog around it.
            key(list, Qt::Key_Down);
            key(list, Qt::Key_Escape);
            EXPECT_FALSE(list->isVisible());
            EXPECT_EQ(prefs->Weight(2), 1);
            EXPECT_TRUE(prefs->isVisible());

            // Row colour: the grid opens on the colour in force (4); a click
            // on the tenth cell of the first row (9) takes it and
            // the sample shows that colour.
            ControlOf<QPushButton>(*prefs, "ColorSymbolsRowButton")->click();
            graphs::OrderPickerGrid* grid = ControlOf<graphs::OrderPickerGrid>(*prefs, "ColorsDrawGrid");
            EXPECT_TRUE(grid->isVisible());
            EXPECT_EQ(grid->currentCell(), 4);
            // The middle of cell 9 in the first row: with cells 20 pixels wide that would be (190,
            // 10).
            const int c = graphs::OrderPickerGrid::kCell;
            mouse(grid, QEvent::MouseButtonPress, QPoint(9 * c + c / 2, c / 2), Qt::LeftButton,
                  Qt::LeftButton);
            mouse(grid, QEvent::MouseButtonRelease, QPoint(9 * c + c / 2, c / 2), Qt::LeftButton,
                  Qt::NoButton);
            EXPECT_FALSE(grid->isVisible());
            EXPECT_EQ(prefs->ColorIndex(), 9);
            const QImage sample = ControlOf<QLabel>(*prefs, "ColorSymbolsRowSample")->pixmap().toImage();
            // The background comes from the dialog's own radio group and not from the session,
            // because the choice in the dialog is not stored before Apply or OK.
            EXPECT_EQ(sample.pixelColor(2, 2),
                      graphs::toQColor(graphs::colorOfIndex(
                          tavrel::app::Session::current().colorTables(), 9,
                          graphs::checkedBackground(
                              ControlOf<RadioGroup>(*prefs, "BackgroundColorGroupBox")->index()))));
            // Escape in the grid keeps the pick.
            ControlOf<QPushButton>(*prefs, "ColorSymbolsRowButton")->click();
            // The step to the right would mean another colour; Escape has to drop it and leave 9.
            key(grid, Qt::Key_Right);
            key(grid, Qt::Key_Escape);
            EXPECT_EQ(prefs->ColorIndex(), 9);

            // All Fonts: font and style ticked, size not; Courier bold 30.
            bool partsShown = false;
            // Queued before the button is clicked, as the click returns only after the form with
            // the ticks has been closed. The timer fires while that form is open, finds it among
            // the top level windows and accepts it.
            QTimer::singleShot(0, [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* parts = qobject_cast<graphs::TAllFontsForm*>(top);
                        parts && parts->isVisible()) {
                        partsShown = true;
                        EXPECT_TRUE(ControlOf<QCheckBox>(*parts, "FontCheckBox")->isChecked());
                        EXPECT_FALSE(ControlOf<QCheckBox>(*parts, "SizeCheckBox")->isChecked());
                        EXPECT_TRUE(ControlOf<QCheckBox>(*parts, "StyleCheckBox")->isChecked());
                        parts->accept();
                    }
            });
            QFont courier(QStringLiteral("Courier"), 30);
            courier.setBold(true);
            // The answer for the font dialog. Its size of 30 differs from what the unticked size
            // box lets through, so the check of the sizes at the end would catch it being taken
            // over.
            fakeUi.fontAnswers.push_back(courier);
            ControlOf<QTabWidget>(*prefs, "PreferencesPageControl")->setCurrentIndex(2);
            ControlOf<QPushButton>(*prefs, "AllFontsButton")->click();
            EXPECT_TRUE(partsShown);

            // "Ticks": one step down and Enter take 3 and close with OK.
            ControlOf<QTabWidget>(*prefs, "PreferencesPageControl")->setCurrentIndex(1);
            ControlOf<QPushButton>(*prefs, "WeightButtons[1]")->click();
            // One step down from 2 gives 3. Return does two things at once, it takes the weight
            // and closes the dialog with OK, so nothing else is pressed here; settle() lets the
            // closing finish.
            key(list, Qt::Key_Down);
            key(list, Qt::Key_Return);
            EXPECT_EQ(prefs->Weight(1), 3);
            settle();
            EXPECT_FALSE(prefs->isVisible());
            return prefs->result();
        });
        w.Command(QStringLiteral("Preferences"))->trigger();
        EXPECT_TRUE(shown);
    });
    // Read after the window has closed, so the values checked are those that OK stored in the
    // session.
    const graphs::TScatterplotOptions& o = tavrel::app::Session::current().scatterplotOptions();
    EXPECT_EQ(o.WeightFrame, 6);
    EXPECT_EQ(o.WeightTicks, 3);
    EXPECT_EQ(o.WeightLegendFrame, 1);
    EXPECT_EQ(o.ColorSymbolsRow, 9);
    for (std::size_t i = 0; i < fontsBefore.size(); ++i) {
        const graphs::TGraphFont& f = tavrel::app::Session::current().scatterplotFonts()[i];
        EXPECT_EQ(QString::fromStdString(f.name), QStringLiteral("Courier")) << i;
        // Bit 0 of the style stands for bold. Name and style must have changed in every font,
        // while each font keeps its own earlier size.
        EXPECT_EQ(f.style & 1, 1) << i;
        EXPECT_EQ(f.size, fontsBefore[i].size) << i;
    }
    // The fixture does not restore the fonts, so without this line later tests in the same session
    // would draw with Courier.
    tavrel::app::Session::current().scatterplotFonts() = fontsBefore;
}

// Options > Preferences: the row and centroid symbols come from the
// picture grid of every shape at every size, opened on the current symbol
// (shape 0, size 3 on its first page); a click on a cell takes shape and
// size together, Escape keeps the old one, and the sample draws the pick.
TEST_F(ScatterplotCommands, SymbolGridPicksShapeAndSize) {
    start();
    open("OpenMain", "Environment.qel");
    // Symbol 3 is shape 0 at size 3. The centroid symbol 1000 is 31 * 32 + 8, the last shape at
    // size 8.
    tavrel::app::Session::current().scatterplotOptions().SymbolsRow = 3;
    tavrel::app::Session::current().scatterplotOptions().GroupCentroidsSymbol = 1000;
    using Form = graphs::TScatterplotOptionsForm;
    inWindow("ScatterplotMain", [&](graphs::TScatterplotForm& w) {
        // Stays at -1 if the dialog never came up, so the check after the command catches that
        // too.
        int result = -1;
        w.SetDialogRunner([&](QDialog& d) {
            auto* prefs = dynamic_cast<Form*>(&d);
            EXPECT_NE(prefs, nullptr);
            if (!prefs)
                return int(QDialog::Rejected);
            prefs->show();
            ControlOf<QTabWidget>(*prefs, "PreferencesPageControl")->setCurrentIndex(1);
            graphs::PreferencePickers& pickers = *ControlOf<graphs::PreferencePickers>(*prefs, "Pickers");
            // The sample as drawn for the old symbol, kept to show that picking another one
            // redraws it.
            const QImage before = pickers.entry(Form::RowSymbolPicker).sample->pixmap().toImage();
            pickers.entry(Form::RowSymbolPicker).button->click();
            graphs::SymbolPickerGrid* grid = pickers.symbols();
            EXPECT_TRUE(grid->isVisible());
            // One column per shape and one row per size, so a symbol s is found in column s / 32
            // and row s % 32. Symbol 3 is therefore column 0, row 3.
            EXPECT_EQ(grid->columnCount(), 32);
            EXPECT_EQ(grid->rowCount(), 18);
            EXPECT_EQ(grid->currentColumn(), 0);
            EXPECT_EQ(grid->currentRow(), 3);
            // Escape: the grid closes, the dialog and the symbol stay.
            grid->setCurrentCell(9, 9);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(grid, &escape);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(grid, &up);
            EXPECT_FALSE(grid->isVisible());
            EXPECT_TRUE(prefs->isVisible());
            // The cursor had been moved to another cell before Escape, so the old value shows that
            // moving alone picks nothing.
            EXPECT_EQ(pickers.value(Form::RowSymbolPicker), 3);
            // Shape 12 at size 10, and the centroid grid opens on 31/8.
            testsupport::pick(pickers, Form::RowSymbolPicker, 12 * 32 + 10);
            EXPECT_EQ(pickers.value(Form::RowSymbolPicker), 12 * 32 + 10);
            EXPECT_NE(pickers.entry(Form::RowSymbolPicker).sample->pixmap().toImage(), before);
            pickers.entry(Form::CentroidSymbolPicker).button->click();
            // 1000 / 32 is 31 with remainder 8. The same grid object serves both symbols and has
            // to move to the other value each time it opens.
            EXPECT_EQ(grid->currentColumn(), 31);
            EXPECT_EQ(grid->currentRow(), 8);
            // 2 * 32 + 17 is 81; size 17 lies in the last of the 18 rows, so the far end of the
            // grid is covered as well.
            testsupport::pick(pickers, Form::CentroidSymbolPicker, 2 * 32 + 17);
            prefs->accept();
            result = prefs->result();
            return result;
        });
        w.Command(QStringLiteral("Preferences"))->trigger();
        EXPECT_EQ(result, QDialog::Accepted);
    });
    EXPECT_EQ(tavrel::app::Session::current().scatterplotOptions().SymbolsRow, 12 * 32 + 10);
    EXPECT_EQ(tavrel::app::Session::current().scatterplotOptions().GroupCentroidsSymbol, 2 * 32 + 17);
    tavrel::app::Session::current().scatterplotOptions() =
        graphs::recordDefaults<graphs::TScatterplotOptions>();
}

// Dragging the window's border shows the picture's size in pixels; the
// panel goes when the drag ends.
TEST_F(ScatterplotCommands, ResizingShowsThePictureSize) {
    start();
    open("OpenMain", "Environment.qel");
    inWindow("ScatterplotMain", [&](graphs::TScatterplotForm& w) {
        // Resizing from code stands in for dragging the border. settle() lets the resize be
        // handled before the panel is looked for.
        w.resize(w.width() + 60, w.height() + 40);
        settle();
        ASSERT_NE(w.SizePanel(), nullptr);
        EXPECT_TRUE(w.SizePanel()->isVisible());
        // Taken after the resize, so the text is compared with the new size of the picture, not
        // with that of the window.
        const QSize p = w.PictureSize();
        auto* pixels = w.SizePanel()->findChild<QLabel*>(QStringLiteral("ResizingLabel2"));
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->text(), QStringLiteral("%1 x %2 pixels").arg(p.width()).arg(p.height()));
        // No mouse drag took place that could end, so the end is signalled to the panel directly.
        w.SizePanel()->Finish();
        EXPECT_FALSE(w.SizePanel()->isVisible());
    });
}
