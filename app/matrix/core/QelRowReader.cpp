/*
 * Reads one grid row by seeking to its indexed offset and walking the records until a later row or
 * the end of the data. Each read seeks afresh, so rows may be asked for in any order, but the scan
 * must belong to the open file.
 */
#include "matrix/core/QelRowReader.h"

#include "tavrel/QelFormat.h"

namespace tavrel::app {

namespace qel = tavrel::qel;

QelRowReader::~QelRowReader() {
    close();
}

bool QelRowReader::open(const std::filesystem::path& file) {
    close();
    file_ = std::fopen(file.c_str(), "rb");
    return file_ != nullptr;
}

void QelRowReader::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool QelRowReader::readRow(const QelScanResult& scan, std::int64_t row, std::vector<QelRowCell>& cells) {
    cells.clear();
    // Tested before the file handle, so a row outside the index succeeds with no cells even when
    // no file is open.
    if (row < 0 || static_cast<std::uint64_t>(row) >= scan.rowOffsets.size())
        return true;
    if (!file_)
        return false;
    std::uint64_t offset = scan.rowOffsets[static_cast<std::size_t>(row)];
    if (offset >= scan.dataEnd)
        return true;
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    buffer_.resize(qel::MaxPayloadBytes);
    char head[qel::HeadBytes];
    while (offset < scan.dataEnd) {
        if (std::fread(head, 1, qel::HeadBytes, file_) != qel::HeadBytes)
            return false;
        const std::uint16_t opcode = qel::getU16(head);
        // Read as signed, so a length with the top bit set turns negative and is refused before it
        // can size a read.
        const auto length = static_cast<std::int16_t>(qel::getU16(head + 2));
        if (length < 0 || length > qel::MaxPayloadBytes)
            return false;
        const auto n = static_cast<std::size_t>(length);
        if (n != 0 && std::fread(buffer_.data(), 1, n, file_) != n)
            return false;
        // Advanced before the opcode test, so skipped records count too and the offset keeps
        // matching the file position.
        offset += qel::HeadBytes + n;
        if (opcode != qel::OpNumber && opcode != qel::OpLabel)
            continue;
        // Column and row take the first 8 payload bytes, so a label needs at least those.
        if (n < (opcode == qel::OpNumber ? qel::NumberPayloadBytes : 8u))
            return false;
        const std::int64_t recordRow = qel::getU32(buffer_.data() + 4);
        if (recordRow > row)
            break; // rows ascend: the row is complete
        if (recordRow < row)
            continue;
        QelRowCell& cell = cells.emplace_back();
        cell.column = qel::getU32(buffer_.data());
        cell.isNumber = opcode == qel::OpNumber;
        if (cell.isNumber)
            cell.number = qel::getF64(buffer_.data() + 8);
        else
            cell.text.assign(qel::payloadText(buffer_.data(), n));
    }
    return true;
}

} // namespace tavrel::app
