// The user's number separators, from the locale in force (QLocale()): what a
// person sees or types uses them; exchange files keep the dot.
#pragma once

#include "base/core/EntryChecks.h"

#include <string>
#include <string_view>

namespace tavrel::app {

char LocaleDecimalSeparator();
char LocaleListSeparator();
NumberSeparators LocaleSeparators();

std::string DotToLocalDecimal(std::string_view text);
std::string LocalDecimalToDot(std::string_view text);

} // namespace tavrel::app
