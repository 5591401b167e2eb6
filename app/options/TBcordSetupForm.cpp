#include "options/core/OptionValues.h"

#include "options/TBcordSetupForm.h"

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
    const QStringList geometry{QStringLiteral("Euclidean"), QStringLiteral("City-block 1-2W/(A+B)")};
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), this);
    EndPointRadioGroup =
        new RadioGroup(QStringLiteral("Endpoint Selection Method"),
                       {QStringLiteral("Bray-Curtis original"), QStringLiteral("Variance-regression"),
                        QStringLiteral("Minimum deviation"), QStringLiteral("Subjective")},
                       this);
    AxisProjectionRadioGroup = new RadioGroup(QStringLiteral("Axis Projection Geometry"), geometry, this);
    ResidualDistancesRadioGroup = new RadioGroup(QStringLiteral("Residual Distances"), geometry, this);
    AxesEdit = new QLineEdit(this);
    ListAxesEdit = new QLineEdit(this);
    for (QLineEdit* e : {AxesEdit, ListAxesEdit}) {
        e->setMaxLength(2);
        SetDigitFilter(e);
    }
    ListDistanceCheckBox = new QCheckBox(QStringLiteral("List distance Matrix"), this);
    GraphColCheckBox = new QCheckBox(QStringLiteral("Calculate scores for ") +
                                         platform::fromFileText(table_.record(MainSlot).columnEntity) +
                                         QStringLiteral(" by weighted averaging"),
                                     this);
    for (QWidget* w : std::initializer_list<QWidget*>{DistanceRadioGroup, EndPointRadioGroup,
                                                      AxisProjectionRadioGroup, ResidualDistancesRadioGroup})
        body()->addWidget(w);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Number of axes              ="), AxesEdit);
    form->addRow(QStringLiteral("List residual Matrix for axis"), ListAxesEdit);
    form->addRow(ListDistanceCheckBox);
    form->addRow(GraphColCheckBox);
    body()->addLayout(form);
    LoadChoices(options_.BcordOptions);
    FitToScreen();
}

void TBcordSetupForm::LoadChoices(const TBcordOptions& v) {
    DistanceRadioGroup->setIndex(v.BcordDistance);
    EndPointRadioGroup->setIndex(v.BcordEndPoint);
    AxisProjectionRadioGroup->setIndex(v.AxisProjection);
    ResidualDistancesRadioGroup->setIndex(v.ResidualDistances);
    AxesEdit->setText(platform::fromFileText(v.Axes));
    ListAxesEdit->setText(platform::fromFileText(v.ListResidual));
    ListDistanceCheckBox->setChecked(v.ListDistance == 1);
    GraphColCheckBox->setChecked(v.BcordGraphCol == 1);
}

bool TBcordSetupForm::ChecksPass() {
    if (!DistanceMeasureAccepted(table_, DistanceRadioGroup->index()))
        return Refuse(DistanceRadioGroup);
    if (!CheckIntegerEdit(AxesEdit->text(), 1, 9, false))
        return Refuse(AxesEdit);
    if (!CheckIntegerEdit(ListAxesEdit->text(), 0, 9, false))
        return Refuse(ListAxesEdit);
    const int axes = AxesEdit->text().trimmed().toInt();
    const int listed = ListAxesEdit->text().trimmed().toInt();
    if (axes < listed) {
        const QString text =
            QStringLiteral("Number of axes (") + QString::number(axes) + QStringLiteral(") ") +
            QStringLiteral("must be") + QStringLiteral("\rgreater than or equal to\r") +
            QStringLiteral("list residual axis (") + QString::number(listed) + QStringLiteral(")");
        if (platform::ui().messageBox(platform::MsgKind::Error, text, QString(),
                                      platform::Ok | platform::Cancel, platform::Ok) == platform::Cancel)
            reject();
        return Refuse(AxesEdit);
    }
    return true;
}

void TBcordSetupForm::Store() {
    TBcordOptions& v = options_.BcordOptions;
    auto index = [](const RadioGroup* g) { return static_cast<std::uint16_t>(std::max(g->index(), 0)); };
    v.BcordDistance = index(DistanceRadioGroup);
    v.BcordEndPoint = index(EndPointRadioGroup);
    v.AxisProjection = index(AxisProjectionRadioGroup);
    v.ResidualDistances = index(ResidualDistancesRadioGroup);
    v.Axes = platform::toFileText(AxesEdit->text().trimmed(), 2);
    v.ListResidual = platform::toFileText(ListAxesEdit->text().trimmed(), 2);
    v.ListDistance = ListDistanceCheckBox->isChecked() ? 1 : 0;
    v.BcordGraphCol = GraphColCheckBox->isChecked() ? 1 : 0;
}
