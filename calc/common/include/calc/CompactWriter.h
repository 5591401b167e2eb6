// Writer of the compact format that CompactReader reads: a species file of
// code numbers with short and long names, and a data file that lists for
// every sample unit the codes of its nonzero species with their values.
//
// Species file, one line a species: the code, one blank, the short name
// (at most 12 characters, no blank or comma), one blank, the long name.
// Data file, either layout:
//   several lines a unit: the unit's name on a line of its own (read from
//     its first 12 columns), then "code value" pairs, a few to a line, and
//     a closing "/";
//   one line a unit: the name in quotes, a comma, then "code,value," pairs
//     and a closing "/".
// A unit holds at most MaxPairs pairs. Names the format cannot carry
// unchanged are refused by the checks below, never altered.
#pragma once

#include "calc/CompactReader.h"
#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

class CompactWriter {
  public:
    CompactWriter(TextFile& data, bool oneLine) : data_(data), oneLine_(oneLine) {}

    // Why a column name cannot be a short species name, "" when it can.
    static std::string speciesNameProblem(std::string_view name);
    // Why a row name cannot name a sample unit in the chosen layout, "" when it can.
    std::string sampleNameProblem(std::string_view name) const;

    // One species-file line.
    static std::string speciesLine(std::int32_t code, std::string_view name);

    // Starts a unit; its pairs follow through pair(), then endSample().
    bool beginSample(std::string_view name);
    // One pair; `value` is the text of the number as it is to be read.
    bool pair(std::int32_t code, std::string_view value);
    bool endSample();

  private:
    bool flushLine();

    TextFile& data_;
    bool oneLine_;
    std::string line_;
    int pairsOnLine_ = 0;
};

} // namespace calc
