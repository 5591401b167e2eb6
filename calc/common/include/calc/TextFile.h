// A text file of the calculation libraries: lines written with CR LF,
// lines read with LF or CR LF (the CR stripped). Bytes pass unchanged
// (Windows-1252 text). Closed by the destructor, so a file never outlives
// the routine or run that owns it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace calc {

class TextFile {
  public:
    enum class Mode { Read, Write, Append };

    TextFile() = default;
    ~TextFile() { close(); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Write: created when missing, otherwise replaced from its start.
    // Append: created when missing. Read: must exist.
    bool open(const std::string& name, Mode mode);
    bool isOpen() const { return file_ != nullptr; }
    // Closes; false when a buffered write failed.
    bool close();

    // One line and its CR LF. False on a failed write.
    bool writeLine(std::string_view text);
    // Text without a line end.
    bool write(std::string_view text);

    // Next line without its line end. False at the end of the file (nothing
    // read) or on a read failure (see atEnd()).
    bool readLine(std::string& line);
    bool atEnd() const { return eof_; }
    // Back to the first byte (readers that try a second layout).
    bool rewind();

  private:
    std::FILE* file_ = nullptr;
    bool eof_ = false;
};

} // namespace calc
