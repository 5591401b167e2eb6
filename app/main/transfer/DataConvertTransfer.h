// Import and export of the formats that the conversion module dataconvert7
// (and, for compact imports, listdigest7) carries out: compact, condensed,
// list (database) and comma-separated. The File menu's transfer commands
// hand the slot and the chosen file type here; the slot becomes the current
// one and, with the type, the options items the module reads (`MatrixOption`,
// `FileType`). Run asks for the file, then for the format's own settings
// (species file, compact, tree, list dialogs, the condensed title), sets
// the options items, runs the module through the analysis runner and lets
// the runner offer the imported matrix to the slot.
//
// A comma-separated import gives the module a copy of the file in the work
// folder, in UTF-8's place Windows-1252 and in the file's own separators'
// place commas and points, whatever the desktop's language; the user's
// file is never written. A comma-separated export is
// converted to the locale's separators after the run, unless it failed.
// Every file is handed to the module through ModuleFileHandover, so that
// a folder named in any language can be read and written.
#pragma once

#include "main/hosts/CommandGroups.h"
#include "main/hosts/HostSet.h"
#include "main/hosts/MainWindowCommands.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/WorkHost.h"
#include "main/core/TransferFileTypes.h"
#include "tavrel/WorkFiles.h"

#include <QString>

class DataConvertTransfer {
  public:
    using Hosts = HostSet<WorkHost, ProgramSettingsHost, WindowHost, CommandGroups, MainWindowCommands>;

    // A transfer of matrix slot `slot` (main, second or traits; another
    // number means the main matrix) in `fileType`: compact, condensed, list,
    // comma-separated with header rows or simple comma-separated. True when
    // the transfer ran (for an import, `ImportedSourceFiles` of the slot
    // then names the file).
    static bool Run(const Hosts& hosts, int slot, tavrel::app::TransferFileType fileType, bool import);

    // The import of `file`, already chosen (a dropped file, say), into
    // `slot`: the format's dialogs, then the module. `ImportName` becomes
    // the file's options-file spelling. True when the module ran.
    static bool Import(const Hosts& hosts, int slot, tavrel::app::TransferFileType fileType,
                       const QString& file);

    // The name of the working copy of a converted import file.
    static constexpr const char* ConversionCopy = tavrel::workfiles::ConversionCopy;
    // The work files the module writes an export and a compact species
    // file to, and reads a species file from, when it cannot open the
    // user's by its options-file spelling (see ModuleFileHandover).
    static constexpr const char* StandInExport = "Export.tmp";
    static constexpr const char* StandInSpecies = "Species.tmp";

    // Writes `copy` from the comma-separated file `source` as the module
    // reads it (ModuleCsvText), with `headerRows` for the full layout; a
    // file that cannot be read or written is said. The source is only read.
    static bool WriteModuleCsv(const QString& source, const QString& copy, bool headerRows);

  private:
    // The file the user chose (also set as the options item); empty when
    // given up.
    static QString ImportFile(tavrel::app::Session& session, tavrel::app::TransferFileType fileType,
                              const QString& title);
    static QString ExportFile(tavrel::app::Session& session, tavrel::app::TransferFileType fileType,
                              const QString& kind, int slot);
    // The species file of a compact transfer of `dataFile`, looked for
    // beside it: an import reads an existing one; an export writes it, so
    // its dialog takes a new name and asks before replacing a file.
    static QString SpeciesFileName(const Hosts& hosts, const QString& dataFile, bool exporting);
    static bool Export(const Hosts& hosts, tavrel::app::TransferFileType fileType, int slot);
};
