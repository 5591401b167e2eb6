/*
 * Reads the worksheets of an .xlsx workbook, a zip container of XML parts that are each streamed
 * through expat. openFile() or openMemory() opens the container, and readStructure() follows the
 * relationships from its root to the workbook part and on to the worksheets, shared strings and
 * styles. It fills names_ and parts_ in step and keeps the date styles for readSheet().
 * readSheet() loads the shared strings before the cells, which refer to them by position. A
 * callback that meets bad input sets stopped and error, and parsePart() turns them into a failure.
 */
#include "workbook/core/XlsxReader.h"

#include "tavrel/Cp1252.h"

#include <expat.h>
#include <zip.h>

#include <charconv>
#include <cstring>
#include <functional>
#include <map>

namespace tavrel::app {

namespace {

// Namespace prefixes differ between writing programs, so they are dropped: "x:row" and "row" both
// give "row".
std::string_view localName(const XML_Char* name) {
    std::string_view n(name);
    const std::size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// expat passes names and values in turn, closed by a null pointer, hence the step of two. The
// prefix is ignored, so asking for "id" also finds "r:id"; the first match wins.
const XML_Char* xmlAttribute(const XML_Char** atts, std::string_view local) {
    for (int i = 0; atts[i]; i += 2)
        if (localName(atts[i]) == local)
            return atts[i + 1];
    return nullptr;
}

// One XML part streamed through expat with three callbacks.
struct PartParser {
    // A callback left unset is skipped, so each part sets only those it needs.
    std::function<void(std::string_view, const XML_Char**)> start;
    std::function<void(std::string_view)> end;
    std::function<void(const XML_Char*, int)> text;
    // Created and freed by parsePart(), so it is valid only while that runs; the callbacks need it
    // to stop the parse.
    XML_Parser parser = nullptr;
    bool stopped = false; // a callback asked to stop (an error)
    // The reason given by a callback; while it is empty, parsePart() reports expat's own message.
    std::string error;

    static void onStart(void* self, const XML_Char* name, const XML_Char** atts) {
        auto* p = static_cast<PartParser*>(self);
        // expat may still deliver some events after XML_StopParser(), such as the end of an empty
        // element, so a stopped part must ignore them.
        if (p->stopped)
            return;
        if (p->start)
            p->start(localName(name), atts);
        if (p->stopped)
            XML_StopParser(p->parser, XML_FALSE);
    }
    static void onEnd(void* self, const XML_Char* name) {
        auto* p = static_cast<PartParser*>(self);
        if (p->stopped)
            return;
        if (p->end)
            p->end(localName(name));
        if (p->stopped)
            XML_StopParser(p->parser, XML_FALSE);
    }
    static void onText(void* self, const XML_Char* s, int len) {
        auto* p = static_cast<PartParser*>(self);
        if (p->stopped)
            return;
        if (p->text)
            p->text(s, len);
        if (p->stopped)
            XML_StopParser(p->parser, XML_FALSE);
    }
};

void onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* part = static_cast<PartParser*>(self);
    // Entities are declared in the document type. Refusing it keeps a small part from expanding
    // into a huge text.
    part->stopped = true;
    part->error = "document type declarations are not accepted";
    XML_StopParser(part->parser, XML_FALSE);
}

// Entry name of a relationship target: relative to `base` (a folder with a
// trailing '/') or absolute from the container's root.
std::string resolveTarget(const std::string& base, std::string target) {
    // Zip entry names carry no leading slash: "/xl/workbook.xml" becomes "xl/workbook.xml".
    if (!target.empty() && target.front() == '/')
        return target.substr(1);
    std::string path = base;
    // Each "../" takes one folder off the base. With base "xl/worksheets/" and target
    // "../sharedStrings.xml", the path shrinks to "xl/" and the result is "xl/sharedStrings.xml".
    // Once the path is empty, further steps up leave it at the root.
    while (target.rfind("../", 0) == 0) {
        target.erase(0, 3);
        if (!path.empty())
            path.pop_back();
        const std::size_t slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    return path + target;
}

// Relationship types are compared by their last segment, because the transitional and the strict
// form of the format begin them differently.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Cell reference letters and digits ("BC12") to zero-based column and row;
// false when it is no reference.
bool parseReference(const char* ref, std::uint32_t& column, std::uint32_t& row) {
    std::uint64_t c = 0, r = 0;
    const char* p = ref;
    while (*p >= 'A' && *p <= 'Z') {
        // Letters count from 1, not 0, so that "A" and "AA" differ (1 and 27). "BC12" gives 2,
        // then 2 * 26 + 3 = 55, which is stored as column 54, with row 11.
        c = c * 26 + static_cast<std::uint64_t>(*p - 'A' + 1);
        // Checked after each letter, so a long run of letters is refused before the sum can
        // overflow.
        if (c > XlsxReader::MaxColumns)
            return false;
        ++p;
    }
    if (c == 0)
        return false;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') {
        r = r * 10 + static_cast<std::uint64_t>(*p - '0');
        if (r > XlsxReader::MaxRows)
            return false;
        ++p;
    }
    // At least one digit, nothing after the digits and a row from 1 are required, so "A", "A1B"
    // and "A0" are refused. The outputs are written only after this test and keep their values on
    // failure.
    if (p == digits || *p != '\0' || r == 0)
        return false;
    column = static_cast<std::uint32_t>(c - 1);
    row = static_cast<std::uint32_t>(r - 1);
    return true;
}

// Takes plain decimal digits only: no sign, no space and no empty text. On failure value keeps
// what it held, so callers must not read it then as a fresh result.
bool parseIndex(const char* s, std::uint64_t limit, std::uint64_t& value) {
    if (!s || !*s)
        return false;
    std::uint64_t v = 0;
    for (const char* p = s; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + static_cast<std::uint64_t>(*p - '0');
        // Tested digit by digit, so v cannot overflow with the limits used here. With a limit of
        // 100, "1234" is refused at its fourth digit... at 123, before the 4 is read.
        if (v > limit)
            return false;
    }
    value = v;
    return true;
}

} // namespace

XlsxReader::~XlsxReader() {
    // The container was opened read-only, so there is nothing to write back and discarding is
    // enough to free it.
    if (zip_)
        zip_discard(zip_);
}

bool XlsxReader::fail(std::string message) {
    if (error_.empty())
        error_ = std::move(message);
    return false;
}

bool XlsxReader::openFile(const std::string& path) {
    int code = 0;
    zip_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!zip_)
        return fail("not a workbook (no zip container)");
    return readStructure();
}

bool XlsxReader::openMemory(const void* data, std::size_t size) {
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free the data. It does not copy it either, so the caller must keep
    // the buffer alive as long as sheets are read from it.
    zip_source_t* src = zip_source_buffer_create(data, size, 0, &err);
    if (!src) {
        zip_error_fini(&err);
        return fail("not a workbook (no zip container)");
    }
    zip_ = zip_open_from_source(src, ZIP_RDONLY, &err);
    zip_error_fini(&err);
    if (!zip_) {
        // The container takes over the source only when it opens; after a failure the source is
        // still ours to free.
        zip_source_free(src);
        return fail("not a workbook (no zip container)");
    }
    return readStructure();
}

namespace {

// Streams the zip entry `name` through `part`. False when the entry is
// missing, unreadable, too large or no well-formed XML.
bool parsePart(zip_t* zip, const std::string& name, PartParser& part, std::string& error) {
    zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
    if (!file) {
        error = name + " missing or unreadable";
        return false;
    }
    // The encoding given here overrides the one that the part declares, and the callbacks receive
    // UTF-8.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        zip_fclose(file);
        error = "out of memory";
        return false;
    }
    part.parser = parser;
    XML_SetUserData(parser, &part);
    XML_SetElementHandler(parser, &PartParser::onStart, &PartParser::onEnd);
    XML_SetCharacterDataHandler(parser, &PartParser::onText);
    XML_SetStartDoctypeDeclHandler(parser, &onDoctype);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    char buffer[65536];
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            error = name + " is damaged";
            ok = false;
            break;
        }
        // Counts the unpacked bytes as they come and does not rely on the size the container
        // states, so a small entry that unpacks to an enormous part is stopped at the limit.
        total += static_cast<std::uint64_t>(n);
        if (total > XlsxReader::MaxPartBytes) {
            error = name + " is larger than a workbook part may be";
            ok = false;
            break;
        }
        // At the end of the entry n is 0 and expat is called once more as final; this is what
        // finds a part that breaks off before its root element is closed. When a callback stopped
        // the parse, expat knows only that it was aborted, so the callback's own reason is
        // preferred.
        if (XML_Parse(parser, buffer, static_cast<int>(n), n == 0) != XML_STATUS_OK || part.stopped) {
            if (part.error.empty())
                error = name + ": " + XML_ErrorString(XML_GetErrorCode(parser));
            else
                error = name + ": " + part.error;
            ok = false;
            break;
        }
        if (n == 0)
            break;
    }
    XML_ParserFree(parser);
    zip_fclose(file);
    return ok;
}

bool hasEntry(zip_t* zip, const std::string& name) {
    return zip_name_locate(zip, name.c_str(), 0) >= 0;
}

// Relationships of a part: Id -> (Type, Target).
bool readRelationships(zip_t* zip, const std::string& name,
                       std::map<std::string, std::pair<std::string, std::string>>& rels, std::string& error) {
    PartParser part;
    part.start = [&](std::string_view el, const XML_Char** atts) {
        if (el != "Relationship")
            return;
        const char* id = xmlAttribute(atts, "Id");
        const char* type = xmlAttribute(atts, "Type");
        const char* target = xmlAttribute(atts, "Target");
        // A missing type is stored as an empty text, which matches none of the endings looked for
        // later. When an Id occurs twice, the later entry replaces the earlier, and new ones
        // beyond the limit are ignored.
        if (id && target && rels.size() < 100000)
            rels[id] = {type ? type : "", target};
    };
    return parsePart(zip, name, part, error);
}

// The formats the workbook program has built in for dates and times (its
// own and the East Asian ones).
bool isBuiltInDateFormat(std::uint64_t id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// A number format of the workbook's own that shows a date or a time: a day,
// month, year, hour or second code in its first section, outside quoted
// text, escaped characters and brackets (except the elapsed-time [h], [mm]
// and [ss]).
bool isDateFormatCode(std::string_view code) {
    // Walks the code up to the first character that decides. "yyyy-mm-dd" is a date at its first
    // letter; in "[Red]0.00" the bracket is skipped because of its R, and the digits that follow
    // leave it a number.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            if (end == std::string_view::npos)
                return false;
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // These three characters take the next one as a literal, a width or a fill, so the d
            // in "0_d" is no day code.
            ++i;
        } else if (c == '[') {
            const std::size_t end = code.find(']', i + 1);
            if (end == std::string_view::npos)
                return false;
            const std::string_view inside = code.substr(i + 1, end - i - 1);
            // Only hour, minute and second letters inside the brackets mean elapsed time, as in
            // "[mm]:ss"; colours, conditions and locales hold other characters.
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = end;
        } else if (c == ';') {
            // The first section is over without a date code, and later sections do not count.
            return false;
        } else if (std::strchr("dDmMyYhHsS", c) != nullptr) {
            return true;
        }
    }
    return false;
}

// The date styles of the workbook's style part: for each cell format
// (cellXfs), whether its number format is a date or time format.
bool readDateStyles(zip_t* zip, const std::string& name, std::vector<bool>& dateStyles, std::string& error) {
    // The number formats and the cell formats are gathered separately and matched once the part is
    // read, so their order in the part does not matter.
    std::map<std::uint64_t, bool> custom;
    std::vector<std::uint64_t> formats;
    bool inCellFormats = false;
    PartParser part;
    part.start = [&](std::string_view el, const XML_Char** atts) {
        if (el == "numFmt") {
            const char* id = xmlAttribute(atts, "numFmtId");
            const char* code = xmlAttribute(atts, "formatCode");
            std::uint64_t n = 0;
            if (id && code && parseIndex(id, UINT32_MAX, n) && custom.size() < 100000)
                custom[n] = isDateFormatCode(code);
        } else if (el == "cellXfs") {
            // The style part has xf elements in other lists too. A cell's style number counts only
            // those in cellXfs, so the others must not be added.
            inCellFormats = true;
        } else if (inCellFormats && el == "xf" && formats.size() < 1000000) {
            const char* id = xmlAttribute(atts, "numFmtId");
            std::uint64_t n = 0;
            // An entry without a usable number still adds a 0, the general format; leaving it out
            // would shift the style numbers of all later entries.
            formats.push_back(id && parseIndex(id, UINT32_MAX, n) ? n : 0);
        }
    };
    part.end = [&](std::string_view el) {
        if (el == "cellXfs")
            inCellFormats = false;
    };
    if (!parsePart(zip, name, part, error))
        return false;
    dateStyles.assign(formats.size(), false);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // A format that the workbook defines itself goes before the built-in meaning of the same
        // number.
        const auto it = custom.find(formats[i]);
        dateStyles[i] = it != custom.end() ? it->second : isBuiltInDateFormat(formats[i]);
    }
    return true;
}

} // namespace

bool XlsxReader::readStructure() {
    std::string error;
    // Used when the container has no root relationships or none of them names a workbook.
    std::string workbookPart = "xl/workbook.xml";
    if (hasEntry(zip_, "_rels/.rels")) {
        std::map<std::string, std::pair<std::string, std::string>> rels;
        if (!readRelationships(zip_, "_rels/.rels", rels, error))
            return fail(error);
        for (const auto& [id, rel] : rels)
            if (endsWith(rel.first, "/officeDocument"))
                workbookPart = resolveTarget("", rel.second);
    }
    // The relationships of a part lie in a "_rels" folder beside it. For "xl/workbook.xml" the
    // base is "xl/" and the relationships are in "xl/_rels/workbook.xml.rels"; a part at the root
    // has an empty base.
    const std::size_t slash = workbookPart.rfind('/');
    const std::string base = slash == std::string::npos ? std::string() : workbookPart.substr(0, slash + 1);
    const std::string relsPart = base + "_rels/" + workbookPart.substr(base.size()) + ".rels";
    std::map<std::string, std::pair<std::string, std::string>> rels;
    if (!readRelationships(zip_, relsPart, rels, error))
        return fail("not a workbook: " + error);
    sharedStringsPart_.clear();
    std::string stylesPart;
    for (const auto& [id, rel] : rels) {
        if (endsWith(rel.first, "/sharedStrings"))
            sharedStringsPart_ = resolveTarget(base, rel.second);
        else if (endsWith(rel.first, "/styles"))
            stylesPart = resolveTarget(base, rel.second);
    }
    // Without readable styles no cell is known as a date; the cells read
    // all the same.
    dateStyles_.clear();
    // A message left in error by the styles is not reported: parsePart() sets its own when it
    // fails further down.
    if (!stylesPart.empty() && hasEntry(zip_, stylesPart) &&
        !readDateStyles(zip_, stylesPart, dateStyles_, error))
        dateStyles_.clear();

    PartParser part;
    part.start = [&](std::string_view el, const XML_Char** atts) {
        if (el == "workbookPr") {
            const char* d = xmlAttribute(atts, "date1904");
            // XML allows both spellings of a true value; anything else, or no attribute, leaves
            // the 1900 date system.
            date1904_ = d && (std::strcmp(d, "1") == 0 || std::strcmp(d, "true") == 0);
            return;
        }
        if (el != "sheet")
            return;
        const char* name = xmlAttribute(atts, "name");
        // Finds "r:id", the link to the relationship; the separate attribute "sheetId" has another
        // local name and is not taken for it.
        const char* id = xmlAttribute(atts, "id");
        if (!name || !id)
            return;
        const auto it = rels.find(id);
        if (it == rels.end() || !endsWith(it->second.first, "/worksheet"))
            return; // chart sheets and dialog sheets hold no cells
        // Name and part are added together, so one index serves both lists in readSheet().
        names_.push_back(cp1252::fromUtf8(name));
        parts_.push_back(resolveTarget(base, it->second.second));
    };
    if (!parsePart(zip_, workbookPart, part, error))
        return fail("not a workbook: " + error);
    if (names_.empty())
        return fail("the workbook holds no worksheet");
    return true;
}

bool XlsxReader::readSheet(std::size_t index, SheetGrid& grid) {
    grid.clear();
    grid.setDate1904(date1904_);
    // Checked against parts_, which is indexed below without a further test.
    if (index >= parts_.size())
        return fail("no such sheet");
    std::string error;

    // Shared strings go into the grid's pool once; cells refer to them.
    std::vector<SheetGrid::TextRef> shared;
    if (!sharedStringsPart_.empty() && hasEntry(zip_, sharedStringsPart_)) {
        PartParser part;
        // Used as a flag: 1 inside a string item, 0 outside.
        int depthSi = 0;
        bool inText = false;
        // Counts open rPh elements. They hold the reading of East Asian text, which would
        // otherwise be added to the string itself.
        int phonetic = 0;
        std::string current;
        // The text is cleared per item, not per t element, so an item split into formatted runs
        // "Ab" and "c" is gathered as "Abc".
        part.start = [&](std::string_view el, const XML_Char**) {
            if (el == "si") {
                depthSi = 1;
                current.clear();
            } else if (el == "rPh") {
                ++phonetic;
            } else if (el == "t" && depthSi && !phonetic) {
                inText = true;
            }
        };
        part.end = [&](std::string_view el) {
            if (el == "t") {
                inText = false;
            } else if (el == "rPh") {
                --phonetic;
            } else if (el == "si" && depthSi) {
                depthSi = 0;
                SheetGrid::TextRef ref;
                if (shared.size() >= MaxSharedStrings) {
                    part.stopped = true;
                    part.error = "too many shared strings";
                    return;
                }
                if (!grid.addText(grid.convertText(current), ref)) {
                    part.stopped = true;
                    part.error = "the shared strings are too large";
                    return;
                }
                // Empty items are added as well, since cells name a string by its position in the
                // list.
                shared.push_back(ref);
            }
        };
        // expat may deliver one text in several pieces, so they are appended. The length is tested
        // before the append: the piece that crosses 1 MiB is still taken whole, and those after it
        // are dropped.
        part.text = [&](const XML_Char* s, int len) {
            if (inText && current.size() < (1u << 20))
                current.append(s, static_cast<std::size_t>(len));
        };
        if (!parsePart(zip_, sharedStringsPart_, part, error))
            return fail(error);
    }

    PartParser part;
    std::uint32_t row = 0, column = 0;
    // -1 stands for none so far, so that the first row or cell without a position of its own lands
    // on 0; this is why the type is signed.
    std::int64_t lastRowSeen = -1, lastColumnSeen = -1;
    bool inCell = false, inValue = false, inInline = false, inText = false;
    std::string type;
    std::string value;
    std::uint64_t style = 0;
    bool full = false;
    part.start = [&](std::string_view el, const XML_Char** atts) {
        if (el == "row") {
            std::uint64_t r = 0;
            const char* rr = xmlAttribute(atts, "r");
            if (rr) {
                // Row numbers in the file start at 1: row 5 is kept as 4, and 0 is refused because
                // it would give -1.
                if (!parseIndex(rr, MaxRows, r) || r == 0) {
                    part.stopped = true;
                    part.error = "bad row number";
                    return;
                }
                lastRowSeen = static_cast<std::int64_t>(r) - 1;
            } else {
                ++lastRowSeen;
            }
            // Only rows without a number can get here past the limit; numbered ones were checked
            // above.
            if (lastRowSeen >= static_cast<std::int64_t>(MaxRows)) {
                part.stopped = true;
                part.error = "more rows than a sheet may hold";
                return;
            }
            // Columns are counted afresh in each row.
            lastColumnSeen = -1;
        } else if (el == "c") {
            inCell = true;
            value.clear();
            const char* t = xmlAttribute(atts, "t");
            // A cell without a type holds a number and is handled by the last branch at its end.
            type = t ? t : "";
            const char* st = xmlAttribute(atts, "s");
            // parseIndex() leaves style alone when it fails, so without the reset a cell would
            // inherit the style of the one before it.
            if (!st || !parseIndex(st, UINT32_MAX, style))
                style = 0;
            const char* ref = xmlAttribute(atts, "r");
            if (ref) {
                // A reference decides both row and column, whatever row element the cell stands
                // in.
                if (!parseReference(ref, column, row)) {
                    part.stopped = true;
                    part.error = std::string("bad cell reference");
                    return;
                }
            } else {
                // A cell without a reference goes right of the cell before it: after "C5", whose
                // column is 2, it gets column 3. One that comes before any row element is put in
                // row 0.
                column = static_cast<std::uint32_t>(lastColumnSeen + 1);
                row = static_cast<std::uint32_t>(lastRowSeen < 0 ? 0 : lastRowSeen);
                if (column >= MaxColumns) {
                    part.stopped = true;
                    part.error = "more columns than a sheet may hold";
                    return;
                }
            }
            lastColumnSeen = column;
        } else if (inCell && el == "v") {
            // Text is collected only inside a value or an inline string, so the text of a formula
            // is passed over and its saved result is read.
            inValue = true;
        } else if (inCell && el == "is") {
            inInline = true;
        } else if (inInline && el == "t") {
            inText = true;
        }
    };
    part.end = [&](std::string_view el) {
        if (el == "v") {
            inValue = false;
        } else if (el == "t") {
            inText = false;
        } else if (el == "is") {
            inInline = false;
        } else if (el == "c" && inCell) {
            // The cell is stored at its end, when its value is complete; the type, style and
            // position kept since its start apply to it.
            inCell = false;
            bool ok = true;
            if (type == "s") {
                std::uint64_t i = 0;
                // The position comes from the file, so it is checked before it indexes shared. An
                // empty value is refused too, since parseIndex() takes no empty text.
                if (!parseIndex(value.c_str(), UINT32_MAX, i) || i >= shared.size()) {
                    part.stopped = true;
                    part.error = "a cell refers to a shared string that does not exist";
                    return;
                }
                ok = grid.addCell(row, column, shared[static_cast<std::size_t>(i)]);
            } else if (type == "b") {
                ok = grid.addCell(row, column,
                                  value == "1" ? std::string_view("TRUE") : std::string_view("FALSE"));
                if (value.empty())
                    ok = true;
            } else if (type == "inlineStr" || type == "str") {
                // Both hold the text itself rather than a position: inline strings, and the text
                // results of formulas.
                ok = grid.addCell(row, column, grid.convertText(value));
            } else {
                // Numbers and error values such as "#N/A" are stored as the file spells them.
                ok = grid.addCell(row, column, value);
                double serial = 0;
                // The style number may lie beyond the list, which is empty when the styles could
                // not be read. The cell keeps its number as text, and the date is noted beside it
                // only when the value begins with a number, so "#N/A" in a date style is not
                // noted.
                if (ok && style < dateStyles_.size() && dateStyles_[style] && !value.empty() &&
                    std::from_chars(value.data(), value.data() + value.size(), serial).ec == std::errc())
                    grid.noteDate(row, column, serial);
            }
            if (!ok) {
                full = true;
                // Stops the parse at once, since the rest of the part could not be stored anyway.
                part.stopped = true;
                part.error = "the sheet is too large";
            }
        }
    };
    part.text = [&](const XML_Char* s, int len) {
        // Bounds a cell's text in the same way as a shared string.
        if ((inValue || inText) && value.size() < (1u << 20))
            value.append(s, static_cast<std::size_t>(len));
    };
    if (!parsePart(zip_, parts_[index], part, error)) {
        // Cells read before the failure are already in the grid, so it is emptied rather than left
        // half filled.
        grid.clear();
        return fail(error);
    }
    (void)full;
    // Reached only when the whole part was read without an error.
    grid.finish();
    return true;
}

} // namespace tavrel::app
