// Test module built as princaxes7.so: notes which work files it found when
// it was called, then leaves a report, a graph row file and a proposed new
// second matrix (a copy of WORK.QEL), as an ordination library would.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {
bool present(const char* name) {
    return ::access(name, F_OK) == 0;
}
} // namespace

extern "C" __attribute__((visibility("default"))) void PRINCAXES7() {
    {
        std::ofstream seen("SEEN.TXT", std::ios::binary);
        for (const char* name : {"TAVREL.ERR", "TEMP.QEL", "TEMP2.QEL", "TEMP3.QEL", "WORK.QEL", "WORK2.QEL",
                                 "WORK3.QEL", "CHOICES.TMP", "TAVREL7.OPT", "GRAPHROW.GPH"})
            seen << name << '=' << (present(name) ? 1 : 0) << '\n';
    }
    std::ofstream("RESULT.TXT", std::ios::binary) << "Test ordination report\r\n";
    std::ofstream("GRAPHROW.GPH", std::ios::binary)
        << "Test scores\r\n       2 points\r\nSU1             0.10000     0.20000\r\nSU2             0.30000 "
           "    0.40000\r\n";
    std::ifstream in("WORK.QEL", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream("TEMP2.QEL", std::ios::binary) << bytes;
}
