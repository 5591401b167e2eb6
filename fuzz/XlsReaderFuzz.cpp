// Feeds arbitrary bytes to the .xls reader (libfreexl reads from a file, so
// each input is written to the target's private folder first).
//
// libfreexl runs in a sandboxed child for every pass, and what goes wrong
// there (an over-read the sanitizer reports, a crash, a forbidden call) ends
// the child, not the run: the target counts how the children ended and
// prints the count when the run ends, so that the test command can show
// it. A sanitizer report in the child ends it at the report's first write
// (the child may write to its answer pipe alone), so the library's
// over-reads are among the children killed by the sandbox. A finding in
// the reader's own parent side still stops the run.
#include "FuzzWorkFolder.h"

#include "workbook/core/XlsReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct ChildEnds {
    unsigned long started = 0, killed = 0, died = 0;
};

ChildEnds& childEnds() {
    static ChildEnds ends;
    return ends;
}

void count(const tavrel::app::XlsReader& reader) {
    using End = tavrel::app::ReadingSandbox::End;
    ChildEnds& ends = childEnds();
    if (reader.childEnd() != End::NotRun)
        ++ends.started;
    if (reader.childEnd() == End::Killed)
        ++ends.killed;
    else if (reader.childEnd() == End::Died)
        ++ends.died;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    std::atexit([] {
        const ChildEnds& ends = childEnds();
        std::fprintf(stderr,
                     "children of the .xls reader: %lu started, %lu killed by the sandbox, %lu died\n",
                     ends.started, ends.killed, ends.died);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::writeInput("input.xls", data, size);
    tavrel::app::XlsReader reader;
    const bool opened = reader.openFile("input.xls");
    count(reader);
    if (!opened)
        return 0;
    for (std::size_t s = 0; s < reader.sheetNames().size() && s < 4; ++s) {
        tavrel::app::SheetGrid sheet;
        reader.readSheet(s, sheet);
        count(reader);
    }
    return 0;
}
