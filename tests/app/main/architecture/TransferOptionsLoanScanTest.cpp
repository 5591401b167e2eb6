// The transfer items of the options (format, direction and the transfer's
// files) are the user's last import or export: the file-type
// dialog opens on them. The test reads every source of app/ and finds each
// place that sets the format or the direction; outside the File > Import
// and File > Export commands (app/main/transfer) each such file must set
// them under a TransferOptionsLoan, which gives them back after the run.
#include "BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path AppFolder = TAVREL_APP_SOURCE_DIR;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(TransferOptionsLoanScan, EveryRunThatSetsTheTransferFormatBorrowsIt) {
    const std::regex assignment(R"((\.|->)\s*(FileType|ImportExportOption)\s*=[^=])");
    const fs::path transfers = AppFolder / "main" / "transfer";
    std::vector<std::string> setters, unguarded;
    for (const auto& entry : fs::recursive_directory_iterator(AppFolder)) {
        // The loan itself puts the items back.
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp" ||
            entry.path().filename() == "TransferOptionsLoan.cpp")
            continue;
        const std::string text = readAll(entry.path());
        if (!std::regex_search(text, assignment))
            continue;
        const std::string name = fs::relative(entry.path(), AppFolder).generic_string();
        setters.push_back(name);
        const bool userTransfer =
            std::mismatch(transfers.begin(), transfers.end(), entry.path().begin()).first == transfers.end();
        if (!userTransfer && text.find("TransferOptionsLoan ") == std::string::npos)
            unguarded.push_back(name);
    }
    // The scan reaches the runs known to borrow the items.
    for (const char* known : {"main/commands/TAnalysisCommands.cpp", "main/commands/SummaryCommands.cpp",
                              "main/runner/AnalysisRun.cpp", "main/runner/DataConvertCsvConverter.cpp"})
        EXPECT_NE(std::find(setters.begin(), setters.end(), known), setters.end()) << known;
    EXPECT_TRUE(unguarded.empty()) << "sets the transfer format without a loan: " << unguarded.front();
}
