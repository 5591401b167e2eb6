// Long runs started from the main menu with the real progress window and
// the real libraries, on tables large enough to watch: every value the bar
// takes and every time left the window shows is recorded with when it was
// shown. The bar keeps moving through every part of the run, and once a
// tenth of the run is over the time left it shows is not far off what is
// really left. Both are timed by a clock that counts the work the run
// does (the window is given it too), so what other programs on the machine
// take from the run's cores does not change the verdict, while a part whose
// share of the bar is wrong still makes the time left miss. The fuzzy set
// ordination leaves no distance file behind, however it ends.
#include "LongRunFixture.h"
#include "ProgressWindowWatch.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

struct PacedRun {
    const char* name;
    const char* menuItem;
    std::vector<const char*> modules;
    int rows, columns;
    std::function<void(app::Session&)> options;
    // The plots' environment is opened as the second matrix.
    bool environment = false;
};

std::ostream& operator<<(std::ostream& os, const PacedRun& run) {
    return os << run.name;
}

// The time left the window shows ("Time left: about 1:05"), in ms; -1
// when it shows none.
qint64 timeLeftMs(const QString& time) {
    static const QRegularExpression clock(QStringLiteral("Time left: about (?:(\\d+):)?(\\d+):(\\d\\d)"));
    const QRegularExpressionMatch m = clock.match(time);
    if (!m.hasMatch())
        return -1;
    return 1000LL *
           ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 + m.captured(3).toLongLong());
}

const PacedRun PacedRuns[] = {
    // The distances are written to a file, converted, read back and swept
    // by the variables' ordinations and their randomizations (few enough
    // for one thread: the parts' paces then do not hang on how busy the
    // machine's other cores are).
    {"FuzzySetOrdination",
     "FuzzySet",
     {"setgradient.so", "distwriter7.so", "dataconvert7.so"},
     4200,
     40,
     [](app::Session& s) {
         s.setGradientSettings().RandomizationTest = 1;
         s.setGradientSettings().Runs = "11";
     },
     true},
    // The distances, then the reduction of the centred matrix (n^3) and
    // the axes' vectors, with no randomization.
    {"PcoaOfManyRows",
     "PCoA",
     {"princoords7.so"},
     6000,
     20,
     [](app::Session& s) { s.options().PCoAOptions.PCoARandomizationTest = 0; }},
    // The real data's analysis, then the randomized passes side by side
    // (their distances and first eigenvalues), done in batches.
    {"PcoaRandomizations",
     "PCoA",
     {"princoords7.so"},
     2000,
     20,
     [](app::Session& s) {
         app::TPCoAOptions& o = s.options().PCoAOptions;
         o.PCoARandomizationTest = 1;
         o.PCoARandomizationRuns = "699";
         o.PCoAWriteRandomization = 0;
     }},
    // One real run of a few iterations: the ranking of some fifteen
    // million distances is a good part of it.
    {"NmsRanksItsDistances",
     "NMS",
     {"rankscaling7.so"},
     5400,
     20,
     [](app::Session& s) {
         app::TNmsOptions& o = s.options().NmsOptions;
         o.NMSAutopilot = 0;
         o.NmsRandomizationTest = 0;
         o.Coordinates = 0;
         o.Axes = "2";
         o.MaxIterations = "40";
         o.NMSStable = "0";
         o.NMSRealRuns = "1";
         o.NMSStepDown = 0;
         o.NMSRandomOption = 1;
         o.NMSRandomSeeds = "4321";
     }},
    // The autopilot's medium choice: fifty real runs, then fifty randomized
    // runs that each compute and rank their own distances, from four axes
    // down to one, each ending when its configuration is stable or at 200
    // iterations, so that no run's length is known ahead.
    {"NmsAutopilotMedium",
     "NMS",
     {"rankscaling7.so"},
     400,
     30,
     [](app::Session& s) {
         app::TNmsOptions& o = s.options().NmsOptions;
         o.NMSAutopilot = 1;
         o.NMSSpeed = 1;
         o.NMSRandomOption = 1;
         o.NMSRandomSeeds = "4321";
     }},
};

class RunPaceProgressTest : public LongRunFixture {
  protected:
    // The survey in the main slot and, when the run takes it, the plots'
    // environment (four measured variables) in the second.
    TMainForm& openTables(const PacedRun& run) {
        installModules({});
        for (const char* module : run.modules)
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, root.path() / "prog" / module);
        TMainForm& f = start();
        fakeUi.fileAnswers.push_back(QString::fromStdString(writeSurvey(run.rows, run.columns).string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        settle();
        EXPECT_NE(app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
        if (run.environment) {
            fakeUi.fileAnswers.push_back(QString::fromStdString(
                writeTable("Environment.qel", run.rows, 4, "Plot", "P", "Variable", "V", 777).string()));
            f.action(QStringLiteral("OpenSecond"))->trigger();
            settle();
            EXPECT_NE(app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
        }
        run.options(app::Session::current());
        return f;
    }

    // The files of the work folder, by name.
    std::vector<std::string> workFiles() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(work()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string listed(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& n : names)
            text += " " + n;
        return text;
    }
};

class RunPaceTest : public RunPaceProgressTest, public ::testing::WithParamInterface<PacedRun> {};

} // namespace

// What the window shows is sampled at every move of the bar and every
// 10 ms the window answers; the run's end is when the command returns.
// Times are the work clock's, the window's and the test's alike.
TEST_P(RunPaceTest, TheBarMovesThroughEveryPartAndTheTimeLeftHoldsOnceATenthIsOver) {
    const PacedRun& run = GetParam();
    TMainForm& f = openTables(run);

    std::vector<Sample> shown;
    WorkClock clock;
    const auto record = [&] {
        const std::optional<Sample> now = sample(clock.now());
        if (now && (shown.empty() || shown.back().permille != now->permille ||
                    shown.back().time != now->time || shown.back().status != now->status))
            shown.push_back(*now);
    };
    ProgressWindowWatch watch([&](QWidget* window) {
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(timeWindowBy(window, clock));
        QObject::connect(bar, &QProgressBar::valueChanged, window, [&](int) { record(); });
    });
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, record);
    ticks.start();
    f.action(QString::fromLatin1(run.menuItem))->trigger();
    const qint64 end = clock.now();
    ticks.stop();
    settle();

    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    ASSERT_GE(shown.size(), 2u);
    // The run starts with the first library's first text (the program
    // writes the work files before).
    std::size_t first = 0;
    while (first + 1 < shown.size() && shown[first].status.isEmpty())
        ++first;
    shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(first));
    const qint64 begin = shown.front().at, length = end - begin;
    std::ostringstream seen;
    for (const Sample& s : shown)
        seen << "\n  " << s.at - begin << " ms: " << s.permille << " " << s.status.toStdString() << " | "
             << s.time.toStdString();
    // Long enough to watch: the time left is judged after two seconds (the
    // tables are sized for about five seconds on an idle eight-core machine,
    // whose threaded parts vary by half from run to run; the work clock
    // keeps about that pace on a busy one).
    ASSERT_GE(length, 2500) << seen.str();

    // The longest time the bar stood still (its last value stands to the
    // end of the run).
    qint64 longest = 0, longestAt = 0;
    for (std::size_t i = 0; i < shown.size();) {
        std::size_t j = i;
        while (j < shown.size() && shown[j].permille == shown[i].permille)
            ++j;
        const qint64 until = j < shown.size() ? shown[j].at : end;
        if (until - shown[i].at > longest) {
            longest = until - shown[i].at;
            longestAt = shown[i].at - begin;
        }
        i = j;
    }
    EXPECT_LT(longest, length / 4) << "the bar stood " << longest << " ms from " << longestAt << " ms of "
                                   << length << seen.str();

    // Each time left shown once a tenth of the run is over, against what
    // was left: within a factor of two and a half either way, and a second
    // and a half for the whole seconds shown and the sampling. A part whose
    // share of the bar is a tenth (or ten times) of its cost makes the bar
    // race (or crawl) so that the time left misses by far more; what the
    // work clock cannot take out of a busy machine (the memory and caches
    // the threads share with other programs, how many of them get a core at
    // once) stays within. The one furthest off is reported.
    bool judged = false;
    qint64 worstMiss = 0;
    std::string worst;
    for (const Sample& s : shown) {
        const qint64 left = timeLeftMs(s.time);
        if (left < 0 || s.at - begin < length / 10)
            continue;
        judged = true;
        const qint64 truth = end - s.at;
        const qint64 miss = std::max(truth * 2 / 5 - 1500 - left, left - (truth * 5 / 2 + 1500));
        if (miss > worstMiss) {
            worstMiss = miss;
            worst = "at " + std::to_string(s.at - begin) + " ms of " + std::to_string(length) +
                    " the window said " + s.time.toStdString() + " (" + s.status.toStdString() + ") with " +
                    std::to_string(truth) + " ms left";
        }
    }
    EXPECT_EQ(worstMiss, 0) << worst << seen.str();
    EXPECT_TRUE(judged) << seen.str();
    stop();
}

INSTANTIATE_TEST_SUITE_P(LongRuns, RunPaceTest, ::testing::ValuesIn(PacedRuns),
                         [](const ::testing::TestParamInfo<PacedRun>& info) {
                             return std::string(info.param.name);
                         });

// The distance matrix the ordination reads is written for that run alone:
// the work folder is listed after a run that succeeds, one that fails (a
// variable the same in every plot) and one cancelled while the distances
// are written and while they are read.
TEST_F(RunPaceProgressTest, FuzzySetOrdinationLeavesNoDistanceFileHoweverItEnds) {
    PacedRun small = PacedRuns[0];
    small.rows = 300;
    small.columns = 20;
    const auto distanceFiles = [this] {
        std::vector<std::string> left;
        for (const std::string& name : workFiles())
            if (QString::fromStdString(name).startsWith(QLatin1String("DIS."), Qt::CaseInsensitive))
                left.push_back(name);
        return left;
    };
    const auto report = [this](const char* file) {
        return fs::exists(work() / file) ? testsupport::readFileBytes(work() / file) : std::string();
    };
    TMainForm& f = openTables(small);

    f.action(QStringLiteral("FuzzySet"))->trigger();
    settle();
    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << report("TAVREL.ERR");
    EXPECT_NE(report("RESULT.TXT").find("ONE-VARIABLE FUZZY SET ORDINATION"), std::string::npos);
    EXPECT_TRUE(distanceFiles().empty()) << "after a run that succeeded:" << listed(workFiles());

    for (const char* during : {"Writing DIS.csv", "Fuzzy set ordination of each variable"}) {
        bool cancelled = false, fileSeen = false;
        ProgressWindowWatch watch([&](QWidget* window) {
            auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
            QObject::connect(bar, &QProgressBar::valueChanged, window, [&, window](int) {
                const std::optional<Sample> now = sample(0);
                if (cancelled || !now || !now->status.startsWith(QLatin1String(during)))
                    return;
                fileSeen = !distanceFiles().empty();
                cancelled = true;
                window->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
            });
        });
        f.action(QStringLiteral("FuzzySet"))->trigger();
        settle();
        ASSERT_TRUE(cancelled) << during;
        EXPECT_TRUE(fileSeen) << "no distance file while \"" << during << "\"";
        EXPECT_NE(report("TAVREL.ERR").find("Program interrupted by user."), std::string::npos) << during;
        EXPECT_TRUE(distanceFiles().empty())
            << "after a cancel while \"" << during << "\":" << listed(workFiles());
    }

    // The same plots with a variable the ordination cannot take.
    fs::path constant = userFiles() / "Constant.qel";
    {
        tavrel::app::QelMemoryMatrix m(small.rows, 4);
        m.rowEntity = "Plot";
        m.columnEntity = "Variable";
        for (int c = 0; c < 4; ++c)
            m.columnNames[c] = "V" + std::to_string(c + 1);
        for (int r = 0; r < small.rows; ++r) {
            m.rowNames[r] = "P" + std::to_string(r + 1);
            for (int c = 0; c < 4; ++c)
                m.at(r, c).setNumber(c == 0 ? 5.0 : static_cast<double>((r * (c + 3)) % 17));
        }
        QuietProgress progress;
        ASSERT_TRUE(tavrel::app::QelMatrixWriter::write(constant, m, progress).ok());
    }
    fakeUi.fileAnswers.push_back(QString::fromStdString(constant.string()));
    f.action(QStringLiteral("OpenSecond"))->trigger();
    settle();
    f.action(QStringLiteral("FuzzySet"))->trigger();
    settle();
    EXPECT_NE(report("RESULT.TXT").find("Variable V1 has the same value in every"), std::string::npos)
        << report("RESULT.TXT");
    EXPECT_TRUE(fs::exists(work() / "TAVREL.ERR")) << listed(workFiles());
    EXPECT_TRUE(distanceFiles().empty()) << "after a run that failed:" << listed(workFiles());
    stop();
}
