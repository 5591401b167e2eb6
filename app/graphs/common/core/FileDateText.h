// The last-write time of a file as the decimal text of its 64-bit file
// time (100-nanosecond intervals since 1 January 1601), "0" when the file
// is not found. The two-way dendrogram stores it and compares it later.
#pragma once

#include <string>

namespace graphs {

std::string GetFileDateText(const std::string& path);

} // namespace graphs
