/*
 * Keeps up to two pairs of value-label files open, each a file of fixed-length label records and a
 * file of fixed-width pointer fields, and reads, copies and writes them by position. Readers go
 * through OPENBPMFILES, which opens for reading whatever is not open yet. Writers need
 * CREATEBPMFILES first, since it opens the pair for update. The handles stay in g_pairs between
 * calls until one of the closing functions or a new creation releases them.
 */
#include "calc/ValueLabels.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "tavrel/QelFormat.h"

#include <cstring>

namespace calc {
namespace {

struct Pair {
    std::FILE* labels = nullptr;
    std::FILE* pointers = nullptr;
};

Pair g_pairs[2];

// Selectors 1 and 2 map to elements 0 and 1; any other value gives null, which callers test before
// they touch a handle.
Pair* pairOf(std::int32_t selector) {
    return selector == 1 || selector == 2 ? &g_pairs[selector - 1] : nullptr;
}

// Takes the handle by reference and nulls it, so closing twice does nothing and a later open sees
// the slot as free.
void closeFile(std::FILE*& f) {
    if (f) {
        std::fclose(f);
        f = nullptr;
    }
}

// Records count from 1, so record 3 starts at 2 * ValueLabelRecordBytes. A short read returns
// false, which is how the scanning loops find the end of the file; a read error ends them in the
// same way.
bool readLabelRecord(std::FILE* f, long record, std::int32_t& column, std::int32_t& code,
                     std::string& label) {
    char buf[ValueLabelRecordBytes];
    if (std::fseek(f, (record - 1) * ValueLabelRecordBytes, SEEK_SET) != 0)
        return false;
    if (std::fread(buf, 1, sizeof buf, f) != sizeof buf)
        return false;
    column = static_cast<std::int32_t>(tavrel::qel::getU32(buf));
    code = static_cast<std::int32_t>(tavrel::qel::getU32(buf + 4));
    label.assign(buf + 8, ValueLabelTextBytes);
    return true;
}

} // namespace

const char* valueLabelFileName(std::int32_t selector) {
    return selector == 1 ? "VALUELABELS.BPM" : selector == 2 ? "VALUELABEL2.BPM" : nullptr;
}

const char* valueLabelPointerFileName(std::int32_t selector) {
    return selector == 1 ? "VALUELABELSPOINT.BPM" : selector == 2 ? "VALUELABELSPOIN2.BPM" : nullptr;
}

// Handles already open are reused in whatever mode they have. If the pointer file fails to open,
// the label file stays open and the next call tries only the missing one.
std::int32_t OPENBPMFILES(std::int32_t selector, std::int32_t& status) {
    status = 0;
    Pair* p = pairOf(selector);
    if (!p) {
        status = ERRREPORT(312, 0, selector, errName());
        return status;
    }
    if (!p->labels) {
        p->labels = std::fopen(valueLabelFileName(selector), "rb");
        if (!p->labels) {
            status = ERRREPORT(125, 57, 0, errName());
            return status;
        }
    }
    if (!p->pointers) {
        p->pointers = std::fopen(valueLabelPointerFileName(selector), "rb");
        if (!p->pointers) {
            status = ERRREPORT(125, 57, 0, errName());
            return status;
        }
    }
    return status;
}

// Scans from record 1 and takes the first match, without using the pointers. The label stays all
// blanks when nothing matches or the files cannot be opened.
void GETVALUELABEL(std::int32_t column, std::int32_t code, std::string& label, std::int32_t selector) {
    label.assign(ValueLabelTextBytes, ' ');
    std::int32_t status = 0;
    if (OPENBPMFILES(selector, status) != 0)
        return;
    std::FILE* f = pairOf(selector)->labels;
    std::int32_t col = 0, cd = 0;
    std::string text;
    for (long k = 1; readLabelRecord(f, k, col, cd, text); ++k) {
        if (col == column && cd == code) {
            label = text;
            return;
        }
    }
}

std::int32_t COPYVALUELABELS(std::FILE*& sheet, const std::string& types, std::int32_t selector,
                             std::int32_t keepOpen, std::int32_t& status) {
    status = 0;
    if (OPENBPMFILES(selector, status) != 0)
        return status;
    if (!sheet) {
        status = ERRREPORT(-5, 10 + selector, 0, errName());
        return status;
    }
    std::FILE* f = pairOf(selector)->labels;
    std::int32_t col = 0, code = 0;
    std::string text, record;
    bool ok = true;
    for (long k = 1; ok && readLabelRecord(f, k, col, code, text); ++k) {
        // Columns count from 1 in the records but from 0 in types: with types "QCQ" only records
        // of column 2 are copied.
        if (col < 1 || static_cast<std::size_t>(col) > types.size() ||
            types[static_cast<std::size_t>(col) - 1] != 'C')
            continue;
        record.clear();
        tavrel::qel::appendCategory(record, static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(code),
                                    fmt::trimRight(fmt::trimLeft(text)));
        ok = std::fwrite(record.data(), 1, record.size(), sheet) == record.size();
    }
    // The end mark is left out here and the sheet stays open, so the caller can append more
    // records.
    if (ok && keepOpen == 1)
        return status;
    if (ok) {
        record.clear();
        tavrel::qel::appendEof(record);
        ok = std::fwrite(record.data(), 1, record.size(), sheet) == record.size();
    }
    if (!ok) {
        if (keepOpen != 1)
            closeFile(sheet);
        status = ERRREPORT(128, 15, 0, errName());
        return status;
    }
    // Closing flushes buffered output, so a write failure may show only now. The handle is nulled
    // either way, because the stream is gone even when fclose fails.
    const bool closed = std::fclose(sheet) == 0;
    sheet = nullptr;
    if (!closed)
        status = ERRREPORT(-7, 0, 0, errName());
    return status;
}

void CLOSEBPMFILES() {
    for (Pair& p : g_pairs) {
        closeFile(p.labels);
        closeFile(p.pointers);
    }
}

// Replaces the pair with empty files and returns its codes without reporting them, unlike
// OPENBPMFILES.
std::int32_t CREATEBPMFILES(std::int32_t selector, std::int32_t columns) {
    Pair* p = pairOf(selector);
    if (!p)
        return 312;
    closeFile(p->labels);
    closeFile(p->pointers);
    std::remove(valueLabelFileName(selector));
    std::remove(valueLabelPointerFileName(selector));
    p->labels = std::fopen(valueLabelFileName(selector), "w+b");
    p->pointers = std::fopen(valueLabelPointerFileName(selector), "w+b");
    // One failed open closes the other file too, so no half-open pair remains.
    if (!p->labels || !p->pointers) {
        closeFile(p->labels);
        closeFile(p->pointers);
        return 125;
    }
    if (!clearValueLabelPointers(selector, columns))
        return 125;
    return 0;
}

// Overwrites the fields of columns 1 to columns with zero; fewer than one column writes nothing
// and counts as success.
bool clearValueLabelPointers(std::int32_t selector, std::int32_t columns) {
    Pair* p = pairOf(selector);
    if (!p || !p->pointers)
        return false;
    if (columns < 1)
        return true;
    const std::string zero = fmt::I(0, ValueLabelPointerBytes);
    std::string block;
    block.reserve(static_cast<std::size_t>(columns) * zero.size());
    for (std::int32_t c = 1; c <= columns; ++c)
        block += zero;
    return std::fseek(p->pointers, 0, SEEK_SET) == 0 &&
           std::fwrite(block.data(), 1, block.size(), p->pointers) == block.size();
}

bool writeValueLabelPointer(std::int32_t selector, std::int32_t column, std::int32_t record) {
    Pair* p = pairOf(selector);
    if (!p || !p->pointers || column < 1)
        return false;
    const std::string text = fmt::I(record, ValueLabelPointerBytes);
    // The seek selects the column's field, and C also requires one between a read and a write on
    // an update stream.
    return std::fseek(p->pointers, static_cast<long>(column - 1) * ValueLabelPointerBytes, SEEK_SET) == 0 &&
           std::fwrite(text.data(), 1, text.size(), p->pointers) == text.size();
}

bool writeValueLabelRecord(std::int32_t selector, std::int32_t record, std::int32_t column, std::int32_t code,
                           const std::string& label) {
    Pair* p = pairOf(selector);
    if (!p || !p->labels || record < 1)
        return false;
    char buf[ValueLabelRecordBytes];
    tavrel::qel::putU32(buf, static_cast<std::uint32_t>(column));
    // A negative code survives the unsigned cast: -1 is stored as 4294967295 and readLabelRecord
    // turns it back into -1.
    tavrel::qel::putU32(buf + 4, static_cast<std::uint32_t>(code));
    const std::string text = fmt::A(label, ValueLabelTextBytes);
    std::memcpy(buf + 8, text.data(), ValueLabelTextBytes);
    return std::fseek(p->labels, static_cast<long>(record - 1) * ValueLabelRecordBytes, SEEK_SET) == 0 &&
           std::fwrite(buf, 1, sizeof buf, p->labels) == sizeof buf;
}

// Leaves the pointer file open, so valueLabelFilesOpen turns false until the label file is opened
// again.
void closeValueLabelFile(std::int32_t selector) {
    if (Pair* p = pairOf(selector))
        closeFile(p->labels);
}

bool valueLabelFilesOpen(std::int32_t selector) {
    const Pair* p = pairOf(selector);
    return p && p->labels && p->pointers;
}

} // namespace calc
