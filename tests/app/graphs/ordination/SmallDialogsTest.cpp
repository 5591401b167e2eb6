#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/TPtLabelForm.h"
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"

#include "FakeUi.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace graphs;

TEST(PtLabelForm, OnlyTheColumnListShowsWhenRowLabelsAreOn) {
    RowLabelPicks().clear();
    ColumnLabelPicks() = {{QStringLiteral("Sp A"), 1}, {QStringLiteral("Sp B"), 0}, {QStringLiteral("Sp C"), 0}};
    TPtLabelForm form;
    EXPECT_FALSE(form.StandsListBox->isVisibleTo(&form));
    EXPECT_FALSE(form.StandsClearButton->isVisibleTo(&form));
    EXPECT_TRUE(form.SpeciesListBox->isVisibleTo(&form));
    EXPECT_TRUE(form.SpeciesListBox->item(0)->isSelected());
    EXPECT_TRUE(form.SpeciesClearButton->isEnabled());
    form.SpeciesListBox->item(2)->setSelected(true);
    form.accept();
    EXPECT_EQ(ColumnLabelPicks()[0].second, 1);
    EXPECT_EQ(ColumnLabelPicks()[1].second, 0);
    EXPECT_EQ(ColumnLabelPicks()[2].second, 1);
}

TEST(PtLabelForm, ClearDeselectsAndDisablesItself) {
    RowLabelPicks() = {{QStringLiteral("P1"), 1}, {QStringLiteral("P2"), 1}};
    ColumnLabelPicks().clear();
    TPtLabelForm form;
    form.StandsClearButton->click();
    EXPECT_TRUE(form.StandsListBox->selectedItems().isEmpty());
    EXPECT_FALSE(form.StandsClearButton->isEnabled());
    form.accept();
    EXPECT_EQ(RowLabelPicks()[0].second, 0);
}

TEST(SpeciesFrequencyCutoffForm, TenPercentOf45RowsRoundsHalfToEven) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    const TGraphOptionExtras savedExtras = GraphOptionExtras();
    const bool savedLabels = GraphOptions().LabelPointsCol;
    graphPoints().sets[0].declaredCount = 45;
    graphPoints().sets[1].declaredCount = 4;
    groupCoding().speciesFrequencies = std::vector<std::int32_t>{5, 4, 1, 10};
    GraphOptionExtras().SpeciesFrequency = 10;
    TSpeciesFrequencyCutoffForm form(QStringLiteral("Species"));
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
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Species labels are turned off.\r\rDo you want to turn them on?"));
    EXPECT_TRUE(GraphOptions().LabelPointsCol);
    EXPECT_EQ(GraphOptionExtras().SpeciesFrequency, 0);
    GraphOptionExtras() = savedExtras;
    GraphOptions().LabelPointsCol = savedLabels;
    graphPoints().clear();
    FreeSpeciesFrequencies();
}
