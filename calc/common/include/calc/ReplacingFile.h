// An output file written under a temporary name beside its target and
// renamed over it only when complete, so that a failed or cancelled run
// leaves the old file as it was: a ReplacedFile that also opens and closes
// the temporary file, as text or as a binary stream.
#pragma once

#include "calc/ReplacedFile.h"
#include "calc/TextFile.h"

#include <cstdio>
#include <string>

namespace calc {

class ReplacingFile {
  public:
    // suffix: what the temporary name adds to the target's name.
    explicit ReplacingFile(std::string path, const std::string& suffix = ".part~");
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Opens the temporary file as text (CR LF lines).
    bool open();
    calc::TextFile& file() { return file_; }
    // Or as a binary stream for a writer that takes one (the writer may
    // close it; commit then only renames).
    std::FILE* openBinary();
    std::FILE*& binary() { return binary_; }
    const std::string& tempPath() const { return target_.temporary(); }
    // Closes what is open and renames the temporary file over the target.
    bool commit();

  private:
    void closeAll();

    ReplacedFile target_;
    calc::TextFile file_;
    std::FILE* binary_ = nullptr;
};

} // namespace calc
