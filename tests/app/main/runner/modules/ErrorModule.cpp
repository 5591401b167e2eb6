// Test module built as hierjoin7.so: a run that fails. It leaves a report
// and TAVREL.ERR holding the text of ERRTEXT.IN (empty when that is absent).
#include <fstream>
#include <iterator>
#include <string>

extern "C" __attribute__((visibility("default"))) void HIERJOIN7() {
    std::ofstream("RESULT.TXT", std::ios::binary) << "Cluster report cut short\r\n";
    std::ifstream in("ERRTEXT.IN", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream("TAVREL.ERR", std::ios::binary) << text;
}
