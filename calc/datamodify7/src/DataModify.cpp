/*
 * Applies one modification, chosen by the number in Params::trans, to a matrix in place and
 * reports what was done as lines of text. Modify hands the work to modifyMatrix, which refuses
 * unsupported numbers and then takes the first branch that fits: type conversions, transformations
 * of chosen columns, transposition, deletion, arithmetic with a constant, Beals smoothing, or the
 * relativizations line by line. A return of 0 means success and other values are refusal codes.
 * Cells lie column after column, so cell (i, j) is at i + j * nent, and the helpers depend on that
 * layout. Along with the cells, columnOrigin records which old column each new one came from, and
 * after a success followColumns uses it to renumber the category lists.
 */
#include "datamodify7/DataModify.h"

#include "BlankTrim.h"

#include "calc/DataRange.h"
#include "calc/ErrorReport.h"
#include "tavrel/CalculableValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace datamodify {

namespace {

constexpr double TwoOverPi = 0.63661977236758134308;

// A view of one row (byRows) or column of the matrix as a vector.
struct Line {
    // The view holds a reference to the matrix, so writing through operator[] changes the matrix
    // itself, even though the operator is const. It must not outlive the matrix or be kept across
    // a change of its shape.
    calc::ExactMatrix& m;
    bool byRows;
    std::int32_t k;
    std::int32_t size() const { return byRows ? m.natt : m.nent; }
    double& operator[](std::int32_t t) const {
        const std::size_t i = static_cast<std::size_t>(byRows ? k : t);
        const std::size_t j = static_cast<std::size_t>(byRows ? t : k);
        // With 3 rows, element 2 of row 1 is i = 1, j = 2 and so values[7]; element 2 of column 1
        // is i = 2, j = 1 and so values[5].
        return m.values[i + j * static_cast<std::size_t>(m.nent)];
    }
};

bool hasCategorical(const calc::ExactMatrix& m) {
    return m.types.find('C') != std::string::npos;
}

// Marks of the chosen names among `names`; empty `chosen` marks nothing.
std::vector<bool> marks(const std::vector<std::string>& names, const std::vector<std::string>& chosen,
                        std::int32_t& found) {
    // `found` counts marked entries of `names`, not entries of `chosen`: a chosen name that fits
    // two lines counts twice, and one that fits none adds nothing. Callers treat a count of 0 as
    // refusal 318. The comparison ignores outer blanks but not case.
    std::vector<bool> marked(names.size(), false);
    found = 0;
    for (std::size_t t = 0; t < names.size(); ++t) {
        const std::string name = trimmed(names[t]);
        for (const std::string& c : chosen)
            if (trimmed(c) == name) {
                marked[t] = true;
                ++found;
                // Stops at the first match so that a name listed twice in `chosen` is not counted
                // twice for the same line.
                break;
            }
    }
    return marked;
}

std::string fmt(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// Relativizations along every row (or column): `f` rewrites one line.
template <class F> void alongLines(calc::ExactMatrix& m, bool byRows, F f) {
    const std::int32_t count = byRows ? m.nent : m.natt;
    for (std::int32_t k = 0; k < count; ++k) {
        Line line{m, byRows, k};
        f(line);
    }
}

// Average ranks, 1 for the smallest; tied values share the mean of their ranks.
void rankLine(const Line& line) {
    const std::int32_t n = line.size();
    std::vector<std::int32_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions instead of values, because each rank has to go back to the place its value
    // came from.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return line[a] < line[b]; });
    std::vector<double> ranks(static_cast<std::size_t>(n));
    // Each pass handles one run of equal values, at sorted places s to e. For 5, 2, 5, 9 the order
    // is 2, 5, 5, 9; the run of fives has s = 1 and e = 2, giving (1 + 2) / 2 + 1 = 2.5, and the
    // line becomes 2.5, 1, 2.5, 4.
    for (std::int32_t s = 0; s < n;) {
        std::int32_t e = s;
        while (e + 1 < n && line[order[e + 1]] == line[order[s]])
            ++e;
        const double r = static_cast<double>((s + e) / 2.0 + 1.0);
        for (std::int32_t t = s; t <= e; ++t)
            ranks[static_cast<std::size_t>(order[t])] = r;
        s = e + 1;
    }
    // Ranks are written back only now because the tie test above and the sort both read the
    // original values through `line`.
    for (std::int32_t t = 0; t < n; ++t)
        line[t] = ranks[static_cast<std::size_t>(t)];
}

// Works on a sorted copy, so the line keeps its order. An even count takes the mean of the middle
// two: 1, 3, 4, 10 gives 3.5. An empty line gives 0.
double median(const Line& line) {
    std::vector<double> v(static_cast<std::size_t>(line.size()));
    for (std::int32_t t = 0; t < line.size(); ++t)
        v[static_cast<std::size_t>(t)] = line[t];
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    if (n == 0)
        return 0.0;
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

void transpose(calc::ExactMatrix& m) {
    // A second buffer is needed because the row count, and with it the place of nearly every cell,
    // changes. Old cell (i, j) goes to row j of column i, at j + i * natt, as the old column count
    // is the new row count.
    std::vector<double> t(m.values.size());
    for (std::int32_t i = 0; i < m.nent; ++i)
        for (std::int32_t j = 0; j < m.natt; ++j)
            t[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * static_cast<std::size_t>(m.natt)] =
                m.at(i, j);
    m.values.swap(t);
    std::swap(m.nent, m.natt);
    std::swap(m.rowNames, m.colNames);
    std::swap(m.rowEntity, m.colEntity);
    // This follows the swap of the counts, so natt is already the new number of columns. Every new
    // column is marked quantitative, which is why modifyMatrix turns away matrices with
    // categorical columns before coming here.
    m.types.assign(static_cast<std::size_t>(m.natt), 'Q');
}

// Keeps the rows (byRows) or columns whose `keep` flag is set.
void keepOnly(calc::ExactMatrix& m, bool byRows, const std::vector<bool>& keep) {
    std::vector<double> out;
    if (byRows) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < m.nent; ++i)
            if (keep[static_cast<std::size_t>(i)])
                names.push_back(m.rowNames[static_cast<std::size_t>(i)]);
        // The kept names give the new row count, but nent stays at its old value until the copy is
        // finished, since the loops walk the old rows. `keep` needs one flag per old row.
        const auto kept = static_cast<std::int32_t>(names.size());
        out.reserve(static_cast<std::size_t>(kept) * static_cast<std::size_t>(m.natt));
        for (std::int32_t j = 0; j < m.natt; ++j)
            for (std::int32_t i = 0; i < m.nent; ++i)
                if (keep[static_cast<std::size_t>(i)])
                    out.push_back(m.at(i, j));
        m.rowNames.swap(names);
        m.nent = kept;
    } else {
        std::vector<std::string> names;
        std::string types;
        for (std::int32_t j = 0; j < m.natt; ++j) {
            if (!keep[static_cast<std::size_t>(j)])
                continue;
            names.push_back(m.colNames[static_cast<std::size_t>(j)]);
            // Types are gathered together with names and cells so that the three stay in step. The
            // category lists are not touched here; the callers renumber them.
            types += m.types[static_cast<std::size_t>(j)];
            for (std::int32_t i = 0; i < m.nent; ++i)
                out.push_back(m.at(i, j));
        }
        m.colNames.swap(names);
        m.types.swap(types);
        m.natt = static_cast<std::int32_t>(m.colNames.size());
    }
    m.values.swap(out);
}

} // namespace

// The gate for modifyMatrix: numbers not listed end there with 60 before the matrix is touched.
// The tables of titles further down are indexed by the same number without a check of their own,
// so a number added here also needs a branch and, where a table is used, a title.
bool Supported(std::int32_t trans) {
    switch (trans) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 20:
    case 21:
    case 22:
    case 26:
    case 27:
    case 28:
        return true;
    default:
        return false;
    }
}

std::int32_t Modify(calc::ExactMatrix& m, const Params& p, std::vector<std::string>& out,
                    std::vector<std::int32_t>& columnOrigin) {
    // For callers without category lists. Conversion 26 then finds no names and leaves the codes
    // as they are, 28 names its columns after the source column and the code, and the names made
    // by 27 are dropped with this local.
    Categories none;
    return Modify(m, p, out, columnOrigin, none);
}

namespace {

// A category name that reads wholly as a number.
bool numericName(const std::string& name, double& value) {
    const std::string t = trimmed(name);
    if (t.empty())
        return false;
    // strtod stops at the first character it cannot use, so the name counts as a number only if
    // that is the terminator: "12" and "1e3" pass, "12a" does not. `value` is written even when
    // the answer is false.
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end && *end == '\0';
}

// Handles 26, 27 and 28 on the chosen columns that have the type the conversion starts from; other
// chosen columns are silently left out. With none remaining it returns 318 before changing
// anything. `origin` must arrive as the identity numbering, and only 28 alters it.
std::int32_t convert(calc::ExactMatrix& m, const Params& p, std::vector<std::string>& out,
                     std::vector<std::int32_t>& origin, Categories& categories) {
    std::int32_t found = 0;
    std::vector<bool> chosen = marks(m.colNames, p.chosen, found);
    const char wanted = p.trans == 27 ? 'Q' : 'C';
    std::int32_t converted = 0;
    for (std::size_t j = 0; j < chosen.size(); ++j) {
        chosen[j] = chosen[j] && m.types[j] == wanted;
        converted += chosen[j];
    }
    if (converted == 0)
        return 318;
    const std::size_t n = static_cast<std::size_t>(m.nent);
    if (p.trans == 26) {
        // Codes become the numbers their names spell when every name is a
        // number, and stay codes otherwise.
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            if (!chosen[j])
                continue;
            const std::vector<std::string>& names = categories[static_cast<std::int32_t>(j)];
            std::vector<double> numbers(names.size());
            bool numeric = !names.empty();
            // The loop ends at the first name that is not a number, so one such name keeps the
            // whole column as codes. Mixing spelled numbers and codes in one column would make the
            // values incomparable.
            for (std::size_t c = 0; c < names.size() && numeric; ++c)
                numeric = numericName(names[c], numbers[c]);
            if (numeric)
                for (std::size_t i = 0; i < n; ++i) {
                    double& v = m.values[i + j * n];
                    // Codes count from 1 and the list from 0. With names "10", "20", "5", code 2
                    // becomes 20. A code below 1 or past the end of the list keeps its value.
                    const auto code = static_cast<long>(std::lround(v));
                    if (code >= 1 && static_cast<std::size_t>(code) <= numbers.size())
                        v = static_cast<double>(numbers[static_cast<std::size_t>(code - 1)]);
                }
            m.types[j] = 'Q';
            // The column is no longer categorical, so its list goes whether or not the names were
            // numbers.
            categories.erase(static_cast<std::int32_t>(j));
        }
        out.push_back("Categorical to quantitative: " + std::to_string(converted) + " columns.");
        return 0;
    }
    if (p.trans == 27) {
        // Distinct values in the order they first occur become codes 1, 2, ...
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            if (!chosen[j])
                continue;
            std::vector<double> distinct;
            std::vector<std::string> names;
            for (std::size_t i = 0; i < n; ++i) {
                double& v = m.values[i + j * n];
                // Values are matched by exact equality, and the position in `distinct` plus 1 is
                // the code: 3.5, 1, 3.5 becomes 1, 2, 1 with the names "3.5" and "1". `names`
                // grows in step with `distinct`, so name c - 1 belongs to code c.
                auto at = std::find(distinct.begin(), distinct.end(), v);
                if (at == distinct.end()) {
                    distinct.push_back(v);
                    char text[32];
                    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
                    names.emplace_back(text);
                    at = distinct.end() - 1;
                }
                v = static_cast<double>(at - distinct.begin() + 1);
            }
            m.types[j] = 'C';
            categories[static_cast<std::int32_t>(j)] = std::move(names);
        }
        out.push_back("Quantitative to categorical: " + std::to_string(converted) + " columns.");
        return 0;
    }
    // 28: each chosen column becomes one 0/1 column per category, in place.
    std::vector<double> values;
    // The expanded matrix is built beside the old one, because the number of columns changes while
    // old columns are still being read by their old numbers.
    std::vector<std::string> names;
    std::string types;
    std::vector<std::int32_t> newOrigin;
    for (std::size_t j = 0; j < chosen.size(); ++j) {
        if (!chosen[j]) {
            values.insert(values.end(), m.values.begin() + static_cast<std::ptrdiff_t>(j * n),
                          m.values.begin() + static_cast<std::ptrdiff_t>((j + 1) * n));
            names.push_back(m.colNames[j]);
            types += m.types[j];
            newOrigin.push_back(origin[j]);
            continue;
        }
        const std::vector<std::string>& labels = categories[static_cast<std::int32_t>(j)];
        // Starts from the number of labels and rises to the highest code in use. A label with no
        // rows still gets a column, of zeros, and a code beyond the labels gets one too. With
        // labels "dry" and "wet" and codes 1, 3, 2, three columns result, and the third is named
        // after the source column followed by 3.
        long codes = static_cast<long>(labels.size());
        for (std::size_t i = 0; i < n; ++i)
            codes = std::max(codes, std::lround(m.values[i + j * n]));
        for (long c = 1; c <= codes; ++c) {
            for (std::size_t i = 0; i < n; ++i)
                values.push_back(std::lround(m.values[i + j * n]) == c ? 1.0f : 0.0);
            const std::string label = static_cast<std::size_t>(c) <= labels.size()
                                          ? trimmed(labels[static_cast<std::size_t>(c - 1)])
                                          : trimmed(m.colNames[j]) + std::to_string(c);
            names.push_back(label.substr(0, 12));
            types += 'Q';
            // A binary column has no single old column it equals, so it is marked -1.
            // followColumns then gives it no category list, and the source column's list
            // disappears.
            newOrigin.push_back(-1);
        }
    }
    m.values.swap(values);
    m.colNames.swap(names);
    m.types.swap(types);
    m.natt = static_cast<std::int32_t>(m.colNames.size());
    origin.swap(newOrigin);
    out.push_back("Categorical to binary: " + std::to_string(converted) + " columns, now " +
                  std::to_string(m.natt) + " columns in all.");
    return 0;
}

// The category names follow their columns; columns no longer categorical
// lose theirs.
void followColumns(const calc::ExactMatrix& m, const std::vector<std::int32_t>& origin,
                   Categories& categories) {
    // Built as a new map because old and new numbers overlap: with origins 0, 2, 3, list 2 moves
    // to 1 while list 3 moves to 2. An origin of -1 means the column has no predecessor and takes
    // no list.
    Categories moved;
    for (std::size_t j = 0; j < origin.size() && j < m.types.size(); ++j) {
        if (origin[j] < 0 || m.types[j] != 'C')
            continue;
        const auto at = categories.find(origin[j]);
        if (at != categories.end())
            moved[static_cast<std::int32_t>(j)] = at->second;
    }
    categories.swap(moved);
}

// Declared ahead because Modify calls it while its definition comes later, in the reopened unnamed
// namespace.
std::int32_t modifyMatrix(calc::ExactMatrix& m, const Params& p, std::vector<std::string>& out,
                          std::vector<std::int32_t>& columnOrigin, Categories& categories);

} // namespace

std::int32_t Modify(calc::ExactMatrix& m, const Params& p, std::vector<std::string>& out,
                    std::vector<std::int32_t>& columnOrigin, Categories& categories) {
    const std::int32_t code = modifyMatrix(m, p, out, columnOrigin, categories);
    // After a refusal columnOrigin need not describe the matrix, so the lists are renumbered only
    // on success.
    if (code == 0)
        followColumns(m, columnOrigin, categories);
    return code;
}

namespace {

std::int32_t modifyMatrix(calc::ExactMatrix& m, const Params& p, std::vector<std::string>& out,
                          std::vector<std::int32_t>& columnOrigin, Categories& categories) {
    // Starts with every column as its own origin. Branches that neither move nor drop columns can
    // leave it so; transposition, column deletion and binary expansion replace it.
    columnOrigin.resize(static_cast<std::size_t>(m.natt));
    std::iota(columnOrigin.begin(), columnOrigin.end(), 0);
    if (!Supported(p.trans))
        return 60;
    if (p.trans >= 26 && p.trans <= 28) {
        // Conversions keep the column numbering except binary expansion.
        for (std::size_t j = 0; j < columnOrigin.size(); ++j)
            columnOrigin[j] = static_cast<std::int32_t>(j);
        return convert(m, p, out, columnOrigin, categories);
    }
    // The Hellinger transformation is defined along the sample units, the
    // rows: it takes no direction from RowCol, which the last relativization
    // or deletion may have left at columns.
    const bool byRows = p.trans == 17 || p.rowCol != 2;
    // `along` serves the report texts only; the branches themselves test byRows.
    const std::string along = byRows ? "rows" : "columns";
    const std::size_t n = static_cast<std::size_t>(m.nent);

    // Transformations of chosen columns: categorical columns are never
    // chosen, the list leaves them out.
    if (p.trans >= 1 && p.trans <= 4) {
        std::int32_t found = 0;
        std::vector<bool> chosen = marks(m.colNames, p.chosen, found);
        for (std::size_t j = 0; j < chosen.size(); ++j)
            if (m.types[j] == 'C')
                chosen[j] = false;
        if (found == 0)
            return 318;
        // The smallest positive value is taken over the chosen columns together, so they share one
        // offset. It stays 0 if they hold nothing but zeros. This pass comes before any cell is
        // changed, as later columns must not be measured against transformed ones.
        double xmin = 0.0; // smallest non-zero value, for the generalized log
        if (p.trans == 2 && p.logForm == 3) {
            for (std::size_t j = 0; j < chosen.size(); ++j)
                for (std::size_t i = 0; chosen[j] && i < n; ++i) {
                    const double x = m.values[i + j * n];
                    if (x < 0.0)
                        return 35;
                    if (x > 0.0 && (xmin == 0.0 || x < xmin))
                        xmin = x;
                }
        }
        // A logBase of 2 selects the natural logarithm; other values select base 10 by dividing by
        // ln 10. For 100, 4.605 * 0.4343 gives 2.
        const double logScale = p.logBase == 2 ? 1.0 : 1.0 / std::log(10.0);
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            if (!chosen[j])
                continue;
            for (std::size_t i = 0; i < n; ++i) {
                double& v = m.values[i + j * n];
                const double x = v;
                double b = x;
                switch (p.trans) {
                case 1:
                    // A power of 0 is handled apart because pow(0, 0) is 1, which would make
                    // absent cells present.
                    if (p.powerP == 0.0) {
                        b = x != 0.0 ? 1.0 : 0.0; // presence-absence
                    } else {
                        // A negative number has no real fractional power and pow would give NaN,
                        // so this is refused with 37. Whole exponents pass: -2 to the power 3 is
                        // -8.
                        if (x < 0.0 && std::floor(p.powerP) != p.powerP)
                            return 37;
                        b = std::pow(x, static_cast<double>(p.powerP));
                        // A power beyond the single range is a value no
                        // analysis takes (beyond a double, an infinity):
                        // the cell is refused by name instead.
                        if (x != 0.0 && !tavrel::isCalculable(b)) {
                            out.assign(1, calc::poweredValueRefusal(m, static_cast<std::int32_t>(i),
                                                                    static_cast<std::int32_t>(j), p.powerP));
                            // `out` then holds just the refusal text, replacing whatever it held
                            // before, and the code tells the caller to show it.
                            return calc::ReadRefusal;
                        }
                    }
                    break;
                case 2:
                    if (p.logForm == 1) {
                        if (x <= 0.0)
                            return 35;
                        b = std::log(x) * logScale;
                    } else if (p.logForm == 2) {
                        // The logarithm needs a positive argument after the shift, so -0.5 is
                        // accepted here while -1 is refused.
                        if (x + 1.0 <= 0.0)
                            return 35;
                        b = std::log(x + 1.0) * logScale;
                    } else {
                        // Generalized log (McCune & Grace 2002, ch. 9):
                        // log(x + xmin) - log(xmin), so that 0 stays 0.
                        b = xmin > 0.0 ? (std::log(x + xmin) - std::log(xmin)) * logScale : 0.0;
                    }
                    break;
                case 3:
                case 4:
                    // asin is defined up to 1 and the square root from 0, so values outside 0 to 1
                    // are refused with 38. For 0.25 the square-root form gives asin(0.5) = pi / 6,
                    // which the scale turns into 1/3; 1 stays 1.
                    if (x < 0.0 || x > 1.0)
                        return 38;
                    // Scaled by 2/pi so that 0..1 maps onto 0..1.
                    b = TwoOverPi * std::asin(p.trans == 3 ? x : std::sqrt(x));
                    break;
                default:
                    break;
                }
                v = static_cast<double>(b);
            }
        }
        static const char* const names[] = {"", "Power transformation", "Log transformation",
                                            "Arcsine transformation", "Arcsine squareroot transformation"};
        out.push_back(names[p.trans]);
        if (p.trans == 1)
            out.push_back("   p = " + fmt(p.powerP));
        if (p.trans == 2) {
            static const char* const forms[] = {"", "log(x)", "log(x + 1)", "generalized log"};
            // The clamp keeps the table index between 1 and 3 whatever logForm holds.
            out.push_back(std::string("   Form: ") + forms[std::clamp(p.logForm, 1, 3)] +
                          (p.logBase == 2 ? ", base e" : ", base 10"));
        }
        out.push_back("   " + std::to_string(found) + " columns transformed.");
        return 0;
    }

    if (p.trans == 18) {
        // A transposed row would mix category codes and amounts within one column, and the new
        // columns are all typed quantitative, so 313 is returned while the matrix is still whole.
        if (hasCategorical(m))
            return 313;
        transpose(m);
        // The new columns are former rows, so none has an old column to point to. The size must
        // come from natt after the transposition.
        columnOrigin.assign(static_cast<std::size_t>(m.natt), -1);
        out.push_back("Matrix transposed.");
        return 0;
    }

    if (p.trans == 20 || p.trans == 21) {
        std::vector<bool> keep;
        std::int32_t removed = 0;
        // DeletionKeep only decides; the matrix is changed further down, after its refusal code
        // has been checked.
        if (const std::int32_t code = DeletionKeep(m, p, keep, removed); code != 0)
            return code;
        out.push_back(p.trans == 20 ? "Deleted " + along + " with fewer than " + std::to_string(p.nValue) +
                                          " nonzero values."
                                    : "Deleted listed " + along + ".");
        keepOnly(m, byRows, keep);
        if (!byRows) {
            // Collects the old numbers of the kept columns in order: dropping column 1 of four
            // leaves 0, 2, 3. Deleting rows leaves the identity numbering valid.
            columnOrigin.clear();
            for (std::size_t t = 0; t < keep.size(); ++t)
                if (keep[t])
                    columnOrigin.push_back(static_cast<std::int32_t>(t));
        }
        out.push_back("   " + std::to_string(removed) + " " + along + " deleted.");
        return 0;
    }

    if (p.trans == 22) {
        std::int32_t found = 0;
        std::vector<bool> chosen = marks(byRows ? m.rowNames : m.colNames, p.chosen, found);
        if (found == 0)
            return 318;
        const double c = p.constant;
        for (std::int32_t j = 0; j < m.natt; ++j) {
            if (m.types[static_cast<std::size_t>(j)] == 'C')
                continue; // category codes are labels, not amounts
            for (std::int32_t i = 0; i < m.nent; ++i) {
                // The flags belong to rows or columns depending on the direction, and so does the
                // index used to look them up. An op of 1 multiplies; other values add.
                if (!chosen[static_cast<std::size_t>(byRows ? i : j)])
                    continue;
                double& v = m.values[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n];
                v = static_cast<double>(p.op == 1 ? v * c : v + c);
            }
        }
        out.push_back(std::string(p.op == 1 ? "Multiplied by " : "Added ") + fmt(c) +
                      (p.op == 1 ? "" : " to") + " " + std::to_string(found) + " " + along + ".");
        return 0;
    }

    // Smoothing and relativizations along rows need every column to be
    // quantitative; along columns the categorical columns are passed over
    // (the program has asked whether only quantitative ones should change).
    if (hasCategorical(m) && (p.trans == 6 || byRows))
        return 313;

    if (p.trans == 6) {
        // Beals smoothing (Beals 1984; McCune 1994): with species along
        // `RowCol`, b_ij = (1/S_i) sum over species k present in unit i of
        // M_jk / N_k, where M_jk counts the units holding both j and k,
        // N_k the units holding k and S_i the species of unit i.
        const bool speciesAreColumns = !byRows;
        // The direction is settled once here. `units` and `species` are counts in either layout,
        // and `present` hides which index is which, so the loops below serve both.
        const std::int32_t units = speciesAreColumns ? m.nent : m.natt;
        const std::int32_t species = speciesAreColumns ? m.natt : m.nent;
        // The species x species table is the one large allocation: it is
        // checked against the memory free before it is made.
        if (p.memoryAvailable > 0 && BealsTableBytes(species) > p.memoryAvailable)
            return 9;
        auto present = [&](std::int32_t u, std::int32_t s) {
            return (speciesAreColumns ? m.at(u, s) : m.at(s, u)) > 0.0;
        };
        std::vector<std::int32_t> joint(static_cast<std::size_t>(species) * static_cast<std::size_t>(species),
                                        0);
        std::vector<std::int32_t> occurrences(static_cast<std::size_t>(species), 0);
        std::vector<std::int32_t> list;
        for (std::int32_t u = 0; u < units; ++u) {
            list.clear();
            for (std::int32_t s = 0; s < species; ++s)
                if (present(u, s))
                    list.push_back(s);
            // Every ordered pair of species found together in this unit is counted, including a
            // species with itself, so the diagonal of `joint` equals `occurrences`. Units {A, B}
            // and {A} give N_A = 2, N_B = 1 and a joint count of 1 for A and B.
            for (std::int32_t a : list) {
                ++occurrences[static_cast<std::size_t>(a)];
                for (std::int32_t b : list)
                    ++joint[static_cast<std::size_t>(a) * static_cast<std::size_t>(species) +
                            static_cast<std::size_t>(b)];
            }
        }
        // Starts at zero, so a unit without species, skipped below because S_i would be a zero
        // divisor, ends as zeros.
        std::vector<double> smoothed(m.values.size(), 0.0);
        for (std::int32_t u = 0; u < units; ++u) {
            list.clear();
            for (std::int32_t s = 0; s < species; ++s)
                if (present(u, s))
                    list.push_back(s);
            if (list.empty())
                continue;
            for (std::int32_t j = 0; j < species; ++j) {
                double sum = 0.0;
                // Each k comes from the present species of this unit, so occurrences[k] is at
                // least 1 and the division is sound. For the units {A, B} and {A}, B in the second
                // gets (1/2) / 1 = 0.5, and B in the first gets (1/2 + 1/1) / 2 = 0.75.
                for (std::int32_t k : list)
                    sum += static_cast<double>(
                               joint[static_cast<std::size_t>(j) * static_cast<std::size_t>(species) +
                                     static_cast<std::size_t>(k)]) /
                           occurrences[static_cast<std::size_t>(k)];
                const std::size_t i = static_cast<std::size_t>(speciesAreColumns ? u : j);
                const std::size_t c = static_cast<std::size_t>(speciesAreColumns ? j : u);
                smoothed[i + c * n] = static_cast<double>(sum / static_cast<double>(list.size()));
            }
        }
        m.values.swap(smoothed);
        out.push_back("Beals smoothing, species are " +
                      std::string(speciesAreColumns ? "columns." : "rows."));
        return 0;
    }

    // Categorical columns are left out of the test because their codes are not amounts. Negative
    // values are refused with 47 for 15, 16 and 17 alone; the Hellinger square root, for one,
    // needs values of 0 or more.
    bool negative = false;
    for (std::int32_t j = 0; j < m.natt; ++j)
        for (std::int32_t i = 0; i < m.nent && m.types[static_cast<std::size_t>(j)] != 'C'; ++i)
            negative = negative || m.at(i, j) < 0.0;
    if (negative && (p.trans == 15 || p.trans == 16 || p.trans == 17))
        return 47;

    std::int32_t skipped = 0;
    alongLines(m, byRows, [&](const Line& line) {
        if (!byRows && m.types[static_cast<std::size_t>(line.k)] == 'C') {
            ++skipped;
            return;
        }
        const std::int32_t len = line.size();
        double sum = 0.0, max = 0.0, sumSq = 0.0;
        std::int32_t nonzero = 0;
        bool first = true;
        for (std::int32_t t = 0; t < len; ++t) {
            const double x = line[t];
            sum += x;
            // The maximum starts from the first value and not from 0, so a line of -3 and -1 has
            // maximum -1.
            max = first ? x : std::max(max, x);
            first = false;
            nonzero += x != 0.0;
        }
        // The squared deviations need the finished mean, hence a second loop. These figures are
        // all taken before the switch overwrites the line, so the cases can write in place.
        const double mean = len > 0 ? sum / len : 0.0;
        for (std::int32_t t = 0; t < len; ++t)
            sumSq += (line[t] - mean) * (line[t] - mean);
        switch (p.trans) {
        case 7: { // general: x / (sum |x|^p)^(1/p)
            double total = 0.0;
            for (std::int32_t t = 0; t < len; ++t)
                total += std::pow(std::fabs(static_cast<double>(line[t])), static_cast<double>(p.relP));
            const double norm = std::pow(total, 1.0 / p.relP);
            if (norm > 0.0)
                for (std::int32_t t = 0; t < len; ++t)
                    line[t] = static_cast<double>(line[t] / norm);
            break;
        }
        case 8:
            if (max != 0.0)
                for (std::int32_t t = 0; t < len; ++t)
                    line[t] = static_cast<double>(line[t] / max);
            break;
        case 10:
            if (mean != 0.0)
                for (std::int32_t t = 0; t < len; ++t)
                    line[t] = static_cast<double>(line[t] / mean);
            break;
        case 11: { // standard deviates with the sample standard deviation
            // A line with one value or with equal values has no spread and becomes 0 throughout,
            // which avoids dividing by 0. For 2, 4, 6 the mean is 4, sumSq is 8, sd is 2 and the
            // result is -1, 0, 1.
            const double sd = len > 1 ? std::sqrt(sumSq / (len - 1)) : 0.0;
            for (std::int32_t t = 0; t < len; ++t)
                line[t] = sd > 0.0 ? static_cast<double>((line[t] - mean) / sd) : 0.0;
            break;
        }
        case 12:
            // The comparison is strict, so a value equal to the mean becomes 0 and a constant line
            // becomes zeros.
            for (std::int32_t t = 0; t < len; ++t)
                line[t] = line[t] > mean ? 1.0f : 0.0;
            break;
        case 13:
            rankLine(line);
            break;
        case 14: {
            // The median is taken before the first write, as the loop replaces the values it
            // depends on. Ties with it become 0: 1, 2, 3 gives 0, 0, 1.
            const double med = median(line);
            for (std::int32_t t = 0; t < len; ++t)
                line[t] = line[t] > med ? 1.0f : 0.0;
            break;
        }
        case 15: { // ubiquity: (x / max) (N_k / N)
            // The share is the fraction of nonzero values. For 2, 0, 4, 0 it is 0.5 and the
            // maximum is 4, so the line becomes 0.25, 0, 0.5, 0.
            const double share = len > 0 ? static_cast<double>(nonzero) / len : 0.0;
            if (max > 0.0)
                for (std::int32_t t = 0; t < len; ++t)
                    line[t] = static_cast<double>(line[t] / max * share);
            break;
        }
        case 16: { // information function of ubiquity: x I, I = -q ln q - (1-q) ln(1-q)
            const double q = len > 0 ? static_cast<double>(nonzero) / len : 0.0;
            // The ends are set to 0 by hand because log(0) is not finite. A line that is nonzero
            // everywhere therefore becomes all zeros, while one that is half filled is multiplied
            // by ln 2, about 0.693.
            const double info = q > 0.0 && q < 1.0 ? -q * std::log(q) - (1.0 - q) * std::log(1.0 - q) : 0.0;
            for (std::int32_t t = 0; t < len; ++t)
                line[t] = static_cast<double>(line[t] * info);
            break;
        }
        case 17: // Hellinger: sqrt(x / total)
            // Negative values were refused earlier, so a sum of 0 means a line of zeros, which is
            // left alone. The values 1 and 3 become 0.5 and 0.866, whose squares add up to 1.
            if (sum > 0.0)
                for (std::int32_t t = 0; t < len; ++t)
                    line[t] = static_cast<double>(std::sqrt(line[t] / sum));
            break;
        default:
            break;
        }
    });
    // Indexed by p.trans. The empty entries hold the places of numbers that returned earlier or
    // are not supported, so the order must not change.
    static const char* const names[] = {"",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "General relativization",
                                        "Relativization by maximum",
                                        "",
                                        "Relativization by mean",
                                        "Standard deviates",
                                        "Binary with respect to mean",
                                        "Rank",
                                        "Binary with respect to median",
                                        "Adjustment to ubiquity",
                                        "Information function of ubiquity",
                                        "Hellinger"};
    out.push_back(std::string(names[p.trans]) + " by " + along + ".");
    if (p.trans == 7)
        out.push_back("   p = " + fmt(p.relP));
    if (skipped > 0)
        out.push_back("   " + std::to_string(skipped) + " categorical columns left unchanged.");
    return 0;
}

} // namespace

// Works out which lines a deletion would leave without changing the matrix, so a caller can look
// at the outcome first. `keep` and `removed` are reset at the start. Number 20 judges by nonzero
// counts; other numbers are treated as a deletion by name, refused with 318 if no name fits.
// Removing every line is not refused.
std::int32_t DeletionKeep(const calc::ExactMatrix& m, const Params& p, std::vector<bool>& keep,
                          std::int32_t& removed) {
    const bool byRows = p.rowCol != 2;
    keep.assign(static_cast<std::size_t>(byRows ? m.nent : m.natt), true);
    removed = 0;
    if (p.trans == 20) {
        const std::int32_t lines = byRows ? m.nent : m.natt;
        const std::int32_t length = byRows ? m.natt : m.nent;
        for (std::int32_t k = 0; k < lines; ++k) {
            std::int32_t nonzero = 0;
            for (std::int32_t t = 0; t < length; ++t)
                nonzero += (byRows ? m.at(k, t) : m.at(t, k)) != 0.0;
            // The threshold itself is enough to stay: with nValue 3, a line with 3 nonzero values
            // is kept and one with 2 goes.
            if (nonzero < p.nValue) {
                keep[static_cast<std::size_t>(k)] = false;
                ++removed;
            }
        }
        return 0;
    }
    std::int32_t found = 0;
    const std::vector<bool> listed = marks(byRows ? m.rowNames : m.colNames, p.chosen, found);
    if (found == 0)
        return 318;
    for (std::size_t t = 0; t < keep.size(); ++t)
        if (listed[t]) {
            keep[t] = false;
            ++removed;
        }
    return 0;
}

void KeepLines(calc::ExactMatrix& m, bool byRows, const std::vector<bool>& keep, Categories& categories) {
    keepOnly(m, byRows, keep);
    // Category lists are keyed by column number, so dropping rows leaves them valid, including
    // names no remaining row uses.
    if (byRows)
        return;
    Categories moved;
    std::int32_t next = 0;
    for (std::size_t t = 0; t < keep.size(); ++t) {
        if (!keep[t])
            continue;
        const auto at = categories.find(static_cast<std::int32_t>(t));
        if (at != categories.end())
            moved[next] = std::move(at->second);
        // `next` advances for each kept column, with or without a list. Keeping columns 0 and 2 of
        // three moves the list of 2 to 1.
        ++next;
    }
    categories.swap(moved);
}

std::uint64_t BealsTableBytes(std::int32_t species) {
    // The count is widened to 64 bits before multiplying, as 50,000 species already need
    // 10,000,000,000 bytes. A negative count is taken as 0. modifyMatrix compares the result with
    // memoryAvailable, and skips the comparison when that is 0.
    const auto s = static_cast<std::uint64_t>(std::max<std::int32_t>(species, 0));
    return s * s * sizeof(std::int32_t);
}

} // namespace datamodify
