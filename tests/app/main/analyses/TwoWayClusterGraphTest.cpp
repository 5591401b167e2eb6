// Groups | Two-way Cluster Analysis on the example data, then Graph |
// Two-way Cluster Dendrogram and Graph | Ordered Main Matrix, as a user
// would: the window shows the trees of the run and the matrix shaded by
// rank within each column.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/TDendrogramTwoWayGraphForm.h"
#include "graphs/dendrogram/TOrderedMatrixForm.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class TwoWayClusterGraph : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"hierjoin7.so"});
    }
};

TEST_F(TwoWayClusterGraph, TheDendrogramShowsRowsColumnsAndTheShadedMatrix) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    ASSERT_NE(app::SlotRecord(app::MainSlot).window, nullptr);
    QAction* graph = form->action(QStringLiteral("TwoWayDendrogram"));
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->isEnabled());
    modalAnswer = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    QAction* run = form->action(QStringLiteral("TwoWayCluster"));
    ASSERT_TRUE(run && run->isEnabled());
    run->trigger();
    settle();
    ASSERT_TRUE(fs::exists(work() / "DENDPREP.TWD"));
    ASSERT_TRUE(graph->isEnabled());

    const int rows = static_cast<int>(app::SlotRecord(app::MainSlot).dataRows);
    const int columns = static_cast<int>(app::SlotRecord(app::MainSlot).dataColumns);
    graphs::DendrogramOptions().MatrixCoding = 1; // percentiles by columns
    int checkedColumns = 0;
    bool loaded = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* window = dynamic_cast<graphs::TDendrogramTwoWayGraphForm*>(&dialog);
        if (!window) {
            dialog.accept();
            return dialog.result();
        }
        window->show(); // reads the file, as each showing does
        loaded = window->Loaded();
        if (!loaded) {
            dialog.reject();
            return dialog.result();
        }
        EXPECT_EQ(window->Model().parts[0].count(), rows);
        EXPECT_EQ(window->Model().parts[1].count(), columns);
        const graphs::TwoWayLayout& l = window->Layout();
        QImage image(l.width, l.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            window->PaintAndDraw(p, false, false, QRect(0, 0, l.width, l.height));
        }
        // In every column the largest value is the darkest (shade 55), and
        // a column's smallest value is white.
        const app::MatrixSingles& m = app::TheMatrixSingles();
        for (int q = 0; q < columns; ++q) {
            const int c = window->Model().parts[1].itemAt(q);
            int top = 0, bottom = 0;
            for (int p = 0; p < rows; ++p) {
                const int r = window->Model().parts[0].itemAt(p);
                const auto topItem = window->Model().parts[0].itemAt(top);
                const auto bottomItem = window->Model().parts[0].itemAt(bottom);
                if (m.value(r, c) > m.value(topItem, c))
                    top = p;
                if (m.value(r, c) < m.value(bottomItem, c))
                    bottom = p;
            }
            if (m.value(window->Model().parts[0].itemAt(top), c) ==
                m.value(window->Model().parts[0].itemAt(bottom), c))
                continue;
            const int count = static_cast<int>(std::count_if(
                window->Model().parts[0].tree.rows().begin(), window->Model().parts[0].tree.rows().end(),
                [&](const graphs::DendrogramItemRecord& rec) {
                    return m.value(rec.ItemIndex, c) == m.value(window->Model().parts[0].itemAt(top), c);
                }));
            if (count != 1)
                continue; // tied maxima share a lower rank
            EXPECT_EQ(image.pixel(window->CellCentre(q, top)), qRgb(55, 55, 55)) << q;
            EXPECT_EQ(image.pixel(window->CellCentre(q, bottom)), qRgb(255, 255, 255)) << q;
            ++checkedColumns;
        }
        window->hide();
        dialog.reject();
        return dialog.result();
    };
    fakeUi.messages.clear();
    graph->trigger();
    settle();
    ASSERT_TRUE(loaded) << fakeUi.lastMessage().toStdString();
    for (const auto& msg : fakeUi.messages)
        EXPECT_NE(msg.kind, platform::MsgKind::Warning) << msg.text.toStdString();
    EXPECT_GT(checkedColumns, 0);

    // Graph | Ordered Main Matrix without graph files: the matrix's own order.
    QAction* ordered = form->action(QStringLiteral("OrderedMatrix"));
    ASSERT_TRUE(ordered && ordered->isEnabled());
    QString caption;
    int firstRow = -1;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* window = dynamic_cast<graphs::TOrderedMatrixForm*>(&dialog)) {
            window->show();
            caption = window->windowTitle();
            firstRow = window->Loaded() ? window->RowItemAt(0) : -1;
            window->hide();
        }
        dialog.reject();
        return dialog.result();
    };
    ordered->trigger();
    settle();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Ordered Main Matrix - "))) << caption.toStdString();
    EXPECT_EQ(firstRow, 0);
}

TEST_F(TwoWayClusterGraph, RowsAreCodedByAGroupingVariableOfTheSecondMatrix) {
    const fs::path community = userFiles() / "Community.qel";
    const fs::path environment = userFiles() / "Environment.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    form->ReOpenClick(app::SecondSlot, QString::fromStdString(environment.string()));
    settle();
    ASSERT_NE(app::SlotRecord(app::SecondSlot).window, nullptr);
    modalAnswer = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    form->action(QStringLiteral("TwoWayCluster"))->trigger();
    settle();
    graphs::DendrogramOptions().ColorCode = true;
    bool loaded = false, groupsEnabled = false;
    std::vector<std::string> categories;
    std::size_t coded = 0;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* window = dynamic_cast<graphs::TDendrogramTwoWayGraphForm*>(&dialog)) {
            window->show();
            loaded = window->Loaded();
            categories = window->RowStyle().categories;
            coded = window->RowStyle().itemColor.size();
            groupsEnabled = window->findChild<QMenu*>(QStringLiteral("Groups"))->menuAction()->isEnabled();
            window->hide();
        }
        dialog.reject();
        return dialog.result();
    };
    form->action(QStringLiteral("TwoWayDendrogram"))->trigger();
    settle();
    ASSERT_TRUE(loaded) << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(groupsEnabled);
    EXPECT_FALSE(categories.empty());
    EXPECT_EQ(coded, static_cast<std::size_t>(app::SlotRecord(app::MainSlot).dataRows));
}

} // namespace
