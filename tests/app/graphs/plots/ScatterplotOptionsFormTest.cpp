// The scatterplot's preferences dialog on its own: each page's defaults
// touch only that page, OK without a change applies nothing, and dominance
// curves hide the group controls.
#include "base/DialogControls.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/TScatterplotOptionsForm.h"
#include "options/RadioGroup.h"
#include "session/core/Session.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class ScatterplotOptionsForm : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = tavrel::app::Session::current().scatterplotOptions();
        savedFonts = tavrel::app::Session::current().scatterplotFonts();
        graphs::TScatterplotOptions& o = tavrel::app::Session::current().scatterplotOptions();
        o = graphs::recordDefaults<graphs::TScatterplotOptions>();
        o.FrameType = 2;
        o.GraphTitle = false;
        o.XJitteringPercent = 12;
        o.YJitteringPercent = 12;
        tavrel::app::Session::current().scatterplotFonts()[0].size = 30;
    }
    void TearDown() override {
        tavrel::app::Session::current().scatterplotOptions() = saved;
        tavrel::app::Session::current().scatterplotFonts() = savedFonts;
    }
    graphs::TScatterplotOptions saved;
    graphs::FontsOf<graphs::TScatterplotOptions> savedFonts;
    graphs::GraphState& state = tavrel::app::Session::current().graph();
};

} // namespace

TEST_F(ScatterplotOptionsForm, PageDefaultsTouchOnlyTheirPage) {
    struct Case {
        int page;
        int frame;     // frame type after OK
        bool title;    // "Graph Title" after OK
        int titleSize; // graph title font size after OK
        int jitter;    // X jittering percent after OK
    } cases[] = {
        {0, 2, true, 30, 12},  // Format: check boxes, background, labels from
        {1, 0, false, 30, 5},  // Styles: frame, ticks, symbols, colour, weights, jitter
        {2, 2, false, 18, 12}, // Fonts: the seven fonts only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        tavrel::app::Session::current().scatterplotOptions().FrameType = 2;
        tavrel::app::Session::current().scatterplotOptions().GraphTitle = false;
        tavrel::app::Session::current().scatterplotOptions().XJitteringPercent = 12;
        tavrel::app::Session::current().scatterplotOptions().YJitteringPercent = 12;
        tavrel::app::Session::current().scatterplotFonts()[0].size = 30;
        int updates = 0;
        graphs::ScatterplotPreferencesContext ctx;
        ctx.updatePreferences = [&] { ++updates; };
        graphs::TScatterplotOptionsForm form(state, ctx);
        form.ShowPage(c.page);
        ControlOf<QPushButton>(form, "PageDefaultsButton")->click();
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(tavrel::app::Session::current().scatterplotOptions().FrameType, c.frame);
        EXPECT_EQ(tavrel::app::Session::current().scatterplotOptions().GraphTitle, c.title);
        EXPECT_EQ(tavrel::app::Session::current().scatterplotFonts()[0].size, c.titleSize);
        EXPECT_EQ(tavrel::app::Session::current().scatterplotOptions().XJitteringPercent, c.jitter);
    }
}

TEST_F(ScatterplotOptionsForm, OkWithoutChangeAppliesNothingAndApplyThenOkOnce) {
    int updates = 0;
    graphs::ScatterplotPreferencesContext ctx;
    ctx.updatePreferences = [&] { ++updates; };
    {
        graphs::TScatterplotOptionsForm form(state, ctx);
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Rejected); // the window has nothing to apply
    }
    {
        graphs::TScatterplotOptionsForm form(state, ctx);
        ControlOf<QCheckBox>(form, "Graph Title")->click();
        ControlOf<QPushButton>(form, "ApplyButton")->click();
        EXPECT_EQ(updates, 1);
        EXPECT_TRUE(tavrel::app::Session::current().scatterplotOptions().GraphTitle);
        form.accept();
        // Nothing new since Apply: OK leaves the window as Apply left it.
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_TRUE(tavrel::app::Session::current().scatterplotOptions().GraphTitle);
    }
    // Equal jittering: moving one bar moves the other.
    graphs::TScatterplotOptionsForm form(state, ctx);
    ControlOf<QSlider>(form, "XTrackBar")->setValue(17);
    EXPECT_EQ(ControlOf<QSlider>(form, "YTrackBar")->value(), 17);
}

TEST_F(ScatterplotOptionsForm, DominanceCurvesHideTheGroupControls) {
    graphs::ScatterplotPreferencesContext ctx;
    ctx.dominanceMode = true;
    ctx.rowEntity = QStringLiteral("Species");
    graphs::TScatterplotOptionsForm form(state, ctx);
    EXPECT_TRUE(ControlOf<QGroupBox>(form, "GroupsBox")->isHidden());
    EXPECT_TRUE(ControlOf<RadioGroup>(form, "LabelsFromRadioGroupBox")->isHidden());
    EXPECT_TRUE(ControlOf<QPushButton>(form, "CentroidSymbolButton")->isHidden());
    EXPECT_EQ(ControlOf<QCheckBox>(form, "Plot Points Row")->text(), QStringLiteral("Species"));
}
