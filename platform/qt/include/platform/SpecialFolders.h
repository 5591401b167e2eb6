// The folders the program takes from the desktop: the user's documents
// folder, the per-user data folder that serves as the work folder, and the
// private temporary folder. Tests replace them to keep runs apart from the
// user's own folders.
#pragma once

#include <QString>
#include <functional>

namespace platform {

struct SpecialFolders {
    // The documents folder followed by "Tavrel/".
    std::function<QString()> documents;
    // The per-user data folder (the work folder), with a trailing '/'.
    std::function<QString()> userData;
    // A folder only this user can enter (mode 0700), unique to this run of
    // the program, with a trailing '/'; empty when none could be made.
    std::function<QString()> temporary;
};

SpecialFolders& specialFolders();
void resetSpecialFolders();

class ScopedSpecialFolders {
  public:
    ScopedSpecialFolders() : saved_(specialFolders()) {}
    ~ScopedSpecialFolders() { specialFolders() = saved_; }
    ScopedSpecialFolders(const ScopedSpecialFolders&) = delete;
    ScopedSpecialFolders& operator=(const ScopedSpecialFolders&) = delete;

  private:
    SpecialFolders saved_;
};

} // namespace platform
