/*
 * Moves single settings between option fields and the keys of one section in an ini document. The
 * reader takes the field's present value as the default, so a missing or rejected entry leaves it
 * as it was, and callers set defaults before reading. The writer has matching methods and stores
 * values unchecked, apart from turning the decimal separator into a point. The two file functions
 * at the end wrap loading and saving around a callback that does the field work.
 */
#include "graphs/common/core/GraphSectionIo.h"

#include "base/core/IniFile.h"

#include <cerrno>
#include <cstring>

namespace graphs {

using tavrel::app::IniFile;

namespace {

std::string replaceFirst(std::string text, char from, char to) {
    const auto pos = text.find(from);
    if (pos != std::string::npos)
        text[pos] = to;
    return text;
}

// Keeps the low 16 bits as a signed number: 65537 becomes 1 and 40000 becomes -25536.
std::int16_t low16(std::int64_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF));
}

} // namespace

// Returns a reference to one shared character, so assigning to the result changes the separator
// for all later callers.
char& GraphDecimalSeparator() {
    static char decimal = '.';
    return decimal;
}

GraphSectionReader::GraphSectionReader(const IniFile& ini, std::string_view section, char decimal)
    : ini_(ini), section_(section), decimal_(decimal) {}

void GraphSectionReader::boolean(std::string_view key, bool& field) const {
    field = ini_.readBool(section_, key, field);
}

// The stored number is cut to 16 bits first and checked against the limits afterwards, so 65537
// passes as 1 where 1 is allowed.
void GraphSectionReader::int16(std::string_view key, std::int16_t& field, int lo, int hi) const {
    if (!ini_.hasKey(section_, key))
        return;
    const std::int64_t v = ini_.readInteger(section_, key, field);
    const std::int16_t cut = low16(v);
    if (cut >= lo && cut <= hi)
        field = cut;
}

// Unlike int16(), a number too large for the field is rejected, not cut.
void GraphSectionReader::int32(std::string_view key, std::int32_t& field, std::int64_t lo,
                               std::int64_t hi) const {
    const std::int64_t v = ini_.readInteger(section_, key, field);
    if (v >= INT32_MIN && v <= INT32_MAX && v >= lo && v <= hi)
        field = static_cast<std::int32_t>(v);
}

// Cuts to 32 bits before the check, so 4294967295 is read as -1 and accepted if the limits allow
// it.
void GraphSectionReader::wrappedInt32(std::string_view key, std::int32_t& field, std::int64_t lo,
                                      std::int64_t hi) const {
    const auto v = static_cast<std::int32_t>(ini_.readInteger(section_, key, field));
    if (v >= lo && v <= hi)
        field = v;
}

// Reads into a copy, so that a code that is no valid symbol never reaches the field.
void GraphSectionReader::symbol(std::string_view key, std::int16_t& field) const {
    std::int16_t v = field;
    int16(key, v);
    if (isValidSymbolCode(v))
        field = v;
}

void GraphSectionReader::symbol(std::string_view key, std::int32_t& field) const {
    std::int32_t v = field;
    int32(key, v);
    if (isValidSymbolCode(v))
        field = v;
}

void GraphSectionReader::text(std::string_view key, std::string& field) const {
    field = ini_.readString(section_, key, field);
}

// The file uses a point, the field the current separator: "0.5" becomes "0,5" when that is a
// comma. A default already in the field is not converted.
void GraphSectionReader::realText(std::string_view key, std::string& field) const {
    if (ini_.hasKey(section_, key))
        field = replaceFirst(ini_.readString(section_, key), '.', decimal_);
}

void GraphSectionReader::shortRealText(std::string_view key, std::string& field) const {
    // The cut to 8 characters also applies to a default kept because the key is missing.
    realText(key, field);
    if (field.size() > 8)
        field.resize(8);
}

// Each font takes three keys made from its base name. Both arrays must hold at least `count`
// entries, in the same order.
void GraphSectionReader::fonts(const char* const* names, TGraphFont* fonts, int count) const {
    for (int i = 0; i < count; ++i) {
        const std::string base = names[i];
        TGraphFont& f = fonts[i];
        f.name = ini_.readString(section_, base + " Name", f.name);
        const std::int64_t size = ini_.readInteger(section_, base + " Size", f.size);
        if (size > 0 && size <= 1000)
            f.size = static_cast<std::int32_t>(size);
        // The style is a set of four flags held in one byte.
        const std::int64_t style = ini_.readInteger(section_, base + " Style", f.style);
        if (style >= 0 && style <= 15)
            f.style = static_cast<std::uint8_t>(style);
    }
}

GraphSectionWriter::GraphSectionWriter(IniFile& ini, std::string_view section, char decimal)
    : ini_(ini), section_(section), decimal_(decimal) {}

void GraphSectionWriter::boolean(std::string_view key, bool field) const {
    ini_.writeBool(section_, key, field);
}

// The limits are accepted to match the reader's parameters but are not applied.
void GraphSectionWriter::int16(std::string_view key, std::int16_t field, int, int) const {
    ini_.writeInteger(section_, key, field);
}

void GraphSectionWriter::int32(std::string_view key, std::int32_t field, std::int64_t, std::int64_t) const {
    ini_.writeInteger(section_, key, field);
}

void GraphSectionWriter::wrappedInt32(std::string_view key, std::int32_t field, std::int64_t,
                                      std::int64_t) const {
    ini_.writeInteger(section_, key, field);
}

void GraphSectionWriter::symbol(std::string_view key, std::int32_t field) const {
    ini_.writeInteger(section_, key, field);
}

void GraphSectionWriter::text(std::string_view key, const std::string& field) const {
    ini_.writeString(section_, key, field);
}

// Reverses the reader's conversion, so the file does not depend on the separator in use.
void GraphSectionWriter::realText(std::string_view key, const std::string& field) const {
    ini_.writeString(section_, key, replaceFirst(field, decimal_, '.'));
}

void GraphSectionWriter::shortRealText(std::string_view key, const std::string& field) const {
    realText(key, field);
}

void GraphSectionWriter::fonts(const char* const* names, const TGraphFont* fonts, int count) const {
    for (int i = 0; i < count; ++i) {
        const std::string base = names[i];
        ini_.writeString(section_, base + " Name", fonts[i].name);
        ini_.writeInteger(section_, base + " Size", fonts[i].size);
        ini_.writeInteger(section_, base + " Style", fonts[i].style);
    }
}

// The callback runs even if loading fails, so a false result does not mean that the fields were
// left untouched.
bool readOptionFile(const std::string& path, const std::function<void(const IniFile&)>& read) {
    IniFile ini;
    const bool ok = ini.load(path);
    read(ini);
    return ok;
}

// Loads the existing document first, so that sections the callback does not touch are kept. If
// that fails nothing is saved, and the file is not replaced by a partial one.
bool writeOptionFile(const std::string& path, const std::function<void(IniFile&)>& write,
                     std::string* reason) {
    IniFile ini;
    // Cleared so that an older error is not reported as the reason; EIO stands in when loading
    // fails without setting errno.
    errno = 0;
    if (!ini.load(path)) {
        if (reason)
            *reason = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    write(ini);
    return ini.save(path, reason);
}

} // namespace graphs
