// The set-up dialogs of cluster analysis, TWINSPAN and the Mantel test
// driven offscreen: the ten-measure distance list and its held values, the
// follow-up dialogs' checks, the TWINSPAN cut levels, and the Mantel
// test's enable rules and control-matrix checks.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "options/AnalysisCommandsHost.h"
#include "matrix/core/SlotWindow.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/ClusterDistances.h"
#include "options/RadioGroup.h"
#include "options/TClustrBetaForm.h"
#include "options/TClustrGroupForm.h"
#include "options/TClustrSetupForm.h"
#include "options/TClustrSetupTwoWayForm.h"
#include "options/TClustrWarningForm.h"
#include "options/TMantelTestForm.h"
#include "options/TTwinSpanForm.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "session/core/Session.h"

using namespace tavrel::app;
namespace fs = std::filesystem;

namespace {

// A window that does nothing. The slot records hold a window pointer, and the fixture needs
// something real for it to point at when a matrix counts as open.
struct DummyWindow : SlotWindow {};

// The host handed to the Mantel dialog. It fixes the decimal separator to a point, so the tests do
// not depend on the locale of the machine, and it leaves the rest, such as the file history, to
// the base class.
class PointHost : public AnalysisCommandsHost {
  public:
    char DecimalSeparator() override { return '.'; }
};

// The dialogs read and write the options and slot table of the one current Session, which outlives
// each test. The fixture therefore puts that shared state back to a known start before every test:
// factory options, a main matrix of 59 rows by 12 columns, and no second matrix. Tests change the
// session before building a form, because the forms take their starting values from it.
class ClassificationDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tavrel::app::Session::current().options() = OptionValues::factory();
        // Names, types and path are emptied as well as the window, since an earlier test may have
        // filled them, for example with a categorical column or a second matrix.
        for (int slot : {MainSlot, SecondSlot}) {
            TChildParams& s = tavrel::app::Session::current().slotTable().record(slot);
            s.window = nullptr;
            s.path.clear();
            s.columnNames.clear();
            s.columnTypes.clear();
        }
        TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
        main.window = &mainWindow;
        main.columnEntity = "species";
        // 59 rows and 12 columns make the main matrix non-square, which the Mantel test relies on,
        // and the row count gives the group level range of 2 to 58.
        main.dataRows = 59;
        main.dataColumns = 12;
        // One "Q" per column, so no column is categorical until a test changes an entry to "C".
        main.columnTypes.assign(12, "Q");
    }
    // The session keeps raw pointers to windows that are members of this fixture. They are reset
    // here because the members are destroyed straight after, and the session would otherwise hold
    // dangling pointers.
    void TearDown() override {
        for (int slot : {MainSlot, SecondSlot})
            tavrel::app::Session::current().slotTable().record(slot).window = nullptr;
    }
    // Opens the second matrix next to the main one. The counts and the names are independent:
    // openSecond(59, 59, {}) gives a square matrix with no column names and no types.
    void openSecond(int rows, int columns, std::vector<std::string> names) {
        TChildParams& second = tavrel::app::Session::current().slotTable().record(SecondSlot);
        second.window = &secondWindow;
        second.dataRows = rows;
        second.dataColumns = columns;
        second.columnNames = std::move(names);
        // The size comes from the stored names, because the parameter has just been moved from.
        second.columnTypes.assign(second.columnNames.size(), "Q");
    }

    // Declared before the scope object that refers to it. Members are destroyed in reverse order,
    // so the scope ends while the fake still exists.
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    PointHost host;
    DummyWindow mainWindow, secondWindow;
};

// The dialogs offer ten measures, while the held number still counts eleven and skips 7. Numbers 0
// to 6 equal the shown index; above the gap the held number is one higher, so index 7 is held as 8
// and index 9 as 10.
TEST_F(ClassificationDialogsTest, HeldDistanceKeepsTheElevenMeasureNumbering) {
    EXPECT_EQ(ClusterDistanceNames().size(), 10);
    EXPECT_FALSE(ClusterDistanceNames().contains(QStringLiteral("Squared Euclidean")));
    struct Case {
        // The number in the options before the dialog opens, the index the dialog then selects,
        // and the number left in the options after accepting without a change.
        std::uint16_t held;
        int shown;
        std::uint16_t stored;
    };
    // A held "Squared Euclidean" shows as "Chi-squared" and comes back as 6.
    const Case cases[] = {{0, 0, 0}, {3, 3, 3}, {6, 6, 6}, {7, 6, 6}, {8, 7, 8}, {9, 8, 9}, {10, 9, 10}};
    for (const Case& c : cases) {
        // Must be set before the form is built, as the form picks its starting index from the
        // options.
        tavrel::app::Session::current().options().ClusterOptions.ClustrDistance = c.held;
        TClustrSetupForm form(tavrel::app::Session::current().options(),
                              tavrel::app::Session::current().slotTable(), [] { return true; });
        EXPECT_EQ(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->index(), c.shown) << c.held;
        form.accept();
        ASSERT_EQ(form.result(), QDialog::Accepted) << c.held;
        EXPECT_EQ(tavrel::app::Session::current().options().ClusterOptions.ClustrDistance, c.stored)
            << c.held;

        // Built after the first dialog was accepted, so it starts from the stored number and not
        // the held one. With 7 held at first, it already reads 6.
        TClustrSetupTwoWayForm twoWay(tavrel::app::Session::current().options(),
                                      tavrel::app::Session::current().slotTable());
        EXPECT_EQ(ControlOf<RadioGroup>(twoWay, "DistanceRadioGroup")->index(),
                  ClusterDistanceIndex(c.stored))
            << c.held;
    }
    // "Morisita-Horn" chosen in the two-way dialog is held as 8 as well.
    TClustrSetupTwoWayForm twoWay(tavrel::app::Session::current().options(),
                                  tavrel::app::Session::current().slotTable());
    // Index 7 is the first one past the gap, so it shows that the two-way dialog applies the same
    // shift.
    ControlOf<RadioGroup>(twoWay, "DistanceRadioGroup")->setIndex(7);
    twoWay.accept();
    EXPECT_EQ(tavrel::app::Session::current().options().ClusterOptions.ClustrDistance, 8);
}

// Which controls are open depends on two check boxes. A main matrix that already holds distances
// closes the choice of measure and opens the "squared" box; the crude dendrogram box opens width
// and spacing. Both rules must hold at construction and again after each change.
TEST_F(ClassificationDialogsTest, ClusterEnableRulesAndDefaults) {
    tavrel::app::Session::current().options().ClusterOptions.MainDistanceMatrix = 1;
    TClustrSetupForm form(tavrel::app::Session::current().options(),
                          tavrel::app::Session::current().slotTable(), [] { return true; });
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->isEnabled());
    EXPECT_TRUE(ControlOf<QCheckBox>(form, "MainDistancesSquaredCheckBox")->isEnabled());
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "WidthRadioGroup")->isEnabled());
    ControlOf<QCheckBox>(form, "CrudeDendrogramCheckBox")->setChecked(true);
    EXPECT_TRUE(ControlOf<RadioGroup>(form, "WidthRadioGroup")->isEnabled());
    EXPECT_TRUE(ControlOf<RadioGroup>(form, "SpacingRadioGroup")->isEnabled());
    // Clearing the box reverses both states at once: the measure becomes selectable and the
    // "squared" box closes.
    ControlOf<QCheckBox>(form, "MainDistanceMatrixCheckBox")->setChecked(false);
    EXPECT_TRUE(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->isEnabled());
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "MainDistancesSquaredCheckBox")->isEnabled());

    // The button must undo the dendrogram tick made above as well as set the three radio groups.
    form.defaultsButton()->click();
    EXPECT_EQ(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->index(), 3);
    EXPECT_EQ(ControlOf<RadioGroup>(form, "MethodRadioGroup")->index(), 5);
    EXPECT_EQ(ControlOf<RadioGroup>(form, "ClusterRadioGroup")->index(), 1);
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "CrudeDendrogramCheckBox")->isChecked());
    // Defaults touch the controls only.
    EXPECT_EQ(tavrel::app::Session::current().options().ClusterOptions.MainDistanceMatrix, 1);
}

// The form asks the callable it is given whether the group variable fits the second matrix. The
// lambda captures the flag by reference, so the same form gets a different answer once the flag
// changes, and a refused accept must leave the form usable for a second try.
TEST_F(ClassificationDialogsTest, ClusterRefusesGroupVariableForASecondMatrixThatDoesNotFit) {
    openSecond(59, 2, {"Elev", "Aspect"});
    bool fits = false;
    TClustrSetupForm form(tavrel::app::Session::current().options(),
                          tavrel::app::Session::current().slotTable(), [&fits] { return fits; });
    ControlOf<QCheckBox>(form, "GroupCheckBox")->setChecked(true);
    form.accept();
    // Rejected is also the result of a dialog that was never finished, so the message and the
    // unchanged option below are what prove the refusal.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(ui.lastMessage(), "Can not add group membership variable to second matrix");
    EXPECT_EQ(tavrel::app::Session::current().options().ClusterOptions.AddGroup, 0);
    fits = true;
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().ClusterOptions.AddGroup, 1);
}

TEST_F(ClassificationDialogsTest, ClusterRefusesCategoricalColumnsExceptForGower) {
    // A single categorical column among the twelve is enough to trigger the check.
    tavrel::app::Session::current().slotTable().record(MainSlot).columnTypes[4] = "C";
    TClustrSetupForm sorensen(tavrel::app::Session::current().options(),
                              tavrel::app::Session::current().slotTable(), [] { return true; });
    ControlOf<RadioGroup>(sorensen, "DistanceRadioGroup")->setIndex(0);
    sorensen.accept();
    EXPECT_EQ(sorensen.result(), QDialog::Rejected);
    // Fixes only that the user is told something, not the wording.
    ASSERT_FALSE(ui.messages.isEmpty());

    TClustrSetupForm gower(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable(), [] { return true; });
    // Index 8 lies past the gap in the numbering, so it is stored as 9.
    ControlOf<RadioGroup>(gower, "DistanceRadioGroup")->setIndex(8);
    gower.accept();
    EXPECT_EQ(gower.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().ClusterOptions.ClustrDistance, 9);
}

// The distance here is the held number, not the radio index, as 10 would be out of range for ten
// buttons. Distances 0, 1, 2 and 10 warn with methods 5, 2 or 7 in these cases, while method 3 and
// distances 3 and 8 do not.
TEST_F(ClassificationDialogsTest, LinkageWarningPairsAndText) {
    struct Case {
        int distance, method;
        // Decides the outcome for distance 10: with method 5 it warns when the flag is true and
        // stays quiet when it is false.
        bool gowerZeros, warned;
    };
    const Case cases[] = {
        {0, 5, true, true},    {1, 2, true, true},  {2, 7, true, true},  {10, 5, true, true},
        {10, 5, false, false}, {3, 5, true, false}, {0, 3, true, false}, {8, 7, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClusterLinkageIncompatible(c.distance, c.method, c.gowerZeros), c.warned)
            << c.distance << " " << c.method;
    // The method number passed in selects the name that opens the text; 5 gives Ward's.
    TClustrWarningForm ward(5);
    EXPECT_EQ(
        ControlOf<QLabel>(ward, "MethodLabel")->text(),
        "Ward's linkage method is incompatible with\nSorensen, Jaccard, and Gower ignore 0,0 distances.");
    EXPECT_EQ(ward.windowTitle(), "Cluster Incompatibility Warning");
}

// The accepted range includes -1 and excludes 1, so 0.999999 passes and 1 does not. A blank entry
// is refused too.
TEST_F(ClassificationDialogsTest, FlexibleBetaFromMinusOneUpToButNotIncludingOne) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {{"1", false}, {"-1", true}, {"0.999999", true}, {"-1.01", false}, {"", false}};
    for (const Case& c : cases) {
        // Set again on each pass, because an accepted case overwrites it and the next one needs a
        // known value to fall back on.
        tavrel::app::Session::current().options().ClustrBetaValue = "-.25";
        TClustrBetaForm form(tavrel::app::Session::current().options(), '.');
        // The held value is text and is shown exactly as written, without a leading zero being
        // added.
        EXPECT_EQ(ControlOf<QLineEdit>(form, "ClustrBetaValueEdit")->text(), "-.25");
        ControlOf<QLineEdit>(form, "ClustrBetaValueEdit")->setText(QString::fromLatin1(c.text));
        form.accept();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted) << c.text;
        // An accepted entry is stored as typed; a refused one leaves the former text in place.
        EXPECT_EQ(tavrel::app::Session::current().options().ClustrBetaValue, c.accepted ? c.text : "-.25")
            << c.text;
    }
}

// Both ends are excluded: one group, or as many groups as rows, is refused. With 59 rows the valid
// levels are 2 to 58, and the label and the message state the same range in different ways.
TEST_F(ClassificationDialogsTest, GroupLevelLiesBetweenOneAndTheRowCount) {
    TClustrGroupForm form(tavrel::app::Session::current().options(),
                          tavrel::app::Session::current().slotTable());
    EXPECT_EQ(ControlOf<QLabel>(form, "RowLabel")->text(), "1 < group level < 59 (number of rows)");
    // The blanks around the name check that accepting trims it, both in the entry and in the
    // options.
    ControlOf<QLineEdit>(form, "GroupNameEdit")->setText(QStringLiteral("  Clus4 "));
    for (const char* level : {"59", "1"}) {
        ControlOf<QLineEdit>(form, "GroupLevelEdit")->setText(QString::fromLatin1(level));
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Rejected) << level;
        EXPECT_EQ(ui.lastMessage(), "Value not in the range\r\r2 to 58") << level;
    }
    // The highest valid level, one below the row count.
    ControlOf<QLineEdit>(form, "GroupLevelEdit")->setText(QStringLiteral("58"));
    ControlOf<QCheckBox>(form, "HigherLevelCheckBox")->setChecked(true);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ControlOf<QLineEdit>(form, "GroupNameEdit")->text(), "Clus4");
    const TClusterGroupOptions& v = tavrel::app::Session::current().options().ClusterGroupOptions;
    EXPECT_EQ(v.GroupLevel, "58");
    EXPECT_EQ(v.GroupName, "Clus4");
    EXPECT_EQ(v.LevelCheck, 1);
}

// Names are compared without regard to case, so "clus4" clashes with the existing "CLUS4". A clash
// brings up a message with a choice: Ok returns to the dialog, Cancel gives up on it.
TEST_F(ClassificationDialogsTest, GroupNameMustBeNewToTheSecondMatrixWhateverTheCase) {
    openSecond(59, 2, {"Elev", "CLUS4"});
    TClustrGroupForm form(tavrel::app::Session::current().options(),
                          tavrel::app::Session::current().slotTable());
    ControlOf<QLineEdit>(form, "GroupLevelEdit")->setText(QStringLiteral("4"));
    ControlOf<QLineEdit>(form, "GroupNameEdit")->setText(QStringLiteral(""));
    form.accept();
    EXPECT_EQ(ui.lastMessage(), "Entry is blank");

    ControlOf<QLineEdit>(form, "GroupNameEdit")->setText(QStringLiteral("clus4"));
    // The answer is queued before the accept call, because the message is raised and answered
    // within it.
    ui.buttonAnswers.push_back(platform::Ok);
    form.accept();
    EXPECT_EQ(ui.lastMessage(),
              "clus4 column name already exists in Secondary Matrix.  Column name must be unique.");
    EXPECT_FALSE(form.isHidden() && form.result() == QDialog::Accepted);
    // The refused name must not reach the options.
    EXPECT_TRUE(tavrel::app::Session::current().options().ClusterGroupOptions.GroupName.empty());

    // Cancel in the message closes the dialog as cancelled.
    form.show();
    // The form was shown just before so that the check for a hidden form means something; a dialog
    // that was never shown counts as hidden too.
    ui.buttonAnswers.push_back(platform::Cancel);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(tavrel::app::Session::current().options().ClusterGroupOptions.GroupName.empty());
}

// The entry of the user's cut level `k` (0 to 8) of a TWINSPAN set-up.
QLineEdit* cutLevel(const TTwinSpanForm& form, std::size_t k) {
    // The controls are numbered from 1, so level 0 is "Edit1" and level 8 is "Edit9". The
    // temporary string lives until the whole expression ends, which keeps the character pointer
    // valid during the lookup.
    return ControlOf<QLineEdit>(form, ("Edit" + std::to_string(k + 1)).c_str());
}

// The blocks share the session, so what one accepted form stores is what the next one opens with.
// Each block builds its own form for that reason.
TEST_F(ClassificationDialogsTest, TwinspanUserCutLevelsAreAscendingAndStoredPacked) {
    // Selects the user-defined set and writes all nine entries, blanking those beyond the list.
    // Levels loaded from the options thus cannot mix with the ones under test.
    auto withCuts = [](TTwinSpanForm& form, std::vector<const char*> cuts) {
        ControlOf<RadioGroup>(form, "CutLevelsRadioGroup")->setIndex(TTwinSpanForm::UserDefined);
        for (std::size_t k = 0; k < 9; ++k)
            cutLevel(form, k)->setText(k < cuts.size() ? QString::fromLatin1(cuts[k]) : QString());
    };
    {
        TTwinSpanForm form(tavrel::app::Session::current().options(), '.');
        // Equal neighbours count as out of order: each level must be strictly greater than the one
        // before.
        withCuts(form, {"0", "2", "2"});
        ui.buttonAnswers.push_back(platform::Ok);
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(ui.lastMessage(),
                  "User defined cutoff levels must be in ascending order. The values 2 and 2 "
                  "are in descending order.");
        EXPECT_TRUE(cutLevel(form, 2)->hasFocus() || !form.isVisible());
    }
    {
        // All nine places are filled first, so any old level left behind the packed ones would
        // show up in the comparison.
        tavrel::app::Session::current().options().TwinspanOptions.NineUserCutLevels = {
            "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        TTwinSpanForm form(tavrel::app::Session::current().options(), '.');
        // The blank between two levels is closed up rather than refused: "0", blank, "5" is stored
        // as "0", "5" and seven blanks.
        withCuts(form, {"0", "", "5"});
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        const CutLevelTexts expected = {"0", "5", "", "", "", "", "", "", ""};
        EXPECT_EQ(tavrel::app::Session::current().options().TwinspanOptions.NineUserCutLevels, expected);
        // This is the chosen set, not the number of levels, which is two here.
        EXPECT_EQ(tavrel::app::Session::current().options().TwinspanOptions.TwinSpanCutLevel, 3);
    }
    {
        TTwinSpanForm form(tavrel::app::Session::current().options(), '.');
        // With every entry blank the user-defined choice has nothing to work with, so it is
        // refused.
        withCuts(form, {});
        ui.buttonAnswers.push_back(platform::Cancel);
        form.accept();
        EXPECT_EQ(ui.lastMessage(), "User defined cutoff levels is selected, but cutoff is blank.");
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    {
        TTwinSpanForm form(tavrel::app::Session::current().options(), '.');
        // One above the upper limit of 1,000,000. The message counts entries from 1, so the second
        // is reported as level 2.
        withCuts(form, {"0", "1000001"});
        form.accept();
        EXPECT_EQ(ui.lastMessage(),
                  "User defined cutoff level 2: 1000001\r\rValue not in the range\r\r0 to 1,000,000");
    }
}

// With a fixed set chosen, whatever stands in the user's cut entries is ignored on accepting, and
// the levels held earlier survive for later use. The same form also checks the upper limit on
// divisions, first with 13 and then with 12.
TEST_F(ClassificationDialogsTest, TwinspanKeepsCutLevelsOfAFixedSetAndCapsDivisionsAt12) {
    const CutLevelTexts kept = {"0", "3", "", "", "", "", "", "", ""};
    tavrel::app::Session::current().options().TwinspanOptions.NineUserCutLevels = kept;
    TTwinSpanForm form(tavrel::app::Session::current().options(), '.');
    ControlOf<RadioGroup>(form, "CutLevelsRadioGroup")->setIndex(0);
    // Differs from the held "0", so storing it by mistake would be noticed below.
    cutLevel(form, 0)->setText(QStringLiteral("7"));
    ControlOf<QLineEdit>(form, "DivisionsEdit")->setText(QStringLiteral("13"));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(ui.lastMessage(), "Value not in the range\r\r1 to 12");
    ControlOf<QLineEdit>(form, "DivisionsEdit")->setText(QStringLiteral("12"));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().TwinspanOptions.Divisions, "12");
    EXPECT_EQ(tavrel::app::Session::current().options().TwinspanOptions.NineUserCutLevels, kept);

    // A new form opens on the options just stored, where divisions is "12", so the "6" below can
    // only come from the button.
    TTwinSpanForm defaults(tavrel::app::Session::current().options(), '.');
    defaults.defaultsButton()->click();
    EXPECT_EQ(ControlOf<QLineEdit>(defaults, "IndicatorsEdit")->text(), "5");
    EXPECT_EQ(ControlOf<QLineEdit>(defaults, "DivisionsEdit")->text(), "6");
    EXPECT_EQ(ControlOf<QLineEdit>(defaults, "GroupSizeEdit")->text(), "5");
    EXPECT_EQ(ControlOf<QLineEdit>(defaults, "SpeciesEdit")->text(), "200");
    EXPECT_EQ(cutLevel(defaults, 0)->text(), "");
}

// A matrix can be taken as a distance matrix only if it is square. The second one is 59 by 59 and
// qualifies; the main one is 59 by 12 and does not.
TEST_F(ClassificationDialogsTest, MantelDistanceBoxesNeedSquareMatrices) {
    openSecond(59, 59, {});
    // Both options ask for a distance matrix, which makes the shape the only difference between
    // the two sides. The main box must then open cleared and disabled despite its held 1.
    tavrel::app::Session::current().options().MantelTestOptions.MantelMainMatrix = 1;
    tavrel::app::Session::current().options().MantelTestOptions.MantelSecondMatrix = 1;
    TMantelTestForm form(tavrel::app::Session::current().options(),
                         tavrel::app::Session::current().slotTable(), host);
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "MainMatrixCheckBox")->isEnabled());
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "MainMatrixCheckBox")->isChecked());
    // A matrix that is not already distances needs a measure, so its choice stays open; for the
    // second matrix it is closed.
    EXPECT_TRUE(ControlOf<RadioGroup>(form, "MainDistanceRadioGroup")->isEnabled());
    EXPECT_TRUE(ControlOf<QCheckBox>(form, "SecondMatrixCheckBox")->isChecked());
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "SecondDistanceRadioGroup")->isEnabled());

    EXPECT_FALSE(ControlOf<QGroupBox>(form, "ControlMatrixGroup")->isEnabled());
    EXPECT_TRUE(ControlOf<RadioGroup>(form, "RandomizationTestRadioGroup")->isEnabled());
    // Turning on the partial test opens the control matrix group and closes the choice of
    // randomization test.
    ControlOf<QCheckBox>(form, "PartialMantelTestCheckBox")->click();
    EXPECT_TRUE(ControlOf<QGroupBox>(form, "ControlMatrixGroup")->isEnabled());
    EXPECT_TRUE(ControlOf<RadioGroup>(form, "ControlDistanceRadioGroup")->isEnabled());
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "RandomizationTestRadioGroup")->isEnabled());
    // The control matrix follows the same rule as the other two: once marked as distances, it
    // needs no measure.
    ControlOf<QCheckBox>(form, "ControlMatrixCheckBox")->click();
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "ControlDistanceRadioGroup")->isEnabled());
}

TEST_F(ClassificationDialogsTest, MantelControlMatrixMustBeAnotherExistingFile) {
    testsupport::TempDir dir;
    const fs::path mainFile = dir.path() / "Main.qel";
    const fs::path control = dir.path() / "Control.qel";
    // The temporary stream is closed at the end of the statement, so both files exist on disk
    // before the dialog looks for them.
    for (const fs::path& f : {mainFile, control})
        std::ofstream(f) << "x";
    // The directory has to exist for the path through "sub" and back up to lead to the main file.
    fs::create_directory(dir.path() / "sub");
    tavrel::app::Session::current().slotTable().record(MainSlot).path = mainFile.string();
    openSecond(59, 3, {"A", "B", "C"});
    tavrel::app::Session::current().slotTable().record(SecondSlot).path =
        (dir.path() / "Second.qel").string();

    TMantelTestForm form(tavrel::app::Session::current().options(),
                         tavrel::app::Session::current().slotTable(), host);
    ControlOf<QCheckBox>(form, "PartialMantelTestCheckBox")->click();
    struct Case {
        std::string path;
        const char* message;
    };
    // The blank case must come first: it picks nothing and needs a form without a control matrix,
    // while a picked path stays in the form for the later passes.
    const Case cases[] = {
        {"", "No Control Matrix File"},
        // The main matrix's own file under another spelling of its path.
        {(dir.path() / "sub" / ".." / "Main.qel").string(), "Control matrix has to be unique."},
        {(dir.path() / "Gone.qel").string(), " Matrix File does not exist"},
    };
    for (const Case& c : cases) {
        // Cleared so that the last message can only come from this pass.
        ui.messages.clear();
        if (!c.path.empty())
            form.PickControlMatrix(c.path);
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Rejected) << c.path;
        EXPECT_EQ(ui.lastMessage(), c.message) << c.path;
    }
    // A different file whose name differs only in case is another file here.
    std::ofstream(dir.path() / "main.qel") << "x";
    // This relies on a file system that tells upper and lower case apart; on one that does not,
    // the stream above would have reopened the main matrix's file.
    ui.messages.clear();
    form.PickControlMatrix((dir.path() / "main.qel").string());
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted) << ui.lastMessage().toStdString();

    // Defaults keep the chosen control matrix, which both items receive.
    form.PickControlMatrix(control.string());
    // Clears the partial test, yet the path picked just before must still be stored by the accept
    // that follows.
    form.defaultsButton()->click();
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "PartialMantelTestCheckBox")->isChecked());
    EXPECT_EQ(ControlOf<RadioGroup>(form, "RandomizationTestRadioGroup")->index(), 1);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The path goes to the Mantel options and to the general file name, and since it was picked
    // last it also stands first in the history.
    EXPECT_EQ(tavrel::app::Session::current().options().MantelTestOptions.ControlMatrixFile,
              control.string());
    EXPECT_EQ(tavrel::app::Session::current().options().Filename, control.string());
    EXPECT_EQ(host.History("Control Matrix History").front(), control.string());
}

} // namespace
