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
#include "workbook/core/SimpleCsvImport.h"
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
    // The import command's own steps, with every dialog answered with what
    // it proposes.
    app::SimpleCsvImport csv;
    if (csv.readBytes(bytes) != app::SimpleCsvImport::Read::Done)
        return 0;
    if (!csv.unknownSeparatorProblem().empty())
        return 0;
    const app::CsvSeparators found = csv.separatorsFound(app::CsvSeparators{});
    std::string problem;
    if (csv.shape(found.field, generate, problem) != app::SimpleCsvImport::Shape::Ready)
        return 0;
    app::SimpleImportPlan plan;
    plan.chosen = csv.variables();
    (void)app::AllNamesAreNumbers(plan.chosen);
    plan.generateNames = generate;
    plan.prefix = "Plot";
    plan.rowsName = "Plots";
    plan.colsName = "Species";
    csv.settle(plan);
    if (plan.lastDataLine != csv.dataLines() ||
        (!generate && plan.rowNames.size() != static_cast<std::size_t>(csv.dataLines())))
        std::abort(); // every data line has its row name
    (void)app::ImportNotesText("fuzz.csv", csv.notes());
    NullSink sink;
    app::QelWriter writer;
    if (!writer.begin(sink))
        return 0;
    csv.write(plan, found.decimal, writer, nullptr);
    writer.end();
    return 0;
}
