/*
 * Moves a finished temporary file over its target by a rename, so the old target stays in place
 * until commit() and an uncommitted temporary is removed on destruction.
 */
#include "calc/ReplacedFile.h"

#include "tavrel/ReplacingFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

namespace calc {

ReplacedFile::ReplacedFile(std::string target, const std::string& suffix)
    : target_(std::move(target)), temporary_(target_ + suffix) {}

ReplacedFile::~ReplacedFile() {
    if (!committed_)
        std::remove(temporary_.c_str());
}

bool ReplacedFile::commit() {
    // Set before the rename, so the target never appears with the temporary's own mode.
    if (::chmod(temporary_.c_str(), tavrel::ReplacingFile::modeFor(target_)) != 0)
        return false;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return false;
    committed_ = true;
    return true;
}

} // namespace calc
