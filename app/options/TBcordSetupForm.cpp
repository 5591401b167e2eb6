/*
 * Edits the Bray-Curtis options. The constructor makes the controls, binds each to its field of
 * TBcordOptions and loads the held record. On OK, ChecksPass goes from the distance measure
 * through the two axis numbers to the relation between them, and stops at the first failure. Store
 * then writes the record, whose number of axes is also the upper limit that TBcordSubjectiveForm
 * applies.
 */
#include "options/core/OptionValues.h"

#include "options/TBcordSetupForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace tavrel::app;

namespace {
constexpr help::Topic BcordHelpContext = help::BrayCurtis;
}

TBcordSetupForm::TBcordSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                 QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Bray-Curtis Setup"), BcordHelpContext, options, table,
                        options.DefaultBcordOptions, parent) {
    // Axis projection and residual distances offer the same two geometries in the same order, so
    // one list serves both groups.
    const QStringList geometry{QStringLiteral("Euclidean"), QStringLiteral("City-block 1-2W/(A+B)")};
    distance_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                       DistanceMeasureNames());
    auto* endPoint = NewControl<RadioGroup>(
        this, "EndPointRadioGroup", QStringLiteral("Endpoint Selection Method"),
        QStringList{QStringLiteral("Bray-Curtis original"), QStringLiteral("Variance-regression"),
                    QStringLiteral("Minimum deviation"), QStringLiteral("Subjective")});
    auto* projection = NewControl<RadioGroup>(this, "AxisProjectionRadioGroup",
                                              QStringLiteral("Axis Projection Geometry"), geometry);
    auto* residual = NewControl<RadioGroup>(this, "ResidualDistancesRadioGroup",
                                            QStringLiteral("Residual Distances"), geometry);
    axes_ = NewControl<QLineEdit>(this, "AxesEdit");
    listedAxes_ = NewControl<QLineEdit>(this, "ListAxesEdit");
    for (QLineEdit* e : {axes_, listedAxes_}) {
        // Two characters still let 10 to 99 be typed, so the upper limit of 9 is left to
        // ChecksPass.
        e->setMaxLength(2);
        SetDigitFilter(e);
    }
    auto* listDistance =
        NewControl<QCheckBox>(this, "ListDistanceCheckBox", QStringLiteral("List distance Matrix"));
    auto* graphColumns =
        NewControl<QCheckBox>(this, "GraphColCheckBox",
                              QStringLiteral("Calculate scores for ") +
                                  platform::fromFileText(table_.record(MainSlot).columnEntity) +
                                  QStringLiteral(" by weighted averaging"));
    for (QWidget* w : std::initializer_list<QWidget*>{distance_, endPoint, projection, residual})
        body()->addWidget(w);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Number of axes              ="), axes_);
    form->addRow(QStringLiteral("List residual Matrix for axis"), listedAxes_);
    form->addRow(listDistance);
    form->addRow(graphColumns);
    body()->addLayout(form);

    fields_.choice(distance_, &TBcordOptions::BcordDistance);
    fields_.choice(endPoint, &TBcordOptions::BcordEndPoint);
    fields_.choice(projection, &TBcordOptions::AxisProjection);
    fields_.choice(residual, &TBcordOptions::ResidualDistances);
    // Both axis numbers are held as text and not as integers, so code that compares them has to
    // convert them first, as ChecksPass and TBcordSubjectiveForm do.
    fields_.text(axes_, &TBcordOptions::Axes, 2);
    fields_.text(listedAxes_, &TBcordOptions::ListResidual, 2);
    fields_.flag(listDistance, &TBcordOptions::ListDistance);
    fields_.flag(graphColumns, &TBcordOptions::BcordGraphCol);
    // Needs all the bindings above; a control bound after this line would keep its initial state
    // instead of showing the held value.
    LoadChoices(options_.BcordOptions);
    FitToScreen();
}

bool TBcordSetupForm::ChecksPass() {
    if (!DistanceMeasureAccepted(table_, distance_->index()))
        return Refuse(distance_);
    // At least one axis is required, while the listed axis may be 0; both may go up to 9.
    if (!CheckIntegerEdit(axes_->text(), 1, 9, false))
        return Refuse(axes_);
    if (!CheckIntegerEdit(listedAxes_->text(), 0, 9, false))
        return Refuse(listedAxes_);
    // Both texts have passed the integer checks by now, so the conversions have numbers to read.
    // Keep this after those checks, as toInt turns unreadable text into 0.
    const int axes = axes_->text().trimmed().toInt();
    const int listed = listedAxes_->text().trimmed().toInt();
    // The listed axis has to be among the calculated ones: 3 axes with listed axis 4 is refused,
    // while 3 with 3 or 3 with 0 passes.
    if (axes < listed) {
        const QString text =
            QStringLiteral("Number of axes (") + QString::number(axes) + QStringLiteral(") ") +
            QStringLiteral("must be") + QStringLiteral("\rgreater than or equal to\r") +
            QStringLiteral("list residual axis (") + QString::number(listed) + QStringLiteral(")");
        // Cancel closes the dialog, but the code still goes on to return false, so that accept
        // does not store the refused values.
        if (platform::ui().messageBox(platform::MsgKind::Error, text, QString(),
                                      platform::Ok | platform::Cancel, platform::Ok) == platform::Cancel)
            reject();
        // Of the two entries in conflict, the number of axes gets the focus, though lowering the
        // listed axis would settle it too.
        return Refuse(axes_);
    }
    return true;
}

void TBcordSetupForm::Store() {
    fields_.store(options_.BcordOptions);
}
