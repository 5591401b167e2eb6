// The key filter of an entry box that takes a decimal number. Such boxes
// hold no thousands separators, so both '.' and ',' can only mean the
// decimal mark: either one types the desktop's mark, and a number typed in
// either notation keeps its value. Any other key that is no part of a
// number is not taken.
#pragma once

#include <QValidator>

class QLineEdit;

namespace tavrel::app {

class DecimalEntryValidator : public QValidator {
  public:
    enum class Keys {
        Signed,   // digits, '+', '-', 'E', 'e' and the decimal mark
        Unsigned, // digits and the decimal mark
    };
    DecimalEntryValidator(char decimal, Keys keys, QObject* parent);

    State validate(QString& input, int& pos) const override;

  private:
    QChar decimal_;
    Keys keys_;
};

// Gives `edit` the filter with the desktop's decimal mark.
void SetDecimalEntry(QLineEdit* edit, DecimalEntryValidator::Keys keys = DecimalEntryValidator::Keys::Signed);

// Gives `edit` a filter that takes digits only, at most `maxDigits` of them
// (its length limit; any number when 0).
void SetWholeNumberEntry(QLineEdit* edit, int maxDigits = 0);

// A key that a number box cannot take is refused where the user sees it (a
// beep and a tip at the box saying what it takes, or that it is full when
// it holds as many characters as its length limit allows), never dropped
// without a sign: a point dropped from "2.5" in a whole-number box would
// leave 25.
void RefuseKeysVisibly(QLineEdit* edit, bool wholeNumbers);

// The same for a number box without a key filter: only a key refused at
// its length limit is told, as a full box.
void RefuseKeysAtTheLimitVisibly(QLineEdit* edit);

} // namespace tavrel::app
