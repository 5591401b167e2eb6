#include "graphs/ordination/TEnvelopeForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace graphs {

TEnvelopeForm::TEnvelopeForm(std::array<bool, 2> matrixEnabled, std::array<bool, 2> axisAvailable,
                             QWidget* parent)
    : QDialog(parent), axisAvailable_(axisAvailable) {
    setWindowTitle(QStringLiteral("Save Envelope Curves"));
    auto* outer = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    const char* titles[2] = {"Main Matrix", "Second Matrix"};
    for (std::size_t m = 0; m < 2; ++m) {
        auto* box = new QGroupBox(QString::fromLatin1(titles[m]), this);
        auto* l = new QVBoxLayout(box);
        matrices_[m] = NewControl<QCheckBox>(box, ("MatrixCheckBox" + std::to_string(m)).c_str(),
                                             QStringLiteral("Matrix"));
        matrices_[m]->setEnabled(matrixEnabled[m]);
        l->addWidget(matrices_[m]);
        for (std::size_t a = 0; a < 3; ++a) {
            axes_[m][a] = NewControl<QCheckBox>(
                box, ("AxisCheckBox" + std::to_string(m) + "_" + std::to_string(a)).c_str(),
                QStringLiteral("Axis %1").arg(a + 1));
            l->addWidget(axes_[m][a]);
        }
        connect(matrices_[m], &QCheckBox::toggled, this, [this] { updateEnabled(); });
        groups->addWidget(box);
    }
    outer->addLayout(groups);
    auto* format = new QGroupBox(QStringLiteral("File Format"), this);
    auto* fl = new QHBoxLayout(format);
    auto* fixedWidth = NewControl<QRadioButton>(format, "FixedWidthButton", QStringLiteral("Fixed Width"));
    auto* csv = NewControl<QRadioButton>(format, "CsvButton", QStringLiteral("CSV"));
    fixedWidth->setChecked(true);
    fl->addWidget(fixedWidth);
    fl->addWidget(csv);
    outer->addWidget(format);
    outer->addWidget(makeOkCancelHelpBox(*this, help::Envelope));

    using Options = TEnvelopeCurvesOptions;
    fields_.flag(matrices_[0], &Options::MM);
    fields_.flag(matrices_[1], &Options::SM);
    for (std::size_t a = 0; a < 3; ++a)
        fields_.add(
            [this, a](const Options& o) {
                axes_[0][a]->setChecked(o.MA[a]);
                axes_[1][a]->setChecked(o.SA[a]);
            },
            [this, a](Options& o) {
                o.MA[a] = axes_[0][a]->isChecked();
                o.SA[a] = axes_[1][a]->isChecked();
            });
    fields_.add([=](const Options& o) { (o.FileFormat == 0 ? fixedWidth : csv)->setChecked(true); },
                [=](Options& o) { o.FileFormat = csv->isChecked() ? 1 : 0; });
    updateEnabled();
}

void TEnvelopeForm::load(const TEnvelopeCurvesOptions& options) {
    fields_.load(options);
}

void TEnvelopeForm::store(TEnvelopeCurvesOptions& options) const {
    fields_.store(options);
}

void TEnvelopeForm::updateEnabled() {
    for (std::size_t m = 0; m < 2; ++m) {
        const bool on = matrices_[m]->isEnabled() && matrices_[m]->isChecked();
        for (std::size_t a = 0; a < 3; ++a)
            axes_[m][a]->setEnabled(on && (a == 0 || axisAvailable_[a - 1]));
    }
}

bool TEnvelopeForm::FormCloseQuery() {
    bool anyMatrix = false, eachHasAxis = true;
    for (std::size_t m = 0; m < 2; ++m) {
        if (!matrices_[m]->isEnabled() || !matrices_[m]->isChecked())
            continue;
        anyMatrix = true;
        bool axis = false;
        for (QCheckBox* c : axes_[m])
            axis = axis || (c->isEnabled() && c->isChecked());
        eachHasAxis = eachHasAxis && axis;
    }
    if (anyMatrix && eachHasAxis)
        return true;
    if (platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("Check at least one matrix and at least one enabled axis per matrix checked."),
            QString(), platform::Ok | platform::Cancel) == platform::Cancel)
        QDialog::reject();
    return false;
}

void TEnvelopeForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

} // namespace graphs
