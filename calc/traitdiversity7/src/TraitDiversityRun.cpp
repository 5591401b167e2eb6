// The functional diversity run: options, the main matrix (sample units by
// species) and the traits matrix (species by traits), the species
// distances, then each requested index in turn, the report table and the
// output files.
#include "traitdiversity7/TraitDiversityRun.h"

#include "traitdiversity7/FunctionalDiversity.h"

#include "calc/CsvWriter.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/GaugePart.h"
#include "calc/ReplacingFile.h"
#include "calc/RunSteps.h"
#include "calc/SheetWriter.h"
#include "calc/SizeCheck.h"
#include "calc/WorkerPool.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace traitdiversity {

namespace {

namespace fmt = calc::fmt;
using calc::RunEnded;

// File codes of the message table.
constexpr std::int32_t FileMain = 1, FileTraits = 33, FileCsv = 56, FileCwm = 61, FileDistances = 44;

// Option texts and entity names carry trailing blanks in places. A path is passed through here
// before it is opened or its ending tested, since "a.csv  " would not end in ".csv".
std::string trimmed(const std::string& s) {
    return std::string(fmt::trimRight(s));
}
// The width of 12 has to agree with the headings of table() and listDistances(), which reserve 12
// characters for a row name.
std::string name12(const std::string& s) {
    return fmt::A(fmt::trimRight(s), 12);
}
// A value of the table: fixed while it fits, else in exponent form.
std::string tableValue(double v) {
    // 99999.5 takes 12 characters with six decimals and so keeps a blank in the 13 wide column,
    // while 100000 would fill all 13 and touch the number before it. A NaN fails the comparison
    // and takes the exponent form.
    return std::fabs(v) < 1.0e5 ? fmt::F(v, 13, 6) : fmt::E(v, 13, 5);
}
// The comparison ignores case, so "OUT.CSV" counts. The length test comes first because size() - 4
// would wrap round for a shorter path and substr would throw.
bool endsWithCsv(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the step through unsigned char.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".csv";
}

// State of one run. readData() fills the matrices, sizes, choices and pool; the steps after it
// read them and leave their results in vectors that table() prints at the end.
class TraitDiversityRun : calc::RunSteps {
  public:
    // A count of zero or less leaves the choice for the pool to readData(), which goes by the size
    // of the work.
    explicit TraitDiversityRun(int threads) : threads_(threads) {}
    void run();

  private:
    void start();
    void readData();
    void echoChoices();
    void distances();
    void writeMatrixCsv(const std::string& path, std::int32_t rows, std::int32_t cols, const double* values,
                        const std::vector<std::string>& rowNames, const std::vector<std::string>& colNames,
                        const std::string& rowEntity, const std::string& colEntity, std::int32_t fileCode);
    // Shared by cwmOutput() and basic(), so the CWM file and the indices rest on the same traits
    // in the same order.
    std::int32_t quantitativeCwm(std::vector<double>& cwm, std::vector<std::string>& names) const;
    void cwmOutput();
    void raoQAll();
    void raoQSeparate();
    void fdis();
    void basic();
    void table();
    void listDistances();

    int threads_ = 0;
    // main_ holds the abundances and traits_ the traits. Species j is column j of the first and
    // row j of the second.
    calc::CalcMatrix main_, traits_;
    std::int32_t n_ = 0, p_ = 0, t_ = 0;
    // Column by column: trait k of species j is at j + k * p_.
    std::vector<double> x_; // traits in double, p x t
    TraitDistance measure_ = TraitDistance::Gower;
    Standardize standardize_ = Standardize::Range;
    Correction correction_ = Correction::Cailliez;
    bool anyCategorical_ = false;
    // Distances among the species, p x p, with the pair i, j at i + j * p_. Filled by distances(),
    // which must run before raoQAll() and before the principal coordinates in fdis().
    std::vector<double> d_;
    // One value per sample unit. An empty vector means that the step was not asked for or could
    // not be done, and table() then leaves out its columns.
    std::vector<double> q_, fdis_, richness_, shannon_, simpson_;
    std::int32_t cwmTraits_ = 0; // traits of the CWM matrix that richness, Shannon and Simpson came from
    // Made in readData() once the sizes are known, and used by both Rao's Q steps.
    std::unique_ptr<calc::WorkerPool> pool_;
};

void TraitDiversityRun::run() {
    runFrame([this] {
        start();
        // The matrices are read before the size of the work is known: the
        // bar starts once they are.
        calc::GaugePart whole(0.0, 1.0);
        calc::GaugeStages part;
        part(0.0, 0.0);
        readData();
        echoChoices();
        const calc::OptValues& o = calc::OPTVALS();
        // raoQAll() and the principal coordinates in fdis() read d_, and both listings are written
        // inside distances(), so a new user of d_ must be added to this condition. raoQSeparate()
        // makes its own distances for the single traits.
        const bool needDistances = o.i(Item::DoQ) == 1 || o.i(Item::DoQseparate) == 1 ||
                                   o.i(Item::DoFDis) == 1 || o.i(Item::ListTraitDist) == 1 ||
                                   o.i(Item::ListCSVTraitDist) == 1;
        // The steps asked for, on one bar by their work: the distances
        // among the p species over t traits, the means of the n units,
        // Rao's Q over every pair of species in every unit (once, and once
        // a trait), the dispersion (with the principal coordinates, an
        // eigenanalysis of order p^3) and the basic indices.
        const double n = n_, p = p_, t = t_;
        const double distancesWork = needDistances ? p * p * t : 0.0,
                     cwmWork = o.i(Item::ListCWM) == 1 ? n * p * t : 0.0,
                     qWork = o.i(Item::DoQ) == 1 ? n * p * p : 0.0,
                     qSeparateWork = o.i(Item::DoQseparate) == 1 ? t * (1.0 + n) * p * p : 0.0,
                     fdisWork = o.i(Item::DoFDis) != 1     ? 0.0
                                : o.i(Item::FDisPCoA) == 0 ? n * p * t
                                                           : 4.0 * p * p * p + n * p * p,
                     basicWork = o.i(Item::DoBasicDiv) == 1 ? n * p * t : 0.0;
        // The floor of 1 keeps the divisions in next() defined when no step is asked for and the
        // sum is 0.
        const double total =
            std::max(distancesWork + cwmWork + qWork + qSeparateWork + fdisWork + basicWork, 1.0);
        double done = 0.0;
        // Gives the coming step its stretch of the bar, so it is called before the step and in the
        // order of the run. With n = 10, p = 20, t = 5 and the distances, Q, FDis by principal
        // coordinates and the basic indices asked for, the total is 2000 + 4000 + 36000 + 1000 =
        // 43000; the distances get 0 to 0.047 and Q 0.047 to 0.140. A step not asked for has work
        // 0 and moves nothing.
        const auto next = [&](double work) {
            part(done / total, (done + work) / total);
            done += work;
        };
        next(distancesWork);
        if (needDistances)
            distances();
        next(cwmWork);
        if (o.i(Item::ListCWM) == 1)
            cwmOutput();
        next(qWork);
        if (o.i(Item::DoQ) == 1)
            raoQAll();
        next(qSeparateWork);
        if (o.i(Item::DoQseparate) == 1)
            raoQSeparate();
        next(fdisWork);
        if (o.i(Item::DoFDis) == 1)
            fdis();
        next(basicWork);
        if (o.i(Item::DoBasicDiv) == 1)
            basic();
        part(1.0, 1.0);
        // Comes after all the steps, because it joins their results in one row per sample unit.
        table();
        blank();
        line(std::string(25, '*') + " Functional diversity completed " + std::string(25, '*'));
    });
}

void TraitDiversityRun::start() {
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    // Defaults, set before readOptions() so that values read from the options replace them and not
    // the reverse. As readData() decodes them they mean Gower distances, scaling by range and the
    // Cailliez correction; FDis goes through principal coordinates.
    calc::OptValues& o = calc::OPTVALS();
    o.setI(Item::TraitsDMeas, 2);
    o.setI(Item::FuncDivStand, 1);
    o.setI(Item::DoQ, 1);
    o.setI(Item::DoBasicDiv, 1);
    o.setI(Item::DoFDis, 1);
    o.setI(Item::FDisPCoA, 1);
    o.setI(Item::NonEuclidAdj, 2);
    readOptions();
    openResult();
    blank();
    line("****************** FUNCTIONAL DIVERSITY OF TRAITS ******************");
    dateAndNames({0, 1, 3});
    blank();
    line(fmt::A(o.text(Item::Description), 80));
}

// Reads both matrices, refuses data that the later steps can't use and turns the option numbers
// into the enums. The steps that follow rely on these checks and don't repeat them.
void TraitDiversityRun::readData() {
    update("Reading data...");
    if (calc::READMATRIX(tavrel::workfiles::WorkMatrix, FileMain, 1, 1, 1, 0, main_) != 0)
        ended();
    if (calc::READMATRIX(tavrel::workfiles::WorkMatrix3, FileTraits, 1, 0, 3, 0, traits_) != 0)
        ended();
    n_ = main_.nent;
    p_ = main_.natt;
    t_ = traits_.natt;
    std::int32_t categorical = 0;
    // The cells of the main matrix are used as abundances, which category codes can't be, so one
    // categorical column is enough to end the run.
    calc::COUNTCVARS(main_.types, p_, categorical);
    if (categorical > 0)
        fail(313, FileMain);
    if (traits_.nent != p_)
        fail(99, FileTraits); // the traits' rows are the main matrix's columns
    // Abundances become proportions of a unit's total, and a negative one would make those
    // meaningless.
    for (float v : main_.values)
        if (v < 0.0f)
            fail(236, FileMain);
    // Widened to double once here, so that the distances, means and standardization work from the
    // same values.
    x_.assign(traits_.values.begin(), traits_.values.end());
    for (std::int32_t k = 0; k < t_; ++k)
        anyCategorical_ = anyCategorical_ || isCategorical(traits_.types, k);
    const calc::OptValues& o = calc::OPTVALS();
    // Numbers outside the listed ones fall back to the defaults of start(): a measure other than 1
    // is Gower, a standardization other than 2 or 3 is by range, a correction other than 1 or 3 is
    // Cailliez.
    measure_ = o.i(Item::TraitsDMeas) == 1 ? TraitDistance::Euclidean : TraitDistance::Gower;
    const std::int32_t st = o.i(Item::FuncDivStand);
    standardize_ = st == 2 ? Standardize::Deviates : st == 3 ? Standardize::None : Standardize::Range;
    const std::int32_t corr = o.i(Item::NonEuclidAdj);
    correction_ = corr == 1 ? Correction::None : corr == 3 ? Correction::Lingoes : Correction::Cailliez;
    // Categorical traits have no place in Euclidean distances or in a
    // standardized trait space.
    if (anyCategorical_ &&
        (measure_ == TraitDistance::Euclidean || (o.i(Item::DoFDis) == 1 && o.i(Item::FDisPCoA) == 0)))
        fail(325, FileTraits);
    // Estimated work of Rao's Q, with the pairs of species counted in eighths by integer division;
    // max() keeps the factor at 1 for fewer than 8 species. 500 units by 400 species give 500 *
    // 400 * 50 = 1e7, below the limit, so one thread; 1,000 units give 2e7 and the default number.
    // The cast comes first so that the product is formed in double.
    const double work = static_cast<double>(n_) * p_ * std::max(p_ / 8, 1);
    int threads = threads_ > 0 ? threads_ : (work < 2.0e7 ? 1 : calc::WorkerPool::defaultThreads());
    // The pool takes the number worked out above, whereas principalCoordinates() is handed
    // threads_ as the caller gave it.
    pool_ = std::make_unique<calc::WorkerPool>(threads);
}

void TraitDiversityRun::echoChoices() {
    const std::string rowEnt = trimmed(main_.rowEntity), spp = trimmed(traits_.rowEntity);
    blank();
    line(fmt::I(n_, 8) + " " + rowEnt + " (rows of the main matrix)");
    line(fmt::I(p_, 8) + " " + spp + " (columns of the main matrix, rows of the traits matrix)");
    line(fmt::I(t_, 8) + " " + trimmed(traits_.colEntity) + " (columns of the traits matrix)");
    blank();
    line(spp + " in " + trimmed(traits_.colEntity) + " space");
    if (measure_ == TraitDistance::Gower) {
        line("Distances between " + spp + ": Gower (1971), quantitative traits scaled by their range,");
        line("categorical traits 0 when equal and 1 when different, all traits weighted equally.");
    } else {
        // Indexed by the enum's value less one, so the values of Standardize must run from 1 in
        // the order of these texts.
        static constexpr const char* How[3] = {"by range (0 to 1)", "to standard deviates", "not at all"};
        line("Distances between " + spp + ": Euclidean, traits standardized " +
             How[static_cast<int>(standardize_) - 1] + ".");
    }
}

void TraitDiversityRun::distances() {
    update("Calculating distances among species...");
    // Tested before d_ grows to p x p doubles: 10,000 species would take 800 MB.
    if (calc::SIZECHECK(p_, p_, 3) != 0)
        ended();
    speciesDistances(x_.data(), p_, t_, traits_.types, measure_, standardize_, d_);
    const calc::OptValues& o = calc::OPTVALS();
    if (o.i(Item::ListTraitDist) == 1)
        listDistances();
    if (o.i(Item::ListCSVTraitDist) == 1) {
        const std::string path = trimmed(o.text(Item::TraitDistFile));
        writeMatrixCsv(path, p_, p_, d_.data(), traits_.rowNames, traits_.rowNames, traits_.rowEntity,
                       traits_.rowEntity, FileDistances);
        blank();
        line("Distance matrix of " + trimmed(traits_.rowEntity) + " written to " + path);
    }
}

void TraitDiversityRun::listDistances() {
    blank();
    line("DISTANCE MATRIX OF " + trimmed(traits_.rowEntity) + " IN TRAIT SPACE");
    // Eight columns to a block, with all species as rows in each: 20 species print as columns 1 to
    // 8, 9 to 16 and 17 to 20. Both triangles and the diagonal are shown.
    constexpr std::int32_t PerBlock = 8;
    for (std::int32_t first = 0; first < p_; first += PerBlock) {
        const std::int32_t last = std::min(p_, first + PerBlock);
        // 13 blanks stand over the row name of 12 and the blank after it.
        std::string head(13, ' ');
        for (std::int32_t j = first; j < last; ++j)
            head += fmt::Right(fmt::trimRight(traits_.rowNames[static_cast<std::size_t>(j)]), 12) + " ";
        blank();
        line(head);
        for (std::int32_t i = 0; i < p_; ++i) {
            std::string row = name12(traits_.rowNames[static_cast<std::size_t>(i)]) + " ";
            for (std::int32_t j = first; j < last; ++j)
                row +=
                    fmt::F(d_[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * p_], 12, 6) + " ";
            line(row);
        }
    }
}

// Writes a column-by-column matrix of rows x cols as CSV. The name vectors must match those sizes,
// and fileCode tells the error message which file failed.
void TraitDiversityRun::writeMatrixCsv(const std::string& path, std::int32_t rows, std::int32_t cols,
                                       const double* values, const std::vector<std::string>& rowNames,
                                       const std::vector<std::string>& colNames, const std::string& rowEntity,
                                       const std::string& colEntity, std::int32_t fileCode) {
    // The writer takes single precision, so the file holds fewer digits than the run computes
    // with. The sizes are widened before multiplying, as rows * cols may pass 32 bits.
    std::vector<float> v(values, values + static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    calc::ReplacingFile file(path);
    std::FILE* f = file.openBinary();
    // The code below uses the open file without a further test and so depends on fail() not
    // returning.
    if (!f)
        fail(10, fileCode);
    std::string buffer;
    const std::string types(static_cast<std::size_t>(cols), 'Q');
    const std::int32_t st = calc::WRITECSV(file.binary(), rows, cols, rowEntity, colEntity, buffer, 0,
                                           v.data(), rowNames, colNames, types, 1, 0);
    if (st != 0)
        fail(-6, fileCode);
    // Committed last, after the writer has reported success; a failed write ends the run before
    // this point.
    if (!file.commit())
        fail(-6, fileCode);
}

// The CWM matrix (sample units by the quantitative traits, column-major)
// and the names of its traits; returns the number of those traits.
std::int32_t TraitDiversityRun::quantitativeCwm(std::vector<double>& cwm,
                                                std::vector<std::string>& names) const {
    std::vector<double> xq;
    names.clear();
    for (std::int32_t k = 0; k < t_; ++k) {
        // Category codes are labels, and an abundance-weighted mean of them would say nothing.
        if (isCategorical(traits_.types, k))
            continue;
        const double* col = x_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(p_);
        // Whole columns are appended, so xq stays column by column and names keeps the same order.
        // With traits quantitative, categorical, quantitative, the result has two columns, for the
        // first and the third trait.
        xq.insert(xq.end(), col, col + p_);
        names.push_back(traits_.colNames[static_cast<std::size_t>(k)]);
    }
    const std::int32_t tq = static_cast<std::int32_t>(names.size());
    // With no quantitative trait cwm ends up empty and 0 is returned; both callers test for that
    // before using it.
    cwm.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(tq), 0.0);
    if (tq > 0)
        communityWeightedMeans(main_.values.data(), n_, p_, xq.data(), tq, cwm.data());
    return tq;
}

void TraitDiversityRun::cwmOutput() {
    update("Calculating community-weighted means...");
    std::vector<double> cwm;
    std::vector<std::string> names;
    const std::int32_t tq = quantitativeCwm(cwm, names);
    blank();
    if (tq == 0) {
        line("CWM matrix not written: every trait is categorical.");
        return;
    }
    const std::string path = trimmed(calc::OPTVALS().text(Item::CWMOutfile));
    // The ending of the path picks the format: CSV for ".csv" in either case, a worksheet for
    // anything else.
    if (endsWithCsv(path)) {
        writeMatrixCsv(path, n_, tq, cwm.data(), main_.rowNames, names, main_.rowEntity, traits_.colEntity,
                       FileCwm);
    } else {
        std::vector<float> v(cwm.begin(), cwm.end());
        calc::ReplacingFile file(path);
        if (!file.openBinary())
            fail(10, FileCwm);
        // The writer is given copies, so the names that table() and the later files take from
        // main_ and traits_ stay as they were read.
        std::vector<std::string> rn = main_.rowNames, cn = names;
        std::string re = main_.rowEntity, ce = traits_.colEntity;
        const std::int32_t st =
            calc::WRITESHEET(file.binary(), n_, tq, v.data(), rn, cn,
                             std::string(static_cast<std::size_t>(tq), 'Q'), re, ce, 0, 1, 1);
        // The order matters: when the write has failed, || stops before commit() is called.
        if (st != 0 || !file.commit())
            fail(-6, FileCwm);
    }
    line("Community-weighted means (CWM) of" + fmt::I(tq, 5) + " traits written to " + path);
    if (tq < t_)
        line("Categorical traits are left out of the CWM matrix.");
}

void TraitDiversityRun::raoQAll() {
    update("Calculating Rao's Q...");
    q_.assign(static_cast<std::size_t>(n_), 0.0);
    // Needs d_ from distances(). By the formula printed below, two species at 0.5 each and 0.4
    // apart give Q = 2 * 0.4 * 0.5 * 0.5 = 0.2.
    raoQ(main_.values.data(), n_, p_, d_.data(), q_.data(), pool_.get());
    blank();
    line("Rao's quadratic entropy Q = sum over all ordered pairs of species j, k of d(j,k) p(j) p(k),");
    line("with p the relative abundances in the sample unit and d the distance above, neither");
    line("squared nor halved (each pair counted twice).");
}

// Repeats Rao's Q with the distances of one trait at a time. The results go to a file of units by
// traits and not into table(). Categorical traits are included, since a distance between
// categories is defined where a mean is not.
void TraitDiversityRun::raoQSeparate() {
    std::vector<double> qs(static_cast<std::size_t>(n_) * static_cast<std::size_t>(t_));
    std::vector<double> dk;
    // Carried from call to call by gaugeStepCancelled(), so it has to live outside the loop;
    // fdis() does the same for its callback.
    std::int32_t shown = -1;
    for (std::int32_t k = 0; k < t_; ++k) {
        if (calc::gaugeStepCancelled(1, t_, k + 1, shown)) {
            calc::CANCELCHECK(1);
            ended();
        }
        update("Calculating Rao's Q for each trait...");
        // dk is reused for trait after trait, and d_, the distances over all traits, is left
        // alone.
        singleTraitDistances(x_.data(), p_, t_, k, traits_.types, measure_, standardize_, dk);
        // Column k of qs starts at k * n_, which gives the column order that writeMatrixCsv()
        // expects.
        raoQ(main_.values.data(), n_, p_, dk.data(), qs.data() + static_cast<std::size_t>(k) * n_,
             pool_.get());
    }
    const std::string path = trimmed(calc::OPTVALS().text(Item::DoQseparateOutfile));
    writeMatrixCsv(path, n_, t_, qs.data(), main_.rowNames, traits_.colNames, main_.rowEntity,
                   traits_.colEntity, FileCsv);
    blank();
    line("Rao's Q for each trait separately written to " + path);
}

// Computes the dispersion in one of two spaces: the standardized traits themselves, or the
// principal coordinates of the distances in d_. Either way fdis_ gets one value per unit.
void TraitDiversityRun::fdis() {
    update("Calculating functional dispersion...");
    const calc::OptValues& o = calc::OPTVALS();
    fdis_.assign(static_cast<std::size_t>(n_), 0.0);
    blank();
    // Traits serve directly as axes here, which needs numbers; readData() has already refused
    // categorical traits for this choice.
    if (o.i(Item::FDisPCoA) == 0) {
        // The Gower measure scales quantitative traits by their range, so the trait space does the
        // same; the chosen standardization counts only with Euclidean distances.
        const Standardize how = measure_ == TraitDistance::Gower ? Standardize::Range : standardize_;
        const std::vector<double> z = standardized(x_.data(), p_, t_, traits_.types, how);
        functionalDispersion(main_.values.data(), n_, p_, z.data(), t_, t_, fdis_.data());
        line("FDis (Laliberte and Legendre 2010) in the space of the standardized traits.");
        return;
    }
    PrincipalCoordinates pc;
    if (correction_ == Correction::Cailliez)
        update("Finding the constant that makes the distances Euclidean...");
    std::int32_t shown = -1;
    // The callback gets the share done and passes it on in thousandths, 0.25 as step 250 of 1000.
    // Returning true asks for a stop, which comes back as status 50.
    const std::int32_t st = principalCoordinates(
        d_, p_, correction_, o.i(Item::ListPCoAMatrix) == 1, pc,
        [&shown](double done) {
            return calc::gaugeStepCancelled(1, 1000, static_cast<std::int32_t>(std::lround(1000.0 * done)),
                                            shown);
        },
        threads_);
    // A cancel is told apart from the real errors, which go to fail() with their own number.
    if (st == 50) {
        calc::CANCELCHECK(1);
        ended();
    }
    if (st != 0)
        fail(st);
    // Works from pc.centred and not from pc.coords; the coordinates are read only further down,
    // under the same option that is passed to principalCoordinates().
    centredDispersion(main_.values.data(), n_, p_, pc.centred.data(), fdis_.data());
    line("FDis (Laliberte and Legendre 2010) in the space of the principal coordinates of the");
    line("distances between " + trimmed(traits_.rowEntity) + ".");
    switch (correction_) {
    case Correction::None:
        line("No correction of non-Euclidean distances; axes of negative eigenvalues subtract");
        line("from squared distances (Anderson 2006). Negative eigenvalues:" + fmt::I(pc.negative, 6));
        break;
    case Correction::Cailliez:
        line("Non-Euclidean distances corrected by Cailliez (1983): constant added =" +
             fmt::G(pc.constant, 14, 6));
        break;
    case Correction::Lingoes:
        line("Non-Euclidean distances corrected by Lingoes (1971): constant =" + fmt::G(pc.constant, 14, 6));
        break;
    }
    // Axes with a zero eigenvalue are not in this count. With 6 positive and 2 negative ones it
    // says 8, while the file below gets 6 axes.
    line("Principal coordinate axes used:" + fmt::I(pc.positive + pc.negative, 6));
    if (o.i(Item::ListPCoAMatrix) == 1) {
        // The axes of positive eigenvalues: the others have no real coordinates.
        std::vector<std::string> axisNames;
        for (std::int32_t k = 0; k < pc.positive; ++k)
            axisNames.push_back("Axis" + std::to_string(k + 1));
        const std::string path = trimmed(o.text(Item::PCoAOutfile));
        writeMatrixCsv(path, p_, pc.positive, pc.coords.data(), traits_.rowNames, axisNames,
                       traits_.rowEntity, std::string("Axis"), FileCsv);
        line("Principal coordinates written to " + path);
    }
}

// Takes the indices from the CWM matrix, with traits in the place of species. The matrix is
// computed again here because cwmOutput() runs only when its file is asked for.
void TraitDiversityRun::basic() {
    update("Calculating richness, Shannon and Simpson...");
    std::vector<double> cwm;
    std::vector<std::string> names;
    const std::int32_t tq = quantitativeCwm(cwm, names);
    // Returning before the vectors are sized leaves them empty, so table() drops the three columns
    // and their notes.
    if (tq == 0) {
        blank();
        line("Richness, Shannon and Simpson not computed: the CWM matrix has no trait (every trait is "
             "categorical).");
        return;
    }
    richness_.assign(static_cast<std::size_t>(n_), 0.0);
    shannon_.assign(static_cast<std::size_t>(n_), 0.0);
    simpson_.assign(static_cast<std::size_t>(n_), 0.0);
    // By the definitions printed under the table, a row with CWM 2, 6 and 0 has richness 2 and p =
    // 0.25 and 0.75, hence Shannon 0.562 and Simpson 1 - (0.0625 + 0.5625) = 0.375.
    basicDiversity(cwm.data(), n_, tq, richness_.data(), shannon_.data(), simpson_.data());
    cwmTraits_ = tq;
}

void TraitDiversityRun::table() {
    // Whether a vector is empty decides its columns, not the options, so a step that gave up
    // leaves no column of zeros.
    const bool rich = !richness_.empty(), q = !q_.empty(), fd = !fdis_.empty();
    if (!rich && !q && !fd)
        return;
    blank();
    line("FUNCTIONAL DIVERSITY OF " + trimmed(main_.rowEntity));
    // 9 blanks cover the row number of 8 and its blank. The headings added below are 12 wide for
    // the three indices and 13 for Q and FDis, the widths used in the rows.
    std::string head = std::string(9, ' ') + fmt::A(main_.rowEntity, 12);
    if (rich)
        head += "    Richness     Shannon     Simpson";
    if (q)
        head += "      Rao's Q";
    if (fd)
        head += "         FDis";
    line(head);
    line(std::string(head.size(), '-'));
    for (std::int32_t i = 0; i < n_; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        std::string row = fmt::I(i + 1, 8) + " " + name12(main_.rowNames[u]);
        // Richness is a count kept in double, so it is printed as a whole number.
        if (rich)
            row += fmt::I(static_cast<long long>(richness_[u]), 12) + fmt::F(shannon_[u], 12, 6) +
                   fmt::F(simpson_[u], 12, 6);
        if (q)
            row += tableValue(q_[u]);
        if (fd)
            row += tableValue(fdis_[u]);
        line(row);
    }
    line(std::string(head.size(), '-'));
    if (rich) {
        line("Richness, Shannon and Simpson from the CWM matrix (" + trimmed(main_.rowEntity) + " x" +
             fmt::I(cwmTraits_, 4) + " traits):");
        line("Richness: traits with a positive CWM.  Shannon: -sum p ln p.  Simpson: 1 - sum p^2.");
        line("p = the CWM of a trait / the sum of the positive CWMs in the row.");
        if (cwmTraits_ < t_)
            line("Categorical traits are left out of the CWM matrix.");
    }
}

} // namespace

// Each call builds a new object, so no matrix or result of an earlier run can reach the next one.
void runTraitDiversity(int threads) {
    TraitDiversityRun(threads).run();
}

} // namespace traitdiversity
