// Test module that fails the way a calculation library does: a short report
// and an error file, no other output.
#include <fstream>

#define STRINGIZE2(x) #x
#define STRINGIZE(x) STRINGIZE2(x)

extern "C" __attribute__((visibility("default"))) void MODULE_ENTRY() {
    std::ofstream("RESULT.TXT", std::ios::binary) << STRINGIZE(MODULE_ENTRY) " report\r\nStopped early\r\n";
    std::ofstream("TAVREL.ERR", std::ios::binary) << "Only one group in the grouping variable\r\n";
}
