/*
 * Picks the work and batch folders from the places offered and fills the documents folder with
 * examples and add-in modules. ChooseWorkFolder only decides and creates nothing; EnsureFolder
 * does the making. The two copy functions share one pattern: test whether the job is already done,
 * make the target, then hand over to copyFolderFiles. File system errors are taken as error codes
 * and mostly lead to the plain fallback or to a file being left out.
 */
#include "main/core/StartupFolders.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tavrel::app {
namespace {

std::string slashTerminated(std::string folder) {
    // An empty folder stays empty; a slash added to it would turn it into the root.
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

// Compared after canonicalisation, exactly: two spellings of one folder are
// one folder, two names that differ in case are two folders.
bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    const fs::path ca = fs::weakly_canonical(fs::path(a), ec1);
    const fs::path cb = fs::weakly_canonical(fs::path(b), ec2);
    // If either path cannot be resolved, the spellings are compared instead, apart from a trailing
    // slash.
    if (ec1 || ec2)
        return slashTerminated(a) == slashTerminated(b);
    return slashTerminated(ca.string()) == slashTerminated(cb.string());
}

// Copies the plain files of `source` into `target`, keeping their dates and
// never replacing a file the user already has there; the number copied.
int copyFolderFiles(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const fs::path to = target / entry.path().filename();
        std::error_code cec;
        // copy_file returns false for a file it skipped, so an existing file is neither counted
        // nor given a new date. The date is set separately because copy_file does not promise to
        // carry it over.
        if (fs::copy_file(entry.path(), to, fs::copy_options::skip_existing, cec)) {
            fs::last_write_time(to, fs::last_write_time(entry.path(), cec), cec);
            ++copied;
        }
    }
    return copied;
}

} // namespace

bool EnsureFolder(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    fs::create_directories(folder, ec);
    // Tested again instead of using the result of create_directories, which is also false when
    // there was nothing to create. A plain file of that name gives false here.
    return fs::is_directory(folder, ec);
}

StartupFolderChoice ChooseWorkFolder(const std::string& currentFolder, const std::string& programFolder,
                                     const std::string& userDataFolder, const std::string& documentsFolder,
                                     const std::function<platform::DriveKind(const std::string&)>& driveKind,
                                     const std::function<bool(const std::string&)>& writable) {
    StartupFolderChoice choice;
    const std::string current = slashTerminated(currentFolder);
    const platform::DriveKind kind = driveKind(current);
    // The writable test comes last, so it runs only for a removable or network folder other than
    // the program's.
    if ((kind == platform::DriveKind::Removable || kind == platform::DriveKind::Network) &&
        !sameFolder(current, programFolder) && writable(current)) {
        choice.workFolder = current;
        choice.batchFolder = current + "Batch/";
        choice.startFolderUsed = true;
    } else {
        choice.workFolder = slashTerminated(userDataFolder);
        choice.batchFolder = slashTerminated(documentsFolder) + "Batch/";
    }
    return choice;
}

int CopyExampleDataOnce(const std::string& sourceFolder, const std::string& documentsFolder) {
    std::error_code ec;
    const fs::path target = fs::path(slashTerminated(documentsFolder)) / "Example Data";
    // The folder itself is the sign that the copying was done: even an emptied "Example Data" is
    // not filled again.
    if (sourceFolder.empty() || !fs::is_directory(sourceFolder, ec) || fs::exists(target, ec))
        return 0;
    if (!EnsureFolder(target.string()))
        return -1;
    return copyFolderFiles(sourceFolder, target);
}

int CopyAddInModulesOnce(const std::string& programFolder, const std::string& documentsFolder) {
    std::error_code ec;
    const fs::path source = fs::path(slashTerminated(programFolder)) / "Add-In Modules";
    const fs::path target = fs::path(slashTerminated(documentsFolder)) / "Add-In Modules";
    // Here one file is the sign, not the folder. An "Add-In Modules" folder that exists without
    // packtest7.so is still filled, and copyFolderFiles skips the names already in it.
    if (programFolder.empty() || documentsFolder.empty() || fs::exists(target / "packtest7.so", ec) ||
        !fs::is_regular_file(source / "packtest7.so", ec))
        return 0;
    if (!EnsureFolder(target.string()))
        return -1;
    return copyFolderFiles(source, target);
}

} // namespace tavrel::app
