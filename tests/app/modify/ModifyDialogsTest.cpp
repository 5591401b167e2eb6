// The data-modification dialogs: what they accept and refuse, what they
// hand back in the options and marks, and what Cancel leaves.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/SlotWindow.h"
#include "matrix/core/TChildParams.h"
#include "modify/TAppendAugmentMatrixForm.h"
#include "modify/TCategoricaltoQuantitativeForm.h"
#include "modify/TCombineTraitsForm.h"
#include "modify/TDeleteNForm.h"
#include "modify/TMulAddListForm.h"
#include "modify/TMultiplyTypeForm.h"
#include "modify/TNumberForm.h"
#include "modify/TRandomSampleForm.h"
#include "modify/TRelGeneralForm.h"
#include "modify/TSwitchMatrixForm.h"
#include "modify/TTraitsMultiplyTypeForm.h"
#include "modify/TTransForm.h"
#include "modify/TTransPowerForm.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <fstream>
#include "session/core/Session.h"

using namespace tavrel::app;

namespace {

// The dialogs work on the session's options and slot records, which outlast a test. SetUp
// therefore puts the options back to factory values and empties the records of all slots from main
// to traits; each test then fills in what its dialog needs. No dialog is shown: accept() and
// reject() are called directly and the message boxes are answered by the scripted ui.
class ModifyDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        tavrel::app::Session::current().options() = OptionValues::factory();
        for (int s = MainSlot; s <= TraitsSlot; ++s) {
            TChildParams& r = tavrel::app::Session::current().slotTable().record(s);
            // A null window stands for a slot that is not open, which some dialogs check before
            // offering the second matrix.
            r.window = nullptr;
            r.rowNames.clear();
            r.columnNames.clear();
            r.columnTypes.clear();
            r.path.clear();
        }
    }
    // Rows R1..Rn and the named columns of the given types.
    static void fillSlot(int slot, int rows, const std::vector<std::string>& types) {
        // Names are appended, so this works once per slot after SetUp has emptied the lists. With
        // 3 rows and two types the slot gets R1 to R3 and C1, C2. Every slot receives the same two
        // entity names.
        TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
        for (int i = 0; i < rows; ++i)
            r.rowNames.push_back("R" + std::to_string(i + 1));
        for (std::size_t j = 0; j < types.size(); ++j)
            r.columnNames.push_back("C" + std::to_string(j + 1));
        r.columnTypes = types;
        r.rowEntity = "Plot";
        r.columnEntity = "Species";
    }
    static std::vector<ChoiceItem> choices(const std::vector<std::string>& names) {
        // All items start unmarked; a test sets the marks it needs afterwards.
        std::vector<ChoiceItem> list;
        for (const std::string& n : names)
            list.push_back({n, false});
        return list;
    }

    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
};

} // namespace

TEST_F(ModifyDialogs, PowerExponentFromZeroToNine) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Both ends of the range are accepted, and an empty entry gets the same range message as one
    // that is too large.
    for (const Case& c : {Case{"0", true}, Case{"9", true}, Case{"9.5", false}, Case{"", false}}) {
        // The ui serves all rounds, so an old refusal must not pass for a new one.
        ui.messages.clear();
        TTransPowerForm form(tavrel::app::Session::current().options());
        ControlOf<QLineEdit>(form, "PowerPValueEdit")->setText(QString::fromLatin1(c.text));
        form.accept();
        // A dialog that has not been closed reports Rejected, so a refused entry can be told by
        // the result alone.
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted) << c.text;
        if (c.accepted) {
            // The option keeps the text as typed, not a number.
            EXPECT_EQ(tavrel::app::Session::current().options().PowerPValue, c.text);
        } else {
            // An assertion, since the next line needs a message to look at.
            ASSERT_FALSE(ui.messages.isEmpty()) << c.text;
            EXPECT_TRUE(ui.lastMessage().startsWith(QStringLiteral("Value not in the range"))) << c.text;
        }
    }
    TTransPowerForm form(tavrel::app::Session::current().options());
    EXPECT_EQ(ControlOf<QLineEdit>(form, "PowerPValueEdit")->maxLength(), 8);
}

TEST_F(ModifyDialogs, GeneralRelativizationRefusesZero) {
    fillSlot(MainSlot, 2, {"Q"});
    TRelGeneralForm form(tavrel::app::Session::current().options(),
                         tavrel::app::Session::current().slotTable(), MainSlot);
    // Zero is refused here, although the power dialog above accepts it.
    ControlOf<QLineEdit>(form, "RelPValueEdit")->setText(QStringLiteral("0"));
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The refused dialog stays usable, so the same form is corrected and accepted again.
    ControlOf<QLineEdit>(form, "RelPValueEdit")->setText(QStringLiteral("2"));
    ControlOf<RadioGroup>(form, "RowColRadioGroup")->setIndex(1);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().RelativizeOptions.RelPValue, "2");
    EXPECT_EQ(tavrel::app::Session::current().options().RelativizeOptions.RowCol, 1);
    // The button text carries the row entity that fillSlot put in the slot's record.
    EXPECT_EQ(ControlOf<RadioGroup>(form, "RowColRadioGroup")->findChildren<QRadioButton*>().at(0)->text(),
              QStringLiteral("Rows:      Plot"));
}

TEST_F(ModifyDialogs, TransformationListOfCategoricalColumns) {
    // All categorical: an empty list that says why, and OK asks for a choice.
    std::vector<ChoiceItem> list = choices({"A", "B"});
    {
        // The form works on the caller's list; marks come in through it and go back through it.
        TTransForm form(list, {"C", "C"});
        EXPECT_EQ(ControlOf<QListWidget>(form, "SpeciesListBox")->count(), 0);
        // The form is never shown, so isVisible would be false for every child. isHidden tells
        // whether the label itself was hidden.
        EXPECT_FALSE(ControlOf<QLabel>(form, "ExcludedLabel")->isHidden());
        // Answers the question that accept() raises because nothing is selected.
        ui.buttonAnswers.push_back(platform::Cancel);
        form.accept();
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Nothing selected.  Select one or more items in list."));
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // A categorical column marked earlier keeps its mark; the shown ones
    // take the selection.
    list = choices({"A", "G", "B"});
    // G is categorical and will not be listed, B is quantitative and will be: one mark on each
    // side of the filter.
    list[1].chosen = true;
    list[2].chosen = true;
    TTransForm form(list, {"Q", "C", "Q"});
    // Positions in the box differ from those in the list: item 0 is A, but item 1 is B, which is
    // list[2].
    ASSERT_EQ(ControlOf<QListWidget>(form, "SpeciesListBox")->count(), 2);
    EXPECT_FALSE(ControlOf<QListWidget>(form, "SpeciesListBox")->item(0)->isSelected());
    EXPECT_TRUE(ControlOf<QListWidget>(form, "SpeciesListBox")->item(1)->isSelected());
    // Turns the selection round, so that both listed marks have to change on accept while the mark
    // of G stays.
    ControlOf<QListWidget>(form, "SpeciesListBox")->item(0)->setSelected(true);
    ControlOf<QListWidget>(form, "SpeciesListBox")->item(1)->setSelected(false);
    form.accept();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(list[0].chosen);
    EXPECT_TRUE(list[1].chosen);
    EXPECT_FALSE(list[2].chosen);
}

TEST_F(ModifyDialogs, FreshListsStartEmptyAndLeaveOnlyTheSelection) {
    std::vector<ChoiceItem> list = choices({"A", "G", "H"});
    // One earlier mark on a column the box leaves out (A) and one on a column it shows (G).
    list[0].chosen = true;
    list[1].chosen = true;
    TCategoricaltoQuantitativeForm form(list, {"Q", "C", "C"});
    ASSERT_EQ(ControlOf<QListWidget>(form, "SpeciesListBox")->count(), 2);
    // It lists the categorical columns only: no note says they are excluded.
    EXPECT_TRUE(ControlOf<QLabel>(form, "ExcludedLabel")->isHidden());
    // G was marked but does not start selected, unlike in the transformation list.
    EXPECT_TRUE(ControlOf<QListWidget>(form, "SpeciesListBox")->selectedItems().isEmpty());
    // Item 1 is H, that is list[2], because A is not listed.
    ControlOf<QListWidget>(form, "SpeciesListBox")->item(1)->setSelected(true);
    form.accept();
    // Here even the mark of the unlisted column is cleared, where the transformation dialog keeps
    // it. Code that runs after this dialog finds only the new selection.
    EXPECT_FALSE(list[0].chosen);
    EXPECT_FALSE(list[1].chosen);
    EXPECT_TRUE(list[2].chosen);
}

TEST_F(ModifyDialogs, ConstantListsOfRowsShowEveryRow) {
    std::vector<ChoiceItem> rows = choices({"R1", "R2"});
    // Rows have no types, so the type list is empty and the last argument, 0, selects rows. With 1
    // the items are columns and the categorical G is left out, with the note shown.
    TMulAddListForm byRows(rows, {}, 0);
    EXPECT_EQ(ControlOf<QListWidget>(byRows, "SpeciesListBox")->count(), 2);
    EXPECT_TRUE(ControlOf<QLabel>(byRows, "ExcludedLabel")->isHidden());
    std::vector<ChoiceItem> columns = choices({"A", "G"});
    TMulAddListForm byColumns(columns, {"Q", "C"}, 1);
    EXPECT_EQ(ControlOf<QListWidget>(byColumns, "SpeciesListBox")->count(), 1);
    EXPECT_FALSE(ControlOf<QLabel>(byColumns, "ExcludedLabel")->isHidden());
}

TEST_F(ModifyDialogs, FewerThanNWithinTheValuesPerItem) {
    fillSlot(MainSlot, 5, {"Q", "Q", "Q"});
    // 4 is refused although the matrix has five rows: the limit is the 3 values each item has.
    for (const auto& [text, accepted] : {std::pair{"0", false}, {"4", false}, {"1", true}, {"3", true}}) {
        // Each round gets a new form, but all of them write to the same options.
        TDeleteNForm form(tavrel::app::Session::current().options(),
                          tavrel::app::Session::current().slotTable(), MainSlot, 0, 3, nullptr);
        ControlOf<QLineEdit>(form, "NValueEdit")->setText(QString::fromLatin1(text));
        form.accept();
        EXPECT_EQ(form.result() == QDialog::Accepted, accepted) << text;
        if (!accepted) {
            EXPECT_EQ(ui.lastMessage(), QStringLiteral("Value not in the range\r\r1 to 3")) << text;
        }
    }
    // The refusals of 0 and 4 came first, then 1 was stored and replaced by 3.
    EXPECT_EQ(tavrel::app::Session::current().options().NValue, "3");
}

TEST_F(ModifyDialogs, SimpleSampleWithoutReplacementTakesOneToNine) {
    fillSlot(MainSlot, 10, {"Q"});
    tavrel::app::Session::current().options().MatrixOption = 0;
    // The values lie on and just outside both ends. Of the 10 rows at most 9 can be drawn without
    // replacement, so a sample of all of them is refused.
    for (int n : {0, 1, 9, 10}) {
        TRandomSampleForm form(tavrel::app::Session::current().options(),
                               tavrel::app::Session::current().slotTable());
        // SetUp left the second slot without a window, so there is no other matrix to choose.
        EXPECT_FALSE(ControlOf<RadioGroup>(form, "SampleRadioGroup")->isEnabled()) << "no second matrix";
        EXPECT_TRUE(ControlOf<QListWidget>(form, "StratificationListBox")->isHidden());
        ControlOf<QLineEdit>(form, "RowsSimpleEdit")->setText(QString::number(n));
        form.accept();
        EXPECT_EQ(form.result() == QDialog::Accepted, n >= 1 && n <= 9) << n;
    }
    // With replacement 10 is taken, and a stored 10 is shown only then.
    tavrel::app::Session::current().options().RandomSampleOptions.RowsSimple = "10";
    tavrel::app::Session::current().options().RandomSampleOptions.SampleReplacement = 0;
    // The temporary form lives until the end of the full statement, long enough to read its edit
    // field. Without replacement the stored 10 is above the limit of 9, so the field starts blank.
    EXPECT_EQ(ControlOf<QLineEdit>(TRandomSampleForm(tavrel::app::Session::current().options(),
                                                     tavrel::app::Session::current().slotTable()),
                                   "RowsSimpleEdit")
                  ->text(),
              QString());
    // The same stored 10 now fits, so it is shown and accepted unchanged.
    tavrel::app::Session::current().options().RandomSampleOptions.SampleReplacement = 1;
    TRandomSampleForm with(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable());
    EXPECT_EQ(ControlOf<QLineEdit>(with, "RowsSimpleEdit")->text(), QStringLiteral("10"));
    with.accept();
    EXPECT_EQ(with.result(), QDialog::Accepted);
}

TEST_F(ModifyDialogs, AppendingTheSlotsOwnFileIsRefused) {
    testsupport::TempDir dir;
    const std::string own = (dir.path() / "Own.qel").string();
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the dialog looks for it.
    std::ofstream(own) << "x";
    TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
    // The slot's own file and the file to append are the same path, which is what the dialog must
    // notice.
    main.path = own;
    tavrel::app::Session::current().options().AppendAugmentOptions.AppendMatrixFile = own;
    RecentList history;
    // true asks for appending, as the window title confirms; the next test passes false for
    // augmenting.
    TAppendAugmentMatrixForm form(tavrel::app::Session::current().options(),
                                  tavrel::app::Session::current().slotTable(), true, MainSlot, history,
                                  QString());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Append To Main Matrix"));
    form.accept();
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Append matrix has to be unique."));
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(ModifyDialogs, AugmentingNeedsACategoricalMissingValueOnlyWhenAssigned) {
    testsupport::TempDir dir;
    const std::string other = (dir.path() / "Other.qel").string();
    std::ofstream(other) << "x";
    // This file is not created; its path only has to differ from the one being added.
    tavrel::app::Session::current().slotTable().record(MainSlot).path = (dir.path() / "Main.qel").string();
    tavrel::app::Session::current().options().AppendAugmentOptions.AppendMatrixFile = other;
    RecentList history;
    TAppendAugmentMatrixForm form(tavrel::app::Session::current().options(),
                                  tavrel::app::Session::current().slotTable(), false, MainSlot, history,
                                  QString());
    ControlOf<QCheckBox>(form, "AllowMissingCheckBox")->setChecked(true);
    ControlOf<QCheckBox>(form, "CategoricalAssignCheckBox")->setChecked(true);
    // Blanks alone count as no entry.
    ControlOf<QLineEdit>(form, "CategoricalEdit")->setText(QStringLiteral("  "));
    form.accept();
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Enter Categorical Misssing Value"));
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The field is still blank, but with its box cleared it is no longer required. The same dialog
    // can then be accepted with the quantitative value alone.
    ControlOf<QCheckBox>(form, "CategoricalAssignCheckBox")->setChecked(false);
    ControlOf<QCheckBox>(form, "QuantitativeAssignCheckBox")->setChecked(true);
    ControlOf<QLineEdit>(form, "QuantitativeEdit")->setText(QStringLiteral("-9"));
    form.accept();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The check boxes arrive as 1 and 0, and the replacement value as text.
    const TAppendAugmentOptions& o = tavrel::app::Session::current().options().AppendAugmentOptions;
    EXPECT_EQ(o.AllowMissing, 1);
    EXPECT_EQ(o.QuantitativeMissing, 1);
    EXPECT_EQ(o.CategoricalMissing, 0);
    EXPECT_EQ(o.QuantitativeValue, "-9");
    // The accepted file is also handed on as the general file name.
    EXPECT_EQ(tavrel::app::Session::current().options().Filename, other);
}

TEST_F(ModifyDialogs, CombiningATraitWithItselfIsRefused) {
    std::vector<ChoiceItem> list = choices({"Form", "Height", "Leaf"});
    TCombineTraitsForm form(tavrel::app::Session::current().options(), list, {"C", "Q", "C"});
    // Height is quantitative and is left out, so item 0 is Form and item 1 is Leaf, which is
    // list[2].
    ASSERT_EQ(ControlOf<QListWidget>(form, "TraitOneListBox")->count(), 2);
    ControlOf<QListWidget>(form, "TraitOneListBox")->item(0)->setSelected(true);
    ControlOf<QListWidget>(form, "TraitTwoListBox")->item(0)->setSelected(true);
    // Filled in beforehand, so that the refusal can only concern the choice of traits.
    ControlOf<QLineEdit>(form, "NameEdit")->setText(QStringLiteral("FormLeaf"));
    form.accept();
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Traits can not be the same"));
    ControlOf<QListWidget>(form, "TraitTwoListBox")->item(1)->setSelected(true);
    form.accept();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The two choices come back as marks in the caller's list, at the list's own positions and not
    // those of the boxes.
    EXPECT_TRUE(list[0].chosen);
    EXPECT_FALSE(list[1].chosen);
    EXPECT_TRUE(list[2].chosen);
    EXPECT_EQ(tavrel::app::Session::current().options().TraitsComboName, "FormLeaf");
}

TEST_F(ModifyDialogs, NumberFormatCancelRestoresEachSlotsWidth) {
    // Three different widths, so that a restore from one shared value would show.
    tavrel::app::Session::current().slotTable().record(MainSlot).defaultColWidth = 80;
    tavrel::app::Session::current().slotTable().record(SecondSlot).defaultColWidth = 120;
    tavrel::app::Session::current().slotTable().record(TraitsSlot).defaultColWidth = 150;
    tavrel::app::Session::current().cellNumberFormat() = {};
    // Counts the calls of the callback the form is given.
    int modified = 0;
    {
        TNumberForm form(tavrel::app::Session::current().slotTable(),
                         tavrel::app::Session::current().cellNumberFormat(), [&] { ++modified; });
        // The slider starts from the width of the main slot.
        EXPECT_EQ(ControlOf<QSlider>(form, "CellWidthTrackBar")->value(), 80);
        EXPECT_FALSE(ControlOf<QGroupBox>(form, "DigitsFrame")->isEnabled());
        // Moving the slider takes effect at once and in every slot, before OK; that is why Cancel
        // has to put three separate widths back.
        ControlOf<QSlider>(form, "CellWidthTrackBar")->setValue(60);
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(TraitsSlot).defaultColWidth, 60);
        // click() raises the same signals as the user's mouse would, so the form reacts: the
        // format changes at once and the digits frame opens.
        ControlOf<RadioGroup>(form, "CategoryRadioGroup")->findChildren<QRadioButton*>().at(1)->click();
        EXPECT_EQ(tavrel::app::Session::current().cellNumberFormat().format, 1);
        EXPECT_TRUE(ControlOf<QGroupBox>(form, "DigitsFrame")->isEnabled());
        form.reject();
    }
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(MainSlot).defaultColWidth, 80);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(SecondSlot).defaultColWidth, 120);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(TraitsSlot).defaultColWidth, 150);
    EXPECT_EQ(tavrel::app::Session::current().cellNumberFormat().format, 0);
    // Neither the live changes nor the restoring called the callback.
    EXPECT_EQ(modified, 0);
    {
        TNumberForm form(tavrel::app::Session::current().slotTable(),
                         tavrel::app::Session::current().cellNumberFormat(), [&] { ++modified; });
        form.AllDefaults();
        form.accept();
    }
    // Unlike Cancel, OK leaves one width for all slots, here the default of 105, and calls the
    // callback once.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(SecondSlot).defaultColWidth, 105);
    EXPECT_EQ(modified, 1);
}

TEST_F(ModifyDialogs, SuByTraitsAugmentingNeedsTheSecondMatrixRowsInOrder) {
    // Serves only as a non-null address that marks the second slot as open. Declared before the
    // form, so it also outlives it.
    SlotWindow open;
    fillSlot(MainSlot, 3, {"Q", "Q"});
    fillSlot(SecondSlot, 3, {"Q"});
    fillSlot(TraitsSlot, 2, {"Q"});
    tavrel::app::Session::current().slotTable().record(SecondSlot).window = &open;
    // The second matrix now has the rows R1, R3, R2, against R1, R2, R3 in the main one.
    std::swap(tavrel::app::Session::current().slotTable().record(SecondSlot).rowNames[1],
              tavrel::app::Session::current().slotTable().record(SecondSlot).rowNames[2]);
    TTraitsMultiplyTypeForm form(tavrel::app::Session::current().options(),
                                 tavrel::app::Session::current().slotTable());
    // fillSlot sets no counts, so the 3 and 2 come from the lists it filled.
    EXPECT_EQ(ControlOf<QLabel>(form, "MainLabel")->text(),
              QStringLiteral("Main:  A = 3 rows (Plot) by 2 columns (Species)"));
    // A has 3 rows and 2 columns and the traits matrix S 2 rows and 1 column, so the product is
    // possible and has 3 rows by 1 column.
    EXPECT_EQ(ControlOf<QLabel>(form, "ColsLabel1")->text(),
              QStringLiteral("Resulting matrix = AS = Plot x Species"));
    // Choice 0 adds the result to the second matrix, so its rows must agree with those of the main
    // matrix in name and order.
    ControlOf<RadioGroup>(form, "OutputMatrixRadioGroup")->setIndex(0);
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The first difference is the second data row. The number in the text also counts the four
    // header rows: 4 + 2 = 6.
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Plot row 6 name R2 of Main matrix doesn't match R3 of Second "
                                               "matrix.\r\rRow names need to match and in same order"));
    // A new second matrix needs no match.
    ControlOf<RadioGroup>(form, "OutputMatrixRadioGroup")->setIndex(1);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().TraitsMultiplyOptions.MultiplyTraitsOutputMatrix, 1);
    // The record would otherwise keep the address of a local that is about to go. Only EXPECT
    // checks stand above, so this line is reached even after a failure.
    tavrel::app::Session::current().slotTable().record(SecondSlot).window = nullptr;
}

TEST_F(ModifyDialogs, MultiplicationTypesFollowTheDimensions) {
    // Rows agree (A'E possible), A's 2 columns differ from E's 3 rows (no AE).
    fillSlot(MainSlot, 3, {"Q", "Q"});
    fillSlot(SecondSlot, 3, {"Q"});
    // A stored choice that these dimensions rule out.
    tavrel::app::Session::current().options().MultiplyOptions.MultiplyType = 3;
    TMultiplyTypeForm form(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable());
    const QList<QAbstractButton*> types =
        ControlOf<RadioGroup>(form, "TypeRadioGroup")->findChildren<QAbstractButton*>();
    // An assertion, since the buttons are indexed up to 4 below.
    ASSERT_EQ(types.size(), 5);
    EXPECT_TRUE(types[0]->isEnabled());
    EXPECT_FALSE(types[3]->isEnabled());
    EXPECT_FALSE(types[4]->isEnabled());
    EXPECT_FALSE(ControlOf<QLabel>(form, "ColsLabel3")->isEnabled());
    // Type 3 is disabled, so the form falls back to the first type instead of keeping the stored
    // one.
    EXPECT_EQ(ControlOf<RadioGroup>(form, "TypeRadioGroup")->index(), 0);
    EXPECT_EQ(ControlOf<QLabel>(form, "MainLabel")->text(),
              QStringLiteral("Main:     A = 3 rows (Plot) by 2 columns (Species)"));
    // The choice is worded with the row entity of the slot.
    EXPECT_EQ(ControlOf<RadioGroup>(form, "DivideRadioGroup")->findChildren<QAbstractButton*>().at(2)->text(),
              QStringLiteral("By Plot totals for weighted average"));
}

TEST_F(ModifyDialogs, SwitchMatrixLeavesTheNewOrderBehindTheOld) {
    // The first three places hold the present order and the last three receive the new one; only
    // the first three are given here, so the others start empty.
    std::array<QString, 6> names = {QStringLiteral("A.qel"), QStringLiteral("B.qel"),
                                    QStringLiteral("C.qel")};
    TSwitchMatrixForm form(names);
    EXPECT_EQ(ControlOf<QTableWidget>(form, "Grid")->item(2, 0)->text(), QStringLiteral("Traits:"));
    // The two rows change places and nothing is shifted: A, B, C becomes C, B, A.
    form.ExchangeRows(2, 0); // "Traits:" dragged onto "Main:"
    form.accept();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The old order stays in front untouched, so a caller can compare place i with place i + 3 to
    // see which slots changed.
    EXPECT_EQ(names[0], QStringLiteral("A.qel"));
    EXPECT_EQ(names[3], QStringLiteral("C.qel"));
    EXPECT_EQ(names[4], QStringLiteral("B.qel"));
    EXPECT_EQ(names[5], QStringLiteral("A.qel"));
}
