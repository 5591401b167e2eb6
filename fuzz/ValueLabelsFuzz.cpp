// Value labels from damaged input, both ways they reach a library: the
// category records of a matrix file, which READ2 copies into the label and
// pointer files (the first input byte chooses the matrix selector), and a
// label file whose bytes are the input itself. The look-up and the copy
// into a new matrix file then read them back. No input may crash, write
// outside the files' records or grow a file beyond what the input holds.
#include "FuzzMemoryStream.h"
#include "FuzzWorkFolder.h"

#include "calc/MatrixReader.h"
#include "calc/SizeCheck.h"
#include "calc/ValueLabels.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

long long fileSize(const char* name) {
    struct stat st {};
    return stat(name, &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

void readBack(std::int32_t selector, const std::string& types) {
    std::string label;
    for (std::int32_t column = 0; column <= 3; ++column)
        for (std::int32_t code = 0; code <= 3; ++code)
            calc::GETVALUELABEL(column, code, label, selector);
    if (std::FILE* sheet = std::tmpfile()) {
        std::int32_t status = 0;
        calc::COPYVALUELABELS(sheet, types, selector, 0, status);
        if (sheet)
            std::fclose(sheet);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::int32_t selector = (data[0] & 1) + 1;
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;

    // The category records of a matrix, through READ2.
    if (std::FILE* f = fuzzsupport::memoryStream(body, bodySize)) {
        calc::CalcMatrix m;
        std::string name;
        std::int32_t status = 0, row = 0;
        if (calc::READ1(f, m.nent, m.natt, m.rowEntity, m.colEntity, status, row, name) == 0 &&
            calc::SIZECHECK(m.nent, m.natt, 1) == 0) {
            const bool read = calc::READ2(f, m.nent, m.natt, m.values, m.rowNames, m.colNames, m.types, 1, 0,
                                          status, row, selector, 1, name) == 0;
            calc::CLOSEBPMFILES();
            // One pointer record per column, one label record per category
            // record: never more than the input's size can account for.
            const long long limit = 8LL * (m.natt + 1) + 28LL * static_cast<long long>(bodySize);
            if (fileSize(calc::valueLabelPointerFileName(selector)) > limit ||
                fileSize(calc::valueLabelFileName(selector)) > 28LL * static_cast<long long>(bodySize))
                __builtin_trap();
            if (read)
                readBack(selector, m.types);
        }
        std::fclose(f);
        calc::CLOSEBPMFILES();
    }

    // The input as a label file beside an empty pointer file.
    if (std::FILE* labels = std::fopen(calc::valueLabelFileName(selector), "wb")) {
        std::fwrite(body, 1, bodySize, labels);
        std::fclose(labels);
        if (std::FILE* pointers = std::fopen(calc::valueLabelPointerFileName(selector), "wb"))
            std::fclose(pointers);
        readBack(selector, "CQC");
        calc::CLOSEBPMFILES();
    }
    return 0;
}
