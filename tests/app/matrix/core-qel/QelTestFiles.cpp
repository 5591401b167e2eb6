#include "QelTestFiles.h"

#include "TempDir.h"

#include <cctype>
#include <stdexcept>
#include "BuildPaths.h"

namespace qeltest {

std::string hexFixture(const std::string& name) {
    const std::string text = testsupport::readFileBytes(std::string(TAVREL_TEST_DATA_DIR) + "/" + name);
    if (text.empty())
        throw std::runtime_error("missing fixture " + name);
    std::string out;
    // A first digit waits here for its partner, even across blanks and line ends, and a last one
    // without a partner is dropped: 1 and a give 1 * 16 + 10 = 26.
    int high = -1;
    bool comment = false;
    for (char c : text) {
        if (c == '\n') {
            comment = false;
            continue;
        }
        if (comment || c == '#') {
            comment = true;
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            continue;
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

bool MemorySink::write(const char* data, std::size_t size) {
    const int call = static_cast<int>(writeSizes.size());
    writeSizes.push_back(size);
    // A refused write leaves its size in the log but none of its bytes.
    if (failFromCall >= 0 && call >= failFromCall)
        return false;
    bytes.append(data, size);
    return true;
}

bool RecordingProgress::start(const std::string& text) {
    texts.push_back(text);
    return !refuseStart;
}

bool RecordingProgress::step(int permille) {
    const int index = static_cast<int>(steps.size());
    steps.push_back(permille);
    return index != cancelAtStep;
}

tavrel::app::QelMemoryMatrix twoByTwo() {
    tavrel::app::QelMemoryMatrix m(2, 2);
    m.rowEntity = "Plot";
    m.columnEntity = "Species";
    m.columnNames = {"Acer", "Pinus"};
    m.rowNames = {"P1", "P2"};
    m.at(0, 0).setNumber(1.5);
    m.at(0, 1).setNumber(0.0);
    m.at(1, 0).setNumber(10.0);
    m.at(1, 1).setNumber(0.25);
    return m;
}

} // namespace qeltest
