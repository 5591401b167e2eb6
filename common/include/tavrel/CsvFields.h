// Cutting one line of separated text into its fields, the way spreadsheet
// programs write comma-separated files. Every reader of such lines (the CSV
// import, its separator detection, the trait weights file) cuts them here,
// so that a field means the same thing everywhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The fields of `line` cut at `separator`, each trimmed of blanks, TABs,
// CR and other control characters at both ends. With `quotes`, a field
// whose first non-blank character is a double quote is quoted: separators
// inside the quotes belong to the field, "" inside them stands for one
// quote, and whatever follows the closing quote up to the next separator
// is kept as written; an unclosed quote runs to the end of the line. A
// quote anywhere else is an ordinary character. An empty line is one empty
// field; a separator at the end adds an empty field after it.
std::vector<std::string> SplitCsvFields(std::string_view line, char separator, bool quotes = true);

// The same into `fields` (cleared first), reusing its storage.
void SplitCsvFields(std::string_view line, char separator, bool quotes, std::vector<std::string>& fields);

// Field `index` (from 0) as SplitCsvFields would give it, empty when the
// line has fewer fields; the fields before it are passed over unbuilt.
std::string CsvField(std::string_view line, char separator, bool quotes, std::size_t index);

// How many fields SplitCsvFields would give, without building them.
std::size_t CountCsvFields(std::string_view line, char separator, bool quotes = true);

} // namespace tavrel
