// Graph files: the text files of ordination scores (GRAPHROW.GPH,
// GRAPHCOL.GPH and the engines' configuration and calibration files).
//
//   line 1      the 80-character title
//   line 2      n right-aligned in columns 1-8, a blank, "lines " or "points"
//   lines 3..   a 12-character name, then k <= 6 scores, each right-aligned
//               in a 12-column field: fixed with 5 decimals, more where
//               the axis' smallest score needs them for three digits;
//               an axis that no fixed form shows with three digits and
//               at most the seven a single holds is written in exponent
//               form down the file (".123457E+07", "-1.2346E-05"), which
//               the readers take
//
// Lines end in CR LF. Readers also accept the older layout: the count in
// columns 1-6, 8-character names, scores from column 9.
// Scores are exchanged as n x k single-precision arrays stored column by
// column with the leading dimension the caller states.
#pragma once

#include "calc/FieldFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

inline constexpr int GraphMaxAxes = 6;

// The form of one axis' scores in a graph file (n scores from column).
fmt::ColumnForm graphAxisForm(const float* column, std::int32_t n);

// The item line of a graph file (without its line end): the scores of one
// item, axis j at scores[j*ld], each in the form of its axis' column.
std::string graphItemLine(const std::string& name, const float* scores, std::int32_t ld,
                          const std::vector<fmt::ColumnForm>& axes);
// The form of one axis of figures carried as given in double precision (a
// matrix's own values drawn as a graph): each keeps the digits the field
// holds, rounded once from the figure, never through a single.
fmt::ColumnForm graphAxisForm(const double* column, std::int32_t n);
std::string graphItemLine(const std::string& name, const double* scores, std::int32_t ld,
                          const std::vector<fmt::ColumnForm>& axes);

// Writes the file in the work folder: k = min(axesA, axesB, 6), 0 when
// negative; markerFlag 1 writes "lines ", anything else "points". Scores of
// item i, axis j at scores[i + j*n]. Statuses: 0, -6 (cannot be opened;
// reported with file code 0), 13 (a line cannot be written; reported as
// file code 13 alone), GraphScoreNotANumber (a score is NaN or infinite:
// no form holds it; reported with file code 13, the item and its name).
inline constexpr std::int32_t GraphScoreNotANumber = 358;
std::int32_t WRITEGRAPH(const std::string& fileName, const std::string& title, std::int32_t axesA,
                        std::int32_t axesB, std::int32_t n, const float* scores,
                        const std::vector<std::string>& names, std::int32_t markerFlag, std::int32_t& status);
// The same for figures held in double precision and carried as given
// (a matrix's own values), each in its axis' graphAxisForm of doubles.
std::int32_t writeGivenGraph(const std::string& fileName, const std::string& title, std::int32_t axesA,
                             std::int32_t axesB, std::int32_t n, const double* scores,
                             const std::vector<std::string>& names, std::int32_t markerFlag,
                             std::int32_t& status);

// Reads a graph file (current layout, else the older one) into title,
// scores (leading dimension = n on input, the caller's capacity) and names
// (at least n on input). On return n is the count the file states. Items
// the file does not hold keep what the arrays held. k = min(axes, 6).
// Statuses, each reported with file code 3: 42 (no such file), 1 (cannot
// be opened), 3 (axes below 1, neither layout reads, or the file states more
// items than the caller's capacity; or a score no calculation can take,
// reported by its item and axis).
std::int32_t READGRAPHPATH(const std::string& path, std::string& title, std::int32_t axes, std::int32_t& n,
                           float* scores, std::vector<std::string>& names, std::int32_t& status);

// One score of an item line, as every reader of graph files takes it: the
// field of `axis` (0-based) after a name of `nameWidth` characters. Read
// and in `value`; NotRead when the field holds no number; Refused when it
// holds NaN, an infinity or a number beyond the single range, `refusal`
// then naming item `item` (1-based) by its number and name and the axis.
enum class GraphScore { Read, NotRead, Refused };
GraphScore readGraphScore(const std::string& line, int nameWidth, std::int32_t item, int axis, double& value,
                          std::string& refusal);

} // namespace calc
