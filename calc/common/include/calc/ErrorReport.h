// The error reporter of the calculation libraries and its message table.
//
// A run fails by leaving TAVREL.ERR in the work folder (the current folder
// of the run); ERRREPORT is the only writer of that file. Conventions every
// routine follows:
//   - status: int32_t, 0 for success, otherwise an error code of the table
//     (-10..-1, 1..356, 1791..1795);
//   - file code: 0, or the code (1..62) of the file being read or written
//     when the failure happened ("Error reading main matrix." = 1, second
//     matrix = 2, options file = 6, graph file read = 3, write = 13, ...);
//   - row: a row, column, item or node number some messages print (0 when
//     none applies; several messages print it only when not 0 / above 0);
//   - name: the caller's 12-character error name, blank-padded (messages
//     such as 26, 64, 110 print it as exactly 12 characters).
// The routine that detects a failure calls ERRREPORT once and returns the
// code; its callers return the code unchanged without reporting again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

// The libraries are built with one of three versions of the table; the
// entries a version lacks write nothing. Each library sets its version once
// at the start of its entry routine (the default is the full table).
enum class ErrTableVersion { Full, Without327, Without326And327 };
void setErrTableVersion(ErrTableVersion version);
ErrTableVersion errTableVersion();

// The 12-character error-name buffer: blank-padded, longer text cut.
std::string errName(std::string_view text = {});

// Lines of the file-code entry (empty for 0, a gap or a code off the table).
std::vector<std::string> fileCodeMessage(std::int32_t fileCode, std::int32_t row);
// Lines of the error-code entry under the current table version (empty for
// 0, a gap, a code off the table or one the version lacks).
std::vector<std::string> errorCodeMessage(std::int32_t errorCode, std::int32_t row, std::string_view name);
// Everything ERRREPORT writes: the file-code lines, then the error-code lines.
std::vector<std::string> errorMessage(std::int32_t errorCode, std::int32_t fileCode, std::int32_t row,
                                      std::string_view name);

// A reader's own refusal: its message, passed whole as the name, is the
// entry (it names the row and the column as the user sees them).
inline constexpr std::int32_t ReadRefusal = 361;

// The message of code 76 (empty columns) or 77 (empty rows) naming every
// one of them: the code's advice, then one line per column or row with its
// number and, when `names` are given, its name as the user sees it. A long
// list ends after its first ListedEmpty lines with the count of the rest.
inline constexpr std::size_t ListedEmpty = 40;
std::vector<std::string> emptyMessage(std::int32_t errorCode, const std::vector<std::int32_t>& numbers,
                                      const std::vector<std::string>* names = nullptr);
// Writes that message to TAVREL.ERR and returns errorCode.
std::int32_t EMPTYREPORT(std::int32_t errorCode, const std::vector<std::int32_t>& numbers,
                         const std::vector<std::string>* names = nullptr);

// Creates or replaces TAVREL.ERR in the current folder with the message of
// the codes (CR LF line ends). A code without an entry still leaves the file,
// empty. A failure to write is not reported anywhere. Returns errorCode so
// that a detecting routine can write `return ERRREPORT(code, file, row, name);`.
std::int32_t ERRREPORT(std::int32_t errorCode, std::int32_t fileCode, std::int32_t row,
                       std::string_view name = {});

} // namespace calc
