/*
 * Asks for the column names of up to three axes and, where shown, a species name. The
 * constructor's flags become the enabled state of the axis entries and the visibility of the
 * species entry, and both accept() and the getters read that widget state back instead of keeping
 * flags of their own. An entry that is off is skipped by the blank test and returns an empty name.
 */
#include "graphs/common/TSpreadParamsForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace graphs {
namespace {

// Shorter text passes unchanged. The cut is made when a name is read, so the entry itself may show
// more than 255 characters.
QString cut255(const QString& text) {
    return text.left(255);
}

} // namespace

TSpreadParamsForm::TSpreadParamsForm(bool hasY, bool hasZ, bool showSpecies, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Parameters"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Column Names"), this);
    auto* grid = new QGridLayout(box);
    // Builds one line of the grid and returns its entry. The object names derive from `name`:
    // "XAxis" gives "XAxisLabel" and "XAxisEdit". A disabled axis starts with no text.
    auto row = [&](int r, const char* name, const QString& caption, const QString& text, bool enabled) {
        const QByteArray labelName = QByteArray(name) + "Label";
        auto* label = NewControl<QLabel>(box, labelName.constData(), caption);
        auto* edit =
            NewControl<QLineEdit>(box, (QByteArray(name) + "Edit").constData(), enabled ? text : QString());
        label->setBuddy(edit);
        label->setEnabled(enabled);
        edit->setEnabled(enabled);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        return edit;
    };
    xAxis_ = row(0, "XAxis", QStringLiteral("X axis ="), QStringLiteral("Axis 1"), true);
    yAxis_ = row(1, "YAxis", QStringLiteral("Y axis ="), QStringLiteral("Axis 2"), hasY);
    zAxis_ = row(2, "ZAxis", QStringLiteral("Z axis ="), QStringLiteral("Axis 3"), hasZ);
    layout->addWidget(box);
    auto* species = new QGridLayout;
    auto* speciesLabel = NewControl<QLabel>(this, "SpeciesNameLabel", QStringLiteral("Species name ="));
    speciesName_ = NewControl<QLineEdit>(this, "SpeciesNameEdit", QStringLiteral("Axes"));
    species->addWidget(speciesLabel, 0, 0);
    species->addWidget(speciesName_, 0, 1);
    // Label and entry are hidden together; the entry's visibility later tells whether a species
    // name was asked for.
    speciesLabel->setVisible(showSpecies);
    speciesName_->setVisible(showSpecies);
    layout->addLayout(species);
    layout->addWidget(makeOkCancelHelpBox(*this, help::SpreadParameters));
}

QString TSpreadParamsForm::xName() const {
    return cut255(xAxis_->text().trimmed());
}
QString TSpreadParamsForm::yName() const {
    return yAxis_->isEnabled() ? cut255(yAxis_->text().trimmed()) : QString();
}
QString TSpreadParamsForm::zName() const {
    return zAxis_->isEnabled() ? cut255(zAxis_->text().trimmed()) : QString();
}
QString TSpreadParamsForm::speciesName() const {
    // isVisibleTo(this) ignores whether the dialog itself is showing. isVisible() would be false
    // once OK has closed it, and the name would be lost.
    return speciesName_->isVisibleTo(this) ? cut255(speciesName_->text().trimmed()) : QString();
}

void TSpreadParamsForm::accept() {
    // Each entry tested is put back trimmed; a blank one keeps the dialog open.
    for (QLineEdit* edit : {xAxis_, yAxis_, zAxis_, speciesName_}) {
        // Axis entries are switched off by disabling and the species entry by hiding, hence the
        // two tests.
        const bool tested = edit == speciesName_ ? edit->isVisibleTo(this) : edit->isEnabled();
        if (!tested)
            continue;
        QString text = edit->text();
        const bool ok = tavrel::app::CheckNotBlank(text);
        edit->setText(text);
        // Stops at the first blank entry in the order X, Y, Z, species and puts the cursor there;
        // later entries are not tested until the next OK.
        if (!ok) {
            edit->setFocus();
            return;
        }
    }
    QDialog::accept();
}

} // namespace graphs
