#include "graphs/common/TOutliersCutoffForm.h"

#include "base/DialogButtons.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "base/core/EntryChecks.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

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

namespace graphs {

TOutliersCutoffForm::TOutliersCutoffForm(TBoxplotOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
    setWindowTitle(QStringLiteral("Outliers Cutoff"));
    auto* outer = new QVBoxLayout(this);
    auto* spread = new QGroupBox(QStringLiteral("Measure Of Spread"), this);
    auto* sl = new QVBoxLayout(spread);
    const char* names[3] = {"Percentiles", "Standard deviations", "Standard errors"};
    for (int i = 0; i < 3; ++i) {
        MeasureButtons[i] = new QRadioButton(QString::fromLatin1(names[i]), spread);
        sl->addWidget(MeasureButtons[i]);
        connect(MeasureButtons[i], &QRadioButton::clicked, this, &TOutliersCutoffForm::updateEnabling);
    }
    outer->addWidget(spread);
    auto* box = new QGroupBox(QStringLiteral("Outliers"), this);
    auto* grid = new QGridLayout(box);
    ShowOutliersCheckBox = new QCheckBox(QStringLiteral("Show outliers"), box);
    InterquartileCutoffEdit = new QLineEdit(box);
    SDCutoffEdit = new QLineEdit(box);
    InterquartileLabel = new QLabel(QStringLiteral("Cutoff (interquartile ranges)"), box);
    SDLabel = new QLabel(QStringLiteral("Cutoff (standard deviates)"), box);
    grid->addWidget(ShowOutliersCheckBox, 0, 0, 1, 2);
    grid->addWidget(InterquartileCutoffEdit, 1, 0);
    grid->addWidget(InterquartileLabel, 1, 1);
    grid->addWidget(SDCutoffEdit, 2, 0);
    grid->addWidget(SDLabel, 2, 1);
    outer->addWidget(box);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::OutliersCutoff);
    outer->addWidget(buttons);
    connect(ShowOutliersCheckBox, &QCheckBox::clicked, this, &TOutliersCutoffForm::updateEnabling);
    InterquartileCutoffEdit->installEventFilter(this);
    SDCutoffEdit->installEventFilter(this);

    const TBoxplotOptions& o = options_;
    MeasureButtons[o.MeasureOfSpread >= 0 && o.MeasureOfSpread <= 2 ? o.MeasureOfSpread : 0]->setChecked(
        true);
    ShowOutliersCheckBox->setChecked(o.ShowOutliers);
    InterquartileCutoffEdit->setText(platform::fromFileText(o.InterquartileCutoff));
    SDCutoffEdit->setText(platform::fromFileText(o.SDCutoff));
    updateEnabling();
}

int TOutliersCutoffForm::measure() const {
    for (int i = 0; i < 3; ++i)
        if (MeasureButtons[i]->isChecked())
            return i;
    return 0;
}

void TOutliersCutoffForm::updateEnabling() {
    const bool show = ShowOutliersCheckBox->isChecked();
    const bool percentiles = measure() == 0;
    InterquartileCutoffEdit->setEnabled(show && percentiles);
    InterquartileLabel->setEnabled(show && percentiles);
    SDCutoffEdit->setEnabled(show && !percentiles);
    SDLabel->setEnabled(show && !percentiles);
}

bool TOutliersCutoffForm::eventFilter(QObject* watched, QEvent* event) {
    // The edits take only the characters of a real number.
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() < 127 &&
            !tavrel::app::IsNumericKey(static_cast<char>(t[0].unicode()),
                                       tavrel::app::LocaleDecimalSeparator()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TOutliersCutoffForm::accept() {
    for (QLineEdit* edit : {InterquartileCutoffEdit, SDCutoffEdit})
        if (edit->isEnabled() && !tavrel::app::CheckRealEdit(edit->text(), false, 0.0f, 999.9f)) {
            edit->setFocus();
            return;
        }
    TBoxplotOptions& o = options_;
    o.MeasureOfSpread = static_cast<std::int16_t>(measure());
    o.InterquartileCutoff = platform::toFileText(InterquartileCutoffEdit->text(), 8);
    o.SDCutoff = platform::toFileText(SDCutoffEdit->text(), 8);
    o.ShowOutliers = ShowOutliersCheckBox->isChecked();
    QDialog::accept();
}

} // namespace graphs
