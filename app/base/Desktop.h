// Opening documents and web pages on the desktop, and the memory at hand.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace tavrel::app {

void ExploreWeb(QWidget* window, const QString& document);
void ShellOpen(const QString& file);

// Available physical memory in bytes.
std::uint64_t GetAvailPhysMemory();

} // namespace tavrel::app
