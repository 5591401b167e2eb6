// The transfers the main program carries out itself between a matrix slot
// and an outside file: full and simple workbook export and import, WK1
// export and import, simple CSV import, and the CSV/workbook conversions
// the runner asks for. Every import writes the slot's temporary matrix
// file (TEMP.QEL, TEMP2.QEL, TEMP3.QEL) in the work folder and leaves the
// open matrix alone; every export writes a temporary file beside the
// target and renames it, so a failed export leaves the old file intact.
// A file that cannot be read is reported with what is wrong with it.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/SlotOpening.h"
#include "main/hosts/HostSet.h"
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QDialog;
namespace tavrel::app {
class OptionValues;
class WorkbookReader;
struct TChildParams;
class SheetGrid;
struct ImportNotes;
struct SimpleVariable;
} // namespace tavrel::app

class WorkbookTransfers {
  public:
    explicit WorkbookTransfers(
        HostSet<WorkHost, ProgramSettingsHost, WindowHost, MenuRefresh, SlotOpening, tavrel::app::Session>
            hosts)
        : work_(hosts.get<WorkHost>()), program_(hosts.get<ProgramSettingsHost>()),
          windows_(hosts.get<WindowHost>()), menus_(hosts.get<MenuRefresh>()),
          slots_(hosts.get<SlotOpening>()), session_(hosts.get<tavrel::app::Session>()) {}

    // Each transfer is of matrix slot `slot` (main, second or traits);
    // the file is the options' ImportName or ExportName.
    bool DoExcelExport(int slot, bool beep);
    bool DoExcelSimpleExport(int slot, bool beep);
    bool DoExcelImport(int slot, bool checkEditing, bool writeLog, bool beep);
    bool DoExcelSimpleImport(int slot, bool writeLog, bool beep);
    bool DoWk1Export(int slot);
    bool DoWk1Import(int slot, bool writeLog, bool beep);
    bool DoCSVSimpleImport(int slot);
    bool DoExcelCsvToXls(const QString& csv, const QString& workbook);
    bool DoExcelXlsToCsv(const QString& workbook, const QString& csv);

    // A file that is no text (a program, a picture renamed .csv) is refused
    // at once with "<file> is not a text file."; true when refused. UTF-16
    // text is named as such: refused with the advice to save it as UTF-8,
    // unless it has a byte-order mark and the caller reads it
    // (`readsUtf16`).
    static bool RefuseNonText(const QString& path, bool readsUtf16 = false);

    // The options item ImportName, for callers that cannot include the
    // options headers.
    static void SetImportName(tavrel::app::OptionValues& options, const std::string& path);

    // False only when the locale's separators are '.' and ','.
    static bool NeedsSeparatorConversion();
    // The matrix limits of an import; shows the messages and returns false
    // beyond them.
    static bool CheckMatrixSize(std::int64_t rows, std::int64_t columns);

  private:
    // The names an import wrote, for the duplicate-name check.
    struct ImportedLists {
        const std::vector<std::string>& rowNames;
        const std::vector<std::string>& columnNames;
        const std::string& rowEntity;
        const std::string& columnEntity;
    };
    // After the temporary matrix is written and before the import counts as
    // completed: the message of what the import changed or left out, then
    // the duplicate-name check's list of names still equal. False when the
    // user stops the import at the list.
    bool reviewImport(const tavrel::app::TChildParams& slot, const QString& name,
                      const tavrel::app::ImportNotes& notes, const ImportedLists& lists);
    // The simple import of a sheet already read into `slot`.
    bool simpleSheetImport(tavrel::app::TChildParams& slot, tavrel::app::SheetGrid& sheet,
                           const QString& name, bool writeLog, bool beep);
    bool exportSheet(int slot, bool simple, bool beep);
    // Turns the slot's categorical columns into numbers with the
    // data-modification module and opens the result in the slot, keeping
    // the slot's own path in `keptPath` (left empty until the slot moved).
    bool convertCategoricalForWk1(tavrel::app::TChildParams& slot, std::string& keptPath);
    // The sheet to read (0-based): while a batch plays, the sheet the
    // played command asks for (-1, said, when the workbook lacks it); 0 for
    // a one-sheet workbook; otherwise the sheet dialog's choice, -1 when
    // cancelled.
    int chooseSheet(const QString& workbookName, const std::vector<std::string>& sheets, bool allowBatch);
    // Opens the options' ImportName, asks for the sheet as chooseSheet
    // does and reads it into `sheet`; false when cancelled or when the
    // workbook cannot be read (said).
    bool readImportSheet(const QString& workbookName, bool allowBatch, tavrel::app::SheetGrid& sheet);
    // A file whose structure would misalign the matrix: said with its line
    // and cell, nothing imported.
    static void refuseStructure(const QString& name, const std::string& problem);
    // When every column name is a number, asks whether to use them all
    // the same; true to go on.
    static bool confirmNumberNames(const std::vector<tavrel::app::SimpleVariable>& variables,
                                   const std::string& where);
    QString tempMatrixPath(int slot) const;
    int runModal(QDialog& dialog);
    void endBeep(bool beep);

    WorkHost& work_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    MenuRefresh& menus_;
    SlotOpening& slots_;
    tavrel::app::Session& session_;
};
