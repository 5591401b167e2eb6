// A matrix file that replaces its target only when complete: the byte sink
// of the matrix writers over the file written beside its target and renamed
// into place (the target keeps its mode; a new file gets 0666 less the
// umask). Until commit() (and after discard() or a failed commit) an
// existing target file is left exactly as it was.
#pragma once

#include "matrix/core/QelByteSink.h"
#include "tavrel/ReplacingFile.h"

#include <filesystem>

namespace tavrel::app {

class QelSaveFile : public QelByteSink {
  public:
    explicit QelSaveFile(std::filesystem::path target);
    ~QelSaveFile() override; // discards an uncommitted temporary file
    QelSaveFile(const QelSaveFile&) = delete;
    QelSaveFile& operator=(const QelSaveFile&) = delete;

    // Creates the temporary file. False when the folder is not writable.
    bool open();
    bool write(const char* data, std::size_t size) override;
    // Flushes, syncs and renames over the target; false (target untouched,
    // temporary removed) on any failure, including an earlier failed write.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    const std::filesystem::path& target() const { return file_.target(); }
    const std::filesystem::path& temporary() const { return file_.temporary(); }
    // The errno of the first failure, 0 when none.
    int error() const { return file_.error(); }

  private:
    ReplacingFile file_;
};

} // namespace tavrel::app
