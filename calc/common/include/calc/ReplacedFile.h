// The libraries' way to replace a file: the writer works on a temporary
// file beside the target (same folder, so the rename stays on one file
// system), and commit() renames it over the target. Until then the old file
// is untouched; a writer that fails or returns early leaves it whole, and
// the temporary file is removed when the object goes out of scope. The
// renamed file gets the mode the program's own replacing routine gives
// (tavrel::ReplacingFile::modeFor): a replaced file keeps its permission
// bits, a new one gets 0666 less the umask.
#pragma once

#include <string>

namespace calc {

class ReplacedFile {
  public:
    // suffix: what the temporary name adds to the target's name.
    explicit ReplacedFile(std::string target, const std::string& suffix = ".part~");
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    const std::string& target() const { return target_; }
    // Where the writer writes; opened and closed by the writer itself.
    const std::string& temporary() const { return temporary_; }
    // Renames the (closed) temporary over the target; false when that
    // fails, the target then being as it was.
    bool commit();

  private:
    std::string target_;
    std::string temporary_;
    bool committed_ = false;
};

} // namespace calc
