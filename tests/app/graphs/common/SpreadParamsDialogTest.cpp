// The parameters dialog of the spreadsheet exports and of "Add To Second".
#include "graphs/common/TSpreadParamsForm.h"
#include "base/DialogControls.h"

#include "FakeUi.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace graphs;

// Runs the form with three axes, two and one. The X entry starts as "Axis 1" each time, while the
// flags decide whether Y and Z have a name and can be used. The species flag works apart from
// them: without it the entry is hidden and speciesName() is empty.
TEST(SpreadParamsForm, AxesTheGraphLacksAreDisabledAndEmpty) {
    struct Case {
        bool hasY, hasZ, species;
        const char* y;
        const char* z;
    };
    for (const Case c : {Case{true, true, true, "Axis 2", "Axis 3"}, Case{true, false, true, "Axis 2", ""},
                         Case{false, false, false, "", ""}}) {
        TSpreadParamsForm form(c.hasY, c.hasZ, c.species);
        EXPECT_EQ(ControlOf<QLineEdit>(form, "XAxisEdit")->text(), QStringLiteral("Axis 1"));
        EXPECT_EQ(ControlOf<QLineEdit>(form, "YAxisEdit")->text(), QString::fromLatin1(c.y));
        EXPECT_EQ(ControlOf<QLineEdit>(form, "ZAxisEdit")->text(), QString::fromLatin1(c.z));
        EXPECT_EQ(ControlOf<QLabel>(form, "YAxisLabel")->isEnabled(), c.hasY);
        EXPECT_EQ(ControlOf<QLineEdit>(form, "ZAxisEdit")->isEnabled(), c.hasZ);
        EXPECT_EQ(ControlOf<QLineEdit>(form, "SpeciesNameEdit")->isVisibleTo(&form), c.species);
        EXPECT_EQ(form.speciesName(), c.species ? QStringLiteral("Axes") : QString());
    }
}

TEST(SpreadParamsForm, ABlankEnabledEntryKeepsTheDialogOpenAndEntriesAreTrimmed) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    TSpreadParamsForm form(true, false, true);
    // Shown so that isVisible can tell whether accept closed the dialog; an unshown form would be
    // invisible either way.
    form.show();
    // Blanks alone count as no entry, because the text is trimmed before the check.
    ControlOf<QLineEdit>(form, "YAxisEdit")->setText(QStringLiteral("   "));
    form.accept();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Entry is blank"));
    ControlOf<QLineEdit>(form, "YAxisEdit")->setText(QStringLiteral("  Second  "));
    ControlOf<QLineEdit>(form, "XAxisEdit")->setText(QString(300, QLatin1Char('x')));
    // Passes although Z is empty: only enabled entries must be filled.
    form.accept();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.yName(), QStringLiteral("Second"));
    EXPECT_EQ(form.xName().size(), 255); // at most 255 characters are taken
    EXPECT_EQ(form.zName(), QString());  // the disabled Z entry is not asked for
}
