// File > Import and File > Export: the file-type dialog, the open and save
// dialogs of the transfer file, and the dispatch to the transfers the
// program carries out itself (WorkbookTransfers) or to the format
// conversion module (DataConvertTransfer). Also the road in for a file
// opened or dropped into a matrix slot that is no matrix file.
#pragma once

#include "main/transfer/DataConvertTransfer.h"
#include "main/hosts/WorkHost.h"
#include "main/hosts/CommandHostRefs.h"
#include "main/hosts/BatchRecorder.h"
#include "main/core/TransferFileTypes.h"
#include <QString>
#include "help/core/HelpTopics.h"

class WorkbookTransfers;

class DataTransferCommands : private CommandHostRefs {
  public:
    DataTransferCommands(HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, CommandGroups,
                                 MainWindowCommands, BatchRecorder, tavrel::app::Session>
                             hosts,
                         WorkbookTransfers& transfers)
        : CommandHostRefs(hosts), work_(hosts.get<WorkHost>()), recorder_(hosts.get<BatchRecorder>()),
          transfers_(transfers) {}

    void ImportMatrixClick(int slot);
    void DoExportClick(int slot);
    // The open or save dialog of a transfer of matrix slot `slot` in format
    // `type`; the chosen name goes to the options' ImportName or ExportName.
    // False when given up.
    bool ImportFile(int slot, tavrel::app::TransferFileType type);
    bool ExportFile(int slot, tavrel::app::TransferFileType type);
    // The import of the options' ImportName in format `type` into `slot`.
    bool DoImport(int slot, tavrel::app::TransferFileType type);
    // A file that is no matrix file, opened or dropped into matrix slot
    // `slot`: the file-type dialog preselected by its extension, then the
    // import. True when imported.
    bool ImportForeignFile(int slot, const QString& file);

  private:
    // Lists the cells the imported matrix of `slot` cannot use in the
    // import's report, named as its errors window names them.
    void listErrorCells(int slot);
    // The file-type dialog opened on `type`; false when cancelled, else
    // `type` is the user's choice, also kept as the options' FileType.
    bool chooseFileType(const QString& caption, const QString& hint, help::Topic helpTopic,
                        tavrel::app::TransferFileType& type);

    // The conversion module's transfers.
    DataConvertTransfer::Hosts convertHosts() { return {work_, program_, windows_, groups_, mainCommands_}; }

    WorkHost& work_;
    BatchRecorder& recorder_;
    WorkbookTransfers& transfers_;
};
