// The placement run: options, inputs and checks, the fitting of every new
// row by the grid searches, the statistics and flags, and every text and
// file the run writes.
#include "placerows7/PlaceRowsRun.h"

#include "calc/Clock.h"
#include "calc/CsvWriter.h"
#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GaugePart.h"
#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/SheetWriter.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"

#include "placerows7/GridSearch.h"
#include "placerows7/NewRowDissimilarity.h"
#include "rankscaling7/RankSort.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace placerows {

namespace {

using calc::fmt::A;
using calc::fmt::F;
using calc::fmt::I;
using calc::fmt::X;

constexpr const char* MeasureNames[11] = {"  SORENSEN", "REL.SOREN.", "   JACCARD", " EUCLIDEAN",
                                          " REL.EUCL.", "   CORREL.", "CHI-SQUARE", "SQR.EUCLID",
                                          "MORISITA-H", "     GOWER", "GOWER IGN0"};

std::string trim(const std::string& s) {
    return std::string(calc::fmt::trimRight(s));
}

// Stops the run when the user asked to: reports 50.
std::int32_t update(const std::string& message) {
    calc::UPDATE(message, calc::cancelFlag());
    return calc::CANCELCHECK(calc::cancelFlag());
}

class PlaceRowsRun {
  public:
    explicit PlaceRowsRun(std::int32_t threads) : evaluator_(threads) {}
    std::int32_t run();

  private:
    std::int32_t readOptions();
    std::int32_t readCalibrationScoresCount();
    std::int32_t readNewRows();
    std::int32_t readCalibration();
    std::int32_t checkNamesAndAxes();
    std::int32_t writeOptionsBlock();
    std::int32_t checkCalibrationRows();
    std::int32_t computeCalibrationDissimilarities();
    std::int32_t indexPairs();
    std::int32_t alignNewColumns();
    void writeContentsAndRange();
    std::int32_t fitAll();
    struct GroupRow;
    std::int32_t fitRow(const GroupRow& row);
    std::int32_t fitSimultaneous(const GroupRow& row);
    std::int32_t prepareRow(std::int32_t pass, std::int32_t b, GroupRow& row);
    std::int32_t searchOneAxis(std::int32_t axis, std::int32_t first, std::int32_t count);
    std::int32_t reportOneAxis(std::int32_t axis, const GroupRow& row);
    bool statistics();
    void writeSummary();
    std::int32_t writeScoreFiles();
    std::int32_t writeScoreRows(calc::TextFile& f);
    std::int32_t writeTextScores();
    std::int32_t writeGraphScores();
    std::int32_t writeSpreadsheetScores();

    calc::OptValues& opt_ = calc::OPTVALS();
    calc::TextFile out_;
    double startSeconds_ = 0.0;

    // Options as used.
    std::int32_t measure_ = 1, method_ = 2, flagChoice_ = 1, intermediate_ = 0, tieMode_ = 1;
    float limitPercent_ = 5.0f, limit_ = 0.05f, userFlag_ = 100.0f;

    // New rows (t by p), values row by row.
    std::int32_t t_ = 0, p_ = 0;
    std::string newRowKind_, newColKind_;
    std::vector<std::string> newRowNames_, newColNames_;
    std::vector<float> newValues_;

    // Calibration: n + 1 rows by m columns, column by column.
    std::int32_t n_ = 0, m_ = 0;
    std::string calRowKind_, calColKind_, calTypes_;
    std::vector<std::string> calRowNames_, calColNames_;
    std::vector<float> cal_;
    std::vector<double> calTotal_, calSumSquares_, colStats_;

    // Calibration scores, column by column with leading dimension scoreCount_.
    std::int32_t scoreCount_ = 0, k_ = 0;
    std::string scoreTitle_;
    std::vector<std::string> scoreNames_;
    std::vector<float> scores_;
    float min_[3] = {}, max_[3] = {}, range_[3] = {}, high_[3] = {}, low_[3] = {};

    // Pairs of the (n + 1)-row matrix: the calibration pairs ranked once
    // (their dissimilarities sorted in place in the front of dissim_, their
    // points in calPairs_, runs of equal values marked), and for each new
    // row where its own pairs merge into that order.
    std::int32_t pairs_ = 0, fixed_ = 0;
    std::vector<float> dissim_;
    std::vector<PairRow> calPairs_;
    std::vector<std::uint64_t> calRuns_;
    std::int32_t longestCalRun_ = 1;
    bool calUnordered_ = false; // a NaN among the calibration dissimilarities
    std::vector<float> newDissim_;
    std::vector<std::pair<float, std::int32_t>> newRanked_;

    // The new rows fitted together (one axis at a time: several a thread,
    // so that the few trials of a level of each row still keep every
    // thread busy; one otherwise). A row's report lines wait until
    // the rows before it are written.
    struct GroupRow {
        std::int32_t b = 0;
        bool fit = false;        // false: skipped, it shares nothing
        std::int32_t status = 0; // a failure while preparing it
        std::vector<std::string> lines;
        std::vector<std::int32_t> extraPoint, extraBefore;
        std::vector<std::uint8_t> extraTied;
        Ranking ranking;
        TrialSetting setting;
        // The one-axis search: per level the trials, and the best stress
        // and score after it; the levels searched before a trial failed.
        float positions[3][29] = {}, stresses[3][29] = {}, best[3] = {}, score[3] = {};
        std::int32_t statuses[3][29] = {};
        std::int32_t levels = 0;
    };
    std::vector<GroupRow> group_;
    void rankByMerge(GroupRow& row);
    void orderRunsForPass(std::int32_t pass);

    ColumnAlignment alignment_;
    CalibrationSide side_;
    PlacedRow placed_;
    LevelEvaluator evaluator_;
    std::string status_;

    // Results: S and F by row and pass, X by row and axis (column by column).
    std::int32_t passes_ = 1, skipped_ = 0, fitted_ = 0;
    std::vector<float> S_, X_;
    std::vector<std::int16_t> F_;
    std::vector<double> mean_, sd_;
    std::vector<float> criterion_;
    std::int32_t gaugeCurrent_ = 0, gaugeLast_ = 1, gaugeShown_ = -1, trialNumber_ = 0;
};

std::int32_t PlaceRowsRun::readOptions() {
    opt_.setI(Item::NmsDistance, 1);
    opt_.setI(Item::Axes60, 3);
    opt_.setText(Item::CalibrationDataFile, "CALIB.QEL");
    opt_.setText(Item::CalibrationScoresFile, "CALIB.GPH");
    opt_.setI(Item::Method, 2);
    opt_.setI(Item::Flag, 1);
    // The limit is stored in percent: a truncated options file must leave
    // 5 %, not a twentieth of a percent.
    opt_.setR(Item::Limit, 5.0f);
    opt_.setR(Item::UserFlag, 100.0f);
    opt_.setI(Item::Intermediate, 1);
    opt_.setI(Item::SpreadsheetHeaderRows, 1);
    for (const Item item :
         {Item::ScoresGraphFileName, Item::ScoresTextFileName, Item::ScoresSpreadsheetFileName})
        opt_.setText(item, "");
    std::int32_t st = 0, fc = 0, row = 0;
    if (calc::READOPTS(st, fc, row) != 0)
        return calc::ERRREPORT(st, fc, row);
    limitPercent_ = opt_.r(Item::Limit);
    limit_ = limitPercent_ / 100.0f;
    for (const Item item :
         {Item::WriteDistance, Item::WriteCoordinates, Item::ListStress, Item::WriteConfiguration,
          Item::PlotDistance, Item::Intermediate, Item::ScoresResultsFile, Item::ScoresGraphFile,
          Item::ScoresTextFile, Item::ScoresSpreadsheet, Item::SpreadsheetHeaderRows})
        opt_.setI(item, opt_.i(item) - 1);
    measure_ = opt_.i(Item::NmsDistance);
    method_ = opt_.i(Item::Method);
    flagChoice_ = opt_.i(Item::Flag);
    userFlag_ = opt_.r(Item::UserFlag);
    intermediate_ = opt_.i(Item::Intermediate);
    tieMode_ = opt_.i(Item::NmsTieHandling);
    return 0;
}

std::int32_t PlaceRowsRun::readCalibrationScoresCount() {
    calc::TextFile f;
    if (!f.open(trim(opt_.text(Item::CalibrationScoresFile)), calc::TextFile::Mode::Read))
        return calc::ERRREPORT(1, 10, 0);
    std::string line;
    if (!f.readLine(line))
        return calc::ERRREPORT(0, 10, 0);
    scoreTitle_ = A(line, 80);
    if (!f.readLine(line))
        return calc::ERRREPORT(0, 10, 0);
    const std::string_view text = calc::fmt::trimLeft(calc::fmt::trimRight(line));
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != ',')
        ++end;
    double v = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + end, v);
    if (end == 0 || res.ec != std::errc() || res.ptr != text.data() + end || v != std::floor(v) || v < 0.0 ||
        v > 1.0e9)
        return calc::ERRREPORT(0, 10, 0);
    scoreCount_ = static_cast<std::int32_t>(v);
    if (!f.close())
        return calc::ERRREPORT(3, 10, 0);
    return 0;
}

std::int32_t PlaceRowsRun::readNewRows() {
    if (const std::int32_t st = update("Reading main matrix..."); st != 0)
        return st;
    std::FILE* f = std::fopen("WORK.QEL", "rb");
    if (f == nullptr)
        return calc::ERRREPORT(1, 1, 0);
    std::int32_t st = 0, row = 0;
    std::string name = calc::errName();
    if (calc::READ1(f, t_, p_, newRowKind_, newColKind_, st, row, name) != 0 || st != 0) {
        std::fclose(f);
        return calc::ERRREPORT(st, 1, row, name);
    }
    if (calc::SIZECHECK(t_, p_, 1) != 0) {
        std::fclose(f);
        return 9;
    }
    std::vector<float> values;
    std::string types;
    if (calc::READ2(f, t_, p_, values, newRowNames_, newColNames_, types, 1, 1, st, row, 1, 0, name) != 0 ||
        st != 0) {
        std::fclose(f);
        return st == 312 ? st : calc::ERRREPORT(st, 1, row, name);
    }
    if (std::fclose(f) != 0)
        return calc::ERRREPORT(-7, 1, 0);
    // Held row by row: every fit reads one row's values in column order.
    newValues_.resize(static_cast<std::size_t>(t_) * static_cast<std::size_t>(p_));
    for (std::int32_t j = 0; j < p_; ++j)
        for (std::int32_t i = 0; i < t_; ++i)
            newValues_[static_cast<std::size_t>(i) * p_ + j] = values[static_cast<std::size_t>(j) * t_ + i];
    return 0;
}

std::int32_t PlaceRowsRun::readCalibration() {
    if (const std::int32_t st = update("Reading calibration data matrix..."); st != 0)
        return st;
    std::FILE* f = std::fopen(trim(opt_.text(Item::CalibrationDataFile)).c_str(), "rb");
    if (f == nullptr)
        return calc::ERRREPORT(1, 9, 0);
    std::int32_t st = 0, row = 0;
    std::string name = calc::errName();
    if (calc::READ1(f, n_, m_, calRowKind_, calColKind_, st, row, name) != 0 || st != 0) {
        std::fclose(f);
        return calc::ERRREPORT(st, 9, row, name);
    }
    if (n_ < 2) {
        std::fclose(f);
        return calc::ERRREPORT(5, 9, 0);
    }
    if (calc::SIZECHECK(n_ + 1, m_, 1) != 0 || calc::SIZECHECK(n_ + 1, m_, 4) != 0) {
        std::fclose(f);
        return 9;
    }
    std::vector<float> values;
    if (calc::READ2(f, n_, m_, values, calRowNames_, calColNames_, calTypes_, 1, 1, st, row, 1, 0, name) !=
            0 ||
        st != 0) {
        std::fclose(f);
        return st == 312 ? st : calc::ERRREPORT(st, 9, row, name);
    }
    std::fclose(f);
    const std::size_t ld = static_cast<std::size_t>(n_) + 1;
    try {
        cal_.assign(ld * static_cast<std::size_t>(m_), 0.0f);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 9, 0);
    }
    for (std::int32_t j = 0; j < m_; ++j)
        std::copy(values.begin() + static_cast<std::ptrdiff_t>(j) * n_,
                  values.begin() + static_cast<std::ptrdiff_t>(j + 1) * n_,
                  cal_.begin() + static_cast<std::ptrdiff_t>(j * ld));
    calRowNames_.resize(ld);
    calRowNames_[static_cast<std::size_t>(n_)] = A("TestItem", 12);
    std::int32_t categorical = 0;
    calc::COUNTCVARS(calTypes_, m_, categorical);
    if (categorical > 0 && measure_ != 10 && measure_ != 11)
        return calc::ERRREPORT(321, 0, 0);
    return 0;
}

std::int32_t PlaceRowsRun::checkNamesAndAxes() {
    // The program makes both files hold the same rows; a scores file that
    // does not would pair scores with the wrong rows.
    if (scoreCount_ != n_)
        return calc::ERRREPORT(175, 0, 0);
    scores_.assign(static_cast<std::size_t>(scoreCount_) * 3, 0.0f);
    scoreNames_.assign(static_cast<std::size_t>(scoreCount_), std::string(12, ' '));
    std::int32_t count = scoreCount_;
    std::int32_t st = 0;
    std::string title;
    if (calc::READGRAPHPATH(trim(opt_.text(Item::CalibrationScoresFile)), title, 3, count, scores_.data(),
                            scoreNames_, st) != 0 ||
        st != 0)
        return st;
    if (count != scoreCount_)
        return calc::ERRREPORT(175, 0, 0);
    scoreTitle_ = A(title, 80);
    bool mismatch = false;
    for (std::int32_t i = 0; i < scoreCount_; ++i) {
        if (!sameName(scoreNames_[static_cast<std::size_t>(i)], calRowNames_[static_cast<std::size_t>(i)])) {
            mismatch = true;
            out_.writeLine("Row" + I(i + 1, 8) + " " + trim(scoreNames_[static_cast<std::size_t>(i)]) +
                           " in scores does not match " + trim(calRowNames_[static_cast<std::size_t>(i)]) +
                           " in calibration data.");
        }
    }
    if (mismatch)
        return calc::ERRREPORT(176, 0, 0);
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int a = 0; a < 3; ++a)
        for (std::int32_t i = 0; i < scoreCount_; ++i)
            sum[a] += std::fabs(scores_[static_cast<std::size_t>(a) * scoreCount_ + i]);
    // An axis is empty when its scores are nothing beside those of the
    // widest axis (a millionth of them): scores in small units (an
    // ordination of concentrations) are no empty axes, nor do scores in
    // large units make a trace of rounding an axis.
    const float empty = 1.0e-6f * std::max({sum[0], sum[1], sum[2]});
    if (!(sum[0] > empty))
        return calc::ERRREPORT(40, 9, 0);
    k_ = !(sum[1] > empty) ? 1 : (!(sum[2] > empty) ? 2 : 3);
    opt_.setI(Item::Axes60, k_);
    passes_ = method_ == 1 ? 1 : k_;
    return 0;
}

std::int32_t PlaceRowsRun::writeOptionsBlock() {
    out_.writeLine("");
    out_.writeLine("The following options were selected:");
    const std::string measure = measure_ >= 1 && measure_ <= 11 ? MeasureNames[measure_ - 1] : X(10);
    out_.writeLine("     Distance measure   = " + measure);
    if (method_ == 1)
        out_.writeLine("     Method for fitting = simultaneous axes");
    else if (method_ == 2)
        out_.writeLine("     Method for fitting = one axis at a time");
    else
        return calc::ERRREPORT(60, 0, 0);
    if (flagChoice_ == 1) {
        if (t_ > 1)
            out_.writeLine("     Flag for poor fit  = autoselect (2 st.dev. > mean stress)");
    } else if (flagChoice_ == 2) {
        out_.writeLine("     Flag for poor fit  = user defined:" + F(userFlag_, 10, 3));
    } else {
        return calc::ERRREPORT(60, 0, 0);
    }
    out_.writeLine("     Extrapolation limit, % of axis length:" + F(limitPercent_, 10, 3));
    out_.writeLine(intermediate_ == 1 ? "     Show intermediate results = Yes"
                                      : "     Show intermediate results = No");
    out_.writeLine("     Width of margin at ends of axes, % of axis length =" + F(20.0, 6, 1) +
                   " (not set by user)");
    out_.writeLine("");
    out_.writeLine("     " + std::string(tieMode_ == 2 ? "  PENALIZE" : "NO PENALTY") +
                   " = Tie handling (Strategy 1 does not penalize");
    out_.writeLine("     " + X(10) + "   ties with unequal ordination distance,");
    out_.writeLine("     " + X(10) + "   while strategy 2 does penalize.)");
    return 0;
}

std::int32_t PlaceRowsRun::checkCalibrationRows() {
    const std::size_t ld = static_cast<std::size_t>(n_) + 1;
    calTotal_.assign(ld, 0.0);
    calSumSquares_.assign(ld, 0.0);
    for (std::int32_t j = 0; j < m_; ++j) {
        const float* col = cal_.data() + static_cast<std::size_t>(j) * ld;
        for (std::int32_t d = 0; d < n_; ++d) {
            calTotal_[static_cast<std::size_t>(d)] += static_cast<double>(col[d]);
            calSumSquares_[static_cast<std::size_t>(d)] += static_cast<double>(col[d] * col[d]);
        }
    }
    bool empty = false;
    for (std::int32_t d = 0; d < n_; ++d) {
        const std::string& name = calRowNames_[static_cast<std::size_t>(d)];
        if (calSumSquares_[static_cast<std::size_t>(d)] == 0.0) {
            empty = true;
            out_.writeLine("Empty row in calibration data: ");
            out_.writeLine(A(name, 12));
        } else if (calTotal_[static_cast<std::size_t>(d)] < 0.0) {
            out_.writeLine("Warning: negative row total in calib. data: ");
            out_.writeLine(A(name, 12));
        }
    }
    if (empty)
        return calc::ERRREPORT(32, 0, 0);
    return 0;
}

std::int32_t PlaceRowsRun::computeCalibrationDissimilarities() {
    if (const std::int32_t st = update("Calculating distance matrix..."); st != 0)
        return st;
    const std::int32_t rows = n_ + 1;
    // Points are held as 16-bit numbers in the ranked pairs (and beyond
    // 65,536 rows the pairs would not fit a 32-bit count either).
    if (rows > 65536)
        return calc::ERRREPORT(9, 0, 0);
    pairs_ = static_cast<std::int32_t>(static_cast<long long>(rows) * n_ / 2);
    try {
        dissim_.assign(static_cast<std::size_t>(pairs_), 0.0f);
        colStats_.assign(static_cast<std::size_t>(m_), 0.0);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0);
    }
    // A 1 keeps the reserved new-row slot from counting as an empty row.
    cal_[static_cast<std::size_t>(n_)] = 1.0f;
    std::int32_t request = measure_ == 7 ? 1 : (measure_ == 10 || measure_ == 11 ? 2 : 0);
    std::string name;
    return calc::DISTMATRIX(measure_, cal_.data(), rows, m_, dissim_.data(), 0, calColNames_, name, calTypes_,
                            request, colStats_.data());
}

std::int32_t PlaceRowsRun::indexPairs() {
    if (const std::int32_t st = update("Indexing distance matrix..."); st != 0)
        return st;
    const std::int32_t rows = n_ + 1;
    std::int32_t shown = -1;
    if (calc::gaugeSweepCancelled(1, pairs_, shown))
        return calc::CANCELCHECK(calc::cancelFlag());
    // The calibration pairs come first in the packed order (the new-row
    // slot is the last row); they are ranked once for the whole run, and
    // their packed positions become their pairs of points in place.
    fixed_ = pairs_ - n_;
    // The same entries hold first the packed positions, then the pairs.
    static_assert(sizeof(PairRow) == sizeof(std::int32_t));
    std::vector<PairRow> order(static_cast<std::size_t>(fixed_));
    // A NaN (which no comparison orders) goes to the shared index sort too.
    calUnordered_ =
        std::any_of(dissim_.begin(), dissim_.begin() + fixed_, [](float v) { return std::isnan(v); });
    if (tieMode_ == 2 || calUnordered_) {
        // The secondary treatment sums each run in ranked order, so equal
        // dissimilarities keep the order of the shared index sort.
        std::vector<std::int32_t> index(static_cast<std::size_t>(fixed_));
        rankscaling::RankSort rankSort;
        rankSort.sort(dissim_.data(), index.data(), fixed_);
        for (std::size_t p = 0; p < index.size(); ++p)
            setSlotPosition(order[p], index[p] - 1);
    } else {
        // Any ascending order will do (each run's distances are sorted
        // anyway): the values sorted in place on the threads, their
        // positions in order, so that the ranking needs no memory beyond
        // the two vectors. Equal values keep the order of their positions.
        evaluator_.rankValues(dissim_.data(), order.data(), fixed_);
    }
    // Packed position (i - 1)(i - 2)/2 + j - 1 holds the pair of rows i > j
    // (1-based).
    {
        std::vector<std::int32_t> rowStart(static_cast<std::size_t>(rows) + 1, 0);
        for (std::int32_t i = 2; i <= rows; ++i)
            rowStart[static_cast<std::size_t>(i)] =
                static_cast<std::int32_t>(static_cast<long long>(i - 1) * (i - 2) / 2);
        // Each entry by itself, in slices on the threads.
        constexpr std::int32_t Slice = 16384;
        evaluator_.forEach((fixed_ + Slice - 1) / Slice, [&](std::int32_t slice, int) {
            const std::size_t end =
                std::min<std::size_t>(order.size(), static_cast<std::size_t>(slice + 1) * Slice);
            for (std::size_t p = static_cast<std::size_t>(slice) * Slice; p < end; ++p) {
                const std::int32_t pos = slotPosition(order[p]);
                const auto it = std::upper_bound(rowStart.begin() + 2, rowStart.end(), pos);
                const auto i = static_cast<std::int32_t>(it - rowStart.begin()) - 1;
                const std::int32_t j = pos - rowStart[static_cast<std::size_t>(i)] + 1;
                order[p] = PairRow{static_cast<std::uint16_t>(i - 1), static_cast<std::uint16_t>(j - 1)};
            }
        });
    }
    calPairs_ = std::move(order);
    markRuns(dissim_.data(), fixed_, calRuns_);
    longestCalRun_ = longestRunOf(calRuns_, fixed_);
    newDissim_.assign(static_cast<std::size_t>(n_), 0.0f);
    newRanked_.resize(static_cast<std::size_t>(n_));
    evaluator_.allocate(n_, pairs_);
    return 0;
}

std::int32_t PlaceRowsRun::alignNewColumns() {
    if (const std::int32_t st = update("Aligning columns of matrices..."); st != 0)
        return st;
    std::int32_t shown = -1;
    std::int32_t current = 0;
    const std::int32_t last = p_ * m_;
    return alignColumns(newColNames_, calColNames_, alignment_, [&]() -> std::int32_t {
        ++current;
        if (calc::gaugeStepCancelled(1, last, current, shown))
            return calc::CANCELCHECK(calc::cancelFlag());
        return 0;
    });
}

void PlaceRowsRun::writeContentsAndRange() {
    out_.writeLine("");
    out_.writeLine("Calibration data set: " + trim(opt_.text(Item::CalibrationDataFile)));
    out_.writeLine("Calibration scores:   " + trim(opt_.text(Item::CalibrationScoresFile)));
    out_.writeLine("");
    out_.writeLine("Contents of data matrices:");
    out_.writeLine(I(n_, 8) + " " + trim(calRowKind_) + " and" + I(m_, 8) + " " + trim(calColKind_) +
                   " in calibration data set");
    out_.writeLine(I(t_, 8) + " " + trim(newRowKind_) + " and" + I(p_, 8) + " " + trim(newColKind_) +
                   " in test data set");
    out_.writeLine(I(n_, 8) + " scores from calibration data set");
    out_.writeLine("Title from file with calibration scores: " + trim(scoreTitle_));
    out_.writeLine("");
    out_.writeLine(I(static_cast<long long>(alignment_.absent.size()), 8) + " " + trim(newColKind_) +
                   " in test data set are not present in calibration data");
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("Range of Scores in Calibration Data");
    out_.writeLine("Axis   Minimum   Maximum     Range");
    for (std::int32_t a = 0; a < k_; ++a) {
        const float* s = scores_.data() + static_cast<std::size_t>(a) * scoreCount_;
        float lo = s[0], hi = s[0];
        for (std::int32_t i = 1; i < scoreCount_; ++i) {
            lo = std::min(lo, s[i]);
            hi = std::max(hi, s[i]);
        }
        min_[a] = lo;
        max_[a] = hi;
        range_[a] = std::fabs(hi - lo);
        high_[a] = hi + limit_ * range_[a];
        low_[a] = lo - limit_ * range_[a];
        out_.writeLine(I(a + 1, 4) + F(lo, 10, 4) + F(hi, 10, 4) + F(range_[a], 10, 4));
    }
}

std::int32_t PlaceRowsRun::fitAll() {
    status_ = "Seeking positions of best fit...";
    if (const std::int32_t st = update(status_); st != 0)
        return st;
    S_.assign(static_cast<std::size_t>(t_) * passes_, 0.0f);
    X_.assign(static_cast<std::size_t>(t_) * k_, 0.0f);
    F_.assign(static_cast<std::size_t>(t_) * passes_, 0);
    side_.x = cal_.data();
    side_.n = n_;
    side_.m = m_;
    side_.total = calTotal_.data();
    side_.sumSquares = calSumSquares_.data();
    side_.colStats = colStats_.data();
    side_.types = calTypes_;
    if (measure_ == 9)
        prepareMorisita(side_);
    gaugeCurrent_ = 0;
    gaugeShown_ = -1;
    if (method_ == 1) {
        long long per = 29;
        long long fine = 11;
        for (std::int32_t a = 1; a < k_; ++a) {
            per *= 29;
            fine *= 11;
        }
        gaugeLast_ = static_cast<std::int32_t>(std::min<long long>((per + 2 * fine) * t_, 2000000000LL));
    } else {
        gaugeLast_ = 3 * k_ * t_;
    }
    // Up to four rows a thread, so that the last group of a pass rarely
    // leaves threads idle; fewer for a large calibration, so that the gauge
    // and the cancel test, which wait for a group's search, still come about
    // as often as for four rows a thread of a 1,000-row calibration.
    const std::int32_t threads = evaluator_.threads();
    std::int32_t together = 1;
    if (method_ == 2 && threads > 1) {
        const long long budget = 4LL * threads * 500500LL;
        together =
            static_cast<std::int32_t>(std::clamp<long long>(budget / std::max(pairs_, 1), 1, 4LL * threads));
    }
    group_.resize(static_cast<std::size_t>(std::min(together, std::max(t_, 1))));
    // The rows' rankings share everything but where their new pairs go.
    for (GroupRow& row : group_) {
        row.extraPoint.assign(static_cast<std::size_t>(n_), 0);
        row.extraBefore.assign(static_cast<std::size_t>(n_), 0);
        row.extraTied.assign(static_cast<std::size_t>(n_), 0);
        Ranking& rk = row.ranking;
        rk.pairs = calPairs_.data();
        rk.count = fixed_;
        rk.runStarts = calRuns_.data();
        rk.extraPoint = row.extraPoint.data();
        rk.extraBefore = row.extraBefore.data();
        rk.extraTied = row.extraTied.data();
        rk.extraCount = n_;
        rk.longestRun = longestCalRun_ + n_;
        TrialSetting& setting = row.setting;
        setting.scores = scores_.data();
        setting.ld = scoreCount_;
        setting.n = n_;
        setting.pairs = pairs_;
        setting.tieMode = tieMode_;
        setting.ranking = &rk;
    }
    const auto size = static_cast<std::int32_t>(group_.size());
    for (std::int32_t pass = 0; pass < passes_; ++pass) {
        orderRunsForPass(pass);
        for (std::int32_t first = 0; first < t_; first += size) {
            // The rows' dissimilarities and rankings, up to the first
            // failure, and their searches; their lines are kept.
            const std::int32_t count = std::min(t_, first + size) - first;
            std::int32_t rows = 0;
            if (method_ == 2) {
                rows = searchOneAxis(pass, first, count);
            } else {
                for (std::int32_t b = first; b < first + count; ++b)
                    if (prepareRow(pass, b, group_[static_cast<std::size_t>(rows++)]) != 0)
                        break;
            }
            // Then each row in order: its lines, then its fit.
            for (std::int32_t g = 0; g < rows; ++g) {
                const GroupRow& row = group_[static_cast<std::size_t>(g)];
                for (const std::string& line : row.lines)
                    out_.writeLine(line);
                if (row.status != 0)
                    return row.status;
                if (!row.fit)
                    continue;
                const std::int32_t st = method_ == 2 ? reportOneAxis(pass, row) : fitRow(row);
                if (st != 0)
                    return st;
            }
        }
    }
    return 0;
}

// One new row up to its fit: the header of its report, its dissimilarities
// and their place in the ranking. Returns (and keeps in row.status) a
// failure or a cancel.
std::int32_t PlaceRowsRun::prepareRow(std::int32_t pass, std::int32_t b, GroupRow& row) {
    row.b = b;
    row.fit = false;
    row.lines.clear();
    row.levels = 0;
    row.status = 0;
    auto fail = [&row](std::int32_t st) { return row.status = st; };
    if (const std::int32_t st = update(status_); st != 0)
        return fail(st);
    const std::string& name = newRowNames_[static_cast<std::size_t>(b)];
    if (intermediate_ == 1) {
        row.lines.emplace_back("");
        row.lines.emplace_back("");
        row.lines.push_back(trim(name) + " = sample unit");
        row.lines.emplace_back("Focus");
        row.lines.emplace_back(method_ == 1 ? "Level Step       Stress   Trial scores:"
                                            : "Level Step     Score      Stress");
    }
    const float* values = newValues_.data() + static_cast<std::size_t>(b) * p_;
    placeNewRow(values, p_, alignment_, m_, placed_);
    if (placed_.sharesNothing()) {
        row.lines.emplace_back("");
        row.lines.emplace_back("");
        row.lines.push_back(trim(name) + " has nothing in common with calibration data set.");
        if (b + 1 < t_)
            row.lines.push_back("      Proceeding with next " + A(newRowKind_, 12));
        S_[static_cast<std::size_t>(b) * passes_ + pass] = -1.0f;
        for (std::int32_t a = 0; a < k_; ++a)
            X_[static_cast<std::size_t>(a) * t_ + b] = 0.0f;
        ++skipped_;
        return 0;
    }
    float* tail = newDissim_.data();
    if (const std::int32_t st =
            newRowDissimilarities(measure_, side_, placed_, values, alignment_, b + 1, name, row.lines, tail,
                                  [&]() { return update(status_); });
        st != 0)
        return fail(st);
    if (const std::int32_t st = update(status_); st != 0)
        return fail(st);
    rankByMerge(row);
    if (const std::int32_t st = update(status_); st != 0)
        return fail(st);
    row.fit = true;
    return 0;
}

// Where the new row's pairs go in the ranking: its n dissimilarities,
// sorted, merged into the calibration ranking (a calibration pair first on
// equal values); each new pair is marked tied when it equals the pair just
// before it in the merged order. (The rest of the row's ranking and setting
// is the same for every row, set once in fitAll.)
void PlaceRowsRun::rankByMerge(GroupRow& row) {
    for (std::int32_t d = 0; d < n_; ++d)
        newRanked_[static_cast<std::size_t>(d)] = {newDissim_[static_cast<std::size_t>(d)], d};
    std::sort(newRanked_.begin(), newRanked_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each new value goes after the calibration values it is not below:
    // found by halving where the calibration values are ordered (no NaN),
    // by walking on otherwise.
    const float* calRanked = dissim_.data();
    const float* calEnd = calRanked + fixed_;
    const float* at = calRanked;
    for (std::size_t j = 0; j < newRanked_.size(); ++j) {
        const float v = newRanked_[j].first;
        if (calUnordered_) {
            while (at != calEnd && !(v < *at))
                ++at;
        } else {
            at = std::upper_bound(at, calEnd, v);
        }
        const auto i = static_cast<std::int32_t>(at - calRanked);
        // Tied: equal to the value just before it in the merged order, the
        // new one before it when that went to the same place.
        bool tied = false;
        if (j > 0 && row.extraBefore[j - 1] == i)
            tied = v == newRanked_[j - 1].first;
        else if (i > 0)
            tied = v == calRanked[i - 1];
        row.extraPoint[j] = newRanked_[j].second;
        row.extraBefore[j] = i;
        row.extraTied[j] = tied ? 1 : 0;
    }
}

// In the primary tie treatment the pairs of each run are put in order of
// their distances on the axes the pass fits, so that every trial's runs
// come nearly sorted.
void PlaceRowsRun::orderRunsForPass(std::int32_t pass) {
    if (tieMode_ != 1)
        return;
    const std::int32_t all[3] = {0, 1, 2};
    const std::int32_t one[1] = {pass};
    if (method_ == 1)
        evaluator_.orderRuns(calPairs_.data(), fixed_, calRuns_.data(), scores_.data(), scoreCount_, all, k_);
    else
        evaluator_.orderRuns(calPairs_.data(), fixed_, calRuns_.data(), scores_.data(), scoreCount_, one, 1);
}

// A row fitted alone: the simultaneous search (the one-axis search goes
// by groups of rows).
std::int32_t PlaceRowsRun::fitRow(const GroupRow& row) {
    evaluator_.beginRow(row.setting);
    if (method_ == 1)
        return fitSimultaneous(row);
    return calc::ERRREPORT(60, 0, 0);
}

std::int32_t PlaceRowsRun::fitSimultaneous(const GroupRow& row) {
    const TrialSetting& setting = row.setting;
    const std::int32_t b = row.b;
    const std::int32_t k = k_;
    const std::int32_t axes[3] = {0, 1, 2};
    float step[3], start[3];
    float& best = S_[static_cast<std::size_t>(b)];
    best = 1.0e30f;
    for (std::int32_t a = 0; a < k; ++a) {
        step[a] = range_[a] * 1.4f / 28.0f;
        start[a] = min_[a] - 0.2f * range_[a];
    }
    trialNumber_ = 0;
    const std::string name8 = A(newRowNames_[static_cast<std::size_t>(b)], 8);
    std::vector<float> positions, stresses;
    std::vector<std::int32_t> statuses;
    for (std::int32_t level = 1; level <= 3; ++level) {
        if (level > 1) {
            for (std::int32_t a = 0; a < k; ++a) {
                step[a] = step[a] / 5.0f;
                start[a] = X_[static_cast<std::size_t>(a) * t_ + b] - 6.0f * step[a];
            }
        }
        const std::int32_t q = level == 1 ? 29 : 11;
        std::int32_t count = 1;
        for (std::int32_t a = 0; a < k; ++a)
            count *= q;
        positions.resize(static_cast<std::size_t>(count) * k);
        stresses.resize(static_cast<std::size_t>(count));
        statuses.resize(static_cast<std::size_t>(count));
        // The odometer of the sequential search: the last axis steps
        // fastest, each step added in single precision.
        float c[3];
        std::int32_t counter[3];
        for (std::int32_t a = 0; a < k; ++a) {
            c[a] = start[a];
            counter[a] = 1;
        }
        for (std::int32_t trial = 0; trial < count; ++trial) {
            if (trial > 0) {
                for (std::int32_t a = k - 1; a >= 0; --a) {
                    if (counter[a] < q) {
                        c[a] += step[a];
                        ++counter[a];
                        break;
                    }
                    c[a] = start[a];
                    counter[a] = 1;
                }
            }
            std::copy(c, c + k, positions.begin() + static_cast<std::ptrdiff_t>(trial) * k);
        }
        evaluator_.evaluate(setting, axes, k, positions.data(), count, stresses.data(), statuses.data());
        for (std::int32_t trial = 0; trial < count; ++trial) {
            ++trialNumber_;
            status_ = "Fitting:  " + name8 + "= SU," + TRIALTEXT(trialNumber_);
            if (const std::int32_t st = update(status_); st != 0)
                return st;
            ++gaugeCurrent_;
            if (calc::gaugeStepCancelled(1, gaugeLast_, gaugeCurrent_, gaugeShown_))
                return calc::CANCELCHECK(calc::cancelFlag());
            if (statuses[static_cast<std::size_t>(trial)] != 0)
                return calc::ERRREPORT(statuses[static_cast<std::size_t>(trial)], 0, 0);
            const float stress = stresses[static_cast<std::size_t>(trial)];
            const float* pos = positions.data() + static_cast<std::size_t>(trial) * k;
            if (best > stress) {
                best = stress;
                for (std::int32_t a = 0; a < k; ++a)
                    X_[static_cast<std::size_t>(a) * t_ + b] = pos[a];
            }
            if (intermediate_ == 1) {
                std::string line = I(level, 5) + I(trial + 1, 6) + F(stress, 12, 5);
                for (std::int32_t a = 0; a < k; ++a)
                    line += F(pos[a], 10, 3);
                out_.writeLine(line);
            }
        }
        if (intermediate_ == 1) {
            out_.writeLine("");
            std::string line = "Best scores at level" + I(level, 2) + ":";
            for (std::int32_t a = 0; a < k; ++a)
                line += F(X_[static_cast<std::size_t>(a) * t_ + b], 10, 3);
            out_.writeLine(line);
            out_.writeLine("Minimum stress =" + F(best, 10, 5));
            out_.writeLine("Step lengths divided by" + I(5, 2) + " at each level");
            out_.writeLine("Number of steps on each axis at this level =" + I(level == 1 ? 28 : 10, 3));
            line = "Step lengths for each axis:";
            for (std::int32_t a = 0; a < k; ++a)
                line += F(step[a], 10, 4);
            out_.writeLine(line);
            out_.writeLine("");
            out_.writeLine("");
        }
    }
    return 0;
}

// The grid search on one axis for the rows first..first+count-1, each
// prepared (prepareRow) as group_[g] up to the first failure, level by
// level; all the rows' trials are evaluated together, and a row's next level
// starts as soon as its own level is in (the rows prepared later start as
// soon as they are prepared). Each row's best stress and score go to S_ and
// X_; a row whose trial failed stops at that level (reportOneAxis reports
// it). Returns the number of rows prepared, a failed one included.
std::int32_t PlaceRowsRun::searchOneAxis(std::int32_t axis, std::int32_t first, std::int32_t count) {
    const std::int32_t axes[1] = {axis};
    const float margin = 0.2f * range_[axis];
    std::vector<float> step(static_cast<std::size_t>(count), range_[axis] * 1.4f / 28.0f);
    std::vector<const TrialSetting*> settings(static_cast<std::size_t>(count));
    for (std::int32_t g = 0; g < count; ++g)
        settings[static_cast<std::size_t>(g)] = &group_[static_cast<std::size_t>(g)].setting;
    // Every row's ranking has the sizes of the first one.
    evaluator_.beginRow(group_[0].setting);
    std::int32_t prepared = 0;
    bool failed = false;
    // Level 0 (on the calling thread, row by row) prepares the row; the
    // later levels take its trials of level `done` and give the positions
    // of its next level. They touch only that row's values, as rows run on
    // different threads.
    auto next = [&](std::int32_t g, std::int32_t done, const float* stresses, const std::int32_t* statuses,
                    float* positions) -> std::int32_t {
        GroupRow& row = group_[static_cast<std::size_t>(g)];
        float& best = S_[static_cast<std::size_t>(first + g) * passes_ + axis];
        float& score = X_[static_cast<std::size_t>(axis) * t_ + first + g];
        if (done == 0) {
            if (failed)
                return 0;
            ++prepared;
            if (prepareRow(axis, first + g, row) != 0) {
                failed = true;
                return 0;
            }
            if (!row.fit)
                return 0;
            best = 1.0e30f;
        } else {
            const std::int32_t K = done == 1 ? 28 : 10;
            bool stopped = false;
            for (std::int32_t i = 0; i <= K; ++i) {
                row.stresses[done - 1][i] = stresses[i];
                row.statuses[done - 1][i] = statuses[i];
                if (stopped || statuses[i] != 0) {
                    stopped = true;
                    continue;
                }
                if (best > stresses[i]) {
                    best = stresses[i];
                    score = row.positions[done - 1][i];
                }
            }
            row.best[done - 1] = best;
            row.score[done - 1] = score;
            if (stopped)
                return 0;
            row.levels = done;
        }
        const std::int32_t level = done + 1;
        if (level > 3)
            return 0;
        const std::int32_t K = level == 1 ? 28 : 10;
        float& s = step[static_cast<std::size_t>(g)];
        float c = 0.0f;
        if (level == 1) {
            c = min_[axis] - margin;
        } else {
            s = s / 5.0f;
            c = score - 6.0f * s;
        }
        // The step comes before each evaluation.
        for (std::int32_t i = 0; i <= K; ++i) {
            c = c + s;
            row.positions[level - 1][i] = c;
            positions[i] = c;
        }
        return K + 1;
    };
    evaluator_.evaluateLevels(settings.data(), count, axes, 1, 29, next);
    return prepared;
}

// The report of one row's search on one axis (the trials when
// intermediate results are asked for), its gauge steps, and the failure of
// a trial where there was one.
std::int32_t PlaceRowsRun::reportOneAxis(std::int32_t axis, const GroupRow& row) {
    (void)axis;
    for (std::int32_t level = 1; level <= 3; ++level) {
        ++gaugeCurrent_;
        if (calc::gaugeStepCancelled(1, gaugeLast_, gaugeCurrent_, gaugeShown_))
            return calc::CANCELCHECK(calc::cancelFlag());
        const std::int32_t K = level == 1 ? 28 : 10;
        for (std::int32_t i = 0; i <= K; ++i) {
            if (calc::gaugeStepCancelled(1, gaugeLast_, gaugeCurrent_, gaugeShown_))
                return calc::CANCELCHECK(calc::cancelFlag());
            if (const std::int32_t st = row.statuses[level - 1][i]; st != 0)
                return calc::ERRREPORT(st, 0, 0);
            if (intermediate_ == 1)
                out_.writeLine(I(level, 5) + I(i, 6) + F(row.positions[level - 1][i], 10, 3) +
                               F(row.stresses[level - 1][i], 12, 5));
        }
        if (intermediate_ == 1) {
            out_.writeLine("");
            out_.writeLine("Best score at level =" + I(level, 2) + ":" + F(row.score[level - 1], 10, 3));
            out_.writeLine("Minimum stress =" + F(row.best[level - 1], 10, 5));
            out_.writeLine("");
            out_.writeLine("");
        }
    }
    return 0;
}

// Counts, mean, standard deviation, criterion and flags. False when no
// row was fitted.
bool PlaceRowsRun::statistics() {
    fitted_ = t_ - skipped_ / passes_;
    out_.writeLine("");
    out_.writeLine(I(fitted_, 8) + " item(s) were fitted with scores.");
    out_.writeLine(I(skipped_ / passes_, 8) + " empty or non-matching item(s) were skipped.");
    if (fitted_ == 0)
        return false;
    mean_.assign(static_cast<std::size_t>(passes_), 0.0);
    sd_.assign(static_cast<std::size_t>(passes_), 0.0);
    criterion_.assign(static_cast<std::size_t>(passes_), 0.0f);
    for (std::int32_t pass = 0; pass < passes_; ++pass) {
        double sum = 0.0, sum2 = 0.0;
        for (std::int32_t b = 0; b < t_; ++b) {
            const float s = S_[static_cast<std::size_t>(b) * passes_ + pass];
            if (s < 0.0f)
                continue;
            const float x = X_[static_cast<std::size_t>(pass) * t_ + b];
            std::int16_t& flag = F_[static_cast<std::size_t>(b) * passes_ + pass];
            flag = x > high_[pass] ? 3 : (x < low_[pass] ? 2 : 0);
            sum += static_cast<double>(s);
            sum2 += static_cast<double>(s) * static_cast<double>(s);
        }
        const double nf = static_cast<double>(fitted_);
        if (fitted_ == 1) {
            mean_[pass] = sum;
            sd_[pass] = 0.0;
            criterion_[pass] = flagChoice_ == 1 ? 100.0f : userFlag_;
        } else {
            mean_[pass] = sum / nf;
            // Equal stresses can leave the difference a rounding error
            // below 0; the spread is then 0, not a NaN.
            sd_[pass] = std::sqrt(std::max(0.0, (sum2 - sum * sum / nf) / nf));
            criterion_[pass] =
                flagChoice_ == 1 ? static_cast<float>(mean_[pass] + 2.0 * sd_[pass]) : userFlag_;
        }
        for (std::int32_t b = 0; b < t_; ++b) {
            const float s = S_[static_cast<std::size_t>(b) * passes_ + pass];
            std::int16_t& flag = F_[static_cast<std::size_t>(b) * passes_ + pass];
            if (s >= 0.0f && s > criterion_[pass] && flag == 0)
                flag = 1;
        }
    }
    return true;
}

void PlaceRowsRun::writeSummary() {
    const char* labels[8] = {
        "Mean stress                                    ", "Standard deviation of stress                   ",
        "Stress used to screen poor fit (flag = 1)      ", "Cutoff score, low end-of-axis warning flag (2) ",
        "Cutoff score, high end-of-axis warning flag (3)", "Minimum score from calibration data            ",
        "Maximum score from calibration data            ", "Range in scores from calibration data          "};
    auto axisValues = [&](const char* label, const float* v) {
        std::string line = label;
        for (std::int32_t a = 0; a < k_; ++a)
            line += F(v[a], 10, 3);
        out_.writeLine(line);
    };
    auto name = [&](std::int32_t b) { return A(newRowNames_[static_cast<std::size_t>(b)], 12); };
    if (method_ == 1) {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("SUMMARY STATISTICS");
        out_.writeLine(std::string(57, '-'));
        out_.writeLine(std::string(labels[0]) + F(mean_[0], 10, 3));
        out_.writeLine(std::string(labels[1]) + F(sd_[0], 10, 3));
        out_.writeLine(std::string(labels[2]) + F(criterion_[0], 10, 3));
        out_.writeLine(std::string(77, '-'));
        std::string line = X(42) + "Axis:";
        for (std::int32_t a = 0; a < k_; ++a)
            line += I(a + 1, 10);
        out_.writeLine(line);
        out_.writeLine(std::string(77, '-'));
        axisValues(labels[3], low_);
        axisValues(labels[4], high_);
        axisValues(labels[5], min_);
        axisValues(labels[6], max_);
        axisValues(labels[7], range_);
        out_.writeLine(std::string(77, '-'));
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("BEST-FIT SCORES ON EACH AXIS");
        out_.writeLine(std::string(54, '-'));
        out_.writeLine(X(27) + "Scores on axes");
        line = "   Item        Fit   Flag";
        for (std::int32_t a = 0; a < k_; ++a)
            line += I(a + 1, 9);
        out_.writeLine(line);
        out_.writeLine(std::string(54, '-'));
        for (std::int32_t b = 0; b < t_; ++b) {
            const float s = S_[static_cast<std::size_t>(b)];
            if (s < 0.0f)
                continue;
            line = name(b) + F(s, 8, 4) + I(F_[static_cast<std::size_t>(b)], 5);
            for (std::int32_t a = 0; a < k_; ++a)
                line += F(X_[static_cast<std::size_t>(a) * t_ + b], 9, 4);
            out_.writeLine(line);
        }
        out_.writeLine(std::string(54, '-'));
    } else {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("AXIS SUMMARY STATISTICS");
        out_.writeLine(std::string(80, '-'));
        std::string line = "                                         Axis:";
        for (std::int32_t a = 0; a < k_; ++a)
            line += I(a + 1, 10);
        out_.writeLine(line);
        float mean[3], sd[3];
        for (std::int32_t a = 0; a < k_; ++a) {
            mean[a] = static_cast<float>(mean_[static_cast<std::size_t>(a)]);
            sd[a] = static_cast<float>(sd_[static_cast<std::size_t>(a)]);
        }
        axisValues(labels[0], mean);
        axisValues(labels[1], sd);
        axisValues(labels[2], criterion_.data());
        axisValues(labels[3], low_);
        axisValues(labels[4], high_);
        axisValues(labels[5], min_);
        axisValues(labels[6], max_);
        axisValues(labels[7], range_);
        out_.writeLine(std::string(80, '-'));
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("BEST-FIT SCORES ON EACH AXIS");
        out_.writeLine(std::string(85, '-'));
        line = "     Axis:";
        for (std::int32_t a = 0; a < k_; ++a)
            line += I(a + 1, 12) + X(9);
        out_.writeLine(line);
        out_.writeLine("Item    " + std::string("   Score    Fit  Flag") + "   Score    Fit  Flag" +
                       "   Score    Fit  Flag");
        out_.writeLine(std::string(85, '-'));
        for (std::int32_t b = 0; b < t_; ++b) {
            if (S_[static_cast<std::size_t>(b) * passes_] < 0.0f)
                continue;
            line = name(b);
            for (std::int32_t a = 0; a < k_; ++a)
                line += F(X_[static_cast<std::size_t>(a) * t_ + b], 8, 3) +
                        F(S_[static_cast<std::size_t>(b) * passes_ + a], 8, 3) +
                        I(F_[static_cast<std::size_t>(b) * passes_ + a], 5);
            out_.writeLine(line);
        }
        out_.writeLine(std::string(85, '-'));
    }
    out_.writeLine("");
    out_.writeLine("Flags:");
    out_.writeLine("   0 = no problem detected");
    out_.writeLine("   1 = stress exceeds criterion for poor fit");
    out_.writeLine("   2 = score is far off low end of gradient");
    out_.writeLine("   3 = score is far off high end of gradient");
    out_.writeLine("");
}

// The text and graph score files end in the same rows: a name and the
// scores on every axis.
std::int32_t PlaceRowsRun::writeScoreRows(calc::TextFile& f) {
    // Each axis in one form, as the graph files write theirs.
    std::vector<calc::fmt::ColumnForm> axes;
    for (std::int32_t a = 0; a < k_; ++a)
        axes.push_back(calc::graphAxisForm(X_.data() + static_cast<std::size_t>(a) * t_, t_));
    for (std::int32_t b = 0; b < t_; ++b) {
        std::string line = A(newRowNames_[static_cast<std::size_t>(b)], 12);
        for (std::int32_t a = 0; a < k_; ++a)
            line += axes[static_cast<std::size_t>(a)](X_[static_cast<std::size_t>(a) * t_ + b]);
        if (!f.writeLine(line))
            return calc::ERRREPORT(0, 13, 0);
    }
    if (!f.close())
        return calc::ERRREPORT(0, 13, 0);
    return 0;
}

std::int32_t PlaceRowsRun::writeTextScores() {
    const std::string path = trim(opt_.text(Item::ScoresTextFileName));
    out_.writeLine("");
    out_.writeLine("Writing scores to " + path);
    out_.writeLine("");
    calc::TextFile f;
    if (!f.open(path, calc::TextFile::Mode::Write))
        return calc::ERRREPORT(-8, 13, 0);
    return writeScoreRows(f);
}

std::int32_t PlaceRowsRun::writeGraphScores() {
    const std::string path = trim(opt_.text(Item::ScoresGraphFileName));
    out_.writeLine("");
    out_.writeLine("Writing scores to " + path);
    out_.writeLine("");
    calc::TextFile f;
    if (!f.open(path, calc::TextFile::Mode::Write)) {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("Error opening graph file: " + path);
        return calc::ERRREPORT(-8, 13, 0);
    }
    if (!f.writeLine(A(opt_.text(Item::Description), 80)) || !f.writeLine(I(t_, 8)))
        return calc::ERRREPORT(0, 13, 0);
    return writeScoreRows(f);
}

std::int32_t PlaceRowsRun::writeSpreadsheetScores() {
    out_.writeLine("");
    out_.writeLine("Writing scores to " + trim(opt_.text(Item::Filename)));
    out_.writeLine("");
    const std::string path = trim(opt_.text(Item::ScoresSpreadsheetFileName));
    std::vector<std::string> rowNames(newRowNames_.begin(), newRowNames_.begin() + t_);
    std::vector<std::string> colNames;
    for (std::int32_t a = 0; a < k_; ++a)
        colNames.push_back(A("Axis" + std::to_string(a + 1), 12));
    const std::string types(static_cast<std::size_t>(k_), 'Q');
    std::string rowKind = calRowKind_;
    std::string colKind = A("NMS axes", 12);
    const bool csv = FILEKIND(path) != 1;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return calc::ERRREPORT(10, 0, 0);
    if (!csv) {
        if (calc::WRITESHEET(f, t_, k_, X_.data(), rowNames, colNames, types, rowKind, colKind, 0, 1, 1) !=
            0) {
            if (f != nullptr)
                std::fclose(f);
            return calc::ERRREPORT(-9, 0, 0);
        }
        return 0;
    }
    std::string line;
    const std::int32_t length = std::min(20 * k_ + 40, 90000000);
    try {
        line.reserve(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        return calc::ERRREPORT(9, 1, 0);
    }
    const std::int32_t st =
        calc::WRITECSV(f, t_, k_, rowKind, colKind, line, length, X_.data(), rowNames, colNames, types,
                       opt_.i(Item::SpreadsheetHeaderRows) == 1 ? 1 : 0, 1);
    if (f != nullptr)
        std::fclose(f);
    return st;
}

std::int32_t PlaceRowsRun::writeScoreFiles() {
    if (opt_.i(Item::ScoresTextFile) == 1)
        if (const std::int32_t st = writeTextScores(); st != 0)
            return st;
    if (opt_.i(Item::ScoresGraphFile) == 1)
        if (const std::int32_t st = writeGraphScores(); st != 0)
            return st;
    if (opt_.i(Item::ScoresSpreadsheet) == 1)
        if (const std::int32_t st = writeSpreadsheetScores(); st != 0)
            return st;
    return 0;
}

std::int32_t PlaceRowsRun::run() {
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    if (const std::int32_t st = readOptions(); st != 0)
        return st;
    if (calc::OPENRESULT(out_) != 0)
        return 10;
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine(std::string(13, '*') + " Predictive Mode Nonmetric Multidimensional Scaling " +
                   std::string(13, '*'));
    startSeconds_ = calc::systemSeconds();
    std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    calc::DATESTAMP(out_, 1, mo, dd, hh, mi, ss);
    out_.writeLine(A(opt_.text(Item::Description), 80));
    calc::MATNAMES(out_, 0);
    calc::MATNAMES(out_, 1);
    // The steps on one bar by their work, once the sizes are read: the
    // calibration's distances (n^2 m / 2), the indexing of its pairs, the
    // alignment of the columns, and the fitting, whose every trial (or, in
    // the one-axis search, every level of 51 trials) ranks the pairs of
    // the calibration with the new row's.
    calc::GaugePart whole(0.0, 1.0);
    calc::GaugeStages share;
    share(0.0, 0.0);
    for (auto step : {&PlaceRowsRun::readCalibrationScoresCount, &PlaceRowsRun::readNewRows,
                      &PlaceRowsRun::readCalibration, &PlaceRowsRun::checkNamesAndAxes,
                      &PlaceRowsRun::writeOptionsBlock, &PlaceRowsRun::checkCalibrationRows})
        if (const std::int32_t st = (this->*step)(); st != 0)
            return st;
    const double n = n_, pairs = 0.5 * (n + 1.0) * n, distances = 0.5 * n * n * m_,
                 columns = static_cast<double>(p_) * m_;
    double trials = 3.0 * 51.0 * k_ * t_;
    if (method_ == 1)
        trials = (std::pow(29.0, k_) + 2.0 * std::pow(11.0, k_)) * t_;
    const double total = distances + pairs + columns + 5.0 * trials * pairs;
    const double distancesEnd = distances / total, pairsEnd = (distances + pairs) / total,
                 columnsEnd = (distances + pairs + columns) / total;
    share(0.0, distancesEnd);
    if (const std::int32_t st = computeCalibrationDissimilarities(); st != 0)
        return st;
    share(distancesEnd, pairsEnd);
    if (const std::int32_t st = indexPairs(); st != 0)
        return st;
    share(pairsEnd, columnsEnd);
    if (const std::int32_t st = alignNewColumns(); st != 0)
        return st;
    writeContentsAndRange();
    share(columnsEnd, 1.0);
    if (const std::int32_t st = fitAll(); st != 0)
        return st;
    share(1.0, 1.0);
    if (!statistics())
        return 0;
    writeSummary();
    if (const std::int32_t st = writeScoreFiles(); st != 0)
        return st;
    out_.writeLine("");
    out_.writeLine(std::string(28, '*') + " Calculations finished " + std::string(28, '*'));
    calc::DATESTAMP(out_, 2, mo, dd, hh, mi, ss);
    calc::ELAPSEDTIME(out_, startSeconds_);
    return 0;
}

} // namespace

std::int32_t runPlaceRows(std::int32_t threads) {
    try {
        PlaceRowsRun run(threads);
        return run.run();
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0);
    }
}

} // namespace placerows
