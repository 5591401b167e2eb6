// Every analysis library run on the dune meadow table (and a second matrix
// of site variables) scaled by 1E-12, 1E-06, 1, 1E+06 and 1E+12, and every
// number of every text file it writes read as a reader would take it: an
// exponent keeps its letter, a figure shows no more digits than its
// computation holds and at least three when it is small, and a figure that
// is zero within the computation's rounding reads as zero.
#include "CalcRunFixture.h"
#include "DuneCounts.h"
#include "EngineInputFiles.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A library's analysis: its module, the options that set it up (in file
// terms), and whether it reads the second matrix.
struct Analysis {
    const char* module;
    std::map<Item, std::string> options;
    bool second = false;
    // The most significant digits a figure may show: seven, what a single
    // holds, unless the library reports double figures.
    int mostDigits = 7;
};

// Site variables of the dune data: the depth of the A1 horizon (cm), a
// moisture class, a management code (four kinds) and the two halves of the
// table (ten units each, for a balanced design).
constexpr double DuneA1[testsupport::DuneUnits] = {2.8, 3.5, 4.3, 4.2, 6.3,  4.3, 2.8, 4.2, 3.7, 3.3,
                                                   3.5, 5.8, 6.0, 9.3, 11.5, 5.7, 4.0, 4.6, 3.7, 3.5};
constexpr int DuneMoisture[testsupport::DuneUnits] = {1, 1, 2, 2, 1, 1, 1, 5, 4, 2,
                                                      1, 4, 5, 5, 5, 5, 2, 1, 1, 5};
constexpr int DuneManagement[testsupport::DuneUnits] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 3,
                                                        3, 1, 1, 1, 4, 3, 4, 4, 4, 4};

testsupport::TestMatrix communityTimes(double scale) {
    testsupport::TestMatrix m;
    for (int i = 0; i < testsupport::DuneUnits; ++i) {
        m.rowNames.push_back("SU" + std::to_string(i + 1));
        std::vector<float> row;
        for (int j = 0; j < testsupport::DuneSpecies; ++j)
            row.push_back(static_cast<float>(testsupport::Dune[i][j] * scale));
        m.rows.push_back(row);
    }
    for (const char* name : testsupport::DuneSpeciesNames)
        m.colNames.push_back(name);
    return m;
}

testsupport::TestMatrix sitesTimes(double scale) {
    testsupport::TestMatrix m;
    m.colNames = {"A1", "Moisture", "Manage", "Half"};
    m.types = "QQCC";
    m.colEntity = "Variable";
    for (int i = 0; i < testsupport::DuneUnits; ++i) {
        m.rowNames.push_back("SU" + std::to_string(i + 1));
        m.rows.push_back({static_cast<float>(DuneA1[i] * scale), static_cast<float>(DuneMoisture[i] * scale),
                          static_cast<float>(DuneManagement[i]), i < 10 ? 1.0f : 2.0f});
    }
    return m;
}

// One number as written in a file, and where.
struct Figure {
    std::string file, line, text;
};

// Significant digits a number text claims: from its first non-zero digit
// to its last digit before an exponent, less the zeros that close a
// fraction (a double's "18.058000" claims five).
int significantDigits(const std::string& text, bool closingZeros = false) {
    const std::size_t e = text.find_first_of("EeDd");
    std::string body = text.substr(0, e);
    if (!closingZeros && body.find('.') != std::string::npos)
        while (!body.empty() && (body.back() == '0' || body.back() == '.'))
            body.pop_back();
    const std::size_t first = body.find_first_of("123456789");
    if (first == std::string::npos)
        return 0;
    int n = 0;
    for (std::size_t k = first; k < body.size(); ++k)
        n += std::isdigit(static_cast<unsigned char>(body[k])) ? 1 : 0;
    return n;
}

// Whether a text is the shortest decimal of the single nearest to it: a
// figure such as 0.05 or 1.6E-11 that its few digits hold exactly.
bool exactSingle(const std::string& text) {
    const float single = std::strtof(text.c_str(), nullptr);
    char buf[32];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, single);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr) == std::strtod(text.c_str(), nullptr);
}

struct Findings {
    std::vector<Figure> noMark, tooMany, tooFew, noise;
    int figures = 0;
};

const std::regex Number(R"(^[-+]?(\d+\.\d*|\.\d+|\d+)([EeDd][-+]?\d+)?$)");
const std::regex Unmarked(R"(^[-+]?(\d+\.\d*|\.\d+)[-+]\d{2,3}$)");
const std::regex Decimal(R"([.EeDd])");

// Reads every number of a text file (blank- or comma-separated fields).
void scanFile(const fs::path& path, Findings& f, int mostDigits) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find('\0') != std::string::npos)
        return; // a binary file
    std::istringstream lines(text);
    std::string line;
    // The numbers of each run of lines with the same count of them: a
    // table, whose columns give the size a figure within rounding of zero
    // is measured against.
    struct Row {
        std::string line;
        std::vector<std::pair<std::string, double>> numbers;
    };
    std::vector<Row> rows;
    const auto tableEnds = [&] {
        if (rows.size() >= 2 && rows[0].numbers.size() >= 2) {
            const std::size_t k = rows[0].numbers.size();
            for (std::size_t c = 0; c < k; ++c) {
                double largest = 0;
                for (const Row& r : rows)
                    largest = std::max(largest, std::fabs(r.numbers[c].second));
                for (const Row& r : rows) {
                    const double v = std::fabs(r.numbers[c].second);
                    if (v > 0 && v < 1e-12 * largest)
                        f.noise.push_back({path.filename().string(), r.line, r.numbers[c].first});
                }
            }
        }
        rows.clear();
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The convergence trace of an iteration: its residuals fall towards
        // the tolerance by design, with the two digits that tell the steps.
        if (line.find("Residual =") != std::string::npos || line.find("tolerance of") != std::string::npos)
            continue;
        std::string fields = line;
        std::replace(fields.begin(), fields.end(), ',', ' ');
        std::istringstream words(fields);
        std::string w;
        Row row{line, {}};
        while (words >> w) {
            while (!w.empty() && std::string("=:;%)\"").find(w.back()) != std::string::npos)
                w.pop_back();
            while (!w.empty() && std::string("(\"").find(w.front()) != std::string::npos)
                w.erase(0, 1);
            if (std::regex_match(w, Unmarked)) {
                f.noMark.push_back({path.filename().string(), line, w});
                continue;
            }
            if (!std::regex_match(w, Number))
                continue;
            std::string c = w;
            std::replace(c.begin(), c.end(), 'D', 'E');
            std::replace(c.begin(), c.end(), 'd', 'e');
            const double v = std::strtod(c.c_str(), nullptr);
            row.numbers.emplace_back(w, v);
            if (!std::regex_search(w, Decimal)) {
                // A count or an index; a whole figure of ten digits or more
                // is no count ("1394538184704").
                if (significantDigits(w) > 9 && w.size() < 16) // not a row of digit codes
                    f.tooMany.push_back({path.filename().string(), line, w});
                continue;
            }
            ++f.figures;
            const int digits = significantDigits(w);
            if (digits > mostDigits)
                f.tooMany.push_back({path.filename().string(), line, w});
            if (v != 0 && std::fabs(v) < 0.1 && significantDigits(w, true) < 3 && !exactSingle(c))
                f.tooFew.push_back({path.filename().string(), line, w});
        }
        if (rows.empty() || rows[0].numbers.size() != row.numbers.size() || row.numbers.size() < 1)
            tableEnds();
        if (!row.numbers.empty())
            rows.push_back(row);
    }
    tableEnds();
}

std::string listed(const std::vector<Figure>& figures) {
    std::string s;
    for (std::size_t k = 0; k < figures.size() && k < 12; ++k)
        s += "  " + figures[k].file + ": '" + figures[k].text + "' in \"" + figures[k].line + "\"\n";
    if (figures.size() > 12)
        s += "  ... " + std::to_string(figures.size() - 12) + " more\n";
    return s;
}

class FigureScan : public testsupport::CalcRunFixture {};

const Analysis Analyses[] = {
    {"princaxes7", {}},
    {"princaxes7", {{Item::PCAOption, "2"}}},
    {"princoords7", {}},
    {"princoords7", {{Item::PCoADistance, "7"}}},
    {"princoords7", {{Item::PCoADistance, "4"}}},
    {"detrendord7", {}},
    {"detrendord7", {{Item::DCARA, "2"}}},
    {"detrendord7", {{Item::DCARA, "1"}}},
    // Percentages of variance explained and the biplot's inflation factor
    // come from double sums, with eight digits.
    {"constrord7", {}, true, 8},
    {"constrord7", {{Item::CCA, "1"}}, true, 8},
    // MRPP reports delta and its moments, summed in double, with eight.
    {"groupperm7", {{Item::MRPPGroupingMatrix, "2"}, {Item::MRPPVarName, "Manage"}}, true, 8},
    {"fidelval7", {{Item::MRPPGroupingMatrix, "2"}, {Item::MRPPVarName, "Manage"}}, true},
    {"distvariance7", {{Item::PerMANOVAFactor1, "Half"}}, true},
    {"matcorrtest7", {}, true},
    {"hierjoin7", {}},
    {"hierjoin7", {{Item::CrudeDen, "1"}}},
    {"hierjoin7", {{Item::CrudeDen, "2"}, {Item::ClustrDistance, "4"}}},
    // Variance/mean ratios are doubles, in a wide fixed field.
    {"rankcurves7", {}, false, 10},
    {"endpointord7", {}},
    {"divisplit7", {}},
    {"accumcurves7", {}},
    {"marginsum7", {}},
    {"freqcurves7", {{Item::DistributionVariable, "Agrostol"}}},
};

TEST_F(FigureScan, EveryFigureOfEveryLibraryReadsAsItsValueAtAnyScale) {
    for (const Analysis& a : Analyses) {
        for (const double scale : {1e-12, 1e-6, 1.0, 1e6, 1e12}) {
            SCOPED_TRACE(std::string(a.module) + " at " + std::to_string(scale));
            for (const auto& e : fs::directory_iterator(fs::current_path()))
                fs::remove_all(e.path());
            testsupport::writeMatrixFile("WORK.QEL", communityTimes(scale));
            if (a.second)
                testsupport::writeMatrixFile("WORK2.QEL", sitesTimes(scale));
            std::map<Item, std::string> items = a.options;
            items.emplace(Item::Description, std::string("Scan of ") + a.module);
            write("TAVREL7.OPT", testsupport::optionsFileWith(items));
            const std::string so = std::string(TAVREL_PROGRAM_DIR) + "/" + a.module + ".so";
            void* handle = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(handle, nullptr) << dlerror();
            std::string entry = a.module;
            std::transform(entry.begin(), entry.end(), entry.begin(),
                           [](unsigned char ch) { return std::toupper(ch); });
            auto run = reinterpret_cast<void (*)()>(dlsym(handle, entry.c_str()));
            ASSERT_NE(run, nullptr) << entry;
            gauge().reset();
            run();
            dlclose(handle);
            EXPECT_EQ(errorText(), "");
            Findings f;
            for (const auto& e : fs::directory_iterator(fs::current_path())) {
                const std::string name = e.path().filename().string();
                if (name == "TAVREL7.OPT" || name.rfind("WORK", 0) == 0)
                    continue;
                scanFile(e.path(), f, a.mostDigits);
            }
            EXPECT_GT(f.figures, 0);
            EXPECT_TRUE(f.noMark.empty()) << "exponents without their letter:\n" << listed(f.noMark);
            EXPECT_TRUE(f.tooMany.empty()) << "more digits than the figure holds:\n" << listed(f.tooMany);
            EXPECT_TRUE(f.tooFew.empty()) << "fewer than three digits:\n" << listed(f.tooFew);
            EXPECT_TRUE(f.noise.empty()) << "rounding noise where zero is meant:\n" << listed(f.noise);
        }
    }
}

} // namespace
