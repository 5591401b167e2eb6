/*
 * Forwards each call to the ReplacingFile member, which holds all the state, so the matrix writers
 * can use it as a byte sink.
 */
#include "matrix/core/QelSaveFile.h"

namespace tavrel::app {

QelSaveFile::QelSaveFile(std::filesystem::path target) : file_(std::move(target)) {}

QelSaveFile::~QelSaveFile() = default;

bool QelSaveFile::open() {
    return file_.open();
}

bool QelSaveFile::write(const char* data, std::size_t size) {
    return file_.write(data, size);
}

bool QelSaveFile::commit() {
    return file_.commit();
}

void QelSaveFile::discard() {
    file_.discard();
}

} // namespace tavrel::app
