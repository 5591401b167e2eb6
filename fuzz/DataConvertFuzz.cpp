// Feeds arbitrary bytes to the readers of dataconvert7 as the file to
// import: the comma-separated reader in both layouts, the condensed reader
// and the list reader under several delimiter settings. Every input must
// end in an outcome, never in a crash, a read outside a buffer or a
// runaway allocation; a successful read holds exactly rows x columns
// values and a name for each, a categorical column only codes of its
// category names, and no value that no calculation takes (an import's
// missing value aside, NaN); a refusal says what is wrong.
#include "FuzzWorkFolder.h"

#include "dataconvert7/CondensedReader.h"
#include "dataconvert7/CsvMatrixReader.h"
#include "dataconvert7/ListReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

void checkShape(const dataconvert::ReadOutcome& r, const dataconvert::TableMatrix& m, bool imported = true) {
    if (r.status == 91 && r.message.empty())
        std::abort();
    if (r.status != 0)
        return;
    for (const double v : m.values)
        if (std::isinf(v) || (std::isnan(v) && !imported) ||
            (!imported && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())))
            std::abort();
    if (m.values.size() != static_cast<std::size_t>(m.rows()) * static_cast<std::size_t>(m.cols()) ||
        m.types.size() != static_cast<std::size_t>(m.cols()))
        std::abort();
    // A categorical column holds codes of its own names only.
    for (const auto& [column, names] : m.categories) {
        if (column < 0 || column >= m.cols() || m.types[static_cast<std::size_t>(column)] != 'C')
            std::abort();
        for (std::int32_t r = 0; r < m.rows(); ++r) {
            const double code = m.values[static_cast<std::size_t>(r) * static_cast<std::size_t>(m.cols()) +
                                         static_cast<std::size_t>(column)];
            if (!std::isnan(code) && (code < 1 || code > static_cast<double>(names.size()) ||
                                      code != static_cast<std::int64_t>(code)))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::writeInput("input.txt", data, size);
    for (bool header : {true, false})
        for (bool imported : {true, false}) {
            dataconvert::TableMatrix m;
            checkShape(dataconvert::readCsvMatrix("input.txt", header, m, imported), m, imported);
        }
    {
        dataconvert::TableMatrix m;
        checkShape(dataconvert::readCondensedMatrix("input.txt", m), m);
    }
    for (int variant = 0; variant < 3; ++variant) {
        dataconvert::ListSettings s;
        s.speciesSpreadsheet = variant != 2;
        s.firstLine = variant == 1;
        s.space = variant != 0;
        s.semicolon = variant == 2;
        s.singleQuotes = variant == 1;
        dataconvert::TableMatrix m;
        std::int64_t repeated = 0;
        checkShape(dataconvert::readListMatrix("input.txt", s, m, repeated), m);
    }
    return 0;
}
