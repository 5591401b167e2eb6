// A whole-run benchmark of a calculation library needs what the analysis
// runner gives a library: a work folder as the current folder, the input
// files in it and the progress gauge loaded. This sets that up in a private
// temporary folder (mkdtemp, mode 0700) with the test gauge, and undoes it
// all when it goes out of scope.
#pragma once

#include "calc/EntryFrame.h"
#include "calc/SheetWriter.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include "BuildPaths.h"

namespace benchsupport {

class EngineBenchFolder {
  public:
    explicit EngineBenchFolder(const std::string& name) {
        gauge_ = dlopen(TAVREL_FAKE_GAUGE, RTLD_NOW | RTLD_GLOBAL);
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) {
            dir_ = pattern;
            std::filesystem::current_path(dir_);
        }
        calc::cancelFlag() = 0;
    }
    ~EngineBenchFolder() {
        std::error_code ec;
        if (!dir_.empty()) {
            std::filesystem::current_path(previous_, ec);
            std::filesystem::remove_all(dir_, ec);
        }
        if (gauge_)
            dlclose(gauge_);
    }
    EngineBenchFolder(const EngineBenchFolder&) = delete;
    EngineBenchFolder& operator=(const EngineBenchFolder&) = delete;

    // Why the benchmark cannot run here, or nullptr when it can.
    const char* problem() const {
        if (!gauge_)
            return "test gauge not built";
        if (dir_.empty())
            return "no temporary work folder";
        return nullptr;
    }

    // Writes `bytes` as the file `name` of the work folder.
    static void writeFile(const char* name, const std::string& bytes) {
        if (std::FILE* f = std::fopen(name, "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }

    // Writes `values` (rows x columns, column after column) as the matrix
    // file `name`, all columns quantitative, rows named <rowPrefix>1.. and
    // columns <columnPrefix>1...
    static void writeMatrix(const char* name, std::int32_t rows, std::int32_t columns,
                            const std::vector<float>& values, const std::string& rowPrefix,
                            const std::string& columnPrefix, std::string rowEntity,
                            std::string columnEntity) {
        std::vector<std::string> rowNames, columnNames;
        for (std::int32_t i = 0; i < rows; ++i)
            rowNames.push_back(rowPrefix + std::to_string(i + 1));
        for (std::int32_t j = 0; j < columns; ++j)
            columnNames.push_back(columnPrefix + std::to_string(j + 1));
        std::string types(static_cast<std::size_t>(columns), 'Q');
        std::FILE* f = std::fopen(name, "wb");
        calc::WRITESHEET(f, rows, columns, values.data(), rowNames, columnNames, types, rowEntity,
                         columnEntity, 0, 1, 1);
        if (f)
            std::fclose(f);
    }

    // A run reports its failure in TAVREL.ERR.
    static void clearError() { std::remove("TAVREL.ERR"); }
    static bool runFailed() { return std::filesystem::exists("TAVREL.ERR"); }

  private:
    std::filesystem::path previous_ = std::filesystem::current_path();
    std::filesystem::path dir_;
    void* gauge_ = nullptr;
};

} // namespace benchsupport
