/*
 * Sets up the product of the main matrix A and the second matrix E. The constructor compares the
 * sizes of the two, enables the products that are possible, and picks a starting type from the
 * held one or the first possible one. The field bindings then carry type, normalization and
 * division from the options to the controls, and Store carries them back.
 */
#include "options/core/OptionValues.h"

#include "modify/TMultiplyTypeForm.h"

#include "base/DialogControls.h"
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
using modify::ProductSizeText;
using modify::TrimmedText;

} // namespace

TMultiplyTypeForm::TMultiplyTypeForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                     QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Multiplication Setup"), help::MultiplyMatrices, DefaultsKind::None,
                         options, table, parent) {
    const TChildParams& a = table_.record(MainSlot);
    const TChildParams& e = table_.record(SecondSlot);
    // A'E sums over rows and needs equal row counts; AE sums over the columns of A, which must
    // match the rows of E. With A 50 x 20 and E 50 x 6, A'E is 20 x 6 and AE is impossible. Both
    // are possible when A is square and E has as many rows.
    const bool transposed = a.rowNames.size() == e.rowNames.size();  // A'E
    const bool straight = a.columnNames.size() == e.rowNames.size(); // AE
    auto* main = NewControl<QLabel>(this, "MainLabel", QStringLiteral("Main:     A = ") + MatrixSizeText(a));
    auto* second =
        NewControl<QLabel>(this, "SecondLabel", QStringLiteral("Second: E = ") + MatrixSizeText(e));
    auto* transposedProduct = NewControl<QLabel>(
        this, "ColsLabel1", QStringLiteral(" A`E   = ") + ProductSizeText(a.columnEntity, e.columnEntity));
    auto* transposedResult = NewControl<QLabel>(
        this, "ColsLabel2", QStringLiteral("(A`E)` = ") + ProductSizeText(e.columnEntity, a.columnEntity));
    auto* straightProduct = NewControl<QLabel>(
        this, "ColsLabel3", QStringLiteral(" AE    = ") + ProductSizeText(a.rowEntity, e.columnEntity));
    // A product that the sizes rule out stays visible but greyed.
    transposedProduct->setEnabled(transposed);
    transposedResult->setEnabled(transposed);
    straightProduct->setEnabled(straight);
    auto* typeGroup = NewControl<RadioGroup>(
        this, "TypeRadioGroup", QStringLiteral("Multiplication Type"),
        QStringList{QStringLiteral("Calculate A'E and use it to replace E"),
                    QStringLiteral("Calculate A`E, make it main matrix, and use A` as second matrix"),
                    QStringLiteral("Calculate (A`E)`, make it main matrix, and use E` as second matrix"),
                    QStringLiteral("Calculate AE and use it to replace E"),
                    QStringLiteral("Calculate AE and save it as a graph file")});
    // The loop takes the buttons to be in the order of the texts above: 0 to 2 need A'E, 3 and 4
    // need AE. A text added or moved there changes this split and the stored numbers.
    const QList<QAbstractButton*> types = typeGroup->findChildren<QAbstractButton*>();
    for (int t = 0; t < types.size(); ++t)
        types[t]->setEnabled(t < 3 ? transposed : straight);
    const TMultiplyOptions& o = options_.MultiplyOptions;
    // The type is settled before the division group is built, since a text there depends on it. A
    // held 3 stays when AE is possible; when only A'E is, it becomes 0. If neither is, type ends
    // as -1.
    int type = o.MultiplyType;
    if (type < 0 || type >= types.size() || !types[type]->isEnabled()) {
        type = -1;
        // The loop ends at the first enabled button, because its condition asks for type still
        // below 0.
        for (int t = 0; t < types.size() && type < 0; ++t)
            if (types[t]->isEnabled())
                type = t;
    }
    auto* normalize = NewControl<QCheckBox>(this, "NormalizeCheckBox",
                                            QStringLiteral("Normalize matrices before multiplication"));
    // The third division text follows the type selected now, not later.
    auto* divide = NewControl<RadioGroup>(
        this, "DivideRadioGroup", QStringLiteral("Division After Multiplication"),
        QStringList{QStringLiteral("None"),
                    QStringLiteral("By ") + QStringLiteral("N = ") + QString::number(a.rowNames.size()) +
                        QStringLiteral(" ") + TrimmedText(a.rowEntity),
                    QStringLiteral("By ") +
                        (type >= 0 && type < 3 ? TrimmedText(a.rowEntity) : TrimmedText(a.columnEntity)) +
                        QStringLiteral(" totals for weighted average")});
    // This list sets the order on screen, whatever the order of creation above.
    for (QWidget* w : std::initializer_list<QWidget*>{main, second, transposedProduct, transposedResult,
                                                      straightProduct, typeGroup, normalize, divide})
        body()->addWidget(w);
    // The type shown is the held one when it is possible here, else the
    // first that is (none when neither product is).
    fields_.add([typeGroup, type](const TMultiplyOptions&) { typeGroup->setIndex(type); },
                [typeGroup](TMultiplyOptions& r) {
                    // With no button chosen the index is below 0 and is stored as 0; cast straight
                    // to 16 unsigned bits, -1 would become 65535.
                    r.MultiplyType = static_cast<std::uint16_t>(std::max(typeGroup->index(), 0));
                });
    fields_.flag(normalize, &TMultiplyOptions::Normalize);
    fields_.choice(divide, &TMultiplyOptions::Divide);
    // Loading comes last, when all three bindings are in place. The first binding ignores the
    // record and shows the type settled above.
    fields_.load(o);
}

void TMultiplyTypeForm::Store() {
    fields_.store(options_.MultiplyOptions);
}
