// The result-file blocks of the data transfers the program carries out
// itself, written into RESULT.TXT of the work folder and then shown in the
// result window. A file that cannot be opened is skipped without a message
// and nothing is shown.
#pragma once

#include <QString>

class MenuRefresh;
class SlotGuard;
class TAnalysisRunner;

class ResultLogWriter {
  public:
    ResultLogWriter(TAnalysisRunner& runner, SlotGuard& slotGuard, MenuRefresh& menus)
        : runner_(runner), slotGuard_(slotGuard), menus_(menus) {}

    // After a matrix was saved under a new name (appended to RESULT.TXT).
    bool WriteQelResults(const QString& outputFile);
    // After an export of the current slot to ExportName (replaces RESULT.TXT).
    bool WriteExportResults(const QString& format);
    // After an import from ImportName (replaces RESULT.TXT).
    bool WriteImportResults(const QString& format);
    // After appending a graph file's entities to the current graph slot.
    bool WriteGraphResults(const QString& graphFile, long appended, long present);

  private:
    bool write(const std::string& block, bool append);
    TAnalysisRunner& runner_;
    SlotGuard& slotGuard_;
    MenuRefresh& menus_;
};
