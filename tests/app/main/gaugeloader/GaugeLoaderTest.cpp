// Loading the progress gauge from the program folder, the program's calls
// of its entries, and the progress sink that long operations are handed.

#include "main/runner/GaugeLoader.h"
#include "main/runner/GaugeProgressSink.h"
#include "main/window/TMainForm.h"

#include "FakeGauge.h"
#include "FakeUi.h"
#include "TempDir.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include "BuildPaths.h"

namespace {

// The folder that holds the test gauge, as if it were the program folder.
QString fakeGaugeFolder() {
    return QString::fromStdString(std::filesystem::path(TAVREL_FAKE_GAUGE).parent_path().string());
}

QString withoutEntryFolder(const std::string& entry) {
    return QString::fromStdString(
        std::filesystem::path(testsupport::FakeGauge::withoutEntryPath(entry)).parent_path().string());
}

bool gaugeInProcess() {
    void* h = dlopen("progressgauge7.so", RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

TEST(GaugeLoader, MissingModuleIsReportedAndClearsBusyFlag) {
    testsupport::TempDir empty;
    testsupport::FakeUi fakeUi;
    platform::ScopedUi scoped(fakeUi);
    tavrel::app::Session session;
    TMainForm form(session);
    form.gauge().setProgramFolder(QString::fromStdString(empty.path().string()));
    form.Busy() = true;
    form.gauge().GaugeAbortState = 1;

    EXPECT_FALSE(form.LoadGauge());
    EXPECT_FALSE(form.Busy());
    EXPECT_FALSE(form.gauge().isLoaded());
    EXPECT_EQ(form.gauge().GaugeAbortState, 0);
    ASSERT_EQ(fakeUi.messages.size(), 1);
    EXPECT_EQ(fakeUi.messages[0].kind, platform::MsgKind::Error);
    const QString expectedPath =
        QDir(QString::fromStdString(empty.path().string())).filePath("progressgauge7.so");
    EXPECT_TRUE(fakeUi.lastMessage().contains(expectedPath)) << fakeUi.lastMessage().toStdString();
    // The loader's own reason follows the path.
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("No such file")))
        << fakeUi.lastMessage().toStdString();

    // The entries are harmless while nothing is loaded.
    form.gauge().update(QStringLiteral("nothing"));
    EXPECT_TRUE(form.gauge().gauge(500));
    form.gauge().focusTherm();
    form.gauge().hideNms();
}

TEST(GaugeLoader, ModuleLackingAnEntryIsRefusedByName) {
    testsupport::FakeUi fakeUi;
    platform::ScopedUi scoped(fakeUi);
    for (const char* entry : {"UPDATE", "GAUGE", "FOCUSTHERM", "HIDENMS"}) {
        GaugeLoader loader(withoutEntryFolder(entry));
        bool busy = true;
        EXPECT_FALSE(loader.LoadGauge(&busy)) << entry;
        EXPECT_FALSE(busy) << entry;
        EXPECT_FALSE(loader.isLoaded()) << entry;
        EXPECT_TRUE(fakeUi.lastMessage().contains(QString::fromLatin1(entry))) << entry;
        EXPECT_FALSE(gaugeInProcess()) << entry;
    }
    // The library-only entries are not the program's concern.
    GaugeLoader loader(withoutEntryFolder("SAVENMS"));
    EXPECT_TRUE(loader.LoadGauge());
}

TEST(GaugeLoader, LoadedGaugeIsFoundByNameAndReceivesTheCalls) {
    testsupport::FakeUi fakeUi;
    platform::ScopedUi scoped(fakeUi);
    GaugeLoader loader(fakeGaugeFolder());
    ASSERT_FALSE(gaugeInProcess());
    ASSERT_TRUE(loader.LoadGauge());
    EXPECT_TRUE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(gaugeInProcess()); // a library can now bind it

    testsupport::FakeGauge records;
    ASSERT_TRUE(records.loaded()) << records.error();
    // A status text longer than the gauge shows is cut to 69 bytes; text
    // reaches it as Windows-1252.
    loader.update(QString(80, QLatin1Char('a')));
    loader.update(QString::fromUtf8("Caf\u00E9 \u20AC"));
    EXPECT_TRUE(loader.gauge(250));
    EXPECT_TRUE(loader.gauge(2000));
    loader.focusTherm();
    loader.hideNms();

    const auto texts = records.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string(69, 'a'));
    EXPECT_EQ(texts[1], "Caf\xE9 \x80");
    EXPECT_EQ(records.permilles(), (std::vector<int>{250, 1000}));
    EXPECT_EQ(records.callLog(),
              (std::vector<FakeGaugeEntry>{FAKEGAUGE_UPDATE, FAKEGAUGE_UPDATE, FAKEGAUGE_GAUGE,
                                           FAKEGAUGE_GAUGE, FAKEGAUGE_FOCUSTHERM, FAKEGAUGE_HIDENMS}));

    // A cancel sets the abort state; loading again resets it.
    records.reset(1);
    EXPECT_FALSE(loader.gauge(300));
    EXPECT_EQ(loader.GaugeAbortState, 1);
    EXPECT_TRUE(loader.LoadGauge());
    EXPECT_EQ(loader.GaugeAbortState, 0);
    EXPECT_TRUE(loader.isLoaded());

    loader.UnloadGauge();
    EXPECT_FALSE(loader.isLoaded());
}

TEST(GaugeLoader, UnloadFreesTheModule) {
    {
        GaugeLoader loader(fakeGaugeFolder());
        ASSERT_TRUE(loader.LoadGauge());
        loader.UnloadGauge();
        EXPECT_FALSE(gaugeInProcess());
        ASSERT_TRUE(loader.LoadGauge());
    }
    // The destructor unloads too.
    EXPECT_FALSE(gaugeInProcess());
}

TEST(GaugeProgressSink, StartStepFinishDriveTheGauge) {
    GaugeLoader loader(fakeGaugeFolder());
    testsupport::FakeGauge records(3);
    {
        GaugeProgressSink sink(loader);
        ASSERT_TRUE(sink.start("Saving data.qel"));
        EXPECT_TRUE(loader.isLoaded());
        EXPECT_TRUE(sink.step(100));
        EXPECT_FALSE(sink.step(200)); // third call: the user cancels
        sink.finish();
        EXPECT_FALSE(loader.isLoaded());
    }
    EXPECT_EQ(records.texts(), (std::vector<std::string>{"Saving data.qel"}));
    EXPECT_EQ(records.permilles(), (std::vector<int>{100, 200}));
}

TEST(GaugeProgressSink, TextsAsFileTextOrUtf8FileNames) {
    GaugeLoader loader(fakeGaugeFolder());
    testsupport::FakeGauge records;
    GaugeProgressSink sink(loader);
    ASSERT_TRUE(sink.start("Saving caf\xE9.qel"));     // Windows-1252
    ASSERT_TRUE(sink.start("Saving caf\xC3\xA9.qel")); // UTF-8 name
    sink.finish();
    EXPECT_EQ(records.texts(), (std::vector<std::string>{"Saving caf\xE9.qel", "Saving caf\xE9.qel"}));
}

TEST(GaugeProgressSink, KeepsAGaugeItDidNotLoad) {
    // While a batch plays the gauge stays loaded across operations.
    GaugeLoader loader(fakeGaugeFolder());
    ASSERT_TRUE(loader.LoadGauge());
    {
        GaugeProgressSink sink(loader);
        ASSERT_TRUE(sink.start("Step"));
        sink.finish();
    }
    EXPECT_TRUE(loader.isLoaded());
}

TEST(GaugeProgressSink, FailsToStartWithoutAGauge) {
    testsupport::TempDir empty;
    testsupport::FakeUi fakeUi;
    platform::ScopedUi scoped(fakeUi);
    GaugeLoader loader(QString::fromStdString(empty.path().string()));
    GaugeProgressSink sink(loader);
    EXPECT_FALSE(sink.start("Saving"));
    EXPECT_EQ(fakeUi.messages.size(), 1);
    sink.finish();
}

QWidget* realProgressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ProgressDialog"))
            return w;
    return nullptr;
}

int barValue() {
    QWidget* window = realProgressWindow();
    auto* bar = window ? window->findChild<QProgressBar*>(QStringLiteral("ProgressBar")) : nullptr;
    return bar ? bar->value() : -1;
}

// One library of a command as the runner calls it: the gauge loaded, the
// library's share begun, its values, then the unload that follows a call.
void runLibrary(GaugeLoader& loader, std::initializer_list<int> values) {
    ASSERT_TRUE(loader.LoadGauge());
    loader.chainStepStarts();
    loader.update(QStringLiteral("Working"));
    for (int v : values)
        loader.gauge(v);
}

// With the real module: the libraries of one command keep the one window,
// each filling its share of the bar, until the last has run.
TEST(GaugeChain, OneWindowOverTheLibrariesOfACommand) {
    GaugeLoader loader(QString::fromUtf8(TAVREL_PROGRAM_DIR));
    GaugeChain chain(&loader, {1, 3});
    runLibrary(loader, {0, 1000});
    const QPointer<QWidget> window = realProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(barValue(), 250);
    loader.UnloadGauge();
    EXPECT_TRUE(loader.isLoaded());
    EXPECT_TRUE(window && window->isVisible());

    runLibrary(loader, {0});
    EXPECT_EQ(realProgressWindow(), window.data());
    EXPECT_EQ(barValue(), 250) << "the bar went back";
    loader.gauge(500);
    EXPECT_EQ(barValue(), 625);
    // The last library's unload frees the gauge: its window goes.
    loader.UnloadGauge();
    EXPECT_FALSE(loader.isLoaded());
    EXPECT_TRUE(window.isNull());
}

// A command that stops before its last library (a failure, a cancel) frees
// the gauge when it ends; a gauge loaded before the command stays, and
// shows values as they come again.
TEST(GaugeChain, EndsWithTheCommandWhateverWayItStops) {
    GaugeLoader loader(QString::fromUtf8(TAVREL_PROGRAM_DIR));
    {
        GaugeChain chain(&loader, {1, 1, 1});
        runLibrary(loader, {1000});
        loader.UnloadGauge();
        EXPECT_TRUE(loader.isLoaded());
    }
    EXPECT_FALSE(loader.isLoaded());
    EXPECT_EQ(realProgressWindow(), nullptr);

    ASSERT_TRUE(loader.LoadGauge());
    {
        GaugeChain chain(&loader, {1, 1});
        // A chain opened inside another leaves the outer one in force.
        GaugeChain inner(&loader, {1, 9});
        runLibrary(loader, {1000});
        EXPECT_EQ(barValue(), 500);
    }
    EXPECT_TRUE(loader.isLoaded());
    loader.gauge(300);
    EXPECT_EQ(barValue(), 300);
    loader.UnloadGauge();
    EXPECT_FALSE(loader.isLoaded());
}

// The libraries still to come, once known (an add-in's results), share
// what is left of the bar; none left frees the gauge at once.
TEST(GaugeChain, LibrariesKnownLateShareTheRestOfTheBar) {
    GaugeLoader loader(QString::fromUtf8(TAVREL_PROGRAM_DIR));
    {
        GaugeChain chain(&loader, {1, 2, 1});
        runLibrary(loader, {1000});
        loader.UnloadGauge();
        runLibrary(loader, {1000});
        EXPECT_EQ(barValue(), 750);
        loader.UnloadGauge();
        loader.replanChain({1, 1});
        runLibrary(loader, {1000});
        EXPECT_EQ(barValue(), 875);
        loader.UnloadGauge();
        EXPECT_TRUE(loader.isLoaded());
        runLibrary(loader, {500});
        EXPECT_EQ(barValue(), 938);
        loader.UnloadGauge();
        EXPECT_FALSE(loader.isLoaded());
    }
    {
        GaugeChain chain(&loader, {1, 2, 1});
        runLibrary(loader, {1000});
        loader.UnloadGauge();
        loader.replanChain({});
        EXPECT_FALSE(loader.isLoaded());
    }
    // Outside a chain nothing is held or shared.
    loader.replanChain({1});
    loader.chainStepStarts();
    ASSERT_TRUE(loader.LoadGauge());
    loader.gauge(400);
    EXPECT_EQ(barValue(), 400);
    loader.UnloadGauge();
    EXPECT_FALSE(loader.isLoaded());
}

// With the real module: the window stays on top only while a download
// loads the gauge.
TEST(GaugeLoader, ProgressWindowOnTopOnlyForADownload) {
    GaugeLoader loader(QString::fromUtf8(TAVREL_PROGRAM_DIR));
    auto progressWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ProgressDialog"))
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    loader.UpdateDownloadActive = true;
    ASSERT_TRUE(loader.LoadGauge());
    ASSERT_NE(progressWindow(), nullptr);
    EXPECT_TRUE(progressWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    loader.UpdateDownloadActive = false;
    ASSERT_TRUE(loader.LoadGauge());
    EXPECT_FALSE(progressWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    loader.update(QStringLiteral("Downloading"));
    EXPECT_TRUE(progressWindow()->isVisible());
    loader.UnloadGauge();
    EXPECT_EQ(progressWindow(), nullptr);
}

} // namespace
