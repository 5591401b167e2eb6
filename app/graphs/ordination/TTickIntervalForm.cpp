/*
 * Edits a TickChoices value: automatic or user-defined tick increments, their spacing, and the
 * mark and label switches. The constructor binds each control to its field in fields_, and load()
 * and chosen() move a whole value through these bindings in either direction. The dialog keeps no
 * link to the owner's data, so the caller must call load() before showing it and read chosen()
 * after OK. accept() refuses increments that cannot be used.
 */
#include "graphs/ordination/TTickIntervalForm.h"

#include "base/DialogButtons.h"
#include "base/DecimalEntry.h"
#include "base/DialogControls.h"
#include "base/Locale.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace graphs {

namespace {

// The value of an increment as typed in the user's locale; 0 when it is
// not a number.
double incrementValue(const QString& text) {
    QString t = text.trimmed();
    t.replace(QChar::fromLatin1(tavrel::app::LocaleDecimalSeparator()), QChar('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

TTickIntervalForm::TTickIntervalForm(bool threeAxes, QWidget* parent)
    : QDialog(parent), threeAxes_(threeAxes) {
    setWindowTitle(QStringLiteral("Tick Marks Every X Units"));
    auto* grid = new QGridLayout(this);
    auto* method =
        NewControl<RadioGroup>(this, "MethodRadioGroup", QStringLiteral("Method"),
                               QStringList{QStringLiteral("Auto"), QStringLiteral("User defined")});
    grid->addWidget(method, 0, 0, 1, 2);
    const char* captions[3] = {"X Increment:", "Y Increment:", "Z Increment:"};
    const char* names[3] = {"XIncrementEdit", "YIncrementEdit", "ZIncrementEdit"};
    std::array<QLabel*, 3> captionLabels{};
    for (int k = 0; k < 3; ++k) {
        captionLabels[k] = new QLabel(QString::fromLatin1(captions[k]), this);
        increments_[k] = NewControl<QLineEdit>(this, names[k]);
        tavrel::app::SetDecimalEntry(increments_[k]);
        grid->addWidget(captionLabels[k], k + 1, 0);
        grid->addWidget(increments_[k], k + 1, 1);
        // The first function fills the edit on load, the second reads it back on store. Trimming
        // on the way back makes an entry of blanks an empty string, which accept() relies on to
        // tell an unused axis. Edit and index are captured by value because the loop variables are
        // gone when the functions run.
        fields_.add([edit = increments_[k], k](const TickChoices& c) { edit->setText(c.increments[k]); },
                    [edit = increments_[k], k](TickChoices& c) { c.increments[k] = edit->text().trimmed(); });
    }
    // With two axes the Z row is hidden, not left out: its edit stays bound, so a loaded Z
    // increment still comes back from chosen().
    captionLabels[2]->setVisible(threeAxes);
    increments_[2]->setVisible(threeAxes);
    auto* marks = NewControl<QCheckBox>(this, "TickMarksCheckBox", QStringLiteral("Tick marks"));
    auto* labels = NewControl<QCheckBox>(this, "TickLabelsCheckBox", QStringLiteral("Tick labels"));
    auto* everyOther =
        NewControl<QCheckBox>(this, "LabelEveryOtherCheckBox", QStringLiteral("Label every other tick"));
    everyOther->setVisible(!threeAxes);
    grid->addWidget(marks, 4, 0, 1, 2);
    grid->addWidget(labels, 5, 0, 1, 2);
    grid->addWidget(everyOther, 6, 0, 1, 2);
    auto* spacing = NewControl<RadioGroup>(
        this, "SpacingRadioGroup", QStringLiteral("Spacing"),
        QStringList{QStringLiteral("Evenly distributed"), QStringLiteral("Range / Ticks")});
    grid->addWidget(spacing, 7, 0, 1, 2);
    grid->addWidget(makeOkCancelHelpBox(*this, help::TickInterval), 8, 0, 1, 2);
    fields_.choice(method, &TickChoices::method);
    fields_.choice(spacing, &TickChoices::spacing);
    fields_.flag(marks, &TickChoices::marks);
    fields_.flag(labels, &TickChoices::labels);
    fields_.flag(everyOther, &TickChoices::everyOther);

    // The increments and their spacing follow the method; the tick labels
    // follow the tick marks.
    auto updateEnabling = [=, this] {
        const bool user = method->index() == 1;
        for (int k = 0; k < 3; ++k) {
            captionLabels[k]->setEnabled(user);
            increments_[k]->setEnabled(user);
        }
        spacing->setEnabled(user);
        // Disabling does not uncheck: the label switches keep their values while the marks are
        // off, and chosen() still reports them.
        labels->setEnabled(marks->isChecked());
        everyOther->setEnabled(marks->isChecked());
    };
    // Set in code or clicked, the method decides the enabling.
    for (QAbstractButton* b : method->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::toggled, this, updateEnabling);
    connect(marks, &QCheckBox::toggled, this, updateEnabling);
    // Sets the state for the initial values. A later load() that changes nothing sends no toggled
    // signal, so the enabling must already be right.
    updateEnabling();
}

void TTickIntervalForm::load(const TickChoices& choices) {
    fields_.load(choices);
}

TickChoices TTickIntervalForm::chosen() const {
    // The bindings cover each field of TickChoices, so none of its defaults survives the store.
    TickChoices c;
    fields_.store(c);
    return c;
}

void TTickIntervalForm::accept() {
    const TickChoices c = chosen();
    // With "Auto" the increments are not checked, so an unusable text left in a disabled edit does
    // not hold the dialog open.
    if (c.method == 1) {
        // The hidden Z edit may hold a loaded value; it must not pass for an increment when there
        // are only two axes.
        const bool zUsed = threeAxes_ && !c.increments[2].isEmpty();
        if (c.increments[0].isEmpty() && c.increments[1].isEmpty() && !zUsed) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Please select at least one axis increment."));
            return;
        }
        // A zero (or a text that is no number) would give endless ticks.
        for (int k = 0; k < (threeAxes_ ? 3 : 2); ++k) {
            // An empty edit is allowed as long as another axis has an increment. With X "5" and Y
            // empty the dialog closes; with X "5" and Y "0" it stays open and the cursor goes to
            // Y.
            if (!c.increments[k].isEmpty() && incrementValue(c.increments[k]) == 0) {
                platform::ui().messageBox(platform::MsgKind::Error,
                                          QStringLiteral("Increment can't be zero."));
                increments_[k]->setFocus();
                return;
            }
        }
    }
    QDialog::accept();
}

} // namespace graphs
