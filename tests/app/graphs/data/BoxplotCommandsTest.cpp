// The box plot's commands on its model alone, with a stand-in for the
// window: the dialogs they open are answered here, and the model's state
// and what the commands asked of the view are checked.
#include "graphs/common/THideCategoriesForm.h"
#include "base/DialogControls.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/data/BoxplotCommands.h"
#include "graphs/data/BoxplotView.h"
#include "graphs/data/TBoxplotOptionsForm.h"
#include "graphs/data/core/BoxplotModel.h"

#include "FakeUi.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace graphs;

namespace {

// Records what the commands ask of the window and answers their dialogs.
class StandInView final : public BoxplotView {
  public:
    // A test puts its dialog reply here before running a command; the int it returns is the dialog
    // result the command sees. While it is empty, every dialog counts as cancelled.
    std::function<int(QDialog&)> answer;
    // The counters run on through a whole test and are not reset, so a later expectation includes
    // the earlier commands: an unchanged count shows that the last command asked for nothing.
    int redraws = 0, toolBarRefreshes = 0, preferenceUpdates = 0, dialogs = 0;
    std::map<QString, bool> enabled;
    std::vector<QString> shownFiles;
    // Handed out by reference, so a test can replace its functions between two commands.
    BoxplotResultFile result;

    void Redraw() override { ++redraws; }
    void RefreshToolBar() override { ++toolBarRefreshes; }
    void UpdatePreferences() override { ++preferenceUpdates; }
    void EnableCommand(const QString& name, bool on) override { enabled[name] = on; }
    // Counts the dialog before answering it, so a cancelled one counts too.
    int RunDialog(QDialog& dialog) override {
        ++dialogs;
        return answer ? answer(dialog) : int(QDialog::Rejected);
    }
    QWidget* DialogParent() override { return nullptr; }
    void ShowValuesFile(const QString& path) override { shownFiles.push_back(path); }
    QString Description() const override { return QStringLiteral("Heights by sex and site"); }
    std::string RowEntity() const override { return "Plant"; }
    const BoxplotResultFile& ResultFile() const override { return result; }
};

QStringList listed(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Each test gets a fresh model with the boxes f/1, m/1, f/10, m/10 and f/2, in that order, and
// drives the commands on it without a window.
class BoxplotCommandsTest : public ::testing::Test {
  protected:
    // The order of these members matters: the model is built on the state, and the commands on the
    // model and the view. Members are constructed in this order and destroyed in reverse.
    std::unique_ptr<GraphState> state = std::make_unique<GraphState>();
    BoxplotModel model{*state};
    StandInView view;
    BoxplotCommands commands{model, view};

    // Seven plants by sex (f/m, the legend) and site ("1", "10", "2", the
    // groups); no plant is (m, "2").
    void SetUp() override {
        TBoxplotOptions& o = state->boxplotOptions;
        o.GroupingVar = "Sex";
        o.NestingVar = "Site";
        o.UseGroupingVar = o.UseNestingVar = true;
        model.GroupingSlot = 1;
        model.GroupingVariableCount = 2;
        model.BeginShowing();
        model.ChooseColumns(0, "Height", {"Sex", "Site"});
        const std::vector<std::vector<std::string>> columns{{"f", "m", "f", "m", "f", "f", "m"},
                                                            {"1", "1", "10", "10", "2", "1", "10"}};
        // The second argument picks the column, 0 for sex and 1 for site. A failed assertion here
        // keeps the test body from running on a model without categories.
        ASSERT_TRUE(model.MakeCategoryLists(
            true, [&columns](int, int column) { return columns[static_cast<std::size_t>(column)]; },
            nullptr));
        // Row i of the values belongs to row i of both columns and of the row names: the 2 is r5,
        // an "f" at site "1". The extremes and the mean are given by hand and must match the
        // values: 35 / 7 = 5.
        BoxplotColumnValues v;
        v.values = {5, 1, 9, 3, 7, 2, 8};
        v.minimum = 1;
        v.maximum = 9;
        v.mean = 5;
        model.SetValues(std::move(v), {"r0", "r1", "r2", "r3", "r4", "r5", "r6"});
        model.MakeBoxLists();
        model.SetUpDone = true;
    }
    // Gives the boxes as legend category/group in the model's order, so one comparison covers
    // which boxes exist and how they are arranged.
    std::vector<std::string> boxNames() const {
        std::vector<std::string> names;
        for (const TBoxPlotValuesRec& b : model.Boxes)
            names.push_back(b.Name + "/" + b.GroupName);
        return names;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(BoxplotCommandsTest, ReorderGroupsListsTheGroupsAndMovesTheirBoxes) {
    QStringList offered;
    view.answer = [&](QDialog& dialog) {
        auto* form = dynamic_cast<TReorderCategoriesForm*>(&dialog);
        // EXPECT does not stop the function, and ASSERT cannot be used in a lambda that returns a
        // value, so the null case needs its own return below.
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Reorder Groups"));
        // Read before the move below, which changes the same list.
        offered = listed(*ControlOf<QListWidget>(*form, "SortCategoriesListBox"));
        // The last group to the front.
        ControlOf<QListWidget>(*form, "SortCategoriesListBox")
            ->insertItem(0, ControlOf<QListWidget>(*form, "SortCategoriesListBox")->takeItem(2));
        // Only the result code says OK here; the form's accept() is not called, unlike in the
        // tests for hiding and preferences.
        return int(QDialog::Accepted);
    };
    commands.ReorderGroupsClick();
    // The groups are sorted as text, which puts "10" before "2".
    EXPECT_EQ(offered, (QStringList{"1", "10", "2"}));
    // Moving item 2 to the front turns 1, 10, 2 into 2, 1, 10. Within a group f still comes before
    // m, and group "2" has only its f box.
    EXPECT_EQ(boxNames(), (Names{"f/2", "f/1", "m/1", "f/10", "m/10"}));
    EXPECT_EQ(view.redraws, 1);

    // Cancel leaves the order and draws nothing.
    view.answer = [](QDialog&) { return int(QDialog::Rejected); };
    commands.ReorderGroupsClick();
    EXPECT_EQ(boxNames(), (Names{"f/2", "f/1", "m/1", "f/10", "m/10"}));
    EXPECT_EQ(view.redraws, 1);
}

TEST_F(BoxplotCommandsTest, ReorderCategoriesOrdersTheLegendAndTheBoxesWithinGroups) {
    view.answer = [&](QDialog& dialog) {
        auto* form = dynamic_cast<TReorderCategoriesForm*>(&dialog);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_EQ(listed(*ControlOf<QListWidget>(*form, "SortCategoriesListBox")), (QStringList{"f", "m"}));
        ControlOf<QListWidget>(*form, "SortCategoriesListBox")
            ->insertItem(0, ControlOf<QListWidget>(*form, "SortCategoriesListBox")->takeItem(1));
        return int(QDialog::Accepted);
    };
    commands.ReorderCategoriesClick();
    // Category 1 ("m") and category 0 ("f") have changed places.
    EXPECT_EQ(model.LegendOrder[0], 1);
    EXPECT_EQ(model.LegendOrder[1], 0);
    // The groups stay in the order 1, 10, 2; only the pairs inside them swap.
    EXPECT_EQ(boxNames(), (Names{"m/1", "f/1", "m/10", "f/10", "f/2"}));
    EXPECT_EQ(view.redraws, 1);
}

TEST_F(BoxplotCommandsTest, HidingACategoryDropsItsBoxesAndTakesTheCodingBoxes) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    // Starts as true so that both directions show: the form must open with the box checked, and
    // clearing it must reach the options.
    state->boxplotOptions.ColorCode = true;
    view.answer = [](QDialog& dialog) {
        auto* form = dynamic_cast<THideCategoriesForm*>(&dialog);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_TRUE(ControlOf<QCheckBox>(*form, "ColorCodeCheckBox")->isChecked());
        ControlOf<QListWidget>(*form, "HideCategoriesListBox")->item(0)->setSelected(true); // "f"
        ControlOf<QCheckBox>(*form, "ColorCodeCheckBox")->setChecked(false);
        form->accept();
        return form->result();
    };
    commands.HideCategoriesClick();
    // Group "2" disappears altogether, because its only plant is an "f".
    EXPECT_EQ(boxNames(), (Names{"m/1", "m/10"}));
    EXPECT_FALSE(state->boxplotOptions.ColorCode);
    EXPECT_EQ(view.redraws, 1);

    // Not while the window is busy.
    model.Busy = true;
    commands.HideCategoriesClick();
    // Still the one dialog from the first click: the busy command returned without opening
    // another.
    EXPECT_EQ(view.dialogs, 1);
}

TEST_F(BoxplotCommandsTest, PreferencesApplyAndRememberTheirPage) {
    view.answer = [](QDialog& dialog) {
        auto* form = dynamic_cast<TBoxplotOptionsForm*>(&dialog);
        if (!form)
            return int(QDialog::Rejected);
        // Pages count from 0, so this is the third one, and the model keeps the same index.
        ControlOf<QTabWidget>(*form, "PreferencesPageControl")->setCurrentIndex(2);
        ControlOf<QSpinBox>(*form, "BoxWidthSpinEdit")->setValue(20);
        form->accept();
        return form->result();
    };
    commands.PreferencesClick();
    EXPECT_EQ(state->boxplotOptions.BoxWidth, 20);
    EXPECT_EQ(model.PreferencesPage, 2);
    EXPECT_EQ(view.preferenceUpdates, 1);
    // The width is shown while it is being chosen.
    EXPECT_GE(view.redraws, 1);
}

TEST_F(BoxplotCommandsTest, SwitchJitterAndMenuStatesGoThroughTheView) {
    commands.SwitchGroupingVariables(true);
    EXPECT_EQ(model.LegendVariable, 1);
    // Site is now the legend and sex the group, so the names read site/sex. The combination
    // without plants is now 2/m, which gets no box.
    EXPECT_EQ(boxNames(), (Names{"1/f", "10/f", "2/f", "1/m", "10/m"}));
    EXPECT_EQ(view.toolBarRefreshes, 1);
    EXPECT_EQ(view.redraws, 1);

    commands.ToggleJitter(true);
    EXPECT_TRUE(model.XJitterOn);
    EXPECT_FALSE(model.YJitterOn);
    EXPECT_EQ(view.redraws, 2);

    state->boxplotOptions.ShowLegend = false;
    commands.MenuUpdateClick();
    // Comparing the whole map also fails on a command name that is not listed. With the legend
    // off, only reordering its categories is disabled.
    EXPECT_EQ(view.enabled, (std::map<QString, bool>{{QStringLiteral("HideCategories"), true},
                                                     {QStringLiteral("ReorderCategories"), false},
                                                     {QStringLiteral("ReorderGroups"), true},
                                                     {QStringLiteral("SwitchGroupingVariables"), true}}));
}

TEST_F(BoxplotCommandsTest, ValuesToANewFileAreWrittenAndShown) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("boxes.csv"));
    // Queued before the command runs, as the reply to its question for a file name.
    fake.fileAnswers.push_back(path);
    // A fixed date line, so the text looked for below does not depend on the clock.
    view.result.dateLine = [] { return std::string("1 Jan 2026, 9:00:00"); };
    commands.SaveValues(false);
    ASSERT_EQ(view.shownFiles, (std::vector<QString>{path}));
    EXPECT_EQ(state->boxplotOptions.StatisticsFile, path.toStdString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Heights by sex and site")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 Jan 2026, 9:00:00")));
    // The model must not stay busy after saving, or a command such as hiding categories would do
    // nothing afterwards.
    EXPECT_FALSE(model.Busy);

    // The results file is not written when its unsaved text may not go.
    view.result.modifiedOK = [](const std::function<bool()>&) { return false; };
    view.result.path = [&dir] { return dir.filePath(QStringLiteral("RESULT.TXT")); };
    commands.SaveValues(true);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("RESULT.TXT"))));
    // Still only the first file: a save that was refused shows nothing either.
    EXPECT_EQ(view.shownFiles.size(), 1u);
}
