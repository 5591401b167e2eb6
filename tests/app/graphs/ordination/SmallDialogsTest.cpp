#include "base/core/GraphFileReader.h"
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
    const TGraphOptionExtras savedExtras = GraphOptionExtras();
    const bool savedLabels = GraphOptions().LabelPointsCol;
    graphPoints().sets[0].declaredCount = 45;
    graphPoints().sets[1].declaredCount = 4;
    groupCoding().speciesFrequencies = std::vector<std::int32_t>{5, 4, 1, 10};
    GraphOptionExtras().SpeciesFrequency = 10;
    TSpeciesFrequencyCutoffForm form(tavrel::app::Session::current().graph(), QStringLiteral("Species"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Species Frequency Cutoff For Labels"));
    // 45 x 10 / 100 = 4.5 gives 4: species in 5 or more rows stay visible.
    EXPECT_EQ(form.VisibleLabels->text(), QStringLiteral("Visible Labels: 2"));
    EXPECT_EQ(form.HiddenLabels->text(), QStringLiteral("Hidden Labels: 2"));
    EXPECT_TRUE(form.ZeroCutoffButton->isEnabled());
    form.ZeroCutoffButton->click();
    EXPECT_EQ(form.VisibleLabels->text(), QStringLiteral("Visible Labels: 4"));
    EXPECT_FALSE(form.ZeroCutoffButton->isEnabled());
    // Column labels off: OK asks to turn them on.
    GraphOptions().LabelPointsCol = false;
    fake.buttonAnswers.push_back(platform::Yes);
    form.accept();
    EXPECT_EQ(fake.lastMessage(),
              QStringLiteral("Species labels are turned off.\r\rDo you want to turn them on?"));
    EXPECT_TRUE(GraphOptions().LabelPointsCol);
    EXPECT_EQ(GraphOptionExtras().SpeciesFrequency, 0);
    GraphOptionExtras() = savedExtras;
    GraphOptions().LabelPointsCol = savedLabels;
    graphPoints().clear();
    FreeSpeciesFrequencies(tavrel::app::Session::current().graph().coding);
}

TEST(FlexQueryForm, NoWithTheBoxTickedKeepsThreeAndAsksNoMore) {
    SuppressFlexibilityQuery() = false;
    std::string flexibility = "3";
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TFlexQueryForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->DontShowCheckBox->setChecked(true);
        form->reject();
    });
    EXPECT_FALSE(QueryFlexibility(flexibility));
    EXPECT_EQ(flexibility, "3");
    EXPECT_TRUE(SuppressFlexibilityQuery());
    // Suppressed: no dialog at all (a dialog would block this test).
    EXPECT_FALSE(QueryFlexibility(flexibility));
    SuppressFlexibilityQuery() = false;
    std::string other = "5";
    EXPECT_FALSE(QueryFlexibility(other));
}

TEST(SuccessionalVectorsForm, OkStoresTheVectorMethod) {
    const int savedMethod = groupCoding().vectors.vectorMethod;
    groupCoding().vectors.vectorMethod = 0;
    TSuccessionalVectorsForm vectors(tavrel::app::Session::current().graph());
    EXPECT_TRUE(vectors.RowPatternButton->isChecked());
    vectors.ManualButton->setChecked(true);
    vectors.accept();
    EXPECT_EQ(groupCoding().vectors.vectorMethod, 1);
    groupCoding().vectors.vectorMethod = savedMethod;
}
