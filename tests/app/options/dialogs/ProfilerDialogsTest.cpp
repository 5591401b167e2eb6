// The profile's two set-up dialogs: the second matrix's controls follow
// whether it is open, and the distances start afresh on every showing.
#include "matrix/core/SlotTable.h"
#include "base/DialogControls.h"
#include "matrix/core/SlotWindow.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TProfilerDistancesForm.h"
#include "options/TProfilerForm.h"
#include "options/core/AdvisorOptionsFile.h"

#include "FakeUi.h"

#include <QCheckBox>

#include <gtest/gtest.h>
#include "session/core/Session.h"

using namespace tavrel::app;

namespace {

// An empty SlotWindow: the test needs nothing from it but an address, because a null or non-null
// window pointer in the second slot's record is what it varies.
struct ProfilerWindow : SlotWindow {};

TEST(ProfilerDialogsTest, DistancesStartOnSorensenForSpeciesDataAndGowerOtherwise) {
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    ProfilerWindow second;
    // Slot table and options belong to the session, not to this test, so both are put into a known
    // state before a dialog reads them.
    tavrel::app::Session::current().slotTable().record(SecondSlot).window = nullptr;
    tavrel::app::Session::current().advisorOptions() = AdvisorOptions();

    TProfilerForm setup(tavrel::app::Session::current().advisorOptions(),
                        tavrel::app::Session::current().slotTable());
    EXPECT_FALSE(ControlOf<QCheckBox>(setup, "SecondAbundancePresenceDataCheckBox")->isEnabled());
    ControlOf<QCheckBox>(setup, "MainAbundancePresenceDataCheckBox")->setChecked(true);
    setup.accept();
    EXPECT_EQ(tavrel::app::Session::current().advisorOptions().Profile.MainAbundance, 1);
    EXPECT_EQ(tavrel::app::Session::current().advisorOptions().Profile.SecondAbundance, 0);

    {
        TProfilerDistancesForm distances(tavrel::app::Session::current().advisorOptions(),
                                         tavrel::app::Session::current().slotTable());
        // The set-up dialog has just stored MainAbundance 1, so the main group opens on item 0;
        // the null second window keeps the other group disabled.
        EXPECT_EQ(ControlOf<RadioGroup>(distances, "MainDistanceRadioGroup")->index(), 0);
        EXPECT_FALSE(ControlOf<RadioGroup>(distances, "SecondDistanceRadioGroup")->isEnabled());
        // Item 5 differs from both starting items, 0 and 9, so the next showing reveals whether it
        // starts from the kind of data or from this stored choice.
        ControlOf<RadioGroup>(distances, "MainDistanceRadioGroup")->setIndex(5);
        distances.accept();
        EXPECT_EQ(tavrel::app::Session::current().advisorOptions().Profile.MainDistance, 5);
    }
    // Not species data: Gower, whatever was chosen last time.
    tavrel::app::Session::current().advisorOptions().Profile.MainAbundance = 0;
    tavrel::app::Session::current().slotTable().record(SecondSlot).window = &second;
    TProfilerDistancesForm again(tavrel::app::Session::current().advisorOptions(),
                                 tavrel::app::Session::current().slotTable());
    EXPECT_EQ(ControlOf<RadioGroup>(again, "MainDistanceRadioGroup")->index(), 9);
    // SecondAbundance is still 0 from the set-up dialog, so the second group starts on item 9 by
    // the same rule as the main one.
    EXPECT_EQ(ControlOf<RadioGroup>(again, "SecondDistanceRadioGroup")->index(), 9);
    EXPECT_TRUE(ControlOf<RadioGroup>(again, "SecondDistanceRadioGroup")->isEnabled());
    // The slot holds the address of a local variable, which would dangle in the session's table
    // once the test returns.
    tavrel::app::Session::current().slotTable().record(SecondSlot).window = nullptr;
    tavrel::app::Session::current().advisorOptions() = AdvisorOptions();
}

} // namespace
