// A recorded batch command (".7bch"): the analysis options file text as it
// stood when the command was recorded, followed by a "[Batches]" section
// that says what kind of command it is and which files it uses. This unit
// writes and reads that section and decides which module a command may run.
#pragma once

#include "tavrel/ProgramVersion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrel::app {

class IniFile;

// The kinds of recorded command; the number is stored in the file.
enum BatchRecordingType : int {
    BatchAnalysis = 0,     // a calculation module launched through the runner
    BatchGlean = 1,        // gleaning statistics out of batch results
    BatchSaveAsQel = 2,    // save of a matrix under another name
    BatchImportExcel = 3,  // workbook import
    BatchExportExcel = 4,  // workbook export, full layout
    BatchExportSimple = 5, // workbook export, simple layout
    BatchImportCsv = 6,    // import through the conversion module
    BatchExportCsv = 7,    // export through the conversion module
};

// The analyses whose statistics can be gleaned, as the glean pages list
// them and the "Glean Analysis" key stores them.
inline constexpr const char* BatchGleanAnalyses[10] = {
    "CCA",         "DCA",      "NMS", "PCA", "PCoA", "RA", "MRPP", "Indicator Species Analysis",
    "Mantel Test", "perMANOVA"};

// The name each kind shows in the properties dialog ("" for 0 and 1).
const char* BatchRecordingTypeName(int type);

// The values of the "[Batches]" section, in the order they are written.
struct BatchCommandRecord {
    std::string version = tavrel::ProgramVersion;
    int recordingType = 0;
    std::string run = "X";
    int mainOption = 0;
    int secondOption = 0;
    int resultsOption = 0;
    std::string mainMatrix;
    std::string secondMatrix;
    std::string resultsFile;
    std::string gleanFrom;
    std::string gleanAnalysis;
    std::string moduleKey; // "Dll": the module name less its trailing digit
    int mainOrSecond = 0;
    std::string excelFile;
    int sheet = 0;
    bool graphCreated = false;
    bool haveChoices = false;
};

inline constexpr const char* BatchSection = "Batches";
inline constexpr const char* BatchCommandExtension = ".7bch";
inline constexpr const char* BatchSetExtension = ".7set";

// The key stored for a module: one trailing decimal digit removed
// ("PRINCAXES7" gives "PRINCAXES"); a name without one stays whole.
std::string BatchModuleKey(std::string_view module);

// The module a stored key plays. Only names of the program's own module
// table are accepted: the key followed by the major version digit "7"
// ("PRINCAXES" plays PRINCAXES7), or the key itself for the two table
// entries that carry no digit. Anything else (an add-in's path, a name of
// another program's library) gives nothing, so a file never chooses which
// code is loaded.
std::optional<std::string> BatchPlayableModule(std::string_view key);

// A command name as a batch set stores it: a bare file name without folder
// separators, drive colons or ".." that would lead out of the batch folder.
bool IsBareBatchCommandName(std::string_view name);

// Why a command name typed by the user (UTF-8, as the file system spells
// the ".7bch" file) cannot be kept: a batch set stores it in Windows-1252
// on one line, trimmed, and the command file and its companions must be
// names the file system takes. Empty when the name can be recorded, saved,
// reopened and played.
std::string BatchCommandNameFault(std::string_view utf8Name);

// Writes the section's keys in their fixed order (values replaced in place
// when the file already holds them).
void WriteBatchSection(IniFile& file, const BatchCommandRecord& record);

// Reads the section; absent keys take their defaults.
BatchCommandRecord ReadBatchSection(const IniFile& file);

} // namespace tavrel::app
