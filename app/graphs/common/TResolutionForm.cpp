#include "graphs/common/TResolutionForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/core/OutputTexts.h"
#include "graphs/common/core/TOutputSettings.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace graphs {

namespace {
// A spin box moved only by its arrows: typed text is refused.
void arrowsOnly(QSpinBox* spin) {
    if (QLineEdit* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
}

QString inUnit(double w, double h, int unit, int ppi) {
    if (unit == 2)
        return QStringLiteral("%1 x %2 pixels").arg(qRound(w)).arg(qRound(h));
    double x = w / ppi, y = h / ppi;
    if (unit == 1)
        return QString::fromStdString(FormatTwoDecimals(x / 0.3937) + " x " + FormatTwoDecimals(y / 0.3937) +
                                      " cm");
    return QString::fromStdString(FormatTwoDecimals(x) + " x " + FormatTwoDecimals(y) + " inches");
}
} // namespace

TResolutionForm::TResolutionForm(TOutputSettings& settings, int graphWidth, int graphHeight, QWidget* parent,
                                 int screenPpi)
    : QDialog(parent), GraphWidth(graphWidth), GraphHeight(graphHeight), settings_(settings),
      screenPpi_(screenPpi > 0 ? screenPpi : ScreenPpi()) {
    setWindowTitle(QStringLiteral("Resolution For Save And Copy"));
    setObjectName(QStringLiteral("ResolutionForm"));
    const TOutputSettings o = settings_.checked();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    PpiSpin = new QSpinBox(this);
    PpiSpin->setRange(screenPpi_, 7 * screenPpi_);
    PpiSpin->setSingleStep(screenPpi_);
    PercentSpin = new QSpinBox(this);
    PercentSpin->setRange(100, 700);
    PercentSpin->setSingleStep(100);
    PercentSpin->setValue(o.GraphResolution);
    PpiSpin->setValue(o.GraphResolution / 100 * screenPpi_);
    arrowsOnly(PpiSpin);
    arrowsOnly(PercentSpin);
    HundredButton = new QPushButton(QStringLiteral("100%"), this);
    form->addRow(QStringLiteral("PPI:"), PpiSpin);
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(PercentSpin);
    percentRow->addWidget(HundredButton);
    form->addRow(QStringLiteral("Percent:"), percentRow);
    layout->addLayout(form);

    ScreenSizeLabel = new QLabel(this);
    SaveSizeLabel = new QLabel(this);
    UnitsGroup = new QGroupBox(QStringLiteral("Graph Size Units"), this);
    auto* unitsLayout = new QHBoxLayout(UnitsGroup);
    Units = new QButtonGroup(this);
    const char* names[] = {"Inches", "Cm", "Pixels"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(names[i]), UnitsGroup);
        Units->addButton(b, i);
        unitsLayout->addWidget(b);
    }
    Units->button(o.GraphSizeUnit)->setChecked(true);
    CalculatorGroup = new QGroupBox(QStringLiteral("Publication Size Calculator"), this);
    auto* calc = new QFormLayout(CalculatorGroup);
    CalculatorDpiSpin = new QSpinBox(CalculatorGroup);
    CalculatorDpiSpin->setRange(1, 7 * screenPpi_);
    CalculatorDpiSpin->setValue(std::clamp(o.PublicationDPI, 1, 7 * screenPpi_));
    CalculatorLabel = new QLabel(CalculatorGroup);
    calc->addRow(QStringLiteral("Printer DPI:"), CalculatorDpiSpin);
    calc->addRow(CalculatorLabel);
    layout->addWidget(ScreenSizeLabel);
    layout->addWidget(UnitsGroup);
    layout->addWidget(SaveSizeLabel);
    layout->addWidget(CalculatorGroup);
    const bool known = GraphWidth > 0;
    ScreenSizeLabel->setVisible(known);
    UnitsGroup->setVisible(known);
    SaveSizeLabel->setVisible(known);
    CalculatorGroup->setVisible(known);

    layout->addWidget(graphs::makeOkCancelHelpBox(*this, help::Resolution));
    connect(PpiSpin, &QSpinBox::valueChanged, this, [this](int ppi) {
        if (updating_)
            return;
        updating_ = true;
        PercentSpin->setValue(ppi / screenPpi_ * 100);
        updating_ = false;
        recompute();
    });
    connect(PercentSpin, &QSpinBox::valueChanged, this, [this](int percent) {
        if (updating_)
            return;
        updating_ = true;
        PpiSpin->setValue(percent / 100 * screenPpi_);
        updating_ = false;
        recompute();
    });
    connect(HundredButton, &QPushButton::clicked, this, [this] { PercentSpin->setValue(100); });
    connect(Units, &QButtonGroup::idClicked, this, [this] { recompute(); });
    connect(CalculatorDpiSpin, &QSpinBox::valueChanged, this, [this] { recompute(); });
    recompute();
}

void TResolutionForm::recompute() {
    const int percent = PercentSpin->value();
    HundredButton->setEnabled(percent != 100);
    const int unit = std::max(0, Units->checkedId());
    ScreenSizeLabel->setText(QStringLiteral("Graph Size on Screen: ") +
                             inUnit(GraphWidth, GraphHeight, unit, screenPpi_));
    const long long w = static_cast<long long>(percent) * GraphWidth / 100;
    const long long h = static_cast<long long>(percent) * GraphHeight / 100;
    SaveSizeLabel->setText(QStringLiteral("Graph Save/Copy Size: %1 x %2 pixels").arg(w).arg(h));
    const int dpi = CalculatorDpiSpin->value();
    if (dpi > 0 && percent > 0) {
        double x = static_cast<double>(w) / dpi, y = static_cast<double>(h) / dpi;
        if (unit == 1)
            CalculatorLabel->setText(QString::fromStdString(FormatTwoDecimals(x / 0.3937) + " x " +
                                                            FormatTwoDecimals(y / 0.3937) + " cm"));
        else
            CalculatorLabel->setText(
                QString::fromStdString(FormatTwoDecimals(x) + " x " + FormatTwoDecimals(y) + " inches"));
    }
}

void TResolutionForm::accept() {
    TOutputSettings& o = settings_;
    o.GraphResolution = PercentSpin->value();
    o.GraphSizeUnit = std::max(0, Units->checkedId());
    o.PublicationDPI = CalculatorDpiSpin->value();
    QDialog::accept();
}

} // namespace graphs
