/*
 * Helps with and checks what is typed into entry boxes. An event filter selects a box's whole text
 * at the first click, and the Check functions test a text, show an error box when it is refused
 * and return whether it passed. Numeric texts are turned into file text and judged with the
 * desktop's decimal mark; the rules and the range wording come from the entry checks.
 */
#include "base/EntryEdits.h"

#include "base/Locale.h"
#include "base/core/EntryChecks.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tavrel::app {
namespace {

using platform::MsgKind;

// The first click into the box selects its text instead of placing the
// cursor, also when the box already had the focus as the dialog opened;
// after it, clicks edit as usual until the focus leaves the box.
class SelectAllOnClick : public QObject {
  public:
    explicit SelectAllOnClick(QLineEdit* edit) : QObject(edit), edit_(edit) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != edit_)
            return false;
        if (e->type() == QEvent::FocusOut) {
            // Leaving the box arms the selection again for the next click. The event itself goes
            // on to the box.
            entered_ = false;
        } else if (e->type() == QEvent::MouseButtonPress && !entered_ &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            entered_ = true;
            edit_->setFocus(Qt::MouseFocusReason);
            edit_->selectAll();
            // The press is consumed here; passed on, it would make the box place its cursor and
            // lose the selection just made.
            return true;
        }
        return false;
    }

  private:
    QLineEdit* edit_;
    bool entered_ = false;
};

} // namespace

void SelectAllOnEntry(QLineEdit* edit) {
    // The filter is a child of the box and so is deleted with it.
    if (edit)
        edit->installEventFilter(new SelectAllOnClick(edit));
}

bool CheckRealEdit(const QString& text, bool blankAllowed, float minimum, float maximum,
                   const QString& field) {
    if (IsRealEntryValid(platform::toFileText(text), blankAllowed, minimum, maximum,
                         LocaleDecimalSeparator()))
        return true;
    const QString range = platform::fromFileText(RealRangeMessage(minimum, maximum, LocaleSeparators()));
    platform::ui().messageBox(MsgKind::Error, RangeRefusal(field, text, range));
    return false;
}

bool CheckIntegerEdit(const QString& text, long long minimum, long long maximum, bool blankAllowed,
                      const QString& field) {
    if (IsIntegerEntryValid(platform::toFileText(text), minimum, maximum, blankAllowed,
                            LocaleDecimalSeparator()))
        return true;
    platform::ui().messageBox(
        MsgKind::Error,
        RangeRefusal(field, text, QString::fromStdString(IntegerRangeMessage(minimum, maximum))));
    return false;
}

QString RangeRefusal(const QString& field, const QString& text, const QString& range) {
    if (field.isEmpty())
        return range;
    // With field "Width", text " 12 " and some range this gives "Width: 12", two carriage returns
    // and the range.
    return field + QStringLiteral(": ") + text.trimmed() + QStringLiteral("\r\r") + range;
}

bool CheckNotBlank(QString& text, const QString& field) {
    // The caller's string is changed even when the entry is refused: three blanks come back as an
    // empty text.
    text = text.trimmed();
    if (!text.isEmpty())
        return true;
    const QString blank = QStringLiteral("Entry is blank");
    platform::ui().messageBox(MsgKind::Error, field.isEmpty() ? blank : field + QStringLiteral(": ") + blank);
    return false;
}

} // namespace tavrel::app
