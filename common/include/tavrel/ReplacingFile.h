// A file written beside its target and renamed into place, the one way the
// program and the calculation libraries replace a user's file. The bytes go
// to a hidden temporary file in the target's own folder (so the rename never
// crosses file systems); commit() flushes it to disk and renames it over the
// target. Until then, and after discard() or any failure, an existing target
// is left exactly as it was.
//
// Permissions: a replaced file keeps its own mode; a new file gets 0666 less
// the process's umask, as a plainly created file would. (A private temporary
// file renamed into place would otherwise leave 0600, unreadable by the group
// or a web server.)
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tavrel {

class ReplacingFile {
  public:
    // Told of every temporary file as it is made (with its device and
    // inode) and as it goes again (renamed into place or removed), so that
    // the temporary files of saves a killed program left behind can be
    // found and removed at its next start. Calls come from whichever thread
    // saves, one at a time.
    class Watcher {
      public:
        virtual ~Watcher() = default;
        virtual void made(const std::filesystem::path& temporary, dev_t device, ino_t inode) = 0;
        virtual void gone(const std::filesystem::path& temporary) = 0;
    };
    // The process's one watcher; nullptr for none.
    static void setWatcher(Watcher* watcher);

    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile(); // discards an uncommitted temporary file
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file with the mode the target will have. False
    // (see error()) when the folder is not writable.
    bool open();
    // Appends bytes (buffered). False after any failed write.
    bool write(const char* data, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // For writers that must open the file by its name (image libraries):
    // closes the temporary file, which stays for them to fill by
    // temporary(); commit() then renames it.
    bool closeForWriterByName();
    // Flushes, syncs and renames over the target; false (target untouched,
    // temporary removed) on any failure, including an earlier failed write.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporary() const { return temporary_; }
    // The errno of the first failure, 0 when none.
    int error() const { return error_; }
    // "Cannot write <target>: <reason>" for the first failure.
    std::string errorText() const;

    // The whole of `bytes` as the new content of `target`.
    static bool writeWhole(const std::filesystem::path& target, std::string_view bytes,
                           std::string* errorText = nullptr);
    // The mode `target` gets when written: its own when it exists, else
    // 0666 less the umask.
    static mode_t modeFor(const std::filesystem::path& target);

  private:
    bool writeAll(const char* data, std::size_t size);
    bool flush();
    void fail(int error);
    // The temporary file is gone: tells the watcher and forgets its name.
    void forgetTemporary();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::string buffer_;
    int fd_ = -1;
    int error_ = 0;
    bool failed_ = false;
};

} // namespace tavrel
