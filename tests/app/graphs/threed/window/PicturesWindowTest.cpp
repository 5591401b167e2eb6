// Pictures of the 3D window above screen size and the printed page: the
// scene rendered in frustum tiles matches one large render, a 300 % save
// is three times as wide and high with its labels, and a page at 100 %
// with margins of 50 is centred.
#include "graphs/threed/TOrdination3DForm.h"

#include "graphs/common/TJPGCompressionForm.h"
#include "graphs/common/TTIFCompressionForm.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/TOutputSettings.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

using namespace graphs;

namespace {

std::string writePictureRows(const std::filesystem::path& path) {
    std::ofstream f(path, std::ios::binary);
    f << "Pictures\r\n       5 points\r\n";
    const float v[5][3] = {
        {-1.5f, 0.25f, 2}, {0.5f, -0.75f, -1}, {1.25f, 1, 0.5f}, {0, 0, 0}, {-0.5f, 1.5f, -1.5f}};
    char line[96];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(line, sizeof line, "P%-11d%12.5f%12.5f%12.5f\r\n", i + 1, static_cast<double>(v[i][0]),
                      static_cast<double>(v[i][1]), static_cast<double>(v[i][2]));
        f << line;
    }
    return path.string();
}

QRgb rgbOf(TColor c) {
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Accepts the first visible dialog of type T once it shows (none: nothing).
template <class T> void acceptWhenShown(int attempts = 50) {
    QTimer::singleShot(10, [attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                d->accept();
                return;
            }
        if (attempts > 0)
            acceptWhenShown<T>(attempts - 1);
    });
}

struct Pictures3D : ::testing::Test {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    testsupport::TempDir dir;
    TOrdination3DOptions saved = tavrel::app::Session::current().ordination3DOptions();
    TOutputSettings savedOutput = tavrel::app::Session::current().outputSettings();
    TOrdination3DForm w{tavrel::app::Session::current().graph(),
                        tavrel::app::GraphPartsOf(tavrel::app::Session::current())};

    void SetUp() override {
        tavrel::app::Session::current().ordination3DOptions() = recordDefaults<TOrdination3DOptions>();
        tavrel::app::Session::current().ordination3DOptions().SymbolRowSize = 10;
        w.Model().RowGraphFileName = writePictureRows(dir.file("rows.gph"));
        w.resize(640, 520);
        w.show();
        for (int i = 0; i < 5 && !w.Model().Activated; ++i)
            QApplication::processEvents();
    }
    void TearDown() override {
        w.close();
        tavrel::app::Session::current().ordination3DOptions() = saved;
        tavrel::app::Session::current().outputSettings() = savedOutput;
    }
    bool scatter() {
        if (!w.Model().Activated || !w.Renderer().Ready())
            return false;
        w.action(QStringLiteral("ScatterPlot"))->trigger();
        (void)w.PaintBox()->grab(); // a frame places the points
        return w.Model().GraphShown;
    }
};

} // namespace

TEST_F(Pictures3D, FrustumTilesMakeTheSamePictureAsOneLargeRender) {
    if (!scatter())
        GTEST_SKIP() << "no OpenGL: " << w.Renderer().Error().toStdString();
    const QSize size = w.PaintBox()->size();
    const TColor ground =
        Ordination3DBackground(tavrel::app::Session::current().colorTables(),
                               tavrel::app::Session::current().ordination3DOptions(), false);
    for (int tiles : {2, 3}) {
        SCOPED_TRACE(tiles);
        const QImage tiled = w.Renderer().RenderTiled(w.Model().Camera, size, ground, tiles);
        ASSERT_EQ(tiled.size(), size * tiles);
        // One framebuffer of the whole size: the lift of the viewport is a
        // seventh of the height in both, so the two must agree.
        const QImage whole = w.Renderer().Render(w.Model().Camera, size * tiles, ground);
        ASSERT_EQ(whole.size(), tiled.size());
        // Every drawn pixel of the large render has its colour in the tiled
        // picture at most one pixel away (edges may round either way), and
        // up and down as far again as the viewport's lift, a whole number of
        // pixels of each height, rounds apart between the two.
        const TOrdination3DCamera& camera = w.Model().Camera;
        const int reach = 1 + std::abs(tiles * camera.ViewportBottom(size.height()) -
                                       camera.ViewportBottom(tiles * size.height()));
        int differ = 0, ink = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb c = whole.pixel(x, y);
                if (c == rgbOf(ground))
                    continue;
                ++ink;
                bool near = false;
                for (int dy = -reach; dy <= reach && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = tiled.valid(x + dx, y + dy) && tiled.pixel(x + dx, y + dy) == c;
                differ += !near;
            }
        ASSERT_GT(ink, 1000);
        EXPECT_LT(differ, ink / 100) << differ << " of " << ink;
    }
}

TEST_F(Pictures3D, ThreeHundredPercentSavesThreeTimesTheSizeWithSharpSymbolsAndLabels) {
    tavrel::app::Session::current().ordination3DOptions().LabelPointsRow = true;
    if (!scatter())
        GTEST_SKIP() << "no OpenGL: " << w.Renderer().Error().toStdString();
    const QSize size = w.PaintBox()->size();
    const std::vector<std::optional<QPointF>> at = w.RowScreenPoints();
    ASSERT_EQ(at.size(), 5u);
    const QRgb symbol =
        rgbOf(GetOrdination3DColorCode(tavrel::app::Session::current().graph(),
                                       tavrel::app::Session::current().ordination3DOptions(), -1, false));
    struct Case {
        int percent;
        const char* file;
        bool exact; // lossless and true colour
    };
    const Case cases[] = {{100, "at100.bmp", true},  {100, "at100.png", true}, {100, "at100.gif", false},
                          {100, "at100.jpg", false}, {100, "at100.tif", true}, {300, "at300.png", true},
                          {300, "at300.bmp", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        tavrel::app::Session::current().outputSettings().GraphResolution = c.percent;
        const std::string path = dir.file(c.file).string();
        fake.fileAnswers.push_back(QString::fromStdString(path));
        // The JPEG quality and TIFF compression dialogs take their defaults.
        acceptWhenShown<TJPGCompressionForm>();
        acceptWhenShown<TTIFCompressionForm>();
        w.action(QStringLiteral("SaveGraphAs"))->trigger();
        ASSERT_TRUE(std::filesystem::exists(path)) << fake.lastMessage().toStdString();
        if (QString::fromLatin1(c.file).endsWith(QStringLiteral(".tif")) &&
            !QImageReader::supportedImageFormats().contains("tiff")) {
            // No TIFF reader here: the file's byte order mark must do.
            std::ifstream in(path, std::ios::binary);
            char magic[4] = {};
            in.read(magic, 4);
            EXPECT_TRUE(std::string(magic, 4) == std::string("II*\0", 4) ||
                        std::string(magic, 4) == std::string("MM\0*", 4));
            continue;
        }
        const QImage picture = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull()) << fake.lastMessage().toStdString();
        const int n = c.percent / 100;
        EXPECT_EQ(picture.size(), (size + QSize(12, 12)) * n);
        for (const auto& p : at) {
            ASSERT_TRUE(p.has_value());
            const QPoint centre(static_cast<int>(std::lround((p->x() + 6) * n)),
                                static_cast<int>(std::lround((p->y() + 6) * n)));
            if (c.exact) {
                EXPECT_EQ(picture.pixel(centre), symbol);
            } else {
                EXPECT_NE(picture.pixel(centre), qRgb(255, 255, 255));
            }
        }
        // The labels: some ink right of and above each point, where the
        // scene draws nothing of its own.
        int labelInk = 0;
        const QPoint p0(static_cast<int>((at[0]->x() + 6 + 20) * n),
                        static_cast<int>((at[0]->y() + 6 - 8) * n));
        for (int dy = -4 * n; dy <= 4 * n; ++dy)
            for (int dx = 0; dx < 30 * n; ++dx)
                labelInk += qGray(picture.pixel(p0 + QPoint(dx, dy))) < 100;
        EXPECT_GT(labelInk, 3 * n * n);
    }
}

namespace {

// Pixels of each colour of `colours` in `picture`.
std::vector<int> inkOf(const QImage& picture, const std::vector<QRgb>& colours) {
    std::vector<int> count(colours.size());
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            for (std::size_t k = 0; k < colours.size(); ++k)
                count[k] += (rgb.pixel(x, y) | 0xFF000000u) == colours[k];
    return count;
}

// The bitmap an SVG picture embeds (the 3D scene is one), decoded.
QImage svgImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::string mark = "base64,";
    const std::size_t at = text.find(mark);
    if (at == std::string::npos)
        return {};
    const std::size_t end = text.find('"', at);
    return QImage::fromData(QByteArray::fromBase64(
        QByteArray::fromStdString(text.substr(at + mark.size(), end - at - mark.size()))));
}

// The RGB bitmap a PDF picture holds (the 3D scene), inflated: the first
// image object's width and height and its Flate stream.
QImage pdfImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const QByteArray pdf = QByteArray::fromStdString(std::string{std::istreambuf_iterator<char>(in), {}});
    const qsizetype at = pdf.indexOf("/Subtype /Image");
    const qsizetype open = pdf.indexOf("stream", at), close = pdf.indexOf("endstream", open);
    if (at < 0 || open < 0 || close < 0 || pdf.indexOf("/FlateDecode", at) > open)
        return {};
    const QRegularExpression size(QStringLiteral("/Width (\\d+)\\s*/Height (\\d+)"));
    const QRegularExpressionMatch m = size.match(QString::fromLatin1(pdf.mid(at, open - at)));
    if (!m.hasMatch())
        return {};
    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
    qsizetype from = open + 6;
    while (pdf[from] == '\r' || pdf[from] == '\n')
        ++from;
    // qUncompress wants the size the data inflate to ahead of them.
    QByteArray packed(4, '\0');
    qToBigEndian(static_cast<quint32>(w * h * 3), packed.data());
    const QByteArray rgb = qUncompress(packed + pdf.mid(from, close - from));
    if (rgb.size() != static_cast<qsizetype>(w) * h * 3)
        return {};
    return QImage(reinterpret_cast<const uchar*>(rgb.constData()), w, h, w * 3, QImage::Format_RGB888).copy();
}

} // namespace

// At 300 % every line of the scene (the cube frame with its ticks, the
// species crosses) is three times as wide as at 100 %, like the filled
// symbols: each colour's ink grows nine times over, in the PNG and in the
// scene the SVG and the PDF embed (the PDF's without loss); lines left one
// pixel wide would grow three times.
TEST_F(Pictures3D, LinesWidenWithTheResolutionLikeEverythingElse) {
    TOrdination3DOptions& o = tavrel::app::Session::current().ordination3DOptions();
    o.GraphTitle = o.AxisTitles = o.TickLabels = false;
    o.CubeFrame = true;
    o.SymbolRow = 1; // filled cubes: they grow with the picture anyway
    o.SymbolCol = 4; // crosses of lines
    o.SymbolColSize = 14;
    o.ColorSymbolsCol = 2;
    {
        std::ofstream f(dir.file("cols.gph"), std::ios::binary);
        f << "Species\r\n       3 points\r\n";
        const float v[3][3] = {{-1, 1, 1}, {1, -1, 0.5f}, {0.25f, 0.75f, -1.25f}};
        char line[96];
        for (int i = 0; i < 3; ++i) {
            std::snprintf(line, sizeof line, "S%-11d%12.5f%12.5f%12.5f\r\n", i + 1,
                          static_cast<double>(v[i][0]), static_cast<double>(v[i][1]),
                          static_cast<double>(v[i][2]));
            f << line;
        }
    }
    w.close();
    TOrdination3DForm both(tavrel::app::Session::current().graph(),
                           tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    both.Model().RowGraphFileName = writePictureRows(dir.file("rows.gph"));
    both.Model().ColumnGraphFileName = dir.file("cols.gph").string();
    both.resize(640, 520);
    both.show();
    for (int i = 0; i < 5 && !both.Model().Activated; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(both.Model().Activated);
    if (!both.Renderer().Ready())
        GTEST_SKIP() << "no OpenGL: " << both.Renderer().Error().toStdString();
    both.action(QStringLiteral("ScatterPlot"))->trigger();
    ASSERT_TRUE(both.Model().GraphShown);
    (void)both.PaintBox()->grab();
    ASSERT_GE(both.Renderer().WidestLine(), 3.0f);

    const GraphState& state = tavrel::app::Session::current().graph();
    const std::vector<QRgb> colours = {
        rgbOf(GetOrdination3DColorCode(state, o, -1, false)),                 // filled symbols
        rgbOf(Ordination3DResolve(state.colorTables, o, o.ColorFrame)),       // frame and ticks
        rgbOf(Ordination3DResolve(state.colorTables, o, o.ColorSymbolsCol))}; // species crosses
    ASSERT_EQ(std::set<QRgb>(colours.begin(), colours.end()).size(), 3u);
    auto save = [&](int percent, const char* file) {
        tavrel::app::Session::current().outputSettings().GraphResolution = percent;
        const std::string path = dir.file(file).string();
        fake.fileAnswers.push_back(QString::fromStdString(path));
        both.action(QStringLiteral("SaveGraphAs"))->trigger();
        EXPECT_TRUE(std::filesystem::exists(path)) << fake.lastMessage().toStdString();
        return path;
    };
    const std::vector<int> at100 = inkOf(QImage(QString::fromStdString(save(100, "lines100.png"))), colours);
    const std::vector<int> at300 = inkOf(QImage(QString::fromStdString(save(300, "lines300.png"))), colours);
    const QImage embedded = svgImage(save(300, "lines300.svg"));
    ASSERT_FALSE(embedded.isNull());
    EXPECT_EQ(embedded.width(), 3 * both.PaintBox()->width());
    const std::vector<int> inSvg = inkOf(embedded, colours);
    const QImage page = pdfImage(save(300, "lines300.pdf"));
    ASSERT_EQ(page.size(), embedded.size());
    const std::vector<int> inPdf = inkOf(page, colours);
    const char* const names[] = {"symbols", "frame", "crosses"};
    for (std::size_t k = 0; k < colours.size(); ++k) {
        SCOPED_TRACE(names[k]);
        ASSERT_GT(at100[k], 100);
        EXPECT_NEAR(static_cast<double>(at300[k]) / at100[k], 9.0, 1.8) << at100[k] << " -> " << at300[k];
        EXPECT_NEAR(static_cast<double>(inSvg[k]) / at100[k], 9.0, 1.8) << at100[k] << " -> " << inSvg[k];
        EXPECT_NEAR(static_cast<double>(inPdf[k]) / at100[k], 9.0, 1.8) << at100[k] << " -> " << inPdf[k];
    }
    both.close();
}

TEST_F(Pictures3D, APageAtOneHundredPercentWithMarginsOfFiftyIsCentred) {
    if (!scatter())
        GTEST_SKIP() << "no OpenGL: " << w.Renderer().Error().toStdString();
    tavrel::app::Session::current().outputSettings().PrintPagePercent = 100;
    tavrel::app::Session::current().outputSettings().PrintLeftMarginPercent = 50;
    tavrel::app::Session::current().outputSettings().PrintTopMarginPercent = 50;
    const QRgb green = qRgb(0, 255, 0);
    for (const QSize page : {QSize(2000, 2400), QSize(2400, 1000)}) {
        SCOPED_TRACE(page.width());
        QImage sheet(page, QImage::Format_RGB32);
        sheet.fill(green);
        QPainter p(&sheet);
        w.Output().DrawPage(p, QRectF(QPointF(0, 0), page), false);
        p.end();
        int left = page.width(), right = -1, top = page.height(), bottom = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (sheet.pixel(x, y) != green) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        // The graph fills the page one way and is centred both ways.
        EXPECT_TRUE(right - left + 1 >= page.width() - 1 || bottom - top + 1 >= page.height() - 1);
        EXPECT_NEAR(left, page.width() - 1 - right, 1);
        EXPECT_NEAR(top, page.height() - 1 - bottom, 1);
        // The scene is on the page.
        const QRgb symbol =
            rgbOf(GetOrdination3DColorCode(tavrel::app::Session::current().graph(),
                                           tavrel::app::Session::current().ordination3DOptions(), -1, false));
        bool found = false;
        for (int y = top; y <= bottom && !found; y += 2)
            for (int x = left; x <= right && !found; x += 2)
                found = sheet.pixel(x, y) == symbol;
        EXPECT_TRUE(found);
    }
}

TEST_F(Pictures3D, ContinuousRotationWithManyPointsReplaysOneDisplayList) {
    // 20,000 points on a spiral, the upright axis on: turning within one
    // quadrant only replays the compiled list.
    {
        std::ofstream f(dir.file("many.gph"), std::ios::binary);
        f << "Many\r\n   20000 points\r\n";
        char line[96];
        for (int i = 0; i < 20000; ++i) {
            const double t = i * 0.01;
            std::snprintf(line, sizeof line, "P%-11d%12.5f%12.5f%12.5f\r\n", i + 1,
                          std::cos(t) * (1 + t / 200), std::sin(t) * (1 + t / 200), t / 100);
            f << line;
        }
    }
    w.close();
    TOrdination3DForm many(tavrel::app::Session::current().graph(),
                           tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    many.Model().RowGraphFileName = dir.file("many.gph").string();
    many.resize(640, 520);
    many.show();
    for (int i = 0; i < 5 && !many.Model().Activated; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(many.Model().Activated);
    if (!many.Renderer().Ready())
        GTEST_SKIP() << "no OpenGL: " << many.Renderer().Error().toStdString();
    tavrel::app::Session::current().ordination3DOptions().ZAxis = true;
    many.action(QStringLiteral("ScatterPlot"))->trigger();
    ASSERT_TRUE(many.Model().GraphShown);
    (void)many.PaintBox()->grab();
    const int compiled = many.Renderer().Compiles();
    many.Model().YContinuousDown = true;
    many.Model().HorizontalStep = 1;
    QElapsedTimer clock;
    clock.start();
    const int frames = 40; // 45 -> 85 degrees: one quadrant
    for (int i = 0; i < frames; ++i) {
        many.TimerTimer();
        (void)many.PaintBox()->grab();
    }
    const double perFrame = static_cast<double>(clock.elapsed()) / frames;
    many.Model().YContinuousDown = false;
    EXPECT_EQ(many.Model().Camera.HorizontalAngle, 85);
    EXPECT_EQ(many.Renderer().Compiles(), compiled);
    std::printf("20,000 points: %.1f ms a frame\n", perFrame);
    // Into the next quadrant: the upright axis moves, so the list is made
    // once again.
    for (int i = 0; i < 6; ++i)
        many.YCounterClick(1);
    EXPECT_EQ(many.Renderer().Compiles(), compiled + 1);
    many.close();
}
