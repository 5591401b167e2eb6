#include "main/core/FileNameHistories.h"

#include <map>

namespace tavrel::app {

namespace {

std::map<std::string, std::function<void()>>& clearers() {
    static std::map<std::string, std::function<void()>> list;
    return list;
}

} // namespace

const std::vector<std::string>& ClearedHistorySections() {
    static const std::vector<std::string> sections = {"Dendrogram History",
                                                      "Dendrogram Two Way History",
                                                      "Species Curves History",
                                                      "Stress History",
                                                      "Distributions History",
                                                      "Species History",
                                                      "Coordinates History",
                                                      "Compact History",
                                                      "Calibration DataFile History",
                                                      "Calibration ScoresFile History",
                                                      "Scores GraphFile History",
                                                      "Scores TextFile History",
                                                      "Scores SpreadsheetFile History",
                                                      "Compare Scores 1st History",
                                                      "Compare Scores 2nd History",
                                                      "PCA TextFile History",
                                                      "PCA SpreadsheetFile History",
                                                      "PCoA SpreadsheetFile History",
                                                      "Control Matrix History",
                                                      "Append/Augment History",
                                                      "Write SpreadSheet History",
                                                      "Traits Weight History",
                                                      "List CSV Trait Dist History",
                                                      "List CWM History",
                                                      "DoQ separate History",
                                                      "List PCoA Matrix History"};
    return sections;
}

void RegisterHistoryClearer(const std::string& name, std::function<void()> clear) {
    if (clear)
        clearers()[name] = std::move(clear);
    else
        clearers().erase(name);
}

void ClearFileNameHistories(SharedSettings& shared, std::array<TChildParams, SlotCount>& slots,
                            OptionValues& values) {
    for (TChildParams& slot : slots)
        slot.history.clear();
    for (const std::string& section : ClearedHistorySections()) {
        const auto it = shared.histories.find(section);
        if (it != shared.histories.end())
            it->second.clear();
    }
    for (std::string* name :
         {&values.SpeciesFile, &values.NMSRandomFile, &values.CalibrationDataFile,
          &values.CalibrationScoresFile, &values.CompareScores1stFile, &values.CompareScores2ndFile,
          &values.WriteSpreadsheetFile, &values.Trait, &values.Matrix, &values.ImportExportWorkFile,
          &values.ImportName, &values.ExportName, &values.MantelTestOptions.ControlMatrixFile})
        name->clear();
    for (std::string& file : shared.graphWindowFiles)
        file.clear();
    shared.batchSetFile.clear();
    for (const auto& [name, clear] : clearers())
        clear();
}

} // namespace tavrel::app
