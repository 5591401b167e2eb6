// Inputs of constrained-ordination runs for the tests: matrix files written
// by the shared spreadsheet writer, options files from the test kit's
// builder, and a synthetic community along two gradients.
#pragma once

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"

#include "calc/EntryFrame.h"
#include "calc/SheetWriter.h"
#include "constrord7/ConstrOrdRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace cotest {

struct Matrix {
    std::vector<std::string> rowNames;
    std::vector<std::string> colNames;
    std::vector<std::vector<double>> rows;
    std::string types; // "Q" for all when empty
    std::string rowEntity = "Plot";
    std::string colEntity = "Species";

    std::size_t n() const { return rows.size(); }
    std::size_t m() const { return colNames.size(); }
    // The value the engine sees (single precision).
    double at(std::size_t i, std::size_t j) const { return static_cast<float>(rows[i][j]); }
};

inline void writeMatrix(const std::string& file, const Matrix& mx) {
    // The writer steps the gauge: bind the gauge this test loaded, not the
    // one a previous test bound and unloaded.
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::cancelFlag() = 0;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::vector<float> v(mx.n() * mx.m());
    for (std::size_t i = 0; i < mx.n(); ++i)
        for (std::size_t j = 0; j < mx.m(); ++j)
            v[i + j * mx.n()] = static_cast<float>(mx.rows[i][j]);
    std::vector<std::string> rn = mx.rowNames, cn = mx.colNames;
    std::string types = mx.types.empty() ? std::string(mx.m(), 'Q') : mx.types;
    std::string re = mx.rowEntity, ce = mx.colEntity;
    const std::int32_t st =
        calc::WRITESHEET(f, static_cast<std::int32_t>(mx.n()), static_cast<std::int32_t>(mx.m()), v.data(),
                         rn, cn, types, re, ce, 0, 1, 1);
    ASSERT_EQ(st, 0);
    if (f)
        std::fclose(f);
}

// Community counts of 20 plots along two gradients: each of 8 species has a
// Gaussian response around its own optimum, plus a small constant so that no
// row or column is empty.
inline Matrix gradientCommunity() {
    Matrix mx;
    const int n = 20, m = 8;
    for (int j = 0; j < m; ++j)
        mx.colNames.push_back("sp" + std::to_string(j + 1));
    for (int i = 0; i < n; ++i) {
        mx.rowNames.push_back("P" + std::to_string(i + 1));
        const double g1 = i / double(n - 1), g2 = ((i * 7) % n) / double(n - 1);
        std::vector<double> row;
        for (int j = 0; j < m; ++j) {
            const double o1 = j / double(m - 1), o2 = ((j * 3) % m) / double(m - 1);
            const double d2 = (g1 - o1) * (g1 - o1) + (g2 - o2) * (g2 - o2);
            row.push_back(std::round(20.0 * std::exp(-d2 / (2 * 0.09))) + (i + j) % 3);
        }
        mx.rows.push_back(row);
    }
    return mx;
}

// Three predictors of the same plots: the two gradients and a nuisance.
inline Matrix gradientPredictors() {
    Matrix mx;
    mx.colEntity = "Envt";
    mx.colNames = {"elev", "moist", "rock"};
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        mx.rowNames.push_back("P" + std::to_string(i + 1));
        const double g1 = i / double(n - 1), g2 = ((i * 7) % n) / double(n - 1);
        mx.rows.push_back({100.0 + 50.0 * g1, g2, (i % 5) / 4.0});
    }
    return mx;
}

// Options in file terms (value lines as the options file holds them).
inline std::string options(const std::map<Item, std::vector<std::string>>& items) {
    testsupport::OptionsFileBuilder b;
    b.set(Item::Description, {"constrained test"});
    for (const auto& [item, lines] : items)
        b.set(item, lines);
    return b.build();
}

class ConstrOrdRunFixture : public testsupport::CalcRunFixture {
  protected:
    void run(const Matrix& y, const Matrix& z, const std::map<Item, std::vector<std::string>>& items,
             int threads = 0) {
        write("TAVREL7.OPT", options(items));
        writeMatrix("WORK.QEL", y);
        writeMatrix("WORK2.QEL", z);
        runEntry([threads] { constrord::runConstrOrd(threads); });
    }
    std::vector<std::string> resultLines() const { return testsupport::textLines(read("RESULT.TXT")); }

    // Scores of a graph file: one row of values per item.
    std::vector<std::vector<double>> graphScores(const std::string& file,
                                                 std::size_t* counted = nullptr) const {
        const std::vector<std::string> lines = testsupport::textLines(read(file));
        std::vector<std::vector<double>> out;
        if (counted && lines.size() > 1)
            *counted = static_cast<std::size_t>(std::stoul(lines[1].substr(0, 8)));
        for (std::size_t l = 2; l < lines.size(); ++l) {
            std::vector<double> v;
            for (std::size_t c = 12; c + 12 <= lines[l].size(); c += 12)
                v.push_back(std::stod(lines[l].substr(c, 12)));
            out.push_back(v);
        }
        return out;
    }

    // The first number on the line that ends with the given text.
    double valueBefore(const std::string& text) const {
        for (const std::string& line : resultLines())
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
                return std::stod(line.substr(0, line.size() - text.size()));
        ADD_FAILURE() << "no line ending with " << text;
        return 0.0;
    }
    bool hasLine(const std::string& text) const {
        for (const std::string& line : resultLines())
            if (line == text)
                return true;
        return false;
    }
    // The three numbers after a 32-character label.
    std::vector<double> axisRow(const std::string& label) const {
        for (const std::string& line : resultLines())
            if (line.rfind(label, 0) == 0) {
                std::istringstream in(line.substr(32));
                std::vector<double> v(3);
                in >> v[0] >> v[1] >> v[2];
                return v;
            }
        ADD_FAILURE() << "no line " << label;
        return {0, 0, 0};
    }
};

} // namespace cotest
