/*
 * Saves a recorded command with its companion files and lists the commands of a folder.
 * WriteBatchCommandFile builds the text in memory, writes it through a ReplacingFile, copies the
 * companions and commits last. The `made` list holds the copies that succeeded, for `fail` to take
 * back. ListBatchCommands goes by the end of the file name, so a companion such as
 * "Ord1.7bch.CHOICES.TMP" is left out.
 */
#include "main/core/BatchCommandWriter.h"

#include "base/core/IniFile.h"
#include "tavrel/ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tavrel::app {

std::string BatchCompanionPath(const std::string& commandPath, const std::string& workFileName) {
    return commandPath + "." + workFileName;
}

BatchCommandWriteResult WriteBatchCommandFile(const std::string& commandPath, const std::string& optionsText,
                                              const BatchCommandRecord& record,
                                              const std::vector<BatchCompanion>& companions) {
    IniFile ini;
    ini.setPreamble(optionsText);
    WriteBatchSection(ini, record);
    // The command file is written beside its final name and renamed into
    // place only after its companions: the replacing write keeps an earlier
    // command of that name whole until then.
    ReplacingFile file{fs::path(commandPath)};
    std::vector<std::string> made;
    auto fail = [&](const std::string& message, const std::string& reason) {
        file.discard();
        // Errors of the removal are dropped, so the caller gets the reason of the failure that led
        // here.
        std::error_code ec;
        for (const std::string& companion : made)
            fs::remove(companion, ec);
        return BatchCommandWriteResult{false, message, reason};
    };
    auto writeFailed = [&] {
        // strerror(0) would describe success, so EIO is used when the file reports no error
        // number.
        return fail("Could not write " + commandPath, std::strerror(file.error() != 0 ? file.error() : EIO));
    };
    if (!file.open() || !file.write(ini.text()))
        return writeFailed();
    for (const BatchCompanion& c : companions) {
        const std::string target = BatchCompanionPath(commandPath, c.suffix);
        std::error_code ec;
        fs::copy_file(c.source, target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return fail("Could not copy " + c.source + " to " + target, ec.message());
        made.push_back(target);
    }
    if (!file.commit())
        return writeFailed();
    return {};
}

std::vector<std::string> ListBatchCommands(const std::string& batchFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list; an error on the way ends the list with
    // the names found so far.
    for (fs::directory_iterator it(batchFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // More than 5 characters are needed, or a file named just ".7bch" would be listed with an
        // empty name.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, BatchCommandExtension) == 0)
            names.push_back(name.substr(0, name.size() - 5));
    }
    return names;
}

} // namespace tavrel::app
