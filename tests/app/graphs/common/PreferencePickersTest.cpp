// The pickers of the preferences dialogs on a dialog of their own: values
// kept inside the grids, the page each grid opens on, what leaving,
// Escape and a press elsewhere do, the samples; the Fonts page; and the
// group coding that Cancel puts back.
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/SymbolPickerGrid.h"
#include "graphs/common/WeightPickerList.h"
#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/GraphState.h"
#include "session/core/Session.h"

#include "FakeUi.h"
#include "PickerSteps.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace graphs;
using Kind = PreferencePickers::Kind;

namespace {

// Puts one picker of each kind on a dialog and counts the calls of their change handler. Members
// are destroyed in reverse order, so the dialog goes before the colour tables and the fake user
// interface declared above it. The layout belongs to the dialog and is not deleted here.
class PreferencePickersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dialog.resize(900, 700);
        layout = new QGridLayout(&dialog);
        pickers = new PreferencePickers(tables, &dialog);
        // add() returns the number by which value(), setValue(), open() and entry() find this
        // picker later.
        weight = pickers->add(Kind::Weight, QStringLiteral("Frame"), layout, 0);
        symbol = pickers->add(Kind::Symbol, QStringLiteral("Symbol"), layout, 1);
        size = pickers->add(Kind::Size, QStringLiteral("Size"), layout, 2);
        colour = pickers->add(Kind::Color, QStringLiteral("Color"), layout, 3);
        pickers->changed = [this] { ++changes; };
        dialog.show();
    }
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    const ColorTables tables = ColorTables::factory();
    QDialog dialog;
    QGridLayout* layout = nullptr;
    PreferencePickers* pickers = nullptr;
    int weight = 0, symbol = 0, size = 0, colour = 0, changes = 0;
};

TEST_F(PreferencePickersTest, ValuesAreKeptInsideTheirGrids) {
    struct Case {
        Kind kind;
        int given, kept;
    };
    // Weights run from 1 to 9, colours from 0 to 31 and sizes from 0 to 17. A symbol code is the
    // shape × 32 plus the size. A size part above 17 becomes 0 and not 17, so 1023 = 31 × 32 + 31
    // ends as 31 × 32, and 18 ends as 0.
    const Case cases[] = {
        {Kind::Weight, 0, 1},          {Kind::Weight, 12, 9}, {Kind::Color, -1, 0},
        {Kind::Color, 40, 31},         {Kind::Size, 18, 17},  {Kind::Symbol, 31 * 32 + 17, 31 * 32 + 17},
        {Kind::Symbol, 1023, 31 * 32}, {Kind::Symbol, 18, 0}, {Kind::Symbol, 2000, 31 * 32},
        {Kind::Symbol, -5, 0},
    };
    for (const Case& c : cases) {
        const int index = c.kind == Kind::Weight  ? weight
                          : c.kind == Kind::Color ? colour
                          : c.kind == Kind::Size  ? size
                                                  : symbol;
        pickers->setValue(index, c.given);
        EXPECT_EQ(pickers->value(index), c.kept) << c.given;
    }
    EXPECT_EQ(changes, 0); // setting a value is not a user's change
}

TEST_F(PreferencePickersTest, TheSymbolGridOpensOnThePageOfTheCurrentSymbol) {
    struct Case {
        int code, firstColumn, firstRow;
    };
    // Columns are shapes and rows are sizes. The first column shown is a multiple of 8, so shape
    // 20 opens at 16 and shape 31 at 24. Sizes 13 and 17 both open at row 12.
    for (const Case& c : {Case{3, 0, 0}, Case{20 * 32 + 13, 16, 12}, Case{31 * 32 + 17, 24, 12}}) {
        pickers->setValue(symbol, c.code);
        pickers->open(symbol);
        SymbolPickerGrid* grid = pickers->symbols();
        ASSERT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->currentValue(), c.code);
        EXPECT_EQ(grid->horizontalScrollBar()->value(), c.firstColumn) << c.code;
        EXPECT_EQ(grid->verticalScrollBar()->value(), c.firstRow) << c.code;
        // The grid stays inside the dialog, which clips it.
        EXPECT_TRUE(dialog.rect().contains(grid->geometry())) << c.code;
        pickers->hide();
    }
}

TEST_F(PreferencePickersTest, LeavingTakesThePickEscapeDoesNot) {
    // A press elsewhere on the dialog ends the list as leaving it does.
    pickers->open(weight);
    // Rows count from 0 but weights from 1, so row 4 is weight 5. Moving the current row is only a
    // pick; the value is taken when the list closes.
    pickers->weights()->setCurrentRow(4);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), dialog.mapToGlobal(QPointF(1, 1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    EXPECT_FALSE(pickers->weights()->isVisible());
    EXPECT_EQ(pickers->value(weight), 5);
    EXPECT_EQ(changes, 1);

    // Escape closes the grid without a change and stays with the grid.
    pickers->open(colour);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Both the press and the release go to the grid. Escape would normally close a QDialog, so the
    // check that the dialog is still visible shows that the key did not get through to it.
    QApplication::sendEvent(pickers->colours(), &escape);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(pickers->colours(), &up);
    EXPECT_FALSE(pickers->colours()->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(pickers->value(colour), 0);

    // Taking the value already there is no change.
    testsupport::pick(*pickers, weight, 5);
    EXPECT_EQ(changes, 1);
    // Opening another pop-up ends the one that shows, taking its pick.
    pickers->open(weight);
    pickers->weights()->setCurrentRow(7);
    // Row 7 was picked but not confirmed. Opening the symbol grid closes the weight list first,
    // which stores weight 7 + 1 = 8.
    pickers->open(symbol);
    EXPECT_FALSE(pickers->weights()->isVisible());
    EXPECT_EQ(pickers->value(weight), 8);
}

TEST_F(PreferencePickersTest, SizeRowsShowOneShapeAndSamplesFollowTheGround) {
    // The size picker asks this function which shape to show. Its grid then has one column and 18
    // rows, one for each size from 0 to 17, so the row number is the value itself.
    pickers->entry(size).shape = [] { return 7; };
    pickers->setValue(size, 6);
    pickers->open(size);
    EXPECT_EQ(pickers->symbols()->columnCount(), 1);
    EXPECT_EQ(pickers->symbols()->rowCount(), 18);
    EXPECT_EQ(pickers->symbols()->currentRow(), 6);
    testsupport::pick(*pickers, size, 11);
    EXPECT_EQ(pickers->value(size), 11);

    // The colour sample shows the colour on the chosen ground, or its shade
    // with one-colour shading.
    const auto sample = [&] { return pickers->entry(colour).sample->pixmap().toImage().pixelColor(2, 2); };
    int ground = 0;
    bool shades = false;
    // Both functions read the local variables by reference, so a new value reaches the samples
    // only with the next redraw().
    pickers->background = [&] { return ground; };
    pickers->oneColour = [&] { return shades; };
    // Colour 30 is one of the two that depend on the background: 0x800000 on ground 0 and 0x111111
    // on ground 3. The loop would prove nothing with a colour that is the same on both.
    pickers->setValue(colour, 30);
    for (int g : {0, 3}) {
        ground = g;
        pickers->redraw();
        EXPECT_EQ(sample(), toQColor(colorOfIndex(tables, 30, g))) << g;
    }
    shades = true;
    pickers->redraw();
    // The shade is compared with the session's tables, not with those handed to the pickers in
    // SetUp.
    EXPECT_EQ(sample(), toQColor(tavrel::app::Session::current().colorTables().shade[30]));
    // A symbol sample is framed in the ground's foreground colour.
    pickers->redraw();
    const QImage symbolSample = pickers->entry(symbol).sample->pixmap().toImage();
    // The ground is still 3 from the last turn of the loop. Pixel (0, 0) lies on the frame, while
    // (2, 2) lies inside it and shows the background.
    EXPECT_EQ(symbolSample.pixelColor(0, 0), toQColor(foregroundColor(tables, 3)));
    EXPECT_EQ(symbolSample.pixelColor(2, 2), toQColor(backgroundColor(tables, 3, false)));
}

TEST(GraphFontsPage, FontsChangeOneAtATimeOrAllTogether) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    GraphFontsPage page({QStringLiteral("Graph Title"), QStringLiteral("Text Labels")});
    page.setFonts(std::array<TGraphFont, 2>{TGraphFont{"Arial", 18, 0}, TGraphFont{"Arial", 16, 0}});
    int changes = 0;
    page.changed = [&] { ++changes; };
    EXPECT_EQ(page.Sample(1)->text(), QStringLiteral("Arial Size: 16"));
    // A cancelled font dialog changes nothing.
    page.FontButton(1)->click();
    EXPECT_EQ(changes, 0);
    QFont courier(QStringLiteral("Courier"), 9);
    courier.setItalic(true);
    fake.fontAnswers.push_back(courier);
    page.FontButton(1)->click();
    // The third field is the style, in which 1 is bold and 2 is italic.
    EXPECT_EQ(page.font(1), (TGraphFont{"Courier", 9, 2}));
    EXPECT_EQ(page.font(0).name, "Arial");
    // All Fonts: font and style ticked, size not.
    page.runDialog = [](QDialog& d) {
        d.accept();
        return d.result();
    };
    QFont times(QStringLiteral("Times"), 30);
    times.setBold(true);
    fake.fontAnswers.push_back(times);
    page.AllFontsButton()->click();
    const auto fonts = page.fonts<2>();
    // The 30 points of the answer are ignored and each font keeps its own size, 18 and 9. The
    // style is replaced and not added to, so the italic of the second font is gone. Both fonts
    // together count as one change.
    EXPECT_EQ(fonts[0], (TGraphFont{"Times", 18, 1}));
    EXPECT_EQ(fonts[1], (TGraphFont{"Times", 9, 1}));
    EXPECT_EQ(changes, 2);
}

TEST(GroupCodingBackup, RestoresTheOrdersAndShadingOnly) {
    // These are copies, not references, so they keep the session's values while the edits below
    // change the originals.
    const TGraphOptions options = tavrel::app::Session::current().graphOptions();
    const ColorTables tables = tavrel::app::Session::current().colorTables();
    const TGraphOptionExtras extras = tavrel::app::Session::current().graphOptionExtras();
    // The backup has to be made before the edits, as Restore() brings back what it held at this
    // point.
    const GroupCodingBackup backup(tavrel::app::Session::current().graph());
    tavrel::app::Session::current().graphOptions().LegendSymbolOrder[0] = 5;
    tavrel::app::Session::current().graphOptions().LegendColorOrder[1] = 6;
    tavrel::app::Session::current().graphOptions().LegendOneColorOrder[2] = 7;
    tavrel::app::Session::current().colorTables().shade[3] = 0x123456;
    // The new values are derived from the old ones, so they differ whatever the session held
    // before.
    tavrel::app::Session::current().graphOptionExtras().Shades = extras.Shades + 3;
    tavrel::app::Session::current().graphOptionExtras().ShadesForLines = !extras.ShadesForLines;
    tavrel::app::Session::current().graphOptionExtras().VectorScale =
        extras.VectorScale + 1; // not the group dialogs'
    backup.Restore();
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendSymbolOrder, options.LegendSymbolOrder);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendColorOrder, options.LegendColorOrder);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendOneColorOrder,
              options.LegendOneColorOrder);
    EXPECT_EQ(tavrel::app::Session::current().colorTables().shade, tables.shade);
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().Shades, extras.Shades);
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().ShadesForLines, extras.ShadesForLines);
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().VectorScale, extras.VectorScale + 1);
    // Restore() leaves VectorScale as edited, so the test puts the extras back itself; the session
    // is shared and would pass the change on to later tests.
    tavrel::app::Session::current().graphOptionExtras() = extras;
}

} // namespace
