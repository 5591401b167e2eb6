// Feeds arbitrary bytes to the simple CSV import as the program runs it:
// the text test, UTF-16 and UTF-8 conversion, the line ends, the copy the
// conversion module would read, the separators found in the file, the
// joined quoted line breaks and the structure check, the rows that do not
// fit, the names as the matrix file keeps them and the matrix written.
// Every input must end as a matrix or a refusal,
// never in a crash.
#include "matrix/core/QelByteSink.h"
#include "matrix/core/QelWriter.h"
#include "workbook/core/CsvImportText.h"
#include "workbook/core/CsvStructure.h"
#include "workbook/core/ImportNotes.h"
#include "workbook/core/ImportedNames.h"
#include "workbook/core/ModuleCsvText.h"
#include "workbook/core/SimpleImport.h"
#include "tavrel/CsvFields.h"

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {
class NullSink : public tavrel::app::QelByteSink {
  public:
    bool write(const char*, std::size_t) override { return true; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace app = tavrel::app;
    if (size == 0)
        return 0;
    // The first byte picks generated or read row names.
    const bool generate = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // UTF-16 with a byte-order mark is read (converted); other non-text is
    // refused before any line is cut.
    if (!app::LooksLikeText(bytes) && app::DetectUtf16(bytes) != app::Utf16Text::WithMark)
        return 0;
    // The copy the conversion module reads, in both layouts.
    (void)app::ModuleCsvText(bytes, generate, app::CsvSeparators{});
    bool bom = false;
    std::vector<std::string> lines = app::SplitTextLines(bytes, bom);
    std::vector<std::int64_t> lineNumbers = app::NonBlankLineNumbers(lines);
    app::RemoveBlankLines(lines);
    std::unordered_map<std::size_t, std::string> originals;
    app::ConvertUtf8Lines(lines, bom, originals);
    if (lines.empty())
        return 0;
    const app::CsvSeparators found = app::DetectCsvSeparators(lines, app::CsvSeparators{});
    std::vector<std::string> written = app::WrittenLines(lines.size(), originals);
    std::string problem;
    const std::vector<std::int64_t> numbersBefore = lineNumbers;
    if (!app::JoinQuotedLineBreaks(lines, lineNumbers, found.field, problem))
        return 0;
    app::FollowJoinedLines(written, numbersBefore, lineNumbers);
    app::ImportNotes notes;
    notes.separatorOnlyRows = app::RemoveSeparatorOnlyLines(lines, found.field, &lineNumbers, &written);
    if (lines.size() != lineNumbers.size() || written.size() != lines.size())
        std::abort(); // every line kept knows its file line
    if (lines.empty())
        return 0;
    if (!app::CsvStructureProblem(lines, lineNumbers, found.field, generate).empty())
        return 0;
    app::SimpleImportPlan plan;
    plan.chosen = app::CsvFileVariables(lines, found.field, generate);
    (void)app::AllNamesAreNumbers(plan.chosen);
    plan.thousandsPoints = true;
    std::int32_t lastPiece = -1;
    for (const app::SimpleVariable& v : plan.chosen)
        lastPiece = std::max(lastPiece, v.piece);
    notes.longRows = app::LongCsvRows(lines, found.field, lastPiece, !generate);
    plan.lastDataLine = static_cast<std::int64_t>(lines.size()) - 1;
    plan.generateNames = generate;
    plan.prefix = "Plot";
    plan.rowsName = "Plots";
    plan.colsName = "Species";
    app::ImportedNames names;
    std::vector<std::string> columnPieces, rowPieces, writtenColumns, writtenRows;
    app::SimpleImportNamePieces(plan, lines, found.field, true, columnPieces, rowPieces);
    app::SimpleImportNamePieces(plan, written, found.field, true, writtenColumns, writtenRows);
    plan.columnNames = names.settle(columnPieces, &writtenColumns);
    if (!generate)
        plan.rowNames = names.settle(rowPieces, &writtenRows);
    notes.names = &names;
    (void)app::ImportNotesText("fuzz.csv", notes);
    NullSink sink;
    app::QelWriter writer;
    if (!writer.begin(sink))
        return 0;
    app::WriteSimpleImport(plan, lines, found.field, true, found.decimal, writer, nullptr);
    writer.end();
    return 0;
}
