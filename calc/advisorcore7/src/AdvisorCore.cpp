/*
 * Keeps the written record of a walk through the advisor's question tree and checks each node on
 * the way. advisorStep takes one of three paths: state 1 closes, node 0 opens, and anything else
 * is a step. The opening zeroes stepCount, accepted steps raise it, and the close reports and
 * zeroes it, so the count lives across calls. Failures set the node to 0 and leave a message in
 * TAVREL.ERR.
 */
#include "advisorcore7/AdvisorCore.h"

#include "tavrel/QueriesFile.h"
#include "tavrel/TextLines.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace advisorcore {

namespace {

namespace fs = std::filesystem;

// The file is opened and closed for each entry, so the record is on disk after every call. Binary
// mode keeps the explicit CR LF as written.
void appendLog(const std::string& text) {
    std::ofstream log("WIZARD.LOG", std::ios::binary | std::ios::app);
    log << text << "\r\n";
}

// Truncates, so the file holds only the latest message.
void writeError(const std::string& text) {
    std::ofstream err("TAVREL.ERR", std::ios::binary | std::ios::trunc);
    err << text << "\r\n";
}

// Returns false only when the file cannot be opened; the caller tests separately for a file that
// gave no lines.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lines = tavrel::SplitLines(text);
    return true;
}

std::string trimmedText(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The question's first non-blank line: enough for the record to say where
// the step went.
std::string headline(const tavrel::QueriesNode& n) {
    for (const std::string& line : n.question) {
        std::string t = trimmedText(line);
        if (!t.empty())
            return t;
    }
    return {};
}

// The steps of this opening; the library stays loaded from the opening to
// the close.
int stepCount = 0;

} // namespace

void advisorStep(std::int32_t& node, std::int32_t answer, std::int32_t state,
                 const std::string& queriesPath) {
    // Handled before the question file is read, so a close is recorded even when that file cannot
    // be opened.
    if (state == 1) {
        appendLog("Advisor closed at node " + std::to_string(node) + " after " + std::to_string(stepCount) +
                  (stepCount == 1 ? " step." : " steps."));
        stepCount = 0;
        return;
    }
    std::vector<std::string> lines;
    if (!readLines(queriesPath, lines) || lines.empty()) {
        writeError("The advisor's question file " + queriesPath + " could not be read.");
        node = 0;
        return;
    }
    if (node == 0) {
        stepCount = 0;
        // Filled with zeros, so the entry simply lacks a time if the conversion fails.
        char stamp[64] = {};
        const std::time_t now = std::time(nullptr);
        if (const std::tm* t = std::localtime(&now))
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", t);
        appendLog("Advisor Wizard, " + std::string(stamp));
        std::string data = "Main matrix ";
        data += fs::exists("WORK.QEL") ? "open" : "not open";
        data += ", second matrix ";
        data += fs::exists("WORK2.QEL") ? "open." : "not open.";
        appendLog(data);
        appendLog("");
        // The walk starts at node 1, whatever the answer argument holds.
        node = 1;
        return;
    }
    const tavrel::QueriesNode shown = tavrel::ReadQueriesNode(lines, node);
    // A syntax error is the program's to show: it reads the same file and
    // names the line. Only a node that a readable tree lacks is refused.
    if (!shown.found && shown.errorLine == 0) {
        writeError("Node " + std::to_string(node) + " is not in the advisor's question tree.");
        node = 0;
        return;
    }
    // Raised after the refusal above, so a node missing from the tree does not count as a step.
    ++stepCount;
    std::ostringstream entry;
    // Answers are indexed from 0 but logged from 1: index 2 is written as "answer 3".
    entry << "Step " << stepCount << ": answer " << (answer + 1) << " leads to node " << node;
    appendLog(entry.str());
    // Reached only with a syntax error in the tree. The node is left as it came, so the program
    // can go on to it and show the error.
    if (!shown.found) {
        appendLog("  (the question tree cannot be read up to this node)");
        return;
    }
    const std::string head = headline(shown);
    if (!head.empty())
        appendLog((shown.conclusion ? "  Conclusion: " : "  Question: ") + head);
    for (const std::string& code : shown.runCodes)
        appendLog("  Recommended step code " + code);
}

} // namespace advisorcore
