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
// / N, 17 Hellinger sqrt(x / total); all relativizations along rows or
// columns by RowCol (item 5). 18 transposition, 20 deletion of rows or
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
// listed columns. Sampling (19), append and augment (24, 25) and the
// combination of two traits (29) are not carried out by this module: they
// end with error 60.
//
// Reads:  TAVREL7.OPT (items 2-8, 175, 255, 256, 286, 304), CHOICES.TMP
//         (the listed names, for 1-4, 21, 22, 26-28), WORK.QEL, WORK2.QEL or
//         WORK3.QEL by MatrixOption (item 175: 1 main, 2 second, 3 traits).
// Writes: TEMP.QEL, TEMP2.QEL or TEMP3.QEL; RESULT.TXT unless Suppress
//         (item 286) is 1, appended when AppendToResults (item 304) is 1;
//         TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 11 options file; 10 RESULT.TXT or the output
//         matrix; READ1/READ2 codes (file 1, 2 or 33); 35, 37, 38, 47, 60,
//         313 (categorical columns), 318 (no listed name found); WRITESHEET
//         codes.
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/SheetWriter.h"
#include "calc/TextFile.h"
#include "tavrel/QelFormat.h"
#include "tavrel/WorkFiles.h"

#include "datamodify7/DataModify.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The category names of the matrix file `input`, from its category
// records: column (1-based in the file) and code, then the name. Column
// numbers and codes come from the file and size the lists, so they are
// bounded first: a column beyond the matrix's `columns` is ignored, and as
// a column's codes run from 1 without gaps, a code above the number of that
// column's records is ignored too. The lists then take no more room than
// the records themselves.
datamodify::Categories readCategories(const char* input, std::int32_t columns) {
    struct Record {
        std::int32_t column; // 0-based
        std::uint32_t code;
        std::string name;
    };
    std::vector<Record> records;
    std::map<std::int32_t, std::uint32_t> perColumn;
    std::FILE* in = std::fopen(input, "rb");
    if (!in)
        return {};
    unsigned char head[4];
    std::vector<unsigned char> payload;
    while (std::fread(head, 1, 4, in) == 4) {
        const unsigned op = head[0] | (head[1] << 8);
        const unsigned length = head[2] | (head[3] << 8);
        payload.resize(length);
        if (length > 0 && std::fread(payload.data(), 1, length, in) != length)
            break;
        if (op == tavrel::qel::OpEof)
            break;
        if (op != tavrel::qel::OpCategory || length < tavrel::qel::TextPayloadOverhead)
            continue;
        const auto u32 = [&](std::size_t at) {
            return payload[at] | (payload[at + 1] << 8) | (payload[at + 2] << 16) |
                   (static_cast<std::uint32_t>(payload[at + 3]) << 24);
        };
        const std::uint32_t column = u32(0);
        const std::uint32_t code = u32(4);
        if (column < 1 || column > static_cast<std::uint32_t>(std::max<std::int32_t>(columns, 0)) ||
            code < 1 || code > 65535)
            continue;
        std::string name(reinterpret_cast<const char*>(payload.data()) + 8, length - 8);
        name.resize(std::min(name.find('\0'), name.size()));
        const auto at = static_cast<std::int32_t>(column - 1);
        ++perColumn[at];
        records.push_back({at, code, std::move(name)});
    }
    std::fclose(in);
    datamodify::Categories categories;
    for (Record& r : records) {
        if (r.code > perColumn[r.column])
            continue;
        std::vector<std::string>& names = categories[r.column];
        if (names.size() < r.code)
            names.resize(r.code);
        names[r.code - 1] = std::move(r.name);
    }
    return categories;
}

// Writes the category records of every categorical column, columns and
// codes ascending.
bool writeCategories(std::FILE* out, const datamodify::Categories& categories) {
    char record[tavrel::qel::TextRecordOverhead + 256];
    for (const auto& [column, names] : categories)
        for (std::size_t code = 0; code < names.size(); ++code) {
            const std::size_t n = tavrel::qel::putCategory(
                record, static_cast<std::uint32_t>(column) + 1, static_cast<std::uint32_t>(code + 1),
                std::string_view(names[code]).substr(0, tavrel::qel::MaxCategoryNameBytes));
            if (std::fwrite(record, 1, n, out) != n)
                return false;
        }
    return true;
}

void run() {
    namespace wf = tavrel::workfiles;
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

    const std::int32_t which = opt.i(175) == 2 ? 2 : opt.i(175) == 3 ? 3 : 1;
    static const char* const workNames[] = {"", wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};
    static const char* const tempNames[] = {"", wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
    static const std::int32_t readCodes[] = {0, 1, 2, 33};
    static const std::int32_t writeCodes[] = {0, 11, 12, 60};

    datamodify::Params p;
    p.trans = opt.i(2);
    p.powerP = opt.r(3);
    p.relP = opt.r(4);
    p.rowCol = opt.i(5);
    p.nValue = opt.i(6);
    p.op = opt.i(7);
    p.constant = opt.r(8);
    p.logForm = opt.i(255);
    p.logBase = opt.i(256);
    if (!datamodify::Supported(p.trans)) {
        calc::ERRREPORT(60, 0, 0);
        calc::COMMONEXIT();
        return;
    }
    {
        calc::TextFile choices;
        std::string line;
        if (choices.open(wf::ChoicesFile, calc::TextFile::Mode::Read))
            while (choices.readLine(line))
                p.chosen.push_back(line);
    }

    calc::UPDATE("Reading matrix", calc::cancelFlag());
    calc::CalcMatrix m;
    if (calc::READMATRIX(workNames[which], readCodes[which], 1, 0, which == 2 ? 2 : 1, 0, m) != 0) {
        calc::COMMONEXIT();
        return;
    }
    calc::UPDATE("Modifying matrix", calc::cancelFlag());
    std::vector<std::string> description;
    std::vector<std::int32_t> origin;
    datamodify::Categories categories = readCategories(workNames[which], m.natt);
    if (const std::int32_t code = datamodify::Modify(m, p, description, origin, categories); code != 0) {
        calc::ERRREPORT(code, 0, 0);
        calc::COMMONEXIT();
        return;
    }

    std::FILE* sheet = std::fopen(tempNames[which], "wb");
    if (!sheet) {
        calc::ERRREPORT(10, writeCodes[which], 0);
        calc::COMMONEXIT();
        return;
    }
    if (calc::WRITESHEET(sheet, m.nent, m.natt, m.values.data(), m.rowNames, m.colNames, m.types, m.rowEntity,
                         m.colEntity, 0, 1, 0) != 0) {
        if (sheet)
            std::fclose(sheet);
        calc::COMMONEXIT();
        return;
    }
    static const unsigned char eofRecord[4] = {1, 0, 0, 0};
    bool written = writeCategories(sheet, categories);
    written = std::fwrite(eofRecord, 1, 4, sheet) == 4 && written;
    if (std::fclose(sheet) != 0 || !written) {
        calc::ERRREPORT(-9, writeCodes[which], 0);
        calc::COMMONEXIT();
        return;
    }

    if (opt.i(286) != 1) {
        calc::TextFile out;
        const bool opened = opt.i(304) == 1 ? out.open(wf::ResultFile, calc::TextFile::Mode::Append)
                                            : calc::OPENRESULT(out) == 0;
        if (!opened) {
            if (opt.i(304) == 1)
                calc::ERRREPORT(10, 0, 0);
            calc::COMMONEXIT();
            return;
        }
        std::int16_t mo, dd, hh, mi, ss;
        calc::DATESTAMP(out, 1, mo, dd, hh, mi, ss);
        out.writeLine("");
        out.writeLine("Data Modification");
        calc::MATNAMES(out, 0);
        calc::MATNAMES(out, which == 3 ? 3 : which);
        out.writeLine("");
        for (const std::string& line : description)
            out.writeLine(line);
        out.writeLine("");
        out.writeLine("New matrix: " + std::to_string(m.nent) + " rows, " + std::to_string(m.natt) +
                      " columns, written to " + tempNames[which]);
        out.writeLine("");
        calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    }
    calc::COMMONEXIT();
}

} // namespace

TAVREL_CALC_ENTRY(DATAMODIFY7) {
    run();
}
