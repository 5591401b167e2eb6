// Settings files in the classic private-profile form: "[Section]" lines and
// "Key=Value" lines. Section and key names are compared without regard to
// case (ASCII) and may contain blanks; the order of the file is kept and a
// written value replaces the old one in place; booleans are written as 1
// and 0; any text before the first section is kept verbatim. Text is kept
// as the file's bytes (Windows-1252). Readers accept LF or CRLF; the file
// is written with CRLF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

class IniFile {
  public:
    IniFile() = default;

    // Reads `path`; a missing file gives an empty document and true, an
    // unreadable one false.
    bool load(const std::string& path);
    // Writes the document to a temporary file beside `path`, then renames it
    // over `path`, so a failed write leaves the old file intact; `reason`,
    // when given, then says why.
    bool save(const std::string& path, std::string* reason = nullptr) const;

    void parse(std::string_view text);
    std::string text() const;

    bool hasSection(std::string_view section) const;
    // The section names in file order, as spelt in the file.
    std::vector<std::string> sectionNames() const;
    // Keys of a section in file order (empty when the section is missing).
    std::vector<std::string> keys(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;

    std::string readString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    // A value that is not a whole number gives `def`.
    std::int64_t readInteger(std::string_view section, std::string_view key, std::int64_t def) const;
    // "0" is false, any other number true; text that is not a number gives `def`.
    bool readBool(std::string_view section, std::string_view key, bool def) const;

    // Adds the section at the end when missing and the key at the end of the
    // section when missing.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int64_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    void eraseSection(std::string_view section);
    void deleteKey(std::string_view section, std::string_view key);

    // Text before the first section line.
    const std::string& preamble() const { return preamble_; }
    void setPreamble(std::string text) { preamble_ = std::move(text); }

  private:
    struct Line {
        std::string key; // empty for a line that is not "key=value"
        std::string value;
        std::string raw; // the line as read, for lines without '='
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    const Section* find(std::string_view name) const;
    Section* find(std::string_view name);
    static const Line* findKey(const Section& s, std::string_view key);

    std::string preamble_;
    std::vector<Section> sections_;
};

} // namespace tavrel::app
