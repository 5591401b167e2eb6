/*
 * Builds categorical columns that say which group an item belongs to at chosen stages of the
 * clustering, and writes them, behind the columns of the second matrix if there is one, to a sheet
 * with value labels. The caller passes the number of groups left after a fusion, in falling order.
 * The first wanted level makes room for all columns, each level then fills one by walking the
 * chains, and the last one recodes them, writes labels and sheet and frees the values. Columns are
 * numbered from 1 and stored one after another.
 */
#include "hierjoin7/GroupVariables.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/SheetWriter.h"
#include "calc/SizeCheck.h"
#include "calc/ValueLabels.h"
#include "tavrel/QelFormat.h"
#include "tavrel/WorkFiles.h"

#include <cstdio>
#include <map>
#include <new>

namespace hierjoin {

namespace fmt = calc::fmt;

// Writes the digits of g over the padded name so that up to eight digits end by position 8: Group
// with 5 gives Group5, while LongName with 12 has d = min(9, 7) = 7 and becomes LongNa12.
std::string groupColumnName(const std::string& name, std::int32_t g) {
    std::string out = fmt::A(name, 12);
    const std::string digits = std::to_string(g);
    const int len = static_cast<int>(fmt::trimRight(out).size());
    const int L = static_cast<int>(digits.size());
    const int d = std::max(1, std::min(len + 1, 9 - L)); // 1-based start
    for (int k = 0; k < L && d - 1 + k < 12; ++k)
        out[static_cast<std::size_t>(d - 1 + k)] = digits[static_cast<std::size_t>(k)];
    return out;
}

// Replaces the group numbers by codes 1, 2, ... in order of first appearance and returns the
// number behind each code: 7, 7, 3, 7 becomes 1, 1, 2, 1 and returns 7, 3.
std::vector<std::int32_t> firstOccurrenceCodes(double* column, std::int32_t n) {
    std::vector<std::int32_t> groups;
    std::map<std::int32_t, std::int32_t> code;
    for (std::int32_t r = 0; r < n; ++r) {
        const std::int32_t g = static_cast<std::int32_t>(column[r]);
        auto it = code.find(g);
        if (it == code.end()) {
            groups.push_back(g);
            it = code.emplace(g, static_cast<std::int32_t>(groups.size())).first;
        }
        column[r] = static_cast<double>(it->second);
    }
    return groups;
}

// With every level asked for, firstLevel 5 gives variables for 5, 4, 3 and 2 groups, so v_ is 4.
// It is counted from opt_, since options has been moved from by then.
GroupVariables::GroupVariables(GroupVariableOptions options, std::int32_t n, std::string mainRowEntity,
                               bool secondMatrixPresent)
    : opt_(std::move(options)), n_(n), v_(opt_.everyLevel ? opt_.firstLevel - 1 : 1),
      second_(secondMatrixPresent), rowEntity_(fmt::A(mainRowEntity, 12)), colEntity_(fmt::A("Groups", 12)) {
    // A level that cannot be reached (outside 2..n-1) defines no variable.
    if (opt_.firstLevel < 2 || opt_.firstLevel > n - 1) {
        done_ = true;
        v_ = 0;
    }
}

// Runs once, at the first wanted level. c0_ ends as the number of given columns, C_ as the total,
// and next_ points behind the given ones. active_ is set as the last step, so after a failure step
// fills no column.
std::int32_t GroupVariables::prepare(std::vector<std::string>& itemNames, calc::TextFile& out) {
    std::FILE* f = nullptr;
    std::int32_t status = 0, row = 0;
    std::string errName = calc::errName();
    if (second_) {
        f = std::fopen(tavrel::workfiles::WorkMatrix2, "rb");
        if (!f)
            return calc::ERRREPORT(1, 2, 0);
        std::int32_t rows = 0;
        std::string re, ce;
        if (calc::READ1(f, rows, c0_, re, ce, status, row, errName) != 0) {
            std::fclose(f);
            return calc::ERRREPORT(status, 2, row, errName);
        }
        if (rows != n_) {
            std::fclose(f);
            return calc::ERRREPORT(52, 0, 0);
        }
        rowEntity_ = re;
        colEntity_ = ce;
    } else {
        out.writeLine(" adding " + std::to_string(v_) + "  variables");
        c0_ = 0;
        std::remove(calc::valueLabelFileName(2));
        std::remove(calc::valueLabelPointerFileName(2));
    }
    C_ = c0_ + v_;
    if (calc::SIZECHECK(n_, C_, 1) != 0) {
        if (f)
            std::fclose(f);
        return 9;
    }
    try {
        // Room for n_ values in each of the C_ columns, given and new alike, so the later levels
        // need no further allocation here.
        values_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(C_), 0.0);
        colNames_.assign(static_cast<std::size_t>(C_), std::string(12, ' '));
        types_.assign(static_cast<std::size_t>(C_), 'Q');
        rowNames_ = itemNames;
    } catch (const std::bad_alloc&) {
        if (f)
            std::fclose(f);
        return calc::ERRREPORT(9, 2, 0);
    }
    if (second_) {
        calc::UPDATE("Reading second matrix...", calc::cancelFlag());
        if (calc::CANCELCHECK(calc::cancelFlag()) != 0) {
            std::fclose(f);
            return 50;
        }
        std::vector<std::string> rn, cn;
        std::string types;
        // Read straight into the new matrix's first columns, in double: the
        // columns the clustering does not compute are written back as given.
        const auto storage = [this](std::size_t) { return values_.data(); };
        if (calc::READ2(f, n_, c0_, storage, rn, cn, types, 1, 0, status, row, 2, 1, errName) != 0) {
            std::fclose(f);
            // Status 312 is handed up without a call of ERRREPORT, as in the read of the main
            // matrix.
            return status == 312 ? status : calc::ERRREPORT(status, 2, row, errName);
        }
        if (std::fclose(f) != 0)
            return calc::ERRREPORT(-7, 2, 0);
        for (std::int32_t c = 0; c < c0_; ++c) {
            colNames_[static_cast<std::size_t>(c)] = cn[static_cast<std::size_t>(c)];
            types_[static_cast<std::size_t>(c)] = types[static_cast<std::size_t>(c)];
        }
        // The second matrix's rows are the clustered rows, one to one; its
        // names label them from now on.
        rowNames_ = rn;
        itemNames = rn;
    }
    next_ = c0_ + 1;
    active_ = true;
    return 0;
}

// Each live group writes its own number k into the rows of its members: with group 1 holding items
// 1 and 3, and group 2 holding item 2, the column reads 1, 2, 1. An item with size 0 or less is
// not a group of its own and gets its number through the chain of the group that took it in.
std::int32_t GroupVariables::GROUPCOLUMN(const ClusterState& s, std::int32_t c, std::int32_t g) {
    if (c < 1 || c > C_)
        return calc::ERRREPORT(68, 0, 0);
    double* column = values_.data() + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n_);
    for (std::int32_t k = 1; k <= n_; ++k) {
        if (s.sizes[static_cast<std::size_t>(k)] <= 0)
            continue;
        for (std::int32_t member = k;;) {
            column[member - 1] = static_cast<double>(k);
            const std::int32_t next = s.chain[static_cast<std::size_t>(member)];
            if (next < 0)
                break;
            member = next;
        }
    }
    colNames_[static_cast<std::size_t>(c - 1)] =
        opt_.everyLevel ? groupColumnName(opt_.name, g) : fmt::A(opt_.name, 12);
    types_[static_cast<std::size_t>(c - 1)] = 'C';
    return 0;
}

std::int32_t GroupVariables::ADDGROUPVARS() {
    std::int32_t count = 0;
    calc::COUNTCVARS(types_, C_, count);
    bool existingCategorical = false;
    for (std::int32_t c = 0; c < c0_; ++c)
        existingCategorical = existingCategorical || types_[static_cast<std::size_t>(c)] == 'C';

    // Label records kept from the second matrix: the new labels follow them.
    struct Record {
        std::int32_t column, code;
        std::string label;
    };
    // Read into memory before CREATEBPMFILES is called for the same file number 2, then written
    // back first.
    std::vector<Record> kept;
    if (existingCategorical) {
        std::int32_t status = 0;
        if (calc::OPENBPMFILES(2, status) != 0)
            return status;
        if (std::FILE* f = std::fopen(calc::valueLabelFileName(2), "rb")) {
            char buf[calc::ValueLabelRecordBytes];
            while (std::fread(buf, 1, sizeof buf, f) == sizeof buf)
                kept.push_back({static_cast<std::int32_t>(tavrel::qel::getU32(buf)),
                                static_cast<std::int32_t>(tavrel::qel::getU32(buf + 4)),
                                std::string(buf + 8, calc::ValueLabelTextBytes)});
            std::fclose(f);
        }
    }
    if (calc::CREATEBPMFILES(2, C_) != 0)
        return calc::ERRREPORT(125, 0, 0);
    std::int32_t record = 0;
    std::vector<char> pointed(static_cast<std::size_t>(C_) + 1, 0);
    for (const Record& r : kept) {
        ++record;
        if (!calc::writeValueLabelRecord(2, record, r.column, r.code, r.label))
            return calc::ERRREPORT(128, 15, 0);
        // The pointer of a column names its first record; later records of the same column leave
        // it alone.
        if (r.column >= 1 && r.column <= C_ && !pointed[static_cast<std::size_t>(r.column)]) {
            pointed[static_cast<std::size_t>(r.column)] = 1;
            calc::writeValueLabelPointer(2, r.column, record);
        }
    }
    for (std::int32_t c = c0_ + 1; c <= C_; ++c) {
        if (types_[static_cast<std::size_t>(c - 1)] != 'C')
            continue;
        double* column = values_.data() + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n_);
        const std::vector<std::int32_t> groups = firstOccurrenceCodes(column, n_);
        // Code q + 1 gets the original group number as its text, so groups 7, 3 give the label 7
        // for code 1 and 3 for code 2.
        for (std::size_t q = 0; q < groups.size(); ++q) {
            ++record;
            if (q == 0)
                calc::writeValueLabelPointer(2, c, record);
            const std::string label = fmt::leftAligned(fmt::I(groups[q], 12), calc::ValueLabelTextBytes);
            if (!calc::writeValueLabelRecord(2, record, c, static_cast<std::int32_t>(q + 1), label))
                return calc::ERRREPORT(128, 15, 0);
        }
    }

    // The result goes to a file of its own; the second matrix that prepare read is not overwritten
    // here.
    std::FILE* sheet = std::fopen(tavrel::workfiles::TempMatrix2, "wb");
    if (!sheet)
        return calc::ERRREPORT(10, 12, 0);
    std::int32_t status = calc::WRITESHEET(sheet, n_, C_, values_.data(), rowNames_, colNames_, types_,
                                           rowEntity_, colEntity_, 0, 1, 0);
    if (status != 0) {
        if (sheet)
            std::fclose(sheet);
        return status;
    }
    calc::COPYVALUELABELS(sheet, types_, 2, 0, status);
    if (sheet)
        std::fclose(sheet);
    return status;
}

// g is the number of groups left and has to come in falling order. Levels above firstLevel pass by
// unused; with firstLevel 5 and every level wanted, g = 5 fills column c0_ + 1 and g = 2 fills C_,
// which completes the set.
std::int32_t GroupVariables::step(std::int32_t g, const ClusterState& s, std::vector<std::string>& itemNames,
                                  calc::TextFile& out) {
    if (done_)
        return 0;
    if (g == opt_.firstLevel) {
        if (const std::int32_t st = prepare(itemNames, out); st != 0)
            return st;
    }
    if (!active_ || g > opt_.firstLevel || g < 2)
        return 0;
    const std::int32_t c = next_++;
    if (const std::int32_t st = GROUPCOLUMN(s, c, g); st != 0)
        return st;
    if (!opt_.everyLevel || c == C_) {
        const std::int32_t st = ADDGROUPVARS();
        values_.clear();
        values_.shrink_to_fit();
        active_ = false;
        done_ = true;
        return st;
    }
    return 0;
}

} // namespace hierjoin
