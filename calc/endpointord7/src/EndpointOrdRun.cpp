// The polar ordination run: options, the main matrix, the distance matrix
// among rows, then one axis after another (endpoints, projection, residual
// distances, report block), the graph files and the closing lines.
#include "endpointord7/EndpointOrdRun.h"

#include "endpointord7/EndpointRules.h"
#include "endpointord7/PolarProjection.h"

#include "calc/ColumnScores.h"
#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GaugePart.h"
#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/RunSteps.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace endpointord {

namespace fmt = calc::fmt;

// A file with fewer lines than count is no error: reading stops, status is 0 and the remaining
// names stay blank. The gap shows later, when axis() passes a blank name to FINDLABEL().
std::int32_t READCHOICES(std::vector<std::string>& names, std::int32_t count, std::int32_t& readCount,
                         std::int32_t& status) {
    // All places are filled before the file is opened, so the caller can index names up to count
    // even after a short read; a negative count gives an empty list.
    names.assign(static_cast<std::size_t>(std::max(count, 0)), std::string(12, ' '));
    readCount = 0;
    calc::TextFile file;
    if (!file.open(tavrel::workfiles::ChoicesFile, calc::TextFile::Mode::Read)) {
        status = calc::ERRREPORT(59, 0, 0);
        return status;
    }
    std::string lineText;
    for (std::int32_t k = 0; k < count; ++k) {
        if (!file.readLine(lineText)) {
            // A failed read at the end of the file is the normal stop; a failed read anywhere else
            // is an error.
            if (file.atEnd())
                break;
            calc::ERRREPORT(0, 7, 0);
            status = 1;
            return status;
        }
        names[static_cast<std::size_t>(k)] = fmt::A(lineText, 12);
        ++readCount;
    }
    status = 0;
    return status;
}

// Both sides are cut or padded to 12 characters before comparing, so longer names match on their
// first 12 and, among equal names, the first row wins. On failure index is left as it was.
std::int32_t FINDLABEL(const std::vector<std::string>& rowNames, const std::string& label,
                       std::int32_t& index, std::int32_t& status) {
    const std::string wanted = fmt::A(label, 12);
    for (std::size_t i = 0; i < rowNames.size(); ++i)
        if (fmt::A(rowNames[i], 12) == wanted) {
            index = static_cast<std::int32_t>(i);
            status = 0;
            return status;
        }
    status = calc::ERRREPORT(58, 0, 0);
    return status;
}

namespace {

using calc::RunEnded;

// Indexed by measure code minus one. The order must agree with the codes tested elsewhere in the
// run, such as 7 for Chi-square and 10 and 11 for the two Gower forms.
const char* const MeasureNames[11] = {"Sorensen (Bray & Curtis)",
                                      "Relative Sorensen",
                                      "Jaccard",
                                      "Euclidean (Pythagorean)",
                                      "Relative Euclidean",
                                      "Correlation",
                                      "Chi-square",
                                      "Squared Euclidean",
                                      "Morisita-Horn",
                                      "Gower",
                                      "Gower ignore 0,0"};
const char* const RuleNames[4] = {"Original", "Var.-Regression", "Minimum Deviation", "Subjective ends"};

// An unknown code gives 18 blanks instead of an index outside the table.
std::string ruleName(std::int32_t code) {
    return fmt::A(code >= 1 && code <= 4 ? RuleNames[code - 1] : "", 18);
}
// Only code 2 means city-block; other values, including the default 0 of minimizing_, print as
// Euclidean.
std::string geometryName(std::int32_t code) {
    return fmt::A(code == 2 ? "City-block" : "Euclidean", 18);
}
std::string trimmedBoth(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

// Holds the state that the steps hand on to each other. They depend on their order: start()
// settles the options, readMatrix() the sizes and names, distances() fills d_, and each axis()
// call replaces d_ by what that axis leaves unexplained.
class PolarRun : calc::RunSteps {
  public:
    void run();

  private:
    // Column by column, the layout that DistanceView and the projection routines expect of d_.
    float& dist(std::int32_t i, std::int32_t j) {
        return d_[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n_)];
    }

    void start();
    void readMatrix();
    void echo();
    void distances();
    void printMatrix(int w, int dec, int perLine);
    bool axis(std::int32_t a); // false: the axis loop ends
    void writeAxis(std::int32_t a);
    void finish();

    std::string title_;
    // Option values as start() leaves them. laterRule_ is 0 when no rule follows the subjective
    // axes, and graphCol_ holds the option less one.
    std::int32_t measure_ = 3, rule_ = 2, projection_ = 1, residuals_ = 1, axes_ = 3, listResidual_ = 3,
                 listDistance_ = 1, minimizing_ = 0, subjectiveAxes_ = 2, laterRule_ = 0, graphCol_ = 0;

    calc::CalcMatrix matrix_;
    std::int32_t n_ = 0, m_ = 0;
    std::vector<std::string> rowNames_;
    // Endpoint names for subjective axes, two for each axis in turn.
    std::vector<std::string> choices_;
    // The full symmetric matrix: original distances until the first axis is taken out, residual
    // distances from then on.
    std::vector<float> d_;
    // One column of n_ scores per axis, with room for axes_ columns; only the first extracted_ of
    // them are filled.
    std::vector<float> scores_;
    std::vector<float> x_, work_;
    // ss0_ is the fixed base of the percentages; rss_, cumulative_ and axisPercent_ describe the
    // latest axis.
    float ss0_ = 0.0f, rss_ = 0.0f, cumulative_ = 0.0f, axisPercent_ = 0.0f;
    EndpointChoice choice_;
    // Axes completed, which can be fewer than axes_ when the distances are used up early.
    std::int32_t extracted_ = 0;
};

void PolarRun::run() {
    runFrame([this] {
        start();
        readMatrix();
        echo();
        // The distances and the axes on one bar by their work: the
        // distances take n^2 m / 2, an axis by the minimum-deviation rule
        // examines every pair of rows over all rows (n^3 / 2, each a square
        // root), one by the other rules a few sweeps of the matrix.
        const double n = n_, pairs = 0.5 * n * n * m_;
        // ends[a] is the work done once axis a is finished, and ends[0] that of the distances.
        // With n = 100, m = 50 and three axes by rule 2 this is 250000 plus three times 60000, so
        // the distances take about 58% of the bar.
        std::vector<double> ends(static_cast<std::size_t>(axes_) + 1, pairs);
        for (std::int32_t a = 1; a <= axes_; ++a) {
            // Planned before the loop starts, because axis() overwrites rule_ when it passes to
            // the later rule.
            const std::int32_t rule = rule_ == 4 && a > subjectiveAxes_ ? laterRule_ : rule_;
            const double sweeps = rule == 3 ? 2.0 * n : 6.0;
            ends[static_cast<std::size_t>(a)] = ends[static_cast<std::size_t>(a) - 1] + sweeps * n * n;
        }
        const double total = ends.back();
        calc::GaugePart whole(0.0, 1.0);
        calc::GaugeStages part;
        part(0.0, pairs / total);
        distances();
        for (std::int32_t a = 1; a <= axes_; ++a) {
            part(ends[static_cast<std::size_t>(a) - 1] / total, ends[static_cast<std::size_t>(a)] / total);
            // Stopping early is a normal end: the axis that was not completed is not counted, and
            // finish() still writes those before it.
            if (!axis(a))
                break;
            ++extracted_;
        }
        // Takes the bar to its end also when the loop stopped before the last planned axis.
        part(1.0, 1.0);
        finish();
    });
}

void PolarRun::start() {
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    calc::setOptionsItemCount(calc::OptValues::Items);
    openResult();
    blank();
    line(std::string(27, '*') + " Bray-Curtis Ordination " + std::string(27, '*'));
    calc::OptValues& o = calc::OPTVALS();
    // The defaults have to be set before readOptions(); set afterwards they would overwrite what
    // it read.
    o.setI(Item::BcordDistance, 3);
    o.setI(Item::BcordEndPoint, 2);
    o.setI(Item::AxisProjection, 1);
    o.setI(Item::ResidualDistances, 1);
    o.setI(Item::Axes91, 3);
    o.setI(Item::ListResidual, 3);
    o.setI(Item::ListDistance, 1);
    o.setI(Item::BcordMinimizing, 0);
    o.setI(Item::BcordNSEPA, 2);
    o.setI(Item::BcordNonSubjective, 0);
    o.setI(Item::BcordGraphCol, 0);
    readOptions();
    measure_ = o.i(Item::BcordDistance);
    rule_ = o.i(Item::BcordEndPoint);
    projection_ = o.i(Item::AxisProjection);
    residuals_ = o.i(Item::ResidualDistances);
    // The endpoint table holds nine axes and the status text one digit, so
    // out-of-range axis counts that the options reader kept are clipped.
    axes_ = std::clamp(o.i(Item::Axes91), 1, 9);
    listResidual_ = o.i(Item::ListResidual);
    listDistance_ = o.i(Item::ListDistance);
    minimizing_ = o.i(Item::BcordMinimizing);
    // With rule 4, a count of 0 means that the later rule applies from the first axis on.
    subjectiveAxes_ = std::clamp(o.i(Item::BcordNSEPA), 0, 9);
    laterRule_ = o.i(Item::BcordNonSubjective);
    // An option value of 2 becomes 1, the only value for which finish() writes column scores; the
    // default 0 becomes -1.
    graphCol_ = o.i(Item::BcordGraphCol) - 1;
    // A later rule that would never be reached is cleared, so echo() does not list it and its
    // value is not checked below.
    if (!(rule_ == 4 && subjectiveAxes_ < axes_))
        laterRule_ = 0;
    // These values index name tables, and the rule after the subjective
    // axes must be one that finds its own endpoints (another rule 4 would
    // read names past those given): a value the reader kept out of range is
    // refused before anything is computed.
    const bool laterRuleInForce = rule_ == 4 && subjectiveAxes_ < axes_;
    if (measure_ < 1 || measure_ > 11 || rule_ < 1 || rule_ > 4 ||
        (laterRuleInForce && (laterRule_ < 1 || laterRule_ > 3)))
        fail(60, 0);
    dateAndNames({0, 1});
    title_ = fmt::A(o.text(Item::Description), 80);
    blank();
    line(title_);
}

// Reads the header first, checks the sizes, and only then reads the body. The code after each
// failed step relies on fail() and ended() not returning.
void PolarRun::readMatrix() {
    std::FILE* f = std::fopen(tavrel::workfiles::WorkMatrix, "rb");
    if (!f)
        fail(1, 1);
    // Closes the file on every way out of this function, exceptions included. It holds a reference
    // to f, so setting f to null switches it off.
    struct Closer {
        std::FILE*& f;
        ~Closer() {
            if (f)
                std::fclose(f);
        }
    } closer{f};
    calc::UPDATE("Reading main matrix...", calc::cancelFlag());
    if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
        ended();
    std::int32_t status = 0, row = 0;
    std::string name(12, ' ');
    if (calc::READ1(f, matrix_.nent, matrix_.natt, matrix_.rowEntity, matrix_.colEntity, status, row, name) !=
        0)
        fail(status, 1, row, name);
    n_ = matrix_.nent;
    m_ = matrix_.natt;
    // The sizes come from the file, so they are tested before READ2() stores a matrix of that
    // size.
    if (calc::SIZECHECK(n_, m_, 1) != 0 || calc::SIZECHECK(n_, m_, 4) != 0)
        ended();
    try {
        if (calc::READ2(f, n_, m_, matrix_.values, matrix_.rowNames, matrix_.colNames, matrix_.types, 1, 0,
                        status, row, 1, 0, name) != 0) {
            // Status 312 ends the run without a report from here; other codes are reported with
            // the row and name where reading stopped.
            if (status == 312)
                ended();
            fail(status, 1, row, name);
        }
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
    // f is cleared before the result is tested, since leaving through fail() would otherwise make
    // Closer close the same file twice.
    const int closed = std::fclose(f);
    f = nullptr;
    if (closed != 0)
        fail(-7, 1);
    // The report, the endpoint lookup and the graph file use this copy of the row names.
    rowNames_ = matrix_.rowNames;
    std::int32_t categorical = 0;
    calc::COUNTCVARS(matrix_.types, m_, categorical);
    // One categorical column is enough to refuse a measure other than the two Gower forms.
    if (categorical >= 1 && measure_ != 10 && measure_ != 11)
        fail(313, 1);
    if (rule_ == 4) {
        // Two names per subjective axis. The count read is not compared here, so a missing name
        // matters only when its axis is reached.
        std::int32_t readCount = 0;
        if (READCHOICES(choices_, 2 * subjectiveAxes_, readCount, status) != 0)
            ended();
    }
}

void PolarRun::echo() {
    const std::string rowEnt = trimmedBoth(matrix_.rowEntity), colEnt = trimmedBoth(matrix_.colEntity);
    blank();
    line("Ordination of " + rowEnt + " in " + colEnt + " space." + fmt::I(n_, 8) + " " + rowEnt + "  " +
         fmt::I(m_, 8) + " " + colEnt);
    blank();
    line(std::string(10, ' ') + "The following options were selected:");
    blank();
    const std::string five(5, ' ');
    line(five + " Distance measure = " + fmt::A(MeasureNames[measure_ - 1], 30));
    line(five + " Endpoint selection = " + ruleName(rule_));
    // laterRule_ is nonzero only when it will be used, so this line appears only for runs that
    // change rule part way.
    if (laterRule_ != 0)
        line(five + " Endpoint selection for axes after" + fmt::I(subjectiveAxes_, 2) + " = " +
             ruleName(laterRule_));
    if (rule_ == 3) {
        line(five + " Distance minimized = " + geometryName(minimizing_));
        blank();
    }
    line(five + " Projection geometry = " + geometryName(projection_));
    line(five + " Calculation of residuals = " + geometryName(residuals_));
    blank(2);
    line(std::string(10, ' ') + "Output options selected:");
    blank();
    line(std::string(2, ' ') + (listDistance_ == 2 ? "*" : " ") + "   Write distance matrix");
    line("  *   Write axes 1 through" + fmt::I(axes_, 2));
    if (listResidual_ > 0)
        line("  *   Write residual distance matrix for axis" + fmt::I(listResidual_, 2));
    else
        line(std::string(6, ' ') + "Write no residual distance matrix");
}

// Computes the distances in packed form, frees the data, and then unpacks them into the square
// matrix, so that the data values and the square matrix are not held together.
void PolarRun::distances() {
    update("Calculating distance matrix...");
    std::vector<float> packed;
    std::vector<double> colStats;
    try {
        // One value for each pair of rows: 4 rows need 4 * 3 / 2 = 6.
        packed.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_ - 1) / 2, 0.0f);
        colStats.assign(static_cast<std::size_t>(std::max(m_, n_)), 0.0);
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
    std::int32_t request = measure_ == 7 ? 1 : (measure_ == 10 || measure_ == 11) ? 2 : 0;
    std::string name;
    if (calc::DISTMATRIX(measure_, matrix_.values.data(), n_, m_, packed.data(), 0, matrix_.colNames, name,
                         matrix_.types, request, colStats.data(), 1, &matrix_.rowNames) != 0)
        ended();
    // The data are not needed again until the column scores, which read the
    // file afresh; free them before the full matrix is allocated.
    std::vector<float>().swap(matrix_.values);
    // Swapping with an empty temporary gives the storage back; clear() alone would keep the
    // capacity.
    std::vector<std::string>().swap(matrix_.colNames);
    std::vector<double>().swap(colStats);
    if (calc::SIZECHECK(n_, n_, 1) != 0)
        ended();
    try {
        d_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), 0.0f);
        scores_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(axes_), 0.0f);
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
    // The packed values run through the lower triangle row by row: (1,0), (2,0), (2,1), (3,0) and
    // so on, so pair (3,1) is at 3 * 2 / 2 + 1 = 4. Both triangles are set, and the diagonal keeps
    // its zeros.
    std::size_t p = 0;
    for (std::int32_t i = 1; i < n_; ++i)
        for (std::int32_t j = 0; j < i; ++j) {
            dist(i, j) = packed[p];
            dist(j, i) = packed[p];
            ++p;
        }
    std::vector<float>().swap(packed);
    // Has to be taken now, as the first axis overwrites the original distances.
    ss0_ = sumOfSquaredDistances(d_.data(), n_);
    if (listDistance_ == 2) {
        blank(2);
        line(title_);
        line(std::string(20, ' ') + "DISTANCE MATRIX");
        blank();
        printMatrix(11, 6, 10);
    }
}

// The lower triangle with the diagonal: each row's name alone on a line,
// then its values, each followed by a blank, perLine to a line.
void PolarRun::printMatrix(int w, int dec, int perLine) {
    // Row i has i + 1 values, so with ten to a line the eleventh row needs a second line. What is
    // printed is whatever d_ holds at the time, original or residual distances.
    for (std::int32_t i = 0; i < n_; ++i) {
        line(fmt::A(rowNames_[static_cast<std::size_t>(i)], 12));
        std::string text;
        int onLine = 0;
        for (std::int32_t j = 0; j <= i; ++j) {
            text += fmt::E(dist(i, j), w, dec) + " ";
            if (++onLine == perLine) {
                line(text);
                text.clear();
                onLine = 0;
            }
        }
        if (onLine > 0)
            line(text);
    }
}

// Finds the endpoints in the current matrix, projects the rows, replaces the matrix by its
// residuals, reports, and stores the scores. It returns false when the endpoints are missing or no
// distance is left between them.
bool PolarRun::axis(std::int32_t a) {
    update("Calculating axis " + std::to_string(a));
    // The change is permanent: later axes and the statistics in writeAxis() go by the new rule.
    if (rule_ == 4 && a > subjectiveAxes_)
        rule_ = laterRule_; // 1..3, checked with the options
    // Starts each axis with no endpoints, so a rule that finds none cannot pick up those of the
    // axis before.
    choice_ = EndpointChoice{};
    if (rule_ == 4) {
        std::int32_t status = 0;
        // Axis a uses names 2a - 2 and 2a - 1, so axis 2 uses entries 2 and 3. The second name is
        // not looked up if the first fails, which leaves a single report.
        if (FINDLABEL(rowNames_, choices_[static_cast<std::size_t>(2 * a - 2)], choice_.a, status) != 0 ||
            FINDLABEL(rowNames_, choices_[static_cast<std::size_t>(2 * a - 1)], choice_.b, status) != 0)
            ended();
    } else if (rule_ >= 1 && rule_ <= 3) {
        std::int32_t status = 0;
        FINDENDPOINTS(rule_, status, minimizing_, DistanceView{d_.data(), n_}, work_, choice_);
        // Failure to find endpoints is an error that ends the run, unlike the zero length below,
        // which ends only the axis loop.
        if (status != 0) {
            blank();
            line("Error finding endpoints for axis" + fmt::I(a, 3));
            ended();
        }
    }
    // Rule 1 finds no first endpoint when no row has a positive sum of
    // distances: the axis has no length.
    const float length = choice_.a >= 0 && choice_.b >= 0 ? dist(choice_.a, choice_.b) : 0.0f;
    // The Euclidean projection divides by twice the length, so an axis of zero length must not go
    // further. Choosing the same row for both ends also leads here, because the diagonal is zero.
    if (length <= 0.0f) {
        blank();
        line("All of the possible information has been extracted.");
        return false;
    }
    // The scores need the distances from before this axis, so the projection must come before
    // residualDistances() changes d_. The two geometries are separate options and may differ.
    projectOnAxis(d_.data(), n_, choice_.a, choice_.b, projection_ == 2, x_);
    rss_ = n_ < 2 ? 0.0f : residualDistances(d_.data(), n_, x_, residuals_ == 1);
    const float previous = cumulative_;
    // Measured against the original sum, so the share of one axis is a difference. With ss0_ = 200
    // and residual sums of 80 and then 50, the cumulative values are 60% and 75%, and the second
    // axis gets 15%.
    cumulative_ = (1.0f - rss_ / ss0_) * 100.0f;
    axisPercent_ = cumulative_ - previous;
    writeAxis(a);
    // Axis a fills column a - 1: with 50 rows, axis 3 takes elements 100 to 149.
    std::copy(x_.begin(), x_.end(), scores_.begin() + static_cast<std::ptrdiff_t>(a - 1) * n_);
    return true;
}

// Runs after the residuals are computed and relies on both endpoints being valid, which the length
// test in axis() ensures.
void PolarRun::writeAxis(std::int32_t a) {
    const std::string five(5, ' ');
    const std::string& nameA = rowNames_[static_cast<std::size_t>(choice_.a)];
    const std::string& nameB = rowNames_[static_cast<std::size_t>(choice_.b)];
    blank(2);
    line(title_);
    blank();
    line(five + "Endpoints for axis" + fmt::I(a, 2) + ": " + fmt::A(nameA, 12) + "  " + fmt::A(nameB, 12));
    line(five + "Distances (ordination scores) are from " + fmt::A(nameA, 12));
    blank(2);
    if (a == 1) {
        line(five + "Sum of squares of non-redundant distances");
        line("     in original matrix = " + fmt::E(ss0_, 11, 6));
        blank(2);
    }
    // Only rules 2 and 3 leave a statistic in choice_; the original rule and subjective endpoints
    // print none.
    if (rule_ == 2) {
        line(five + "Regression coefficient for this axis  = " + fmt::G(choice_.regression, 14, 4));
        line(five + "Variance in distances from the first endpoint = " + fmt::G(choice_.variance, 14, 4));
        blank(2);
    } else if (rule_ == 3) {
        line(std::string(10, ' ') +
             "Sum of the distances to this axis = " + fmt::E(choice_.deviation, 11, 6));
        blank(2);
    }
    line(five + "Axis" + fmt::I(a, 2) + " extracted " + fmt::FE(axisPercent_, 6, 2, 0) +
         "% of the original distance matrix");
    line(five + "Cumulative: " + fmt::FE(cumulative_, 6, 2, 0) + "%");
    line(five + "Sum of squares of residual distances remaining = " + fmt::E(rss_, 11, 6));
    blank();
    line(five + "Ordination scores on axis" + fmt::I(a, 2));
    std::string heads, rules;
    // Four repeats of the heading, matching the four scores that the loop below puts on a line.
    for (int k = 0; k < 4; ++k) {
        heads += "   Seq. Name          Score   ";
        rules += " ------ ----------- --------  ";
    }
    line(heads);
    line(rules);
    std::string text;
    // The axis' scores in one form, four to a line.
    const fmt::ColumnForm form(x_.data(), static_cast<std::size_t>(n_), 8, 3);
    for (std::int32_t i = 0; i < n_; ++i) {
        text += fmt::I(i + 1, 7) + " " + fmt::A(rowNames_[static_cast<std::size_t>(i)], 12) +
                form(x_[static_cast<std::size_t>(i)]) + "  ";
        // Ten rows give lines of 4, 4 and 2, the last one written after the loop.
        if ((i + 1) % 4 == 0) {
            line(text);
            text.clear();
        }
    }
    if (!text.empty())
        line(text);
    // By now d_ holds the distances left after this axis, so the shared printing routine shows the
    // residual matrix.
    if (a == listResidual_) {
        blank(2);
        line(std::string(10, ' ') + "RESIDUAL DISTANCE MATRIX FOR AXIS" + fmt::I(a, 2));
        blank();
        printMatrix(11, 4, 6);
    }
}

void PolarRun::finish() {
    std::int32_t status = 0;
    // The scores lie axis by axis, so the first extracted_ columns form one unbroken block even
    // when more were allocated.
    calc::WRITEGRAPH(tavrel::workfiles::GraphRowFile, title_, extracted_, extracted_, n_, scores_.data(),
                     rowNames_, 0, status);
    if (status != 0)
        ended();
    if (graphCol_ == 1) {
        update("Reading main matrix...");
        calc::CalcMatrix again;
        // The values and column names were freed in distances(), so the file is read again. Its
        // rows come in the same order as those in scores_, as the weighted averages require.
        if (calc::READMATRIX(tavrel::workfiles::WorkMatrix, 1, 1, 0, 1, 0, again) != 0)
            ended();
        blank();
        line("Writing weighted average scores on" + fmt::I(extracted_, 2) + " axes for" +
             fmt::I(again.natt, 6) + " " + fmt::A(matrix_.colEntity, 12));
        line("   into file for graphing.");
        calc::WACOLSCORES(again.values.data(), again.nent, again.natt, scores_.data(), extracted_,
                          again.colNames, title_, out_, status);
        if (status != 0)
            ended();
    }
    blank(2);
    // Written only when the graph files succeeded, since a failure above ends the run first.
    line("************ Bray-Curtis ordination completed ************");
}

} // namespace

// A fresh object for each call, so options, distances and the axis count do not carry over from
// one run to the next in the same process.
void runEndpointOrd() {
    PolarRun run;
    run.run();
}

} // namespace endpointord
