// Input files of an engine run written the way the program writes them: the
// analysis options file through the program's own options writer (so every
// item not named keeps the program's initial value), and the work matrix
// through the shared spreadsheet writer.
#pragma once

#include "calc/EntryFrame.h"
#include "calc/SheetWriter.h"
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"
#include "tavrel/OptionItems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace testsupport {

// The options file with the given items set, values in file terms (as on
// the value line: a choice 1..k, a whole number, a text).
inline std::string optionsFileWith(const std::map<Item, std::string>& items) {
    tavrel::app::OptionValues values = tavrel::app::OptionValues::initial();
    for (const auto& [number, text] : items) {
        const tavrel::options::OptionItem& item = tavrel::options::optionItem(number);
        const tavrel::app::OptionSlot slot = values.itemSlots(number).current;
        if (slot.u16)
            *slot.u16 = static_cast<std::uint16_t>(std::stoll(text) - tavrel::options::writeOffset(item));
        else if (slot.i32)
            *slot.i32 = static_cast<std::int32_t>(std::stoll(text) - tavrel::options::writeOffset(item));
        else if (slot.text)
            *slot.text = text;
        else
            ADD_FAILURE() << "item " << tavrel::options::itemNumber(number) << " has no value slot";
    }
    return tavrel::app::formatOptionsFile(values, '.');
}

// A small matrix for WORK.QEL: values row by row as written in a test,
// stored column by column for the writer.
struct TestMatrix {
    std::vector<std::string> rowNames;
    std::vector<std::string> colNames;
    std::vector<std::vector<float>> rows;
    std::string types; // one letter per column; "Q" for all when empty
    std::string rowEntity = "Plot";
    std::string colEntity = "Species";

    std::vector<float> columnMajor() const {
        const std::size_t n = rows.size(), m = colNames.size();
        std::vector<float> v(n * m);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < m; ++j)
                v[i + j * n] = rows[i][j];
        return v;
    }
};

inline void writeMatrixFile(const std::string& fileName, const TestMatrix& matrix) {
    // The writer steps the gauge: bind the one this test loaded, not entries a
    // previous test's (since unloaded) gauge left behind, and clear a cancel a
    // previous run may have left.
    calc::BINDGAUGE();
    calc::cancelFlag() = 0;
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::vector<float> values = matrix.columnMajor();
    std::vector<std::string> rn = matrix.rowNames, cn = matrix.colNames;
    std::string types = matrix.types.empty() ? std::string(cn.size(), 'Q') : matrix.types;
    std::string re = matrix.rowEntity, ce = matrix.colEntity;
    const std::int32_t status =
        calc::WRITESHEET(f, static_cast<std::int32_t>(matrix.rows.size()),
                         static_cast<std::int32_t>(cn.size()), values.data(), rn, cn, types, re, ce, 0, 1, 1);
    ASSERT_EQ(status, 0);
    if (f)
        std::fclose(f);
}

// A table of a test data folder in CSV: the column names after a first
// empty field in the first line, then one row a line, its name first.
inline TestMatrix readCsvTable(const std::string& path) {
    TestMatrix t;
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    for (std::size_t a = text.find(','); a != std::string::npos;) {
        const std::size_t b = text.find(',', a + 1);
        t.colNames.push_back(text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
        a = b;
    }
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty())
            continue;
        std::size_t a = text.find(',');
        t.rowNames.push_back(text.substr(0, a));
        t.rows.emplace_back();
        for (; a != std::string::npos; a = text.find(',', a + 1))
            t.rows.back().push_back(std::stof(text.substr(a + 1)));
    }
    return t;
}

} // namespace testsupport
