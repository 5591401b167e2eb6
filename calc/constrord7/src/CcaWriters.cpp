/*
 * Writes three parts of the report of a constrained ordination: the options chosen, a matrix as a
 * table, and the final scores of one set of entities. They share no state beyond the open report
 * they append to. The option echo also turns the scaling choice of a CCA into the exponent that
 * later scales its scores, so it has to run before the results. The score table can also be sent
 * to a graph file, to which the caller later appends biplot lines in the case of the columns.
 */
#include "constrord7/CcaWriters.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GraphFile.h"
#include "calc/TextFile.h"

#include <algorithm>

namespace constrord {

namespace fmt = calc::fmt;

namespace {

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

// Sets status and returns the result of the report, so that a writer can leave in one statement.
// ConstrOrdRun tests the returned value but passes on status, which is why both are needed.
std::int32_t unknownOption(std::int32_t& status) {
    status = 60;
    return calc::ERRREPORT(60, 0, 0, calc::errName());
}

// The scaling that favours one side: its entities keep the exact scores and
// the other side's are weighted means of them.
void writeOptimizedFor(calc::TextFile& out, const char* side, const std::string& entity,
                       const std::string& other) {
    out.writeLine(fmt::X(5) + "Axes scaled to optimize representation of " + side + ": " +
                  fmt::A(entity, 12));
    out.writeLine(fmt::X(10) + "(Scores for " + trimmed(entity) + " are weighted mean scores for " +
                  fmt::A(other, 12) + ")");
}

} // namespace

// exponent is set for CCA alone; with RDA and dbRDA the caller's value stays. An option outside
// its known values ends the echo with status 60, and the lines already written remain in the
// report.
std::int32_t CCAOPTECHO(calc::TextFile& out, const EchoOptions& o, Method method,
                        const std::string& rowEntity, const std::string& colEntity,
                        const std::string& predEntity, float& exponent, std::int32_t& status) {
    status = 0;
    const std::string b5 = fmt::X(5);
    out.writeLine("");
    out.writeLine("");
    out.writeLine("OPTIONS SELECTED");
    if (method == Method::Cca) {
        if (o.scaledBy == 2)
            out.writeLine(b5 +
                          "Axis scores standardized by Hill's method of rescaling (Hill 1979, DECORANA)");
        else if (o.scaledBy == 1)
            out.writeLine(b5 + "Axis scores centered and standardized to unit variance");
        else
            return unknownOption(status);
        switch (o.scaling) {
        case 1:
            // The caller scales scores by sqrt(lambda^exponent): for lambda = 0.0625 the factor is
            // 1 with exponent 0, 0.25 with 1 and 0.5 with 0.5.
            exponent = 0.0f;
            writeOptimizedFor(out, "columns", colEntity, rowEntity);
            break;
        case 2:
            exponent = 1.0f;
            writeOptimizedFor(out, "rows", rowEntity, colEntity);
            break;
        case 3:
            exponent = 0.5f;
            out.writeLine(b5 + "Axes scaled to compromise representation of " + trimmed(colEntity) + " and " +
                          fmt::A(rowEntity, 12));
            break;
        default:
            return unknownOption(status);
        }
    } else if (o.rdaScaling == 1) {
        out.writeLine(b5 + "RDA scaling type 1 (for distance biplot)");
    } else if (o.rdaScaling == 2) {
        out.writeLine(b5 + "RDA scaling type 2 (for correlation biplot)");
    } else {
        out.writeLine("RDA scaling option not recognized");
        return unknownOption(status);
    }
    // This choice applies to every method: for RDA the caller has copied its site-score option
    // into it. It also decides which of the two row score tables goes to the graph file.
    if (o.scoreGraph == 1)
        out.writeLine(b5 + "Scores for graphing " + trimmed(rowEntity) + " are linear combinations of " +
                      fmt::A(predEntity, 12));
    else if (o.scoreGraph == 2)
        out.writeLine(b5 + "Scores for graphing " + trimmed(rowEntity) + " are derived from " +
                      fmt::A(colEntity, 12));
    else
        return unknownOption(status);
    switch (o.hypothesis) {
    case 0:
        out.writeLine(b5 + "No randomization test");
        break;
    case 1:
        out.writeLine(b5 + "Randomization test: null hypothesis is no relationship between matrices");
        out.writeLine(b5 + "Random number seed:" + fmt::I(o.seed, 12));
        out.writeLine("");
        break;
    case 2:
        out.writeLine(b5 + "Randomization test: null hypothesis is no structure in");
        out.writeLine(b5 + "     main matrix and therefore no relationship between");
        out.writeLine(b5 + "     matrices");
        out.writeLine(b5 + "Random number seed:" + fmt::I(o.seed, 12));
        out.writeLine("");
        break;
    default:
        out.writeLine("RDA/CCA randomization option not recognized");
        return unknownOption(status);
    }
    // dbRDA prints no centring line: its responses are principal coordinates, and the caller fixes
    // the option at centring alone.
    if (method == Method::Rda) {
        switch (o.centring) {
        case 0:
            out.writeLine("Response variables neither centered or standardized");
            break;
        case 1:
            out.writeLine(b5 + "Response variables are centered on their means but not standardized");
            break;
        case 2:
            out.writeLine(b5 + "Response variables are standardized (centered and with unit variance)");
            break;
        default:
            out.writeLine("Centering/standardization option not recognized");
            return unknownOption(status);
        }
    }
    if (method != Method::Cca) {
        // The order must be that of the nine flags the caller fills in, as text and flag are
        // paired by position alone.
        static const char* const texts[9] = {
            "List centered response matrix",
            "List centered predictor matrix",
            "List correlation coefficients for predictor(2nd) matrix",
            "List matrix of unstandardized regression coefficients",
            "List matrix of standardized regression coefficients",
            "List R-squared and adjusted R-squared for each response variable",
            "List matrix of fitted values",
            "List matrix of residuals",
            "List correlation or covariance matrix among fitted responses"};
        bool ok = out.writeLine("") && out.writeLine("     OUTPUT OPTIONS");
        for (int k = 0; k < 9 && ok; ++k)
            ok = out.writeLine(std::string(o.listFlags[k] == 1 ? "Yes  " : "No   ") + texts[k]);
        if (!ok)
            out.writeLine(" Error writing output options for RDA");
    }
    return 0;
}

// Lists the first nrows rows of x, which is stored column by column with ld values to a column, so
// ld must be at least nrows.
void CCADIMS(calc::TextFile& out, const float* x, std::int32_t nrows, std::int32_t ld, std::int32_t ncols,
             std::int32_t totalcols, const std::vector<std::string>& rowNames,
             const std::vector<std::string>& colNames, const std::string& title) {
    out.writeLine("");
    out.writeLine(fmt::A(title, 80));
    out.writeLine(fmt::I(nrows, 8) + " rows of" + fmt::I(ld, 8) + " total rows");
    // Tables stop at 100 columns: of 450, the first 100 are listed and the heading states both
    // figures.
    const std::int32_t k = std::min(ncols, 100);
    out.writeLine(fmt::I(k, 8) + " columns of" + fmt::I(totalcols, 8) + " total columnss");
    // A name and its blank take 13 characters, the width of the number fields below, which keeps
    // headings and columns in step.
    std::string line = fmt::X(16);
    for (std::int32_t j = 0; j < k; ++j)
        line += fmt::A(colNames[j], 12) + " ";
    out.writeLine(line);
    for (std::int32_t i = 0; i < nrows; ++i) {
        line = fmt::A(rowNames[i], 12) + " ";
        for (std::int32_t j = 0; j < k; ++j)
            line += fmt::G(
                x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld)],
                13, 4);
        out.writeLine(line);
    }
}

// scores holds n values per axis, one axis after another. With totals the table prints ld axes,
// otherwise naxes; totals is read in the first case only, so an RDA can pass column margins it
// never filled.
std::int32_t CCAGRAPHS(calc::TextFile& out, std::int32_t n, const std::vector<std::string>& names,
                       const std::string& entity, const float* scores, std::int32_t naxes, std::int32_t ld,
                       const float* totals, std::int32_t writegraph, const std::string& graphFile,
                       const std::string& title, bool withTotals, std::int32_t lines, std::int32_t& status) {
    status = 0;
    const std::size_t nn = static_cast<std::size_t>(n);
    // One form down each column of scores.
    const auto axisForms = [&](std::int32_t axes) {
        std::vector<fmt::ColumnForm> forms;
        for (std::int32_t p = 0; p < axes; ++p)
            forms.emplace_back(scores + static_cast<std::size_t>(p) * nn, nn, 13, 6);
        return forms;
    };
    if (withTotals) {
        const std::vector<fmt::ColumnForm> forms = axisForms(ld);
        const fmt::ColumnForm totalForm(totals, nn, 16, 4);
        out.writeLine("FINAL SCORES and raw data totals (weights) for" + fmt::I(n, 8) + " " +
                      fmt::A(entity, 12));
        out.writeLine(std::string(76, '-'));
        out.writeLine(fmt::X(68) + "Raw Data");
        // A row takes 8 + 1 + 12 = 21 characters, then 13 for each of three axes and 16 for the
        // total: 76, the length of the rules. Widths and headings have to change together.
        out.writeLine(fmt::X(27) + "Axis 1" + fmt::X(7) + "Axis 2" + fmt::X(7) + "Axis 3" + fmt::X(10) +
                      "Totals");
        out.writeLine(std::string(76, '-'));
        for (std::int32_t i = 0; i < n; ++i) {
            std::string line = fmt::I(i + 1, 8) + " " + fmt::A(names[i], 12);
            for (std::int32_t p = 0; p < ld; ++p)
                line += forms[static_cast<std::size_t>(p)](
                    scores[static_cast<std::size_t>(i) + static_cast<std::size_t>(p) * nn]);
            line += totalForm(totals[i]);
            out.writeLine(line);
        }
        out.writeLine(std::string(76, '-'));
    } else {
        out.writeLine("FINAL SCORES for" + fmt::I(n, 8) + " " + fmt::A(entity, 12));
        out.writeLine(std::string(66, '-'));
        out.writeLine(fmt::X(27) + "Axis 1" + fmt::X(7) + "Axis 2" + fmt::X(7) + "Axis 3");
        out.writeLine(std::string(66, '-'));
        const std::vector<fmt::ColumnForm> forms = axisForms(naxes);
        for (std::int32_t i = 0; i < n; ++i) {
            std::string line = fmt::I(i + 1, 8) + " " + fmt::A(names[i], 12);
            for (std::int32_t p = 0; p < naxes; ++p)
                line += forms[static_cast<std::size_t>(p)](
                    scores[static_cast<std::size_t>(i) + static_cast<std::size_t>(p) * nn]);
            out.writeLine(line);
        }
        out.writeLine(std::string(66, '-'));
    }
    out.writeLine("");
    out.writeLine("");
    // The caller lists the row scores twice, as WA and as LC scores, and sets this flag for at
    // most one of them, since both name the same graph file.
    if (writegraph == 1)
        calc::WRITEGRAPH(graphFile, title, naxes, ld, n, scores, names, lines, status);
    return status;
}

} // namespace constrord
