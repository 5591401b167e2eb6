// Groups | Two-way Cluster Analysis on the example data, then Graph |
// Two-way Cluster Dendrogram and Graph | Ordered Main Matrix, as a user
// would: the window shows the trees of the run and the matrix shaded by
// rank within each column. The ordered matrix codes its rows by a grouping
// column of the second matrix; in both windows the title, the legends and
// free text labels are dragged and land in the saved picture where the
// user left them.
#include "base/DialogControls.h"
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"
#include "../../graphs/common/GraphWindowWalk.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/PictureTypes.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/HeatMapMovables.h"
#include "graphs/dendrogram/HeatMapView.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/dendrogram/TDendrogramTwoWayOptionsForm.h"
#include "PickerSteps.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include "graphs/dendrogram/TDendrogramTwoWayGraphForm.h"
#include "graphs/dendrogram/TOrderedMatrixForm.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/TDescribeForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include "session/core/Session.h"
#include "BuildPaths.h"
#include "FileSizeLimit.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Delivers one mouse event straight to the widget and returns once it is handled. The button
// argument is the one that caused the event, while buttons are those held down after it. The event
// may live on the stack because sendEvent() does not take ownership.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A left-button drag as the user makes it: press, two moves, release.
void drag(QWidget* w, QPoint from, QPoint to) {
    // On a press the causing button already counts as held.
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move has no causing button, only the held one. The first move stops halfway: a drag by (0,
    // 40) passes (0, 20) before it reaches its end.
    mouse(w, QEvent::MouseMove, from + (to - from) / 2, Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // On the release the left button is the cause and is no longer among the held ones.
    mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Pixels of the image inside a rectangle that differ from white.
int inkIn(const QImage& image, QRect r) {
    int n = 0;
    // Clipping keeps pixel() inside the image. A rectangle wholly outside becomes empty, the loops
    // do not run and the count is 0.
    r = r.intersected(image.rect());
    // bottom() and right() of a QRect are the last pixels inside it, hence the inclusive
    // comparisons.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// Pixels of one colour inside a rectangle.
int pixelsOf(const QImage& image, QRect r, QRgb colour) {
    // Only exact matches count, so pixels blended at a smoothed edge are left out. The colour must
    // have full alpha, as QColor::rgb() gives it.
    int n = 0;
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// Edit > Add Text Label, typed and committed with Enter.
graphs::TMyLabel* addTextLabel(QAction* command, graphs::HeatMapMovables& movables, QWidget* surface,
                               const QString& text) {
    command->trigger();
    // Exactly one label is expected, so this helper serves only the first label added to a window.
    // A null return tells the caller that the command added none or more than one.
    if (movables.TextLabels().Labels().size() != 1)
        return nullptr;
    // The command leaves an edit box open on the drawing surface, and the text goes in there and
    // not into the label directly.
    QLineEdit* edit = graphs::LabelDragController::instance().editBox(surface);
    if (!edit || !edit->isVisible())
        return nullptr;
    edit->setText(text);
    // Sent to the edit box itself, so it does not depend on which widget has the keyboard focus.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    // The label set keeps ownership. The pointer is good until the label is deleted there.
    return movables.TextLabels().Labels().front().get();
}

// Common steps of the tests: open the example matrices, run the cluster analysis, then replace
// modalAnswer with a handler that does its checks while the graph window is open.
class TwoWayClusterGraph : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"hierjoin7.so"});
    }

    // The program started with a copy of the example community as the main
    // matrix and, when asked, of the example environment as the second.
    void startWithExamples(bool withEnvironment) {
        // Copies are opened so that the installed examples stay as they are.
        const fs::path community = userFiles() / "Community.qel";
        const fs::path environment = userFiles() / "Environment.qel";
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
        if (withEnvironment)
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
        start();
        form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
        settle();
        if (!withEnvironment)
            return;
        // Opened after the main matrix has settled. Its columns are what the rows can be grouped
        // by.
        form->ReOpenClick(app::SecondSlot, QString::fromStdString(environment.string()));
        settle();
    }
    // Analysis > Two-Way Cluster with every dialog accepted.
    void clusterAcceptingAll() {
        // This handler stays in place after the run. A test must install its own before it opens a
        // graph, or the graph window would simply be accepted.
        modalAnswer = [](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        };
        form->action(QStringLiteral("TwoWayCluster"))->trigger();
        settle();
    }
};

// Runs the analysis, paints the dendrogram into an image and compares the cell shades with the
// matrix values, then opens the ordered matrix, which has to show the matrix in its own row order.
TEST_F(TwoWayClusterGraph, TheDendrogramShowsRowsColumnsAndTheShadedMatrix) {
    startWithExamples(false);
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    QAction* graph = form->action(QStringLiteral("TwoWayDendrogram"));
    ASSERT_NE(graph, nullptr);
    // The command is off until a run has left its graph data. It is tested again after the run.
    EXPECT_FALSE(graph->isEnabled());
    modalAnswer = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    QAction* run = form->action(QStringLiteral("TwoWayCluster"));
    ASSERT_TRUE(run && run->isEnabled());
    run->trigger();
    settle();
    ASSERT_TRUE(fs::exists(work() / "DENDPREP.TWD"));
    ASSERT_TRUE(graph->isEnabled());

    const int rows =
        static_cast<int>(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataRows);
    const int columns =
        static_cast<int>(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataColumns);
    tavrel::app::Session::current().dendrogramOptions().MatrixCoding = 1; // percentiles by columns
    // Counts the columns whose shades were compared, so that a run in which all of them were
    // skipped does not pass.
    int checkedColumns = 0;
    bool loaded = false;
    // The locals are captured by reference. That holds because the command is triggered and
    // finished inside this test body.
    modalAnswer = [&](QDialog& dialog) {
        auto* window = dynamic_cast<graphs::TDendrogramTwoWayGraphForm*>(&dialog);
        if (!window) {
            dialog.accept();
            return dialog.result();
        }
        window->show(); // reads the file, as each showing does
        loaded = window->Loaded();
        // ASSERT macros leave with a plain return and cannot be used in a handler that returns an
        // int. Here the flag is carried out and asserted after the command.
        if (!loaded) {
            dialog.reject();
            return dialog.result();
        }
        // Part 0 is the tree of the rows and part 1 that of the columns.
        EXPECT_EQ(window->Model().parts[0].count(), rows);
        EXPECT_EQ(window->Model().parts[1].count(), columns);
        graphtest::expectEveryCommandBuilt(*window, "two-way dendrogram", false);
        const graphs::TwoWayLayout& l = window->Layout();
        QImage image(l.width, l.height, QImage::Format_RGB32);
        // A new QImage has undefined contents, and cells expected to be white must not depend on
        // them.
        image.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished before pixels are read.
            QPainter p(&image);
            window->PaintAndDraw(p, false, false, QRect(0, 0, l.width, l.height));
        }
        // In every column the largest value is the darkest (shade 55), and
        // a column's smallest value is white.
        const app::MatrixSingles& m = tavrel::app::Session::current().theMatrixSingles();
        for (int q = 0; q < columns; ++q) {
            // p and q are positions in the drawn order, and itemAt() turns them into row and
            // column numbers of the matrix. Values are looked up by number, cells by position.
            const int c = window->Model().parts[1].itemAt(q);
            // Positions of the largest and smallest value found so far. The comparisons are
            // strict, so the first of equal values is kept.
            int top = 0, bottom = 0;
            for (int p = 0; p < rows; ++p) {
                const int r = window->Model().parts[0].itemAt(p);
                const auto topItem = window->Model().parts[0].itemAt(top);
                const auto bottomItem = window->Model().parts[0].itemAt(bottom);
                if (m.value(r, c) > m.value(topItem, c))
                    top = p;
                if (m.value(r, c) < m.value(bottomItem, c))
                    bottom = p;
            }
            // A column with one constant value has no darkest or lightest cell to compare.
            if (m.value(window->Model().parts[0].itemAt(top), c) ==
                m.value(window->Model().parts[0].itemAt(bottom), c))
                continue;
            // Counts the rows that share the column's largest value. With values 7, 7 and 2 the
            // count is 2 and the column is skipped.
            const int count = static_cast<int>(std::count_if(
                window->Model().parts[0].tree.rows().begin(), window->Model().parts[0].tree.rows().end(),
                [&](const graphs::DendrogramItemRecord& rec) {
                    return m.value(rec.ItemIndex, c) == m.value(window->Model().parts[0].itemAt(top), c);
                }));
            if (count != 1)
                continue; // tied maxima share a lower rank
            // CellCentre() takes the column position first, then the row position.
            EXPECT_EQ(image.pixel(window->CellCentre(q, top)), qRgb(55, 55, 55)) << q;
            EXPECT_EQ(image.pixel(window->CellCentre(q, bottom)), qRgb(255, 255, 255)) << q;
            ++checkedColumns;
        }
        // The handler stands in for the modal loop, so it has to hide the window it showed and
        // give the dialog a result.
        window->hide();
        dialog.reject();
        return dialog.result();
    };
    fakeUi.messages.clear();
    graph->trigger();
    settle();
    // Also false when the window did not come up at all, in which case the last message says why.
    ASSERT_TRUE(loaded) << fakeUi.lastMessage().toStdString();
    for (const auto& msg : fakeUi.messages)
        EXPECT_NE(msg.kind, platform::MsgKind::Warning) << msg.text.toStdString();
    EXPECT_GT(checkedColumns, 0);

    // Graph | Ordered Main Matrix without graph files: the matrix's own order.
    QAction* ordered = form->action(QStringLiteral("OrderedMatrix"));
    ASSERT_TRUE(ordered && ordered->isEnabled());
    QString caption;
    int firstRow = -1;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* window = dynamic_cast<graphs::TOrderedMatrixForm*>(&dialog)) {
            window->show();
            caption = window->windowTitle();
            // Stays at -1 when the window did not load, so the final comparison with 0 fails in
            // that case too.
            firstRow = window->Loaded() ? window->RowItemAt(0) : -1;
            graphtest::expectEveryCommandBuilt(*window, "ordered matrix", false);
            window->hide();
        }
        dialog.reject();
        return dialog.result();
    };
    ordered->trigger();
    settle();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Ordered Main Matrix - "))) << caption.toStdString();
    // The first position shows row 0, which a run's reordering would not promise.
    EXPECT_EQ(firstRow, 0);
}

// File > Save Data For Graph As that the system refuses, into a folder that
// is a file and onto a disk that fills (files may grow to 512 bytes):
// "File access error <file>" adds why, and the earlier file stays whole
// with no temporary file beside it.
TEST_F(TwoWayClusterGraph, GraphDataThatCannotBeSavedSaysWhy) {
    startWithExamples(false);
    clusterAcceptingAll();
    // An ordinary file used as a folder in the first case's path, so the target cannot be created
    // there, whatever rights the user has.
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    const fs::path folder = userFiles() / "graphs";
    fs::create_directories(folder);
    const fs::path earlier = folder / "two.twd";
    testsupport::writeFileBytes(earlier, "earlier graph data");
    // The first case fails on its path and needs no limit. The second has a valid path but may
    // write only 512 bytes, which the graph data exceeds, so it fails part-way.
    const struct {
        fs::path file;
        rlim_t sizeLimit; // 0: none
        const char* reason;
    } cases[] = {{notAFolder / "two.twd", 0, "Not a directory."}, {earlier, 512, "File too large."}};
    std::vector<std::string> messages;
    modalAnswer = [&](QDialog& dialog) {
        auto* window = dynamic_cast<graphs::TDendrogramTwoWayGraphForm*>(&dialog);
        if (!window) {
            dialog.accept();
            return dialog.result();
        }
        window->show();
        for (const auto& c : cases) {
            // Queued before the command is triggered, because the save dialog takes its answer
            // from here.
            fakeUi.fileAnswers.push_back(QString::fromStdString(c.file.string()));
            fakeUi.messages.clear();
            {
                // The limit lives only for this block. Left in force, it would also hold for files
                // written later in the test.
                const testsupport::FileSizeLimit limit(c.sizeLimit);
                window->action(QStringLiteral("SaveDataAs"))->trigger();
            }
            messages.push_back(fakeUi.lastMessage().toStdString());
        }
        window->hide();
        dialog.reject();
        return dialog.result();
    };
    form->action(QStringLiteral("TwoWayDendrogram"))->trigger();
    settle();
    // Checked before the loop indexes the messages. It also fails when the graph window was not
    // shown, as the list is then empty.
    ASSERT_EQ(messages.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(messages[i], "File access error " + cases[i].file.string() + ":\r" + cases[i].reason);
    // The refused saves must not have touched either file.
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
    EXPECT_EQ(testsupport::readFileBytes(earlier), "earlier graph data");
    // Counts the entries of the folder: the earlier file alone gives 1, a leftover temporary file
    // would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// With colour coding on, opening the dendrogram must take the groups from the second matrix
// without a visit to the Groups dialog.
TEST_F(TwoWayClusterGraph, RowsAreCodedByAGroupingVariableOfTheSecondMatrix) {
    startWithExamples(true);
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    clusterAcceptingAll();
    // Set after the run and before the window opens, so the coding is wanted when the window
    // loads.
    tavrel::app::Session::current().dendrogramOptions().ColorCode = true;
    bool loaded = false, groupsEnabled = false;
    std::vector<std::string> categories;
    std::size_t coded = 0;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* window = dynamic_cast<graphs::TDendrogramTwoWayGraphForm*>(&dialog)) {
            window->show();
            loaded = window->Loaded();
            // Copied out while the window is open. The checks run after the command, when the
            // window may no longer exist.
            categories = window->RowStyle().categories;
            coded = window->RowStyle().itemColor.size();
            groupsEnabled = window->findChild<QMenu*>(QStringLiteral("Groups"))->menuAction()->isEnabled();
            window->hide();
        }
        dialog.reject();
        return dialog.result();
    };
    form->action(QStringLiteral("TwoWayDendrogram"))->trigger();
    settle();
    ASSERT_TRUE(loaded) << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(groupsEnabled);
    EXPECT_FALSE(categories.empty());
    // One colour for each row of the main matrix.
    EXPECT_EQ(coded, static_cast<std::size_t>(
                         tavrel::app::Session::current().slotTable().record(app::MainSlot).dataRows));
}

// The checks run inside the handler while the window is open. They follow one session of a user:
// legends as first laid out, the group legend dragged, a label added and dragged, then the symbols
// switched off.
TEST_F(TwoWayClusterGraph, TheOrderedMatrixCodesRowsByGroupsAndSavesWhatTheUserMoved) {
    startWithExamples(true);
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    // A reference to the session's own options. The Groups dialog later changes SymbolCode, and
    // the test sees it through this name.
    graphs::TDendrogramOptions& o = tavrel::app::Session::current().dendrogramOptions();
    o.ColorCode = true;
    o.SymbolCode = true;
    o.ShowLegend = true;
    o.RowLabels = true;
    o.ShowMatrixCodingLegend = true;
    o.TransparentLegends = false;
    o.GraphColor = 0;
    const int rows =
        static_cast<int>(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataRows);
    const fs::path png = userFiles() / "ordered.png";
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        // Groups > Select Grouping Variable: colours only, no symbols.
        if (auto* groups = dynamic_cast<graphs::TColorGroupForm*>(&dialog)) {
            EXPECT_GT(ControlOf<QListWidget>(*groups, "ColorCategoryListBox")->count(), 0);
            ControlOf<QCheckBox>(*groups, "ColorCodeCheckBox")->setChecked(true);
            ControlOf<QCheckBox>(*groups, "SymbolCodeCheckBox")->setChecked(false);
            dialog.accept();
            return dialog.result();
        }
        auto* w = dynamic_cast<graphs::TOrderedMatrixForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        // A set size keeps the space for the drawing, and so the scrolling, the same from run to
        // run.
        w->resize(900, 700);
        w->show();
        settle();
        EXPECT_TRUE(w->Loaded());
        if (!w->Loaded())
            return int(QDialog::Rejected);
        // The second matrix names the same sample units: the rows are coded
        // and the Groups menu is open.
        EXPECT_TRUE(w->RowsMatchSecond());
        EXPECT_TRUE(w->findChild<QMenu*>(QStringLiteral("Groups"))->menuAction()->isEnabled());
        const graphs::DendrogramRowStyle& style = w->RowStyle();
        EXPECT_EQ(style.itemColor.size(), static_cast<std::size_t>(rows));
        EXPECT_GE(style.categories.size(), 2u);
        graphs::HeatMapMovables& m = w->Movables();
        // Mouse events go to the viewport, and bounds() of the legends and labels are in its
        // coordinates. The drawing's own coordinates are larger by the scroll offset.
        QWidget* surface = w->View()->viewport();
        // The drags below need this legend, so the handler records a failure and leaves. The
        // explicit form takes the place of an ASSERT, which cannot be used here.
        if (!(m.GroupLegend().Visible)) {
            ADD_FAILURE() << "m.GroupLegend().Visible";
            return int(QDialog::Rejected);
        }
        if (!(m.CodingLegend().Visible)) {
            ADD_FAILURE() << "m.CodingLegend().Visible";
            return int(QDialog::Rejected);
        }
        // Side by side above the grid, the group legend first.
        const QRect group = m.DrawingBox(m.GroupLegend()), coding = m.DrawingBox(m.CodingLegend());
        // right() is the last pixel inside the box, so one more is the first free pixel, followed
        // by a gap of 12. A group legend from 10 to 109 puts the coding legend at 122.
        EXPECT_EQ(coding.left(), group.right() + 1 + 12);
        EXPECT_LT(group.bottom(), w->GridOrigin().y());

        // Saves the picture as the user would and reads it back. The same file is overwritten, so
        // a call shows the state at that moment.
        const auto picture = [&] {
            EXPECT_TRUE(w->Output().SaveTo(QString::fromStdString(png.string()), graphs::PictureType::Png));
            return QImage(QString::fromStdString(png.string()));
        };
        // Each row's symbol stands left of its name, in its group's colour.
        const int L = o.LineSpacing;
        QImage image = picture();
        if ((image.isNull())) {
            ADD_FAILURE() << "image.isNull()";
            return int(QDialog::Rejected);
        }
        // Colours are stored by row number of the matrix, not by drawn position, so the first
        // drawn row is translated first.
        const auto firstItem = static_cast<std::size_t>(w->RowItemAt(0));
        const QRgb firstColour = graphs::toQColor(style.itemColor[firstItem]).rgb();
        // The strip runs from the left edge to the grid and is one line high: the space for the
        // first row's symbol and name.
        EXPECT_GT(pixelsOf(image, QRect(0, w->GridOrigin().y(), w->GridOrigin().x(), L), firstColour), 0);
        // Kept for the comparison at the end, when the space for the symbols has to be gone.
        const int symbolsLeft = w->GridOrigin().x();

        // The group legend dragged down by 40 pixels: its ink moves with it.
        const QRect before = group;
        // The legend is grabbed at its centre, and both points are in viewport coordinates.
        drag(surface, m.GroupLegend().bounds().center(), m.GroupLegend().bounds().center() + QPoint(0, 40));
        EXPECT_TRUE(m.GroupLegend().Moved);
        const QRect after = m.DrawingBox(m.GroupLegend());
        EXPECT_EQ(after.topLeft(), before.topLeft() + QPoint(0, 40));
        image = picture();
        // Only the top 40 pixel rows of the old place must be blank, since a taller legend still
        // covers the rest. One of height 60 at y 10 moves to 50 to 109 and frees 10 to 49.
        EXPECT_EQ(inkIn(image, QRect(before.topLeft(), QSize(before.width(), 40))), 0);
        EXPECT_GT(inkIn(image, after), 0);

        // A free text label typed and dragged into the right part.
        graphs::TMyLabel* label =
            addTextLabel(w->action(QStringLiteral("AddTextLabel")), m, surface, QStringLiteral("WWWWWWWW"));
        EXPECT_NE(label, nullptr);
        if (label) {
            // The point the label's centre is dragged to, in drawing coordinates. With a drawing
            // 800 wide and a label 80 wide it is x 700, so the label spans about 660 to 740 and
            // stays inside.
            const QPoint target(w->DrawingSize().width() - label->Width - 20, w->GridOrigin().y() + 4 * L);
            // The target loses the scroll offset to become a viewport point. The label's bounds
            // are viewport coordinates already.
            drag(surface, label->bounds().center(), target - w->View()->scroll());
            // Back in drawing coordinates, which the saved picture uses. It is taken before the
            // label is deleted, as the pointer must not be used after that.
            const QRect place = label->bounds().translated(w->View()->scroll());
            const int withLabel = inkIn(picture(), place);
            m.TextLabels().Delete(label);
            // The label lies over shaded cells that have ink of their own, so the picture without
            // it is subtracted and only the letters count.
            EXPECT_GT(withLabel - inkIn(picture(), place), 30);
        }

        // Groups > Select Grouping Variable without symbols: the names move
        // back left and stay in their colours.
        w->action(QStringLiteral("SelectGroup"))->trigger();
        // The dialog's choice has reached the session's options.
        EXPECT_FALSE(o.SymbolCode);
        EXPECT_EQ(w->RowStyle().itemColor.size(), static_cast<std::size_t>(rows));
        // The grid's left edge moves left by the space the symbols took.
        EXPECT_LT(w->GridOrigin().x(), symbolsLeft);
        w->hide();
        return int(QDialog::Rejected);
    };
    QAction* ordered = form->action(QStringLiteral("OrderedMatrix"));
    ASSERT_TRUE(ordered && ordered->isEnabled());
    fakeUi.messages.clear();
    ordered->trigger();
    settle();
    // Without this the test would pass if the window did not open, because the checks above sit in
    // its handler.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fakeUi.messages.empty()) << fakeUi.lastMessage().toStdString();
}

// Follows the title, the coding legend and a text label of the two-way window from the place they
// start at to the place they have in the saved picture.
TEST_F(TwoWayClusterGraph, TheTwoWayTitleLegendAndTextLabelsAreSavedWhereTheyWereDragged) {
    startWithExamples(false);
    // The run's description becomes the graph's title.
    modalAnswer = [](QDialog& dialog) {
        // Only the description dialog gets a text. The other dialogs of the run are accepted as
        // they opened.
        if (auto* describe = dynamic_cast<TDescribeForm*>(&dialog))
            ControlOf<QComboBox>(*describe, "DescriptionComboBox")
                ->setEditText(QStringLiteral("Upland plots"));
        dialog.accept();
        return dialog.result();
    };
    form->action(QStringLiteral("TwoWayCluster"))->trigger();
    settle();
    graphs::TDendrogramOptions& o = tavrel::app::Session::current().dendrogramOptions();
    // These options are set after the run and before the window opens, so the first layout already
    // has the title and the legend.
    o.ClusterTitle = true;
    o.ShowMatrixCodingLegend = true;
    o.TransparentLegends = false;
    o.GraphColor = 0;
    const fs::path png = userFiles() / "twoway.png";
    bool shown = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* w = dynamic_cast<graphs::TDendrogramTwoWayGraphForm*>(&dialog);
        if (!w) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        w->resize(900, 700);
        w->show();
        settle();
        EXPECT_TRUE(w->Loaded());
        if (!w->Loaded())
            return int(QDialog::Rejected);
        graphs::HeatMapMovables& m = w->Movables();
        QWidget* surface = w->View()->viewport();
        const auto picture = [&] {
            EXPECT_TRUE(w->Output().SaveTo(QString::fromStdString(png.string()), graphs::PictureType::Png));
            return QImage(QString::fromStdString(png.string()));
        };
        graphs::TMyLabel& title = m.Title();
        EXPECT_TRUE(title.Visible);
        EXPECT_EQ(title.text(), QStringLiteral("Upland plots"));
        EXPECT_EQ(title.Top, 6);
        // A copy of the starting place. The later checks compare against it after the title has
        // moved.
        const QRect titleStart = title.bounds();
        EXPECT_GT(inkIn(picture(), titleStart), 0);
        // The title dragged 30 pixels right and 20 down keeps that place
        // through a new layout; the picture has it there and not where it was.
        drag(surface, title.bounds().center(), title.bounds().center() + QPoint(30, 20));
        EXPECT_EQ(title.bounds(), titleStart.translated(30, 20));
        // Lays the window out again, which would put a title that had not been moved back at its
        // starting place.
        w->DendrogramPaintBoxResize();
        EXPECT_EQ(title.bounds(), titleStart.translated(30, 20));
        QImage image = picture();
        EXPECT_GT(inkIn(image, title.bounds()), 0);
        // The title moved down by 20, so the top 20 pixel rows of its old place must be blank. The
        // rows below may still hold part of it, as it moved only 30 to the right.
        EXPECT_EQ(inkIn(image, QRect(titleStart.topLeft(), QSize(titleStart.width(), 20))), 0);

        // The matrix-coding legend dragged to the right.
        if (!(m.CodingLegend().Visible)) {
            ADD_FAILURE() << "m.CodingLegend().Visible";
            return int(QDialog::Rejected);
        }
        const QRect legendStart = m.DrawingBox(m.CodingLegend());
        // Moved by its own width and 10 more, so old and new place do not overlap: a legend 120
        // wide moves 130 and leaves a gap of 10. That is why the whole old place can be checked
        // for ink.
        drag(surface, m.CodingLegend().bounds().center(),
             m.CodingLegend().bounds().center() + QPoint(legendStart.width() + 10, 0));
        const QRect legendNow = m.DrawingBox(m.CodingLegend());
        EXPECT_EQ(legendNow, legendStart.translated(legendStart.width() + 10, 0));
        image = picture();
        EXPECT_EQ(inkIn(image, legendStart), 0);
        EXPECT_GT(inkIn(image, legendNow), 0);

        // A text label typed, then found in the picture.
        graphs::TMyLabel* label =
            addTextLabel(w->action(QStringLiteral("AddTextLabel")), m, surface, QStringLiteral("WWWWWWWW"));
        EXPECT_NE(label, nullptr);
        if (label) {
            // With a label present, the view's tool tip includes the hint for text labels.
            EXPECT_TRUE(w->View()->toolTip().contains(graphs::TextLabelSet::Hint()));
            // The label was not dragged, so it is looked for where the command put it, shifted by
            // the scroll offset into picture coordinates.
            EXPECT_GT(inkIn(picture(), label->bounds().translated(w->View()->scroll())), 30);
        }
        w->hide();
        return int(QDialog::Rejected);
    };
    form->action(QStringLiteral("TwoWayDendrogram"))->trigger();
    settle();
    EXPECT_TRUE(shown);
}

// Options > Preferences of the two-way window: the Groups box offers the
// second matrix's coding; the Styles page picks weights and the symbol size
// from pop-ups (Enter in a pop-up takes the pick and closes with OK); the
// Fonts page sets all six fonts; Cancel puts everything back.
TEST_F(TwoWayClusterGraph, PreferencesPickWeightsSizeAndFonts) {
    startWithExamples(true);
    clusterAcceptingAll();
    // Copies, not references: the session's own options change while the dialogs run.
    const graphs::TDendrogramOptions before = tavrel::app::Session::current().dendrogramOptions();
    const graphs::FontsOf<graphs::TDendrogramOptions> fontsBefore =
        tavrel::app::Session::current().dendrogramFonts();
    using Form = graphs::TDendrogramTwoWayOptionsForm;
    std::vector<int> results;
    // Holds the steps for the next opening of the preferences. The dialog runner below captures it
    // by reference, so assigning a new script changes what the second opening does.
    std::function<void(Form&)> script;
    bool loaded = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* window = dynamic_cast<graphs::TDendrogramTwoWayGraphForm*>(&dialog);
        if (!window) {
            dialog.reject();
            return dialog.result();
        }
        window->show();
        loaded = window->Loaded();
        // Dialogs opened from inside the graph window come to this runner and not to modalAnswer.
        window->SetRunDialog([&](QDialog& d) {
            // Opened from within the second script. It returns before the result is recorded, so
            // the results hold the two preference dialogs only.
            if (auto* parts = dynamic_cast<graphs::TAllFontsForm*>(&d)) {
                parts->accept();
                return d.result();
            }
            auto* f = dynamic_cast<Form*>(&d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return 0;
            f->show();
            script(*f);
            // Lets events posted by the script's clicks and keys be handled before the result is
            // read.
            QApplication::processEvents();
            results.push_back(d.result());
            return d.result();
        });
        // First: the Groups box, a weight by mouse and the size by Enter.
        script = [](Form& f) {
            EXPECT_TRUE(ControlOf<QGroupBox>(f, "GroupsBox")->isEnabled());
            EXPECT_EQ(ControlOf<QTabWidget>(f, "PreferencesPageControl")->count(), 3);
            EXPECT_EQ(ControlOf<QTabWidget>(f, "PreferencesPageControl")->tabText(2),
                      QStringLiteral("Fonts"));
            // The fourth weight picked here is what WeightMatrixElement must hold at the end.
            testsupport::pick(*ControlOf<graphs::PreferencePickers>(f, "Pickers"), Form::MatrixElementPicker,
                              4);
            ControlOf<QCheckBox>(f, "FontSizeCheckBox")->setChecked(false);
            ControlOf<graphs::PreferencePickers>(f, "Pickers")->entry(Form::SymbolSizePicker).button->click();
            // Asked for after the click, which opens the pop-up with this grid.
            graphs::SymbolPickerGrid* grid = ControlOf<graphs::PreferencePickers>(f, "Pickers")->symbols();
            EXPECT_TRUE(grid->isVisible());
            // With one column the row number alone is the pick: row 12 stands for symbol size 12.
            EXPECT_EQ(grid->columnCount(), 1);
            grid->setCurrentCell(12, 0);
            // The script does not click OK. Enter in the pop-up has to take the pick and close the
            // dialog, which the Accepted result confirms.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(grid, &enter);
        };
        window->action(QStringLiteral("Preferences"))->trigger();
        // Then: All Fonts with a new face, and Cancel after Apply.
        script = [&](Form& f) {
            // The second opening starts from the size the first one stored.
            EXPECT_EQ(ControlOf<graphs::PreferencePickers>(f, "Pickers")->value(Form::SymbolSizePicker), 12);
            // Queued before the click, because the font dialog takes its answer during it.
            fakeUi.fontAnswers.push_back(QFont(QStringLiteral("Courier"), 11));
            ControlOf<QPushButton>(f, "AllFontsButton")->click();
            EXPECT_EQ(ControlOf<graphs::GraphFontsPage>(f, "FontsPage")->font(2).name, "Courier");
            EXPECT_TRUE(ControlOf<graphs::GraphFontsPage>(f, "FontsPage")
                            ->Sample(2)
                            ->text()
                            .startsWith(QStringLiteral("Courier Size: ")));
            ControlOf<QPushButton>(f, "ApplyButton")->click();
            // Index 5 is the last of the six fonts. Apply has written it to the session while the
            // dialog is still open, which gives Cancel something to undo.
            EXPECT_EQ(tavrel::app::Session::current().dendrogramFonts()[5].name, "Courier");
            ControlOf<QPushButton>(f, "CancelButton")->click();
        };
        window->action(QStringLiteral("Preferences"))->trigger();
        window->hide();
        dialog.reject();
        return dialog.result();
    };
    form->action(QStringLiteral("TwoWayDendrogram"))->trigger();
    settle();
    ASSERT_TRUE(loaded) << fakeUi.lastMessage().toStdString();
    // In the order of the openings: the first closed by Enter, the second by Cancel.
    EXPECT_EQ(results, (std::vector<int>{QDialog::Accepted, QDialog::Rejected}));
    // Cancel goes back to the state at the second opening, not to that before both, so the picks
    // of the first dialog must still be there.
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().WeightMatrixElement, 4);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().SymbolSize, 12);
    EXPECT_FALSE(tavrel::app::Session::current().dendrogramOptions().FontSizeControlled);
    // The first dialog left the fonts alone, so undoing the second brings back the fonts from
    // before either of them.
    EXPECT_EQ(tavrel::app::Session::current().dendrogramFonts(), fontsBefore);
    // A weight that neither script picked must be unchanged.
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().WeightBoxes, before.WeightBoxes);
}

} // namespace
