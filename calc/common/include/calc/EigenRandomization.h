// The report of a randomization test of eigenvalues (each randomization
// shuffles the columns and takes the eigenvalues again): the heading of its
// table and the footnote on its p-values. The rows between are each
// analysis's own.
#pragma once

#include "calc/TextFile.h"

#include <cstdint>

namespace calc {

// A blank line, "RANDOMIZATION RESULTS", the number of randomizations and
// the column heads.
void writeEigenRandomizationHeading(TextFile& out, std::int32_t runs);
// The closing rule and the footnote on the p-values.
void writeEigenRandomizationFootnote(TextFile& out);

} // namespace calc
