// The nestedness run: observed packing, packed outputs, the null
// distribution and the report.
#include "packtest7/PackTestRun.h"

#include "calc/RandomizedTies.h"
#include "calc/Clock.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/Probabilities.h"
#include "calc/Random.h"
#include "calc/RandomBlock.h"
#include "calc/GaugeShares.h"
#include "calc/SheetWriter.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "calc/WorkerPool.h"
#include "packtest7/MatrixPacking.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace packtest {

namespace fmt = calc::fmt;
namespace wf = tavrel::workfiles;

namespace {

// Measures how nested a presence matrix is by comparing its packing discrepancy with those of
// NullMatrices random matrices built from the same column frequencies. execute drives the run in a
// fixed order: it reads and checks the matrix, seeds the generator, packs the observed matrix,
// writes the sorted sheet and the position graphs, then calls nullDistribution and report. The
// steps communicate through members: the packing leaves observed_ and nullTotals_,
// nullDistribution turns them into nullD_, sum_ and atOrBelow_, and report only reads the results.
// A nonzero code from a step ends the run. runPackTest surrounds this with the gauge, the output
// files and the options.
class Run {
  public:
    // Both files are held by reference, so they must be open and outlive the object. A thread
    // count of 0 or less lets nullDistribution choose.
    Run(calc::TextFile& out, calc::TextFile& discrepancies, int threads)
        : out_(out), disc_(discrepancies), threads_(threads) {}
    std::int32_t execute();

  private:
    std::int32_t writePackedOutputs();
    std::int32_t nullDistribution();
    std::int32_t report();

    calc::TextFile& out_;
    calc::TextFile& disc_;
    // The values lie column by column, natt columns of nent rows. nullDistribution overwrites
    // them, so nothing after it may treat them as the observed data.
    calc::CalcMatrix m_;
    // s1_ to s3_ carry the generator's state from the seeding in execute to the block draws in
    // nullDistribution.
    std::int32_t seed_ = 0, s1_ = 0, s2_ = 0, s3_ = 0;
    std::vector<float> packed_;
    float observed_ = 0.0f;
    std::vector<std::int32_t> nullTotals_;
    // This sum and atOrBelow_ only ever grow and are not reset, so one Run object serves one call
    // of execute.
    double sum_ = 0.0;
    std::vector<float> nullD_;
    std::int32_t atOrBelow_ = 0;
    int threads_ = 0; // 0: by the size of the work
};

std::int32_t Run::execute() {
    const calc::OptValues& opt = calc::OPTVALS();
    // The sorted matrix's sheet and the null matrices on one bar: the sheet
    // takes about the time of packing one matrix.
    calc::GaugeShares bar({1.0, static_cast<double>(NullMatrices)});
    bar.enter(0);
    calc::UPDATE("Reading main matrix...", calc::cancelFlag());
    if (const std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
        return st;
    if (const std::int32_t st = calc::READMATRIX(wf::WorkMatrix, 1, 1, 0, 1, 0, m_); st != 0)
        return st;
    // This check and the next come before the header is written, so a matrix refused here leaves
    // no heading in the result file.
    if (m_.nent < 2)
        return calc::ERRREPORT(5, 1, 0);
    std::int32_t categorical = 0;
    calc::COUNTCVARS(m_.types, m_.natt, categorical);
    if (categorical > 0)
        return calc::ERRREPORT(313, 0, 0);
    calc::UPDATE("Calculating nestedness...", calc::cancelFlag());
    if (const std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
        return st;
    const calc::LocalDateTime now = calc::localNow();
    // The seed lies between 0 and -5999 on an ordinary clock: 12 seconds and 34 hundredths give
    // -1234. Two runs started at the same second and hundredth of a minute therefore share a seed.
    seed_ = -(100 * now.second + now.hundredths);
    calc::RANDSTATE.initialised = false; // a clock seed of 0 must restart the generator too
    // The value returned is dropped. The call is made to bring s1_ to s3_ to their starting state,
    // which every later draw continues from.
    calc::UNIFRAND(seed_, s1_, s2_, s3_);

    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine(std::string(29, '*') + " Nestedness Analysis " + std::string(29, '*'));
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out_, 1, mo, dd, hh, mi, ss);
    calc::MATNAMES(out_, 0);
    calc::MATNAMES(out_, 1);
    out_.writeLine("");
    out_.writeLine(fmt::A(opt.text(Item::Description), 80));
    out_.writeLine("");
    out_.writeLine(fmt::X(13) + "Nestedness statistics for" + fmt::I(m_.natt, 8) + " " +
                   std::string(fmt::trimRight(fmt::trimLeft(m_.colEntity))) + " in" + fmt::I(m_.nent, 8) +
                   " " + fmt::A(m_.rowEntity, 12));
    out_.writeLine("");
    // Negative values cannot be read as absence or presence; zero is allowed. The header is
    // already out at this point, so a refusal here leaves a result file with a heading but no
    // statistics.
    for (float v : m_.values)
        if (v < 0.0f)
            return calc::ERRREPORT(236, 0, 0);

    Packing w(m_.nent, m_.natt);
    packed_.assign(m_.values.size(), 0.0f);
    if (PACKDISCREP(m_.values.data(), packed_.data(), w) != 0)
        return calc::ERRREPORT(5, 0, 0);
    observed_ = w.discrepancy;
    // The block is a function called on the spot. A return inside it leaves only the block, its
    // value lands in st, and a nonzero st then ends execute. The names, positions and other locals
    // are freed before the null matrices need memory.
    if (const std::int32_t st =
            [&] {
                // Packed outputs need the orders; keep them before the work
                // arrays are reused by the null matrices.
                std::vector<std::string> rowNames, colNames;
                std::string types;
                // rowOrder[k] is the input row that stands at place k of the packing. With
                // rowOrder {2, 0, 1} the names come out as third, first, second, matching the rows
                // of packed_.
                for (std::int32_t k : w.rowOrder)
                    rowNames.push_back(m_.rowNames[static_cast<std::size_t>(k)]);
                for (std::int32_t k : w.columnOrder) {
                    colNames.push_back(m_.colNames[static_cast<std::size_t>(k)]);
                    types += m_.types[static_cast<std::size_t>(k)];
                }
                std::FILE* sheet = std::fopen(wf::SortedMatrixFile, "wb");
                if (!sheet)
                    return calc::ERRREPORT(10, 11, 0);
                calc::UPDATE("Writing sorted matrix...", calc::cancelFlag());
                // The sheet is already open, so a cancel has to close it before returning.
                if (const std::int32_t c = calc::CANCELCHECK(calc::cancelFlag()); c != 0) {
                    std::fclose(sheet);
                    return c;
                }
                std::string rowEntity = m_.rowEntity, colEntity = m_.colEntity;
                if (const std::int32_t s = calc::WRITESHEET(sheet, m_.nent, m_.natt, packed_.data(), rowNames,
                                                            colNames, types, rowEntity, colEntity, 0, 1, 1);
                    s != 0) {
                    if (sheet)
                        std::fclose(sheet);
                    return s;
                }
                if (sheet)
                    std::fclose(sheet);
                // Positions in the packing, listed in input order (1 = most presences).
                const std::string title = fmt::A(opt.text(Item::Description), 80);
                // This inverts the order: rowOrder gives the input row for each place, position
                // gives the place for each input row. For rowOrder {2, 0, 1} the loop sets
                // position[2] = 1, position[0] = 2 and position[1] = 3, so the graph lists 2, 3, 1
                // beside the unsorted row names.
                std::vector<float> position(static_cast<std::size_t>(m_.nent));
                for (std::int32_t k = 0; k < m_.nent; ++k)
                    position[static_cast<std::size_t>(w.rowOrder[static_cast<std::size_t>(k)])] =
                        static_cast<float>(k + 1);
                std::int32_t status = 0;
                if (calc::WRITEGRAPH(wf::NestRowsFile, title, 1, 1, m_.nent, position.data(), m_.rowNames, 2,
                                     status) != 0) {
                    out_.writeLine("");
                    out_.writeLine("Error writing graph row file indexed to reordered matrix.  ");
                    return status;
                }
                // The vector is reused at the length of the columns, which may be more or fewer
                // than the rows.
                position.assign(static_cast<std::size_t>(m_.natt), 0.0f);
                for (std::int32_t k = 0; k < m_.natt; ++k)
                    position[static_cast<std::size_t>(w.columnOrder[static_cast<std::size_t>(k)])] =
                        static_cast<float>(k + 1);
                if (calc::WRITEGRAPH(wf::NestColsFile, title, 1, 1, m_.natt, position.data(), m_.colNames, 2,
                                     status) != 0) {
                    out_.writeLine("");
                    out_.writeLine("Error writing graph column file indexed to reordered matrix.  ");
                    return status;
                }
                return 0;
            }();
        st != 0)
        return st;
    // These totals and the matrix size are all the null model needs, which is why nullDistribution
    // can overwrite the observed values.
    nullTotals_ = w.packedColumnTotals;
    // Swapping with an empty vector gives the memory back at once; clear would keep the capacity
    // while the null matrices are allocated.
    std::vector<float>().swap(packed_);
    bar.enter(1);
    if (const std::int32_t st = nullDistribution(); st != 0)
        return st;
    return report();
}

// Fills nullD_ with one discrepancy for each accepted null matrix. A cell is occupied with
// probability total / n, independently of the others, so a column keeps its frequency on average
// and not exactly. Returns 0 or the cancel code; a std::bad_alloc that survives the retries passes
// on to runPackTest.
std::int32_t Run::nullDistribution() {
    calc::UPDATE("Performing randomization test...", calc::cancelFlag());
    if (const std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
        return st;
    const std::int32_t n = m_.nent, p = m_.natt;
    // The product is formed in size_t because n times p can exceed 32 bits: 50000 rows by 50000
    // columns are 2.5e9 cells.
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(p);
    // The null matrices are drawn into the main matrix's own array.
    float* x = m_.values.data();
    nullD_.assign(NullMatrices, 0.0f);

    // One candidate null matrix takes the next n p values of the generator,
    // column by column and down the rows; a candidate with fewer than two
    // occupied rows or columns is drawn again from the values that follow.
    // The candidates of a batch are drawn as one block on this thread's
    // order and packed on worker threads; they are taken up here in order,
    // with the gauge, so the files do not depend on the number of threads.
    int threads = threads_;
    // Only a count of 0 or less is replaced. Below 5.0e7 cells over all null matrices the work
    // stays on one thread.
    if (threads <= 0)
        threads = static_cast<double>(cells) * NullMatrices < 5.0e7 ? 1 : calc::WorkerPool::defaultThreads();
    // Two candidates per thread are prepared at a time, so 8 threads give a batch of 16 unless
    // NullMatrices is smaller. One thread goes candidate by candidate.
    std::int32_t batch = std::max(1, std::min(NullMatrices, threads == 1 ? 1 : 2 * threads));
    std::vector<float> draws;
    std::vector<std::vector<float>> nulls;
    std::vector<Packing> packings;
    std::vector<float> candidateD;
    std::vector<std::int32_t> candidateStatus;
    for (;;) {
        try {
            draws.resize(static_cast<std::size_t>(batch) * cells);
            // Matrices and packings exist once per worker, while draws, discrepancies and statuses
            // exist once per candidate. This keeps workers from writing to each other's memory.
            nulls.assign(static_cast<std::size_t>(std::min<std::int32_t>(threads, batch)),
                         std::vector<float>(cells));
            packings.assign(nulls.size(), Packing(n, p));
            candidateD.assign(static_cast<std::size_t>(batch), 0.0f);
            candidateStatus.assign(static_cast<std::size_t>(batch), 0);
            break;
        } catch (const std::bad_alloc&) {
            // Less at once when memory is short; one candidate at a time
            // needs no more than the one-by-one test did.
            if (batch == 1)
                throw;
            // From a batch of 16 on 8 threads the retries go to 8 and 8, 4 and 4, 2 and 2, then 1
            // and 1. The buffers are released first, so the next attempt does not compete with the
            // last one for memory.
            batch = std::max(1, batch / 2);
            threads = std::min(threads, batch);
            draws.clear();
            draws.shrink_to_fit();
            nulls.clear();
            packings.clear();
        }
    }
    // The pool must have as many workers as there are matrices, because candidate uses the worker
    // number as an index into nulls and packings.
    calc::WorkerPool pool(static_cast<int>(nulls.size()));

    // Builds and packs candidate c. It reads only shared data that stays fixed during the batch
    // and writes only to its worker's buffers and to slot c, so candidates may run in any order.
    const auto candidate = [&](std::int32_t c, int worker) {
        float* nullMatrix = nulls[static_cast<std::size_t>(worker)].data();
        const float* u = draws.data() + static_cast<std::size_t>(c) * cells;
        for (std::int32_t j = 0; j < p; ++j) {
            const std::int32_t total = nullTotals_[static_cast<std::size_t>(j)];
            // With 3 presences in 10 rows f is about 0.3: a draw of 0.25 fills the cell and one of
            // 0.31 leaves it empty. A column present in every row has f = 1, so no draw up to 1
            // can empty it.
            const float f = static_cast<float>(total) / static_cast<float>(n);
            // A column never seen stays empty even when the generator returns 0.
            const double fd = total > 0 ? static_cast<double>(f) : -1.0;
            float* col = nullMatrix + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
            const float* uj = u + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
            for (std::int32_t i = 0; i < n; ++i)
                col[i] = fd >= static_cast<double>(uj[i]) ? 1.0f : 0.0f;
        }
        Packing& w = packings[static_cast<std::size_t>(worker)];
        // The null pointer stands where execute passes an array for the packed matrix; here only
        // the status and the discrepancy are kept.
        candidateStatus[static_cast<std::size_t>(c)] = PACKDISCREP(nullMatrix, nullptr, w);
        candidateD[static_cast<std::size_t>(c)] = w.discrepancy;
    };

    std::int32_t shown = -1;
    std::int32_t k = 1;     // the null matrix to be found next
    bool stepShown = false; // its gauge step already taken
    std::int32_t lastAccepted = -1;
    while (k <= NullMatrices) {
        // No more candidates are drawn than matrices are still missing: with 3 missing and a batch
        // of 16, count is 3. Hence k cannot run past the end of nullD_ within a batch, and no
        // generator values are spent on surplus candidates.
        const std::int32_t count = std::min(batch, NullMatrices - k + 1);
        // Candidate c uses the values from c * cells onward, the same ones it would get if
        // candidates were drawn one at a time. The batch size therefore does not change the
        // results.
        calc::UNIFRANDBLOCK(draws.data(), static_cast<std::int64_t>(count) * static_cast<std::int64_t>(cells),
                            s1_, s2_, s3_, &pool);
        // The statuses and discrepancies are read straight after this call, so the whole batch has
        // to be finished when it returns.
        pool.run(count, candidate);
        lastAccepted = -1;
        for (std::int32_t c = 0; c < count; ++c) {
            // The gauge advances once per null matrix, not per candidate. After a rejected
            // candidate stepShown stays true, so the same k is not stepped twice.
            if (!stepShown) {
                if (calc::gaugeStepCancelled(1, NullMatrices, k, shown))
                    return calc::CANCELCHECK(calc::cancelFlag());
                stepShown = true;
            }
            // k stays where it is. If a first batch has statuses 0, 5, 0, candidates 0 and 2
            // become null matrices 1 and 2, and the next batch looks for number 3.
            if (candidateStatus[static_cast<std::size_t>(c)] == 5)
                continue; // drawn again from the next candidate's values
            const float d = candidateD[static_cast<std::size_t>(c)];
            nullD_[static_cast<std::size_t>(k) - 1] = d;
            sum_ += d;
            disc_.writeLine(fmt::I(k, 10) + fmt::F(d, 14, 0));
            // A low discrepancy means a more nested matrix, so this counts the tail of null
            // matrices at least as nested as the observed one.
            if (calc::countsAsAtMost(d, observed_))
                ++atOrBelow_;
            lastAccepted = c;
            stepShown = false;
            ++k;
        }
    }
    // The main matrix's array ends holding the last null matrix, as when
    // each was drawn into it.
    if (lastAccepted >= 0) {
        // The worker's own copy may already be overwritten by another candidate, so the matrix is
        // rebuilt from its draws, which are still in place.
        const float* u = draws.data() + static_cast<std::size_t>(lastAccepted) * cells;
        for (std::int32_t j = 0; j < p; ++j) {
            const std::int32_t total = nullTotals_[static_cast<std::size_t>(j)];
            // The division must stay in single precision, as in candidate. A quotient rounded
            // differently could flip a cell whose draw lies at the threshold.
            const double fd =
                total > 0 ? static_cast<double>(static_cast<float>(total) / static_cast<float>(n)) : -1.0;
            for (std::int32_t i = 0; i < n; ++i) {
                const std::size_t at =
                    static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i);
                x[at] = fd >= static_cast<double>(u[at]) ? 1.0f : 0.0f;
            }
        }
    }
    return 0;
}

// Writes the statistics and both p-values. A zero standard deviation ends the report early with 0;
// a failed t probability ends it with that code, before the randomization p-value.
std::int32_t Run::report() {
    const auto expected = static_cast<float>(sum_ / NullMatrices);
    // The sum of squares runs in single precision, each square formed in double.
    float squares = 0.0f;
    // Each partial sum is rounded back to float, so the result depends on the order of nullD_ and
    // would differ in its last digits if summed in double.
    for (float d : nullD_) {
        const double dev = static_cast<double>(d) - expected;
        squares = static_cast<float>(squares + dev * dev);
    }
    const auto sd = static_cast<float>(std::sqrt(static_cast<double>(squares) / (NullMatrices - 1)));
    out_.writeLine(fmt::G(observed_, 14, 5) + " = Discrepancy observed = d(A)");
    out_.writeLine(fmt::G(expected, 14, 5) + " = Discrepancy expected under null hypothesis, E(d)");
    out_.writeLine(fmt::G(sd, 14, 5) + " = Standard deviation of discrepancy under null hypothesis, s(d)");
    out_.writeLine("");
    // Written as a negation so that a NaN takes this branch too and the division below is reached
    // only with a positive sd.
    if (!(sd > 0.0f)) {
        out_.writeLine(fmt::X(5) + "undefined = Nestedness, N_a = [d(A)-E(d)]/s(d)");
        out_.writeLine("");
        out_.writeLine(fmt::X(14) + "   Note: standard deviation is zero, so nestedness cannot be");
        out_.writeLine(fmt::X(14) + "         calculated. Your main matrix is probably completely");
        out_.writeLine(fmt::X(14) + "         full or completely empty or too small.");
        out_.writeLine(std::string(23, '*') + " Completed nestedness calculations " + std::string(23, '*'));
        return 0;
    }
    // The sign gives the direction: observed 10, expected 16 and sd 3 give -2, that is, more
    // nested than chance.
    const auto na = static_cast<float>((static_cast<double>(observed_) - expected) / sd);
    out_.writeLine(fmt::G(na, 14, 5) + " = Nestedness, N_a = [d(A)-E(d)]/s(d)");
    out_.writeLine("");
    out_.writeLine(fmt::X(14) + "d(A) after Brualdi and Sanderson (1999), species of equal");
    out_.writeLine(fmt::X(14) + "frequency packed by the mean row of their presences; null matrices");
    out_.writeLine(fmt::X(14) + "keep each species' frequency in every sample unit (Jonsson 2001).");

    float twoTailed = 1.0f;
    const std::int32_t tStatus = calc::TPROB(std::fabs(na), static_cast<float>(NullMatrices - 1), twoTailed);
    if (tStatus != 0) {
        calc::ERRREPORT(tStatus, 0, 0);
        out_.writeLine(" Error calculating p from Students t distribution.");
    }
    // Turns the two-tailed value into the lower tail. If TPROB gives 0.046, N_a = -2 yields 0.023
    // and N_a = 2 yields 0.977.
    const double p = na <= 0.0f ? twoTailed / 2.0 : 1.0 - twoTailed / 2.0;
    out_.writeLine("");
    out_.writeLine("Probabilities of type I error for null hypothesis that observed");
    out_.writeLine("nestedness is no greater than expected by chance, based on");
    out_.writeLine("the null model of Jonsson (2001, Oecologia 127: 309-313). The p-values");
    out_.writeLine("are calculated by two methods, as indicated below.");
    out_.writeLine("");
    // When the t probability failed no p can be given: the field shows
    // asterisks. The tail comes from the single-precision TPROB: seven digits.
    out_.writeLine((tStatus == 0 ? fmt::FS(p, 12, 8) : std::string(12, '*')) +
                   " = p, from t-distribution with" + fmt::I(NullMatrices - 1, 6) + " degrees of freedom,");
    out_.writeLine(fmt::X(12) + "   one-tailed test of Ho: no difference between d(A) and E(d)");
    out_.writeLine(fmt::X(12) + "                      Ha: d(A) < E(d)");
    out_.writeLine("");
    if (tStatus != 0) {
        out_.writeLine("");
        out_.writeLine("Error calculating p value from t-distribution");
        out_.writeLine("");
        return tStatus;
    }
    // The observed matrix counts as one of the runs, so p cannot be 0: 4 of 99 null matrices at or
    // below it would give 5 / 100 = 0.05. The constants 1.0 also keep the division out of
    // integers.
    out_.writeLine(fmt::F((atOrBelow_ + 1.0) / (NullMatrices + 1.0), 9, 5) +
                   " = p, as proportion of randomizations with discrepancy equal to ");
    out_.writeLine(fmt::X(9) + "      or less than the observed discrepancy, 1-tailed test ");
    out_.writeLine("");
    out_.writeLine(fmt::I(atOrBelow_, 9) + " = number of runs with discrepancy <= d(A)");
    out_.writeLine(fmt::I(NullMatrices, 9) + " = total number of randomization runs");
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine(fmt::X(30) + " REFERENCES ");
    out_.writeLine("Brualdi, R. A. and J. G. Sanderson. 1999. Nested species subsets, gaps,");
    out_.writeLine("   and discrepancy. Oecologia 121: 345-353.");
    out_.writeLine("Jonsson, B. G. 2001. A null model for randomization tests of nestedness");
    out_.writeLine("   in species assemblages. Oecologia 127: 309-313.");
    out_.writeLine("");
    out_.writeLine(std::string(23, '*') + " Completed nestedness calculations " + std::string(23, '*'));
    return 0;
}

} // namespace

// Once the gauge is bound, every path below ends in COMMONEXIT, including those that only report
// an error.
void runPackTest(int threads) {
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN(calc::ErrTableVersion::Without327);
    {
        // The inner block ends the lifetime of both files before COMMONEXIT is called.
        calc::TextFile out, discrepancies;
        if (!out.open(wf::ResultFile, calc::TextFile::Mode::Write) ||
            !discrepancies.open(wf::DiscrepanciesFile, calc::TextFile::Mode::Write)) {
            calc::ERRREPORT(10, 0, 0);
        } else if (std::FILE* f = std::fopen(wf::WorkMatrix, "rb"); !f) {
            calc::ERRREPORT(1, 1, 0);
        } else {
            // The file was opened only to see that it can be read; READMATRIX gets it by name
            // later.
            std::fclose(f);
            std::int32_t st = 0, fc = 0, row = 0;
            // The options must be in place before execute, which takes the description from them.
            if (calc::READOPTS(st, fc, row) != 0) {
                calc::ERRREPORT(st, fc, row);
            } else {
                try {
                    Run run(out, discrepancies, threads);
                    run.execute();
                } catch (const std::bad_alloc&) {
                    calc::ERRREPORT(9, 0, 0);
                }
            }
        }
        // The closing stamp is written after a failed or cancelled run as well, provided the
        // result file was opened.
        if (out.isOpen()) {
            std::int16_t mo, dd, hh, mi, ss;
            calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
        }
    }
    calc::COMMONEXIT();
}

} // namespace packtest
