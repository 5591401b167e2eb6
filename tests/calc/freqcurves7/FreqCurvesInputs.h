// Inputs and readers of the frequency distributions tests: a one-or-more
// column work matrix, the options file of a run, and Distrib.gr decoded.
#pragma once

#include "OptionsFileBuilder.h"
#include "calc/EntryFrame.h"
#include "calc/SheetWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace freq_test {

// A column as the tests state it. Values are given as doubles and narrowed to float when the
// matrix is written, and type 'C' marks a categorical variable.
struct Column {
    std::string name;
    std::vector<double> values;
    char type = 'Q';
};

inline void writeMatrix(const std::string& file, const std::vector<Column>& columns) {
    // The flag is shared state, so it is cleared first; a cancel left set by an earlier run must
    // not reach this write.
    calc::cancelFlag() = 0;
    const std::int32_t m = static_cast<std::int32_t>(columns.size());
    // The first column sets the row count. There must be at least one column, and each of the
    // others must hold at least as many values as the first.
    const std::int32_t n = static_cast<std::int32_t>(columns.front().values.size());
    std::vector<float> values(static_cast<std::size_t>(n) * static_cast<std::size_t>(m));
    std::string types;
    std::vector<std::string> rowNames, colNames;
    // Values are laid out column by column: with 3 rows, row 1 of column 2 lands at index 1 + 2 *
    // 3 = 7.
    for (std::int32_t j = 0; j < m; ++j) {
        for (std::int32_t i = 0; i < n; ++i)
            values[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)] =
                static_cast<float>(columns[static_cast<std::size_t>(j)].values[static_cast<std::size_t>(i)]);
        types += columns[static_cast<std::size_t>(j)].type;
        colNames.push_back(columns[static_cast<std::size_t>(j)].name);
    }
    for (std::int32_t i = 0; i < n; ++i)
        rowNames.push_back(std::string("S").append(std::to_string(i + 1)));
    std::string re = "Plot", ce = "Variable";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(calc::WRITESHEET(f, n, m, values.data(), rowNames, colNames, types, re, ce, 0, 1, 1), 0);
    if (f)
        std::fclose(f);
}

// Options of a run: the variable, the type (1 continuous, 2 discrete) and
// any further items.
inline std::string options(const std::string& variable, int type, std::map<Item, std::string> more = {}) {
    testsupport::OptionsFileBuilder b;
    b.set(Item::Description, {"Distribution test"});
    b.set(Item::MatrixOption, {"1"});
    b.set(Item::DistributionVariable, {variable});
    b.set(Item::DistributionType, {std::to_string(type)});
    b.set(Item::LognormalMethod, {"1"});
    b.set(Item::LognormalConstant, {"1."});
    b.set(Item::CurveSteps, {"100"});
    b.set(Item::FixedPercent, {"15."});
    // Extra items go in after the defaults, so CurveSteps "10" in the map takes the place of the
    // "100" set above.
    for (const auto& [item, value] : more)
        b.set(item, {value});
    return b.build();
}

// Distrib.gr decoded.
struct DistribFile {
    std::string bytes;
    std::int32_t rows = 0, columns = 0;
    std::string axisTitle;
    std::vector<std::string> names;       // C names, trailing blanks kept
    std::vector<std::vector<float>> data; // R rows of C values, x first
    std::vector<std::string> rowLabels;

    // Assembles a little-endian integer from its highest byte down. The unsigned char cast keeps
    // bytes above 0x7F from being sign-extended into the higher bits. The caller must ensure that
    // four bytes are present at the offset.
    static std::int32_t int32At(const std::string& b, std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
        return static_cast<std::int32_t>(v);
    }
    static float floatAt(const std::string& b, std::size_t at) {
        // The four bytes are the float's bit pattern, so they are copied with memcpy; a numeric
        // conversion would change the value.
        const std::uint32_t bits = static_cast<std::uint32_t>(int32At(b, at));
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    explicit DistribFile(std::string content) : bytes(std::move(content)) {
        // Content too short for the fixed 195-byte header leaves rows, columns and the lists
        // empty, so a test fails on its size checks and not on a bad read.
        if (bytes.size() < 195)
            return;
        rows = int32At(bytes, 119);
        columns = int32At(bytes, 123);
        axisTitle = bytes.substr(131, 12);
        const std::size_t c = static_cast<std::size_t>(columns);
        for (std::size_t k = 0; k < c; ++k)
            names.push_back(bytes.substr(195 + 13 * k, 12));
        // Names take 13 bytes each (12 characters and a closing byte) and are followed by one type
        // byte per column, hence 14 * c. A row is a 12-character label, one byte and c floats: 41
        // bytes for 7 columns.
        const std::size_t first = 195 + 14 * c, width = 13 + 4 * c;
        for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r) {
            const std::size_t at = first + r * width;
            // A truncated file ends the loop early, so data can hold fewer rows than the header
            // states. Tests that index data should check its size first.
            if (at + width > bytes.size())
                break;
            rowLabels.push_back(bytes.substr(at, 12));
            std::vector<float> v;
            for (std::size_t k = 0; k < c; ++k)
                v.push_back(floatAt(bytes, at + 13 + 4 * k));
            data.push_back(v);
        }
    }
};

} // namespace freq_test
