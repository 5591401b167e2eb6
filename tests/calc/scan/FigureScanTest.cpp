// Every analysis library run on the dune meadow table (and a second matrix
// of site variables) scaled by 1E-12, 1E-06, 1, 1E+06 and 1E+12, and every
// number of every text file it writes read as a reader would take it: an
// exponent keeps its letter, a figure shows no more digits than its
// computation holds and at least three when it is small, and a figure that
// is zero within the computation's rounding reads as zero.
#include "CalcRunFixture.h"
#include "DuneCounts.h"
#include "EngineInputFiles.h"
#include "LibraryEntry.h"
#include "calc/MatrixReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <regex>
#include <set>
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
    // Writes the inputs beyond WORK.QEL, WORK2.QEL and the options (work
    // files of other forms, settings files, a traits matrix, files that an
    // earlier run leaves) for a table scaled by `scale`.
    void (*prepare)(double scale) = nullptr;
    // Whole figures are held values written exactly (an export keeps every
    // digit of a whole number, as a count may be one), not computed ones.
    bool exactWholes = false;
    // One scale tells all: the analysis reads presence and absence only, or
    // copies figures whose every scale the scan reads where they are made.
    bool scaleFree = false;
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

// One cell of the community table that may be set to a value of the user's
// own (unit SU3's Agrostol), 0 to leave the table as it is.
constexpr int BigRow = 2, BigColumn = 1;
double bigCell = 0.0;

// A count of the table scaled, or the big cell where it stands.
double duneValue(int i, int j, double scale) {
    return bigCell != 0.0 && i == BigRow && j == BigColumn ? bigCell : testsupport::Dune[i][j] * scale;
}

testsupport::TestMatrix communityTimes(double scale) {
    testsupport::TestMatrix m;
    for (int i = 0; i < testsupport::DuneUnits; ++i) {
        m.rowNames.push_back("SU" + std::to_string(i + 1));
        std::vector<float> row;
        for (int j = 0; j < testsupport::DuneSpecies; ++j)
            row.push_back(static_cast<float>(duneValue(i, j, scale)));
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

// A traits table made from the dune species: a height and a seed mass
// (scaled with the table) and a growth form of three kinds, each a fixed
// function of the species' place in the list.
testsupport::TestMatrix traitsTimes(double scale) {
    testsupport::TestMatrix m;
    m.colNames = {"Height", "Seed", "Form"};
    m.types = "QQC";
    m.rowEntity = "Species";
    m.colEntity = "Trait";
    for (int j = 0; j < testsupport::DuneSpecies; ++j) {
        m.rowNames.push_back(testsupport::DuneSpeciesNames[j]);
        m.rows.push_back({static_cast<float>((0.5 + (j * 7 % 11) * 0.25) * scale),
                          static_cast<float>((1 + j * 5 % 13) * scale), static_cast<float>(1 + j % 3)});
    }
    return m;
}

void writeText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

// A matrix as the program hands it to the outside modules: comma-separated,
// the counts, types and names in the four header lines, each value the
// shortest text of the double the matrix file holds.
std::string csvOf(const testsupport::TestMatrix& m) {
    std::string t = std::to_string(m.rows.size()) + "," + m.rowEntity + "\r\n" +
                    std::to_string(m.colNames.size()) + "," + m.colEntity + "\r\n";
    for (std::size_t j = 0; j < m.colNames.size(); ++j)
        t += std::string(",") + (m.types.empty() ? 'Q' : m.types[j]);
    t += "\r\n";
    for (const std::string& name : m.colNames)
        t += "," + name;
    t += "\r\n";
    for (std::size_t i = 0; i < m.rows.size(); ++i) {
        t += m.rowNames[i];
        for (const float v : m.rows[i]) {
            char buf[32];
            const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v));
            t += "," + std::string(buf, r.ptr);
        }
        t += "\r\n";
    }
    return t;
}

void runModule(const std::string& module) {
    testsupport::runLibraryEntry(module);
}

// The species file of the compact format: code number, code name, full name.
void writeSpeciesFile(double) {
    std::string t;
    for (int j = 0; j < testsupport::DuneSpecies; ++j)
        t += std::to_string(j + 1) + " " + testsupport::DuneSpeciesNames[j] + " " +
             testsupport::DuneSpeciesNames[j] + " dunensis\r\n";
    writeText("Species.txt", t);
}

// The dune table in the compact format, in two break groups (the halves);
// a tree list takes the values as stem diameters.
void writeCompactData(double scale) {
    writeSpeciesFile(scale);
    std::string t;
    for (int i = 0; i < testsupport::DuneUnits; ++i) {
        if (i % 10 == 0)
            t += std::string("BREAK\r\n") + (i == 0 ? "North" : "South") + "\r\n";
        t += "SU" + std::to_string(i + 1) + "\r\n";
        for (int j = 0; j < testsupport::DuneSpecies; ++j)
            if (testsupport::Dune[i][j] > 0) {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%d %.7g ", j + 1, duneValue(i, j, scale));
                t += buf;
            }
        t += "/\r\n";
    }
    writeText("Dune.txt", t);
}

void writeTraits(double scale) {
    testsupport::writeMatrixFile("WORK3.QEL", traitsTimes(scale));
}

// A randomized complete block design over the dune units: four treatments
// in each of five blocks.
void writeBlockDesign(double) {
    testsupport::TestMatrix m;
    m.colNames = {"Treat", "Block"};
    m.colEntity = "Variable";
    for (int i = 0; i < testsupport::DuneUnits; ++i) {
        m.rowNames.push_back("SU" + std::to_string(i + 1));
        m.rows.push_back({static_cast<float>(i % 4 + 1), static_cast<float>(i / 4 + 1)});
    }
    testsupport::writeMatrixFile("WORK2.QEL", m);
}

// The advisor's answers the profile reads: community data, Sorensen.
void writeAdvisorAnswers(double) {
    std::string t = "7.04\r\n";
    for (int item = 1; item <= 53; ++item)
        t += "Item" + std::to_string(item) + "\r\n" + (item == 7 || item == 8 ? "" : "1") + "\r\n";
    writeText("Advisor7.opt", t);
}

// The fourth corner's work files: the three matrices as comma-separated
// text and its settings (seeded, 99 runs, the combined model, Benjamini
// and Hochberg).
void writeFourthCornerInputs(double scale) {
    writeText("WORK.CSV", csvOf(communityTimes(scale)));
    writeText("WORK2.CSV", csvOf(sitesTimes(scale)));
    writeText("WORK3.CSV", csvOf(traitsTimes(scale)));
    writeText("Traitenvlink.opt",
              "Traits.qel\r\nWORK3.CSV\r\nForthCornerRandomSource 1 = time, 2 = seed; 1\r\n2\r\n"
              "ForthCornerRandomSeeds 1, 9999\r\n321\r\nForthCornerRandomizationRuns 11, 15999; "
              "999\r\n99\r\nForthCornerRandomModel 1, 2, 3, 4, 5, 6; 3\r\n6\r\n"
              "PAdjustmentTypeofProblem 1, 2, 3; 3\r\n3\r\n");
}

// Fuzzy set ordination's work files: the two matrices, the Sorensen
// distances of the units, the two quantitative site variables as axes in
// that order, and its settings (seeded, 99 runs, with the test).
void writeSetGradientInputs(double scale) {
    const testsupport::TestMatrix community = communityTimes(scale);
    writeText("WORK.CSV", csvOf(community));
    writeText("WORK2.CSV", csvOf(sitesTimes(scale)));
    const int n = testsupport::DuneUnits;
    std::string d = std::to_string(n) + ",Plot\r\n" + std::to_string(n) + ",Plot\r\n";
    for (int j = 0; j < n; ++j)
        d += ",Q";
    d += "\r\n";
    for (int j = 0; j < n; ++j)
        d += "," + community.rowNames[j];
    d += "\r\n";
    for (int i = 0; i < n; ++i) {
        d += community.rowNames[i];
        for (int j = 0; j < n; ++j) {
            double diff = 0, sum = 0;
            for (int k = 0; k < testsupport::DuneSpecies; ++k) {
                diff += std::fabs(double(community.rows[i][k]) - community.rows[j][k]);
                sum += double(community.rows[i][k]) + community.rows[j][k];
            }
            char buf[32];
            const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, sum > 0 ? diff / sum : 0.0);
            d += "," + std::string(buf, r.ptr);
        }
        d += "\r\n";
    }
    writeText("DIS.csv", d);
    writeText("FuzzyOrder.txt", "2\r\n0\tA1\r\n1\tMoisture\r\n");
    writeText("FuzzyKeep.txt", "1\tA1\r\n1\tMoisture\r\n0\tManage\r\n0\tHalf\r\n");
    writeText("Setgradient.opt",
              "SetgradientDistanceMeasure\r\nSorensen (Bray-Curtis)\r\nSetgradientRandomSource 1 = "
              "time, 2 = seed; 1\r\n2\r\nSetgradientRandomSeeds 1, 9999\r\n321\r\n"
              "SetgradientRandomizationRuns 11, 15999; 99\r\n99\r\nRandomization Test 0 = no, 1 "
              "= yes; 0\r\n1\r\n");
}

// NMS set up to run briefly and alike every time: few runs from random
// starts of a given seed and few randomized runs, no autopilot.
const std::map<Item, std::string> QuickNms = {{Item::NMSRandomOption, "2"},
                                              {Item::NMSRandomSeeds, "1234"},
                                              {Item::NMSAutopilot, "1"},
                                              {Item::Axes60, "3"},
                                              {Item::NMSRealRuns, "4"},
                                              {Item::NmsRandomizationTest, "2"},
                                              {Item::NmsRandomizationRuns, "4"},
                                              {Item::MaxIterations, "100"},
                                              {Item::PlotDistance, "2"},
                                              {Item::ListStress, "2"},
                                              {Item::Rotation, "3"}};

// A calibration for placing rows: the dune table and its NMS scores in two
// dimensions, saved as the user would save them.
void writeCalibration(double scale) {
    std::map<Item, std::string> items = QuickNms;
    items[Item::Axes60] = "2";
    items[Item::NmsRandomizationTest] = "1";
    writeText("TAVREL7.OPT", testsupport::optionsFileWith(items));
    // The calibration is of the table as it is; a big cell is one of the
    // new rows placed on it.
    const double big = bigCell;
    bigCell = 0.0;
    testsupport::writeMatrixFile("WORK.QEL", communityTimes(scale));
    runModule("rankscaling7");
    fs::rename("GRAPHROW.GPH", "CALIB.GPH");
    fs::copy_file("WORK.QEL", "CALIB.QEL");
    for (const auto& e : fs::directory_iterator(fs::current_path())) {
        const std::string name = e.path().filename().string();
        if (name != "CALIB.GPH" && name != "CALIB.QEL" && name.rfind("WORK", 0) != 0)
            fs::remove_all(e.path());
    }
    bigCell = big;
    testsupport::writeMatrixFile("WORK.QEL", communityTimes(scale));
}

// The quantitative traits as the second matrix, species by traits, for the
// products of the main matrix with it.
void writeTraitsAsSecond(double scale) {
    testsupport::TestMatrix m = traitsTimes(scale);
    m.colNames.pop_back();
    m.types = "QQ";
    for (std::vector<float>& row : m.rows)
        row.pop_back();
    testsupport::writeMatrixFile("WORK2.QEL", m);
}

// A results file of a batch: two PCA runs' reports appended one after the
// other, as a batch playback leaves them (of one kind: correlation and
// covariance eigenvalues of scaled data differ by the scale squared, no
// noise).
void writeBatchResults(double) {
    std::string text;
    for (const char* option : {"2", "2"}) {
        writeText("TAVREL7.OPT", testsupport::optionsFileWith({{Item::PCAOption, option}}));
        runModule("princaxes7");
        std::ifstream in("RESULT.TXT", std::ios::binary);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        if (e.path().filename().string().rfind("WORK", 0) != 0)
            fs::remove_all(e.path());
    writeText("Batch.txt", text);
}

// Every species chosen for a modification of the listed columns.
void chooseEverySpecies(double) {
    std::string t;
    for (const char* name : testsupport::DuneSpeciesNames)
        t += std::string(name) + "\r\n";
    writeText("CHOICES.TMP", t);
}

// Tables whose cross-products matrix is singular, so that the eigenvalues
// of the axes they lack are zero in exact arithmetic: four species over
// three distinct units, each twice (rank two once centred), and a 6 x 6
// diagonal table (its correlations all -0.2, rank five). Written over the
// dune table the scan set up.
void writeTable(double scale, const std::vector<std::vector<double>>& rows) {
    testsupport::TestMatrix m;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m.rowNames.push_back("SU" + std::to_string(i + 1));
        std::vector<float> row;
        for (const double v : rows[i])
            row.push_back(static_cast<float>(v * scale));
        m.rows.push_back(row);
    }
    for (std::size_t j = 0; j < rows[0].size(); ++j)
        m.colNames.push_back(testsupport::DuneSpeciesNames[j]);
    testsupport::writeMatrixFile("WORK.QEL", m);
}

void writeRankTwo(double scale) {
    const std::vector<double> a{1, 0, 2, 5}, b{0, 3, 1, 1}, c{4, 1, 0, 2};
    writeTable(scale, {a, b, c, a, b, c});
}

void writeDiagonal(double scale) {
    std::vector<std::vector<double>> rows(6, std::vector<double>(6, 0.0));
    for (std::size_t i = 0; i < 6; ++i)
        rows[i][i] = 1.0;
    writeTable(scale, rows);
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
    std::vector<Figure> noMark, tooMany, tooFew, noise, mixed;
    int figures = 0;
};

// Where the mantissa of a number text ends ([-+], digits with at most one
// point, one digit at least), npos where there is none.
std::size_t mantissaEnd(const std::string& w, bool& point) {
    std::size_t i = w.empty() || (w[0] != '-' && w[0] != '+') ? 0 : 1;
    std::size_t digits = 0;
    point = false;
    for (; i < w.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(w[i])))
            ++digits;
        else if (w[i] == '.' && !point)
            point = true;
        else
            break;
    }
    return digits > 0 ? i : std::string::npos;
}

// Digits from `at` to the end, their count within [least, most].
bool digitsToEnd(const std::string& w, std::size_t at, std::size_t least, std::size_t most) {
    const std::size_t n = w.size() - std::min(at, w.size());
    return n >= least && n <= most &&
           std::all_of(w.begin() + static_cast<std::ptrdiff_t>(at), w.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// A number as a reader takes it: a mantissa, then perhaps an exponent with
// its letter (E or D).
bool isNumber(const std::string& w) {
    bool point = false;
    const std::size_t end = mantissaEnd(w, point);
    if (end == std::string::npos || end == w.size())
        return end != std::string::npos;
    if (std::string("EeDd").find(w[end]) == std::string::npos)
        return false;
    const std::size_t at = end + 1 < w.size() && (w[end + 1] == '-' || w[end + 1] == '+') ? end + 2 : end + 1;
    return digitsToEnd(w, at, 1, w.size());
}

// A figure whose exponent of two or three digits lost its letter
// ("0.27255246-131").
bool isUnmarked(const std::string& w) {
    bool point = false;
    const std::size_t end = mantissaEnd(w, point);
    return end != std::string::npos && point && end < w.size() && (w[end] == '-' || w[end] == '+') &&
           digitsToEnd(w, end + 1, 2, 3);
}

// Whether a word names an item of the scanned tables: a sample unit, a
// species or a site variable.
bool itemName(const std::string& word) {
    if (word.size() > 2 && word.compare(0, 2, "SU") == 0 && digitsToEnd(word, 2, 1, word.size()))
        return true;
    for (const char* name : testsupport::DuneSpeciesNames)
        if (word == name)
            return true;
    return word == "A1" || word == "Moisture" || word == "Manage" || word == "Half";
}

// A line of a score table: an item's name (after its number, if any),
// then two figures or more, nothing else.
bool scoreRow(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words),
                               std::istream_iterator<std::string>()};
    std::size_t k = !w.empty() && std::all_of(w[0].begin(), w[0].end(), ::isdigit) ? 1 : 0;
    if (k >= w.size() || !itemName(w[k]))
        return false;
    const std::size_t first = k + 1;
    return w.size() >= first + 2 &&
           std::all_of(w.begin() + static_cast<std::ptrdiff_t>(first), w.end(), [](const std::string& f) {
               return isNumber(f) && f.find_first_of(".EeDd") != std::string::npos;
           });
}

// Reads every number of a text file (blank- or comma-separated fields).
void scanFile(const fs::path& path, Findings& f, int mostDigits, bool exactWholes) {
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
        // Where each number ends in the line: the columns of a report's
        // table end alike; lines of other figures that happen to hold as
        // many numbers do not.
        std::vector<std::size_t> ends;
        bool commas = false;
    };
    std::vector<Row> rows;
    const auto tableEnds = [&] {
        if (rows.size() >= 2 && rows[0].numbers.size() >= 2) {
            const std::size_t k = rows[0].numbers.size();
            // A table of the runs' eigenvalues is of one kind: an axis that
            // is zero in exact arithmetic is measured against the table's
            // largest figure, not against its own noise.
            double tableLargest = 0;
            if (path.filename().string().rfind("RandEigs", 0) == 0)
                for (const Row& r : rows)
                    for (const auto& number : r.numbers)
                        if (number.first.find_first_of(".EeDd") != std::string::npos)
                            tableLargest = std::max(tableLargest, std::fabs(number.second));
            for (std::size_t c = 0; c < k; ++c) {
                // Whole numbers without a point are labels or counts (a
                // heading's "Eigval 1" above a row of eigenvalues of
                // 1E-23), not figures of the column's size.
                double largest = tableLargest;
                for (const Row& r : rows)
                    if (r.numbers[c].first.find_first_of(".EeDd") != std::string::npos)
                        largest = std::max(largest, std::fabs(r.numbers[c].second));
                for (const Row& r : rows) {
                    // Noise shows in the exponent form: a fixed figure far
                    // below its column's largest is a figure of another kind
                    // (a correlation below a chi-squared of scaled data).
                    const double v = std::fabs(r.numbers[c].second);
                    if (v > 0 && v < 1e-12 * largest &&
                        r.numbers[c].first.find_first_of("EeDd") != std::string::npos)
                        f.noise.push_back({path.filename().string(), r.line, r.numbers[c].first});
                }
                // One form down a column of a score table or of a
                // comma-separated table: no non-zero figure in exponent form
                // beside one in fixed form.
                if (!rows[0].commas &&
                    !std::all_of(rows.begin(), rows.end(), [](const Row& r) { return scoreRow(r.line); }))
                    continue;
                const Row* fixed = nullptr;
                const Row* exponent = nullptr;
                for (const Row& r : rows) {
                    const std::string& t = r.numbers[c].first;
                    if (r.numbers[c].second == 0 || t.find_first_of(".EeDd") == std::string::npos)
                        continue;
                    (t.find_first_of("EeDd") != std::string::npos ? exponent : fixed) = &r;
                }
                if (fixed && exponent)
                    f.mixed.push_back({path.filename().string(),
                                       fixed->line + "\" beside \"" + exponent->line,
                                       fixed->numbers[c].first + "' / '" + exponent->numbers[c].first});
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
        // A text plot: point codes set side by side inside its frame, whose
        // edge ("!" or "+") opens the line or closes it.
        const std::size_t edge = line.find_first_not_of(' ');
        if (edge != std::string::npos && line.size() > edge + 1 &&
            ((std::string("!+").find(line[edge]) != std::string::npos && line[edge + 1] == ' ') ||
             (line[0] == ' ' && (line.back() == '!' || line.back() == '+'))))
            continue;
        std::string fields = line;
        std::replace(fields.begin(), fields.end(), ',', ' ');
        // Comma-separated values (no blanks that align them) make a table by
        // their count alone.
        Row row{line, {}, {}, line.find(',') != std::string::npos && line.find("  ") == std::string::npos};
        for (std::size_t at = fields.find_first_not_of(' '); at != std::string::npos;
             at = fields.find_first_not_of(' ', at)) {
            const std::size_t end = std::min(fields.find(' ', at), fields.size());
            std::string w = fields.substr(at, end - at);
            at = end;
            while (!w.empty() && std::string("=:;%)\"").find(w.back()) != std::string::npos)
                w.pop_back();
            while (!w.empty() && std::string("(\"").find(w.front()) != std::string::npos)
                w.erase(0, 1);
            if (isUnmarked(w)) {
                f.noMark.push_back({path.filename().string(), line, w});
                continue;
            }
            if (!isNumber(w))
                continue;
            std::string c = w;
            std::replace(c.begin(), c.end(), 'D', 'E');
            std::replace(c.begin(), c.end(), 'd', 'e');
            const double v = std::strtod(c.c_str(), nullptr);
            row.numbers.emplace_back(w, v);
            row.ends.push_back(at);
            if (w.find_first_of(".EeDd") == std::string::npos) {
                // A count or an index; a whole figure of ten digits or more
                // is no count ("1394538184704").
                if (!exactWholes && significantDigits(w) > 9 && w.size() < 16) // not a row of digit codes
                    f.tooMany.push_back({path.filename().string(), line, w});
                continue;
            }
            ++f.figures;
            // A zero with a sign is rounding noise shown as a value.
            if (v == 0 && w[0] == '-')
                f.noise.push_back({path.filename().string(), line, w});
            const int digits = significantDigits(w);
            if (digits > mostDigits)
                f.tooMany.push_back({path.filename().string(), line, w});
            if (v != 0 && std::fabs(v) < 0.1 && significantDigits(w, true) < 3 && !exactSingle(c))
                f.tooFew.push_back({path.filename().string(), line, w});
        }
        if (rows.empty() || rows[0].numbers.size() != row.numbers.size() || row.numbers.size() < 1 ||
            (!row.commas && rows[0].ends != row.ends))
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

// An options map with one item set otherwise.
std::map<Item, std::string> with(std::map<Item, std::string> items, Item item, const char* value) {
    items[item] = value;
    return items;
}

// Functional diversity with every output file: Gower distances, the
// community-weighted means, Rao's Q for all traits and each, FDis on the
// principal coordinates.
const std::map<Item, std::string> EveryDiversityOutput = {{Item::TraitsDMeas, "2"},
                                                          {Item::ListTraitDist, "1"},
                                                          {Item::ListCSVTraitDist, "1"},
                                                          {Item::TraitDistFile, "Dist.csv"},
                                                          {Item::ListCWM, "1"},
                                                          {Item::CWMOutfile, "Cwm.csv"},
                                                          {Item::DoQ, "1"},
                                                          {Item::DoQseparate, "1"},
                                                          {Item::DoQseparateOutfile, "RaoQ.csv"},
                                                          {Item::DoBasicDiv, "1"},
                                                          {Item::DoFDis, "1"},
                                                          {Item::FDisPCoA, "1"},
                                                          {Item::ListPCoAMatrix, "1"},
                                                          {Item::PCoAOutfile, "PCoA.csv"},
                                                          {Item::NonEuclidAdj, "2"}};

// Row placement with every score file.
const std::map<Item, std::string> PlaceEveryRow = {{Item::CalibrationDataFile, "CALIB.QEL"},
                                                   {Item::CalibrationScoresFile, "CALIB.GPH"},
                                                   {Item::Method, "1"},
                                                   {Item::Flag, "1"},
                                                   {Item::Intermediate, "1"},
                                                   {Item::ScoresResultsFile, "2"},
                                                   {Item::ScoresGraphFile, "1"},
                                                   {Item::ScoresTextFile, "2"},
                                                   {Item::ScoresSpreadsheet, "1"},
                                                   {Item::ScoresTextFileName, "SCORES.TXT"}};

// PCA's randomization test, seeded, with few runs and the table of each
// run's eigenvalues written.
const std::map<Item, std::string> PcaRandomizations = {
    {Item::PCARandomizationTest, "2"},  {Item::PcaRandomizationRuns, "19"},
    {Item::PcaRandomOption, "2"},       {Item::PcaRandomSeeds, "77"},
    {Item::PCAWriteRandomization, "2"}, {Item::PCARandomizationFileName, "RandEigsPCA.csv"}};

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
    // Euclidean distances take the data's scale.
    {"accumcurves7", {{Item::SpeciesAreaDistance, "4"}}},
    {"marginsum7", {}},
    {"freqcurves7", {{Item::DistributionVariable, "Agrostol"}}},
    // The randomization tests, seeded, with few runs.
    // With the table of each run's eigenvalues written as well.
    {"princaxes7", PcaRandomizations},
    {"princoords7",
     {{Item::PCoARandomizationTest, "2"},
      {Item::PCoARandomizationRuns, "19"},
      {Item::PCoARandomOption, "2"},
      {Item::PCoARandomSeeds, "77"},
      {Item::PCoAWriteRandomization, "2"}}},
    // Rank-deficient tables: covariance PCA (with its randomization
    // table), correlation PCA of the diagonal table (with its
    // randomization table), and RA.
    {"princaxes7", {{Item::PCAOption, "2"}}, false, 7, writeRankTwo},
    {"princaxes7", with(PcaRandomizations, Item::PCAOption, "2"), false, 7, writeRankTwo},
    {"princaxes7", PcaRandomizations, false, 7, writeDiagonal},
    {"detrendord7", {{Item::DCARA, "2"}}, false, 7, writeRankTwo},
    {"detrendord7",
     {{Item::DcaRaRandomizationTest, "2"},
      {Item::DcaRandomizationRuns, "19"},
      {Item::DcaRandomOption, "2"},
      {Item::DcaRandomSeeds, "77"}}},
    {"constrord7",
     {{Item::CcaRandomizationTest, "2"},
      {Item::CcaRandomizationRuns, "19"},
      {Item::CcaRandomOption, "2"},
      {Item::CcaRandomSeeds, "77"}},
     true,
     8},
    {"constrord7",
     {{Item::CCA, "1"},
      {Item::RdaRandomizationTest, "2"},
      {Item::RdaRandomizationRuns, "19"},
      {Item::RdaRandomOption, "2"},
      {Item::RdaRandomSeeds, "77"}},
     true,
     8},
    {"fidelval7",
     {{Item::MRPPGroupingMatrix, "2"},
      {Item::MRPPVarName, "Manage"},
      {Item::IndicatorRandomizationTest, "2"},
      {Item::IndicatorRandomizationRuns, "19"},
      {Item::IndicatorRandomOption, "2"},
      {Item::IndicatorRandomSeeds, "77"}},
     true},
    {"matcorrtest7",
     {{Item::MantelRandomizationTest, "2"},
      {Item::MantelRandomizationRuns, "19"},
      {Item::MantelRandomOption, "2"},
      {Item::MantelRandomSeeds, "77"}},
     true},
    {"distvariance7",
     {{Item::PerMANOVAFactor1, "Half"},
      {Item::PerMANOVAPairwise, "2"},
      {Item::PerMANOVARandomizationTest, "2"},
      {Item::PerMANOVARandomizationRuns, "19"},
      {Item::PerMANOVARandomOption, "2"},
      {Item::PerMANOVARandomSeeds, "77"}},
     true},
    {"groupperm7",
     {{Item::MRPPGroupingMatrix, "2"}, {Item::MRPPVarName, "Manage"}, {Item::MRPPPairwise, "2"}},
     true,
     8},
    // Outliers of the rows with all three listings; summaries by group.
    {"marginsum7", {{Item::RowColOutliersOption, "2"}, {Item::Outlier, "4"}}},
    {"marginsum7", {{Item::SummaryBreakDown, "2"}, {Item::MRPPVarName, "Manage"}}, true},
    {"hierjoin7", {{Item::ClustrInfo, "2"}, {Item::PrintDistanceMatrix, "2"}, {Item::ClustrMethod, "3"}}},
    {"endpointord7", {{Item::ListResidual, "2"}, {Item::ListDistance, "2"}, {Item::ResidualDistances, "2"}}},
    {"accumcurves7", {{Item::ResamplingMethod, "2"}}},
    {"packtest7", {}, false, 7, nullptr, false, true},
    {"blockperm7",
     {{Item::MRPPVarName, "Treat"},
      {Item::BMRPPVarName, "Block"},
      {Item::BMRPPDistance, "4"},
      {Item::MRPPPairwise, "2"}},
     false,
     8,
     writeBlockDesign},
    {"blockperm7",
     {{Item::MRPPVarName, "Treat"},
      {Item::BMRPPVarName, "Block"},
      {Item::BMRPPDistance, "8"},
      {Item::BMRPPMedian, "2"}},
     false,
     8,
     writeBlockDesign},
    // Cailliez's correction, none (axes of negative eigenvalues subtract)
    // and Lingoes's.
    {"traitdiversity7", EveryDiversityOutput, false, 7, writeTraits},
    {"traitdiversity7", with(EveryDiversityOutput, Item::NonEuclidAdj, "1"), false, 7, writeTraits},
    {"traitdiversity7", with(EveryDiversityOutput, Item::NonEuclidAdj, "3"), false, 7, writeTraits},
    // The fourth-corner statistics are computed in double from the work
    // files' doubles: nine digits in their wide field.
    {"traitenvlink", {}, false, 9, writeFourthCornerInputs},
    {"setgradient", {}, false, 7, writeSetGradientInputs},
    {"rankscaling7", QuickNms},
    // A grid over all axes at once, and each axis as a scaling of its own.
    {"placerows7", PlaceEveryRow, false, 7, writeCalibration},
    {"placerows7", with(PlaceEveryRow, Item::Method, "2"), false, 7, writeCalibration},
    {"datasketch7", {}, true, 7, writeAdvisorAnswers},
    {"datasketch7", {}, false, 7, writeAdvisorAnswers},
    {"taxalists7",
     {{Item::SpeciesFile, "Species.txt"},
      {Item::SpeciesListsAggregate, "1"},
      {Item::SpeciesNumbers, "2"},
      {Item::SpeciesNames, "2"},
      {Item::SpeciesFullNames, "2"},
      {Item::SpeciesAbundanceValues, "2"}},
     false,
     7,
     writeSpeciesFile},
    {"taxalists7",
     {{Item::SpeciesFile, "Species.txt"},
      {Item::SpeciesListsAggregate, "2"},
      {Item::SpeciesAggregateAverages, "2"},
      {Item::SpeciesAggregateSD, "2"},
      {Item::SpeciesAggregateCounts, "2"},
      {Item::SpeciesAggregatePercentages, "2"},
      {Item::SpeciesBreakDown, "2"},
      {Item::MRPPVarName, "Manage"}},
     true,
     7,
     writeSpeciesFile},
    {"listdigest7",
     {{Item::ImportName, "Dune.txt"},
      {Item::SpeciesFile, "Species.txt"},
      {Item::SummaryType, "2"},
      {Item::CompactDataType, "2"},
      {Item::CompactAggregate, "1"},
      {Item::Statistical, "2"},
      {Item::TreeList, "2"},
      {Item::Breakpoints, "2"}},
     false,
     7,
     writeCompactData},
    {"listdigest7",
     {{Item::ImportName, "Dune.txt"},
      {Item::SpeciesFile, "Species.txt"},
      {Item::SummaryType, "2"},
      {Item::CompactDataType, "1"},
      {Item::CompactAggregate, "1"},
      {Item::Statistical, "2"},
      {Item::TreeDataUnits, "1"},
      {Item::QuadratSize, "0.04"}},
     false,
     7,
     writeCompactData},
    {"distwriter7",
     {{Item::MatrixOption, "1"},
      {Item::WriteTo, "3"},
      {Item::SpreadsheetFileType, "1"},
      {Item::WriteSpreadsheetFile, "dist.csv"},
      {Item::IncludeTavrelHeader, "2"}}},
    {"distwriter7",
     {{Item::MatrixOption, "1"},
      {Item::WriteTo, "3"},
      {Item::Main185, "4"},
      {Item::DistanceCorrelation, "2"},
      {Item::SpreadsheetFileType, "1"},
      {Item::WriteSpreadsheetFile, "dist.csv"},
      {Item::DistanceMatrixFormat, "2"}}},
    // Weighted averages of the traits and their plain sums.
    {"matmultiply7",
     {{Item::MultiplyType, "5"}, {Item::Normalize, "1"}, {Item::Divide, "3"}, {Item::Multiply, "2"}},
     false,
     7,
     writeTraitsAsSecond},
    {"matmultiply7",
     {{Item::MultiplyType, "4"}, {Item::Normalize, "1"}, {Item::Divide, "1"}, {Item::Multiply, "2"}},
     false,
     7,
     writeTraitsAsSecond},
    {"datamodify7", {{Item::TransOption, "11"}, {Item::RowCol, "2"}}},
    {"datamodify7", {{Item::TransOption, "17"}}},
    {"datamodify7", {{Item::TransOption, "6"}}},
    {"datamodify7", {{Item::TransOption, "2"}, {Item::Log255, "2"}}, false, 7, chooseEverySpecies},
    {"datamodify7", {{Item::TransOption, "13"}}},
    {"datamodify7", {{Item::TransOption, "16"}}},
    {"gridtoplot7", {{Item::MatrixOption, "1"}, {Item::Matrix, "Grid.gph"}}},
    {"permutedata7", {{Item::MatrixOption, "1"}}},
    {"dataconvert7",
     {{Item::ImportExportOption, "2"},
      {Item::FileType, "5"},
      {Item::ExportName, "Dune.csv"},
      {Item::ImportExportWorkFile, "WORK.QEL"},
      {Item::MatrixOption, "1"}},
     false,
     7,
     nullptr,
     true},
    // Copies the figures of the reports as written: what they show.
    {"batchharvest7",
     {{Item::GleanAnalysis, "PCA"}, {Item::GleanStatisticsFrom, "Batch.txt"}},
     false,
     7,
     writeBatchResults,
     false,
     true},
};

TEST_F(FigureScan, EveryFigureOfEveryLibraryReadsAsItsValueAtAnyScale) {
    for (const Analysis& a : Analyses) {
        for (const double scale : {1e-12, 1e-6, 1.0, 1e6, 1e12}) {
            if (a.scaleFree && scale != 1.0)
                continue;
            SCOPED_TRACE(std::string(a.module) + " at " + std::to_string(scale));
            for (const auto& e : fs::directory_iterator(fs::current_path()))
                fs::remove_all(e.path());
            testsupport::writeMatrixFile("WORK.QEL", communityTimes(scale));
            if (a.second)
                testsupport::writeMatrixFile("WORK2.QEL", sitesTimes(scale));
            if (a.prepare)
                a.prepare(scale);
            std::map<Item, std::string> items = a.options;
            items.emplace(Item::Description, std::string("Scan of ") + a.module);
            write("TAVREL7.OPT", testsupport::optionsFileWith(items));
            // What is there before the run is input, not the library's.
            std::set<std::string> inputs;
            for (const auto& e : fs::directory_iterator(fs::current_path()))
                inputs.insert(e.path().filename().string());
            gauge().reset();
            runModule(a.module);
            EXPECT_EQ(errorText(), "");
            Findings f;
            for (const auto& e : fs::directory_iterator(fs::current_path()))
                if (!inputs.count(e.path().filename().string()))
                    scanFile(e.path(), f, a.mostDigits, a.exactWholes);
            EXPECT_GT(f.figures, 0);
            EXPECT_TRUE(f.noMark.empty()) << "exponents without their letter:\n" << listed(f.noMark);
            EXPECT_TRUE(f.tooMany.empty()) << "more digits than the figure holds:\n" << listed(f.tooMany);
            EXPECT_TRUE(f.tooFew.empty()) << "fewer than three digits:\n" << listed(f.tooFew);
            EXPECT_TRUE(f.noise.empty()) << "rounding noise where zero is meant:\n" << listed(f.noise);
            EXPECT_TRUE(f.mixed.empty()) << "a column in two forms:\n" << listed(f.mixed);
        }
    }
}

// Tokens of a text file that are asterisks alone, counted by file and
// token: a figure its field could not show. A rule of asterisks, alone or
// around a title ("**** NOTE ****"), is no figure.
std::map<std::string, int> asteriskTokens(const fs::path& folder) {
    static const std::regex rule(R"(^\s*\*+(\s+[^*]+\s+\*+)?\s*$)");
    std::map<std::string, int> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (std::regex_match(line, rule))
                continue;
            std::istringstream words(line);
            for (std::string word; words >> word;)
                if (word.size() > 1 && word.find_first_not_of('*') == std::string::npos)
                    ++found[e.path().filename().string() + " " + word];
        }
    }
    return found;
}

// A word that is no number in any spelling a reader or a window shows:
// nan, -nan(ind), INF, Infinity.
bool notANumberWord(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    while (!word.empty() && (word.front() == '-' || word.front() == '+'))
        word.erase(0, 1);
    return word.rfind("nan", 0) == 0 || word == "inf" || word == "infinity" || word == "1.#inf";
}

// The analyses that sum squares or products of the data in a form the
// figure scan does not run: Mantel's test of squared Euclidean distances
// against Gower's, Ward's clusters of Euclidean distances, the power
// transformation with p = 2, DCA and RA with their condensed copy (as the
// menu commands run them) and RDA.
const Analysis SquaringAnalyses[] = {
    {"matcorrtest7", {{Item::MainMantelDistance, "8"}, {Item::SecondMantelDistance, "10"}}, true},
    {"hierjoin7", {{Item::ClustrDistance, "4"}, {Item::ClustrMethod, "6"}}},
    {"datamodify7", {{Item::TransOption, "1"}, {Item::PowerPValue, "2"}}, false, 7, chooseEverySpecies},
    {"detrendord7",
     {{Item::DCARA, "1"},
      {Item::ImportExportOption, "2"},
      {Item::FileType, "3"},
      {Item::ExportName, "DECO.FIL"}}},
    {"detrendord7",
     {{Item::DCARA, "2"},
      {Item::ImportExportOption, "2"},
      {Item::FileType, "3"},
      {Item::ExportName, "DECO.FIL"}}},
    {"constrord7", {{Item::CCA, "1"}}, true},
};

// Runs an analysis on the dune table as it is set up now, in a cleared
// folder; the names of the files that were there before the run.
std::set<std::string> runOnDune(const Analysis& a) {
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        fs::remove_all(e.path());
    testsupport::writeMatrixFile("WORK.QEL", communityTimes(1.0));
    if (a.second)
        testsupport::writeMatrixFile("WORK2.QEL", sitesTimes(1.0));
    if (a.prepare)
        a.prepare(1.0);
    std::map<Item, std::string> items = a.options;
    items.emplace(Item::Description, std::string("Large value in ") + a.module);
    writeText("TAVREL7.OPT", testsupport::optionsFileWith(items));
    std::set<std::string> inputs;
    for (const auto& e : fs::directory_iterator(fs::current_path()))
        inputs.insert(e.path().filename().string());
    runModule(a.module);
    return inputs;
}

// A cell of 1E+20, or the largest value a single holds, is one the readers
// take. Every analysis that sums squares or products of the data either
// carries them where they fit (no figure of asterisks that the table as it
// is does not print, no NaN or infinity in any file, every matrix it writes
// read back whole) or refuses before it starts, naming the cell as the
// user sees it and the largest value it can take.
TEST_F(FigureScan, ValuesNoSingleSquaresAreCarriedOrRefusedByTheirCell) {
    // Every analysis twice over, each run to its end on values at the edge of
    // a single: under the address sanitizer that is longer than any test may
    // take, and the same code runs here in the ordinary build.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "runs in the build without the address sanitizer";
#endif
#endif
    std::vector<const Analysis*> analyses;
    // Presence and absence alone, or figures copied from reports, square
    // nothing.
    for (const Analysis& a : Analyses)
        if (!a.scaleFree)
            analyses.push_back(&a);
    for (const Analysis& a : SquaringAnalyses)
        analyses.push_back(&a);
    for (const Analysis* a : analyses) {
        bigCell = 0.0;
        gauge().reset();
        runOnDune(*a);
        const std::map<std::string, int> usual = asteriskTokens(fs::current_path());
        for (const double big : {1e20, static_cast<double>(std::numeric_limits<float>::max())}) {
            std::string options;
            for (const auto& [item, value] : a->options)
                options += " " + std::to_string(tavrel::options::itemNumber(item)) + "=" + value;
            SCOPED_TRACE(std::string(a->module) + options + ", a cell of " + std::to_string(big));
            bigCell = big;
            gauge().reset();
            const std::set<std::string> inputs = runOnDune(*a);
            const std::string error = errorText();
            if (!error.empty()) {
                // The compact-data reader lists the cells it refuses in the
                // result file, with its other data errors.
                std::ifstream result("RESULT.TXT", std::ios::binary);
                const std::string said = error + std::string(std::istreambuf_iterator<char>(result),
                                                             std::istreambuf_iterator<char>());
                EXPECT_TRUE(
                    std::regex_search(said, std::regex(R"(The value in row (3 \()?SU3\)?, column Agrostol)"
                                                       R"([^\r\n]*(at most|about 3\.4E\+38))")))
                    << error;
                continue;
            }
            for (const auto& [token, count] : asteriskTokens(fs::current_path())) {
                const auto before = usual.find(token);
                EXPECT_LE(count, before == usual.end() ? 0 : before->second) << "asterisks: " << token;
            }
            for (const auto& e : fs::directory_iterator(fs::current_path())) {
                const std::string name = e.path().filename().string();
                if (inputs.count(name))
                    continue;
                std::ifstream in(e.path(), std::ios::binary);
                std::string word;
                while (in >> word)
                    EXPECT_FALSE(notANumberWord(word)) << name << ": " << word;
                std::string upper = name;
                std::transform(upper.begin(), upper.end(), upper.begin(),
                               [](unsigned char c) { return std::toupper(c); });
                if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".QEL") == 0) {
                    calc::CalcMatrix written;
                    EXPECT_EQ(calc::READMATRIX(name, 1, 1, 0, 1, 0, written), 0)
                        << name << ": " << errorText();
                    fs::remove("TAVREL.ERR");
                }
            }
        }
    }
    bigCell = 0.0;
}

// Replaces the text of one cell of a comma-separated work file: the data
// row named `row`, data column `column` (1-based).
void setCsvCell(const std::string& file, const std::string& row, int column, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), out;
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(row + ",", 0) == 0) {
            std::size_t at = 0;
            for (int k = 0; k < column; ++k)
                at = line.find(',', at) + 1;
            const std::size_t end = std::min(line.find_first_of(",\r", at), line.size());
            line.replace(at, end - at, text);
        }
        out += line + "\n";
    }
    writeText(file, out);
}

// Replaces the score of item `item`, axis `axis` (both 1-based) of a graph
// file with a text right-aligned in its 12 columns.
void setGraphScore(const std::string& file, int item, int axis, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string& line = lines[static_cast<std::size_t>(item) + 1];
    line.replace(static_cast<std::size_t>(12 + (axis - 1) * 12), 12,
                 std::string(12 - text.size(), ' ') + text);
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    writeText(file, out);
}

// A reader of a file a library reads, and a cell of it that holds a text
// no calculation takes: the run, how to put the text in the cell, and the
// row and the column as the refusal names them.
struct ReaderCase {
    const char* reader;
    const char* module;
    std::map<Item, std::string> options;
    void (*prepare)(double);
    void (*put)(const std::string& text);
    const char* row;
    const char* column;
};

const ReaderCase ReaderCases[] = {
    {"the fourth corner's main matrix",
     "traitenvlink",
     {},
     writeFourthCornerInputs,
     [](const std::string& t) { setCsvCell("WORK.CSV", "SU3", 2, t); },
     "SU3",
     "Agrostol"},
    {"the fourth corner's second matrix",
     "traitenvlink",
     {},
     writeFourthCornerInputs,
     [](const std::string& t) { setCsvCell("WORK2.CSV", "SU3", 1, t); },
     "SU3",
     "A1"},
    {"the fourth corner's traits",
     "traitenvlink",
     {},
     writeFourthCornerInputs,
     [](const std::string& t) { setCsvCell("WORK3.CSV", "Agrostol", 2, t); },
     "Agrostol",
     "Seed"},
    {"fuzzy set ordination's main matrix",
     "setgradient",
     {},
     writeSetGradientInputs,
     [](const std::string& t) { setCsvCell("WORK.CSV", "SU3", 2, t); },
     "SU3",
     "Agrostol"},
    {"fuzzy set ordination's distances",
     "setgradient",
     {},
     writeSetGradientInputs,
     [](const std::string& t) { setCsvCell("DIS.csv", "SU3", 1, t); },
     "SU3",
     "SU1"},
    {"compact data",
     "listdigest7",
     {{Item::ImportName, "Dune.txt"},
      {Item::SpeciesFile, "Species.txt"},
      {Item::SummaryType, "2"},
      {Item::CompactDataType, "2"},
      {Item::CompactAggregate, "1"}},
     writeCompactData,
     [](const std::string& t) {
         std::ifstream in("Dune.txt", std::ios::binary);
         std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         // SU3's list opens with Agrostol (code 2) at 4.
         const std::size_t at = all.find("SU3\r\n2 4 ") + 5;
         all.replace(at, 3, "2 " + t);
         writeText("Dune.txt", all);
     },
     "SU3",
     "Agrostol"},
    {"a calibration's scores", "placerows7", PlaceEveryRow, writeCalibration,
     [](const std::string& t) { setGraphScore("CALIB.GPH", 3, 2, t); }, "3 (SU3)", "axis 2"},
    {"an imported comma-separated file",
     "dataconvert7",
     {{Item::ImportExportOption, "1"},
      {Item::FileType, "5"},
      {Item::ImportName, "Dune.csv"},
      {Item::MatrixOption, "1"}},
     [](double) { writeText("Dune.csv", csvOf(communityTimes(1.0))); },
     [](const std::string& t) { setCsvCell("Dune.csv", "SU3", 2, t); },
     "SU3",
     "Agrostol"},
};

// Every reader of a file a library reads refuses a cell that holds NaN or
// an infinity in any spelling, or a number beyond the range of the
// calculations, in the one sentence every reader uses, naming the row and
// the column as the user sees them (the matrix reader's own cases are
// tested with it).
TEST_F(FigureScan, EveryReaderRefusesWhatIsNoNumberByRowAndColumn) {
    bigCell = 0.0;
    const std::pair<const char*, const char*> texts[] = {
        {"nan", " is not a finite number (NaN or infinity)."},
        {"NaN", " is not a finite number (NaN or infinity)."},
        {"inf", " is not a finite number (NaN or infinity)."},
        {"-Infinity", " is not a finite number (NaN or infinity)."},
        {"1e300", " is beyond the range of the calculations (about 3.4E+38)."},
        {"-1E+999", " is beyond the range of the calculations (about 3.4E+38)."},
    };
    for (const ReaderCase& c : ReaderCases) {
        for (const auto& [text, says] : texts) {
            // The import keeps double precision: 1e300 is a value it holds.
            if (std::string(c.module) == "dataconvert7" && std::string(text) == "1e300")
                continue;
            SCOPED_TRACE(std::string(c.reader) + " holding " + text);
            for (const auto& e : fs::directory_iterator(fs::current_path()))
                fs::remove_all(e.path());
            testsupport::writeMatrixFile("WORK.QEL", communityTimes(1.0));
            c.prepare(1.0);
            c.put(text);
            std::map<Item, std::string> items = c.options;
            items.emplace(Item::Description, std::string("Reading ") + c.reader);
            writeText("TAVREL7.OPT", testsupport::optionsFileWith(items));
            gauge().reset();
            runModule(c.module);
            // The compact-data reader lists its data errors in the result
            // file and ends the run with them.
            std::ifstream result("RESULT.TXT", std::ios::binary);
            const std::string said = errorText() + std::string(std::istreambuf_iterator<char>(result),
                                                               std::istreambuf_iterator<char>());
            EXPECT_FALSE(errorText().empty());
            EXPECT_NE(said.find(std::string("The value in row ") + c.row + ", column " + c.column + says),
                      std::string::npos)
                << said;
        }
    }
}

// Every analysis library run on the dune table with two units emptied, and
// again with two species never found: a library that refuses over empty
// rows or columns names every one of them by its number and its name, as
// the user sees them in the matrix window, not only the first.
TEST_F(FigureScan, EveryRefusalOverEmptyRowsOrColumnsNamesThemAll) {
    struct Emptied {
        const char* what;
        bool rows;
        int first, second; // 0-based
    };
    for (const Emptied& e : {Emptied{"rows", true, 2, 7}, Emptied{"columns", false, 4, 11}}) {
        testsupport::TestMatrix table = communityTimes(1.0);
        for (int k : {e.first, e.second}) {
            if (e.rows)
                std::fill(table.rows[static_cast<std::size_t>(k)].begin(),
                          table.rows[static_cast<std::size_t>(k)].end(), 0.0f);
            else
                for (auto& row : table.rows)
                    row[static_cast<std::size_t>(k)] = 0.0f;
        }
        const std::vector<std::string>& names = e.rows ? table.rowNames : table.colNames;
        const std::string advice =
            e.rows ? "Delete empty rows from matrix" : "Delete empty columns from matrix";
        const std::string label = e.rows ? "Row number" : "Column number";
        int refusals = 0;
        for (const Analysis& a : Analyses) {
            SCOPED_TRACE(std::string(a.module) + ", empty " + e.what);
            for (const auto& entry : fs::directory_iterator(fs::current_path()))
                fs::remove_all(entry.path());
            testsupport::writeMatrixFile("WORK.QEL", table);
            if (a.second)
                testsupport::writeMatrixFile("WORK2.QEL", sitesTimes(1.0));
            // An input made by another library's run (an NMS calibration)
            // cannot be made from the emptied table; that run is scanned
            // as an analysis of its own.
            try {
                if (a.prepare)
                    a.prepare(1.0);
            } catch (const fs::filesystem_error&) {
                continue;
            }
            std::map<Item, std::string> items = a.options;
            items.emplace(Item::Description, std::string("Scan of ") + a.module);
            write("TAVREL7.OPT", testsupport::optionsFileWith(items));
            gauge().reset();
            runModule(a.module);
            const std::string error = errorText();
            if (error.find(advice) == std::string::npos)
                continue;
            ++refusals;
            for (int k : {e.first, e.second}) {
                char number[16];
                std::snprintf(number, sizeof number, "%8d", k + 1);
                EXPECT_NE(error.find(label + number + "   Name: " + names[static_cast<std::size_t>(k)]),
                          std::string::npos)
                    << error;
            }
        }
        EXPECT_GT(refusals, 0) << "no library refused the emptied " << e.what;
    }
}

} // namespace
