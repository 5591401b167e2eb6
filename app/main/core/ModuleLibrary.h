// One calculation library, loaded by absolute path for one call of its
// entry routine and freed again.
#pragma once

#include <string>

namespace tavrel::app {

class ModuleLibrary {
  public:
    using Entry = void (*)();

    enum class Status { Ok, NotLoaded, EntryMissing };

    ModuleLibrary() = default;
    ~ModuleLibrary() { unload(); }
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // Loads `path` (absolute) with RTLD_NOW | RTLD_LOCAL and looks up
    // `entry` in that library only. On NotLoaded error() holds the loader's
    // reason; on EntryMissing the library has been freed again.
    Status load(const std::string& path, const std::string& entry);

    // Calls the entry routine found by load().
    void call() const;

    void unload();

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

  private:
    void* handle_ = nullptr;
    Entry entry_ = nullptr;
    std::string error_;
};

} // namespace tavrel::app
