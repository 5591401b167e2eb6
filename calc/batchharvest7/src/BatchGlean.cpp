/*
 * Pulls key figures out of the reports of many runs and sets them in one table. gleanText splits
 * the text into runs, gleanRun sends each run of the wanted analysis to its own gleaner, and
 * tableLines lays out the rows. The gleaners look for a label or heading, cut the lines there into
 * tokens or fixed columns, and pass each value to add, which drops whatever is not a number. A
 * missing label therefore costs a figure, not the whole run. Values stay text throughout, so they
 * are never rounded.
 */
#include "batchharvest7/BatchGlean.h"
#include "tavrel/TextLines.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>

namespace batchharvest {

namespace {

using Lines = std::vector<std::string_view>;

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// Splits at runs of white space, so repeated blanks give no empty tokens. The cast to unsigned
// char is needed because isspace is undefined for negative values.
std::vector<std::string> tokens(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        const std::size_t b = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (i > b)
            out.emplace_back(s.substr(b, i - b));
    }
    return out;
}

// A number as the reports write them: fixed, E or D exponent.
bool isNumber(const std::string& t) {
    if (t.empty() || t.size() > 40)
        return false;
    // strtod does not know the D exponent, so a copy is changed: "1.5D-03" is tested as "1.5E-03",
    // while the figure keeps its own spelling.
    std::string s = t;
    for (char& c : s)
        if (c == 'D' || c == 'd')
            c = 'E';
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    // The whole token must be used up, so "0.05*" is not a number.
    return end == s.c_str() + s.size();
}

// Digits only, without a sign, and at most nine of them, which keeps the later atoi within the
// range of int.
bool isInteger(const std::string& t) {
    return !t.empty() && t.size() < 10 && std::all_of(t.begin(), t.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Blanks between the dashes are allowed, as in a rule broken at each column; a blank line is not a
// rule.
bool isRule(std::string_view s) {
    const std::string_view t = tavrel::Trimmed(s);
    return !t.empty() && t.find_first_not_of("- ") == std::string_view::npos;
}

// The largest size_t, which no line index can reach.
constexpr std::size_t None = static_cast<std::size_t>(-1);

// First line at or after `from` whose trimmed text starts with `prefix`.
std::size_t findStart(const Lines& lines, std::string_view prefix, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (startsWith(tavrel::Trimmed(lines[i]), prefix))
            return i;
    return None;
}

std::size_t findContaining(const Lines& lines, std::string_view part, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (contains(lines[i], part))
            return i;
    return None;
}

std::size_t findLastContaining(const Lines& lines, std::string_view part) {
    for (std::size_t i = lines.size(); i-- > 0;)
        if (contains(lines[i], part))
            return i;
    return None;
}

// The numbered rows of the table whose heading line starts with `heading`:
// after the heading, rule lines and unnumbered lines are passed over until
// the first row; the rows end at the first line that does not open with an
// integer.
std::vector<std::vector<std::string>> numberedRows(const Lines& lines, std::string_view heading,
                                                   std::size_t from = 0) {
    std::vector<std::vector<std::string>> rows;
    const std::size_t h = findStart(lines, heading, from);
    if (h == None)
        return rows;
    for (std::size_t i = h + 1; i < lines.size() && i < h + 6 + rows.size(); ++i) {
        std::vector<std::string> t = tokens(lines[i]);
        if (!t.empty() && isInteger(t[0])) {
            rows.push_back(std::move(t));
            continue;
        }
        // Unnumbered lines are passed over only before the first row; after it, the first such
        // line ends the table.
        if (!rows.empty())
            break;
    }
    return rows;
}

// The number in front of " = label" on a line.
std::string leadingValue(std::string_view line) {
    // Gives an empty string when the line does not open with a number, which add then drops.
    const std::vector<std::string> t = tokens(line);
    return !t.empty() && isNumber(t[0]) ? t[0] : std::string();
}

// Every figure goes through here, so an empty or non-numeric value leaves no entry and later shows
// as "-" in the table.
void add(std::vector<Figure>& f, std::string name, const std::string& value) {
    if (!value.empty() && isNumber(value))
        f.push_back({std::move(name), value});
}

std::string axisName(const char* what, int k) {
    return std::string(what) + " " + std::to_string(k);
}

// Rows of a table: column `col` of the rows numbered 1..GleanedAxes.
void axisColumn(std::vector<Figure>& f, const std::vector<std::vector<std::string>>& rows, std::size_t col,
                const char* what) {
    for (const auto& r : rows) {
        // Rows too short for the column are skipped; this also passes over rows that
        // randomizationP has emptied.
        if (r.size() <= col)
            continue;
        // The axis number is taken from the row itself, not from its position, so a skipped row
        // does not shift the names.
        const int k = std::atoi(r[0].c_str());
        if (k >= 1 && k <= GleanedAxes)
            add(f, axisName(what, k), r[col]);
    }
}

// The randomization table shared by the eigenanalyses: axis, real, minimum,
// average, maximum, p, n.
void randomizationP(std::vector<Figure>& f, const Lines& lines) {
    const std::size_t r = findStart(lines, "RANDOMIZATION RESULTS");
    if (r == None)
        return;
    auto rows = numberedRows(lines, "Axis  real data", r);
    // Only a row with all seven values has p at index 5; other rows are emptied, since a missing
    // value would move another figure into that place.
    for (auto& row : rows)
        if (row.size() != 7)
            row.clear();
    axisColumn(f, rows, 5, "p");
}

// The randomization test is optional: without its section the eigenvalues and percentages are
// still returned.
std::vector<Figure> gleanPca(const Lines& lines) {
    std::vector<Figure> f;
    const auto rows = numberedRows(lines, "AXIS    Eigenvalue   % of Variance");
    axisColumn(f, rows, 1, "Eigenvalue");
    axisColumn(f, rows, 2, "% Var");
    randomizationP(f, lines);
    return f;
}

std::vector<Figure> gleanPcoa(const Lines& lines) {
    std::vector<Figure> f;
    axisColumn(f, numberedRows(lines, "AXIS        Eigenvalue      % of total"), 1, "Eigenvalue");
    return f;
}

std::vector<Figure> gleanCorrespondence(const Lines& lines, bool detrended) {
    std::vector<Figure> f;
    const auto rows = numberedRows(lines, "Axis    Eigenvalue   % of inertia");
    axisColumn(f, rows, 1, "Eigenvalue");
    // Index 3 is read as the gradient length only for the detrended analysis; for the other caller
    // only the eigenvalues are taken.
    if (detrended)
        axisColumn(f, rows, 3, "Length");
    return f;
}

// A labelled row of the axis summary: values after the label's columns.
void summaryRow(std::vector<Figure>& f, const Lines& lines, std::size_t at, const char* what) {
    if (at == None || lines[at].size() <= 32)
        return;
    // The label fills the first 32 columns. Cutting them off keeps words or digits of the label
    // from being taken as values.
    const std::vector<std::string> t = tokens(std::string_view(lines[at]).substr(32));
    // These rows carry no axis number, so the position gives it: the first value is axis 1, and
    // values after the third are ignored.
    for (std::size_t k = 0; k < t.size() && k < static_cast<std::size_t>(GleanedAxes); ++k)
        add(f, axisName(what, static_cast<int>(k + 1)), t[k]);
}

// The p of axis 1 in a constrained-ordination randomization table.
void constrainedP(std::vector<Figure>& f, const Lines& lines, std::string_view section,
                  std::string_view heading, const char* name) {
    const std::size_t s = findStart(lines, section);
    if (s == None)
        return;
    const auto rows = numberedRows(lines, heading, s);
    // Only the first row is used, and it must be numbered 1 and complete with seven values, so
    // that index 5 is p.
    if (!rows.empty() && rows[0].size() == 7 && rows[0][0] == "1")
        add(f, name, rows[0][5]);
}

std::vector<Figure> gleanCca(const Lines& lines) {
    std::vector<Figure> f;
    // All rows of the summary are searched from this heading on, so a similar label earlier in the
    // report cannot match.
    const std::size_t s = findStart(lines, "AXIS SUMMARY STATISTICS");
    if (s == None)
        return f;
    summaryRow(f, lines, findStart(lines, "Eigenvalue ", s), "Eigenvalue");
    // The correlation row has two possible labels; the second is tried only when the first is
    // absent.
    std::size_t r = findStart(lines, "Pearson Correlation, Spp-Envt", s);
    if (r == None)
        r = findStart(lines, "Pearson Corr., Response-Pred.", s);
    summaryRow(f, lines, r, "Correlation");
    constrainedP(f, lines, "RANDOMIZATION TEST RESULTS -- EIGENVALUES", "Axis     Eigenvalue",
                 "p Eigenvalue 1");
    // This section and the next give the same figure name, so the p lands in one column whichever
    // title the report uses.
    constrainedP(f, lines, "RANDOMIZATION TEST RESULTS -- SPECIES-ENVIRONMENT", "Axis   Spp-Envt Corr.",
                 "p Correlation 1");
    constrainedP(f, lines, "RANDOMIZATION TEST RESULTS -- CORRELATION BETWEEN", "Axis   Spp-Envt Corr.",
                 "p Correlation 1");
    return f;
}

std::vector<Figure> gleanNms(const Lines& lines) {
    std::vector<Figure> f;
    // The last such line is taken, because a report may hold several and the final solution is the
    // one wanted.
    const std::size_t s = findLastContaining(lines, " = final stress for");
    if (s == None)
        return f;
    const std::string_view line = lines[s];
    const std::size_t d = line.find("-dimensional");
    std::string dims;
    if (d != std::string::npos) {
        // Walks back over the digits in front of "-dimensional", so "2-dimensional" gives "2" and
        // a number of two digits is kept whole.
        std::size_t b = d;
        while (b > 0 && std::isdigit(static_cast<unsigned char>(line[b - 1])))
            --b;
        dims = line.substr(b, d - b);
    }
    add(f, "Dimensions", dims);
    add(f, "Final stress", leadingValue(line));
    const std::size_t i = findContaining(lines, " = final instability", s);
    if (i != None)
        add(f, "Instability", leadingValue(lines[i]));
    // The table has a row for each dimensionality. Only a complete row of nine values whose first
    // equals the final solution's dimensions gives its p, at index 7.
    if (!dims.empty())
        for (const auto& row : numberedRows(lines, "Axes  Minimum     Mean  Maximum"))
            if (row.size() == 9 && row[0] == dims)
                add(f, "p", row[7]);
    return f;
}

std::vector<Figure> gleanMrpp(const Lines& lines) {
    std::vector<Figure> f;
    const std::size_t s = findStart(lines, "TEST STATISTIC: T =");
    if (s == None)
        return f;
    // Looks at no more than eleven lines after the heading, so that labels further down the report
    // are not picked up.
    for (std::size_t i = s + 1; i < lines.size() && i < s + 12; ++i) {
        const std::string_view t = tavrel::Trimmed(lines[i]);
        // The label must end the line here, since " = T" could also begin a longer text.
        if (t.size() > 4 && t.substr(t.size() - 4) == " = T")
            add(f, "T", leadingValue(lines[i]));
        else if (contains(t, " = A = chance-corrected"))
            add(f, "A", leadingValue(lines[i]));
        else if (contains(t, " = p = probability"))
            add(f, "p", leadingValue(lines[i]));
    }
    return f;
}

std::vector<Figure> gleanIndicator(const Lines& lines) {
    std::vector<Figure> f;
    const std::size_t s = findStart(lines, "MONTE CARLO test of significance of observed maximum");
    if (s == None)
        return f;
    // The rule under the column heads marks where the species rows begin; without it there is
    // nothing to read.
    const std::size_t h = findStart(lines, "--------------------- --------", s);
    if (h == None)
        return f;
    for (std::size_t i = h + 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (isRule(line) || line.size() <= 22)
            break;
        // The number is cut from the first 8 columns, the name from the 12 columns starting at 9
        // and the figures from 21 on. Fixed columns are used because a species name may hold
        // blanks.
        const std::vector<std::string> head = tokens(std::string_view(line).substr(0, 8));
        const std::vector<std::string> rest = tokens(std::string_view(line).substr(21));
        // Maxgrp, then four figures; a category name as Maxgrp may hold blanks.
        if (head.size() != 1 || !isInteger(head[0]) || rest.size() < 5)
            break;
        const std::string name(tavrel::Trimmed(std::string_view(line).substr(9, 12)));
        // Counted from the end because the group name may take several tokens: "old growth 45.2
        // 30.1 5.2 0.01" gives six, and the fourth from the end is still 45.2, with p = 0.01 last.
        add(f, name + " IV", rest[rest.size() - 4]);
        add(f, name + " p", rest.back());
    }
    return f;
}

std::vector<Figure> gleanMantel(const Lines& lines) {
    std::vector<Figure> f;
    // The partial r is looked for first, so a controlled test reports it instead of the plain
    // statistic.
    std::size_t r = findContaining(lines, " = r(XY|C) = ");
    if (r == None)
        r = findContaining(lines, " = r = Standardized Mantel statistic");
    if (r != None)
        add(f, "r", leadingValue(lines[r]));
    // Taking the last p in the report prefers the randomization result when it follows the
    // asymptotic one.
    const std::size_t p = findLastContaining(lines, " = p (type I error)");
    if (p != None)
        add(f, "p", leadingValue(lines[p]));
    return f;
}

std::vector<Figure> gleanPerManova(const Lines& lines) {
    std::vector<Figure> f;
    const std::size_t h = findStart(lines, "Source         d.f.        SS");
    if (h == None)
        return f;
    std::size_t i = h + 1;
    while (i < lines.size() && isRule(lines[i]))
        ++i;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() <= 12 || isRule(line))
            break;
        const std::string name(tavrel::Trimmed(std::string_view(line).substr(0, 12)));
        // The sources end at the residual or total row, which have no F of their own to report.
        if (name == "Residual" || name == "Total" || name.empty())
            break;
        const std::vector<std::string> t = tokens(std::string_view(line).substr(12));
        if (t.size() < 4 || !isInteger(t[0]))
            break;
        // After the 12 columns of the name, "2 10.5 5.25 3.1 0.02" gives F = 3.1 at index 3 and p
        // = 0.02 at index 4. A row with only four values gives F alone.
        add(f, name + " F", t[3]);
        if (t.size() >= 5)
            add(f, name + " p", t[4]);
    }
    return f;
}

} // namespace

std::vector<Figure> gleanRun(Analysis a, const RunText& run) {
    // The kind of run is checked first, so a label shared by two analyses cannot yield figures for
    // the wrong one.
    if (runAnalysis(run) != a)
        return {};
    switch (a) {
    case Analysis::Pca:
        return gleanPca(run.lines);
    case Analysis::Pcoa:
        return gleanPcoa(run.lines);
    case Analysis::Dca:
        return gleanCorrespondence(run.lines, true);
    case Analysis::Ra:
        return gleanCorrespondence(run.lines, false);
    case Analysis::Cca:
        return gleanCca(run.lines);
    case Analysis::Nms:
        return gleanNms(run.lines);
    case Analysis::Mrpp:
        return gleanMrpp(run.lines);
    case Analysis::Indicator:
        return gleanIndicator(run.lines);
    case Analysis::Mantel:
        return gleanMantel(run.lines);
    case Analysis::PerManova:
        return gleanPerManova(run.lines);
    }
    return {};
}

std::vector<GleanedRow> gleanText(Analysis a, std::string_view text) {
    std::vector<GleanedRow> rows;
    for (const RunText& run : splitRuns(text)) {
        // The run keeps its number in the file, so the numbers in the table can have gaps where
        // runs of other kinds or without figures were left out.
        std::vector<Figure> f = gleanRun(a, run);
        if (!f.empty())
            rows.push_back({run.number, run.command, std::move(f)});
    }
    return rows;
}

std::vector<std::string> tableLines(const std::vector<GleanedRow>& rows) {
    std::vector<std::string> names;
    for (const GleanedRow& r : rows)
        for (const Figure& f : r.figures)
            if (std::find(names.begin(), names.end(), f.name) == names.end())
                names.push_back(f.name);
    // Each column must be as wide as its name and its longest value, with 12 as the least; the
    // padding below relies on this.
    std::vector<std::size_t> width(names.size());
    for (std::size_t c = 0; c < names.size(); ++c) {
        width[c] = std::max<std::size_t>(12, names[c].size());
        for (const GleanedRow& r : rows)
            for (const Figure& f : r.figures)
                if (f.name == names[c])
                    width[c] = std::max(width[c], f.value.size());
    }
    // Thirteen is the length of "Batch command", so the heading always fits.
    std::size_t commandWidth = 13;
    for (const GleanedRow& r : rows)
        commandWidth = std::max(commandWidth, r.command.size());
    // Both helpers subtract the text's length from the width in unsigned arithmetic. A text wider
    // than its column would wrap to a huge count, so the widths must be final before either is
    // called. The right-hand form adds two blanks to part the columns.
    auto right = [](const std::string& s, std::size_t w) { return std::string(w + 2 - s.size(), ' ') + s; };
    auto left = [](const std::string& s, std::size_t w) { return s + std::string(w - s.size(), ' '); };
    std::string header = "  Run  " + left("Batch command", commandWidth);
    for (std::size_t c = 0; c < names.size(); ++c)
        header += right(names[c], width[c]);
    std::vector<std::string> out;
    out.push_back(header);
    out.push_back(std::string(header.size(), '-'));
    for (const GleanedRow& r : rows) {
        std::string run = std::to_string(r.run);
        // The number is set right in 5 columns and followed by two blanks, which matches the seven
        // characters of "  Run  " in the header; a longer number is written in full.
        std::string line = std::string(run.size() < 5 ? 5 - run.size() : 0, ' ') + run + "  " +
                           left(r.command, commandWidth);
        for (std::size_t c = 0; c < names.size(); ++c) {
            std::string v = "-";
            // The loop does not stop at a match, so if a run holds the same figure name twice, the
            // later value is shown.
            for (const Figure& f : r.figures)
                if (f.name == names[c])
                    v = f.value;
            line += right(v, width[c]);
        }
        out.push_back(line);
    }
    out.push_back(std::string(header.size(), '-'));
    return out;
}

} // namespace batchharvest
