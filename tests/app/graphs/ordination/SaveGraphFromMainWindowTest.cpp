// The graph's pictures as a user gets them: the program started, the
// example data opened, a principal components analysis run from the
// Analysis menu, the graph opened from the Graph menu, then "Save Graph
// As" (PNG, SVG and PDF), "&Save Graph", "Copy As &Bitmap" and "&Print" from the
// graph window's menus.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"

#include "MainFormFixture.h"

#include "GraphWindowSteps.h"

#include "graphs/common/TJPGCompressionForm.h"
#include "graphs/common/TTIFCompressionForm.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/common/core/TOutputSettings.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/common/core/PictureTypes.h"
#include "base/PrintSeam.h"
#include "main/window/TGraphMsgForm.h"
#include "main/core/HintMessages.h"
#include "platform/TitleFit.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TPCASetupForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTextEdit>

#include <QImageReader>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <sys/stat.h>
#include "BuildPaths.h"
#include "FileSizeLimit.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class SaveGraphFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        savedOptions = tavrel::app::Session::current().graphOptions();
        savedOutput = tavrel::app::Session::current().outputSettings();
        savedShared = tavrel::app::Session::current().graphSharedSettings();
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", examples() / "Community.qel",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "princaxes7.so", root.path() / "prog" / "princaxes7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedOptions;
        tavrel::app::Session::current().outputSettings() = savedOutput;
        tavrel::app::Session::current().graphSharedSettings() = savedShared;
        PrintSeam::PrintDialogRunner() = nullptr;
        MainFormFixture::TearDown();
    }
    graphs::TGraphOptions savedOptions;
    graphs::TOutputSettings savedOutput;
    graphs::TGraphSharedSettings savedShared;

    // Factory options, the program started and the example community
    // opened from File > Open.
    TMainForm& startWithCommunity() {
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        TMainForm& f = start();
        fakeUi.fileAnswers.push_back(
            QString::fromStdString((docs() / "Example Data" / "Community.qel").string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        settle();
        return f;
    }
    // Analysis > PCA, its row scores written, then Graph > 2D.
    void runPcaThenGraph(TMainForm& f) {
        f.action(QStringLiteral("PCA"))->trigger();
        settle();
        ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::RowSlot).fileName.empty())
            << fakeUi.lastMessage().toStdString();
        f.UpdateMenus();
        f.action(QStringLiteral("Graph2D"))->trigger();
        settle();
    }
    // The PCA's own questions answered (on correlations, its unsaved result
    // discarded for the correlations' own); every other dialog goes to `rest`.
    void answerPcaThen(std::function<int(QDialog&)> rest) {
        modalAnswer = graphtest::pcaAnswersThen(std::move(rest));
    }
};

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

  private:
    mode_t previous_;
};

QString filterOf(graphs::PictureType type) {
    return QString::fromStdString(graphs::PictureTypes::filterText(static_cast<int>(type)));
}

// A message window shows its whole text: its memo needs no scrolling either
// way, its title fits, and it fits a 1280 x 1024 screen.
void expectFitsItsText(QDialog& hint, QPlainTextEdit& memo) {
    hint.show();
    QApplication::processEvents();
    EXPECT_EQ(memo.verticalScrollBar()->maximum(), 0) << hint.windowTitle().toStdString();
    EXPECT_EQ(memo.horizontalScrollBar()->maximum(), 0) << hint.windowTitle().toStdString();
    const QFontMetrics metrics = memo.fontMetrics();
    int widest = 0;
    const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    EXPECT_GE(memo.viewport()->width(), widest);
    EXPECT_GE(memo.viewport()->height(), metrics.lineSpacing() * static_cast<int>(lines.size()));
    EXPECT_GE(hint.width(), platform::titleWidth(hint.windowTitle()));
    EXPECT_LE(hint.sizeHint().width(), 1280);
    EXPECT_LE(hint.sizeHint().height(), 1024);
    hint.hide();
}

} // namespace

TEST_F(SaveGraphFromMainWindow, PcaGraphSavedAsPngAndSvgShowsItsPoints) {
    TMainForm& f = startWithCommunity();
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName.empty());

    tavrel::app::Session::current().outputSettings().GraphResolution = 100;
    const fs::path png = docs() / "graph.png", svg = docs() / "graph.svg", pdf = docs() / "graph.pdf";
    bool graphShown = false;
    QSize graphSize;
    std::vector<QPoint> points;
    QRgb pointColour = 0;
    bool saveEnabledAtStart = true, saveEnabledAfter = false;
    QString bitmapCaption, resolutionCaption;
    const fs::path textPdf = docs() / "statistics.pdf";
    bool statisticsShown = false, previewEnabled = true, selectionOffered = false;
    QString statistics;
    answerPcaThen([&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph) {
            return graphtest::answerUnscripted(dialog);
        }
        graphShown = true;
        // Filled squares of rows only, so a point's centre shows its colour.
        tavrel::app::Session::current().graphOptions().SymbolsRow = 9 * 32 + 1;
        tavrel::app::Session::current().graphOptions().PlotPointsCol = false;
        tavrel::app::Session::current().graphOptions().LabelPointsRow = false;
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        graphs::TScatterPlot* s = graph->Surface();
        if (!s || !s->Visible) {
            graph->close();
            return int(QDialog::Rejected);
        }
        auto* fileMenu = graph->findChild<QMenu*>(QStringLiteral("FileMenu"));
        auto* editMenu = graph->findChild<QMenu*>(QStringLiteral("EditMenu"));
        emit fileMenu->aboutToShow();
        saveEnabledAtStart = graph->action(QStringLiteral("SaveGraph"))->isEnabled();
        graphSize = QSize(graph->GetGraphWidth(), graph->GraphHeight());
        for (std::size_t i = 0; i < tavrel::app::Session::current().points().sets[0].points.size(); ++i)
            points.push_back(s->pixelOf(0, static_cast<int>(i)));
        pointColour =
            graphs::toQColor(graphs::GetPointGroupColor(tavrel::app::Session::current().graph(), 0, false))
                .rgb();

        fakeUi.fileAnswers.push_back(QString::fromStdString(png.string()));
        graph->action(QStringLiteral("SaveGraphAs"))->trigger();
        fakeUi.fileAnswers.push_back(QString::fromStdString(svg.string()));
        graph->action(QStringLiteral("SaveGraphAs"))->trigger();
        emit fileMenu->aboutToShow();
        saveEnabledAfter = graph->action(QStringLiteral("SaveGraph"))->isEnabled();
        // "&Save Graph" writes the last file again without asking.
        fs::remove(svg);
        graph->action(QStringLiteral("SaveGraph"))->trigger();

        tavrel::app::Session::current().outputSettings().GraphResolution = 200;
        emit editMenu->aboutToShow();
        bitmapCaption = graph->action(QStringLiteral("CopyAsBitmap"))->text();
        resolutionCaption = graph->action(QStringLiteral("EditResolution"))->text();
        graph->action(QStringLiteral("CopyAsBitmap"))->trigger();

        PrintSeam::PrintDialogRunner() = [&](QPrinter& printer, bool, bool&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            return true;
        };
        graph->action(QStringLiteral("Print"))->trigger();

        // With the statistics text shown, Copy takes its selection and
        // Print prints the text; the preview is not offered.
        graph->action(QStringLiteral("CorrelationsMain"))->trigger();
        statisticsShown = graph->Widgets().StatisticsText->isVisible();
        graph->action(QStringLiteral("SelectAll"))->trigger();
        statistics = graph->Widgets().StatisticsText->toPlainText();
        emit editMenu->aboutToShow();
        graph->action(QStringLiteral("Copy2Clipboard"))->trigger();
        emit fileMenu->aboutToShow();
        previewEnabled = graph->action(QStringLiteral("PrintPreview"))->isEnabled();
        PrintSeam::PrintDialogRunner() = [&](QPrinter& printer, bool offered, bool& selection) {
            selectionOffered = offered;
            selection = false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(textPdf.string()));
            return true;
        };
        graph->action(QStringLiteral("Print"))->trigger();
        graph->close();
        return int(QDialog::Rejected);
    });
    {
        platform::ScopedSystemSeams seams;
        platform::systemSeams().printerAvailable = [] { return true; };
        ASSERT_NO_FATAL_FAILURE(runPcaThenGraph(f));
    }
    ASSERT_TRUE(graphShown);
    ASSERT_FALSE(points.empty());
    EXPECT_FALSE(saveEnabledAtStart);
    EXPECT_TRUE(saveEnabledAfter);
    EXPECT_EQ(tavrel::app::Session::current().graphSharedSettings().SaveType,
              static_cast<int>(graphs::PictureType::Svg));

    // The PNG: the graph plus 6 pixels all round, each point in its colour.
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png.string())));
    EXPECT_EQ(image.size(), graphSize + QSize(12, 12));
    int shown = 0;
    for (const QPoint& p : points)
        shown += image.pixel(p + QPoint(6, 6)) == pointColour;
    EXPECT_EQ(shown, static_cast<int>(points.size()));
    // The SVG was written again by "&Save Graph" and holds the drawing.
    ASSERT_TRUE(fs::exists(svg));
    const std::string text = bytesOf(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("<title>Tavrel</title>"), std::string::npos);

    // Copy as bitmap at 200 %, and the captions that say so.
    EXPECT_EQ(fakeUi.clipboardImage.size(), (graphSize + QSize(12, 12)) * 2);
    EXPECT_TRUE(bitmapCaption.startsWith(QStringLiteral("Copy as &Bitmap: ")));
    EXPECT_TRUE(resolutionCaption.startsWith(QStringLiteral("&Resolution: 200% ")));
    // One printed page.
    const std::string printed = bytesOf(pdf);
    ASSERT_EQ(printed.substr(0, 4), "%PDF");
    std::size_t pages = 0;
    for (std::size_t at = printed.find("/Type /Page"); at != std::string::npos;
         at = printed.find("/Type /Page", at + 1))
        pages += printed.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 1u);

    // The statistics text: copied whole (all selected), printed as text.
    ASSERT_TRUE(statisticsShown);
    EXPECT_FALSE(statistics.isEmpty());
    EXPECT_EQ(fakeUi.clipboard, statistics);
    EXPECT_FALSE(previewEnabled);
    EXPECT_TRUE(selectionOffered);
    EXPECT_EQ(bytesOf(textPdf).substr(0, 4), "%PDF");
}

TEST_F(SaveGraphFromMainWindow, TypedExtensionDecidesTheKindFilesKeepTheirModeAndSvgIsVector) {
    TMainForm& f = startWithCommunity();
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName.empty());

    tavrel::app::Session::current().outputSettings().GraphResolution = 100;
    const fs::path replaced = docs() / "x.png", fresh077 = docs() / "new077.png",
                   fresh022 = docs() / "new022.png";
    const fs::path bare = docs() / "figure", svg = docs() / "graph.svg", pdf = docs() / "graph.pdf";
    testsupport::writeFileBytes(replaced, "an older picture");
    ASSERT_EQ(::chmod(replaced.c_str(), 0644), 0);
    bool graphShown = false, hintShown = false;
    answerPcaThen([&](QDialog& dialog) {
        if (auto* hint = dynamic_cast<TGraphMsgForm*>(&dialog)) {
            hintShown = true;
            EXPECT_EQ(hint->windowTitle(), QStringLiteral("Ordination Graph Message"));
            expectFitsItsText(*hint, *ControlOf<QPlainTextEdit>(*hint, "Memo"));
            hint->accept();
            return hint->result();
        }
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph)
            return graphtest::answerUnscripted(dialog);
        graphShown = true;
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        {
            // "x.png" typed under the JPEG filter: a PNG, in a file that
            // keeps its 0644 under a private umask.
            ScopedUmask mask(077);
            fakeUi.fileAnswers.push_back(QString::fromStdString(replaced.string()));
            fakeUi.filterAnswers.push_back(filterOf(graphs::PictureType::Jpeg));
            graph->action(QStringLiteral("SaveGraphAs"))->trigger();
            fakeUi.fileAnswers.push_back(QString::fromStdString(fresh077.string()));
            fakeUi.filterAnswers.push_back(filterOf(graphs::PictureType::Gif));
            graph->action(QStringLiteral("SaveGraphAs"))->trigger();
        }
        {
            ScopedUmask mask(022);
            fakeUi.fileAnswers.push_back(QString::fromStdString(fresh022.string()));
            fakeUi.filterAnswers.push_back(filterOf(graphs::PictureType::Bmp));
            graph->action(QStringLiteral("SaveGraphAs"))->trigger();
            // No extension: the filter's kind and extension.
            fakeUi.fileAnswers.push_back(QString::fromStdString(bare.string()));
            fakeUi.filterAnswers.push_back(filterOf(graphs::PictureType::Svg));
            graph->action(QStringLiteral("SaveGraphAs"))->trigger();
            fakeUi.fileAnswers.push_back(QString::fromStdString(svg.string()));
            fakeUi.filterAnswers.push_back(filterOf(graphs::PictureType::Png));
            graph->action(QStringLiteral("SaveGraphAs"))->trigger();
        }
        PrintSeam::PrintDialogRunner() = [&](QPrinter& printer, bool, bool&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            return true;
        };
        graph->action(QStringLiteral("Print"))->trigger();
        graph->close();
        return int(QDialog::Rejected);
    });
    {
        platform::ScopedSystemSeams seams;
        platform::systemSeams().printerAvailable = [] { return true; };
        ASSERT_NO_FATAL_FAILURE(runPcaThenGraph(f));
    }
    ASSERT_TRUE(graphShown);
    EXPECT_TRUE(hintShown);
    const std::string pngMagic("\x89PNG\r\n\x1a\n", 8);
    EXPECT_EQ(bytesOf(replaced).substr(0, 8), pngMagic);
    EXPECT_EQ(modeOf(replaced), 0644u);
    EXPECT_EQ(bytesOf(fresh077).substr(0, 8), pngMagic);
    EXPECT_EQ(modeOf(fresh077), 0600u);
    EXPECT_EQ(bytesOf(fresh022).substr(0, 8), pngMagic);
    EXPECT_EQ(modeOf(fresh022), 0644u);
    EXPECT_FALSE(fs::exists(bare));
    EXPECT_NE(bytesOf(docs() / "figure.svg").find("<svg"), std::string::npos);

    // The SVG draws symbols, legend and labels as shapes and text: no
    // embedded bitmap.
    const std::string vector = bytesOf(svg);
    ASSERT_NE(vector.find("<svg"), std::string::npos);
    EXPECT_EQ(vector.find("<image"), std::string::npos);
    EXPECT_NE(vector.find("<path"), std::string::npos);
    // The printed PDF holds no image either.
    const std::string printed = bytesOf(pdf);
    ASSERT_EQ(printed.substr(0, 4), "%PDF");
    EXPECT_EQ(printed.find("/Subtype /Image"), std::string::npos);
}

// The page size of a PDF in points, from its one MediaBox.
QSizeF pdfPage(const std::string& bytes) {
    const auto box = bytes.find("/MediaBox [");
    if (box == std::string::npos)
        return {};
    std::istringstream numbers(bytes.substr(box + 11, 64));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    numbers >> x0 >> y0 >> x1 >> y1;
    return {x1 - x0, y1 - y0};
}

// PDF is offered beside SVG: a typed ".pdf" chooses it whatever the filter,
// the PDF filter gives a bare name its extension, and the file is one page
// the size of the picture at the chosen resolution, drawn as shapes.
TEST_F(SaveGraphFromMainWindow, PdfBesideSvgIsOnePageOfTheGraphAsShapes) {
    TMainForm& f = startWithCommunity();
    tavrel::app::Session::current().outputSettings().GraphResolution = 200;
    const fs::path typed = docs() / "figure.pdf", bare = docs() / "poster", png = docs() / "same.png";
    bool graphShown = false;
    QStringList offered;
    answerPcaThen([&](QDialog& dialog) {
        if (auto* hint = dynamic_cast<TGraphMsgForm*>(&dialog)) {
            hint->accept();
            return hint->result();
        }
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph)
            return graphtest::answerUnscripted(dialog);
        graphShown = true;
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        fakeUi.fileAnswers.push_back(QString::fromStdString(png.string()));
        fakeUi.filterAnswers.push_back(filterOf(graphs::PictureType::Png));
        graph->action(QStringLiteral("SaveGraphAs"))->trigger();
        fakeUi.fileAnswers.push_back(QString::fromStdString(typed.string()));
        fakeUi.filterAnswers.push_back(filterOf(graphs::PictureType::Svg));
        graph->action(QStringLiteral("SaveGraphAs"))->trigger();
        offered = fakeUi.fileFilters.isEmpty() ? QStringList() : fakeUi.fileFilters.back().split(";;");
        fakeUi.fileAnswers.push_back(QString::fromStdString(bare.string()));
        fakeUi.filterAnswers.push_back(filterOf(graphs::PictureType::Pdf));
        graph->action(QStringLiteral("SaveGraphAs"))->trigger();
        graph->close();
        return int(QDialog::Rejected);
    });
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    f.UpdateMenus();
    f.action(QStringLiteral("Graph2D"))->trigger();
    settle();
    ASSERT_TRUE(graphShown);
    EXPECT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();

    // Offered right after SVG.
    const int svgAt = static_cast<int>(offered.indexOf(filterOf(graphs::PictureType::Svg)));
    ASSERT_GE(svgAt, 0) << offered.join(QStringLiteral(" | ")).toStdString();
    ASSERT_LT(svgAt + 1, offered.size());
    EXPECT_EQ(offered[svgAt + 1], QStringLiteral("PDF (*.pdf)"));

    EXPECT_FALSE(fs::exists(docs() / "figure.pdf.svg"));
    EXPECT_FALSE(fs::exists(bare));
    const std::string pdf = bytesOf(typed), poster = bytesOf(docs() / "poster.pdf");
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    ASSERT_EQ(poster.substr(0, 5), "%PDF-");
    // One page, of the picture's size: the PNG's pixels at the resolution
    // chosen (200 % of the screen's pixels per inch).
    QImageReader reader(QString::fromStdString(png.string()));
    const QSize pixels = reader.size();
    ASSERT_TRUE(pixels.isValid());
    const double ppi = graphs::ScreenPpi() * 2.0;
    const QSizeF page = pdfPage(pdf);
    EXPECT_NEAR(page.width(), pixels.width() * 72.0 / ppi, 1.0);
    EXPECT_NEAR(page.height(), pixels.height() * 72.0 / ppi, 1.0);
    EXPECT_EQ(pdf.find("/MediaBox [", pdf.find("/MediaBox [") + 1), std::string::npos) << "one page";
    // Shapes, not a picture of the graph (this graph shows no text; the
    // output service's own test checks that text stays text).
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
    // The kind is remembered for Save Graph and the next Save Graph As.
    EXPECT_EQ(tavrel::app::Session::current().graphSharedSettings().SaveType,
              static_cast<int>(graphs::PictureType::Pdf));
}

TEST_F(SaveGraphFromMainWindow, EveryOrdinationHintFitsItsText) {
    for (const bool columnFile : {false, true}) {
        QStringList lines;
        for (const std::string& line : app::OrdGraphMsgLines(columnFile))
            lines << QString::fromStdString(line);
        bool suppress = false;
        TGraphMsgForm hint(QStringLiteral("Ordination Graph Message"), lines, help::OrdinationGraphHint,
                           suppress);
        platform::TitleFit::install();
        expectFitsItsText(hint, *ControlOf<QPlainTextEdit>(hint, "Memo"));
    }
}

// Save Scores As > Rows > Text File that the system refuses, into a folder
// that is a file and onto a disk that fills (files may grow to 512 bytes):
// "File access error <file>" adds why, and the earlier file stays whole
// with no temporary file beside it.
TEST_F(SaveGraphFromMainWindow, ScoresThatCannotBeWrittenSayWhy) {
    TMainForm& f = startWithCommunity();
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    const fs::path folder = userFiles() / "scores";
    fs::create_directories(folder);
    const fs::path earlier = folder / "rows.gph";
    testsupport::writeFileBytes(earlier, "earlier scores");
    const struct {
        fs::path file;
        rlim_t sizeLimit; // 0: none
        const char* reason;
    } cases[] = {{notAFolder / "rows.gph", 0, "Not a directory."}, {earlier, 512, "File too large."}};
    bool graphShown = false;
    answerPcaThen([&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph)
            return graphtest::answerUnscripted(dialog);
        graphShown = true;
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        emit graph->findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file.string());
            fakeUi.fileAnswers.push_back(QString::fromStdString(c.file.string()));
            fakeUi.messages.clear();
            {
                const testsupport::FileSizeLimit limit(c.sizeLimit);
                graph->action(QStringLiteral("RowsTextFile"))->trigger();
            }
            EXPECT_EQ(fakeUi.lastMessage().toStdString(),
                      "File access error " + c.file.string() + ":\r" + c.reason);
        }
        graph->close();
        return int(QDialog::Rejected);
    });
    ASSERT_NO_FATAL_FAILURE(runPcaThenGraph(f));
    ASSERT_TRUE(graphShown);
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
    EXPECT_EQ(testsupport::readFileBytes(earlier), "earlier scores");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Save Graph As, of every picture kind, and Save Preferences As into a
// folder that is a file: each message keeps its head and adds why the
// system refused, and nothing is written.
TEST_F(SaveGraphFromMainWindow, PicturesAndPreferencesThatCannotBeWrittenSayWhy) {
    TMainForm& f = startWithCommunity();
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    const char* const kinds[] = {"graph.png", "graph.svg", "graph.pdf", "graph.emf", "graph.wmf",
                                 "graph.bmp", "graph.gif", "graph.jpg", "graph.tif"};
    bool graphShown = false;
    answerPcaThen([&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
        if (!graph)
            return graphtest::answerUnscripted(dialog);
        graphShown = true;
        graphtest::showGraphWindow(*graph);
        graph->action(QStringLiteral("SimpleScatterplot"))->trigger();
        const auto saveGraphAs = [&](const fs::path& picture) {
            fakeUi.fileAnswers.push_back(QString::fromStdString(picture.string()));
            fakeUi.messages.clear();
            if (picture.extension() == ".jpg")
                graphtest::answerWhenShown<graphs::TJPGCompressionForm>(
                    [](graphs::TJPGCompressionForm& d) { d.accept(); });
            if (picture.extension() == ".tif")
                graphtest::answerWhenShown<graphs::TTIFCompressionForm>(
                    [](graphs::TTIFCompressionForm& d) { d.accept(); });
            graph->action(QStringLiteral("SaveGraphAs"))->trigger();
        };
        // The vector kinds are written whole from memory, the bitmaps by
        // their own writers; JPEG and TIFF ask for their compression first.
        for (const char* name : kinds) {
            SCOPED_TRACE(name);
            const fs::path picture = notAFolder / name;
            saveGraphAs(picture);
            EXPECT_EQ(fakeUi.lastMessage().toStdString(),
                      picture.string() + " save failed:\rNot a directory.");
        }
        // A disk that fills while the picture is written (files may grow to
        // 512 bytes): the writers name the system's reason, the earlier
        // picture stays whole and no temporary file is left beside it.
        const fs::path folder = userFiles() / "pictures";
        fs::create_directories(folder);
        for (const char* name : kinds) {
            SCOPED_TRACE(name);
            const fs::path picture = folder / name;
            testsupport::writeFileBytes(picture, "earlier picture");
            {
                const testsupport::FileSizeLimit limit(512);
                saveGraphAs(picture);
            }
            EXPECT_EQ(fakeUi.lastMessage().toStdString(),
                      picture.string() + " save failed:\rFile too large.");
            EXPECT_EQ(testsupport::readFileBytes(picture), "earlier picture");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                  static_cast<std::ptrdiff_t>(std::size(kinds)));
        const fs::path preferences = notAFolder / "graph.op2";
        fakeUi.fileAnswers.push_back(QString::fromStdString(preferences.string()));
        fakeUi.messages.clear();
        graph->action(QStringLiteral("SavePreferencesAs"))->trigger();
        EXPECT_EQ(fakeUi.lastMessage().toStdString(),
                  "File access error " + preferences.string() + ":\rNot a directory.");
        graph->close();
        return int(QDialog::Rejected);
    });
    ASSERT_NO_FATAL_FAILURE(runPcaThenGraph(f));
    ASSERT_TRUE(graphShown);
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
}

// Tools > Append Graph File > To Graph Row onto a disk that fills (files may
// grow only a little past the graph row file's size): "File access error
// <file>" adds why, and the graph row file stays whole with no temporary
// file beside it.
TEST_F(SaveGraphFromMainWindow, AnAppendedGraphFileThatCannotBeWrittenSaysWhy) {
    TMainForm& f = startWithCommunity();
    answerPcaThen(graphtest::answerUnscripted);
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    const fs::path rowFile = tavrel::app::Session::current().slotTable().record(app::RowSlot).path;
    ASSERT_TRUE(fs::is_regular_file(rowFile)) << fakeUi.lastMessage().toStdString();
    const fs::path appended = userFiles() / "more.gph";
    fs::copy_file(rowFile, appended);
    const std::string before = testsupport::readFileBytes(rowFile);
    const auto entries = [&] {
        return std::distance(fs::directory_iterator(rowFile.parent_path()), fs::directory_iterator());
    };
    const auto entriesBefore = entries();

    fakeUi.fileAnswers.push_back(QString::fromStdString(appended.string()));
    fakeUi.messages.clear();
    f.UpdateMenus();
    {
        const testsupport::FileSizeLimit limit(before.size() + 16);
        f.action(QStringLiteral("ToGraphRow"))->trigger();
    }
    settle();
    EXPECT_EQ(fakeUi.lastMessage().toStdString(),
              "File access error " + rowFile.string() + ":\rFile too large.");
    EXPECT_TRUE(testsupport::readFileBytes(rowFile) == before) << "the graph row file was changed";
    EXPECT_EQ(entries(), entriesBefore) << "a file was left beside the graph row file";
}
