// A comma-separated file as the conversion module reads it, made from the
// user's file whatever the desktop's language: the text read as the simple
// CSV import reads it (UTF-8 with or without a byte-order mark becomes
// Windows-1252), its field separator and decimal mark found from the file
// itself, then every record written again with commas between the fields
// and points in the numbers. Each line stays on its line (a quoted line
// break stays inside its quotes), so that the module's line numbers are
// the lines of the user's file.
#pragma once

#include "workbook/core/CsvImportText.h"

#include <string>
#include <string_view>

namespace tavrel::app {

// `headerRows`: the full layout, whose separators are found from its row
// of names on (the first three rows hold counts and types); `fallback`
// when the file does not tell. `found` gets what the file uses.
std::string ModuleCsvText(std::string_view bytes, bool headerRows, CsvSeparators fallback,
                          CsvSeparators* found = nullptr);

} // namespace tavrel::app
