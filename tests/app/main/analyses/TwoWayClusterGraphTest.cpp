// Groups | Two-way Cluster Analysis on the example data, then Graph |
// Two-way Cluster Dendrogram and Graph | Ordered Main Matrix, as a user
// would: the window shows the trees of the run and the matrix shaded by
// rank within each column.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/dendrogram/TDendrogramTwoWayGraphForm.h"
#include "graphs/dendrogram/TDendrogramTwoWayOptionsForm.h"
#include "PickerSteps.h"
#include "graphs/dendrogram/TOrderedMatrixForm.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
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

// Options > Preferences of the two-way window: the Groups box offers the
// second matrix's coding; the Styles page picks weights and the symbol size
// from pop-ups (Enter in a pop-up takes the pick and closes with OK); the
// Fonts page sets all six fonts; Cancel puts everything back.
TEST_F(TwoWayClusterGraph, PreferencesPickWeightsSizeAndFonts) {
    const fs::path community = userFiles() / "Community.qel";
    const fs::path environment = userFiles() / "Environment.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    form->ReOpenClick(app::SecondSlot, QString::fromStdString(environment.string()));
    settle();
    modalAnswer = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    form->action(QStringLiteral("TwoWayCluster"))->trigger();
    settle();
    const graphs::TDendrogramOptions before = graphs::DendrogramOptions();
    const graphs::DendrogramFontArray fontsBefore = graphs::DendrogramFonts();
    using Form = graphs::TDendrogramTwoWayOptionsForm;
    std::vector<int> results;
    std::function<void(Form&)> script;
    bool loaded = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* window = dynamic_cast<graphs::TDendrogramTwoWayGraphForm*>(&dialog);
        if (!window) {
            dialog.reject();
            return dialog.result();
        }
        window->show();
        loaded = window->Loaded();
        window->RunDialog = [&](QDialog& d) {
            if (auto* parts = dynamic_cast<graphs::TAllFontsForm*>(&d)) {
                parts->accept();
                return d.result();
            }
            auto* f = dynamic_cast<Form*>(&d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return 0;
            f->show();
            script(*f);
            QApplication::processEvents();
            results.push_back(d.result());
            return d.result();
        };
        // First: the Groups box, a weight by mouse and the size by Enter.
        script = [](Form& f) {
            EXPECT_TRUE(f.GroupsBox->isEnabled());
            EXPECT_EQ(f.Tabs->count(), 3);
            EXPECT_EQ(f.Tabs->tabText(2), QStringLiteral("Fonts"));
            testsupport::pick(*f.Pickers, Form::MatrixElementPicker, 4);
            f.FontSizeCheckBox->setChecked(false);
            f.Pickers->entry(Form::SymbolSizePicker).button->click();
            graphs::SymbolPickerGrid* grid = f.Pickers->symbols();
            EXPECT_TRUE(grid->isVisible());
            EXPECT_EQ(grid->columnCount(), 1);
            grid->setCurrentCell(12, 0);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(grid, &enter);
        };
        window->action(QStringLiteral("Preferences"))->trigger();
        // Then: All Fonts with a new face, and Cancel after Apply.
        script = [&](Form& f) {
            EXPECT_EQ(f.Pickers->value(Form::SymbolSizePicker), 12);
            fakeUi.fontAnswers.push_back(QFont(QStringLiteral("Courier"), 11));
            f.FontsPage->AllFontsButton->click();
            EXPECT_EQ(f.FontsPage->font(2).name, "Courier");
            EXPECT_TRUE(f.FontsPage->Sample(2)->text().startsWith(QStringLiteral("Courier Size: ")));
            f.ApplyButton->click();
            EXPECT_EQ(graphs::DendrogramFonts()[5].name, "Courier");
            f.CancelButton->click();
        };
        window->action(QStringLiteral("Preferences"))->trigger();
        window->hide();
        dialog.reject();
        return dialog.result();
    };
    form->action(QStringLiteral("TwoWayDendrogram"))->trigger();
    settle();
    ASSERT_TRUE(loaded) << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(results, (std::vector<int>{QDialog::Accepted, QDialog::Rejected}));
    EXPECT_EQ(graphs::DendrogramOptions().WeightMatrixElement, 4);
    EXPECT_EQ(graphs::DendrogramOptions().SymbolSize, 12);
    EXPECT_FALSE(graphs::DendrogramOptions().FontSizeControlled);
    EXPECT_EQ(graphs::DendrogramFonts(), fontsBefore);
    EXPECT_EQ(graphs::DendrogramOptions().WeightBoxes, before.WeightBoxes);
}

} // namespace
