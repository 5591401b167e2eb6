#include "tavrel/CsvFields.h"

namespace tavrel {

namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Reads the field starting at `i`; appends its text (untrimmed) to `field`
// when one is given. Returns the index of the separator ending the field,
// or line.size() when the line ends first.
std::size_t readField(std::string_view line, std::size_t i, char separator, bool quotes, std::string* field) {
    const std::size_t n = line.size();
    // Leading blanks are passed over, so a quote after them still opens a
    // quoted field (unless the blank is itself the separator).
    std::size_t j = i;
    while (j < n && (line[j] == ' ' || line[j] == '\t') && line[j] != separator)
        ++j;
    if (!quotes || j >= n || line[j] != '"') {
        const std::size_t end = line.find(separator, i);
        const std::size_t stop = end == std::string_view::npos ? n : end;
        if (field)
            field->append(line.substr(i, stop - i));
        return stop;
    }
    ++j;
    while (j < n) {
        if (line[j] == '"') {
            if (j + 1 < n && line[j + 1] == '"') {
                if (field)
                    *field += '"';
                j += 2;
                continue;
            }
            ++j;
            break;
        }
        if (field)
            *field += line[j];
        ++j;
    }
    // Text after the closing quote belongs to the field as written.
    const std::size_t end = line.find(separator, j);
    const std::size_t stop = end == std::string_view::npos ? n : end;
    if (field)
        field->append(line.substr(j, stop - j));
    return stop;
}

void trim(std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    if (b > 0 || e < s.size())
        s = s.substr(b, e - b);
}

} // namespace

void SplitCsvFields(std::string_view line, char separator, bool quotes, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        std::string& field = fields.emplace_back();
        const std::size_t stop = readField(line, i, separator, quotes, &field);
        trim(field);
        if (stop >= line.size())
            break;
        i = stop + 1;
        if (i == line.size()) {
            fields.emplace_back();
            break;
        }
    }
}

std::vector<std::string> SplitCsvFields(std::string_view line, char separator, bool quotes) {
    std::vector<std::string> fields;
    SplitCsvFields(line, separator, quotes, fields);
    return fields;
}

std::string CsvField(std::string_view line, char separator, bool quotes, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < index; ++k) {
        const std::size_t stop = readField(line, i, separator, quotes, nullptr);
        if (stop >= line.size())
            return {};
        i = stop + 1;
    }
    std::string field;
    readField(line, i, separator, quotes, &field);
    trim(field);
    return field;
}

std::size_t CountCsvFields(std::string_view line, char separator, bool quotes) {
    std::size_t count = 1;
    std::size_t i = 0;
    for (;;) {
        const std::size_t stop = readField(line, i, separator, quotes, nullptr);
        if (stop >= line.size())
            return count;
        ++count;
        i = stop + 1;
        if (i == line.size())
            return count;
    }
}

} // namespace tavrel
