// The real gauge module loaded into a host that already runs Qt (as the
// program does): its window, the Cancel button, the stress chart and the
// saved chart pictures.

#include "tavrel/GaugeApi.h"

#include "TempDir.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include "BuildPaths.h"

namespace {

class GaugeModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string path = std::string(TAVREL_PROGRAM_DIR) + "/progressgauge7.so";
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        update = reinterpret_cast<GaugeUpdateFn>(dlsym(handle_, "UPDATE"));
        gauge = reinterpret_cast<GaugeGaugeFn>(dlsym(handle_, "GAUGE"));
        focusTherm = reinterpret_cast<GaugeFocusThermFn>(dlsym(handle_, "FOCUSTHERM"));
        hideNms = reinterpret_cast<GaugeHideNmsFn>(dlsym(handle_, "HIDENMS"));
        initNms = reinterpret_cast<GaugeInitNmsFn>(dlsym(handle_, "INITNMS"));
        updateNms = reinterpret_cast<GaugeUpdateNmsFn>(dlsym(handle_, "UPDATENMS"));
        saveNms = reinterpret_cast<GaugeSaveNmsFn>(dlsym(handle_, "SAVENMS"));
        ASSERT_TRUE(update && gauge && focusTherm && hideNms && initNms && updateNms && saveNms);
    }

    void TearDown() override { unload(); }

    void unload() {
        if (handle_)
            dlclose(handle_);
        handle_ = nullptr;
    }

    static QWidget* progressWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ProgressDialog"))
                return w;
        return nullptr;
    }

    void addRun(std::int32_t randomized, std::int32_t dims, int iterations, float firstStress) {
        for (std::int32_t it = 1; it <= iterations; ++it) {
            std::int32_t permille = 0, cancel = 0;
            float stress = firstStress / it;
            updateNms(&permille, &cancel, &randomized, &stress, &it, &dims);
        }
    }

    void* handle_ = nullptr;
    GaugeUpdateFn update = nullptr;
    GaugeGaugeFn gauge = nullptr;
    GaugeFocusThermFn focusTherm = nullptr;
    GaugeHideNmsFn hideNms = nullptr;
    GaugeInitNmsFn initNms = nullptr;
    GaugeUpdateNmsFn updateNms = nullptr;
    GaugeSaveNmsFn saveNms = nullptr;
};

TEST_F(GaugeModuleTest, WindowExistsOnLoadAndShowsTextAndProgress) {
    QWidget* window = progressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Progress"));
    EXPECT_FALSE(window->isVisible());

    // A library's buffer: the message, a NUL, then blank padding up to 70.
    char buffer[tavrel::gauge::StatusTextCapacity];
    std::memset(buffer, ' ', sizeof buffer);
    const char message[] = "Calculating distances for na\xEFve rows";
    std::memcpy(buffer, message, sizeof message);
    std::int32_t cancel = 0;
    update(buffer, &cancel);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(),
              QString::fromUtf8("Calculating distances for na\u00EFve rows"));

    // Seventy bytes with no NUL at all are shown without reading beyond.
    char full[tavrel::gauge::StatusTextCapacity];
    std::memset(full, 'x', sizeof full);
    update(full, &cancel);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(),
              QString(70, QLatin1Char('x')));

    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    for (const auto& [given, shown] : {std::pair{0, 0}, {375, 375}, {1000, 1000}, {1400, 1000}, {-3, 0}}) {
        std::int32_t permille = given;
        gauge(&permille, &cancel);
        EXPECT_EQ(bar->value(), shown) << given;
    }
    EXPECT_EQ(cancel, 0);

    // Null arguments are ignored rather than followed.
    update(nullptr, nullptr);
    gauge(nullptr, nullptr);
    updateNms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    initNms(nullptr, nullptr, nullptr);
}

TEST_F(GaugeModuleTest, CancelClickMakesTheNextCallsReportCancel) {
    std::int32_t cancel = 0, permille = 100;
    update("Working", &cancel);
    QWidget* window = progressWindow();
    ASSERT_NE(window, nullptr);
    auto* button = window->findChild<QPushButton*>(QStringLiteral("CancelButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Cancel"));
    gauge(&permille, &cancel);
    EXPECT_EQ(cancel, 0);

    button->click();
    gauge(&permille, &cancel);
    EXPECT_EQ(cancel, 1);

    // Every cancel-carrying entry reports it from then on.
    std::int32_t viaUpdate = 0, viaNms = 0, run = 0, it = 1, dims = 2;
    float stress = 12.5f;
    update("Still working", &viaUpdate);
    updateNms(&permille, &viaNms, &run, &stress, &it, &dims);
    EXPECT_EQ(viaUpdate, 1);
    EXPECT_EQ(viaNms, 1);
}

// A command that runs several libraries gives each its share of the bar,
// by name, as the program does: each library's own thousandths are shown as
// the matching point of the share, never below a value already shown.
TEST_F(GaugeModuleTest, ValuesFillTheShareTheProgramSetsAndNeverGoBack) {
    std::int32_t cancel = 0;
    update("Converting", &cancel);
    QWidget* window = progressWindow();
    ASSERT_NE(window, nullptr);
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    const auto share = [window](int from, int to) {
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "setShare", Q_ARG(int, from), Q_ARG(int, to)));
    };
    struct Case {
        int from, to, given, shown;
    };
    const Case cases[] = {
        {0, 100, 0, 0},
        {0, 100, 500, 50},
        {0, 100, 1000, 100},
        {100, 400, 0, 100},
        {100, 400, 333, 200},
        {100, 400, 1400, 400},
        // A library that starts its bar again does not take the bar back.
        {400, 1000, 600, 760},
        {400, 1000, 100, 760},
        {400, 1000, 1000, 1000},
    };
    for (const Case& c : cases) {
        share(c.from, c.to);
        std::int32_t permille = c.given;
        gauge(&permille, &cancel);
        EXPECT_EQ(bar->value(), c.shown) << c.from << ".." << c.to << ": " << c.given;
    }
    // Without a share the values are shown as they come again.
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "clearShare"));
    std::int32_t permille = 300;
    gauge(&permille, &cancel);
    EXPECT_EQ(bar->value(), 300);

    // The stress chart's progress goes through the share too.
    share(500, 1000);
    std::int32_t run = 0, it = 1, dims = 2;
    float stress = 10.0f;
    permille = 200;
    updateNms(&permille, &cancel, &run, &stress, &it, &dims);
    EXPECT_EQ(bar->value(), 600);
    EXPECT_EQ(cancel, 0);
}

TEST_F(GaugeModuleTest, ClosingTheWindowAsksToCancelAndKeepsItOpen) {
    std::int32_t cancel = 0;
    update("Working", &cancel);
    QWidget* window = progressWindow();
    ASSERT_NE(window, nullptr);
    // The close box only asks: No leaves the run going, Yes stops it as the
    // Cancel button does; the window stays open either way.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Yes" : "No");
        window->close();
        EXPECT_TRUE(window->isVisible());
        auto* question = window->findChild<QMessageBox*>(QStringLiteral("StopQuestion"));
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(question->isVisible());
        EXPECT_EQ(question->text(), QStringLiteral("Stop this run?"));
        update("Working", &cancel);
        EXPECT_EQ(cancel, 0);
        question->button(stop ? QMessageBox::Yes : QMessageBox::No)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window->isVisible());
        update("Working", &cancel);
        EXPECT_EQ(cancel, stop ? 1 : 0);
    }
}

TEST_F(GaugeModuleTest, ChartShownByInitNmsAndHiddenByHideNms) {
    QWidget* window = progressWindow();
    ASSERT_NE(window, nullptr);
    QWidget* chart = window->findChild<QWidget*>(QStringLiteral("NmsChart"));
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isHidden());
    std::int32_t maxIt = 50, real = 3, randomized = 0;
    initNms(&maxIt, &real, &randomized);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(chart->isHidden());
    addRun(0, 2, 10, 30);
    hideNms();
    EXPECT_TRUE(chart->isHidden());
    focusTherm();
    EXPECT_TRUE(window->isVisible());
}

// A library on a thread of its own while the host's thread handles events,
// as the program runs them: what it reports shows at the host thread's next
// turn, the chart entries and the pictures are made there while the library
// waits, and the Cancel the user clicks reaches the library's next call.
TEST_F(GaugeModuleTest, ALibraryOnItsOwnThreadIsShownAndSeesCancel) {
    QWidget* window = progressWindow();
    ASSERT_NE(window, nullptr);
    testsupport::TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::atomic<bool> reported{false};
    std::atomic<int> callsAfterReport{0}, cancelSeen{0};
    std::thread library([&] {
        std::int32_t cancel = 0, maxIt = 40, real = 1, randomized = 0, permille = 250;
        initNms(&maxIt, &real, &randomized);
        update("Ranking distances...", &cancel);
        addRun(0, 2, 5, 30);
        gauge(&permille, &cancel);
        reported = true;
        // A gauge that never passes the Cancel on ends the test, not hangs it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (cancel == 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            gauge(&permille, &cancel);
            ++callsAfterReport;
        }
        cancelSeen = cancel;
        saveNms();
    });
    QEventLoop loop;
    QTimer watch;
    bool seen = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        auto* status = window->findChild<QLabel*>(QStringLiteral("StatusLabel"));
        if (reported && callsAfterReport > 0 && bar->value() == 250 &&
            bar->text() == QStringLiteral("25.0%") &&
            status->text() == QStringLiteral("Ranking distances...") && !seen) {
            seen = true;
            window->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
        }
    });
    std::thread ender([&] {
        library.join();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    watch.start(5);
    loop.exec();
    ender.join();
    std::filesystem::current_path(previous);
    EXPECT_TRUE(seen);
    EXPECT_EQ(cancelSeen.load(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("NmsChart"))->isHidden());
    EXPECT_FALSE(QImage(QString::fromStdString(dir.file("NMSChart.bmp").string()), "BMP").isNull());
}

TEST_F(GaugeModuleTest, SaveNmsWritesBothPicturesIntoTheCurrentFolder) {
    testsupport::TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::int32_t maxIt = 40, real = 2, randomized = 1;
    initNms(&maxIt, &real, &randomized);
    addRun(0, 3, 30, 35);
    addRun(0, 3, 25, 28);
    addRun(1, 3, 40, 50);
    saveNms();
    std::filesystem::current_path(previous);

    QImage normal(QString::fromStdString(dir.file("NMSChart.bmp").string()), "BMP");
    QImage doubled(QString::fromStdString(dir.file("NMSChart2.bmp").string()), "BMP");
    ASSERT_FALSE(normal.isNull());
    ASSERT_FALSE(doubled.isNull());
    EXPECT_EQ(doubled.width(), 2 * normal.width());
    EXPECT_EQ(doubled.height(), 2 * normal.height());
    // Each records the resolution it was drawn at: the double one twice
    // the screen's pixels per inch.
    const double screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96;
    EXPECT_NEAR(normal.dotsPerMeterX() * 0.0254, std::round(screen), 0.05);
    EXPECT_NEAR(doubled.dotsPerMeterX() * 0.0254, 2 * std::round(screen), 0.05);
    EXPECT_NEAR(doubled.dotsPerMeterY() * 0.0254, 2 * std::round(screen), 0.05);
    EXPECT_EQ(normal.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(doubled.pixelColor(doubled.width() - 1, doubled.height() - 1), QColor(Qt::white));
    // Something was drawn: not every pixel is the background.
    int drawn = 0;
    for (int y = 0; y < normal.height(); y += 2)
        for (int x = 0; x < normal.width(); x += 2)
            drawn += normal.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(drawn, 100);
}

TEST_F(GaugeModuleTest, UnloadingRemovesTheWindow) {
    std::int32_t cancel = 0;
    update("Working", &cancel);
    ASSERT_NE(progressWindow(), nullptr);
    unload();
    EXPECT_EQ(dlopen("progressgauge7.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(progressWindow(), nullptr);
}

} // namespace
