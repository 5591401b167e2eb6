#include "base/DecimalEntry.h"

#include "base/BoxTip.h"
#include "base/Locale.h"
#include "platform/Ui.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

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
    // The count of digits is the box's length limit, so that a digit
    // refused at the limit is told as a full box, not as a key refused.
    if (maxDigits > 0)
        edit->setMaxLength(maxDigits);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    RefuseKeysVisibly(edit, true);
}

namespace {

// The box refuses a key for one of two reasons: it is full, or the key is
// no part of what it takes (`notTaken`, empty for a box that takes any
// key). The beep and the tip name the one that held.
void TellRefusedKeys(QLineEdit* edit, const QString& notTaken) {
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, notTaken] {
        const int limit = edit->maxLength();
        const QString tip =
            edit->text().size() >= limit
                ? QStringLiteral("The box is full: at most %1 characters can be typed here.").arg(limit)
                : notTaken;
        if (tip.isEmpty())
            return;
        platform::ui().beep();
        BoxTip::showAt(edit, tip);
    });
}

} // namespace

void RefuseKeysVisibly(QLineEdit* edit, bool wholeNumbers) {
    TellRefusedKeys(edit, wholeNumbers ? QStringLiteral("Only a whole number can be typed here.")
                                       : QStringLiteral("Only a number can be typed here."));
}

void RefuseKeysAtTheLimitVisibly(QLineEdit* edit) {
    TellRefusedKeys(edit, QString());
}

} // namespace tavrel::app
