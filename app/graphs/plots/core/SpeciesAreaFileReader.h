// The species-area file (.spa, written as SPPAREA.SPA by accumcurves7):
// "Spparea", a title, the row count N in characters 1-12, then one line per
// number of subplots k = 1..N with 16-character fields: species mean and
// s.d., and where the file has a distance curve, distance mean and s.d.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace graphs {

struct TSpeciesAreaRow {
    float SpeciesMean = 0, SpeciesUpper = 0, SpeciesLower = 0;
    float DistanceMean = 0, DistanceUpper = 0, DistanceLower = 0;
    // The band fields are set only where the s.d. was read: the last row may
    // lack either s.d.
    bool HasSpeciesBand = false;
    bool HasDistanceBand = false;
};

struct SpeciesAreaData {
    std::string Title; // Windows-1252, trimmed
    std::vector<TSpeciesAreaRow> Rows;
    std::int32_t LastBandRow = -1; // N - 1, or N - 2 when the last row has no species s.d.
    bool NoDistanceCurve = false;
    float SpeciesMeanMinimum = 3.4e38f, SpeciesMeanMaximum = -3.4e38f;
    float DistanceMeanMinimum = 3.4e38f, DistanceMeanMaximum = -3.4e38f;
    float SpeciesBandMinimum = 3.4e38f, SpeciesBandMaximum = -3.4e38f;
    float DistanceBandMinimum = 3.4e38f, DistanceBandMaximum = -3.4e38f;
};

enum class SpeciesAreaReadStatus { Ok, CannotOpen, Invalid, Aborted };

struct SpeciesAreaReadResult {
    SpeciesAreaReadStatus status = SpeciesAreaReadStatus::Ok;
    std::int32_t errorLine = 0; // file line (from 1) of a bad data value; 0 otherwise
    bool ok() const { return status == SpeciesAreaReadStatus::Ok; }
};

// Reads the file's bytes. aborted() is asked before data lines 0, 50,
// 100, ... and stops the reading when it returns true. On failure `data`
// holds what was read before the failure.
SpeciesAreaReadResult readSpeciesArea(std::string_view bytes, SpeciesAreaData& data,
                                      const std::function<bool()>& aborted = {});
SpeciesAreaReadResult readSpeciesAreaFile(const std::string& path, SpeciesAreaData& data,
                                          const std::function<bool()>& aborted = {});

// The message of a failed read ("" for Ok and Aborted).
std::string speciesAreaReadMessage(const std::string& path, const SpeciesAreaReadResult& result);

// A field as a real number: leading blanks, an optional sign, digits with an
// optional "." and an optional exponent, nothing after (a trailing blank, a
// comma or an empty field fail). The decimal point is "." in every locale.
bool parseSpeciesAreaReal(std::string_view text, float& value);

} // namespace graphs
