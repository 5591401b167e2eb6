/*
 * Reads and writes dendrogram files as lines of text: a tag, header texts, then for each part a
 * count n, n names, n - 1 fusions and n next-item values. DendrogramWriter writes these lines as
 * they are asked for and leaves the order of calls to its user. parseDendrogram walks the lines
 * through a Cursor, has readPart check a part and rebuild its item order, and stops at the first
 * failure. formatTwoWayForWindow turns a read file back into text. Item numbers start at 1 in the
 * files and at 0 in survivor, absorbed and order.
 */
#include "tavrel/DendrogramFiles.h"

#include "tavrel/ExactDigits.h"
#include "tavrel/TextLines.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tavrel::dendro {
namespace {

// Significant digits and decimal exponent of |value| rounded to `digits`
// significant digits, half away from zero on the exact binary expansion:
// the value is printed with far more digits than kept (a float or a short
// double has an exact expansion within them), then rounded by hand, since
// printf rounds ties to even. value = 0.d1d2..dn * 10^exponent.
void roundedDigits(double value, int digits, std::string& mantissa, int& exponent) {
    char buf[96];
    tavrel::exactScientific(std::fabs(value), 40, buf, sizeof buf);
    std::string all;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            all.push_back(*p);
    int e10 = *p == 'e' ? std::atoi(p + 1) : 0;
    if (all.empty() || all[0] == '0') { // zero
        mantissa.assign(static_cast<std::size_t>(digits), '0');
        exponent = 0;
        return;
    }
    std::string kept = all.substr(0, static_cast<std::size_t>(digits));
    // The next digit alone decides, since 5 or more there means at least half. A run of nines
    // carries: 99999.5 with five digits has 99999 followed by 5, turns to 00000, and becomes 10000
    // with the exponent one higher.
    if (all.size() > static_cast<std::size_t>(digits) && all[static_cast<std::size_t>(digits)] >= '5') {
        int k = digits - 1;
        while (k >= 0 && kept[static_cast<std::size_t>(k)] == '9') {
            kept[static_cast<std::size_t>(k)] = '0';
            --k;
        }
        if (k >= 0)
            ++kept[static_cast<std::size_t>(k)];
        else {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++e10;
        }
    }
    mantissa = kept;
    exponent = e10 + 1; // d.ddd x 10^e10 = 0.dddd x 10^(e10+1)
}

// Two digits at least; an exponent of 100 or more makes the text one wider.
std::string exponentText(int e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return buf;
}

// Text that does not fit becomes asterisks, so the columns after it keep their place.
std::string rightAligned(const std::string& text, int w) {
    if (static_cast<int>(text.size()) > w)
        return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

std::string lineTrimmed(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return std::string(s.substr(a, b - a));
}

// A text holding one integer, blanks around it allowed.
bool intField(std::string_view text, std::int32_t& value) {
    const std::string field = lineTrimmed(text);
    if (field.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old value would look like a
    // failure.
    errno = 0;
    const long long v = std::strtoll(field.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// An integer in columns [from, from + 12) of a line.
bool intColumns(const std::string& line, std::size_t from, std::int32_t& value) {
    // The start is checked first, as substr throws when it lies beyond the end.
    return from < line.size() && intField(std::string_view(line).substr(from, 12), value);
}

// A real in decimal or exponent notation (E or D), read independently of
// the locale.
bool realField(const std::string& text, double& value) {
    std::string field = lineTrimmed(text);
    if (field.empty())
        return false;
    for (char& c : field)
        if (c == 'D' || c == 'd')
            c = 'E';
    std::istringstream in(field);
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    if (in.fail())
        return false;
    in >> std::ws;
    // Anything but blanks after the number is refused, so "1.5 2" fails.
    if (!in.eof())
        return false;
    value = v;
    return true;
}

// Hands out the lines in order. pos_ is the index of the next line and so also the 1-based number
// of the last one taken; where the text ends too early, readPart reports lineNumber() + 1, the
// line that should have followed.
class Cursor {
  public:
    explicit Cursor(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool next(std::string& line) {
        if (pos_ >= lines_.size())
            return false;
        line = lines_[pos_++];
        return true;
    }
    bool atEnd() const { return pos_ >= lines_.size(); }
    std::size_t remaining() const { return lines_.size() - pos_; }
    std::int32_t lineNumber() const { return static_cast<std::int32_t>(pos_); } // of the line last taken
    // Lets parseDendrogram take blank lines at the end of the text as its end.
    bool restBlank() const {
        for (std::size_t k = pos_; k < lines_.size(); ++k)
            if (!lineTrimmed(lines_[k]).empty())
                return false;
        return true;
    }

  private:
    std::vector<std::string> lines_;
    std::size_t pos_ = 0;
};

bool failRead(DendrogramReadResult& r, std::int32_t line, const std::string& why) {
    r.ok = false;
    r.errorLine = line;
    r.error = why;
    return false;
}

// Reads one part, from the line with its count to its last next-item value. part is reset once the
// count is valid and filled as lines are read, so after a failure it may be half filled.
bool readPart(Cursor& c, DendrogramPart& part, DendrogramReadResult& r, const std::function<bool()>& stop) {
    std::string line;
    std::int32_t n = 0;
    if (!c.next(line))
        return failRead(r, c.lineNumber() + 1, "The file ends before the number of items.");
    if (!intColumns(line, 0, n) || n < 1)
        return failRead(r, c.lineNumber(), "The number of items is not a positive whole number.");
    // The count comes from the file: room is taken for no more entries than
    // the rest of the file has lines, so a damaged count cannot ask for
    // gigabytes; a file too short for its count fails where it ends.
    const auto room = [&c](std::int64_t wanted) {
        return static_cast<std::size_t>(
            std::min<std::int64_t>(wanted, static_cast<std::int64_t>(c.remaining())));
    };
    part = DendrogramPart{};
    part.names.reserve(room(n));
    for (std::int32_t k = 0; k < n; ++k) {
        if (!c.next(line))
            return failRead(r, c.lineNumber() + 1, "The file ends within the item names.");
        part.names.push_back(lineTrimmed(line));
    }
    part.fusions.reserve(room(n - 1));
    for (std::int32_t t = 1; t < n; ++t) {
        // A long read can be stopped every fifty fusion lines.
        if (stop && t % 50 == 1 && stop()) {
            r.aborted = true;
            return failRead(r, 0, "The read was stopped.");
        }
        if (!c.next(line))
            return failRead(r, c.lineNumber() + 1, "The file ends within the fusions.");
        // An empty fusion line is passed over but still takes its place
        // among the n - 1.
        if (lineTrimmed(line).empty())
            continue;
        Fusion f;
        std::int32_t a = 0, b = 0;
        // The columns are 0-11, 12-23 and 24-35. The length test comes before line.substr(24, 12),
        // which would throw on a line shorter than 24.
        if (!intColumns(line, 0, a) || !intColumns(line, 12, b) || line.size() <= 24 ||
            !realField(line.substr(24, 12), f.objective))
            return failRead(r, c.lineNumber(), "A fusion line does not hold two group numbers and a value.");
        if (a < 1 || a > n || b < 1 || b > n || a == b)
            return failRead(r, c.lineNumber(), "A fusion names a group outside the items.");
        f.survivor = a - 1;
        f.absorbed = b - 1;
        part.fusions.push_back(f);
    }
    part.next.reserve(room(n));
    for (std::int32_t k = 0; k < n; ++k) {
        if (!c.next(line))
            return failRead(r, c.lineNumber() + 1, "The file ends within the dendrogram order.");
        std::int32_t v = 0;
        if (!intColumns(line, 0, v) || v == 0 || v > n || v < -n)
            return failRead(r, c.lineNumber(), "A next-item value is not an item number.");
        part.next.push_back(v);
    }
    // The order: from the item that no other item names as its next one
    // along the next-item values to the negative one. The library's chain
    // starts at item 1; a file saved after flips may start anywhere.
    const std::int32_t lastOfPart = c.lineNumber();
    // For next values 3, -1, 2 the items 3 and 2 are named, so the chain starts at item 1 and
    // gives the order 0, 2, 1. When every item is named there is no start.
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    for (std::int32_t v : part.next)
        if (v > 0)
            seen[static_cast<std::size_t>(v - 1)] = 1;
    std::int32_t k = 1;
    while (k <= n && seen[static_cast<std::size_t>(k - 1)])
        ++k;
    if (k > n)
        return failRead(r, lastOfPart, "The dendrogram order visits an item twice.");
    // seen changes its meaning here, from named as a next item to already visited; this ends the
    // walk even if the values run in a circle.
    std::fill(seen.begin(), seen.end(), 0);
    part.order.reserve(static_cast<std::size_t>(n));
    for (;;) {
        if (seen[static_cast<std::size_t>(k - 1)])
            return failRead(r, lastOfPart, "The dendrogram order visits an item twice.");
        seen[static_cast<std::size_t>(k - 1)] = 1;
        part.order.push_back(k - 1);
        const std::int32_t v = part.next[static_cast<std::size_t>(k - 1)];
        if (v < 0)
            break;
        k = v;
    }
    // With more than one negative value the walk stops at the first it meets and leaves items out.
    if (static_cast<std::int32_t>(part.order.size()) != n)
        return failRead(r, lastOfPart, "The dendrogram order does not reach every item.");
    return true;
}

} // namespace

// A 32-bit number has at most 11 characters, so at least one blank separates it from the field
// before.
std::string intField(long long value) {
    return rightAligned(std::to_string(value), 12);
}

// w counts bytes: longer text is cut and shorter text filled with blanks, so the field has exactly
// w.
std::string textField(std::string_view text, int w) {
    std::string s(text.substr(0, std::min(text.size(), static_cast<std::size_t>(w))));
    s.resize(static_cast<std::size_t>(w), ' ');
    return s;
}

// 1234.5 gives 0.12345E+04 after one blank. A negative value with a two-digit exponent fills the
// 12 columns exactly; with three digits it turns to asterisks.
std::string libraryValueField(double value) {
    if (!std::isfinite(value))
        return std::string(12, '*');
    std::string digits;
    int e = 0;
    roundedDigits(value, 5, digits, e);
    if (digits == "00000")
        e = 0;
    return rightAligned(
        std::string(value < 0 && digits != "00000" ? "-" : "") + "0." + digits + "E" + exponentText(e), 12);
}

// The same rounding with one digit before the point, hence the exponent one lower: 1234.5 gives
// 1.2345E+03 after two blanks. Zero needs its own case, or it would show E-01.
std::string windowValueField(double value) {
    if (!std::isfinite(value))
        return std::string(12, '*');
    std::string digits;
    int e = 0;
    roundedDigits(value, 5, digits, e);
    const bool zero = digits == "00000";
    return rightAligned(std::string(value < 0 && !zero ? "-" : "") + digits.substr(0, 1) + "." +
                            digits.substr(1) + "E" + exponentText(zero ? 0 : e - 1),
                        12);
}

// ---- DendrogramWriter --------------------------------------------------------------

bool DendrogramWriter::open(const std::string& path) {
    // A file still open is closed first, or its handle would be lost.
    close();
    // Binary mode keeps the line ends that line() adds as they are; text mode on Windows would
    // double the carriage return.
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

bool DendrogramWriter::close() {
    if (!file_)
        return true;
    // Closing flushes buffered data, so a write failure may show just here. file_ is cleared
    // either way, since a FILE must not be closed twice.
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

bool DendrogramWriter::line(std::string_view text) {
    if (!file_)
        return false;
    return std::fwrite(text.data(), 1, text.size(), file_) == text.size() &&
           std::fwrite("\r\n", 1, 2, file_) == 2;
}

bool DendrogramWriter::oneWayHeader(std::string_view title) {
    return line(OneWayTag) && line(textField(title, 80));
}

bool DendrogramWriter::twoWayHeader(std::string_view dateText, std::string_view title) {
    return line(TwoWayTag) && line(textField(dateText, 80)) && line(textField(title, 80));
}

bool DendrogramWriter::columnsMarker() {
    return line(ColumnsTag);
}
bool DendrogramWriter::count(std::int32_t n) {
    return line(intField(n));
}
bool DendrogramWriter::name(std::string_view itemName) {
    return line(textField(itemName, 12));
}
// The group numbers go out as given, so they count from 1 here, unlike those in Fusion. The widths
// match the columns where readPart cuts the line: 0, 12 and 24.
bool DendrogramWriter::fusion(std::int32_t survivor, std::int32_t absorbed, double objective) {
    return line(intField(survivor) + intField(absorbed) + libraryValueField(objective));
}
// As readPart takes it, a positive value is the 1-based number of the item that follows, and a
// negative one marks the last item in the order.
bool DendrogramWriter::next(std::int32_t value) {
    return line(intField(value));
}

// ---- Reading ---------------------------------------------------------------------------

DendrogramReadResult parseDendrogram(std::string_view text, DendrogramKind expected,
                                     const std::function<bool()>& stop) {
    DendrogramReadResult r;
    Cursor c(SplitLines(text));
    std::string line;
    const char* tag = expected == DendrogramKind::OneWay ? OneWayTag : TwoWayTag;
    if (!c.next(line) || lineTrimmed(line) != tag) {
        failRead(r, 1, std::string("The first line is not \"") + tag + "\".");
        return r;
    }
    r.file.kind = expected;
    if (expected == DendrogramKind::TwoWay) {
        if (!c.next(line)) {
            failRead(r, 2, "The file ends before the date text.");
            return r;
        }
        r.file.dateText = lineTrimmed(line);
    }
    if (!c.next(line)) {
        failRead(r, c.lineNumber() + 1, "The file ends before the title.");
        return r;
    }
    r.file.title = lineTrimmed(line);
    if (!readPart(c, r.file.rows, r, stop))
        return r;
    if (expected == DendrogramKind::TwoWay) {
        if (!c.next(line) || lineTrimmed(line) != ColumnsTag) {
            failRead(r, c.lineNumber(), "The line \"Columns\" is missing before the columns part.");
            return r;
        }
        if (!readPart(c, r.file.columns, r, stop))
            return r;
        // An outline is six whole numbers on lines of their own. Blank lines after the last
        // outline end the loop, but a blank line before or inside an outline fails in intField.
        while (!c.atEnd() && !c.restBlank()) {
            std::int32_t v[6];
            for (std::int32_t& x : v) {
                if (!c.next(line)) {
                    failRead(r, c.lineNumber() + 1, "The file ends within an outline.");
                    return r;
                }
                if (!intField(line, x)) {
                    failRead(r, c.lineNumber(), "An outline value is not a whole number.");
                    return r;
                }
            }
            r.file.outlines.push_back(Outline{v[0], v[1], v[2], v[3], v[4], v[5]});
        }
    }
    // Just here is the result marked good; after an earlier return r.file holds what was read up
    // to the failure.
    r.ok = true;
    return r;
}

DendrogramReadResult readDendrogramFile(const std::string& path, DendrogramKind expected,
                                        const std::function<bool()>& stop) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        DendrogramReadResult r;
        failRead(r, 0, "The file cannot be opened.");
        return r;
    }
    // The whole file is in memory before parsing starts, so stop takes effect in the fusion loops
    // alone.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return parseDendrogram(bytes.str(), expected, stop);
}

std::string formatTwoWayForWindow(const DendrogramFile& file) {
    std::string out;
    const auto put = [&out](std::string_view s) {
        out.append(s);
        out.append("\r\n");
    };
    const auto part = [&](const DendrogramPart& p) {
        put(intField(static_cast<long long>(p.names.size())));
        for (const std::string& n : p.names)
            put(lineTrimmed(n));
        for (const Fusion& f : p.fusions)
            put(intField(f.survivor + 1) + intField(f.absorbed + 1) + windowValueField(f.objective));
        // The fusion lines are n - 1 whatever was read: a part read with
        // empty fusion lines keeps them, so the order lines stay in place.
        for (std::size_t k = p.fusions.size() + 1; k < p.names.size(); ++k)
            put("");
        // The links are rebuilt from order, not copied from next, so a changed order is what gets
        // written: 0, 2, 1 gives 3, -1, 2. The last item keeps the initial -1. Entries of order
        // index this vector and must lie below the number of names.
        std::vector<std::int32_t> next(p.names.size(), -1);
        for (std::size_t k = 0; k + 1 < p.order.size(); ++k)
            next[static_cast<std::size_t>(p.order[k])] = p.order[k + 1] + 1;
        for (std::int32_t v : next)
            put(intField(v));
    };
    put(TwoWayTag);
    put(lineTrimmed(file.dateText));
    put(lineTrimmed(file.title));
    part(file.rows);
    put(ColumnsTag);
    part(file.columns);
    for (const Outline& o : file.outlines)
        for (std::int32_t v : {o.column1, o.row1, o.column2, o.row2, o.colour, o.lineWidth})
            put(std::to_string(v));
    return out;
}

} // namespace tavrel::dendro
