/*
 * Reads a comma-separated matrix into a TableMatrix, with or without three header rows for the
 * entity names and column types. The row of column names fixes the width, and each later record
 * becomes one row of exactly that many values, short records being filled up. An import keeps
 * doubles, marks missing cells as NaN and turns the cells of categorical columns into codes
 * through one ColumnCategories a column; otherwise cells are read in single precision and empty
 * ones are 0. The line count taken at the start serves only to reserve storage and to drive the
 * gauge.
 */
#include "dataconvert7/CsvMatrixReader.h"

#include "dataconvert7/DelimitedReader.h"
#include "dataconvert7/NumberText.h"

#include "calc/EntryFrame.h"
#include "calc/FieldFormat.h"
#include "calc/SizeCheck.h"
#include "tavrel/CategoryList.h"
#include "tavrel/QelFormat.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>

namespace dataconvert {

namespace {

// Lets unique_ptr close the file on each way out of the reader; it is not called for a null
// pointer.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Counts the fields from `from` to the last one that is not empty. For r,1,,2,, and from = 1 that
// is 3: the gap in the middle counts, the two at the end do not.
std::size_t withoutTrailingEmpty(const std::vector<std::string>& fields, std::size_t from) {
    std::size_t n = fields.size();
    while (n > from && fields[n - 1].empty())
        --n;
    return n > from ? n - from : 0;
}

// A quoted name may hold a line break (a header cell written on two
// lines); a matrix name cannot, so it becomes a blank.
std::string oneLine(const std::string& name) {
    // "Leaf\r\narea" becomes "Leaf area" with one blank, as the CR is dropped and the LF replaced;
    // a CR alone becomes a blank too.
    std::string line;
    line.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n')
            continue; // CR LF is one line break
        line += name[i] == '\r' || name[i] == '\n' ? ' ' : name[i];
    }
    return line;
}

// Text without the blanks around it.
std::string_view trimmedBlanks(std::string_view s) {
    return calc::fmt::trimLeft(calc::fmt::trimRight(s));
}

// The categories of one categorical column as a matrix file codes them
// (tavrel::qel::CategoryList: names cut to the file's 20 characters and
// kept apart), a number named by its shortest text. Each name the list
// shortened goes to `changes`, in the order the names first occur.
class ColumnCategories {
  public:
    // Keeps references to both lists, so they must outlive the object. The changes list is shared
    // by all categorical columns.
    ColumnCategories(std::vector<std::string>& names, std::vector<NameChange>& changes)
        : names_(names), changes_(changes) {}

    // The code of a cell's text; 0 for a blank text (a missing value).
    std::int32_t code(std::string_view text) {
        // Numbers are named by value, so "1" and "1.0" in a column fall into the same category.
        double number = 0.0;
        const std::string name = parseNumber(text, number) ? tavrel::qel::categoryNameOfNumber(number)
                                                           : std::string(trimmedBlanks(text));
        if (name.empty())
            return 0;
        // Remembered before the lookup: if the list of cuts has grown afterwards, this call
        // shortened a name, and the cut is recorded once, at the name's first occurrence.
        const std::size_t cuts = list_.cuts().size();
        // Codes run 1, 2, ... by first occurrence: red, blue, red gives 1, 2, 1. A code beyond the
        // names held so far is a new one, and adding its name keeps names_[code - 1] the name of
        // that code.
        const std::uint32_t code = list_.code(name);
        if (code > names_.size())
            names_.push_back(list_.names().back());
        if (list_.cuts().size() > cuts) {
            const tavrel::qel::CategoryList::Cut& cut = list_.cuts().back();
            changes_.push_back({cut.original, cut.became, cut.madeUnique});
        }
        return static_cast<std::int32_t>(code);
    }

  private:
    std::vector<std::string>& names_;
    std::vector<NameChange>& changes_;
    tavrel::qel::CategoryList list_;
};

// Cuts at 40 characters, so that a long cell does not swamp the message.
std::string quotedForMessage(const std::string& s) {
    return "\"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
}

} // namespace

// `header` says which rows come before the column names, `asImported` how cells are read. On
// failure m may be partly filled and is not to be used.
ReadOutcome readCsvMatrix(const std::string& path, bool header, TableMatrix& m, bool asImported) {
    // A pass of its own over the file, before it is opened for reading; a negative count is
    // treated as a file that cannot be opened.
    const std::int64_t lines = DelimitedReader::countLines(path);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file || lines < 0)
        return {1, 0, "Could not open " + path};
    DelimitedReader reader(file.get(), ",", "\"", false);
    std::vector<std::string> f;

    if (header) {
        // The first row names the row entity and the second the column entity, each in its second
        // field. A missing field gives an empty name.
        for (int h = 0; h < 2; ++h) {
            if (!reader.next(f))
                return ReadOutcome::fail(h + 1, "The file ends within its header rows.");
            (h == 0 ? m.rowEntity : m.colEntity) = f.size() > 1 ? f[1] : std::string();
        }
        if (!reader.next(f))
            return ReadOutcome::fail(3, "The file ends within its header rows.");
        // The first field of the types row is skipped, as in every row here. An empty type between
        // others means Q.
        const std::size_t n = withoutTrailingEmpty(f, 1);
        m.types.clear();
        for (std::size_t k = 0; k < n; ++k) {
            const std::string& t = f[k + 1];
            if (t.empty() || t == "Q" || t == "q")
                m.types += 'Q';
            else if (t == "C" || t == "c")
                m.types += 'C';
            else
                return ReadOutcome::fail(reader.line(),
                                         "Column " + std::to_string(k + 1) + " has the type " +
                                             quotedForMessage(t) +
                                             "; types are Q (quantitative) or C (categorical).");
        }
    }
    if (!reader.next(f))
        return ReadOutcome::fail(header ? 4 : 1, "The file has no row of column names.");
    // The types row may reach further than the names: 5 types over 3 names make 5 columns, the
    // last two with empty names.
    std::size_t cols = withoutTrailingEmpty(f, 1);
    if (header && m.types.size() > cols)
        cols = m.types.size();
    if (cols == 0)
        return ReadOutcome::fail(reader.line(), "The row of column names holds no names.");
    // The smaller count keeps the copy within the record; resize then adds the empty names.
    m.colNames.assign(f.begin() + 1,
                      f.begin() + 1 + static_cast<std::ptrdiff_t>(std::min(cols, f.size() - 1)));
    m.colNames.resize(cols);
    for (std::string& name : m.colNames)
        name = oneLine(name);
    // Columns beyond the types row are quantitative, and so are all of them when there are no
    // header rows.
    m.types.resize(cols, 'Q');

    try {
        // An estimate only: blank lines and line breaks inside quotes make the line count larger
        // than the number of rows.
        const std::int64_t expected = std::max<std::int64_t>(lines - (header ? 4 : 1), 0);
        m.rowNames.reserve(static_cast<std::size_t>(expected));
        // Every value takes at least its comma: the file's size bounds the
        // cells whatever its line count claims.
        std::error_code ec;
        // If the size cannot be had, nothing is reserved and the vector grows as rows arrive.
        const auto bytes = std::filesystem::file_size(path, ec);
        const std::uint64_t cells = std::min<std::uint64_t>(static_cast<std::uint64_t>(expected) * cols,
                                                            ec ? 0 : static_cast<std::uint64_t>(bytes));
        m.values.reserve(static_cast<std::size_t>(cells));
    } catch (const std::bad_alloc&) {
        return {9, 0, {}};
    } catch (const std::length_error&) {
        // Thrown when a reserve asks for more than a vector can ever hold; told as lack of storage
        // like the case above.
        return {9, 0, {}};
    }
    // An import reads a categorical column's words (and numbers) as
    // categories, as the program's own matrices hold them.
    std::vector<std::unique_ptr<ColumnCategories>> categories(cols);
    // Other entries stay null, and a null entry sends the cell to the number branch below. Without
    // asImported that holds for C columns too, whose cells must then be numbers.
    if (asImported)
        for (std::size_t k = 0; k < cols; ++k)
            if (m.types[k] == 'C')
                categories[k] = std::make_unique<ColumnCategories>(m.categories[static_cast<std::int32_t>(k)],
                                                                   m.categoryChanges);
    std::int32_t lastShown = -1;
    // Kept below the 32-bit limit for the gauge.
    const std::int32_t total = static_cast<std::int32_t>(std::min<std::int64_t>(lines, 2000000000));
    while (reader.next(f)) {
        // Tested before the record is used, so that a broken last field is neither stored nor
        // passed over.
        if (reader.unclosedQuote())
            return ReadOutcome::fail(reader.line(),
                                     "A quoted field is not closed before the end of the file.");
        // A record holding nothing at all (a blank last line) is no row.
        if (f.size() == 1 && f[0].empty())
            continue;
        // Empty fields at the end do not count, so extra commas after a full row are accepted;
        // only a value beyond the last column is refused.
        const std::size_t n = withoutTrailingEmpty(f, 1);
        if (n > cols)
            return ReadOutcome::fail(reader.line(), "Row " + quotedForMessage(f[0]) + " has " +
                                                        std::to_string(n) + " values for " +
                                                        std::to_string(cols) + " columns.");
        // Checked before the row is added. Rows go in whole, so the size is always rows * cols
        // here and never passes the limit.
        if (static_cast<long long>(m.values.size()) + static_cast<long long>(cols) > calc::MaxCells)
            return ReadOutcome::fail(reader.line(), "The matrix has more cells than a matrix file can hold.");
        m.rowNames.push_back(oneLine(f[0]));
        for (std::size_t k = 0; k < cols; ++k) {
            // An empty cell, or one the row does not reach, is missing.
            double v = asImported ? std::numeric_limits<double>::quiet_NaN() : 0.0;
            // Code 0 is a blank text and is stored as v, which is NaN here because these objects
            // exist only for an import.
            if (categories[k]) {
                const std::int32_t code = k < n ? categories[k]->code(f[k + 1]) : 0;
                m.values.push_back(code > 0 ? static_cast<double>(code) : v);
                continue;
            }
            // Used only without asImported: the text is rounded to single precision and then
            // widened, so 0.1 is stored as about 0.100000001.
            float single = 0.0f;
            if (k < n && !f[k + 1].empty() &&
                !(asImported ? parseNumber(f[k + 1], v) : parseNumber(f[k + 1], single))) {
                return ReadOutcome::fail(reader.line(),
                                         cellRefusal(f[k + 1], oneLine(f[0]), m.colNames[k],
                                                     "Row " + quotedForMessage(f[0]) + ", column " +
                                                         quotedForMessage(m.colNames[k]) + ": " +
                                                         quotedForMessage(f[k + 1]) + " is not a number."));
            }
            // For an empty or unreached cell v still has its starting value, NaN or 0.
            m.values.push_back(asImported || k >= n || f[k + 1].empty() ? v : static_cast<double>(single));
        }
        // Progress is told in lines of the file, not in rows, to match the total. Cancelling
        // returns status 50 without a message.
        if (total > 1 &&
            calc::gaugeStepCancelled(1, total, static_cast<std::int32_t>(reader.line()), lastShown))
            return {50, reader.line(), {}};
    }
    if (m.rowNames.empty())
        return ReadOutcome::fail(reader.line(), "The file holds no data rows.");
    return {};
}

} // namespace dataconvert
