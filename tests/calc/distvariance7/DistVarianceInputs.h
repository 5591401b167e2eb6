// Input files of a run written the way the program writes them: the
// analysis options file through the program's own options writer (items not
// named keep the program's initial values), the matrices through the shared
// spreadsheet writer, with category records for categorical columns.
#pragma once

#include "calc/EntryFrame.h"
#include "calc/SheetWriter.h"
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"
#include "tavrel/OptionItems.h"
#include "tavrel/QelFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "EngineInputFiles.h"

using tavrel::options::Item;

namespace dvtest {

// The options file with the given items, values as on the value line.
inline std::string optionsFile(const std::map<Item, std::string>& items) {
    return testsupport::optionsFileWith(items);
}

struct Sheet {
    std::vector<std::string> rowNames;
    std::vector<std::string> colNames;
    std::vector<std::vector<float>> rows; // row by row
    std::string types;                    // "Q" for all when empty
    std::string rowEntity = "Plot";
    std::string colEntity = "Species";
    // (column 1-based, code, label) of categorical columns.
    std::vector<std::tuple<int, int, std::string>> categories;
};

inline void writeSheet(const std::string& fileName, const Sheet& s) {
    calc::cancelFlag() = 0;
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::size_t n = s.rows.size(), m = s.colNames.size();
    std::vector<float> v(n * m);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j)
            v[i + j * n] = s.rows[i][j];
    std::vector<std::string> rn = s.rowNames, cn = s.colNames;
    if (rn.empty())
        for (std::size_t i = 0; i < n; ++i)
            rn.push_back("R" + std::to_string(i + 1));
    const std::string types = s.types.empty() ? std::string(m, 'Q') : s.types;
    std::string re = s.rowEntity, ce = s.colEntity;
    ASSERT_EQ(calc::WRITESHEET(f, static_cast<std::int32_t>(n), static_cast<std::int32_t>(m), v.data(), rn,
                               cn, types, re, ce, 0, 1, 0),
              0);
    std::string tail;
    for (const auto& [column, code, label] : s.categories)
        tavrel::qel::appendCategory(tail, static_cast<std::uint32_t>(column),
                                    static_cast<std::uint32_t>(code), label);
    tavrel::qel::appendEof(tail);
    std::fwrite(tail.data(), 1, tail.size(), f);
    std::fclose(f);
}

// A sheet of grouping variables (one column per factor).
inline Sheet factors(const std::vector<std::string>& names, const std::vector<std::vector<int>>& columns) {
    Sheet s;
    s.colNames = names;
    s.colEntity = "Factor";
    for (std::size_t i = 0; i < columns[0].size(); ++i) {
        std::vector<float> row;
        for (const auto& c : columns)
            row.push_back(static_cast<float>(c[i]));
        s.rows.push_back(row);
    }
    return s;
}

// A sheet of one or more variables given column by column.
inline Sheet variables(const std::vector<std::vector<double>>& columns) {
    Sheet s;
    for (std::size_t j = 0; j < columns.size(); ++j)
        s.colNames.push_back("Sp" + std::to_string(j + 1));
    for (std::size_t i = 0; i < columns[0].size(); ++i) {
        std::vector<float> row;
        for (const auto& c : columns)
            row.push_back(static_cast<float>(c[i]));
        s.rows.push_back(row);
    }
    return s;
}

} // namespace dvtest
