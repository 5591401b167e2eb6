/*
 * Builds the text table of a randomization test on eigenvalues. The heading and the footnote are
 * written straight to the file, while a row is returned as a string for the caller to place
 * between them. Column widths are fixed by hand in the heading text, the row and the filler for
 * untested axes, so they must change together.
 */
#include "calc/EigenRandomization.h"

#include "calc/FieldFormat.h"

#include <string>

namespace calc {

void writeEigenRandomizationHeading(TextFile& out, std::int32_t runs) {
    out.writeLine("");
    out.writeLine("RANDOMIZATION RESULTS");
    out.writeLine(fmt::I(runs, 15) + " = N = number of randomizations");
    out.writeLine(std::string(80, '-'));
    out.writeLine("      Eigenvalue         Eigenvalues from randomizations");
    out.writeLine("        from      ----------------------------------------");
    out.writeLine("Axis  real data      Minimum       Average       Maximum        p *         n");
}

void writeEigenRandomizationFootnote(TextFile& out, bool axesNotThere) {
    out.writeLine(std::string(80, '-'));
    out.writeLine("* p-value for an axis is (n+1)/(N+1), where n is the number of randomizations");
    out.writeLine("with an eigenvalue for that axis that is equal to or larger than the observed");
    out.writeLine("eigenvalue for that axis.  N is the total number of randomizations.");
    if (axesNotThere) {
        out.writeLine("-- no p: the axis is not there (its eigenvalue from the real data is zero");
        out.writeLine("   but for rounding), so there is nothing to test.");
    }
}

std::string eigenRandomizationRow(int k, const AxisCount& c, const std::string& pField) {
    return fmt::I(k, 4) + fmt::G(c.real(), 14, 5) + fmt::G(c.minimum(), 14, 5) + fmt::G(c.mean(), 14, 5) +
           fmt::G(c.maximum(), 14, 5) +
           (c.tested() ? pField + fmt::I(c.atLeast(), 7) : untestedAxisColumns());
}

// Ten characters stand in for p and seven for n; the seven match the width that a tested row gives
// its count, so the dash lines up under n.
std::string untestedAxisColumns() {
    return "        --      -";
}

} // namespace calc
