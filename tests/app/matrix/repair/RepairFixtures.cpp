/*
 * Builds small matrix files as byte strings for the repair suites and turns scan results into slot
 * and reader state. Two of the matrices share one body with a single switchable cell, and the
 * third is written out separately. The slot filler and the reader opener both take a scan result,
 * which has to describe the file in question, because the row offsets come from it.
 */
#include "RepairFixtures.h"

#include "matrix/core/SlotShapeFromScan.h"
#include "session/core/Session.h"
#include "tavrel/QelFormat.h"

#include <limits>

namespace qel = tavrel::qel;
using namespace tavrel::app;

namespace repairtest {

namespace {

// Cells are addressed column first, then row, both from 0. The four header rows take 0 to 3, so
// data starts at row 4.
void header(std::string& b, int rows) {
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, rows);
    qel::appendLabel(b, 1, 0, "plots");
    qel::appendNumber(b, 0, 1, 3);
    qel::appendLabel(b, 1, 1, "species");
    qel::appendLabel(b, 1, 2, "Q");
    qel::appendLabel(b, 2, 2, "Q");
    qel::appendLabel(b, 3, 2, "C");
    qel::appendLabel(b, 1, 3, "sp1");
    qel::appendLabel(b, 2, 3, "sp2");
    qel::appendLabel(b, 3, 3, "habitat");
}

std::string withFirstRow(bool infinity) {
    std::string b;
    header(b, 4);
    qel::appendLabel(b, 0, 4, "p1");
    qel::appendNumber(b, 1, 4, 1.2345678901);
    qel::appendNumber(b, 2, 4, infinity ? std::numeric_limits<double>::infinity() : 2.0);
    qel::appendNumber(b, 3, 4, 1);
    qel::appendLabel(b, 0, 5, "p2");
    qel::appendLabel(b, 1, 5, "x");
    qel::appendNumber(b, 2, 5, 3);
    qel::appendNumber(b, 3, 5, 2);
    qel::appendLabel(b, 0, 6, "p3");
    qel::appendNumber(b, 1, 6, 4);
    // Column 2 of row 6 is left unwritten on purpose: that gap is the missing value in C7.
    qel::appendNumber(b, 3, 6, 1);
    qel::appendLabel(b, 0, 7, "p4");
    qel::appendNumber(b, 1, 7, 5);
    qel::appendNumber(b, 2, 7, 6);
    qel::appendNumber(b, 3, 7, 3);
    // Column 3 stores category numbers, here 1, 2, 1, 3, which read as wet, dry, wet, NaN.
    qel::appendCategory(b, 3, 1, "wet");
    qel::appendCategory(b, 3, 2, "dry");
    qel::appendCategory(b, 3, 3, "NaN");
    qel::appendEof(b);
    return b;
}

} // namespace

std::string mixedErrorsMatrix() {
    return withFirstRow(true);
}

std::string removableErrorsMatrix() {
    return withFirstRow(false);
}

std::string badTypeMatrix() {
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, 2);
    qel::appendLabel(b, 1, 0, "plots");
    qel::appendNumber(b, 0, 1, 2);
    qel::appendLabel(b, 1, 1, "species");
    qel::appendLabel(b, 1, 2, "Q");
    qel::appendLabel(b, 2, 2, "X");
    qel::appendLabel(b, 1, 3, "sp1");
    qel::appendLabel(b, 2, 3, "sp2");
    qel::appendLabel(b, 0, 4, "p1");
    qel::appendNumber(b, 1, 4, 1);
    qel::appendNumber(b, 2, 4, 2);
    qel::appendLabel(b, 0, 5, "p2");
    qel::appendNumber(b, 1, 5, 3);
    qel::appendNumber(b, 2, 5, 4);
    qel::appendEof(b);
    return b;
}

void fillSlot(TChildParams& slot, const QelScanResult& scan) {
    SetSlotShapeFromScan(slot, scan);
    // The errors are filed in the current session's table under slot.slotNumber, so that number
    // must be right.
    tavrel::app::Session::current().slotTable().setErrors(slot.slotNumber, scan.errors, scan.unlistedErrors);
}

bool openReader(MatrixCellReader& reader, const std::filesystem::path& file, const QelScanResult& scan) {
    if (!reader.open(file.string()))
        return false;
    reader.buildIndex(scan.rowOffsets, scan.dataEnd);
    return true;
}

} // namespace repairtest
