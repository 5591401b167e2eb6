// The ordination graph as a user reaches it: the program started, the
// example data opened from the File menu, a principal components analysis
// run from the Analysis menu through the real library, then "Graph
// Ordination" from the Graph menu and the grouping variable chosen there.
// The options header uses the name "slots", a Qt macro: it comes first.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "graphs/common/LabelDragController.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TPCASetupForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class GraphFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        savedOptions = graphs::GraphOptions();
        savedExtras = graphs::GraphOptionExtras();
        // The shipped example data instead of the fixture's small matrices.
        for (const char* name : {"Community.qel", "Environment.qel", "Traits.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, examples() / name,
                          fs::copy_options::overwrite_existing);
        // The analysis library and the test gauge in the started program's
        // folder, where the main window loads them from.
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "princaxes7.so", root.path() / "prog" / "princaxes7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
    void TearDown() override {
        graphs::GraphOptions() = savedOptions;
        graphs::GraphOptionExtras() = savedExtras;
        graphs::groupCoding().groupVariableName.clear();
        MainFormFixture::TearDown();
    }
    graphs::TGraphOptions savedOptions;
    graphs::TGraphOptionExtras savedExtras;
};

void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Answers the grouping dialog once it is showing: Grazing, coding symbols
// and colours.
void chooseGrazingWhenAsked(int attempts = 200) {
    QTimer::singleShot(10, [attempts] {
        graphs::TColorGroupForm* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<graphs::TColorGroupForm*>(w); f && f->isVisible())
                form = f;
        if (!form) {
            if (attempts > 0)
                chooseGrazingWhenAsked(attempts - 1);
            return;
        }
        EXPECT_GE(form->ColorCategoryListBox->count(), 1);
        if (form->ColorCategoryListBox->count() > 0) {
            EXPECT_EQ(form->ColorCategoryListBox->item(0)->text(), QStringLiteral("Grazing"));
            form->ColorCategoryListBox->setCurrentRow(0);
        }
        form->SymbolCodeCheckBox->setChecked(true);
        form->ColorCodeCheckBox->setChecked(true);
        form->accept();
    });
}

} // namespace

TEST_F(GraphFromMainWindow, GrazingGivesALegendOfItsLevelsInTheirOwnColoursAndSymbols) {
    app::optionValues() = app::OptionValues::factory();
    TMainForm& f = start();
    const fs::path exampleData = docs() / "Example Data";
    ASSERT_TRUE(fs::exists(exampleData / "Community.qel"));
    fakeUi.fileAnswers.push_back(QString::fromStdString((exampleData / "Community.qel").string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    fakeUi.fileAnswers.push_back(QString::fromStdString((exampleData / "Environment.qel").string()));
    f.action(QStringLiteral("OpenSecond"))->trigger();
    settle();
    ASSERT_FALSE(app::SlotRecord(app::MainSlot).fileName.empty());
    ASSERT_FALSE(app::SlotRecord(app::SecondSlot).fileName.empty());

    bool graphShown = false;
    QImage picture;
    QList<QRgb> entryColours;
    std::vector<std::vector<bool>> entryShapes; // where the entry's colour lies around its symbol
    QStringList entryTexts;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* pca = dynamic_cast<TPCASetupForm*>(&dialog)) {
            pca->CrossProductsRadioGroup->setIndex(0);
            pca->RandomizationTestCheckBox->setChecked(false);
            dialog.accept();
            return dialog.result();
        }
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            // The run's own window goes ahead; Getting Started is closed.
            if (dialog.windowTitle() == QStringLiteral("Getting Started"))
                dialog.reject();
            else
                dialog.accept();
            return dialog.result();
        }
        graphShown = true;
        // Symbols large enough to sample; the two levels' shapes filled, so
        // their centres show their colours.
        graphs::GraphOptions().SymbolsRow = 9 * 32 + 4;
        graphs::GraphOptions().LegendSymbolOrder[0] = 1;
        graphs::GraphOptions().LegendSymbolOrder[1] = 3;
        graph->resize(900, 650);
        graph->show();
        for (int i = 0; i < 10 && !graph->Activated; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(graph->Activated);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        chooseGrazingWhenAsked();
        graph->action(QStringLiteral("SelectGroupingVariable"))->trigger();
        graphs::TScatterPlot* s = graph->ScatterPlot.get();
        EXPECT_TRUE(s && s->Legend.Visible);
        if (s && s->Legend.Visible) {
            picture = graph->grab().toImage();
            for (const auto& entry : s->LegendEntries) {
                entryTexts << entry->text();
                // The legend's symbol of this entry, at its symbol column.
                const QPoint at = graph->ClientArea->mapTo(
                    graph, QPoint(s->Legend.Left + s->Legend.SymbolX, entry->Top + entry->Height / 2));
                const QRgb colour = picture.pixel(at);
                entryColours << colour;
                std::vector<bool> shape;
                for (int dy = -8; dy <= 8; ++dy)
                    for (int dx = -8; dx <= 8; ++dx)
                        shape.push_back(picture.pixel(at + QPoint(dx, dy)) == colour);
                entryShapes.push_back(shape);
            }
            // A point of each level is drawn in its level's colour.
            const auto& codes = *graphs::groupCoding().groupCodeList;
            std::set<QRgb> pointColours;
            for (size_t i = 0; i < codes.size(); ++i) {
                const QPoint p = graph->ClientArea->mapTo(graph, s->bounds().topLeft() +
                                                                     s->pixelOf(0, static_cast<int>(i)));
                if (picture.pixel(p) == graphs::toQColor(graphs::GetRowGroupColor(codes[i], false)).rgb())
                    pointColours.insert(picture.pixel(p));
            }
            EXPECT_EQ(pointColours.size(), 2u);

            // The pairs offered follow the file's axes.
            const int axes = graphs::graphPoints().axisCount;
            EXPECT_EQ(graph->AxisButtons[1]->isEnabled(), axes >= 3);
            EXPECT_EQ(graph->AxisButtons[2]->isEnabled(), axes >= 3);
            // Dragging an entry moves the whole legend.
            QWidget* area = graph->ClientArea;
            const QPoint legendAt(s->Legend.Left, s->Legend.Top);
            const QPoint from = s->LegendEntries[0]->bounds().center();
            mouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            mouse(area, QEvent::MouseMove, from + QPoint(-6, 4), Qt::NoButton, Qt::LeftButton);
            mouse(area, QEvent::MouseMove, from + QPoint(-12, 8), Qt::NoButton, Qt::LeftButton);
            mouse(area, QEvent::MouseButtonRelease, from + QPoint(-12, 8), Qt::LeftButton, Qt::NoButton);
            EXPECT_EQ(QPoint(s->Legend.Left, s->Legend.Top), legendAt + QPoint(-12, 8));
            // An edited axis title survives a change of scaling.
            graph->grab();
            graphs::TMyLabel* title = s->AxisTitleX.get();
            mouse(area, QEvent::MouseButtonDblClick, title->bounds().center(), Qt::LeftButton,
                  Qt::LeftButton);
            QLineEdit* box = graphs::LabelDragController::instance().editBox(area);
            EXPECT_NE(box, nullptr);
            if (box) {
                box->setText(QStringLiteral("Moisture"));
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(box, &enter);
            }
            graph->action(QStringLiteral("Scaling0"))->trigger();
            EXPECT_EQ(s->AxisTitleX->text(), QStringLiteral("Moisture"));
            // No command looks active and does nothing.
            graph->UpdateButtons();
            for (const auto& c : graph->Commands.commands())
                if (!c->handler && c->toolItem && graph->ToolButtons[c->toolItem]) {
                    EXPECT_FALSE(graph->ToolButtons[c->toolItem]->isEnabled()) << c->name.toStdString();
                }
        }
        graph->close();
        return int(QDialog::Rejected);
    };
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR"));
    ASSERT_FALSE(app::SlotRecord(app::RowSlot).fileName.empty()) << fakeUi.lastMessage().toStdString();
    f.UpdateMenus();
    QAction* open = f.action(QStringLiteral("Graph2D"));
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    settle();
    ASSERT_TRUE(graphShown);
    // Grazing has two levels: two entries, two colours, two symbols.
    ASSERT_EQ(entryTexts.size(), 2);
    EXPECT_NE(entryTexts[0], entryTexts[1]);
    EXPECT_NE(entryColours[0], entryColours[1]);
    EXPECT_EQ(entryColours[0], graphs::toQColor(graphs::GetRowGroupColor(0, false)).rgb());
    EXPECT_EQ(entryColours[1], graphs::toQColor(graphs::GetRowGroupColor(1, false)).rgb());
    EXPECT_NE(entryShapes[0], entryShapes[1]); // two different symbols
}

TEST_F(GraphFromMainWindow, HelpMenuAsksForItsTopicsAndOpensTheSupportPages) {
    app::optionValues() = app::OptionValues::factory();
    TMainForm& f = start();
    const fs::path exampleData = docs() / "Example Data";
    fakeUi.fileAnswers.push_back(QString::fromStdString((exampleData / "Community.qel").string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    settle();
    ASSERT_FALSE(app::SlotRecord(app::MainSlot).fileName.empty());

    bool graphShown = false;
    bool internetShown = false;
    QStringList topics;
    QList<QUrl> urls;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* pca = dynamic_cast<TPCASetupForm*>(&dialog)) {
            pca->CrossProductsRadioGroup->setIndex(0);
            pca->RandomizationTestCheckBox->setChecked(false);
            dialog.accept();
            return dialog.result();
        }
        if (dialog.windowTitle() == QStringLiteral("Internet Support")) {
            internetShown = true;
            // Each of its pages opens in the browser; Help asks for its topic.
            for (const char* link : {"WebSiteButton", "FixesButton", "DiscussionGroupButton"}) {
                auto* button = dialog.findChild<QPushButton*>(QLatin1String(link));
                EXPECT_NE(button, nullptr) << link;
                if (button)
                    button->click();
            }
            if (auto* box = dialog.findChild<QDialogButtonBox*>())
                emit box->helpRequested();
            dialog.accept();
            return dialog.result();
        }
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            if (dialog.windowTitle() == QStringLiteral("Getting Started"))
                dialog.reject();
            else
                dialog.accept();
            return dialog.result();
        }
        graphShown = true;
        graph->show();
        for (int i = 0; i < 10 && !graph->Activated; ++i)
            QApplication::processEvents();
        const int messagesBefore = static_cast<int>(fakeUi.messages.size());
        fakeUi.helpTopics.clear();
        fakeUi.openedUrls.clear();
        graph->action(QStringLiteral("HelpContents"))->trigger();
        graph->action(QStringLiteral("HelpFaq"))->trigger();
        graph->action(QStringLiteral("HelpInternetSupport"))->trigger();
        topics = fakeUi.helpTopics;
        urls = fakeUi.openedUrls;
        // None of them answers that it is not available.
        for (int i = messagesBefore; i < static_cast<int>(fakeUi.messages.size()); ++i)
            EXPECT_NE(fakeUi.messages[i].text, graphs::GraphCommandTable::notAvailableText());
        graph->close();
        return int(QDialog::Rejected);
    };
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    ASSERT_FALSE(app::SlotRecord(app::RowSlot).fileName.empty()) << fakeUi.lastMessage().toStdString();
    f.UpdateMenus();
    f.action(QStringLiteral("Graph2D"))->trigger();
    settle();
    ASSERT_TRUE(graphShown);
    EXPECT_TRUE(internetShown);
    EXPECT_EQ(topics, (QStringList{QStringLiteral("1"), QStringLiteral("2010"), QStringLiteral("11006")}));
    EXPECT_EQ(urls, (QList<QUrl>{QUrl(QStringLiteral("https://www.tavrel.org/")),
                                 QUrl(QStringLiteral("https://www.tavrel.org/tavrel7fixes.htm")),
                                 QUrl(QStringLiteral("https://www.tavrel.org/discussion.htm"))}));
}
