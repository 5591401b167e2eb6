#include "dataconvert7/TableMatrix.h"

#include "calc/ErrorReport.h"
#include "calc/SheetWriter.h"

#include <cstdio>

namespace dataconvert {

namespace {

void fit12(std::string& name, std::int32_t& cut) {
    if (name.size() > 12) {
        name.resize(12);
        ++cut;
    }
}

} // namespace

std::int32_t writeTableMatrix(const std::string& path, TableMatrix& m, std::int32_t& cutNames) {
    cutNames = 0;
    for (std::string& n : m.rowNames)
        fit12(n, cutNames);
    for (std::string& n : m.colNames)
        fit12(n, cutNames);
    fit12(m.rowEntity, cutNames);
    fit12(m.colEntity, cutNames);
    m.types.resize(static_cast<std::size_t>(m.cols()), 'Q');
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return calc::ERRREPORT(10, 11, 0);
    // Transposed form: the sheet's lines are the writer's columns, taken
    // from values[line * rows + cell], which is row-major order here.
    std::string rowEntity = m.rowEntity, colEntity = m.colEntity;
    return calc::WRITESHEET(f, m.cols(), m.rows(), m.values.data(), m.colNames, m.rowNames, m.types, colEntity,
                            rowEntity, 0, 0, 1);
}

} // namespace dataconvert
