// The dendrogram window as a user reaches it: a cluster analysis of the
// example community run from the Groups menu, then Graph > Cluster
// Dendrogram. A free text label is added and typed, the title dragged, and
// both land in a saved picture where the user left them; the preview shows
// the tree page by page.
#include "base/DialogControls.h"
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"
#include "../common/GraphWindowWalk.h"

#include "graphs/common/GraphOutput.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TDendrogramPages.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TPrintPreviewForm.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/DendrogramView.h"
#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "graphs/dendrogram/TDendrogramOptionsForm.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/WeightPickerList.h"
#include "PickerSteps.h"
#include "main/window/TGraphMsgForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/core/SettingsRecords.h"
#include "options/TClustrSetupForm.h"
#include "options/TDescribeForm.h"
#include "platform/SystemSeams.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A left-button drag as the user makes it: press, two moves, release.
void drag(QWidget* w, QPoint from, QPoint to) {
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, from + (to - from) / 2, Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Pixels of the image inside a rectangle that differ from the background.
int inkIn(const QImage& image, QRect r, QRgb background) {
    int n = 0;
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) != background;
    return n;
}

class DendrogramFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"hierjoin7.so"});
        savedOptions = tavrel::app::Session::current().dendrogramOptions();
        savedFonts = tavrel::app::Session::current().dendrogramFonts();
        tavrel::app::Session::current().dendrogramOptions() =
            graphs::recordDefaults<graphs::TDendrogramOptions>();
        tavrel::app::Session::current().dendrogramFonts() =
            graphs::fontDefaults<graphs::TDendrogramOptions>();
    }
    void TearDown() override {
        tavrel::app::Session::current().dendrogramOptions() = savedOptions;
        tavrel::app::Session::current().dendrogramFonts() = savedFonts;
        MainFormFixture::TearDown();
    }
    // Opens the example community (and with `environment` its second
    // matrix) and clusters it, as a user would.
    void clusterTheExample(bool environment = false) {
        const fs::path community = userFiles() / "Community.qel";
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
        start();
        form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
        settle();
        if (environment) {
            openFromFileMenu(*form, "OpenSecond", fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel");
            settle();
        }
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
        modalAnswer = [](QDialog& dialog) {
            if (auto* cluster = dynamic_cast<TClustrSetupForm*>(&dialog)) {
                ControlOf<QCheckBox>(*cluster, "MainDistanceMatrixCheckBox")->setChecked(false);
                ControlOf<RadioGroup>(*cluster, "DistanceRadioGroup")->setIndex(0);
                ControlOf<RadioGroup>(*cluster, "MethodRadioGroup")->setIndex(3);
                ControlOf<QCheckBox>(*cluster, "GroupCheckBox")->setChecked(false);
            } else if (auto* describe = dynamic_cast<TDescribeForm*>(&dialog)) {
                ControlOf<QComboBox>(*describe, "DescriptionComboBox")
                    ->setEditText(QStringLiteral("Upland plots"));
            } else if (auto* hint = dynamic_cast<TGraphMsgForm*>(&dialog)) {
                ControlOf<QPushButton>(*hint, "OKButton")->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        };
        QAction* run = form->action(QStringLiteral("ClusterAnalysis"));
        ASSERT_TRUE(run && run->isEnabled());
        run->trigger();
        settle();
        graph = form->action(QStringLiteral("ClusterDendrogram"));
        ASSERT_TRUE(graph && graph->isEnabled());
    }
    // Graph > Cluster Dendrogram with `steps` run on the shown window.
    void inTheWindow(const std::function<void(graphs::TDendrogramGraphForm&)>& steps) {
        bool shown = false;
        modalAnswer = [&](QDialog& dialog) {
            auto* window = dynamic_cast<graphs::TDendrogramGraphForm*>(&dialog);
            if (!window) {
                dialog.accept();
                return dialog.result();
            }
            shown = true;
            window->resize(600, 400);
            window->show();
            settle();
            EXPECT_TRUE(window->Loaded());
            if (window->Loaded())
                steps(*window);
            window->hide();
            return int(QDialog::Rejected);
        };
        graph->trigger();
        settle();
        EXPECT_TRUE(shown);
    }

    QAction* graph = nullptr;
    graphs::TDendrogramOptions savedOptions;
    graphs::FontsOf<graphs::TDendrogramOptions> savedFonts;
};

TEST_F(DendrogramFromMainWindow, TextLabelAndDraggedTitleAppearInTheSavedPicture) {
    clusterTheExample();
    inTheWindow([&](graphs::TDendrogramGraphForm& w) {
        QWidget* surface = w.View()->viewport();
        // Edit > Add Text Label: the new label opens for typing at once.
        w.action(QStringLiteral("AddTextLabel"))->trigger();
        ASSERT_EQ(w.TextLabels().Labels().size(), 1u);
        graphs::TMyLabel& text = *w.TextLabels().Labels().front();
        EXPECT_EQ(QPoint(text.Left, text.Top), QPoint(3, 3));
        QLineEdit* edit = graphs::LabelDragController::instance().editBox(surface);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isVisible());
        EXPECT_EQ(edit->text(), graphs::TextLabelSet::NewText());
        edit->setText(QStringLiteral("WWWWWWWW"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        EXPECT_EQ(text.text(), QStringLiteral("WWWWWWWW"));
        // Drag the label down into the tree's blank right part.
        const QPoint textTarget(w.Layout().width - text.Width - 20, 200);
        drag(surface, text.bounds().center(), textTarget);
        EXPECT_EQ(text.bounds().center(), textTarget);

        const fs::path png = userFiles() / "tree.png";
        const auto picture = [&] {
            EXPECT_TRUE(w.Output().SaveTo(QString::fromStdString(png.string()), graphs::PictureType::Png));
            return QImage(QString::fromStdString(png.string()));
        };
        const QRgb white = qRgb(255, 255, 255);

        // Drag the title 40 pixels right and 25 down.
        graphs::TMyLabel& title = w.TitleLabel();
        ASSERT_TRUE(title.Visible);
        ASSERT_FALSE(title.text().isEmpty());
        const QPoint before(title.Left, title.Top);
        EXPECT_EQ(before.y(), 6);
        const QRect titleStart(before, QSize(30, title.Height));
        EXPECT_GT(inkIn(picture(), titleStart, white), 0);
        drag(surface, title.bounds().center(), title.bounds().center() + QPoint(40, 25));
        EXPECT_EQ(QPoint(title.Left, title.Top), before + QPoint(40, 25));
        EXPECT_TRUE(title.Moved);
        // A new layout (a preference applied) keeps the dragged place.
        w.DendrogramPaintBoxResize();
        EXPECT_EQ(QPoint(title.Left, title.Top), before + QPoint(40, 25));

        // The saved picture has the title's ink at its new place and none
        // left where it began, and the text label's ink where it was put.
        const QImage withLabel = picture();
        ASSERT_FALSE(withLabel.isNull());
        EXPECT_GT(inkIn(withLabel, QRect(title.Left, title.Top, 30, title.Height), white), 0);
        EXPECT_EQ(inkIn(withLabel, titleStart, white), 0);
        const int labelInk = inkIn(withLabel, text.bounds(), white);

        // Delete from the label's menu takes it out of the next picture.
        const QRect labelPlace = text.bounds();
        w.TextLabels().Delete(&text);
        EXPECT_TRUE(w.TextLabels().Empty());
        EXPECT_GT(labelInk - inkIn(picture(), labelPlace, white), 30);
    });
}

// Grouped by Grazing, the legend stands at the top right beside the last
// fusions: in the saved picture it lies inside the picture, under the
// title, and the tree drawn without it (same layout) has no ink where the
// legend's box is, while the tree's last join stands just left of it.
TEST_F(DendrogramFromMainWindow, GroupLegendStandsClearOfTheTreeAndTheTitle) {
    tavrel::app::Session::current().dendrogramOptions().ShowLegend = true;
    tavrel::app::Session::current().dendrogramOptions().ColorCode = true;
    tavrel::app::Session::current().dendrogramOptions().SymbolCode = true;
    clusterTheExample(true);
    inTheWindow([&](graphs::TDendrogramGraphForm& w) {
        ASSERT_FALSE(w.Categories().empty());
        const graphs::TLegendPlot& legend = w.LegendBox();
        ASSERT_TRUE(legend.Visible);
        const QRect box(legend.Left, legend.Top + w.View()->scrollY(), legend.Width, legend.Height);
        const fs::path withLegend = userFiles() / "grouped.png", without = userFiles() / "tree-only.png";
        ASSERT_TRUE(w.Output().SaveTo(QString::fromStdString(withLegend.string()), graphs::PictureType::Png));
        // The same layout drawn without the legend: the tree alone.
        tavrel::app::Session::current().dendrogramOptions().ShowLegend = false;
        ASSERT_TRUE(w.Output().SaveTo(QString::fromStdString(without.string()), graphs::PictureType::Png));
        tavrel::app::Session::current().dendrogramOptions().ShowLegend = true;
        const QImage grouped(QString::fromStdString(withLegend.string()));
        const QImage tree(QString::fromStdString(without.string()));
        ASSERT_FALSE(grouped.isNull());
        ASSERT_EQ(grouped.size(), tree.size());
        const QRgb white = qRgb(255, 255, 255);
        EXPECT_TRUE(grouped.rect().contains(box));
        EXPECT_GT(inkIn(grouped, box, white), 50);
        EXPECT_EQ(inkIn(tree, box.adjusted(-2, -2, 2, 2), white), 0);
        // The tree's last join, its rightmost ink under the scales, stands
        // just left of the legend.
        int rightmost = -1;
        for (int y = box.top(); y < tree.height(); ++y)
            for (int x = 0; x < tree.width(); ++x)
                if (tree.pixel(x, y) != white)
                    rightmost = std::max(rightmost, x);
        EXPECT_LT(rightmost, box.left());
        EXPECT_GE(rightmost, box.left() - 16);
        const graphs::TMyLabel& title = w.TitleLabel();
        if (title.Visible) {
            EXPECT_GE(box.top(), title.Top + w.View()->scrollY() + title.Height);
        }
    });
}

TEST_F(DendrogramFromMainWindow, PrintPreviewShowsTheTreePageByPage) {
    clusterTheExample();
    tavrel::app::Session::current().dendrogramPrintingPages() = 3;
    inTheWindow([&](graphs::TDendrogramGraphForm& w) {
        const int height = w.Layout().height;
        const int band = height / 3 + (height % 3 != 0 ? 1 : 0);
        // Each page draws its own band of rows: the images differ, and the
        // first alone carries the scales at its top.
        std::vector<QImage> pages;
        const auto& src = w.Output().Source();
        ASSERT_TRUE(w.Output().Paged());
        for (int page = 0; page < 3; ++page) {
            const QSize size = src.pageSize(3, page);
            EXPECT_EQ(size.width(), w.Layout().width);
            EXPECT_GE(size.height(), band);
            EXPECT_LT(size.height(), band + 40);
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            src.drawPage(p, false, 3, page);
            p.end();
            pages.push_back(image);
        }
        EXPECT_NE(pages[0], pages[1]);
        EXPECT_NE(pages[1], pages[2]);
        const QRgb white = qRgb(255, 255, 255);
        const QRect header(0, 0, w.Layout().width, w.Layout().treeTop - 2);
        EXPECT_GT(inkIn(pages[0], header, white), 0);

        // File > Print Preview: the page controls step through the pages
        // and change the count the print command uses; the size the preview
        // closes at is kept in the session's window places.
        bool previewed = false;
        QSize closedAt;
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* preview = qobject_cast<graphs::TPrintPreviewForm*>(top);
                if (!preview || !preview->isVisible())
                    continue;
                previewed = true;
                EXPECT_EQ(preview->PageIndex(), 0);
                EXPECT_EQ(ControlOf<QSpinBox>(*preview, "PagesSpinBox")->value(), 3);
                EXPECT_FALSE(ControlOf<QPushButton>(*preview, "PreviousPageButton")->isEnabled());
                ControlOf<QPushButton>(*preview, "NextPageButton")->click();
                ControlOf<QPushButton>(*preview, "NextPageButton")->click();
                EXPECT_EQ(preview->PageIndex(), 2);
                EXPECT_EQ(ControlOf<QLabel>(*preview, "PageLabel")->text(), QStringLiteral("Page 3 of 3"));
                EXPECT_FALSE(ControlOf<QPushButton>(*preview, "NextPageButton")->isEnabled());
                ControlOf<QSpinBox>(*preview, "PagesSpinBox")->setValue(2);
                EXPECT_EQ(preview->PageIndex(), 1);
                EXPECT_EQ(tavrel::app::Session::current().dendrogramPrintingPages(), 2);
                preview->resize(preview->width() + 40, 640);
                closedAt = preview->size();
                preview->reject();
            }
        });
        w.action(QStringLiteral("PrintPreview"))->trigger();
        EXPECT_TRUE(previewed);
        // The session keeps the preview's size for the next preview.
        EXPECT_EQ(closedAt.height(), 640);
        EXPECT_EQ(tavrel::app::Session::current().places().printPreview.width, closedAt.width());
        EXPECT_EQ(tavrel::app::Session::current().places().printPreview.height, closedAt.height());
    });
}

// Options > Preferences of the window reached from the Graph menu: the
// line weights and the symbol size come from pop-up pickers. Escape in a
// picker closes only the picker; a click on a cell takes it; OK stores
// the picks.
TEST_F(DendrogramFromMainWindow, PreferencePickersSetTheLineWeightsAndSymbolSize) {
    clusterTheExample();
    inTheWindow([&](graphs::TDendrogramGraphForm& w) {
        using Form = graphs::TDendrogramOptionsForm;
        int result = -1;
        w.SetRunDialog([&](QDialog& d) {
            auto* f = dynamic_cast<Form*>(&d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return 0;
            f->show();
            graphs::PreferencePickers& pickers = *ControlOf<graphs::PreferencePickers>(*f, "Pickers");
            EXPECT_EQ(pickers.value(Form::TicksPicker), 2);
            // "Same as font size" holds the size picker back.
            EXPECT_FALSE(pickers.entry(Form::SymbolSizePicker).button->isEnabled());
            pickers.entry(Form::TicksPicker).button->click();
            EXPECT_TRUE(pickers.weights()->isVisible());
            pickers.weights()->setCurrentRow(6);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(pickers.weights(), &escape);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(pickers.weights(), &up);
            EXPECT_FALSE(pickers.weights()->isVisible());
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(pickers.value(Form::TicksPicker), 2);
            EXPECT_FALSE(ControlOf<QPushButton>(*f, "ApplyButton")->isEnabled());

            testsupport::pick(pickers, Form::TreeLinesPicker, 5);
            EXPECT_EQ(pickers.value(Form::TreeLinesPicker), 5);
            EXPECT_TRUE(ControlOf<QPushButton>(*f, "ApplyButton")->isEnabled());
            ControlOf<QCheckBox>(*f, "FontSizeCheckBox")->setChecked(false);
            testsupport::pick(pickers, Form::SymbolSizePicker, 9);
            EXPECT_EQ(pickers.value(Form::SymbolSizePicker), 9);
            ControlOf<QPushButton>(*f, "OkButton")->click();
            result = d.result();
            return result;
        });
        w.action(QStringLiteral("Preferences"))->trigger();
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().TreeLines, 5);
        EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().WeightTicks, 2);
        EXPECT_EQ(tavrel::app::Session::current().dendrogramOptions().SymbolSize, 9);
        EXPECT_FALSE(tavrel::app::Session::current().dendrogramOptions().FontSizeControlled);
    });
}

} // namespace

// The window looked over: every menu item runs a built command, the whole
// Help menu works, Save Graph As writes the picture and Print Preview shows
// the tree.
TEST_F(DendrogramFromMainWindow, EveryCommandIsBuiltAndHelpSaveAndPreviewWork) {
    installHelpPages({"index.html", "faq.html"});
    clusterTheExample();
    platform::ScopedSystemSeams seams;
    platform::systemSeams().printerAvailable = [] { return true; };
    inTheWindow([&](graphs::TDendrogramGraphForm& w) {
        graphtest::expectEveryCommandBuilt(w, "dendrogram", false);
        graphtest::expectHelpMenuWorks(w, fakeUi, helpPageUrl("index.html"), helpPageUrl("faq.html"),
                                       "dendrogram");
        graphtest::expectSaveGraphSaves(w, fakeUi, userFiles() / "tree.png", "dendrogram");
        graphtest::expectPreviewShowsPicture(w, "dendrogram");
    });
}

// Save Graph As starts where the other graph windows start, in the folder
// of the user's data, not in the work folder where the clustering run left
// the tree's file; nor is that work file offered under File > Reopen.
TEST_F(DendrogramFromMainWindow, SaveGraphAsStartsInTheDataFolder) {
    clusterTheExample();
    EXPECT_TRUE(form->sharedSettings().histories["Dendrogram History"].empty());
    inTheWindow([&](graphs::TDendrogramGraphForm& w) {
        fakeUi.fileCaptions.clear();
        fakeUi.fileProposals.clear();
        w.action(QStringLiteral("SaveGraphAs"))->trigger();
        ASSERT_EQ(fakeUi.fileCaptions, QStringList{QStringLiteral("Save Graph As")});
        ASSERT_EQ(fakeUi.fileProposals.size(), 1);
        EXPECT_EQ(QFileInfo(fakeUi.fileProposals[0]).canonicalFilePath().toStdString(),
                  QFileInfo(QString::fromStdString(userFiles().string())).canonicalFilePath().toStdString());
    });
}

// File > Save Preferences As to a folder that is a file: the message says
// why the system refused, and no file is left.
TEST_F(DendrogramFromMainWindow, PreferencesThatCannotBeWrittenSayWhy) {
    clusterTheExample();
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    const fs::path target = notAFolder / "tree.op4";
    inTheWindow([&](graphs::TDendrogramGraphForm& w) {
        fakeUi.fileAnswers.push_back(QString::fromStdString(target.string()));
        fakeUi.messages.clear();
        w.action(QStringLiteral("SavePreferencesAs"))->trigger();
        EXPECT_EQ(fakeUi.lastMessage().toStdString(),
                  "Could not write " + target.string() + ":\rNot a directory.");
    });
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
}
