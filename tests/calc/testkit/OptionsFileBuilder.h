// Builds an options file in the libraries' reading layout from the shared
// item table: every number at its range minimum (so in range), texts blank,
// with chosen items replaced by given value lines.
#pragma once

#include "tavrel/OptionItems.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class OptionsFileBuilder {
  public:
    // Value lines of an item (1, 2 for pairs, 9 for the cut levels).
    OptionsFileBuilder& set(tavrel::options::Item item, std::vector<std::string> lines) {
        values_[tavrel::options::itemNumber(item)] = std::move(lines);
        return *this;
    }
    OptionsFileBuilder& label(tavrel::options::Item item, std::string text) {
        labels_[tavrel::options::itemNumber(item)] = std::move(text);
        return *this;
    }
    // The file up to and including item `last`.
    std::string build(int last = tavrel::options::ItemCount, const std::string& version = "7.04") const {
        std::string out = version + "\r\n";
        for (int item = 1; item <= last; ++item) {
            const auto& it = tavrel::options::optionItem(item);
            const auto l = labels_.find(item);
            out += (l != labels_.end() ? l->second : std::string(it.label)) + "\r\n";
            const auto v = values_.find(item);
            for (const std::string& line : v != values_.end() ? v->second : defaults(it))
                out += line + "\r\n";
        }
        return out;
    }

    static std::string realText(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4f", v);
        std::string s = buf;
        while (s.back() == '0')
            s.pop_back();
        return s; // always keeps its point
    }

  private:
    static std::vector<std::string> defaults(const tavrel::options::OptionItem& it) {
        using LF = tavrel::options::LibraryField;
        const std::string whole = std::to_string(static_cast<long long>(it.libMin));
        switch (it.libField) {
        case LF::Integer:
            return {whole};
        case LF::IntegerPair:
            return {whole, "0"};
        case LF::Real:
            return {realText(it.libMin)};
        case LF::NineValues:
            return std::vector<std::string>(9, "0.");
        default:
            return {""};
        }
    }

    std::map<int, std::vector<std::string>> values_;
    std::map<int, std::string> labels_;
};

} // namespace testsupport
