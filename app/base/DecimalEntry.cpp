#include "base/DecimalEntry.h"

#include "base/Locale.h"

#include <QLineEdit>

namespace tavrel::app {

DecimalEntryValidator::DecimalEntryValidator(char decimal, Keys keys, QObject* parent)
    : QValidator(parent), decimal_(QChar::fromLatin1(decimal)), keys_(keys) {}

QValidator::State DecimalEntryValidator::validate(QString& input, int& /*pos*/) const {
    for (QChar& c : input) {
        const char16_t u = c.unicode();
        if (u == u'.' || u == u',')
            c = decimal_;
        else if (u >= u'0' && u <= u'9')
            continue;
        else if (keys_ == Keys::Signed && (u == u'+' || u == u'-' || u == u'E' || u == u'e'))
            continue;
        else
            return Invalid;
    }
    return Acceptable;
}

void SetDecimalEntry(QLineEdit* edit, DecimalEntryValidator::Keys keys) {
    edit->setValidator(new DecimalEntryValidator(LocaleDecimalSeparator(), keys, edit));
}

} // namespace tavrel::app
