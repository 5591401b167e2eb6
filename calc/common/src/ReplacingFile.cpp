#include "calc/ReplacingFile.h"

#include <sys/stat.h>

namespace calc {

ReplacingFile::ReplacingFile(std::string path, std::string suffix)
    : path_(std::move(path)), temp_(path_ + suffix) {}

ReplacingFile::~ReplacingFile() {
    if (committed_)
        return;
    file_.close();
    if (binary_)
        std::fclose(binary_);
    std::remove(temp_.c_str());
}

bool ReplacingFile::open() {
    return file_.open(temp_, calc::TextFile::Mode::Write);
}

std::FILE* ReplacingFile::openBinary() {
    binary_ = std::fopen(temp_.c_str(), "wb");
    return binary_;
}

bool ReplacingFile::commit() {
    bool ok = true;
    if (file_.isOpen())
        ok = file_.close();
    if (binary_) {
        ok = std::fclose(binary_) == 0 && ok;
        binary_ = nullptr;
    }
    if (!ok)
        return false;
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0)
        ::chmod(temp_.c_str(), old.st_mode & 07777);
    if (std::rename(temp_.c_str(), path_.c_str()) != 0)
        return false;
    committed_ = true;
    return true;
}

} // namespace calc
