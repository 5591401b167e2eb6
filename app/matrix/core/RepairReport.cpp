#include "matrix/core/RepairReport.h"

#include "base/core/FileUtils.h"
#include "base/core/ResultLogBlocks.h"

namespace tavrel::app {

namespace {

void line(std::string& out, const std::string& text = std::string()) {
    out += text;
    out += "\r\n";
}

void head(std::string& out, const std::string& title, const std::string& date) {
    line(out);
    line(out);
    line(out, TitleBanner(title));
    line(out, std::string("Tavrel, ") + ResultProgramVersion);
    line(out, date);
    line(out);
}

void body(std::string& out, const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        line(out, l);
}

} // namespace

std::string RepairReport::ErrorList(const std::string& caption, const std::vector<std::string>& lines,
                                    std::chrono::system_clock::time_point when) {
    const std::string date = ResultDateLine(when);
    std::string out;
    head(out, caption, date);
    body(out, lines);
    line(out);
    line(out, TitleBanner(caption + " completed"));
    line(out, date);
    return out;
}

std::string RepairReport::ReplacedData(int method, const std::string& methodCaption,
                                       const std::string& quantitativeReplacement,
                                       const std::string& categoricalReplacement,
                                       const std::vector<std::string>& lines,
                                       std::chrono::system_clock::time_point when) {
    const std::string date = ResultDateLine(when);
    std::string out;
    head(out, "Replaced Data", date);
    line(out, "Repair Method: " + methodCaption);
    if (method == 2) {
        line(out);
        line(out, "Quantitative Replacement Value: " + quantitativeReplacement);
        line(out, "Categorical  Replacement Value: " + categoricalReplacement);
    }
    line(out);
    body(out, lines);
    line(out);
    line(out, TitleBanner("Replacement Completed"));
    line(out, date);
    return out;
}

} // namespace tavrel::app
