/*
 * Compares figures within a tolerance, and gives tests a scratch folder and whole-file reading and
 * writing in bytes, without newline translation.
 */
#include "TempDir.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testsupport {

::testing::AssertionResult nearRel(double actual, double expected, double rel, double floor) {
    // The floor keeps the allowance from shrinking to nothing near zero: expected 0 with floor 1
    // and rel 0.001 still allows 0.001.
    const double scale = std::max(std::fabs(expected), floor);
    const double diff = std::fabs(actual - expected);
    // NaN fails every comparison, so a pair of NaNs needs its own test to count as equal.
    if (diff <= rel * scale || (std::isnan(actual) && std::isnan(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "actual " << actual << " differs from expected " << expected << " by " << diff << " (relative "
           << diff / scale << ", allowed " << rel << ")";
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-test-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testsupport
