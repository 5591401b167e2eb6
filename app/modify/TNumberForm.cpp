/*
 * Changes the number format and cell width of the matrix windows while the dialog is open. The
 * constructor saves the current settings, then each control writes its change straight into the
 * shared format or the slot records and refreshes the windows. Closing through done either keeps
 * these changes and reports them to the project, or puts the saved settings back.
 */
#include "modify/TNumberForm.h"

#include "base/DialogControls.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

using namespace tavrel::app;

TNumberForm::TNumberForm(tavrel::app::SlotTable& table, tavrel::app::CellNumberFormatting& format,
                         std::function<void()> projectModified, QWidget* parent)
    : SetupDialog(QStringLiteral("Number Format For Data Matrices"), help::NumberFormat, DefaultsKind::Paged,
                  parent),
      table_(table), format_(format), projectModified_(std::move(projectModified)) {
    // Only "&All Defaults" belongs to this dialog.
    if (defaultsButton())
        defaultsButton()->hide();
    savedFormat_ = format_.format;
    savedDigits_ = format_.decimals;
    // Each slot's width is saved on its own, as the slots may differ; the slot number is the index
    // into the array.
    for (int s = MainSlot; s <= TraitsSlot; ++s)
        savedWidths_[static_cast<std::size_t>(s)] = table_.record(s).defaultColWidth;

    category_ = NewControl<RadioGroup>(
        this, "CategoryRadioGroup", QStringLiteral("Category"),
        QStringList{QStringLiteral("General"), QStringLiteral("Fixed"), QStringLiteral("Exponential")});
    digitsFrame_ = NewControl<QGroupBox>(this, "DigitsFrame", QStringLiteral("Decimal Digits"));
    digits_ = NewControl<QSpinBox>(digitsFrame_, "DecimalDigitsSpinEdit");
    digits_->setRange(0, 18);
    (new QVBoxLayout(digitsFrame_))->addWidget(digits_);
    width_ = NewControl<QSlider>(this, "CellWidthTrackBar", Qt::Horizontal);
    width_->setRange(20, 200);
    body()->addWidget(category_);
    body()->addWidget(digitsFrame_);
    body()->addWidget(new QLabel(QStringLiteral("Cell Width"), this));
    body()->addWidget(width_);

    // The controls get their values before the signals are connected, so that filling them changes
    // nothing and refreshes no window.
    category_->setIndex(savedFormat_);
    digits_->setValue(savedDigits_);
    width_->setValue(savedWidths_[0]);
    // Category 0 is General, where the number of decimal digits cannot be set.
    digitsFrame_->setEnabled(savedFormat_ != 0);

    connect(category_, &RadioGroup::indexChanged, this, [this](int index) { applyCategory(index); });
    connect(digits_, &QSpinBox::valueChanged, this, [this](int digits) {
        if (restoring_)
            return;
        format_.decimals = digits;
        RefreshMatrixWindows(table_);
    });
    connect(width_, &QSlider::valueChanged, this, [this](int width) {
        if (restoring_)
            return;
        // The single slider gives all slots the same width. Until it is moved, slots with
        // different widths keep them.
        for (int s = MainSlot; s <= TraitsSlot; ++s)
            table_.record(s).defaultColWidth = width;
        RefreshMatrixWindows(table_);
    });
    // Connections from this button to this dialog are removed first, so that a click runs the
    // AllDefaults below and no earlier handler of the dialog.
    if (allDefaultsButton())
        disconnect(allDefaultsButton(), nullptr, this, nullptr);
    if (allDefaultsButton())
        connect(allDefaultsButton(), &QPushButton::clicked, this, [this] { AllDefaults(); });
}

void TNumberForm::applyCategory(int category) {
    // A negative index means that no category is chosen, and must not get into the format.
    if (restoring_ || category < 0)
        return;
    format_.format = category;
    digitsFrame_->setEnabled(category != 0);
    RefreshMatrixWindows(table_);
}

// Sets General, 4 digits and width 105 in both the controls and the data. The data are written
// directly too, because a control that already has the value sends no signal: if the slider stands
// at 105 while another slot has 80, only the loop brings that slot to 105.
void TNumberForm::AllDefaults() {
    category_->setIndex(0);
    applyCategory(0);
    digits_->setValue(4);
    format_.decimals = 4;
    width_->setValue(105);
    for (int s = MainSlot; s <= TraitsSlot; ++s)
        table_.record(s).defaultColWidth = 105;
    RefreshMatrixWindows(table_);
}

void TNumberForm::done(int result) {
    if (result == QDialog::Accepted) {
        // The controls are compared with the saved values, so a setting changed and then changed
        // back does not mark the project as modified.
        if (category_->index() != savedFormat_ || digits_->value() != savedDigits_ ||
            width_->value() != savedWidths_[0])
            if (projectModified_)
                projectModified_();
    } else {
        // Set before anything is put back, so that a late signal from a control cannot overwrite
        // the restored values.
        restoring_ = true;
        for (int s = MainSlot; s <= TraitsSlot; ++s)
            table_.record(s).defaultColWidth = savedWidths_[static_cast<std::size_t>(s)];
        format_.format = savedFormat_;
        format_.decimals = savedDigits_;
        RefreshMatrixWindows(table_);
    }
    // The base class closes the dialog last, after the settings are final.
    SetupDialog::done(result);
}
