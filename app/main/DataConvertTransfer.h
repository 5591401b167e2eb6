// Import and export of the formats that the conversion module dataconvert7
// (and, for compact imports, listdigest7) carries out: compact, condensed,
// list (database) and comma-separated. The File menu's transfer commands
// set the slot (`MatrixOption`, `CurrentSlot`) and hand the chosen file
// type here. Run asks for the file, then for the format's own settings
// (species file, compact, tree, list dialogs, the condensed title), sets
// the options items, runs the module through the analysis runner and lets
// the runner offer the imported matrix to the slot.
//
// A comma-separated import under a locale whose separators are not "." and
// "," converts a copy of the file in the work folder, which the module
// reads; the user's file is never written. A comma-separated export is
// converted to the locale's separators after the run, unless it failed.
#pragma once

#include "main/CommandGroups.h"
#include "main/HostSet.h"
#include "main/MainWindowCommands.h"
#include "main/ProgramSettingsHost.h"
#include "main/WindowHost.h"
#include "main/WorkHost.h"

#include <QString>

class DataConvertTransfer {
  public:
    using Hosts = HostSet<WorkHost, ProgramSettingsHost, WindowHost, CommandGroups, MainWindowCommands>;

    // `fileType` as `FileType` holds it: 1 compact, 2 condensed, 3 list, 4
    // comma-separated with header rows, 5 simple comma-separated. True when
    // the transfer ran (for an import, `ImportedSourceFiles` of the slot
    // then names the file).
    static bool Run(const Hosts& hosts, int fileType, bool import);

    // The import of `ImportName`, already chosen (a dropped file, or one
    // the matrix opener met): the format's dialogs, then the module. True
    // when the module ran.
    static bool Import(const Hosts& hosts, int fileType);

    // The name of the working copy of a converted import file.
    static constexpr const char* ConversionCopy = "Conversion.tmp";

  private:
    static bool ImportFile(int fileType, const QString& title);
    static bool ExportFile(int fileType, const QString& kind, int slot);
    static bool SpeciesFileName(const Hosts& hosts);
    static bool Export(const Hosts& hosts, int fileType, int slot);
};
