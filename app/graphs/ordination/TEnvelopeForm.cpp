#include "graphs/ordination/TEnvelopeForm.h"

#include "base/DialogButtons.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace graphs {

TEnvelopeForm::TEnvelopeForm(std::array<bool, 2> matrixEnabled, std::array<bool, 2> axisAvailable,
                             QWidget* parent)
    : QDialog(parent), axisAvailable_(axisAvailable) {
    setWindowTitle(QStringLiteral("Save Envelope Curves"));
    auto* outer = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    const char* titles[2] = {"Main Matrix", "Second Matrix"};
    for (int m = 0; m < 2; ++m) {
        auto* box = new QGroupBox(QString::fromLatin1(titles[m]), this);
        auto* l = new QVBoxLayout(box);
        MatrixCheckBoxes[static_cast<std::size_t>(m)] = new QCheckBox(QStringLiteral("Matrix"), box);
        MatrixCheckBoxes[static_cast<std::size_t>(m)]->setEnabled(matrixEnabled[static_cast<std::size_t>(m)]);
        l->addWidget(MatrixCheckBoxes[static_cast<std::size_t>(m)]);
        for (int a = 0; a < 3; ++a) {
            auto* c = new QCheckBox(QStringLiteral("Axis %1").arg(a + 1), box);
            AxisCheckBoxes[static_cast<std::size_t>(m)][static_cast<std::size_t>(a)] = c;
            l->addWidget(c);
        }
        connect(MatrixCheckBoxes[static_cast<std::size_t>(m)], &QCheckBox::clicked, this,
                [this] { UpdateEnabled(); });
        groups->addWidget(box);
    }
    outer->addLayout(groups);
    auto* format = new QGroupBox(QStringLiteral("File Format"), this);
    auto* fl = new QHBoxLayout(format);
    FixedWidthButton = new QRadioButton(QStringLiteral("Fixed Width"), format);
    CsvButton = new QRadioButton(QStringLiteral("CSV"), format);
    FixedWidthButton->setChecked(true);
    fl->addWidget(FixedWidthButton);
    fl->addWidget(CsvButton);
    outer->addWidget(format);
    outer->addWidget(makeOkCancelHelpBox(*this, help::Envelope));
    UpdateEnabled();
}

void TEnvelopeForm::UpdateEnabled() {
    for (std::size_t m = 0; m < 2; ++m) {
        const bool on = MatrixCheckBoxes[m]->isEnabled() && MatrixCheckBoxes[m]->isChecked();
        for (std::size_t a = 0; a < 3; ++a)
            AxisCheckBoxes[m][a]->setEnabled(on && (a == 0 || axisAvailable_[a - 1]));
    }
}

bool TEnvelopeForm::FormCloseQuery() {
    bool anyMatrix = false, eachHasAxis = true;
    for (std::size_t m = 0; m < 2; ++m) {
        if (!MatrixCheckBoxes[m]->isEnabled() || !MatrixCheckBoxes[m]->isChecked())
            continue;
        anyMatrix = true;
        bool axis = false;
        for (QCheckBox* c : AxisCheckBoxes[m])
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
