/*
 * Builds both report texts in memory and returns them as strings. Each starts with repairHead(),
 * takes the caller's lines through body(), and ends with a banner and the date. The date line is
 * made once per report, so head and foot agree.
 */
#include "matrix/core/RepairReport.h"

#include "base/core/FileUtils.h"
#include "base/core/ResultLogBlocks.h"

namespace tavrel::app {

namespace {

// Called without a text, it adds a blank line.
void repairLine(std::string& out, const std::string& text = std::string()) {
    out += text;
    out += "\r\n";
}

// ErrorList passes its caption as the title, ReplacedData a fixed one; the blank line at the end
// sets off what follows.
void repairHead(std::string& out, const std::string& title, const std::string& date) {
    repairLine(out);
    repairLine(out);
    repairLine(out, TitleBanner(title));
    repairLine(out, std::string("Tavrel, ") + ResultProgramVersion);
    repairLine(out, date);
    repairLine(out);
}

void body(std::string& out, const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        repairLine(out, l);
}

} // namespace

std::string RepairReport::ErrorList(const std::string& caption, const std::vector<std::string>& lines,
                                    std::chrono::system_clock::time_point when) {
    const std::string date = ResultDateLine(when);
    std::string out;
    repairHead(out, caption, date);
    body(out, lines);
    repairLine(out);
    // A caption "Errors" closes with the banner of "Errors completed".
    repairLine(out, TitleBanner(caption + " completed"));
    repairLine(out, date);
    return out;
}

std::string RepairReport::ReplacedData(int method, const std::string& methodCaption,
                                       const std::string& quantitativeReplacement,
                                       const std::string& categoricalReplacement,
                                       const std::vector<std::string>& lines,
                                       std::chrono::system_clock::time_point when) {
    const std::string date = ResultDateLine(when);
    std::string out;
    repairHead(out, "Replaced Data", date);
    repairLine(out, "Repair Method: " + methodCaption);
    // Method 2 is the one that inserts values; the others show just their caption.
    if (method == 2) {
        repairLine(out);
        repairLine(out, "Quantitative Replacement Value: " + quantitativeReplacement);
        // The second space makes up for the shorter word, so both values start in the same column.
        repairLine(out, "Categorical  Replacement Value: " + categoricalReplacement);
    }
    repairLine(out);
    body(out, lines);
    repairLine(out);
    repairLine(out, TitleBanner("Replacement Completed"));
    repairLine(out, date);
    return out;
}

} // namespace tavrel::app
