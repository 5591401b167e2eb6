#include "graphs/ordination/TTickIntervalForm.h"

#include "base/DialogButtons.h"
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
#include <QRegularExpressionValidator>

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
    MethodRadioGroup = new RadioGroup(QStringLiteral("Method"),
                                      {QStringLiteral("Auto"), QStringLiteral("User defined")}, this);
    grid->addWidget(MethodRadioGroup, 0, 0, 1, 2);
    // Only the keys of a number: digits, signs, exponent and the locale's
    // decimal separator.
    const QString sep =
        QRegularExpression::escape(QString(QChar::fromLatin1(tavrel::app::LocaleDecimalSeparator())));
    auto* numeric =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+\\-Ee") + sep + "]*"), this);
    auto edit = [&](const QString& caption, int row, QLabel*& label) {
        label = new QLabel(caption, this);
        auto* e = new QLineEdit(this);
        e->setValidator(numeric);
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    XIncrementEdit = edit(QStringLiteral("X Increment:"), 1, xLabel_);
    YIncrementEdit = edit(QStringLiteral("Y Increment:"), 2, yLabel_);
    ZIncrementEdit = edit(QStringLiteral("Z Increment:"), 3, zLabel_);
    zLabel_->setVisible(threeAxes);
    ZIncrementEdit->setVisible(threeAxes);
    TickMarksCheckBox = new QCheckBox(QStringLiteral("Tick marks"), this);
    TickLabelsCheckBox = new QCheckBox(QStringLiteral("Tick labels"), this);
    LabelEveryOtherCheckBox = new QCheckBox(QStringLiteral("Label every other tick"), this);
    grid->addWidget(TickMarksCheckBox, 4, 0, 1, 2);
    grid->addWidget(TickLabelsCheckBox, 5, 0, 1, 2);
    grid->addWidget(LabelEveryOtherCheckBox, 6, 0, 1, 2);
    SpacingRadioGroup =
        new RadioGroup(QStringLiteral("Spacing"),
                       {QStringLiteral("Evenly distributed"), QStringLiteral("Range / Ticks")}, this);
    grid->addWidget(SpacingRadioGroup, 7, 0, 1, 2);
    grid->addWidget(makeOkCancelHelpBox(*this, help::TickInterval), 8, 0, 1, 2);
    // Set in code or clicked, the method decides the enabling.
    for (QAbstractButton* b : MethodRadioGroup->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateEnabling(); });
    connect(TickMarksCheckBox, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
}

void TTickIntervalForm::UpdateEnabling() {
    const bool user = MethodRadioGroup->index() == 1;
    for (QWidget* w : {static_cast<QWidget*>(xLabel_), static_cast<QWidget*>(XIncrementEdit),
                       static_cast<QWidget*>(yLabel_), static_cast<QWidget*>(YIncrementEdit),
                       static_cast<QWidget*>(zLabel_), static_cast<QWidget*>(ZIncrementEdit),
                       static_cast<QWidget*>(SpacingRadioGroup)})
        w->setEnabled(user);
    const bool marks = TickMarksCheckBox->isChecked();
    TickLabelsCheckBox->setEnabled(marks);
    LabelEveryOtherCheckBox->setEnabled(marks);
}

void TTickIntervalForm::accept() {
    if (MethodRadioGroup->index() == 1) {
        const bool zUsed = threeAxes_ && !ZIncrementEdit->text().trimmed().isEmpty();
        if (XIncrementEdit->text().trimmed().isEmpty() && YIncrementEdit->text().trimmed().isEmpty() &&
            !zUsed) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Please select at least one axis increment."));
            return;
        }
        // A zero (or a text that is no number) would give endless ticks.
        for (QLineEdit* e : {XIncrementEdit, YIncrementEdit, ZIncrementEdit}) {
            if (e == ZIncrementEdit && !threeAxes_)
                continue;
            if (!e->text().trimmed().isEmpty() && incrementValue(e->text()) == 0) {
                platform::ui().messageBox(platform::MsgKind::Error,
                                          QStringLiteral("Increment can't be zero."));
                e->setFocus();
                return;
            }
        }
    }
    QDialog::accept();
}

} // namespace graphs
