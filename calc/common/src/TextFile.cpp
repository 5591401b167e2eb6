/*
 * Wraps a C stream for reading, writing, appending or replacing a file by lines. In Replace mode
 * text goes to a temporary file, and only commit() puts it through; close(), the destructor or
 * another open() drops the replacement uncommitted.
 */
#include "calc/TextFile.h"

#include "calc/ReplacedFile.h"

namespace calc {

TextFile::TextFile() = default;

TextFile::~TextFile() {
    close();
}

bool TextFile::open(const std::string& name, Mode mode) {
    close();
    eof_ = false;
    if (mode == Mode::Replace) {
        replacing_ = std::make_unique<ReplacedFile>(name);
        file_ = std::fopen(replacing_->temporary().c_str(), "wb");
        if (!file_)
            replacing_.reset();
        return file_ != nullptr;
    }
    // Binary modes leave line ends to this class: writeLine adds both characters and readLine
    // removes them.
    const char* how = mode == Mode::Read ? "rb" : mode == Mode::Write ? "wb" : "ab";
    file_ = std::fopen(name.c_str(), how);
    return file_ != nullptr;
}

bool TextFile::close() {
    bool ok = true;
    if (file_) {
        ok = std::fclose(file_) == 0;
        file_ = nullptr;
    }
    replacing_.reset();
    return ok;
}

bool TextFile::commit() {
    if (!replacing_ || !file_)
        return false;
    const bool written = std::fflush(file_) == 0 && std::fclose(file_) == 0;
    file_ = nullptr;
    // The replacement is committed only once the stream has been flushed and closed without error.
    const bool ok = written && replacing_->commit();
    replacing_.reset();
    return ok;
}

bool TextFile::write(std::string_view text) {
    if (!file_)
        return false;
    return std::fwrite(text.data(), 1, text.size(), file_) == text.size();
}

bool TextFile::writeLine(std::string_view text) {
    if (!write(text))
        return false;
    return std::fwrite("\r\n", 1, 2, file_) == 2;
}

bool TextFile::readLine(std::string& line) {
    line.clear();
    if (!file_ || eof_)
        return false;
    int c = 0;
    bool any = false;
    while ((c = std::getc(file_)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    if (c == EOF) {
        if (std::ferror(file_))
            return false;
        // Text before the end of the file without a newline is still returned as a line; the next
        // call then returns false.
        eof_ = true;
        if (!any)
            return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool TextFile::rewind() {
    if (!file_)
        return false;
    // readLine tests this flag first, so it must be cleared along with the stream's own.
    eof_ = false;
    std::clearerr(file_);
    return std::fseek(file_, 0, SEEK_SET) == 0;
}

} // namespace calc
