// The short blocks the program writes into the result file for the data
// transfers it carries out itself (saving, exporting, importing, appending
// to a graph file), in the look of a module's report: banner, product line,
// date, the facts, closing banner and date again. Lines end in CR LF.
#pragma once

#include "tavrel/ProgramVersion.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

// The version text of the product line.
inline constexpr const char* ResultProgramVersion = tavrel::ProgramVersion;

// "d mmm yyyy, h:mm:ss" in local time, English month abbreviations.
std::string ResultDateLine(std::chrono::system_clock::time_point when);

// The four blocks. `slotFileName` is the slot's file name without folder.
std::string QelSavedBlock(std::string_view slotFileName, std::string_view outputFile,
                          std::chrono::system_clock::time_point when);
std::string ExportBlock(std::string_view slotFileName, std::string_view exportName, std::string_view format,
                        std::chrono::system_clock::time_point when);
// The title's extension is that of `importName`, in lower case with its dot.
std::string ImportBlock(std::string_view importName, std::string_view format,
                        std::chrono::system_clock::time_point when);
// `report` (a result file holding an import block) with the cells the
// imported matrix cannot use listed before the block's closing banner:
// "Cells with errors:" and `errorLines` (the errors window's heading and
// lines, Windows-1252), each indented. `report` unchanged when it holds
// no import block (a repair has replaced it) or there is nothing to list.
std::string ImportBlockWithErrorCells(const std::string& report, const std::vector<std::string>& errorLines);
std::string GraphAppendBlock(std::string_view graphFile, long appended, long present,
                             std::string_view slotFileName, std::chrono::system_clock::time_point when);

// Writes `block` to `path`, appended (the file is created when missing) or
// replacing the file whole through the replacing write. False when the file
// cannot be opened or written (a replaced file is then left as it was);
// `reason`, when given, then says why in the system's words.
bool WriteResultBlock(const std::string& path, const std::string& block, bool append,
                      std::string* reason = nullptr);

} // namespace tavrel::app
