// Reader of the DECORANA/TWINSPAN condensed format (Hill 1979): a title
// line, a format line of the form "(Iw,n(Iw,Fw.d))" (blanks and upper or
// lower case allowed; a value field without a point has d implied
// decimals), optionally a line holding only n, then data records "sample
// number, n pairs of species number and value" read by column, a record
// with sample number 0 or blank ending them; then the species names and
// the sample names, ten to a line in 8 columns each. Rows are samples
// 1..the largest sample number, columns species 1..the largest species
// number (samples numbered in order from 1, species at most 99999); a
// species number 0 or blank ends a record's pairs. Names missing
// at the end of the file become the numbers. Values of a repeated pair add.
#pragma once

#include "dataconvert7/ReadOutcome.h"
#include "dataconvert7/TableMatrix.h"

#include <string>

namespace dataconvert {

ReadOutcome readCondensedMatrix(const std::string& path, TableMatrix& m);

} // namespace dataconvert
