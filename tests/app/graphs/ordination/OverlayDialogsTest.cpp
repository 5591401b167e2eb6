// The overlay dialogs' refusals. Hill tops: nothing chosen, and more than 32
// variables, each keeping the dialog open with its message; 32 are taken.
#include "base/core/GraphFileReader.h"
#include "base/DialogControls.h"
#include "graphs/ordination/HillTopCommands.h"
#include "graphs/ordination/TContourOverlayForm.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/THillTopsForm.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include "FakeUi.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace graphs;

// One dialog object goes through the whole sequence. Each refused accept() leaves it open, so the
// next selection builds on the one before: no items, then 33, then 32.
TEST(HillTopsForm, AtMostThirtyTwoVariablesAreTaken) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    auto& main = tavrel::app::Session::current().slotTable().record(tavrel::app::MainSlot);
    // The record is a reference into the current session, so the edits below change the session
    // itself; this copy is what the last line writes back.
    const tavrel::app::TChildParams saved = main;
    main.fileName = "many.qel";
    main.columnNames.clear();
    main.columnTypes.clear();
    // Names count from 1 but list items and columns from 0, so Sp1 is item 0 and Sp32 is column
    // 31. Each pass adds one name and one type, keeping the two lists the same length.
    for (int k = 1; k <= 40; ++k) {
        main.columnNames.push_back("Sp" + std::to_string(k));
        main.columnTypes.push_back("Q");
    }
    {
        TGraphMainForm window(tavrel::app::Session::current().graph(),
                              tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
        // The form is given the window's own HillTops(), which is why the checks below read the
        // result from the window.
        THillTopsForm form(window.State(), window.HillTops(), &window);
        ASSERT_EQ(ControlOf<QListWidget>(form, "SpeciesListBox")->count(), 40);
        form.show();
        form.accept();
        EXPECT_EQ(fake.lastMessage(), QStringLiteral("Nothing selected.  Select one or more items in list."));
        EXPECT_TRUE(form.isVisible());
        // Items 0 to 32 make 33, one more than the limit.
        for (int k = 0; k < 33; ++k)
            ControlOf<QListWidget>(form, "SpeciesListBox")->item(k)->setSelected(true);
        form.accept();
        EXPECT_EQ(fake.lastMessage(), QStringLiteral("33 items selected.\r32 maxiumum."));
        EXPECT_TRUE(form.isVisible());
        // A refusal must leave the window's variables untouched, not store the first 32.
        EXPECT_TRUE(window.HillTops().Variables.empty());
        // Item 32 is Sp33. Without it items 0 to 31 remain, exactly 32, which shows that the limit
        // itself is accepted.
        ControlOf<QListWidget>(form, "SpeciesListBox")->item(32)->setSelected(false);
        form.accept();
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(window.HillTops().Variables.size(), 32u);
        EXPECT_EQ(window.HillTops().Variables[31].name, QStringLiteral("Sp32"));
        EXPECT_EQ(window.HillTops().Variables[31].column, 31);
        EXPECT_EQ(window.HillTops().Variables[31].slot, 0);
    }
    main = saved;
}

// A second-matrix variable from a matrix with another row count than the
// graph's points: the contour dialog refuses it on OK with the row-count
// message and stays open; no grid is made from it.
TEST(ContourOverlayForm, SecondMatrixWithOtherRowCountIsRefused) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    auto& second = tavrel::app::Session::current().slotTable().record(tavrel::app::SecondSlot);
    const tavrel::app::TChildParams saved = second;
    second.fileName = "short.qel";
    second.dataRows = 30;
    second.columnNames = {"Depth"};
    second.columnTypes = {"Q"};
    // The declared count and the number of points are both set to 40, so they agree with each
    // other and differ only from the matrix's 30 rows.
    tavrel::app::Session::current().points().sets[0].declaredCount = 40;
    tavrel::app::Session::current().points().sets[0].points.resize(40);
    {
        TGraphMainForm window(tavrel::app::Session::current().graph(),
                              tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
        TContourOverlayForm form(window.State(), window.Contours(), &window);
        // The item is looked up by its text, so the test does not depend on its place in the list.
        const auto found = ControlOf<QListWidget>(form, "QVarsListBox")
                               ->findItems(QStringLiteral("Depth"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        ControlOf<QListWidget>(form, "QVarsListBox")->setCurrentItem(found[0]);
        form.show();
        form.accept();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(fake.lastMessage(),
                  QStringLiteral("Second matrix rows of \"30\" does not match graph file rows of \"40\"."));
        EXPECT_FALSE(window.Contours().GridValid());
        // The refused form is still open, so it is closed here before it and its window are
        // destroyed.
        form.reject();
    }
    tavrel::app::Session::current().points().clear();
    second = saved;
}
