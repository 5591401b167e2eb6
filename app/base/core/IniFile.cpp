/*
 * Keeps a settings file in memory as a preamble followed by ordered sections of ordered lines, so
 * that it can be edited and written back with its comments and blank lines in place. load and
 * parse replace the whole content, the read and write methods reach it by way of find and findKey,
 * and text rebuilds the file for save. Edits stay in memory until save is called. An empty key
 * marks a line kept as raw text, and the lookups rely on that to pass over it. Where a section or
 * key name occurs twice, the first one is used.
 */
#include "base/core/IniFile.h"

#include "base/core/FileUtils.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavrel::app {

namespace {

// Only the letters a to z are folded, without regard to locale; other bytes, such as those of
// accented UTF-8 letters, must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// from_chars skips neither blanks nor a plus sign, so both are removed first. " +42 " gives 42;
// "42px", an empty text and a value beyond 64 bits are refused.
bool parseInteger(std::string_view s, std::int64_t& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

} // namespace

bool IniFile::load(const std::string& path) {
    // The old content goes before the file is opened, so a failed load leaves the object empty and
    // not with its former settings.
    preamble_.clear();
    sections_.clear();
    std::error_code ec;
    // A file that does not exist yet counts as a successful load of no settings, and reads then
    // give their defaults.
    if (!std::filesystem::exists(path, ec))
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // The input stream is the one to test: copying an empty file sets the fail bit of ss, yet that
    // is no error and gives an empty text.
    if (in.bad())
        return false;
    parse(ss.str());
    return true;
}

void IniFile::parse(std::string_view text) {
    preamble_.clear();
    sections_.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(pos, (end == std::string_view::npos ? text.size() : end) - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view t = trim(line);
        // The name is what stands between '[' and the first ']', trimmed; text after the bracket
        // is not kept. A line with '[' but no ']' is treated like any other line.
        if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
            sections_.push_back({std::string(trim(t.substr(1, t.find(']') - 1))), {}});
        } else if (sections_.empty()) {
            // Kept byte for byte, line ends included.
            preamble_.append(text.substr(pos, next - pos));
        } else {
            Line l;
            const size_t eq = line.find('=');
            // The split is at the first '=', so "a = b=c" gives key "a" and value "b=c" and is
            // written back as "a=b=c". A line with nothing before its '=' is kept raw, since an
            // empty key would mark it as raw anyway.
            if (eq != std::string_view::npos && !trim(line.substr(0, eq)).empty()) {
                l.key = std::string(trim(line.substr(0, eq)));
                l.value = std::string(trim(line.substr(eq + 1)));
            } else {
                l.raw = std::string(line);
            }
            sections_.back().lines.push_back(std::move(l));
        }
        pos = next;
    }
}

std::string IniFile::text() const {
    std::string out = preamble_;
    // A preamble whose last line has no line end (a file that ends there,
    // or one set by a writer) would swallow the first section line, and the
    // whole section with it, when the text is read again.
    if (!out.empty() && out.back() != '\n' && !sections_.empty())
        out += "\r\n";
    // Section lines are written with CRLF whatever ends they were read with; the preamble keeps
    // its own.
    for (const Section& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const Line& l : s.lines) {
            if (l.key.empty())
                out += l.raw;
            else
                out += l.key + '=' + l.value;
            out += "\r\n";
        }
    }
    return out;
}

bool IniFile::save(const std::string& path, std::string* reason) const {
    return WriteFileReplacing(path, text(), reason);
}

const IniFile::Section* IniFile::find(std::string_view name) const {
    for (const Section& s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::find(std::string_view name) {
    // The cast is sound because this overload runs only on a non-const object; it lets both share
    // one search.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->find(name));
}

const IniFile::Line* IniFile::findKey(const Section& s, std::string_view key) {
    for (const Line& l : s.lines)
        if (!l.key.empty() && sameName(l.key, key))
            return &l;
    return nullptr;
}

bool IniFile::hasSection(std::string_view section) const {
    return find(section) != nullptr;
}

std::vector<std::string> IniFile::sectionNames() const {
    std::vector<std::string> out;
    out.reserve(sections_.size());
    // Names come in file order with their own spelling, and a repeated section is listed again
    // although lookups reach only its first occurrence.
    for (const Section& s : sections_)
        out.push_back(s.name);
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find(section))
        for (const Line& l : s->lines)
            if (!l.key.empty())
                out.push_back(l.key);
    return out;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    const Section* s = find(section);
    return s && findKey(*s, key);
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
    if (const Section* s = find(section))
        if (const Line* l = findKey(*s, key))
            return l->value;
    return std::string(def);
}

std::int64_t IniFile::readInteger(std::string_view section, std::string_view key, std::int64_t def) const {
    const Section* s = find(section);
    const Line* l = s ? findKey(*s, key) : nullptr;
    std::int64_t v = 0;
    // The default covers a missing section, a missing key and a text that is not wholly a number.
    // A value partly parsed into v is not returned.
    return l && parseInteger(l->value, v) ? v : def;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
    // Any number other than 0 counts as true. Words are not understood: "yes" fails to parse as a
    // number and gives the default.
    const std::int64_t v = readInteger(section, key, def ? 1 : 0);
    return v != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = find(section);
    if (!s) {
        // A new section goes to the end of the file. The pointer is taken after push_back, which
        // may move the sections already held.
        sections_.push_back({std::string(section), {}});
        s = &sections_.back();
    }
    for (Line& l : s->lines)
        if (!l.key.empty() && sameName(l.key, key)) {
            // The key keeps the spelling and place it had in the file; of duplicate keys only the
            // first, the one readString returns, is changed.
            l.value = std::string(value);
            return;
        }
    // A new key goes after the last key line, ahead of trailing blank lines.
    auto at = s->lines.end();
    // With the lines "a=1", blank, blank, the new key lands directly after "a=1". A comment line
    // is not blank and stops the walk, so the key goes below it. The test against begin keeps
    // std::prev within the list.
    while (at != s->lines.begin() && std::prev(at)->key.empty() && trim(std::prev(at)->raw).empty())
        --at;
    s->lines.insert(at, Line{std::string(key), std::string(value), {}});
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int64_t value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(std::string_view section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (sameName(it->name, section)) {
            // The erase invalidates the iterator, so the loop must end here. A second section of
            // the same name survives and is the one found from then on.
            sections_.erase(it);
            return;
        }
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
    if (Section* s = find(section))
        for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
            if (!it->key.empty() && sameName(it->key, key)) {
                // As with sections, one call removes one line; a duplicate further down then
                // becomes the value that is read.
                s->lines.erase(it);
                return;
            }
}

} // namespace tavrel::app
