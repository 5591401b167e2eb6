// Commands that run several libraries one after the other (the conversions
// to comma-separated work files, the distance writer, then the analysis)
// started from the main menu with the real progress window and the real
// libraries: one window for the whole command, one bar that only moves
// forward and reaches the top only in the last library, an elapsed time
// that runs on from the first library; and a Cancel in the first library
// stops the whole command.
#include "LongRunFixture.h"
#include "ProgressWindowWatch.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

struct ChainedCommand {
    const char* name;
    const char* menuItem;
    std::vector<const char*> modules;
    // The species' traits are opened as the traits matrix.
    bool traits;
    // The start of a status text of each library, in the order they run.
    std::vector<const char*> steps;
    // A line of the analysis's report.
    const char* reportLine;
};

std::ostream& operator<<(std::ostream& os, const ChainedCommand& c) {
    return os << c.name;
}

const ChainedCommand Commands[] = {
    {"FourthCorner",
     "FourthCorner",
     {"traitenvlink.so", "dataconvert7.so"},
     true,
     {"Writing WORK3.CSV", "Writing WORK.CSV", "Writing WORK2.CSV", "Performing randomization test..."},
     "FOURTH-CORNER ANALYSIS"},
    {"FuzzySetOrdination",
     "FuzzySet",
     {"setgradient.so", "distwriter7.so", "dataconvert7.so"},
     false,
     {"Calculating distances", "Writing WORK.CSV", "Writing WORK2.CSV",
      "Fuzzy set ordination of each variable"},
     "ONE-VARIABLE FUZZY SET ORDINATION"},
};

// Seconds of the elapsed time the window shows ("Elapsed time: 1:05");
// -1 when it shows none.
int elapsedSeconds(const QString& time) {
    static const QRegularExpression clock(QStringLiteral("^Elapsed time: (?:(\\d+):)?(\\d+):(\\d\\d)"));
    const QRegularExpressionMatch m = clock.match(time);
    if (!m.hasMatch())
        return -1;
    return (m.captured(1).toInt() * 60 + m.captured(2).toInt()) * 60 + m.captured(3).toInt();
}

class ChainedRunProgressTest : public LongRunFixture, public ::testing::WithParamInterface<ChainedCommand> {
  protected:
    // The survey in the main slot, the plots' environment in the second
    // and, when the command takes it, the species' traits.
    TMainForm& openTables(const ChainedCommand& command, int rows, int columns) {
        installModules({});
        for (const char* module : command.modules)
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, root.path() / "prog" / module);
        TMainForm& f = start();
        fakeUi.fileAnswers.push_back(QString::fromStdString(writeSurvey(rows, columns).string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        settle();
        fakeUi.fileAnswers.push_back(QString::fromStdString(
            writeTable("Environment.qel", rows, 4, "Plot", "P", "Variable", "V", 777).string()));
        f.action(QStringLiteral("OpenSecond"))->trigger();
        settle();
        if (command.traits) {
            fakeUi.fileAnswers.push_back(QString::fromStdString(
                writeTable("Traits.qel", columns, 3, "Species", "S", "Trait", "T", 4242).string()));
            f.action(QStringLiteral("OpenTraits"))->trigger();
            settle();
        }
        for (int slot : {app::MainSlot, app::SecondSlot})
            EXPECT_NE(app::Session::current().slotTable().record(slot).window, nullptr);
        if (command.traits) {
            EXPECT_NE(app::Session::current().slotTable().record(app::TraitsSlot).window, nullptr);
        }
        // The fuzzy set ordination with its randomization test, so that it
        // runs for a while.
        app::Session::current().setGradientSettings().RandomizationTest = 1;
        return f;
    }

    // The text of a work file; empty when there is none.
    static std::string report(const fs::path& file) {
        return fs::exists(file) ? testsupport::readFileBytes(file) : std::string();
    }
};

// Every value the bar takes is recorded with the status and time shown
// beside it. A slow second library (a pause of more than a second while it
// runs) makes a restarted clock show.
TEST_P(ChainedRunProgressTest, OneWindowAndOneForwardBarForAllItsLibraries) {
    const ChainedCommand& command = GetParam();
    TMainForm& f = openTables(command, 300, 40);

    std::vector<Sample> shown;
    QElapsedTimer clock;
    bool paused = false, valueAfterAHide = false;
    ProgressWindowWatch watch([&](QWidget* window) {
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        ASSERT_NE(bar, nullptr);
        QObject::connect(bar, &QProgressBar::valueChanged, window, [&](int) {
            const std::optional<Sample> now = sample(clock.elapsed());
            if (!now)
                return;
            shown.push_back(*now);
            valueAfterAHide |= watch.hides > 0;
            if (!paused && now->status.startsWith(QLatin1String(command.steps[1]))) {
                paused = true;
                QThread::msleep(1200);
            }
        });
    });
    clock.start();
    f.action(QString::fromLatin1(command.menuItem))->trigger();
    const int showsDuringCommand = watch.shows;
    settle();

    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << report(work() / "TAVREL.ERR");
    EXPECT_NE(report(work() / "RESULT.TXT").find(command.reportLine), std::string::npos);
    EXPECT_EQ(progressWindow(), nullptr) << "the window stays after the command";

    // One window, shown once and never hidden while values came.
    EXPECT_EQ(watch.windows, 1);
    EXPECT_EQ(showsDuringCommand, 1);
    EXPECT_FALSE(valueAfterAHide) << "the window was hidden between the libraries";
    ASSERT_GE(shown.size(), 2u);

    // Each library is seen, in its turn.
    std::vector<std::size_t> firstOf;
    for (const char* step : command.steps) {
        std::size_t i = 0;
        while (i < shown.size() && !shown[i].status.startsWith(QLatin1String(step)))
            ++i;
        ASSERT_LT(i, shown.size()) << "no value while \"" << step << "\" was shown";
        if (!firstOf.empty()) {
            EXPECT_GT(i, firstOf.back()) << step;
        }
        firstOf.push_back(i);
    }

    bool timeLeftShown = false;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        const Sample &before = shown[i - 1], &now = shown[i];
        ASSERT_GE(now.permille, before.permille)
            << "the bar went back at " << now.at << " ms (" << now.status.toStdString() << ")";
        ASSERT_GE(elapsedSeconds(now.time), elapsedSeconds(before.time))
            << "the elapsed time restarted at " << now.at << " ms (" << now.status.toStdString() << ", "
            << now.time.toStdString() << ")";
        // Once judged, the time left is not judged afresh by a new library.
        timeLeftShown |= before.time.contains(QLatin1String("Time left"));
        if (timeLeftShown) {
            EXPECT_TRUE(now.time.contains(QLatin1String("Time left")))
                << now.at << " ms: " << now.time.toStdString() << " (" << now.status.toStdString() << ")";
        }
    }
    // The earlier libraries fill only part of the bar; the last one takes
    // it to the top.
    EXPECT_LT(shown[firstOf.back() - 1].permille, 500) << shown[firstOf.back() - 1].status.toStdString();
    EXPECT_GE(shown.back().permille, 850) << shown.back().status.toStdString();
    EXPECT_GE(elapsedSeconds(shown.back().time), 1) << shown.back().time.toStdString();
    stop();
}

// The user cancels while the first library runs: it stops, and so does the
// command; no later library runs and no report of the analysis is left.
TEST_P(ChainedRunProgressTest, CancelInTheFirstLibraryStopsTheCommand) {
    const ChainedCommand& command = GetParam();
    TMainForm& f = openTables(command, 300, 40);

    bool cancelled = false;
    QStringList statuses;
    ProgressWindowWatch watch([&](QWidget* window) {
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        ASSERT_NE(bar, nullptr);
        QObject::connect(bar, &QProgressBar::valueChanged, window, [&, window](int) {
            const std::optional<Sample> now = sample(0);
            if (!now)
                return;
            statuses << now->status;
            if (!cancelled && now->permille > 0 && now->status.startsWith(QLatin1String(command.steps[0]))) {
                cancelled = true;
                window->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
            }
        });
    });
    f.action(QString::fromLatin1(command.menuItem))->trigger();
    settle();

    ASSERT_TRUE(cancelled) << statuses.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(report(work() / "TAVREL.ERR").find("Program interrupted by user."), std::string::npos)
        << report(work() / "TAVREL.ERR");
    for (const QString& status : statuses)
        for (std::size_t later = 1; later < command.steps.size(); ++later)
            EXPECT_FALSE(status.startsWith(QLatin1String(command.steps[later])))
                << "a later library ran: " << status.toStdString();
    EXPECT_FALSE(fs::exists(work() / "WORK.CSV")) << "the main matrix was converted after the cancel";
    EXPECT_EQ(report(work() / "RESULT.TXT").find(command.reportLine), std::string::npos);
    EXPECT_EQ(progressWindow(), nullptr);
    stop();
}

INSTANTIATE_TEST_SUITE_P(ChainedRuns, ChainedRunProgressTest, ::testing::ValuesIn(Commands),
                         [](const ::testing::TestParamInfo<ChainedCommand>& info) {
                             return info.param.name;
                         });

} // namespace
