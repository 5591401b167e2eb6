/*
 * Builds report text in memory and writes it to disk as a separate step. Each block function
 * starts with head, adds its facts through line, and closes with a banner and the same time that
 * head printed. ImportBlockWithErrorCells works on finished text and finds its place by the
 * closing banner, so that banner's wording must stay the same there and in ImportBlock.
 * WriteResultBlock then either replaces the file or appends to it.
 */
#include "base/core/ResultLogBlocks.h"

#include "base/core/FileUtils.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace tavrel::app {

namespace {

constexpr const char* Indent = "     ";

// Ends every line with CR LF itself; called without text it makes a blank line. Since the line
// ends are part of the text, the file must be written in binary mode.
void line(std::string& out, std::string_view text = {}) {
    out += text;
    out += "\r\n";
}

// Two blank lines come first, which set the block apart from whatever stands above it when it is
// appended.
void head(std::string& out, std::string_view title, std::chrono::system_clock::time_point when) {
    line(out);
    line(out);
    line(out, TitleBanner(title));
    line(out, std::string("Tavrel, ") + ResultProgramVersion);
    line(out, ResultDateLine(when));
    line(out);
}

// Accepts both kinds of slash, so "C:\In\Plots.csv" and "/in/Plots.csv" both give "Plots.csv"; a
// path without a slash is returned whole.
std::string fileNameOnly(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::string ResultDateLine(std::chrono::system_clock::time_point when) {
    // A fixed table instead of strftime keeps the month names English whatever the locale. tm_mon
    // runs from 0 to 11 and so indexes it directly.
    static constexpr const char* Months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[64];
    // Day and hour are not padded, minutes and seconds are: "3 Mar 2024, 9:05:07". tm_year counts
    // from 1900, so 124 prints as 2024.
    std::snprintf(buffer, sizeof buffer, "%d %s %d, %d:%02d:%02d", tm.tm_mday, Months[tm.tm_mon],
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

// The format line is fixed here, while ExportBlock takes the format's name from its caller.
std::string QelSavedBlock(std::string_view slotFileName, std::string_view outputFile,
                          std::chrono::system_clock::time_point when) {
    std::string out;
    head(out, "Saving Data", when);
    line(out, std::string(Indent) + "Saving from " + std::string(slotFileName) + " Matrix");
    line(out);
    line(out, std::string(Indent) + "Output file: " + std::string(outputFile));
    line(out);
    line(out, std::string(Indent) + "Qel format");
    line(out);
    line(out, TitleBanner("Save completed"));
    line(out, ResultDateLine(when));
    return out;
}

std::string ExportBlock(std::string_view slotFileName, std::string_view exportName, std::string_view format,
                        std::chrono::system_clock::time_point when) {
    std::string out;
    head(out, "Exporting Data", when);
    line(out, std::string(Indent) + "Exporting from " + std::string(slotFileName) + " Matrix");
    line(out);
    line(out, std::string(Indent) + "Output file: " + std::string(exportName));
    line(out);
    line(out, std::string(Indent) + std::string(format) + " format");
    line(out);
    line(out, TitleBanner("Export completed"));
    line(out, ResultDateLine(when));
    return out;
}

std::string ImportBlock(std::string_view importName, std::string_view format,
                        std::chrono::system_clock::time_point when) {
    const std::string name = fileNameOnly(importName);
    // The folder has been cut off already, so a dot in a folder name cannot pass for the
    // extension. "/in.d/Plots.CSV" gives ".csv", and "/in.d/Plots" gives an empty extension.
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string out;
    head(out, "Importing " + extension + " Format File", when);
    line(out, std::string(Indent) + "Import file: " + std::string(importName));
    line(out);
    line(out, std::string(Indent) + std::string(format) + " format");
    line(out);
    line(out, TitleBanner("Import completed"));
    line(out, ResultDateLine(when));
    return out;
}

std::string ImportBlockWithErrorCells(const std::string& report, const std::vector<std::string>& errorLines) {
    // The leading CR LF is the end of the blank line before the banner, so the banner matches only
    // at the start of a line. Searching from the end picks the last import block when the report
    // holds several.
    const std::string closing = "\r\n" + TitleBanner("Import completed") + "\r\n";
    const std::size_t at = report.rfind(closing);
    if (errorLines.empty() || at == std::string::npos)
        return report;
    std::string cells;
    line(cells, std::string(Indent) + "Cells with errors:");
    for (const std::string& listed : errorLines)
        line(cells, std::string(Indent) + listed);
    // This blank line separates the list from the banner, as the one already in the report
    // separates it from the format line.
    line(cells);
    // The 2 skips the CR LF matched at the front, so the list goes in after the existing blank
    // line and directly before the banner.
    return report.substr(0, at + 2) + cells + report.substr(at + 2);
}

// Only graphFile is cut to its bare name; slotFileName is printed as given. With 12 appended and
// 30 present, the total line reads 42.
std::string GraphAppendBlock(std::string_view graphFile, long appended, long present,
                             std::string_view slotFileName, std::chrono::system_clock::time_point when) {
    std::string out;
    head(out, "Data Modification", when);
    line(out, std::string(Indent) + "Appended " + std::to_string(appended) + " entities from " +
                  fileNameOnly(graphFile) + " Graph File");
    line(out);
    line(out, std::string(Indent) + "To " + std::to_string(present) + " entities of " +
                  std::string(slotFileName) + " Graph File");
    line(out);
    line(out, std::string(Indent) + "Total " + std::to_string(appended + present) + " entities.");
    line(out);
    line(out, TitleBanner("Operation completed"));
    line(out, ResultDateLine(when));
    return out;
}

bool WriteResultBlock(const std::string& path, const std::string& block, bool append, std::string* reason) {
    if (!append)
        return WriteFileReplacing(path, block, reason);
    // Must be called before anything else can change errno. EIO stands in when the failing call
    // set no error number, which is why errno is cleared before the file is opened.
    const auto failed = [reason] {
        if (reason)
            *reason = std::strerror(errno != 0 ? errno : EIO);
        return false;
    };
    errno = 0;
    // Binary append mode leaves the block's CR LF line ends as they are and creates a missing
    // file.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return failed();
    const bool written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk only then, and a full disk can show up here.
    if (std::fclose(file) != 0 || !written)
        return failed();
    return true;
}

} // namespace tavrel::app
