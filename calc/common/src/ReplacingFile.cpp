#include "calc/ReplacingFile.h"

namespace calc {

ReplacingFile::ReplacingFile(std::string path, const std::string& suffix)
    : target_(std::move(path), suffix) {}

// The temporary file is closed here; the ReplacedFile member removes it
// unless it was committed.
ReplacingFile::~ReplacingFile() {
    closeAll();
}

void ReplacingFile::closeAll() {
    file_.close();
    if (binary_) {
        std::fclose(binary_);
        binary_ = nullptr;
    }
}

bool ReplacingFile::open() {
    return file_.open(target_.temporary(), calc::TextFile::Mode::Write);
}

std::FILE* ReplacingFile::openBinary() {
    binary_ = std::fopen(target_.temporary().c_str(), "wb");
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
    return ok && target_.commit();
}

} // namespace calc
