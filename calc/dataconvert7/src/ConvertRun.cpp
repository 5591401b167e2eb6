/*
 * Carries out one import or export as the options ask. An import lets the reader for the file type
 * fill a TableMatrix, which is then written to the temporary matrix file of the chosen slot; an
 * export reads a work matrix and passes it to the writer for the type, whose output is committed
 * only when the writing has succeeded. Both tell the user what happened through a Report, which
 * stays silent when results are suppressed, and failures go through ERRREPORT. Errors in a file's
 * contents are also appended to the error file.
 */
#include "dataconvert7/ConvertRun.h"

#include "dataconvert7/CondensedReader.h"
#include "dataconvert7/CsvMatrixReader.h"
#include "dataconvert7/ListReader.h"
#include "dataconvert7/MatrixTextWriters.h"
#include "dataconvert7/TableMatrix.h"

#include "calc/GaugeShares.h"
#include "calc/CategoryRecords.h"
#include "calc/EntryFrame.h"
#include "calc/ReplacingFile.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/ReplacedFile.h"
#include "calc/ResultFileRun.h"
#include "calc/OptionsReader.h"
#include "calc/TextFile.h"

#include "tavrel/CategoryList.h"
#include "tavrel/WorkFiles.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace dataconvert {

namespace {

namespace fmt = calc::fmt;
namespace wf = tavrel::workfiles;

// File types as the options file holds them (the program's value plus one).
enum FileKind : int {
    // A type outside this list reaches the default branch of either run, which reports status 60.
    KindCompact = 2,
    KindCondensed = 3,
    KindList = 4,
    KindCsv = 5,
    KindSimpleCsv = 6,
};

// Passed to ERRREPORT as its second argument to tell which file a status belongs to; 0 is passed
// where no file is at fault.
constexpr int ImportFileCode = 22;
constexpr int ExportFileCode = 23;

// Returns a string of its own, so the result does not depend on the option text it was cut from.
std::string optionTrimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

const char* kindText(int kind) {
    switch (kind) {
    case KindCompact:
        return "compact";
    case KindCondensed:
        return "DECORANA/TWINSPAN condensed";
    case KindList:
        return "list (database)";
    case KindCsv:
        return "comma-separated (with header rows)";
    case KindSimpleCsv:
        return "simple comma-separated";
    default:
        return "unknown";
    }
}

// A tick box is stored as 2 when it is ticked; any other value counts as not ticked.
bool ticked(Item item) {
    return calc::OPTVALS().i(item) == 2;
}

// A result file that is written only when results are not suppressed.
class Report {
  public:
    // A null pointer turns line() into a no-op, so the runs can report without asking whether
    // results are suppressed. The file is not owned and must outlive the report.
    explicit Report(calc::TextFile* out) : out_(out) {}
    void line(const std::string& text) {
        if (out_)
            out_->writeLine(text);
    }

  private:
    calc::TextFile* out_;
};

// Used for the export file and the species file alike. runExport calls commit() last, so each
// earlier return leaves it uncalled.
class ReplacingFile : public calc::ReplacingFile {
  public:
    explicit ReplacingFile(std::string path) : calc::ReplacingFile(std::move(path), ".dc7~") {}
};

// WORK.CSV, WORK2.CSV or WORK3.CSV in the work folder: the comma-separated
// copies the program hands to outside modules. No user's export bears these
// names (the program reserves them).
bool moduleWorkFile(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0: the whole path is then the
    // name. Letters are raised by hand, ASCII only, so the locale has no say.
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "WORK.CSV" || name == "WORK2.CSV" || name == "WORK3.CSV";
}

// Anything but 1, 2 or 3 counts as slot 1, which keeps the index slot - 1 into the tables of three
// file names within bounds.
std::int32_t slotOf(std::int32_t matrixOption) {
    return matrixOption >= 1 && matrixOption <= 3 ? matrixOption : 1;
}

// Each changed name with what it became, so that the user can find it (the
// program reads these lines back for its import message).
void listChanges(Report& report, const std::vector<NameChange>& changes) {
    // With 25 changes the first 20 are listed, followed by "... and 5 more".
    constexpr std::size_t Listed = 20;
    for (std::size_t i = 0; i < changes.size() && i < Listed; ++i)
        report.line("   " + changes[i].before + "  ->  " + changes[i].after +
                    (changes[i].madeUnique ? "  (made unique)" : ""));
    if (changes.size() > Listed)
        report.line("   ... and " + std::to_string(changes.size() - Listed) + " more");
}

// Returns 0 or the status. Nothing is written to the matrix file until the reader has succeeded,
// so a refused import leaves the target alone.
std::int32_t runImport(Report& report, int kind) {
    const calc::OptValues& o = calc::OPTVALS();
    const std::string path = optionTrimmed(o.text(Item::ImportName));
    // The program may hand over a converted copy: the report and the
    // messages name the user's own file.
    const std::string shown =
        optionTrimmed(o.text(Item::Filename)).empty() ? path : optionTrimmed(o.text(Item::Filename));
    const std::int32_t slot = slotOf(o.i(Item::MatrixOption));
    static constexpr const char* Temps[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
    const std::string target = Temps[slot - 1];
    TableMatrix m;
    ReadOutcome r;
    std::int64_t repeated = 0;
    // The reading and the matrix file on one bar, by their work: a CSV
    // line's values are read in about the time they are written; the other
    // readers show no steps.
    const bool readSteps = kind == KindCsv || kind == KindSimpleCsv;
    // A first share of 0 leaves the whole bar to the writing.
    calc::GaugeShares bar({readSteps ? 1.0 : 0.0, 1.0});
    bar.enter(0);
    calc::UPDATE("Reading " + path, calc::cancelFlag());
    switch (kind) {
    case KindCsv:
        r = readCsvMatrix(path, true, m, true);
        break;
    // This form has no header rows to name the entities, so the options supply the names. With
    // header rows the reader takes them from the file instead.
    case KindSimpleCsv:
        m.rowEntity = optionTrimmed(o.text(Item::ImportRowName));
        m.colEntity = optionTrimmed(o.text(Item::ImportColName));
        r = readCsvMatrix(path, false, m, true);
        break;
    case KindCondensed:
        r = readCondensedMatrix(path, m);
        break;
    case KindList: {
        ListSettings s;
        // Any value but 2 means the spreadsheet form, and the first-line option counts only there.
        s.speciesSpreadsheet = o.i(Item::ImpDbsMethod) != 2;
        s.firstLine = s.speciesSpreadsheet && ticked(Item::ImpDbsFirstLine);
        s.tab = ticked(Item::ImpDbsTab);
        s.comma = ticked(Item::ImpDbsComma);
        s.space = ticked(Item::ImpDbsSpace);
        s.semicolon = ticked(Item::ImpDbsSemicolon);
        s.doubleQuotes = ticked(Item::ImpDbsDoubleQuotes);
        s.singleQuotes = ticked(Item::ImpDbsSingleQuotes);
        m.rowEntity = optionTrimmed(o.text(Item::ImpDbsRows));
        m.colEntity = optionTrimmed(o.text(Item::ImpDbsCols));
        // Only this reader sets the count of repeated cells; for the other types it stays 0 and
        // the warning at the end is not written.
        r = readListMatrix(path, s, m, repeated);
        break;
    }
    default:
        report.line("This file type is not imported by the conversion module.");
        return calc::ERRREPORT(60, 0, 0);
    }
    if (r.status == 91) {
        report.line("Error in " + shown + (r.line > 0 ? ", line " + std::to_string(r.line) : std::string()) +
                    ":");
        report.line("   " + r.message);
        // The message must reach the user even when results are suppressed.
        calc::ERRREPORT(91, ImportFileCode, 0);
        // Appended, so earlier entries in the error file remain. If it cannot be opened the status
        // is 91 all the same.
        calc::TextFile err;
        if (err.open(wf::ErrorFile, calc::TextFile::Mode::Append)) {
            err.writeLine(shown + (r.line > 0 ? ", line " + std::to_string(r.line) : std::string()) + ":");
            err.writeLine(r.message);
        }
        return 91;
    }
    // Cancelling and lack of storage are not the file's doing, so they are reported with file code
    // 0; a file that would not open is reported with the import code.
    if (r.status != 0)
        return calc::ERRREPORT(r.status, r.status == 50 || r.status == 9 ? 0 : ImportFileCode, 0);
    // Fills in entity names that the file or the options left empty or blank, before the matrix is
    // written.
    if (optionTrimmed(m.rowEntity).empty())
        m.rowEntity = "Row";
    if (optionTrimmed(m.colEntity).empty())
        m.colEntity = "Column";
    std::int32_t cut = 0;
    std::vector<NameChange> changes;
    bar.enter(1);
    calc::UPDATE("Writing " + target, calc::cancelFlag());
    // The writer has reported its own failure by now, so the status is passed on without a second
    // report.
    if (const std::int32_t st = writeTableMatrix(target, m, cut, &changes); st != 0)
        return st;
    report.line("");
    report.line("Imported from " + std::string(kindText(kind)) + " file:");
    report.line("   " + shown);
    report.line(fmt::I(m.rows(), 10) + " " + optionTrimmed(m.rowEntity) + " (rows)");
    report.line(fmt::I(m.cols(), 10) + " " + optionTrimmed(m.colEntity) + " (columns)");
    if (cut > 0)
        report.line("Warning:" + fmt::I(cut, 8) + " name(s) longer than 12 characters were cut to 12.");
    // Row and column names come first; category names follow under a title of their own, as they
    // are cut at 20 characters and not at 12.
    listChanges(report, changes);
    if (!m.categoryChanges.empty()) {
        report.line(std::string(tavrel::qel::CutCategoriesTitle));
        listChanges(report, m.categoryChanges);
    }
    if (repeated > 0)
        report.line("Warning:" + fmt::I(repeated, 8) +
                    " cell(s) listed more than once; their values were added.");
    return 0;
}

// Reads the whole matrix before any output is opened, so a source that cannot be read does not
// touch the export file.
std::int32_t runExport(Report& report, int kind) {
    const calc::OptValues& o = calc::OPTVALS();
    const std::int32_t slot = slotOf(o.i(Item::MatrixOption));
    static constexpr const char* Works[3] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};
    // A work file named in the options goes before the slot's own.
    std::string source = optionTrimmed(o.text(Item::ImportExportWorkFile));
    if (source.empty())
        source = Works[slot - 1];
    const std::string target = optionTrimmed(o.text(Item::ExportName));
    if (target.empty()) {
        report.line("No export file is named.");
        return calc::ERRREPORT(10, ExportFileCode, 0);
    }
    // The values as the file holds them: an export must read back equal.
    calc::ExactMatrix m;
    if (const std::int32_t st = calc::READMATRIX(source, slot == 2 ? 2 : 1, 1, 0, 0, 0, m); st != 0)
        return st;
    ReplacingFile out(target);
    if (!out.open())
        return calc::ERRREPORT(10, ExportFileCode, 0);
    std::unique_ptr<ReplacingFile> species;
    WriteOutcome w;
    calc::UPDATE("Writing " + target, calc::cancelFlag());
    switch (kind) {
    case KindCsv:
        // A user's file carries the category names, which its reader takes
        // back as categories; the modules' work files carry the codes their
        // readers take.
        w = writeCsvMatrix(out.file(), m, true,
                           moduleWorkFile(target) ? calc::CategoryNames{}
                                                  : calc::READCATEGORIES(source, m.natt));
        break;
    case KindSimpleCsv:
        w = writeCsvMatrix(out.file(), m, false, calc::READCATEGORIES(source, m.natt));
        break;
    case KindCondensed:
        w = writeCondensedMatrix(out.file(), m, o.text(Item::Description));
        break;
    case KindList:
        // The options count delimiter and number style from 1, the writer from 0: a stored style
        // of 2 becomes 1, the shortest text.
        w = writeListMatrix(out.file(), m, o.i(Item::ExpDbsDelimiter) - 1, o.i(Item::ExpDbsNumbers) - 1,
                            ticked(Item::ExpDbsQuotedStrings), ticked(Item::ExpDbsOmitZeros));
        break;
    // The only type that writes two files. Under one path the second would replace the first, so
    // equal or empty names are refused before the species file is opened.
    case KindCompact: {
        const std::string speciesPath = optionTrimmed(o.text(Item::SpeciesFile));
        if (speciesPath.empty() || speciesPath == target) {
            report.line("Export file and species file can not be the same");
            return calc::ERRREPORT(10, ExportFileCode, 0);
        }
        species = std::make_unique<ReplacingFile>(speciesPath);
        if (!species->open())
            return calc::ERRREPORT(10, ExportFileCode, 0);
        const bool oneLine = ticked(Item::ExpSingleLine);
        // One line a unit writes every number in full.
        w = writeCompactMatrix(out.file(), species->file(), m, oneLine,
                               oneLine ? 1 : o.i(Item::ExpDbsNumbers) - 1);
        break;
    }
    default:
        report.line("This file type is not exported by the conversion module.");
        return calc::ERRREPORT(60, 0, 0);
    }
    // Something in the matrix that the format cannot take; returning here means neither file is
    // committed.
    if (w.status == 91) {
        report.line("Error: " + w.message);
        calc::ERRREPORT(91, ExportFileCode, 0);
        calc::TextFile err;
        if (err.open(wf::ErrorFile, calc::TextFile::Mode::Append))
            err.writeLine(w.message);
        return 91;
    }
    if (w.status != 0)
        return calc::ERRREPORT(w.status, w.status == 50 ? 0 : ExportFileCode, 0);
    // The species file goes first: if its commit fails, the export file is not committed either.
    // The report of success comes after both, so it is never written for an export that was not
    // completed.
    if ((species && !species->commit()) || !out.commit())
        return calc::ERRREPORT(-6, ExportFileCode, 0);
    report.line("");
    report.line("Exported to " + std::string(kindText(kind)) + " file:");
    report.line("   " + target);
    if (species)
        report.line("   species file " + optionTrimmed(o.text(Item::SpeciesFile)));
    report.line(fmt::I(m.nent, 10) + " " + optionTrimmed(m.rowEntity) + " (rows)");
    report.line(fmt::I(m.natt, 10) + " " + optionTrimmed(m.colEntity) + " (columns)");
    if (!w.note.empty())
        report.line(w.note);
    return 0;
}

// Without other settings a run imports a comma-separated file with header rows into slot 1.
void setDefaults(calc::OptValues& o) {
    o.setI(Item::ImportExportOption, 1);
    o.setI(Item::FileType, KindCsv);
    o.setI(Item::MatrixOption, 1);
}

// The result file is opened first, and if that fails nothing is converted. When results are
// suppressed it is never opened, hence the tests before each direct use of it. The status of the
// run is not needed here, because the runs report their failures themselves.
void convert() {
    const calc::OptValues& o = calc::OPTVALS();
    const bool suppress = o.i(Item::Suppress) == 1;
    calc::TextFile out;
    if (!suppress && calc::OPENRESULT(out) != 0)
        return;
    Report report(suppress ? nullptr : &out);
    if (!suppress) {
        out.writeLine(std::string(25, '*') + " Data Conversion " + std::string(25, '*'));
        std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
        calc::DATESTAMP(out, 1, mo, dd, hh, mi, ss);
    }
    const int kind = o.i(Item::FileType);
    // Only 2 exports; every other value imports.
    if (o.i(Item::ImportExportOption) == 2)
        runExport(report, kind);
    else
        runImport(report, kind);
    if (!suppress) {
        out.writeLine("");
        calc::closeReport(out);
    }
}

} // namespace

// Hands both functions to runWithOptions, which gets the defaults apart from the work so that the
// options can be set up around them.
void runDataConvert() {
    calc::runWithOptions(setDefaults, convert);
}

} // namespace dataconvert
