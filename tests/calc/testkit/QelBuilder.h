// Crafted matrix files for reader tests, record by record.
#pragma once

#include "tavrel/QelFormat.h"

#include <string>

namespace testsupport {

// Each call appends to bytes at once and returns the builder, so call order is record order. The
// builder itself adds no start or end record and does not compare the header's counts with the
// cells that follow.
class QelBuilder {
  public:
    QelBuilder& bof() {
        return apply([](std::string& b) { tavrel::qel::appendBof(b); });
    }
    QelBuilder& eof() {
        return apply([](std::string& b) { tavrel::qel::appendEof(b); });
    }
    // The column comes before the row, both from 0: number(1, 4, 1.5) is column 1 of row 4.
    QelBuilder& number(std::uint32_t col, std::uint32_t row, double v) {
        tavrel::qel::appendNumber(bytes, col, row, v);
        return *this;
    }
    QelBuilder& label(std::uint32_t col, std::uint32_t row, const std::string& text) {
        tavrel::qel::appendLabel(bytes, col, row, text);
        return *this;
    }
    QelBuilder& category(std::uint32_t col, std::uint32_t code, const std::string& name) {
        tavrel::qel::appendCategory(bytes, col, code, name);
        return *this;
    }
    QelBuilder& record(std::uint16_t opcode, const std::string& payload) {
        tavrel::qel::appendRecord(bytes, opcode, payload);
        return *this;
    }
    // Header of an R x C matrix with the given entity names.
    QelBuilder& header(double rows, double cols, const std::string& rowEntity = "plots",
                       const std::string& colEntity = "species") {
        // Column 0 of rows 0 and 1 takes the counts, column 1 the entity names.
        return bof().number(0, 0, rows).label(1, 0, rowEntity).number(0, 1, cols).label(1, 1, colEntity);
    }

    std::string bytes;

  private:
    template <typename F> QelBuilder& apply(F f) {
        f(bytes);
        return *this;
    }
};

// 3 plots by 2 columns: ACRU (Q) and SOIL (C, categories Sandy and Loamy).
//   P1  1.5   1
//   P2  0.25  2
//   P3  7     1
inline QelBuilder standardBody(QelBuilder b) {
    // Row 2 holds the types and row 3 the names, starting at column 1 because column 0 is for row
    // names; data begin at row 4.
    b.label(1, 2, "Q").label(2, 2, "C").label(1, 3, "ACRU").label(2, 3, "SOIL");
    b.label(0, 4, "P1").number(1, 4, 1.5).number(2, 4, 1);
    b.label(0, 5, "P2").number(1, 5, 0.25).number(2, 5, 2);
    b.label(0, 6, "P3").number(1, 6, 7).number(2, 6, 1);
    return b;
}

inline std::string standardMatrix() {
    QelBuilder b = standardBody(QelBuilder().header(3, 2));
    // Category columns count like cell columns, so 2 is SOIL, and codes 1 and 2 name the values
    // stored there.
    b.category(2, 1, "Sandy").category(2, 2, "Loamy").eof();
    return b.bytes;
}

} // namespace testsupport
