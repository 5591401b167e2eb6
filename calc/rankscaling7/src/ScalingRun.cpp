// Control of a scaling analysis. The data matrix, the ranked
// dissimilarities and the per-run starting configuration are kept in
// memory between runs; MONTENMS.TMP, DISSIM.TMP and STCFGNMS.TMP are still
// written for anyone who looks at the work folder, and the two scratch
// files are removed at the common exit.
#include "rankscaling7/ScalingRun.h"

#include "rankscaling7/DegenerateSolution.h"
#include "rankscaling7/RecommendDims.h"
#include "rankscaling7/ScalingKernel.h"
#include "rankscaling7/SideBySideRuns.h"
#include "rankscaling7/TextPlots.h"
#include "rankscaling7/ValueLines.h"

#include "calc/Clock.h"
#include "calc/ColumnScores.h"
#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/GaugePart.h"
#include "calc/GaugeShares.h"
#include "calc/WorkerPool.h"
#include "tavrel/WorkCosts.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/FieldReader.h"
#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"
#include "calc/MonotoneRegression.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/PearsonR.h"
#include "calc/Random.h"
#include "calc/RandomizedTies.h"
#include "calc/RedrawLimit.h"
#include "calc/Rotation.h"
#include "calc/RowsApart.h"
#include "calc/RunSteps.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <filesystem>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace rankscaling {

namespace {

namespace fmt = calc::fmt;

constexpr const char* MonteFile = "MONTENMS.TMP";
constexpr const char* DissimFile = "DISSIM.TMP";
constexpr const char* StartConfigFile = "STCFGNMS.TMP";
constexpr const char* LogListFile = "LOGLIST.TXT";
constexpr const char* MigrateFile = "MIGRATE.TXT";
constexpr const char* StressFile = "TEMP.STR";
constexpr const char* GraphRowFile = "GRAPHROW.GPH";
constexpr const char* ErrorFile = "TAVREL.ERR";

constexpr int MaxDims = 6;
constexpr int TableDims = 7;
constexpr int MaxIterationsLimit = 500;
constexpr int MaxReshuffles = 100; // redraws of one randomized run's shuffle
constexpr float RecommendThreshold = 5.0f;
// Building the pairs' identifiers in packed order and gathering them in the
// ranked order (new pages, scattered reads) after the sort, in the sort's
// passes (RankSort::work): measured with the sort on 15 million pairs.
constexpr double DecodePasses = 1.5;
// The vectors of one four-byte entry per pair a run keeps: the
// dissimilarities, the distances, the disparities and the pairs' rows.
constexpr double PairStorageVectors = 4.0;

using calc::RunEnded;

const char* const DistanceKeywords[12] = {" FROM FILE", "  SORENSEN", "REL.SOREN.", "   JACCARD",
                                          " EUCLIDEAN", " REL.EUCL.", "   CORREL.", "CHI-SQUARE",
                                          "SQR.EUCLID", "MORISITA-H", "     GOWER", "GOWER,IG.0"};
const char* const StartKeywords[2] = {"    RANDOM", " FROM FILE"};
const char* const TieKeywords[2] = {"NO PENALTY", "  PENALIZE"};
const char* const SeedKeywords[2] = {"  USE TIME", "USER-SUPPL"};
const char* const YesNoKeywords[2] = {"        NO", "       YES"};
const char* const SpeedKeywords[3] = {"     QUICK", "    MEDIUM", "  THOROUGH"};
const char* const RotationKeywords[3] = {" UNROTATED", "   VARIMAX", "PRINC.AXES"};

// A keyword of a fixed table; a value off the table prints blanks.
std::string keyword(const char* const* table, int size, int index) {
    return index >= 0 && index < size ? std::string(table[index]) : std::string(10, ' ');
}
std::string yesNo(bool v) {
    return YesNoKeywords[v ? 1 : 0];
}
std::string dashes(int n) {
    return std::string(static_cast<std::size_t>(n), '-');
}
std::string trimmed(const std::string& s) {
    return std::string(fmt::trimRight(s));
}

// Rows of x (n x m, column by column) whose every cell is zero.
std::int32_t emptyRows(const float* x, std::int32_t n, std::int32_t m) {
    std::vector<char> filled(static_cast<std::size_t>(n), 0);
    for (std::int32_t j = 0; j < m; ++j) {
        const float* column = x + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        for (std::int32_t i = 0; i < n; ++i)
            filled[static_cast<std::size_t>(i)] |= static_cast<char>(column[i] != 0.0f);
    }
    return static_cast<std::int32_t>(std::count(filled.begin(), filled.end(), 0));
}

struct Options {
    std::string title;
    std::int32_t measure = 2;
    bool fromFile = false;
    std::int32_t maxDims = 3; // K
    std::int32_t maxIterations = 500;
    std::int32_t reduction = 1; // r
    float stepLength = 0.2f;
    bool writeDistances = false, writeStart = false, listStress = false, writeConfig = false;
    bool plotDistance = false;
    std::int32_t rotation = 0;
    std::int32_t seedOption = 1;
    std::int32_t seed = 0;
    std::string startFile;
    std::int32_t realRuns = 100; // R
    std::int32_t randomRuns = 0; // N
    float stable = 0.000001f;
    std::int32_t lastN = 10;
    bool stepDown = true, logList = true, plotStress = false, autopilot = false, distanceMatrix = false;
    bool columnScores = false;
    std::int32_t speed = 2;
    std::int32_t tieMode = 0;
};

class ScalingRun : calc::RunSteps, private IterationObserver, private SideBySideRuns::Waiting {
  public:
    explicit ScalingRun(std::int32_t workers) : requestedWorkers_(workers) {}
    void run();

  private:
    // ---- steps --------------------------------------------------------------
    void start();
    void readOptions();
    void adjustOptions();
    void readMatrix();
    void allocateStorage();
    std::vector<double> setUpParts() const;
    // The bar's share of the dimension runs made so far (`done`) up to
    // `upTo`, in dimension runs of the whole analysis.
    void barShare(double done, double upTo);
    // The share of the distances and their ranking, once the size of the
    // data is known; their parts' expected work, and its sum.
    void planPreparations();
    std::vector<double> preparationParts() const;
    double preparationWork() const;
    void pass(bool finalPass);
    bool makeRun(std::int32_t t, bool finalPass); // false: test abandoned
    bool obtainDissimilarities(std::int32_t t, bool randomized);
    void rankDissimilarities(std::int32_t t, bool finalPass);
    void writeRankedDissimilarities();
    void startingConfiguration(std::int32_t t, bool finalPass);
    void readStartFile();
    DimensionSettings settingsFor(std::int32_t t) const;
    std::int32_t workersWithinBudget() const;
    // `moveBar`: the sort's passes move the bar (of the open share); else
    // they only keep the window answering.
    void rankInto(float* delta, std::int32_t* ids, bool moveBar = false);
    std::int32_t rankingThreads() const { return std::max(requestedWorkers_, 1); }
    float* delta() { return deltaStore_->data(); }
    void ownDissimilarities();
    void planRealRuns();
    void prepareAhead(std::int32_t t);
    void abandonTest();
    bool emptierThanReal(const float* x) const;
    void planRun(std::int32_t t, const std::shared_ptr<const calc::LargeVector<float>>& delta,
                 const std::shared_ptr<const calc::LargeVector<std::int32_t>>& ids, bool competes);
    std::int32_t replay(SideBySideRuns::Outcome& outcome, std::int32_t k, DimensionResult& res);
    std::unique_ptr<SideBySideRuns::Outcome> keptFinalRun(std::int32_t k);
    void afterDimensionRun(std::int32_t t, std::int32_t k, bool finalPass, const DimensionResult& res);
    bool saveBest(std::int32_t t, std::int32_t k, float stress100);
    bool degenerateRun(std::int32_t t, std::int32_t lastDims);
    bool realDegenerate() const;
    void writeRealDegenerateNote();
    void endOfMainPass();
    bool setUpFinalPass();
    void columnScores();
    void finish();

    // ---- report sections ------------------------------------------------------
    void writeHeader();
    void writeDistanceMatrix();
    void writeCoordinates(const float* x, std::int32_t k, bool starting);
    void writeTieStatistics(const DimensionResult& res);
    void writeFinalSections(std::int32_t k, const DimensionResult& res);
    void rotationAndGraph(std::int32_t t, std::int32_t k);
    void writeRunLog();
    void writeTables();

    // ---- observer -------------------------------------------------------------
    std::int32_t beforeIteration(std::int32_t iteration) override;
    std::int32_t afterStress(std::int32_t iteration, float stress) override;

    // ---- helpers --------------------------------------------------------------
    void restoreData() { std::copy(savedData_.begin(), savedData_.end(), data_.begin()); }
    float& stressTable(std::int32_t k, std::int32_t t) {
        return st_[static_cast<std::size_t>(t - 1) * TableDims + static_cast<std::size_t>(k - 1)];
    }
    std::string configName(std::int32_t k) const {
        std::string name = "CONFIGX.GPH ";
        name[6] = static_cast<char>('0' + k);
        return name;
    }
    std::int32_t waiting(std::int32_t iterationsDone) override;
    void nmsGaugeStep(std::int32_t first, std::int32_t last, std::int32_t current, float stress100,
                      std::int32_t iteration, std::int32_t k);

    // ---- files ------------------------------------------------------------------
    calc::TextFile stressFile_, logList_, migrate_;
    std::FILE* workFile_ = nullptr;

    // ---- options and bookkeeping -------------------------------------------------
    Options o_;
    bool categoricalAllowed_ = false;
    std::int32_t total_ = 0;      // T
    std::int32_t gaugeTotal_ = 0; // A + B
    double startSeconds_ = 0.0;
    std::int32_t seedVar_ = 0, s1_ = 0, s2_ = 0, s3_ = 0;

    // ---- data --------------------------------------------------------------------
    std::int32_t n_ = 0, m_ = 0, pairs_ = 0;
    std::string rowEntity_, colEntity_, types_;
    std::vector<float> data_, savedData_;
    std::vector<std::string> rowNames_, colNames_;
    std::vector<double> colStats_;
    std::int32_t statsRequest_ = 0;
    // The ranked dissimilarities, shared with the runs planned ahead: a
    // new vector is made before they are written while plans still hold the
    // old one (ownDissimilarities).
    std::shared_ptr<calc::LargeVector<float>> deltaStore_;
    // Their identifiers in the order of the ranking, shared with the runs
    // planned ahead and never reordered: every dimension run starts from
    // this order.
    std::shared_ptr<const calc::LargeVector<std::int32_t>> ranking_;
    // Run 1's ranking (values and identifiers), kept for the final run when
    // no randomized run rewrites the dissimilarities in between: the final
    // run ranks the same dissimilarities from the same packed order again.
    std::shared_ptr<calc::LargeVector<float>> firstRanked_;
    std::shared_ptr<const calc::LargeVector<std::int32_t>> firstIds_;
    bool reuseFirstRanking();
    DimensionWork work_;
    std::vector<float> config_, runStart_, dimStart_;

    // ---- runs computed ahead ------------------------------------------------------
    std::int32_t requestedWorkers_ = 1;
    // Threads making runs, this one included: as many as the memory budget
    // allows.
    std::int32_t workers_ = 1;
    // The best real-data run of the main pass, which the final run repeats.
    std::unique_ptr<BestRunKeeper> best_;
    std::unique_ptr<SideBySideRuns> ahead_;
    std::vector<float> drawnStarts_; // raw random starts of real runs 2..R, drawn in run order
    // A randomized run whose data, dissimilarities and start were prepared
    // ahead, silently, in run order.
    struct PreparedRun {
        std::int32_t run = 0;
        std::vector<float> data; // shuffled data, n x m
        // Ranked dissimilarities and identifiers, shared with its plans.
        std::shared_ptr<const calc::LargeVector<float>> delta;
        std::shared_ptr<const calc::LargeVector<std::int32_t>> ids;
        std::vector<float> start;  // random start as drawn, n x K
        std::int32_t failures = 0; // undefined dissimilarities met (reshuffles)
        std::int32_t emptied = 0;  // shuffles that emptied a row (reshuffles)
    };
    std::deque<PreparedRun> prepared_;
    std::unique_ptr<PreparedRun> preparedNow_; // the randomized run being made
    std::int32_t preparedUpTo_ = 0;            // last run prepared
    bool preparationStopped_ = false;

    // ---- state of a pass and the analysis ----------------------------------------
    std::int32_t currentRun_ = 0;
    bool randomized_ = false;
    bool finalPass_ = false;
    std::int32_t dimRunCounter_ = 0;
    std::int32_t gaugeShown_ = -1, chartShown_ = -1;
    // The whole analysis on one bar: every dimension run has an equal
    // share, and a final pass one more.
    std::optional<calc::GaugePart> wholeBar_, barShare_;
    double barUnits_ = 1.0;
    // The distances and their ranking that start run 1 and each randomized
    // run, in dimension runs, and how many of them were made so far.
    double prepUnits_ = 0.0;
    // The storage and the data's copy, before the first run (bar units).
    double setUpUnits_ = 0.0;
    // Run 1's ranked dissimilarities written for the runs after it (bar
    // units), and whether they were.
    double writeUnits_ = 0.0;
    bool rankedWritten_ = false;
    std::int32_t prepsDone_ = 0;
    std::int32_t currentDims_ = 0;
    // Reshuffles of the randomized runs, limited for each run.
    calc::RedrawLimit reshuffles_{MaxReshuffles};
    // Randomized runs of the main pass that ended in degenerate solutions
    // (by run, 1-based), and whether the current run's latest dimension run
    // ended fused into clumps.
    std::vector<char> degenerate_;
    bool lowestFused_ = false;
    // Per dimensionality, the clumps the best real-data run's configuration
    // is fused into (0: it is not), judged as the run is saved.
    std::array<std::int32_t, TableDims> bestClumps_{};
    // Of them, shuffles that left more rows empty than the real data have.
    std::int32_t emptiedRedrawn_ = 0;
    std::int32_t realEmptyRows_ = 0;
    bool testAbandoned_ = false;
    bool tieStatsWritten_ = false;
    bool graphWritten_ = false;
    bool rotationTried_ = false;
    std::int32_t graphAxes_ = 0;
    std::array<float, TableDims> lowest_{}, pValue_{};
    std::array<std::int32_t, TableDims> bestRun_{};
    std::array<float, TableDims> initialSum_{}, randomSum_{};
    std::array<std::int32_t, TableDims> initialCount_{}, randomCount_{};
    std::vector<float> st_;
};

// ---------------------------------------------------------------------------

void ScalingRun::run() {
    try {
        start();
        pass(false);
        endOfMainPass();
        if (setUpFinalPass())
            pass(true);
        finish();
    } catch (const RunEnded&) {
    } catch (const std::bad_alloc&) {
        calc::ERRREPORT(9, 0, 0);
    }
    // Runs still computed ahead are of no use once the analysis has ended.
    ahead_.reset();
    out_.close();
    stressFile_.close();
    logList_.close();
    migrate_.close();
    if (workFile_ != nullptr) {
        std::fclose(workFile_);
        workFile_ = nullptr;
    }
    std::error_code ec;
    std::filesystem::remove(MonteFile, ec);
    std::filesystem::remove(DissimFile, ec);
    calc::COMMONEXIT();
}

void ScalingRun::start() {
    calc::setOptionsItemCount(331);
    if (calc::BINDGAUGE() != 0)
        ended();
    calc::BEGINRUN(calc::ErrTableVersion::Without326And327);
    wholeBar_.emplace(0.0, 1.0);
    barShare(0.0, 0.0);
    calc::OptValues& ov = calc::OPTVALS();
    ov.setI(Item::NmsDistance, 2);
    ov.setI(Item::Coordinates, 1);
    ov.setI(Item::Axes60, 3);
    ov.setI(Item::MaxIterations, 500);
    ov.setI(Item::Reduction, 1);
    ov.setR(Item::StepLength, 0.2f);
    for (const Item item : {Item::WriteDistance, Item::WriteCoordinates, Item::ListStress, Item::PlotDistance,
                            Item::Rotation, Item::NmsRandomizationTest, Item::NmsRandomizationRuns,
                            Item::NMSGraphCol, Item::NmsTieHandling, Item::NMSMainMatrix})
        ov.setI(item, 0);
    ov.setI(Item::WriteConfiguration, 1);
    ov.setI(Item::NMSRandomOption, 1);
    ov.setI(Item::NMSRandomSeeds, 0);
    ov.setText(Item::NMSRandomFile, "GRAPHROW.GPH");
    ov.setI(Item::NMSRealRuns, 100);
    ov.setR(Item::NMSStable, 0.000001f);
    ov.setI(Item::NMSLastN, 10);
    ov.setI(Item::NMSStepDown, 1);
    ov.setI(Item::NMSLogList, 1);
    ov.setI(Item::NMSStress, 2);
    ov.setI(Item::NMSSpeed, 2);
    ov.setI(Item::NMSAutopilot, 1);

    if (calc::OPENRESULT(out_) != 0)
        ended();
    if (!stressFile_.open(StressFile, calc::TextFile::Mode::Write))
        fail(-6, 0);
    workFile_ = std::fopen("WORK.QEL", "rb");
    if (workFile_ == nullptr)
        fail(1, 1);
    blank(2);
    line(std::string(21, '*') + " Nonmetric Multidimensional Scaling " + std::string(21, '*'));

    readOptions();
    adjustOptions();

    if (!logList_.open(LogListFile, calc::TextFile::Mode::Write))
        fail(-6, 0);
    // Opened as the run always has; nothing is written to it, so an existing
    // file keeps its content.
    if (!migrate_.open(MigrateFile, calc::TextFile::Mode::Append))
        fail(-6, 0);

    update("Reading main matrix...");
    readMatrix();
    planPreparations();

    {
        // The storage and the copy of the data on the bar before the
        // first run's part.
        barShare_.reset();
        barShare_.emplace(0.0, setUpUnits_ / barUnits_);
        calc::GaugeShares setUp(setUpParts());
        setUp.enter(0);
        allocateStorage();
        setUp.enter(1);
        calc::TextFile monte;
        bool ok = monte.open(MonteFile, calc::TextFile::Mode::Write);
        std::vector<float> row(static_cast<std::size_t>(m_));
        for (std::int32_t i = 0; i < n_ && ok; ++i) {
            if (calc::gaugePulseCancelled(static_cast<std::int32_t>(1000LL * i / n_)))
                ended();
            for (std::int32_t j = 0; j < m_; ++j)
                row[static_cast<std::size_t>(j)] =
                    data_[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n_];
            ok = writeValueLines(monte, row.data(), m_);
        }
        if (!monte.close() || !ok)
            fail(-6, 0);
    }

    if (o_.seedOption == 1) {
        const calc::LocalDateTime now = calc::localNow();
        o_.seed = 100 * now.second + now.hundredths;
    }
    startSeconds_ = calc::systemSeconds();
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out_, 1, mo, dd, hh, mi, ss);
    calc::MATNAMES(out_, 0);
    calc::MATNAMES(out_, 1);
}

void ScalingRun::readOptions() {
    std::int32_t status = 0, fileCode = 0, row = 0;
    if (calc::READOPTS(status, fileCode, row) != 0)
        fail(status, fileCode, row);
    const calc::OptValues& ov = calc::OPTVALS();
    o_.title = fmt::A(ov.text(Item::Description), 80);
    o_.measure = ov.i(Item::NmsDistance);
    o_.fromFile = ov.i(Item::Coordinates) - 1 == 1;
    o_.maxDims = ov.i(Item::Axes60);
    o_.maxIterations = ov.i(Item::MaxIterations);
    o_.reduction = ov.i(Item::Reduction);
    o_.stepLength = ov.r(Item::StepLength);
    o_.writeDistances = ov.i(Item::WriteDistance) - 1 == 1;
    o_.writeStart = ov.i(Item::WriteCoordinates) - 1 == 1;
    o_.listStress = ov.i(Item::ListStress) - 1 == 1;
    o_.writeConfig = ov.i(Item::WriteConfiguration) - 1 == 1;
    o_.plotDistance = ov.i(Item::PlotDistance) - 1 == 1;
    o_.rotation = ov.i(Item::Rotation) - 1;
    o_.seedOption = ov.i(Item::NMSRandomOption);
    o_.seed = ov.i(Item::NMSRandomSeeds);
    o_.startFile = fmt::A(ov.text(Item::NMSRandomFile), 240);
    o_.randomRuns = ov.i(Item::NmsRandomizationRuns);
    o_.columnScores = ov.i(Item::NMSGraphCol) - 1 == 1;
    o_.realRuns = ov.i(Item::NMSRealRuns);
    o_.stable = ov.r(Item::NMSStable);
    o_.lastN = ov.i(Item::NMSLastN);
    o_.stepDown = ov.i(Item::NMSStepDown) - 1 == 1;
    o_.logList = ov.i(Item::NMSLogList) - 1 == 1;
    o_.plotStress = ov.i(Item::NMSStress) - 1 == 1;
    o_.speed = ov.i(Item::NMSSpeed);
    o_.autopilot = ov.i(Item::NMSAutopilot) - 1 == 1;
    o_.tieMode = ov.i(Item::NmsTieHandling);
    o_.distanceMatrix = ov.i(Item::NMSMainMatrix) - 1 == 1;
    // The test option decides N only without the autopilot.
    if (!o_.autopilot && ov.i(Item::NmsRandomizationTest) != 2)
        o_.randomRuns = 0;
}

void ScalingRun::adjustOptions() {
    categoricalAllowed_ = (o_.measure == 10 || o_.measure == 11) && !o_.distanceMatrix;
    if (o_.autopilot) {
        o_.stepLength = 0.2f;
        o_.logList = false;
        o_.rotation = 2;
        o_.stepDown = true;
        o_.fromFile = false;
        o_.reduction = 1;
        o_.seedOption = 1;
        o_.writeDistances = o_.writeStart = o_.listStress = o_.writeConfig = o_.plotDistance = false;
        o_.plotStress = false;
        o_.columnScores = false;
        switch (o_.speed) {
        case 1:
            o_.maxDims = 3, o_.maxIterations = 100, o_.realRuns = 10, o_.randomRuns = 20, o_.stable = 0.0005f;
            break;
        case 2:
            o_.maxDims = 4, o_.maxIterations = 200, o_.realRuns = 50, o_.randomRuns = 50,
            o_.stable = 0.00001f;
            break;
        case 3:
            o_.maxDims = 6, o_.maxIterations = 500, o_.realRuns = 250, o_.randomRuns = 250,
            o_.stable = 0.0000001f;
            break;
        default:
            o_.columnScores = false;
            fail(15, 0);
        }
        o_.lastN = 10;
    }
    // The stress history holds 500 iterations and the tables six
    // dimensionalities: values the options reader let through beyond them
    // are brought into range rather than overrunning the tables.
    o_.maxDims = std::clamp(o_.maxDims, 1, MaxDims);
    o_.maxIterations = std::clamp(o_.maxIterations, 1, MaxIterationsLimit);
    o_.realRuns = std::max(o_.realRuns, 1);
    o_.randomRuns = std::max(o_.randomRuns, 0);
    o_.lastN = std::max(o_.lastN, 1);
    if (!o_.autopilot)
        o_.reduction = o_.stepDown ? 1 : o_.maxDims;
    if (o_.distanceMatrix) {
        o_.randomRuns = 0;
        o_.measure = 0;
        o_.columnScores = false;
    }
    total_ = o_.realRuns + o_.randomRuns;
    if (o_.stepDown)
        gaugeTotal_ = (o_.realRuns + o_.randomRuns) * o_.maxDims;
    else
        gaugeTotal_ = o_.realRuns + o_.randomRuns;
    // A main pass of several real-data runs may be followed by a final run.
    barUnits_ = static_cast<double>(gaugeTotal_) + (o_.realRuns > 1 ? 1.0 : 0.0);
    if (total_ > 1) {
        if (o_.stepDown)
            calc::INITNMS(o_.maxIterations, o_.realRuns * o_.maxDims, o_.randomRuns * o_.maxDims);
        else
            calc::INITNMS(o_.maxIterations, o_.realRuns, o_.randomRuns);
    }
}

void ScalingRun::readMatrix() {
    std::int32_t status = 0, row = 0;
    std::string errName = calc::errName();
    calc::READ1(workFile_, n_, m_, rowEntity_, colEntity_, status, row, errName);
    if (status != 0)
        fail(status, 1, row);
    if (n_ <= 2)
        fail(5, 1);
    check(calc::SIZECHECK(m_, m_, 1));
    check(calc::SIZECHECK(n_, m_, 4));
    try {
        calc::READ2(workFile_, n_, m_, data_, rowNames_, colNames_, types_, 1, 0, status, row, 0, 0, errName);
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
    if (status == 312)
        ended();
    if (status != 0)
        fail(status, 1, row, errName);
    std::fclose(workFile_);
    workFile_ = nullptr;
    rowEntity_ = fmt::A(rowEntity_, 12);
    colEntity_ = fmt::A(colEntity_, 12);
    pairs_ = static_cast<std::int32_t>(static_cast<std::int64_t>(n_) * (n_ - 1) / 2);
}

// The storage of the pairs, a fifth of it the dissimilarities and the rest
// the dimension runs' vectors, with the bar moving as its pages are first
// written (hundreds of megabytes in a large run).
void ScalingRun::allocateStorage() {
    try {
        savedData_ = data_;
        realEmptyRows_ = emptyRows(data_.data(), n_, m_);
        const auto stored = [](double share) {
            if (calc::gaugePulseCancelled(static_cast<std::int32_t>(1000.0 * share)))
                ended();
        };
        deltaStore_ = std::make_shared<calc::LargeVector<float>>();
        fillInSlices(*deltaStore_, static_cast<std::size_t>(pairs_), 0.0f,
                     [&](double share) { stored(share / PairStorageVectors); });
        work_.allocate(n_, MaxDims, pairs_, false, true, [&](double share) {
            stored((1.0 + share * (PairStorageVectors - 1.0)) / PairStorageVectors);
        });
        const std::size_t cells = static_cast<std::size_t>(n_) * MaxDims;
        config_.assign(cells, 0.0f);
        runStart_.assign(cells, 0.0f);
        dimStart_.assign(cells, 0.0f);
        colStats_.assign(static_cast<std::size_t>(m_), 0.0);
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
}

// ---------------------------------------------------------------------------

void ScalingRun::planPreparations() {
    // Run 1 and each randomized run start with the distances and their
    // ranking: their share of the bar against a dimension run of every
    // iteration.
    namespace cost = tavrel::workcost;
    const double pairs = 0.5 * static_cast<double>(n_) * (n_ - 1);
    const double dims = o_.stepDown ? 0.5 * (o_.maxDims + 1) : o_.maxDims;
    const double dimensionRun = std::max(pairs * o_.maxIterations * dims * cost::ScalingPairIteration, 1.0);
    prepUnits_ = o_.distanceMatrix ? 0.0 : preparationWork() / dimensionRun;
    prepsDone_ = 0;
    const std::vector<double> setUp = setUpParts();
    setUpUnits_ = (setUp[0] + setUp[1]) / dimensionRun;
    // Run 1 of several writes its ranked dissimilarities for the runs after
    // it, one a line: at ten thousand rows fifty million lines.
    writeUnits_ = o_.realRuns > 1 ? pairs * cost::ValueLineWrite / dimensionRun : 0.0;
    rankedWritten_ = false;
    barUnits_ += setUpUnits_ + prepUnits_ * (1 + o_.randomRuns) + writeUnits_;
}

// The storage of the pairs first written, and the data written to the
// randomizations' copy.
std::vector<double> ScalingRun::setUpParts() const {
    namespace cost = tavrel::workcost;
    const double pairs = 0.5 * static_cast<double>(n_) * (n_ - 1);
    return {pairs * PairStorageVectors * sizeof(float) * cost::NewStorageByte,
            static_cast<double>(n_) * m_ * cost::ValueLineWrite};
}

std::vector<double> ScalingRun::preparationParts() const {
    namespace cost = tavrel::workcost;
    const double pairs = 0.5 * static_cast<double>(n_) * (n_ - 1);
    return {pairs * m_ * cost::DistanceTerm / calc::WorkerPool::defaultThreads(),
            pairs * (RankSort::work(pairs_, rankingThreads()) + DecodePasses) * cost::RankPairPass};
}

double ScalingRun::preparationWork() const {
    const std::vector<double> parts = preparationParts();
    return parts[0] + parts[1];
}

void ScalingRun::barShare(double done, double upTo) {
    const double prepared = setUpUnits_ + prepUnits_ * prepsDone_ + (rankedWritten_ ? writeUnits_ : 0.0);
    barShare_.reset();
    barShare_.emplace((done + prepared) / barUnits_, (upTo + prepared) / barUnits_);
}

void ScalingRun::pass(bool finalPass) {
    finalPass_ = finalPass;
    if (finalPass) {
        barShare_.reset();
        barShare_.emplace((barUnits_ - 1.0) / barUnits_, 1.0);
    }
    blank(2);
    line(o_.title);
    if (!finalPass) {
        std::int32_t categorical = 0;
        calc::COUNTCVARS(types_, m_, categorical);
        if (!categoricalAllowed_ && categorical > 0)
            fail(313, 1);
    }
    writeHeader();
    auto startFileLines = [&] {
        blank();
        line("File containing starting coordinates:");
        line(o_.startFile);
    };
    if (o_.fromFile && total_ == 1) {
        startFileLines();
    } else {
        line(fmt::I(o_.seed, 10) + " = Seed for random number generator.");
        calc::RANDSTATE.initialised = false;
        seedVar_ = -o_.seed;
        calc::UNIFRAND(seedVar_, s1_, s2_, s3_);
        if (o_.fromFile)
            startFileLines();
    }
    lowest_.fill(999.0f);
    bestRun_.fill(0);
    bestClumps_.fill(0);
    pValue_.fill(0.999f);
    if (!finalPass) {
        st_.assign(static_cast<std::size_t>(total_) * TableDims, 0.0f);
        degenerate_.assign(static_cast<std::size_t>(total_) + 1, 0);
    }
    dimRunCounter_ = 0;
    statsRequest_ = 0;
    ahead_.reset();
    if (!finalPass)
        best_.reset();
    drawnStarts_.clear();
    prepared_.clear();
    preparedNow_.reset();
    preparedUpTo_ = o_.realRuns;
    preparationStopped_ = false;
    for (std::int32_t t = 1; t <= total_; ++t) {
        if (!makeRun(t, finalPass))
            break;
    }
    ahead_.reset();
    drawnStarts_.clear();
    prepared_.clear();
    preparedNow_.reset();
    if (finalPass)
        best_.reset();
}

bool ScalingRun::makeRun(std::int32_t t, bool finalPass) {
    currentRun_ = t;
    randomized_ = t > o_.realRuns;
    graphWritten_ = false;
    if (finalPass) {
        update("Preparing data...");
        restoreData();
    } else if (randomized_) {
        update("Preparing data...");
        preparedNow_.reset();
        if (ahead_) {
            prepareAhead(t);
            if (!prepared_.empty() && prepared_.front().run == t) {
                preparedNow_ = std::make_unique<PreparedRun>(std::move(prepared_.front()));
                prepared_.pop_front();
            }
        }
        if (preparedNow_) {
            std::copy(preparedNow_->data.begin(), preparedNow_->data.end(), data_.begin());
        } else {
            restoreData();
            std::int32_t status = 0;
            check(calc::SHUFFLECOLS(data_.data(), n_, m_, s1_, s2_, s3_, 1, status));
        }
    }
    // The distances and their ranking on the bar: their share of it, the
    // distances' part by their terms, the ranking's by its passes.
    std::optional<calc::GaugeShares> preparing;
    if ((t == 1 || randomized_) && !finalPass) {
        barShare(dimRunCounter_, dimRunCounter_ + prepUnits_);
        preparing.emplace(preparationParts());
        preparing->enter(0);
    }
    if (t == 1 || randomized_) {
        if (!obtainDissimilarities(t, randomized_))
            return false;
    }
    if (t == 1 && !finalPass && o_.writeDistances)
        writeDistanceMatrix();
    startingConfiguration(t, finalPass);
    if (preparing)
        preparing->enter(1);
    rankDissimilarities(t, finalPass);
    if (preparing) {
        preparing.reset();
        ++prepsDone_;
        barShare(dimRunCounter_, dimRunCounter_);
    }
    // The final run repeats the best real-data run, so that run is kept
    // (not with randomized runs, which would hold run 1's ranking only for
    // it; nor with an iteration listing, which the final run writes and a
    // repeat would not).
    if (t == 1 && !finalPass && o_.realRuns > 1 && o_.randomRuns == 0 && !o_.listStress)
        best_ = std::make_unique<BestRunKeeper>(o_.maxDims);
    // Runs of the main pass other than the first write nothing of their own
    // while they iterate, so they can be computed ahead (randomized runs are
    // planned as their data are prepared). Run listings keep everything on
    // this thread.
    if (t == 1 && !finalPass && total_ > 1 && !o_.listStress) {
        workers_ = workersWithinBudget();
        if (workers_ > 1)
            planRealRuns();
    }
    // Written once the workers have their runs, so that they need not wait
    // for it.
    if (t == 1 && !finalPass && o_.realRuns > 1) {
        barShare(dimRunCounter_, dimRunCounter_ + writeUnits_);
        writeRankedDissimilarities();
        rankedWritten_ = true;
        barShare(dimRunCounter_, dimRunCounter_);
    }

    const std::int32_t K = o_.maxDims;
    const std::size_t ld = static_cast<std::size_t>(n_);
    std::copy(runStart_.begin(), runStart_.begin() + static_cast<std::ptrdiff_t>(ld * K), config_.begin());
    lowestFused_ = false;
    std::int32_t lastDims = K;
    for (std::int32_t k = K;;) {
        lastDims = k;
        currentDims_ = k;
        if (total_ == 1) {
            update("Calculating " + std::to_string(k) + "-dimensional configuration...");
        } else {
            std::string text = "Finding " + std::to_string(k) + "-d configuration.";
            if (!randomized_)
                text += " Run " + fmt::I(t, 4) + " of " + fmt::I(o_.realRuns, 4) + ", real data";
            else
                text +=
                    " Run " + fmt::I(t - o_.realRuns, 4) + " of " + fmt::I(o_.randomRuns, 4) + ", randomized";
            update(text);
        }
        ++dimRunCounter_;
        if (!finalPass)
            barShare(dimRunCounter_ - 1, dimRunCounter_);
        // The configuration this dimension run starts from, as its saved
        // file will give it back.
        std::copy(config_.begin(), config_.begin() + static_cast<std::ptrdiff_t>(ld * k), dimStart_.begin());

        gaugeShown_ = -1;
        DimensionResult res;
        std::unique_ptr<SideBySideRuns::Outcome> computed;
        if (ahead_ && t >= 2) {
            std::int32_t waited = 0;
            computed = ahead_->take(t, k, config_.data(), this, waited);
            check(waited);
        }
        if (finalPass && best_)
            computed = keptFinalRun(k);
        if (computed) {
            check(replay(*computed, k, res));
        } else {
            // Every dimension run starts from the ranking's own order of the
            // tied pairs, whatever order the runs before it left.
            decodePairRows(ranking_->data(), n_, work_.rows.data(), 0, pairs_);
            const DimensionSettings settings = settingsFor(t);
            check(dimensionRunOnRows(config_.data(), n_, k, delta(), work_.rows.data(), pairs_, settings,
                                     work_, *this, out_, res));
            if (best_ && !finalPass && t <= o_.realRuns && k == best_->axes())
                best_->offer(t, settings, deltaStore_, ranking_, dimStart_.data(), config_.data(), n_, pairs_,
                             work_, res);
        }
        if (!finalPass)
            barShare(dimRunCounter_, dimRunCounter_);
        update("Writing results.");
        afterDimensionRun(t, k, finalPass, res);
        const bool saved = !finalPass && saveBest(t, k, 100.0f * res.stress);
        if (ahead_ && t <= o_.realRuns)
            ahead_->settled(t, k, res.stress, config_.data());

        const std::int32_t next = k - o_.reduction;
        if (next < 1)
            break;
        if (saved) {
            // Continue from the configuration just reached, in the form the
            // next saved file would hold it.
            graphFileValues(config_.data(), n_, next);
        } else {
            std::copy(runStart_.begin(), runStart_.begin() + static_cast<std::ptrdiff_t>(ld * next),
                      config_.begin());
        }
        k = next;
    }
    currentDims_ = K;
    if (randomized_ && !finalPass)
        degenerate_[static_cast<std::size_t>(t)] = degenerateRun(t, lastDims);
    // What the pool kept for this run is of no more use.
    if (ahead_)
        ahead_->finished(t);
    return true;
}

// Dissimilarities of the run control's own to write: runs planned ahead
// (or a worker still finishing a dropped one) keep the ones they were
// planned with.
void ScalingRun::ownDissimilarities() {
    if (deltaStore_.use_count() > 1)
        deltaStore_ = std::make_shared<calc::LargeVector<float>>(static_cast<std::size_t>(pairs_), 0.0f);
}

bool ScalingRun::obtainDissimilarities(std::int32_t t, bool randomized) {
    ownDissimilarities();
    if (o_.distanceMatrix) {
        if (n_ != m_)
            fail(250, 0);
        for (std::int32_t i = 0; i < n_; ++i)
            if (data_[static_cast<std::size_t>(i) * (n_ + 1)] != 0.0f)
                fail(273, 0);
        std::size_t p = 0;
        for (std::int32_t i = 1; i < n_; ++i)
            for (std::int32_t j = 0; j < i; ++j)
                delta()[p++] = data_[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n_];
        return true;
    }
    update("Calculating distance matrix...");
    if (t == 1)
        statsRequest_ = o_.measure == 7 ? 1 : (o_.measure == 10 || o_.measure == 11) ? 2 : 0;
    if (preparedNow_) {
        // Its undefined dissimilarities were met (and their error file
        // removed) when it was prepared; count them where they count.
        for (std::int32_t f = 0; f < preparedNow_->failures + preparedNow_->emptied; ++f) {
            if (f < preparedNow_->emptied)
                ++emptiedRedrawn_;
            if (!reshuffles_.another()) {
                abandonTest();
                return false;
            }
        }
        reshuffles_.runTaken();
        return true;
    }
    std::string name;
    for (;;) {
        if (randomized && emptierThanReal(data_.data())) {
            // Drawn again: a row the shuffle emptied would stand apart from
            // all others, a structure the real data do not have.
            ++emptiedRedrawn_;
            if (!reshuffles_.another()) {
                abandonTest();
                return false;
            }
            std::int32_t shuffleStatus = 0;
            check(calc::SHUFFLECOLS(data_.data(), n_, m_, s1_, s2_, s3_, 1, shuffleStatus));
            continue;
        }
        const std::int32_t status =
            calc::DISTMATRIX(o_.measure, data_.data(), n_, m_, delta(), 0, colNames_, name, types_,
                             statsRequest_, colStats_.data(), 1, &rowNames_);
        if (status == 0) {
            reshuffles_.runTaken();
            return true;
        }
        if (!randomized || calc::cancelFlag() == 1)
            ended();
        // Shuffled data with an undefined dissimilarity (an empty row, say)
        // are not a failure of the analysis: shuffle again.
        std::error_code ec;
        std::filesystem::remove(ErrorFile, ec);
        if (!reshuffles_.another()) {
            abandonTest();
            return false;
        }
        std::int32_t shuffleStatus = 0;
        check(calc::SHUFFLECOLS(data_.data(), n_, m_, s1_, s2_, s3_, 1, shuffleStatus));
    }
}

// Whether shuffled data leave more rows empty than the real data have,
// under a measure that takes an empty row (Sorensen and Jaccard put it at
// distance 1 from every other row, a configuration of its own with a
// stress near 0 that no real data with those rows filled can match). The
// measures that cannot take an empty row at all refuse it themselves.
bool ScalingRun::emptierThanReal(const float* x) const {
    if (o_.distanceMatrix || (o_.measure != 1 && o_.measure != 3))
        return false;
    return emptyRows(x, n_, m_) > realEmptyRows_;
}

void ScalingRun::abandonTest() {
    blank(2);
    line("Change of plan:");
    line("   The number of unsuccessful reshufflings exceeds the maximum allowed =" +
         fmt::I(MaxReshuffles, 5));
    line("   Usually this is caused by a large number of zeros in the data ");
    line("   when you are using a proportion coefficient as dissimilarity measure,");
    line("   for example, Sorensen (Bray-Curtis).");
    blank();
    line("   Unable to complete randomization test, so proceeding without that.");
    o_.randomRuns = 0;
    total_ = o_.realRuns;
    testAbandoned_ = true;
}

void ScalingRun::rankDissimilarities(std::int32_t t, bool finalPass) {
    if (t != 1 && !randomized_)
        return; // the ranked values and identifiers of run 1 stay in memory
    update("Ranking distances...");
    if (finalPass && reuseFirstRanking())
        return;
    if (preparedNow_) {
        ownDissimilarities();
        std::copy(preparedNow_->delta->begin(), preparedNow_->delta->end(), delta());
        ranking_ = preparedNow_->ids;
        return;
    }
    {
        auto ids = std::make_shared<calc::LargeVector<std::int32_t>>(static_cast<std::size_t>(pairs_));
        ranking_.reset();
        rankInto(delta(), ids->data(), true);
        ranking_ = std::move(ids);
    }
    if (t == 1 && !finalPass && o_.realRuns > 1 && o_.randomRuns == 0) {
        firstRanked_ = deltaStore_;
        firstIds_ = ranking_;
    }
}

// Tens of millions of lines in a large run: the bar moves through the
// writing's share a thousandth of the whole bar at a time as the lines are
// written, and between those steps the window is kept answering.
void ScalingRun::writeRankedDissimilarities() {
    const auto steps =
        static_cast<std::int32_t>(std::clamp(std::ceil(1000.0 * writeUnits_ / barUnits_), 1.0, 1000.0));
    std::int32_t shown = -1;
    const auto written = [&](double done) {
        const auto step = static_cast<std::int32_t>(done * steps);
        const bool stop = calc::gaugeStepCancelled(0, steps, std::min(step, steps), shown)
                              ? calc::CANCELCHECK(calc::cancelFlag()) != 0
                              : calc::gaugePulseCancelled();
        if (stop)
            ended();
    };
    calc::TextFile dissim;
    bool ok = dissim.open(DissimFile, calc::TextFile::Mode::Write);
    if (ok)
        ok = writeValueLines(dissim, delta(), pairs_, written);
    if (!dissim.close() || !ok) {
        line("Error writing temp. file dissim.tmp");
        fail(-6, 15);
    }
}

// The final run's dissimilarities, as just computed in packed order, are
// checked value for value (bit for bit) against run 1's, read back through
// run 1's ranking; only if all agree does the final run take that ranking
// instead of sorting again (the sort's result follows from its input
// alone). Otherwise, or without a kept ranking, it ranks them itself.
bool ScalingRun::reuseFirstRanking() {
    std::shared_ptr<calc::LargeVector<float>> ranked = std::move(firstRanked_);
    const std::shared_ptr<const calc::LargeVector<std::int32_t>> rankedIds = std::move(firstIds_);
    const auto pairCount = static_cast<std::size_t>(pairs_);
    if (!ranked || !rankedIds || ranked->size() < pairCount || rankedIds->size() < pairCount ||
        ranked == deltaStore_)
        return false;
    const float* packed = delta();
    for (std::size_t q = 0; q < pairCount; ++q) {
        const std::int32_t id = (*rankedIds)[q];
        const std::int32_t i = id / n_, j = id % n_; // rows i > j, 1-based
        const auto p = static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(i - 2) / 2 +
                       static_cast<std::size_t>(j - 1);
        if (i < 2 || j < 1 || j >= i || p >= pairCount ||
            std::bit_cast<std::uint32_t>(packed[p]) != std::bit_cast<std::uint32_t>((*ranked)[q]))
            return false;
    }
    deltaStore_ = std::move(ranked);
    ranking_ = rankedIds;
    return true;
}

// Sorts the packed dissimilarities ascending in place and gives the
// identifier of the pair now at each position. The sort's scratch is freed
// again: it is needed once per ranking, the iterations never use it.
void ScalingRun::rankInto(float* delta, std::int32_t* ids, bool moveBar) {
    // The sort, then the identifiers of its order, each its share of the
    // ranking's part of the bar.
    const double sortWork = RankSort::work(pairs_, rankingThreads());
    const double sortShare = sortWork / (sortWork + DecodePasses);
    const auto pulse = [moveBar](double done) {
        return moveBar ? calc::gaugePulseCancelled(static_cast<std::int32_t>(1000.0 * done))
                       : calc::gaugePulseCancelled();
    };
    calc::LargeVector<std::int32_t> index(static_cast<std::size_t>(pairs_));
    {
        RankSort sort;
        if (!sort.sort(delta, index.data(), pairs_, rankingThreads(),
                       [&](double done) { return pulse(sortShare * done); }))
            ended();
    }
    // The identifier of packed position p (rows i > j, 1-based) is i*n + j.
    const auto decoded = [&](std::int64_t entries) {
        if (pulse(sortShare + (1.0 - sortShare) * static_cast<double>(entries) / (2.0 * pairs_)))
            ended();
    };
    // Its pages first written here, as the bar moves.
    calc::LargeVector<std::int32_t> packed;
    packed.reserve(static_cast<std::size_t>(pairs_));
    for (std::int32_t i = 2; i <= n_; ++i) {
        for (std::int32_t j = 1; j < i; ++j)
            packed.push_back(i * n_ + j);
        if ((i & 0x3f) == 0)
            decoded(static_cast<std::int64_t>(packed.size()));
    }
    for (std::int32_t q = 0; q < pairs_; ++q) {
        ids[q] = packed[static_cast<std::size_t>(index[static_cast<std::size_t>(q)] - 1)];
        if ((q & 0x3ffff) == 0x3ffff)
            decoded(static_cast<std::int64_t>(pairs_) + q);
    }
}

void ScalingRun::startingConfiguration(std::int32_t t, bool finalPass) {
    const std::int32_t K = o_.maxDims;
    const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(K);
    if (t == 1 && o_.fromFile) {
        readStartFile();
    } else if (preparedNow_) {
        std::copy(preparedNow_->start.begin(), preparedNow_->start.end(), runStart_.begin());
    } else if (t >= 2 && t <= o_.realRuns && !drawnStarts_.empty()) {
        std::copy_n(drawnStarts_.data() + static_cast<std::size_t>(t - 2) * cells, cells, runStart_.begin());
    } else {
        for (std::int32_t l = 0; l < K; ++l)
            for (std::int32_t i = 0; i < n_; ++i)
                runStart_[static_cast<std::size_t>(l) * n_ + i] =
                    100.0f * calc::UNIFRAND(seedVar_, s1_, s2_, s3_);
    }
    graphFileValues(runStart_.data(), n_, K);
    if (!finalPass) {
        std::int32_t status = 0;
        check(calc::WRITEGRAPH(StartConfigFile, o_.title, K, K, n_, runStart_.data(), rowNames_, 0, status));
        o_.startFile = fmt::A(StartConfigFile, 240);
    }
    if (t == 1 && o_.writeStart)
        writeCoordinates(runStart_.data(), K, true);
}

DimensionSettings ScalingRun::settingsFor(std::int32_t t) const {
    DimensionSettings settings;
    settings.maxIterations = o_.maxIterations;
    settings.stepLength = o_.stepLength;
    settings.stabilityCriterion = o_.stable;
    settings.lastN = o_.lastN;
    settings.tieMode = o_.tieMode;
    settings.listIterations = o_.listStress && t == 1;
    settings.writeStabilityStop = o_.listStress;
    settings.firstRunOfPass = t == 1;
    return settings;
}

// The analysis keeps the data twice and the ranked dissimilarities with
// their identifiers (shared with the runs planned ahead). Every thread that
// makes runs, this one included, adds its own distances, disparities and
// pair rows and the tie-block and block-stack scratch of its fits (about
// 16 bytes a pair); a randomized run prepared ahead adds its data,
// dissimilarities and identifiers. On large matrices fewer threads keep the
// whole within a fixed budget, and with one left everything is computed on
// this thread.
std::int32_t ScalingRun::workersWithinBudget() const {
    constexpr double Budget = 300.0 * 1024.0 * 1024.0;
    // The best run kept for the final run holds its distances and
    // disparities.
    const double shared = (best_ ? 16.0 : 8.0) * pairs_ + 8.0 * n_ * m_;
    const double prepared = o_.randomRuns > 0 ? 8.0 * pairs_ + 4.0 * n_ * m_ : 0.0;
    const double perWorker = 16.0 * pairs_ + prepared;
    const double affordable = std::min((Budget - shared) / std::max(perWorker, 1.0), 64.0);
    return std::max(1, std::min(requestedWorkers_, static_cast<std::int32_t>(std::max(affordable, 1.0))));
}

// Called once run 1 has its start and ranked dissimilarities. The random
// starts of real runs 2..R are the next draws of the generator in any case
// (nothing else draws before the randomized runs), so they are drawn now, in
// run order, and every run is planned from its start. Each run starts from
// the ranking's own order, so the runs are independent of one another but
// for the start of their lower dimensionalities, which the pool settles as
// the stresses of the runs before them come in.
void ScalingRun::planRealRuns() {
    const std::int32_t R = o_.realRuns, K = o_.maxDims;
    // This thread makes run 1 and then, while it waits, the runs no worker
    // has started: one worker fewer than threads.
    ahead_ = std::make_unique<SideBySideRuns>(n_, pairs_, K, o_.reduction, workers_ - 1, &work_);
    ahead_->keepBest(best_.get());
    const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(K);
    if (R < 2)
        return;
    drawnStarts_.assign(static_cast<std::size_t>(R - 1) * cells, 0.0f);
    for (std::int32_t t = 2; t <= R; ++t) {
        float* start = drawnStarts_.data() + static_cast<std::size_t>(t - 2) * cells;
        for (std::int32_t l = 0; l < K; ++l)
            for (std::int32_t i = 0; i < n_; ++i)
                start[static_cast<std::size_t>(l) * n_ + i] =
                    100.0f * calc::UNIFRAND(seedVar_, s1_, s2_, s3_);
    }
    const std::shared_ptr<const calc::LargeVector<float>> delta = deltaStore_;
    const std::vector<float> runStart(runStart_.begin(),
                                      runStart_.begin() + static_cast<std::ptrdiff_t>(cells));
    for (std::int32_t t = 2; t <= R; ++t) {
        const float* drawn = drawnStarts_.data() + static_cast<std::size_t>(t - 2) * cells;
        std::copy_n(drawn, cells, runStart_.begin());
        graphFileValues(runStart_.data(), n_, K);
        planRun(t, delta, ranking_, true);
    }
    std::copy(runStart.begin(), runStart.end(), runStart_.begin());
}

// Prepares the randomized runs from t on, up to one per worker ahead, as
// the run control would make them: the same shuffles, dissimilarities
// (with the same reshuffles) and random draws in the same order, all
// silent. Each prepared run is planned in every dimensionality. The
// preparation stops at a run that exhausts its reshuffles: the test ends
// there.
void ScalingRun::prepareAhead(std::int32_t t) {
    const std::int32_t last = std::min(total_, t + std::max(workers_, 1) - 1);
    const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(o_.maxDims);
    const std::size_t ld = static_cast<std::size_t>(n_);
    std::string name;
    while (!preparationStopped_ && preparedUpTo_ < last) {
        PreparedRun p;
        p.run = ++preparedUpTo_;
        p.data = savedData_;
        std::int32_t status = 0;
        check(calc::SHUFFLECOLS(p.data.data(), n_, m_, s1_, s2_, s3_, 1, status));
        calc::LargeVector<float> delta(static_cast<std::size_t>(pairs_), 0.0f);
        calc::RedrawLimit redraws(MaxReshuffles);
        for (;;) {
            if (emptierThanReal(p.data.data())) {
                ++p.emptied;
                if (!redraws.another()) {
                    preparationStopped_ = true;
                    break;
                }
                check(calc::SHUFFLECOLS(p.data.data(), n_, m_, s1_, s2_, s3_, 1, status));
                continue;
            }
            if (calc::DISTMATRIX(o_.measure, p.data.data(), n_, m_, delta.data(), 0, colNames_, name, types_,
                                 statsRequest_, colStats_.data()) == 0)
                break;
            if (calc::cancelFlag() == 1)
                ended(); // reported by the distance routine
            std::error_code ec;
            std::filesystem::remove(ErrorFile, ec);
            ++p.failures;
            if (!redraws.another()) {
                preparationStopped_ = true;
                break;
            }
            check(calc::SHUFFLECOLS(p.data.data(), n_, m_, s1_, s2_, s3_, 1, status));
        }
        if (!preparationStopped_) {
            p.start.resize(cells);
            for (std::int32_t l = 0; l < o_.maxDims; ++l)
                for (std::int32_t i = 0; i < n_; ++i)
                    p.start[static_cast<std::size_t>(l) * ld + static_cast<std::size_t>(i)] =
                        100.0f * calc::UNIFRAND(seedVar_, s1_, s2_, s3_);
            calc::LargeVector<std::int32_t> ids(static_cast<std::size_t>(pairs_));
            if (calc::gaugePulseCancelled())
                ended();
            rankInto(delta.data(), ids.data());
            p.delta = std::make_shared<const calc::LargeVector<float>>(std::move(delta));
            p.ids = std::make_shared<const calc::LargeVector<std::int32_t>>(std::move(ids));
            // Planned from the start as the run will hold it.
            const std::vector<float> saved(runStart_.begin(),
                                           runStart_.begin() + static_cast<std::ptrdiff_t>(cells));
            std::copy_n(p.start.begin(), cells, runStart_.begin());
            graphFileValues(runStart_.data(), n_, o_.maxDims);
            planRun(p.run, p.delta, p.ids, false);
            std::copy(saved.begin(), saved.end(), runStart_.begin());
        }
        prepared_.push_back(std::move(p));
    }
}

// Plans run t from its start (runStart_).
void ScalingRun::planRun(std::int32_t t, const std::shared_ptr<const calc::LargeVector<float>>& delta,
                         const std::shared_ptr<const calc::LargeVector<std::int32_t>>& ids, bool competes) {
    const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(o_.maxDims);
    ahead_->plan(
        t, std::vector<float>(runStart_.begin(), runStart_.begin() + static_cast<std::ptrdiff_t>(cells)),
        delta, ids, settingsFor(t), competes);
}

// Gives the run control everything a dimension run computed ahead would
// have given it in place: the same observer calls with the same stresses,
// the same failure report, then the configuration and result.
std::int32_t ScalingRun::replay(SideBySideRuns::Outcome& outcome, std::int32_t k, DimensionResult& res) {
    const auto done = static_cast<std::int32_t>(outcome.stresses.size());
    for (std::int32_t i = 1; i <= done; ++i) {
        if (std::int32_t st = beforeIteration(i); st != 0)
            return st;
        if (std::int32_t st = afterStress(i, outcome.stresses[static_cast<std::size_t>(i - 1)]); st != 0)
            return st;
    }
    if (outcome.status != 0) {
        if (std::int32_t st = beforeIteration(done + 1); st != 0)
            return st;
        return calc::ERRREPORT(outcome.status, 0, 0);
    }
    std::copy(outcome.config.begin(), outcome.config.begin() + static_cast<std::ptrdiff_t>(n_) * k,
              config_.begin());
    res = outcome.result;
    return 0;
}

// The final run starts from the file the best run of the main pass saved
// its start in, on run 1's ranked dissimilarities: when the start read back,
// the ranking and the settings are the very ones the best run was made
// with, its iterations are the final run's, and the run's figures, its last
// distances and disparities and its stress history are taken as they are.
// The settings differ only in what a first run of a pass writes: a run that
// stopped on a note it would write is made again.
std::unique_ptr<SideBySideRuns::Outcome> ScalingRun::keptFinalRun(std::int32_t k) {
    const std::unique_ptr<BestRunKeeper::Kept> kept = best_->take();
    if (!kept || k != best_->axes() || kept->result.stoppedWithNote || o_.listStress)
        return nullptr;
    const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(k);
    const auto count = static_cast<std::size_t>(pairs_);
    const DimensionSettings now = settingsFor(1);
    const DimensionSettings& then = kept->settings;
    if (kept->delta != deltaStore_ || kept->ids != ranking_ || kept->start.size() != cells ||
        kept->config.size() != cells || kept->distances.size() != count ||
        kept->disparities.size() != count ||
        std::memcmp(kept->start.data(), config_.data(), cells * sizeof(float)) != 0 ||
        then.maxIterations != now.maxIterations ||
        std::bit_cast<std::uint32_t>(then.stepLength) != std::bit_cast<std::uint32_t>(now.stepLength) ||
        std::bit_cast<std::uint32_t>(then.stabilityCriterion) !=
            std::bit_cast<std::uint32_t>(now.stabilityCriterion) ||
        then.lastN != now.lastN || then.tieMode != now.tieMode || then.listIterations || now.listIterations ||
        then.writeStabilityStop != now.writeStabilityStop ||
        kept->stresses.size() != static_cast<std::size_t>(kept->result.iterations) ||
        work_.stressHistory.size() < kept->stresses.size())
        return nullptr;
    std::copy(kept->distances.begin(), kept->distances.end(), work_.distances.begin());
    std::copy(kept->disparities.begin(), kept->disparities.end(), work_.disparities.begin());
    std::copy(kept->stresses.begin(), kept->stresses.end(), work_.stressHistory.begin());
    auto outcome = std::make_unique<SideBySideRuns::Outcome>();
    outcome->start = std::move(kept->start);
    outcome->stresses = std::move(kept->stresses);
    outcome->config = std::move(kept->config);
    outcome->result = kept->result;
    return outcome;
}

void ScalingRun::readStartFile() {
    const std::int32_t K = o_.maxDims;
    std::vector<float> scores(static_cast<std::size_t>(n_) * K, 0.0f);
    std::vector<std::string> names(static_cast<std::size_t>(n_), std::string(12, ' '));
    std::string title;
    std::int32_t count = n_, status = 0;
    calc::READGRAPHPATH(trimmed(o_.startFile), title, K, count, scores.data(), names, status);
    if (status != 0)
        ended();
    if (count != n_)
        fail(49, 0);
    rowNames_ = names;
    for (std::int32_t l = 0; l < K; ++l) {
        float* axis = scores.data() + static_cast<std::size_t>(l) * n_;
        const bool absent = std::all_of(axis, axis + n_, [](float v) { return v == 0.0f; });
        if (absent) {
            blank();
            line("Warning: more dimensions requested than are present in");
            line("         file with initial configuration.  Generating");
            line("         random numbers to fill out initial configuration.");
            blank();
            for (std::int32_t i = 0; i < n_; ++i)
                axis[i] = 100.0f * calc::UNIFRAND(seedVar_, s1_, s2_, s3_);
        }
    }
    std::copy(scores.begin(), scores.end(), runStart_.begin());
}

// ---------------------------------------------------------------------------

std::int32_t ScalingRun::beforeIteration(std::int32_t iteration) {
    if (total_ == 1) {
        calc::GAUGESTEP(1, o_.maxIterations, iteration, gaugeShown_, calc::cancelFlag());
        return calc::CANCELCHECK(calc::cancelFlag());
    }
    return 0;
}

std::int32_t ScalingRun::afterStress(std::int32_t iteration, float stress) {
    const std::int32_t k = currentDims_;
    if (iteration == 1 && !randomized_ && !finalPass_ && !o_.fromFile) {
        initialSum_[static_cast<std::size_t>(k - 1)] += 100.0f * stress;
        ++initialCount_[static_cast<std::size_t>(k - 1)];
    }
    if (total_ > 1) {
        nmsGaugeStep(1, gaugeTotal_, dimRunCounter_, 100.0f * stress, iteration, k);
        return calc::CANCELCHECK(calc::cancelFlag());
    }
    return 0;
}

void ScalingRun::nmsGaugeStep(std::int32_t first, std::int32_t last, std::int32_t current, float stress100,
                              std::int32_t iteration, std::int32_t k) {
    if (first == last || current < first)
        return;
    // The iterations made of the dimension run's share of the bar (the
    // chart keeps the run's number from its own count of runs).
    const float fraction = 1000.0f * static_cast<float>(std::min(iteration, o_.maxIterations)) /
                           static_cast<float>(std::max(o_.maxIterations, 1));
    const std::int32_t p = static_cast<std::int32_t>(std::lround(fraction));
    calc::UPDATENMS(p, calc::cancelFlag(), randomized_ ? 1 : 0, stress100, iteration, k);
    chartShown_ = p;
}

// While the dimension run the analysis is at is made elsewhere: its
// iterations so far on the bar, and the user's stop seen.
std::int32_t ScalingRun::waiting(std::int32_t iterationsDone) {
    const std::int32_t p = static_cast<std::int32_t>(
        std::lround(1000.0 * std::min(iterationsDone, o_.maxIterations) / std::max(o_.maxIterations, 1)));
    return calc::gaugePulseCancelled(p) ? 50 : 0;
}

void ScalingRun::afterDimensionRun(std::int32_t t, std::int32_t k, bool finalPass,
                                   const DimensionResult& res) {
    if (!tieStatsWritten_) {
        tieStatsWritten_ = true;
        writeTieStatistics(res);
    }
    const float stress100 = 100.0f * res.stress;
    const bool singleRealRun = o_.realRuns == 1 && t == 1;
    if (singleRealRun)
        writeFinalSections(k, res);
    if (!finalPass) {
        // Stress and instability are singles: seven digits, as every listing
        // of them shows.
        logList_.writeLine(fmt::I(t, 7) + fmt::I(randomized_ ? 1 : 0, 2) + fmt::I(o_.fromFile ? 1 : 0, 2) +
                           fmt::I(k, 2) + fmt::E(stress100, 15, 7) + fmt::I(res.iterations, 8) +
                           fmt::FS(res.instability, 13, 8));
    }
    rotationAndGraph(t, k);
    if (t == 1) {
        if (o_.plotDistance) {
            if (pairs_ < 1000) {
                std::int32_t status = 0;
                SHEPARDPLOT(delta(), work_.distances.data(), pairs_, o_.title, status, out_);
                if (status != 0)
                    ended();
            } else {
                blank(2);
                line("Plot of distance vs. dissimilarity was skipped.");
                line("     The data set is large enough that the plot would be");
                line("     too cluttered.  Use coordinates in SHEPARD.TXT to create");
                line("     this plot in a graphics package or spreadsheet program.");
                blank();
            }
            writeShepardFile(delta(), work_.distances.data(), pairs_);
        }
        if (o_.plotStress && o_.realRuns == 1)
            iterationPlot(work_.stressHistory.data(), res.iterations, out_);
    }
    // The dimension runs go down in dimensionality: the last one judged is
    // the run's lowest.
    if (randomized_ && !finalPass)
        lowestFused_ = fusedClumps(config_.data(), n_, k) > 0;
    if (!finalPass) {
        stressTable(k, t) = stress100;
        if (randomized_ && !o_.distanceMatrix) {
            randomSum_[static_cast<std::size_t>(k - 1)] += stress100;
            ++randomCount_[static_cast<std::size_t>(k - 1)];
        }
    }
}

// A randomized run ended in a degenerate solution when its lowest
// dimensionality ended with the points fused into a few clumps and the
// higher ones did no better: the stress did not fall with the dimensions
// by as much as one dimension must gain to be worth keeping, so they hold
// the same clumps.
bool ScalingRun::degenerateRun(std::int32_t t, std::int32_t lastDims) {
    if (!lowestFused_)
        return false;
    const std::int32_t K = o_.maxDims;
    return lastDims == K || stressTable(lastDims, t) - stressTable(K, t) < RecommendThreshold;
}

// The real data's solution is degenerate by the same rule: the best run of
// the lowest dimensionality ended fused into a few clumps, and the best
// runs of the higher ones did no better. No dimensionality is recommended
// from it: its low stress fits no structure of the data.
bool ScalingRun::realDegenerate() const {
    const std::int32_t K = o_.maxDims;
    std::int32_t low = K;
    while (low - o_.reduction >= 1)
        low -= o_.reduction;
    const auto at = [](std::int32_t k) { return static_cast<std::size_t>(k - 1); };
    if (bestRun_[at(low)] == 0 || bestClumps_[at(low)] == 0)
        return false;
    return low == K || lowest_[at(low)] - lowest_[at(K)] < RecommendThreshold;
}

void ScalingRun::writeRealDegenerateNote() {
    const std::int32_t K = o_.maxDims;
    std::int32_t low = K;
    while (low - o_.reduction >= 1)
        low -= o_.reduction;
    blank();
    line(std::string(32, '*') + " NOTE " + std::string(32, '*'));
    line("The solution of the real data is degenerate: in " + std::to_string(low) +
         (low == 1 ? " dimension" : " dimensions") + " its points are");
    line("fused into " + std::to_string(bestClumps_[static_cast<std::size_t>(low - 1)]) +
         " clumps, and its stress does not fall with the dimensions.");
    line("Such a stress fits no structure of the data, however low it is.");
    if (!o_.distanceMatrix) {
        int groups = 1;
        const std::vector<int> of = calc::groupsSharingNoColumn(
            savedData_.data(), static_cast<std::size_t>(n_), static_cast<std::size_t>(m_), groups);
        if (groups > 1) {
            line(calc::fallApartLine(static_cast<std::size_t>(n_), rowEntity_, colEntity_, groups));
            line("no single gradient runs through them. Analyse each group on its own.");
            for (const std::string& text : calc::groupListLines(rowNames_, of, groups))
                line(text);
        }
    }
    line(std::string(70, '*'));
}

bool ScalingRun::saveBest(std::int32_t t, std::int32_t k, float stress100) {
    if (t > o_.realRuns || !(stress100 < lowest_[static_cast<std::size_t>(k - 1)]))
        return false;
    update("Saving configuration.");
    lowest_[static_cast<std::size_t>(k - 1)] = stress100;
    bestRun_[static_cast<std::size_t>(k - 1)] = t;
    bestClumps_[static_cast<std::size_t>(k - 1)] = fusedClumps(config_.data(), n_, k);
    // The configuration this k-dimensional run started from, so that a run
    // from the saved file reproduces it.
    std::int32_t status = 0;
    check(
        calc::WRITEGRAPH(trimmed(configName(k)), o_.title, k, k, n_, dimStart_.data(), rowNames_, 0, status));
    return true;
}

// ---------------------------------------------------------------------------

void ScalingRun::writeHeader() {
    line("Ordination of " + trimmed(rowEntity_) + " in " + trimmed(colEntity_) + " space." + fmt::I(n_, 11) +
         " " + fmt::A(rowEntity_, 12) + fmt::I(m_, 9) + " " + fmt::A(colEntity_, 12));
    blank();
    line(fmt::X(9) + "The following options were selected:");
    line("ANALYSIS OPTIONS");
    auto option = [&](const char* label, const std::string& value, const std::string& text) {
        line(fmt::X(8) + label + fmt::Right(value, 10) + text);
    };
    option(" 1. ", keyword(DistanceKeywords, 12, o_.measure), " = Distance measure");
    option(" 2. ", fmt::I(o_.maxDims, 10), " = Number of axes (max. = 6)");
    option(" 3. ", fmt::I(o_.maxIterations, 10), " = Maximum number of iterations");
    option(" 4. ", keyword(StartKeywords, 2, o_.fromFile ? 1 : 0),
           " = Starting coordinates (random or from file)");
    option(" 5. ", fmt::I(o_.reduction, 10), " = Reduction in dimensionality at each cycle");
    option(" 6. ", keyword(TieKeywords, 2, o_.tieMode - 1), " = Tie handling (Strategy 1 does not penalize");
    option("    ", fmt::X(10), "   ties with unequal ordination distance,");
    option("    ", fmt::X(10), "   while strategy 2 does penalize.)");
    option(" 7. ", fmt::F(o_.stepLength, 10, 2), " = Step length (rate of movement toward minimum stress)");
    option(" 8. ", keyword(SeedKeywords, 2, o_.seedOption - 1),
           " = Random number seeds (use time vs. user-supplied)");
    option(" 9. ", fmt::I(o_.realRuns, 10), " = Number of runs with real data");
    option("10. ", fmt::I(o_.randomRuns, 10), " = Number of runs with randomized data");
    option("11. ", yesNo(o_.autopilot), " = Autopilot");
    option("12. ", fmt::F(o_.stable, 10, 6), " = Stability criterion, standard deviations in stress");
    line(fmt::X(25) + "over last" + fmt::I(o_.lastN, 4) + " iterations.");
    if (o_.autopilot)
        option("13. ", keyword(SpeedKeywords, 3, o_.speed - 1), " = Speed vs. thoroughness");
    line("OUTPUT OPTIONS");
    option("14. ", yesNo(o_.writeDistances), " = Write distance matrix?");
    option("15. ", yesNo(o_.writeStart), " = Write starting coordinates?");
    option("16. ", yesNo(o_.listStress), " = List stress, etc. for each iteration?");
    option("17. ", yesNo(o_.plotStress), " = Plot stress vs. iteration?");
    option("18. ", yesNo(o_.plotDistance), " = Plot distance vs. dissimilarity?");
    option("19. ", yesNo(o_.writeConfig), " = Write final configuration?");
    option("20. ", keyword(RotationKeywords, 3, o_.rotation),
           " = Write varimax-rotated, principal axes, or unrotated scores for graph?");
    option("21. ", yesNo(o_.logList), " = Write run log?");
    option("22. ", yesNo(o_.columnScores),
           " = Write weighted-average scores for " + trimmed(colEntity_) + "?");
    line(dashes(78));
    blank();
}

void ScalingRun::writeDistanceMatrix() {
    blank(2);
    line(o_.title);
    line(fmt::X(20) + "DISTANCE MATRIX");
    line(fmt::X(9) + "Not including diagonal and redundant elements.");
    auto at = [&](std::int32_t i, std::int32_t j) { // 1-based, j < i, packed order
        return (*deltaStore_)[static_cast<std::size_t>((i - 1) * (i - 2) / 2 + (j - 1))];
    };
    if (n_ <= 30) {
        std::string head = fmt::X(13);
        for (std::int32_t j = 1; j < n_; ++j)
            head += " " + fmt::A(rowNames_[static_cast<std::size_t>(j - 1)], 12) + " ";
        line(head);
        for (std::int32_t i = 2; i <= n_; ++i) {
            std::string text = fmt::A(rowNames_[static_cast<std::size_t>(i - 1)], 12) + " ";
            for (std::int32_t j = 1; j < i; ++j)
                text += fmt::E(at(i, j), 15, 6) + " ";
            line(text);
        }
        return;
    }
    for (std::int32_t i = 2; i <= n_; ++i) {
        line(fmt::A(rowNames_[static_cast<std::size_t>(i - 1)], 12));
        std::string text;
        for (std::int32_t j = 1; j < i; ++j) {
            text += fmt::E(at(i, j), 12, 6) + " ";
            if (j % 10 == 0 || j == i - 1) {
                line(text);
                text.clear();
            }
        }
    }
}

void ScalingRun::writeCoordinates(const float* x, std::int32_t k, bool starting) {
    std::string head;
    if (starting) {
        blank(2);
        line(" Coordinates of starting configuration");
        line(fmt::X(4) + fmt::A(rowEntity_, 12) + fmt::X(8) + "Axis");
        head = "     No.  Name    ";
    } else {
        blank();
        line("Final configuration (ordination scores) for this run");
        line(fmt::X(4) + fmt::A(rowEntity_, 12) + fmt::X(10) + "Axis");
        head = "  Number Name        ";
    }
    for (std::int32_t l = 1; l <= k; ++l)
        head += fmt::I(l, 11);
    line(head);
    // One form down each axis.
    std::vector<fmt::ColumnForm> forms;
    for (std::int32_t l = 0; l < k; ++l)
        forms.emplace_back(x + static_cast<std::size_t>(l) * n_, static_cast<std::size_t>(n_), 11, 4);
    for (std::int32_t i = 0; i < n_; ++i) {
        std::string text = fmt::I(i + 1, 8) + " " + fmt::A(rowNames_[static_cast<std::size_t>(i)], 12);
        for (std::int32_t l = 0; l < k; ++l)
            text += forms[static_cast<std::size_t>(l)](x[static_cast<std::size_t>(l) * n_ + i]);
        line(text);
    }
}

void ScalingRun::writeTieStatistics(const DimensionResult& res) {
    blank();
    line(fmt::I(res.tieBlocks, 14) + " = Number of tie blocks in dissimilarity matrix.");
    line(fmt::I(res.tiedElements, 14) + " = Number of elements involved in ties.");
    line(fmt::I(pairs_, 14) + " = Total number of elements in dissimilarity matrix.");
    const float percent = 100.0f * static_cast<float>(res.tiedElements) / static_cast<float>(pairs_);
    line(fmt::F(percent, 14, 3) + " = Percentage of elements involved in ties.");
    blank();
    if (res.tiedElements == pairs_ && res.tieBlocks == 1) {
        blank();
        line("All nondiagonal elements of the distance matrix are the same, so cannot perform NMS.");
        fail(324, 0);
    }
}

void ScalingRun::writeFinalSections(std::int32_t k, const DimensionResult& res) {
    const float stress100 = 100.0f * res.stress;
    blank();
    line(fmt::FS(stress100, 14, 5) + " = final stress for" + fmt::I(k, 2) + "-dimensional solution");
    line(fmt::FS(res.instability, 14, 5) + " = final instability");
    line(fmt::X(6) + fmt::I(res.iterations, 8) + " = number of iterations");

    const float rn = 1.0f - (stress100 / 100.0f) * (stress100 / 100.0f);
    float rl = 0.0f, rm = 0.0f;
    std::int32_t status = 0;
    calc::PEARSONR(work_.distances.data(), work_.disparities.data(), rl, pairs_, status, out_);
    calc::PEARSONR(work_.distances.data(), delta(), rm, pairs_, status, out_);
    blank();
    line("MEASURES OF FIT");
    line("R\xB2n  (nonmetric fit) = " + fmt::F(rn, 8, 4) +
         "  Intrinsic measure for NMS. Null: all points co-located.");
    line("R\xB2l  (linear fit)    = " + fmt::F(rl * rl, 8, 4) + "  Null: all ordination distances equal.");
    line("R\xB2m  (metric fit)    = " + fmt::F(rm * rm, 8, 4) +
         "  Null: no linear relationship with observed dissimilarities.");

    const std::size_t kk = static_cast<std::size_t>(k - 1);
    const bool improvement = initialCount_[kk] >= 10;
    const bool association = randomCount_[kk] >= 10 && !o_.distanceMatrix;
    if (improvement || association) {
        blank();
        line("CHANCE-CORRECTED EVALUATIONS");
    }
    auto block = [&](const std::string& label, float sum, std::int32_t count, const std::string& nullModel,
                     const std::string& countText, const std::string& averageText) {
        const float average = sum > 0.0f ? sum / static_cast<float>(count) : 0.0f;
        const float value = sum > 0.0f ? 1.0f - stress100 / average : 0.0f;
        line(label + fmt::F(value, 8, 4));
        line(nullModel);
        line("Interpretation: 0 = random expectation, 1 = perfect fit, <0 = worse than random expectation");
        line("Basis:" + fmt::X(18) + fmt::I(k, 2) + " dimensions");
        line(fmt::X(19) + fmt::I(count, 5) + countText);
        line(fmt::X(16) + fmt::F(average, 8, 4) + averageText);
        line(fmt::X(16) + fmt::F(stress100, 8, 4) + " = final stress");
        blank();
    };
    if (improvement)
        block("Improvement:       I = ", initialSum_[kk], initialCount_[kk],
              "Null model: final configuration no better than initial random configuration.",
              " = number of random initial configurations used", " = average initial stress");
    if (association)
        block("Association:       A = ", randomSum_[kk], randomCount_[kk],
              "Null model: relationships among columns no stronger than expected chance, based on shuffling "
              "within "
              "columns.",
              " = number of randomizations used", " = average final stress from randomizations");
    if (o_.writeConfig)
        writeCoordinates(config_.data(), k, false);
}

void ScalingRun::rotationAndGraph(std::int32_t t, std::int32_t k) {
    auto writeGraph = [&](std::int32_t axes) {
        if (graphWritten_)
            return;
        std::int32_t status = 0;
        check(calc::WRITEGRAPH(GraphRowFile, o_.title, axes, axes, n_, config_.data(), rowNames_, 0, status));
        graphWritten_ = true;
        graphAxes_ = std::min(axes, MaxDims);
    };
    const bool rotationPass = o_.realRuns == 1 && t == 1;
    if (o_.rotation > 0) {
        if (!rotationPass || rotationTried_)
            return;
        rotationTried_ = true;
        if (k == 1) {
            blank();
            line("Rotation requested but cannot rotate a 1-D solution.");
            line("Skipping rotation.");
            writeGraph(1);
            return;
        }
        update(o_.rotation == 1 ? "Calculating varimax rotation." : "Calculating principal axes rotation.");
        std::vector<float> rotated(static_cast<std::size_t>(n_) * k, 0.0f);
        std::int32_t status = 0;
        std::int32_t iterations = 200;
        if (o_.rotation == 1) {
            std::vector<float> workMatrix(static_cast<std::size_t>(k) * k, 0.0f);
            calc::VARIMAXROT(config_.data(), rotated.data(), workMatrix.data(), n_, k, iterations, 0.0001f,
                             status, out_);
        } else {
            calc::ROTATECONFIG(config_.data(), rotated.data(), n_, k, status, out_);
        }
        if (status == 50)
            ended();
        if (status != 0) {
            // A failed rotation leaves the unrotated solution in force; it is
            // not a failure of the analysis, so no error file may remain.
            std::error_code ec;
            std::filesystem::remove(ErrorFile, ec);
            blank(2);
            line("Rotation not applied.");
            blank();
            writeGraph(k);
            return;
        }
        if (o_.rotation == 1) {
            blank();
            if (iterations < 200) {
                line("Eigenanalysis for rotation reached");
                line("tolerance after" + fmt::I(iterations, 5) + " iterations.");
            } else {
                line("WARNING: Eigenanalysis for rotation failed to reach");
                line("         tolerance after" + fmt::I(iterations, 5) + " iterations.");
            }
        }
        blank();
        line("Configuration after rotation is listed below.");
        std::copy(rotated.begin(), rotated.end(), config_.begin());
        writeCoordinates(config_.data(), k, false);
        writeGraph(k);
        return;
    }
    if (t == 1 && k == o_.maxDims)
        writeGraph(k);
}

// ---------------------------------------------------------------------------

void ScalingRun::endOfMainPass() {
    const std::int32_t K = o_.maxDims;
    if (o_.stepDown) {
        stressFile_.writeLine("Stress");
        stressFile_.writeLine(o_.randomRuns > 0 ? "Both" : "Real");
        stressFile_.writeLine(o_.title);
        stressFile_.writeLine(fmt::I(K, 4));
    } else {
        stressFile_.writeLine("No scree plot is possible without step down in dimensionality.");
    }
    if (total_ > 1)
        writeTables();
    if (total_ == 1 && o_.stepDown && o_.reduction == 1) {
        blank(2);
        line(fmt::X(6) + "STRESS IN RELATION TO DIMENSIONALITY");
        line(fmt::X(10) + dashes(31));
        line(fmt::X(10) + "Dimensions    Stress    Change");
        line(fmt::X(10) + dashes(31));
        const std::int32_t rows = o_.fromFile ? std::min(K, 3) : K;
        for (std::int32_t k = 1; k <= rows; ++k) {
            const float change = k == 1 ? 0.0f : stressTable(k - 1, 1) - stressTable(k, 1);
            line(fmt::X(14) + fmt::I(k, 2) + fmt::F(stressTable(k, 1), 14, 3) + fmt::F(change, 10, 3));
        }
        line(fmt::X(10) + dashes(31));
    }
    if (reshuffles_.total() > emptiedRedrawn_ && !testAbandoned_) {
        blank();
        line("Randomizing data resulted in undefined distances.");
        line("Data were reshuffled for this reason a total of" +
             fmt::I(reshuffles_.total() - emptiedRedrawn_, 6) + " times.");
    }
    if (emptiedRedrawn_ > 0 && !testAbandoned_) {
        blank();
        line("Randomizing data left more rows empty than the real data have.");
        line("Data were reshuffled for this reason a total of" + fmt::I(emptiedRedrawn_, 6) + " times.");
    }
    if (realDegenerate())
        writeRealDegenerateNote();
    if (o_.logList)
        writeRunLog();
    if (o_.realRuns > 1)
        calc::SAVENMS();
}

void ScalingRun::writeTables() {
    const std::int32_t R = o_.realRuns, N = o_.randomRuns, T = total_;
    const bool withRandom = T > R;
    blank(2);
    line("STRESS IN RELATION TO DIMENSIONALITY (Number of Axes)");
    line(dashes(75));
    line(fmt::X(10) + "Stress in real data" + fmt::X(10) + "Stress in randomized data");
    line(fmt::X(7) + fmt::I(R, 10) + " run(s)" + fmt::X(15) + "Monte Carlo test," + fmt::I(N, 5) + " runs");
    line(fmt::X(6) + dashes(25) + fmt::X(2) + dashes(35) + dashes(7));
    line("Axes  Minimum     Mean  Maximum  Minimum     Mean  Maximum      p         n");
    line(dashes(75));
    const std::int32_t first = o_.stepDown ? 1 : o_.maxDims;
    for (std::int32_t k = first; k <= o_.maxDims; ++k) {
        float sum = 0.0f, largest = stressTable(k, 1);
        for (std::int32_t t = 1; t <= R; ++t) {
            sum += stressTable(k, t);
            largest = std::max(largest, stressTable(k, t));
        }
        const float mean = sum / static_cast<float>(R);
        const float low = lowest_[static_cast<std::size_t>(k - 1)];
        std::string fileLine = fmt::F(low, 9, 3) + fmt::F(mean, 9, 3) + fmt::F(largest, 9, 3);
        std::string row = fmt::I(k, 4) + fileLine;
        if (withRandom) {
            float rsum = 0.0f, rmin = stressTable(k, R + 1), rmax = rmin;
            // The lowest stress of the runs that fit some structure: a
            // degenerate one's is no randomized data's stress to beat
            // (the lowest of all runs only where every run was degenerate).
            float fittedMin = std::numeric_limits<float>::infinity();
            std::int32_t atMost = 0;
            for (std::int32_t t = R + 1; t <= T; ++t) {
                const float v = stressTable(k, t);
                rsum += v;
                rmin = std::min(rmin, v);
                rmax = std::max(rmax, v);
                if (!degenerate_[static_cast<std::size_t>(t)])
                    fittedMin = std::min(fittedMin, v);
                // A degenerate solution's low stress fits no structure: it
                // does not reach the real data's.
                if (!degenerate_[static_cast<std::size_t>(t)] && calc::countsAsAtMost(v, low))
                    ++atMost;
            }
            if (fittedMin != std::numeric_limits<float>::infinity())
                rmin = fittedMin;
            const float rmean = rsum / static_cast<float>(N);
            const float p = static_cast<float>(atMost + 1) / static_cast<float>(N + 1);
            pValue_[static_cast<std::size_t>(k - 1)] = p;
            const std::string randomPart = fmt::F(rmin, 9, 3) + fmt::F(rmean, 9, 3) + fmt::F(rmax, 9, 3);
            fileLine += randomPart;
            row += randomPart + fmt::F(p, 10, 4) + fmt::I(atMost, 7);
        }
        stressFile_.writeLine(fileLine);
        line(row);
    }
    line(dashes(75));
    line("p = proportion of randomized runs with stress < or = observed stress");
    line("i.e., p  = (1 + n)/(1 + N)");
    line("      n = no. permutations <= observed");
    line("      N = no. permutations");
    const auto degenerate = std::count(degenerate_.begin() + R + 1, degenerate_.begin() + T + 1, 1);
    if (withRandom && degenerate > 0) {
        blank();
        line(fmt::I(static_cast<std::int32_t>(degenerate), 5) +
             " of the randomized runs ended in a degenerate solution");
        line("      (points fused into a few clumps, stress that does not fall with the");
        line("      dimensions): such a stress fits no structure, and neither n nor the");
        line("      minimum counts it.");
    }
}

void ScalingRun::writeRunLog() {
    blank();
    line("RUN LOG");
    line(dashes(70));
    line("    Random Start Dimen-    Final  Iter-              Best for   File");
    line("Run  data? file?  sions   stress ations Instability*  x axes   saved**");
    line(dashes(70));
    logList_.close();
    calc::TextFile log;
    if (log.open(LogListFile, calc::TextFile::Mode::Read)) {
        std::string text;
        bool dividerWritten = false;
        while (log.readLine(text)) {
            std::int32_t t = 0, rnd = 0, ff = 0, k = 0, iters = 0;
            double stress = 0.0, instab = 0.0;
            if (!fmt::readInt(fmt::column(text, 1, 7), t) || !fmt::readInt(fmt::column(text, 8, 2), rnd) ||
                !fmt::readInt(fmt::column(text, 10, 2), ff) || !fmt::readInt(fmt::column(text, 12, 2), k) ||
                !fmt::readReal(fmt::column(text, 14, 15), 8, stress) ||
                !fmt::readInt(fmt::column(text, 29, 8), iters) ||
                !fmt::readReal(fmt::column(text, 37, 13), 8, instab) || k < 1 || k > MaxDims)
                break;
            // After an abandoned test only the real-data runs are logged.
            if (testAbandoned_ && t > o_.realRuns)
                continue;
            if (!dividerWritten && t > o_.realRuns) {
                line(dashes(70));
                dividerWritten = true;
            }
            const bool best = bestRun_[static_cast<std::size_t>(k - 1)] == t;
            std::string row = fmt::I(t, 4) + fmt::I(rnd, 6) + fmt::I(ff, 6) + fmt::I(k, 7) +
                              fmt::FS(stress, 9, 3) + fmt::I(iters, 6) + fmt::FS(instab, 13, 8);
            row += static_cast<float>(instab) > o_.stable ? "*" : " ";
            row += fmt::X(4) + (best ? std::to_string(k) : std::string(" "));
            row += fmt::X(2) + (best ? configName(k) : fmt::X(12));
            line(row);
        }
    }
    line(dashes(70));
    line("Random data: 0 = not randomized, 1 = randomized");
    line("Start file: 0 = random starting coordinates, 1 = read from file");
    line("Seeds: initial seeds for random number generator");
    line("* Stability criterion not met.");
    line("**To run a single NMS ordination that repeats the best result, specify this file ");
    line("  as the starting configuration, rather than using a random start. It is best ");
    line("  to save this file under a new name, to avoid it being overwritten by the next ");
    line("  NMS run. To do this, first locate the configx.gph files by using ");
    line("  Tools | View Temporary Output Files, then find the file you wish to save,");
    line("  then right click | Copy, then navigate to your user folder (e.g. \\Documents\\Tavrel)");
    line("  then Paste. Rename to a new name in your use. Then with autopilot off, you can");
    line("  select this file on the NMS Parameter Setup tab under \"Starting Coordinates\".");
}

bool ScalingRun::setUpFinalPass() {
    if (o_.realRuns <= 1)
        return false;
    if (realDegenerate()) {
        blank(2);
        line("Conclusion:  no dimensionality is recommended from a degenerate solution.");
        return false;
    }
    bool useTest, stepDown;
    const bool autoData = o_.autopilot && !o_.distanceMatrix;
    if (!autoData) {
        useTest = o_.randomRuns > 18;
        stepDown = o_.stepDown;
    } else {
        useTest = !testAbandoned_;
        stepDown = true;
    }
    const std::int32_t d = RECOMMENDDIMS(o_.maxDims, stepDown, useTest, lowest_.data(), pValue_.data(),
                                         RecommendThreshold, out_);
    if (d == 0)
        return false;
    if (autoData)
        line("Now rerunning the best ordination with that dimensionality.");
    o_.startFile = fmt::A(configName(d), 240);
    blank();
    line("Selected file " + o_.startFile.substr(0, 12) + " for the starting configuration for");
    line("   the final run.");
    o_.realRuns = 1;
    o_.randomRuns = 0;
    total_ = 1;
    o_.maxDims = d;
    o_.reduction = d;
    o_.fromFile = true;
    o_.writeConfig = true;
    o_.stepDown = false;
    o_.logList = false;
    if (autoData) {
        o_.plotStress = true;
        o_.columnScores = true;
    }
    return true;
}

void ScalingRun::columnScores() {
    std::vector<float> scores(static_cast<std::size_t>(n_) * MaxDims, 0.0f);
    std::vector<std::string> names(static_cast<std::size_t>(n_), std::string(12, ' '));
    std::string title;
    std::int32_t count = n_, status = 0;
    const std::int32_t axes = std::max(graphAxes_, 1);
    calc::READGRAPHPATH(GraphRowFile, title, axes, count, scores.data(), names, status);
    if (status != 0)
        ended();
    restoreData();
    blank();
    line("Writing weighted average scores on" + fmt::I(axes, 2) + " axes for" + fmt::I(m_, 8) + " " +
         fmt::A(colEntity_, 12) + "   into file for graphing.");
    check(calc::WACOLSCORES(data_.data(), n_, m_, scores.data(), axes, colNames_, o_.title, out_, status));
}

void ScalingRun::finish() {
    if (o_.realRuns == 1 && o_.columnScores)
        columnScores();
    blank();
    line(std::string(20, '*') + " NMS ordination completed " + std::string(20, '*'));
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out_, 2, mo, dd, hh, mi, ss);
    calc::ELAPSEDTIME(out_, startSeconds_);
}

} // namespace

void runRankScaling() {
    runRankScaling(SideBySideRuns::defaultWorkers());
}

void runRankScaling(std::int32_t workerThreads) {
    ScalingRun run(workerThreads);
    run.run();
}

} // namespace rankscaling
