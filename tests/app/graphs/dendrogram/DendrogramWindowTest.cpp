// The dendrogram window on files of its own: reading and its reports, the
// group coding of the rows from the second matrix, flipping from the mouse
// and printing across pages.
#include "base/DialogControls.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/DendrogramView.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "graphs/dendrogram/TDendrogramOptionsForm.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/core/TGraphOptions.h"

#include "FakeUi.h"
#include "PickerSteps.h"
#include "session/core/Session.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace graphs;
namespace fs = std::filesystem;

namespace {

// n items in a chain: item k+1 joins item 1 at level k+1, drawn in order.
std::string chainFile(int n) {
    std::string s = "Dendprep\r\nChain\r\n" + tavrel::dendro::intField(n) + "\r\n";
    for (int k = 1; k <= n; ++k)
        s += "I" + std::to_string(k) + "\r\n";
    // There are n - 1 fusions. Item k joins item 1 at value k - 1, so four items fuse at 1, 2 and
    // 3. The distances and percentages expected of the node hints rest on these values.
    for (int k = 2; k <= n; ++k)
        s += tavrel::dendro::intField(1) + tavrel::dendro::intField(k) +
             tavrel::dendro::libraryValueField(k - 1) + "\r\n";
    // The order section links the items: every entry but the last holds the number of the item
    // that follows, and the last holds its own number negated. For n = 3 this writes 2, 3, -3.
    for (int k = 1; k <= n; ++k)
        s += tavrel::dendro::intField(k < n ? k + 1 : -k) + "\r\n";
    return s;
}

// Gives each test a window whose host callbacks read the fields below. A test sets current,
// secondNames and cells, then lets the window read through ReadDendrogram or show(). With
// secondNames left empty the host reports that no second matrix is open.
class DendrogramWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // The options and fonts live in the session, which outlasts a single fixture, so they go
        // back to their defaults here. Other session settings are not reset: a test that changes
        // those has to restore them itself.
        tavrel::app::Session::current().dendrogramOptions() = recordDefaults<TDendrogramOptions>();
        tavrel::app::Session::current().dendrogramFonts() = fontDefaults<TDendrogramOptions>();
        // The lambdas capture the fixture, not the values, so a test may change the fields at any
        // time and the next call from the window sees the change. SetCurrentFile writes to the
        // same field, which is how the tests notice that the window has dropped a file.
        window.Host().CurrentFile = [this] { return current; };
        window.Host().SetCurrentFile = [this](const QString& p) { current = p; };
        // There is no separate flag for the second matrix: a test opens it by filling secondNames
        // and closes it by clearing them.
        window.Host().SecondOpen = [this] { return !secondNames.empty(); };
        window.Host().SecondRowNames = [this] { return secondNames; };
        // One grouping variable is offered, so its name, Habitat, is what the legend title and the
        // message about too many categories must show.
        window.Host().SecondCategoricalColumns = [] {
            return std::vector<std::pair<std::string, int>>{{"Habitat", 0}};
        };
        // The column index is ignored because the host offers a single categorical column.
        window.Host().SecondColumnCells = [this](int) { return cells; };
        // A fixed small size makes long chains taller than the viewport, which the scrolling and
        // picture tests depend on.
        window.resize(500, 400);
    }
    // Writes the file and makes it the current one, but reads nothing. Calling it again with the
    // same name replaces the contents, so a loop can feed several trees through one path.
    void useFile(const std::string& text, const char* name = "tree.den") {
        const fs::path path = dir.path() / name;
        testsupport::writeFileBytes(path, text);
        current = QString::fromStdString(path.string());
    }

    // Members are built in this order and destroyed in reverse: fake exists before scoped refers
    // to it, and the window is created after both and gone before either of them.
    testsupport::TempDir dir;
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    TDendrogramGraphForm window{tavrel::app::Session::current().graph(),
                                tavrel::app::Session::current().folders(),
                                tavrel::app::Session::current().places().printPreview};
    // Path the window is to read. It becomes empty when the window rejects the contents of a file.
    QString current;
    // Parallel lists: entry i of both describes row i of the second matrix, so they need the same
    // length as the tree has items.
    std::vector<std::string> secondNames, cells;
};

TEST_F(DendrogramWindow, RowsAreCodedByTheSortedCategoriesOfTheSecondMatrix) {
    useFile(chainFile(3));
    secondNames = {"I1", "I2", "I3"};
    cells = {"b", "A", "a"};
    ASSERT_TRUE(window.ReadDendrogram());
    // The order comes from sorting, not from first appearance in the rows (b, A, a), and the two
    // cases of the letter stay separate categories.
    EXPECT_EQ(window.Categories(), (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_TRUE(fake.messages.isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cluster Analysis Dendrogram - tree.den"));
}

// Tries both sides of the limit: 32 different categories are accepted without a message, 33 give
// one message and no coding.
TEST_F(DendrogramWindow, AThirtyThirdCategoryLeavesTheRowsUncoded) {
    for (int rows : {32, 33}) {
        useFile(chainFile(rows));
        // The lists still hold the entries of the previous pass; without clearing them the second
        // pass would have 65 names for 33 items.
        secondNames.clear();
        cells.clear();
        for (int k = 1; k <= rows; ++k) {
            secondNames.push_back("I" + std::to_string(k));
            cells.push_back("c" + std::to_string(k));
        }
        fake.messages.clear();
        // Too many categories do not make the read fail. The tree is loaded either way and just
        // the coding is dropped.
        ASSERT_TRUE(window.ReadDendrogram());
        if (rows == 32) {
            EXPECT_EQ(window.Categories().size(), 32u);
            EXPECT_TRUE(fake.messages.isEmpty());
        } else {
            EXPECT_TRUE(window.Categories().empty());
            ASSERT_EQ(fake.messages.size(), 1);
            EXPECT_EQ(fake.lastMessage(),
                      QStringLiteral(
                          "Maximum displayable categories is 32.\nThe 'Habitat' category exceeds that."));
        }
    }
}

// Names are compared row by row, so one difference is enough to drop the coding of the whole tree,
// including the rows that do match. The read itself still succeeds.
TEST_F(DendrogramWindow, NamesThatDifferFromTheSecondMatrixAreReportedAndNotCoded) {
    useFile(chainFile(3));
    secondNames = {"I1", "X2", "I3"};
    cells = {"b", "A", "a"};
    ASSERT_TRUE(window.ReadDendrogram());
    EXPECT_TRUE(window.Categories().empty());
    ASSERT_EQ(fake.messages.size(), 1);
    EXPECT_EQ(fake.lastMessage(),
              QStringLiteral("Row 6: Main matrix \"I2\" does not match Second matrix \"X2\".\r\r"
                             "Can not color code or symbol code dendrogram."));
}

TEST_F(DendrogramWindow, BadFilesAreReportedAndForgotten) {
    const struct {
        std::string text;
        QString tail;
    } cases[] = {
        {"Dendprep \r\nT\r\n", QStringLiteral(" invalid dendrogram file.")},
        {"dendprep\r\nT\r\n", QStringLiteral(" invalid dendrogram file.")},
        {"", QStringLiteral(" invalid dendrogram file.")},
        // The second fusion line is broken: a fusion was taken, the line is named.
        {"Dendprep\r\nT\r\n           3\r\nA\r\nB\r\nC\r\n           1           2 0.10000E+01\r\nxx\r\n",
         QStringLiteral(" invalid dendrogram file. Error in line 8")},
    };
    for (const auto& c : cases) {
        useFile(c.text);
        // Copied before the read, because a rejected file empties current and the message still
        // has to be compared with the old path.
        const QString path = current;
        fake.messages.clear();
        EXPECT_FALSE(window.ReadDendrogram());
        ASSERT_EQ(fake.messages.size(), 1);
        EXPECT_EQ(fake.lastMessage(), path + c.tail);
        EXPECT_EQ(fake.messages.back().kind, platform::MsgKind::Error);
        // After a rejection the path is forgotten and no tree counts as loaded.
        EXPECT_TRUE(current.isEmpty());
        EXPECT_FALSE(window.Loaded());
    }
    // A file that cannot be opened is treated differently from one with bad contents: it is
    // reported, but the path stays current, so the expected message can be built from current
    // after the read.
    current = QString::fromStdString((dir.path() / "missing.den").string());
    fake.messages.clear();
    EXPECT_FALSE(window.ReadDendrogram());
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Could not access ") + current);
    EXPECT_FALSE(current.isEmpty());
}

TEST_F(DendrogramWindow, TheRightButtonOnANodeFlipsIt) {
    useFile(chainFile(4));
    window.show();
    // Nothing calls ReadDendrogram here: showing the window reads the current file.
    ASSERT_TRUE(window.Loaded());
    QImage image(window.View()->viewport()->size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the test goes on. The paint is asked to store
        // the node positions, since NodeAt is then given the NodeX and NodeY found in the fusion
        // records.
        QPainter p(&image);
        DendrogramPaintRequest r;
        r.storeNodes = true;
        window.PaintAndDraw(p, false, r);
    }
    // The last fusion joins item 4 to {1,2,3}: flipping puts 4 on top.
    const FusionRecord root = window.Tree().fusions().back();
    // Four items give three fusions with indexes 0 to 2, so the last fusion must be found as 2.
    const int k = window.NodeAt(QPoint(root.NodeX, root.NodeY));
    ASSERT_EQ(k, 2);
    EXPECT_TRUE(window.FlipNode(k));
    std::vector<int> items;
    // ItemIndex counts from 0; adding 1 gives the item numbers used in the file. Flipping swaps
    // the two branches of the root but keeps the order 1, 2, 3 inside the larger one.
    for (const auto& r : window.Tree().rows())
        items.push_back(r.ItemIndex + 1);
    EXPECT_EQ(items, (std::vector<int>{4, 1, 2, 3}));
    // The percentage is the share of the largest distance still left: 1 - 3/3 gives 0.0% at the
    // root and 1 - 1/3 gives 66.7% at the first fusion. With four items, node i takes 4 - i groups
    // to 3 - i.
    EXPECT_EQ(window.NodeHint(2),
              QStringLiteral("3.000 Distance\r0.0% Information Remaining\r2 groups to 1 group"));
    EXPECT_EQ(window.NodeHint(0),
              QStringLiteral("1.000 Distance\r66.7% Information Remaining\r4 groups to 3 groups"));
    window.hide();
}

TEST_F(DendrogramWindow, PrintingPagesTwoAndThreeMakesTwoJobs) {
    useFile(chainFile(60));
    window.show();
    ASSERT_TRUE(window.Loaded());
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = QString::fromStdString((dir.path() / "tree.pdf").string());
    printer.setOutputFileName(out);
    // Prints pages 2 to 3 of three and expects the number of jobs back. Each job goes to its own
    // file, with the page number put before the extension, so tree-1.pdf must not appear.
    EXPECT_EQ(window.PrintPages(printer, 3, 2, 3), 2);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString((dir.path() / "tree-1.pdf").string())));
    for (const char* name : {"tree-2.pdf", "tree-3.pdf"})
        EXPECT_GT(QFileInfo(QString::fromStdString((dir.path() / name).string())).size(), 0) << name;
    // A single page goes to the plain name. The name is not set again before this call, so the
    // earlier jobs must not leave one of their numbered names in use.
    EXPECT_EQ(window.PrintPages(printer, 1, 1, 1), 1);
    EXPECT_GT(QFileInfo(out).size(), 0);
    window.hide();
}

// Options > Preferences: OK without a change applies nothing; a change
// taken with OK lays the tree out anew; Cancel after Apply puts back what
// was in force when the dialog opened; the line spacing shows at once.
TEST_F(DendrogramWindow, PreferencesApplyOnOkAndCancelRestores) {
    useFile(chainFile(5));
    window.show();
    ASSERT_TRUE(window.Loaded());
    // Starting position of the tree with both scales shown; hiding a scale later has to move it up
    // from here.
    const int top = window.Layout().treeTop;
    int result = -1;
    std::function<void(TDendrogramOptionsForm&)> script;
    // Replaces the running of dialogs, so no modal loop is entered: the script clicks the buttons
    // and the dialog's own result is handed back. script is captured by reference, which lets each
    // step below assign a new one without installing the handler again.
    window.SetRunDialog([&](QDialog& d) {
        auto* form = dynamic_cast<TDendrogramOptionsForm*>(&d);
        EXPECT_NE(form, nullptr);
        if (form)
            script(*form);
        result = d.result();
        return result;
    });
    QAction* preferences = window.action(QStringLiteral("Preferences"));
    ASSERT_NE(preferences, nullptr);

    // With nothing changed, Apply is disabled and OK ends like Cancel, so the dialog reports
    // Rejected.
    script = [](TDendrogramOptionsForm& f) {
        EXPECT_FALSE(ControlOf<QPushButton>(f, "ApplyButton")->isEnabled());
        ControlOf<QPushButton>(f, "OkButton")->click();
    };
    preferences->trigger();
    EXPECT_EQ(result, QDialog::Rejected);

    script = [](TDendrogramOptionsForm& f) {
        ControlOf<QCheckBox>(f, "DistanceCheckBox")->setChecked(false);
        EXPECT_TRUE(ControlOf<QPushButton>(f, "ApplyButton")->isEnabled());
        ControlOf<QPushButton>(f, "OkButton")->click();
    };
    preferences->trigger();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(tavrel::app::Session::current().dendrogramOptions().DistanceScale);
    // Without the distance scale the space above the tree shrinks, so its top lies higher.
    EXPECT_LT(window.Layout().treeTop, top);
    const int withoutScale = window.Layout().treeTop;

    const int height = window.Layout().height;
    // Mixes an applied change with one that is only previewed: the information scale is stored by
    // Apply, while the spacing acts on the layout as soon as the spin box changes. Cancel has to
    // undo both.
    script = [&](TDendrogramOptionsForm& f) {
        ControlOf<QCheckBox>(f, "InformationCheckBox")->setChecked(false);
        ControlOf<QPushButton>(f, "ApplyButton")->click();
        EXPECT_FALSE(tavrel::app::Session::current().dendrogramOptions().InformationScale);
        ControlOf<QSpinBox>(f, "LineSpacingSpin")->setValue(30);
        // Five rows have four gaps, so going from 12 to 30 adds 4 * 18 = 72 pixels. The bracket
        // takes off the height freed by hiding the information scale.
        EXPECT_EQ(window.Layout().height,
                  height - 4 * 12 + 4 * 30 - (withoutScale - window.Layout().treeTop));
        ControlOf<QPushButton>(f, "CancelButton")->click();
    };
    preferences->trigger();
    EXPECT_EQ(result, QDialog::Rejected);
    // Cancel restores the state from when the dialog opened, not from the last Apply, so the
    // information scale is back and the layout has its earlier measures.
    EXPECT_TRUE(tavrel::app::Session::current().dendrogramOptions().InformationScale);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().LineSpacing, 12);
    EXPECT_EQ(window.Layout().treeTop, withoutScale);
    EXPECT_EQ(window.Layout().height, height);

    // With neither colour nor symbol coding the legend controls are off.
    script = [](TDendrogramOptionsForm& f) {
        ControlOf<QCheckBox>(f, "ColorCodeCheckBox")->setChecked(false);
        ControlOf<QCheckBox>(f, "SymbolCodeCheckBox")->setChecked(false);
        const QWidget* const legendControls[] = {ControlOf<QCheckBox>(f, "ShowLegendCheckBox"),
                                                 ControlOf<QCheckBox>(f, "LegendFrameCheckBox"),
                                                 ControlOf<QCheckBox>(f, "TransparentLegendsCheckBox"),
                                                 ControlOf<QRadioButton>(f, "VerticalRadio"),
                                                 ControlOf<QPushButton>(f, "SymbolsButton"),
                                                 ControlOf<QCheckBox>(f, "GrayScaleCheckBox"),
                                                 ControlOf<QPushButton>(f, "ShadingButton")};
        // The class name is added to the failure text because the loop would otherwise not tell
        // which control was still enabled.
        for (const QWidget* w : legendControls)
            EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        ControlOf<QPushButton>(f, "CancelButton")->click();
    };
    preferences->trigger();
    // The boxes were cleared in the dialog without Apply, so after Cancel the stored option is
    // unchanged.
    EXPECT_TRUE(tavrel::app::Session::current().dendrogramOptions().ColorCode);
    window.hide();
}

// The legend lists the categories of the grouping variable in a framed box
// at the top right of the tree, in the order the user gives them.
TEST_F(DendrogramWindow, TheLegendShowsTheCategoriesInTheChosenOrder) {
    useFile(chainFile(3));
    secondNames = {"I1", "I2", "I3"};
    cells = {"b", "A", "a"};
    window.show();
    ASSERT_TRUE(window.Loaded());
    // A reference to the window's own style, not a copy.
    const DendrogramRowStyle& style = window.RowStyle();
    EXPECT_EQ(style.legendTitle, "Habitat");
    // The entries are indexes into the sorted categories A, a, b, so 0, 1, 2 is the sorted order
    // itself.
    EXPECT_EQ(style.legendOrder, (std::vector<int>{0, 1, 2}));
    const DendrogramLayout& l = window.Layout();
    QImage image(l.width, l.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Asks the painter where the box goes, using the same layout, options, fonts and style as the
    // window, so the pixels checked below are those of the real frame.
    const QRect box =
        DendrogramPainter::legendRect(&image, l, tavrel::app::Session::current().dendrogramOptions(),
                                      tavrel::app::Session::current().dendrogramFonts(), style);
    ASSERT_FALSE(box.isEmpty());
    // QRect::right() is the last column inside the box, one less than left plus width. Adding 1
    // gives the outer edge, which must keep 6 pixels from the right side of the drawing.
    EXPECT_EQ(box.right() + 1, l.width - 6);
    EXPECT_EQ(box.top(), l.treeTop + 6);
    {
        QPainter p(&image);
        window.PaintAndDraw(p, false, DendrogramPaintRequest{});
    }
    // The frame, one pixel wide, in the foreground colour.
    EXPECT_EQ(image.pixel(box.left(), box.center().y()), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(box.right(), box.center().y()), qRgb(0, 0, 0));
    // One pixel further in is white again, which shows that the frame is no thicker than one
    // pixel.
    EXPECT_EQ(image.pixel(box.left() + 1, box.center().y()), qRgb(255, 255, 255));

    window.SetRunDialog([](QDialog& d) {
        auto* form = dynamic_cast<TReorderCategoriesForm*>(&d);
        EXPECT_NE(form, nullptr);
        if (!form)
            return 0;
        EXPECT_EQ(ControlOf<QListWidget>(*form, "SortCategoriesListBox")->count(), 3);
        form->moveEntry(2, 0); // "b" first
        form->accept();
        return d.result();
    });
    window.action(QStringLiteral("ReorderCategories"))->trigger();
    // Index 2 is b, so the legend now reads b, A, a. The categories themselves keep their sorted
    // order.
    EXPECT_EQ(window.RowStyle().legendOrder, (std::vector<int>{2, 0, 1}));
    // A change of preferences keeps the order.
    tavrel::app::Session::current().dendrogramOptions().SymbolCode = true;
    // Changes the tree lines so that OK has something to apply. SymbolCode was set directly in the
    // session, and the new layout made on OK has to take it up while leaving the legend order
    // alone.
    window.SetRunDialog([](QDialog& d) {
        if (auto* f = dynamic_cast<TDendrogramOptionsForm*>(&d)) {
            f->show();
            testsupport::pick(*ControlOf<graphs::PreferencePickers>(*f, "Pickers"),
                              TDendrogramOptionsForm::TreeLinesPicker, 3);
            ControlOf<QPushButton>(*f, "OkButton")->click();
        }
        return d.result();
    });
    window.action(QStringLiteral("Preferences"))->trigger();
    EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().TreeLines, 3);
    EXPECT_EQ(window.RowStyle().legendOrder, (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(window.Layout().symbols);
    window.hide();
}

// Page Defaults changes only the dialog: a font chosen before it stays out
// of the fonts in force until OK or Apply, and Cancel keeps them.
TEST_F(DendrogramWindow, PageDefaultsStoreNothing) {
    useFile(chainFile(4));
    window.show();
    ASSERT_TRUE(window.Loaded());
    // A copy, so later changes in the session cannot alter what the test compares with.
    const FontsOf<TDendrogramOptions> before = tavrel::app::Session::current().dendrogramFonts();
    bool shown = false;
    window.SetRunDialog([&](QDialog& d) {
        if (auto* f = dynamic_cast<TDendrogramOptionsForm*>(&d)) {
            shown = true;
            // The answer must be queued before the click, because the font question is answered
            // during click() itself.
            fake.fontAnswers.push_back(QFont(QStringLiteral("Courier"), 20));
            ControlOf<QPushButton>(*f, "FontButtons[0]")->click();
            ControlOf<QTabWidget>(*f, "PreferencesPageControl")->setCurrentIndex(1);
            ControlOf<QPushButton>(*f, "PageDefaultsButton")->click();
            EXPECT_EQ(tavrel::app::Session::current().dendrogramFonts(), before);
            EXPECT_TRUE(ControlOf<QPushButton>(*f, "ApplyButton")->isEnabled());
            ControlOf<QPushButton>(*f, "CancelButton")->click();
        }
        return d.result();
    });
    window.action(QStringLiteral("Preferences"))->trigger();
    // The checks inside the handler run only if the preferences form was opened; without this the
    // test could pass having checked nothing there.
    EXPECT_TRUE(shown);
    EXPECT_EQ(tavrel::app::Session::current().dendrogramFonts(), before);
    window.hide();
}

// Pictures and Edit > Copy As Bitmap go through the output service with
// the whole drawing, every row included.
TEST_F(DendrogramWindow, PicturesHoldTheWholeTree) {
    useFile(chainFile(80));
    window.show();
    ASSERT_TRUE(window.Loaded());
    const QSize whole(window.Layout().width, window.Layout().height);
    // Makes sure that the tree does not fit the viewport. Otherwise a picture of just the visible
    // part would have the right size as well.
    ASSERT_GT(whole.height(), window.View()->viewport()->height());
    const QString png = QString::fromStdString((dir.path() / "tree.png").string());
    ASSERT_TRUE(window.Output().SaveTo(png, PictureType::Png));
    const QImage saved(png);
    ASSERT_FALSE(saved.isNull()) << fake.lastMessage().toStdString();
    EXPECT_EQ(saved.size(), whole);
    window.action(QStringLiteral("CopyBitmap"))->trigger();
    EXPECT_EQ(fake.clipboardImage.size(), whole);
    window.hide();
}

// Escape during the read of a long tree stops it without a message, and
// the window being shown closes; shown again, the same file reads.
TEST_F(DendrogramWindow, EscapeStopsALongReadWithoutAMessage) {
    useFile(chainFile(400));
    // The key is posted before show(), so it is already waiting when the read looks at pending
    // events. Qt takes ownership of a posted event, hence the new without a delete.
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    window.show();
    EXPECT_FALSE(window.Loaded());
    EXPECT_TRUE(fake.messages.isEmpty());
    EXPECT_FALSE(current.isEmpty()); // a stopped read is no invalid file
    // The window closes once events are processed, not inside show() itself, so visibility is
    // checked after this call.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    // No Escape is waiting this time, and the path was kept, so the same file is read to its end.
    window.show();
    EXPECT_TRUE(window.Loaded());
    EXPECT_EQ(window.Tree().rowCount(), 400);
    window.hide();
}

// One-colour shading with colour coding, when the shades differ from the
// categories: the question comes once per showing; Yes opens the shading
// dialog and stores nothing, No stores as usual.
TEST_F(DendrogramWindow, OneColourShadingAsksOncePerShowingAboutTheShades) {
    // SetUp does not reset these extras, so the test keeps a copy and puts it back on its last
    // line.
    const TGraphOptionExtras extras = tavrel::app::Session::current().graphOptionExtras();
    // Eight shades against five categories is the difference that triggers the question.
    tavrel::app::Session::current().graphOptionExtras().Shades = 8;
    useFile(chainFile(5));
    secondNames = {"I1", "I2", "I3", "I4", "I5"};
    cells = {"a", "b", "c", "d", "e"};
    window.show();
    ASSERT_EQ(window.Categories().size(), 5u);
    int shadingDialogs = 0;
    std::function<void(TDendrogramOptionsForm&)> script;
    // Serves both dialogs: preferences run the current script, and the shading dialog is counted
    // and dismissed. The second one arrives while the script of the first is still running.
    window.SetRunDialog([&](QDialog& d) {
        if (auto* f = dynamic_cast<TDendrogramOptionsForm*>(&d))
            script(*f);
        else if (dynamic_cast<TGrayScaleForm*>(&d)) {
            ++shadingDialogs;
            d.reject();
        }
        return d.result();
    });
    // Counts over the whole message list, which this test does not clear, so the expected numbers
    // add up: 1 during the first showing, 2 after the second. The wording must match the program's
    // text letter for letter.
    const auto asked = [&] {
        int n = 0;
        for (const auto& m : fake.messages)
            n += m.text.startsWith(QStringLiteral("You're data has 5 categories."));
        return n;
    };
    QAction* preferences = window.action(QStringLiteral("Preferences"));
    script = [&](TDendrogramOptionsForm& f) {
        ControlOf<QTabWidget>(f, "PreferencesPageControl")->setCurrentIndex(2);
        ASSERT_TRUE(ControlOf<QCheckBox>(f, "ColorCodeCheckBox")->isChecked());
        ControlOf<QCheckBox>(f, "GrayScaleCheckBox")->setChecked(true);
        fake.buttonAnswers.push_back(platform::Yes);
        ControlOf<QPushButton>(f, "ApplyButton")->click();
        EXPECT_EQ(asked(), 1);
        EXPECT_EQ(shadingDialogs, 1);
        // The script had moved to the tab with index 2; after Yes the dialog is back on the first
        // tab.
        EXPECT_EQ(ControlOf<QTabWidget>(f, "PreferencesPageControl")->currentIndex(), 0);
        EXPECT_FALSE(tavrel::app::Session::current().dendrogramOptions().GrayScale); // nothing stored yet
        ControlOf<QPushButton>(f, "ApplyButton")->click();                           // asked already: stores
        EXPECT_EQ(asked(), 1);
        EXPECT_TRUE(tavrel::app::Session::current().dendrogramOptions().GrayScale);
        ControlOf<QPushButton>(f, "CancelButton")->click();
    };
    preferences->trigger();
    // The second Apply had stored the option, and Cancel took it back.
    EXPECT_FALSE(tavrel::app::Session::current().dendrogramOptions().GrayScale);
    // A second opening of the dialog within the same showing of the window. No answer is queued
    // because no question may come, and OK stores at once.
    script = [&](TDendrogramOptionsForm& f) {
        ControlOf<QCheckBox>(f, "GrayScaleCheckBox")->setChecked(true);
        ControlOf<QPushButton>(f, "OkButton")->click();
    };
    preferences->trigger();
    EXPECT_EQ(asked(), 1);
    EXPECT_TRUE(tavrel::app::Session::current().dendrogramOptions().GrayScale);
    // A new showing asks again; No stores.
    window.hide();
    // Cleared so that ticking the box in the next dialog is a change again; with it already set,
    // OK would have nothing to apply.
    tavrel::app::Session::current().dendrogramOptions().GrayScale = false;
    window.show();
    script = [&](TDendrogramOptionsForm& f) {
        ControlOf<QCheckBox>(f, "GrayScaleCheckBox")->setChecked(true);
        fake.buttonAnswers.push_back(platform::No);
        ControlOf<QPushButton>(f, "OkButton")->click();
    };
    preferences->trigger();
    EXPECT_EQ(asked(), 2);
    // No does not open the shading dialog, so the count stays where the earlier Yes left it.
    EXPECT_EQ(shadingDialogs, 1);
    EXPECT_TRUE(tavrel::app::Session::current().dendrogramOptions().GrayScale);
    window.hide();
    tavrel::app::Session::current().graphOptionExtras() = extras;
}

// The group legend is dragged as a whole; pictures draw it where it was
// left, and a new read puts it back.
TEST_F(DendrogramWindow, TheLegendIsDraggedAndStaysWhereItWasLeft) {
    useFile(chainFile(30));
    secondNames.clear();
    // Odd and even items give two categories, enough for a legend, and thirty rows make the tree
    // taller than the viewport.
    for (int k = 1; k <= 30; ++k) {
        secondNames.push_back("I" + std::to_string(k));
        cells.push_back(k % 2 ? "odd" : "even");
    }
    window.show();
    QCoreApplication::processEvents(); // the scroll bar takes its room
    ASSERT_TRUE(window.Loaded());
    TLegendPlot& legend = window.LegendBox();
    ASSERT_TRUE(legend.Visible);
    // Hovering still marks nodes: the surface follows the pointer.
    EXPECT_TRUE(window.View()->viewport()->hasMouseTracking());
    const QRect before = legend.bounds();
    QWidget* surface = window.View()->viewport();
    // Sends the event straight to the drawing surface and returns after it is handled. For a move
    // the changed button is NoButton while the held buttons still list the left one; for a release
    // it is the other way round.
    const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, QPointF(p), QPointF(surface->mapToGlobal(p)), b, bs, Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    };
    const QPoint from = before.center(), to = from + QPoint(-120, 60);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A stop halfway checks that the steps are not added up wrongly: the box must end at (-120,
    // 60) from its start, not at the sum of both offsets, (-180, 90).
    send(QEvent::MouseMove, from + QPoint(-60, 30), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(legend.bounds(), before.translated(-120, 60));
    ASSERT_TRUE(window.RowStyle().legendMoved);
    // The drawing (and so every picture) puts the box at the new place.
    const DendrogramLayout& l = window.Layout();
    // One pixel is enough, as nothing is drawn on it: it only serves as the paint device that
    // legendRect asks for.
    QImage probe(1, 1, QImage::Format_RGB32);
    const QRect drawn =
        DendrogramPainter::legendRect(&probe, l, tavrel::app::Session::current().dendrogramOptions(),
                                      tavrel::app::Session::current().dendrogramFonts(), window.RowStyle());
    // The legend's bounds are in viewport coordinates and the drawn box in those of the whole
    // drawing, so the scroll position is added to the vertical part.
    EXPECT_EQ(drawn.topLeft(), before.topLeft() + QPoint(-120, 60 + window.View()->scrollY()));
    const QImage picture = window.Output().RenderImage(100, false);
    EXPECT_EQ(picture.pixel(drawn.left(), drawn.center().y()), qRgb(0, 0, 0)); // the frame
    EXPECT_TRUE(fake.messages.isEmpty());
    // A double click on the legend opens its symbols and colours.
    int orderDialogs = 0;
    window.SetRunDialog([&](QDialog& d) {
        orderDialogs += dynamic_cast<TLegendSymbolOrderForm*>(&d) != nullptr;
        d.reject();
        return d.result();
    });
    // The release after the double click completes the mouse sequence, so no button is left held
    // when the next read starts.
    send(QEvent::MouseButtonDblClick, legend.bounds().center(), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, legend.bounds().center(), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(orderDialogs, 1);
    ASSERT_TRUE(window.ReadDendrogram());
    EXPECT_FALSE(window.RowStyle().legendMoved);
    // Reading again clears the moved mark, and the box returns to the place it had before the
    // drag.
    EXPECT_EQ(window.LegendBox().bounds(), before);
    window.hide();
}

// "All Fonts" asks which parts to set (font and style ticked, size not,
// at every opening) and sets them in all six fonts; OK stores them.
TEST_F(DendrogramWindow, AllFontsSetsTheTickedPartsInEveryFont) {
    useFile(chainFile(4));
    window.show();
    ASSERT_TRUE(window.Loaded());
    const FontsOf<TDendrogramOptions> before = tavrel::app::Session::current().dendrogramFonts();
    int asked = 0;
    bool tickSize = false;
    // Entered twice for each opening: clicking "All Fonts" brings up the form with the parts while
    // the branch for the preferences form is still running. tickSize is captured by reference so
    // the second pass can tick the size.
    window.SetRunDialog([&](QDialog& d) {
        if (auto* parts = dynamic_cast<TAllFontsForm*>(&d)) {
            ++asked;
            EXPECT_TRUE(ControlOf<QCheckBox>(*parts, "FontCheckBox")->isChecked());
            EXPECT_FALSE(ControlOf<QCheckBox>(*parts, "SizeCheckBox")->isChecked());
            EXPECT_TRUE(ControlOf<QCheckBox>(*parts, "StyleCheckBox")->isChecked());
            ControlOf<QCheckBox>(*parts, "SizeCheckBox")->setChecked(tickSize);
            parts->accept();
        } else if (auto* f = dynamic_cast<TDendrogramOptionsForm*>(&d)) {
            QFont courier(QStringLiteral("Courier"), 20);
            courier.setItalic(true);
            fake.fontAnswers.push_back(courier);
            ControlOf<QPushButton>(*f, "FontButtons[6]")->click(); // "All Fonts"
            ControlOf<QPushButton>(*f, "OkButton")->click();
        }
        return d.result();
    });
    QAction* preferences = window.action(QStringLiteral("Preferences"));
    preferences->trigger();
    // The first pass leaves size unticked, so name and style come from the chosen font while each
    // font keeps the size it had.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(tavrel::app::Session::current().dendrogramFonts()[i].name, "Courier") << i;
        EXPECT_EQ(tavrel::app::Session::current().dendrogramFonts()[i].size, before[i].size) << i;
        EXPECT_EQ(tavrel::app::Session::current().dendrogramFonts()[i].style, 2) << i; // italic
    }
    tickSize = true;
    // With size ticked as well, the 20 of the chosen font now reaches every entry.
    preferences->trigger();
    EXPECT_EQ(asked, 2);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(tavrel::app::Session::current().dendrogramFonts()[i].size, 20) << i;
    window.hide();
}

// A text label's Font and Color commands change it in pictures too; a
// black-and-white picture draws it in the foreground colour; scrolling the
// tree carries the label along with the drawing.
TEST_F(DendrogramWindow, TextLabelFontAndColourReachThePicture) {
    useFile(chainFile(80));
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.Loaded());
    window.action(QStringLiteral("AddTextLabel"))->trigger();
    ASSERT_EQ(window.TextLabels().Labels().size(), 1u);
    // A plain pointer to a label that the set owns; it is good only while the label stays in the
    // set.
    TMyLabel* label = window.TextLabels().Labels().front().get();
    // Adding a label opens an edit box on the viewport at once. The text goes in there, and Return
    // hands it over to the label.
    QLineEdit* edit = LabelDragController::instance().editBox(window.View()->viewport());
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("MMMMMM"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(label->text(), QStringLiteral("MMMMMM"));
    // A fixed place in viewport coordinates, so the position after scrolling can be worked out
    // exactly.
    label->Left = 200;
    label->Top = 150;
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(30);
    big.setBold(true);
    fake.fontAnswers.push_back(big);
    window.TextLabels().ChooseFont(label);
    EXPECT_EQ(label->Font.pixelSize(), 30);
    // The label has to grow with its font, otherwise its bounds would not cover the text whose
    // pixels are counted below.
    EXPECT_GE(label->Height, 30);
    fake.colorAnswers.push_back(QColor(255, 0, 0));
    window.TextLabels().ChooseColor(label);
    EXPECT_EQ(label->FontColor, QColor(255, 0, 0));
    // Counts exact matches of one colour. The bounds test comes first in the condition, so pixel()
    // is not called for points outside the image when the label reaches past its edge.
    const auto count = [](const QImage& image, QRect r, QRgb colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.rect().contains(x, y) && image.pixel(x, y) == colour;
        return n;
    };
    const int scroll = window.View()->scrollY();
    // Pictures use the coordinates of the whole drawing, so the viewport position is shifted by
    // the scroll offset.
    const QRect inDrawing = label->bounds().translated(0, scroll);
    const QImage colour = window.Output().RenderImage(100, false);
    // Smoothed glyph edges may have blended colours that do not match, so the test asks for a
    // modest number of pure pixels instead of an exact count.
    EXPECT_GT(count(colour, inDrawing, qRgb(255, 0, 0)), 50);
    const QImage bw = window.Output().RenderImage(100, true);
    EXPECT_EQ(count(bw, inDrawing, qRgb(255, 0, 0)), 0);
    EXPECT_GT(count(bw, inDrawing, qRgb(0, 0, 0)), 50);
    // Scrolled 40 pixels down, the label moves up with the drawing and
    // stays at the same place in pictures.
    window.View()->setScrollY(scroll + 40);
    // Confirms that the full 40 pixels were scrolled and not cut off at the end of the range, as
    // the next two checks rely on that distance.
    ASSERT_EQ(window.View()->scrollY(), scroll + 40);
    EXPECT_EQ(label->Top, 150 - 40);
    EXPECT_EQ(label->bounds().translated(0, window.View()->scrollY()), inDrawing);
    window.hide();
}

} // namespace
