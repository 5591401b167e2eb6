// Reader of the analysis options file into the option values. It reads by
// position, without messages and without looking at the version or label
// lines: a value that fails its item's check takes the item's fallback, and
// at the end of the file the remaining items keep their values, so an older,
// shorter file sets only its leading items. Reading stops after item 334,
// before the settings sections of a project or batch command file.
#pragma once

#include "options/core/OptionValues.h"

#include <string>
#include <string_view>

namespace tavrel::app {

struct OptionsReadContext {
    char decimalSeparator = '.'; // the user's, in which reals are held
    bool batchPlaying = false;   // item 36 is read only while a batch set plays
};

enum class OptionsReadOutcome {
    Read,      // the file was read (possibly only its leading items)
    NotOpened, // missing or unreadable: only the five initial reals were localized
};

OptionsReadOutcome ReadOptionsFile(OptionValues& values, const std::string& fileName,
                                   const OptionsReadContext& context);

// Reads the bytes of an options file already in memory.
void readOptionsText(OptionValues& values, std::string_view bytes, const OptionsReadContext& context);

} // namespace tavrel::app
