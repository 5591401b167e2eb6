// The result-file texts of the matrix errors window and of the repair:
// the error list copied to the results, and the report of a repair that
// changed the cells. Lines end in CR LF, as in the modules' reports.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tavrel::app {

class RepairReport {
  public:
    // Two blank lines, the banner of `caption`, the product line, the date,
    // a blank line, the error lines, a blank line, the banner of `caption`
    // + " completed" and the date again.
    static std::string ErrorList(const std::string& caption, const std::vector<std::string>& lines,
                                 std::chrono::system_clock::time_point when);

    // The report of methods 1 and 2: "Replaced Data", the method's caption,
    // for method 2 both replacement values, the error lines and
    // "Replacement Completed".
    static std::string ReplacedData(int method, const std::string& methodCaption,
                                    const std::string& quantitativeReplacement,
                                    const std::string& categoricalReplacement,
                                    const std::vector<std::string>& lines,
                                    std::chrono::system_clock::time_point when);
};

} // namespace tavrel::app
