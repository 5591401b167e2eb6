#include "base/Locale.h"

#include "base/core/FileUtils.h"
#include "platform/TextCodec.h"

#include <QLocale>

namespace tavrel::app {
namespace {

char toByte(const QString& s, char fallback) {
    if (s.isEmpty())
        return fallback;
    const std::string b = platform::toFileText(s.left(1));
    return b.empty() || b[0] == '?' ? fallback : b[0];
}

} // namespace

char LocaleDecimalSeparator() {
    return toByte(QLocale().decimalPoint(), '.');
}

// Desktop locales have no list separator of their own here: a comma
// decimal separator implies the semicolon, as spreadsheet programs assume.
char LocaleListSeparator() {
    return LocaleDecimalSeparator() == ',' ? ';' : ',';
}

NumberSeparators LocaleSeparators() {
    NumberSeparators s;
    s.decimal = LocaleDecimalSeparator();
    s.group = toByte(QLocale().groupSeparator(), ' ');
    if (s.group == s.decimal)
        s.group = ' ';
    return s;
}

std::string DotToLocalDecimal(std::string_view text) {
    return tavrel::app::DotToLocalDecimal(text, LocaleDecimalSeparator());
}

std::string LocalDecimalToDot(std::string_view text) {
    return tavrel::app::LocalDecimalToDot(text, LocaleDecimalSeparator());
}

} // namespace tavrel::app
