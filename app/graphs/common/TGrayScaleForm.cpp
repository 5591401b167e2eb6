/*
 * Lets the user build a ramp of shades from a base colour, an order, two end shades and a shade
 * count, with a live preview. Changes to these controls lead to change(), which narrows the ranges
 * of the two end shades, refills working_ and repaints the preview. The updating_ flag stops value
 * changes made by the code itself from starting change() again. The graph state is read in the
 * constructor and written only in done() on acceptance, so Cancel discards the edits.
 */
#include "graphs/common/TGrayScaleForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/ShadeTable.h"
#include "graphs/common/core/TGraphOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace graphs {

// Draws table entries 0 to 31 as two rows of 16 squares. It keeps a reference, not a copy, so it
// shows what the table holds at paint time, and the table must stay alive as long as the widget
// can be painted.
class TGrayScaleForm::Preview : public QWidget {
  public:
    Preview(const std::array<TColor, kCategoryCount>& table, QWidget* parent)
        : QWidget(parent), table_(table) {
        // 16 squares of 16 pixels across and 2 down, plus one pixel each way: 257 by 33.
        setFixedSize(16 * 16 + 1, 2 * 16 + 1);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        GdiCanvas canvas(p);
        for (int cell = 0; cell < 32; ++cell) {
            // Cell 17, for example, gives x = 16 and y = 16, the second square of the lower row.
            const int x = (cell % 16) * 16, y = (cell / 16) * 16;
            canvas.fillRect(x, y, x + 16, y + 16, table_[static_cast<std::size_t>(cell)]);
        }
    }

  private:
    const std::array<TColor, kCategoryCount>& table_;
};

TGrayScaleForm::TGrayScaleForm(GraphState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setWindowTitle(QStringLiteral("Color Shading"));
    auto* outer = new QVBoxLayout(this);

    auto* baseBox = new QGroupBox(QStringLiteral("Base Color"), this);
    auto* baseLayout = new QHBoxLayout(baseBox);
    base_ = new QButtonGroup(this);
    int id = 0;
    // The ids follow the order of the names, Black 0 to Blue 3. They are stored as GrayScaleIndex
    // and passed to the shade functions, so reordering the names would change the meaning of saved
    // settings.
    for (const char* name : {"Black", "Red", "Green", "Blue"}) {
        auto* r = new QRadioButton(QString::fromLatin1(name), baseBox);
        base_->addButton(r, id++);
        baseLayout->addWidget(r);
    }
    outer->addWidget(baseBox);

    auto* orderBox = new QGroupBox(QStringLiteral("Shading Order"), this);
    auto* orderLayout = new QHBoxLayout(orderBox);
    order_ = new QButtonGroup(this);
    auto* dark = new QRadioButton(QStringLiteral("Dark to light"), orderBox);
    auto* light = new QRadioButton(QStringLiteral("Light to Dark"), orderBox);
    order_->addButton(dark, 0);
    order_->addButton(light, 1);
    orderLayout->addWidget(dark);
    orderLayout->addWidget(light);
    outer->addWidget(orderBox);

    // Builds one end-shade row and hands its three widgets back through the reference parameters,
    // so the start and end rows share one layout.
    auto makeShadeBox = [&](const QString& title, QSpinBox*& spin, QLabel*& range, QLabel*& image) {
        auto* box = new QGroupBox(title, this);
        auto* l = new QHBoxLayout(box);
        spin = new QSpinBox(box);
        spin->setRange(0, 255);
        range = new QLabel(QStringLiteral("0-255"), box);
        image = new QLabel(box);
        image->setFixedSize(24, 24);
        l->addWidget(spin);
        l->addWidget(range);
        l->addWidget(image);
        outer->addWidget(box);
    };
    makeShadeBox(QStringLiteral("Starting Shade"), starting_, startingRange_, startingImage_);
    makeShadeBox(QStringLiteral("Ending Shade"), ending_, endingRange_, endingImage_);

    auto* shadesBox = new QGroupBox(QStringLiteral("Shades"), this);
    auto* sl = new QHBoxLayout(shadesBox);
    shades_ = new QSpinBox(shadesBox);
    shades_->setRange(2, 32);
    sl->addWidget(shades_);
    sl->addWidget(new QLabel(QStringLiteral("2-32"), shadesBox));
    outer->addWidget(shadesBox);

    forLines_ = new QCheckBox(QStringLiteral("Shades for lines"), this);
    // Hidden here but still in use: it carries ShadesForLines from the state and back in done(),
    // and a caller can reach it through shadesForLinesCheckBox().
    forLines_->setVisible(false);
    outer->addWidget(forLines_);

    preview_ = new Preview(working_, this);
    outer->addWidget(preview_);

    const OkCancelHelpRow buttons = makeOkCancelHelpRow(*this, helpTopic_);
    auto* defaultsButton = new QPushButton(QStringLiteral("Defaults"), this);
    buttons.layout->addWidget(defaultsButton);
    outer->addLayout(buttons.layout);
    connect(defaultsButton, &QPushButton::clicked, this, [this] { defaults(); });

    // The controls take the shade settings, then the ramp is drawn.
    const TGraphOptionExtras& x = state_.graphOptionExtras;
    updating_ = true;
    // QButtonGroup::button returns null for an unknown id, so the clamp keeps an out-of-range
    // setting from being dereferenced.
    base_->button(std::clamp(x.GrayScaleIndex, 0, 3))->setChecked(true);
    order_->button(std::clamp(x.GrayScaleOrder, 0, 1))->setChecked(true);
    starting_->setValue(std::clamp(x.StartingShade, 0, 255));
    ending_->setValue(std::clamp(x.EndingShade, 0, 255));
    shades_->setValue(std::clamp(x.Shades, 2, 32));
    forLines_->setChecked(x.ShadesForLines);
    updating_ = false;
    change();

    // idClicked reports user clicks but not setChecked, which is why the setters call change()
    // themselves. An order click goes through setShadingOrder so that the end shades are swapped
    // too.
    connect(base_, &QButtonGroup::idClicked, this, [this](int) { change(); });
    connect(order_, &QButtonGroup::idClicked, this, [this](int id) { setShadingOrder(id); });
    for (QSpinBox* s : {starting_, ending_, shades_})
        connect(s, &QSpinBox::valueChanged, this, [this](int) { change(); });
}

int TGrayScaleForm::baseColor() const {
    return base_->checkedId();
}
int TGrayScaleForm::shadingOrder() const {
    return order_->checkedId() == 1 ? 1 : 0;
}

void TGrayScaleForm::setBaseColor(int index) {
    base_->button(std::clamp(index, 0, 3))->setChecked(true);
    change();
}

void TGrayScaleForm::setShadingOrder(int order) {
    order_->button(order == 1 ? 1 : 0)->setChecked(true);
    // Swap the starting and ending shades, then redraw.
    updating_ = true;
    // Both values are read before either box is written, or the second would receive the first
    // one's new value. Shades 50 and 200 become 200 and 50; for light to dark, change() then
    // allows 50-255 for the start and 0-200 for the end.
    const int s = starting_->value(), e = ending_->value();
    starting_->setRange(0, 255);
    ending_->setRange(0, 255);
    starting_->setValue(e);
    ending_->setValue(s);
    updating_ = false;
    change();
}

QString TGrayScaleForm::startingRangeText() const {
    return startingRange_->text();
}
QString TGrayScaleForm::endingRangeText() const {
    return endingRange_->text();
}

// Brings everything that depends on the controls up to date: ranges, range texts, the two colour
// samples, the working table and the preview. Code that sets several controls raises updating_
// first and calls this once at the end, so no half-set combination is processed.
void TGrayScaleForm::change() {
    if (updating_)
        return;
    // setRange can move a value and so emit valueChanged, which would call this method again in
    // the middle of its work.
    updating_ = true;
    const int s = starting_->value(), e = ending_->value();
    // Each end shade limits the other so that they cannot cross. Dark to light with 50 and 200
    // gives the ranges 0-200 and 50-255; the other order mirrors this.
    if (shadingOrder() == 0) {
        starting_->setRange(0, e);
        ending_->setRange(s, 255);
    } else {
        starting_->setRange(e, 255);
        ending_->setRange(0, s);
    }
    startingRange_->setText(QStringLiteral("%1-%2").arg(starting_->minimum()).arg(starting_->maximum()));
    endingRange_->setText(QStringLiteral("%1-%2").arg(ending_->minimum()).arg(ending_->maximum()));
    auto fill = [&](QLabel* image, int v) {
        QPixmap pm(image->size());
        pm.fill(toQColor(shadeColor(baseColor(), v)));
        image->setPixmap(pm);
    };
    fill(startingImage_, starting_->value());
    fill(endingImage_, ending_->value());
    // The preview refers to working_ itself, so refilling the table and asking for a repaint is
    // enough to show the new ramp.
    FillShadeTable(baseColor(), shadingOrder(), starting_->value(), working_, shades_->value(),
                   ending_->value());
    preview_->update();
    updating_ = false;
}

// Resets the controls only; the graph state keeps its old values until the dialog is accepted. The
// "Shades for lines" box is left as it is.
void TGrayScaleForm::defaults() {
    const TGraphOptionExtras& f = GraphOptionExtraDefaults();
    updating_ = true;
    base_->button(f.GrayScaleIndex)->setChecked(true);
    order_->button(f.GrayScaleOrder)->setChecked(true);
    // change() has narrowed these ranges to fit the current shades, and a default outside them
    // would be clamped, so they are widened before the values are set.
    starting_->setRange(0, 255);
    ending_->setRange(0, 255);
    starting_->setValue(f.StartingShade);
    ending_->setValue(f.EndingShade);
    shades_->setValue(f.Shades);
    updating_ = false;
    change();
}

// QDialog sends both accept and reject through done, so this one override covers every button and
// the result decides whether anything is stored.
void TGrayScaleForm::done(int result) {
    if (result == QDialog::Accepted) {
        // The finished table and the settings that produced it are stored together, so the next
        // opening can rebuild the same ramp from the settings.
        state_.colorTables.shade = working_;
        TGraphOptionExtras& x = state_.graphOptionExtras;
        x.GrayScaleIndex = baseColor();
        x.GrayScaleOrder = shadingOrder();
        x.StartingShade = starting_->value();
        x.EndingShade = ending_->value();
        x.Shades = shades_->value();
        x.ShadesForLines = forLines_->isChecked();
    }
    QDialog::done(result);
}

} // namespace graphs
