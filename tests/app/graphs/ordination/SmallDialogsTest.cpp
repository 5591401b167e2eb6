/*
 * Runs three small dialogs without a user: the species cutoff for labels, the flexibility question
 * and the choice of vector method. The first and last are built directly, worked through their
 * named controls and closed with accept(), after which the results are read back from the current
 * session. The flexibility question blocks until it is closed, so a queued timer answers it from
 * inside. The session and the suppress flag outlive a test, so the tests end by resetting what
 * they touched.
 */
#include "base/core/GraphFileReader.h"
#include "base/DialogControls.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"
#include "graphs/ordination/TSuccessionalVectorsForm.h"
#include "session/core/Session.h"

#include "FakeUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace graphs;

TEST(SpeciesFrequencyCutoffForm, TenPercentOf45RowsRoundsHalfToEven) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    const TGraphOptionExtras savedExtras = tavrel::app::Session::current().graphOptionExtras();
    const bool savedLabels = tavrel::app::Session::current().graphOptions().LabelPointsCol;
    tavrel::app::Session::current().points().sets[0].declaredCount = 45;
    tavrel::app::Session::current().points().sets[1].declaredCount = 4;
    // A species stays visible only when its count is above the cutoff: with 4, counts 5 and 10
    // pass while 4 and 1 are hidden. Count 5 tells the roundings apart, since a cutoff of 5 would
    // hide it too and leave one visible label.
    tavrel::app::Session::current().coding().speciesFrequencies = std::vector<std::int32_t>{5, 4, 1, 10};
    tavrel::app::Session::current().graphOptionExtras().SpeciesFrequency = 10;
    TSpeciesFrequencyCutoffForm form(tavrel::app::Session::current().graph(), QStringLiteral("Species"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Species Frequency Cutoff For Labels"));
    // 45 x 10 / 100 = 4.5 gives 4: species in 5 or more rows stay visible.
    EXPECT_EQ(ControlOf<QLabel>(form, "VisibleLabels")->text(), QStringLiteral("Visible Labels: 2"));
    EXPECT_EQ(ControlOf<QLabel>(form, "HiddenLabels")->text(), QStringLiteral("Hidden Labels: 2"));
    EXPECT_TRUE(ControlOf<QPushButton>(form, "ZeroCutoffButton")->isEnabled());
    ControlOf<QPushButton>(form, "ZeroCutoffButton")->click();
    EXPECT_EQ(ControlOf<QLabel>(form, "VisibleLabels")->text(), QStringLiteral("Visible Labels: 4"));
    EXPECT_FALSE(ControlOf<QPushButton>(form, "ZeroCutoffButton")->isEnabled());
    // Column labels off: OK asks to turn them on.
    tavrel::app::Session::current().graphOptions().LabelPointsCol = false;
    // The answer is queued first because accept() asks the question before it returns. The same
    // call stores the cutoff of 0 set by the button, replacing the 10 from the start.
    fake.buttonAnswers.push_back(platform::Yes);
    form.accept();
    EXPECT_EQ(fake.lastMessage(),
              QStringLiteral("Species labels are turned off.\r\rDo you want to turn them on?"));
    EXPECT_TRUE(tavrel::app::Session::current().graphOptions().LabelPointsCol);
    EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().SpeciesFrequency, 0);
    tavrel::app::Session::current().graphOptionExtras() = savedExtras;
    tavrel::app::Session::current().graphOptions().LabelPointsCol = savedLabels;
    tavrel::app::Session::current().points().clear();
    FreeSpeciesFrequencies(tavrel::app::Session::current().graph().coding);
}

TEST(FlexQueryForm, NoWithTheBoxTickedKeepsThreeAndAsksNoMore) {
    SuppressFlexibilityQuery() = false;
    std::string flexibility = "3";
    // Must be armed before QueryFlexibility, which does not return while its dialog is open; the
    // timer then fires in the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TFlexQueryForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        ControlOf<QCheckBox>(*form, "DontShowCheckBox")->setChecked(true);
        form->reject();
    });
    EXPECT_FALSE(QueryFlexibility(flexibility));
    EXPECT_EQ(flexibility, "3");
    EXPECT_TRUE(SuppressFlexibilityQuery());
    // Suppressed: no dialog at all (a dialog would block this test).
    EXPECT_FALSE(QueryFlexibility(flexibility));
    // With suppression off again and no timer waiting, "5" must return false without a dialog, so
    // here the value decides and not the flag.
    SuppressFlexibilityQuery() = false;
    std::string other = "5";
    EXPECT_FALSE(QueryFlexibility(other));
}

TEST(SuccessionalVectorsForm, OkStoresTheVectorMethod) {
    const int savedMethod = tavrel::app::Session::current().coding().vectors.vectorMethod;
    // Set before the form is built, because the constructor picks the checked button from it: 0
    // gives RowPatternButton, and accept() stores 1 for ManualButton.
    tavrel::app::Session::current().coding().vectors.vectorMethod = 0;
    TSuccessionalVectorsForm vectors(tavrel::app::Session::current().graph());
    EXPECT_TRUE(ControlOf<QRadioButton>(vectors, "RowPatternButton")->isChecked());
    ControlOf<QRadioButton>(vectors, "ManualButton")->setChecked(true);
    vectors.accept();
    EXPECT_EQ(tavrel::app::Session::current().coding().vectors.vectorMethod, 1);
    tavrel::app::Session::current().coding().vectors.vectorMethod = savedMethod;
}
