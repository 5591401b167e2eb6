// Where the record writer's buffer goes when it is flushed: a file being
// saved, or memory in tests.
#pragma once

#include <cstddef>

namespace tavrel::app {

class QelByteSink {
  public:
    virtual ~QelByteSink() = default;

    // Writes all `size` bytes; false on any I/O error or short write.
    virtual bool write(const char* data, std::size_t size) = 0;
};

} // namespace tavrel::app
