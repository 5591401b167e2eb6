#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/TDendrogramPages.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "graphs/ordination/TOutliersCutoffForm.h"
#include "graphs/ordination/TPtLabelForm.h"
#include "graphs/ordination/TSelectBoxForm.h"
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"
#include "graphs/ordination/TSuccessionalVectorsForm.h"
#include "matrix/core/TChildParams.h"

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

TEST(PtLabelForm, OnlyTheColumnListShowsWhenRowLabelsAreOn) {
    RowLabelPicks().clear();
    ColumnLabelPicks() = {
        {QStringLiteral("Sp A"), 1}, {QStringLiteral("Sp B"), 0}, {QStringLiteral("Sp C"), 0}};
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
    EXPECT_EQ(fake.lastMessage(),
              QStringLiteral("Species labels are turned off.\r\rDo you want to turn them on?"));
    EXPECT_TRUE(GraphOptions().LabelPointsCol);
    EXPECT_EQ(GraphOptionExtras().SpeciesFrequency, 0);
    GraphOptionExtras() = savedExtras;
    GraphOptions().LabelPointsCol = savedLabels;
    graphPoints().clear();
    FreeSpeciesFrequencies();
}

TEST(OutliersCutoffForm, StandardErrorsWithoutOutliersDisablesBothEditsAndValidatesNothing) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    const TBoxplotOptions saved = BoxplotOptions();
    BoxplotOptions() = {};
    TOutliersCutoffForm form;
    EXPECT_FALSE(form.InterquartileCutoffEdit->isEnabled()); // show outliers is off
    form.ShowOutliersCheckBox->click();
    EXPECT_TRUE(form.InterquartileCutoffEdit->isEnabled());
    EXPECT_FALSE(form.SDCutoffEdit->isEnabled());
    form.MeasureButtons[2]->click();
    EXPECT_FALSE(form.InterquartileCutoffEdit->isEnabled());
    EXPECT_TRUE(form.SDCutoffEdit->isEnabled());
    // An enabled edit out of range keeps the dialog open with the message.
    form.SDCutoffEdit->setText(QStringLiteral("1000"));
    form.accept();
    EXPECT_TRUE(fake.lastMessage().startsWith(QStringLiteral("Value not in the range")));
    EXPECT_EQ(BoxplotOptions().measureOfSpread, 0);
    // Show outliers off: nothing is validated and everything is stored.
    form.ShowOutliersCheckBox->click();
    form.InterquartileCutoffEdit->setText(QStringLiteral("123456789"));
    fake.messages.clear();
    form.accept();
    EXPECT_TRUE(fake.messages.isEmpty());
    EXPECT_EQ(BoxplotOptions().measureOfSpread, 2);
    EXPECT_FALSE(BoxplotOptions().showOutliers);
    EXPECT_EQ(BoxplotOptions().interquartileCutoff, "12345678");
    EXPECT_EQ(BoxplotOptions().sdCutoff, "1000");
    BoxplotOptions() = saved;
}

TEST(SelectBoxForm, SearchIgnoresCaseAndReportsMisses) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    auto& main = tavrel::app::SlotRecord(tavrel::app::MainSlot);
    main.fileName = "main.qel";
    main.rowNames = {"XYZ", "ABC"};
    main.columnNames = {"Sp1"};
    TSelectBoxForm form;
    form.accept();
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Nothing selected"));
    form.FindRowEdit->setText(QStringLiteral(" abc "));
    form.FindRowButton->setEnabled(true);
    form.FindRowButton->click();
    EXPECT_TRUE(form.RowsListBox->item(1)->isSelected());
    form.FindRowEdit->setText(QStringLiteral("AB"));
    form.FindRowButton->click();
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("AB not found"));
    main.fileName.clear();
    main.rowNames.clear();
    main.columnNames.clear();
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

TEST(SmallDialogs, OkStoresPagesAndVectorMethod) {
    const int savedPages = DendrogramPageCount();
    TDendrogramPages pages;
    pages.PagesSpinEdit->setValue(4);
    pages.accept();
    EXPECT_EQ(DendrogramPageCount(), 4);
    DendrogramPageCount() = savedPages;

    const int savedMethod = groupCoding().vectors.vectorMethod;
    groupCoding().vectors.vectorMethod = 0;
    TSuccessionalVectorsForm vectors;
    EXPECT_TRUE(vectors.RowPatternButton->isChecked());
    vectors.ManualButton->setChecked(true);
    vectors.accept();
    EXPECT_EQ(groupCoding().vectors.vectorMethod, 1);
    groupCoding().vectors.vectorMethod = savedMethod;
}
