// A text file of the calculation libraries: lines written with CR LF,
// lines read with LF or CR LF (the CR stripped). Bytes pass unchanged
// (Windows-1252 text). Closed by the destructor, so a file never outlives
// the routine or run that owns it.
//
// Replace is how a library writes a user's file: the lines go to a file
// beside it, which commit() renames into place; the replaced file keeps its
// mode, a new one gets 0666 less the umask. Closed without commit(), the
// old file stays as it was.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace calc {

class ReplacedFile;

class TextFile {
  public:
    enum class Mode { Read, Write, Append, Replace };

    TextFile();
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Write: created when missing, otherwise replaced from its start.
    // Append: created when missing. Read: must exist. Replace: see above.
    bool open(const std::string& name, Mode mode);
    bool isOpen() const { return file_ != nullptr; }
    // Closes; false when a buffered write failed. A Replace file closed
    // this way is dropped.
    bool close();
    // A Replace file: closes it and renames it over its target; false (the
    // target untouched) on any failure.
    bool commit();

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
    std::unique_ptr<ReplacedFile> replacing_;
    bool eof_ = false;
};

} // namespace calc
