/*
 * Lets the user choose the measure of spread and the outlier cutoffs of a box plot. The
 * constructor fills the controls from the options, and updateEnabling keeps only the cutoff that
 * fits the chosen measure open for entry. The options are written in accept alone, after the
 * enabled cutoff has passed its check, so Cancel leaves them as they were.
 */
#include "graphs/common/TOutliersCutoffForm.h"

#include "base/DecimalEntry.h"
#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "base/core/EntryChecks.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace graphs {

TOutliersCutoffForm::TOutliersCutoffForm(TBoxplotOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
    setWindowTitle(QStringLiteral("Outliers Cutoff"));
    auto* outer = new QVBoxLayout(this);
    auto* spread = new QGroupBox(QStringLiteral("Measure Of Spread"), this);
    auto* sl = new QVBoxLayout(spread);
    measure_ = new QButtonGroup(this);
    const char* names[3] = {"Percentiles", "Standard deviations", "Standard errors"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "MeasureButtons[" + QByteArray::number(i) + "]";
        auto* button = NewControl<QRadioButton>(spread, name.constData(), QString::fromLatin1(names[i]));
        // The button id is the value stored in MeasureOfSpread: 0 percentiles, 1 standard
        // deviations, 2 standard errors.
        measure_->addButton(button, i);
        sl->addWidget(button);
    }
    outer->addWidget(spread);
    auto* box = new QGroupBox(QStringLiteral("Outliers"), this);
    auto* grid = new QGridLayout(box);
    showOutliers_ = NewControl<QCheckBox>(box, "ShowOutliersCheckBox", QStringLiteral("Show outliers"));
    interquartileCutoff_ = NewControl<QLineEdit>(box, "InterquartileCutoffEdit");
    sdCutoff_ = NewControl<QLineEdit>(box, "SDCutoffEdit");
    auto* interquartileLabel =
        NewControl<QLabel>(box, "InterquartileLabel", QStringLiteral("Cutoff (interquartile ranges)"));
    auto* sdLabel = NewControl<QLabel>(box, "SDLabel", QStringLiteral("Cutoff (standard deviates)"));
    grid->addWidget(showOutliers_, 0, 0, 1, 2);
    grid->addWidget(interquartileCutoff_, 1, 0);
    grid->addWidget(interquartileLabel, 1, 1);
    grid->addWidget(sdCutoff_, 2, 0);
    grid->addWidget(sdLabel, 2, 1);
    outer->addWidget(box);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::OutliersCutoff);
    outer->addWidget(buttons);
    // The cutoff of the measure chosen is entered while outliers show.
    auto updateEnabling = [=, this] {
        const bool show = showOutliers_->isChecked();
        // checkedId is -1 while no button is checked, which counts as percentiles. Ids 1 and 2
        // share the standard deviates cutoff.
        const bool percentiles = std::max(measure_->checkedId(), 0) == 0;
        interquartileCutoff_->setEnabled(show && percentiles);
        interquartileLabel->setEnabled(show && percentiles);
        sdCutoff_->setEnabled(show && !percentiles);
        sdLabel->setEnabled(show && !percentiles);
    };
    // clicked comes from the user and not from setChecked, so loading the options below does not
    // run updateEnabling; the constructor calls it once at its end.
    for (QAbstractButton* b : measure_->buttons())
        connect(b, &QRadioButton::clicked, this, updateEnabling);
    connect(showOutliers_, &QCheckBox::clicked, this, updateEnabling);
    for (QLineEdit* edit : {interquartileCutoff_, sdCutoff_})
        tavrel::app::SetDecimalEntry(edit);

    const TBoxplotOptions& o = options_;
    // A stored measure outside 0 to 2, such as 7, selects the percentiles button, so one button is
    // always checked at the start.
    measure_->button(o.MeasureOfSpread >= 0 && o.MeasureOfSpread <= 2 ? o.MeasureOfSpread : 0)
        ->setChecked(true);
    showOutliers_->setChecked(o.ShowOutliers);
    interquartileCutoff_->setText(platform::fromFileText(o.InterquartileCutoff));
    sdCutoff_->setText(platform::fromFileText(o.SDCutoff));
    updateEnabling();
}

// Both checks come before the first write, so a rejected cutoff keeps the dialog open with the
// options untouched and the focus on that edit. A disabled edit is skipped and cannot block OK,
// though its text is stored with the rest.
void TOutliersCutoffForm::accept() {
    for (QLineEdit* edit : {interquartileCutoff_, sdCutoff_})
        if (edit->isEnabled() && !tavrel::app::CheckRealEdit(edit->text(), false, 0.0f, 999.9f)) {
            edit->setFocus();
            return;
        }
    TBoxplotOptions& o = options_;
    o.MeasureOfSpread = static_cast<std::int16_t>(std::max(measure_->checkedId(), 0));
    o.InterquartileCutoff = platform::toFileText(interquartileCutoff_->text(), 8);
    o.SDCutoff = platform::toFileText(sdCutoff_->text(), 8);
    o.ShowOutliers = showOutliers_->isChecked();
    QDialog::accept();
}

} // namespace graphs
