/*
 * Builds matrix-file records in one memory buffer and hands them to a byte sink in large pieces.
 * Record methods ask room() for space, encode at pending_, then let FlushWriteBuffer decide
 * whether the buffer goes out. A type cell in row 2 sets its column's categorical flag; from row 4
 * on, cells of a flagged column are stored as codes, and WriteCategoryLists later writes the names
 * behind them. Type cells must therefore come before the data, and finish() before end().
 */
#include "matrix/core/QelWriter.h"

#include "tavrel/Cp1252.h"

#include <cstring>
#include <new>

namespace tavrel::app {

namespace qel = tavrel::qel;

QelWriter::QelWriter() = default;
// Destruction writes nothing: bytes still pending are lost unless finish() ran before.
QelWriter::~QelWriter() = default;

// Built on the first call and shared from then on, so flags and category lists of one file are
// still there when the next one starts, until FreeCategoryLists drops them.
QelWriter& programQelWriter() {
    static QelWriter writer;
    return writer;
}

// A buffer left from an earlier begin() is reused, and whatever was pending in it is dropped.
// Category flags and lists are not reset here.
bool QelWriter::begin(QelByteSink& sink) {
    if (!buffer_) {
        // The nothrow form turns a failed allocation into a false return instead of an exception.
        buffer_.reset(new (std::nothrow) char[qel::WriteBufferBytes]);
        if (!buffer_)
            return false;
    }
    sink_ = &sink;
    pending_ = 0;
    categoryCuts_.clear();
    return true;
}

// Pending bytes are discarded, not written. With the sink gone, room() refuses every further
// record until the next begin().
void QelWriter::end() {
    sink_ = nullptr;
    pending_ = 0;
    buffer_.reset();
}

bool QelWriter::finish() {
    if (!sink_)
        return false;
    // The count is reset before the write, so a failed write is not repeated and its bytes are
    // gone. No error state is kept: the caller has to act on the false it gets.
    const std::size_t n = pending_;
    pending_ = 0;
    return n == 0 || sink_->write(buffer_.get(), n);
}

bool QelWriter::FlushWriteBuffer() {
    if (pending_ < qel::FlushThresholdBytes)
        return true;
    return finish();
}

// Every record appended while fewer than FlushThresholdBytes are pending fits
// (the threshold leaves room for the largest record); a writer used without
// begin() has no buffer and refuses.
bool QelWriter::room(std::size_t bytes) {
    return sink_ != nullptr && pending_ + bytes <= qel::WriteBufferBytes;
}

bool QelWriter::WriteBof() {
    if (!room(qel::BofRecordBytes))
        return false;
    pending_ += qel::putBof(buffer_.get() + pending_);
    return FlushWriteBuffer();
}

// The EOF record usually stays in the buffer, since only the threshold triggers a flush here;
// finish() has to follow.
bool QelWriter::WriteEof() {
    if (!room(qel::EofRecordBytes))
        return false;
    pending_ += qel::putEof(buffer_.get() + pending_);
    return FlushWriteBuffer();
}

bool QelWriter::isCategoricalColumn(std::int64_t column) const {
    return column > 0 && static_cast<std::size_t>(column) < categoricalFlags_.size() &&
           categoricalFlags_[static_cast<std::size_t>(column)] != 0;
}

// A column that was never given a name yields nullptr, even when a higher column made the vector
// grow past it. The pointer looks into categoryLists_, so do not keep it across further cell
// writes or FreeCategoryLists.
const std::vector<std::string>* QelWriter::categoryList(std::int64_t column) const {
    if (column <= 0 || static_cast<std::size_t>(column) >= categoryLists_.size())
        return nullptr;
    const auto& list = categoryLists_[static_cast<std::size_t>(column)].names();
    return list.empty() ? nullptr : &list;
}

std::uint32_t QelWriter::categoryCode(std::uint32_t column, std::string_view name) {
    if (categoryLists_.size() <= column)
        categoryLists_.resize(static_cast<std::size_t>(column) + 1);
    qel::CategoryList& list = categoryLists_[column];
    // A longer list of cuts after code() means that this call shortened a name; the cut is then
    // copied with its column, so it can still be reported after FreeCategoryLists.
    const std::size_t cutsBefore = list.cuts().size();
    const std::uint32_t code = list.code(name);
    if (list.cuts().size() > cutsBefore) {
        const qel::CategoryList::Cut& cut = list.cuts().back();
        categoryCuts_.push_back({column, cut.original, cut.became, cut.madeUnique});
    }
    return code;
}

bool QelWriter::WriteNumberCell(std::int32_t row, std::int32_t column, double value) {
    // Space is checked before a code is assigned, so a refused cell adds no category.
    if (!room(qel::NumberRecordBytes))
        return false;
    double stored = value;
    // Rows 0 to 3 are header and keep their number even in a categorical column. Below them the
    // number is turned into a name and its code is stored instead: if 7.5 is the first name in its
    // column, the record holds 1.
    if (row > 3 && isCategoricalColumn(column)) {
        numberName_ = qel::categoryNameOfNumber(value, decimalSeparator_);
        stored = categoryCode(static_cast<std::uint32_t>(column), numberName_);
    }
    pending_ += qel::putNumber(buffer_.get() + pending_, static_cast<std::uint32_t>(column),
                               static_cast<std::uint32_t>(row), stored);
    return FlushWriteBuffer();
}

bool QelWriter::WriteTextCell(std::int32_t row, std::int32_t column, std::string_view text) {
    if (!room(qel::TextRecordOverhead + qel::MaxLabelBytes))
        return false;
    // Flags grow only for a categorical type. If column 3 is the first such column, the vector
    // gets 4 entries; a plain type in column 5 then leaves it alone, because columns past its end
    // count as not categorical. A plain type within the vector clears an earlier flag.
    if (row == 2 && column > 0 && static_cast<std::uint32_t>(column) <= qel::MaxCategoryColumns) {
        const bool categorical = qel::writerIsCategoricalType(text);
        if (categorical && categoricalFlags_.size() <= static_cast<std::size_t>(column))
            categoricalFlags_.resize(static_cast<std::size_t>(column) + 1, 0);
        if (static_cast<std::size_t>(column) < categoricalFlags_.size())
            categoricalFlags_[static_cast<std::size_t>(column)] = categorical ? 1 : 0;
    }
    // The type cell itself is in row 2, so it goes out as a label. Texts "red", "blue", "red" from
    // row 4 on become the numbers 1, 2, 1.
    if (row > 3 && isCategoricalColumn(column)) {
        const std::uint32_t code = categoryCode(static_cast<std::uint32_t>(column), text);
        pending_ += qel::putNumber(buffer_.get() + pending_, static_cast<std::uint32_t>(column),
                                   static_cast<std::uint32_t>(row), code);
    } else {
        pending_ += qel::putLabel(buffer_.get() + pending_, static_cast<std::uint32_t>(column),
                                  static_cast<std::uint32_t>(row), cp1252::cut(text, qel::MaxLabelBytes));
    }
    return FlushWriteBuffer();
}

bool QelWriter::WriteCategoryRecord(std::uint32_t column, std::uint32_t code, std::string_view name) {
    if (!room(qel::TextRecordOverhead + qel::MaxCategoryNameBytes))
        return false;
    pending_ += qel::putCategory(buffer_.get() + pending_, column, code,
                                 cp1252::cut(name, qel::MaxCategoryNameBytes));
    return FlushWriteBuffer();
}

// Call this after the last data cell, since any cell may still add a name. The code is the
// position plus one, matching what the cells stored, and slot 0 is skipped because columns count
// from 1.
bool QelWriter::WriteCategoryLists() {
    for (std::size_t column = 1; column < categoryLists_.size(); ++column) {
        const auto& list = categoryLists_[column].names();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!WriteCategoryRecord(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(i + 1),
                                     list[i]))
                return false;
        }
    }
    return true;
}

// Swapping with empty temporaries releases the memory, which clear() would keep. The recorded cuts
// stay.
void QelWriter::FreeCategoryLists() {
    std::vector<qel::CategoryList>().swap(categoryLists_);
    std::vector<unsigned char>().swap(categoricalFlags_);
}

bool QelWriter::WriteWk1Number(std::int16_t row, std::int16_t column, double value) {
    if (!room(qel::Wk1NumberRecordBytes))
        return false;
    pending_ += qel::putWk1Number(buffer_.get() + pending_, static_cast<std::uint16_t>(column),
                                  static_cast<std::uint16_t>(row), value);
    return FlushWriteBuffer();
}

bool QelWriter::WriteWk1Label(std::int16_t row, std::int16_t column, std::string_view text) {
    // Asks for the largest encoded record instead of measuring this text first.
    if (!room(qel::MaxEncodedRecordBytes))
        return false;
    pending_ += qel::putWk1Label(buffer_.get() + pending_, static_cast<std::uint16_t>(column),
                                 static_cast<std::uint16_t>(row), text);
    return FlushWriteBuffer();
}

bool QelWriter::WriteRawRecord(std::uint16_t opcode, std::string_view payload) {
    const std::size_t n = payload.size();
    // With 32,000 bytes pending, a 2,000-byte payload would pass the 32,764-byte buffer, so the
    // pending bytes go out first and the record starts at the front.
    if (n > static_cast<std::size_t>(qel::MaxPayloadBytes))
        return false;
    // A raw record may be larger than the gap above the threshold: write out
    // what is pending first so it always fits.
    if (pending_ + qel::HeadBytes + n > qel::WriteBufferBytes && !finish())
        return false;
    if (!room(qel::HeadBytes + n))
        return false;
    qel::putU16(buffer_.get() + pending_, opcode);
    qel::putU16(buffer_.get() + pending_ + 2, static_cast<std::uint16_t>(n));
    if (n != 0)
        std::memcpy(buffer_.get() + pending_ + qel::HeadBytes, payload.data(), n);
    pending_ += qel::HeadBytes + n;
    return FlushWriteBuffer();
}

} // namespace tavrel::app
