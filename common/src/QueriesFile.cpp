/*
 * Reads one node of a question tree kept as lines of text. A header of '#' and a number opens a
 * node, '##' a conclusion; then come the question, an optional '?' help line, an optional '~' page
 * line, a count, that many answer lines and further text. ReadQueriesNode passes over the lines
 * once with a single index, each stage starting where the one before stopped, and reports a bad
 * number as a line counted from 1.
 */
#include "tavrel/QueriesFile.h"

#include <charconv>

namespace tavrel {

namespace {

std::string_view entryTrimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A whole number, with an optional sign, and nothing else but blanks.
bool wholeNumber(std::string_view text, int& value) {
    text = entryTrimmed(text);
    // from_chars takes a minus sign but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test turns down trailing text such as "12a"; a number too large for an int fails
    // through `ec`.
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

// "#12" gives 12, "##12" gives 12 with `conclusion` set. The '#' must be the very first character,
// but blanks may surround the number.
bool ParseQueriesHeader(std::string_view line, int& number, bool& conclusion) {
    if (line.empty() || line.front() != '#')
        return false;
    line.remove_prefix(1);
    conclusion = !line.empty() && line.front() == '#';
    if (conclusion)
        line.remove_prefix(1);
    return wholeNumber(line, number);
}

// The first header with the wanted number wins. A malformed header before it ends the search with
// `found` false; an error inside the node leaves `found` true, so errorLine must be looked at as
// well. Lines that run out early are no error.
QueriesNode ReadQueriesNode(const std::vector<std::string>& lines, int node) {
    QueriesNode result;
    const std::size_t n = lines.size();
    std::size_t i = 0;
    for (; i < n; ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.front() != '#')
            continue;
        int number = 0;
        bool conclusion = false;
        if (!ParseQueriesHeader(line, number, conclusion)) {
            result.errorLine = static_cast<int>(i) + 1;
            return result;
        }
        if (number == node) {
            result.found = true;
            result.conclusion = conclusion;
            break;
        }
    }
    if (!result.found)
        return result;

    // The question: up to the first line that, trimmed, starts with '?' or '~'.
    ++i;
    for (; i < n; ++i) {
        const std::string_view t = entryTrimmed(lines[i]);
        if (!t.empty() && (t.front() == '?' || t.front() == '~'))
            break;
        result.question.push_back(lines[i]);
    }
    const auto fail = [&result](std::size_t at) {
        result.errorLine = static_cast<int>(at) + 1;
        return result;
    };
    // The loop above stops before the end only at a line that is not blank, so front() has a
    // character to return.
    if (i < n && entryTrimmed(lines[i]).front() == '?') {
        const std::string_view rest = entryTrimmed(lines[i]).substr(1);
        // A bare '?' is accepted and leaves hasHelp as it was.
        if (!entryTrimmed(rest).empty()) {
            if (!wholeNumber(rest, result.helpTopic))
                return fail(i);
            result.hasHelp = true;
        }
        ++i;
    }
    // After a '?' line the index stands on a line not yet looked at, which may be blank; hence the
    // empty test before front().
    if (i < n && !entryTrimmed(lines[i]).empty() && entryTrimmed(lines[i]).front() == '~') {
        const std::string_view rest = entryTrimmed(entryTrimmed(lines[i]).substr(1));
        if (!rest.empty()) {
            result.hasPage = true;
            result.page = std::string(rest);
        }
        ++i;
    }
    if (i >= n)
        return result;
    int count = 0;
    if (!wholeNumber(lines[i], count))
        return fail(i);
    ++i;
    // The count is of lines, not answers: a line of neither form uses up a turn. Zero or a
    // negative count reads none.
    for (int k = 0; k < count && i < n; ++k, ++i) {
        const std::string& item = lines[i];
        const std::size_t comma = item.find(',');
        // Only the first comma divides: "5,Yes, often" gives node 5 and the text "Yes, often".
        if (comma != std::string::npos) {
            QueriesAnswer answer;
            if (!wholeNumber(std::string_view(item).substr(0, comma), answer.node))
                return fail(i);
            answer.text = item.substr(comma + 1);
            result.answers.push_back(std::move(answer));
        } else if (!item.empty() && item.front() == '@') {
            std::string_view code = std::string_view(item).substr(1);
            const std::size_t blank = code.find(' ');
            if (blank != std::string_view::npos)
                code = code.substr(0, blank);
            code = entryTrimmed(code);
            if (!code.empty())
                result.runCodes.emplace_back(code);
        }
    }
    // A '#' anywhere in a line ends this text, not just one at its start.
    for (; i < n && lines[i].find('#') == std::string::npos; ++i)
        result.moreInfo.push_back(lines[i]);
    return result;
}

std::string QueriesSyntaxError(int line, int node, std::string_view file) {
    std::string text = "Error in line " + std::to_string(line) + ", node " + std::to_string(node) + "\r of ";
    text += file;
    return text;
}

} // namespace tavrel
