/*
 * Empties remembered file names in the records it is given, then runs the clearers that other code
 * has registered. Two function-local statics last for the whole process: the map of clearers,
 * which changes with each registration, and the list of cleared sections, which is worked out
 * once.
 */
#include "main/core/FileNameHistories.h"

#include "options/core/SettingsFile.h"

#include <map>
#include <set>

namespace tavrel::app {

namespace {

// Being built on first use, the map can take registrations even from the static initialization of
// another source file.
std::map<std::string, std::function<void()>>& clearers() {
    static std::map<std::string, std::function<void()>> list;
    return list;
}

} // namespace

const std::vector<std::string>& ClearedHistorySections() {
    // Every dialog history but these: the fourth-corner species file, the
    // Save All folder and the batch dialogs' lists keep their entries.
    static const std::vector<std::string> sections = [] {
        // This is a list of exceptions: a section newly added to DialogHistorySections is cleared
        // unless its exact name is entered here.
        const std::set<std::string> kept = {"Fourth Species History",    "Save All History",
                                            "Batch Main Matrix History", "Batch Second Matrix History",
                                            "Batch Result History",      "Batch Glean History",
                                            "Batch Excel History"};
        std::vector<std::string> cleared;
        for (const std::string& section : DialogHistorySections())
            if (!kept.count(section))
                cleared.push_back(section);
        return cleared;
    }();
    return sections;
}

void RegisterHistoryClearer(const std::string& name, std::function<void()> clear) {
    // Whoever registers a function that refers to an object must remove it before that object
    // goes, since the stored function is called later without further checks.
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
        // Looking the section up with find keeps absent sections from being added to the map as
        // empty entries.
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
    // Clearers run in the order of their names. One that registers or removes an entry would
    // change the map while this loop walks it.
    for (const auto& [name, clear] : clearers())
        clear();
}

} // namespace tavrel::app
