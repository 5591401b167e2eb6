// The dendrogram file (DENDPREP.DEN, one-way clustering) and the two-way
// dendrogram file (DENDPREP.TWD): plain text, one value or name a line,
// CR LF line ends. The clustering library writes them as it clusters; the
// dendrogram windows read them and the two-way window writes its file again
// with the outlines the user drew. Both sides use this one definition.
//
// One clustering part of n items:
//   n                                    I12
//   n item names                         A12 each, in matrix order
//   n-1 fusion lines, in fusion order    I12 survivor, I12 absorbed group
//                                        (1-based, survivor < absorbed),
//                                        objective value in 12 columns
//   n next-item lines                    I12 each: for item k the item that
//                                        follows k in dendrogram order; the
//                                        last item holds minus its number;
//                                        the library starts the order at item 1,
//                                        a saved two-way file anywhere
// One-way file: "Dendprep", title (A80), the rows part.
// Two-way file: "Dendtwowayprep", the main matrix file's date text (A80),
// title (A80), the rows part, "Columns", the columns part, then (only in a
// file saved by the two-way window) outlines of six integer lines each.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::dendro {

inline constexpr const char* OneWayTag = "Dendprep";
inline constexpr const char* TwoWayTag = "Dendtwowayprep";
inline constexpr const char* ColumnsTag = "Columns";

// ---- Fields ------------------------------------------------------------------

// Integer right-aligned in 12 columns (asterisks when it does not fit).
std::string intField(long long value);
// Text left-aligned in w columns, blank-padded or cut.
std::string textField(std::string_view text, int w);
// The library's value field: 12 columns, mantissa below 1 with 5 significant
// digits, two-digit exponent: 1.2345 -> " 0.12345E+01". Rounded half away
// from zero on the value's exact binary expansion.
std::string libraryValueField(double value);
// The two-way window's value field: one digit before the point, 4 decimals,
// at least two exponent digits, right-aligned in 12: " 1.2345E+01".
std::string windowValueField(double value);

// ---- Writing as the library does (streaming, while it clusters) -----------------

// Lines are written as the clustering goes, so a run that fails leaves the
// lines written so far. Every write returns false on a failed write.
class DendrogramWriter {
  public:
    DendrogramWriter() = default;
    ~DendrogramWriter() { close(); }
    DendrogramWriter(const DendrogramWriter&) = delete;
    DendrogramWriter& operator=(const DendrogramWriter&) = delete;

    // Created, or replaced from its start.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    bool close();

    bool oneWayHeader(std::string_view title);
    bool twoWayHeader(std::string_view dateText, std::string_view title);
    bool columnsMarker();
    bool count(std::int32_t n);
    bool name(std::string_view itemName); // A12
    bool fusion(std::int32_t survivor, std::int32_t absorbed, double objective);
    bool next(std::int32_t value);

  private:
    bool line(std::string_view text);
    std::FILE* file_ = nullptr;
};

// ---- The file as read --------------------------------------------------------------

struct Fusion {
    std::int32_t survivor = 0; // 0-based item number of the surviving group
    std::int32_t absorbed = 0; // 0-based
    double objective = 0.0;
};

struct Outline {
    std::int32_t column1 = 0, row1 = 0, column2 = 0, row2 = 0; // 0-based places in dendrogram order
    std::int32_t colour = 0;                                   // colour value as saved (signed)
    std::int32_t lineWidth = 0;
};

struct DendrogramPart {
    std::vector<std::string> names;  // trimmed
    std::vector<Fusion> fusions;     // names.size() - 1, fewer when fusion lines were empty
    std::vector<std::int32_t> next;  // as read, 1-based, negative for the last item
    std::vector<std::int32_t> order; // 0-based items in dendrogram order (from next, starting at item 1)
};

enum class DendrogramKind { OneWay, TwoWay };

struct DendrogramFile {
    DendrogramKind kind = DendrogramKind::OneWay;
    std::string dateText; // two-way only, trimmed
    std::string title;    // trimmed
    DendrogramPart rows;
    DendrogramPart columns; // two-way only
    std::vector<Outline> outlines;
};

struct DendrogramReadResult {
    bool ok = false;
    std::int32_t errorLine = 0; // 1-based line at fault (0: the file itself)
    std::string error;          // what is wrong, for the reader's message
    bool aborted = false;       // the reader's stop request ended the read
    DendrogramFile file;
};

// Parses the text of a file of the expected kind. A first line other than
// the kind's tag, an incomplete part, a value that is not a number, a fusion
// with group numbers outside 1..n, or next-item values that do not make one
// order of all items are refused with the line at fault.
// `stop`, when given, is asked before the 1st, 51st, 101st ... fusion line
// of each part; true ends the read (not ok, `aborted` set, no line named).
DendrogramReadResult parseDendrogram(std::string_view text, DendrogramKind expected,
                                     const std::function<bool()>& stop = {});
// Reads and parses a file; a file that cannot be read is refused.
DendrogramReadResult readDendrogramFile(const std::string& path, DendrogramKind expected,
                                        const std::function<bool()>& stop = {});

// The two-way window's save: the file as held, in the window's layout (counts
// right-aligned in 12, names trimmed, values as windowValueField, next-item
// values from the part's order with -1 for the last item), outlines after the
// columns part. Returns the bytes (CR LF line ends).
std::string formatTwoWayForWindow(const DendrogramFile& file);

} // namespace tavrel::dendro
