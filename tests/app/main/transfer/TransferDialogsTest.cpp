// The settings dialogs of the transfers: the list-import enabling rule, the
// export dialog in its list and compact forms, and the entry checks that
// keep a dialog open.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"

#include "main/transfer/TExportDatabaseForm.h"
#include "main/transfer/TImportDataTypeForm.h"
#include "main/transfer/TImportDatabaseForm.h"
#include "main/transfer/TTreeMainForm.h"
#include "main/transfer/TTreeDataForm.h"

#include "FakeUi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace app = tavrel::app;

namespace {

// GoogleTest builds a fresh fixture for each test, so messages and option values set in one test
// do not reach the next. Members are constructed in declaration order and destroyed in reverse:
// the fake UI must be declared before the scope that refers to it, and it outlives both that scope
// and the session.
class TransferDialogs : public ::testing::Test {
  protected:
    testsupport::FakeUi fakeUi;
    platform::ScopedUi scoped{fakeUi};
    // The option values these tests set go with the test's session.
    app::Session session;
};

// The names group is disabled in just one of the three combinations tried: method 0 with the
// first-line box checked. Method 1 enables it even though the box is still checked, and method 0
// with the box unchecked enables it too.
TEST_F(TransferDialogs, ListImportContentsGroupFollowsMethodAndFirstLine) {
    // The options are set before the dialog is constructed because the enabled states are checked
    // straight away, before any control is touched.
    tavrel::app::Session::current().options().DatabaseImportOptions.ImpDbsMethod = 0;
    tavrel::app::Session::current().options().DatabaseImportOptions.ImpDbsFirstLine = 1;
    tavrel::app::Session::current().options().DatabaseImportOptions.ImpDbsRows = "";
    TImportDatabaseForm f(tavrel::app::Session::current().options());
    EXPECT_TRUE(ControlOf<QCheckBox>(f, "FirstLineCheckBox")->isEnabled());
    EXPECT_FALSE(ControlOf<QGroupBox>(f, "ContentsGroup")->isEnabled());
    // Blank names pass while the group is disabled.
    ControlOf<QLineEdit>(f, "RowsEdit")->clear();
    f.accept();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(fakeUi.messages.isEmpty());

    ControlOf<QButtonGroup>(f, "MethodRadioGroup")->button(1)->click();
    EXPECT_FALSE(ControlOf<QCheckBox>(f, "FirstLineCheckBox")->isEnabled());
    EXPECT_TRUE(ControlOf<QGroupBox>(f, "ContentsGroup")->isEnabled());
    // The earlier accept left the result at Accepted, and a refused accept does not change it.
    // Without this reset the next check could not tell a refusal from the old success.
    f.setResult(QDialog::Rejected);
    f.accept();
    EXPECT_EQ(f.result(), QDialog::Rejected); // blank names refused
    EXPECT_EQ(fakeUi.lastMessage(), "Entry is blank");
    // The surrounding blanks are trimmed on accept, so "  Stands " is stored as "Stands". The
    // column name has 21 characters and is cut to its first 12, giving "Species_of_t".
    ControlOf<QLineEdit>(f, "RowsEdit")->setText("  Stands ");
    ControlOf<QLineEdit>(f, "ColsEdit")->setText("Species_of_the_forest");
    f.accept();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().DatabaseImportOptions.ImpDbsMethod, 1);
    EXPECT_EQ(tavrel::app::Session::current().options().DatabaseImportOptions.ImpDbsRows, "Stands");
    EXPECT_EQ(tavrel::app::Session::current().options().DatabaseImportOptions.ImpDbsCols, "Species_of_t");

    ControlOf<QButtonGroup>(f, "MethodRadioGroup")->button(0)->click();
    ControlOf<QCheckBox>(f, "FirstLineCheckBox")->setChecked(false);
    EXPECT_TRUE(ControlOf<QGroupBox>(f, "ContentsGroup")->isEnabled());
}

TEST_F(TransferDialogs, ExportDialogFormsAndTheNumbersRule) {
    tavrel::app::Session::current().options().DatabaseExportOptions.ExpSingleLine = 1;
    TExportDatabaseForm compact(tavrel::app::Session::current().options(), true);
    EXPECT_EQ(compact.windowTitle(), "Compact Data Format");
    // isHidden reports the control's own state, so it works although the test never shows the
    // dialog. isVisible would also depend on the dialog being on screen.
    EXPECT_TRUE(ControlOf<QGroupBox>(compact, "DelimiterRadioGroup")->isHidden());
    EXPECT_TRUE(ControlOf<QCheckBox>(compact, "QuotedStringsCheckBox")->isHidden());
    EXPECT_TRUE(ControlOf<QCheckBox>(compact, "OmitZerosCheckBox")->isHidden());
    EXPECT_FALSE(ControlOf<QCheckBox>(compact, "SingleLineCheckBox")->isHidden());
    EXPECT_FALSE(ControlOf<QGroupBox>(compact, "NumbersRadioGroup")->isEnabled());
    // The option value 1 made the box start checked, so this click unchecks it and thereby enables
    // the numbers group.
    ControlOf<QCheckBox>(compact, "SingleLineCheckBox")->click();
    EXPECT_TRUE(ControlOf<QGroupBox>(compact, "NumbersRadioGroup")->isEnabled());

    TExportDatabaseForm list(tavrel::app::Session::current().options(), false);
    EXPECT_EQ(list.windowTitle(), "List (Database) Format");
    EXPECT_TRUE(ControlOf<QCheckBox>(list, "SingleLineCheckBox")->isHidden());
    EXPECT_FALSE(ControlOf<QGroupBox>(list, "DelimiterRadioGroup")->isHidden());
    // The button's id in the group is the value stored on accept: choosing button 2 gives
    // ExpDbsDelimiter 2.
    ControlOf<QButtonGroup>(list, "Delimiter")->button(2)->click();
    ControlOf<QCheckBox>(list, "OmitZerosCheckBox")->setChecked(true);
    list.accept();
    EXPECT_EQ(tavrel::app::Session::current().options().DatabaseExportOptions.ExpDbsDelimiter, 2);
    EXPECT_EQ(tavrel::app::Session::current().options().DatabaseExportOptions.ExpDbsOmitZeros, 1);
}

TEST_F(TransferDialogs, TreeAndCompactChecksKeepTheDialogOpen) {
    tavrel::app::Session::current().options().TreeDataOptions.QuadratSize = "";
    TTreeDataForm trees(tavrel::app::Session::current().options());
    trees.accept();
    EXPECT_NE(trees.result(), QDialog::Accepted);
    // With the quadrat size now filled in, the next refusal can come only from the cutoff: 20000
    // is refused, while 10 passes with everything else unchanged.
    ControlOf<QLineEdit>(trees, "QuadratSizeEdit")->setText("0.04");
    ControlOf<QCheckBox>(trees, "ExcludeTreesCheckBox")->setChecked(true);
    ControlOf<QLineEdit>(trees, "TreeCutoffEdit")->setText("20000");
    trees.accept();
    EXPECT_NE(trees.result(), QDialog::Accepted);
    ControlOf<QLineEdit>(trees, "TreeCutoffEdit")->setText("10");
    trees.accept();
    EXPECT_EQ(trees.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().TreeDataOptions.QuadratSize, "0.04");
    EXPECT_EQ(tavrel::app::Session::current().options().TreeDataOptions.ExcludeTrees, 1);

    // The row name is filled so that the blank column name alone causes the refusal.
    tavrel::app::Session::current().options().ImportOptions.ImportRowName = "Plot";
    tavrel::app::Session::current().options().ImportOptions.ImportColName = "";
    TImportDataTypeForm setup(tavrel::app::Session::current().options());
    setup.accept();
    EXPECT_NE(setup.result(), QDialog::Accepted);
    EXPECT_EQ(fakeUi.lastMessage(), "Entry is blank");
}

// Each transfer dialog shows and keeps the option values it is given, not
// those of the session it runs in.
TEST_F(TransferDialogs, TheDialogsReadAndWriteTheOptionValuesTheyAreGiven) {
    app::OptionValues& current = tavrel::app::Session::current().options();
    current.ImportOptions.ImportRowName = "Plot";
    current.ImportOptions.ImportColName = "Species";
    // These starting values differ from what the dialogs later write (data type 1 against 0, the
    // two flags 0 against 1), so a write that went to the session by mistake would show in the
    // final comparison.
    current.ImportOptions.ImportDataType = 1;
    current.TreeDataMain = 0;
    current.DatabaseExportOptions.ExpDbsOmitZeros = 0;
    // This has to be a copy, since current is a reference to the live session values and would
    // follow any change to them.
    const app::OptionValues before = current;

    app::OptionValues own = current;
    // Row name and data type now differ from the session's "Plot" and 1, so a dialog that read the
    // session would show the wrong text and the wrong button.
    own.ImportOptions.ImportRowName = "Stand";
    own.ImportOptions.ImportDataType = 2;
    TImportDataTypeForm setup(own);
    EXPECT_EQ(ControlOf<QLineEdit>(setup, "RowNameEdit")->text(), QStringLiteral("Stand"));
    EXPECT_TRUE(ControlOf<QButtonGroup>(setup, "DataTypeGroup")->button(2)->isChecked());
    ControlOf<QLineEdit>(setup, "ColNameEdit")->setText(QStringLiteral("Lichens"));
    ControlOf<QButtonGroup>(setup, "DataTypeGroup")->button(0)->setChecked(true);
    setup.accept();
    // A refused accept would make the value checks below meaningless, so the test stops here
    // instead of continuing.
    ASSERT_EQ(setup.result(), QDialog::Accepted);
    EXPECT_EQ(own.ImportOptions.ImportColName, "Lichens");
    EXPECT_EQ(own.ImportOptions.ImportDataType, 0);

    // The same own values pass through all three dialogs in turn, each changing a different part
    // of them.
    TTreeMainForm treeMain(own);
    ControlOf<QButtonGroup>(treeMain, "TreeDataRadioGroup")->button(1)->setChecked(true);
    treeMain.accept();
    EXPECT_EQ(own.TreeDataMain, 1);

    TExportDatabaseForm list(own, false);
    ControlOf<QCheckBox>(list, "OmitZerosCheckBox")->setChecked(true);
    list.accept();
    ASSERT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(own.DatabaseExportOptions.ExpDbsOmitZeros, 1);

    // Comparing the whole set also catches a stray write to an option that no single check above
    // names.
    EXPECT_TRUE(tavrel::app::Session::current().options() == before);
}

} // namespace
