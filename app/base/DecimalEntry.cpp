#include "base/DecimalEntry.h"

#include "base/Locale.h"
#include "platform/Ui.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolTip>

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
    RefuseKeysVisibly(edit, false);
}

void SetWholeNumberEntry(QLineEdit* edit, int maxDigits) {
    const QString pattern =
        maxDigits > 0 ? QStringLiteral("[0-9]{0,%1}").arg(maxDigits) : QStringLiteral("[0-9]*");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    RefuseKeysVisibly(edit, true);
}

void RefuseKeysVisibly(QLineEdit* edit, bool wholeNumbers) {
    const QString tip = wholeNumbers ? QStringLiteral("Only a whole number can be typed here.")
                                     : QStringLiteral("Only a number can be typed here.");
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, tip] {
        platform::ui().beep();
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), tip, edit);
    });
}

} // namespace tavrel::app
