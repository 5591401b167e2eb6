/*
 * Opens the order, shading, hiding and grouping dialogs without a modal loop, works their pickers
 * and lists, and checks what reaches the graph state. The pattern under test is that a dialog
 * edits a working copy, writes it back on accept() and drops it on reject(). Most tests use the
 * session's graph state, which the fixture returns to its defaults before and after each test; the
 * last one passes a separate state to show that the dialogs write to the one they are given.
 */
#include "graphs/common/OrderPickerGrid.h"
#include "base/DialogControls.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TColorOrderForm.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "session/core/Session.h"

#include "FakeUi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>

using namespace graphs;

namespace {

class OrderDialogs : public ::testing::Test {
  protected:
    // Returns the live session state, not a copy, so what a dialog writes through it is seen by
    // later checks on the session.
    static GraphState& graph() { return tavrel::app::Session::current().graph(); }
    void SetUp() override { reset(); }
    void TearDown() override {
        // The list holds raw pointers to labels local to a test, which are already destroyed when
        // TearDown runs. Left in place, they would be followed by the next dialog that reads its
        // identifiers.
        ColorCodeLabels().clear();
        reset();
    }
    static void reset() {
        tavrel::app::Session::current().graphOptions() = GraphOptionDefaults();
        tavrel::app::Session::current().graphOptionExtras() = GraphOptionExtraDefaults();
        tavrel::app::Session::current().coding() = GroupCodingState{};
        tavrel::app::Session::current().colorTables() = ColorTables::factory();
        tavrel::app::Session::current().graphDrawState() = GraphDrawState{};
    }
    // Sends press and release together to the given widget, so a handler on either one gets to run
    // before the helper returns.
    static void key(QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
    }
    // Picks `cell` for `position` in the symbol picker, or drops it (Escape).
    static void pickSymbol(TOrderFormBase& form, int position, int cell, bool escape = false) {
        // Opening comes first, because it tells the form which position the chosen cell belongs
        // to. Return then takes the current cell, while Escape leaves the position's tag as it
        // was.
        form.openSymbolPicker(position);
        form.symbolPicker()->setCurrentCell(cell);
        key(form.symbolPicker(), escape ? Qt::Key_Escape : Qt::Key_Return);
    }
    static void pickColor(TOrderFormBase& form, int position, int cell) {
        form.openColorPicker(position);
        form.colorPicker()->setCurrentCell(cell);
        key(form.colorPicker(), Qt::Key_Return);
    }

    // Takes effect just in the tests that install it with ScopedUi; there it collects messages
    // instead of showing them.
    testsupport::FakeUi fake;
};

} // namespace

TEST_F(OrderDialogs, SymbolOrderOkCopiesThePicksAndAnEscapedPickChangesNothing) {
    TLegendSymbolOrderForm form(graph());
    // show() returns at once, where exec() would wait for a user. It also raises orderDialogOpen,
    // which stays up until the dialog is accepted or rejected.
    form.show();
    EXPECT_TRUE(tavrel::app::Session::current().graphDrawState().orderDialogOpen);
    pickSymbol(form, 3, 10);
    pickSymbol(form, 4, 11, true);
    pickSymbol(form, 5, 12);
    pickColor(form, 0, 7);
    EXPECT_EQ(form.symbolTag(3), 10);
    // The default order maps a position to itself, so the escaped pick of cell 11 leaves position
    // 4 at 4.
    EXPECT_EQ(form.symbolTag(4), 4);
    EXPECT_EQ(form.symbolTag(5), 12);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendSymbolOrder[3],
              3); // nothing stored before OK
    form.accept();
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendSymbolOrder[3], 10);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendSymbolOrder[4], 4);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendSymbolOrder[5], 12);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendColorOrder[0], 7);
    EXPECT_FALSE(tavrel::app::Session::current().graphDrawState().orderDialogOpen);
}

TEST_F(OrderDialogs, CancelChangesNoArrayNorIdentifier) {
    TMyLabel a, b;
    a.setText(QStringLiteral("dry"));
    b.setText(QStringLiteral("wet"));
    ColorCodeLabels() = {&a, &b};
    // A full copy taken before the dialog opens, so the later comparison covers the whole set of
    // options and not just the two positions picked.
    const TGraphOptions before = tavrel::app::Session::current().graphOptions();
    TLegendSymbolOrderForm form(graph());
    form.show();
    pickSymbol(form, 0, 20);
    pickColor(form, 1, 21);
    form.setIdentifier(0, QStringLiteral("arid"));
    // Resetting the colours must stay in the working copy like a pick does, or Cancel could not
    // undo it.
    form.defaultColors();
    form.reject();
    EXPECT_EQ(tavrel::app::Session::current().graphOptions(), before);
    EXPECT_EQ(a.text(), QStringLiteral("dry"));
    EXPECT_FALSE(tavrel::app::Session::current().graphDrawState().orderDialogOpen);
}

TEST_F(OrderDialogs, IdentifiersComeFromTheLegendAndGoBackOnOk) {
    // Held through unique_ptr so that the labels stay at the same address while the vector grows;
    // ColorCodeLabels() keeps plain pointers to them.
    std::vector<std::unique_ptr<TMyLabel>> labels;
    for (const char* t : {"alpine", "bog", "coast", "dune", "esker"}) {
        labels.push_back(std::make_unique<TMyLabel>());
        labels.back()->setText(QString::fromLatin1(t));
        ColorCodeLabels().push_back(labels.back().get());
    }
    TLegendSymbolOrderForm form(graph());
    form.show();
    EXPECT_EQ(form.identifier(0), QStringLiteral("alpine"));
    EXPECT_EQ(form.identifier(4), QStringLiteral("esker"));
    // Five labels fill the first five of the 32 positions, and the rest must stay empty rather
    // than repeat or invent names.
    for (int i = 5; i < 32; ++i)
        EXPECT_TRUE(form.identifier(i).isEmpty()) << i;
    form.setIdentifier(1, QStringLiteral("fen"));
    form.accept();
    EXPECT_EQ(labels[1]->text(), QStringLiteral("fen"));
    EXPECT_EQ(labels[0]->text(), QStringLiteral("alpine"));
}

TEST_F(OrderDialogs, ColourDialogInShadeAndHillTopModeEditsTheShadeOrder) {
    TColorOrderForm form(graph());
    // Shade mode together with an empty hill-top list: the pick must land in LegendOneColorOrder,
    // while the other two arrays keep their default of 2 at position 2.
    form.setColoring(0, true);
    form.setHillTops({});
    form.show();
    pickColor(form, 2, 9);
    form.accept();
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendOneColorOrder[2], 9);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendHillTopsOrder[2], 2);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendColorOrder[2], 2);

    TColorOrderForm hills(graph());
    TMyLabel h0, h1;
    // With names given, the same dialog edits LegendHillTopsOrder instead. Names and labels are
    // matched by position.
    hills.setHillTops({QStringLiteral("Carex"), QStringLiteral("Salix")}, {&h0, &h1});
    hills.show();
    EXPECT_EQ(hills.identifier(1), QStringLiteral("Salix"));
    EXPECT_TRUE(hills.identifier(2).isEmpty());
    pickColor(hills, 1, 30);
    hills.accept();
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendHillTopsOrder[1], 30);
    // The test never gave h1 a text, so the name must have been passed on to the label by the
    // dialog.
    EXPECT_EQ(h1.text(), QStringLiteral("Salix"));
}

TEST_F(OrderDialogs, PickersShowTheBackgroundPairOnBlack) {
    TLegendSymbolOrderForm form(graph());
    // Set before show(), so the pickers are checked in the state in which they first appear.
    form.setColoring(2, false);
    form.show();
    OrderPickerGrid* colours = form.colorPicker();
    EXPECT_EQ(colours->cellColor(30), 0x800000u);
    EXPECT_EQ(colours->cellColor(31), 0xFFFFFFu);
    EXPECT_FALSE(form.symbolPicker()->whiteGround);
    EXPECT_EQ(form.symbolPicker()->ground, 0x000000u);
    // Closes the dialog the regular way, which also takes orderDialogOpen down.
    form.reject();
}

TEST_F(OrderDialogs, GrayScaleLightToDarkSwapsAndLimitsTheShades) {
    TGrayScaleForm form(graph());
    EXPECT_EQ(form.startingSpin()->value(), 50);
    EXPECT_EQ(form.endingSpin()->value(), 200);
    // The other end limits each range: going dark to light, the start may run from 0 up to the
    // ending value of 200.
    EXPECT_EQ(form.startingRangeText(), QStringLiteral("0-200"));
    // Turning the order swaps the two ends, 50 and 200, and their limits with them: the start may
    // now go from 50 to 255.
    form.setShadingOrder(1);
    EXPECT_EQ(form.startingSpin()->value(), 200);
    EXPECT_EQ(form.endingSpin()->value(), 50);
    EXPECT_EQ(form.startingSpin()->minimum(), 50);
    EXPECT_EQ(form.startingSpin()->maximum(), 255);
    EXPECT_EQ(form.startingRangeText(), QStringLiteral("50-255"));
    EXPECT_EQ(form.endingRangeText(), QStringLiteral("0-200"));
    // 0xC8 is 200 and 0x32 is 50, so the table runs from the starting to the ending value over
    // eight shades.
    EXPECT_EQ(form.workingTable()[0], 0xC8C8C8u); // 200 first
    EXPECT_EQ(form.workingTable()[7], 0x323232u); // 50 last of eight

    // `auto` makes a copy here, so the comparison after reject() is with the old values and not
    // with the table itself.
    const auto shadesBefore = tavrel::app::Session::current().colorTables().shade;
    form.reject();
    EXPECT_EQ(tavrel::app::Session::current().colorTables().shade, shadesBefore);
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras(), GraphOptionExtraDefaults());

    TGrayScaleForm ok(graph());
    ok.setBaseColor(1);
    // With two shades there are no steps in between, so the table holds just the two ends, 50 and
    // 200.
    ok.shadesSpin()->setValue(2);
    ok.accept();
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().GrayScaleIndex, 1);
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().Shades, 2);
    // Red is in the lowest byte: it stays at 0xFF for this base colour, while green and blue carry
    // the shade, here 0x32 = 50.
    EXPECT_EQ(tavrel::app::Session::current().colorTables().shade[0], 0x3232FFu); // (255, 50, 50)
    EXPECT_EQ(tavrel::app::Session::current().colorTables().shade[1], 0xC8C8FFu); // (255, 200, 200)

    TGrayScaleForm def(graph());
    def.setShadingOrder(1);
    // Changes the order first, so that defaults() has something to undo: the order returns to 0
    // and the start from 200 to 50.
    def.defaults();
    EXPECT_EQ(def.shadingOrder(), 0);
    EXPECT_EQ(def.startingSpin()->value(), 50);
    EXPECT_EQ(def.baseColor(), 0);
}

TEST_F(OrderDialogs, HideCategoriesRefusesToHideAll) {
    // Sends the refusal below to the fake, which records it; the test can then go on without
    // anyone closing a message box.
    platform::ScopedUi scoped(fake);
    THideCategoriesForm form(graph().coding);
    for (int k = 0; k < 3; ++k)
        form.addCategory(QStringLiteral("cat %1").arg(k), k);
    form.show();
    for (int i = 0; i < 3; ++i)
        ControlOf<QListWidget>(form, "HideCategoriesListBox")->item(i)->setSelected(true);
    // With all three selected, accept() must leave the dialog open and store nothing, so the user
    // can correct the selection in place.
    form.accept();
    ASSERT_EQ(fake.messages.size(), 1);
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Can not hide all categories"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(tavrel::app::Session::current().coding().hiddenCategoryList.has_value());

    // Freeing one entry is enough to pass: the list then holds the values of the two still
    // selected, 1 and 2.
    ControlOf<QListWidget>(form, "HideCategoriesListBox")->item(0)->setSelected(false);
    form.accept();
    ASSERT_TRUE(tavrel::app::Session::current().coding().hiddenCategoryList.has_value());
    EXPECT_EQ(*tavrel::app::Session::current().coding().hiddenCategoryList,
              (std::vector<std::int32_t>{1, 2}));

    THideCategoriesForm again(graph().coding);
    for (int k = 0; k < 3; ++k)
        again.addCategory(QStringLiteral("cat %1").arg(k), k);
    again.show();
    // The new dialog starts from the stored list, so reopening it and pressing OK does not lose
    // what was hidden.
    EXPECT_TRUE(ControlOf<QListWidget>(again, "HideCategoriesListBox")->item(2)->isSelected());
    again.clearSelection();
    again.accept();
    // An empty selection clears the optional instead of storing an empty list, so has_value()
    // alone tells whether something is hidden.
    EXPECT_FALSE(tavrel::app::Session::current().coding().hiddenCategoryList.has_value());
}

TEST_F(OrderDialogs, ReorderOkWritesTheNewOrderCancelKeepsTheOld) {
    auto fill = [](TReorderCategoriesForm& f) {
        for (int k = 0; k < 5; ++k)
            f.addCategory(QStringLiteral("cat %1").arg(k), k);
        // Moves the last entry to the front, so 0, 1, 2, 3, 4 becomes 4, 0, 1, 2, 3.
        f.moveEntry(4, 0);
    };
    // The dialog lists five categories, so position 7 is beyond its reach. The odd value 12 would
    // reveal a dialog that rewrites the whole array.
    tavrel::app::Session::current().coding().categoryOrder[7] =
        12; // entries past the legend stay as they are
    TReorderCategoriesForm cancel(graph().coding);
    fill(cancel);
    cancel.reject();
    EXPECT_EQ(tavrel::app::Session::current().coding().categoryOrder[0], 0);
    EXPECT_EQ(tavrel::app::Session::current().coding().categoryOrder[4], 4);

    TReorderCategoriesForm ok(graph().coding);
    fill(ok);
    ok.accept();
    // A reference, so it also shows what the third dialog does to the stored order further down.
    const auto& order = tavrel::app::Session::current().coding().categoryOrder;
    EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 5)), (std::vector<int>{4, 0, 1, 2, 3}));
    EXPECT_EQ(order[5], 5);
    EXPECT_EQ(order[7], 12);

    TReorderCategoriesForm boxPlot(graph().coding);
    boxPlot.setCallerReadsOrder();
    fill(boxPlot);
    // Undoes the move made by fill, so the list is back at 0 to 4 and its last entry carries 4.
    boxPlot.moveEntry(0, 4);
    boxPlot.accept();
    // Had accept() written the list, this would be 0. In this mode the stored order stays put and
    // the caller takes the new one from the list box.
    EXPECT_EQ(order[0], 4);
    EXPECT_EQ(ControlOf<QListWidget>(boxPlot, "SortCategoriesListBox")->item(4)->data(Qt::UserRole).toInt(),
              4);
}

TEST_F(OrderDialogs, SelectGroupingVariableSetsTheIndexOnOkOnly) {
    // The second fields, 0, 3 and 4, differ from the row numbers on purpose: choosing the third
    // row must store 2, its place in the list, and not 4.
    tavrel::app::Session::current().coding().groupVariableList =
        std::vector<GroupVariable>{{"Habitat", 0}, {"Soil", 3}, {"Aspect", 4}};
    tavrel::app::Session::current().coding().groupVariableIndex = 1;
    TColorGroupForm cancel(graph().coding);
    EXPECT_EQ(ControlOf<QListWidget>(cancel, "ColorCategoryListBox")->count(), 3);
    // The dialog opens on the stored index, so OK without a choice keeps the current variable.
    EXPECT_EQ(ControlOf<QListWidget>(cancel, "ColorCategoryListBox")->currentRow(), 1);
    ControlOf<QListWidget>(cancel, "ColorCategoryListBox")->setCurrentRow(2);
    cancel.reject();
    EXPECT_EQ(tavrel::app::Session::current().coding().groupVariableIndex, 1);
    TColorGroupForm ok(graph().coding);
    ControlOf<QListWidget>(ok, "ColorCategoryListBox")->setCurrentRow(2);
    ok.accept();
    EXPECT_EQ(tavrel::app::Session::current().coding().groupVariableIndex, 2);
    EXPECT_EQ(ok.windowTitle(), QStringLiteral("Select Grouping Variable"));
}

TEST_F(OrderDialogs, EachDialogWritesIntoTheGraphStateItIsGiven) {
    platform::ScopedUi scoped(fake);
    GraphState own;
    // A read-only reference to the live session state, checked after each accept() to catch a
    // dialog that reaches for the session instead of its own state.
    const GraphState& session = graph();

    TLegendSymbolOrderForm order(own);
    order.show();
    pickSymbol(order, 0, 7);
    order.accept();
    EXPECT_EQ(own.graphOptions.LegendSymbolOrder[0], 7);
    EXPECT_EQ(session.graphOptions.LegendSymbolOrder[0], GraphOptionDefaults().LegendSymbolOrder[0]);
    EXPECT_FALSE(own.graphDrawState.orderDialogOpen);

    TGrayScaleForm shading(own);
    shading.setBaseColor(2);
    shading.accept();
    EXPECT_EQ(own.graphOptionExtras.GrayScaleIndex, 2);
    // The accepted table must be exactly the one the dialog was showing, while the session's
    // shades stay at the factory values.
    EXPECT_EQ(own.colorTables.shade, shading.workingTable());
    EXPECT_EQ(session.graphOptionExtras, GraphOptionExtraDefaults());
    EXPECT_EQ(session.colorTables.shade, ColorTables::factory().shade);

    THideCategoriesForm hide(own.coding);
    for (int k = 0; k < 3; ++k)
        hide.addCategory(QStringLiteral("cat %1").arg(k), k);
    hide.show();
    ControlOf<QListWidget>(hide, "HideCategoriesListBox")->item(1)->setSelected(true);
    hide.accept();
    ASSERT_TRUE(own.coding.hiddenCategoryList.has_value());
    // The middle entry alone was selected, so its value 1 is the whole list.
    EXPECT_EQ(*own.coding.hiddenCategoryList, std::vector<std::int32_t>{1});
    EXPECT_FALSE(session.coding.hiddenCategoryList.has_value());
}
