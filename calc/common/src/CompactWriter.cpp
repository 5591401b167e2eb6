/*
 * Writes samples as code and value pairs ended by a slash, in one of two layouts chosen by
 * oneLine_. The calls for a sample run beginSample, then pair for each entry, then endSample; text
 * gathers in line_ until flushLine hands it to data_. The two name checks return an empty string
 * for a usable name and otherwise the reason for refusing it, and the writing methods rely on them
 * having been called first.
 */
#include "calc/CompactWriter.h"

#include "calc/FieldFormat.h"

namespace calc {

namespace {

constexpr int PairsPerLine = 8;

bool hasAny(std::string_view text, std::string_view chars) {
    return text.find_first_of(chars) != std::string_view::npos;
}

} // namespace

std::string CompactWriter::speciesNameProblem(std::string_view name) {
    const std::string_view t = fmt::trimRight(fmt::trimLeft(name));
    if (t.empty())
        return "blank name";
    if (t.size() > 12)
        return "longer than 12 characters";
    if (hasAny(t, std::string_view(" \t,\x1a\xff", 5)))
        return "holds a blank, tab or comma";
    return {};
}

std::string CompactWriter::sampleNameProblem(std::string_view name) const {
    const std::string_view t = fmt::trimRight(fmt::trimLeft(name));
    if (t.empty())
        return "blank name";
    if (t.size() > 12)
        return "longer than 12 characters";
    if (oneLine_) {
        // Quoted with one kind of quote; a name holding both cannot be.
        if (t.find('\'') != std::string_view::npos && t.find('"') != std::string_view::npos)
            return "holds both kinds of quote";
        return {};
    }
    // ISBREAK is given the name as a full 12-character field, blank-padded.
    std::string padded(t);
    padded.resize(12, ' ');
    if (ISBREAK(padded))
        return "begins with BREAK, which starts a break group";
    return {};
}

std::string CompactWriter::speciesLine(std::int32_t code, std::string_view name) {
    const std::string_view t = fmt::trimRight(fmt::trimLeft(name));
    std::string line = std::to_string(code);
    line += ' ';
    line += t;
    line += ' ';
    line += t;
    return line;
}

// The buffer and the pair count are reset even when the write fails, so the text cannot be written
// again and the caller must act on false.
bool CompactWriter::flushLine() {
    if (line_.empty())
        return true;
    const bool ok = data_.writeLine(line_);
    line_.clear();
    pairsOnLine_ = 0;
    return ok;
}

bool CompactWriter::beginSample(std::string_view name) {
    const std::string_view t = fmt::trimRight(fmt::trimLeft(name));
    line_.clear();
    pairsOnLine_ = 0;
    if (oneLine_) {
        // Double quotes are used only round a name holding an apostrophe, which works because
        // sampleNameProblem refuses a name with both kinds.
        const char q = t.find('\'') == std::string_view::npos ? '\'' : '"';
        line_ += q;
        line_ += t;
        line_ += q;
        line_ += ',';
        return true;
    }
    return data_.writeLine(t);
}

bool CompactWriter::pair(std::int32_t code, std::string_view value) {
    // The whole sample stays in line_ until endSample, as in 'S1',3,1.5,/ for a single pair.
    if (oneLine_) {
        line_ += std::to_string(code);
        line_ += ',';
        line_ += value;
        line_ += ',';
        return true;
    }
    if (!line_.empty())
        line_ += ' ';
    line_ += std::to_string(code);
    line_ += ' ';
    line_ += value;
    // The eighth pair sends the line out and restarts the count, so 20 pairs fill lines of 8, 8
    // and 4.
    if (++pairsOnLine_ == PairsPerLine)
        return flushLine();
    return true;
}

bool CompactWriter::endSample() {
    if (oneLine_) {
        line_ += '/';
        return flushLine();
    }
    // After 8 or 16 pairs the buffer is already empty, and the slash then stands on a line of its
    // own.
    line_ += line_.empty() ? "/" : " /";
    return flushLine();
}

} // namespace calc
