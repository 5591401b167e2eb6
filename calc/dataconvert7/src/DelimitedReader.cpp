/*
 * Splits a byte stream into records of text fields: next() fills the caller's vector with one
 * record and returns false once the stream is spent. Its characters come from get(), which draws
 * on a 64 KiB buffer and a one-character pushback slot, and next() decides from one look-ahead
 * character where a field ends. Newlines inside quotes advance the line counter too, while the
 * line kept for a record is the one it starts on. countLines works apart from this state, on a
 * file it opens itself.
 */
#include "dataconvert7/DelimitedReader.h"

#include <cstring>

namespace dataconvert {

DelimitedReader::DelimitedReader(std::FILE* file, std::string delimiters, std::string quotes,
                                 bool collapseBlanks)
    : file_(file), delimiters_(std::move(delimiters)), quotes_(std::move(quotes)), collapse_(collapseBlanks),
      buffer_(1 << 16) {}

int DelimitedReader::get() {
    // -2 marks the pushback slot as empty; it is neither a byte value nor the usual EOF of -1.
    if (pending_ != -2) {
        const int c = pending_;
        pending_ = -2;
        return c;
    }
    if (pos_ == size_) {
        size_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        pos_ = 0;
        if (size_ == 0)
            return EOF;
    }
    // Without the cast a byte 0xFF would come back as -1 on platforms with a signed char and pass
    // for EOF.
    return static_cast<unsigned char>(buffer_[pos_++]);
}

bool DelimitedReader::next(std::vector<std::string>& fields) {
    std::size_t used = 0;
    // Hands out the strings already in the caller's vector before adding new ones, so their
    // storage serves again from record to record.
    auto field = [&]() -> std::string& {
        if (used == fields.size())
            fields.emplace_back();
        std::string& f = fields[used];
        return f;
    };
    unclosed_ = false;
    int c = get();
    if (c == EOF) {
        fields.clear();
        return false;
    }
    recordLine_ = lineNo_;
    const auto isDelimiter = [&](int ch) {
        return ch != EOF && delimiters_.find(static_cast<char>(ch)) != std::string::npos;
    };
    const auto isBlank = [](int ch) { return ch == ' ' || ch == '\t'; };
    if (collapse_)
        while (isBlank(c))
            c = get();
    for (;;) {
        std::string& f = field();
        f.clear();
        ++used;
        bool quotedField = false;
        if (c != EOF && quotes_.find(static_cast<char>(c)) != std::string::npos) {
            const int q = c;
            quotedField = true;
            for (;;) {
                c = get();
                if (c == EOF) {
                    unclosed_ = true;
                    break;
                }
                // A doubled quote stands for one quote inside the field: "a""b" gives a"b. A
                // single one closes the field, and c then already holds the character after it.
                if (c == q) {
                    c = get();
                    if (c == q) {
                        f += static_cast<char>(q);
                        continue;
                    }
                    break;
                }
                if (c == '\n')
                    ++lineNo_;
                f += static_cast<char>(c);
            }
        }
        // Unquoted text (or what follows a closing quote) up to a delimiter
        // or the line end.
        while (c != EOF && c != '\n' && !isDelimiter(c) && !(collapse_ && isBlank(c))) {
            // A carriage return is dropped before a newline or the end of the file; anywhere else
            // it is text, and the character read after it goes back.
            if (c == '\r') {
                const int d = get();
                if (d == '\n' || d == EOF) {
                    c = d;
                    break;
                }
                unget(d);
            }
            f += static_cast<char>(c);
            c = get();
        }
        (void)quotedField;
        // Blanks that run up to the line end open no further field: with collapsing, "a b  " gives
        // two fields.
        if (collapse_ && isBlank(c)) {
            while (isBlank(c))
                c = get();
            if (c == '\r') {
                const int d = get();
                if (d == '\n' || d == EOF)
                    c = d;
                else
                    unget(d);
            }
            if (c == EOF || c == '\n')
                break;
            if (isDelimiter(c))
                c = get();
            continue;
        }
        if (c == EOF || c == '\n')
            break;
        // The loop opens a field again even when the line ends here, so "a," gives "a" and an
        // empty field.
        c = get(); // past the delimiter
        if (collapse_)
            while (isBlank(c))
                c = get();
    }
    if (c == '\n')
        ++lineNo_;
    // Drops what a longer record before this one left in the vector. An empty line still gives one
    // empty field.
    fields.resize(used);
    return true;
}

std::int64_t DelimitedReader::countLines(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    std::vector<char> buf(1 << 16);
    std::int64_t lines = 0;
    // Starts as true so that an empty file counts 0 lines. A last line without a newline counts as
    // well: "a", newline, "b" gives 1 + 1 = 2.
    bool lastNewline = true;
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        const char* p = buf.data();
        const char* end = p + n;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) !=
               nullptr) {
            ++lines;
            ++p;
        }
        lastNewline = buf[n - 1] == '\n';
    }
    std::fclose(f);
    return lines + (lastNewline ? 0 : 1);
}

} // namespace dataconvert
