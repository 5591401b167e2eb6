// The item table of the analysis options file (TAVREL7.OPT and its sister
// files: DefaultAnalyses7.opt, the previous version's TAVREL6.opt and the
// options part of project and batch command files).
//
// The file is positional: a version line, then the 334 items below in this
// order, each a label line followed by its value line or
// lines. Nothing in the file names an item; its position alone does. Both the
// program (writer and reader of the option values) and the calculation
// libraries (their reader of the options) take every fact about an item from
// this one table, so the two sides cannot drift apart.
//
// Conventions of the table
// ------------------------
// * All numbers and texts are in FILE TERMS, i.e. as they stand on the value
//   line: a choice that the program holds as 0 is written 1 and appears here
//   as 1; item 13 is held 0/1 and written 4/5; `fallback` and `initial` are
//   value-line texts ("1", "250", "-.25", "" for an empty text).
// * Reals are written with '.' whatever the locale; the program holds them as
//   text in the user's notation and converts at the file boundary.
// * `min`/`max` are the range the PROGRAM accepts when it reads the item back
//   (both bounds included, reals compared in single precision). It is wide
//   enough for every value the program's own set-up dialogs can store, so
//   what a user chose survives a restart, a project and a batch unchanged.
// * `libMin`/`libMax` are the range the CALCULATION LIBRARIES check the same
//   value against (an out-of-range value is logged to TMPERR.TXT and stays in
//   force there). Where the two ranges differ, both are kept on purpose.
//
// Value lines by ProgramKind (what the program writes):
//   Choice        held (0-based, 16-bit unsigned) + 1
//   OffsetChoice  held + 4 (item 13 only)
//   Integer       held unchanged (16-bit unsigned)
//   Integer32     held unchanged (32-bit signed; items 264, 265, 304)
//   ShortText     held text, at most `capacity` bytes
//   LongText      held text of any length
//   Real          held text with the locale's first decimal separator turned
//                 into '.', and a '.' appended when it has none ("5" -> "5.")
//   NotUsed       an empty line (items 9 and 10)
//   SeedPair      the seed (ShortText of capacity 4), then a line "0"
//   CutLevels     nine Real lines of capacity 8 (item 82)
//
// A complete file has 1 + 334 * 2 + 8 (second seed lines) + 8 (further cut
// level lines) = 685 lines.
#pragma once

#include "tavrel/OptionItemNames.h"
#include "tavrel/ProgramVersion.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrel::options {

inline constexpr int ItemCount = 334;
inline constexpr int CompleteLineCount = 685;
inline constexpr int CutLevelCount = 9;
// The version line the program writes as line 1.
inline constexpr const char* VersionText = tavrel::ProgramVersion;
// The libraries of these builds read only the leading items.
inline constexpr int ShortBuildItemCount = 331;

enum class ProgramKind : std::uint8_t {
    Choice,
    OffsetChoice,
    Integer,
    Integer32,
    ShortText,
    LongText,
    Real,
    NotUsed,
    SeedPair,
    CutLevels,
};

// How the program's reader treats the item.
enum class ReadRule : std::uint8_t {
    Checked,   // converted and checked against min/max; a failure sets `fallback`
    AsRead,    // the text is taken without a check
    NotRead,   // the value line(s) are skipped: unused, or set by the program itself
    BatchOnly, // item 36: Checked while a batch set plays, NotRead otherwise
};

// The field the calculation libraries read the value line(s) into.
enum class LibraryField : std::uint8_t {
    Integer,     // columns 1-10; an all-blank field reads as 0
    IntegerPair, // two lines, each columns 1-10 (the seed, then "0")
    Real,        // columns 1-12; no '.' means the last 3 digits are decimals
    Text240,
    Text80,
    Text20,
    Text12,
    Text4,
    NineValues, // item 82: nine lines, each a real in columns 1-10
};

struct OptionItem {
    std::int16_t number; // 1..334, the position in the file
    const char* name;    // the field name the program's records use
    const char* label;   // the label line, written verbatim
    ProgramKind kind;
    std::uint8_t capacity; // ShortText, Real, SeedPair, CutLevels: bytes held; 0 = unlimited
    ReadRule read;
    bool numericText;   // ShortText/SeedPair holding a whole number, checked on reading
    bool emptyAccepted; // an empty value is kept as it is (seeds, item 27, items 8 and 54, item 82)
    bool hasMax;        // false: only a lower bound is checked (items 6, 27, 194)
    double min;         // program's accepted range, file terms
    double max;
    std::uint32_t excluded;    // bit v set: the whole number v is refused although in range
    const char* fallback;      // file terms; what the program's reader sets on a failed check
    bool fallbackFromDefaults; // run-count items: fallback is the defaults record's value
    const char* initial;       // file terms; what a fresh program holds
    LibraryField libField;
    double libMin; // libraries' range (integer, pair and real fields); 0 for texts
    double libMax;
};

// The whole table, index 0 = item 1.
const std::array<OptionItem, ItemCount>& optionItems();

// One item by its number (1..334).
const OptionItem& optionItem(int number);
const OptionItem& optionItem(Item item);

// Number of value lines the item has in the file (1, 2 for seed pairs, 9 for
// the cut levels).
int valueLineCount(const OptionItem& item);

// Offset between held and written value: 1 for choices, 4 for item 13,
// 0 otherwise.
int writeOffset(const OptionItem& item);

// Whether a whole number in file terms passes the program's check.
bool acceptsWhole(const OptionItem& item, long long fileValue);

// Whether a real passes the program's check; bounds compared in single
// precision, both included.
bool acceptsReal(const OptionItem& item, double value);

// Parsers shared by every reader of the file. Both allow leading blanks and
// an optional sign and refuse an empty text and trailing characters;
// parseReal also refuses what is no finite single (NaN, "inf", "1.0E+999",
// "3.5E+38"), since the libraries hold every real item in single precision.
std::optional<long long> parseWhole(std::string_view text);
std::optional<double> parseReal(std::string_view text);

} // namespace tavrel::options
