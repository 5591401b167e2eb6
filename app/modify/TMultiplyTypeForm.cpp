#include "options/core/OptionValues.h"

#include "modify/TMultiplyTypeForm.h"

#include "matrix/core/TChildParams.h"
#include "modify/ModifyDialogParts.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

using namespace tavrel::app;

namespace {

using modify::MatrixSizeText;
using modify::TrimmedText;

} // namespace

TMultiplyTypeForm::TMultiplyTypeForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                     QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Multiplication Setup"), help::MultiplyMatrices, DefaultsKind::None,
                         options, table, parent) {
    const TChildParams& a = table_.record(MainSlot);
    const TChildParams& e = table_.record(SecondSlot);
    const bool transposed = a.rowNames.size() == e.rowNames.size();  // A'E
    const bool straight = a.columnNames.size() == e.rowNames.size(); // AE
    MainLabel = new QLabel(QStringLiteral("Main:     A = ") + MatrixSizeText(a), this);
    SecondLabel = new QLabel(QStringLiteral("Second: E = ") + MatrixSizeText(e), this);
    ColsLabel1 = new QLabel(QStringLiteral(" A`E   = ") + TrimmedText(a.columnEntity) +
                                QStringLiteral(" x ") + TrimmedText(e.columnEntity),
                            this);
    ColsLabel2 = new QLabel(QStringLiteral("(A`E)` = ") + TrimmedText(e.columnEntity) +
                                QStringLiteral(" x ") + TrimmedText(a.columnEntity),
                            this);
    ColsLabel3 = new QLabel(QStringLiteral(" AE    = ") + TrimmedText(a.rowEntity) + QStringLiteral(" x ") +
                                TrimmedText(e.columnEntity),
                            this);
    ColsLabel1->setEnabled(transposed);
    ColsLabel2->setEnabled(transposed);
    ColsLabel3->setEnabled(straight);
    TypeRadioGroup =
        new RadioGroup(QStringLiteral("Multiplication Type"),
                       {QStringLiteral("Calculate A'E and use it to replace E"),
                        QStringLiteral("Calculate A`E, make it main matrix, and use A` as second matrix"),
                        QStringLiteral("Calculate (A`E)`, make it main matrix, and use E` as second matrix"),
                        QStringLiteral("Calculate AE and use it to replace E"),
                        QStringLiteral("Calculate AE and save it as a graph file")},
                       this);
    const QList<QAbstractButton*> types = TypeRadioGroup->findChildren<QAbstractButton*>();
    for (int t = 0; t < types.size(); ++t)
        types[t]->setEnabled(t < 3 ? transposed : straight);
    const TMultiplyOptions& o = options_.MultiplyOptions;
    int type = o.MultiplyType;
    if (type < 0 || type >= types.size() || !types[type]->isEnabled()) {
        type = -1;
        for (int t = 0; t < types.size() && type < 0; ++t)
            if (types[t]->isEnabled())
                type = t;
    }
    TypeRadioGroup->setIndex(type);
    NormalizeCheckBox = new QCheckBox(QStringLiteral("Normalize matrices before multiplication"), this);
    NormalizeCheckBox->setChecked(o.Normalize == 1);
    // The third division text follows the type selected now, not later.
    DivideRadioGroup =
        new RadioGroup(QStringLiteral("Division After Multiplication"),
                       {QStringLiteral("None"),
                        QStringLiteral("By ") + QStringLiteral("N = ") + QString::number(a.rowNames.size()) +
                            QStringLiteral(" ") + TrimmedText(a.rowEntity),
                        QStringLiteral("By ") +
                            (type >= 0 && type < 3 ? TrimmedText(a.rowEntity) : TrimmedText(a.columnEntity)) +
                            QStringLiteral(" totals for weighted average")},
                       this);
    DivideRadioGroup->setIndex(o.Divide);
    for (QWidget* w : {static_cast<QWidget*>(MainLabel), static_cast<QWidget*>(SecondLabel),
                       static_cast<QWidget*>(ColsLabel1), static_cast<QWidget*>(ColsLabel2),
                       static_cast<QWidget*>(ColsLabel3), static_cast<QWidget*>(TypeRadioGroup),
                       static_cast<QWidget*>(NormalizeCheckBox), static_cast<QWidget*>(DivideRadioGroup)})
        body()->addWidget(w);
}

void TMultiplyTypeForm::Store() {
    TMultiplyOptions& o = options_.MultiplyOptions;
    o.MultiplyType = static_cast<std::uint16_t>(std::max(TypeRadioGroup->index(), 0));
    o.Normalize = NormalizeCheckBox->isChecked() ? 1 : 0;
    o.Divide = static_cast<std::uint16_t>(std::max(DivideRadioGroup->index(), 0));
}
