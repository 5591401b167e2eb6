/*
 * Joins labelled matrices and draws samples of rows. AppendRows adds rows by matching column names
 * and AugmentColumns adds columns by matching row names; both fill gaps according to MissingRules.
 * Category codes have meaning only within their own column's list, so codes from another matrix
 * are turned into names and coded again in the receiving list. CombineTraits uses the same coding
 * to merge two categorical columns into a new one. For sampling, StrataOf can supply the strata,
 * SampleRows picks row numbers, and TakeRows cuts the matrix down to them.
 */
#include "datamodify7/MatrixJoin.h"

#include "BlankTrim.h"

#include "tavrel/QelFormat.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>

namespace datamodify {

namespace {

constexpr std::size_t NameBytes = 12;

// The form in which names are compared: without outer blanks and in capitals, so "Abies " and
// "ABIES" are the same. It is for comparison only; stored names keep their case.
std::string key(const std::string& s) {
    std::string k = trimmed(s);
    for (char& c : k)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

std::string padded(std::string s) {
    // resize works both ways: short names are filled with blanks and longer ones are cut to 12
    // bytes.
    s.resize(NameBytes, ' ');
    return s;
}

// Index of the line named `name` among `names` (-1 when absent).
std::int32_t find(const std::vector<std::string>& names, const std::string& name) {
    const std::string k = key(name);
    // The first match wins if two names have the same key.
    for (std::size_t t = 0; t < names.size(); ++t)
        if (key(names[t]) == k)
            return static_cast<std::int32_t>(t);
    return -1;
}

// The code of category `name` in `names`, added when new.
double codeOf(std::vector<std::string>& names, const std::string& name) {
    const std::string k = key(name);
    // Codes are positions in the list counted from 1, so names must not be removed or reordered
    // once codes have been given out. With "dry" and "wet", "WET" gives 2 and a new "moist" is
    // added as 3.
    for (std::size_t c = 0; c < names.size(); ++c)
        if (key(names[c]) == k)
            return static_cast<double>(c + 1);
    names.push_back(trimmed(name).substr(0, tavrel::qel::MaxCategoryNameBytes));
    return static_cast<double>(names.size());
}

// The category name of a code of column j (empty when it has none).
std::string nameOf(const Categories& categories, std::int32_t j, double code) {
    const auto at = categories.find(j);
    // Adding or subtracting a half before the cut to a whole number rounds to the nearest code, so
    // 1.9999 is read as 2. Codes below 1 or beyond the list give the empty name.
    const long c = static_cast<long>(code + (code < 0 ? -0.5f : 0.5f));
    if (at == categories.end() || c < 1 || static_cast<std::size_t>(c) > at->second.size())
        return {};
    return at->second[static_cast<std::size_t>(c - 1)];
}

// The missing value of a column of type `type` (its category list grows by
// the missing category when needed).
double missingValue(char type, std::vector<std::string>* names, const MissingRules& rules) {
    // `names` is not used for a quantitative column, so callers pass null there. A categorical
    // column needs a list, which may grow by the missing category.
    if (type != 'C')
        return rules.assignQuantitative ? rules.quantitativeValue : 0.0;
    const std::string name = rules.assignCategorical && !trimmed(rules.categoricalValue).empty()
                                 ? rules.categoricalValue
                                 : std::string("Missing");
    return codeOf(*names, name);
}

// The value of `add`'s cell (i, j) in the coding of `base`'s column bj.
double translated(Labelled& base, std::int32_t bj, const Labelled& add, std::int32_t i, std::int32_t j) {
    const double v = add.m.at(i, j);
    if (base.m.types[static_cast<std::size_t>(bj)] != 'C')
        return v;
    // The same code can mean different things in the two matrices: if "wet" is 1 in `add` and 2 in
    // `base`, a 1 becomes 2. A code without a name takes its own number as name, so it stays
    // distinguishable.
    const std::string name = nameOf(add.categories, j, v);
    std::vector<std::string>& names = base.categories[bj];
    return codeOf(names, name.empty() ? std::to_string(static_cast<long>(v)) : name);
}

} // namespace

std::int32_t AppendRows(Labelled& base, const Labelled& add, const MissingRules& rules,
                        std::vector<std::string>& report) {
    calc::ExactMatrix& m = base.m;
    const calc::ExactMatrix& a = add.m;
    // Columns of `add` in `base`, and the columns `base` must gain.
    std::vector<std::int32_t> inBase(static_cast<std::size_t>(a.natt));
    std::int32_t gained = 0, lacking = 0;
    for (std::int32_t j = 0; j < a.natt; ++j) {
        inBase[static_cast<std::size_t>(j)] = find(m.colNames, a.colNames[static_cast<std::size_t>(j)]);
        if (inBase[static_cast<std::size_t>(j)] < 0)
            ++gained;
        else if ((m.types[static_cast<std::size_t>(inBase[static_cast<std::size_t>(j)])] == 'C') !=
                 (a.types[static_cast<std::size_t>(j)] == 'C'))
            return 342;
    }
    for (std::int32_t j = 0; j < m.natt; ++j)
        if (find(a.colNames, m.colNames[static_cast<std::size_t>(j)]) < 0)
            ++lacking;
    if ((gained > 0 || lacking > 0) && !rules.allow)
        return 340;

    const std::int32_t oldRows = m.nent;
    const std::int32_t rows = m.nent + a.nent;
    const std::int32_t columns = m.natt + gained;
    std::vector<double> values(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    // The reverse of inBase: for each column of the result, the column of `add` that feeds it, or
    // -1 when `add` lacks it.
    std::vector<std::int32_t> fromAdd(static_cast<std::size_t>(columns), -1);
    for (std::int32_t j = 0; j < a.natt; ++j)
        if (inBase[static_cast<std::size_t>(j)] >= 0)
            fromAdd[static_cast<std::size_t>(inBase[static_cast<std::size_t>(j)])] = j;
    // Gained columns come after base's own, in `add`'s order.
    for (std::int32_t j = 0, next = m.natt; j < a.natt; ++j) {
        if (inBase[static_cast<std::size_t>(j)] >= 0)
            continue;
        fromAdd[static_cast<std::size_t>(next)] = j;
        m.colNames.push_back(padded(a.colNames[static_cast<std::size_t>(j)]));
        m.types += a.types[static_cast<std::size_t>(j)];
        ++next;
    }
    for (std::int32_t j = 0; j < columns; ++j) {
        const std::size_t col = static_cast<std::size_t>(j) * static_cast<std::size_t>(rows);
        const char type = m.types[static_cast<std::size_t>(j)];
        // m.natt is still the old count here, although names and types of the gained columns are
        // already in place. It and nent must not be raised before the loop is done, as the test
        // and the reads from the old cells depend on them.
        const bool own = j < m.natt;
        const std::int32_t aj = fromAdd[static_cast<std::size_t>(j)];
        std::vector<std::string>* names = type == 'C' ? &base.categories[j] : nullptr;
        // Old rows come first, so when they gain a categorical column that has no list yet, the
        // missing category takes code 1 ahead of the names from `add`.
        for (std::int32_t i = 0; i < oldRows; ++i)
            values[col + static_cast<std::size_t>(i)] = own ? m.at(i, j) : missingValue(type, names, rules);
        for (std::int32_t i = 0; i < a.nent; ++i) {
            double v;
            if (aj < 0)
                v = missingValue(type, names, rules);
            else if (!own && type == 'C') {
                const std::string name = nameOf(add.categories, aj, a.at(i, aj));
                v = codeOf(*names, name.empty() ? std::to_string(static_cast<long>(a.at(i, aj))) : name);
            } else
                v = translated(base, j, add, i, aj);
            values[col + static_cast<std::size_t>(oldRows + i)] = v;
        }
    }
    m.values.swap(values);
    for (const std::string& name : a.rowNames)
        m.rowNames.push_back(padded(name));
    m.nent = rows;
    m.natt = columns;
    report.push_back("Appended " + std::to_string(a.nent) + " rows.");
    if (gained > 0 || lacking > 0)
        report.push_back("   Missing values: " + std::to_string(lacking) +
                         " columns lacking in the appended " + "rows, " + std::to_string(gained) +
                         " columns new to the matrix.");
    return 0;
}

std::int32_t AugmentColumns(Labelled& base, const Labelled& add, const MissingRules& rules,
                            std::vector<std::string>& report) {
    calc::ExactMatrix& m = base.m;
    const calc::ExactMatrix& a = add.m;
    std::vector<std::int32_t> rowInAdd(static_cast<std::size_t>(m.nent));
    std::int32_t lacking = 0;
    for (std::int32_t i = 0; i < m.nent; ++i) {
        // The rows of `base` decide the result: each takes the first row of `add` with its name,
        // and rows of `add` without a partner are left out and merely counted for the report.
        rowInAdd[static_cast<std::size_t>(i)] = find(a.rowNames, m.rowNames[static_cast<std::size_t>(i)]);
        lacking += rowInAdd[static_cast<std::size_t>(i)] < 0;
    }
    if (lacking > 0 && !rules.allow)
        return 341;
    std::int32_t used = 0;
    for (std::int32_t i = 0; i < a.nent; ++i)
        used += find(m.rowNames, a.rowNames[static_cast<std::size_t>(i)]) >= 0;
    const std::int32_t oldColumns = m.natt;
    m.values.reserve(static_cast<std::size_t>(m.nent) * static_cast<std::size_t>(m.natt + a.natt));
    for (std::int32_t j = 0; j < a.natt; ++j) {
        // Added columns always go behind the existing ones, even if a name is already present.
        // Their category lists are filed under the new number.
        const std::int32_t bj = oldColumns + j;
        const char type = a.types[static_cast<std::size_t>(j)];
        m.colNames.push_back(padded(a.colNames[static_cast<std::size_t>(j)]));
        m.types += type;
        std::vector<std::string>* names = type == 'C' ? &base.categories[bj] : nullptr;
        for (std::int32_t i = 0; i < m.nent; ++i) {
            const std::int32_t ai = rowInAdd[static_cast<std::size_t>(i)];
            double v;
            if (ai < 0)
                v = missingValue(type, names, rules);
            else if (type == 'C') {
                const std::string name = nameOf(add.categories, j, a.at(ai, j));
                v = codeOf(*names, name.empty() ? std::to_string(static_cast<long>(a.at(ai, j))) : name);
            } else
                v = a.at(ai, j);
            // Cells lie column after column, so adding whole columns at the end leaves the earlier
            // cells in place.
            m.values.push_back(v);
        }
    }
    m.natt += a.natt;
    report.push_back("Augmented with " + std::to_string(a.natt) + " columns.");
    if (lacking > 0)
        report.push_back("   " + std::to_string(lacking) + " rows given missing values.");
    if (used < a.nent)
        report.push_back("   " + std::to_string(a.nent - used) +
                         " rows of the added matrix not in the matrix.");
    return 0;
}

std::int32_t CombineTraits(Labelled& traits, const std::vector<std::string>& listed, const std::string& name,
                           std::vector<std::string>& report) {
    calc::ExactMatrix& m = traits.m;
    std::vector<std::int32_t> columns;
    for (std::int32_t j = 0; j < m.natt; ++j)
        for (const std::string& l : listed)
            if (key(l) == key(m.colNames[static_cast<std::size_t>(j)])) {
                // Columns are gathered in matrix order, so the combined names follow that order
                // and not the order of `listed`. The break keeps a name listed twice from adding
                // its column twice.
                columns.push_back(j);
                break;
            }
    if (columns.size() != 2)
        return 317;
    for (std::int32_t j : columns)
        if (m.types[static_cast<std::size_t>(j)] != 'C')
            return 320;
    std::vector<std::string> names;
    const std::int32_t newColumn = m.natt;
    for (std::int32_t i = 0; i < m.nent; ++i) {
        std::string a = trimmed(nameOf(traits.categories, columns[0], m.at(i, columns[0])));
        std::string b = trimmed(nameOf(traits.categories, columns[1], m.at(i, columns[1])));
        // Each distinct pair becomes a category when first met: "dry" and "tall" give "dry-tall".
        // Pairs that no row has get no code.
        m.values.push_back(codeOf(names, a + "-" + b));
    }
    traits.categories[newColumn] = std::move(names);
    m.colNames.push_back(padded(trimmed(name).substr(0, NameBytes)));
    m.types += 'C';
    ++m.natt;
    report.push_back("Combined traits " + trimmed(m.colNames[static_cast<std::size_t>(columns[0])]) +
                     " and " + trimmed(m.colNames[static_cast<std::size_t>(columns[1])]) + " into " +
                     trimmed(name) + ", " + std::to_string(traits.categories[newColumn].size()) +
                     " categories.");
    return 0;
}

std::int32_t SampleRows(std::int32_t rows, std::int32_t count, bool replacement,
                        const std::vector<std::int32_t>& strata, const UniformIndex& draw,
                        std::vector<std::int32_t>& picked) {
    picked.clear();
    if (count < 1)
        return 271;
    // The rows of each stratum (one stratum of every row for a simple sample).
    std::map<std::int32_t, std::vector<std::int32_t>> groups;
    for (std::int32_t i = 0; i < rows; ++i)
        groups[strata.empty() ? 0 : strata[static_cast<std::size_t>(i)]].push_back(i);
    // A simple sample without replacement must leave out at least one row; with replacement it may
    // be as large as the matrix. For a stratified sample `count` applies to each stratum, so three
    // strata and a count of 2 give 6 rows.
    if (strata.empty() && count > (replacement ? rows : rows - 1))
        return 272;
    for (auto& [code, members] : groups) {
        const auto n = static_cast<std::int32_t>(members.size());
        if (replacement) {
            // draw(n - 1) has to return an index from 0 to n - 1, both ends included. Groups exist
            // only for codes that occur, so n is at least 1.
            for (std::int32_t k = 0; k < count; ++k)
                picked.push_back(members[static_cast<std::size_t>(draw(n - 1))]);
            continue;
        }
        if (n < count)
            return 343;
        // Partial Fisher-Yates: the first `count` places get a uniform sample.
        for (std::int32_t k = 0; k < count; ++k) {
            // Place k is filled from places k to n - 1, so a row already picked cannot come again.
            // With 5 rows, k = 1 calls draw(3) and reaches places 1 to 4.
            const std::int32_t r = k + draw(n - 1 - k);
            std::swap(members[static_cast<std::size_t>(k)], members[static_cast<std::size_t>(r)]);
            picked.push_back(members[static_cast<std::size_t>(k)]);
        }
    }
    // Sorting restores the order of the matrix and puts repeated rows next to each other.
    std::sort(picked.begin(), picked.end());
    return 0;
}

void TakeRows(calc::ExactMatrix& m, const std::vector<std::int32_t>& picked) {
    const auto rows = static_cast<std::int32_t>(picked.size());
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(m.natt));
    for (std::int32_t j = 0; j < m.natt; ++j)
        for (std::int32_t i : picked)
            values.push_back(m.at(i, j));
    std::vector<std::string> names;
    std::map<std::int32_t, std::int32_t> taken;
    for (std::int32_t i : picked) {
        // Repeats made by sampling with replacement are numbered so their names differ. The first
        // keeps its name; the second of "ABCDEFGHIJKL" becomes "ABCDEFGHIJ-2", cut so that the
        // suffix fits into 12 bytes.
        const std::int32_t times = ++taken[i];
        std::string name = trimmed(m.rowNames[static_cast<std::size_t>(i)]);
        if (times > 1) {
            std::string suffix = std::to_string(times);
            suffix.insert(suffix.begin(), '-');
            name = name.substr(0, NameBytes - std::min(NameBytes, suffix.size())) + suffix;
        }
        names.push_back(padded(name));
    }
    m.values.swap(values);
    m.rowNames.swap(names);
    m.nent = rows;
}

std::vector<std::int32_t> StrataOf(const calc::ExactMatrix& m, std::int32_t column) {
    std::vector<std::int32_t> strata(static_cast<std::size_t>(m.nent));
    std::vector<double> seen;
    for (std::int32_t i = 0; i < m.nent; ++i) {
        const double v = m.at(i, column);
        // Strata are numbered from 0 in the order their values first occur, matched exactly: 7, 3,
        // 7 gives 0, 1, 0. The result has one entry per row, as SampleRows expects.
        auto at = std::find(seen.begin(), seen.end(), v);
        if (at == seen.end()) {
            seen.push_back(v);
            at = seen.end() - 1;
        }
        strata[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(at - seen.begin());
    }
    return strata;
}

} // namespace datamodify
