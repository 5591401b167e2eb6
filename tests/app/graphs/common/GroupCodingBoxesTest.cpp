// The coding boxes of the group dialogs, set from and taken back into a
// window's options: each box follows its own setting.
#include "graphs/common/GroupCodingBoxes.h"
#include "base/DialogControls.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/core/GroupCoding.h"

#include <gtest/gtest.h>

namespace {

struct CodingOptions {
    bool SymbolCode = false;
    bool ColorCode = false;
};

TEST(GroupCodingBoxes, EachBoxFollowsItsOwnSettingBothWays) {
    graphs::GroupCodingState coding;
    graphs::THideCategoriesForm form(coding);
    const CodingOptions cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const CodingOptions& c : cases) {
        graphs::setCodingBoxes(form, c);
        EXPECT_EQ(ControlOf<QCheckBox>(form, "SymbolCodeCheckBox")->isChecked(), c.SymbolCode);
        EXPECT_EQ(ControlOf<QCheckBox>(form, "ColorCodeCheckBox")->isChecked(), c.ColorCode);
        // The user flips both; the options take what the boxes show.
        ControlOf<QCheckBox>(form, "SymbolCodeCheckBox")->setChecked(!c.SymbolCode);
        ControlOf<QCheckBox>(form, "ColorCodeCheckBox")->setChecked(!c.ColorCode);
        CodingOptions taken = c;
        graphs::takeCodingBoxes(form, taken);
        EXPECT_EQ(taken.SymbolCode, !c.SymbolCode);
        EXPECT_EQ(taken.ColorCode, !c.ColorCode);
    }
}

} // namespace
