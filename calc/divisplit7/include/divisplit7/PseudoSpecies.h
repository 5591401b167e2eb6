// Sample lists and pseudospecies. Two-way indicator species analysis
// describes a sample not by abundances but by pseudospecies: one for each
// cut level that a species' abundance in the sample reaches (Hill 1979).
// READTWINDATA turns the matrix into per-sample lists of (column, abundance
// in thousandths); the cut levels come from the options; MAKEPSEUDO turns
// the lists into pseudospecies lists and renumbers the species.
//
// Numbering: all level-1 pseudospecies first, in column order, then the
// level-2 ones, and so on; the level-1 numbers are the species numbers of
// the rest of the run (0-based here). The numbering works on per-column
// level counts rather than on codes packed as species + 50000 x (level - 1),
// so it holds for any number of columns.
#pragma once

#include "divisplit7/ItemLists.h"

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace divisplit {

inline constexpr int MaxCutLevels = 9;

struct CutLevels {
    std::vector<float> levels;             // non-decreasing
    std::vector<std::int64_t> thousandths; // integer part of level x 1000 + 0.5
};

// Levels by option 1 (0 2 5 10 20), 2 (0 .02 .05 .1 .2), 3 (0), 4 (the
// user's: the first value always, values 2..9 while above 0); any other
// option gives none. Returns 80 (not reported) when option 4 gives levels
// out of order, else 0.
std::int32_t chooseCutLevels(std::int32_t option, const float (&userLevels)[MaxCutLevels], CutLevels& cuts);

// The cut-level block: an empty line, "Cut levels:" and the levels in F12.4,
// five to a line, each line starting with a blank.
void writeCutLevels(calc::TextFile& out, const CutLevels& cuts);

// Abundance in thousandths: integer part of value x 1000 + 0.5 (single
// precision, as the values are held).
std::int64_t thousandths(float value);

struct RawSampleLists {
    ItemLists columns;               // per sample: 0-based columns with a value above 0
    std::vector<std::int64_t> abund; // parallel to columns.entries: thousandths
    std::int64_t usedLength = 0;     // two integers per pair and one terminator per sample
};

// Builds the per-sample lists from the n x m values (column after column).
// Returns 0, 50 (cancel, reported) or 77 (a sample without positive value;
// not reported, the caller reports it). Drives the gauge from 1 to n.
std::int32_t READTWINDATA(std::int32_t n, std::int32_t m, const std::vector<float>& values,
                          RawSampleLists& raw);

struct PseudoSpeciesTable {
    ItemLists lists;                         // per sample: 0-based pseudospecies numbers
    std::int32_t speciesCount = 0;           // S
    std::int32_t pseudoCount = 0;            // P
    std::vector<std::int32_t> speciesOf;     // per pseudospecies: 0-based species
    std::vector<std::int32_t> levelOf;       // per pseudospecies: 1-based level
    std::vector<std::int32_t> speciesColumn; // per species: 1-based matrix column
    std::vector<std::string> speciesName;    // per species: 12-character name
    std::int64_t usedLength = 0;             // list entries plus one terminator per sample
};

// Makes the pseudospecies from the raw lists (which it releases) and
// renumbers the species. Returns 0 or 50 (cancel, reported). The gauge runs
// over the samples (level counts), the samples again (expansion) and the
// levels (numbering), in that order.
std::int32_t MAKEPSEUDO(RawSampleLists& raw, std::int32_t m, const CutLevels& cuts,
                        const std::vector<std::string>& columnNames, PseudoSpeciesTable& table);

// The lines "Length of data array after defining pseudospecies:",
// "Total number of species and pseudospecies:" and "Number of species:".
void writePseudoSpeciesCounts(calc::TextFile& out, const PseudoSpeciesTable& table);

} // namespace divisplit
