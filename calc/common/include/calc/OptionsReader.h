// READOPTS: reads TAVREL7.OPT strictly by position into OPTVALS, checking
// every integer and real against the libraries' ranges of the shared item
// table (tavrel/OptionItems.h). Problems go to the log TMPERR.TXT and never
// stop the run; what was read is echoed to TEMPECHO.TXT, which is kept only
// when an item was out of range or unreadable. Only a missing file (status
// 11) or an unreadable version or cut-level line (status 15, file code 6,
// row 1 or 2) fails; READOPTS never reports, the entry routine does.
//
// Out-of-range values are logged and stay in force. A real that is no
// finite single (NaN, an infinity, 1.0E+999, 3.5E+38) is refused like an
// unreadable value: logged with its text, the item keeps its value. A library that indexes
// a fixed table with an item must clamp it or fail with code 60 itself.
#pragma once

#include "calc/OptValues.h"
#include "calc/TextFile.h"

#include <cstdint>
#include <string>

namespace calc {

inline constexpr const char* OptionsErrorLog = "TMPERR.TXT";
inline constexpr const char* OptionsEchoFile = "TEMPECHO.TXT";

// How many items this library reads: 334, or 331 in the builds that stop
// before items 332-334. Set once by the library before READOPTS.
void setOptionsItemCount(int count);
int optionsItemCount();

std::int32_t READOPTS(std::int32_t& status, std::int32_t& fileCode, std::int32_t& row);

// The item readers; one object per reading. Each increments the item
// counter first and clears the stop flag; the number readers set the range
// flag on a problem (never clear it); every reader sets the stop flag at an
// end of file.
class OptionsReader {
  public:
    OptionsReader(TextFile& options, TextFile& errorLog, TextFile& echo)
        : opt_(options), log_(errorLog), echo_(echo) {}

    void OPTINT(std::int32_t& value, double minimum, double maximum);
    void OPTINT2(std::int32_t& first, std::int32_t& second, double minimum, double maximum,
                 bool storeSecond = true);
    void OPTREAL(float& value, double minimum, double maximum);
    void OPTTEXT(std::string& text, int width); // OPTC240, OPTC80, OPTC20, OPTC12, OPTC4
    void OPTSKIP();

    int counter = 0;
    int rangeFlag = 0;
    int stopFlag = 0;

  private:
    bool next(std::string& line) { return opt_.readLine(line); }
    void logEndOfFile();
    // Counts the item, clears the stop flag and reads its label; false (and
    // the end of file logged) when the label is missing.
    bool startItem(std::string& label);
    // startItem, then the first value line, and the label padded for the
    // log; false (and the end of file logged) when either line is missing.
    bool startNumberItem(std::string& label, std::string& line);
    // Logs a read or range problem of the current item and sets the range flag.
    void logItemProblem(const std::string& label, const std::string& problem);
    void logLine(const std::string& text) { log_.writeLine(text); }

    TextFile& opt_;
    TextFile& log_;
    TextFile& echo_;
};

} // namespace calc
