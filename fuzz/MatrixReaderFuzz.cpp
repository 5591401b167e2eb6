// Feeds arbitrary bytes to the libraries' two-pass matrix reader (READ1,
// SIZECHECK, READ2), as it stands and transposed: every input must end in
// a status, never in a crash, a write outside the arrays or a runaway
// allocation. A successful read leaves arrays of exactly the sizes the
// header gave.
#include "FuzzMemoryStream.h"
#include "FuzzWorkFolder.h"

#include "calc/MatrixReader.h"
#include "calc/SizeCheck.h"
#include "calc/ValueLabels.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::int32_t normal : {1, 0}) {
        std::FILE* f = fuzzsupport::memoryStream(data, size);
        if (!f)
            return 0;
        calc::CalcMatrix m;
        std::string name;
        std::int32_t status = 0, row = 0, rows = 0, cols = 0;
        if (calc::READ1(f, rows, cols, m.rowEntity, m.colEntity, status, row, name) == 0) {
            m.nent = normal == 1 ? rows : cols;
            m.natt = normal == 1 ? cols : rows;
            if (calc::SIZECHECK(m.nent, m.natt, 1) == 0 &&
                calc::READ2(f, m.nent, m.natt, m.values, m.rowNames, m.colNames, m.types, normal, 0, status,
                            row, 1, 0, name) == 0) {
                const auto n = static_cast<std::size_t>(m.nent), p = static_cast<std::size_t>(m.natt);
                if (m.values.size() != n * p || m.rowNames.size() != n || m.colNames.size() != p)
                    __builtin_trap();
            }
        }
        std::fclose(f);
        calc::CLOSEBPMFILES();
    }
    return 0;
}
