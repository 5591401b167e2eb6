/*
 * Parses a species list and compact sample data, where a sample is a name and a run of species
 * codes with values. READSPPFILE fills species_, detectOneLine judges from the first records
 * whether names share a record with their data, and READCOMPACT takes one sample per call from
 * lines_ at next_, through listRead, into codes_, values_ and nv_. It can be called until
 * moreData_ turns false; rewind allows a second pass. Faults in the samples are written to out_
 * and counted in nerr_, not returned.
 */
#include "calc/CompactReader.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/IntConversion.h"
#include "tavrel/CalculableValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace calc {

namespace {

constexpr float Pi = 3.1415927f;

// Takes an unsigned char because byte 255 in a signed char is -1 and would miss the last test.
bool isSeparator(unsigned char c) {
    return c == ' ' || c == '\t' || c == 255;
}

std::string fixed(const std::string& s, std::size_t w) {
    std::string r = s.substr(0, w);
    r.resize(w, ' ');
    return r;
}

// A list-directed number: digits with an optional point, sign and exponent
// (E or D). A number beyond even a double's range ("1e999") is read as the
// largest double, so that the check of the values refuses it by name.
bool parseNumber(std::string token, double& value) {
    // 1e50 fits a double, parses to its end and keeps its value; 1d50 stops at the d and becomes
    // the largest double. Both return true, so that the caller meets a value to refuse, not a read
    // error.
    if (tavrel::textValueFault(token) == tavrel::ValueFault::BeyondSingle) {
        const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec == std::errc::result_out_of_range || ptr != token.data() + token.size())
            value = token.front() == '-' ? -std::numeric_limits<double>::max()
                                         : std::numeric_limits<double>::max();
        return true;
    }
    // from_chars knows neither a D exponent nor a leading plus, so 1.5D2 becomes 1.5e2 and the
    // plus is stepped over.
    for (char& c : token)
        if (c == 'd' || c == 'D')
            c = 'e';
    const char* first = token.data();
    if (*first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, token.data() + token.size(), value);
    return ec == std::errc() && ptr == token.data() + token.size();
}

} // namespace

// Splits the first 80 characters of a species record into code, short name (12) and long name
// (30). In "12 ABIE Abies alba" the digits end at position 2, the blank there is skipped, ABIE
// becomes the short name and the rest the long one. A line with a code alone is still an Entry.
SpeciesLine parseSpeciesLine(const std::string& raw) {
    SpeciesLine line;
    const std::string rec = fixed(raw, 80);
    std::size_t pos = 0;
    while (pos < 80 && isSeparator(static_cast<unsigned char>(rec[pos])))
        ++pos;
    if (pos == 80)
        return line; // blank
    const unsigned char first = static_cast<unsigned char>(rec[pos]);
    line.firstChar = first;
    // Code 26 is the old Ctrl-Z end-of-file mark; it closes the list here and ends a name further
    // on.
    if (first == 26) {
        line.kind = SpeciesLine::End;
        return line;
    }
    if (first < '0' || first > '9') {
        line.kind = SpeciesLine::NotDigit;
        return line;
    }
    std::size_t end = pos;
    while (end < 80 && rec[end] >= '0' && rec[end] <= '9')
        ++end;
    // Eight digits reach 99999999, well inside 32 bits, so from_chars below can't overflow.
    if (end - pos > 8) {
        line.kind = SpeciesLine::TooLong;
        return line;
    }
    line.kind = SpeciesLine::Entry;
    std::int32_t code = 0;
    std::from_chars(rec.data() + pos, rec.data() + end, code);
    line.entry.code = code;
    // The character right after the number is skipped whatever it is.
    std::size_t p = end + 1;
    if (end >= 79)
        return line;
    // The gap before the short name: blanks, tabs, code 255 and commas.
    while (p < 80 && (isSeparator(static_cast<unsigned char>(rec[p])) || rec[p] == ','))
        ++p;
    if (p >= 80 || rec[p] == 26)
        return line;
    std::size_t w = p;
    while (w < 80 && !isSeparator(static_cast<unsigned char>(rec[w])) && rec[w] != ',' && rec[w] != 26)
        ++w;
    std::size_t longFrom = p;
    // A first word longer than 12 characters is no short name; longFrom stays at p and the word
    // opens the long name.
    if (w - p <= 12) {
        line.entry.shortName = fixed(rec.substr(p, w - p), 12);
        longFrom = w;
        while (longFrom < 80 && isSeparator(static_cast<unsigned char>(rec[longFrom])))
            ++longFrom;
    }
    std::string longName;
    for (std::size_t k = longFrom; k < 80 && longName.size() < 30 && rec[k] != 26; ++k)
        longName += rec[k];
    line.entry.longName = fixed(longName, 30);
    return line;
}

// True when the field begins with the five letters, each in either case, so bReAk and BREAKER
// match as well. Leading blanks are not skipped.
bool ISBREAK(const std::string& field) {
    static const char* const upper = "BREAK";
    static const char* const lower = "break";
    if (field.size() < 5)
        return false;
    for (int k = 0; k < 5; ++k)
        if (field[static_cast<std::size_t>(k)] != upper[k] && field[static_cast<std::size_t>(k)] != lower[k])
            return false;
    return true;
}

// Units 1 and 2 take size as a diameter and return the circle's area over 100, unit 2 after
// multiplying by 2.54: 10 gives a radius of 12.7 and 12.7 * 12.7 * Pi / 100, about 5.07. Units 3
// and 5 take size as an area already (6.4516 is 2.54 squared), and other units return it
// unchanged.
float basalArea(float size, std::int32_t units) {
    switch (units) {
    case 1: {
        const float r = size * 0.5f;
        return r * r * Pi / 100.0f;
    }
    case 2: {
        const float r = size * 2.54f * 0.5f;
        return r * r * Pi / 100.0f;
    }
    case 3:
        return size / 100.0f;
    case 5:
        return size * 6.4516f / 100.0f;
    default:
        return size;
    }
}

// Judges the layout by the first record that is neither blank nor a break, giving up with false
// after five tries. PLOT1,12,3.5,/ has commas and a slash, so name and data share the record;
// PLOT1 alone has neither. next_ isn't touched.
bool CompactReader::detectOneLine() const {
    std::size_t rec = 0;
    for (int used = 0; used < 5 && rec < lines_.size(); ++used) {
        const std::string r = fixed(lines_[rec], 80);
        std::size_t pos = 0;
        while (pos < 40 && r[pos] == ' ')
            ++pos;
        if (pos == 40) {
            ++rec;
            continue;
        }
        if (ISBREAK(fixed(r.substr(pos, 8), 12))) {
            rec += 2; // the group name goes with it
            continue;
        }
        int commas = 0;
        bool slash = false;
        for (char c : r) {
            commas += c == ',' ? 1 : 0;
            slash = slash || c == '/';
        }
        return commas >= 9 || (commas >= 1 && slash);
    }
    return false;
}

// Rebuilds species_ from the records and returns the number of errors. Reading goes on past a
// faulty line and ERRREPORT is called once at the end, so one run names them all.
std::int32_t CompactReader::READSPPFILE(const std::vector<std::string>& records, std::int32_t listOption) {
    std::int32_t errors = 0;
    species_.clear();
    species_.reserve(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::int32_t lineNo = static_cast<std::int32_t>(k + 1);
        const SpeciesLine line = parseSpeciesLine(records[k]);
        if (line.kind == SpeciesLine::End)
            break;
        if (line.kind == SpeciesLine::Blank)
            continue;
        if (line.kind == SpeciesLine::NotDigit) {
            out_.writeLine("Error in species file, line" + fmt::I(lineNo, 10) +
                           "   Species number not first in line");
            if (line.firstChar <= 126) {
                out_.writeLine(fixed(records[k], 80));
                out_.writeLine("   Position in ASCII character set:" + fmt::I(line.firstChar, 4));
            } else {
                out_.writeLine("   Unrecognized ASCII character, possibly from extended character set");
                out_.writeLine("   Position in ASCII character set:" + fmt::I(line.firstChar, 8));
            }
            ++errors;
            continue;
        }
        if (line.kind == SpeciesLine::TooLong) {
            out_.writeLine("Error in species file, line" + fmt::I(lineNo, 10) + " Species number too large");
            out_.writeLine(fixed(records[k], 80));
            ++errors;
            continue;
        }
        const SpeciesEntry& e = line.entry;
        // Code and short name are checked apart, so one line can add two errors. It is stored all
        // the same, and later lines are compared with it.
        for (const SpeciesEntry& earlier : species_) {
            if (earlier.code == e.code) {
                out_.writeLine("");
                out_.writeLine("Error: found duplicate species code number " + fmt::I(e.code, 8));
                ++errors;
                break;
            }
        }
        const std::int32_t seq = static_cast<std::int32_t>(species_.size() + 1);
        for (const SpeciesEntry& earlier : species_) {
            if (earlier.shortName == e.shortName) {
                out_.writeLine("Error: found duplicate species code name " + e.shortName +
                               " Code Num:" + fmt::I(e.code, 8) + " Seq.Num:" + fmt::I(seq, 8));
                ++errors;
                break;
            }
        }
        species_.push_back(e);
    }
    if (errors > 0) {
        out_.writeLine("");
        out_.writeLine(fmt::I(errors, 4) + " ERRORS DETECTED IN SPECIES FILE.");
        ERRREPORT(25, 4, 0);
        return errors;
    }
    if (listOption == 2) {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("--------- Listing of species file ---------");
        out_.writeLine(fmt::I(static_cast<long long>(species_.size()), 9) +
                       " species read from species file:");
        for (const SpeciesEntry& e : species_)
            out_.writeLine(fmt::I(e.code, 9) + " " + e.shortName + " " + e.longName);
        out_.writeLine("-------------- End of listing --------------");
    }
    return 0;
}

// Goes back to the first record for another pass. nerr_ is not reset, so the errors of both passes
// add up.
void CompactReader::rewind() {
    next_ = 0;
    ngroup_ = 0;
    moreData_ = true;
}

// Completes a message its caller has begun on out_ with the group, if there is one, and the
// sample. Each call adds one to nerr_.
void CompactReader::ERRCONTEXT() {
    if (ngroup_ != 0)
        out_.write("    Group name: " + groupName_);
    out_.writeLine("    Sample unit: " + sampleName_);
    ++nerr_;
}

// Gives the short name, or the number when the code is unknown or its name blank. Unlike
// FINDSPECIES it reports nothing, so it can be used while a message is being built.
std::string CompactReader::speciesLabel(std::int32_t code) const {
    for (const SpeciesEntry& e : species_)
        if (e.code == code && !fmt::trimRight(e.shortName).empty())
            return std::string(fmt::trimRight(e.shortName));
    return std::to_string(code);
}

std::int32_t CompactReader::FINDSPECIES(std::int32_t code) {
    for (std::size_t k = 0; k < species_.size(); ++k)
        if (species_[k].code == code)
            return static_cast<std::int32_t>(k + 1);
    out_.write(" Species code number not found:" + fmt::I(code, 8));
    ERRCONTEXT();
    return 0;
}

// Items are separated by blanks, commas or record ends; a slash ends the
// list; r*v repeats v r times and r* skips r items; two commas with only
// blanks between leave an item unset. The read leaves the position at the
// record after the last one it used.
CompactReader::ListStatus CompactReader::listRead(bool withName, std::int32_t count,
                                                  std::vector<double>& items) {
    // Items never reached stay 0, and READCOMPACT takes a zero code as the end of the list; that
    // is how a slash closes a sample.
    items.assign(static_cast<std::size_t>(count), 0.0);
    std::int32_t filled = 0;
    bool needName = withName;
    bool afterValue = false;
    while (next_ < lines_.size()) {
        const std::string& rec = lines_[next_++];
        std::size_t p = 0;
        while (p < rec.size()) {
            const char c = rec[p];
            if (c == ' ' || c == '\t') {
                ++p;
                continue;
            }
            if (c == ',') {
                ++p;
                // The first comma after a value only closes it; a further one skips an item. In
                // 5,,7 the first clears afterValue, the second raises filled to 2, and 7 lands in
                // items[2]. afterValue outlives the record, so a comma opening the next one still
                // belongs to the last value.
                if (afterValue) {
                    afterValue = false;
                } else if (needName) {
                    needName = false; // a null name
                } else if (++filled >= count) {
                    return ListStatus::Done;
                }
                continue;
            }
            if (c == '/')
                return ListStatus::Done;
            if (needName) {
                std::string name;
                // A quoted name may hold blanks, commas and slashes; without a closing quote it
                // runs to the end of the record.
                if (c == '\'' || c == '"') {
                    const std::size_t close = rec.find(c, p + 1);
                    name = rec.substr(p + 1, close == std::string::npos ? std::string::npos : close - p - 1);
                    p = close == std::string::npos ? rec.size() : close + 1;
                } else {
                    const std::size_t e = rec.find_first_of(" \t,/", p);
                    name = rec.substr(p, e == std::string::npos ? std::string::npos : e - p);
                    p = e == std::string::npos ? rec.size() : e;
                }
                sampleName_ = fixed(name, 12);
                needName = false;
                afterValue = true;
                continue;
            }
            const std::size_t e = rec.find_first_of(" \t,/", p);
            const std::string token = rec.substr(p, e == std::string::npos ? std::string::npos : e - p);
            p = e == std::string::npos ? rec.size() : e;
            afterValue = true;
            std::int32_t repeat = 1;
            std::string valueText = token;
            const std::size_t star = token.find('*');
            if (star != std::string::npos) {
                const auto [ptr, ec] = std::from_chars(token.data(), token.data() + star, repeat);
                // The count must be a whole number of 1 or more: 3*2.5 gives three items, while
                // 0*2.5 and *2.5 are errors.
                if (ec != std::errc() || ptr != token.data() + star || repeat < 1)
                    return ListStatus::Error;
                valueText = token.substr(star + 1);
            }
            double v = 0.0;
            const bool null = valueText.empty();
            if (!null && !parseNumber(valueText, v))
                return ListStatus::Error;
            // A repeat past the end of the list is cut at count. For r* the places are passed over
            // and keep their zero.
            for (std::int32_t r = 0; r < repeat && filled < count; ++r, ++filled)
                if (!null)
                    items[static_cast<std::size_t>(filled)] = v;
            if (filled >= count)
                return ListStatus::Done;
        }
    }
    return ListStatus::EndOfFile;
}

// Reads the next sample: pairs of code and value, or for dataType 3 codes alone, which get the
// value 1. When the lines run out before a name is found, moreData_ turns false and the previous
// sample's pairs are still in place, so test moreData_ before using them.
void CompactReader::READCOMPACT(std::int32_t dataType, std::int32_t treeUnits, std::int32_t exclude,
                                float cutoff, bool oneLine) {
    // Sample name, skipping blank names and break groups.
    for (;;) {
        sampleName_.assign(12, ' ');
        if (next_ >= lines_.size()) {
            moreData_ = false;
            return;
        }
        sampleName_ = fixed(lines_[next_++], 12);
        if (fmt::trimRight(sampleName_).empty())
            continue;
        if (!ISBREAK(sampleName_))
            break;
        // A break record is followed by its group's name. If the lines end between the two, the
        // group is taken back from the count.
        ++ngroup_;
        if (next_ >= lines_.size()) {
            --ngroup_;
            moreData_ = false;
            return;
        }
        groupName_ = fixed(lines_[next_++], 12);
    }
    if (oneLine) {
        // The record just taken as a name holds the data as well; stepping back lets listRead read
        // it again and set the name.
        sampleName_.assign(12, ' ');
        --next_;
    }
    std::fill(codes_.begin(), codes_.end(), 0);
    std::fill(values_.begin(), values_.end(), 0.0f);
    nv_ = 0;
    std::vector<double> items;

    if (dataType == 3) {
        const ListStatus st = listRead(oneLine, MaxPairs + 1, items);
        if (st == ListStatus::EndOfFile) {
            out_.writeLine("");
            out_.writeLine(" End of file encountered where species data expected");
            ++nerr_;
            moreData_ = false;
        } else if (st == ListStatus::Error) {
            out_.write(" Error in presence/absence data.");
            ERRCONTEXT();
        }
        for (double c : items) {
            if (c == 0.0)
                break;
            // A code beyond 32 bits, infinite or NaN is no species code: it
            // is a coding error (NaN then ends the list like a zero).
            if (!fitsInt32(c)) {
                out_.write(" Error in presence/absence data.");
                ERRCONTEXT();
                if (std::isnan(c))
                    break;
            } else if (c - std::trunc(c) > 0.0) {
                out_.writeLine(
                    "Warning: non integer found in presence-only data will be truncated to integer." +
                    fmt::G(c, 15, 5));
            }
            codes_[static_cast<std::size_t>(nv_)] = truncatedInt32(c);
            values_[static_cast<std::size_t>(nv_)] = 1.0f;
            ++nv_;
        }
        return;
    }

    // Asks for one pair beyond MaxPairs, so that a sample with too many shows at the end as nv_
    // above MaxPairs. codes_ and values_ must hold MaxPairs + 1 entries for this.
    const ListStatus st = listRead(oneLine, 2 * (MaxPairs + 1), items);
    if (st == ListStatus::Error) {
        out_.write(" Error reading data.");
        ERRCONTEXT();
    }
    for (std::int32_t i = 0; i <= MaxPairs; ++i) {
        // Even items are codes, odd ones their values. A missing code shifts the pairs and puts a
        // value in a code's place: 12 3.5 1.5 14 gives 1.5 as the second code, and its fraction
        // gives it away.
        double c = items[static_cast<std::size_t>(2 * i)];
        // A code beyond 32 bits, infinite or NaN is reported like a code with
        // a fraction; NaN then ends the list like a zero, and a huge code is
        // pinned (and later not found among the species).
        if (c != std::trunc(c) || !fitsInt32(c)) {
            out_.write(" Possible extra or skipped value");
            ERRCONTEXT();
            c = std::isnan(c) ? 0.0 : std::trunc(c);
        }
        if (c == 0.0)
            break;
        codes_[static_cast<std::size_t>(i)] = truncatedInt32(c);
        // A value no calculation can take (NaN, an infinity, beyond the
        // single range) is a data error named by its sample unit and
        // species; the pair stays with no value.
        const double value = items[static_cast<std::size_t>(2 * i + 1)];
        if (const tavrel::ValueFault fault = tavrel::valueFault(value); fault != tavrel::ValueFault::None) {
            out_.write(" " + tavrel::valueRefusal(fault, sampleName_,
                                                  speciesLabel(codes_[static_cast<std::size_t>(i)])));
            ERRCONTEXT();
        } else {
            values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
        }
        ++nv_;
    }
    if (nv_ == 0)
        return;
    for (std::int32_t i = 0; i < nv_; ++i) {
        // Runs before the cutoff, so a zero that the cutoff would drop is named too. The warning
        // goes through ERRCONTEXT and therefore counts in nerr_.
        if (values_[static_cast<std::size_t>(i)] == 0.0f) {
            out_.writeLine(" Warning: zero value used for species " +
                           fmt::F(codes_[static_cast<std::size_t>(i)], 9, 0));
            ERRCONTEXT();
        }
    }
    if (dataType == 1) {
        if (exclude == 1) {
            // Packs the kept pairs to the front in place; kept never passes i, so no unread pair
            // is overwritten. With a cutoff of 5, the values 3, 8, 5 leave 8 and 5. The cutoff
            // applies to the size as read, so this must come before the conversion to basal area.
            std::int32_t kept = 0;
            for (std::int32_t i = 0; i < nv_; ++i) {
                if (values_[static_cast<std::size_t>(i)] < cutoff)
                    continue;
                codes_[static_cast<std::size_t>(kept)] = codes_[static_cast<std::size_t>(i)];
                values_[static_cast<std::size_t>(kept)] = values_[static_cast<std::size_t>(i)];
                ++kept;
            }
            for (std::int32_t i = kept; i < nv_; ++i) {
                codes_[static_cast<std::size_t>(i)] = 0;
                values_[static_cast<std::size_t>(i)] = 0.0f;
            }
            nv_ = kept;
            if (nv_ == 0)
                return;
        }
        for (std::int32_t i = 0; i < nv_; ++i) {
            float& v = values_[static_cast<std::size_t>(i)];
            v = basalArea(v, treeUnits);
            // A size whose basal area no single holds is refused like a
            // value beyond the range.
            if (!std::isfinite(v)) {
                out_.write(" " + tavrel::valueRefusal(tavrel::ValueFault::BeyondSingle, sampleName_,
                                                      speciesLabel(codes_[static_cast<std::size_t>(i)])));
                ERRCONTEXT();
                v = 0.0f;
            }
        }
    }
    // Checked after the cutoff, so pairs dropped there don't count towards the limit.
    if (nv_ > MaxPairs) {
        out_.writeLine(" Error: Too many values for one entity. Maximum is" + fmt::I(MaxPairs, 5));
        ERRCONTEXT();
    }
}

} // namespace calc
