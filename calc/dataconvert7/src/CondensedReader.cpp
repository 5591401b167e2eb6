/*
 * Reads a condensed matrix, whose records hold a sample number and species-value pairs at fixed
 * columns, into a TableMatrix. The format line becomes a Layout, and its widths cut each record
 * that follows. Records are gathered as Entry triples first, because the size of the matrix is
 * known only at the record with sample number 0; then the dense array is allocated, the entries
 * are added into it and the two blocks of names are read. One TextFile serves all steps in
 * sequence, so their order in the code is the order of the file.
 */
#include "dataconvert7/CondensedReader.h"

#include "dataconvert7/NumberText.h"

#include "calc/EntryFrame.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace dataconvert {

namespace {

// Widths in characters and the number of pairs a record. The form (I5,10(I5,F3.0)) gives 5, 10, 5,
// 3 and 0 decimals.
struct Layout {
    int sampleWidth = 0, pairs = 0, speciesWidth = 0, valueWidth = 0, decimals = 0;
};

// Parses "(Iw,n(Iw,Fw.d))"; false for any other form.
bool parseFormat(const std::string& line, Layout& l) {
    // Blanks go and letters are raised, so "(i5, 10(i5, f3.0))" matches as well.
    std::string s;
    for (char c : line)
        if (c != ' ' && c != '\t')
            s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::size_t p = 0;
    // Moves on only when the character matches; the chain of && below relies on that and stops at
    // the first part that fails.
    auto expect = [&](char c) {
        if (p < s.size() && s[p] == c) {
            ++p;
            return true;
        }
        return false;
    };
    // Takes 1 to 100 and leaves p alone otherwise. A count of 0 is refused, which is why zero
    // decimals need a branch of their own below.
    auto number = [&](int& v) {
        const auto [ptr, ec] = std::from_chars(s.data() + p, s.data() + s.size(), v);
        if (ec != std::errc() || v <= 0 || v > 100)
            return false;
        p = static_cast<std::size_t>(ptr - s.data());
        return true;
    };
    return expect('(') && expect('I') && number(l.sampleWidth) && expect(',') && number(l.pairs) &&
           expect('(') && expect('I') && number(l.speciesWidth) && expect(',') && expect('F') &&
           number(l.valueWidth) && expect('.') && (s[p] == '0' ? (++p, true) : number(l.decimals)) &&
           expect(')') && expect(')') && l.decimals < l.valueWidth;
}

// A field past the end of the line is empty and one the line reaches in part is short, so a record
// that lost its trailing blanks still reads. The test is needed because substr throws for a start
// beyond the end.
std::string column(const std::string& line, std::size_t from, std::size_t width) {
    if (from >= line.size())
        return {};
    return line.substr(from, width);
}

bool blank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

// An integer field read by column: blank is 0.
bool intField(const std::string& s, long long& v) {
    v = 0;
    if (blank(s))
        return true;
    // Goes through a double and then asks for a whole number. The bound of 1e9 lets the caller
    // narrow a sample number to 32 bits without loss.
    double f = 0.0;
    if (!parseNumber(s, f) || f != std::trunc(f) || std::fabs(f) > 1e9)
        return false;
    v = static_cast<long long>(f);
    return true;
}

// Only the right side is trimmed: blanks at the start of a name stay part of it.
std::string trimmedRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// Values keep the double precision the matrix file holds: the value the
// file writes, not its nearest single-precision neighbour.
struct Entry {
    // Both count from 1, as in the file; the index into the matrix takes 1 off each.
    std::int32_t sample, species;
    double value;
};

} // namespace

// Up to the allocation a failure leaves m as it was. Entity names the caller has already set are
// kept.
ReadOutcome readCondensedMatrix(const std::string& path, TableMatrix& m) {
    calc::TextFile in;
    if (!in.open(path, calc::TextFile::Mode::Read))
        return {1, 0, "Could not open " + path};
    std::string title, line;
    std::int64_t lineNo = 0;
    if (!in.readLine(title) || !in.readLine(line))
        return ReadOutcome::fail(1, "The file ends before its format line.");
    lineNo = 2;
    Layout l;
    if (!parseFormat(line, l))
        return ReadOutcome::fail(2, "The format line \"" + line.substr(0, 60) +
                                        "\" is not of the form (I5,10(I5,F3.0)).");
    std::vector<Entry> entries;
    std::int32_t samples = 0, species = 0;
    bool first = true, ended = false;
    // Divisor for values written without a point, see below.
    const double scale = std::pow(10.0, l.decimals);
    while (in.readLine(line)) {
        ++lineNo;
        // Tested on one line only, the first after the format: with 10 pairs a record, a line
        // holding just "10" is skipped, and any other line goes on as a data record.
        if (first) {
            first = false;
            long long n = 0;
            // The optional line giving the number of pairs a record.
            if (!blank(line) && line.find_first_not_of(" \t0123456789") == std::string::npos &&
                intField(line, n) && n == l.pairs)
                continue;
        }
        long long sample = 0;
        if (!intField(column(line, 0, static_cast<std::size_t>(l.sampleWidth)), sample))
            return ReadOutcome::fail(lineNo, "The sample number is not a whole number.");
        // A blank line also gives 0 here and so ends the data, as a negative number does.
        if (sample <= 0) {
            ended = true;
            break;
        }
        // Sample units come in order, each with one record or more.
        if (sample != samples && sample != samples + 1)
            return ReadOutcome::fail(lineNo, "Sample " + std::to_string(sample) + " follows sample " +
                                                 std::to_string(samples) +
                                                 ": samples must be numbered in order.");
        // After the check above this grows by 1 at most. It starts at 0, so the first record must
        // be for sample 1, and no sample can be left out.
        samples = std::max(samples, static_cast<std::int32_t>(sample));
        std::size_t pos = static_cast<std::size_t>(l.sampleWidth);
        for (int k = 0; k < l.pairs; ++k) {
            long long sp = 0;
            if (!intField(column(line, pos, static_cast<std::size_t>(l.speciesWidth)), sp))
                return ReadOutcome::fail(lineNo, "Pair " + std::to_string(k + 1) +
                                                     ": the species number is not a whole number.");
            pos += static_cast<std::size_t>(l.speciesWidth);
            const std::string v = column(line, pos, static_cast<std::size_t>(l.valueWidth));
            pos += static_cast<std::size_t>(l.valueWidth);
            // A blank or zero species number ends the record early; whatever follows it on the
            // line is not read.
            if (sp == 0)
                break;
            if (sp < 0 || sp > 99999)
                return ReadOutcome::fail(lineNo, "Pair " + std::to_string(k + 1) +
                                                     ": the species number is out of range.");
            // A pair with a species number but a blank value is kept as 0, so it still counts
            // towards the number of columns.
            double value = 0.0;
            if (!blank(v)) {
                if (!parseNumber(v, value))
                    return ReadOutcome::fail(
                        lineNo,
                        cellRefusal(v, std::to_string(sample), std::to_string(sp),
                                    "Pair " + std::to_string(k + 1) + ": the value is not a number."));
                // The format's decimals apply only where the text has no point: under F5.2, "123"
                // is 1.23 while "1.5" stays 1.5.
                if (v.find('.') == std::string::npos && l.decimals > 0)
                    value /= scale;
            }
            species = std::max(species, static_cast<std::int32_t>(sp));
            entries.push_back({static_cast<std::int32_t>(sample), static_cast<std::int32_t>(sp), value});
        }
    }
    if (!ended)
        return ReadOutcome::fail(lineNo, "The data records are not ended by a record with sample number 0.");
    if (samples == 0 || species == 0)
        return ReadOutcome::fail(lineNo, "The file holds no data.");
    // Multiplied in 64 bits, since the product can pass the 32-bit range before it is compared.
    if (static_cast<long long>(samples) * species > calc::MaxCells)
        return ReadOutcome::fail(lineNo, "The matrix has more cells than a matrix file can hold.");
    try {
        // A species not listed for a sample is 0 in this format, not a missing value.
        m.values.assign(static_cast<std::size_t>(samples) * static_cast<std::size_t>(species), 0.0);
        m.rowNames.resize(static_cast<std::size_t>(samples));
        m.colNames.resize(static_cast<std::size_t>(species));
    } catch (const std::bad_alloc&) {
        return {9, 0, {}};
    }
    // Pairs given twice for a sample are summed. With 5 species, sample 2 and species 3 go to
    // index 1 * 5 + 2 = 7.
    for (const Entry& e : entries)
        m.values[static_cast<std::size_t>(e.sample - 1) * static_cast<std::size_t>(species) +
                 static_cast<std::size_t>(e.species - 1)] += e.value;
    // Ten names a line, 8 characters each: name 12 is the second on the second line, from
    // character 8. A blank name, or one on a line the file no longer has, becomes its own number,
    // here "12".
    auto names = [&](std::vector<std::string>& list) {
        for (std::size_t k = 0; k < list.size(); k += 10) {
            const bool got = in.readLine(line);
            for (std::size_t j = 0; j < 10 && k + j < list.size(); ++j) {
                std::string n = got ? trimmedRight(column(line, j * 8, 8)) : std::string();
                list[k + j] = n.empty() || blank(n) ? std::to_string(k + j + 1) : n;
            }
        }
    };
    // Species names stand before sample names in the file, so these two calls cannot change
    // places.
    names(m.colNames);
    names(m.rowNames);
    m.types.assign(static_cast<std::size_t>(species), 'Q');
    if (m.rowEntity.empty())
        m.rowEntity = "Sample";
    if (m.colEntity.empty())
        m.colEntity = "Species";
    return {};
}

} // namespace dataconvert
