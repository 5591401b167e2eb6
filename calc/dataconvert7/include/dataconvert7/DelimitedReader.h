// Streaming reader of delimited text, one record at a time: the file is
// read through a fixed buffer and never held whole. A field that begins
// with one of the quote characters runs to the matching closing quote; a
// doubled quote inside it stands for one quote, and delimiters, CR and LF
// inside it are part of the field (RFC 4180). Records end at LF or CR LF.
// With collapseBlanks, runs of blanks and tabs separate fields as one and
// leading blanks are passed over (the list format's "space" delimiter).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace dataconvert {

class DelimitedReader {
  public:
    DelimitedReader(std::FILE* file, std::string delimiters, std::string quotes, bool collapseBlanks);

    // The next record's fields; false at the end of the file. A record
    // holding nothing but its line end gives one empty field.
    bool next(std::vector<std::string>& fields);

    // Line of the file where the last record began (1-based).
    std::int64_t line() const { return recordLine_; }
    // True when the last record ended inside an open quote (the file ended).
    bool unclosedQuote() const { return unclosed_; }

    // Lines of a file, counted without regard to quotes: an upper bound of
    // its records, for sizing. -1 when it cannot be read.
    static std::int64_t countLines(const std::string& path);

  private:
    int get();
    void unget(int c) { pending_ = c; }

    std::FILE* file_;
    std::string delimiters_, quotes_;
    bool collapse_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, size_ = 0;
    int pending_ = -2;
    std::int64_t lineNo_ = 1, recordLine_ = 0;
    bool unclosed_ = false;
};

} // namespace dataconvert
