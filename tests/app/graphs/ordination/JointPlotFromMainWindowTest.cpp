// The joint plot's labels as a user meets them: the example community and
// environment opened from the File menu, an NMS run from the Analysis menu
// through the real library, the graph opened from the Graph menu, the
// second-matrix overlay and the joint plot switched on, the scores added
// to the second matrix, and the picture saved as PNG, SVG and PDF. Every
// vector label stands whole inside the plot frame, under the title, on
// screen and in every picture; every vector follows the points through
// the Rotate menu and the reflections.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"

#include "BuildPaths.h"
#include "MainFormFixture.h"

#include "GraphWindowSteps.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TSpreadParamsForm.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TOutputSettings.h"
#include "graphs/common/core/PictureTypes.h"
#include "graphs/ordination/JointPlotCommands.h"
#include "graphs/ordination/JointPlotOverlay.h"
#include "graphs/ordination/TRepeatRotateForm.h"
#include "graphs/ordination/TRotateAForm.h"
#include "graphs/ordination/TRotateByVarForm.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TScatterPlot.h"
#include "main/project/TModifiedForm.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class JointPlotFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        savedOptions = tavrel::app::Session::current().graphOptions();
        savedExtras = tavrel::app::Session::current().graphOptionExtras();
        savedOutput = tavrel::app::Session::current().outputSettings();
        installLibraries(TAVREL_PROGRAM_DIR, {"rankscaling7.so"});
    }
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedOptions;
        tavrel::app::Session::current().graphOptionExtras() = savedExtras;
        tavrel::app::Session::current().outputSettings() = savedOutput;
        MainFormFixture::TearDown();
    }
    // The example matrices opened from the File menu, a two-axis NMS from
    // a fixed seed run from the Analysis menu; `inGraph` then runs inside
    // the graph window opened from the Graph menu.
    void runNmsThenGraph(const std::function<void(graphs::TGraphMainForm&)>& inGraph) {
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
        o.NMSAutopilot = 0;
        o.NMSSpeed = 0;
        o.NmsRandomizationTest = 0;
        o.NMSRandomOption = 1;
        o.NMSRandomSeeds = "17";
        o.Axes = "2";
        o.MaxIterations = "50";
        o.NMSRealRuns = "2";
        o.NMSStepDown = 0;
        TMainForm& f = start();
        openFromFileMenu(f, "OpenMain", fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel");
        openFromFileMenu(f, "OpenSecond", fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel");
        settle();
        bool graphShown = false;
        modalAnswer = [&](QDialog& dialog) {
            auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
            if (!graph) {
                if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                    ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                    return dialog.result();
                }
                return graphtest::answerUnscripted(dialog);
            }
            graphShown = true;
            graphtest::showGraphWindow(*graph);
            inGraph(*graph);
            graph->close();
            return int(QDialog::Rejected);
        };
        f.UpdateMenus();
        f.action(QStringLiteral("NMS"))->trigger();
        settle();
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        f.UpdateMenus();
        QAction* open = f.action(QStringLiteral("Graph2D"));
        ASSERT_TRUE(open->isEnabled());
        open->trigger();
        settle();
        ASSERT_TRUE(graphShown);
    }
    // "Save Graph As" from the graph window's File menu under `filter`.
    void saveAs(graphs::TGraphMainForm& graph, const fs::path& file, graphs::PictureType type) {
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        fakeUi.filterAnswers.push_back(
            QString::fromStdString(graphs::PictureTypes::filterText(static_cast<int>(type))));
        graph.action(QStringLiteral("SaveGraphAs"))->trigger();
    }

    graphs::TGraphOptions savedOptions;
    graphs::TGraphOptionExtras savedExtras;
    graphs::TOutputSettings savedOutput;
};

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The size of an SVG picture in its own units, from its view box.
QSizeF svgSize(const QString& svg) {
    const QRegularExpression box(QStringLiteral("viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\""));
    const QRegularExpressionMatch m = box.match(svg);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The box each text of an SVG picture drawn in `colour` takes, by its
// text: the text's group places the text cell's corner (its matrix's
// translation) and scales it; the cell is the label's size at that scale.
std::map<QString, QRectF> svgTextBoxes(const QString& svg, const QColor& colour,
                                       const std::map<QString, QSize>& cells) {
    std::map<QString, QRectF> out;
    const QRegularExpression group(QStringLiteral("<g\\s[^>]*transform=\"matrix\\(([^)]*)\\)\"[^>]*>"));
    const QRegularExpression text(QStringLiteral("<text fill=\"(#[0-9a-f]{6})\"[^>]*>([^<]*)</text>"));
    std::vector<std::pair<qsizetype, QStringList>> starts;
    for (QRegularExpressionMatchIterator g = group.globalMatch(svg); g.hasNext();) {
        const QRegularExpressionMatch m = g.next();
        starts.push_back({m.capturedStart(), m.captured(1).split(QLatin1Char(','))});
    }
    for (QRegularExpressionMatchIterator t = text.globalMatch(svg); t.hasNext();) {
        const QRegularExpressionMatch m = t.next();
        const QString name = m.captured(2).trimmed();
        const auto cell = cells.find(name);
        if (m.captured(1) != colour.name() || cell == cells.end())
            continue;
        const QStringList* matrix = nullptr;
        for (const auto& [at, values] : starts)
            if (at < m.capturedStart() && values.size() == 6)
                matrix = &values;
        if (!matrix)
            continue;
        const double sx = (*matrix)[0].toDouble(), sy = (*matrix)[3].toDouble();
        out[name] = QRectF((*matrix)[4].toDouble(), (*matrix)[5].toDouble(), sx * cell->second.width(),
                           sy * cell->second.height());
    }
    return out;
}

// File > Save Scores As > Add To Second, its dialog accepted as it comes:
// the axes become variables of the second matrix.
void addScoresToSecond(graphs::TGraphMainForm& graph) {
    emit graph.findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
    QTimer::singleShot(20, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<graphs::TSpreadParamsForm*>(w); form && form->isVisible())
                form->accept();
    });
    graph.action(QStringLiteral("AddToSecond"))->trigger();
}

// The inside of the plot frame in window coordinates.
QRect frameInside(const graphs::TScatterPlot& s) {
    const graphs::PixelBox b =
        s.Layout.insideFrame(tavrel::app::Session::current().graphOptions().WeightFrame);
    return QRect(QPoint(s.Layout.left + b.left, s.Layout.top + b.top),
                 QPoint(s.Layout.left + b.right - 1, s.Layout.top + b.bottom - 1));
}

} // namespace

// NMS scores overlaid by Elevation with the joint plot on: every shown
// vector's label stands whole inside the plot frame on screen; one whose
// place beside its tip lies inside stays there. After "Add To Second" the
// axes themselves are variables whose vectors reach past the data (Axis 2
// upward into the title band); their labels stand inside the frame too,
// and in the saved SVG every label lies whole inside the picture, under
// the title, at the place the screen shows it; the PNG holds each label's
// text in that box, and the PDF is written beside them.
TEST_F(JointPlotFromMainWindow, VectorLabelsStandWholeInsideTheFrameOnScreenAndInEveryPicture) {
    tavrel::app::Session::current().outputSettings().GraphResolution = 100;
    const fs::path png = userFiles() / "joint.png", svg = userFiles() / "joint.svg",
                   pdf = userFiles() / "joint.pdf";
    std::map<QString, QSize> cells;
    std::map<QString, QRect> onScreen;
    QRect surface;
    QColor vectorColour;
    QRect frame;
    int titleBottom = 0, moved = 0, kept = 0;
    runNmsThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptionExtras().VariableCutoff = ".000";
        tavrel::app::Session::current().graphOptions().GraphTitle = true;
        tavrel::app::Session::current().graphOptions().ColorJointPlots = 2;
        vectorColour =
            graphs::toQColor(graphs::GetCategoryColor(tavrel::app::Session::current().graph(), 2, false));
        graph.action(QStringLiteral("OverlaySecond"))->trigger();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->OverlayMode);
        graph.ToolBar().update();
        graph.action(QStringLiteral("JointPlot"))->trigger();
        ASSERT_NE(graph.JointPlotting().overlay(), nullptr);

        // Every shown label inside the frame; at its own place when that is.
        auto checkScreen = [&](const char* when) {
            graphs::JointPlotOverlay& overlay = *graph.JointPlotting().overlay();
            graphs::TScatterPlot& s = *graph.Surface();
            graph.Widgets().ClientArea->grab();
            const QRect inside = frameInside(s);
            for (std::size_t i = 0; i < overlay.List.records.size(); ++i) {
                const graphs::JointPlotRecord& r = overlay.List.records[i];
                const graphs::TMyLabel& label = *overlay.Labels[i];
                if (!r.shown)
                    continue;
                EXPECT_TRUE(label.Visible) << when << r.name;
                EXPECT_TRUE(inside.contains(label.bounds())) << when << r.name;
                const QPoint tip = overlay.vectorEnd(s.Layout, i);
                const QRect beside(s.Layout.left + tip.x() - r.labelLeftOffset,
                                   s.Layout.top + tip.y() + r.labelDownOffset - label.Height, label.Width,
                                   label.Height);
                if (inside.contains(beside)) {
                    // At its own place, unless that covered a label placed
                    // before it, which it then stands clear of.
                    if (label.bounds() == beside) {
                        ++kept;
                    } else {
                        bool covered = false;
                        for (std::size_t j = 0; j < i; ++j)
                            covered = covered || (overlay.List.records[j].shown &&
                                                  overlay.Labels[j]->bounds().intersects(beside));
                        EXPECT_TRUE(covered) << when << r.name;
                    }
                } else {
                    // Moved the least: it touches the frame on a side it crossed.
                    EXPECT_TRUE(
                        (beside.right() > inside.right() && label.bounds().right() == inside.right()) ||
                        (beside.left() < inside.left() && label.Left == inside.left()) ||
                        (beside.top() < inside.top() && label.Top == inside.top()) ||
                        (beside.bottom() > inside.bottom() && label.bounds().bottom() == inside.bottom()))
                        << when << r.name;
                    ++moved;
                }
            }
        };
        ASSERT_EQ(graph.JointPlotting().overlay()->List.records.front().name, "Elevation");
        checkScreen("overlay ");

        addScoresToSecond(graph);
        graphs::JointPlotOverlay* overlay = graph.JointPlotting().overlay();
        ASSERT_NE(overlay, nullptr);
        ASSERT_EQ(overlay->List.records.back().name, "Axis 2");
        graphs::TScatterPlot& s = *graph.Surface();
        // The Axis 2 vector follows its axis upward past the data, into the
        // title band: its label's own place is over the title.
        const std::size_t axis2 = overlay->List.records.size() - 1;
        ASSERT_TRUE(overlay->List.records[axis2].shown);
        EXPECT_LT(overlay->vectorEnd(s.Layout, axis2).y() - overlay->Labels[axis2]->Height,
                  s.Layout.titleHeight);
        checkScreen("added ");
        EXPECT_GE(moved, 2);
        EXPECT_GE(kept, 1);

        for (std::size_t i = 0; i < overlay->List.records.size(); ++i)
            if (overlay->List.records[i].shown) {
                const graphs::TMyLabel& l = *overlay->Labels[i];
                cells[l.text()] = QSize(l.Width, l.Height);
                onScreen[l.text()] = l.bounds();
            }
        surface =
            QRect(s.Layout.left - s.outputShift(), s.Layout.top, graph.GetGraphWidth(), graph.GraphHeight());
        titleBottom = s.Layout.titleHeight;
        frame = frameInside(s);
        saveAs(graph, png, graphs::PictureType::Png);
        saveAs(graph, svg, graphs::PictureType::Svg);
        saveAs(graph, pdf, graphs::PictureType::Pdf);
    });
    ASSERT_GE(cells.size(), 3u);
    ASSERT_TRUE(cells.count(QStringLiteral("Elevation")));

    const QString vector = QString::fromStdString(bytesOf(svg));
    const QSizeF pictureSize = svgSize(vector);
    ASSERT_TRUE(pictureSize.isValid()) << vector.left(400).toStdString();
    // The graph's own corner within the picture (its margin).
    const QPointF margin((pictureSize.width() - surface.width()) / 2.0,
                         (pictureSize.height() - surface.height()) / 2.0);
    const std::map<QString, QRectF> boxes = svgTextBoxes(vector, vectorColour, cells);
    const QRectF picture(QPointF(0, 0), pictureSize);
    for (const auto& [name, cell] : cells) {
        const auto box = boxes.find(name);
        ASSERT_NE(box, boxes.end()) << name.toStdString();
        EXPECT_TRUE(picture.contains(box->second)) << name.toStdString();
        EXPECT_GE(box->second.top(), margin.y() + titleBottom) << name.toStdString();
        // Inside the frame, which in the picture is where the screen has it.
        const QRectF inFrame = QRectF(frame.translated(-surface.topLeft())).translated(margin);
        EXPECT_TRUE(inFrame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box->second)) << name.toStdString();
        // Where the screen shows it, relative to the graph's corner.
        const QPointF screenCorner = QPointF(onScreen[name].topLeft() - surface.topLeft()) + margin;
        EXPECT_NEAR(box->second.left(), screenCorner.x(), 0.5) << name.toStdString();
        EXPECT_NEAR(box->second.top(), screenCorner.y(), 0.5) << name.toStdString();
    }

    // The PNG is the same picture in pixels, each label's text in its box;
    // the PDF one page of it.
    const QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), pictureSize.toSize());
    const QRgb background = image.pixel(0, 0);
    for (const auto& [name, box] : boxes) {
        const QRect pixels = box.toRect() & image.rect();
        int drawn = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                drawn += image.pixel(x, y) != background ? 1 : 0;
        EXPECT_GT(drawn, 10) << name.toStdString();
    }
    EXPECT_EQ(bytesOf(pdf).substr(0, 5), "%PDF-");
}

namespace {

// The places of `colour`'s pixels in `image` that lie outside `inside`.
int pixelsOutside(const QImage& image, const QColor& colour, const QRect& inside, int& drawn) {
    int outside = 0;
    drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                ++drawn;
                outside += inside.contains(x, y) ? 0 : 1;
            }
    return outside;
}

} // namespace

// The example's NMS with the joint plot of the environment (every
// variable, cutoff .000), then with the axes added to the second matrix so
// that two vectors follow the axes to their full length: on screen and in
// the saved PNG every pixel of the vectors and their labels lies inside the
// plot frame, under the title, and no two labels cover each other.
TEST_F(JointPlotFromMainWindow, VectorsStayInsideThePlotFrameAndLabelsClearOfEachOther) {
    tavrel::app::Session::current().outputSettings().GraphResolution = 100;
    const fs::path png = userFiles() / "joint-inside.png";
    QColor vectorColour;
    QRect frame, surface;
    int checks = 0;
    runNmsThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptionExtras().VariableCutoff = ".000";
        tavrel::app::Session::current().graphOptions().GraphTitle = true;
        tavrel::app::Session::current().graphOptions().ColorJointPlots = 2;
        tavrel::app::Session::current().graphOptions().WeightJointPlots = 3;
        vectorColour =
            graphs::toQColor(graphs::GetCategoryColor(tavrel::app::Session::current().graph(), 2, false));
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        graph.action(QStringLiteral("JointPlot"))->trigger();
        ASSERT_NE(graph.JointPlotting().overlay(), nullptr);

        auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            graphs::JointPlotOverlay& overlay = *graph.JointPlotting().overlay();
            graphs::TScatterPlot& s = *graph.Surface();
            const QImage picture = graph.Widgets().ClientArea->grab().toImage();
            frame = frameInside(s);
            ASSERT_GT(frame.top(), s.Layout.top + s.Layout.titleHeight);
            int drawn = 0;
            EXPECT_EQ(pixelsOutside(picture, vectorColour, frame, drawn), 0);
            EXPECT_GT(drawn, 100);
            std::vector<QRect> labels;
            for (std::size_t i = 0; i < overlay.List.records.size(); ++i)
                if (overlay.List.records[i].shown) {
                    const QRect b = overlay.Labels[i]->bounds();
                    EXPECT_TRUE(frame.contains(b)) << overlay.List.records[i].name;
                    for (const QRect& other : labels)
                        EXPECT_FALSE(b.intersects(other)) << overlay.List.records[i].name;
                    labels.push_back(b);
                }
            EXPECT_GE(labels.size(), 3u);
            ++checks;
        };
        check("environment");
        // The moisture vector is the one that ran through the title.
        bool moisture = false;
        for (const graphs::JointPlotRecord& r : graph.JointPlotting().overlay()->List.records)
            moisture = moisture || (r.name == "Moisture" && r.shown);
        EXPECT_TRUE(moisture);

        addScoresToSecond(graph);
        ASSERT_NE(graph.JointPlotting().overlay(), nullptr);
        ASSERT_EQ(graph.JointPlotting().overlay()->List.records.back().name, "Axis 2");
        check("axes added");
        graphs::TScatterPlot& s = *graph.Surface();
        surface =
            QRect(s.Layout.left - s.outputShift(), s.Layout.top, graph.GetGraphWidth(), graph.GraphHeight());
        saveAs(graph, png, graphs::PictureType::Png);
    });
    EXPECT_EQ(checks, 2);
    const QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    const QPoint margin((image.width() - surface.width()) / 2, (image.height() - surface.height()) / 2);
    int drawn = 0;
    EXPECT_EQ(pixelsOutside(image, vectorColour, frame.translated(margin - surface.topLeft()), drawn), 0);
    EXPECT_GT(drawn, 100);
}

namespace {

// Pearson r of the row points' plotted coordinates on `axis` (0-based)
// with `values`, worked on the test side.
double correlationWithAxis(const std::vector<double>& values, int axis) {
    const auto& rows = tavrel::app::Session::current().points().sets[0].points;
    const std::size_t n = std::min(rows.size(), values.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += rows[i].Coordinates[static_cast<std::size_t>(axis)];
        my += values[i];
    }
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = rows[i].Coordinates[static_cast<std::size_t>(axis)] - mx, dy = values[i] - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    return sxy / std::sqrt(sxx * syy);
}

} // namespace

// NMS scores with the joint plot on, turned and mirrored through the Rotate
// and Scaling menus: after every rotation (by a variable of the second
// matrix, by an angle, continuously, back to the original vectors) and
// every reflection, each vector drawn points where its variable's
// correlations with the plotted axes, worked from the points as drawn,
// say (r |r| on each axis); after the rotation by Elevation its vector lies
// along the positive horizontal axis.
TEST_F(JointPlotFromMainWindow, VectorsFollowEveryRotationAndReflectionOfThePoints) {
    int checked = 0;
    runNmsThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptionExtras().VariableCutoff = ".000";
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        graph.action(QStringLiteral("JointPlot"))->trigger();
        graphs::JointPlotOverlay* overlay = graph.JointPlotting().overlay();
        ASSERT_NE(overlay, nullptr);
        ASSERT_FALSE(overlay->List.records.empty());
        // The variables' values, as the joint plot loaded them.
        const auto& matrix = tavrel::app::Session::current().theMatrixSingles();
        std::vector<std::vector<double>> values;
        std::size_t elevation = overlay->List.records.size();
        for (std::size_t k = 0; k < overlay->List.records.size(); ++k) {
            const graphs::JointPlotRecord& r = overlay->List.records[k];
            if (r.name == "Elevation")
                elevation = k;
            std::vector<double> column;
            for (std::int64_t i = 0; i < matrix.dataRows(); ++i)
                column.push_back(matrix.value(i, r.column));
            values.push_back(std::move(column));
        }
        ASSERT_LT(elevation, values.size());

        // The drawn vector of record k, in plot directions (y up).
        auto drawn = [&](std::size_t k) {
            graphs::TScatterPlot& s = *graph.Surface();
            graph.Widgets().ClientArea->grab();
            const QPoint end = graph.JointPlotting().overlay()->vectorEnd(s.Layout, k);
            return QPointF(end.x() - s.Layout.centrePixelX, s.Layout.centrePixelY - end.y());
        };
        auto expectVectorsFollowPoints = [&](const char* when) {
            SCOPED_TRACE(when);
            const graphs::AxisModel& axes = graph.Model().Axes;
            for (std::size_t k = 0; k < values.size(); ++k) {
                const double rx = correlationWithAxis(values[k], axes.horizontalAxis() - 1),
                             ry = correlationWithAxis(values[k], axes.verticalAxis() - 1);
                const double ex = rx * std::fabs(rx), ey = ry * std::fabs(ry);
                // Too short a vector has no direction worth a pixel.
                if (std::hypot(ex, ey) < 0.1)
                    continue;
                const QPointF d = drawn(k);
                const double angle = std::atan2(d.x() * ey - d.y() * ex, d.x() * ex + d.y() * ey);
                EXPECT_LT(std::fabs(angle) * 57.2957795131, 3.0)
                    << overlay->List.records[k].name << " drawn (" << d.x() << ", " << d.y() << ") expected ("
                    << ex << ", " << ey << ")";
                ++checked;
            }
        };
        expectVectorsFollowPoints("unrotated");
        // The autopilot's scores come from a seed of the clock, so Elevation
        // points either way along the first axis: reflected, as needed, to
        // point left as it did for the user, so that the rotation by it turns
        // the points half round.
        if (correlationWithAxis(values[elevation], graph.Model().Axes.horizontalAxis() - 1) > 0) {
            graph.action(QStringLiteral("ReflectHorizontally"))->trigger();
            expectVectorsFollowPoints("Elevation reflected to the left");
        }
        ASSERT_LT(correlationWithAxis(values[elevation], graph.Model().Axes.horizontalAxis() - 1), 0);

        graphtest::answerWhenShown<graphs::TRotateByVarForm>([](graphs::TRotateByVarForm& d) {
            auto* list = ControlOf<QListWidget>(d, "VariableListBox");
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->text().contains(QStringLiteral("Elevation")))
                    list->setCurrentRow(row);
            d.accept();
        });
        graph.action(QStringLiteral("RotateByVariableSecond"))->trigger();
        EXPECT_NE(graph.Model().Axes.rotation(1), 0);
        expectVectorsFollowPoints("by Elevation");
        // Elevation's vector lies along the positive horizontal axis.
        const QPointF e = drawn(elevation);
        EXPECT_GT(e.x(), 0);
        EXPECT_LE(std::fabs(e.y()), 0.05 * e.x());

        graphtest::answerWhenShown<graphs::TRotateAForm>([](graphs::TRotateAForm& d) {
            ControlOf<QSpinBox>(d, "AngleSpinEdit")->setValue(65);
            d.accept();
        });
        graph.action(QStringLiteral("RotateByAngle"))->trigger();
        expectVectorsFollowPoints("by an angle");

        graphtest::answerWhenShown<graphs::TRepeatRotateForm>([](graphs::TRepeatRotateForm& d) {
            ControlOf<QSpinBox>(d, "StepSpinEdit")->setValue(45);
            ControlOf<QPushButton>(d, "NextButton")->click();
            ControlOf<QPushButton>(d, "DoneButton")->click();
        });
        graph.action(QStringLiteral("RotateContinuous"))->trigger();
        expectVectorsFollowPoints("continuously");

        graph.action(QStringLiteral("ReflectHorizontally"))->trigger();
        expectVectorsFollowPoints("reflected horizontally");
        graph.action(QStringLiteral("ReflectVertically"))->trigger();
        expectVectorsFollowPoints("reflected both ways");

        graph.action(QStringLiteral("NoRotation"))->trigger();
        EXPECT_EQ(graph.Model().Axes.rotation(1), 0);
        expectVectorsFollowPoints("original vectors");
    });
    EXPECT_GE(checked, 14);
}
