// Set-up dialog frame.
#include "options/SetupDialog.h"

#include "base/DecimalEntry.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

// Builds the window around an empty body() that derived dialogs fill. The virtual LoadDefaults and
// LoadAllDefaults are called only from click handlers, by which time the derived object is
// complete; called directly here, they would not reach its overrides.
SetupDialog::SetupDialog(const QString& caption, help::Topic helpContext, DefaultsKind defaults,
                         QWidget* parent)
    : QDialog(parent), helpContext_(helpContext) {
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    // The controls sit in a widget of their own, so that FitToScreen can
    // put them into a scroll area.
    content_ = new QWidget(this);
    (new QVBoxLayout(content_))->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content_);
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    if (defaults == DefaultsKind::Single) {
        defaults_ = new QPushButton(QStringLiteral("&Defaults"), this);
        defaults_->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    } else if (defaults == DefaultsKind::Paged) {
        defaults_ = new QPushButton(QStringLiteral("&Page Defaults"), this);
        defaults_->setToolTip(QStringLiteral("Set graph defaults on this tab"));
        allDefaults_ = new QPushButton(QStringLiteral("&All Defaults"), this);
        allDefaults_->setToolTip(QStringLiteral("Set graph defaults on all tabs in this dialog box"));
    }
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    connect(ok_, &QPushButton::clicked, this, &SetupDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SetupDialog::reject);
    help::connectHelp(*this, help, [this] { return helpContext_; });
    if (defaults_)
        connect(defaults_, &QPushButton::clicked, this, [this] { LoadDefaults(); });
    if (allDefaults_)
        connect(allDefaults_, &QPushButton::clicked, this, [this] { LoadAllDefaults(); });
    // In a row; only OK answers Enter.
    auto* buttons = new QHBoxLayout;
    // The order here is the order on screen. The two defaults buttons are null when the dialog
    // kind has none, and are skipped.
    for (QPushButton* b : {ok_, cancel, defaults_, allDefaults_, help})
        if (b) {
            // Push buttons in a dialog are auto-default unless told otherwise, and one with the
            // focus would then take Enter from OK.
            b->setAutoDefault(b == ok_);
            buttons->addWidget(b);
        }
    outer->addLayout(buttons);
}

QBoxLayout* SetupDialog::body() const {
    // The cast holds because the constructor gives content_ a QVBoxLayout, which stays with it
    // when FitToScreen moves it into the scroll area.
    return static_cast<QBoxLayout*>(content_->layout());
}

void SetupDialog::accept() {
    // A failed check leaves the option values untouched. Store runs before the dialog closes, so
    // the caller finds the new values once the modal call returns.
    if (!ChecksPass())
        return;
    Store();
    QDialog::accept();
}

QRect SetupDialog::FittedGeometry(const QSize& size, const QRect& workArea, int scrollBarWidth) {
    // A null rectangle means that no fitting is needed, or that the work area is unknown.
    if (workArea.isEmpty() || size.height() <= workArea.height())
        return QRect();
    // The scroll bar is added to the width so that it doesn't cover the controls. A 400 x 900
    // dialog with a 20 pixel bar in a 1000 x 700 work area at 0,0 becomes 420 x 700, with its left
    // edge at (1000 - 420) / 2 = 290.
    const int width = size.width() + scrollBarWidth;
    return QRect(workArea.left() + (workArea.width() - width) / 2, workArea.top(), width, workArea.height());
}

bool SetupDialog::FitToScreen() {
    // The size is measured from the controls, so they must be in body() before this is called.
    adjustSize();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    // The frame the window system adds counts against the work area too.
    QSize frame = frameGeometry().size() - geometry().size();
    // Before the dialog first shows, its frame is not known yet: the
    // parent window's frame stands in for it.
    if (frame.isNull())
        if (const QWidget* parent = parentWidget(); parent && parent->window()->isVisible())
            frame = parent->window()->frameGeometry().size() - parent->window()->geometry().size();
    const QRect work = screen->availableGeometry();
    const QRect fitted =
        FittedGeometry(size() + frame, work, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    if (fitted.isNull())
        return false;
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The swap has to come before setWidget: that call gives content_ a new parent, which takes it
    // out of this layout, and replaceWidget would no longer find it.
    layout()->replaceWidget(content_, scroll);
    scroll->setWidget(content_);
    // The dialog's least size came from the controls themselves; it is the
    // scroll area's now.
    layout()->activate();
    // The fitted rectangle includes the frame, while setGeometry takes the size inside it, so the
    // frame is subtracted.
    setGeometry(fitted.left(), fitted.top(), fitted.width() - frame.width(),
                fitted.height() - frame.height());
    // Being non-null, this tells showEvent to place the dialog again once the real frame is known.
    fittedFrame_ = fitted;
    return true;
}

void SetupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (fittedFrame_.isNull())
        return;
    // The window frame is known only now: the frame, not the inside, is
    // what must fill the work area.
    const QRect inside = geometry();
    const QRect frame = frameGeometry();
    // Each margin is the frame's thickness on one side: a frame from 100 and an inside from 108
    // give a left margin of 8.
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                           frame.right() - inside.right(), frame.bottom() - inside.bottom());
    // Without a measurable frame the geometry set by FitToScreen stays.
    if (!margins.isNull())
        setGeometry(fittedFrame_.marginsRemoved(margins));
}

// The result is false in every case, so a check can focus the field at fault and fail in one
// return statement.
bool SetupDialog::Refuse(QWidget* widget) {
    if (widget)
        widget->setFocus();
    return false;
}

bool SetupDialog::RefuseNothingSelected(QWidget* list) {
    const platform::MsgButton answer = platform::ui().messageBox(
        platform::MsgKind::Error, QStringLiteral("Nothing selected.  Select one item in list."), QString(),
        platform::Ok | platform::Cancel, platform::Ok);
    // Cancel gives up the whole dialog, not just the message; the false result then still stops
    // accept() from storing.
    if (answer == platform::Cancel)
        reject();
    else
        list->setFocus();
    return false;
}

void SetupDialog::SetDigitFilter(QLineEdit* edit) {
    tavrel::app::SetWholeNumberEntry(edit);
}

void SetupDialog::SetRealFilter(QLineEdit* edit, char decimal) {
    // setValidator does not take ownership, so the edit is made the validator's parent and deletes
    // it.
    edit->setValidator(new tavrel::app::DecimalEntryValidator(
        decimal, tavrel::app::DecimalEntryValidator::Keys::Signed, edit));
    tavrel::app::RefuseKeysVisibly(edit, false);
}
