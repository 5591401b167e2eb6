// Feeds arbitrary bytes to the reader of the fourth-corner settings file
// (Traitenvlink.opt): every input ends in settings within their ranges.
#include "traitenvlink/TraitEnvLinkRun.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const traitenvlink::LinkSettings s = traitenvlink::parseLinkSettings(text);
    if (s.source < 1 || s.source > 2 || s.runs < 1 || s.runs > 15999 || s.model < 1 || s.model > 6 ||
        s.adjustment < 1 || s.adjustment > 3 || s.seed < 0 || s.seed > 9999)
        std::abort();
    return 0;
}
