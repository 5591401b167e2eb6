// Lotus 1-2-3 WK1 worksheets in the full matrix layout (four header rows,
// the name column): a file of little-endian records {opcode, length,
// payload}. The export writes the first record (version 0x0404), one
// number or label record for every cell of the matrix and the last
// record; the import reads number (14), integer (13) and label (15)
// records into a matrix file and skips every other record by its length.
#pragma once

#include "workbook/core/MatrixSheetTransfer.h"

#include <cstdint>
#include <string>

namespace tavrel::app {

class QelWriter;

// Every cell of the (dataRows + 4) x (dataColumns + 1) block as a WK1
// record, count and data cells that read as numbers as numbers, the rest
// as labels (an empty text too). The writer must have begun on the target;
// the caller checks the 16-bit size limits first (Wk1SizeMessage).
TransferOutcome WriteWk1Matrix(const MatrixCellGetter& cell, std::int64_t dataRows, std::int64_t dataColumns,
                               char decimalSeparator, QelWriter& writer, const TransferStep& step);

enum class Wk1ReadOutcome { Done, NotWk1, Damaged, Cancelled, WriteFailed };

// Reads the WK1 file at `path` into a matrix file through `writer` (which
// must have begun). `problem` says what is wrong with a damaged file.
Wk1ReadOutcome ReadWk1Matrix(const std::string& path, QelWriter& writer, const TransferStep& step,
                             std::string& problem);

// The same from bytes in memory (the fuzz target's road in).
Wk1ReadOutcome ReadWk1Bytes(const unsigned char* data, std::size_t size, QelWriter& writer,
                            const TransferStep& step, std::string& problem);

} // namespace tavrel::app
