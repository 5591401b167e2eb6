// datamodify7: the data modifications of the Modify menu on one matrix.
//
// TransOption (item 2) names the operation: 1 power (p of item 3; p = 0
// gives presence-absence), 2 logarithm (form and base of items 255, 256;
// the generalized form is log(x + xmin) - log(xmin) with xmin the smallest
// non-zero value, McCune & Grace 2002, Analysis of Ecological Communities,
// ch. 9), 3 arcsine and 4 arcsine squareroot (both times 2/pi, so that
// 0..1 maps onto 0..1); 6 Beals smoothing (Beals 1984; McCune 1994, with
// every species of the unit counted, the target included); 7 general
// relativization x / (sum |x|^p)^(1/p) (p of item 4); 8 by maximum, 10 by
// mean, 11 standard deviates (sample standard deviation), 12 binary with
// respect to the mean, 13 ranks (ties averaged), 14 binary with respect to
// the median, 15 adjustment to ubiquity (x / max) (N_k / N), 16 information
// function of ubiquity x I_k with I_k = -q ln q - (1 - q) ln(1 - q), q = N_k
// / N, 17 Hellinger sqrt(x / row total) (Legendre & Gallagher 2001, always
// along the rows, the sample units); the other relativizations along rows
// or columns by RowCol (item 5). 18 transposition, 20 deletion of rows or
// columns with fewer than N (item 6) non-zero values, 21 deletion of the
// listed rows or columns, 22 multiplication by or addition of a constant
// (items 7, 8) to the listed rows or columns. A relativization of an all-zero
// line leaves it at zero. Categorical columns are never transformed; they
// keep their category names, which follow their columns into the result.
// 26 categorical to quantitative (codes become the numbers their names
// spell when every name is a number, else they stay codes), 27 quantitative
// to categorical (distinct values in order of first occurrence become codes
// named by the value), 28 categorical to binary (one 0/1 column per
// category, named by the category, in place of the column); all on the
// listed columns. Relativizations by columns pass categorical columns over;
// Beals smoothing first checks its species x species table against the
// memory free. 19 random sample of rows (simple, or stratified by a column
// of the second matrix: the same number from each group; with or without
// replacement, partial Fisher-Yates on the shared generator seeded from the
// clock), 24 appending the rows and 25 augmenting with the columns of the
// matrix file of item 222 (matched by name, missing values by items
// 292-296), 29 combining two categorical traits into a new one named by
// item 299. MatrixOption 4 (main and second) deletes the same rows of both
// matrices; 5 (main and traits) deletes main columns with the traits rows
// at the same places.
//
// Reads:  TAVREL7.OPT (items 2-8, 175, 196-199, 222, 230, 251, 255, 256,
//         286, 292-296, 299, 304), CHOICES.TMP (the listed names, for 1-4,
//         21, 22, 26-29), WORK.QEL, WORK2.QEL and WORK3.QEL by MatrixOption
//         (item 175: 1 main, 2 second, 3 traits, 4 main and second, 5 main
//         and traits), the appended or augmenting matrix file (item 222).
// Writes: TEMP.QEL, TEMP2.QEL and/or TEMP3.QEL; RESULT.TXT unless Suppress
//         (item 286) is 1, appended when AppendToResults (item 304) is 1;
//         TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 11 options file; 10 RESULT.TXT or the output
//         matrix; READ1/READ2 codes (file 1, 2, 33, or 7 for the appended
//         file); 9 (no memory for Beals smoothing), 35, 37, 38, 47, 60, 271,
//         272 (rows to sample), 313 (categorical columns), 317, 320 (traits
//         to combine), 318 (no listed name found), 340, 341 (names do not
//         match), 342 (column types differ), 343 (a group smaller than the
//         sample), 344 (stratification variable not found), 345 (the two
//         matrices' rows do not correspond); WRITESHEET codes.
#include "calc/CategoryRecords.h"
#include "calc/Clock.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/Random.h"
#include "calc/SheetWriter.h"
#include "calc/TextFile.h"
#include "tavrel/CalculableValue.h"
#include "tavrel/QelFormat.h"
#include "tavrel/HeldValues.h"
#include "tavrel/WorkFiles.h"

#include "datamodify7/DataModify.h"
#include "datamodify7/MatrixJoin.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

// Bytes of memory the system can still hand out (0 when unknown).
std::uint64_t availableMemory() {
    std::FILE* in = std::fopen("/proc/meminfo", "r");
    if (!in)
        return 0;
    char line[256];
    std::uint64_t kb = 0;
    while (std::fgets(line, sizeof line, in))
        if (std::sscanf(line, "MemAvailable: %" SCNu64, &kb) == 1)
            break;
    std::fclose(in);
    return kb * 1024;
}

namespace wf = tavrel::workfiles;

std::string trimmedText(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The missing value of item 295 as the user typed it. The program writes
// this item as a text, and the options reader, reading it as a real field,
// would imply three decimals in a number without a point (-9 becoming
// -0.009), so the value line is read here as a plain number. `fallback` is
// the reader's value, kept when the line cannot be found or read.
float quantitativeMissingValue(float fallback) {
    calc::TextFile options;
    if (!options.open(wf::OptionsFile, calc::TextFile::Mode::Read))
        return fallback;
    std::string line;
    while (options.readLine(line)) {
        if (line.rfind("QuantitativeValue", 0) != 0)
            continue;
        if (!options.readLine(line))
            break;
        std::string text = trimmedText(line);
        std::replace(text.begin(), text.end(), ',', '.'); // typed with a decimal comma
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // NaN, an infinity or a number beyond the single range is no value
        // a missing cell can take: the reader's value stays.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty() &&
            tavrel::isCalculable(value))
            return static_cast<float>(value);
        break;
    }
    return fallback;
}

const char* const WorkNames[] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};
const char* const TempNames[] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
// A figure of the options file as the user typed it: the decimal its
// single stands for (p = 0.3, not 0.30000001192092896), so that the data's
// doubles are transformed by the user's figure.
double typed(float value) {
    const std::string text = tavrel::heldValueText(value);
    double d = value;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

const std::int32_t ReadCodes[] = {1, 2, 33};
const std::int32_t WriteCodes[] = {11, 12, 60};

// Reads work matrix k (0 main, 1 second, 2 traits) or any matrix file with
// its category names; failures are reported with `fileCode`.
bool readLabelled(const std::string& file, std::int32_t fileCode, std::int32_t selector,
                  datamodify::Labelled& out) {
    if (calc::READMATRIX(file, fileCode, 1, 0, selector, 0, out.m) != 0)
        return false;
    out.categories = calc::READCATEGORIES(file, out.m.natt);
    return true;
}

bool readWork(int k, datamodify::Labelled& out) {
    return readLabelled(WorkNames[k], ReadCodes[k], k == 1 ? 2 : 1, out);
}

// Writes matrix k's TEMP file; false after reporting a failure.
bool writeTemp(int k, const calc::ExactMatrix& m, const datamodify::Categories& categories) {
    std::FILE* sheet = std::fopen(TempNames[k], "wb");
    if (!sheet) {
        calc::ERRREPORT(10, WriteCodes[k], 0);
        return false;
    }
    std::vector<std::string> rowNames = m.rowNames, colNames = m.colNames;
    std::string rowEntity = m.rowEntity, colEntity = m.colEntity;
    if (calc::WRITESHEET(sheet, m.nent, m.natt, m.values.data(), rowNames, colNames, m.types, rowEntity,
                         colEntity, 0, 1, 0) != 0) {
        std::fclose(sheet);
        return false;
    }
    static const unsigned char eofRecord[4] = {1, 0, 0, 0};
    bool written = calc::WRITECATEGORIES(sheet, categories);
    written = std::fwrite(eofRecord, 1, 4, sheet) == 4 && written;
    if (std::fclose(sheet) != 0 || !written) {
        calc::ERRREPORT(-9, WriteCodes[k], 0);
        return false;
    }
    return true;
}

struct Written {
    int slot;
    std::int32_t rows, columns;
};

// The report block of RESULT.TXT unless suppressed.
bool writeReport(const calc::OptValues& opt, const std::vector<std::string>& description,
                 const std::vector<Written>& written) {
    if (opt.i(Item::Suppress) == 1)
        return true;
    calc::TextFile out;
    const bool opened = opt.i(Item::AppendToResults) == 1
                            ? out.open(wf::ResultFile, calc::TextFile::Mode::Append)
                            : calc::OPENRESULT(out) == 0;
    if (!opened) {
        if (opt.i(Item::AppendToResults) == 1)
            calc::ERRREPORT(10, 0, 0);
        return false;
    }
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out, 1, mo, dd, hh, mi, ss);
    out.writeLine("");
    out.writeLine("Data Modification");
    calc::MATNAMES(out, 0);
    for (const Written& w : written)
        calc::MATNAMES(out, w.slot + 1);
    out.writeLine("");
    for (const std::string& line : description)
        out.writeLine(line);
    out.writeLine("");
    for (const Written& w : written)
        out.writeLine("New matrix: " + std::to_string(w.rows) + " rows, " + std::to_string(w.columns) +
                      " columns, written to " + TempNames[w.slot]);
    out.writeLine("");
    calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    return true;
}

// Random sample of rows (19): of the main (which 1), second (2) or both
// matrices (4, the same rows of each), simple or stratified by a column of
// the second matrix.
std::int32_t randomSample(const calc::OptValues& opt, std::int32_t which,
                          std::vector<std::string>& description, std::vector<Written>& written) {
    const bool both = which == 4;
    const int k = which == 2 ? 1 : 0;
    const bool stratified = opt.i(Item::SimpleOrStratified) == 2;
    const bool replacement = opt.i(Item::SampleReplacement) == 2;
    datamodify::Labelled sampled, second;
    if (!readWork(k, sampled))
        return -1;
    if ((stratified || both) && k == 0 && !readWork(1, second))
        return -1;
    const datamodify::Labelled& strataMatrix = k == 1 ? sampled : second;
    if ((both || (stratified && k == 0)) && second.m.nent != sampled.m.nent)
        return calc::ERRREPORT(345, 0, 0);
    std::vector<std::int32_t> strata;
    const std::string variable = trimmedText(opt.text(Item::StratificationVariable));
    if (stratified) {
        std::int32_t column = -1;
        for (std::int32_t j = 0; j < strataMatrix.m.natt && column < 0; ++j)
            if (trimmedText(strataMatrix.m.colNames[static_cast<std::size_t>(j)]) == variable)
                column = j;
        if (column < 0)
            return calc::ERRREPORT(344, 0, 0);
        strata = datamodify::StrataOf(strataMatrix.m, column);
    }
    const std::int32_t count = stratified ? opt.i(Item::RowsStatified) : opt.i(Item::RowsSimple);
    // The generator is seeded from the clock, as every randomization is.
    const calc::LocalDateTime now = calc::localNow();
    std::int32_t seed = -(100 * now.second + now.hundredths), s1 = 0, s2 = 0, s3 = 0;
    calc::RANDSTATE.initialised = false;
    calc::UNIFRAND(seed, s1, s2, s3);
    std::vector<std::int32_t> picked;
    const std::int32_t code = datamodify::SampleRows(
        sampled.m.nent, count, replacement, strata,
        [&](std::int32_t top) {
            // Uniform in 0..top; a draw of exactly 1.0 is drawn again.
            for (;;) {
                std::int32_t positive = 1;
                const float u = calc::UNIFRAND(positive, s1, s2, s3);
                const auto j = static_cast<std::int32_t>(static_cast<double>(u) * (top + 1.0));
                if (u >= 0.0f && u < 1.0f && j <= top)
                    return j;
            }
        },
        picked);
    if (code != 0)
        return calc::ERRREPORT(code, 0, 0);
    description.push_back(std::string("Random sample of rows, ") +
                          (stratified ? "stratified by " + variable : "simple") +
                          (replacement ? ", with replacement." : ", without replacement."));
    description.push_back(
        "   " + std::to_string(count) +
        (stratified
             ? " rows from each of " +
                   std::to_string(std::set<std::int32_t>(strata.begin(), strata.end()).size()) + " groups."
             : " rows of " + std::to_string(sampled.m.nent) + "."));
    datamodify::TakeRows(sampled.m, picked);
    if (!writeTemp(k, sampled.m, sampled.categories))
        return -1;
    written.push_back({k, sampled.m.nent, sampled.m.natt});
    if (both) {
        datamodify::TakeRows(second.m, picked);
        if (!writeTemp(1, second.m, second.categories))
            return -1;
        written.push_back({1, second.m.nent, second.m.natt});
    }
    return 0;
}

// Append (24) or augment (25) matrix `which` with the matrix file of item 222.
std::int32_t appendAugment(const calc::OptValues& opt, std::int32_t which, std::int32_t trans,
                           std::vector<std::string>& description, std::vector<Written>& written) {
    const int k = which == 2 ? 1 : which == 3 ? 2 : 0;
    datamodify::Labelled base, add;
    if (!readWork(k, base))
        return -1;
    const std::string file = trimmedText(opt.text(Item::AppendMatrixFile));
    if (!readLabelled(file, 7, k == 1 ? 2 : 1, add))
        return -1;
    datamodify::MissingRules rules;
    rules.allow = opt.i(Item::AllowMissing) == 2;
    rules.assignQuantitative = rules.allow && opt.i(Item::QuantitativeMissing) == 2;
    rules.assignCategorical = rules.allow && opt.i(Item::CategoricalMissing) == 2;
    rules.quantitativeValue = quantitativeMissingValue(opt.r(Item::QuantitativeValue));
    rules.categoricalValue = trimmedText(opt.text(Item::CategoricalValue));
    description.push_back((trans == 24 ? "Appended from " : "Augmented from ") +
                          trimmedText(opt.text(Item::Filename)));
    const std::int32_t code = trans == 24 ? datamodify::AppendRows(base, add, rules, description)
                                          : datamodify::AugmentColumns(base, add, rules, description);
    if (code != 0)
        return calc::ERRREPORT(code, 0, 0);
    if (!writeTemp(k, base.m, base.categories))
        return -1;
    written.push_back({k, base.m.nent, base.m.natt});
    return 0;
}

// Deletion (20, 21) acting on two matrices: rows of the main and second
// matrices (which 4), or columns of the main matrix with the rows of the
// traits matrix (which 5; the listed names are the traits rows when rows
// are deleted, the main columns otherwise).
std::int32_t pairedDeletion(const datamodify::Params& p, std::int32_t which,
                            std::vector<std::string>& description, std::vector<Written>& written) {
    datamodify::Labelled main, other;
    const int partner = which == 4 ? 1 : 2;
    if (!readWork(0, main) || !readWork(partner, other))
        return -1;
    // The matrix whose lines the choice is made on, and the axis of each.
    const bool traitsRows = which == 5 && p.rowCol == 1;
    datamodify::Labelled& primary = traitsRows ? other : main;
    datamodify::Labelled& secondary = traitsRows ? main : other;
    const bool primaryRows = which == 4 || traitsRows;
    const bool secondaryRows = which == 4 || !traitsRows;
    datamodify::Params q = p;
    q.rowCol = primaryRows ? 1 : 2;
    std::vector<bool> keep;
    std::int32_t removed = 0;
    if (const std::int32_t code = datamodify::DeletionKeep(primary.m, q, keep, removed); code != 0)
        return calc::ERRREPORT(code, 0, 0);
    const std::int32_t partnerLines = secondaryRows ? secondary.m.nent : secondary.m.natt;
    if (partnerLines != static_cast<std::int32_t>(keep.size()))
        return calc::ERRREPORT(345, 0, 0);
    datamodify::KeepLines(primary.m, primaryRows, keep, primary.categories);
    datamodify::KeepLines(secondary.m, secondaryRows, keep, secondary.categories);
    const std::string what = which == 4 ? "rows of the main and second matrices"
                                        : "columns of the main matrix and rows of the traits matrix";
    description.push_back(p.trans == 20 ? "Deleted " + what + " with fewer than " + std::to_string(p.nValue) +
                                              " nonzero values."
                                        : "Deleted listed " + what + ".");
    description.push_back("   " + std::to_string(removed) + " deleted from each.");
    if (!writeTemp(0, main.m, main.categories) || !writeTemp(partner, other.m, other.categories))
        return -1;
    written.push_back({0, main.m.nent, main.m.natt});
    written.push_back({partner, other.m.nent, other.m.natt});
    return 0;
}

void run() {
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    calc::setOptionsItemCount(calc::OptValues::Items);
    calc::OptValues& opt = calc::OPTVALS();
    std::int32_t status = 0, fileCode = 0, row = 0;
    if (calc::READOPTS(status, fileCode, row) != 0) {
        calc::ERRREPORT(status, fileCode, row);
        calc::COMMONEXIT();
        return;
    }

    // MatrixOption as written: 1 main, 2 second, 3 traits, 4 main and
    // second, 5 main and traits.
    const std::int32_t which = std::clamp(opt.i(Item::MatrixOption), 1, 5);
    datamodify::Params p;
    p.trans = opt.i(Item::TransOption);
    p.powerP = typed(opt.r(Item::PowerPValue));
    p.relP = typed(opt.r(Item::RelPValue));
    p.rowCol = opt.i(Item::RowCol);
    p.nValue = opt.i(Item::NValue);
    p.op = opt.i(Item::Operator);
    p.constant = typed(opt.r(Item::Constant));
    p.logForm = opt.i(Item::Log255);
    p.logBase = opt.i(Item::Log256);
    p.memoryAvailable = availableMemory();
    {
        calc::TextFile choices;
        std::string line;
        if (choices.open(wf::ChoicesFile, calc::TextFile::Mode::Read))
            while (choices.readLine(line))
                p.chosen.push_back(line);
    }

    std::vector<std::string> description;
    std::vector<Written> written;
    calc::UPDATE("Modifying matrix", calc::cancelFlag());
    std::int32_t code = 0;
    if (p.trans == 19) {
        code = randomSample(opt, which, description, written);
    } else if (p.trans == 24 || p.trans == 25) {
        code = appendAugment(opt, which, p.trans, description, written);
    } else if (p.trans == 29) {
        datamodify::Labelled traits;
        if (!readWork(2, traits)) {
            code = -1;
        } else if ((code = datamodify::CombineTraits(traits, p.chosen, opt.text(Item::TraitsComboName),
                                                     description)) != 0) {
            calc::ERRREPORT(code, 0, 0);
        } else if (!writeTemp(2, traits.m, traits.categories)) {
            code = -1;
        } else {
            written.push_back({2, traits.m.nent, traits.m.natt});
        }
    } else if ((p.trans == 20 || p.trans == 21) && which >= 4) {
        code = pairedDeletion(p, which, description, written);
    } else if (!datamodify::Supported(p.trans)) {
        code = calc::ERRREPORT(60, 0, 0);
    } else {
        // One matrix; a two-matrix choice acts on the main matrix here.
        const int k = which == 2 ? 1 : which == 3 ? 2 : 0;
        datamodify::Labelled m;
        std::vector<std::int32_t> origin;
        if (!readWork(k, m)) {
            code = -1;
        } else if ((code = datamodify::Modify(m.m, p, description, origin, m.categories)) != 0) {
            // A refused cell is named in the one line of the description.
            calc::ERRREPORT(code, 0, 0,
                            code == calc::ReadRefusal && !description.empty() ? description.back()
                                                                              : std::string());
        } else if (!writeTemp(k, m.m, m.categories)) {
            code = -1;
        } else {
            written.push_back({k, m.m.nent, m.m.natt});
        }
    }
    if (code == 0)
        writeReport(opt, description, written);
    calc::COMMONEXIT();
}

} // namespace

TAVREL_CALC_ENTRY(DATAMODIFY7) {
    run();
}
