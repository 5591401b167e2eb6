// Build-time generator of the factory analysis settings: writes the options
// file of the factory values (every record replaced by its defaults record)
// to the path given as the only argument. Reals are written with '.', which
// is how the factory values are held.
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedefaults <output file>\n");
        return 2;
    }
    const auto result = tavrel::app::WriteOptionsFile(tavrel::app::OptionValues::factory(), argv[1], '.');
    if (!result) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        return 1;
    }
    return 0;
}
