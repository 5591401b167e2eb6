// The table of the save-all command: for each of the six slots the file it
// holds now, whether that file was never saved in its own right (an
// imported matrix, a work copy, a graph file just written by a module, the
// run's RESULT.TXT or an edited result), and the name it is to be saved
// under (save folder + base name + the row's word + extension), with the
// colour that says its fate: green saved, red refused (the file exists and
// may not be overwritten), none not saved at all.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace tavrel::app {

enum class SaveAllColor { None, Green, Red };

struct SaveAllRow {
    std::string current;  // full path of the slot's file; empty: no file
    bool marked = false;  // not previously saved
    std::string saveName; // full path; empty: none
    bool exists = false;  // a file of the save name exists
};

class SaveAllTable {
  public:
    static constexpr int RowCount = 6;
    // "Main:", "Second:", "Traits:", "Graph Row:", "Graph Col:", "Result:".
    static const char* rowHead(int row);
    // The word a save name ends in before its extension: "Main", "Second",
    // "Traits", "Row", "Col", "Result".
    static const char* rowWord(int row);
    // "qel" for the matrices, "gph" for the graph files, "txt" for the result.
    static const char* rowExtension(int row);

    // The fate of a save name whose file exists or not, under the two
    // check boxes, for a current file marked or not.
    static SaveAllColor CellColor(bool exists, bool overwrite, bool onlyUnsaved, bool marked);

    using ExistsFn = std::function<bool(const std::string&)>;

    // The save names of every row with a current file, in `folder` (with
    // its trailing separator) from `baseName`; no names without a base name.
    void makeSaveNames(const std::string& folder, const std::string& baseName, const ExistsFn& exists);
    // The user renamed a row's save name: the new file name in the same folder.
    void renameRow(int row, const std::string& fileName, const ExistsFn& exists);

    // None for a row without a save name.
    SaveAllColor color(int row) const;
    // Current files marked as not previously saved.
    int markedCount() const;
    // Rows that will be saved (green).
    int saveCount() const;

    std::array<SaveAllRow, RowCount> rows;
    bool overwrite = false;
    bool onlyUnsaved = true;
};

// "n file" or "n files" followed by `tail` (" not saved", " to save").
std::string CountText(int n, const char* noun, const char* tail);

} // namespace tavrel::app
