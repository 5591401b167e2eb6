// Ordinations and classifications of several phases (the real data and its
// randomizations, the axes one after the other, the levels of divisions)
// started from the main menu with the real progress window: the window
// shows one bar for the whole run that only moves forward, moves already
// in an early phase and ends near the top.
#include "LongRunFixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

struct PhasedRun {
    const char* name;
    const char* module;
    const char* menuItem;
    int rows, columns;
    std::function<void(app::OptionValues&)> options;
    // The status text of a phase before the last, while which the bar
    // must already move.
    const char* earlyPhase;
    // Another library the command runs first (none: nullptr; its runs
    // before the analysis are on the same bar), and whether the command
    // takes the plots' environment as the second matrix and the species'
    // traits as the traits matrix.
    const char* helper = nullptr;
    bool environmentAndTraits = false;
};

std::ostream& operator<<(std::ostream& os, const PhasedRun& run) {
    return os << run.name;
}

class OrdinationProgressTest : public LongRunFixture, public ::testing::WithParamInterface<PhasedRun> {};

const PhasedRun Runs[] = {
    {"PcaAndItsRandomizations", "princaxes7.so", "PCA", 1500, 250,
     [](app::OptionValues& o) {
         o.PcaOptions.PCARandomizationTest = 1;
         o.PcaOptions.PcaRandomizationRuns = "29";
     },
     "Performing eigenanalysis..."},
    {"PcoaAndItsRandomizations", "princoords7.so", "PCoA", 700, 20,
     [](app::OptionValues& o) {
         o.PCoAOptions.PCoARandomizationTest = 1;
         o.PCoAOptions.PCoARandomizationRuns = "29";
     },
     "Performing eigenanalysis..."},
    {"DcaAndItsRandomizations", "detrendord7.so", "DCA", 1500, 100,
     [](app::OptionValues& o) {
         o.DcaOptions.DcaRaRandomizationTest = 1;
         o.DcaOptions.DcaRandomizationRuns = "19";
     },
     "Detrended correspondence analysis..."},
    {"BrayCurtisAxesByMinimumDeviation", "endpointord7.so", "BrayCurtis", 700, 20,
     [](app::OptionValues& o) {
         o.BcordOptions.BcordEndPoint = 2; // minimum deviation: every pair of rows for each axis
         o.BcordOptions.Axes = "3";
     },
     "Calculating axis 1"},
    {"TwinspanLevelsOfDivisions", "divisplit7.so", "TWINSPAN", 1500, 60, [](app::OptionValues&) {},
     "Classifying samples..."},
    {"FourthCornerTablesAndTheirRandomizations", "traitenvlink.so", "FourthCorner", 300, 40,
     [](app::OptionValues&) {}, "Performing randomization test...", "dataconvert7.so", true},
};

} // namespace

// Every value the bar takes is recorded with the status shown beside it.
TEST_P(OrdinationProgressTest, OneBarForTheWholeRunOnlyMovesForward) {
    const PhasedRun& run = GetParam();
    if (run.helper)
        installModules({run.module, run.helper});
    else
        installModules({run.module});
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(QString::fromStdString(writeSurvey(run.rows, run.columns).string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    settle();
    ASSERT_NE(app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    if (run.environmentAndTraits) {
        fakeUi.fileAnswers.push_back(QString::fromStdString(
            writeTable("Environment.qel", run.rows, 4, "Plot", "P", "Variable", "V", 777).string()));
        f.action(QStringLiteral("OpenSecond"))->trigger();
        settle();
        fakeUi.fileAnswers.push_back(QString::fromStdString(
            writeTable("Traits.qel", run.columns, 3, "Species", "S", "Trait", "T", 4242).string()));
        f.action(QStringLiteral("OpenTraits"))->trigger();
        settle();
        ASSERT_NE(app::Session::current().slotTable().record(app::TraitsSlot).window, nullptr)
            << fakeUi.lastMessage().toStdString();
    }
    run.options(app::Session::current().options());

    std::vector<Sample> shown;
    QElapsedTimer clock;
    QMetaObject::Connection watching;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* window = progressWindow();
        if (watching || !window)
            return;
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        ASSERT_NE(bar, nullptr);
        watching = QObject::connect(bar, &QProgressBar::valueChanged, [&](int) {
            if (const std::optional<Sample> now = sample(clock.elapsed()))
                shown.push_back(*now);
        });
    });
    clock.start();
    watch.start();
    f.action(QString::fromLatin1(run.menuItem))->trigger();
    watch.stop();
    QObject::disconnect(watching);
    settle();

    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    ASSERT_GE(shown.size(), 2u);
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i].permille, shown[i - 1].permille)
            << "the bar went back at " << shown[i].at << " ms (" << shown[i].status.toStdString() << ")";
    EXPECT_GE(shown.back().permille, 850) << shown.back().status.toStdString();
    bool movedEarly = false;
    for (const Sample& s : shown)
        movedEarly |=
            s.status.startsWith(QLatin1String(run.earlyPhase)) && s.permille > 0 && s.permille < 700;
    EXPECT_TRUE(movedEarly) << "no movement while \"" << run.earlyPhase << "\" was shown";
    stop();
}

INSTANTIATE_TEST_SUITE_P(PhasedRuns, OrdinationProgressTest, ::testing::ValuesIn(Runs),
                         [](const ::testing::TestParamInfo<PhasedRun>& info) { return info.param.name; });
