// A set-up dialog works on the option values it is given: it opens with their
// choices and OK stores the user's choice there, while the option values of
// the session in force stay as they were.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "modify/TLogTypeForm.h"
#include "modify/TRelOptionsForm.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TBcordDeviationForm.h"
#include "options/TBcordEndpointMethodForm.h"
#include "session/core/Session.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

using namespace tavrel::app;

namespace {

// One dialog: how to build it on given option values, its radio group, and
// the item of the option values that group stands for.
struct RadioCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(OptionValues&)> make;
    std::function<RadioGroup*(QDialog&)> group;
    std::function<std::uint16_t&(OptionValues&)> item;
    std::uint16_t own;    // the dialog's own values hold this
    std::uint16_t picked; // the user's choice
};

template <class Form> Form& as(QDialog& d) {
    return static_cast<Form&>(d);
}

const RadioCase cases[] = {
    {"log form", [](OptionValues& o) { return std::make_unique<TLogTypeForm>(o); },
     [](QDialog& d) { return ControlOf<RadioGroup>(as<TLogTypeForm>(d), "LogFormRadioGroup"); },
     [](OptionValues& o) -> std::uint16_t& { return o.LogOptions.LogForm; }, 1, 2},
    {"relativize by",
     [](OptionValues& o) {
         return std::make_unique<TRelOptionsForm>(o, tavrel::app::Session::current().slotTable(), MainSlot);
     },
     [](QDialog& d) { return ControlOf<RadioGroup>(as<TRelOptionsForm>(d), "RowColRadioGroup"); },
     [](OptionValues& o) -> std::uint16_t& { return o.RelativizeOptions.RowCol; }, 1, 0},
    {"residual distance", [](OptionValues& o) { return std::make_unique<TBcordDeviationForm>(o); },
     [](QDialog& d) { return ControlOf<RadioGroup>(as<TBcordDeviationForm>(d), "BcordResidualRadioGroup"); },
     [](OptionValues& o) -> std::uint16_t& { return o.BcordMinimizing; }, 1, 0},
    {"endpoint method", [](OptionValues& o) { return std::make_unique<TBcordEndpointMethodForm>(o); },
     [](QDialog& d) {
         return ControlOf<RadioGroup>(as<TBcordEndpointMethodForm>(d), "BcordNonSubjectiveRadioGroup");
     },
     [](OptionValues& o) -> std::uint16_t& { return o.BcordNonSubjective; }, 2, 1},
};

TEST(OwnOptionValuesTest, ADialogReadsAndWritesTheOptionValuesItIsGiven) {
    for (const RadioCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        session.options() = OptionValues::factory();
        const OptionValues before = session.options();
        OptionValues own = OptionValues::factory();
        c.item(own) = c.own;
        ASSERT_NE(c.item(session.options()), c.own);

        std::unique_ptr<QDialog> dialog = c.make(own);
        RadioGroup* group = c.group(*dialog);
        EXPECT_EQ(group->index(), c.own);
        group->setIndex(c.picked);
        dialog->accept();

        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(c.item(own), c.picked);
        EXPECT_TRUE(session.options() == before);
    }
}

} // namespace
