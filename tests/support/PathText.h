#pragma once

// A file system path as the text the program's windows and dialogs take.

#include <QString>

#include <filesystem>

inline QString qs(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}
