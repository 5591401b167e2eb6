/*
 * Moves category names between a matrix file and lists kept per column, in both directions.
 * READCATEGORIES walks the file record by record, sets aside the usable category records and
 * builds its map after the walk, since the check on a code needs the finished count of its column.
 * The map is keyed by 0-based column and holds code k at place k - 1, while the file numbers both
 * from 1; WRITECATEGORIES turns that round for a file its caller has open.
 */
#include "calc/CategoryRecords.h"

#include "tavrel/QelFormat.h"

#include <algorithm>
#include <string_view>

namespace calc {

CategoryNames READCATEGORIES(const std::string& input, std::int32_t columns) {
    struct Record {
        std::int32_t column; // 0-based
        std::uint32_t code;
        std::string name;
    };
    std::vector<Record> records;
    std::map<std::int32_t, std::uint32_t> perColumn;
    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (!in)
        return {};
    unsigned char head[4];
    std::vector<unsigned char> payload;
    while (std::fread(head, 1, 4, in) == 4) {
        const unsigned op = head[0] | (head[1] << 8);
        const unsigned length = head[2] | (head[3] << 8);
        payload.resize(length);
        // A payload cut short ends the walk; the records gathered before it are still used.
        if (length > 0 && std::fread(payload.data(), 1, length, in) != length)
            break;
        if (op == tavrel::qel::OpEof)
            break;
        if (op != tavrel::qel::OpCategory || length < tavrel::qel::TextPayloadOverhead)
            continue;
        const auto u32 = [&](std::size_t at) {
            return payload[at] | (payload[at + 1] << 8) | (payload[at + 2] << 16) |
                   (static_cast<std::uint32_t>(payload[at + 3]) << 24);
        };
        const std::uint32_t column = u32(0);
        const std::uint32_t code = u32(4);
        if (column < 1 || column > static_cast<std::uint32_t>(std::max<std::int32_t>(columns, 0)) ||
            code < 1 || code > 65535)
            continue;
        std::string name(reinterpret_cast<const char*>(payload.data()) + 8, length - 8);
        name.resize(std::min(name.find('\0'), name.size()));
        const auto at = static_cast<std::int32_t>(column - 1);
        ++perColumn[at];
        records.push_back({at, code, std::move(name)});
    }
    std::fclose(in);
    CategoryNames names;
    for (Record& r : records) {
        // A code above its column's record count is dropped, so a stray one can't stretch the
        // list: codes 1, 2 and 900 give a count of 3 and a list of two names. A repeated code
        // raises the count too, and its last name wins.
        if (r.code > perColumn[r.column])
            continue;
        std::vector<std::string>& list = names[r.column];
        if (list.size() < r.code)
            list.resize(r.code);
        list[r.code - 1] = std::move(r.name);
    }
    return names;
}

bool WRITECATEGORIES(std::FILE* out, const CategoryNames& names) {
    char record[tavrel::qel::TextRecordOverhead + 256];
    for (const auto& [column, list] : names)
        for (std::size_t code = 0; code < list.size(); ++code) {
            const std::size_t n = tavrel::qel::putCategory(
                record, static_cast<std::uint32_t>(column) + 1, static_cast<std::uint32_t>(code + 1),
                std::string_view(list[code]).substr(0, tavrel::qel::MaxCategoryNameBytes));
            if (std::fwrite(record, 1, n, out) != n)
                return false;
        }
    return true;
}

} // namespace calc
