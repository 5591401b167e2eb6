/*
 * Writes the distributions file as raw bytes: a fixed lead, a header with title, sizes and names,
 * then one record per grid row. Each block is assembled in a byte vector and sent through put, so
 * the layout does not depend on struct padding or the machine's byte order. The caller must open,
 * write lead, header and rows in that order, then close; the order is not checked here.
 */
#include "freqcurves7/DistribFileWriter.h"

#include "freqcurves7/KernelDensity.h"

#include <cstring>

namespace freqcurves {
namespace {

// Low byte first: the value 4 in two bytes becomes 04 00.
void appendLe(std::vector<unsigned char>& out, std::uint32_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>((bits >> (8 * i)) & 0xFFu));
}

void appendFloat(std::vector<unsigned char>& out, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    appendLe(out, bits, 4);
}

// Yields exactly width bytes, cutting long text and padding short text with blanks, so later
// fields keep their offsets.
void appendText(std::vector<unsigned char>& out, const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(static_cast<unsigned char>(i < text.size() ? text[i] : ' '));
}

} // namespace

bool DistribFileWriter::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

// False on a short write and also when no file is open.
bool DistribFileWriter::put(const void* data, std::size_t size) {
    return file_ && std::fwrite(data, 1, size, file_) == size;
}

bool DistribFileWriter::writeLead() {
    std::vector<unsigned char> b;
    appendText(b, "    Tavrel Graphs v.11", 22);
    b.insert(b.end(), 14, 0); // byte 22, bytes 23..34, byte 35
    appendLe(b, 4, 2);
    return put(b.data(), b.size());
}

bool DistribFileWriter::writeHeader(const std::string& title, std::int32_t rows, bool discrete,
                                    const std::vector<std::string>& names) {
    std::vector<unsigned char> b;
    appendText(b, title, 80);
    b.push_back(0);
    appendLe(b, static_cast<std::uint32_t>(rows), 4);
    appendLe(b, static_cast<std::uint32_t>(names.size()), 4);
    appendFloat(b, MissingValue);
    appendText(b, discrete ? DiscreteAxisTitle : ContinuousAxisTitle, 12);
    b.push_back(0);
    b.insert(b.end(), 51, 0);
    for (const std::string& name : names) {
        appendText(b, name, 12);
        b.push_back(0);
    }
    b.insert(b.end(), names.size(), static_cast<unsigned char>('Q'));
    return put(b.data(), b.size());
}

// With four curves a record is 12 + 1 + 4 + 16 = 33 bytes. The row_ buffer is reused from call to
// call.
bool DistribFileWriter::writeRow(std::int32_t number, float x, const float* curves, std::int32_t curveCount) {
    row_.clear();
    char label[16];
    std::snprintf(label, sizeof label, "%12d", static_cast<int>(number));
    appendText(row_, std::string(label).substr(0, 12), 12);
    row_.push_back(0);
    appendFloat(row_, x);
    for (std::int32_t c = 0; c < curveCount; ++c)
        appendFloat(row_, curves[c]);
    return put(row_.data(), row_.size());
}

bool DistribFileWriter::close() {
    if (!file_)
        return true;
    // Buffered bytes may reach the disk only here, so a failed close means a failed write. The
    // handle is dropped either way.
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

} // namespace freqcurves
