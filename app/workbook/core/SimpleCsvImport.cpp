#include "workbook/core/SimpleCsvImport.h"

#include "workbook/core/CsvStructure.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::app {

SimpleCsvImport::Read SimpleCsvImport::read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Read::CannotRead;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0) {
        ::close(fd);
        return Read::CannotRead;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) {
        ::close(fd);
        return readBytes({});
    }
    // The file mapped rather than copied: its lines are the one copy made,
    // which keeps a large file's cost to one pass over it.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
        ::close(fd);
        ::madvise(mapped, size, MADV_SEQUENTIAL);
        const Read read = readBytes(std::string_view(static_cast<const char*>(mapped), size));
        ::munmap(mapped, size);
        return read;
    }
    std::string bytes;
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != size)
        return Read::CannotRead;
    return readBytes(bytes);
}

SimpleCsvImport::Read SimpleCsvImport::readBytes(std::string_view bytes) {
    bool byteOrderMark = false;
    lines_ = SplitTextLines(bytes, byteOrderMark);
    lineNumbers_ = NonBlankLineNumbers(lines_);
    RemoveBlankLines(lines_);
    // UTF-8 (what today's programs write) becomes the matrix file's 8-bit
    // text; lines that lose characters keep their UTF-8 text for the
    // message at the end.
    ConvertUtf8Lines(lines_, byteOrderMark, utf8Lines_);
    return lines_.empty() ? Read::Empty : Read::Done;
}

CsvSeparators SimpleCsvImport::separatorsFound(CsvSeparators fallback) const {
    return DetectCsvSeparators(lines_, fallback);
}

std::string SimpleCsvImport::unknownSeparatorProblem() const {
    return UnknownSeparatorProblem(lines_);
}

SimpleCsvImport::Shape SimpleCsvImport::shape(char separator, bool generatedNames, std::string& problem) {
    separator_ = separator;
    // The lines as written where characters were lost, for the names'
    // message: each name paired with its own text, however many names
    // became the same 8-bit text.
    asWritten_ = WrittenLines(lines_.size(), utf8Lines_);
    utf8Lines_.clear();
    // A quoted field holding a line break is one field of one row.
    const std::vector<std::int64_t> numbersBefore = lineNumbers_;
    if (!JoinQuotedLineBreaks(lines_, lineNumbers_, separator, problem))
        return Shape::Refused;
    FollowJoinedLines(asWritten_, numbersBefore, lineNumbers_);
    // A blank spreadsheet row is exported as a row of separators: skipped
    // like a blank line, and counted.
    notes_.separatorOnlyRows = RemoveSeparatorOnlyLines(lines_, separator, &lineNumbers_, &asWritten_);
    if (lines_.empty())
        return Shape::Empty;
    // A gap that would shift values into the wrong column or row is
    // refused before any matrix is written.
    problem = CsvStructureProblem(lines_, lineNumbers_, separator, generatedNames);
    if (!problem.empty())
        return Shape::Refused;
    variables_ = CsvFileVariables(lines_, separator, generatedNames);
    return Shape::Ready;
}

void SimpleCsvImport::settle(SimpleImportPlan& plan) {
    plan.headerLine = 0;
    plan.firstDataLine = 1;
    plan.lastDataLine = dataLines();
    plan.rowNamesPiece = 0;
    plan.thousandsPoints = true;
    // The data fields the header names: a value beyond them would be lost.
    std::int32_t lastPiece = -1;
    for (const SimpleVariable& v : variables_)
        lastPiece = std::max(lastPiece, v.piece);
    notes_.longRows = LongCsvRows(lines_, separator_, lastPiece, !plan.generateNames);

    std::vector<std::string> columnPieces, rowPieces, writtenColumns, writtenRows;
    SimpleImportNamePieces(plan, lines_, separator_, true, columnPieces, rowPieces);
    SimpleImportNamePieces(plan, asWritten_, separator_, true, writtenColumns, writtenRows);
    asWritten_.clear();
    asWritten_.shrink_to_fit();
    // Each name as the header gives it: in R's form one field to the left
    // of its values.
    for (std::size_t k = 0; k < plan.chosen.size() && k < columnPieces.size(); ++k)
        columnPieces[k] = plan.chosen[k].name;
    plan.columnNames = names_.settle(columnPieces, &writtenColumns);
    if (!plan.generateNames)
        plan.rowNames = names_.settle(rowPieces, &writtenRows);
    notes_.names = &names_;
}

TransferOutcome SimpleCsvImport::write(const SimpleImportPlan& plan, char decimal, QelWriter& writer,
                                       const TransferStep& step) const {
    return WriteSimpleImport(plan, lines_, separator_, true, decimal, writer, step);
}

} // namespace tavrel::app
