// Writer of the distributions file Distrib.gr, which hands the curves of a
// frequency distributions run to the program's distributions plot.
//
// Layout (little-endian; int16/int32 two's complement, reals IEEE single;
// texts blank-padded, not terminated inside their width):
//   0    22  "    Tavrel Graphs v.11"
//   22    1  0;  23 12 zero bytes;  35 1 zero
//   36    2  int16 4 (file kind)
//   38   80  title
//   118   1  0
//   119   4  int32 R (data rows)
//   123   4  int32 C (value columns, x column included)
//   127   4  real32 -99.9999 (missing-value marker, bits C2C7FFF3)
//   131  12  value-axis title "Density     " or "Frequency   "
//   143   1  0
//   144  51  settings block, zero
//   195      C names of 12 characters each followed by a zero byte
//            (variable, then the curves), C type letters 'Q', then R rows:
//            row number right-aligned in 12, a zero byte, C real32 values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace freqcurves {

inline constexpr const char* ContinuousAxisTitle = "Density     ";
inline constexpr const char* DiscreteAxisTitle = "Frequency   ";
inline constexpr int DistribHeaderBytes = 195;
inline constexpr int DistribLeadBytes = 38;

class DistribFileWriter {
  public:
    DistribFileWriter() = default;
    ~DistribFileWriter() { close(); }
    DistribFileWriter(const DistribFileWriter&) = delete;
    DistribFileWriter& operator=(const DistribFileWriter&) = delete;

    // Creates or replaces the file. False when it cannot be opened.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }

    // The first 38 bytes (product text, zero bytes, kind 4).
    bool writeLead();

    // The rest of the header, the names and the types. `names` holds the
    // variable name first, then the curve names (C names in all).
    bool writeHeader(const std::string& title, std::int32_t rows, bool discrete,
                     const std::vector<std::string>& names);

    // One data row: its 1-based number, x and the curve values.
    bool writeRow(std::int32_t number, float x, const float* curves, std::int32_t curveCount);

    // Closes and keeps the file; false when buffered data could not be written.
    bool close();

  private:
    bool put(const void* data, std::size_t size);
    bool putText(const std::string& text, std::size_t width);

    std::FILE* file_ = nullptr;
    std::vector<unsigned char> row_;
};

} // namespace freqcurves
