// The scatterplot matrix as a user reaches it: Graph > Scatterplot Matrix,
// the set-up dialog's limits of 3 and 20 variables, the grid with the names
// on its diagonal and the points off it, and jittering from the Axes menu.
#include "base/DialogControls.h"
#include "MainFormFixture.h"
#include "PickerSteps.h"
#include <QLabel>
#include <QApplication>
#include <QTimer>
#include "graphs/common/TAllFontsForm.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/PictureTypes.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TScatterMatrixOptions.h"
#include "graphs/data/TScatterMatrixForm.h"
#include "graphs/data/TScatterMatrixOptionsForm.h"
#include "graphs/data/TScatterMatrixSetupForm.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <filesystem>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Drives the scatterplot matrix from the main form's menus and checks the session record, the
// drawn pixels and the saved files. Each test loads matrices through queued file answers, sets
// modalAnswer and then triggers a menu command. The callback gets each modal dialog in turn:
// set-up, title, then the graph form, told apart by dynamic_cast. Most checks therefore run inside
// the trigger call, and flags captured by reference show afterwards that the callback got that
// far. Options live in the one Session shared by the tests, so the fixture starts from defaults
// and puts the old ones back.
class ScatterMatrixFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        for (const char* f : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / f, examples() / f,
                          fs::copy_options::overwrite_existing);
        // The copy is taken before the defaults go in. In the other order TearDown would write
        // back the defaults instead of the options it found.
        saved = tavrel::app::Session::current().scatterMatrixOptions();
        tavrel::app::Session::current().scatterMatrixOptions() =
            graphs::recordDefaults<graphs::TScatterMatrixOptions>();
    }
    // Only the options are put back here. A test that changes other session state, such as the
    // scatter matrix fonts, has to reset it itself.
    void TearDown() override {
        tavrel::app::Session::current().scatterMatrixOptions() = saved;
        MainFormFixture::TearDown();
    }
    // The file answer must be queued before the action is triggered, because the action asks for
    // its file while it runs.
    void open(const char* action, const char* file) {
        fakeUi.fileAnswers.push_back(QString::fromStdString((docs() / "Example Data" / file).string()));
        form->action(QString::fromLatin1(action))->trigger();
        settle();
    }
    void trigger(const char* name) { triggerMenu(*form, name); }
    // Selects the first count rows and nothing else, as the old selection is cleared first. A list
    // shorter than count is selected whole without any failure, so callers that depend on the
    // number check SelectedCount or the list's length themselves.
    static void select(QListWidget* list, int count) {
        list->clearSelection();
        for (int i = 0; i < count && i < list->count(); ++i)
            list->item(i)->setSelected(true);
    }
    // The set-up, of the main matrix's first three variables, accepted; false
    // for any other dialog.
    static bool acceptThreeVariablesSetup(QDialog& dialog) {
        auto* setup = dynamic_cast<graphs::TScatterMatrixSetupForm*>(&dialog);
        if (!setup)
            return false;
        select(ControlOf<QListWidget>(*setup, "MainMatrixListBox"), 3);
        setup->accept();
        return true;
    }
    // Counts the pixels of exactly colour c inside r, leaving out a border so that the panel's
    // frame is not counted. QRect::bottom() is top + height - 1, so height - 7 rows are visited: a
    // panel 100 high starting at 0 gives rows 3 to 95, which is 93. Blended edge pixels do not
    // match and are not counted.
    static int countColour(const QImage& img, QRect r, QColor c) {
        int n = 0;
        for (int y = r.top() + 3; y < r.bottom() - 3; ++y)
            for (int x = r.left() + 3; x < r.right() - 3; ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    }
    graphs::TScatterMatrixOptions saved;
};

} // namespace

TEST_F(ScatterMatrixFromMainWindow, ThreeVariablesDrawNamesOnTheDiagonalAndPointsOffIt) {
    start();
    open("OpenMain", "Environment.qel");
    bool setupSeen = false, shown = false, prefsSeen = false;
    // Empty for the first visit to the preferences and filled before the second. The callback
    // tries it first, so one modalAnswer serves both visits.
    std::function<int(graphs::TScatterMatrixOptionsForm&)> prefsStep;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* prefs = dynamic_cast<graphs::TScatterMatrixOptionsForm*>(&dialog); prefs && prefsStep)
            return prefsStep(*prefs);
        if (auto* prefs = dynamic_cast<graphs::TScatterMatrixOptionsForm*>(&dialog)) {
            prefsSeen = true;
            // Equal jittering moves both track bars together.
            ControlOf<QSlider>(*prefs, "XTrackBar")->setValue(9);
            EXPECT_EQ(ControlOf<QSlider>(*prefs, "YTrackBar")->value(), 9);
            // Apply shows a black background at once; Cancel takes it back.
            ControlOf<QRadioButton>(*prefs, "BackgroundButtons[2]")->setChecked(true);
            ControlOf<QPushButton>(*prefs, "ApplyButton")->click();
            // Apply has to reach the session while the dialog is still open, so the values are
            // read before reject(). That the rejection takes them back is checked once the
            // Preferences action has returned.
            EXPECT_EQ(tavrel::app::Session::current().scatterMatrixOptions().GraphColor, 2);
            EXPECT_EQ(tavrel::app::Session::current().scatterMatrixOptions().XJitteringPercent, 9);
            prefs->reject();
            return prefs->result();
        }
        if (auto* setup = dynamic_cast<graphs::TScatterMatrixSetupForm*>(&dialog)) {
            setupSeen = true;
            EXPECT_EQ(ControlOf<QListWidget>(*setup, "MainMatrixListBox")->count(), 3);
            select(ControlOf<QListWidget>(*setup, "MainMatrixListBox"), 2);
            setup->accept();
            // Rejected is 0, which is also the result of a dialog that has not finished. It shows
            // that accept() was refused and the set-up is still open for the second selection.
            EXPECT_EQ(setup->result(), int(QDialog::Rejected));
            EXPECT_EQ(
                fakeUi.lastMessage(),
                QStringLiteral("You selected 2 variables.\rSelect between 3 and 20 variables to plot."));
            select(ControlOf<QListWidget>(*setup, "MainMatrixListBox"), 3);
            setup->accept();
            return setup->result();
        }
        // By now the dialog is neither the preferences nor the set-up. Anything that is not the
        // graph form is the title question, accepted as it stands so that the command can go on.
        auto* w = dynamic_cast<graphs::TScatterMatrixForm*>(&dialog);
        if (!w) {
            dialog.accept(); // the title
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        if (const QString folder = qEnvironmentVariable("TAVREL_SHOTS"); !folder.isEmpty())
            w->grab().save(folder + QStringLiteral("/scatter-matrix.png"));
        EXPECT_TRUE(w->Loaded());
        const graphs::TScatterMatrixRecord& r = tavrel::app::Session::current().scatterMatrixRecord();
        EXPECT_EQ(r.VariableCount, 3);
        // ASSERT macros return without a value, which a lambda returning int cannot do. The failed
        // case therefore leaves by hand, before panel rectangles of no size are measured.
        if (!w->Loaded() || r.PanelSize <= 0)
            return int(QDialog::Rejected);
        QImage img(w->GraphSize(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, and the counts below take white as the empty ground.
        img.fill(Qt::white);
        {
            // The inner block destroys the painter, and so ends the painting, before the pixels
            // are read.
            QPainter p(&img);
            w->PaintAndDraw(p, false, true);
        }
        // The expected colour is looked up from the option's own index, so the check follows the
        // default if that changes.
        const QColor points = graphs::toQColor(
            graphs::colorOfIndex(tavrel::app::Session::current().colorTables(),
                                 tavrel::app::Session::current().scatterMatrixOptions().ColorSymbols, 0));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const QRect panel = w->PanelRect(i, j);
                if (i == j) {
                    // The right-hand side is the number of pixels countColour visits: 93 * 93 =
                    // 8649 for a panel of 100 by 100. Fewer white ones mean that something was
                    // drawn inside the frame. The next check shows that it was not points.
                    EXPECT_LT(countColour(img, panel, Qt::white), (panel.width() - 7) * (panel.height() - 7))
                        << "name in square " << i;
                    EXPECT_EQ(countColour(img, panel, points), 0) << "no points in square " << i;
                } else {
                    EXPECT_GT(countColour(img, panel, points), 0) << i << "," << j;
                }
            }

        // While the window border is dragged only the grid is drawn; when the
        // drag has settled the points come back.
        w->SizePanel()->SetSettleTime(100000);
        // The large settle time set above keeps the drag from ending by itself while the picture
        // is taken, so Finish() below is what ends it.
        w->SizePanel()->Resizing(w->GraphSize());
        QImage dragging(w->GraphSize(), QImage::Format_RGB32);
        dragging.fill(Qt::white);
        {
            QPainter p(&dragging);
            w->PaintAndDraw(p, false, false);
        }
        EXPECT_EQ(countColour(dragging, w->PanelRect(0, 1), points), 0);
        w->SizePanel()->Finish();
        EXPECT_FALSE(w->SizePanel()->Dragging());

        // X jittering from the Axes menu: every value moves across by less
        // than the preferences' X percentage of its range, none moves up.
        tavrel::app::Session::current().scatterMatrixOptions().XJitteringPercent = 12;
        w->action(QStringLiteral("XAxisJittering"))->trigger();
        EXPECT_TRUE(w->XJittering());
        EXPECT_FALSE(w->YJittering());
        // Shows that the 12 percent set above is really used. For a range of 10 a value may move
        // by up to 1.2, and at least one has to move by more than 0.5. Jitter held to five percent
        // would pass the upper limit but fail this.
        bool beyondFivePercent = false;
        for (const auto& v : r.Variables) {
            const std::vector<double>& across = v.Jitter[0].Values;
            // Jitter[0] holds the values moved across and Jitter[1] those moved up. The second
            // stays empty while only X jittering is on.
            EXPECT_TRUE(v.Jitter[1].Values.empty());
            EXPECT_EQ(across.size(), v.Values.size());
            // The size check above does not stop the test when it fails, so unequal lengths are
            // skipped here to keep the index k within both vectors.
            if (across.size() != v.Values.size())
                continue;
            const double range = v.Maximum - v.Minimum;
            for (std::size_t k = 0; k < v.Values.size(); ++k) {
                EXPECT_GE(across[k], v.Values[k]);
                // The small addend allows for rounding in the stored values. The limit is relative
                // to each variable's own range, not to one shared by the whole matrix.
                EXPECT_LE(across[k], v.Values[k] + 0.12 * range + 1e-6);
                beyondFivePercent |= across[k] > v.Values[k] + 0.05 * range + 1e-6;
            }
        }
        EXPECT_TRUE(beyondFivePercent);
        // The percentage goes back to its default before the preferences open. Otherwise the
        // comparison with a full default record after Cancel would fail on this field.
        tavrel::app::Session::current().scatterMatrixOptions().XJitteringPercent =
            graphs::recordDefaults<graphs::TScatterMatrixOptions>().XJitteringPercent;
        w->action(QStringLiteral("Preferences"))->trigger();
        EXPECT_TRUE(prefsSeen);
        // Comparing the whole record shows that Cancel undid both the background and the jittering
        // percentage that Apply had written, and left no other field changed.
        EXPECT_EQ(tavrel::app::Session::current().scatterMatrixOptions(),
                  graphs::recordDefaults<graphs::TScatterMatrixOptions>());

        // The point symbol, its colour and the frame weight come from the
        // pop-up pickers; "All Fonts" sets the three fonts; the points are
        // drawn in the picked colour.
        using Form = graphs::TScatterMatrixOptionsForm;
        prefsStep = [&](Form& prefs) {
            prefs.show();
            graphs::PreferencePickers& pickers = *ControlOf<graphs::PreferencePickers>(prefs, "Pickers");
            EXPECT_EQ(pickers.value(Form::SymbolPicker), 193);
            EXPECT_FALSE(ControlOf<QPushButton>(prefs, "GrayScaleButton")->isEnabled());
            testsupport::pick(pickers, Form::SymbolPicker, 7 * 32 + 4);
            testsupport::pick(pickers, Form::ColorPicker, 11);
            testsupport::pick(pickers, Form::FramePicker, 4);
            bool partsShown = false;
            // The click on All Fonts below does not return until the fonts form is closed. The
            // timer is therefore armed first: it fires in the event loop running under the click,
            // finds the visible form among the top-level widgets and accepts it.
            QTimer::singleShot(0, [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* parts = qobject_cast<graphs::TAllFontsForm*>(top);
                        parts && parts->isVisible()) {
                        partsShown = true;
                        parts->accept();
                    }
            });
            // Queued before the click, as the font is asked for during it.
            fakeUi.fontAnswers.push_back(QFont(QStringLiteral("Courier"), 20));
            ControlOf<QPushButton>(prefs, "AllFontsButton")->click();
            EXPECT_TRUE(partsShown);
            prefs.accept();
            return prefs.result();
        };
        w->action(QStringLiteral("Preferences"))->trigger();
        // This is a reference into the session, not a copy. The checks on it must come before the
        // defaults are written back below, or they would read the defaults.
        const graphs::TScatterMatrixOptions& o = tavrel::app::Session::current().scatterMatrixOptions();
        EXPECT_EQ(o.SymbolsScatterMatrix, 7 * 32 + 4);
        EXPECT_EQ(o.ColorSymbols, 11);
        EXPECT_EQ(o.WeightFrame, 4);
        for (const graphs::TGraphFont& f : tavrel::app::Session::current().scatterMatrixFonts())
            EXPECT_EQ(f.name, "Courier");
        // A fresh picture is needed, since the first one was painted with the old symbol and
        // colour. The search uses index 11, the one picked in the dialog.
        QImage picked(w->GraphSize(), QImage::Format_RGB32);
        picked.fill(Qt::white);
        {
            QPainter p(&picked);
            w->PaintAndDraw(p, false, true);
        }
        EXPECT_GT(countColour(picked, w->PanelRect(0, 1),
                              graphs::toQColor(graphs::colorOfIndex(
                                  tavrel::app::Session::current().colorTables(), 11, 0))),
                  0);
        tavrel::app::Session::current().scatterMatrixOptions() =
            graphs::recordDefaults<graphs::TScatterMatrixOptions>();
        // The fonts are reset by hand because the fixture restores the options only. Courier would
        // otherwise stay in the session for later tests.
        tavrel::app::Session::current().scatterMatrixFonts() =
            graphs::fontDefaults<graphs::TScatterMatrixOptions>();
        prefsStep = nullptr;
        // Returning from the preferences leaves jittering off.
        EXPECT_FALSE(w->XJittering());
        // The first Save Graph asks for a file.
        const fs::path pic = userFiles() / "matrix.png";
        fakeUi.fileAnswers.push_back(QString::fromStdString(pic.string()));
        w->action(QStringLiteral("SaveGraph"))->trigger();
        EXPECT_TRUE(fs::exists(pic));
        // The form was shown by show() and not by a modal loop, so it is hidden by hand before the
        // result goes back to the command.
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMatrixMain");
    EXPECT_TRUE(setupSeen);
    EXPECT_TRUE(shown);
}

TEST_F(ScatterMatrixFromMainWindow, TwentyOneVariablesAreRefusedAndTwentyPlotted) {
    start();
    const fs::path wide = writeMatrix(userFiles() / "wide.qel", 12, 25);
    fakeUi.fileAnswers.push_back(QString::fromStdString(wide.string()));
    form->action(QStringLiteral("OpenMain"))->trigger();
    settle();
    int quantitative = 0;
    for (const auto& t : tavrel::app::Session::current().slotTable().record(app::MainSlot).columnTypes)
        quantitative += t == "Q";
    // With fewer than 21 quantitative columns select() would quietly pick them all, and the
    // refusal below would not be tested at the upper limit. The test stops here in that case.
    ASSERT_GE(quantitative, 21);
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<graphs::TScatterMatrixSetupForm*>(&dialog)) {
            select(ControlOf<QListWidget>(*setup, "MainMatrixListBox"), 21);
            EXPECT_EQ(setup->SelectedCount(), 21);
            setup->accept();
            EXPECT_EQ(
                fakeUi.lastMessage(),
                QStringLiteral("You selected 21 variables.\rSelect between 3 and 20 variables to plot."));
            // The refused accept() leaves the same set-up open, so the second choice is made in
            // it. Twenty must pass, which shows that the limit itself is allowed.
            select(ControlOf<QListWidget>(*setup, "MainMatrixListBox"), 20);
            setup->accept();
            return setup->result();
        }
        auto* w = dynamic_cast<graphs::TScatterMatrixForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        const graphs::TScatterMatrixRecord& r = tavrel::app::Session::current().scatterMatrixRecord();
        EXPECT_EQ(r.VariableCount, 20);
        // GridSize is the length of one side: with panels of 30 pixels it would be 600.
        EXPECT_EQ(r.GridSize, 20 * r.PanelSize); // 400 square panels
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMatrixMain");
    EXPECT_TRUE(shown);
    // Opening another matrix forgets the choice.
    open("OpenMain", "Environment.qel");
    // The record names columns of the matrix that was open before, so a new main matrix has to
    // leave it empty.
    EXPECT_EQ(tavrel::app::Session::current().scatterMatrixRecord().VariableCount, 0);
}

TEST_F(ScatterMatrixFromMainWindow, MainAndSecondMatricesTogether) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<graphs::TScatterMatrixSetupForm*>(&dialog)) {
            // The set-up may not be on screen yet, and isVisible() is false for children of a
            // hidden window. isVisibleTo() tells whether the box would show together with its
            // dialog.
            EXPECT_TRUE(ControlOf<QGroupBox>(*setup, "MainMatrixGroupBox")->isVisibleTo(setup));
            EXPECT_TRUE(ControlOf<QGroupBox>(*setup, "SecondMatrixGroupBox")->isVisibleTo(setup));
            select(ControlOf<QListWidget>(*setup, "MainMatrixListBox"), 2);
            select(ControlOf<QListWidget>(*setup, "SecondMatrixListBox"), 1);
            // The limit of three applies to both lists together: 2 + 1 is enough, though neither
            // list reaches it alone.
            EXPECT_EQ(setup->SelectedCount(), 3);
            setup->accept();
            return setup->result();
        }
        auto* w = dynamic_cast<graphs::TScatterMatrixForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        const graphs::TScatterMatrixRecord& r = tavrel::app::Session::current().scatterMatrixRecord();
        EXPECT_TRUE(w->Loaded());
        EXPECT_EQ(r.VariableCount, 3);
        // The fixed indices below need three variables, and a failed EXPECT does not stop the
        // callback.
        if (r.VariableCount != 3)
            return int(QDialog::Rejected);
        // The main matrix's variables first, the second's after them, each
        // with the values of its own matrix.
        EXPECT_EQ(r.Variables[0].Slot, app::MainSlot);
        EXPECT_EQ(r.Variables[1].Slot, app::MainSlot);
        EXPECT_EQ(r.Variables[2].Slot, app::SecondSlot);
        // The two matrices may differ in their number of rows, so the length is compared with the
        // second matrix's own row names.
        EXPECT_EQ(r.Variables[2].Values.size(),
                  tavrel::app::Session::current().slotTable().record(app::SecondSlot).rowNames.size());
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMatrixMainSecond");
    EXPECT_TRUE(shown);
    // Reopening the set-up preselects the choice by name.
    int preselected = -1;
    // Replaces the earlier callback and only looks at the set-up before rejecting it. The counter
    // starts at -1, so a set-up that never opens is told apart from one that opens with nothing
    // selected, which gives 0.
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<graphs::TScatterMatrixSetupForm*>(&dialog))
            preselected = setup->SelectedCount();
        dialog.reject();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMatrixMainSecond");
    EXPECT_EQ(preselected, 3);
}

// The title and the variables' names are labels: dragged, each keeps its
// place through a new layout and lands there in the saved picture; a name
// edited in place keeps its text.
TEST_F(ScatterMatrixFromMainWindow, TheTitleAndTheNamesAreDraggedAndSavedWhereTheyLie) {
    start();
    open("OpenMain", "Environment.qel");
    // Set before the graph opens, because the title label is one of the two that are dragged and
    // must be visible.
    tavrel::app::Session::current().scatterMatrixOptions().GraphTitle = true;
    const fs::path png = userFiles() / "matrix.png";
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (acceptThreeVariablesSetup(dialog))
            return dialog.result();
        auto* w = dynamic_cast<graphs::TScatterMatrixForm*>(&dialog);
        if (!w) {
            // A dialog with a combo box gets a text of its own, so that the title has something to
            // draw and its ink can be looked for in the picture.
            if (auto* describe = dialog.findChild<QComboBox*>())
                describe->setEditText(QStringLiteral("Soils"));
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->resize(900, 700); // wider than the graph: it sits centred on the paint box
        w->show();
        settle();
        EXPECT_TRUE(w->Loaded());
        QWidget* box = w->findChild<QWidget*>(QStringLiteral("ScatterMatrixPaintBox"));
        EXPECT_NE(box, nullptr);
        if (!w->Loaded() || !box || w->VariableLabels().size() != 3)
            return int(QDialog::Rejected);
        EXPECT_GT(w->GraphOrigin().x(), 0);
        const graphs::TScatterMatrixRecord& r = tavrel::app::Session::current().scatterMatrixRecord();
        // Each call overwrites the same file and reads it back, so the checks are made on what was
        // saved and not on the screen. A file that cannot be read gives a null image, in which
        // ink() counts 0.
        const auto picture = [&] {
            EXPECT_TRUE(w->Output().SaveTo(QString::fromStdString(png.string()), graphs::PictureType::Png));
            return QImage(QString::fromStdString(png.string()));
        };
        // Paint-box places to picture places: the graph's origin and the
        // picture's frame.
        const QPoint shift =
            QPoint(w->Output().Source().margin, w->Output().Source().margin) - w->GraphOrigin();
        // Counts the pixels that are not opaque white, with both edges of the rectangle included.
        // It is cut to the image first, since pixel() may not be called outside it.
        const auto ink = [](const QImage& image, QRect rect) {
            int n = 0;
            rect = rect.intersected(image.rect());
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    n += image.pixel(x, y) != qRgb(255, 255, 255);
            return n;
        };
        // Each name starts centred in its square down the diagonal.
        for (int i = 0; i < 3; ++i) {
            const graphs::TMyLabel& name = *w->VariableLabels()[static_cast<std::size_t>(i)];
            EXPECT_EQ(name.text().toStdString(), r.Variables[static_cast<std::size_t>(i)].Name);
            // Label bounds are in paint-box coordinates while PanelRect counts from the graph's
            // corner, hence the shift by the graph's origin.
            EXPECT_TRUE(w->PanelRect(i, i).translated(w->GraphOrigin()).contains(name.bounds().center()));
        }
        // The step from the first square to its neighbour, so the name ends up in a panel away
        // from the diagonal, clear of its starting place.
        const QPoint by(w->PanelRect(0, 1).center() - w->PanelRect(0, 0).center());
        for (graphs::TMyLabel* label : {&w->TitleLabel(), w->VariableLabels()[0].get()}) {
            EXPECT_TRUE(label->Visible);
            const QRect before = label->bounds();
            const QPoint move = label == &w->TitleLabel() ? QPoint(0, 40) : by;
            // The mouse events go to the paint box at the label's place, as a user's would, and
            // not to the label itself.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(before.center()),
                              box->mapToGlobal(QPointF(before.center())), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(box, &press);
            // Two moves, both measured from the starting point, show that the drag does not add
            // them up. For the title they are 20 and 40 pixels down, and it must end 40 lower, not
            // 60.
            for (const QPoint at : {before.center() + move / 2, before.center() + move}) {
                // As Qt reports a drag, a move names no button as its cause but lists the left one
                // as held. The release below is the reverse.
                QMouseEvent move2(QEvent::MouseMove, QPointF(at), box->mapToGlobal(QPointF(at)), Qt::NoButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(box, &move2);
            }
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(before.center() + move),
                                box->mapToGlobal(QPointF(before.center() + move)), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(box, &release);
            EXPECT_EQ(label->bounds(), before.translated(move));
            w->ScatterMatrixResize();
            EXPECT_EQ(label->bounds(), before.translated(move));
            const QImage image = picture();
            // The shift turns paint-box places into picture places. With an origin at x = 100 and
            // a margin of 10 it is -90, so a label at x = 150 is looked for at 60.
            EXPECT_GT(ink(image, label->bounds().translated(shift)), 0);
            if (label == &w->TitleLabel()) {
                // The old place can only be blank if the label is less than the 40 pixels of the
                // move in height. A taller title would still overlap it.
                EXPECT_EQ(ink(image, before.translated(shift)), 0);
            }
        }
        // The first name edited in place keeps its text through a new layout.
        graphs::TMyLabel& first = *w->VariableLabels()[0];
        // The bounds are read anew, because this label was dragged in the loop above and no longer
        // lies in its first square.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(first.bounds().center()),
                        box->mapToGlobal(QPointF(first.bounds().center())), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(box, &dbl);
        QLineEdit* edit = graphs::LabelDragController::instance().editBox(box);
        EXPECT_NE(edit, nullptr);
        if (edit) {
            edit->setText(QStringLiteral("Height above sea"));
            // Return, sent straight to the edit box, finishes the edit. The new layout that
            // follows must then keep the typed text and not go back to the variable's name.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(edit, &enter);
        }
        w->ScatterMatrixResize();
        EXPECT_EQ(first.text(), QStringLiteral("Height above sea"));
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMatrixMain");
    EXPECT_TRUE(shown);
}

// File > Save Preferences As to a folder that is a file: the message says
// why the system refused after its usual head, and nothing is written.
TEST_F(ScatterMatrixFromMainWindow, PreferencesThatCannotBeWrittenSayWhy) {
    start();
    open("OpenMain", "Environment.qel");
    // A plain file stands where the path needs a folder, so opening anything beneath it fails
    // whatever the user's permissions are.
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    const fs::path target = notAFolder / "matrix.op7";
    // Hides the fixture's member of the same name within this test; TearDown still uses the
    // member. It turns true once the save action has returned, not when a file has been written.
    bool saved = false;
    modalAnswer = [&](QDialog& dialog) {
        if (acceptThreeVariablesSetup(dialog))
            return dialog.result();
        auto* w = dynamic_cast<graphs::TScatterMatrixForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        w->show();
        settle();
        fakeUi.fileAnswers.push_back(QString::fromStdString(target.string()));
        // Earlier messages are dropped so that the text checked at the end can only come from this
        // save or later.
        fakeUi.messages.clear();
        w->action(QStringLiteral("SavePreferencesAs"))->trigger();
        saved = true;
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("ScatterplotMatrixMain");
    // ASSERT can be used here because the test body returns nothing. Without the save there would
    // be no message worth comparing.
    ASSERT_TRUE(saved);
    // The last part is the POSIX system's wording for a path whose parent is not a directory, so
    // the expected text depends on the platform.
    EXPECT_EQ(fakeUi.lastMessage().toStdString(),
              "File access error " + target.string() + ":\rNot a directory.");
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
}
