#include "main/core/BatchCommandWriter.h"

#include "base/core/IniFile.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace tavrel::app {

std::string BatchCompanionPath(const std::string& commandPath, const std::string& workFileName) {
    return commandPath + "." + workFileName;
}

namespace {

std::string uniqueTempName(const std::string& target) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = target + ".tmp" + std::to_string(rd() % 1000000u);
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            return candidate;
    }
    return target + ".tmp";
}

} // namespace

BatchCommandWriteResult WriteBatchCommandFile(const std::string& commandPath, const std::string& optionsText,
                                              const BatchCommandRecord& record,
                                              const std::vector<BatchCompanion>& companions) {
    IniFile ini;
    ini.setPreamble(optionsText);
    WriteBatchSection(ini, record);
    const std::string temp = uniqueTempName(commandPath);
    std::vector<std::string> made;
    auto fail = [&](const std::string& message) {
        std::error_code ec;
        fs::remove(temp, ec);
        for (const std::string& file : made)
            fs::remove(file, ec);
        return BatchCommandWriteResult{false, message};
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string text = ini.text();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out)
            return fail("Could not write " + commandPath);
    }
    for (const BatchCompanion& c : companions) {
        const std::string target = BatchCompanionPath(commandPath, c.suffix);
        std::error_code ec;
        fs::copy_file(c.source, target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return fail("Could not copy " + c.source + " to " + target);
        made.push_back(target);
    }
    std::error_code ec;
    fs::rename(temp, commandPath, ec);
    if (ec)
        return fail("Could not write " + commandPath);
    return {};
}

std::vector<std::string> ListBatchCommands(const std::string& batchFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(batchFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, BatchCommandExtension) == 0)
            names.push_back(name.substr(0, name.size() - 5));
    }
    return names;
}

} // namespace tavrel::app
