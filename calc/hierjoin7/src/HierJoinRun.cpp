// One run of the clustering library: options, the main matrix, one pass
// (one-way) or two (two-way: rows, then columns), each pass computing the
// squared distances, fusing the closest groups n-1 times and writing its
// report, dendrogram file lines and, when asked, the text dendrogram and the
// group variables.
#include "hierjoin7/HierJoinRun.h"

#include "hierjoin7/ChainBounds.h"
#include "hierjoin7/ClosestPair.h"
#include "hierjoin7/ClusterReport.h"
#include "hierjoin7/ClusterState.h"
#include "hierjoin7/FusionCycle.h"
#include "hierjoin7/GroupVariables.h"
#include "hierjoin7/Linkage.h"
#include "hierjoin7/TextDendrogram.h"

#include "calc/DataRange.h"
#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/GaugePart.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/RunSteps.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "calc/ValueLabels.h"
#include "tavrel/DendrogramFiles.h"
#include "tavrel/WorkFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using tavrel::options::Item;

namespace hierjoin {
namespace {

namespace fmt = calc::fmt;

using calc::RunEnded;

// Relativizes every item (a column of the main matrix in the columns pass)
// by code 1..5; reports its errors and returns the status.
std::int32_t relativizeColumns(ClusterState& s, std::int32_t code, calc::TextFile& out,
                               const std::vector<std::string>& names) {
    static const char* const messages[5] = {
        "Relativizing matrix by column maximum.", "Relativizing matrix by column total.",
        "Relativizing matrix by column sum of squares", "Relativizing matrix by column standard deviates.",
        "No relativation applied to columns."};
    if (code < 1 || code > 5) {
        out.writeLine("");
        out.writeLine(" Option for column relativization not recognized: " + std::to_string(code));
        return calc::ERRREPORT(60, 0, 0);
    }
    if (!out.writeLine("") || !out.writeLine(messages[code - 1]))
        return 0; // the report cannot be written: the columns stay as they are
    const std::int32_t m = s.m;
    for (std::int32_t item = 1; item <= s.n; ++item) {
        const std::string name = calc::errName(names[static_cast<std::size_t>(item - 1)]);
        switch (code) {
        // 2, 4, 1 becomes 0.5, 1, 0.25. A maximum of zero cannot divide, and a column of negative
        // values has a negative maximum but is refused at its first value.
        case 1: {
            float mx = s.x(item, 1);
            for (std::int32_t v = 2; v <= m; ++v)
                if (s.x(item, v) > mx)
                    mx = s.x(item, v);
            if (mx == 0.0f)
                return calc::ERRREPORT(253, 0, item);
            for (std::int32_t v = 1; v <= m; ++v) {
                if (s.x(item, v) < 0.0f)
                    return calc::ERRREPORT(47, 0, item);
                s.x(item, v) /= mx;
            }
            break;
        }
        // The sum runs in double and the result is stored as float: 2, 3, 5 becomes 0.2, 0.3, 0.5.
        // A sum of zero is refused, also when the values merely cancel out.
        case 2: {
            double sum = 0.0;
            for (std::int32_t v = 1; v <= m; ++v)
                sum += static_cast<double>(s.x(item, v));
            if (sum == 0.0)
                return calc::ERRREPORT(27, 0, item, name);
            for (std::int32_t v = 1; v <= m; ++v)
                s.x(item, v) = static_cast<float>(static_cast<double>(s.x(item, v)) / sum);
            break;
        }
        case 3: {
            double ss = 0.0;
            for (std::int32_t v = 1; v <= m; ++v)
                ss += static_cast<double>(s.x(item, v)) * static_cast<double>(s.x(item, v));
            if (ss <= 0.0)
                return calc::ERRREPORT(27, 0, item, name);
            const double root = std::sqrt(ss);
            for (std::int32_t v = 1; v <= m; ++v)
                s.x(item, v) = static_cast<float>(static_cast<double>(s.x(item, v)) / root);
            break;
        }
        // The mean has to be complete before the deviations are summed. 1, 2, 3 has mean 2 and,
        // with the divisor m - 1, deviation 1, and becomes -1, 0, 1.
        case 4: {
            double sum = 0.0;
            for (std::int32_t v = 1; v <= m; ++v)
                sum += static_cast<double>(s.x(item, v));
            const double mean = sum / m;
            double ss = 0.0;
            for (std::int32_t v = 1; v <= m; ++v) {
                const double dev = static_cast<double>(s.x(item, v)) - mean;
                ss += dev * dev;
            }
            // One value has no spread: the same refusal as a constant column.
            const double sd = m > 1 ? std::sqrt(ss / (m - 1)) : 0.0;
            if (sd == 0.0)
                return calc::ERRREPORT(26, 0, item, name);
            for (std::int32_t v = 1; v <= m; ++v)
                s.x(item, v) = static_cast<float>((static_cast<double>(s.x(item, v)) - mean) / sd);
            break;
        }
        default:
            break;
        }
    }
    return 0;
}

// Holds the options and the dendrogram file of one run: start fills them and pass works from them,
// while the matrix and the cluster state are local to a pass. Helpers such as line, fail and
// check, and the result file out_, come from the base class.
class HierJoinRunner : calc::RunSteps {
  public:
    void run();

  private:
    void start();
    void pass(std::int32_t p);

    tavrel::dendro::DendrogramWriter den_;
    std::int16_t mo_ = 0, dd_ = 0, hh_ = 0, mi_ = 0, ss_ = 0;

    std::string title_;
    // twoWay_, crudeDen_, levelCheck_, givenMatrix_ and givenSquared_ hold the option minus one,
    // so 1 means yes. The others keep the option's own value, where listD_, addGroup_, width_ and
    // spacing_ say yes with 2.
    std::int32_t measure_ = 4, method_ = 6, width_ = 1, spacing_ = 1, info_ = 1, logFlag_ = 1, listD_ = 1,
                 addGroup_ = 1, groupLevel_ = 0, levelCheck_ = 0, twoWay_ = 0, crudeDen_ = 0, columnRel_ = 1,
                 givenMatrix_ = 0, givenSquared_ = 0;
    float beta_ = -0.25f;
    std::string groupName_;
    bool secondPresent_ = false;
    std::int32_t secondRows_ = 0;
    // The passes (two in a two-way run) and their phases on one bar.
    std::optional<calc::GaugePart> wholeBar_, passBar_, phaseBar_;
    // The phase part lies within the pass part, so it is closed first and opened last. It starts
    // as an empty range until phaseShare gives it one.
    void passShare(double from, double to) {
        phaseBar_.reset();
        passBar_.reset();
        passBar_.emplace(from, to);
        phaseBar_.emplace(0.0, 0.0);
    }
    // from and to are shares of the pass, the same in both passes. In the second pass of two,
    // which covers 0.5 to 1, the clustering phase of 0.5 to 0.98 takes 0.75 to 0.99 of the whole
    // bar.
    void phaseShare(double from, double to) {
        phaseBar_.reset();
        phaseBar_.emplace(from, to);
    }
};

// The closing line is written only when the passes came to their end. An early end arrives as
// RunEnded and still goes through the clean-up below, so the files are closed and COMMONEXIT is
// called on both paths.
void HierJoinRunner::run() {
    try {
        start();
        passShare(0.0, twoWay_ == 1 ? 0.5 : 1.0);
        pass(1);
        if (twoWay_ == 1) {
            passShare(0.5, 1.0);
            pass(2);
            blank(2);
            line(std::string(19, '*') + " Two-way clustering analysis completed " + std::string(19, '*'));
        } else {
            blank(2);
            line(std::string(25, '*') + " Cluster analysis completed " + std::string(25, '*'));
        }
    } catch (const RunEnded&) {
    } catch (const std::bad_alloc&) {
        calc::ERRREPORT(9, 0, 0);
    }
    if (out_.isOpen()) {
        calc::DATESTAMP(out_, 2, mo_, dd_, hh_, mi_, ss_);
        out_.close();
    }
    den_.close();
    // With an error code, a scratch file that does not exist raises no exception here, and
    // COMMONEXIT is still reached.
    std::error_code ec;
    std::filesystem::remove(PictureScratchFile, ec);
    std::filesystem::remove(calc::MatrixReadTrace, ec);
    calc::COMMONEXIT();
}

void HierJoinRunner::start() {
    if (calc::BINDGAUGE() != 0)
        ended();
    calc::BEGINRUN(calc::ErrTableVersion::Without326And327);
    // It sums squares and products of its data.
    calc::setSquaresOfData(true);
    wholeBar_.emplace(0.0, 1.0);
    passShare(0.0, 0.0);
    calc::setOptionsItemCount(331);
    // Opened before the options are read, so a run that ends on a bad option still gets its
    // closing stamp.
    if (!out_.open(tavrel::workfiles::ResultFile, calc::TextFile::Mode::Write))
        fail(-8, 16);
    calc::OptValues& o = calc::OPTVALS();
    // A file that ends before these items gives a one-way run without a
    // text dendrogram.
    o.setI(Item::ClusterTwoWay, 0);
    o.setI(Item::CrudeDen, 1);
    std::int32_t status = 0, fileCode = 0, row = 0;
    if (calc::READOPTS(status, fileCode, row) != 0)
        fail(status, fileCode, row);
    title_ = o.text(Item::Description);
    measure_ = o.i(Item::ClustrDistance);
    method_ = o.i(Item::ClustrMethod);
    width_ = o.i(Item::DendrogramWidth);
    spacing_ = o.i(Item::DendrogramSpacing);
    info_ = o.i(Item::ClustrInfo);
    logFlag_ = o.i(Item::DendrogramLog);
    listD_ = o.i(Item::PrintDistanceMatrix);
    addGroup_ = o.i(Item::AddGroup);
    groupLevel_ = o.i(Item::GroupLevel);
    groupName_ = o.text(Item::GroupName);
    levelCheck_ = o.i(Item::LevelCheck) - 1;
    beta_ = o.r(Item::ClustrBetaValue);
    // The preset 0 of a file without this item gives -1 here, so the code tests for twoWay_ == 1
    // and not for nonzero.
    twoWay_ = o.i(Item::ClusterTwoWay) - 1;
    crudeDen_ = o.i(Item::CrudeDen) - 1;
    columnRel_ = o.i(Item::ColumnRel);
    givenMatrix_ = o.i(Item::MainDistanceMatrix) - 1;
    givenSquared_ = o.i(Item::MainDistancesSquared) - 1;
    // A two-way run overrides the options that belong to a one-way run: no text dendrogram, no
    // group variables and no given distance matrix, whatever the file says.
    if (twoWay_ == 1) {
        crudeDen_ = 0;
        addGroup_ = 1;
        levelCheck_ = 0;
        givenMatrix_ = 0;
    }
    const char* denName =
        twoWay_ == 1 ? tavrel::workfiles::TwoWayDendrogramFile : tavrel::workfiles::DendrogramFile;
    if (!den_.open(denName))
        fail(-8, 15);
    if (twoWay_ != 1 && addGroup_ == 2) {
        // The second matrix is optional. Only its header is read here, for the row count that pass
        // checks before it reads any values; the values wait for GroupVariables::prepare.
        if (std::filesystem::exists(tavrel::workfiles::WorkMatrix2)) {
            std::FILE* f = std::fopen(tavrel::workfiles::WorkMatrix2, "rb");
            if (!f)
                fail(1, 2);
            std::int32_t cols = 0;
            std::string re, ce, errName = calc::errName();
            const std::int32_t st = calc::READ1(f, secondRows_, cols, re, ce, status, row, errName);
            std::fclose(f);
            if (st != 0)
                fail(status, 2, row, errName);
            secondPresent_ = true;
        }
        std::error_code ec;
        std::filesystem::remove(calc::valueLabelFileName(2), ec);
    }
}

// Clusters the rows for p = 1 and the columns for p = 2, reading the matrix from the file each
// time. The order of the steps matters: the distances have to be complete before the cache of
// closest pairs is set up, and all n - 1 fusions before the chaining figure and the next-item
// lines.
void HierJoinRunner::pass(std::int32_t p) {
    update("Reading main matrix...");
    // A large read buffer: the system's default (a few KiB a call) makes
    // thousands of reads of a matrix of a few MiB.
    constexpr std::size_t ReadBuffer = std::size_t(1) << 18;
    // Declared before the guard, so it is destroyed after the file is closed: the stream uses this
    // memory until then. If it cannot be had, the file is read with the default buffer.
    std::unique_ptr<char[]> readBuffer(new (std::nothrow) char[ReadBuffer]);
    std::FILE* f = std::fopen(tavrel::workfiles::WorkMatrix, "rb");
    if (!f)
        fail(1, 1);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> guard(f, &std::fclose);
    if (readBuffer)
        std::setvbuf(f, readBuffer.get(), _IOFBF, ReadBuffer);
    std::int32_t fileRows = 0, fileCols = 0, status = 0, row = 0;
    std::string rowEnt, colEnt, errName = calc::errName();
    if (calc::READ1(f, fileRows, fileCols, rowEnt, colEnt, status, row, errName) != 0)
        fail(status, 1, row, errName);
    // n counts the items to cluster and m the values of each. A file of 50 rows and 30 columns
    // gives n = 50, m = 30 in the first pass and n = 30, m = 50 in the second.
    const std::int32_t n = p == 1 ? fileRows : fileCols;
    const std::int32_t m = p == 1 ? fileCols : fileRows;
    const std::string itemEntity = p == 1 ? rowEnt : colEnt;
    const std::string otherEntity = p == 1 ? colEnt : rowEnt;
    const bool oneWayGroups = twoWay_ != 1 && addGroup_ == 2;
    if (oneWayGroups && secondPresent_ && secondRows_ != n)
        fail(52, 0);

    if (p == 1) {
        blank(3);
        line((twoWay_ == 1
                  ? std::string(19, '*') + " Two-way Hierarchical Cluster Analysis " + std::string(19, '*')
                  : std::string(23, '*') + " Hierarchical Cluster Analysis " + std::string(23, '*')));
        calc::DATESTAMP(out_, 1, mo_, dd_, hh_, mi_, ss_);
        blank();
        line(fmt::A(title_, 80));
        calc::MATNAMES(out_, 0);
        calc::MATNAMES(out_, 1);
        blank();
        if (method_ < 1 || method_ > 8)
            fail(60, 0); // no name and no update for an unknown method
        line(std::string("Linkage method:  ") + LINKAGEMETHODS[method_ - 1]);
    } else {
        blank(3);
        line(std::string(19, '*') + " Part 2.  Cluster Analysis of Columns " + std::string(19, '*'));
    }

    const bool given = givenMatrix_ == 1;
    if (given) {
        line("You specified that main matrix is already a distance matrix.");
        if (givenSquared_ == 1)
            line("You specified that distances in main matrix are already squared.");
        if (fileRows != fileCols) {
            blank(2);
            line(" In a distance matrix the number of rows and the number of columns must");
            line("   be equal, and they are not.");
            fail(250, 0);
        }
    }
    if (n < 2)
        fail(5, 1);
    if (calc::SIZECHECK(n, m, 2) != 0)
        ended();

    ClusterState s;
    s.n = n;
    s.m = m;
    // The triangle's pages are cleared by other threads while the file is
    // read. Without room for it, the run still reads the file and fails
    // where it always did, after the checks of the data.
    bool triangleRoom = true;
    // Declared after s, so on an early exit it is destroyed before the triangle its threads write
    // to.
    PageWarmup warmup;
    try {
        s.allocateDistances();
        warmup.start(s.D.get(), s.triangleBytes(), std::thread::hardware_concurrency());
    } catch (const std::bad_alloc&) {
        triangleRoom = false;
    }
    std::vector<std::string> names, attributeNames;
    std::string types;
    // The values go where their first touch maps large pages, not hundreds
    // of small ones, on this thread.
    const auto valueRoom = [&s](std::size_t count) {
        s.data.assign(count, 0.0f);
        return s.data.data();
    };
    if (calc::READ2(f, n, m, valueRoom, names, attributeNames, types, p == 1 ? 1 : 0, 0, status, row, 1, 1,
                    errName) != 0) {
        if (status != 312)
            calc::ERRREPORT(status, 1, row, errName);
        ended();
    }
    // The guard lets go first, or the file would be closed twice; the explicit close makes a
    // failure visible.
    guard.release();
    if (std::fclose(f) != 0)
        fail(-7, 1);

    if (given) {
        // The sums of the first row and the first column are compared, with a tolerance of a
        // thousandth: a row sum of 200 allows a difference of 0.2.
        float rowSum = 0.0f, colSum = 0.0f;
        for (std::int32_t k = 1; k <= n; ++k) {
            rowSum += s.x(1, k);
            colSum += s.x(k, 1);
        }
        if (std::fabs(rowSum - colSum) > 0.001f * std::fabs(rowSum)) {
            blank(2);
            line(" In a distance matrix the number of rows and the number of columns must");
            line("   be equal, and the matrix must be symmetrical, which it");
            line("   is not.");
            fail(249, 0);
        }
        if (measure_ == 3 && method_ == 5) {
            // The centroid update for this measure needs the data, which a
            // distance matrix does not hold. Reported, so the run is not
            // taken for a success with an empty dendrogram.
            blank();
            line("With centroid linkage and this distance measure");
            line("we cannot cluster from the distance matrix alone.");
            line("Please choose another linkage method or distance");
            line("measure.");
            blank();
            fail(60, 0);
        }
    }

    // The dendrogram file is built in order: header or columns marker, item count, the names
    // written further down, the fusion lines of the cycles and at last the next-item lines from
    // draw.
    if (p == 1) {
        bool ok = twoWay_ == 1 ? den_.twoWayHeader(calc::OPTVALS().text(Item::TwoWayMainFileAge), title_)
                               : den_.oneWayHeader(title_);
        if (ok)
            den_.count(n);
    } else {
        if (den_.columnsMarker())
            den_.count(n);
        // Has to come before the sums below, which are taken from the relativized values.
        check(relativizeColumns(s, columnRel_, out_, names));
    }

    // Squared deviations from the mean of each variable, summed over all: for one variable with
    // the values 1 and 3 the mean is 2 and tss is 2. It stays 0 for a given distance matrix, which
    // holds no data to sum.
    double tss = 0.0;
    if (!given) {
        for (std::int32_t v = 1; v <= m; ++v) {
            double sum = 0.0;
            for (std::int32_t k = 1; k <= n; ++k)
                sum += static_cast<double>(s.x(k, v));
            const double mean = sum / n;
            for (std::int32_t k = 1; k <= n; ++k) {
                const double dev = static_cast<double>(s.x(k, v)) - mean;
                tss += dev * dev;
            }
        }
    }

    // Every item's total (and, for the columns pass, its sum of squares),
    // summed over its values in order; the values of all items are walked
    // together down the data's columns, which lie contiguous in memory.
    s.rowTotals.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    std::vector<float> squares(p == 2 ? static_cast<std::size_t>(n) + 1 : 0, 0.0f);
    for (std::int32_t v = 1; v <= m; ++v) {
        const float* column = &s.x(1, v);
        float* totals = s.rowTotals.data() + 1;
        for (std::int32_t k = 0; k < n; ++k)
            totals[k] += column[k];
        if (p == 2) {
            float* ss = squares.data() + 1;
            for (std::int32_t k = 0; k < n; ++k)
                ss[k] += column[k] * column[k];
        }
    }
    // Every empty column of the columns' pass is named, not only the first.
    std::vector<std::int32_t> emptyColumns;
    for (std::int32_t k = 1; k <= n; ++k) {
        den_.name(names[static_cast<std::size_t>(k - 1)]);
        // The negated comparison also catches a NaN, which is not greater than 0 either.
        if (p == 2 && !(std::sqrt(squares[static_cast<std::size_t>(k)]) > 0.0f))
            emptyColumns.push_back(k);
    }
    if (!emptyColumns.empty()) {
        calc::EMPTYREPORT(76, emptyColumns, &names);
        ended();
    }
    s.startGroups();

    if (!triangleRoom)
        fail(9, 0);
    // The threads write zeros, so they have to be done before the first distance is stored; a late
    // one would wipe it out.
    warmup.join();
    if (given) {
        line("Distance measure: User provided distance matrix.");
        // The lower triangle of the given matrix, column by column.
        for (std::int32_t c = 1; c < n; ++c) {
            // below(c) starts at row c + 1, hence the index r - c - 1: for c = 2, rows 3 and 4 go
            // to places 0 and 1. A distance of 3 is stored as 9, unless the matrix is already
            // squared.
            float* to = s.below(c);
            const float* from = s.data.data() + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n);
            for (std::int32_t r = c + 1; r <= n; ++r) {
                const float v = from[r - 1];
                to[r - c - 1] = givenSquared_ == 1 ? v : v * v;
            }
        }
    } else {
        update("Calculating distance matrix...");
        phaseShare(0.0, 0.5);
        std::int32_t statsRequest = measure_ == 7 ? 1 : (measure_ == 10 || measure_ == 11) ? 2 : 0;
        std::vector<double> colStats(static_cast<std::size_t>(m), 0.0);
        std::string measureName;
        // types describes the columns of the matrix. In the columns pass the variables are the
        // rows, so all m of them count as 'Q'.
        const std::string distTypes = p == 1 ? types : std::string(static_cast<std::size_t>(m), 'Q');
        // DISTMATRIX may rescale rows in place (Morisita-Horn); the data
        // are needed afterwards only by the Jaccard centroid update.
        std::vector<float> work;
        float* x = s.data.data();
        if (measure_ == 9) {
            work.assign(s.data.begin(), s.data.end());
            x = work.data();
        }
        if (calc::DISTMATRIX(measure_, x, n, m, s.D.get(), 1, attributeNames, measureName, 0, p == 2 ? 1 : 0,
                             distTypes, statsRequest, colStats.data(), 0, calc::DistLayout::LowerByColumn,
                             &names) != 0)
            ended();
        line("Distance measure:  " + fmt::A(measureName, 30));
        line("Total sum of squares:  " + fmt::G(tss, 15, 7));
    }
    if (method_ == 7) {
        line("Flexible beta value selected is" + fmt::F(beta_, 7, 3));
        blank();
    }
    // Before the first fusion, because the updates change the distances.
    if (listD_ == 2)
        LISTDISTANCES(out_, s, names);

    update("Clustering...");
    phaseShare(0.5, 0.98);
    // Only here is the objective reported as a part of tss. In the example of 1 and 3 the squared
    // distance is 4, half of it is 2, and the single fusion uses up the whole tss of 2, leaving 0
    // percent.
    const bool euclideanWard = !given && measure_ == 4 && method_ == 6;
    float objective = 0.0f;
    TextDendrogram dendro(n);
    ClosestPairCache pairs;
    pairs.reset(s);
    // Filled anew by CLUSTERCYCLE in each cycle; after the last one it holds all n names in chain
    // order, which draw takes as its labels.
    std::vector<std::string> workNames;
    workNames.reserve(static_cast<std::size_t>(n));
    std::unique_ptr<GroupVariables> groups;
    if (oneWayGroups)
        groups = std::make_unique<GroupVariables>(
            GroupVariableOptions{groupLevel_, groupName_, levelCheck_ == 1}, n, rowEnt, secondPresent_);
    CycleReportInput report;
    report.level = info_;
    report.euclideanWard = euclideanWard;
    report.tss = tss;
    report.entityName = itemEntity;
    std::int32_t lastShown = -1;
    for (std::int32_t t = 1; t <= n - 1; ++t) {
        if (calc::gaugeStepCancelled(1, n - 1, t, lastShown)) {
            calc::CANCELCHECK(1);
            ended();
        }
        Fusion fusion;
        check(fuseClosest(s, pairs, measure_, method_, beta_, objective, fusion));
        const std::int32_t i = fusion.i, j = fusion.j;
        // Comes after the merge, so the sizes are those kept in fusion from before it.
        dendro.record(t, i, j, fusion.ni, fusion.nj, objective, den_);
        report.t = t;
        report.objective = objective;
        report.i = i;
        report.j = j;
        // Called at every report level because it counts the depths for the chaining figure. It
        // comes before groups->step, which can replace names by those of the second matrix; these
        // show from the next cycle on.
        CLUSTERCYCLE(out_, report, s, workNames, names);
        // The last fusion is left out: one group holding everything makes no variable. With n =
        // 10, cycle 6 passes 4.
        if (groups && t < n - 1)
            check(groups->step(n - t, s, names, out_));
    }

    // With five items a full chain has mean depth 2.8 and a balanced tree 2.4, so a mean of 2.6
    // gives 50 percent. With four items the two lie close together, at 2.25 and 2.
    if (n >= 5) {
        float percent = 0.0f;
        if (!percentChaining(s.depth, n, percent))
            fail(34, 0);
        blank(2);
        line("Percent chaining =" + fmt::F(percent, 7, 2));
    }

    update("Writing dendrogram...");
    phaseShare(0.98, 1.0);
    DrawOptions draw;
    draw.draw = crudeDen_ == 1;
    draw.wide = width_ == 2;
    draw.doubled = spacing_ == 2;
    draw.logFlag = logFlag_;
    check(dendro.draw(s, den_, out_, workNames, draw));
    // draw sets the flag to 1 when it refuses the log scale; the member keeps that for the rest of
    // the run.
    logFlag_ = draw.logFlag;
}

} // namespace

// A new runner for each call, so no option or open file of an earlier runner is carried over.
void runHierJoin() {
    HierJoinRunner runner;
    runner.run();
}

} // namespace hierjoin
