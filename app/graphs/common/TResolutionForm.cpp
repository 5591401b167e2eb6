/*
 * Edits the scale of saved and copied pictures and shows live what that scale means in pixels,
 * inches or centimetres. The PPI and percent boxes are two views of one value: a change in either
 * sets the other under the updating_ flag and then recomputes the texts. Nothing reaches the
 * settings until accept(), which stores the percent, the unit and the printer DPI. The settings
 * are held by reference and must outlive the dialog.
 */
#include "graphs/common/TResolutionForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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
    // The spin box has no call for this, so its inner line edit is looked up and made read-only;
    // the arrows still work.
    if (QLineEdit* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
}

QString inUnit(double w, double h, int unit, int ppi) {
    // The sizes come in as pixels, so this unit needs no resolution.
    if (unit == 2)
        return QStringLiteral("%1 x %2 pixels").arg(qRound(w)).arg(qRound(h));
    // Pixels over ppi gives inches, and 0.3937 is the inches in a centimetre: 960 pixels at 96 ppi
    // are 10 inches, or 10 / 0.3937 = 25.40 cm.
    double x = w / ppi, y = h / ppi;
    if (unit == 1)
        return QString::fromStdString(FormatTwoDecimals(x / 0.3937) + " x " + FormatTwoDecimals(y / 0.3937) +
                                      " cm");
    return QString::fromStdString(FormatTwoDecimals(x) + " x " + FormatTwoDecimals(y) + " inches");
}
} // namespace

TResolutionForm::TResolutionForm(TOutputSettings& settings, int graphWidth, int graphHeight, QWidget* parent,
                                 int screenPpi)
    : QDialog(parent), graphWidth_(graphWidth), graphHeight_(graphHeight), settings_(settings),
      screenPpi_(screenPpi > 0 ? screenPpi : ScreenPpi()) {
    setWindowTitle(QStringLiteral("Resolution For Save And Copy"));
    setObjectName(QStringLiteral("ResolutionForm"));
    const TOutputSettings o = settings_.checked();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* ppi = NewControl<QSpinBox>(this, "PpiSpin");
    // Range and step mirror the percent box: at 96 ppi the values run 96, 192 up to 672, matching
    // 100, 200 up to 700 percent.
    ppi->setRange(screenPpi_, 7 * screenPpi_);
    ppi->setSingleStep(screenPpi_);
    percent_ = NewControl<QSpinBox>(this, "PercentSpin");
    percent_->setRange(100, 700);
    percent_->setSingleStep(100);
    percent_->setValue(o.GraphResolution);
    // The integer division comes first, so only whole hundreds count: 300 gives 3 * 96 = 288, and
    // 250 would give 2 * 96 = 192.
    ppi->setValue(o.GraphResolution / 100 * screenPpi_);
    arrowsOnly(ppi);
    arrowsOnly(percent_);
    auto* hundred = NewControl<QPushButton>(this, "HundredButton", QStringLiteral("100%"));
    form->addRow(QStringLiteral("PPI:"), ppi);
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(percent_);
    percentRow->addWidget(hundred);
    form->addRow(QStringLiteral("Percent:"), percentRow);
    layout->addLayout(form);

    auto* screenSize = NewControl<QLabel>(this, "ScreenSizeLabel");
    auto* saveSize = NewControl<QLabel>(this, "SaveSizeLabel");
    auto* unitsBox = NewControl<QGroupBox>(this, "UnitsGroup", QStringLiteral("Graph Size Units"));
    auto* unitsLayout = new QHBoxLayout(unitsBox);
    units_ = NewControl<QButtonGroup>(this, "Units");
    const char* names[] = {"Inches", "Cm", "Pixels"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(names[i]), unitsBox);
        units_->addButton(b, i);
        unitsLayout->addWidget(b);
    }
    // The button ids are 0 inches, 1 cm and 2 pixels. button() returns null for other ids, so the
    // unit has to be one of these.
    units_->button(o.GraphSizeUnit)->setChecked(true);
    auto* calculator =
        NewControl<QGroupBox>(this, "CalculatorGroup", QStringLiteral("Publication Size Calculator"));
    auto* calc = new QFormLayout(calculator);
    calculatorDpi_ = NewControl<QSpinBox>(calculator, "CalculatorDpiSpin");
    calculatorDpi_->setRange(1, 7 * screenPpi_);
    calculatorDpi_->setValue(std::clamp(o.PublicationDPI, 1, 7 * screenPpi_));
    auto* calculated = NewControl<QLabel>(calculator, "CalculatorLabel");
    calc->addRow(QStringLiteral("Printer DPI:"), calculatorDpi_);
    calc->addRow(calculated);
    layout->addWidget(screenSize);
    layout->addWidget(unitsBox);
    layout->addWidget(saveSize);
    layout->addWidget(calculator);
    // The width alone decides whether the size is known; the resolution boxes stay usable either
    // way.
    const bool known = graphWidth_ > 0;
    screenSize->setVisible(known);
    unitsBox->setVisible(known);
    saveSize->setVisible(known);
    calculator->setVisible(known);

    // The sizes in the units chosen, on screen, saved and printed.
    auto recompute = [=, this] {
        // The lambda holds copies of the local widget pointers, so it keeps working after the
        // constructor returns, for as long as the dialog owns those widgets.
        const int percent = percent_->value();
        hundred->setEnabled(percent != 100);
        // checkedId() is -1 when no button is checked, which is then read as inches.
        const int unit = std::max(0, units_->checkedId());
        screenSize->setText(QStringLiteral("Graph Size on Screen: ") +
                            inUnit(graphWidth_, graphHeight_, unit, screenPpi_));
        // Widened before multiplying so a large graph can't overflow int. Dividing last keeps the
        // precision, and the fraction is dropped: 300 percent of 801 is 2403.
        const long long w = static_cast<long long>(percent) * graphWidth_ / 100;
        const long long h = static_cast<long long>(percent) * graphHeight_ / 100;
        saveSize->setText(QStringLiteral("Graph Save/Copy Size: %1 x %2 pixels").arg(w).arg(h));
        const int dpi = calculatorDpi_->value();
        if (dpi > 0 && percent > 0) {
            // The printed size is the saved pixels over the printer's DPI: 2400 pixels at 600 DPI
            // are 4.00 inches or 10.16 cm. With pixels as the unit the result is given in inches.
            double x = static_cast<double>(w) / dpi, y = static_cast<double>(h) / dpi;
            if (unit == 1)
                calculated->setText(QString::fromStdString(FormatTwoDecimals(x / 0.3937) + " x " +
                                                           FormatTwoDecimals(y / 0.3937) + " cm"));
            else
                calculated->setText(
                    QString::fromStdString(FormatTwoDecimals(x) + " x " + FormatTwoDecimals(y) + " inches"));
        }
    };

    layout->addWidget(graphs::makeOkCancelHelpBox(*this, help::Resolution));
    connect(ppi, &QSpinBox::valueChanged, this, [this, recompute](int value) {
        // Setting one box fires the other's signal. The flag stops that echo, which would
        // recompute twice and could round the value just entered: 250 percent sets 192 ppi, which
        // would come back as 200 percent.
        if (updating_)
            return;
        updating_ = true;
        percent_->setValue(value / screenPpi_ * 100);
        updating_ = false;
        recompute();
    });
    connect(percent_, &QSpinBox::valueChanged, this, [this, ppi, recompute](int percent) {
        if (updating_)
            return;
        updating_ = true;
        ppi->setValue(percent / 100 * screenPpi_);
        updating_ = false;
        recompute();
    });
    // Goes through the percent handler, so the PPI box and the texts follow.
    connect(hundred, &QPushButton::clicked, this, [this] { percent_->setValue(100); });
    connect(units_, &QButtonGroup::idClicked, this, recompute);
    connect(calculatorDpi_, &QSpinBox::valueChanged, this, recompute);
    // The starting values were set before the signals were connected, so the texts are filled by
    // this first call.
    recompute();
}

void TResolutionForm::accept() {
    TOutputSettings& o = settings_;
    // The PPI is not stored, since it follows from the percent and the screen's ppi.
    o.GraphResolution = percent_->value();
    o.GraphSizeUnit = std::max(0, units_->checkedId());
    o.PublicationDPI = calculatorDpi_->value();
    QDialog::accept();
}

} // namespace graphs
