// The simple comma-separated import without its dialogs: the file's lines,
// the separators found in it, the checks that refuse a file that cannot
// give the right matrix, the names and notes, and the writing of the
// matrix file. The import command runs these steps in order with its
// dialogs between them; nothing here asks or shows anything.
#pragma once

#include "matrix/core/ImportedMatrixNames.h"
#include "workbook/core/CsvImportText.h"
#include "workbook/core/ImportNotes.h"
#include "workbook/core/ImportedNames.h"
#include "workbook/core/SimpleImport.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrel::app {

class QelWriter;

class SimpleCsvImport {
  public:
    SimpleCsvImport() = default;
    // The notes point at the names kept here.
    SimpleCsvImport(const SimpleCsvImport&) = delete;
    SimpleCsvImport& operator=(const SimpleCsvImport&) = delete;

    enum class Read { Done, CannotRead, Empty };
    // Reads the whole file as lines: blank lines dropped, UTF-8 (or UTF-16
    // with its mark) turned into the program's 8-bit text.
    Read read(const std::string& path);
    // The same from bytes already in memory.
    Read readBytes(std::string_view bytes);

    // The separators the file uses, `fallback` where it does not tell.
    CsvSeparators separatorsFound(CsvSeparators fallback) const;
    // Data lines (lines after the header) as read.
    std::int64_t dataLines() const { return static_cast<std::int64_t>(lines_.size()) - 1; }

    // Why no field separator the import knows can be found, empty when one
    // can: every line holds its values apart by blanks alone (R's
    // write.table default) and none holds a comma, semicolon or TAB.
    std::string unknownSeparatorProblem() const;

    enum class Shape { Ready, Empty, Refused };
    // With the separator and the row-name source chosen: quoted line breaks
    // joined, rows of nothing but separators skipped, and the gaps that would
    // misalign the matrix refused (`problem` says where).
    Shape shape(char separator, bool generatedNames, std::string& problem);
    const std::vector<SimpleVariable>& variables() const { return variables_; }
    // The 1-based file line of the header.
    std::int64_t headerFileLine() const { return lineNumbers_.empty() ? 1 : lineNumbers_.front(); }

    // The plan's chosen variables and settings in; its rows, names and the
    // notes of long rows and changed names filled in.
    void settle(SimpleImportPlan& plan);
    // Writes the matrix file; the writer must have begun.
    TransferOutcome write(const SimpleImportPlan& plan, char decimal, QelWriter& writer,
                          const TransferStep& step) const;

    ImportNotes& notes() { return notes_; }

  private:
    std::vector<std::string> lines_;
    std::vector<std::int64_t> lineNumbers_; // the file line of each line kept
    std::unordered_map<std::size_t, std::string> utf8Lines_;
    std::vector<std::string> asWritten_;
    std::vector<SimpleVariable> variables_;
    char separator_ = ',';
    ImportedNames names_;
    ImportNotes notes_;
};

} // namespace tavrel::app
