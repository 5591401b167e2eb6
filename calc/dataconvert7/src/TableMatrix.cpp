/*
 * Writes a table matrix, transposed, to a binary sheet file. Row, column and entity names are
 * first shortened in the caller's matrix itself, so they stay cut even if the file cannot be
 * opened. The cells then go out through the sheet writer, followed by category records when there
 * are any. The result is 0 or an error code.
 */
#include "dataconvert7/TableMatrix.h"

#include "calc/ErrorReport.h"
#include "calc/SheetWriter.h"
#include "tavrel/NameCut.h"

#include <cstdio>

namespace dataconvert {

namespace {

void fit12(std::string& name, std::int32_t& cut) {
    if (name.size() > 12) {
        name.resize(12);
        ++cut;
    }
}

void cutList(std::vector<std::string>& names, std::int32_t& cut, std::vector<NameChange>* changes) {
    const std::vector<std::string> before = changes ? names : std::vector<std::string>();
    const std::vector<tavrel::names::NameFate> fates = tavrel::names::CutKeepingApart(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (fates[i] == tavrel::names::NameFate::Kept)
            continue;
        // A name that already fitted but was altered to stay distinct is recorded in changes, yet
        // not counted as cut.
        if (before.size() > i && before[i].size() > tavrel::names::NameLength)
            ++cut;
        if (changes)
            changes->push_back({before[i], names[i], fates[i] == tavrel::names::NameFate::MadeUnique});
    }
}

} // namespace

std::int32_t writeTableMatrix(const std::string& path, TableMatrix& m, std::int32_t& cutNames,
                              std::vector<NameChange>* changes) {
    cutNames = 0;
    std::vector<NameChange> local;
    // cutList counts only when given a list, because its copy of the old names is otherwise empty;
    // local stands in when the caller passes null. A caller's list is appended to, not cleared.
    cutList(m.rowNames, cutNames, changes ? changes : &local);
    cutList(m.colNames, cutNames, changes ? changes : &local);
    // Entity names add to the count but leave no entry in changes.
    fit12(m.rowEntity, cutNames);
    fit12(m.colEntity, cutNames);
    // Existing types are kept and missing ones become Q: with 5 columns and 3 types, the last two
    // are filled.
    m.types.resize(static_cast<std::size_t>(m.cols()), 'Q');
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return calc::ERRREPORT(10, 11, 0);
    // Transposed form: the sheet's lines are the writer's columns, taken
    // from values[line * rows + cell], which is row-major order here.
    std::string rowEntity = m.rowEntity, colEntity = m.colEntity;
    // With a last argument of 1, nothing is left to do here; with 0, the end record and closing
    // follow below.
    if (m.categories.empty())
        return calc::WRITESHEET(f, m.cols(), m.rows(), m.values.data(), m.colNames, m.rowNames, m.types,
                                colEntity, rowEntity, 0, 0, 1);
    // The category records follow the last cell, before the end record.
    if (const std::int32_t st = calc::WRITESHEET(f, m.cols(), m.rows(), m.values.data(), m.colNames,
                                                 m.rowNames, m.types, colEntity, rowEntity, 0, 0, 0);
        st != 0) {
        if (f)
            std::fclose(f);
        return st;
    }
    static const unsigned char eofRecord[4] = {1, 0, 0, 0};
    bool written = calc::WRITECATEGORIES(f, m.categories);
    // The write stands before && so that the end record is attempted even after the categories
    // failed.
    written = std::fwrite(eofRecord, 1, sizeof eofRecord, f) == sizeof eofRecord && written;
    // fclose comes first so that the file is closed whatever written holds, and a failure on
    // closing is reported too.
    if (std::fclose(f) != 0 || !written)
        return calc::ERRREPORT(-9, 0, 0);
    return 0;
}

} // namespace dataconvert
