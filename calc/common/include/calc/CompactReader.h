// Readers of the compact-format data: the species file (code numbers with
// short and long names) and the compact data file (sample units, each a
// list of species codes with values, in break groups). Messages go to the
// result file; data errors are counted, never fatal here. A value that no
// calculation can take (NaN, an infinity, beyond the single range) is such
// an error, named by its sample unit and species.
#pragma once

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

inline constexpr std::int32_t MaxPairs = 1000;

struct SpeciesEntry {
    std::int32_t code = 0;
    std::string shortName = std::string(12, ' ');
    std::string longName = std::string(30, ' ');
};

// One species-file record parsed: kind Entry (code and names), Blank, End
// (Ctrl-Z), NotDigit (first non-blank is no digit), TooLong (more than 8
// digits).
struct SpeciesLine {
    enum Kind { Entry, Blank, End, NotDigit, TooLong } kind = Blank;
    SpeciesEntry entry;
    unsigned char firstChar = 0;
};
SpeciesLine parseSpeciesLine(const std::string& record);

// True when columns 1-5 spell BREAK, each letter in either case.
bool ISBREAK(const std::string& field);

// The state of one run's reading of the data file.
class CompactReader {
  public:
    CompactReader(TextFile& out, std::vector<std::string> dataLines)
        : out_(out), lines_(std::move(dataLines)) {}

    // Layout detection over the first records; true for the one-line layout.
    bool detectOneLine() const;

    // Reads the species table from the species file's records; returns the
    // error count (error 25 already reported when above 0).
    std::int32_t READSPPFILE(const std::vector<std::string>& records, std::int32_t listOption);

    // Starts a pass: back to the first record, NGROUP 0, MOREDATA 1.
    void rewind();

    // Reads the next sample unit into codes/values (nv pairs).
    void READCOMPACT(std::int32_t dataType, std::int32_t treeUnits, std::int32_t exclude, float cutoff,
                     bool oneLine);

    // Species index (1-based) of a code; 0 after reporting when unknown.
    std::int32_t FINDSPECIES(std::int32_t code);

    // Context line of a data error; counts the error.
    void ERRCONTEXT();

    const std::vector<SpeciesEntry>& species() const { return species_; }
    const std::string& sampleName() const { return sampleName_; }
    const std::string& groupName() const { return groupName_; }
    std::int32_t ngroup() const { return ngroup_; }
    std::int32_t nerr() const { return nerr_; }
    bool moreData() const { return moreData_; }
    std::int32_t nv() const { return nv_; }
    const std::vector<std::int32_t>& codes() const { return codes_; }
    const std::vector<float>& values() const { return values_; }
    void countError() { ++nerr_; }

  private:
    enum class ListStatus { Done, EndOfFile, Error };
    // List-directed read of up to `count` numbers (after a name when
    // withName) from the current record on; stops at a slash.
    ListStatus listRead(bool withName, std::int32_t count, std::vector<double>& items);
    // A species as the user knows it: its short name, or its code number
    // where it has none or the species file does not list it.
    std::string speciesLabel(std::int32_t code) const;

    TextFile& out_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::vector<SpeciesEntry> species_;
    std::string sampleName_ = std::string(12, ' ');
    std::string groupName_ = std::string(12, ' ');
    std::int32_t ngroup_ = 0, nerr_ = 0, nv_ = 0;
    bool moreData_ = true;
    std::vector<std::int32_t> codes_ = std::vector<std::int32_t>(MaxPairs + 1, 0);
    std::vector<float> values_ = std::vector<float>(MaxPairs + 1, 0.0f);
};

// Basal area in square decimetres of a tree size in the given units (1 DBH
// cm, 2 DBH in, 3 basal area cm2, 4 dm2, 5 in2).
float basalArea(float size, std::int32_t units);

} // namespace calc
