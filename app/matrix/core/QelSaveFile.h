// A file that replaces its target only when complete: the bytes go to a new
// temporary file in the target's folder, which commit() flushes to disk and
// renames over the target. Until then (and after discard() or a failed
// commit) an existing target file is left exactly as it was.
#pragma once

#include "matrix/core/QelByteSink.h"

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

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporary() const { return temporary_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool failed_ = false;
};

} // namespace tavrel::app
