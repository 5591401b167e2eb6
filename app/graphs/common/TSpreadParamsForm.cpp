#include "graphs/common/TSpreadParamsForm.h"

#include "base/DialogButtons.h"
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
    auto row = [&](int r, const QString& caption, QLineEdit*& edit, const QString& text, bool enabled) {
        auto* label = new QLabel(caption, box);
        edit = new QLineEdit(enabled ? text : QString(), box);
        edit->setObjectName(caption);
        label->setBuddy(edit);
        label->setEnabled(enabled);
        edit->setEnabled(enabled);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        return label;
    };
    row(0, QStringLiteral("X axis ="), XAxisEdit, QStringLiteral("Axis 1"), true);
    YAxisLabel = row(1, QStringLiteral("Y axis ="), YAxisEdit, QStringLiteral("Axis 2"), hasY);
    ZAxisLabel = row(2, QStringLiteral("Z axis ="), ZAxisEdit, QStringLiteral("Axis 3"), hasZ);
    layout->addWidget(box);
    auto* species = new QGridLayout;
    SpeciesNameLabel = new QLabel(QStringLiteral("Species name ="), this);
    SpeciesNameEdit = new QLineEdit(QStringLiteral("Axes"), this);
    SpeciesNameEdit->setObjectName(QStringLiteral("Species name ="));
    species->addWidget(SpeciesNameLabel, 0, 0);
    species->addWidget(SpeciesNameEdit, 0, 1);
    SpeciesNameLabel->setVisible(showSpecies);
    SpeciesNameEdit->setVisible(showSpecies);
    layout->addLayout(species);
    layout->addWidget(makeOkCancelHelpBox(*this, help::SpreadParameters));
}

QString TSpreadParamsForm::xName() const {
    return cut255(XAxisEdit->text().trimmed());
}
QString TSpreadParamsForm::yName() const {
    return YAxisEdit->isEnabled() ? cut255(YAxisEdit->text().trimmed()) : QString();
}
QString TSpreadParamsForm::zName() const {
    return ZAxisEdit->isEnabled() ? cut255(ZAxisEdit->text().trimmed()) : QString();
}
QString TSpreadParamsForm::speciesName() const {
    return SpeciesNameEdit->isVisibleTo(this) ? cut255(SpeciesNameEdit->text().trimmed()) : QString();
}

void TSpreadParamsForm::accept() {
    // Each entry tested is put back trimmed; a blank one keeps the dialog open.
    for (QLineEdit* edit : {XAxisEdit, YAxisEdit, ZAxisEdit, SpeciesNameEdit}) {
        const bool tested = edit == SpeciesNameEdit ? edit->isVisibleTo(this) : edit->isEnabled();
        if (!tested)
            continue;
        QString text = edit->text();
        const bool ok = tavrel::app::CheckNotBlank(text);
        edit->setText(text);
        if (!ok) {
            edit->setFocus();
            return;
        }
    }
    QDialog::accept();
}

} // namespace graphs
