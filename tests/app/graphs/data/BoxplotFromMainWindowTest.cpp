// The box plot as a user reaches it: Graph > Boxplot > Main Matrix on the
// example environment, grouped by its categorical column; the boxes, the
// drawing, the values file, and the preferences' live box width undone by
// Cancel. A traits plot groups by the traits matrix's own columns.
#include "MainFormFixture.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"
#include "PickerSteps.h"
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "main/project/TModifiedForm.h"
#include "../common/DrawnTickTexts.h"
#include "../common/GraphWindowRoutes.h"

#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/PictureTypes.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/data/FreeTextLabels.h"
#include "graphs/data/BoxplotPainter.h"
#include "graphs/data/TBoxplotGraphForm.h"
#include "graphs/data/TBoxplotOptionsForm.h"
#include "graphs/data/TBoxplotSetupForm.h"
#include "graphs/data/core/BoxplotLayout.h"
#include "main/commands/SlotColumnCells.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"

#include <QPushButton>
#include <QTimer>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// The tests drive the program through its menus. Each dialog a command opens is handed to the
// test's modalAnswer, which tells dialogs apart by dynamic_cast, works their controls and returns
// the result code. The plot window arrives by the same route, so most checks run inside that
// handler while the window exists. Flags such as shown, set there and tested after the trigger,
// catch a run in which the window never came. The fixture supplies fresh copies of the example
// files and puts the session's box plot options at their defaults for each test, restoring them
// afterwards.
class BoxplotFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        for (const char* f : {"Community.qel", "Environment.qel", "Traits.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / f, examples() / f,
                          fs::copy_options::overwrite_existing);
        // boxplotOptions() hands out the session's own record, so the assignment after this copy
        // changes what the plot windows read. Only that record is covered: the fonts are held
        // apart in boxplotFonts(), and a test that changes them has to put them back itself.
        saved = tavrel::app::Session::current().boxplotOptions();
        tavrel::app::Session::current().boxplotOptions() = graphs::recordDefaults<graphs::TBoxplotOptions>();
    }
    // Undoes SetUp in reverse order: the options go back before the base fixture takes its own
    // state down.
    void TearDown() override {
        tavrel::app::Session::current().boxplotOptions() = saved;
        MainFormFixture::TearDown();
    }
    // The answer to the file question is queued before the action is triggered, because the
    // command asks for the file while trigger() is still running.
    void open(const char* action, const char* file) {
        fakeUi.fileAnswers.push_back(QString::fromStdString((docs() / "Example Data" / file).string()));
        form->action(QString::fromLatin1(action))->trigger();
        settle();
    }
    void trigger(const char* name) { triggerMenu(*form, name); }
    graphs::TBoxplotOptions saved;
};

// Gives the index of the first column with this name. For a name that is not there, find stops at
// the end and the result is the number of columns, one past the last valid index, so callers must
// pass a column the matrix has.
int columnOf(int slot, const std::string& name) {
    const auto& names = tavrel::app::Session::current().slotTable().record(slot).columnNames;
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

} // namespace

TEST_F(BoxplotFromMainWindow, MainMatrixGroupedByItsCategoricalColumn) {
    start();
    open("OpenMain", "Environment.qel");
    bool setupSeen = false, shown = false;
    // Empty until a step of the test fills it, and filled anew for the second opening. The handler
    // captures it by reference, so an assignment made while the plot window is open decides how
    // the next preferences dialog is answered.
    std::function<int(graphs::TBoxplotOptionsForm&)> preferences;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* prefs = dynamic_cast<graphs::TBoxplotOptionsForm*>(&dialog); prefs && preferences)
            return preferences(*prefs);
        if (auto* setup = dynamic_cast<graphs::TBoxplotSetupForm*>(&dialog)) {
            setupSeen = true;
            // No second matrix: the grouping comes from the plotted matrix.
            EXPECT_FALSE(ControlOf<QGroupBox>(*setup, "GroupingMatrixRadioGroup")->isEnabled());
            EXPECT_EQ(ControlOf<QGroupBox>(*setup, "GroupingGroupBox")->title(),
                      QStringLiteral("Main Matrix"));
            EXPECT_EQ(ControlOf<QComboBox>(*setup, "GroupingVar0ComboBox")->currentText(),
                      QStringLiteral("Grazing"));
            // No variable chosen yet: OK says so and the dialog stays.
            EXPECT_EQ(ControlOf<QComboBox>(*setup, "BoxMatrixVarComboBox")->currentIndex(), -1);
            setup->accept();
            // A QDialog's result stays at Rejected until the dialog is closed with another code,
            // so reading it after accept() shows that this OK was refused and the dialog is still
            // waiting.
            EXPECT_EQ(setup->result(), int(QDialog::Rejected));
            EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("No Main Variable"));
            // Index 0 is the first variable offered. The "Next axis" step at the end counts on
            // this start, expecting index 1 after one click.
            ControlOf<QComboBox>(*setup, "BoxMatrixVarComboBox")->setCurrentIndex(0);
            setup->accept();
            return setup->result();
        }
        auto* w = dynamic_cast<graphs::TBoxplotGraphForm*>(&dialog);
        if (!w) {
            dialog.accept(); // the title dialog
            return dialog.result();
        }
        shown = true;
        // The handler stands in for the modal run of the window, so it shows the window itself
        // before any size, layout or drawing is read, and hides it again before returning.
        w->show();
        settle();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Main Matrix Boxplot"));
        EXPECT_TRUE(w->Model().SetUpDone);
        // The handler returns an int, and gtest's ASSERT macros work only in functions returning
        // void. Here and in the other handlers a check that later lines depend on is therefore an
        // EXPECT followed by an early return.
        if (!w->Model().SetUpDone)
            return int(QDialog::Rejected);
        // One box per category of Grazing, holding every row once.
        const std::vector<std::string> cells = SlotColumnCells(
            app::Session::current().slotTable(), app::MainSlot, columnOf(app::MainSlot, "Grazing"));
        // The set drops repeats and sorts by text, so its size is the expected number of boxes and
        // its first element the expected name of the first box. An empty cell would count as a
        // category of its own here.
        const std::set<std::string> distinct(cells.begin(), cells.end());
        EXPECT_EQ(w->Model().Boxes.size(), distinct.size());
        int total = 0;
        for (const auto& b : w->Model().Boxes)
            total += b.Count;
        EXPECT_EQ(total,
                  static_cast<int>(
                      tavrel::app::Session::current().slotTable().record(app::MainSlot).rowNames.size()));
        EXPECT_EQ(w->Model().Boxes.front().Name, *distinct.begin());

        // The mid-line of the first box is drawn in the drawing colour.
        QImage img(w->GraphSize(), QImage::Format_RGB32);
        {
            // The painter sits in a block of its own so that it has finished with the image before
            // pixels are read from it.
            QPainter p(&img);
            w->PaintAndDraw(p, img.size(), false);
        }
        // Computed for exactly the size that was painted, so the layout's coordinates are pixel
        // positions in img. A layout for another size would point the colour check at the wrong
        // place.
        const auto l = w->ComputeLayout(img.size());
        EXPECT_TRUE(l.valid);
        if (l.valid) {
            const QColor fg =
                graphs::toQColor(graphs::foregroundColor(tavrel::app::Session::current().colorTables(), 0));
            // The horizontal centre of the first box, at the height yOf gives for its Middle
            // value. The check wants the exact drawing colour, so a blended or neighbouring pixel
            // would fail it.
            const QPoint mid(l.centres[0], l.yOf(w->Model().Boxes[0].Middle));
            EXPECT_EQ(img.pixelColor(mid), fg);
            EXPECT_FALSE(l.fit.Shrunk);
            EXPECT_FALSE(w->HintText().contains(QStringLiteral("too large")));
        }

        // X jittering moves outliers sideways by at most half the amplitude
        // (symbol size 6 at 5 %: 6 pixels), never up or down. A cutoff of 0
        // makes every value outside the quartiles an outlier.
        tavrel::app::Session::current().boxplotOptions().InterquartileCutoff = "0";
        // The cutoff was written straight into the session, past the preferences dialog, so the
        // window has to be told to take it up. The same pair of steps, write then
        // UpdatePreferences, recurs in the later parts.
        w->UpdatePreferences();
        w->action(QStringLiteral("XAxisJittering"))->trigger();
        EXPECT_TRUE(w->Model().XJitterOn);
        const auto jl = w->ComputeLayout(w->GraphSize());
        EXPECT_EQ(jl.jitterX, 6);
        int outliers = 0;
        for (std::size_t i = 0; i < w->Model().Boxes.size(); ++i)
            for (const auto& o : w->Model().Boxes[i].Outliers) {
                // Counted so that the loop cannot pass by having nothing to look at: with no
                // outliers at all, neither of the position checks would ever run.
                ++outliers;
                // The amplitude of 6 spans both sides of the centre, which leaves 3 to each: with
                // a centre at 100, X may lie from 97 to 103. Y has no such leeway and must equal
                // yOf of the value.
                EXPECT_LE(std::abs(o.X - jl.centres[i]), 3);
                EXPECT_EQ(o.Y, jl.yOf(o.Value));
            }
        EXPECT_GT(outliers, 0);
        // The action is a toggle, so a second trigger turns the jitter off. Together with the
        // cutoff's return to "1.50" this brings the plot back to the state in which l was
        // computed, which the comparison after Cancel relies on.
        w->action(QStringLiteral("XAxisJittering"))->trigger();
        tavrel::app::Session::current().boxplotOptions().InterquartileCutoff = "1.50";
        w->UpdatePreferences();

        // The first Save Graph asks for a file.
        const fs::path pic = userFiles() / "boxes.png";
        fakeUi.fileAnswers.push_back(QString::fromStdString(pic.string()));
        w->action(QStringLiteral("SaveGraph"))->trigger();
        EXPECT_TRUE(fs::exists(pic));

        // Save Values to a new CSV file.
        const fs::path csv = userFiles() / "boxes.csv";
        fakeUi.fileAnswers.push_back(QString::fromStdString(csv.string()));
        w->action(QStringLiteral("SaveValuesNew"))->trigger();
        settle();
        // Opened in binary so that the carriage returns reach the string unchanged; the header
        // line searched for below includes them on both sides.
        std::ifstream in(csv, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The line break in front means the header is not the first line of the file, and the one
        // behind means no further column follows Outliers. The first column bears the name of the
        // grouping variable.
        EXPECT_NE(text.find("\r\nGrazing,N,5%ile,25%ile,Median,75%ile,95%ile,IQR,Outliers\r\n"),
                  std::string::npos);
        // The chosen path is kept in the options as well as written to.
        EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().StatisticsFile, csv.string());

        // Preferences: a box width too large for the window narrows the
        // boxes and warns in the hint at once; Cancel puts everything back.
        const int widthBefore = l.fit.BoxWidth;
        bool prefsSeen = false;
        // Runs inside the Preferences trigger below, with the plot window still open behind the
        // dialog, so it can watch the window's layout and hint change before the dialog is closed.
        preferences = [&](graphs::TBoxplotOptionsForm& dialogShown) {
            graphs::TBoxplotOptionsForm* prefs = &dialogShown;
            prefsSeen = true;
            // Setting the spin box is the only step taken; neither OK nor an apply follows. The
            // session must hold 999 on the next line, and the layout computed after that must
            // already have cut the width down to fit.
            ControlOf<QSpinBox>(*prefs, "BoxWidthSpinEdit")->setValue(999);
            EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().BoxWidth, 999);
            const auto shrunk = w->ComputeLayout(w->GraphSize());
            EXPECT_TRUE(shrunk.fit.Shrunk);
            EXPECT_LT(shrunk.fit.BoxWidth, 999);
            EXPECT_TRUE(w->HintText().contains(QString::fromLatin1(graphs::kBoxWidthWarning)));
            // The dialog is rejected through its own method, not only by the returned code, so
            // whatever it does on being cancelled takes place.
            prefs->reject();
            return int(QDialog::Rejected);
        };
        w->action(QStringLiteral("Preferences"))->trigger();
        settle();
        EXPECT_TRUE(prefsSeen);
        // 40 is the default width that SetUp put into the session and that the live 999 had
        // replaced.
        EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().BoxWidth, 40);
        const auto after = w->ComputeLayout(w->GraphSize());
        EXPECT_EQ(after.fit.BoxWidth, widthBefore);
        // All centres are compared, not just the width, since narrowing the boxes could also have
        // shifted them.
        EXPECT_EQ(after.centres, l.centres);
        EXPECT_FALSE(w->HintText().contains(QStringLiteral("too large")));

        // OK without a change applies nothing: the dialog ends as cancelled.
        int prefsResult = -1;
        preferences = [&](graphs::TBoxplotOptionsForm& prefs) {
            prefs.accept();
            prefsResult = prefs.result();
            return prefsResult;
        };
        w->action(QStringLiteral("Preferences"))->trigger();
        // prefsResult started at -1, which is neither Accepted nor Rejected, so this check also
        // fails if the dialog never opened.
        EXPECT_EQ(prefsResult, int(QDialog::Rejected));

        // Save Values > Results File replaces RESULT.TXT of the work folder.
        w->action(QStringLiteral("SaveValuesResults"))->trigger();
        settle();
        std::ifstream result(work() / "RESULT.TXT", std::ios::binary);
        std::string resultText((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
        EXPECT_NE(resultText.find(
                      "Boxplot statistics for: " +
                      w->findChild<QComboBox*>(QStringLiteral("YAxisComboBox"))->currentText().toStdString()),
                  std::string::npos);

        // A left click on two outliers drawn on top of each other names both,
        // an empty line between them.
        graphs::TOutlierRec a, b;
        a.Name = "first";
        a.Value = 1.5;
        b.Name = "second";
        b.Value = 2.25;
        a.X = b.X = 40;
        a.Y = b.Y = 50;
        // The two made-up outliers go straight into the model, both at (40, 50). Nothing that
        // rebuilds the boxes may come between this line and the click, or they would be replaced
        // by computed ones.
        w->Model().Boxes[0].Outliers = {a, b};
        QWidget* box = w->findChild<QWidget*>(QStringLiteral("BoxplotPaintBox"));
        // The press lands at (41, 49), one pixel off the shared centre in each direction, so the
        // hit test has to allow for the symbol's extent. sendEvent delivers it before returning,
        // which is why the hint can be read on the very next line.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(41, 49), box->mapToGlobal(QPointF(41, 49)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        EXPECT_EQ(w->LastOutlierHint(), QStringLiteral("first\r1.5\r\rsecond\r2.25"));

        // A free text label: added in the drawing colour, the hint tells how
        // to edit it; it keeps a colour the user gave it until the background
        // changes.
        w->action(QStringLiteral("AddTextLabel"))->trigger();
        settle();
        EXPECT_EQ(w->TextLabels().Size(), 1u);
        if (w->TextLabels().Size() != 1u)
            return int(QDialog::Rejected);
        graphs::TMyLabel* label = w->TextLabels().Label(0);
        EXPECT_EQ(label->text(), QStringLiteral("Enter text and then drag to position"));
        EXPECT_TRUE(w->HintText().contains(QStringLiteral("Right click added text labels")));
        // A colour set by hand that differs from the drawing colour. It has to survive an update
        // in which the background stays the same, and give way in the next one, where GraphColor
        // goes to 2.
        label->FontColor = Qt::red;
        w->UpdatePreferences();
        EXPECT_EQ(label->FontColor, QColor(Qt::red));
        tavrel::app::Session::current().boxplotOptions().GraphColor = 2;
        w->UpdatePreferences();
        EXPECT_EQ(label->FontColor, graphs::toQColor(graphs::foregroundColor(
                                        tavrel::app::Session::current().colorTables(), 2)));
        // Only the session's option goes back to 0; the window is not told, and the checks that
        // follow do not look at colours.
        tavrel::app::Session::current().boxplotOptions().GraphColor = 0;

        // "Next axis" plots the next quantitative variable.
        auto* previous = w->findChild<QToolButton*>(QStringLiteral("PreviousYSpeedBtn"));
        // With the first variable plotted there is nothing to go back to. After one step forward
        // the same button has to be enabled.
        EXPECT_FALSE(previous->isEnabled());
        w->findChild<QToolButton*>(QStringLiteral("NextYSpeedBtn"))->click();
        EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("YAxisComboBox"))->currentIndex(), 1);
        // The model keeps titles in the encoding of the matrix files, so the text is converted
        // before it is compared with the combo box. Index 1 is the value axis; index 0 belongs to
        // the group axis.
        EXPECT_EQ(platform::fromFileText(w->Model().AxisTitles[1]),
                  w->findChild<QComboBox*>(QStringLiteral("YAxisComboBox"))->itemText(1));
        EXPECT_TRUE(previous->isEnabled());
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("BoxplotMain");
    EXPECT_TRUE(setupSeen);
    EXPECT_TRUE(shown);
}

TEST_F(BoxplotFromMainWindow, TraitsPlotGroupsByTraitsColumnsEvenWithMainAndSecondOpen) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    open("OpenTraits", "Traits.qel");
    bool setupSeen = false;
    // Only the set-up dialog matters in this test. It is rejected after the checks, and so is any
    // other dialog, so no plot is drawn.
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<graphs::TBoxplotSetupForm*>(&dialog)) {
            setupSeen = true;
            EXPECT_FALSE(ControlOf<QGroupBox>(*setup, "GroupingMatrixRadioGroup")->isEnabled());
            // The second matrix is open as well, and a plot of the main matrix would group by it
            // when the rows match. A traits plot must still settle on its own slot, with the
            // choice of matrix disabled.
            EXPECT_EQ(setup->GroupingMatrix(), app::TraitsSlot);
            EXPECT_EQ(ControlOf<QGroupBox>(*setup, "GroupingGroupBox")->title(),
                      QStringLiteral("Traits Matrix"));
            // Only the traits matrix's categorical columns are offered.
            const auto& r = tavrel::app::Session::current().slotTable().record(app::TraitsSlot);
            int c = 0;
            // Column types are one-letter strings, "C" marking a categorical column. The
            // comparison adds 1 for each, so c is the number of entries the combo box should
            // offer.
            for (const auto& t : r.columnTypes)
                c += t == "C";
            EXPECT_EQ(ControlOf<QComboBox>(*setup, "GroupingVar0ComboBox")->count(), c);
            setup->reject();
            return int(QDialog::Rejected);
        }
        dialog.reject();
        return int(QDialog::Rejected);
    };
    trigger("BoxplotTraits");
    EXPECT_TRUE(setupSeen);
}

TEST_F(BoxplotFromMainWindow, MainMatrixGroupedBySecondMatrixWhenRowsMatch) {
    start();
    open("OpenMain", "Community.qel");
    open("OpenSecond", "Environment.qel");
    // hideFirst keeps the answer for the hide dialog out of play until the last step of the test,
    // the only one that opens it on purpose.
    bool shown = false, hideFirst = false;
    std::function<int(graphs::TBoxplotOptionsForm&)> preferencesStep;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* prefs = dynamic_cast<graphs::TBoxplotOptionsForm*>(&dialog); prefs && preferencesStep)
            return preferencesStep(*prefs);
        if (auto* hide = dynamic_cast<graphs::THideCategoriesForm*>(&dialog); hide && hideFirst) {
            // The first entry of the list is taken to be the first category in text order; the
            // closing check looks for the absence of exactly that name among the boxes.
            ControlOf<QListWidget>(*hide, "HideCategoriesListBox")->item(0)->setSelected(true);
            hide->accept();
            return hide->result();
        }
        if (auto* setup = dynamic_cast<graphs::TBoxplotSetupForm*>(&dialog)) {
            EXPECT_TRUE(ControlOf<QGroupBox>(*setup, "GroupingMatrixRadioGroup")->isEnabled());
            EXPECT_EQ(setup->GroupingMatrix(), app::SecondSlot);
            EXPECT_EQ(ControlOf<QGroupBox>(*setup, "GroupingGroupBox")->title(),
                      QStringLiteral("Second Matrix"));
            EXPECT_EQ(ControlOf<QComboBox>(*setup, "GroupingVar0ComboBox")->currentText(),
                      QStringLiteral("Grazing"));
            ControlOf<QComboBox>(*setup, "BoxMatrixVarComboBox")->setCurrentIndex(0);
            setup->accept();
            return setup->result();
        }
        auto* w = dynamic_cast<graphs::TBoxplotGraphForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        EXPECT_EQ(w->Model().GroupingSlot, app::SecondSlot);
        // The cells come from the second matrix this time. The plotted variable is in the main
        // one, and the number of boxes must follow the categories of the other.
        const std::vector<std::string> cells = SlotColumnCells(
            app::Session::current().slotTable(), app::SecondSlot, columnOf(app::SecondSlot, "Grazing"));
        const std::set<std::string> distinct(cells.begin(), cells.end());
        EXPECT_EQ(w->Model().Boxes.size(), distinct.size());
        EXPECT_TRUE(w->Model().LegendShown());
        // One-colour shading with a legend of another number of categories
        // than shades asks once per showing whether to set the shades.
        tavrel::app::Session::current().graphOptionExtras().Shades = 8;
        // Adds up the messages over two openings of the dialog. The first OK raises one question
        // and the second none, so the total is 1 both times it is checked; a question repeated on
        // the second OK would make it 2.
        int asked = 0;
        preferencesStep = [&](graphs::TBoxplotOptionsForm& prefs) {
            ControlOf<QCheckBox>(prefs, "GrayScaleCheckBox")->setChecked(true);
            // All Fonts with every part ticked sets one font in all five.
            bool partsShown = false;
            // Armed before the click because the click opens the font parts dialog and comes back
            // only once that is closed. The timer fires inside the wait, finds the dialog and
            // accepts it; without it the click would have no one to answer.
            QTimer::singleShot(0, [&] {
                // The parts dialog is looked up among the application's top-level windows, as no
                // pointer to it is at hand. Hidden ones are passed over so that a leftover
                // instance is not accepted by mistake.
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* parts = qobject_cast<graphs::TAllFontsForm*>(top);
                        parts && parts->isVisible()) {
                        partsShown = true;
                        ControlOf<QCheckBox>(*parts, "SizeCheckBox")->setChecked(true);
                        parts->accept();
                    }
            });
            QFont courier(QStringLiteral("Courier"), 30);
            courier.setBold(true);
            fakeUi.fontAnswers.push_back(courier);
            ControlOf<QPushButton>(prefs, "AllFontsButton")->click();
            EXPECT_TRUE(partsShown);
            // The count is taken right before OK, so messages raised earlier, by the font steps
            // for instance, do not enter the sum.
            const int before = static_cast<int>(fakeUi.messages.size());
            // No declines the offer to set the number of shades. It does not take back the
            // one-colour shading itself, which the check on GrayScale after the dialog confirms.
            fakeUi.buttonAnswers.push_back(platform::No);
            prefs.accept();
            asked += static_cast<int>(fakeUi.messages.size()) - before;
            return prefs.result();
        };
        w->action(QStringLiteral("Preferences"))->trigger();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("You're data has ")));
        EXPECT_TRUE(tavrel::app::Session::current().boxplotOptions().GrayScale);
        for (const graphs::TGraphFont& f : tavrel::app::Session::current().boxplotFonts()) {
            EXPECT_EQ(QString::fromStdString(f.name), QStringLiteral("Courier"));
            EXPECT_EQ(f.size, 30);
            // The lowest bit of style carries the bold that was set on the answered font.
            EXPECT_EQ(f.style & 1, 1);
        }
        tavrel::app::Session::current().boxplotFonts() = graphs::fontDefaults<graphs::TBoxplotOptions>();
        // Turned off again so that ticking the box in the second opening is a real change. OK
        // without a change ends as cancelled, and the once-only rule for the question would then
        // not be put to the test.
        tavrel::app::Session::current().boxplotOptions().GrayScale = false;
        w->action(QStringLiteral("Preferences"))->trigger();
        EXPECT_EQ(asked, 1);
        tavrel::app::Session::current().boxplotOptions().GrayScale = false;

        // The Styles page picks the outlier symbol, the outlier and box
        // colours and the line weights from pop-ups; "No color" shows the
        // ground in the box colour's sample and holds its picker back.
        using Form = graphs::TBoxplotOptionsForm;
        preferencesStep = [&](Form& prefs) {
            prefs.show();
            graphs::PreferencePickers& pickers = *ControlOf<graphs::PreferencePickers>(prefs, "Pickers");
            EXPECT_EQ(pickers.value(Form::OutlierSymbolPicker),
                      tavrel::app::Session::current().boxplotOptions().SymbolsRow);
            // While outliers take their group's colour, their own picker is held back. The box has
            // to be unticked before the pick further down, or the picker would still be disabled.
            EXPECT_FALSE(pickers.entry(Form::OutlierColorPicker).button->isEnabled());
            ControlOf<QCheckBox>(prefs, "OutlierColorSameAsGroupCheckBox")->setChecked(false);
            EXPECT_TRUE(pickers.entry(Form::OutlierColorPicker).button->isEnabled());
            // The number picked, 137, is stored in SymbolsRow as it is; the check after the dialog
            // closes expects the same product and sum.
            testsupport::pick(pickers, Form::OutlierSymbolPicker, 4 * 32 + 9);
            testsupport::pick(pickers, Form::OutlierColorPicker, 7);
            testsupport::pick(pickers, Form::BoxColorPicker, 20);
            testsupport::pick(pickers, Form::BoxFramePicker, 3);
            // Reads the sample's pixmap afresh on each call, because the picture changes between
            // the checks. The pixel lies a little way in from the corner, inside any thin border.
            const auto sampleColour = [&] {
                return pickers.entry(Form::BoxColorPicker).sample->pixmap().toImage().pixelColor(3, 3);
            };
            EXPECT_EQ(sampleColour(), graphs::toQColor(graphs::colorOfIndex(
                                          tavrel::app::Session::current().colorTables(), 20, 0)));
            // Ticked and unticked again: the sample must turn white and the picker must lock
            // meanwhile, yet colour 20 must not be lost. The check on BoxColor after OK shows that
            // it came through.
            ControlOf<QCheckBox>(prefs, "BoxClearCheckBox")->setChecked(true);
            EXPECT_FALSE(pickers.entry(Form::BoxColorPicker).button->isEnabled());
            EXPECT_EQ(sampleColour(), QColor(Qt::white));
            ControlOf<QCheckBox>(prefs, "BoxClearCheckBox")->setChecked(false);
            prefs.accept();
            return prefs.result();
        };
        w->action(QStringLiteral("Preferences"))->trigger();
        EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().SymbolsRow, 4 * 32 + 9);
        EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().OutlierColor, 7);
        EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().BoxColor, 20);
        EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().WeightBoxFrame, 3);
        EXPECT_FALSE(tavrel::app::Session::current().boxplotOptions().OutlierColorSameAsGroup);

        // Page Defaults on the Styles tab resets only that tab, stores
        // nothing and asks nothing, even when the shading question is due.
        w->Model().ShadesAsked = false;
        preferencesStep = [&](Form& prefs) {
            prefs.show();
            ControlOf<QCheckBox>(prefs, "GrayScaleCheckBox")->setChecked(true);
            ControlOf<QCheckBox>(prefs, "ColorCodeCheckBox")->setChecked(true);
            // Taken after both boxes are ticked, so the shading question would be due now that
            // ShadesAsked has been cleared. An unchanged count shows that Page Defaults does not
            // go through the steps of OK.
            const auto messages = fakeUi.messages.size();
            // The page has to be chosen first, since PageDefaults acts on the page that is
            // current.
            prefs.PageControl(1);
            prefs.PageDefaults();
            EXPECT_EQ(fakeUi.messages.size(), messages);
            EXPECT_FALSE(w->Model().ShadesAsked);
            EXPECT_TRUE(ControlOf<QCheckBox>(prefs, "GrayScaleCheckBox")->isChecked());
            // The control already shows the default while the session, two lines on, still holds
            // 20: the reset reaches the dialog only. GrayScale, on another page, keeps its tick.
            EXPECT_EQ(ControlOf<graphs::PreferencePickers>(prefs, "Pickers")->value(Form::BoxColorPicker),
                      graphs::recordDefaults<graphs::TBoxplotOptions>().BoxColor);
            EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().BoxColor, 20);
            prefs.reject();
            return prefs.result();
        };
        w->action(QStringLiteral("Preferences"))->trigger();
        // After Cancel neither the reset colour nor the tick for one-colour shading may have
        // reached the session.
        EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().BoxColor, 20);
        EXPECT_FALSE(tavrel::app::Session::current().boxplotOptions().GrayScale);
        // Back to the full set of defaults, so the colours and weights picked above have no part
        // in the hiding step.
        tavrel::app::Session::current().boxplotOptions() = graphs::recordDefaults<graphs::TBoxplotOptions>();
        preferencesStep = nullptr;

        // Hiding the first category takes its box away; the others stay.
        EXPECT_GE(distinct.size(), 2u);
        // With a single category, hiding it would leave no box to compare, so the step needs at
        // least two. The flag goes up only here, just before the command that opens the dialog.
        if (distinct.size() >= 2) {
            hideFirst = true;
            w->action(QStringLiteral("HideCategories"))->trigger();
            EXPECT_EQ(w->Model().Boxes.size(), distinct.size() - 1);
            for (const auto& b : w->Model().Boxes)
                EXPECT_NE(b.Name, *distinct.begin());
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("BoxplotMain");
    EXPECT_TRUE(shown);
}

namespace {

// A progress sink that shows nothing. Both start and step answer true every time, and with those
// answers the writer runs through to an ok result, which each caller checks.
class QuietProgress : public app::ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

// Heights of eight plants by site ("1", "10", "2") and sex; no male plant
// grows at site "2".
fs::path writeTwoWay(const fs::path& file) {
    // Eight rows by three columns: one quantitative and two categorical, so that a plot can use
    // both grouping variables at once.
    app::QelMemoryMatrix m(8, 3);
    m.rowEntity = "Plant";
    m.columnEntity = "Variable";
    m.columnNames = {"Height", "Site", "Sex"};
    m.columnTypes = {"Q", "C", "C"};
    const double heights[8] = {5, 1, 9, 3, 7, 2, 8, 4};
    // Site names are text made of digits. The tests expect the order "1", "10", "2"; sorting by
    // number would give 1, 2, 10 and so show up as a wrong order of boxes.
    const char* sites[8] = {"1", "1", "10", "10", "2", "1", "10", "2"};
    // Read together with the sites, the rows give f/1 twice, m/1 once, f/10 once, m/10 twice and
    // f/2 twice. That is five of the six possible pairs, so five boxes and one missing one.
    const char* sexes[8] = {"f", "m", "f", "m", "f", "f", "m", "f"};
    for (int r = 0; r < 8; ++r) {
        m.rowNames[static_cast<std::size_t>(r)] = "P" + std::to_string(r + 1);
        m.at(r, 0).setNumber(heights[r]);
        m.at(r, 1).setText(sites[r]);
        m.at(r, 2).setText(sexes[r]);
    }
    QuietProgress progress;
    // An EXPECT, because the function returns a value and an ASSERT would not compile in it. A
    // failed write is reported and the path is returned all the same.
    EXPECT_TRUE(app::QelMatrixWriter::write(file, m, progress).ok());
    return file;
}

} // namespace

TEST_F(BoxplotFromMainWindow, TwoGroupingVariablesSwitchAndReorder) {
    start();
    const fs::path file = writeTwoWay(userFiles() / "plants.qel");
    fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
    form->action(QStringLiteral("OpenMain"))->trigger();
    settle();
    bool shown = false, reverseGroups = false;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* order = dynamic_cast<graphs::TReorderCategoriesForm*>(&dialog); order && reverseGroups) {
            // Moves the last entry to the top and leaves the others in their order, so "1", "10",
            // "2" becomes "2", "1", "10". It is not a full reversal, whatever the flag's name
            // suggests.
            order->moveEntry(ControlOf<QListWidget>(*order, "SortCategoriesListBox")->count() - 1, 0);
            order->accept();
            return order->result();
        }
        if (auto* setup = dynamic_cast<graphs::TBoxplotSetupForm*>(&dialog)) {
            ControlOf<QCheckBox>(*setup, "UseGroupingVar0CheckBox")->setChecked(true);
            ControlOf<QCheckBox>(*setup, "UseGroupingVar1CheckBox")->setChecked(true);
            ControlOf<QComboBox>(*setup, "GroupingVar0ComboBox")->setCurrentIndex(0); // Site
            ControlOf<QComboBox>(*setup, "GroupingVar1ComboBox")->setCurrentIndex(0);
            // Both combo boxes stand at index 0, the same variable, so this OK has to be refused.
            // The dialog stays open, and the second accept() goes through once the other variable
            // is chosen.
            setup->accept();
            EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Grouping Variables can not be the same"));
            ControlOf<QComboBox>(*setup, "GroupingVar1ComboBox")->setCurrentIndex(1); // Sex
            setup->accept();
            EXPECT_EQ(setup->GroupingVariableCount(), 2);
            return setup->result();
        }
        auto* w = dynamic_cast<graphs::TBoxplotGraphForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        settle();
        EXPECT_TRUE(w->Model().SetUpDone);
        // Tested before the next line dereferences the first of them: each entry is a pointer that
        // may be null.
        if (!w->Model().Categories[0] || !w->Model().Categories[1])
            return int(QDialog::Rejected);
        EXPECT_EQ(w->Model().Categories[0]->Names, (std::vector<std::string>{"1", "10", "2"}));
        // Grouped by sex along the axis, sites in the legend; (m, "2") is missing.
        std::vector<std::string> got;
        // Each box is written as group, then name, in drawing order. That puts the category along
        // the axis before the slash and the one from the legend behind it, and a single comparison
        // covers both content and order.
        for (const auto& b : w->Model().Boxes)
            got.push_back(b.GroupName + "/" + b.Name);
        EXPECT_EQ(got, (std::vector<std::string>{"f/1", "f/10", "f/2", "m/1", "m/10"}));
        // One entry per pair without rows: first variable and its category, then second variable
        // and its category. The pair gets no box, so the group "m" has two where "f" has three.
        EXPECT_EQ(w->Model().MissingBoxes,
                  (std::vector<std::vector<std::string>>{{"Sex", "m", "Site", "2"}}));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("GroupsLabel"))->text(), QStringLiteral("Sex : Site"));

        // Switching: sites along the axis, sexes in the legend.
        w->action(QStringLiteral("SwitchGroupingVariables"))->trigger();
        got.clear();
        for (const auto& b : w->Model().Boxes)
            got.push_back(b.GroupName + "/" + b.Name);
        // The same five pairs with their halves swapped, now sorted by site first. Site "2" has
        // only its "f" box, because the missing pair stays missing.
        EXPECT_EQ(got, (std::vector<std::string>{"1/f", "1/m", "10/f", "10/m", "2/f"}));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("GroupsLabel"))->text(), QStringLiteral("Site : Sex"));
        EXPECT_EQ(w->Model().AxisTitles[0], "Site");

        // Reorder Groups: the last group first, each group's boxes together.
        reverseGroups = true;
        w->action(QStringLiteral("ReorderGroups"))->trigger();
        reverseGroups = false;
        got.clear();
        for (const auto& b : w->Model().Boxes)
            got.push_back(b.GroupName + "/" + b.Name);
        // The whole of group "2" moves to the front, one box in this case, and the two boxes of
        // "1" and of "10" stay side by side in their former order.
        EXPECT_EQ(got, (std::vector<std::string>{"2/f", "1/f", "1/m", "10/f", "10/m"}));
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("BoxplotMain");
    EXPECT_TRUE(shown);
}

namespace {

// Sends a complete left-button drag to the widget: press, a move to halfway, a move to the end,
// release. All events are delivered before it returns. For a drag by (40, 60) the moves lie at
// (20, 30) and (40, 60) from the press; code that added up each move's distance from the press
// would end at (60, 90), which the exact checks on bounds would catch.
void dragOn(QWidget* box, QPoint from, QPoint by) {
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Qt reports no causing button for a move and names the held ones in the last argument. The
    // release is the reverse: the left button caused it and none is held any more.
    send(QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
}

// Counts the pixels in r that are not pure opaque white. It therefore needs a white ground, since
// any other would count in full.
int inkIn(const QImage& image, QRect r) {
    int n = 0;
    // Clipping keeps pixel() within the image. A rectangle wholly outside becomes empty and gives
    // 0, so a check for no ink means something only where the rectangle is known to lie inside.
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

} // namespace

// The graph title, both axis titles and the legend are dragged by the
// mouse: each keeps its place through a new layout, and the saved picture
// has it there and nothing where it was.
TEST_F(BoxplotFromMainWindow, TitlesAndLegendAreDraggedAndSavedWhereTheyLie) {
    start();
    const fs::path file = writeTwoWay(userFiles() / "plants.qel");
    fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
    form->action(QStringLiteral("OpenMain"))->trigger();
    settle();
    // Set before the plot command, so the window opens with both kinds of title and the legend
    // switched on. GraphColor 0 gives the white ground that counting ink depends on.
    graphs::TBoxplotOptions& o = tavrel::app::Session::current().boxplotOptions();
    o.GraphTitle = true;
    o.AxisTitles = true;
    o.FrameType = 0;
    o.ShowLegend = true;
    o.ColorCode = true;
    o.GraphColor = 0;
    o.TransparentLegends = false;
    const fs::path png = userFiles() / "boxes.png";
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<graphs::TBoxplotSetupForm*>(&dialog)) {
            ControlOf<QCheckBox>(*setup, "UseGroupingVar0CheckBox")->setChecked(true);
            ControlOf<QCheckBox>(*setup, "UseGroupingVar1CheckBox")->setChecked(true);
            ControlOf<QComboBox>(*setup, "GroupingVar0ComboBox")->setCurrentIndex(0);
            ControlOf<QComboBox>(*setup, "GroupingVar1ComboBox")->setCurrentIndex(1);
            setup->accept();
            return setup->result();
        }
        auto* w = dynamic_cast<graphs::TBoxplotGraphForm*>(&dialog);
        if (!w) {
            // The title is typed into the combo box of the title dialog. Without it the graph
            // title could come out empty, and the loop below expects text in each label.
            if (auto* describe = dialog.findChild<QComboBox*>())
                describe->setEditText(QStringLiteral("Plants by site"));
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        // A set size gives the pixel offsets used below the same room on every run.
        w->resize(760, 560);
        w->show();
        settle();
        EXPECT_TRUE(w->Model().SetUpDone);
        QWidget* box = w->findChild<QWidget*>(QStringLiteral("BoxplotPaintBox"));
        // repaint() draws at once, where update() would only ask for it, so the labels have been
        // placed by the time their bounds are read.
        box->repaint();
        // The saved picture has this margin around the graph, so window positions are shifted by
        // it before the picture is examined: with a margin of 5, a label at (10, 20) would be
        // sought at (15, 25).
        const int margin = w->Output().Source().margin;
        // Saves the graph anew on each call, over the same file, and loads it back from disk. The
        // checks thus look at what a user would find in the file, not at the window.
        const auto picture = [&] {
            EXPECT_TRUE(w->Output().SaveTo(QString::fromStdString(png.string()), graphs::PictureType::Png));
            return QImage(QString::fromStdString(png.string()));
        };
        using W = graphs::PlotTitleLabels;
        // Each move must carry its label right off its old rectangle, because that rectangle is
        // later checked for having no ink. Title and Across go up or down by 60 and 80 pixels, Up
        // goes 60 sideways.
        const std::pair<W::Which, QPoint> moves[] = {
            {W::Title, QPoint(40, 60)}, {W::Across, QPoint(-60, -80)}, {W::Up, QPoint(60, 0)}};
        for (const auto& [which, by] : moves) {
            graphs::TMyLabel& label = w->Titles().Label(which);
            EXPECT_TRUE(label.Visible) << which;
            if (!label.Visible)
                continue;
            EXPECT_FALSE(label.text().isEmpty()) << which;
            const QRect before = label.bounds();
            // Ink is looked for before the drag as well. It shows that the shift by the margin
            // hits the label; otherwise a wrongly placed rectangle could pass the later check for
            // emptiness.
            EXPECT_GT(inkIn(picture(), before.translated(margin, margin)), 0) << which;
            dragOn(box, before.center(), by);
            EXPECT_EQ(label.bounds(), before.translated(by)) << which;
            // A new layout is forced, since this is where a title could spring back to its usual
            // place. The bounds are then compared a second time with the same expected value.
            w->Redraw();
            box->repaint();
            EXPECT_EQ(label.bounds(), before.translated(by)) << which;
            const QImage image = picture();
            EXPECT_GT(inkIn(image, label.bounds().translated(margin, margin)), 0) << which;
            EXPECT_EQ(inkIn(image, before.translated(margin, margin)), 0) << which;
        }
        // The legend, dragged into the plot, is drawn there.
        EXPECT_TRUE(w->Legend().Visible);
        if (w->Legend().Visible) {
            const QRect before = w->Legend().bounds();
            dragOn(box, before.center(), QPoint(-150, 40));
            // The legend carries a flag for having been moved by hand; its bounds are compared
            // after the repaint, so the place must hold through a fresh drawing.
            EXPECT_TRUE(w->Legend().Moved);
            box->repaint();
            EXPECT_EQ(w->Legend().bounds(), before.translated(-150, 40));
            const QImage image = picture();
            EXPECT_EQ(inkIn(image, before.translated(margin, margin)), 0);
            EXPECT_GT(inkIn(image, w->Legend().bounds().translated(margin, margin)), 0);
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("BoxplotMain");
    EXPECT_TRUE(shown);
}

// Grouped by Grazing, the labels "Grazed" and "Ungrazed" under their two
// boxes never run together, however wide the window: where they would
// touch side by side, the second stands in a row of its own below, both
// whole, and the picture shows them there.
TEST_F(BoxplotFromMainWindow, GroupLabelsNeverRunTogether) {
    start();
    open("OpenMain", "Environment.qel");
    // A reference into the session's fonts, so setting the size through it further down changes
    // what the window reads at the next UpdatePreferences.
    graphs::TGraphFont& tickFont =
        tavrel::app::Session::current().boxplotFonts()[graphs::BoxplotPainter::TickLabelFont];
    // A copy by value, taken because the fixture restores the options but not the fonts; it is
    // written back before the window is hidden.
    const graphs::TGraphFont savedFont = tickFont;
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::answerBoxplotSetUp(dialog))
            return dialog.result();
        auto* w = dynamic_cast<graphs::TBoxplotGraphForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        w->resize(1200, 700);
        settle();
        if (!w->Model().SetUpDone)
            return int(QDialog::Rejected);
        // Pictures of the window are written only when this variable names a folder. No check
        // depends on them, so an ordinary run leaves it unset.
        if (const QByteArray shots = qgetenv("TAVREL_BOXPLOT_SHOTS"); !shots.isEmpty())
            w->grab().save(QString::fromLocal8Bit(shots) +
                           QStringLiteral("/boxplot-grazing-default-font.png"));
        // A tick-label font of 14 points: side by side the two would touch.
        tickFont.size = 14;
        w->UpdatePreferences();
        // Built from the same font as the labels and after the size has changed, so the widths and
        // heights measured here fit the new layout.
        const QFontMetrics fm(graphs::makeGraphFont(tickFont));
        const auto l = w->ComputeLayout(w->GraphSize());
        EXPECT_TRUE(l.valid);
        EXPECT_EQ(l.groupLabels.size(), 2u);
        if (!l.valid || l.groupLabels.size() != 2)
            return int(QDialog::Rejected);
        // Secures the premise of the test: in one row the labels would come within 6 pixels of
        // each other. If they were 50 and 70 wide, half the sum is 60, and any distance between
        // the centres below 66 would meet it. On a wider plot or with a smaller font, a single row
        // would be right and the check on rows pointless.
        EXPECT_LT(std::abs(l.groupLabels[1].x - l.groupLabels[0].x),
                  (fm.horizontalAdvance(QStringLiteral("Grazed")) +
                   fm.horizontalAdvance(QStringLiteral("Ungrazed"))) /
                          2 +
                      6);
        QStringList texts;
        std::vector<QRect> rects;
        for (const auto& g : l.groupLabels) {
            const QString text = platform::fromFileText(g.text);
            texts << text;
            const int width = fm.horizontalAdvance(text);
            // Rebuilds where each label is drawn: centred on g.x, with its top one line height
            // further down for each row. Row 0 starts at groupLabelTop and row 1 directly below
            // it.
            rects.emplace_back(g.x - width / 2, l.groupLabelTop + g.row * fm.height(), width, fm.height());
        }
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Grazed"), QStringLiteral("Ungrazed")}));
        EXPECT_FALSE(rects[0].intersects(rects[1]));
        EXPECT_NE(l.groupLabels[0].row, l.groupLabels[1].row);
        // Drawn where the layout puts them: ink in both places.
        QImage img(w->GraphSize(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and inkIn counts everything that is not white, so
        // the image is cleared first.
        img.fill(Qt::white);
        {
            QPainter p(&img);
            w->PaintAndDraw(p, img.size(), true);
        }
        for (const QRect& r : rects)
            EXPECT_GT(inkIn(img, r), 0);
        if (const QByteArray shots = qgetenv("TAVREL_BOXPLOT_SHOTS"); !shots.isEmpty())
            w->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/boxplot-grazing.png"));
        tickFont = savedFont;
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("BoxplotMain");
    EXPECT_TRUE(shown);
}

// File > Save Preferences As and File > Save Values > New File to a folder
// that is a file: the message says why the system refused after its usual
// head, and nothing is written.
TEST_F(BoxplotFromMainWindow, PreferencesAndValuesThatCannotBeWrittenSayWhy) {
    start();
    open("OpenMain", "Environment.qel");
    // An ordinary file standing where the path needs a folder. Opening anything beneath it fails
    // whatever rights the user has, whereas a write-protected folder would not stop an
    // administrator.
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    // Save Preferences As, and Save Values > New File.
    const struct {
        const char* command;
        fs::path target;
    } cases[] = {{"SavePreferencesAs", notAFolder / "boxes.op9"},
                 {"SaveValuesNew", notAFolder / "boxes.txt"}};
    // Filled inside the handler and compared after the command has ended. Entries follow the order
    // of cases, so the same index serves both.
    std::vector<std::string> messages;
    bool saved = false;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::answerBoxplotSetUp(dialog))
            return dialog.result();
        auto* w = dynamic_cast<graphs::TBoxplotGraphForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        w->show();
        settle();
        for (const auto& c : cases) {
            fakeUi.fileAnswers.push_back(QString::fromStdString(c.target.string()));
            // Emptied before each command so that the message read afterwards cannot be one left
            // over from the command before.
            fakeUi.messages.clear();
            w->action(QString::fromLatin1(c.command))->trigger();
            messages.push_back(fakeUi.lastMessage().toStdString());
        }
        saved = true;
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("BoxplotMain");
    // This is the test body, which returns void, so ASSERT can be used. It has to stop here if the
    // window never came: messages would be empty and the loop below would index past its end.
    ASSERT_TRUE(saved);
    // The head names the full target path, then a carriage return, then the system's reason with a
    // full stop.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(messages[i], "File access error " + cases[i].target.string() + ":\rNot a directory.")
            << cases[i].command;
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
}

// Save Values > Results File over an unsaved report of its own, Discard at
// the report's question, and RESULT.TXT cannot be written (the disk full
// for it): the Discard counts only for a command that went through, so
// the report stays unsaved, byte for byte, and Exit asks about it (Cancel
// keeps the program open).
TEST_F(BoxplotFromMainWindow, AResultsFileThatCannotBeWrittenLetsNoUnsavedReportGo) {
    start();
    open("OpenMain", "Environment.qel");
    const fs::path report = work() / "RESULT.TXT";
    QStringList asked;
    // Captured by reference, so changing it later alters how the same handler answers the question
    // raised by Exit.
    int answer = 7; // Discard
    std::string before;
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::answerBoxplotSetUp(dialog))
            return dialog.result();
        if (dynamic_cast<TModifiedForm*>(&dialog)) {
            asked << dialog.windowTitle();
            return answer;
        }
        auto* w = dynamic_cast<graphs::TBoxplotGraphForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        w->show();
        settle();
        // The first values make the unsaved report.
        w->action(QStringLiteral("SaveValuesResults"))->trigger();
        settle();
        // Read once the first report is written and before the limit takes hold; it is the
        // reference for both later comparisons.
        before = testsupport::readFileBytes(report);
        {
            // The limit lasts only for this block, so it affects the second save and neither the
            // first one nor the Exit that follows.
            const testsupport::FileSizeLimit full(64);
            EXPECT_TRUE(full.applied());
            fakeUi.messages.clear();
            w->action(QStringLiteral("SaveValuesResults"))->trigger();
            settle();
        }
        shown = true;
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("BoxplotMain");
    ASSERT_TRUE(shown);
    // The report has to be longer than the 64 bytes allowed, or a new one of the same kind might
    // fit and the write would not fail.
    ASSERT_GT(before.size(), 64u);
    // Exactly one question: the first save found no unsaved report to ask about, the second found
    // the one just made.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Results File Not Saved")});
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("File access error ")))
        << fakeUi.lastMessage().toStdString();
    // Compared inside EXPECT_TRUE, so a failure does not print two whole reports.
    EXPECT_TRUE(testsupport::readFileBytes(report) == before);
    const app::TChildParams& result = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    EXPECT_NE(result.window, nullptr);
    EXPECT_TRUE(result.modified) << "the Discard was carried past the failed write";

    // Cleared so that the next comparison sees only what Exit asks.
    asked.clear();
    answer = 2; // Cancel
    trigger("Exit");
    EXPECT_EQ(asked, QStringList{QStringLiteral("Results File Not Saved")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(testsupport::readFileBytes(report) == before);
}

// A column of values far from 1 in size, Graph > Boxplot > Main Matrix, then
// Axes > Define Graph Range with forty intervals and "Label every other
// tick" off: the value axis's texts, read from the drawing, keep 4 pixels
// apart and each reads the value of the tick it stands at. They were
// written on every tick, 10 pixels apart, one over the next.
TEST_F(BoxplotFromMainWindow, TickLabelsOfAnySizeKeepApartAndReadTheirTicks) {
    start();
    // Each pass writes its own file, opens it as the main matrix and goes through the whole plot.
    // The trace adds the scale to any failure message, as the checks themselves do not tell which
    // pass they belong to.
    for (const double scale : {1e-9, 1e-6}) {
        SCOPED_TRACE(scale);
        app::QelMemoryMatrix m(20, 1);
        m.rowEntity = "Plot";
        m.columnEntity = "Variable";
        m.columnNames = {"Tiny"};
        m.columnTypes = {"Q"};
        for (int r = 0; r < 20; ++r) {
            m.rowNames[static_cast<std::size_t>(r)] = "P" + std::to_string(r + 1);
            // 7 and 20 share no factor, so r * 7 % 20 takes each value from 0 to 19 once, in mixed
            // order. The heights run from 0.5 to 0.5 + 0.37 * 19 = 7.53 times the scale and fit
            // into the range from 0 to 8 set in the dialog.
            m.at(r, 0).setNumber(scale * (0.5 + 0.37 * ((r * 7) % 20)));
        }
        QuietProgress progress;
        const fs::path file = userFiles() / (scale < 1e-7 ? "Nano.qel" : "Micro.qel");
        ASSERT_TRUE(app::QelMatrixWriter::write(file, m, progress).ok());
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        form->action(QStringLiteral("OpenMain"))->trigger();
        settle();
        graphs::TBoxplotOptions& o = tavrel::app::Session::current().boxplotOptions();
        o.TickMarks = true;
        o.TickLabels = true;
        o.LabelEveryOtherTick = false;
        bool shown = false, ranged = false;
        graphtest::AxisLabels labels;
        modalAnswer = [&](QDialog& dialog) {
            if (graphtest::answerBoxplotSetUp(dialog))
                return dialog.result();
            if (auto* r = dynamic_cast<graphs::AxisRangeDialog*>(&dialog)) {
                ranged = true;
                auto* grid = ControlOf<QTableWidget>(*r, "RangeStringGrid");
                // Lower end, upper end and interval, written to columns 4 to 6 of the first row. 8
                // divided by 0.2 gives forty intervals, hence the 41 ticks expected from the
                // layout below.
                const double cells[3] = {0, 8 * scale, 0.2 * scale};
                for (int c = 0; c < 3; ++c)
                    grid->item(0, 4 + c)->setText(QString::number(cells[c], 'g', 6));
                r->accept();
                return r->result();
            }
            auto* w = dynamic_cast<graphs::TBoxplotGraphForm*>(&dialog);
            if (!w) {
                dialog.accept();
                return dialog.result();
            }
            shown = true;
            w->show();
            w->resize(640, 480);
            settle();
            if (!w->Model().SetUpDone)
                return int(QDialog::Rejected);
            w->action(QStringLiteral("DefineGraphRange"))->trigger();
            settle();
            EXPECT_TRUE(w->Model().UserRange);
            const QSize size = w->GraphSize();
            // Records the texts drawn, so the labels can be read as strings with their places. It
            // has the size the layout is computed for, which lets the two be matched.
            graphtest::TextRecordingDevice device(size);
            {
                QPainter p(&device);
                w->PaintAndDraw(p, size, false);
            }
            const auto l = w->ComputeLayout(size);
            EXPECT_EQ(l.ticks.size(), 41u);
            std::vector<graphtest::Tick> ticks;
            // Pairs each tick's height in pixels with its value, so a label can be held against
            // the number belonging to the place where it stands.
            for (float t : l.ticks)
                ticks.push_back({static_cast<double>(l.yOf(t)), t});
            // Only texts whose middle lies left of the plot area are taken, which is where the
            // labels of the value axis stand.
            labels = graphtest::readAxis(
                device.texts(), [&](const QRectF& box) { return box.center().x() < l.plot.left(); }, false,
                ticks);
            w->hide();
            return int(QDialog::Rejected);
        };
        trigger("BoxplotMain");
        ASSERT_TRUE(shown);
        EXPECT_TRUE(ranged);
        std::string texts;
        for (const std::string& t : labels.texts)
            texts += t + " ";
        // An axis with no labels would have none touching and none misread, so a minimum of three
        // is required first.
        EXPECT_GE(labels.texts.size(), 3u) << texts;
        EXPECT_EQ(labels.touching, 0) << texts;
        EXPECT_EQ(labels.misread, 0) << texts;
    }
}

// A1 of the dune meadows by Management (vegan's dune.env): group HF holds
// 2.8, 3.7, 4.2, 4.3 and 6.3, and with the factory cutoff of 1.5
// interquartile ranges 6.3 is an outlier. Its upper whisker ends at 4.3,
// the last value inside the fence; it ran up to the circled 6.3.
TEST_F(BoxplotFromMainWindow, AWhiskerEndsShortOfTheOutliersItsBoxMarks) {
    start();
    // Entry by entry this goes with the management array below: the five HF rows are the fifth to
    // the ninth, 6.3, 4.3, 2.8, 4.2 and 3.7. Taking the second and fourth of them in order as
    // quartiles gives 3.7 and 4.3, a range of 0.6 and an upper fence at 4.3 + 0.9 = 5.2, with 6.3
    // beyond it.
    const double a1[20] = {2.8, 3.5, 4.3, 4.2, 6.3,  4.3, 2.8, 4.2, 3.7, 3.3,
                           3.5, 5.8, 6.0, 9.3, 11.5, 5.7, 4.0, 4.6, 3.7, 3.5};
    const char* management[20] = {"SF", "BF", "SF", "SF", "HF", "HF", "HF", "HF", "HF", "BF",
                                  "BF", "SF", "SF", "NM", "NM", "SF", "NM", "NM", "NM", "NM"};
    app::QelMemoryMatrix m(20, 2);
    m.rowEntity = "Plot";
    m.columnEntity = "Variable";
    m.columnNames = {"A1", "Management"};
    m.columnTypes = {"Q", "C"};
    for (int r = 0; r < 20; ++r) {
        m.rowNames[static_cast<std::size_t>(r)] = std::to_string(r + 1);
        m.at(r, 0).setNumber(a1[r]);
        m.at(r, 1).setText(management[r]);
    }
    QuietProgress progress;
    ASSERT_TRUE(app::QelMatrixWriter::write(userFiles() / "DuneEnv.qel", m, progress).ok());
    fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "DuneEnv.qel").string()));
    trigger("OpenMain");
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        if (graphtest::answerBoxplotSetUp(dialog))
            return dialog.result();
        auto* w = dynamic_cast<graphs::TBoxplotGraphForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->show();
        w->resize(900, 700);
        settle();
        const auto& boxes = w->Model().Boxes;
        // Found by name, so the test does not depend on the order of the groups. Its distance from
        // the start of the list serves below as the index into the layout's centres, which run in
        // step with the boxes.
        const auto hf =
            std::find_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.Name == "HF"; });
        EXPECT_NE(hf, boxes.end());
        if (hf == boxes.end())
            return int(QDialog::Rejected);
        EXPECT_EQ(hf->Outliers.size(), 1u);
        if (hf->Outliers.size() != 1)
            return int(QDialog::Rejected);
        // Compared as float, since 6.3 has no exact binary form and may have passed through single
        // precision on the way.
        EXPECT_FLOAT_EQ(static_cast<float>(hf->Outliers[0].Value), 6.3f);
        QImage img(w->GraphSize(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            w->PaintAndDraw(p, img.size(), true);
        }
        const auto l = w->ComputeLayout(img.size());
        EXPECT_TRUE(l.valid);
        if (!l.valid)
            return int(QDialog::Rejected);
        const int x = l.centres[static_cast<std::size_t>(hf - boxes.begin())];
        // The whisker reaches 4.3 and no further: no ink on its line from
        // a little above 4.3 to a little below the outlier's symbol.
        EXPECT_GT(inkIn(img, QRect(x - 1, l.yOf(4.3f) - 1, 3, 3)), 0);
        // Heights on the screen grow downwards, so 6.3 has the smaller y. The strip starts 12
        // pixels below the centre of the outlier, clear of its symbol, and stops 4 pixels above
        // the whisker's end, clear of its cross line.
        const int from = l.yOf(6.3f) + 12, to = l.yOf(4.3f) - 4;
        // An empty or upside-down strip would hold no pixels, and the check for no ink would then
        // pass without having looked at anything.
        EXPECT_LT(from, to);
        EXPECT_EQ(inkIn(img, QRect(x - 1, from, 3, to - from)), 0);
        w->hide();
        return int(QDialog::Rejected);
    };
    trigger("BoxplotMain");
    EXPECT_TRUE(shown);
}
