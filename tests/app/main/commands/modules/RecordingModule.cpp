// Test module built under the names of several analysis libraries: keeps
// the options file it was given as SEEN.OPT, notes its own name in
// CALLED.TXT and leaves a short report and a graph row file, as an
// ordination library would.
#include <fstream>
#include <iterator>
#include <string>

#define STRINGIZE2(x) #x
#define STRINGIZE(x) STRINGIZE2(x)

extern "C" __attribute__((visibility("default"))) void MODULE_ENTRY() {
    std::ifstream in("TAVREL7.OPT", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream("SEEN.OPT", std::ios::binary) << bytes;
    std::ofstream("CALLED.TXT", std::ios::binary) << STRINGIZE(MODULE_ENTRY);
    std::ofstream("RESULT.TXT", std::ios::binary) << "Test report\r\n";
    std::ofstream("GRAPHROW.GPH", std::ios::binary)
        << "Test scores\r\n       2 points\r\nSU1             0.10000     0.20000\r\nSU2             0.30000 "
           "    0.40000\r\n";
}
