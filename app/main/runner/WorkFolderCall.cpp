/*
 * Runs a function with the process's current folder switched to a given one, then switches back.
 * CallInWorkFolder builds a scope object that notes the old folder and enters the new one; its
 * destructor returns even when the function throws.
 */
#include "main/runner/WorkFolderCall.h"

#include "base/Messages.h"

#include <QString>

#include <cstdlib>
#include <unistd.h>

namespace tavrel::app {

namespace {

// Restores the previous folder however the call ends.
class WorkFolderScope {
  public:
    explicit WorkFolderScope(const std::string& folder) {
        // With a null buffer getcwd allocates the text itself, so it is freed once copied. If it
        // fails, previous_ stays empty and the destructor does not try to go back.
        if (char* previous = ::getcwd(nullptr, 0)) {
            previous_ = previous;
            std::free(previous);
        }
        entered_ = !folder.empty() && ::chdir(folder.c_str()) == 0;
    }
    ~WorkFolderScope() {
        if (entered_ && !previous_.empty() && ::chdir(previous_.c_str()) != 0)
            FileAccessError(QString::fromStdString(previous_));
    }
    WorkFolderScope(const WorkFolderScope&) = delete;
    WorkFolderScope& operator=(const WorkFolderScope&) = delete;
    bool entered() const { return entered_; }

  private:
    std::string previous_;
    bool entered_ = false;
};

} // namespace

bool CallInWorkFolder(std::string workFolder, const std::function<void()>& call) {
    // Stops at one character so that "/" stays the root; "/tmp/run//" becomes "/tmp/run".
    while (workFolder.size() > 1 && workFolder.back() == '/')
        workFolder.pop_back();
    WorkFolderScope scope(workFolder);
    if (!scope.entered()) {
        FileAccessError(QString::fromStdString(workFolder));
        return false;
    }
    call();
    return true;
}

} // namespace tavrel::app
